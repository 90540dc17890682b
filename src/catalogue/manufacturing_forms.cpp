/*
 * Keeps the state and the rules behind the manufacturing dialogs, without any drawing. Each form
 * holds what the user typed or chose, checks it, and fetches lists, details and reports through
 * Loadable objects it owns. Their changed signals are passed on as the form's own, so a dialog
 * listens to one signal and reads the state afresh. JSON answers are read through mfHas() and
 * mfText(), which treat a missing key and a null alike. problem() has to come back empty before
 * draft() or run() is used, because those two fill gaps with defaults instead of failing.
 */
#include "catalogue/manufacturing_forms.h"
#include "catalogue/catalogue_api.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/store_lists_api.h"
#include <cmath>

namespace {
const QString kMfMalformed = QStringLiteral("Unexpected response format.");

// Ids go out as JSON strings even when they are all digits: "12" is sent as text, not as the
// number 12.
Json mfId(const QString &id) { return Json(id.toStdString()); }

// The order of the tests matters: contains() is asked only of an object, and map[key] is read only
// for a key that is there. A null value counts as absent.
bool mfHas(const Json &map, const char *key) { return map.is_object() && map.contains(key) && !map[key].is_null(); }

QString mfText(const Json &map, const char *key, const QString &absent = {})
{
    return mfHas(map, key) ? jsonText(map[key]) : absent;
}

// A typed decimal: the trimmed text as a finite number, none when it is not one.
std::optional<double> mfDecimal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Closes the sentence with the number and a full stop: n = 2 gives "Select a raw material for
// Component #2."
QString mfComponentText(const QString &head, int n) { return head + QString::number(n) + QStringLiteral("."); }

const QList<Json> &noRecords()
{
    // Static because callers get a reference, which must still be valid after the function
    // returns.
    static const QList<Json> none;
    return none;
}

// The list a load holds, or none.
const QList<Json> &listOf(const Loadable<QList<Json>> *load)
{
    // The reference points into the load's own value, so it should be read at once and not kept
    // across a later load.
    return load->value() ? *load->value() : noRecords();
}

} // namespace

// ---- creating a BOM ----

CreateBomForm::CreateBomForm(QString storeId, QString productCombinationId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_productCombinationId(std::move(productCombinationId)),
      m_methods(new Loadable<QList<Json>>(this)), m_units(new Loadable<QList<Json>>(this))
{
    connect(m_methods, &LoadState::changed, this, &CreateBomForm::changed);
    connect(m_units, &LoadState::changed, this, &CreateBomForm::changed);
    // A new form starts with one empty row. Nothing can be connected to the form yet, so the
    // signal addRow() emits here goes unheard.
    addRow();
}

const QList<Json> &CreateBomForm::orderMethods() const { return listOf(m_methods); }

QCoro::Task<> CreateBomForm::loadOrderMethods()
{
    // The lambda carries its own copy of the store id, so it does not reach back into the form
    // when the load calls it.
    auto fetch = [storeId = m_storeId] { return CatalogueApi::orderMethods(storeId); };
    co_await m_methods->load(std::move(fetch));
}

const QList<Json> &CreateBomForm::units() const { return listOf(m_units); }

QCoro::Task<> CreateBomForm::loadUnits()
{
    auto fetch = [storeId = m_storeId] { return StoreListsApi::getUnits(storeId); };
    co_await m_units->load(std::move(fetch));
}

QString CreateBomForm::outputUnitLabel(const Json &unit)
{
    return mfText(unit, "code") + QStringLiteral(" — ") + mfText(unit, "description");
}

QString CreateBomForm::componentUnitLabel(const Json &unit) { return mfText(unit, "code", QStringLiteral("—")); }

void CreateBomForm::setOutputUnitId(std::optional<QString> id)
{
    m_outputUnitId = std::move(id);
    Q_EMIT changed();
}

void CreateBomForm::setOrderMethodId(std::optional<QString> id)
{
    m_orderMethodId = std::move(id);
    Q_EMIT changed();
}

void CreateBomForm::addRow()
{
    BomComponentRow row;
    // The key identifies the row for good, while its index shifts when an earlier row is removed.
    // Keys are counted up and not reused, so an answer for a removed row cannot land in a newer
    // one.
    row.key = m_nextKey++;
    m_rows << row;
    Q_EMIT changed();
}

void CreateBomForm::removeRow(int index)
{
    // An index outside the list is ignored without a signal. The row setters below do not test
    // theirs, so they must be given the index of an existing row.
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    Q_EMIT changed();
}

// Neither this nor setRowScrap() emits changed, unlike the other row setters, so typing a figure
// triggers no redraw.
void CreateBomForm::setRowQuantity(int index, const QString &text) { m_rows[index].quantity = text; }
void CreateBomForm::setRowScrap(int index, const QString &text) { m_rows[index].scrap = text; }

void CreateBomForm::setRowUnitId(int index, std::optional<QString> unitId)
{
    m_rows[index].unitId = std::move(unitId);
    Q_EMIT changed();
}

void CreateBomForm::setRowOptional(int index, bool optional)
{
    m_rows[index].isOptional = optional;
    Q_EMIT changed();
}

void CreateBomForm::chooseResult(int index, const Json &result)
{
    BomComponentRow &row = m_rows[index];
    row.rawCombinationId = mfText(result, "id");
    row.rawCombinationName = mfText(result, "product_name");
    // The search text takes on the chosen name, and the results are dropped because the choice has
    // been made. The name was set on the line above, so it can be dereferenced here.
    row.searchText = *row.rawCombinationName;
    row.results.clear();
    Q_EMIT changed();
}

void CreateBomForm::clearChoice(int index)
{
    BomComponentRow &row = m_rows[index];
    row.rawCombinationId.reset();
    row.rawCombinationName.reset();
    row.searchText.clear();
    row.results.clear();
    Q_EMIT changed();
}

int CreateBomForm::indexOfKey(int key) const
{
    // Finds where the row is now, or -1 once it has been removed; the search callbacks then do
    // nothing.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].key == key)
            return i;
    }
    return -1;
}

QCoro::Task<> CreateBomForm::search(int index, QString text)
{
    BomComponentRow &row = m_rows[index];
    row.searchText = text;
    const QString query = text.trimmed();
    // Blank text sends no request; it drops the row's results and resets its search state. The row
    // keeps the text as typed, and only the query is trimmed.
    if (query.isEmpty()) {
        row.results.clear();
        row.search->reset();
        Q_EMIT changed();
        co_return;
    }
    // The callbacks hold the key and not the index, because rows can be removed while a search
    // runs. If the row with key 2 sits at index 2 and the first row goes, it moves to index 1,
    // where indexOfKey(2) still finds it.
    const int key = row.key;
    // A retry runs the whole search again with the text it was set up for, provided the row still
    // exists.
    row.search->setRetry([this, key, text] {
        if (const int at = indexOfKey(key); at >= 0)
            spawn(search(at, text));
    });
    // The earlier text's results stay while the new ones come, but not under a failure.
    row.search->setKeepsStale(false);
    row.search->setEmptyWhen([](const QList<Json> &results) { return results.isEmpty(); });
    // Void once a newer search of the row starts, or the row (or the form) is gone.
    auto ask = [storeId = m_storeId, query] { return CatalogueApi::searchCombinations(storeId, query); };
    Loadable<QList<Json>>::Ends ends;
    ends.answered = [this, key](const QList<Json> &results) {
        if (const int at = indexOfKey(key); at >= 0)
            m_rows[at].results = results;
    };
    // The earlier text's results go with a failure: they are not what was asked.
    ends.failed = [this, key](std::exception_ptr) {
        if (const int at = indexOfKey(key); at >= 0)
            m_rows[at].results.clear();
        return true;
    };
    // Not held here: the row's state goes with the row, and its load with it.
    Loadable<QList<Json>> *search = row.search.get();
    // Each search of the row comes through here with the same load object. Without
    // UniqueConnection a second search would add a second connection, and every change would then
    // be passed on twice.
    connect(search, &LoadState::changed, this, &CreateBomForm::changed, Qt::UniqueConnection);
    co_await search->load(std::move(ask), query, std::move(ends));
}

QString CreateBomForm::problem() const
{
    const auto output = mfDecimal(m_outputQuantity);
    // Rules are checked from the top of the form down, and the first broken one is returned, so
    // the user sees one message at a time. An empty string means the BOM can be saved.
    if (!output || *output <= 0)
        return QStringLiteral("Enter a valid output quantity.");
    if (!m_outputUnitId)
        return QStringLiteral("Select an output unit.");
    for (int i = 0; i < m_rows.size(); ++i) {
        const BomComponentRow &row = m_rows[i];
        // Messages count components from 1: a quantity of "0" in the row at index 1 gives "Enter a
        // valid quantity for Component #2."
        const int n = i + 1;
        if (!row.rawCombinationId)
            return mfComponentText(QStringLiteral("Select a raw material for Component #"), n);
        const auto quantity = mfDecimal(row.quantity);
        if (!quantity || *quantity <= 0)
            return mfComponentText(QStringLiteral("Enter a valid quantity for Component #"), n);
        // A blank scrap is none; a typed one must be a percentage.
        if (!row.scrap.trimmed().isEmpty()) {
            // Both ends are allowed, so "0" and "100" pass while "100.5" and "-1" do not.
            const auto scrap = mfDecimal(row.scrap);
            if (!scrap || *scrap < 0 || *scrap > 100)
                return mfComponentText(QStringLiteral("Enter a valid scrap percentage for Component #"), n);
        }
    }
    return {};
}

Json CreateBomForm::componentsBody() const
{
    Json components = Json::array();
    for (const BomComponentRow &row : m_rows) {
        // The fallbacks only keep this from failing on an unfinished row; problem() refuses a
        // missing material or quantity. A blank scrap is allowed there and is sent as 0.
        Json component = Json::object({{"raw_combination_id", mfId(row.rawCombinationId.value_or(QString()))},
                                       {"quantity", mfDecimal(row.quantity).value_or(0.0)},
                                       {"scrap_percentage", mfDecimal(row.scrap).value_or(0.0)},
                                       {"is_optional", row.isOptional}});
        // The unit is optional for a component. With none chosen the key is left out altogether,
        // not sent as null or as an empty id.
        if (row.unitId)
            component["unit_id"] = mfId(*row.unitId);
        components.push_back(std::move(component));
    }
    return components;
}

CatalogueApi::BomDraft CreateBomForm::draft() const
{
    // The order method is passed on as an optional because problem() does not ask for one. The
    // output unit and quantity are required there, so their fallbacks are not reached once it has
    // come back empty.
    return {.components = componentsBody(),
            .finishedCombinationId = m_productCombinationId,
            .orderMethodId = m_orderMethodId,
            .outputUnitId = m_outputUnitId.value_or(QString()),
            .outputQuantity = mfDecimal(m_outputQuantity).value_or(0.0)};
}

// ---- a BOM's details ----

namespace {
// The BOM of its details' answer; an answer without one could not be read.
QCoro::Task<Json> bomOf(QString bomId)
{
    const Json response = co_await CatalogueApi::bomDetails(bomId);
    // Throwing makes an answer without a usable BOM a failed load, so the dialog does not get an
    // empty one to draw. The constructor below sets the wording for it.
    if (!mfHas(response, "bom") || !response["bom"].is_object())
        throw MalformedAnswer(kMfMalformed.toStdString());
    co_return response["bom"];
}
} // namespace

BomDetailsForm::BomDetailsForm(QString bomId, QObject *parent)
    : QObject(parent), m_bomId(std::move(bomId)), m_load(new Loadable<Json>(this))
{
    // Details that cannot be read say so in their own words; other failures in the owner's.
    m_load->setFailureSubject({.unread = kMfMalformed});
    connect(m_load, &LoadState::changed, this, &BomDetailsForm::changed);
}

QCoro::Task<> BomDetailsForm::load()
{
    // The lambda is not a coroutine itself. It hands the id to bomOf(), which takes it by value,
    // so the running request depends neither on the lambda nor on the form for it.
    auto fetch = [bomId = m_bomId] { return bomOf(bomId); };
    co_await m_load->load(std::move(fetch));
}

QString BomDetailsForm::versionChip(const Json &bom)
{
    return QStringLiteral("Version ") + mfText(bom, "version", QStringLiteral("1"));
}

QString BomDetailsForm::outputChip(const Json &bom)
{
    return QStringLiteral("Output: ") + mfText(bom, "output_quantity", QStringLiteral("—")) + QStringLiteral(" ")
           + mfText(bom, "output_unit");
}

QString BomDetailsForm::statusText(const Json &bom)
{
    // get<bool>() throws on a value that is not a boolean, so the type is tested first. Only a
    // JSON true is Active; the text "true" or a missing key reads as Inactive.
    return mfHas(bom, "is_active") && bom["is_active"].is_boolean() && bom["is_active"].get<bool>()
               ? QStringLiteral("Active")
               : QStringLiteral("Inactive");
}

QList<Json> BomDetailsForm::components(const Json &bom)
{
    QList<Json> list;
    if (mfHas(bom, "components") && bom["components"].is_array()) {
        for (const Json &entry : bom["components"])
            list << entry;
    }
    return list;
}

QString BomDetailsForm::componentsLabel(const Json &bom)
{
    return QStringLiteral("RAW MATERIALS (") + QString::number(components(bom).size()) + QStringLiteral(")");
}

QString BomDetailsForm::componentName(const Json &component)
{
    return mfText(component, "raw_item", QStringLiteral("—"));
}

bool BomDetailsForm::isOptional(const Json &component)
{
    return mfHas(component, "is_optional") && component["is_optional"].is_boolean()
           && component["is_optional"].get<bool>();
}

QString BomDetailsForm::scrapLine(const Json &component)
{
    // Goes through text, so a missing value becomes an empty string, fails to parse and counts as
    // 0. Zero and negative values give no line either.
    const double scrap = mfDecimal(mfText(component, "scrap_percentage")).value_or(0.0);
    if (!(scrap > 0))
        return {};
    return QStringLiteral("Scrap: ") + Format::fixed(scrap, 2) + QStringLiteral("%");
}

QString BomDetailsForm::quantityPill(const Json &component)
{
    return mfText(component, "quantity", QStringLiteral("—")) + QStringLiteral(" ") + mfText(component, "unit");
}

// ---- feasibility ----

FeasibilityForm::FeasibilityForm(QString storeId, QString bomId, const QString &outputQuantity, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_bomId(std::move(bomId)),
      m_quantity(outputQuantity.isEmpty() ? QStringLiteral("1") : outputQuantity),
      m_godowns(new Loadable<QList<Json>>(this)), m_report(new Loadable<Json>(this))
{
    // A report is shown only while it is the latest: a failed one leaves none behind.
    m_report->setKeepsStale(false);
    // A report that cannot be read says so in its own words.
    m_report->setFailureSubject({.unread = kMfMalformed});
    // Both loads report through the one signal, so a listener cannot tell which of them changed
    // and has to read both states again.
    connect(m_godowns, &LoadState::changed, this, &FeasibilityForm::changed);
    connect(m_report, &LoadState::changed, this, &FeasibilityForm::changed);
}

const QList<Json> &FeasibilityForm::godowns() const { return listOf(m_godowns); }

QCoro::Task<> FeasibilityForm::loadGodowns()
{
    auto fetch = [storeId = m_storeId] { return StoreListsApi::getGodowns(storeId); };
    co_await m_godowns->load(std::move(fetch));
}

std::optional<Json> FeasibilityForm::report() const
{
    // Nothing is returned while a report is loading or after it failed, so figures from an earlier
    // run are not shown as the current ones.
    if (m_report->phase() != LoadState::Phase::Loaded)
        return std::nullopt;
    return m_report->value();
}

// The form's own input message comes before the load's failure text. generate() clears it once a
// valid quantity is given, which lets the load's text through again.
QString FeasibilityForm::error() const { return m_inputError.isEmpty() ? m_report->failureText() : m_inputError; }

QCoro::Task<> FeasibilityForm::generate()
{
    // A second call during a running report is dropped, so two requests cannot overlap.
    if (m_report->isLoading())
        co_return;
    const auto quantity = mfDecimal(m_quantity);
    if (!quantity || *quantity <= 0) {
        m_inputError = QStringLiteral("Enter a valid quantity greater than 0.");
        // No load starts on this path, so the form has to signal the new message itself.
        Q_EMIT changed();
        co_return;
    }
    m_inputError.clear();
    // Quantity and godown are copied when the report is asked for, so edits made while it loads do
    // not alter the request.
    auto fetch = [storeId = m_storeId, bomId = m_bomId, godown = m_godownId, quantity = *quantity] {
        return CatalogueApi::feasibility(storeId, bomId, godown, quantity);
    };
    co_await m_report->load(std::move(fetch));
}

bool FeasibilityForm::isFeasible(const Json &report)
{
    return mfHas(report, "feasible") && report["feasible"].is_boolean() && report["feasible"].get<bool>();
}

QString FeasibilityForm::feasibilityText(const Json &report)
{
    return isFeasible(report) ? QStringLiteral("Possible to Produce") : QStringLiteral("Not Feasible");
}

bool FeasibilityForm::isSufficient(const Json &component)
{
    return mfHas(component, "is_sufficient") && component["is_sufficient"].is_boolean()
           && component["is_sufficient"].get<bool>();
}

QString FeasibilityForm::sufficiencyText(const Json &component)
{
    return isSufficient(component) ? QStringLiteral("Sufficient") : QStringLiteral("Insufficient");
}

QString FeasibilityForm::valueText(const Json &map, const char *key) { return mfText(map, key, QStringLiteral("—")); }

QString FeasibilityForm::maxPossible(const Json &report)
{
    // The limit sits one level down in the report. A missing or null one is replaced by an empty
    // object, so valueText() finds no key and returns the dash.
    const Json limit = mfHas(report, "production_limit") ? report["production_limit"] : Json::object();
    return valueText(limit, "max_producible_quantity");
}

QStringList FeasibilityForm::warnings(const Json &report)
{
    QStringList list;
    if (mfHas(report, "warnings") && report["warnings"].is_array()) {
        for (const Json &entry : report["warnings"])
            list << jsonText(entry);
    }
    return list;
}

QList<Json> FeasibilityForm::components(const Json &report)
{
    QList<Json> list;
    if (mfHas(report, "components") && report["components"].is_array()) {
        for (const Json &entry : report["components"])
            list << entry;
    }
    return list;
}

QString FeasibilityForm::quantityWithUnit(const Json &component, const char *key)
{
    return valueText(component, key) + QStringLiteral(" ") + mfText(component, "unit");
}

// ---- production ----

ProduceForm::ProduceForm(QString bomId, QString storeId, QObject *parent)
    : QObject(parent), m_bomId(std::move(bomId)), m_storeId(std::move(storeId)),
      m_clock([] { return QDate::currentDate(); }), m_godowns(new Loadable<QList<Json>>(this)),
      m_racks(new Loadable<QList<Json>>(this))
{
    // selectGodown() emits nothing itself and relies on the rack load's signal being passed on
    // here.
    connect(m_godowns, &LoadState::changed, this, &ProduceForm::changed);
    connect(m_racks, &LoadState::changed, this, &ProduceForm::changed);
}

const QList<Json> &ProduceForm::godowns() const { return listOf(m_godowns); }

QCoro::Task<> ProduceForm::loadGodowns()
{
    auto fetch = [storeId = m_storeId] { return StoreListsApi::getGodowns(storeId); };
    co_await m_godowns->load(std::move(fetch));
}

void ProduceForm::selectGodown(std::optional<QString> id)
{
    m_godownId = std::move(id);
    // A rack belongs to one godown, so the earlier choice must go before the new racks are asked
    // for; otherwise run() could pair the new godown with a rack of the old one.
    m_rackId.reset();
    if (!m_godownId) {
        m_racks->reset();
        return;
    }
    // Labelled by godown: only the chosen godown's racks are offered.
    auto fetch = [storeId = m_storeId, godownId = *m_godownId] { return CatalogueApi::godownRacks(storeId, godownId); };
    // The godown id is passed as the label of the load, and racks() compares it with the current
    // choice.
    m_racks->start(std::move(fetch), *m_godownId);
}

const QList<Json> &ProduceForm::racks() const
{
    // Racks are offered only when they are loaded and labelled with the chosen godown. With "B"
    // chosen, a list still labelled "A" counts as none.
    if (!m_godownId || m_racks->phase() != LoadState::Phase::Loaded || m_racks->shownLabel() != *m_godownId)
        return noRecords();
    return listOf(m_racks);
}

void ProduceForm::selectRack(std::optional<QString> id)
{
    m_rackId = std::move(id);
    Q_EMIT changed();
}

QString ProduceForm::rackHint() const
{
    if (!m_godownId)
        return QStringLiteral("Select a godown first");
    if (racks().isEmpty())
        return QStringLiteral("No racks available");
    return QStringLiteral("Select Rack (Optional)");
}

std::optional<qint64> ProduceForm::multiplier() const
{
    bool ok = false;
    // Whole numbers only: " 3 " gives 3, while "2.5", "0" and a number too large for 64 bits give
    // none.
    const qint64 value = m_quantity.trimmed().toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

QString ProduceForm::problem() const
{
    // The multiplier is checked before the godown. A missing rack is no problem, as the rack is
    // optional.
    if (!multiplier())
        return QStringLiteral("Enter a valid quantity multiplier (≥ 1).");
    if (!m_godownId)
        return QStringLiteral("Please select a godown.");
    return {};
}

CatalogueApi::ProductionRun ProduceForm::run() const
{
    // The clock is read when the run is put together, not when the form opens, so a dialog left
    // open past midnight sends the new day. The fallbacks for godown and multiplier are not
    // reached once problem() is empty; the rack may stay unset.
    return {.bomId = m_bomId,
            .date = Format::date(m_clock()),
            .godownId = m_godownId.value_or(QString()),
            .multiplier = multiplier().value_or(0),
            .rackId = m_rackId};
}
