#pragma once
#include "core/json.h"
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

// The split-payment dialog without its widgets: one amount per store account, one of them
// (the balancing account) absorbing what the others leave of the grand total, the entered
// total, the error line and whether Confirm may record the split.
//
// What Confirm records must add up to the grand total: a negative amount anywhere, an amount
// that is not a number, or a total a paisa or more away refuses it. Without any account there is
// nothing to record and Confirm stays off.
class SplitPaymentModel : public QObject
{
    Q_OBJECT
public:
    // Totals closer than this match; exactly one paisa apart they do not.
    static constexpr double kTolerance = 0.01;

    // `accounts`: the store's bank and UPI accounts, in order (records with "id", "bank_name",
    // "account_holder_name", "account_number_or_upi_id", "is_default").
    SplitPaymentModel(double grandTotal, const Json &accounts, QObject *parent = nullptr);

    double grandTotal() const { return m_grandTotal; }
    int accountCount() const { return int(m_ids.size()); }
    QString accountId(int index) const { return m_ids.value(index); }
    QString fieldLabel(int index) const { return m_labels.value(index); }
    QString amountText(int index) const { return m_texts.value(index); }
    // -1 without accounts.
    int balancingIndex() const { return m_balancing; }

    // "Grand Total: ₹100.00".
    QString grandTotalLine() const;
    double enteredTotal() const { return m_enteredTotal; }
    // Empty while the split is sound; else the reason and " (Current: ₹<entered total>)".
    QString errorLine() const { return m_errorLine; }
    // Why there is nothing to split; empty when there are accounts.
    QString noAccountsText() const;
    bool canConfirm() const;

    // An amount field was edited: the balancing field (when another one changed), the total
    // and the error line follow.
    void setAmountText(int index, const QString &text);

    // What Confirm records: every amount above 0, in account order, under the account's id.
    QList<QPair<QString, double>> recordedLines() const;

    // ---- shared with the order review ----
    // The one test of whether an amount adds up to the grand total.
    static bool totalMatches(double entered, double grandTotal);
    // The sum of the lines, each rounded to paise.
    static double recordedTotal(const QList<QPair<QString, double>> &lines);

    // The account that absorbs the balance: the last one marked default, else the last one; -1 for none.
    static int balancingIndexOf(const Json &accounts);
    // An amount field's label: "bank_name (account_number_or_upi_id)", else the holder, else the number.
    static QString fieldLabelOf(const Json &account);
    // A field's amount in paise (rounded): blank is 0; none when the text is not a number.
    static std::optional<double> readAmount(const QString &text);

    static inline const QString kNegativeText = QStringLiteral("Amounts cannot be negative");
    static inline const QString kNotANumberText = QStringLiteral("Enter each amount as a number");
    static inline const QString kNoAccountsText =
        QStringLiteral("No bank or UPI account is set up for this store, so there is nothing to split the payment "
                       "over. Add one in the payout settings.");

Q_SIGNALS:
    // The model rewrote a field (the balancing one).
    void amountTextChanged(int index, const QString &text);
    // The total, the error line or Confirm's state may have changed.
    void changed();

private:
    void recalculate();

    double m_grandTotal = 0;
    QStringList m_ids;
    QStringList m_labels;
    QStringList m_texts;
    int m_balancing = -1;
    double m_enteredTotal = 0;
    QString m_errorLine;
};
