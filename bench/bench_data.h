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

// 100,000 products: ten of each row of products-10k.tsv in a row, the row itself and nine variants with
// another row's brand (first word) and another pack size ("500 g") where the name has one. The
// same every time: variant v of row i takes the brand of row (31 i + 1009 v) mod n and the v-th
// pack after row i's in the sorted list of the file's pack sizes; its id is 100000 v + the row's.
QList<Product> products100k();

// The lines of queries.txt, as a cashier types them (blanks kept).
QStringList queries();

// The print data of one order with `productCount` lines, every section filled (every third name
// long enough to wrap), as the back-end sends it.
Json billPayload(int productCount);

// Widgets and fonts need an application; the benchmarks run without a display (offscreen).
void ensureApplication();
// Ends that application, if one was made: before the end of main, while what it relies on lives.
void closeApplication();

} // namespace BenchData
