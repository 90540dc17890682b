/*
 * Checks that text from outside reaches the user as typed when the chart plugin draws it. The
 * plugin makes one view, which shows first a ring chart and then a bar chart, both fed names that
 * look like markup. Each drawing is judged twice: by the texts in the view's scene, and by the
 * pixels of a grab, where a loaded picture would show as pure red.
 */
#include "platform/chart_module.h"
#include "platform/plugin_modules.h"
#include "support/test_main.h"
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace test_chart_plugin {

namespace {
// The texts the chart's scene draws, as the reader sees them.
QStringList drawnTexts(QWidget *view)
{
    QStringList texts;
    auto *graphics = qobject_cast<QGraphicsView *>(view);
    // A null view or one of another class gives an empty list, so the caller's checks fail instead
    // of crashing here.
    if (!graphics || !graphics->scene())
        return texts;
    for (QGraphicsItem *item : graphics->scene()->items())
        if (auto *text = qgraphicsitem_cast<QGraphicsTextItem *>(item))
            texts << text->toPlainText();
    return texts;
}

int pureRedPixels(const QImage &image)
{
    int found = 0;
    // Only opaque, exact red counts, so blended edge pixels add nothing; the 80 by 80 picture
    // drawn unscaled would add 6400.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found += image.pixel(x, y) == qRgb(255, 0, 0);
    return found;
}
} // namespace

class TestChartPlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names from the back-end are drawn as their own characters wherever the chart shows them: a legend
    // entry naming a picture on the disk loads no file, italics markup is no italics, an "&" stays.
    void backEndNamesArePlain()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(QStringLiteral("red.png"));
        // The picture must really exist, or a label that tried to load it would show no red and
        // the pixel check would prove nothing.
        QImage red(80, 80, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(file));
        const QString picture = QStringLiteral("<img src=\"file://%1\">").arg(file);
        const QString italics = QStringLiteral("<i>UPI</i>");
        const QString dal = QStringLiteral("Dal & Rice");

        auto *charts = PluginModules::load<ChartModule>(QString::fromLatin1(ChartModule::kPluginName));
        QVERIFY(charts);
        QWidget window;
        QWidget *view = charts->createView(&window);
        view->resize(1200, 700);
        window.resize(1200, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        RingChartSpec ring;
        for (const QString &name : {picture, italics, dal})
            ring.slices.append({name, name, true, 3, QColor(Qt::blue)});
        charts->showRing(view, ring);
        // Runs the event loop for a moment, so pending layout and paint events are handled before
        // the scene is read.
        QTest::qWait(50);
        // A name taken as rich text would come back without its tags, "UPI" for "<i>UPI</i>", and
        // miss the count below.
        const QStringList ringTexts = drawnTexts(view);
        const QString said = ringTexts.join(QStringLiteral(" | "));
        // Each name stands in the legend and in its slice.
        QVERIFY2(ringTexts.count(italics) == 2, qPrintable(said));
        QVERIFY2(ringTexts.count(dal) == 2, qPrintable(said));
        QVERIFY2(ringTexts.filter(QStringLiteral("<img src=")).size() == 2, qPrintable(said));
        QCOMPARE(pureRedPixels(view->grab().toImage()), 0);

        BarChartSpec bars;
        bars.labels = {italics, dal, picture};
        bars.values = {1, 2, 3};
        bars.valueFormat = QStringLiteral("%.0f");
        charts->showBars(view, bars);
        QTest::qWait(50);
        const QStringList barTexts = drawnTexts(view);
        QVERIFY2(barTexts.contains(italics) && barTexts.contains(dal), qPrintable(barTexts.join(QStringLiteral(" | "))));
        QCOMPARE(pureRedPixels(view->grab().toImage()), 0);
    }
};

DORMEK_TEST_MAIN(TestChartPlugin)
} // namespace test_chart_plugin

#include "test_chart_plugin.moc"
