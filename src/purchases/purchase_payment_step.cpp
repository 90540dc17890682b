/*
 * Holds the payment choices of a purchase entry and decides whether they are complete. The amount
 * is kept as the typed text and turned into a number on demand, so unfinished input survives and
 * problem() can report it. The total comes from a callback, so each use sees the lines as they are
 * then.
 */
#include "purchases/purchase_payment_step.h"
#include "core/format.h"
#include "purchases/purchase_wizard_read.h"

using PurchaseRead::parsesAsNumber;
using PurchaseRead::presentText;

// The step starts as "Paid" with an empty amount, so problem() asks for one until the text is
// filled.
PurchasePaymentStep::PurchasePaymentStep(const PurchaseStartLists *lists, std::function<double()> total, QObject *parent)
    : QObject(parent), m_lists(lists), m_total(std::move(total))
{
}

// "Paid" fills in the total and "Credit" empties the amount; another status keeps the text. Going
// from "Paid" to "Partial Payment" at a total of 1180 thus leaves "1180.00", which problem()
// refuses until it is lowered.
void PurchasePaymentStep::setStatus(const QString &status)
{
    m_status = status;
    if (status == kPaid)
        m_amountPaidText = Format::fixed(m_total(), 2);
    else if (status == kCredit)
        m_amountPaidText.clear();
    Q_EMIT changed();
}

void PurchasePaymentStep::setAmountPaidText(const QString &text)
{
    m_amountPaidText = text;
    Q_EMIT changed();
}

// The status is not checked here; that is up to the caller.
void PurchasePaymentStep::fillWithTotal() { m_amountPaidText = Format::fixed(m_total(), 2); }

// Empty or unreadable text counts as 0.
double PurchasePaymentStep::amountPaid() const { return Format::readMoney(m_amountPaidText).value_or(0); }

// "Paid" sends the current total, not the text, which may have been filled from an earlier one.
double PurchasePaymentStep::amountToSend() const { return m_status == kPaid ? m_total() : amountPaid(); }

void PurchasePaymentStep::setDueDate(const QDate &date)
{
    m_dueDate = date;
    Q_EMIT changed();
}

void PurchasePaymentStep::setBankAccountId(const QString &id)
{
    m_selectedBankAccountId = id;
    Q_EMIT changed();
}

QString PurchasePaymentStep::accountLabel(const Json &account)
{
    const QString number = presentText(account, "account_number_or_upi_id").value_or(QString());
    if (number == QLatin1String("CASH-IN-HAND"))
        return QStringLiteral("Cash");
    return presentText(account, "bank_name").value_or(QString()) + QStringLiteral(" - ") +
           presentText(account, "account_number_or_upi_id").value_or(QString());
}

// An id that matches no account in the list also reads as "Not selected".
QString PurchasePaymentStep::methodLabel() const
{
    if (m_selectedBankAccountId)
        for (const Json &account : m_lists->bankAccounts)
            if (presentText(account, "id") == m_selectedBankAccountId)
                return accountLabel(account);
    return QStringLiteral("Not selected");
}

std::optional<QString> PurchasePaymentStep::problem() const
{
    if (m_status != kCredit) {
        const QString text = m_amountPaidText.trimmed();
        if (text.isEmpty())
            return QStringLiteral("Please enter the amount paid");
        double paid = 0;
        if (!parsesAsNumber(text, &paid) || paid < 0)
            return QStringLiteral("Enter a valid amount paid");
        // Compared as shown and sent: in paise.
        const qint64 shownPaid = Format::paise(paid);
        const qint64 shownTotal = Format::paise(m_total());
        if (shownPaid > shownTotal)
            return QStringLiteral("Amount paid cannot exceed the total");
        // With a total of 100.00, that is 10000 paise, 99.99 passes while 0 and 100.00 do not.
        if (m_status == kPartial && !(shownPaid > 0 && shownPaid < shownTotal))
            return QStringLiteral("A partial payment must be above 0 and below the total");
    }
    // Applies to credit too. With no accounts to choose from, the step is not held up.
    if (!m_selectedBankAccountId && !m_lists->bankAccounts.isEmpty())
        return QStringLiteral("Please select a payment method");
    return std::nullopt;
}
