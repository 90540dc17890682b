#pragma once
#include "core/json.h"
#include "core/loadable.h"
#include "purchases/purchase_payment_step.h"
#include "purchases/purchase_products_step.h"
#include "purchases/purchase_supplier_step.h"
#include "purchases/purchase_wizard_read.h"
#include "purchases/purchases_api.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The manual purchase entry without a window: the start-up lists, the four steps and what lets the
// user leave each, and the entry sent. Each step keeps its own state (PurchaseSupplierStep,
// PurchaseProductsStep, PurchasePaymentStep); the entry holds them and answers for them, so
// AddPurchaseOrderScreen shows it and forwards input.
class PurchaseWizardState : public QObject
{
    Q_OBJECT
public:
    enum Step { Supplier = 0, Products = 1, Payment = 2, Review = 3 };
    static constexpr int kStepCount = 4;
    // "Supplier", "Products", "Payment", "Review".
    static const QStringList &stepTitles();

    static constexpr std::chrono::milliseconds kSupplierSearchDelay = PurchaseSupplierStep::kSearchDelay;
    static constexpr std::chrono::milliseconds kProductSearchDelay = PurchaseProductsStep::kSearchDelay;

    // The payment statuses as shown and kept.
    static inline const QString &kPaid = PurchasePaymentStep::kPaid;
    static inline const QString &kPartial = PurchasePaymentStep::kPartial;
    static inline const QString &kCredit = PurchasePaymentStep::kCredit;

    // A line's number fields, in the order they are checked.
    using LineField = PurchaseProductsStep::LineField;
    static constexpr LineField Quantity = PurchaseProductsStep::Quantity;
    static constexpr LineField Mrp = PurchaseProductsStep::Mrp;
    static constexpr LineField Cost = PurchaseProductsStep::Cost;
    static constexpr LineField Selling = PurchaseProductsStep::Selling;
    static constexpr int kLineFieldCount = PurchaseProductsStep::kLineFieldCount;
    // "quantity", "mrp", "cost_price", "selling_price"
    static const char *lineKey(LineField field) { return PurchaseProductsStep::lineKey(field); }
    // "Quantity", "MRP", "Cost", "Selling"
    static QString lineLabel(LineField field) { return PurchaseProductsStep::lineLabel(field); }

    enum class MessageKind { Warning, Error, Success };
    Q_ENUM(MessageKind)

    // Makes the random part of a generated batch code.
    using IdSource = PurchaseProductsStep::IdSource;

    explicit PurchaseWizardState(QString storeId, QObject *parent = nullptr);

    QString storeId() const { return m_storeId; }
    void setIdSource(IdSource source) { m_products->setIdSource(std::move(source)); }

    PurchaseSupplierStep *supplierStep() const { return m_supplier; }
    PurchaseProductsStep *productsStep() const { return m_products; }
    PurchasePaymentStep *paymentStep() const { return m_payment; }
    // Tests shorten the search delays.
    void setSearchDelays(std::chrono::milliseconds supplier, std::chrono::milliseconds product);

    // Start-up: units, godowns, racks and accounts at once, all or nothing. Loading until the first
    // load ends; a failure is said (a message) and kept in loadState() with its Retry.
    bool isLoading() const;
    LoadState *loadState() const { return m_load; }
    QCoro::Task<> loadInitialData();
    const QList<Json> &units() const { return m_lists.units; }
    const QList<Json> &godowns() const { return m_lists.godowns; }
    const QList<Json> &racks() const { return m_lists.racks; }
    const QList<Json> &bankAccounts() const { return m_lists.bankAccounts; }
    std::optional<QString> defaultUnitId() const { return m_lists.defaultUnitId; }
    // The first unit coded "pcs" or "nos", or named with "pcs" or "piece"; else the first unit.
    static std::optional<QString> pickDefaultUnit(const QList<Json> &units);

    // Steps.
    int currentStep() const { return m_currentStep; }
    bool isLastStep() const { return m_currentStep == kStepCount - 1; }
    // Goes to a step without checks (going back, the review's Edit buttons).
    void goTo(int step);
    // What keeps `step` from being left forward; none when it may be.
    std::optional<QString> stepProblem(int step) const;
    // The bottom bar's Next: checks the current step and moves on; leaving Products while "Paid"
    // fills the amount paid with the total. False (and a warning) when the step may not be left.
    bool next();
    // The step bar: back at once; forward only when every step on the way passes, stopping at the
    // first failure (and its warning). The amount paid is left as it is.
    bool jumpTo(int step);

    // Supplier step.
    QString supplierQuery() const { return m_supplier->query(); }
    void setSupplierQuery(const QString &text) { m_supplier->setQuery(text); }
    const QList<Json> &supplierResults() const { return m_supplier->results(); }
    bool isSearchingSuppliers() const { return m_supplier->isSearching(); }
    LoadState *supplierSearchState() const { return m_supplier->searchState(); }
    bool showsSupplierResults() const { return m_supplier->showsResults(); }
    std::optional<QString> selectedSupplierId() const { return m_supplier->selectedId(); }
    std::optional<QString> selectedSupplierName() const { return m_supplier->selectedName(); }
    void chooseSupplier(const Json &store) { m_supplier->choose(store); }
    // The results for the query again, at once (a registration that may have been made shows here).
    void searchSuppliersAgain() { m_supplier->searchAgain(); }
    void searchProductsAgain() { m_products->searchAgain(); }
    // The store that the registration dialog answered: {"id", "name", "gst_in", "city"}.
    void takeRegisteredStore(const Json &store) { m_supplier->takeRegisteredStore(store); }
    // The clear button: the only way to unchoose a supplier.
    void clearSupplier() { m_supplier->clear(); }
    // "name", else "store_name"; "" without
    static QString storeName(const Json &store) { return PurchaseSupplierStep::storeName(store); }
    // "address" (else "locality") and "city"
    static QString storeAddressLine(const Json &store) { return PurchaseSupplierStep::storeAddressLine(store); }

    QString invoiceNumber() const { return m_supplier->invoiceNumber(); }
    void setInvoiceNumber(const QString &text) { m_supplier->setInvoiceNumber(text); }
    QDate purchaseDate() const { return m_supplier->purchaseDate(); }
    QString purchaseDateText() const { return m_supplier->purchaseDateText(); }
    void setPurchaseDate(const QDate &date) { m_supplier->setPurchaseDate(date); }
    QString invoiceFile() const { return m_supplier->invoiceFile(); }
    void setInvoiceFile(const QString &path) { m_supplier->setInvoiceFile(path); }
    // After the last "/" or "\".
    static QString fileName(const QString &path) { return PurchaseSupplierStep::fileName(path); }

    // Products step.
    QString productQuery() const { return m_products->query(); }
    void setProductQuery(const QString &text) { m_products->setQuery(text); }
    const QList<Json> &productResults() const { return m_products->results(); }
    bool isSearchingProducts() const { return m_products->isSearching(); }
    LoadState *productSearchState() const { return m_products->searchState(); }
    bool showsProductResults() const { return m_products->showsResults(); }
    // A result's name: the first of its four name keys; "Unknown Item" without.
    static QString resultName(const Json &record) { return PurchaseProductsStep::resultName(record); }

    const QList<Json> &items() const { return m_products->items(); }
    void addProduct(const Json &record) { m_products->addProduct(record); }
    // The AI template sheet's published template: one line per combination, else one line.
    void addGeneratedTemplate(const Json &published) { m_products->addGeneratedTemplate(published); }
    void removeProduct(int index) { m_products->removeProduct(index); }
    // A "AG-" code with 8 upper-case hexadecimal digits from the id source.
    QString newBarcode() const { return m_products->newBarcode(); }

    // A number field as typed: empty counts as 0; text that is not a number is kept as typed and
    // refused when Products is left.
    void setLineNumber(int index, LineField field, const QString &text) { m_products->setLineNumber(index, field, text); }
    // What the field shows: the typed text, else the value's text, nothing for 0.
    QString lineNumberText(int index, LineField field) const { return m_products->lineNumberText(index, field); }
    void setLineUnit(int index, const QString &unitId) { m_products->setLineUnit(index, unitId); }
    // Clears the rack.
    void setLineGodown(int index, const QString &godownId) { m_products->setLineGodown(index, godownId); }
    void setLineRack(int index, const QString &rackId) { m_products->setLineRack(index, rackId); }
    void setLineTaxInclusive(int index, bool inclusive) { m_products->setLineTaxInclusive(index, inclusive); }
    void setLineBarcode(int index, const QString &barcode) { m_products->setLineBarcode(index, barcode); }
    QString renewBarcode(int index) { return m_products->renewBarcode(index); }
    void setLineMfgDate(int index, const QDate &date) { m_products->setLineMfgDate(index, date); }
    void setLineExpiryDate(int index, const QDate &date) { m_products->setLineExpiryDate(index, date); }
    void setLineExpanded(int index, bool expanded) { m_products->setLineExpanded(index, expanded); }
    // The racks of a godown ("godown" as text equal to the id text).
    QList<Json> racksOf(const QString &godownId) const { return m_products->racksOf(godownId); }
    // "code", "description", "name", else "Unit"
    static QString unitLabel(const Json &unit) { return PurchaseProductsStep::unitLabel(unit); }
    // The "name" of the unit whose id is the line's "unit_id"; "" when none matches.
    QString unitName(const Json &item) const { return m_products->unitName(item); }

    // Payment step.
    QString paymentStatus() const { return m_payment->status(); }
    // "Paid" fills the amount with the total, "Credit" empties it, "Partial Payment" keeps it.
    void setPaymentStatus(const QString &status) { m_payment->setStatus(status); }
    QString amountPaidText() const { return m_payment->amountPaidText(); }
    void setAmountPaidText(const QString &text) { m_payment->setAmountPaidText(text); }
    // The text in paise, leniently: 0 when empty or not a number.
    double amountPaid() const { return m_payment->amountPaid(); }
    // What the entry sends: for "Paid" the total of the lines, else the amount paid (both in paise).
    double amountToSend() const { return m_payment->amountToSend(); }
    std::optional<QDate> dueDate() const { return m_payment->dueDate(); }
    void setDueDate(const QDate &date) { m_payment->setDueDate(date); }
    std::optional<QString> selectedBankAccountId() const { return m_payment->selectedBankAccountId(); }
    void setBankAccountId(const QString &id) { m_payment->setBankAccountId(id); }
    QString transactionId() const { return m_payment->transactionId(); }
    void setTransactionId(const QString &text) { m_payment->setTransactionId(text); }
    // "Cash", else "<bank> - <account>"
    static QString accountLabel(const Json &account) { return PurchasePaymentStep::accountLabel(account); }
    // The review's "Method": the chosen account's label; "Not selected" without one.
    QString methodLabel() const { return m_payment->methodLabel(); }

    // The total: each line's cost × quantity, plus GST unless the cost includes it, rounded to
    // paise per line (linePaise) and summed in paise.
    double total() const { return m_products->total(); }
    static double lineTotal(const Json &item) { return PurchaseProductsStep::lineTotal(item); }
    static qint64 linePaise(const Json &item) { return PurchaseProductsStep::linePaise(item); }

    // The entry.
    static QString backendStatus(const QString &status);   // "PAID", "PARTIAL", "UNPAID"
    static Json itemPayload(const Json &item, const QString &purchaseDate);
    PurchasesApi::EntryFields entryFields() const;
    bool isSubmitting() const;
    // The entry's write: locked once no answer came in time (it may have been posted).
    WriteOnce *write() const { return m_write; }
    QCoro::Task<> submit();

Q_SIGNALS:
    // Anything shown changed.
    void changed();
    // Lines were added or removed: their cards are built again.
    void itemsChanged();
    void message(const QString &text, PurchaseWizardState::MessageKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);
    // The entry was created (or may have been): the wizard closes.
    void finished();

private:
    QString m_storeId;
    // The lists the start-up load brings.
    struct Lists
    {
        QList<Json> units, godowns, racks, bankAccounts;
    };
    Loadable<Lists> *m_load = nullptr;
    WriteOnce *m_write = nullptr;
    int m_currentStep = Supplier;
    PurchaseStartLists m_lists;
    PurchaseSupplierStep *m_supplier = nullptr;
    PurchaseProductsStep *m_products = nullptr;
    PurchasePaymentStep *m_payment = nullptr;
};
