#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include "core/page_loader.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The order screens' back-end calls. Every read counts as successful only on an envelope
// status of exactly 200 (201 included among the refusals), as these screens' back-end answers.
namespace OrdersApi {
inline constexpr int kPageSize = 50;

// POST "/orders/" for the list: query, page, page_size, store_id (null without a store), store_access.
Json listBody(const std::optional<QString> &storeId, const Json &query, int page);
// POST "/orders/" for one order: page 1, query {id}, store_id, store_access.
Json detailBody(const QString &orderId, const QString &storeId);
// "/orderdata-products/" and "/order-status/": order_id and an empty query.
Json orderQueryBody(const QString &orderId);
Json bankDetailsBody(const QString &storeId);

// The envelope of an answer whose status is exactly 200; nullptr otherwise.
const Json *acceptedEnvelope(const ApiResult &result);

// One page of the list. A refusal raises GeneralException "Failed to load orders"; a failed
// request raises the request road's ApiException.
QCoro::Task<Page> fetchOrders(std::optional<QString> storeId, Json query, int page);
// The status options of the store; a refusal raises GeneralException.
QCoro::Task<Json> fetchStatusOptions(QString storeId);
// The store's name; none when refused or without one.
QCoro::Task<std::optional<QString>> fetchStoreName(QString storeId);

// The detail's calls as they come (the caller reads them with acceptedEnvelope).
QCoro::Task<ApiResult> post(QString path, Json body);
QCoro::Task<ApiResult> updateStatus(Json body);
} // namespace OrdersApi
