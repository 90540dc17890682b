#include "bench_data.h"
#include <QApplication>
#include <QFile>
#include <cstdio>
#include <cstdlib>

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
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QStringList f = rows[i].split(QLatin1Char('\t'));
        if (f.size() < 7)
            continue;
        result.append({f[0], f[1], f[2], f[3], f[4], f[5], f[6]});
    }
    return result;
}

QStringList queries()
{
    return lines(readDataFile("queries.txt"));
}

} // namespace BenchData

void BenchData::ensureApplication()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "dormek-bench";
    static char *argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}
