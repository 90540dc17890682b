/*
 * Tries the demo's stock places at two levels: through the screens, with sheets opened and saved,
 * and through the rack's batch state alone, with no window. One back-end serves all the tests, so
 * a godown added or a channel switched stays for the tests after it. Screens load on their own
 * time and are waited for, while calls on the state are awaited, or its loading flag is watched
 * when a change of filter or sort starts the load. Each window is closed in cleanup.
 */
#include "stock/create_godown_bottom_sheet.h"
#include "stock/create_rack_bottom_sheet.h"
#include "stock/inventory_screen.h"
#include "stock/rack_batches_state.h"
#include "stock/rack_details_screen.h"
#include "stock/stock_summary_items.h"
#include "stock/stock_summary_screen.h"
#include "stock/stock_batch_cards.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The demo store's stock places as a new owner tries them: a new godown with a rack, the demo rack's
// batches through all pages with a filter and a sort, a channel switched, and the year's summary.

namespace test_demo_stock {

class TestDemoStock : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

    InventoryScreen *inventory() const { return f.window->findChild<InventoryScreen *>(); }
    // The cards are searched for anew at each call, so a waiting check sees the ones on the screen
    // at that moment. An InventoryScreen must be in the window, since its pointer is used
    // unchecked.
    QList<QFrame *> cards() const { return inventory()->findChildren<QFrame *>(QStringLiteral("godownCard")); }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }

    void cleanup()
    {
        // The rack test opens no window, so there may be no host. The snack bars are cleared while
        // the window still stands.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    void newGodownWithARack()
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        (void)f.navigator->push(new InventoryScreen(QStringLiteral("store-1")));
        QTRY_COMPARE(cards().size(), 2);

        inventory()->findChild<QToolButton *>(QStringLiteral("newGodownButton"))->click();
        // The cast gives null for no sheet or another one, so this waits until the right sheet is
        // on top.
        QTRY_VERIFY(qobject_cast<CreateGodownBottomSheet *>(f.host->topModalContent()));
        auto *godown = qobject_cast<CreateGodownBottomSheet *>(f.host->topModalContent());
        godown->findChild<QLineEdit *>(QStringLiteral("godownNameField"))->setText(QStringLiteral("Store Room"));
        godown->save();
        // The demo begins with two godowns, and the saved one makes three.
        QTRY_COMPARE(cards().size(), 3);

        // The new godown is expected last. The card is used at once, before the rack's save can
        // change the list.
        QFrame *room = cards().last();
        room->findChild<QPushButton *>(QStringLiteral("addRackButton"))->click();
        QTRY_VERIFY(qobject_cast<CreateRackBottomSheet *>(f.host->topModalContent()));
        auto *rack = qobject_cast<CreateRackBottomSheet *>(f.host->topModalContent());
        rack->findChild<QLineEdit *>(QStringLiteral("rackNameField"))->setText(QStringLiteral("A1"));
        rack->findChild<QLineEdit *>(QStringLiteral("rackLevelField"))->setText(QStringLiteral("2"));
        rack->save();
        // A new rack adds no card, so the count stays at three and the chip shows that the save
        // arrived. The count is tested first, so last() is not asked of an empty list.
        QTRY_VERIFY(cards().size() == 3 && cards().last()->findChild<QLabel *>(QStringLiteral("rackChipLevel")));
        // The level typed as "2" is shown with a letter before it, as "L2".
        QCOMPARE(cards().last()->findChild<QLabel *>(QStringLiteral("rackChipLevel"))->text(), QStringLiteral("L2"));
    }

    void theDemoRackThroughAllPages()
    {
        RackBatchesState state(QStringLiteral("store-1"), QStringLiteral("11"), QStringLiteral("1"));
        QVERIFY(awaitTask(state.reload()).ok());
        QCOMPARE(state.totalCount(), 62);
        // Each round adds the next page until the state says there are no more. A failed load
        // returns from the test, so the loop can't run on without progress.
        while (state.hasMore())
            QVERIFY(awaitTask(state.loadMore()).ok());
        QCOMPARE(state.products().size(), size_t(62));

        // The toggle starts a load of its own and gives nothing to await, so its end is seen from
        // isLoading(). Only then is hasMore() about the filtered list.
        state.toggleFilter(RackBatchesState::Filter::LowStock);
        QTRY_VERIFY(!state.isLoading());
        while (state.hasMore())
            QVERIFY(awaitTask(state.loadMore()).ok());
        // An empty list would pass the order check below without comparing anything.
        QVERIFY(!state.products().empty());
        state.setSort(QStringLiteral("selling_amount_excluding_tax"));
        QTRY_VERIFY(!state.isLoading());
        // The filter is still on. All pages are loaded, so the order is also checked where one
        // page meets the next.
        while (state.hasMore())
            QVERIFY(awaitTask(state.loadMore()).ok());
        const Json &shown = state.products();
        // Each price is compared with the one before it, and equal ones may stand together: 10,
        // 10, 12 passes and 12, 10 fails.
        for (size_t i = 1; i < shown.size(); ++i)
            QVERIFY(shown[i - 1]["selling_amount_excluding_tax"].get<double>()
                    <= shown[i]["selling_amount_excluding_tax"].get<double>());

        // A copy, as the update below changes the record in the list.
        const Json first = shown[0];
        const QString id = RackBatchesState::batchId(first);
        const bool pos = first["is_accessible_pos"].get<bool>();
        // The online value is sent back as it was and only the counter's is turned round, so a
        // change in the result comes from that one switch.
        QVERIFY(awaitTask(state.updateAccess(id, first["is_accessible_online"].get<bool>(), !pos)).ok());
        QCOMPARE(state.products()[0]["is_accessible_pos"], Json(!pos));
        // The demo keeps it.
        RackBatchesState again(QStringLiteral("store-1"), QStringLiteral("11"), QStringLiteral("1"));
        QVERIFY(awaitTask(again.reload()).ok());
        // The second state has no filter or sort, so the batch may be on any page and all of them
        // are loaded.
        while (again.hasMore())
            QVERIFY(awaitTask(again.loadMore()).ok());
        // Without this flag the test would pass when the batch is missing from the list
        // altogether.
        bool found = false;
        for (const Json &record : again.products())
            if (RackBatchesState::batchId(record) == id) {
                found = true;
                QCOMPARE(record["is_accessible_pos"], Json(!pos));
            }
        QVERIFY(found);
    }

    void theYearsSummary()
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Years"), QStringLiteral("Years"), {}));
        auto *summary = new StockSummaryScreen(QStringLiteral("store-1"), QStringLiteral("2"), QStringLiteral("FY 2026-27"));
        (void)f.navigator->push(summary);
        // The summary loads after the push; its rows are counted only once the data is there.
        QTRY_VERIFY(summary->hasData());
        QCOMPARE(summary->items()->rowCount(), 10);
        QCOMPARE(summary->findChild<QLabel *>(QStringLiteral("yearChip"))->text(), QStringLiteral("FY 2026-27"));
    }
};

DORMEK_TEST_MAIN(TestDemoStock)
} // namespace test_demo_stock

#include "test_demo_stock.moc"
