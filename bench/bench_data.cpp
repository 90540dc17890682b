/*
 * Supplies the input of the benchmarks: product rows and queries read from text files, a bill
 * built in code, and the one QApplication that widgets need. The product and query readers share
 * readDataFile and lines. products100k derives its rows from products by fixed arithmetic, with no
 * random source, so runs can be compared. File contents are not cached, so a second call reads the
 * file again. ensureApplication and closeApplication work on the one pointer held by application.
 */
#include "bench_data.h"
#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

QByteArray readDataFile(const char *name)
{
    QString dir = qEnvironmentVariable("DORMEK_BENCH_DATA_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(DORMEK_BENCH_DATA_DIR);
    QFile file(dir + QLatin1Char('/') + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dormek-bench: cannot read %s (set DORMEK_BENCH_DATA_DIR)\n",
                     qPrintable(file.fileName()));
        std::exit(2);
    }
    return file.readAll();
}

QStringList lines(const QByteArray &text)
{
    // Blank lines in the middle stay and those at the end go: "a\r\n\r\nb\n" gives "a", "" and
    // "b".
    QStringList result = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString &line : result) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

} // namespace

namespace BenchData {

QList<Product> products()
{
    QList<Product> result;
    const QStringList rows = lines(readDataFile("products-10k.tsv"));
    // Row 0 is the header. A row with fewer than seven tab-separated fields is left out, and
    // fields past the seventh are ignored.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList f = rows[i].split(QLatin1Char('\t'));
        if (f.size() < 7)
            continue;
        result.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return result;
}

QList<Product> products100k()
{
    const QList<Product> rows = products();
    static const QRegularExpression pack(QStringLiteral("\\b\\d+(?:\\.\\d+)? (?:g|kg|ml|L|pc|pcs)\\b"));
    QStringList packs;
    for (const Product &row : rows) {
        const QRegularExpressionMatch match = pack.match(row.name);
        if (match.hasMatch())
            packs.append(match.captured());
    }
    // The sort is by text, so "1 kg" comes before "500 g". It fixes the order the variants step
    // through, whatever the order of the rows.
    packs.sort();
    packs.removeDuplicates();

    QList<Product> result;
    result.reserve(rows.size() * 10);
    const qsizetype n = rows.size();
    for (qsizetype i = 0; i < n; ++i) {
        for (int v = 0; v < 10; ++v) {
            Product product = rows[i];
            if (v > 0) {
                // With n = 10000, variant 3 of row 2 takes its brand from row (62 + 3027) % 10000
                // = 3089.
                const QString brand = rows[(31 * i + 1009 * v) % n].name.section(QLatin1Char(' '), 0, 0);
                product.name = brand + QLatin1Char(' ') + product.name.section(QLatin1Char(' '), 1);
                const QRegularExpressionMatch match = pack.match(product.name);
                if (match.hasMatch() && !packs.isEmpty()) {
                    // With 20 packs, variant 3 of a name whose own pack is at index 18 gets index
                    // 21 % 20 = 1.
                    const qsizetype own = packs.indexOf(match.captured());
                    product.name.replace(match.capturedStart(), match.capturedLength(),
                                         packs[(own + v) % packs.size()]);
                }
                // Id 57 becomes 300057 in variant 3; ids stay distinct while those of the file are
                // distinct and lie between 0 and 99999.
                product.id = QString::number(100000 * v + product.id.toLongLong());
            }
            result.append(std::move(product));
        }
    }
    return result;
}

QStringList queries()
{
    return lines(readDataFile("queries.txt"));
}

} // namespace BenchData

namespace {
std::unique_ptr<QApplication> &application()
{
    static std::unique_ptr<QApplication> app;
    return app;
}
} // namespace

void BenchData::ensureApplication()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    // This must come before the constructor, which reads the variable to choose the platform
    // plugin. A platform set by the user is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps referring to argc and argv for its whole life, so they are static and not
    // locals.
    static int argc = 1;
    static char name[] = "dormek-bench";
    static char *argv[] = {name, nullptr};
    application() = std::make_unique<QApplication>(argc, argv);
}

void BenchData::closeApplication() { application().reset(); }

Json BenchData::billPayload(int productCount)
{
    Json products = Json::array();
    for (int i = 0; i < productCount; ++i) {
        // Every third name is long enough to wrap under the 28-character name column.
        const std::string name = i % 3 == 0 ? "Paneer Butter Masala with Butter Naan " + std::to_string(i)
                                            : "Masala Dosa " + std::to_string(i);
        products.push_back(Json{{"product_name", name},
                                {"quantity", 1 + i % 4},
                                {"pricing_details", {{"selling_amount_including_tax", 40.0 + i * 2.5}}}});
    }
    // The sums are constants that fit 100 lines: 100 * 40 + 2.5 * 4950 = 16375, 2.5% of that is
    // 409.38 for each tax, and with 20 for packing the total is 17213.76. Another count leaves
    // them unchanged.
    return Json{
        {"store_info",
         {{"name", "Dosa Corner"}, {"address", "12 MG Road, Indiranagar, Bengaluru, Karnataka 560038"},
          {"phone", "9876543210"}, {"gst_number", "29ABCDE1234F1Z5"}, {"bill_number", "B-10421"},
          {"token_number", 42}, {"order_number", "ORD-88231"}}},
        {"user_info", {{"name", "Asha Raman"}, {"phone", "9123456780"}}},
        {"products", std::move(products)},
        {"cart_total", Json::array({{{"title", "Subtotal"}, {"value", 16375.0}}, {{"title", "CGST 2.5%"}, {"value", 409.38}},
                                    {{"title", "SGST 2.5%"}, {"value", 409.38}}})},
        {"platform_fees", Json::array({{{"title", "Packing"}, {"value", 20}}})},
        {"grand_total", 17213.76},
        {"qr_code_url", "https://pay.example/q/ORD-88231"},
    };
}
