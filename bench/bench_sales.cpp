#include "bench_data.h"
#include "core/json.h"
#include "sales/sales_records.h"
#include "sales/sales_register.h"
#include "sales/sales_table_model.h"
#include <QDate>
#include <benchmark/benchmark.h>

namespace {

// 5,000 sales over about a year and a half, a third of them with a zoned time.
Sales::SalesResponse salesPage()
{
    Json vouchers = Json::array();
    const QDate last(2025, 3, 31);
    for (int n = 0; n < 5000; ++n) {
        const std::string day = last.addDays(-(n / 9)).toString(Qt::ISODate).toStdString();
        vouchers.push_back(Json::object({{"id", "s" + std::to_string(n)},
                                         {"voucher_number", "INV-" + std::to_string(n)},
                                         {"date", n % 3 == 0 ? day + "T10:15:00+05:30" : day},
                                         {"customer", Json::object({{"name", "Customer " + std::to_string(n % 300)}})},
                                         {"tax_breakdown", Json::object({{"total_tax", 5.0 + n % 17}})},
                                         {"grand_total", 100.0 + (n * 37) % 5000},
                                         {"is_posted", n % 4 != 0}}));
    }
    return Sales::SalesResponse::fromJson(Json::object({{"count", 5000}, {"vouchers", vouchers}}));
}

} // namespace

// The sales register over 5,000 held sales: one search, a date range, the "Amount" sort, the
// figures and the table model's reset. Target: under 4 ms.
static void BM_SalesRegisterFilter5k(benchmark::State &state)
{
    BenchData::ensureApplication();
    SalesRegister sales;
    sales.replace(salesPage());
    SalesTableModel model(&sales);
    sales.setSortBy(SalesRegister::SortKey::Amount);
    sales.setDateFrom(QDate(2024, 6, 1));
    sales.setDateTo(QDate(2025, 1, 31));
    bool flip = false;
    for (auto _ : state) {
        // A different query each round, so nothing is carried over from the last one.
        sales.setQuery(flip ? QStringLiteral("inv-1") : QStringLiteral("customer 1"));
        flip = !flip;
        sales.applyFilters();
        sales.calculateStats();
        model.reset();
        benchmark::DoNotOptimize(model.rowCount());
        benchmark::DoNotOptimize(sales.totalRevenue());
    }
    state.counters["shown"] = double(sales.shown().size());
}
BENCHMARK(BM_SalesRegisterFilter5k)->Unit(benchmark::kMillisecond);
