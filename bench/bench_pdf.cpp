#include "bench_data.h"
#include "core/json.h"
#include "printing/pdf_bill_document.h"
#include <QDateTime>
#include <benchmark/benchmark.h>

// A 30-line roll bill (76.2 mm) rendered to PDF in memory, fonts already loaded. Target: under 8 ms.
static void BM_PdfRollBill30(benchmark::State &state)
{
    const Json payload = BenchData::billPayload(30);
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
