/*
 * Keeps the amounts of a split payment as typed text and works out whether they add up to the
 * grand total. Ids, labels and texts are parallel lists under one account index. Editing one
 * amount rewrites the balancing amount, then recalculate reads all texts again and derives the
 * entered total and the error line, on which canConfirm depends. Sums are made in whole paise, so
 * binary fractions do not build up.
 */
#include "pos/split_payment_model.h"
#include "core/format.h"
#include "pos/pos_checkout_api.h"
#include <cmath>

namespace {
// Sums of amounts typed with two decimals are not exact in binary; a difference this close to
// the tolerance is taken as the tolerance itself.
constexpr double kRoundingSlack = 1e-9;

// A null value counts as absent, which lets fieldLabelOf move on to the next name; an empty string
// counts as present.
bool present(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && !it->is_null();
}
} // namespace

SplitPaymentModel::SplitPaymentModel(double grandTotal, const Json &accounts, QObject *parent)
    : QObject(parent), m_grandTotal(grandTotal)
{
    if (accounts.is_array()) {
        for (const Json &account : accounts) {
            m_ids.append(jsonString(account, "id"));
            m_labels.append(fieldLabelOf(account));
            m_texts.append(QString());
        }
    }
    m_balancing = balancingIndexOf(accounts);
    // The balancing account starts with the whole grand total while the others are blank and count
    // as 0.
    if (m_balancing >= 0)
        m_texts[m_balancing] = Format::fixed(m_grandTotal);
    recalculate();
}

QString SplitPaymentModel::grandTotalLine() const
{
    return QStringLiteral("Grand Total: ") + Format::rupees(m_grandTotal);
}

QString SplitPaymentModel::noAccountsText() const { return m_ids.isEmpty() ? kNoAccountsText : QString(); }

// The id check is needed besides the error line: with no accounts and a grand total of 0 the
// totals match and the line is empty.
bool SplitPaymentModel::canConfirm() const { return !m_ids.isEmpty() && m_errorLine.isEmpty(); }

void SplitPaymentModel::setAmountText(int index, const QString &text)
{
    if (index < 0 || index >= m_texts.size())
        return;
    m_texts[index] = text;
    // Editing the balancing field itself moves no other amount; a mismatch then shows in the error
    // line.
    if (m_balancing >= 0 && index != m_balancing) {
        qint64 others = 0;
        for (int i = 0; i < m_texts.size(); ++i)
            if (i != m_balancing)
                others += Format::paise(readAmount(m_texts[i]).value_or(0));
        // With a grand total of 100 and 30 and 20.50 typed elsewhere, 10000 - 5050 leaves 4950
        // paise, so 49.50. Typing 130 in one field leaves -30, which recalculate then refuses as
        // negative. An unreadable amount counts as 0 here.
        m_texts[m_balancing] = Format::fixed(Format::fromPaise(Format::paise(m_grandTotal) - others));
        Q_EMIT amountTextChanged(m_balancing, m_texts[m_balancing]);
    }
    recalculate();
}

void SplitPaymentModel::recalculate()
{
    qint64 total = 0;   // in paise: sums of decimals in binary carry a tail
    bool unreadable = false;
    bool negative = false;
    for (const QString &text : std::as_const(m_texts)) {
        const std::optional<double> amount = readAmount(text);
        // An unreadable text is left out of the total, so the current amount shown covers the
        // readable fields alone.
        if (!amount) {
            unreadable = true;
            continue;
        }
        negative = negative || *amount < 0;
        total += Format::paise(*amount);
    }
    m_enteredTotal = Format::fromPaise(total);

    QString reason;
    // One reason is shown at a time: an unreadable text comes before a negative amount, and that
    // before a wrong total.
    if (unreadable)
        reason = kNotANumberText;
    else if (negative)
        reason = kNegativeText;
    else if (!totalMatches(m_enteredTotal, m_grandTotal))
        reason = QStringLiteral("Total must match ") + Format::rupees(m_grandTotal);
    m_errorLine = reason.isEmpty() ? QString()
                                   : reason + QStringLiteral(" (Current: ") + Format::rupees(m_enteredTotal) +
                                         QLatin1Char(')');
    Q_EMIT changed();
}

QList<QPair<QString, double>> SplitPaymentModel::recordedLines() const
{
    QList<QPair<QString, double>> lines;
    for (int i = 0; i < m_texts.size(); ++i) {
        // Falling back to 0 would drop an unreadable line silently, so callers ask canConfirm
        // first, as the dialog does.
        const double amount = readAmount(m_texts[i]).value_or(0);
        if (amount > 0)
            lines.append({m_ids[i], amount});
    }
    return lines;
}

bool SplitPaymentModel::totalMatches(double entered, double grandTotal)
{
    // One paisa apart can come out just under 0.01 in binary, as 0.03 - 0.02 does, and would pass
    // a plain comparison. Taking off the slack refuses it.
    return std::abs(entered - grandTotal) < kTolerance - kRoundingSlack;
}

double SplitPaymentModel::recordedTotal(const QList<QPair<QString, double>> &lines)
{
    qint64 total = 0;
    for (const auto &line : lines)
        total += Format::paise(line.second);
    return Format::fromPaise(total);
}

int SplitPaymentModel::balancingIndexOf(const Json &accounts)
{
    if (!accounts.is_array() || accounts.empty())
        return -1;
    // Searched from the end, so with three accounts and the first two marked default the result is
    // 1; with none marked it is 2.
    for (int i = int(accounts.size()) - 1; i >= 0; --i)
        if (PosCheckoutApi::isTrue(accounts[size_t(i)], "is_default"))
            return i;
    return int(accounts.size()) - 1;
}

QString SplitPaymentModel::fieldLabelOf(const Json &account)
{
    if (present(account, "bank_name"))
        return jsonString(account, "bank_name") + QStringLiteral(" (") +
               jsonString(account, "account_number_or_upi_id") + QLatin1Char(')');
    if (present(account, "account_holder_name"))
        return jsonString(account, "account_holder_name");
    return jsonString(account, "account_number_or_upi_id");
}

std::optional<double> SplitPaymentModel::readAmount(const QString &text)
{
    // Blank is 0 rather than unreadable, so untouched fields do not block Confirm.
    if (text.trimmed().isEmpty())
        return 0.0;
    // Money is counted in paise: a third decimal neither passes the total nor goes to the back-end.
    return Format::readMoney(text);
}
