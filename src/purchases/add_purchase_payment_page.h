#pragma once
#include "purchases/add_purchase_parts.h"
#include "ui/kit/form_fields.h"
#include <QList>
#include <qcoro/qcorotask.h>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The manual purchase's third step: the total payable, paid, partly paid or on credit with its
// amount and due date, and the account paid from.
class AddPurchasePaymentPage : public AddPurchase::StepPage
{
public:
    explicit AddPurchasePaymentPage(PurchaseWizardState *state, QWidget *parent = nullptr);

    void refresh() override;
    QWidget *firstField() const override;

private:
    QCoro::Task<> pickDueDate();

    QLabel *m_paymentTotal = nullptr;
    QList<QPushButton *> m_statusTiles;
    QWidget *m_amountBox = nullptr;
    QLineEdit *m_amountPaid = nullptr;
    QWidget *m_dueBox = nullptr;
    Kit::PickField m_dueDate;
    QLabel *m_remainingDue = nullptr;
    QComboBox *m_paymentMethod = nullptr;
    QLineEdit *m_transactionId = nullptr;
};
