#pragma once
#include "purchases/add_purchase_parts.h"
#include <QList>
#include <qcoro/qcorotask.h>

class PurchaseLineCard;
class QLineEdit;
class QVBoxLayout;
class Spinner;

// The manual purchase's second step: the product search (or a new product's template) and a card
// for each line of the entry.
class AddPurchaseProductsPage : public AddPurchase::StepPage
{
public:
    explicit AddPurchaseProductsPage(PurchaseWizardState *state, QWidget *parent = nullptr);

    void refresh() override;
    QWidget *firstField() const override;
    // A card for each line of the state, made anew.
    void rebuildLines();
    QList<PurchaseLineCard *> lineCards() const { return m_lineCards; }

private:
    QCoro::Task<> openTemplateGenerator();

    QLineEdit *m_productSearch = nullptr;
    Spinner *m_productSpinner = nullptr;
    QWidget *m_productResults = nullptr;
    QVBoxLayout *m_productRows = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QWidget *m_noItems = nullptr;
    QList<PurchaseLineCard *> m_lineCards;
};
