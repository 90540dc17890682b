#pragma once
#include "core/json.h"
#include "core/page_loader.h"
#include "sales/sales_records.h"
#include <QString>
#include <qcoro/qcorotask.h>

// One page of the store's sales vouchers. Every failure is raised under "Error fetching sales
// data: "; a refusal (an answer without its page too) reads "Exception: Failed to load sales: " and the
// back-end's message inside it.
class SalesService
{
public:
    static constexpr int kPageSize = 200;
    static inline const QString kPath = QStringLiteral("/view-sales-entry/");

    static Json salesBody(const QString &storeId, int offset);
    // offset: the number of sales the caller already holds. The page's typed records are the
    // vouchers (a voucher that cannot be read fails the page) and its total the store's count; it has
    // a next page while it brought sales and the count is not reached.
    static QCoro::Task<Page> fetchSales(QString storeId, int offset);

    // One page of the store's receipts, with "pagination"."total_items" as its total; failures are
    // raised under "Failed to fetch receipts: ".
    static inline const QString kReceiptsPath = QStringLiteral("/list-receipts/");
    static Json receiptsBody(const QString &storeId, int page, const QString &search);
    static QCoro::Task<Page> receiptsPage(QString storeId, int page, QString search);
};
