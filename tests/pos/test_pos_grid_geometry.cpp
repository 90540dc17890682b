/*
 * Checks the arithmetic that turns a window width and the view settings into grid columns, cell
 * sizes, a frame layout and card metrics. A slot ending in _data fills a table, and Qt Test runs
 * the slot of the same name once per row, reading the columns by name with QFETCH, so names and
 * types must agree between the two. Many rows sit in pairs on either side of 600, 700, 900 and
 * 1100, where the results switch. No state passes from one test to the next: settings and results
 * are built afresh.
 */
#include "pos/pos_grid_geometry.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_pos_grid_geometry {

namespace {

// The defaults carry expected numbers: tests that pass only a layout rely on category size 85, as
// in 85 * 1.8 = 153 for the wide sidebar. Changing a default means recalculating those rows.
PosViewSettings settings(const QString &layout, double categorySize = 85, double cardSize = 220, bool textOnly = false)
{
    PosViewSettings s;
    s.categoryLayout = layout;
    s.categorySize = categorySize;
    s.productCardSize = cardSize;
    s.textOnlyMode = textOnly;
    return s;
}

// Expected values are written to three decimals, so 250.333 stands for 751 / 3 and differs from
// the result by about 0.0003. QCOMPARE's relative tolerance for doubles is far tighter and would
// reject that.
bool near(double a, double b)
{
    return std::abs(a - b) < 0.005;
}

} // namespace

class TestPosGridGeometry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Usable width U = W - sidebar estimate - panel - 16; columns = max(minimum, U / card
    // size), the minimum 2 for cards up to 220; cell width shares U with 10-pixel gaps;
    // cell height by columns and window form (desktop > 900, tablet > 600).
    void grid_data()
    {
        // A value streamed into a row must have its column's type, which is why widths are written
        // 1280.0: a plain 1280 would be an int and stop the test.
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<double>("categorySize");
        QTest::addColumn<double>("cardSize");
        QTest::addColumn<bool>("textOnly");
        QTest::addColumn<double>("usable");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("cellHeight");

        // 1280 - 153 (85 * 1.8) - 340 for the panel - 16 = 771. 771 / 220 gives 3 whole columns,
        // and two gaps leave (771 - 20) / 3 = 250.333.
        QTest::newRow("1280 with sidebar and panel") << 1280.0 << "left" << 85.0 << 220.0 << false
                                                     << 771.0 << 3 << 250.333 << 280.0;
        QTest::newRow("1280 text only") << 1280.0 << "left" << 85.0 << 220.0 << true << 771.0 << 3 << 250.333 << 100.0;
        QTest::newRow("1280 chips on top") << 1280.0 << "top" << 85.0 << 220.0 << false << 924.0 << 4 << 223.5 << 280.0;
        QTest::newRow("1280 wide sidebar, large cards") << 1280.0 << "left" << 120.0 << 280.0 << false
                                                        << 708.0 << 2 << 349.0 << 320.0;
        QTest::newRow("1920") << 1920.0 << "left" << 85.0 << 220.0 << false << 1411.0 << 6 << 226.833 << 280.0;
        QTest::newRow("1101 keeps the panel") << 1101.0 << "left" << 85.0 << 220.0 << false << 592.0 << 2 << 291.0 << 320.0;
        // One pixel narrower than the row before, yet the usable width grows from 592 to 931,
        // because the panel's 340 is no longer taken off. The columns go from 2 to 4.
        QTest::newRow("1100 drops the panel") << 1100.0 << "left" << 85.0 << 220.0 << false
                                              << 931.0 << 4 << 225.25 << 280.0;
        QTest::newRow("901 desktop") << 901.0 << "left" << 85.0 << 220.0 << false << 732.0 << 3 << 237.333 << 280.0;
        // 900 - 127.5 - 16 = 756.5: the estimate takes the sidebar at 1.5 times the category size
        // here, while the frame rows expect the 1.8 times sidebar at 701 and 800. The two widths
        // are not interchangeable.
        QTest::newRow("900 tablet estimate") << 900.0 << "left" << 85.0 << 220.0 << false << 756.5 << 3 << 245.5 << 195.0;
        QTest::newRow("700 tablet") << 700.0 << "left" << 85.0 << 220.0 << false << 556.5 << 2 << 273.25 << 220.0;
        QTest::newRow("600 phone") << 600.0 << "left" << 85.0 << 220.0 << false << 499.0 << 2 << 244.5 << 205.0;
        QTest::newRow("phone, large cards, one column") << 400.0 << "top" << 85.0 << 280.0 << false
                                                        << 384.0 << 1 << 384.0 << 240.0;
        QTest::newRow("card 280 on 200 usable: one column") << 216.0 << "top" << 85.0 << 280.0 << false
                                                            << 200.0 << 1 << 200.0 << 240.0;
        // 200 / 180 gives one column, but the minimum of two applies to this card size, so each
        // cell gets (200 - 10) / 2 = 95, well below the requested 180.
        QTest::newRow("card 180 on 200 usable: never fewer than two") << 216.0 << "top" << 85.0 << 180.0 << false
                                                                      << 200.0 << 2 << 95.0 << 205.0;
    }

    void grid()
    {
        QFETCH(double, width);
        QFETCH(QString, layout);
        QFETCH(double, categorySize);
        QFETCH(double, cardSize);
        QFETCH(bool, textOnly);
        QFETCH(double, usable);
        QFETCH(int, columns);
        QFETCH(double, cellWidth);
        QFETCH(double, cellHeight);

        const PosGridGeometry g = PosGridGeometry::forWindow(settings(layout, categorySize, cardSize, textOnly), width);
        QCOMPARE(g.usableWidth, usable);
        QCOMPARE(g.columns, columns);
        QVERIFY2(near(g.cellWidth, cellWidth), qPrintable(QString::number(g.cellWidth)));
        QCOMPARE(g.cellHeight, cellHeight);
    }

    // The grid really gets more or less than estimated: the columns stay and so does the
    // cell's shape.
    void cellFollowsTheGridsRealWidth()
    {
        const PosGridGeometry g = PosGridGeometry::forWindow(settings("left"), 1280);
        const QSizeF estimated = g.cellSizeForGridWidth(771 + 16);
        QVERIFY(near(estimated.width(), 250.333));
        QVERIFY(near(estimated.height(), 280));
        // The 16 is taken off the real width too: (817 - 16 - 20) / 3 = 260.333. The height grows
        // by the same ratio, from 280 to about 291.2.
        const QSizeF wider = g.cellSizeForGridWidth(817);
        QVERIFY(near(wider.width(), 260.333));
        QVERIFY(near(wider.height(), 260.333 * 280 / 250.333));
    }

    // Above 1100 the checkout panel; the categories are wide above 700; only "top" gives
    // chips in the wide layout and only "left" a sidebar in the narrow one. The sidebar
    // is 1.8 times the category size when wide, else 1.5 on a tablet, else 1.
    void frame_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("sidebar");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("sidebarWidth");

        QTest::newRow("1101 left") << 1101.0 << "left" << true << true << true << 153.0;
        QTest::newRow("1101 top") << 1101.0 << "top" << true << false << true << 0.0;
        QTest::newRow("1101 unknown gives the sidebar") << 1101.0 << "side" << true << true << true << 153.0;
        QTest::newRow("1100 left") << 1100.0 << "left" << false << true << true << 153.0;
        QTest::newRow("1100 top") << 1100.0 << "top" << false << false << true << 0.0;
        // An unknown layout name changes sides at this width: with the panel it counts as a
        // sidebar, without it as chips. Only the exact names "left" and "top" give the same choice
        // on both sides.
        QTest::newRow("1100 unknown gives chips") << 1100.0 << "side" << false << false << true << 0.0;
        QTest::newRow("800 left is wide on a tablet") << 800.0 << "left" << false << true << true << 153.0;
        QTest::newRow("701 left") << 701.0 << "left" << false << true << true << 153.0;
        QTest::newRow("700 left tablet") << 700.0 << "left" << false << true << false << 127.5;
        QTest::newRow("600 left phone") << 600.0 << "left" << false << true << false << 85.0;
        QTest::newRow("500 top") << 500.0 << "top" << false << false << false << 0.0;
    }

    void frame()
    {
        QFETCH(double, width);
        QFETCH(QString, layout);
        QFETCH(bool, panel);
        QFETCH(bool, sidebar);
        QFETCH(bool, wide);
        QFETCH(double, sidebarWidth);

        const PosFrameLayout f = PosFrameLayout::forWidth(settings(layout), width);
        QCOMPARE(f.checkoutPanel, panel);
        QCOMPARE(f.categorySidebar, sidebar);
        QCOMPARE(f.categoriesWide, wide);
        QCOMPARE(f.sidebarWidth, sidebarWidth);
        // isWideLayout goes with the checkout panel, not with categoriesWide: at 1100 it is false
        // although the categories are still wide.
        QCOMPARE(PosLayout::isWideLayout(width), panel);
    }

    // The floating cart button shows exactly when the checkout panel does not and the cart
    // holds something.
    void floatingCartButton_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("shown");

        QTest::newRow("1100 with items") << 1 << 1100.0 << true;
        QTest::newRow("1101 with items") << 1 << 1101.0 << false;
        // Widths are compared as doubles; cutting 1100.5 down to 1100 would wrongly show the
        // button.
        QTest::newRow("just over 1100") << 1 << 1100.5 << false;
        QTest::newRow("phone with items") << 3 << 400.0 << true;
        QTest::newRow("empty cart at 1100") << 0 << 1100.0 << false;
        QTest::newRow("empty cart on a phone") << 0 << 400.0 << false;
    }

    void floatingCartButton()
    {
        QFETCH(int, items);
        QFETCH(double, width);
        QFETCH(bool, shown);
        QCOMPARE(PosLayout::showsFloatingCartButton(items, width), shown);
    }

    void windowForms()
    {
        using PosLayout::WindowForm;
        QCOMPARE(PosLayout::windowForm(901), WindowForm::Desktop);
        QCOMPARE(PosLayout::windowForm(900), WindowForm::Tablet);
        QCOMPARE(PosLayout::windowForm(601), WindowForm::Tablet);
        QCOMPARE(PosLayout::windowForm(600), WindowForm::Phone);
    }

    // Image card: margins and rows are shares of the cell kept within bounds; the picture
    // takes the rest but never less than 30% of the height.
    void imageCard_data()
    {
        QTest::addColumn<QSizeF>("cell");
        QTest::addColumn<QList<double>>("expected");   // m, g, n, a, side, picture, icon, price pt, name pt

        // The picture gets what is left: 280 - 2 * 4.2 - 4.2 - 28 - 28 - 1 = 210.4. The last 1
        // belongs to none of the listed metrics.
        QTest::newRow("1280 desktop cell") << QSizeF(250.333, 280)
                                           << QList<double>{4.2, 4.2, 28, 28, 6, 210.4, 28, 12, 12};
        QTest::newRow("small phone cell") << QSizeF(95, 175)
                                          << QList<double>{3, 2.625, 21, 21, 2.85, 123.375, 24.675, 9, 10};
        // The remainder would be 50 - 6 - 2 - 14 - 20 - 1 = 7, so the floor of 30% of 50 = 15 wins
        // and the parts together exceed the cell's height.
        QTest::newRow("squeezed: picture keeps 30%") << QSizeF(80, 50)
                                                     << QList<double>{3, 2, 14, 20, 2.4, 15, 16, 9, 10};
    }

    void imageCard()
    {
        QFETCH(QSizeF, cell);
        QFETCH(QList<double>, expected);
        const PosImageCardMetrics m = PosImageCardMetrics::forCell(cell);
        const QList<double> actual{m.verticalMargin, m.gap,           m.nameHeight,
                                   m.actionHeight,   m.sideMargin,    m.pictureHeight,
                                   m.placeholderIconSize, m.priceTagPointSize, m.namePointSize};
        // The index in the failure message follows the order listed at the "expected" column. A
        // row must not hold more than the nine values in actual, or the loop reads past its end.
        for (qsizetype i = 0; i < expected.size(); ++i)
            QVERIFY2(near(actual[i], expected[i]), qPrintable(QStringLiteral("%1: %2").arg(i).arg(actual[i])));
    }

    void textCard_data()
    {
        QTest::addColumn<QSizeF>("cell");
        QTest::addColumn<QList<double>>("expected");   // margin, gap, name pt, price pt, action height

        QTest::newRow("tall and wide") << QSizeF(150, 120) << QList<double>{8, 5, 12, 11, 28};
        QTest::newRow("grid default 100 high") << QSizeF(250, 100) << QList<double>{6, 5, 12, 11, 24};
        // Sizes move in steps, not in proportion: against the row before, only the gap changes,
        // from 5 to 3.
        QTest::newRow("just under 100 high") << QSizeF(100, 99) << QList<double>{6, 3, 12, 11, 24};
        QTest::newRow("small") << QSizeF(99, 89) << QList<double>{5, 3, 11, 10, 22};
    }

    void textCard()
    {
        QFETCH(QSizeF, cell);
        QFETCH(QList<double>, expected);
        const PosTextCardMetrics m = PosTextCardMetrics::forCell(cell);
        QCOMPARE((QList<double>{m.margin, m.gap, m.namePointSize, m.pricePointSize, m.actionHeight}), expected);
    }
};

// The tests use only numbers and QtCore value types, so no GUI application is needed; a test that
// creates a widget would need one.
DORMEK_TEST_GUILESS_MAIN(TestPosGridGeometry)
} // namespace test_pos_grid_geometry

#include "test_pos_grid_geometry.moc"
