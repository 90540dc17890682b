#pragma once
#include "sales/payment_records.h"
#include <QString>
#include <optional>
#include <vector>

// The payment register without a window: the one page held, what the search and the status chip
// let through (in the back-end's order), and the totals over every payment held.
class PaymentRegister
{
public:
    enum class Status { All, Posted, Draft };

    void replace(Payments::PaymentResponse page);
    void setQuery(const QString &query);
    void setStatus(Status status);

    Status status() const { return m_status; }
    const std::vector<Payments::PaymentVoucher> &payments() const { return m_payments; }
    std::vector<Payments::PaymentVoucher> filtered() const;

    int totalCount() const { return int(m_payments.size()); }
    double totalAmount() const { return m_totalAmount; }
    int postedCount() const { return m_postedCount; }
    // "Totals cover the first 100 of 130 payments" when the store has more than are held; else empty.
    QString totalsNote() const;

private:
    std::vector<Payments::PaymentVoucher> m_payments;
    std::optional<qint64> m_totalItems;
    QString m_queryLower;
    Status m_status = Status::All;
    double m_totalAmount = 0;
    int m_postedCount = 0;
};
