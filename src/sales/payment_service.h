#pragma once
#include "core/json.h"
#include "core/page_loader.h"
#include "sales/payment_records.h"
#include <QString>
#include <qcoro/qcorotask.h>

// The store's payments: the register's one page (page 1 of 100) and one payment's detail. Failures
// are raised under "Error fetching payment data: " and "Error viewing payment: ".
class PaymentService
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
