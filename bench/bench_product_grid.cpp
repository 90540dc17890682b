#include "bench_data.h"
#include "core/json.h"
#include "pos/pos_grid_geometry.h"
#include "pos/pos_product_grid.h"
#include "pos/pos_product_list_model.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

// The first `count` products as the back-end's records.
Json productRecords(const QList<BenchData::Product> &products, qsizetype count)
{
    Json records = Json::array();
    for (const BenchData::Product &p : products.mid(0, count))
        records.push_back(Json::object({{"id", toStd(p.id)},
                                        {"product_name", toStd(p.name)},
                                        {"child_category", toStd(p.category)},
                                        {"barcode", toStd(p.barcode)},
                                        {"lowest_available_price", p.price.toDouble()}}));
    return records;
}

// The counter's grid: the records handed to the model as the counter hands its list (shown,
// not copied), then one 1280 by 800 viewport of cards painted into an image.
void fillAndPaint(benchmark::State &state, const Json &records)
{
    BenchData::ensureApplication();
    PosProductListModel model;
    PosProductGridView view;
    view.setModel(&model);
    view.resize(1280, 800);
    // Chips on top and no panel: the whole width is cards (5 columns of 244.8 by 280).
    PosViewSettings settings;
    settings.categoryLayout = QStringLiteral("top");
    settings.checkoutPanelWidth = 0;
    view.setGridGeometry(PosGridGeometry::forWindow(settings, 1280));
    view.show();
    QCoreApplication::processEvents();
    QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

    for (auto _ : state) {
        model.showRecords(&records);
        image.fill(Qt::transparent);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cards"] = double(model.rowCount());
    state.counters["columns"] = double(view.columns());
}

} // namespace

// 5,000 products. Target: under 16 ms.
static void BM_ProductGridModel5k(benchmark::State &state)
{
    fillAndPaint(state, productRecords(BenchData::products(), 5000));
}
BENCHMARK(BM_ProductGridModel5k)->Unit(benchmark::kMillisecond);

// 50,000 products (ten variants of each of the first 5,000). Target: under 16 ms.
static void BM_ProductGridModel50k(benchmark::State &state)
{
    fillAndPaint(state, productRecords(BenchData::products100k(), 50000));
}
BENCHMARK(BM_ProductGridModel50k)->Unit(benchmark::kMillisecond);
