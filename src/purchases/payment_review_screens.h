#pragma once
#include "core/json.h"
#include "purchases/invoice_road_state.h"
#include "ui/navigation/screen.h"
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class WriteOnce;

// The payment step of the invoice-scan road: the status, the amount paid and what is due, the
// order's count and total, and the way on to the review.
class PaymentInformationScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kSideBySideAbove = 800;

    PaymentInformationScreen(Json purchaseData, QString storeId, std::optional<QString> supplierStoreId,
                             QWidget *parent = nullptr);
    const PaymentStepValue &value() const { return m_value; }
    void chooseStatus(const QString &status);
    // "Review & Confirm": the partial amount's problem, else the review.
    void reviewAndConfirm();

private:
    void updateView();

    Json m_purchase;
    QString m_storeId;
    std::optional<QString> m_supplierStoreId;
    PaymentStepValue m_value;
    QComboBox *m_status = nullptr;
    QLineEdit *m_transaction = nullptr;
    QWidget *m_dueDateBox = nullptr;
    QPushButton *m_dueDate = nullptr;
    QString m_dueDateText;
    QWidget *m_amountBox = nullptr;
    QLineEdit *m_amountPaid = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_dueIcon = nullptr;   // a warning sign while something is due, else a check
};

// The last step of the road: the supplier, every line and the payment for a last look, and
// "Confirm Purchase Order", which creates the purchase entry.
class ReviewConfirmScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kTwoColumnsAbove = 800;

    ReviewConfirmScreen(Json purchaseData, QString paymentStatus, QString transactionId, QString storeId,
                        std::optional<QString> supplierStoreId, double amountPaid, QWidget *parent = nullptr);
    bool isSubmitting() const;
    QCoro::Task<> submit();
    // The square of a line: its quantity as it is sent, the text as read when it is no number.
    static QString quantityText(const Json &line);

private:
    Json m_purchase;
    QString m_paymentStatus;
    QString m_transactionId;
    QString m_storeId;
    std::optional<QString> m_supplierStoreId;
    double m_amountPaid = 0;
    WriteOnce *m_write = nullptr;
    QPushButton *m_confirm = nullptr;
};
