#pragma once
#include "purchases/add_purchase_parts.h"

class QVBoxLayout;

// The manual purchase's last step: the supplier and invoice, the lines and the payment as they
// will be sent, each with an Edit that goes back to its step.
class AddPurchaseReviewPage : public AddPurchase::StepPage
{
public:
    explicit AddPurchaseReviewPage(PurchaseWizardState *state, QWidget *parent = nullptr);

    void refresh() override;

private:
    QVBoxLayout *m_reviewLayout = nullptr;
    QWidget *m_reviewContent = nullptr;
};
