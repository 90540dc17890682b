#include "core/json.h"
#include "printing/receipt_layout_config.h"
#include "printing/thermal_receipt_engine.h"
#include <benchmark/benchmark.h>

// A 100-line bill with every section on, at 48 characters per line, rendered to ESC/POS bytes.
// Target: under 0.2 ms.
static void BM_EscPosBill100(benchmark::State &state)
{
    Json products = Json::array();
    for (int i = 0; i < 100; ++i) {
        // Every third name is long enough to wrap under the 28-character name column.
        const std::string name = i % 3 == 0 ? "Paneer Butter Masala with Butter Naan " + std::to_string(i)
                                            : "Masala Dosa " + std::to_string(i);
        products.push_back(Json{{"product_name", name},
                                {"quantity", 1 + i % 4},
                                {"pricing_details", {{"selling_amount_including_tax", 40.0 + i * 2.5}}}});
    }
    const Json payload{
        {"store_info",
         {{"name", "Dosa Corner"}, {"address", "12 MG Road, Indiranagar, Bengaluru, Karnataka 560038"},
          {"phone", "9876543210"}, {"gst_number", "29ABCDE1234F1Z5"}, {"bill_number", "B-10421"},
          {"token_number", 42}, {"order_number", "ORD-88231"}}},
        {"user_info", {{"name", "Asha Raman"}, {"phone", "9123456780"}}},
        {"products", std::move(products)},
        {"cart_total", Json::array({{{"title", "Subtotal"}, {"value", 16375.0}}, {{"title", "CGST 2.5%"}, {"value", 409.38}},
                                    {{"title", "SGST 2.5%"}, {"value", 409.38}}})},
        {"platform_fees", Json::array({{{"title", "Packing"}, {"value", 20}}})},
        {"grand_total", 17213.76},
        {"qr_code_url", "https://pay.example/q/ORD-88231"},
    };
    ReceiptLayoutConfig layout(QStringLiteral("receipt"));
    layout.paperWidthChars = 48;
    layout.autoCutEnabled = true;
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7));

    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> out = ThermalReceiptEngine::renderInvoice(payload, layout, now);
        bytes = out ? out->size() : 0;
        benchmark::DoNotOptimize(out);
    }
    if (bytes == 0)
        state.SkipWithError("the bill did not render");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_EscPosBill100)->Unit(benchmark::kMicrosecond);
