#include "bench_data.h"
#include "core/json.h"
#include "pos/product_search.h"
#include <benchmark/benchmark.h>

namespace {

// The counter's local search over a product cache, the matches as rows of the cache (what
// the search finds; copying the matched records is the caller's); one iteration types every
// query of queries.txt.
void typeEveryQuery(benchmark::State &state, const QList<BenchData::Product> &products)
{
    ProductCache cache;
    QList<Json> records;
    for (const BenchData::Product &p : products)
        records.append(Json::object({{"id", toStd(p.id)}, {"product_name", toStd(p.name)}}));
    cache.add(records);
    const QStringList queries = BenchData::queries();

    for (auto _ : state) {
        for (const QString &query : queries)
            benchmark::DoNotOptimize(cache.searchRows(query));
    }
    state.counters["queries"] = double(queries.size());
    // Seconds per query, printed with an SI prefix ("2.1m" is 2.1 ms).
    state.counters["per_query"] = benchmark::Counter(
        double(queries.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

// Over 10,000 products. Target: under 1 ms per query on average.
static void BM_FuzzySearch10k(benchmark::State &state) { typeEveryQuery(state, BenchData::products()); }
BENCHMARK(BM_FuzzySearch10k)->Unit(benchmark::kMillisecond);

// Over 100,000 products (ten variants of each). Target: under 16 ms per query on average.
static void BM_FuzzySearch100k(benchmark::State &state) { typeEveryQuery(state, BenchData::products100k()); }
BENCHMARK(BM_FuzzySearch100k)->Unit(benchmark::kMillisecond);
