#include "orders/orders_api.h"
#include "core/api_call.h"
#include "core/api_exception.h"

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

const Json *OrdersApi::acceptedEnvelope(const ApiResult &result)
{
    const Envelope envelope(result);
    return envelope.isObject() && envelope.status() == 200.0 ? result.envelope() : nullptr;
}

QCoro::Task<Page> OrdersApi::fetchOrders(std::optional<QString> storeId, Json query, int page)
{
    Json body = listBody(storeId, query, page);
    const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, QStringLiteral("/orders/"), std::move(body));
    const Json *envelope = acceptedEnvelope(result);
    if (!envelope) {
        // The back-end's reason, where it gives one, follows the failure.
        const QString reason = Envelope(result).message();
        throw GeneralException(QStringLiteral("Failed to load orders") + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    }
    Page loaded;
    if (const Json *response = Envelope(*envelope).response(); response && response->is_array())
        loaded.records = *response;
    loaded.hasNext = Envelope(*envelope).hasNext();
    co_return loaded;
}

QCoro::Task<Json> OrdersApi::fetchStatusOptions(QString storeId)
{
    Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}});
    const ApiResult result =
        co_await ApiCall::send(ApiCall::Verb::Post, QStringLiteral("/order-status-options/"), std::move(body));
    const Json *envelope = acceptedEnvelope(result);
    if (!envelope)
        throw GeneralException(QStringLiteral("Failed to load status options"));
    const Json *response = Envelope(*envelope).response();
    co_return response && response->is_array() ? *response : Json::array();
}

QCoro::Task<std::optional<QString>> OrdersApi::fetchStoreName(QString storeId)
{
    const ApiResult result = co_await ApiService::get(QStringLiteral("/stores/%1/").arg(storeId));
    const Json *envelope = acceptedEnvelope(result);
    if (!envelope)
        co_return std::nullopt;
    const Json *response = Envelope(*envelope).response();
    if (!response || !response->is_object() || !response->contains("name") || (*response)["name"].is_null())
        co_return std::nullopt;
    co_return jsonText((*response)["name"]);
}

QCoro::Task<ApiResult> OrdersApi::post(QString path, Json body)
{
    return ApiCall::send(ApiCall::Verb::Post, std::move(path), std::move(body));
}

QCoro::Task<ApiResult> OrdersApi::updateStatus(Json body)
{
    return ApiCall::send(ApiCall::Verb::Put, QStringLiteral("/orders/"), std::move(body));
}
