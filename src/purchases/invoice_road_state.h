#pragma once
#include "core/event_bus.h"
#include "core/json.h"
#include "core/latest_only.h"
#include "core/loadable.h"
#include "purchases/purchases_api.h"
#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>


// A purchase entry made from a scanned invoice was created: every purchase register reloads.
class PurchaseEntryCreatedEvent : public AppEvent {};

// The line review of a scanned invoice without a window: each read line's fields, its unit, godown
// and rack, its link to a catalogue template and the template suggestions found for it, the total,
// and the reviewed reading handed to the payment step. ProductDetailsScreen shows it.
class InvoiceLineReview : public QObject
{
    Q_OBJECT
public:
    enum Field { Quantity, Rate, Mrp, SellingPrice, Hsn, Barcode, MfgDate, ExpiryDate };
    static constexpr int kFieldCount = 8;

    // Makes the random part of a generated barcode ("GEN-" and 8 upper-case characters).
    using IdSource = std::function<QString()>;

    InvoiceLineReview(Json purchaseData, std::optional<QString> supplierStoreId, QString storeId,
                      IdSource idSource = {}, QObject *parent = nullptr);

    QString storeId() const { return m_storeId; }
    std::optional<QString> supplierStoreId() const { return m_supplierStoreId; }
    int lineCount() const { return int(m_lines.size()); }
    const Json &line(int index) const { return m_lines.at(index); }
    // The line's read "product_name"; empty without.
    QString lineName(int index) const;
    // The card's title: the linked template's name, else the read name, else "Unknown".
    QString lineTitle(int index) const;

    QString field(int index, Field field) const;
    void setField(int index, Field field, const QString &text);
    QString invoiceNumber() const { return m_invoiceNumber; }
    void setInvoiceNumber(const QString &text) { m_invoiceNumber = text; }
    QString invoiceDate() const { return m_invoiceDate; }
    void setInvoiceDate(const QString &text) { m_invoiceDate = text; }

    // Field texts: none for nothing or empty text, a whole number as its digits, any other number
    // with two decimals less a trailing ".00" (2.5 -> "2.50", 3.0 -> "3"), numeric text the same,
    // other text unchanged.
    static std::optional<QString> fmt(const Json &value);

    // Units, godowns and racks, loaded in turn; then the defaults; then the smart linking.
    QCoro::Task<> load();
    // The units, godowns and racks: loading, or failed with its Retry (the lines stay on show).
    LoadState *loadState() const { return m_load; }
    bool isLoading() const;
    const QList<Json> &units() const { return m_units; }
    const QList<Json> &godowns() const { return m_godowns; }
    const QList<Json> &racks() const { return m_racks; }
    QList<Json> racksOf(const QString &godownId) const;
    // The first unit coded "PCS" or "NOS" or named with "PCS" or "PIECES" (any case); else the first.
    static std::optional<QString> defaultUnitId(const QList<Json> &units);
    std::optional<QString> unitId(int index) const { return chosen(m_unitIds, index); }
    std::optional<QString> godownId(int index) const { return chosen(m_godownIds, index); }
    std::optional<QString> rackId(int index) const { return chosen(m_rackIds, index); }
    void setUnit(int index, const QString &id);
    void setGodown(int index, const QString &id);   // clears the rack
    void setRack(int index, const QString &id);

    // Smart linking: one template search per named line, in order, best matches first.
    bool isSmartLinking() const { return m_smartLinking; }
    QList<Json> suggestions(int index) const { return m_suggestions.value(index); }
    // The templates ranked for a line's name: equal, then containing it, then the rest (lower
    // case, the back-end's order kept within each).
    static QList<Json> ranked(const QList<Json> &templates, const QString &lineName);
    static QString templateName(const Json &record);   // "product_name", else the template name
    // The template that the AI generator published, as a line links to it: "id", "product_id",
    // "products_combination_template_id" (the first combination's id, else the template's), the
    // name twice, "category_name" and "gst_data" {"hsn_code"}.
    static Json templateFromPublished(const Json &published);
    // Whether a line's first suggestion is named as the line or contains its name.
    bool hasCloseMatch(int index) const;
    bool showsBanner() const { return m_showBanner; }
    // Unlinked lines with a close match: what "Link All" links.
    int bannerCount() const;

    bool isLinked(int index) const { return m_linkedIds.contains(index); }
    QString linkedTemplateId(int index) const { return m_linkedIds.value(index); }
    bool allLinked() const;
    // "Quick Link": the first suggestion, whatever its name.
    void quickLink(int index);
    // "Link All": every unlinked line with a close match; the banner goes for good.
    void linkAll();
    // A link from the search sheet writes MRP and Sell Price as "120.0", a smart link as "120".
    enum class LinkKind { Smart, Search };
    void link(int index, const Json &templ, LinkKind kind);
    void unlink(int index);
    // "Please link all products before continuing. Unlinked: " and the unlinked lines' names.
    QString unlinkedMessage() const;

    // Quantity times cost price over the lines, each line in paise (InvoiceEntry::linePaise); a
    // field that is no number counts 0.
    double total() const;

    // What keeps the review from going on: no line, a number field that is no number, an invoice
    // date that cannot be read. `onInvoiceTab` says the problem is on "Invoice Info".
    struct Problem
    {
        QString text;
        bool onInvoiceTab = false;
    };
    std::optional<Problem> problem() const;
    // The reading with the reviewed fields written back (what the page shows).
    Json updatedData() const;

Q_SIGNALS:
    void changed();
    // Lists or selections changed: the drop-downs are filled again.
    void choicesChanged();

private:
    static std::optional<QString> chosen(const QMap<int, QString> &ids, int index)
    {
        return ids.contains(index) ? std::optional<QString>(ids.value(index)) : std::nullopt;
    }
    QCoro::Task<> loadLists();
    QCoro::Task<> runSmartLinking();
    void applyDefaults();

    Json m_purchase;
    QList<Json> m_lines;
    std::optional<QString> m_supplierStoreId;
    QString m_storeId;
    QList<std::array<QString, kFieldCount>> m_fields;
    QString m_invoiceNumber;
    QString m_invoiceDate;

    // The choices the lists' load brings.
    struct Lists
    {
        QList<Json> units, godowns, racks;
    };
    Loadable<Lists> *m_load = nullptr;
    QList<Json> m_units, m_godowns, m_racks;
    QMap<int, QString> m_unitIds, m_godownIds, m_rackIds;

    bool m_smartLinking = false;
    bool m_showBanner = true;
    QMap<int, QList<Json>> m_suggestions;
    QMap<int, QString> m_linkedIds;
    QMap<int, QString> m_linkedNames;
};

// The payment step: the status, the amount paid and what is due of the lines' total.
class PaymentStepValue
{
public:
    static inline const QString kUnpaid = QStringLiteral("Unpaid");
    static inline const QString kPaid = QStringLiteral("Paid");
    static inline const QString kPartial = QStringLiteral("Partially Paid");
    static const QStringList &statuses();   // "Unpaid", "Paid", "Partially Paid"

    explicit PaymentStepValue(const Json &purchaseData);

    int itemCount() const { return m_items; }
    double total() const { return m_total; }
    QString status() const { return m_status; }
    // "Paid" writes the total with two decimals, "Unpaid" empties the amount, "Partially Paid" keeps it.
    void setStatus(const QString &status);
    QString amountPaidText() const { return m_amountPaidText; }
    void setAmountPaidText(const QString &text) { m_amountPaidText = text; }
    // The total less the amount paid in paise (0 when no number), held within 0 and the total.
    double due() const;
    // "Partially Paid" needs a number above 0 and below the total.
    std::optional<QString> problem() const;
    // What the entry sends, in paise as shown: the total for "Paid", 0 for "Unpaid", the amount
    // for a part (100.456 -> 100.46).
    double amountToSend() const;

private:
    int m_items = 0;
    double m_total = 0;
    QString m_status = kUnpaid;
    QString m_amountPaidText;
};

// The purchase entry of a scanned invoice, built from the reviewed reading.
namespace InvoiceEntry {
// "yyyy-MM-dd" as a real date, then "dd-MMM-yyyy", "dd/MM/yyyy", "MM/dd/yyyy", "dd-MM-yyyy",
// "yyyy/MM/dd", "MMM dd, yyyy", "d-MMM-yyyy" in that order; the whole text, real dates only.
std::optional<QDate> readDate(const QString &text);
QString statusCode(const QString &paymentStatus);   // "PAID", "PARTIAL", "UNPAID"
// A line's quantity times rate in paise, worked on their decimal texts and rounded once.
qint64 linePaise(const Json &line);
// The lines' amounts summed in paise; a value that is no number counts 0.
double total(const Json &purchaseData);
// A quantity as the review shows and sends it: a whole value as a whole number, else as read.
Json quantity(const Json &line);
Json item(const Json &line, const QString &date);
PurchasesApi::EntryFields fields(const Json &purchaseData, const QString &storeId,
                                 const std::optional<QString> &supplierStoreId, const QString &paymentStatus,
                                 double amountPaid, const QDate &date);
} // namespace InvoiceEntry
