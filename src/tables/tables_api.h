#pragma once
#include "core/api_service.h"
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

// The answers as they come; the screen reads the envelope. A failed request raises ApiException.
QCoro::Task<ApiResult> listTables(QString storeId);
QCoro::Task<ApiResult> createTable(QString storeId, TableForm form);
QCoro::Task<ApiResult> updateTable(QString storeId, TableForm form);
} // namespace TablesApi
