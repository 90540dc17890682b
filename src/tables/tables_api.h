#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

// What a table form holds once it has been checked.
struct TableForm
{
    QString tableId;       // empty for a new table
    QString tableNumber;   // trimmed, never empty
    int seats = 2;         // at least 1
    QString section;       // "Main" when left blank
    bool isActive = true;
    bool isReserved = false;
};

// The dine-in tables of a store on "/store-table-operations/".
namespace TablesApi {
inline const QString kPath = QStringLiteral("/store-table-operations/");

Json listBody(const QString &storeId);
Json createBody(const QString &storeId, const TableForm &form);
Json updateBody(const QString &storeId, const TableForm &form);

// The store's tables as the back-end lists them ("response"); a refusal raises ApiRefusal.
QCoro::Task<Json> listTables(QString storeId);
// A save; a refusal comes back in the outcome, with the back-end's words. A failed request raises
// ApiException.
QCoro::Task<ApiCall::WriteOutcome> createTable(const WritePass &pass, QString storeId, TableForm form);
QCoro::Task<ApiCall::WriteOutcome> updateTable(const WritePass &pass, QString storeId, TableForm form);
} // namespace TablesApi
