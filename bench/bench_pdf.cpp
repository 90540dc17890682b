#include "bench_data.h"
#include "core/json.h"
#include "printing/pdf_bill_document.h"
#include <QDateTime>
#include <benchmark/benchmark.h>

// A 30-line roll bill (76.2 mm) rendered to PDF in memory, fonts already loaded. Target: under 8 ms.
static void BM_PdfRollBill30(benchmark::State &state)
{
    Json products = Json::array();
    for (int i = 0; i < 30; ++i) {
        const std::string name = i % 4 == 0 ? "Paneer Butter Masala with Butter Naan " + std::to_string(i)
                                            : "Masala Dosa " + std::to_string(i);
        products.push_back(Json{{"product_name", name},
                                {"quantity", 1 + i % 3},
                                {"pricing_details", {{"selling_amount_including_tax", 60.0 + i * 2.5}}}});
    }
    const Json payload{
        {"store_info",
         {{"name", "Dosa Corner"}, {"address", "12 MG Road, Indiranagar, Bengaluru, Karnataka 560038"},
          {"phone", "9876543210"}, {"gst_number", "29ABCDE1234F1Z5"}, {"bill_number", "B-10421"},
          {"token_number", 42}, {"order_number", "ORD-88231"}}},
        {"user_info", {{"name", "Asha Raman"}, {"phone", "9123456780"}}},
        {"products", std::move(products)},
        {"cart_total", Json::array({{{"title", "Subtotal"}, {"value", 2887.5}}, {{"title", "CGST 2.5%"}, {"value", 72.19}},
                                    {{"title", "SGST 2.5%"}, {"value", 72.19}}})},
        {"platform_fees", Json::array({{{"title", "Packing"}, {"value", 20}}})},
        {"grand_total", 3051.88},
        {"qr_code_url", "https://pay.example/q/ORD-88231"},
    };
    BenchData::ensureApplication();
    const QDateTime now(QDate(2024, 3, 5), QTime(14, 7));
    // Warm: the fonts are found and loaded once before timing.
    (void)PdfBillDocument::build(QStringLiteral("invoice"), payload, 76.2, {}, now)->toPdf();

    qsizetype bytes = 0;
    for (auto _ : state) {
        const std::optional<PdfBillDocument> doc = PdfBillDocument::build(QStringLiteral("invoice"), payload, 76.2, {}, now);
        const QByteArray pdf = doc ? doc->toPdf() : QByteArray();
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.constData());
    }
    if (bytes == 0)
        state.SkipWithError("the bill did not render");
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_PdfRollBill30)->Unit(benchmark::kMillisecond);
