/*
 * Loads the store's order methods and tables and keeps the chosen table, while the chosen method
 * is written to the cart. Both lists load through a Loadable, which calls back with the answer or
 * the failure and whose change signal is passed on as changed(). A new method list runs through
 * defaultOrderMethod, which may replace the cart's choice. Table requests share
 * fetchTablesForSelection: the start-up load wraps it and logs its failures, while a direct caller
 * gets the exception.
 */
#include "pos/pos_order_methods.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_checkout_api.h"

Q_LOGGING_CATEGORY(lcPosOrderMethods, "StoreOwnerPOS.OrderMethods")

namespace {
// A record's id; null when the record or its id is missing.
Json idOf(const Json &record)
{
    // A record that is no object and an object without "id" both end as null, which lets callers
    // compare ids without checking the records first.
    if (!record.is_object())
        return nullptr;
    const auto it = record.find("id");
    return it == record.end() ? Json() : *it;
}
} // namespace

// The cart is also the QObject parent, so this object is deleted with it and does not outlive
// m_cart. The two loads are children of this object in the same way.
PosOrderMethods::PosOrderMethods(PosCart *cart)
    : QObject(cart), m_cart(cart), m_methodsLoad(new Loadable<Json>(this)), m_tablesLoad(new Loadable<Json>(this))
{
    // Retry runs the whole fetch again, so the request is rebuilt from the store and customer of
    // that moment.
    m_methodsLoad->setRetry([this] { spawn(fetchOrderMethods()); });
    m_methodsLoad->setEmptyWhen([](const Json &methods) { return methods.empty(); });
    connect(m_methodsLoad, &LoadState::changed, this, &PosOrderMethods::changed);
    m_tablesLoad->setRetry([this] { spawn(fetchAvailableTables()); });
    connect(m_tablesLoad, &LoadState::changed, this, &PosOrderMethods::changed);
}

void PosOrderMethods::setSelectedTable(Json table)
{
    // Anything but an object is stored as null, so null is the one form of "no table".
    m_selectedTable = table.is_object() ? std::move(table) : Json();
    Q_EMIT changed();
}

void PosOrderMethods::chooseOrderMethod(Json method)
{
    // The choice must be in the cart before the validation starts, so that the cart is checked
    // with the new method.
    m_cart->setSelectedOrderMethod(std::move(method));
    spawn(m_cart->validateCart());
}

// With 3 and 5 listed, a current method with id 5 stays; one with id 9 gives way to the first
// enabled method. When it stays, the caller's own record is returned and not the list's copy.
Json PosOrderMethods::defaultOrderMethod(const Json &methods, const Json &current)
{
    if (!methods.is_array() || methods.empty())
        return Json::object();
    const Json currentId = idOf(current);
    // Without this test a current record lacking an id would match a listed method that lacks one
    // too.
    if (!currentId.is_null())
        for (const Json &method : methods)
            if (idOf(method) == currentId)
                return current;
    return PosCheckoutApi::firstEnabled(methods);
}

QCoro::Task<> PosOrderMethods::fetchOrderMethods()
{
    // Loads overlap (start, customer change, refresh): only the latest one's answer is taken.
    const PosCatalogue *catalogue = m_cart->catalogue();
    // Store and customer are read here, before the first wait, so a customer change during the
    // load does not alter this request.
    Json body =
        PosCheckoutApi::orderMethodsBody(catalogue->storeId(), catalogue->state().customerUserId.value_or(QString()));
    // This lambda is a coroutine, and its captured body lives in the lambda object, not in the
    // coroutine's frame. The lambda must therefore stay alive until its task has finished.
    auto ask = [body]() -> QCoro::Task<Json> {
        Json methods = co_await PosCheckoutApi::orderMethods(body);
        // An answer that is no list is raised as a failure, so it never replaces the stored array.
        if (!methods.is_array())
            throw GeneralException(QStringLiteral("Failed to load order types"), FailureKind::Malformed);
        co_return methods;
    };
    Loadable<Json>::Ends ends;
    ends.answered = [this](const Json &methods) {
        m_orderMethods = methods;
        const Json choice = defaultOrderMethod(m_orderMethods, m_cart->selectedOrderMethod());
        // A kept choice comes back as the same record, compares equal and leaves the cart
        // untouched. An empty list gives an empty object, which replaces any earlier choice.
        if (choice != m_cart->selectedOrderMethod())
            m_cart->setSelectedOrderMethod(choice);
    };
    // The list and the choice stay, marked as not current.
    ends.failed = [](std::exception_ptr failure) {
        qCWarning(lcPosOrderMethods).noquote() << "Error fetching order methods: " + exceptionText(failure);
        return true;
    };
    co_await m_methodsLoad->load(std::move(ask), QString(), std::move(ends));
}

QCoro::Task<Json> PosOrderMethods::fetchTablesForSelection()
{
    Json body = PosCheckoutApi::activeTablesBody(m_cart->catalogue()->storeId());
    ApiCall::Outcome<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await PosCheckoutApi::tables(std::move(body));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Logged at debug level because the error is raised again below, and the start-up load
        // warns about it there.
        qCDebug(lcPosOrderMethods).noquote() << "Error fetching tables: " + exceptionText(failure);
        throw GeneralException(kTablesFailedText + QStringLiteral(": "), failure);
    }
    // A refusal is no empty list: it says why where the back-end gave a reason.
    if (!answer.accepted)
        throw GeneralException(answer.worded ? kTablesFailedText + QStringLiteral(": ") + answer.message
                                             : kTablesFailedText,
                               FailureKind::Refusal);
    // Entries that are no objects are dropped, so a list of one table and a null yields one table.
    // An accepted answer that is no list gives an empty array, not a failure.
    Json copies = Json::array();
    if (answer.record->is_array())
        for (const Json &table : *answer.record)
            if (table.is_object())
                copies.push_back(table);
    co_return copies;
}

QCoro::Task<> PosOrderMethods::fetchAvailableTables()
{
    // Loads overlap (start, refresh): only the latest one's answer is taken. The body is made at once,
    // before any answer.
    auto ask = [this] { return fetchTablesForSelection(); };
    Loadable<Json>::Ends ends;
    // Runs for a successful answer; a refusal was already turned into an exception by
    // fetchTablesForSelection and ends in the handler below.
    ends.answered = [this](const Json &tables) { m_tables = tables; };
    // What was shown stays; the table sheet loads its own list and shows a failure.
    ends.failed = [](std::exception_ptr failure) {
        qCWarning(lcPosOrderMethods).noquote() << "Error fetching tables: " + exceptionText(failure);
        return true;
    };
    co_await m_tablesLoad->load(std::move(ask), QString(), std::move(ends));
}

bool PosOrderMethods::tableChipSelected(const Json &selectedTable, const Json &chipTable)
{
    // The ids are compared as JSON values, not as text.
    return idOf(selectedTable) == idOf(chipTable);
}

QString PosOrderMethods::seatText(const Json &seats)
{
    const QString count = jsonText(seats);
    // The comparison as double takes 1 and 1.0 alike as singular; 0 gives "0 Seats".
    const bool one = seats.is_number() && seats.get<double>() == 1;
    return count + QStringLiteral(" Seat") + (one ? QString() : QStringLiteral("s"));
}

QString PosOrderMethods::tableChipLabel(const Json &table)
{
    if (!table.is_object())
        return QStringLiteral("None");
    return jsonString(table, "table_number");
}

QString PosOrderMethods::tableLabel(const Json &table)
{
    if (!table.is_object())
        return QStringLiteral("None");
    // Table number 12 shows as "T12" here but as "12" on its chip.
    return QStringLiteral("T") + jsonString(table, "table_number");
}

QCoro::Task<> PosOrderMethods::showOrderMethodSelection()
{
    // Calling an empty std::function throws, so the hook is tested first. The task ends when the
    // hook's own task does.
    if (m_views.showOrderMethodSelection)
        co_await m_views.showOrderMethodSelection();
}

QCoro::Task<> PosOrderMethods::showTableSelectionSheet()
{
    if (m_views.showTableSelectionSheet)
        co_await m_views.showTableSelectionSheet();
}
