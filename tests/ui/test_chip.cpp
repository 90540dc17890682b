#include "support/test_main.h"
#include "ui/kit/badge.h"
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QtTest>

// A chosen chip shows its words bold: it is sized for them, so choosing one never cuts its label.

namespace test_chip {

class TestChip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void chosenLabelFitsAndNothingMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("two words") << QStringLiteral("Outstanding Due");
        QTest::newRow("short") << QStringLiteral("All");
        QTest::newRow("long") << QStringLiteral("Partly Paid Overdue 90+ Days");
    }
    void chosenLabelFitsAndNothingMoves()
    {
        QFETCH(QString, text);
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *chip = new Kit::Chip(text, Kit::Role::warning, &window);
        row->addWidget(chip);
        auto *next = new Kit::Chip(QStringLiteral("Next"), Kit::Role::warning, &window);
        row->addWidget(next);
        row->addStretch();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int unchosenWidth = chip->width();
        const int nextX = next->x();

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
    }
};

DORMEK_TEST_MAIN(TestChip)
} // namespace test_chip

#include "test_chip.moc"
