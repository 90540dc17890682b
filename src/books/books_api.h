#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

// The back-end calls of the account groups, the chart of accounts and the account ledger. These
// reads count an answer as a success only on envelope status 200; a refusal raises ApiRefusal whose
// message is the answer's "message", else the screen's own text (ApiRefusal::worded() tells).
// Creating a group or an account is accepted on 200 or 201.
namespace BooksApi {

enum class AccountType { Normal, Bank, Cash };

// Request bodies, keys in the back-end's order.
Json groupsListBody(const QString &storeId);
Json groupCreateBody(const QString &storeId, const QString &name, const QString &nature);
Json groupDetailBody(const QString &storeId, const QString &financialYearId, const QString &groupId);
Json accountsListBody(const QString &storeId);
Json accountCreateBody(const QString &storeId, const QString &name, const QString &groupId, AccountType type);
Json accountDetailBody(const QString &storeId, const QString &financialYearId, const QString &accountId);
Json ledgerBody(const QString &storeId, const QString &financialYearId, const QString &accountId);

inline constexpr int kLedgerLimit = 100;

// The group rows ("Failed to load Account Groups" for a refusal without words).
QCoro::Task<QList<Json>> listGroups(QString storeId);
// The detail map; null when the answer carried none ("Failed to load group detail").
QCoro::Task<Json> groupDetail(QString storeId, QString financialYearId, QString groupId);
QCoro::Task<ApiCall::WriteOutcome> createGroup(QString storeId, QString name, QString nature);

// The account rows ("Failed to load accounts").
QCoro::Task<QList<Json>> listAccounts(QString storeId);
QCoro::Task<ApiCall::WriteOutcome> createAccount(QString storeId, QString name, QString groupId, AccountType type);

// The account's detail ("response"; null when absent) and the ledger's whole envelope (its "response"
// and, on some answers, "count"); a refusal without words reads "Failed to load account data".
QCoro::Task<Json> accountDetail(QString storeId, QString financialYearId, QString accountId);
QCoro::Task<Json> accountLedger(QString storeId, QString financialYearId, QString accountId);

} // namespace BooksApi
