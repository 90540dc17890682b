/*
 * Measures how long a trial balance takes to reach its table and be painted. The answer is built
 * once and held by a shared pointer, which is handed to the model again in each round, so building
 * the JSON is not part of the time. The table is shown and laid out before the loop, because the
 * image takes its size from the viewport.
 */
#include "bench_data.h"
#include "books/ob_trial_balance_screen.h"
#include "core/json.h"
#include <QCoreApplication>
#include <QImage>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// A trial balance of 2,000 accounts as the back-end sends it.
Json trialBalanceAnswer()
{
    Json accounts = Json::array();
    const QList<BenchData::Product> products = BenchData::products();
    for (int i = 0; i < 2000; ++i) {
        // Amounts lie between 0.5 and 249999.5; i = 1 gives 7919.5, which money turns into
        // "7919.50".
        const double amount = (i * 7919) % 250000 + 0.5;
        const auto money = [](double value) { return QString::number(value, 'f', 2).toStdString(); };
        // Balances are sent as text and period figures as numbers, so the model meets both forms.
        // Odd accounts open on the debit side and even ones on the credit side.
        accounts.push_back(Json{{"account_name", toStd(products[i % products.size()].name) + " A/c"},
                                {"group", i % 3 ? "Sundry Debtors" : "Indirect Expenses"},
                                {"nature", i % 3 ? "Asset" : "Expense"},
                                {"opening_balance_dr", i % 2 ? money(amount) : "0.00"},
                                {"opening_balance_cr", i % 2 ? "0.00" : money(amount)},
                                {"period_debit", amount / 3},
                                {"period_credit", i % 5 ? Json(0) : Json(amount / 7)},
                                {"closing_balance_dr", money(amount * 1.1)},
                                {"closing_balance_cr", "0.00"}});
    }
    // The totals are constants and not sums of the accounts; one has digit groups in the Indian
    // style, 1,23,45,678.90 being 12345678.90.
    return Json{{"accounts", accounts},
                {"totals", {{"opening_balance_dr", "1,23,45,678.90"}, {"closing_balance_cr", "0.00"}, {"is_balanced", true}}}};
}

} // namespace

// The trial balance: an answer of 2,000 account maps into the model (kept, not copied), then one
// 1280 by 800 viewport of the table painted into an image. Target: under 6 ms.
static void BM_TrialBalance2k(benchmark::State &state)
{
    BenchData::ensureApplication();
    const auto answer = std::make_shared<const Json>(trialBalanceAnswer());
    TrialBalanceModel model;
    // Declared after the model, so the table is destroyed first and does not outlive what it
    // shows.
    TrialBalanceTable table(&model);
    table.resize(1280, 800);
    table.show();
    QCoreApplication::processEvents();
    QTableView *view = table.view();
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        model.setAnswer(answer);
        image.fill(Qt::transparent);
        view->viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["accounts"] = double(model.accountCount());
}
BENCHMARK(BM_TrialBalance2k)->Unit(benchmark::kMillisecond);

