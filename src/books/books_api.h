#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include "core/readable_records.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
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
QCoro::Task<ApiCall::WriteOutcome> createGroup(const WritePass &pass, QString storeId, QString name, QString nature);

// The account rows ("Failed to load accounts").
QCoro::Task<QList<Json>> listAccounts(QString storeId);
QCoro::Task<ApiCall::WriteOutcome> createAccount(const WritePass &pass, QString storeId, QString name, QString groupId, AccountType type);

// The account's detail (null when the answer carried none) and its ledger: the ledger's map (null when
// the answer carried none; anything else but a map raises MalformedAnswer) and the back-end's count of
// its entries when the answer gives a whole number. A refusal without words reads "Failed to load
// account data".
struct Ledger
{
    Json ledger;
    std::optional<qint64> count;
};
QCoro::Task<Json> accountDetail(QString storeId, QString financialYearId, QString accountId);
QCoro::Task<Ledger> accountLedger(QString storeId, QString financialYearId, QString accountId);

// The parties master and one party's outstanding and ledger ("Failed to load parties",
// "Failed to load party detail").
Json partiesListBody(const QString &storeId);
Json partyDetailBody(const QString &storeId, const QString &financialYearId, const QString &partyId);
QCoro::Task<QList<Json>> listParties(QString storeId);
QCoro::Task<Json> partyDetail(QString storeId, QString financialYearId, QString partyId);

// A year's opening balances: the "response" map, which must be one ("Failed to load opening balances").
Json openingBalancesBody(const QString &storeId, const QString &financialYearId);
QCoro::Task<Json> openingBalances(QString storeId, QString financialYearId);

// The trial balance's "response" map. A refusal (a status other than 200, or a response that is no
// map) raises ApiRefusal with the response's text form, else "Failed to load trial balance."; a
// status that is not a whole number raises MalformedAnswer.
Json trialBalanceBody(const QString &storeId, const QString &financialYearId);
QCoro::Task<Json> trialBalance(QString storeId, QString financialYearId);

// The two year-end writes. A refusal raises ApiRefusal in the words the dialogs show (the answer's
// "response" when it is a text, else "An error occurred. Please try again."); an answer whose status is
// no whole number, a body that is no JSON map or a count of the wrong kind raises MalformedAnswer (the
// write may have been carried out), and so does a failed request.
Json generateVoucherBody(const QString &storeId, const QString &financialYearId);
Json carryForwardBody(const QString &storeId, const QString &fromYearId, const QString &toYearId);

// What a carry-forward carried.
struct Carried
{
    qint64 accounts = 0;
    qint64 items = 0;
    QString netProfit = QStringLiteral("0.00");
    bool isProfit = true;
    bool voucherGenerated = false;
    QString voucherError;
};
// The opening-balance voucher made.
struct OpeningVoucher
{
    QString number;
    QString warning;
};
QCoro::Task<OpeningVoucher> generateOpeningVoucher(const WritePass &pass, QString storeId, QString financialYearId);
QCoro::Task<Carried> carryForward(const WritePass &pass, QString storeId, QString fromYearId, QString toYearId);

// The store's financial-year rows of "/financial-years/" ({"store_id"}), in the back-end's order: an
// answer that cannot be read (no body, no numeric status, a "response" that is absent, null or no
// list) raises MalformedAnswer, a refusal ApiRefusal; a row that is no record with an id is skipped.
Json financialYearRowsBody(const QString &storeId);
QCoro::Task<ReadableRecords> financialYearRows(QString storeId);

// One page of the voucher register: the period's vouchers of the given types (none: all), 25 a page,
// without their lines. The page's records are the vouchers (an entry that is no map is skipped and
// counted), its total the back-end's count, its pages and current page as the answer says them, and
// its summary (Page::summaryAs<Json>) the period's totals ({} when the answer has none). Failures go
// under "Failed to fetch voucher register: "; an answer that is no whole envelope, or a figure or list
// of the wrong kind, raises MalformedAnswer.
inline constexpr int kVoucherPageSize = 25;
Json voucherRegisterBody(const QString &storeId, const QString &startDate, const QString &endDate, int page,
                         const QStringList &voucherTypes);
QCoro::Task<Page> voucherRegister(QString storeId, QString startDate, QString endDate, int page,
                                  QStringList voucherTypes);

// A new financial year ("/financial-year-operations/"): accepted on envelope status 200 or 201; a
// refusal's words are its message, else its response whatever it holds, else "Failed to create".
// A failed request raises under "Failed to create financial year: ".
Json createFinancialYearBody(const QString &storeId, const QString &startDate, const QString &endDate, bool isActive,
                             bool isLocked);
QCoro::Task<ApiCall::WriteOutcome> createFinancialYear(const WritePass &pass, QString storeId, QString startDate, QString endDate,
                                                       bool isActive, bool isLocked);

} // namespace BooksApi
