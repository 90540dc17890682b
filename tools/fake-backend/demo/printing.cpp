/*
 * Answers one signed-in POST route with a ready-made two-line bill. The order id is all it takes
 * from the request: it shapes the bill number, the order number and the QR address, and the rest
 * is fixed.
 */
#include "demo/printing.h"
#include "demo/demo_common.h"
#include "support/fake_backend.h"

void installDemoPrinting(FakeBackend &backend)
{
    onSignedIn(backend, "POST", QStringLiteral("/generate-custom-invoice-data/"), [](const RecordedRequest &r) {
        const Json body = r.json();
        // A body that is not an object gives an empty id, and so the same 400 as a missing one.
        const QString orderId = body.is_object() ? jsonString(body, "order_id") : QString();
        if (orderId.isEmpty())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("order_id is required"));
        const auto line = [](const char *name, int quantity, double amount) {
            return Json{{"product_name", name}, {"quantity", quantity},
                        {"pricing_details", {{"selling_amount_including_tax", amount}}}};
        };
        const auto row = [](const char *title, Json value) { return Json{{"title", title}, {"value", std::move(value)}}; };
        const Json payload{
            {"store_info",
             {{"name", "Dormek Demo Cafe"}, {"address", "12 MG Road, Indiranagar, Bengaluru 560038"},
              {"phone", "9876543210"}, {"gst_number", "29ABCDE1234F1Z5"}, {"bill_number", "B-" + toStd(orderId.left(6))},
              {"token_number", 17}, {"order_number", toStd(orderId.left(8))}}},
            {"user_info", {{"name", "Walk-in Customer"}}},
            {"products", Json::array({line("Masala Chai", 2, 42.0), line("Filter Coffee", 1, 31.5)})},
            {"cart_total", Json::array({row("Subtotal", 70.0), row("GST 5%", 3.5)})},
            {"platform_fees", Json::array()},
            {"grand_total", 73.5},
            {"qr_code_url", "https://pay.example/q/" + toStd(orderId)},
        };
        return FakeResponse::json(200, Json{{"data", payload}});
    });
}
