#include "support/pixels.h"
#include "support/test_main.h"
#include "ui/kit/badge.h"
#include "ui/theme/tones.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QtTest>

// A chosen chip shows its words bold: it is sized for them, so choosing one never cuts its label.
// A chip in a page's own hue stands on a pale slate, and is filled with the hue once chosen.

namespace test_chip {

class TestChip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chosenLabelFitsAndNothingMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("hued");   // in a hue (filled once chosen), else in a role (a wash)
        QTest::newRow("two words") << QStringLiteral("Outstanding Due") << false;
        QTest::newRow("short") << QStringLiteral("All") << false;
        QTest::newRow("long") << QStringLiteral("Partly Paid Overdue 90+ Days") << false;
        QTest::newRow("in a hue, short") << QStringLiteral("ALL") << true;
        QTest::newRow("in a hue, long") << QStringLiteral("RECEIVABLE") << true;
    }
    void chosenLabelFitsAndNothingMoves()
    {
        QFETCH(QString, text);
        QFETCH(bool, hued);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        const auto make = [&](const QString &words) {
            return hued ? new Kit::Chip(words, Hue::pink, &window) : new Kit::Chip(words, Kit::Role::warning, &window);
        };
        auto *chip = make(text);
        row->addWidget(chip);
        auto *next = make(QStringLiteral("Next"));
        row->addWidget(next);
        row->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int unchosenWidth = chip->width();
        const int nextX = next->x();
        // Unchosen: white in a role; in a hue, on the report's pale slate.
        const QColor unchosen = hued ? QColor(0xF1, 0xF5, 0xF9) : Ground::surface();
        QVERIFY2(colourNear(pixelAt(chip, QPoint(chip->width() / 2, 2)), unchosen, 6),
                 qPrintable(pixelAt(chip, QPoint(chip->width() / 2, 2)).name()));

        chip->setChecked(true);
        QCoreApplication::processEvents();
        // The bold words, the 10 px padding at each side and the chosen border fit.
        QFont bold = chip->font();
        bold.setWeight(QFont::Bold);
        const int needed = QFontMetrics(bold).horizontalAdvance(text) + 2 * 10 + 2;
        QVERIFY2(chip->width() >= needed, qPrintable(QStringLiteral("%1 < %2").arg(chip->width()).arg(needed)));
        QVERIFY(chip->sizeHint().width() >= needed);
        // Choosing changes no size: the chips after it stay where they were.
        QCOMPARE(chip->width(), unchosenWidth);
        QCOMPARE(next->x(), nextX);
        if (hued) {
            const QColor ground = pixelAt(chip, QPoint(chip->width() / 2, 2));
            QVERIFY2(colourNear(ground, Hue::of(Hue::pink), 6), qPrintable(ground.name()));
        }
    }
};

DORMEK_TEST_MAIN(TestChip)
} // namespace test_chip

#include "test_chip.moc"
