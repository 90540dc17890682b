#pragma once
#include "core/json.h"
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

struct PurchaseStartLists;

// The manual purchase entry's payment step: the status, the amount paid, the due date and the
// account paid from.
class PurchasePaymentStep : public QObject
{
    Q_OBJECT
public:
    // The payment statuses as shown and kept.
    static inline const QString kPaid = QStringLiteral("Paid");
    static inline const QString kPartial = QStringLiteral("Partial Payment");
    static inline const QString kCredit = QStringLiteral("Credit");

    // `lists` (the accounts) belongs to the entry and outlives the step; `total` is the lines' total.
    PurchasePaymentStep(const PurchaseStartLists *lists, std::function<double()> total, QObject *parent = nullptr);

    QString status() const { return m_status; }
    void setStatus(const QString &status);
    QString amountPaidText() const { return m_amountPaidText; }
    void setAmountPaidText(const QString &text);
    // Leaving the products while "Paid": the amount paid is the total, with no signal of its own.
    void fillWithTotal();
    double amountPaid() const;
    double amountToSend() const;
    std::optional<QDate> dueDate() const { return m_dueDate; }
    void setDueDate(const QDate &date);
    std::optional<QString> selectedBankAccountId() const { return m_selectedBankAccountId; }
    void setBankAccountId(const QString &id);
    QString transactionId() const { return m_transactionId; }
    void setTransactionId(const QString &text) { m_transactionId = text; }
    static QString accountLabel(const Json &account);
    QString methodLabel() const;

    // What keeps the step from being left forward; none when it may be.
    std::optional<QString> problem() const;

Q_SIGNALS:
    void changed();

private:
    const PurchaseStartLists *m_lists = nullptr;
    std::function<double()> m_total;
    QString m_status = kPaid;
    QString m_amountPaidText;
    std::optional<QDate> m_dueDate;
    std::optional<QString> m_selectedBankAccountId;
    QString m_transactionId;
};
