/*
 * Turns the order screens' requests into JSON bodies and sends them through ApiCall. The list
 * screen's two main reads go through refusedAs(), which puts a readable heading before the
 * failure, while the detail's calls let the original exception through to the caller. Reads of
 * plain lists share readList(), so an answer that is no array reaches their callers as an empty
 * one.
 */
#include "orders/orders_api.h"
#include "core/api_exception.h"

namespace {
const QString kOrdersPath = QStringLiteral("/orders/");

// The read's failures under "<failure>: ", before the back-end's reason or the failure's own words.
template<typename T>
QCoro::Task<T> refusedAs(QString failure, QCoro::Task<T> read)
{
    // The read is awaited inside the try: handing the task back unawaited would let its exception
    // pass this catch. The caught exception goes along as the cause.
    try {
        co_return co_await std::move(read);
    } catch (...) {
        throw GeneralException(failure + QStringLiteral(": "), std::current_exception());
    }
}

// Path and body are taken by value, so the coroutine holds its own copies and does not depend on
// the caller's.
QCoro::Task<Json> readList(QString path, Json body)
{
    const Json response = co_await ApiCall::read(ApiCall::ReadVerb::Post, std::move(path), std::move(body));
    co_return response.is_array() ? response : Json::array();
}
} // namespace

Json OrdersApi::listBody(const std::optional<QString> &storeId, const Json &query, int page)
{
    return Json::object({{"query", query},
                         {"page", page},
                         {"page_size", kPageSize},
                         {"store_id", storeId ? Json(toStd(*storeId)) : Json()},
                         {"store_access", true}});
}

Json OrdersApi::detailBody(const QString &orderId, const QString &storeId)
{
    return Json::object({{"page", 1},
                         {"query", Json::object({{"id", toStd(orderId)}})},
                         {"store_id", toStd(storeId)},
                         {"store_access", true}});
}

Json OrdersApi::orderQueryBody(const QString &orderId)
{
    // The query is sent as an empty object, not as null, which a default Json would give.
    return Json::object({{"order_id", toStd(orderId)}, {"query", Json::object()}});
}

Json OrdersApi::bankDetailsBody(const QString &storeId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"create", false},
                         {"order_by", "bank_name"},
                         {"limit", 50}});
}

QCoro::Task<Page> OrdersApi::fetchOrders(std::optional<QString> storeId, Json query, int page)
{
    // This is no coroutine: listBody() reads the parameters before the task is returned.
    return refusedAs(QStringLiteral("Failed to load orders"),
                     ApiCall::page(ApiCall::ReadVerb::Post, kOrdersPath, listBody(storeId, query, page)));
}

QCoro::Task<Json> OrdersApi::fetchStatusOptions(QString storeId)
{
    Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}});
    return refusedAs(QStringLiteral("Failed to load status options"),
                     readList(QStringLiteral("/order-status-options/"), std::move(body)));
}

QCoro::Task<std::optional<QString>> OrdersApi::fetchStoreName(QString storeId)
{
    Json store;
    try {
        store = co_await ApiCall::read(ApiCall::ReadVerb::Get, QStringLiteral("/stores/%1/").arg(storeId));
    } catch (const ApiRefusal &) {
        // Only a refusal counts as "no name". Other failures, such as a lost connection, go on to
        // the caller, which has to catch them.
        co_return std::nullopt;
    }
    // For an answer that is no object the iterator is set to end(), so the one test below covers
    // both that and a missing name.
    const auto name = store.is_object() ? store.find("name") : store.end();
    if (name == store.end() || name->is_null())
        co_return std::nullopt;
    co_return jsonText(*name);
}

QCoro::Task<std::optional<Json>> OrdersApi::fetchOrderDetail(QString orderId, QString storeId)
{
    ApiCall::Options options{.rules = {.words = ApiCall::Words::MessageOnly}};
    const Json orders = co_await ApiCall::read(ApiCall::ReadVerb::Post, kOrdersPath, detailBody(orderId, storeId),
                                               std::move(options));
    if (!orders.is_array())
        throw MalformedAnswer("FormatException: the order answer holds no list");
    if (orders.empty())
        co_return std::nullopt;
    // The request filters by the order's id, so the first record is taken and further ones are
    // ignored.
    co_return orders[0];
}

QCoro::Task<Json> OrdersApi::fetchOrderProducts(QString orderId)
{
    return readList(QStringLiteral("/orderdata-products/"), orderQueryBody(orderId));
}

QCoro::Task<Json> OrdersApi::fetchOrderStatuses(QString orderId)
{
    return readList(QStringLiteral("/order-status/"), orderQueryBody(orderId));
}

QCoro::Task<Json> OrdersApi::fetchBankAccounts(QString storeId)
{
    return readList(QStringLiteral("/store-bank-details/"), bankDetailsBody(storeId));
}

QCoro::Task<ApiCall::WriteOutcome> OrdersApi::updateStatus(const WritePass &pass, Json body)
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, kOrdersPath, std::move(body),
                          {.rules = {.words = ApiCall::Words::MessageOnly}});
}
