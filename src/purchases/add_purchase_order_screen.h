#pragma once
#include "ui/navigation/screen.h"
#include <QList>
#include <QPointer>
#include <QString>

class PurchaseLineCard;
class PurchaseWizardState;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class AddPurchaseProductsPage;
namespace AddPurchase {
class StepPage;
}

// The manual purchase entry, a full page in four steps: "Supplier", "Products", "Payment" and
// "Review". Opened by name (ScreenNames::AddPurchaseOrder) with the store's id; it closes with no
// result once the entry is created or when its back arrow is used.
class AddPurchaseOrderScreen : public Screen
{
    Q_OBJECT
public:
    explicit AddPurchaseOrderScreen(QString storeId, QWidget *parent = nullptr);

    PurchaseWizardState *state() const { return m_state; }
    QPushButton *stepButton() const { return m_stepButton; }
    QList<PurchaseLineCard *> lineCards() const;

private:
    QWidget *buildHeader();
    QWidget *buildStepBar();
    QWidget *buildBottomBar();
    // Shows the wizard as its state stands.
    void showState();
    void rebuildLines();
    void stepButtonClicked();
    void close();

    PurchaseWizardState *m_state = nullptr;
    QList<QPushButton *> m_stepTabs;
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_totals = nullptr;
    QLabel *m_totalLabel = nullptr;
    QPushButton *m_stepButton = nullptr;

    QList<AddPurchase::StepPage *> m_steps;   // in the order of the state's steps
    AddPurchaseProductsPage *m_products = nullptr;
};
