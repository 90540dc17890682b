/*
 * Measures how long a list of parties takes to load into its model and appear on screen. The
 * records are built once before timing, so a round covers only replacing the model's records and
 * painting the viewport into an image that is reused. The view is shown and its events are handled
 * before the loop, which keeps first-time layout out of the figures.
 */
#include "bench_data.h"
#include "core/json.h"
#include "statements/outstanding_parties.h"
#include "ui/kit/card_list.h"
#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <benchmark/benchmark.h>

namespace {

// 2,000 parties of an outstanding analysis as the back-end sends them.
Json outstandingParties()
{
    Json parties = Json::array();
    const QList<BenchData::Product> products = BenchData::products();
    for (int i = 0; i < 2000; ++i) {
        // Spreads balances from -99999.5 to 149999.5, so both signs occur: i = 20 gives 158380 -
        // 100000 + 0.5 = 58380.5.
        const double balance = ((i * 7919) % 250000 - 100000) + 0.5;
        Json aging = Json::object();
        for (const char *bucket : {"0_30", "31_60", "61_90", "91_120", "121_180", "above_180"})
            aging[bucket] = QString::number(balance / 6, 'f', 2).toStdString();
        Json party{{"name", toStd(products[i % products.size()].name) + " Traders"},
                   {"closing_balance", QString::number(balance, 'f', 2).toStdString()},
                   {"credit_breached", i % 17 == 0},
                   {"aging", aging}};
        // Every fifth party has no GSTIN and every third no oldest date, so records with missing
        // fields are painted too.
        if (i % 5)
            party["gstin"] = "27AAPFS1234K1Z5";
        if (i % 3)
            party["oldest_invoice_date"] = "2026-05-12";
        parties.push_back(std::move(party));
    }
    return parties;
}

} // namespace

// The outstanding analysis's parties: 2,000 party maps into the model, then one 1280 by 800 viewport
// of party cards painted into an image. Target: under 8 ms.
static void BM_OutstandingParties2k(benchmark::State &state)
{
    BenchData::ensureApplication();
    const Json parties = outstandingParties();
    OutstandingPartyModel model;
    QListView view;
    setUpCardList(&view);
    view.setUniformItemSizes(true);
    // A view does not own its delegate; the parent given here deletes it.
    view.setItemDelegate(new OutstandingPartyDelegate(&view));
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        model.replaceRecords(parties);
        image.fill(Qt::transparent);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["parties"] = double(model.rowCount());
}
BENCHMARK(BM_OutstandingParties2k)->Unit(benchmark::kMillisecond);
