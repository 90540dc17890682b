#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include "core/page_loader.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The order screens' back-end calls, over ApiCall: an answer counts when its HTTP and envelope
// status are 200 or 201. A failed request raises the request road's ApiException.
namespace OrdersApi {
inline constexpr int kPageSize = 50;

// POST "/orders/" for the list: query, page, page_size, store_id (null without a store), store_access.
Json listBody(const std::optional<QString> &storeId, const Json &query, int page);
// POST "/orders/" for one order: page 1, query {id}, store_id, store_access.
Json detailBody(const QString &orderId, const QString &storeId);
// "/orderdata-products/" and "/order-status/": order_id and an empty query.
Json orderQueryBody(const QString &orderId);
Json bankDetailsBody(const QString &storeId);

// The list screen's calls. A refusal raises GeneralException "Failed to load orders: <reason>"
// (or "Failed to load status options: <reason>").
QCoro::Task<Page> fetchOrders(std::optional<QString> storeId, Json query, int page);
QCoro::Task<Json> fetchStatusOptions(QString storeId);
// GET "/stores/<id>/": the store's name; none when refused or without one.
QCoro::Task<std::optional<QString>> fetchStoreName(QString storeId);

// The detail's calls. A refusal raises ApiRefusal (its message is the back-end's reason); a list
// that is not one reads as none.
// The order's record; none when the back-end has no such order. An answer without a list of
// orders raises MalformedAnswer.
QCoro::Task<std::optional<Json>> fetchOrderDetail(QString orderId, QString storeId);
QCoro::Task<Json> fetchOrderProducts(QString orderId);
QCoro::Task<Json> fetchOrderStatuses(QString orderId);
QCoro::Task<Json> fetchBankAccounts(QString storeId);
// PUT "/orders/" with a status change (OrderRules::updateStatusBody).
QCoro::Task<ApiCall::WriteOutcome> updateStatus(const WritePass &pass, Json body);
} // namespace OrdersApi
