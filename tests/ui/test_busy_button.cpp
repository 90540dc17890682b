/*
 * Looks at the busy button and its spinner partly through their properties and partly by counting
 * pixels in pictures of them. pixelsLike does the counting: none of the ring's colour before and
 * after the busy state, and enough of it during. The spinner is tested alone for when it turns,
 * and its ring is drawn at fixed angles and shares so that each quarter can be probed. Colours
 * such as pure red and blue are chosen for rings so that they can be counted.
 */
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/spinner.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_busy_button {

namespace {
// How many pixels of `image` inside `box` are close to `color`.
int pixelsLike(const QImage &image, const QRect &box, const QColor &color)
{
    int count = 0;
    // QRect's bottom() and right() are the last row and column inside the box, hence <=: a 24 by
    // 24 box gives 576 pixels. The box must lie within the image, since pixelColor has no valid
    // colour outside it.
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Each channel may be off by up to 39, which lets softened edges count. The alpha test
            // leaves out pixels that were hardly painted or not at all.
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40
                && qAbs(c.blue() - color.blue()) < 40 && c.alpha() > 100)
                ++count;
        }
    }
    return count;
}
} // namespace

class TestBusyButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aBusyButtonShowsTheRingInsteadOfItsText()
    {
        BusyButton button(QStringLiteral("Verify & Login"));
        button.resize(300, 48);
        // "&" is shown, not taken as a shortcut mark.
        QCOMPARE(button.text(), QStringLiteral("Verify && Login"));
        QCOMPARE(button.label(), QStringLiteral("Verify & Login"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Verify & Login"));
        const QColor ring(Qt::red);
        button.setRingColor(ring);
        // The box is centred in the 300 by 48 button: it starts at 150 - 12 = 138 across and 12
        // down, and is 24 each way.
        const QRect middle(button.width() / 2 - 12, 12, 24, 24);
        // There is no red before the button is busy, so the red counted later can only be the
        // ring.
        QCOMPARE(pixelsLike(button.grab().toImage(), middle, ring), 0);

        button.setBusy(true);
        QVERIFY(button.isBusy());
        QVERIFY(button.text().isEmpty());
        // The text is gone while busy, so a screen reader learns of the state from the
        // description.
        QCOMPARE(button.accessibleDescription(), QStringLiteral("In progress"));
        QVERIFY(pixelsLike(button.grab().toImage(), middle, ring) > 20);

        button.setBusy(false);
        QCOMPARE(button.text(), QStringLiteral("Verify && Login"));
        QVERIFY(button.accessibleDescription().isEmpty());
        QCOMPARE(pixelsLike(button.grab().toImage(), middle, ring), 0);
    }

    // With busy words it shows a small ring before them ("SAVING..."), and its own icon again after.
    void busyWordsStandBesideASmallRing()
    {
        BusyButton button(QStringLiteral("SAVE ADDRESS DETAILS"));
        button.resize(300, 48);
        button.setBusyWords(QStringLiteral("SAVING..."));
        // A still picture of the spinner serves as the button's own icon; its cache key tells it
        // from the busy ring.
        const QIcon own(Spinner::pixmap(18, Qt::blue, 0));
        button.setIcon(own);
        button.setBusy(true);
        QCOMPARE(button.text(), QStringLiteral("SAVING..."));
        QCOMPARE(button.accessibleDescription(), QStringLiteral("In progress"));
        QVERIFY(!button.icon().isNull());
        // An icon's cache key changes with its contents, so another key means another picture.
        QVERIFY(button.icon().cacheKey() != own.cacheKey());
        QVERIFY(button.iconSize().width() < 20);
        // The ring turns: the icon is drawn anew.
        const qint64 first = button.icon().cacheKey();
        QTRY_VERIFY(button.icon().cacheKey() != first);
        button.setBusy(false);
        QCOMPARE(button.text(), QStringLiteral("SAVE ADDRESS DETAILS"));
        // The same key as at the start shows that the button's own icon was put back, not the last
        // ring drawn.
        QCOMPARE(button.icon().cacheKey(), own.cacheKey());
    }

    void aSpinnerTurnsOnlyWhileShown()
    {
        QWidget window;
        auto *spinner = new Spinner(16, Tones::accent().ink, &window);
        QCOMPARE(spinner->size(), QSize(16, 16));
        QCOMPARE(spinner->accessibleName(), QStringLiteral("In progress"));
        QVERIFY(!spinner->isTurning());
        window.show();
        // There is no waiting between show() and this check, so the turning must start with the
        // showing itself.
        QVERIFY(spinner->isTurning());
        spinner->hide();
        QVERIFY(!spinner->isTurning());
        spinner->show();
        QVERIFY(spinner->isTurning());
        // The spinner isn't hidden by itself here; it goes out of sight with its window and must
        // stop all the same.
        window.hide();
        QVERIFY(!spinner->isTurning());
    }

    // Which quarter of the ring is left open (or, for a share done, which quarters are drawn).
    void theRingTurnsClockwiseAndShowsAShareDone_data()
    {
        QTest::addColumn<bool>("fraction");
        // The value is an angle in degrees for a turning ring, and a share of 1 when "fraction" is
        // true.
        QTest::addColumn<qreal>("value");
        QTest::addColumn<QList<bool>>("drawn");   // top-right, bottom-right, bottom-left, top-left
        // The gap moves one quarter clockwise for each 90 degrees: bottom right at 0, bottom left
        // at 90, and top right at 270.
        QTest::newRow("turn 0: gap bottom right") << false << 0.0 << QList<bool>{true, false, true, true};
        QTest::newRow("turn 90: gap bottom left") << false << 90.0 << QList<bool>{true, true, false, true};
        QTest::newRow("turn 270: gap top right") << false << 270.0 << QList<bool>{false, true, true, true};
        // A share is drawn clockwise from the top, so 0.25 fills the top right quarter alone. A
        // share above 1, such as 3.0, gives the full ring.
        QTest::newRow("a quarter done") << true << 0.25 << QList<bool>{true, false, false, false};
        QTest::newRow("three quarters done") << true << 0.75 << QList<bool>{true, true, true, false};
        QTest::newRow("more than all is all") << true << 3.0 << QList<bool>{true, true, true, true};
    }

    void theRingTurnsClockwiseAndShowsAShareDone()
    {
        QFETCH(bool, fraction);
        QFETCH(qreal, value);
        QFETCH(QList<bool>, drawn);
        const int size = 60;
        const QColor color(Qt::blue);
        QImage image;
        if (fraction) {
            QPixmap picture(size, size);
            // A new pixmap has undefined contents; clear ones make the undrawn quarters fail the
            // alpha test.
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            Spinner::paintFraction(painter, QRectF(0, 0, size, size), color, value);
            // The painter must be finished before the pixmap it paints on is read.
            painter.end();
            image = picture.toImage();
        } else {
            image = Spinner::pixmap(size, color, value).toImage();
        }
        // The middle of each quarter's arc, 45 degrees off the axes.
        const int c = size / 2;
        // With the centre at 30, 16 each way puts the top right point at (46, 14), about 22.6 from
        // the centre, which is on the ring's band.
        const int d = 16;
        // The points follow the order of the "drawn" column, clockwise from the top right.
        const QPoint quarters[4] = {{c + d, c - d}, {c + d, c + d}, {c - d, c + d}, {c - d, c - d}};
        for (int i = 0; i < 4; ++i) {
            // Seven pixels each way round the point, so the arc is met without having to pass
            // through one exact pixel.
            const QRect probe(quarters[i] - QPoint(3, 3), QSize(7, 7));
            QCOMPARE(pixelsLike(image, probe, color) > 0, drawn.at(i));
        }
    }
};

DORMEK_TEST_MAIN(TestBusyButton)
} // namespace test_busy_button

#include "test_busy_button.moc"
