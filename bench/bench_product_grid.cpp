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

// The first 5,000 products of the data file as the back-end's records.
Json productRecords()
{
    Json records = Json::array();
    const QList<BenchData::Product> products = BenchData::products();
    for (const BenchData::Product &p : products.mid(0, 5000))
        records.push_back(Json::object({{"id", toStd(p.id)},
                                        {"product_name", toStd(p.name)},
                                        {"child_category", toStd(p.category)},
                                        {"barcode", toStd(p.barcode)},
                                        {"lowest_available_price", p.price.toDouble()}}));
    return records;
}

} // namespace

// The counter's grid: 5,000 product records into the model, then one 1280 by 800
// viewport of cards painted into an image. Target: under 16 ms.
static void BM_ProductGridModel5k(benchmark::State &state)
{
    BenchData::ensureApplication();
    const Json records = productRecords();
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
        model.replaceRecords(records);
        image.fill(Qt::transparent);
        view.viewport()->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cards"] = double(model.rowCount());
    state.counters["columns"] = double(view.columns());
}
BENCHMARK(BM_ProductGridModel5k)->Unit(benchmark::kMillisecond);
