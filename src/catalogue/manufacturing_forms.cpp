#include "catalogue/manufacturing_forms.h"
#include "catalogue/catalogue_api.h"
#include "core/api_exception.h"
#include "core/format.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include <QPointer>
#include <cmath>

namespace {
const QString kMfMalformed = QStringLiteral("Unexpected response format.");

Json mfId(const QString &id) { return Json(id.toStdString()); }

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

QString mfComponentText(const QString &head, int n) { return head + QString::number(n) + QStringLiteral("."); }

// The save of a BOM as its form reads it. A refusal of the request is an outcome with the back-end's
// words; a 2xx without a body is an answer that cannot be read (the BOM may have been made). Every
// other failure raises for the write road to judge.
QCoro::Task<CreateBomForm::Outcome> sendBom(Json components, RecordId product, std::optional<RecordId> method,
                                            RecordId unit, QString storeId, double output)
{
    Json answer;
    std::optional<CreateBomForm::Outcome> refused;
    try {
        answer = co_await StoreOwnerApiService::saveBom(std::move(components), std::move(product), std::move(method),
                                                       std::move(unit), storeId, output);
    } catch (...) {
        if (failureKind(std::current_exception()) != FailureKind::Refusal)
            throw;
        refused = CreateBomForm::Outcome{false, CreateBomForm::failureMessage(std::current_exception())};
    }
    if (refused)
        co_return *refused;
    if (!answer.is_object() || answer.empty())
        throw MalformedAnswer(kMfMalformed.toStdString());
    co_return CreateBomForm::outcomeOf(answer);
}

// A production run as its form reads it; an answer it cannot read raises MalformedAnswer (the run
// may have been recorded).
QCoro::Task<ProduceForm::Outcome> sendProduction(RecordId bom, QString date, RecordId godown, qint64 multiplier,
                                                 std::optional<RecordId> rack, QString storeId)
{
    const Json answer = co_await StoreOwnerApiService::produceFromBom(std::move(bom), date, std::move(godown),
                                                                      multiplier, std::move(rack), storeId);
    const std::optional<ProduceForm::Outcome> outcome = ProduceForm::outcomeOf(answer);
    if (!outcome)
        throw MalformedAnswer(kMfMalformed.toStdString());
    co_return *outcome;
}
} // namespace

// ---- creating a BOM ----

CreateBomForm::CreateBomForm(QString storeId, QString productCombinationId, QList<Json> orderMethods,
                             QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_productCombinationId(std::move(productCombinationId)),
      m_orderMethods(std::move(orderMethods)), m_write(new WriteOnce(QStringLiteral("BOM"), this))
{
    connect(m_write, &WriteOnce::changed, this, &CreateBomForm::changed);
    addRow();
}

QCoro::Task<> CreateBomForm::loadUnits()
{
    QPointer<CreateBomForm> self(this);
    QList<Json> units;
    try {
        units = co_await StoreOwnerApiService::getUnits(m_storeId);
    } catch (...) {
        units.clear();
    }
    if (!self)
        co_return;
    m_units = std::move(units);
    m_loadingUnits = false;
    Q_EMIT changed();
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
    row.key = m_nextKey++;
    m_rows << row;
    Q_EMIT changed();
}

void CreateBomForm::removeRow(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    m_rows.removeAt(index);
    Q_EMIT changed();
}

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
    if (query.isEmpty()) {
        row.results.clear();
        row.searching = false;
        Q_EMIT changed();
        co_return;
    }
    row.searching = true;
    Q_EMIT changed();
    const int key = row.key;
    QPointer<CreateBomForm> self(this);
    std::optional<QList<Json>> results;
    try {
        const Json data = co_await StoreOwnerApiService::searchProductCombinations(query, m_storeId);
        results.emplace();
        if (mfHas(data, "response") && data["response"].is_array()) {
            for (const Json &entry : data["response"])
                *results << entry;
        }
    } catch (...) {
        results.reset();
    }
    if (!self)
        co_return;
    const int at = indexOfKey(key);
    // A row deleted meanwhile, or a text typed since: this answer is not the row's.
    if (at < 0 || m_rows[at].searchText != text)
        co_return;
    m_rows[at].searching = false;
    if (results)
        m_rows[at].results = std::move(*results);
    Q_EMIT changed();
}

QString CreateBomForm::problem() const
{
    const auto output = mfDecimal(m_outputQuantity);
    if (!output || *output <= 0)
        return QStringLiteral("Enter a valid output quantity.");
    if (!m_outputUnitId)
        return QStringLiteral("Select an output unit.");
    for (int i = 0; i < m_rows.size(); ++i) {
        const BomComponentRow &row = m_rows[i];
        const int n = i + 1;
        if (!row.rawCombinationId)
            return mfComponentText(QStringLiteral("Select a raw material for Component #"), n);
        const auto quantity = mfDecimal(row.quantity);
        if (!quantity || *quantity <= 0)
            return mfComponentText(QStringLiteral("Enter a valid quantity for Component #"), n);
        // A blank scrap is none; a typed one must be a percentage.
        if (!row.scrap.trimmed().isEmpty()) {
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
        Json component = Json::object({{"raw_combination_id", mfId(row.rawCombinationId.value_or(QString()))},
                                       {"quantity", mfDecimal(row.quantity).value_or(0.0)},
                                       {"scrap_percentage", mfDecimal(row.scrap).value_or(0.0)},
                                       {"is_optional", row.isOptional}});
        if (row.unitId)
            component["unit_id"] = mfId(*row.unitId);
        components.push_back(std::move(component));
    }
    return components;
}

CreateBomForm::Outcome CreateBomForm::outcomeOf(const Json &answer)
{
    const Json response = mfHas(answer, "response") ? answer["response"] : Json();
    const QString message = mfHas(response, "message") ? jsonText(response["message"]) : QString();
    if (StoreOwnerApiService::writeAccepted(answer))
        return {true, message.isEmpty() ? QStringLiteral("BOM created successfully.") : message};
    if (!message.isEmpty())
        return {false, message};
    if (!answer.is_object() || answer.empty())
        return {false, QStringLiteral("No response from server. Please try again.")};
    return {false, QStringLiteral("Failed to create BOM (status ") + mfText(answer, "status", QStringLiteral("null"))
                       + QStringLiteral(").")};
}

QString CreateBomForm::failureMessage(std::exception_ptr failure)
{
    QString text = exceptionText(failure);
    static const QString full = QStringLiteral("Exception: Failed to save BOM: ");
    static const QString head = QStringLiteral("Exception: ");
    if (text.startsWith(full))
        return text.mid(full.size());
    const auto at = text.indexOf(head);
    if (at >= 0)
        text.remove(at, head.size());
    return text;
}

QCoro::Task<WriteResult<QString>> CreateBomForm::save()
{
    if (!m_write->isOpen())
        co_return WriteResult<QString>{};
    const QString wrong = problem();
    if (!wrong.isEmpty()) {
        m_error = wrong;
        Q_EMIT changed();
        co_return WriteResult<QString>{.end = WriteEnd::Refused, .text = wrong};
    }
    m_error.clear();
    QPointer<CreateBomForm> self(this);
    std::optional<RecordId> method;
    if (m_orderMethodId)
        method = mfId(*m_orderMethodId);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [components = componentsBody(), product = mfId(m_productCombinationId), method,
                       unit = mfId(*m_outputUnitId), storeId = m_storeId, output = *mfDecimal(m_outputQuantity)] {
        return sendBom(components, product, method, unit, storeId, output);
    };
    const auto sent = co_await m_write->run<Outcome>(send);
    WriteResult<QString> result{.end = sent.end, .text = sent.text};
    if (sent.saved()) {
        if (sent.value->created) {
            result.value = sent.value->message;
        } else {
            result.end = WriteEnd::Refused;
            result.text = sent.value->message;
        }
    }
    if (!self)
        co_return result;
    if (!result.saved())
        m_error = result.text;
    Q_EMIT changed();
    co_return result;
}

// ---- a BOM's details ----

namespace {
// The BOM of its details' answer; an answer without one could not be read.
QCoro::Task<Json> bomOf(QString bomId)
{
    const Json response = co_await CatalogueApi::bomDetails(bomId);
    if (!mfHas(response, "bom") || !response["bom"].is_object())
        throw MalformedAnswer(kMfMalformed.toStdString());
    co_return response["bom"];
}
} // namespace

BomDetailsForm::BomDetailsForm(QString bomId, QObject *parent)
    : QObject(parent), m_bomId(std::move(bomId)), m_load(new Loadable<Json>(this))
{
    // Details that cannot be read say so in their own words; other failures in the owner's.
    m_load->setWords([](std::exception_ptr failure) {
        return failureKind(failure) == FailureKind::Malformed ? exceptionText(failure) : ownerText(failure);
    });
    connect(m_load, &LoadState::changed, this, &BomDetailsForm::changed);
}

QCoro::Task<> BomDetailsForm::load()
{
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
      m_quantity(outputQuantity.isEmpty() ? QStringLiteral("1") : outputQuantity)
{
}

QCoro::Task<> FeasibilityForm::loadGodowns()
{
    QPointer<FeasibilityForm> self(this);
    QList<Json> godowns;
    try {
        godowns = co_await StoreOwnerApiService::getGodowns(m_storeId);
    } catch (...) {
        godowns.clear();
    }
    if (!self)
        co_return;
    m_godowns = std::move(godowns);
    m_loadingGodowns = false;
    Q_EMIT changed();
}

QCoro::Task<> FeasibilityForm::generate()
{
    if (m_generating)
        co_return;
    const auto quantity = mfDecimal(m_quantity);
    if (!quantity || *quantity <= 0) {
        m_error = QStringLiteral("Enter a valid quantity greater than 0.");
        Q_EMIT changed();
        co_return;
    }
    m_generating = true;
    m_error.clear();
    m_report.reset();
    Q_EMIT changed();
    QPointer<FeasibilityForm> self(this);
    std::optional<RecordId> godown;
    if (m_godownId)
        godown = mfId(*m_godownId);
    std::optional<Json> report;
    QString error;
    try {
        const Json data =
            co_await StoreOwnerApiService::validateProductionPossibility(mfId(m_bomId), godown, m_storeId, *quantity);
        if (mfHas(data, "response") && data["response"].is_object())
            report = data["response"];
        else
            error = kMfMalformed;
    } catch (...) {
        error = exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    m_generating = false;
    m_report = std::move(report);
    m_error = error;
    Q_EMIT changed();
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
      m_clock([] { return QDate::currentDate(); }), m_write(new WriteOnce(QStringLiteral("production run"), this))
{
    connect(m_write, &WriteOnce::changed, this, &ProduceForm::changed);
}

QCoro::Task<> ProduceForm::loadGodowns()
{
    QPointer<ProduceForm> self(this);
    QList<Json> godowns;
    try {
        godowns = co_await StoreOwnerApiService::getGodowns(m_storeId);
    } catch (...) {
        godowns.clear();
    }
    if (!self)
        co_return;
    m_godowns = std::move(godowns);
    m_loadingGodowns = false;
    Q_EMIT changed();
}

void ProduceForm::selectGodown(std::optional<QString> id)
{
    m_godownId = std::move(id);
    m_racks.clear();
    m_rackId.reset();
    m_loadingRacks = false;
    Q_EMIT changed();
    if (m_godownId)
        spawn(loadRacks(*m_godownId));
}

QCoro::Task<> ProduceForm::loadRacks(QString godownId)
{
    m_loadingRacks = true;
    m_racks.clear();
    m_rackId.reset();
    Q_EMIT changed();
    QPointer<ProduceForm> self(this);
    QList<Json> racks;
    try {
        racks = co_await StoreOwnerApiService::getRacksByGodown(mfId(godownId), m_storeId);
    } catch (...) {
        racks.clear();
    }
    // Only the chosen godown's racks are offered.
    if (!self || m_godownId != godownId)
        co_return;
    m_racks = std::move(racks);
    m_loadingRacks = false;
    Q_EMIT changed();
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
    if (m_racks.isEmpty())
        return QStringLiteral("No racks available");
    return QStringLiteral("Select Rack (Optional)");
}

std::optional<qint64> ProduceForm::multiplier() const
{
    bool ok = false;
    const qint64 value = m_quantity.trimmed().toLongLong(&ok);
    if (!ok || value < 1)
        return std::nullopt;
    return value;
}

QString ProduceForm::problem() const
{
    if (!multiplier())
        return QStringLiteral("Enter a valid quantity multiplier (≥ 1).");
    if (!m_godownId)
        return QStringLiteral("Please select a godown.");
    return {};
}

std::optional<ProduceForm::Outcome> ProduceForm::outcomeOf(const Json &answer)
{
    // A status that is not a whole number cannot be read as an outcome.
    if (mfHas(answer, "status")) {
        const Json &value = answer["status"];
        const bool whole = value.is_number_integer()
                           || (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>());
        if (!whole)
            return std::nullopt;
    }
    const bool hasResponse = mfHas(answer, "response");
    if (hasResponse && !answer["response"].is_object())
        return std::nullopt;
    Outcome outcome;
    outcome.success = StoreOwnerApiService::writeAccepted(answer);
    const Json response = hasResponse ? answer["response"] : Json();
    outcome.message = mfText(response, "message");
    if (outcome.message.isEmpty() && !mfHas(response, "message"))
        outcome.message = outcome.success ? QStringLiteral("Production completed successfully.")
                                          : QStringLiteral("Production failed.");
    if (outcome.success && hasResponse) {
        const auto row = [&](const QString &label, const char *key, const QString &before = {}) {
            const QString value = mfText(response, key);
            if (!value.isEmpty())
                outcome.rows.append({label, before + value});
        };
        row(QStringLiteral("Voucher"), "voucher_number");
        row(QStringLiteral("Output Item"), "output_item");
        row(QStringLiteral("Output Qty"), "output_quantity");
        row(QStringLiteral("Components Used"), "components_consumed");
        row(QStringLiteral("Total Cost"), "total_cost", QStringLiteral("₹"));
    }
    return outcome;
}

QCoro::Task<WriteResult<ProduceForm::Outcome>> ProduceForm::produce()
{
    if (!m_write->isOpen())
        co_return WriteResult<Outcome>{};
    const QString wrong = problem();
    if (!wrong.isEmpty()) {
        m_error = wrong;
        Q_EMIT changed();
        co_return WriteResult<Outcome>{.end = WriteEnd::Refused, .text = wrong};
    }
    m_error.clear();
    QPointer<ProduceForm> self(this);
    std::optional<RecordId> rack;
    if (m_rackId)
        rack = mfId(*m_rackId);
    // Named: GCC 12 destroys a temporary in a co_await's arguments twice.
    const auto send = [bom = mfId(m_bomId), date = Format::date(m_clock()), godown = mfId(*m_godownId),
                       multiplier = *multiplier(), rack, storeId = m_storeId] {
        return sendProduction(bom, date, godown, multiplier, rack, storeId);
    };
    const auto result = co_await m_write->run<Outcome>(send);
    if (!self)
        co_return result;
    if (!result.saved())
        m_error = result.text;
    Q_EMIT changed();
    co_return result;
}
