#pragma once
#include "purchases/purchase_widgets.h"
#include "ui/navigation/screen.h"
#include <QList>
#include <QPointer>
#include <QString>

class PurchaseLineCard;
class PurchaseWizardState;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class LoadState;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class Spinner;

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
    QList<PurchaseLineCard *> lineCards() const { return m_lineCards; }

private:
    QWidget *buildHeader();
    QWidget *buildStepBar();
    QWidget *buildBottomBar();
    QWidget *buildSupplierStep();
    QWidget *buildProductsStep();
    QWidget *buildPaymentStep();
    QWidget *buildReviewStep();
    QWidget *resultRow(const QString &objectName, const QString &initial, const QString &title,
                       const QString &subtitle, const QString &chip, QWidget *parent);
    // A search's results in a panel that follows its load: a failure with Retry takes their place.
    static QWidget *searchPanel(const QString &prefix, QWidget *results, LoadState *search, QWidget *parent);

    void refresh();
    void refreshSupplier();
    void refreshProducts();
    void refreshPayment();
    void refreshReview();
    void rebuildLines();
    void stepButtonClicked();
    void close();
    QCoro::Task<> openCreateStoreDialog();
    QCoro::Task<> openTemplateGenerator();
    QCoro::Task<> pickInvoiceFile();
    QCoro::Task<> pickPurchaseDateAndKeep();
    QCoro::Task<> pickDueDate();

    PurchaseWizardState *m_state = nullptr;
    QList<QPushButton *> m_stepTabs;
    QStackedWidget *m_pages = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_totals = nullptr;
    QLabel *m_totalLabel = nullptr;
    QPushButton *m_stepButton = nullptr;

    // Supplier.
    QLineEdit *m_supplierSearch = nullptr;
    Spinner *m_supplierSpinner = nullptr;
    QToolButton *m_clearSupplier = nullptr;
    QWidget *m_supplierResults = nullptr;
    QVBoxLayout *m_supplierRows = nullptr;
    QLabel *m_chosenSupplier = nullptr;
    QLineEdit *m_invoiceNumber = nullptr;
    PurchaseWidgets::PickField m_purchaseDate;
    QPushButton *m_invoiceArea = nullptr;
    QLabel *m_invoiceIcon = nullptr;
    QLabel *m_invoiceTitle = nullptr;
    QLabel *m_invoiceNote = nullptr;
    QWidget *m_invoiceButtons = nullptr;

    // Products.
    QLineEdit *m_productSearch = nullptr;
    Spinner *m_productSpinner = nullptr;
    QWidget *m_productResults = nullptr;
    QVBoxLayout *m_productRows = nullptr;
    QVBoxLayout *m_lines = nullptr;
    QWidget *m_noItems = nullptr;
    QList<PurchaseLineCard *> m_lineCards;

    // Payment.
    QLabel *m_paymentTotal = nullptr;
    QList<QPushButton *> m_statusTiles;
    QWidget *m_amountBox = nullptr;
    QLineEdit *m_amountPaid = nullptr;
    QWidget *m_dueBox = nullptr;
    PurchaseWidgets::PickField m_dueDate;
    QLabel *m_remainingDue = nullptr;
    QComboBox *m_paymentMethod = nullptr;
    QLineEdit *m_transactionId = nullptr;

    // Review.
    QVBoxLayout *m_reviewLayout = nullptr;
    QWidget *m_reviewContent = nullptr;
};
