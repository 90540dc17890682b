#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <QStringList>

// Shared data of the benchmarks (tests/data, or the folder in DORMEK_BENCH_DATA_DIR).
namespace BenchData {

struct Product
{
    QString id;
    QString name;
    QString category;
    QString price;
    QString gstRate;
    QString barcode;
    QString stock;
};

// The rows of products-10k.tsv, without its header. Exits with a message when the file
// cannot be read: a benchmark over missing data would measure nothing.
QList<Product> products();

// The lines of queries.txt, as a cashier types them (blanks kept).
QStringList queries();

// The print data of one order with `productCount` lines, every section filled (every third name
// long enough to wrap), as the back-end sends it.
Json billPayload(int productCount);

// Widgets and fonts need an application; the benchmarks run without a display (offscreen).
void ensureApplication();

} // namespace BenchData
