#pragma once
#include "core/json.h"
#include "sales/sales_records.h"
#include <QString>
#include <qcoro/qcorotask.h>

// One page of the store's sales vouchers. Every failure is raised under "Error fetching sales
// data: "; a refusal reads "Exception: Failed to load sales: " and the back-end's message inside it.
class SalesService
{
public:
    static constexpr int kPageSize = 200;
    static inline const QString kPath = QStringLiteral("/view-sales-entry/");

    static Json salesBody(const QString &storeId, int offset);
    // offset: the number of sales the caller already holds.
    static QCoro::Task<Sales::SalesResponse> fetchSales(QString storeId, int offset);
};
