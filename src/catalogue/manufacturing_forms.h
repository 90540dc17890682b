#pragma once
#include "catalogue/catalogue_api.h"
#include "core/json.h"
#include "core/loadable.h"
#include <QDate>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// The manufacturing dialogs without a window: creating a bill of materials, its details, a
// feasibility report and a production run. The dialogs show these and forward input; the two that
// save send what these check through their own write.

// One component of a BOM being created.
struct BomComponentRow
{
    int key = 0;   // stays with the row when rows above it are deleted
    std::optional<QString> rawCombinationId;
    std::optional<QString> rawCombinationName;
    QString quantity = QStringLiteral("1");
    std::optional<QString> unitId;   // none: "Auto"
    QString scrap = QStringLiteral("0");
    bool isOptional = false;
    QString searchText;   // what the row's search field holds
    QList<Json> results;
    // The search's load, shared by the row's copies: on its way, failed (Retry asks again) or answered.
    std::shared_ptr<Loadable<QList<Json>>> search = std::make_shared<Loadable<QList<Json>>>();
};

class CreateBomForm : public QObject
{
    Q_OBJECT
public:
    CreateBomForm(QString storeId, QString productCombinationId, QObject *parent = nullptr);

    // The order methods offered besides "Universal Recipe": loading, a failure with Retry (never
    // "Universal Recipe" alone as if the store had none), or the list (empty until one loaded).
    const QList<Json> &orderMethods() const;
    LoadState *orderMethodsState() const { return m_methods; }
    QCoro::Task<> loadOrderMethods();
    // The units offered: loading, a failure with Retry, or the list (empty until one loaded).
    const QList<Json> &units() const;
    LoadState *unitsState() const { return m_units; }
    QCoro::Task<> loadUnits();
    // An output unit reads "code — description", each empty when absent; a component's unit its
    // code alone, "—" when it has none.
    static QString outputUnitLabel(const Json &unit);
    static QString componentUnitLabel(const Json &unit);

    const QString &outputQuantity() const { return m_outputQuantity; }
    void setOutputQuantity(const QString &text) { m_outputQuantity = text; }
    const std::optional<QString> &outputUnitId() const { return m_outputUnitId; }
    void setOutputUnitId(std::optional<QString> id);
    const std::optional<QString> &orderMethodId() const { return m_orderMethodId; }
    // None: "Universal Recipe".
    void setOrderMethodId(std::optional<QString> id);

    const QList<BomComponentRow> &rows() const { return m_rows; }
    void addRow();
    void removeRow(int index);
    void setRowQuantity(int index, const QString &text);
    void setRowScrap(int index, const QString &text);
    void setRowUnitId(int index, std::optional<QString> unitId);
    void setRowOptional(int index, bool optional);
    // A search result chosen: the row's raw material; the results close.
    void chooseResult(int index, const Json &result);
    // The chosen material's chip tapped: no material, an empty search.
    void clearChoice(int index);
    // The row's search text changed: asks at once; a blank text clears the results without asking.
    // An answer for a text the row no longer holds is dropped; a failed search clears the results.
    QCoro::Task<> search(int index, QString text);

    // The first thing wrong with the input, in the order it is checked; empty when none.
    QString problem() const;
    // The components as the back-end takes them (call only when problem() is empty).
    Json componentsBody() const;
    // The BOM the dialog's write saves (call only when problem() is empty).
    CatalogueApi::BomDraft draft() const;

Q_SIGNALS:
    void changed();

private:
    int indexOfKey(int key) const;

    QString m_storeId;
    QString m_productCombinationId;
    Loadable<QList<Json>> *m_methods;
    Loadable<QList<Json>> *m_units;
    QString m_outputQuantity = QStringLiteral("1");
    std::optional<QString> m_outputUnitId;
    std::optional<QString> m_orderMethodId;
    QList<BomComponentRow> m_rows;
    int m_nextKey = 0;
};

// One BOM's details, read-only.
class BomDetailsForm : public QObject
{
    Q_OBJECT
public:
    explicit BomDetailsForm(QString bomId, QObject *parent = nullptr);

    bool isLoading() const { return m_load->isLoading(); }
    const std::optional<Json> &bom() const { return m_load->value(); }
    QString error() const { return m_load->failureText(); }
    // The load: loading, a failure (a refusal too) with Retry, or the BOM.
    LoadState *loadState() const { return m_load; }
    QCoro::Task<> load();

    static QString versionChip(const Json &bom);    // "Version 2"
    static QString outputChip(const Json &bom);     // "Output: 5 kg"
    static QString statusText(const Json &bom);     // "Active" / "Inactive"
    static QList<Json> components(const Json &bom);
    static QString componentsLabel(const Json &bom);   // "RAW MATERIALS (2)"
    static QString componentName(const Json &component);
    static bool isOptional(const Json &component);
    // "Scrap: 2.50%", empty when the scrap is not above 0.
    static QString scrapLine(const Json &component);
    static QString quantityPill(const Json &component);

Q_SIGNALS:
    void changed();

private:
    QString m_bomId;
    Loadable<Json> *m_load;
};

// Whether stock covers a quantity of one BOM's output.
class FeasibilityForm : public QObject
{
    Q_OBJECT
public:
    // `outputQuantity` is the card's text ("0" when the BOM has none); an empty one starts at "1".
    FeasibilityForm(QString storeId, QString bomId, const QString &outputQuantity, QObject *parent = nullptr);

    const QString &quantity() const { return m_quantity; }
    void setQuantity(const QString &text) { m_quantity = text; }
    // The godowns offered: loading, a failure with Retry, or the list (empty until one loaded).
    const QList<Json> &godowns() const;
    LoadState *godownsState() const { return m_godowns; }
    QCoro::Task<> loadGodowns();
    const std::optional<QString> &godownId() const { return m_godownId; }
    // None: "All Godowns (Global)".
    void setGodownId(std::optional<QString> id) { m_godownId = std::move(id); }

    bool isGenerating() const { return m_report->isLoading(); }
    // The report of the latest generation; none while a new one runs or after it failed.
    std::optional<Json> report() const;
    // What is wrong with the quantity, else the latest generation's failure.
    QString error() const;
    LoadState *reportState() const { return m_report; }
    QCoro::Task<> generate();

    static bool isFeasible(const Json &report);
    static QString feasibilityText(const Json &report);   // "Possible to Produce" / "Not Feasible"
    static bool isSufficient(const Json &component);
    static QString sufficiencyText(const Json &component);   // "Sufficient" / "Insufficient"
    static QString valueText(const Json &map, const char *key);   // "—" when absent
    static QString maxPossible(const Json &report);
    static QStringList warnings(const Json &report);
    static QList<Json> components(const Json &report);
    static QString quantityWithUnit(const Json &component, const char *key);

Q_SIGNALS:
    void changed();

private:
    QString m_storeId;
    QString m_bomId;
    QString m_quantity;
    Loadable<QList<Json>> *m_godowns;
    std::optional<QString> m_godownId;
    Loadable<Json> *m_report;
    QString m_inputError;
};

// A production run of one BOM into a godown and, optionally, one of its racks.
class ProduceForm : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;

    ProduceForm(QString bomId, QString storeId, QObject *parent = nullptr);
    // The production date's source; the local date by default.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    const QString &quantity() const { return m_quantity; }
    void setQuantity(const QString &text) { m_quantity = text; }
    // The godowns offered: loading, a failure with Retry, or the list (empty until one loaded).
    const QList<Json> &godowns() const;
    LoadState *godownsState() const { return m_godowns; }
    QCoro::Task<> loadGodowns();
    const std::optional<QString> &godownId() const { return m_godownId; }
    // A godown chosen: no rack, and that godown's racks load. Racks of a godown no longer chosen
    // are dropped when they arrive.
    void selectGodown(std::optional<QString> id);
    // The chosen godown's racks; none while they load, after a failure or before a godown is chosen.
    const QList<Json> &racks() const;
    bool isLoadingRacks() const { return m_racks->isLoading(); }
    LoadState *racksState() const { return m_racks; }
    const std::optional<QString> &rackId() const { return m_rackId; }
    void selectRack(std::optional<QString> id);
    // "Select a godown first" / "No racks available" / "Select Rack (Optional)".
    QString rackHint() const;

    // The multiplier as typed, when it is a whole number of at least 1.
    std::optional<qint64> multiplier() const;
    // The first thing wrong with the input; empty when none.
    QString problem() const;
    // The run the dialog's write sends, dated today by the clock (call only when problem() is empty).
    CatalogueApi::ProductionRun run() const;

    // What the result shows.
    using Outcome = CatalogueApi::ProductionOutcome;

Q_SIGNALS:
    void changed();

private:
    QString m_bomId;
    QString m_storeId;
    Clock m_clock;
    QString m_quantity = QStringLiteral("1");
    Loadable<QList<Json>> *m_godowns;
    std::optional<QString> m_godownId;
    Loadable<QList<Json>> *m_racks;
    std::optional<QString> m_rackId;
};
