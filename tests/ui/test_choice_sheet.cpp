/*
 * Checks the answer a caller gets from Kit::chooseInSheet(). Each test starts it as a task over
 * the fixture's window, waits until the sheet is the one modal, ends it by a key or by closeTop(),
 * and waits for the task to finish before reading the chosen index. The fixture's window is opened
 * and closed around each data row.
 */
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/choice_sheet.h"
#include "ui/overlays/overlay_host.h"
#include <QPushButton>
#include <QtTest>

namespace test_choice_sheet {

// Option 1, Number, is in force, so the tests can tell a picked index from both the first option
// and the chosen one.
Kit::ChoiceSheet threeSorts(Kit::ChoiceMark mark)
{
    return {.title = QStringLiteral("Sort By"),
            .options = {QStringLiteral("Date"), QStringLiteral("Number"), QStringLiteral("Amount")},
            .chosen = 1,
            .mark = mark};
}

class TestChoiceSheet : public QObject
{
    Q_OBJECT
    ScreenFixture f;

    QList<QPushButton *> options() const
    {
        // Looks in the topmost modal, so call it only while the sheet is open. The tests take the
        // list's order as the options' order.
        return f.host->topModalContent()->findChildren<QPushButton *>(QStringLiteral("sortOption"));
    }

private Q_SLOTS:
    void init()
    {
        resetAllForTests();
        f.openWindow(QSize(1000, 700));
        f.showWindow();
    }

    void cleanup() { f.closeWindow(); }

    // The sheet opens on the option in force, said as chosen, with either mark; Return picks the
    // focused option.
    void opensOnTheChosenAndReturnPicks_data()
    {
        QTest::addColumn<Kit::ChoiceMark>("mark");
        QTest::newRow("radio") << Kit::ChoiceMark::Radio;
        QTest::newRow("tick") << Kit::ChoiceMark::Tick;
    }

    void opensOnTheChosenAndReturnPicks()
    {
        QFETCH(Kit::ChoiceMark, mark);
        auto picked = startTask(Kit::chooseInSheet(f.window, threeSorts(mark)));
        QTRY_COMPARE(f.host->modalCount(), 1);
        const QList<QPushButton *> rows = options();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(f.host->topModalContent()->focusProxy(), rows[1]);
        QCOMPARE(rows[1]->accessibleName(), QStringLiteral("Number, chosen"));
        QCOMPARE(rows[2]->accessibleName(), QStringLiteral("Amount"));
        // Each row keeps the mark's room, so the labels line up.
        QCOMPARE(rows[0]->iconSize(), rows[1]->iconSize());
        QVERIFY(!rows[0]->icon().isNull());
        // The key goes to row 2 and not to the chosen row 1, so the answer must come from the row
        // pressed.
        QTest::keyClick(rows[2], Qt::Key_Return);
        QTRY_VERIFY(picked->finished);
        // The outer value is the task's result, there once it has finished. The inner optional is
        // the answer itself.
        QCOMPARE(*picked->value, std::optional<int>(2));
        QCOMPARE(f.host->modalCount(), 0);
    }

    // Only an option's index is an answer: a dismissed sheet, or a result that is no option, is none.
    void answersOnlyAnOption_data()
    {
        QTest::addColumn<QVariant>("closedWith");
        QTest::addColumn<int>("expected");   // -1: none
        QTest::newRow("option") << QVariant(0) << 0;
        QTest::newRow("dismissed") << QVariant() << -1;
        // Three options have the indexes 0 to 2, so 3 is the first one past the end.
        QTest::newRow("past the end") << QVariant(3) << -1;
        QTest::newRow("negative") << QVariant(-1) << -1;
    }

    void answersOnlyAnOption()
    {
        QFETCH(QVariant, closedWith);
        QFETCH(int, expected);
        auto picked = startTask(Kit::chooseInSheet(f.window, threeSorts(Kit::ChoiceMark::Tick)));
        QTRY_COMPARE(f.host->modalCount(), 1);
        // An invalid QVariant stands for a dismissal and is passed on as no result at all.
        f.host->closeTop(closedWith.isValid() ? std::optional<QVariant>(closedWith) : std::nullopt);
        QTRY_VERIFY(picked->finished);
        QCOMPARE(*picked->value, expected < 0 ? std::nullopt : std::optional<int>(expected));
    }
};

DORMEK_TEST_MAIN(TestChoiceSheet)
} // namespace test_choice_sheet

#include "test_choice_sheet.moc"
