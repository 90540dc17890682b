/*
 * Builds one fixed order as JSON, with store, customer, products, charges and a QR link, for tests
 * that need print data with known totals.
 */
#pragma once
#include "core/json.h"

// The print data of one small order, as the back-end sends it.
inline Json orderPayload()
{
    Json store{{"name", "Dosa Corner"}, {"address", "12 MG Road, Bengaluru"}, {"phone", 9876543210LL},
               {"gst_number", "29ABCDE1234F1Z5"}, {"bill_number", "B-101"}, {"token_number", 7},
               {"order_number", "ORD-55"}};
    // The amount covers the whole line, not one piece: 240 + 45 = 285, the subtotal. Amounts come
    // both as a number (240.0) and as text ("45.00").
    const auto product = [](const char *name, int quantity, Json amount) {
        return Json{{"product_name", name}, {"quantity", quantity},
                    {"pricing_details", {{"selling_amount_including_tax", std::move(amount)}}}};
    };
    const auto row = [](const char *title, Json value) { return Json{{"title", title}, {"value", std::move(value)}}; };
    // The totals add up: 5% of 285 is 14.25, and 285 + 14.25 + 10 = 309.25.
    return Json{
        {"store_info", std::move(store)},
        {"user_info", {{"name", "Asha"}, {"phone", "9123456780"}}},
        {"products", Json::array({product("Masala Dosa", 2, 240.0), product("Filter Coffee", 1, "45.00")})},
        {"cart_total", Json::array({row("Subtotal", 285.0), row("GST 5%", 14.25)})},
        {"platform_fees", Json::array({row("Packing", 10)})},
        {"grand_total", 309.25},
        {"qr_code_url", "https://pay.example/q/55"},
    };
}
