/*
 * Drives a small list shell subclass through its search row and its stat boxes. The subclass
 * records the texts handed to searchChanged, so a test compares the whole record and notices a
 * question asked twice as well as one left out. The shell's own timer, found by its object name,
 * tells when waiting is over, and the places of the boxes are read back from the grid they sit in.
 */
#include "support/test_main.h"
#include "ui/kit/banner.h"
#include "ui/kit/list_shell.h"
#include "ui/kit/stat_box.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/tones.h"
#include <QGridLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QTimer>
#include <QtTest>
#include "ui/private/tones_of.h"

// The list shell's search row asks its search by the pause or by Return, and its stat boxes take
// their wide or narrow places as the width crosses the line.

namespace test_list_shell {

class Shell : public Kit::ListShell
{
public:
    explicit Shell(std::chrono::milliseconds delay)
    {
        setTitle(QStringLiteral("Things"));
        addBanner(QStringLiteral("thingsBanner"), nullptr);
        addSearch({.placeholder = QStringLiteral("Search things..."), .delay = delay});
        // The tests resize to 800 and 500, one on either side of this line.
        setWideFrom(600);
        a = addStat(QStringLiteral("A"), Icons::wallet, Tones::accent().ink, true, QStringLiteral("aStat"));
        b = addStat(QStringLiteral("B"), Icons::receipt, Tones::info().ink, false, QStringLiteral("bStat"));
        // An entry is box, row, column: the wide list comes first and puts b beside a, the narrow
        // one puts b below it.
        setStatPlaces({{a, 0, 0}, {b, 0, 1}}, {{a, 0, 0}, {b, 1, 0}});
        relayout();
    }
    QStringList asked;
    Kit::StatBox *a = nullptr;
    Kit::StatBox *b = nullptr;

protected:
    void searchChanged(const QString &text) override { asked << text; }
};

class TestListShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void searchAsksByPauseOrReturn_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<bool>("pressReturn");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("pause: typing asks once, after it") << 200 << false << QStringList{QStringLiteral("tea")};
        // The pause is far longer than the typing takes, so the one entry comes from Return and
        // not from the timer.
        QTest::newRow("pause: Return asks at once, the pause nothing more") << 5000 << true << QStringList{QStringLiteral("tea")};
        QTest::newRow("no pause: typing asks nothing") << 0 << false << QStringList{};
        QTest::newRow("no pause: Return asks") << 0 << true << QStringList{QStringLiteral("tea")};
    }
    void searchAsksByPauseOrReturn()
    {
        QFETCH(int, delay);
        QFETCH(bool, pressReturn);
        QFETCH(QStringList, asked);
        Shell shell{std::chrono::milliseconds(delay)};
        shell.resize(800, 600);
        shell.show();
        shell.toggleSearch();
        QVERIFY(shell.isSearchOpen());
        QTest::keyClicks(shell.searchField(), QStringLiteral("tea"));
        if (pressReturn)
            QTest::keyClick(shell.searchField(), Qt::Key_Return);
        // Once no pause is pending, nothing more can be asked.
        auto *pause = shell.findChild<QTimer *>(QStringLiteral("searchPause"));
        // The timer has to exist under this name in the rows with a delay of 0 too.
        QVERIFY(pause);
        QTRY_VERIFY(!pause->isActive());
        QCOMPARE(shell.asked, asked);
    }

    // Closing the row empties it and asks the whole list; a pause still pending asks nothing.
    void closingAsksTheWholeList()
    {
        Shell shell{std::chrono::milliseconds(200)};
        shell.show();
        shell.toggleSearch();
        QTest::keyClicks(shell.searchField(), QStringLiteral("tea"));
        shell.toggleSearch();
        auto *pause = shell.findChild<QTimer *>(QStringLiteral("searchPause"));
        QVERIFY(pause);
        QVERIFY(!pause->isActive());
        // One entry with no text, not an empty list: the second toggle came within the 200 ms, so
        // "tea" was not asked.
        QCOMPARE(shell.asked, QStringList{QString()});
        QVERIFY(shell.searchField()->text().isEmpty());
        QVERIFY(!shell.searchField()->isVisible());
        QCOMPARE(shell.searchButton()->accessibleName(), QStringLiteral("Search"));
    }

    void statsTakeTheirPlacesByWidth()
    {
        Shell shell{std::chrono::milliseconds(0)};
        auto *grid = static_cast<QGridLayout *>(shell.a->parentWidget()->layout());
        // Gives the place as x = column, y = row, the reverse of the row and column order in
        // setStatPlaces: {b, 0, 1} reads back as QPoint(1, 0).
        const auto place = [grid](QWidget *box) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(box), &row, &column, &rows, &columns);
            return QPoint(column, row);
        };
        shell.resize(800, 600);
        shell.show();
        QTRY_COMPARE(place(shell.b), QPoint(1, 0));
        shell.resize(500, 600);
        // Waits, since the new places may follow the resize only once events have run.
        QTRY_COMPARE(place(shell.b), QPoint(0, 1));
        QCOMPARE(place(shell.a), QPoint(0, 0));
        shell.resize(800, 600);
        QTRY_COMPARE(place(shell.b), QPoint(1, 0));
    }
};

DORMEK_TEST_MAIN(TestListShell)
} // namespace test_list_shell

#include "test_list_shell.moc"
