#pragma once
#include "core/json.h"
#include "purchases/purchase_search.h"
#include "core/latest_only.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

struct PurchaseStartLists;

// The manual purchase entry's products step: the template search, the purchase lines as typed and
// their total.
class PurchaseProductsStep : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSearchDelay{300};

    // A line's number fields, in the order they are checked.
    enum LineField { Quantity = 0, Mrp = 1, Cost = 2, Selling = 3 };
    static constexpr int kLineFieldCount = 4;
    static const char *lineKey(LineField field);   // "quantity", "mrp", "cost_price", "selling_price"
    static QString lineLabel(LineField field);     // "Quantity", "MRP", "Cost", "Selling"

    // Makes the random part of a generated batch code.
    using IdSource = std::function<QString()>;

    // `lists` (the units and racks) belongs to the entry and outlives the step.
    PurchaseProductsStep(QString storeId, const PurchaseStartLists *lists, QObject *parent = nullptr);
    void setIdSource(IdSource source) { m_idSource = std::move(source); }
    void setSearchDelay(std::chrono::milliseconds delay) { m_search->setDelay(delay); }

    QString query() const { return m_search->query(); }
    void setQuery(const QString &text) { m_search->setQuery(text); }
    // The same query asked again at once (a template that may have been published shows here).
    void searchAgain() { m_search->searchNow(); }
    const QList<Json> &results() const { return m_search->results(); }
    bool isSearching() const { return m_search->isSearching(); }
    // The search's load: on its way, or failed with Retry.
    LoadState *searchState() const { return m_search->loadState(); }
    bool showsResults() const;
    static QString resultName(const Json &record);

    const QList<Json> &items() const { return m_items; }
    void addProduct(const Json &record);
    void addGeneratedTemplate(const Json &published);
    void removeProduct(int index);
    QString newBarcode() const;

    void setLineNumber(int index, LineField field, const QString &text);
    QString lineNumberText(int index, LineField field) const;
    void setLineUnit(int index, const QString &unitId);
    void setLineGodown(int index, const QString &godownId);
    void setLineRack(int index, const QString &rackId);
    void setLineTaxInclusive(int index, bool inclusive);
    void setLineBarcode(int index, const QString &barcode);
    QString renewBarcode(int index);
    void setLineMfgDate(int index, const QDate &date);
    void setLineExpiryDate(int index, const QDate &date);
    void setLineExpanded(int index, bool expanded);
    QList<Json> racksOf(const QString &godownId) const;
    static QString unitLabel(const Json &unit);
    QString unitName(const Json &item) const;

    double total() const;
    static double lineTotal(const Json &item);
    static qint64 linePaise(const Json &item);

    // What keeps the step from being left forward; none when it may be.
    std::optional<QString> problem() const;

Q_SIGNALS:
    void changed();
    // Lines were added or removed.
    void itemsChanged();

private:
    struct LineInput
    {
        std::array<QString, kLineFieldCount> unparsed;   // a typed text that is not a number
    };

    void appendLine(const Json &record);
    bool validIndex(int index) const { return index >= 0 && index < m_items.size(); }

    QString m_storeId;
    const PurchaseStartLists *m_lists = nullptr;
    IdSource m_idSource;
    PurchaseSearch *m_search = nullptr;
    QList<Json> m_items;
    QList<LineInput> m_lineInputs;
};
