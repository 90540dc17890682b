#include "bench_data.h"
#include "core/json.h"
#include "printing/receipt_layout_config.h"
#include "printing/thermal_receipt_engine.h"
#include <benchmark/benchmark.h>

// A 100-line bill with every section on, at 48 characters per line, rendered to ESC/POS bytes.
// Target: under 0.2 ms.
static void BM_EscPosBill100(benchmark::State &state)
{
    const Json payload = BenchData::billPayload(100);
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
