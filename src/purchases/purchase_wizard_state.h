#pragma once
#include "core/json.h"
#include "core/latest_only.h"
#include "purchases/purchases_api.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class WriteOnce;

// The manual purchase entry without a window: the start-up lists, the four steps and what lets the
// user leave each, the supplier and template searches, the purchase lines, the payment, the total
// and the entry sent. AddPurchaseOrderScreen shows it and forwards input.
class PurchaseWizardState : public QObject
{
    Q_OBJECT
public:
    enum Step { Supplier = 0, Products = 1, Payment = 2, Review = 3 };
    static constexpr int kStepCount = 4;
    // "Supplier", "Products", "Payment", "Review".
    static const QStringList &stepTitles();

    static constexpr std::chrono::milliseconds kSupplierSearchDelay{500};
    static constexpr std::chrono::milliseconds kProductSearchDelay{300};

    // The payment statuses as shown and kept.
    static inline const QString kPaid = QStringLiteral("Paid");
    static inline const QString kPartial = QStringLiteral("Partial Payment");
    static inline const QString kCredit = QStringLiteral("Credit");

    // A line's number fields, in the order they are checked.
    enum LineField { Quantity = 0, Mrp = 1, Cost = 2, Selling = 3 };
    static constexpr int kLineFieldCount = 4;
    static const char *lineKey(LineField field);   // "quantity", "mrp", "cost_price", "selling_price"
    static QString lineLabel(LineField field);     // "Quantity", "MRP", "Cost", "Selling"

    enum class MessageKind { Warning, Error, Success };
    Q_ENUM(MessageKind)

    // Makes the random part of a generated batch code.
    using IdSource = std::function<QString()>;

    explicit PurchaseWizardState(QString storeId, QObject *parent = nullptr);

    QString storeId() const { return m_storeId; }
    void setIdSource(IdSource source) { m_idSource = std::move(source); }
    // Tests shorten the search delays.
    void setSearchDelays(std::chrono::milliseconds supplier, std::chrono::milliseconds product);

    // Start-up: units, godowns, racks and accounts at once, all or nothing.
    bool isLoading() const { return m_loading; }
    QCoro::Task<> loadInitialData();
    const QList<Json> &units() const { return m_units; }
    const QList<Json> &godowns() const { return m_godowns; }
    const QList<Json> &racks() const { return m_racks; }
    const QList<Json> &bankAccounts() const { return m_bankAccounts; }
    std::optional<QString> defaultUnitId() const { return m_defaultUnitId; }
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
    QString supplierQuery() const { return m_supplierQuery; }
    void setSupplierQuery(const QString &text);
    const QList<Json> &supplierResults() const { return m_supplierResults; }
    bool isSearchingSuppliers() const { return m_searchingSuppliers; }
    bool showsSupplierResults() const;
    std::optional<QString> selectedSupplierId() const { return m_selectedSupplierId; }
    std::optional<QString> selectedSupplierName() const { return m_selectedSupplierName; }
    void chooseSupplier(const Json &store);
    // The results for the query again, at once (a registration that may have been made shows here).
    void searchSuppliersAgain();
    // The store that the registration dialog answered: {"id", "name", "gst_in", "city"}.
    void takeRegisteredStore(const Json &store);
    // The clear button: the only way to unchoose a supplier.
    void clearSupplier();
    static QString storeName(const Json &store);          // "name", else "store_name"; "" without
    static QString storeAddressLine(const Json &store);   // "address" (else "locality") and "city"

    QString invoiceNumber() const { return m_invoiceNumber; }
    void setInvoiceNumber(const QString &text) { m_invoiceNumber = text; }
    QDate purchaseDate() const { return m_purchaseDate; }
    QString purchaseDateText() const { return m_purchaseDateText; }
    void setPurchaseDate(const QDate &date);
    QString invoiceFile() const { return m_invoiceFile; }
    void setInvoiceFile(const QString &path);
    static QString fileName(const QString &path);   // after the last "/" or "\"

    // Products step.
    QString productQuery() const { return m_productQuery; }
    void setProductQuery(const QString &text);
    const QList<Json> &productResults() const { return m_productResults; }
    bool isSearchingProducts() const { return m_searchingProducts; }
    bool showsProductResults() const { return !m_productQuery.isEmpty() && !m_searchingProducts; }
    // A result's name: the first of its four name keys; "Unknown Item" without.
    static QString resultName(const Json &record);

    const QList<Json> &items() const { return m_items; }
    void addProduct(const Json &record);
    // The AI template sheet's published template: one line per combination, else one line.
    void addGeneratedTemplate(const Json &published);
    void removeProduct(int index);
    // A "AG-" code with 8 upper-case hexadecimal digits from the id source.
    QString newBarcode() const;

    // A number field as typed: empty counts as 0; text that is not a number is kept as typed and
    // refused when Products is left.
    void setLineNumber(int index, LineField field, const QString &text);
    // What the field shows: the typed text, else the value's text, nothing for 0.
    QString lineNumberText(int index, LineField field) const;
    void setLineUnit(int index, const QString &unitId);
    void setLineGodown(int index, const QString &godownId);   // clears the rack
    void setLineRack(int index, const QString &rackId);
    void setLineTaxInclusive(int index, bool inclusive);
    void setLineBarcode(int index, const QString &barcode);
    QString renewBarcode(int index);
    void setLineMfgDate(int index, const QDate &date);
    void setLineExpiryDate(int index, const QDate &date);
    void setLineExpanded(int index, bool expanded);
    // The racks of a godown ("godown" as text equal to the id text).
    QList<Json> racksOf(const QString &godownId) const;
    static QString unitLabel(const Json &unit);   // "code", "description", "name", else "Unit"
    // The "name" of the unit whose id is the line's "unit_id"; "" when none matches.
    QString unitName(const Json &item) const;

    // Payment step.
    QString paymentStatus() const { return m_paymentStatus; }
    // "Paid" fills the amount with the total, "Credit" empties it, "Partial Payment" keeps it.
    void setPaymentStatus(const QString &status);
    QString amountPaidText() const { return m_amountPaidText; }
    void setAmountPaidText(const QString &text);
    double amountPaid() const;   // the text in paise, leniently: 0 when empty or not a number
    // What the entry sends: for "Paid" the total of the lines, else the amount paid (both in paise).
    double amountToSend() const;
    std::optional<QDate> dueDate() const { return m_dueDate; }
    void setDueDate(const QDate &date) { m_dueDate = date; Q_EMIT changed(); }
    std::optional<QString> selectedBankAccountId() const { return m_selectedBankAccountId; }
    void setBankAccountId(const QString &id);
    QString transactionId() const { return m_transactionId; }
    void setTransactionId(const QString &text) { m_transactionId = text; }
    static QString accountLabel(const Json &account);   // "Cash", else "<bank> - <account>"
    // The review's "Method": the chosen account's label; "Not selected" without one.
    QString methodLabel() const;

    // The total: each line's cost × quantity, plus GST unless the cost includes it, rounded to
    // paise per line (linePaise) and summed in paise.
    double total() const;
    static double lineTotal(const Json &item);
    static qint64 linePaise(const Json &item);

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
    // The entry was created (or may have been): the wizard closes.
    void finished();

private:
    struct LineInput
    {
        std::array<QString, kLineFieldCount> unparsed;   // a typed text that is not a number
    };

    QCoro::Task<> searchSuppliers(QString query);
    QCoro::Task<> searchProducts(QString query);
    void appendLine(const Json &record);
    bool validIndex(int index) const { return index >= 0 && index < m_items.size(); }

    QString m_storeId;
    IdSource m_idSource;
    bool m_loading = true;
    WriteOnce *m_write = nullptr;
    int m_currentStep = Supplier;
    QList<Json> m_units, m_godowns, m_racks, m_bankAccounts;
    std::optional<QString> m_defaultUnitId;

    QString m_supplierQuery;
    QList<Json> m_supplierResults;
    bool m_searchingSuppliers = false;
    QTimer m_supplierTimer;
    LatestOnly m_supplierSearches;
    std::optional<QString> m_selectedSupplierId;
    std::optional<QString> m_selectedSupplierName;
    QString m_invoiceNumber;
    QDate m_purchaseDate;
    QString m_purchaseDateText;
    QString m_invoiceFile;

    QString m_productQuery;
    QList<Json> m_productResults;
    bool m_searchingProducts = false;
    QTimer m_productTimer;
    LatestOnly m_productSearches;
    QList<Json> m_items;
    QList<LineInput> m_lineInputs;

    QString m_paymentStatus = kPaid;
    QString m_amountPaidText;
    std::optional<QDate> m_dueDate;
    std::optional<QString> m_selectedBankAccountId;
    QString m_transactionId;
};
