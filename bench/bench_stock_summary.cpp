/*
 * Measures how long a list of stock items takes to load into its model and be painted. The items
 * are made once from the product file, and a round then replaces the model's records and renders
 * the viewport into the same image. Showing the view and handling its events come first, so the
 * image gets the size of a viewport that is already laid out.
 */
#include "bench_data.h"
#include "core/json.h"
#include "stock/stock_summary_items.h"
#include "ui/kit/card_list.h"
#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <benchmark/benchmark.h>

namespace {

// 5,000 items of a stock summary as the back-end sends them.
Json summaryItems()
{
    Json items = Json::array();
    const QList<BenchData::Product> products = BenchData::products();
    for (int i = 0; i < 5000; ++i) {
        // The index wraps, so a product file with fewer than 5,000 rows also works, as long as it
        // has one.
        const BenchData::Product &p = products[i % products.size()];
        // Quantities run from 1 to 900: i = 25 gives 1 + 925 % 900 = 26. The movement agrees with
        // it, as 38 purchased less 12 sold leaves 26.
        const double quantity = 1 + (i * 37) % 900;
        const double rate = p.price.toDouble();
        items.push_back(Json::object({{"product_name", toStd(p.name)},
                                      {"unit", i % 3 ? "pcs" : "kg"},
                                      {"quantity", quantity},
                                      {"avg_rate", rate},
                                      {"total_value", quantity * rate},
                                      {"movement", Json::object({{"purchased", quantity + 12}, {"sold", 12}})}}));
    }
    return items;
}

} // namespace

// The stock summary's items: 5,000 rows into the item model, then one 1280 by 800 viewport of item
// cards painted into an image. Target: under 8 ms.
static void BM_StockSummary5k(benchmark::State &state)
{
    BenchData::ensureApplication();
    const Json items = summaryItems();
    StockSummaryItemModel model;
    QListView view;
    setUpCardList(&view);
    view.setUniformItemSizes(true);
    view.setItemDelegate(new StockSummaryItemDelegate(&view));
    view.setModel(&model);
    view.resize(1280, 800);
    view.show();
    QCoreApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        model.replaceRecords(items);
        image.fill(Qt::transparent);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items"] = double(model.rowCount());
}
BENCHMARK(BM_StockSummary5k)->Unit(benchmark::kMillisecond);
