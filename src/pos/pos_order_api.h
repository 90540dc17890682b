#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include "pos/pos_cart_keys.h"
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The counter's order requests: the device record that goes before every order, and the
// order itself. Bodies keep the back-end's key order.
namespace PosOrderApi {

inline const QString kUnpaid = QStringLiteral("UNPAID");
inline const QString kMultiMode = QStringLiteral("MULTI-MODE");
inline const QString kPlaceOrderPath = QStringLiteral("/place-order/");
inline const QString kPlaceOrderWithCompletionPath = QStringLiteral("/place-order-with-completion/");
inline const QString kDevicePath = QStringLiteral("/add-user-devices/");

// What an order is made of, as the counter holds it when the order goes.
struct OrderInputs
{
    QString storeId;
    PosCartKeys::Keys keys;              // customer, guest session, address, order method
    double lat = 0;
    double lng = 0;
    double grandTotal = 0;
    std::optional<QString> ownerName;
    std::optional<QString> ownerUserId;
    Json selectedTable;                  // null: no table
    std::optional<QString> paymentMethodId;
    QString paymentMode = kUnpaid;       // "UNPAID", "MULTI-MODE" or one account's id
    QList<QPair<QString, double>> splitAmounts;   // account id and amount, in the split's order
};

// "Table Number" (only with a table), then "Billed By".
Json orderAdditionalData(const OrderInputs &inputs);
// The order: "/place-order/" carries no payment lines, the completion path one per paid account.
Json orderBody(const OrderInputs &inputs);
QString orderPath(const QString &paymentMode);
// The payment lines: each split amount above 0 in order, or the whole total on one account.
Json paymentLines(const OrderInputs &inputs);
// The device record: fixed values, the time in milliseconds since 1970, the customer and the store.
Json deviceRecord(const QString &storeId, const std::optional<QString> &customerUserId, qint64 nowMs);

// The placed order's id in an accepted answer: its "response" (a map) "id", else "order_id", else
// "execute_order_data"."order_id", as text; empty when there is none.
QString orderIdFrom(const Json &response);

// Whether the back-end took the record is not read; a failed request raises.
QCoro::Task<> sendDeviceRecord(const WritePass &pass, Json body);
// Refused in the back-end's words, else "Order placement failed". A failed request raises with
// its kind: a time-out may still have placed the order.
QCoro::Task<ApiCall::Outcome<Json>> placeOrder(const WritePass &pass, QString path, Json body);

} // namespace PosOrderApi
