#pragma once
#include "core/json.h"
#include "core/page_loader.h"
#include "sales/payment_records.h"
#include "sales/sales_records.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The back-end calls of sales: the sales vouchers, the receipts and the payments. Each returns its
// page or record, read by the road (core/api_call.h); none hands an answer on.

// One page of the store's sales vouchers. Every failure is raised under "Error fetching sales
// data: "; a refusal (an answer without its page too) reads "Exception: Failed to load sales: " and the
// back-end's message inside it.
class SalesApi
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

// The store's payments: the register's one page (page 1 of 100) and one payment's detail. Failures
// are raised under "Error fetching payment data: " and "Error viewing payment: ".
class PaymentsApi
{
public:
    static constexpr int kPageSize = 100;
    static inline const QString kListPath = QStringLiteral("/list-payments/");
    static inline const QString kViewPath = QStringLiteral("/view-payment/");

    static Json listBody(const QString &storeId);
    static Json viewBody(const QString &storeId, const QString &voucherId);
    // The register's page: its typed records are the payments (one that cannot be read fails the
    // page), its total "pagination"."total_items" when the answer says it.
    static QCoro::Task<Page> fetchPayments(QString storeId);
    static QCoro::Task<Payments::PaymentDetail> viewPayment(QString storeId, QString voucherId);
};
