/*
 * Turns a counter sale, held as one OrderInputs, into the JSON of an order, picks the path it goes
 * to, sends it and reads the placed order's id from the answer. orderBody assembles the whole
 * request from the smaller builders, and it asks orderPath whether payment lines belong in it. The
 * caller passes path and body separately to placeOrder, so both must come from the same payment
 * mode. The builders keep no state between calls; the two tasks at the end send the body they are
 * given unchanged.
 */
#include "pos/pos_order_api.h"
#include "core/format.h"
#include "pos/pos_checkout_api.h"

namespace PosOrderApi {

namespace {

const char kBrowser[] = "Mozilla/5.0 (Linux; Android 6.0; Nexus 5 Build/MRA58N) AppleWebKit/537.36 (KHTML, like "
                        "Gecko) Chrome/144.0.0.0 Mobile Safari/537.36";

Json row(const QString &title, const QString &value)
{
    return Json::object({{"title", toStd(title)}, {"value", toStd(value)}});
}

// The chosen method's id as text; null when none is chosen or it has none.
Json orderMethodIdText(const Json &method)
{
    // The helper reads a full set of keys, so the method goes in as the fourth field with the
    // three others left empty. The fields are set by position and depend on the order in which
    // Keys declares them.
    const Json id = PosCartKeys::orderMethodIdValue(PosCartKeys::Keys{{}, {}, {}, method});
    return id.is_null() ? Json() : Json(toStd(jsonText(id)));
}

// A missing value becomes JSON null, so its key still appears in the body. A value that is present
// but empty goes out as "" instead.
Json optionalText(const std::optional<QString> &value) { return value ? Json(toStd(*value)) : Json(); }

} // namespace

Json orderAdditionalData(const OrderInputs &inputs)
{
    Json rows = Json::array();
    if (!inputs.selectedTable.is_null())
        rows.push_back(row(QStringLiteral("Table Number"), jsonString(inputs.selectedTable, "table_number")));
    // The defaults apply to missing values, not to empty ones. With neither name nor id the row
    // reads "Store Owner (ID: )".
    rows.push_back(row(QStringLiteral("Billed By"), inputs.ownerName.value_or(QStringLiteral("Store Owner")) +
                                                        QStringLiteral(" (ID: ") + inputs.ownerUserId.value_or(QString()) +
                                                        QLatin1Char(')')));
    return rows;
}

Json paymentLines(const OrderInputs &inputs)
{
    Json lines = Json::array();
    const auto line = [&lines](const QString &accountId, double amount) {
        lines.push_back(Json::object({{"payment_method_store_bank_id", toStd(accountId)}, {"amount", amount}}));
    };
    // Any mode other than the two constants is taken as an account id and goes out as it stands.
    // UNPAID matches neither branch and leaves the array empty.
    if (inputs.paymentMode == kMultiMode) {
        for (const auto &[accountId, amount] : inputs.splitAmounts) {
            // The test below uses the amount after Format::money, so a split that becomes 0 there
            // gets no line, and the value sent is the value tested.
            const double paid = Format::money(amount);   // as the split was checked
            if (paid > 0)
                line(accountId, paid);
        }
    } else if (inputs.paymentMode != kUnpaid) {
        // The total is not tested against 0 as a split amount is, so this branch adds exactly one
        // line whatever the total.
        line(inputs.paymentMode, Format::money(inputs.grandTotal));
    }
    return lines;
}

Json orderBody(const OrderInputs &inputs)
{
    // Keys are written in the order the back-end expects: these first, then whatever the guest
    // session adds, and the payment lines last. Missing customer and payment method ids stay in
    // the body as null.
    Json body = Json::object({{"customer_user_id", optionalText(inputs.keys.customerUserId)},
                              {"lat", inputs.lat},
                              {"lng", inputs.lng},
                              {"order_method_id", orderMethodIdText(inputs.keys.selectedOrderMethod)},
                              {"payment_method_id", optionalText(inputs.paymentMethodId)},
                              {"store_access", true},
                              {"store_id", toStd(inputs.storeId)},
                              {"user_address_id", PosCartKeys::userAddressIdValue(inputs.keys)},
                              {"coupon_code", ""},
                              {"order_additional_data", orderAdditionalData(inputs)}});
    // Changes the body in place, so it has to run before the payment lines are added to keep the
    // key order.
    PosCartKeys::appendGuestSession(body, inputs.keys, PosCartKeys::GuestRule::Checkout);
    // Asking orderPath instead of testing the mode again keeps body and path in step. An unpaid
    // order has no "payment_methods" key at all, while a split with no amount above 0 carries an
    // empty array.
    if (orderPath(inputs.paymentMode) == kPlaceOrderWithCompletionPath)
        body["payment_methods"] = paymentLines(inputs);
    return body;
}

QString orderPath(const QString &paymentMode)
{
    return paymentMode == kUnpaid ? kPlaceOrderPath : kPlaceOrderWithCompletionPath;
}

Json deviceRecord(const QString &storeId, const std::optional<QString> &customerUserId, qint64 nowMs)
{
    // The time, the customer and the store are the values that vary here. Unlike in the order
    // body, a missing customer is sent as "" and not as null.
    return Json::object({{"software_version", 1},
                         {"device_id", "device_unknown"},
                         {"device_brand", "BrandName"},
                         {"device_model", "ModelName"},
                         {"os_version", "1.0.0"},
                         {"last_online", nowMs},
                         {"browser", kBrowser},
                         {"device_build_id", "build123"},
                         {"mac_address", "00:00:00:00:00:00"},
                         {"user_agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64)"},
                         {"platform", kBrowser},
                         {"language", "en-US"},
                         {"app_name", "AppName"},
                         {"app_version", "1.0.0"},
                         {"screen_width", "1150"},
                         {"screen_height", "1016"},
                         {"device_pixel_ratio", "2"},
                         {"screen_orientation", "landscape-primary"},
                         {"color_depth", "24"},
                         {"cookies_enabled", "true"},
                         {"network_effective_type", "unknown"},
                         {"network_rtt", "unknown"},
                         {"network_downlink", "unknown"},
                         {"customer_user_id", toStd(customerUserId.value_or(QString()))},
                         {"store_access", true},
                         {"store_id", toStd(storeId)}});
}

QString orderIdFrom(const Json &response)
{
    if (!response.is_object())
        return {};
    // An empty text counts as missing, so the search goes on: an "id" of "" beside an "order_id"
    // of "81" gives "81".
    for (const char *key : {"id", "order_id"}) {
        const QString id = jsonString(response, key);
        if (!id.isEmpty())
            return id;
    }
    // Reached when neither top-level key gave a text; the nested record is the last place looked
    // at.
    const auto executed = response.find("execute_order_data");
    return executed == response.end() ? QString() : jsonString(*executed, "order_id");
}

// The body is taken by value so that the coroutine owns it while the request runs.
QCoro::Task<> sendDeviceRecord(const WritePass &pass, Json body)
{
    co_await ApiCall::write(pass, ApiCall::WriteVerb::Post, kDevicePath, std::move(body));
}

QCoro::Task<ApiCall::Outcome<Json>> placeOrder(const WritePass &pass, QString path, Json body)
{
    // The counter never shows the general "Request refused (status N)".
    return ApiCall::writeRecord(pass, ApiCall::WriteVerb::Post, std::move(path), std::move(body),
                          {.rules = {.words = ApiCall::Words::MessageOnly,
                                     .fallback = QStringLiteral("Order placement failed")}});
}

} // namespace PosOrderApi
