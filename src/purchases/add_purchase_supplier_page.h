/*
 * Holds the widgets of one wizard step and the coroutines behind its dialog, file picker and date
 * picker; values entered are not kept here but go to the shared state.
 */
#pragma once
#include "purchases/add_purchase_parts.h"
#include "ui/kit/form_fields.h"
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class Spinner;

// The manual purchase's first step: the supplier searched or registered, the invoice number and
// date, and the invoice file.
class AddPurchaseSupplierPage : public AddPurchase::StepPage
{
public:
    explicit AddPurchaseSupplierPage(PurchaseWizardState *state, QWidget *parent = nullptr);

    void refresh() override;
    QWidget *firstField() const override;

private:
    QCoro::Task<> openCreateStoreDialog();
    QCoro::Task<> pickInvoiceFile();
    QCoro::Task<> pickPurchaseDateAndKeep();

    // The widgets and layouts below belong to their Qt parents and live as long as the page; they
    // are held so that refresh() can update them.
    QLineEdit *m_supplierSearch = nullptr;
    Spinner *m_supplierSpinner = nullptr;
    QToolButton *m_clearSupplier = nullptr;
    QWidget *m_supplierResults = nullptr;
    QVBoxLayout *m_supplierRows = nullptr;
    QLabel *m_chosenSupplier = nullptr;
    QLineEdit *m_invoiceNumber = nullptr;
    Kit::PickField m_purchaseDate;
    QPushButton *m_invoiceArea = nullptr;
    QLabel *m_invoiceIcon = nullptr;
    QLabel *m_invoiceTitle = nullptr;
    QLabel *m_invoiceNote = nullptr;
    QWidget *m_invoiceButtons = nullptr;
};
