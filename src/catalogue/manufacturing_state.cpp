/*
 * Loads a product's bills of materials together with the store's order methods, and turns each BOM
 * into the texts of a card. A load runs both requests, checks the BOM answer's shape and stores
 * the results in the lists that the filter, count and empty text read. Load changes and filter
 * changes both go out through one changed signal. The static card helpers take BOMs that bomsFrom
 * has already checked to be JSON objects, so they test only single fields.
 */
#include "catalogue/manufacturing_state.h"
#include "catalogue/catalogue_api.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/write_once.h"

namespace {
const QString kBomListMalformed = QStringLiteral("Unexpected response format.");
} // namespace

ManufacturingState::ManufacturingState(QString storeId, QString combinationId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_combinationId(std::move(combinationId)),
      m_load(new Loadable<Read>(this))
{
    m_load->setRetry([this] { spawn(fetchManufacturing()); });
    // Emptiness depends on the BOMs alone: an answer with order methods but no BOMs still counts
    // as empty, and isLoaded() accepts that as loaded.
    m_load->setEmptyWhen([](const Read &read) { return read.boms.isEmpty(); });
    connect(m_load, &LoadState::changed, this, &ManufacturingState::changed);
}

QList<Json> ManufacturingState::bomsFrom(const Json &response)
{
    // Stays null when the answer is neither a list nor an object with "boms", which gives no BOMs.
    // A "boms" that is present but null is not an array, so it raises instead.
    const Json *list = nullptr;
    if (response.is_array())
        list = &response;
    else if (response.is_object() && response.contains("boms")) {
        list = &response["boms"];
        if (!list->is_array())
            throw MalformedAnswer(kBomListMalformed.toStdString());
    }
    QList<Json> boms;
    if (!list)
        return boms;
    for (const Json &entry : *list) {
        // One bad entry rejects the whole answer, so a partial list is never shown as if it were
        // complete.
        if (!entry.is_object())
            throw MalformedAnswer(kBomListMalformed.toStdString());
        boms << entry;
    }
    return boms;
}

QCoro::Task<> ManufacturingState::fetchManufacturing()
{
    if (m_load->isLoading())
        co_return;
    // Both requests run at once. The methods only feed the filter: a failed read keeps the ones it had
    // (none before any came, and then no filter), and the list shows whatever the methods did.
    auto ask = [storeId = m_storeId, combinationId = m_combinationId]() -> QCoro::Task<Read> {
        // QCoro tasks start when called, so creating both before the first co_await is what makes
        // the requests overlap.
        auto bomsTask = CatalogueApi::bomList(storeId, combinationId);
        auto methodsTask = CatalogueApi::orderMethods(storeId);
        Read read;
        std::exception_ptr failure;
        try {
            read.boms = bomsFrom(co_await std::move(bomsTask));
        } catch (...) {
            // Kept rather than thrown here, so that the methods task is still awaited before the
            // load fails.
            failure = std::current_exception();
        }
        try {
            read.methods = co_await std::move(methodsTask);
        } catch (...) {
            qCWarning(lcMain).noquote() << "Order methods for the BOM filter:" << exceptionText(std::current_exception());
        }
        if (failure)
            std::rethrow_exception(failure);
        co_return read;
    };
    Loadable<Read>::Ends ends;
    ends.answered = [this](const Read &read) {
        m_boms = read.boms;
        // No value means the methods read failed; the earlier list then stays.
        if (read.methods)
            m_orderMethods = *read.methods;
    };
    co_await m_load->load(std::move(ask), QString(), std::move(ends));
}

void ManufacturingState::setProductionHeld(bool held)
{
    if (held == m_productionHeld)
        return;
    m_productionHeld = held;
    Q_EMIT changed();
}

void ManufacturingState::ensureLoaded()
{
    // A failed load is not repeated when the tab is shown again; only Retry or another explicit
    // fetch asks anew.
    if (isLoaded() || m_load->isLoading() || m_load->hasFailed())
        return;
    spawn(fetchManufacturing());
}

void ManufacturingState::createDialogClosed(bool created)
{
    if (created)
        spawn(fetchManufacturing());
}

void ManufacturingState::setSelectedMethod(const QString &method)
{
    if (method == m_selectedMethod)
        return;
    m_selectedMethod = method;
    Q_EMIT changed();
}

QString ManufacturingState::methodLabel() const
{
    return m_selectedMethod == kAllMethods ? QStringLiteral("All Methods") : m_selectedMethod;
}

QList<Json> ManufacturingState::shownBoms() const
{
    if (m_selectedMethod == kAllMethods)
        return m_boms;
    QList<Json> shown;
    for (const Json &bom : m_boms) {
        // Matches by name, so a BOM with a missing or null method name shows only under
        // kAllMethods.
        if (bom.contains("order_method_name") && !bom["order_method_name"].is_null()
            && jsonText(bom["order_method_name"]) == m_selectedMethod)
            shown << bom;
    }
    return shown;
}

QString ManufacturingState::countText() const
{
    if (m_boms.isEmpty())
        return {};
    // Counts the loaded BOMs, not the filtered ones, so changing the filter leaves it alone.
    const auto count = m_boms.size();
    return QString::number(count) + QStringLiteral(" active BOM") + (count == 1 ? QString() : QStringLiteral("s"));
}

QString ManufacturingState::emptyText() const
{
    return m_boms.isEmpty() ? QStringLiteral("No BOMs found") : QStringLiteral("No BOMs for selected method");
}

QString ManufacturingState::bomId(const Json &bom)
{
    return bom.contains("id") && !bom["id"].is_null() ? jsonText(bom["id"]) : QString();
}

QString ManufacturingState::versionLine(const Json &bom)
{
    // Only a JSON integer is used: 3 gives "V3", while the string "3" or a missing version gives
    // "V1".
    const QString version = bom.contains("version") && bom["version"].is_number_integer()
                                ? QString::number(bom["version"].get<qint64>())
                                : QStringLiteral("1");
    QString line = QStringLiteral("V") + version;
    if (bom.contains("order_method_name") && !bom["order_method_name"].is_null())
        line += QStringLiteral(" • ") + jsonText(bom["order_method_name"]).toUpper();
    return line;
}

bool ManufacturingState::isActive(const Json &bom)
{
    // Requires a real boolean: 1 or "true" reads as inactive. The type check comes before
    // get<bool>(), which would throw on another type.
    return bom.contains("is_active") && bom["is_active"].is_boolean() && bom["is_active"].get<bool>();
}

QString ManufacturingState::statusText(const Json &bom)
{
    return isActive(bom) ? QStringLiteral("Active") : QStringLiteral("Inactive");
}

QString ManufacturingState::title(const Json &bom)
{
    return bom.contains("finished_item") && !bom["finished_item"].is_null() ? jsonText(bom["finished_item"])
                                                                           : QStringLiteral("—");
}

QString ManufacturingState::outputQuantity(const Json &bom)
{
    return bom.contains("output_quantity") && !bom["output_quantity"].is_null() ? jsonText(bom["output_quantity"])
                                                                               : QStringLiteral("0");
}

QString ManufacturingState::outputUnit(const Json &bom)
{
    return bom.contains("output_unit") && !bom["output_unit"].is_null() ? jsonText(bom["output_unit"]) : QString();
}

qint64 ManufacturingState::componentsCount(const Json &bom)
{
    if (!bom.contains("components_count"))
        return 0;
    const Json &count = bom["components_count"];
    if (count.is_number_integer())
        return count.get<qint64>();
    // A fractional number is cut toward zero, so 2.9 gives 2; a numeric string falls through to 0.
    if (count.is_number())
        return qint64(count.get<double>());
    return 0;
}
