#include "bench_data.h"
#include "core/json.h"
#include "pos/product_search.h"
#include <benchmark/benchmark.h>

// The counter's local search over a 10,000-product cache; one iteration types every
// query of queries.txt. Target: under 4 ms per query on average.
static void BM_FuzzySearch10k(benchmark::State &state)
{
    ProductCache cache;
    QList<Json> records;
    for (const BenchData::Product &p : BenchData::products())
        records.append(Json::object({{"id", toStd(p.id)}, {"product_name", toStd(p.name)}}));
    cache.add(records);
    const QStringList queries = BenchData::queries();

    for (auto _ : state) {
        for (const QString &query : queries)
            benchmark::DoNotOptimize(cache.search(query));
    }
    state.counters["queries"] = double(queries.size());
    // Seconds per query, printed with an SI prefix ("2.1m" is 2.1 ms).
    state.counters["per_query"] = benchmark::Counter(
        double(queries.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FuzzySearch10k)->Unit(benchmark::kMillisecond);
