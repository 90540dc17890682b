/*
 * Keeps one page of payments and answers for it: replace computes the totals once, while filtered
 * applies status and query afresh on each call, so searching never alters the totals.
 */
#include "sales/payment_register.h"

void PaymentRegister::replace(Payments::PaymentResponse page)
{
    m_payments = std::move(page.payments);
    m_totalItems = page.totalItems;
    // Cleared first because replace runs again on every reload and the sums would otherwise pile
    // up.
    m_totalAmount = 0;
    m_postedCount = 0;
    for (const Payments::PaymentVoucher &payment : m_payments) {
        m_totalAmount += payment.amount;
        m_postedCount += payment.isPosted ? 1 : 0;
    }
}

void PaymentRegister::setQuery(const QString &query) { m_queryLower = query.toLower(); }
void PaymentRegister::setStatus(Status status) { m_status = status; }

std::vector<Payments::PaymentVoucher> PaymentRegister::filtered() const
{
    std::vector<Payments::PaymentVoucher> shown;
    for (const Payments::PaymentVoucher &payment : m_payments) {
        if (m_status == Status::Posted && !payment.isPosted)
            continue;
        if (m_status == Status::Draft && payment.isPosted)
            continue;
        // A match in either voucher number or party is enough; both sides are lowercased, so "ABC"
        // finds "Abc Traders".
        if (!m_queryLower.isEmpty() && !payment.voucherNumber.toLower().contains(m_queryLower)
            && !payment.partyName.toLower().contains(m_queryLower))
            continue;
        shown.push_back(payment);
    }
    return shown;
}

QString PaymentRegister::totalsNote() const
{
    // Holding 100 of 100, or not knowing the total, gives no note.
    if (!m_totalItems || *m_totalItems <= qint64(m_payments.size()))
        return {};
    return QStringLiteral("Totals cover the first %1 of %2 payments").arg(m_payments.size()).arg(*m_totalItems);
}
