/*
 * Drives the orders list screen in a real window against a fake back-end and judges it by the
 * requests it sends and by what it shows. Tests that need the screen first give the back-end its
 * order answers, then call open(), which puts the screen on the navigator and waits for the first
 * load. They then click, scroll, type or call the screen's methods, wait for the loading to end,
 * and compare request bodies, row counts and texts. One back-end serves the whole run, so its
 * state is reset before each test and the window is closed after it.
 */
#include "core/api_service.h"
#include "core/event_bus.h"
#include "core/page_loader.h"
#include "dashboard/store_main_drawer.h"
#include "dashboard/store_owner_dashboard_screen.h"
#include "orders/order_list_model.h"
#include "orders/orders_list_screen.h"
#include "support/accessibility/accessible_walk.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/page_follower.h"
#include "ui/record_list_model.h"
#include "ui/navigation/screen_names.h"
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace test_orders_list_screen {

namespace {
// The text must parse, since value() is taken without a check; use it for literals written in the
// tests.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The page number goes into each id, so orders of different pages never share one: orders(2, 3)
// gives "o-3-0" and "o-3-1" with totals 10 and 11. Without that, tests that add up rows over pages
// could not tell new orders from repeated ones.
Json orders(int count, int page, const char *status = "order_placed")
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json{{"id", "o-" + std::to_string(page) + "-" + std::to_string(i)},
                            {"status", status},
                            {"order_status_title", "Title of " + std::string(status)},
                            {"user_name", "Customer"},
                            {"total", 10 + i}});
    return list;
}

// Carries the three fields the search is tested on: customer name, order number and phone. It has
// no status title.
Json namedOrder(const char *id, const char *name, const char *number, const char *phone)
{
    return Json{{"id", id}, {"order_number", number}, {"status", "order_placed"}, {"user_name", name},
                {"customer_phone_number", phone}, {"total", 100}};
}

// Three pages of the search's orders: the first fills a view with "Customer" orders before its
// named ones; the named ones of the further pages are found only by asking those pages.
Json searchPage(int number)
{
    // Page 1 holds 42 orders, 40 plain and 2 named; pages 2 and 3 hold one each, so all three
    // together make 44. Any number but 1 and 2 gives the last page's order.
    Json list = Json::array();
    if (number == 1) {
        list = orders(40, 1);
        list.push_back(namedOrder("o-a", "Asha Rao", "ORD-1001", "9876543210"));
        list.push_back(namedOrder("o-b", "Vikram Shah", "ORD-1002", "9123456780"));
    } else if (number == 2) {
        list.push_back(namedOrder("o-c", "Ravi Kumar", "ORD-2001", "9988776655"));
    } else {
        list.push_back(namedOrder("o-d", "Asha Menon", "ORD-3001", "9812345678"));
    }
    return list;
}

// Wraps records as a successful answer, with status 200 both in HTTP and in the body. Whether a
// further page exists is told by has_next alone, not by the number of records, so a test can have
// a one-order page followed by another.
FakeResponse page(const Json &records, bool hasNext)
{
    Json body = Json{{"status", 200}, {"message", "ok"}, {"response", records}};
    body["pagination"] = Json{{"has_next", hasNext}};
    return FakeResponse::json(200, body);
}

} // namespace

class TestOrdersListScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Null until initTestCase() has run; the tests use it unchecked.
    FakeBackend *backend = nullptr;
    // Becomes null by itself when the screen is deleted, so it does not dangle after the window is
    // closed.
    QPointer<OrdersListScreen> screen;

    // Pages of `size` orders; further pages while the page number is below `pages`.
    void servePages(int size, int pages)
    {
        // The handler runs long after this method has returned, so it captures both numbers by
        // value. With servePages(50, 5), pages 1 to 4 answer 50 orders and has_next true, and page
        // 5 answers 50 orders and has_next false.
        backend->onHandler("POST", "/orders/", [size, pages](const RecordedRequest &r) {
            const int number = int(jsonInt(r.json(), "page", 1));
            return page(orders(size, number), number < pages);
        });
    }

    // Register the answer for the orders before calling this, because it waits for the first load
    // to end. It does not wait for the store name or the status options, so tests on those need a
    // wait of their own. The size matters too: at a width of 1000 the tests expect the grid, at
    // 500 the list.
    void open(std::optional<QString> storeId = QStringLiteral("st-1"), QSize size = QSize(1000, 800),
              std::function<void()> onOpenDrawer = [] {})
    {
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new OrdersListScreen(std::move(storeId), std::move(onOpenDrawer));
        (void)f.navigator->push(screen);
        // The request is awaited before the loading flags, because a screen that has not begun to
        // load also reports that it is not loading.
        QTRY_VERIFY(backend->countOf("POST", "/orders/") >= 1);
        QTRY_VERIFY(!screen->isLoading());
        QTRY_VERIFY(!screen->loader()->isLoading());
    }

    // Gives a null Json when no orders request was recorded. While a request is still unanswered
    // its body is already the last one here.
    Json lastOrdersBody() const
    {
        const QList<RecordedRequest> sent = backend->requestsTo("POST", "/orders/");
        return sent.isEmpty() ? Json() : sent.last().json();
    }

    // Keeps the order of the buttons on the screen, so comparing the list checks their order as
    // well as their texts.
    QStringList buttonLabels() const
    {
        QStringList labels;
        for (QPushButton *b : screen->statusButtons())
            labels << b->text();
        return labels;
    }

    // Passes at once when nothing is loading, so call it only after something that starts its
    // request immediately, such as a click on a status. After an event the tests wait for the
    // request count first and call this next.
    void waitIdle()
    {
        QTRY_VERIFY(!screen->isLoading() && !screen->loader()->isLoading());
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
        // Done once for the run. The menu test that gives no callback expects a StoreMainDrawer to
        // appear in the window.
        StoreOwnerDashboardScreen::registerDrawer();
    }

    // Runs before every test and every data row. Without the reset, answers and request counts of
    // one test would carry over into the next, and most checks here are exact counts.
    void init() { resetForNextTest(*backend); }

    // Many statuses at the narrower desktop widths: the chips scroll with the wheel and show no bar.
    void statusChipsScrollWithoutABar_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1000x800") << QSize(1000, 800);
    }
    void statusChipsScrollWithoutABar()
    {
        QFETCH(QSize, size);
        // Ten statuses are answered here, enough to make the row of chips wider than the window.
        backend->on("POST", "/order-status-options/", FakeResponse::envelope(200, J(R"([
            {"status": "order_placed", "status_title_for_seller": "Placed"},
            {"status": "order_accepted", "status_title_for_seller": "Accepted"},
            {"status": "order_preparing", "status_title_for_seller": "Preparing"},
            {"status": "order_ready", "status_title_for_seller": "Ready for Pickup"},
            {"status": "order_out", "status_title_for_seller": "Out for Delivery"},
            {"status": "order_delivered", "status_title_for_seller": "Delivered"},
            {"status": "order_completed", "status_title_for_seller": "Completed"},
            {"status": "order_cancelled", "status_title_for_seller": "Cancelled"},
            {"status": "order_returned", "status_title_for_seller": "Returned"},
            {"status": "order_partially_returned", "status_title_for_seller": "Partially Returned"}])"), "ok"));
        servePages(5, 1);
        open(QStringLiteral("st-1"), size);
        // The ten statuses and the leading "All" make eleven buttons. The wait is needed because
        // the options come by a request of their own.
        QTRY_COMPARE(screen->statusButtons().size(), 11);
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("statusScroll"));
        QVERIFY(!scroll->horizontalScrollBar()->isVisible());
        // The whole chip height shows: no bar takes its place.
        QPushButton *last = screen->statusButtons().last();
        QVERIFY(scroll->viewport()->height() >= last->height());
        // Wheeling down over the row brings the last chip into view.
        for (int i = 0; i < 20; ++i) {
            // A delta of -120 is one notch down, so the loop turns the wheel twenty notches. The
            // delta is vertical only, though the chips move sideways: the row has to translate it.
            // sendEvent() delivers at once, so the position can be measured straight after the
            // loop.
            QWheelEvent wheel(QPointF(10, 10), scroll->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(scroll->viewport(), &wheel);
        }
        // The chip's corner is translated into viewport coordinates, and contains() then asks for
        // the whole chip, so one cut off at the right edge fails.
        const QRect lastInView(last->mapTo(scroll->viewport(), QPoint()), last->size());
        QVERIFY(scroll->viewport()->rect().contains(lastInView));
    }

    // Qt Test calls this after a failed test too, so a window left open by a failure does not
    // reach the next test.
    void cleanup() { f.closeWindow(); }

    // The options are answered as Cancelled, Completed, Placed but expected as Placed, Completed,
    // Cancelled: the screen puts them in its own order. The store name is recased word by word, so
    // "demo CAFE" shows as "Demo Cafe".
    void startLoadsNameOptionsAndFirstPage()
    {
        backend->on("GET", "/stores/st-1/", FakeResponse::envelope(200, J(R"({"name": "dORMEK demo CAFE"})"), "ok"));
        backend->on("POST", "/order-status-options/", FakeResponse::envelope(200, J(R"([
            {"status": "order_cancelled", "status_title_for_seller": "Cancelled"},
            {"status": "order_completed", "status_title_for_seller": "Completed"},
            {"status": "order_placed", "status_title_for_seller": "Placed"}])"), "ok"));
        servePages(2, 1);
        open();
        // Compared as text, so the order of the keys counts too. With no filter set, the query is
        // sent as an empty object and not left out.
        QCOMPARE(QString::fromUtf8(jsonBytes(lastOrdersBody())),
                 QStringLiteral(R"({"query":{},"page":1,"page_size":50,"store_id":"st-1","store_access":true})"));
        QCOMPARE(backend->requestsTo("POST", "/order-status-options/").first().json(),
                 J(R"({"store_id": "st-1", "store_access": true})"));
        // Name and options each arrive by their own request, in no fixed order, hence the waits
        // here and on the next line.
        QTRY_COMPARE(screen->bannerTitle(), QStringLiteral("Dormek Demo Cafe"));
        QTRY_COMPARE(buttonLabels(), (QStringList{"All", "Placed", "Completed", "Cancelled"}));
        QVERIFY(screen->statusButtons().first()->isChecked());
        QCOMPARE(screen->orders()->rowCount(), 2);
        QVERIFY(screen->usesGrid());
    }

    // With no store the key "store_id" is still sent, as null. The name and the options are not
    // asked at all: "/stores//" is the path an empty id would have made. The banner then falls
    // back to a general title.
    void withoutStoreNothingButTheList()
    {
        servePages(1, 1);
        open(std::nullopt);
        QVERIFY(lastOrdersBody().contains("store_id"));
        QVERIFY(lastOrdersBody()["store_id"].is_null());
        QCOMPARE(backend->countOf("POST", "/order-status-options/"), 0);
        QCOMPARE(backend->countOf("GET", "/stores//"), 0);
        QCOMPARE(screen->bannerTitle(), QStringLiteral("Store Orders"));
    }

    void filterBodies()
    {
        backend->on("POST", "/order-status-options/", FakeResponse::envelope(200, J(R"([
            {"status": "order_ready", "status_title_for_seller": "Ready"}])"), "ok"));
        servePages(1, 1);
        open();
        QTRY_COMPARE(buttonLabels(), (QStringList{"All", "Ready"}));

        // Button 0 is "All", so button 1 is the single status answered above.
        QTest::mouseClick(screen->statusButtons()[1], Qt::LeftButton);
        waitIdle();
        QCOMPARE(lastOrdersBody()["query"], J(R"({"status": "order_ready"})"));
        // A changed filter starts again from the first page.
        QCOMPARE(lastOrdersBody()["page"], 1);

        // Tapping the chosen status again asks nothing.
        const int asked = backend->countOf("POST", "/orders/");
        QTest::mouseClick(screen->statusButtons()[1], Qt::LeftButton);
        // A request would be on the wire by now.
        spinEventLoop(100);
        QCOMPARE(backend->countOf("POST", "/orders/"), asked);

        // A single day is a valid range, sent with the same start and end date. The status chosen
        // before stays in the query, since the filters add up.
        screen->applyDateRange(OrderRules::DateRange{QDate(2026, 4, 1), QDate(2026, 4, 1)});
        waitIdle();
        QCOMPARE(lastOrdersBody()["query"], J(R"({"status": "order_ready", "start_date": "2026-04-01", "end_date": "2026-04-01"})"));

        // The same range again changes nothing; the search text reaches no request.
        screen->applyDateRange(OrderRules::DateRange{QDate(2026, 4, 1), QDate(2026, 4, 1)});
        // A request would be on the wire by now.
        spinEventLoop(50);
        // The one extra request belongs to the first applyDateRange() call; the repeated range
        // added none.
        QCOMPARE(backend->countOf("POST", "/orders/"), asked + 1);
        screen->toggleSearch();
        screen->findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(QStringLiteral("dosa"));
        screen->submitSearch();
        waitIdle();
        QCOMPARE(lastOrdersBody()["query"], J(R"({"status": "order_ready", "start_date": "2026-04-01", "end_date": "2026-04-01"})"));

        // The date button reads "CLEAR" while a range is set and clears it.
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("dateButton")), Qt::LeftButton);
        // Only the dates leave the query; the status stays until "All" is chosen below.
        waitIdle();
        QCOMPARE(lastOrdersBody()["query"], J(R"({"status": "order_ready"})"));
        QTest::mouseClick(screen->statusButtons()[0], Qt::LeftButton);
        waitIdle();
        QCOMPARE(lastOrdersBody()["query"], Json::object());
    }

    // The text filters the loaded orders by customer name, order number or phone; while the
    // matches do not fill the view the further pages are asked, and none is asked once they do.
    void searchFiltersLoadedOrders_data()
    {
        // The few matches of the first five rows leave the view unfilled, so all three pages are
        // asked. "customer" matches the 40 plain orders of page 1, which fill it, so one page is
        // enough. That row leaves "shown" empty because the test checks the count of 40 instead.
        // The phone row with a blank expects "98765 43210" to find 9876543210.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("pagesAsked");
        QTest::addRow("by name, any case") << "asha" << QStringList{"Asha Rao", "Asha Menon"} << 3;
        QTest::addRow("by order number") << "ord-2001" << QStringList{"Ravi Kumar"} << 3;
        QTest::addRow("by phone") << "9123456780" << QStringList{"Vikram Shah"} << 3;
        QTest::addRow("by phone typed with blanks") << "98765 43210" << QStringList{"Asha Rao"} << 3;
        QTest::addRow("no match") << "zzz" << QStringList{} << 3;
        QTest::addRow("matches fill the view") << "customer" << QStringList{} << 1;
    }

    void searchFiltersLoadedOrders()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(int, pagesAsked);
        // Pages 1 and 2 announce a further page and page 3 ends the list, so three requests are
        // the most a search can cause.
        backend->onHandler("POST", "/orders/", [](const RecordedRequest &r) {
            const int number = int(jsonInt(r.json(), "page", 1));
            return page(searchPage(number), number < 3);
        });
        open(QStringLiteral("st-1"), QSize(500, 700));
        // A full first page asks for nothing more by itself.
        QCOMPARE(backend->countOf("POST", "/orders/"), 1);
        // Kept from before any text is typed, as the measure for the later bodies.
        const Json firstBody = backend->requestsTo("POST", "/orders/").first().json();
        screen->toggleSearch();
        screen->findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(text);
        // For this row the count awaited below is already 1, so that wait would pass without
        // proving anything. The loader has to show that no request was started.
        if (pagesAsked == 1)
            // Asking would have begun at once.
            QVERIFY(!screen->loader()->isLoading());
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), pagesAsked);
        waitIdle();
        // Still true when only page 1 was read, false once page 3 has said there is no more.
        QCOMPARE(screen->loader()->hasNext(), pagesAsked < 3);
        QStringList names;
        for (int row = 0; row < screen->matches()->rowCount(); ++row)
            names << screen->matches()->index(row, 0).data().toString();
        if (text == QLatin1String("customer"))
            QCOMPARE(names.size(), 40);
        else
            QCOMPARE(names, shown);
        // The text reaches no request: further pages carry the first page's body but for "page".
        for (const RecordedRequest &r : backend->requestsTo("POST", "/orders/")) {
            // Setting the page back to 1 in a copy removes the one permitted difference, so any
            // other change, such as the search text slipping in, shows up in the bytes.
            Json body = r.json();
            body["page"] = 1;
            QCOMPARE(jsonBytes(body), jsonBytes(firstBody));
        }
        QCOMPARE(screen->showsEmptyState(), names.isEmpty());
        auto *noMatch = screen->findChild<QWidget *>(QStringLiteral("noMatchState"));
        QCOMPARE(noMatch->isVisible(), names.isEmpty());
        if (names.isEmpty())
            QCOMPARE(noMatch->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("No matching orders"));
        // Closing the search shows every loaded order again.
        screen->toggleSearch();
        waitIdle();
        QVERIFY(!screen->showsEmptyState());
        // This means 42 rows when only page 1 was loaded and 44 after all three: the pages fetched
        // for the search stay in the list.
        QCOMPARE(screen->matches()->rowCount(), screen->orders()->rowCount());
    }

    // While a further page is on its way, no match is not yet said: the list stays, so the scroll
    // rule keeps asking; a failed further page ends the asking and no match is said.
    void noMatchWaitsForThePagesOnTheirWay()
    {
        // has_next is true on every good page, so only the failure of page 3 can end the asking.
        backend->onHandler("POST", "/orders/", [](const RecordedRequest &r) {
            const int number = int(jsonInt(r.json(), "page", 1));
            return number == 3 ? FakeResponse::json(500, Json::object()) : page(searchPage(number), true);
        });
        open(QStringLiteral("st-1"), QSize(500, 700));
        // Set after open(), so the first page has already been answered and only the further pages
        // are kept back.
        backend->hold("POST", "/orders/");
        screen->toggleSearch();
        screen->findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(QStringLiteral("zzz"));
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 1);
        QVERIFY(!screen->showsEmptyState());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("loadingMoreSpinner"))->isVisible());
        QVERIFY(backend->release("POST", "/orders/"));
        // Page 2 has no match for "zzz" either, so releasing it leads to page 3 without any
        // scrolling.
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 3);
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 1);
        QVERIFY(!screen->showsEmptyState());
        QVERIFY(backend->release("POST", "/orders/"));
        waitIdle();
        // The count stays at 3: a failed further page is not asked again by itself, though
        // has_next was true.
        QCOMPARE(backend->countOf("POST", "/orders/"), 3);
        QVERIFY(screen->loader()->error());
        QVERIFY(screen->showsEmptyState());
        // errorText() is for a failed first page. The failure of a further page is found on the
        // loader, and the loaded orders stay usable.
        QVERIFY(screen->errorText().isEmpty());
    }

    void pullAtTheTopReloads()
    {
        servePages(1, 1);
        open();
        for (int i = 0; i < 2; ++i) {
            // A positive delta turns the wheel up. The single order leaves the list at its top,
            // where two such notches must give one reload, taking the count from 1 to 2.
            QWheelEvent wheel(QPointF(50, 50), screen->view()->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(screen->view()->viewport(), &wheel);
        }
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 2);
        waitIdle();
    }

    // A screen reader reads the order cards while they are reloaded, filtered and searched.
    void aScreenReaderReadsTheOrders()
    {
        // Must live until the end of the test, since the number of events it has read is checked
        // last.
        ScreenReaderProbe reader;
        backend->on("POST", "/order-status-options/", FakeResponse::envelope(200, J(R"([
            {"status": "order_ready", "status_title_for_seller": "Ready"}])"), "ok"));
        servePages(6, 2);
        open(QStringLiteral("st-1"), QSize(500, 700));
        VERIFY_ACCESSIBLE_TREE(f.window, "first page");
        QTRY_COMPARE(screen->statusButtons().size(), 2);
        QTest::mouseClick(screen->statusButtons()[1], Qt::LeftButton);
        // No wait comes before this walk, so the tree is read while the filter's answer may still
        // be out and the cards are about to change. The walks labelled "reloading" and "searching"
        // work the same way.
        VERIFY_ACCESSIBLE_TREE(f.window, "while the filter loads");
        waitIdle();
        VERIFY_ACCESSIBLE_TREE(f.window, "filtered");
        EventBus::instance().fire(OrderPlacedEvent{});
        VERIFY_ACCESSIBLE_TREE(f.window, "reloading");
        waitIdle();
        VERIFY_ACCESSIBLE_TREE(f.window, "reloaded");
        screen->toggleSearch();
        screen->findChild<QLineEdit *>(QStringLiteral("searchField"))->setText(QStringLiteral("zzz"));
        screen->submitSearch();
        VERIFY_ACCESSIBLE_TREE(f.window, "searching");
        waitIdle();
        VERIFY_ACCESSIBLE_TREE(f.window, "nothing found");
        // Shows that the reader really received events; otherwise the walks would say nothing
        // about following changes.
        QVERIFY(reader.eventsRead() > 0);
    }

    void orderEventsReloadKeepingFilters()
    {
        servePages(1, 1);
        open();
        // The date range is applied without waiting for the status to load, so the two loads can
        // overlap; the later one carries both filters.
        screen->selectStatus(QStringLiteral("order_placed"));
        screen->applyDateRange(OrderRules::DateRange{QDate(2026, 3, 1), QDate(2026, 3, 31)});
        waitIdle();
        // Sets the counts back to zero, so the 1 and 2 below stand for one reload per event.
        backend->clearRequests();
        EventBus::instance().fire(OrderPlacedEvent{});
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 1);
        waitIdle();
        QCOMPARE(lastOrdersBody()["query"], J(R"({"status": "order_placed", "start_date": "2026-03-01", "end_date": "2026-03-31"})"));
        QCOMPARE(lastOrdersBody()["page"], 1);
        EventBus::instance().fire(OrderStatusUpdatedEvent{});
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 2);
        waitIdle();
    }

    void shortPagesChainUntilTheBackEndHasNoMore()
    {
        // One order does not fill a view this tall, so each answer leads to the next page until
        // page 3 has has_next false.
        servePages(1, 3);
        open(QStringLiteral("st-1"), QSize(500, 1000));
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 3);
        waitIdle();
        // The last page said there is no more: no fourth page follows.
        spinEventLoop(100);
        QCOMPARE(backend->countOf("POST", "/orders/"), 3);
        QCOMPARE(screen->orders()->rowCount(), 3);
        // Nothing can be scrolled, so it was the unfilled view and not a scroll that asked for
        // pages 2 and 3.
        QCOMPARE(screen->view()->verticalScrollBar()->maximum(), 0);
        QVERIFY(!screen->usesGrid());
        QList<int> pages;
        for (const RecordedRequest &r : backend->requestsTo("POST", "/orders/"))
            pages << int(jsonInt(r.json(), "page"));
        QCOMPARE(pages, (QList<int>{1, 2, 3}));
    }

    void furtherPageNearTheEnd()
    {
        servePages(50, 5);
        open(QStringLiteral("st-1"), QSize(500, 700));
        // A full first page asks for no further page by itself.
        spinEventLoop(100);
        QCOMPARE(backend->countOf("POST", "/orders/"), 1);
        QScrollBar *bar = screen->view()->verticalScrollBar();
        // The range is 0 until the cards are laid out. It must exceed the load distance, or the
        // positions computed below would be clamped to the top.
        QTRY_VERIFY(bar->maximum() > kLoadMoreDistance);
        // Leaves one step more than kLoadMoreDistance to the end. The next move leaves exactly
        // that distance, which counts as near enough, so the limit itself is included.
        bar->setValue(bar->maximum() - kLoadMoreDistance - 1);
        // Not yet near enough the end: no further page follows.
        spinEventLoop(100);
        QCOMPARE(backend->countOf("POST", "/orders/"), 1);
        bar->setValue(bar->maximum() - kLoadMoreDistance);
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 2);
        waitIdle();
        QCOMPARE(lastOrdersBody()["page"], 2);
        QCOMPARE(screen->orders()->rowCount(), 100);
    }

    void firstPageFailures_data()
    {
        // The status inside the body and the HTTP status are separate ways to fail, and the text
        // tells them apart: "code 500" for the first, "HTTP 500" for the second. A message from
        // the server replaces the general wording.
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<int>("envelopeStatus");
        QTest::addColumn<QString>("text");
        QTest::addRow("refused without a reason") << 200 << 500 << "Failed to load orders: The server refused (code 500).";
        QTest::addRow("refused with a reason") << 200 << 403 << "Failed to load orders: Not your store";
        QTest::addRow("server error") << 500 << 500 << "Failed to load orders: The server refused (HTTP 500).";
    }

    void firstPageFailures()
    {
        QFETCH(int, httpStatus);
        QFETCH(int, envelopeStatus);
        QFETCH(QString, text);
        // The refused answer still carries two orders, so the check for 0 rows proves that the
        // records of a failed answer are ignored.
        Json answer = Json{{"status", envelopeStatus}, {"response", orders(2, 1)}};
        if (envelopeStatus == 403)
            answer["message"] = "Not your store";
        backend->on("POST", "/orders/", FakeResponse::json(httpStatus, answer));
        open();
        QTRY_COMPARE(screen->errorText(), text);
        QCOMPARE(screen->orders()->rowCount(), 0);
        // Retry loads again and a success clears the failure.
        servePages(2, 1);
        auto *retry = screen->findChild<QPushButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        // The button appears together with the failure, so the helper is used in place of a plain
        // click.
        clickWhenPlaced(retry);
        QTRY_COMPARE(screen->orders()->rowCount(), 2);
        QVERIFY(screen->errorText().isEmpty());
    }

    // A page answered with envelope 201 is read like 200.
    void createdPageIsRead()
    {
        // This answer has neither a message nor pagination, and its orders must be listed all the
        // same.
        backend->on("POST", "/orders/", FakeResponse::json(200, Json{{"status", 201}, {"response", orders(2, 1)}}));
        open();
        QCOMPARE(screen->orders()->rowCount(), 2);
        QVERIFY(screen->errorText().isEmpty());
    }

    // The orders on show own their filters: a status or period whose reload fails leaves them under the
    // failure, and scrolling to their end asks their next page with their own filters. Retry asks the new
    // filters again, and their further pages carry them.
    void failedFilterKeepsTheOrdersAndTheirQuery_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<Json>("query");
        QTest::newRow("status") << QStringLiteral("status") << J(R"({"status": "order_placed"})");
        QTest::newRow("period") << QStringLiteral("period") << J(R"({"start_date": "2026-03-01", "end_date": "2026-03-31"})");
    }
    void failedFilterKeepsTheOrdersAndTheirQuery()
    {
        QFETCH(QString, change);
        QFETCH(Json, query);
        // Shared with the handler, which keeps its own copy of the pointer, so flipping the value
        // here changes the answers of requests sent later.
        auto refuse = std::make_shared<bool>(false);
        backend->onHandler("POST", "/orders/", [refuse](const RecordedRequest &r) {
            if (*refuse)
                return FakeResponse::json(500, Json::object());
            const int number = int(jsonInt(r.json(), "page", 1));
            return page(orders(50, number), number < 5);
        });
        open(QStringLiteral("st-1"), QSize(500, 700));
        QCOMPARE(screen->orders()->rowCount(), 50);
        QCOMPARE(lastOrdersBody()["query"], Json::object());

        *refuse = true;
        if (change == QStringLiteral("status"))
            screen->selectStatus(QStringLiteral("order_placed"));
        else
            screen->applyDateRange(OrderRules::DateRange{QDate(2026, 3, 1), QDate(2026, 3, 31)});
        // Stale means that the reload failed while the older orders stay on show. The request
        // carried the new query, yet the 50 rows are still those of the empty query.
        QTRY_VERIFY(screen->loadState()->isStale());
        QCOMPARE(lastOrdersBody()["query"], query);
        QCOMPARE(screen->orders()->rowCount(), 50);

        *refuse = false;
        QScrollBar *bar = screen->view()->verticalScrollBar();
        // Reaching the end asks for page 2 of the orders on show, so the body has their empty
        // query and not the failed one.
        bar->setValue(bar->maximum());
        QTRY_COMPARE(screen->orders()->rowCount(), 100);
        QCOMPARE(lastOrdersBody()["page"], 2);
        QCOMPARE(lastOrdersBody()["query"], Json::object());

        // The new first page lands where the list was scrolled to, its end in view: its next page follows
        // without a scroll, under its own filters.
        clickWhenPlaced(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        // The five requests are the first load, the refused filter, page 2 of the old orders, the
        // retry, and page 2 under the new filter.
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 5);
        waitIdle();
        QVERIFY(!screen->loadState()->hasFailed());
        const QList<RecordedRequest> sent = backend->requestsTo("POST", "/orders/");
        // Indexes count from 0, so 3 is the retry and 4 the page that follows it.
        QCOMPARE(sent[3].json()["page"], 1);
        QCOMPARE(sent[3].json()["query"], query);
        QCOMPARE(sent[4].json()["page"], 2);
        QCOMPARE(sent[4].json()["query"], query);
        // The retry replaced the 100 old orders and its next page added 50 to the new 50; adding
        // to the old ones would have given 200.
        QCOMPARE(screen->orders()->rowCount(), 100);
    }

    void failedFurtherPageIsAskedAgain()
    {
        servePages(50, 3);
        open(QStringLiteral("st-1"), QSize(500, 700));
        // Replaces the handler after page 1 has loaded, so only the further page meets the
        // failure.
        backend->onHandler("POST", "/orders/", [](const RecordedRequest &r) {
            return jsonInt(r.json(), "page") == 2 ? FakeResponse::json(500, Json::object()) : page(orders(50, 1), true);
        });
        QScrollBar *bar = screen->view()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 2);
        // Told as every list tells a further page's failure, the orders staying.
        waitIdle();
        QCOMPARE(snackText(f.host), QStringLiteral("Failed to load orders: The server refused (HTTP 500)."));
        QCOMPARE(screen->orders()->rowCount(), 50);
        QVERIFY(screen->errorText().isEmpty());
        // The failure does not use up the page: it must remain available for the next scroll to
        // the end.
        QVERIFY(screen->loader()->hasNext());
        servePages(50, 3);
        // A scroll bar set to the value it already has reports no change, so it is moved to the
        // top first to make the return to the end a new scroll.
        bar->setValue(0);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 3);
        waitIdle();
        // Page 2 is asked again, not page 3, so no orders are skipped.
        QCOMPARE(lastOrdersBody()["page"], 2);
        QCOMPARE(screen->orders()->rowCount(), 100);
    }

    // Whichever answer comes first, the orders' own statuses are offered when the back-end gives none.
    void optionsFromOrdersWhenTheBackEndGivesNone_data()
    {
        QTest::addColumn<bool>("ordersFirst");
        QTest::newRow("options fail first") << false;
        QTest::newRow("orders come first") << true;
    }
    void optionsFromOrdersWhenTheBackEndGivesNone()
    {
        QFETCH(bool, ordersFirst);
        // The options request fails in both rows; the rows differ only in whether that failure
        // arrives before or after the orders.
        backend->on("POST", "/order-status-options/", FakeResponse::envelope(500, nullptr, "down"));
        // Order "b" has no status and adds no button, "c" repeats a status and the first title
        // "Ready" is kept, and "d" has no title, so its raw status is shown. The buttons do not
        // follow the order of the records: "order_placed" comes before "Ready".
        backend->on("POST", "/orders/", page(J(R"([
            {"id": "a", "status": "order_ready", "order_status_title": "Ready"},
            {"id": "b"},
            {"id": "c", "status": "order_ready", "order_status_title": "Ready again"},
            {"id": "d", "status": "order_placed"}])"), false));
        if (ordersFirst)
            backend->hold("POST", "/order-status-options/");
        open();
        if (ordersFirst) {
            // The options are still held back here, so these buttons can only come from the
            // orders. The late failure must then leave them as they are.
            QTRY_COMPARE(buttonLabels(), (QStringList{"All", "order_placed", "Ready"}));
            QVERIFY(backend->release("POST", "/order-status-options/"));
        }
        QTRY_VERIFY(screen->statusOptionsLoad()->hasFailed());
        QTRY_COMPARE(buttonLabels(), (QStringList{"All", "order_placed", "Ready"}));
    }

    void cardOpensTheDetail()
    {
        // Filled by the registered factory, which hands back a bare widget in place of the detail
        // screen; the test needs only the arguments it was given.
        ScreenArgs opened;
        ScreenRegistry::instance().registerScreen(ScreenNames::OrderDetails, QStringLiteral("Order Details"),
                                                  [&opened](const ScreenArgs &a) {
                                                      opened = a;
                                                      return new QWidget;
                                                  });
        // The first order has no store of its own, so the detail gets the screen's "st-1". The
        // second names "st-7", which takes precedence.
        backend->on("POST", "/orders/", page(J(R"([{"id": "o-9", "user_name": "Asha"}, {"id": "o-8", "store_id": "st-7"}])"), false));
        open();
        QListView *view = screen->view();
        // An item has no valid rectangle before the list is laid out, and the click position is
        // computed from it.
        QTRY_VERIFY(view->visualRect(view->model()->index(0, 0)).isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
        QTRY_COMPARE(opened.orderId.value_or(QString()), QStringLiteral("o-9"));
        QCOMPARE(opened.storeId.value_or(QString()), QStringLiteral("st-1"));
        // The detail covers the list, so it is taken off before the second card is clicked.
        f.navigator->pop();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
        QTRY_COMPARE(opened.orderId.value_or(QString()), QStringLiteral("o-8"));
        QCOMPARE(opened.storeId.value_or(QString()), QStringLiteral("st-7"));
    }

    void menuButtonOpensTheGivenMenuOrItsOwn()
    {
        servePages(1, 1);
        int asked = 0;
        // With a callback given, the button only calls it and no drawer is created.
        open(QStringLiteral("st-1"), QSize(1000, 800), [&asked] { ++asked; });
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("menuButton")), Qt::LeftButton);
        QCOMPARE(asked, 1);
        QVERIFY(!f.window->findChild<StoreMainDrawer *>());
        f.closeWindow();
        // An empty callback makes the screen open its own menu. Without a store, that menu gets an
        // empty id and the name "Store".
        open(std::nullopt, QSize(1000, 800), {});
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("menuButton")), Qt::LeftButton);
        QTRY_VERIFY(f.window->findChild<StoreMainDrawer *>());
        StoreMainDrawer *menu = f.window->findChild<StoreMainDrawer *>();
        QCOMPARE(menu->storeId(), QString());
        QCOMPARE(menu->storeName(), QStringLiteral("Store"));
    }

    // A first page asked before a newer one and answered after it is dropped: the latest filter's
    // orders show.
    void latestFirstPageWins()
    {
        servePages(1, 1);
        open();
        // The two answers differ in size, 3 orders with a status in the query and 2 without, so
        // the row count tells which one was applied.
        backend->onHandler("POST", "/orders/", [](const RecordedRequest &r) {
            return r.json()["query"].contains("status") ? page(orders(3, 1, "order_ready"), false)
                                                        : page(orders(2, 1, "order_placed"), false);
        });
        // Keeps both first pages unanswered at the same time, so the test decides which arrives
        // first.
        backend->hold("POST", "/orders/");
        AnswersTaken taken(QStringLiteral("/orders/"));
        screen->selectStatus(QStringLiteral("order_ready"));
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 1);
        screen->selectStatus(std::nullopt);
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 2);
        // The newer request, without a status, is answered first and its 2 orders are shown.
        QVERIFY(backend->release("POST", "/orders/", FakeBackend::Which::Newest));
        QTRY_COMPARE(taken.count(), 1);
        waitIdle();
        QCOMPARE(screen->orders()->rowCount(), 2);
        QVERIFY(backend->release("POST", "/orders/"));
        // Waits until the older answer has really been taken. Without this, the row count below
        // could pass before the late answer had a chance to replace the orders.
        QTRY_COMPARE(taken.count(), 2);
        QCOMPARE(screen->orders()->rowCount(), 2);
        QCOMPARE(jsonString(screen->orders()->record(0), "status"), QStringLiteral("order_placed"));
        QVERIFY(screen->errorText().isEmpty());
    }

    void cardHeights()
    {
        // A list card grows with its products up to three and the "+ N more" line.
        QVERIFY(OrderCardDelegate::listCardHeight(3, true) > OrderCardDelegate::listCardHeight(3, false));
        QVERIFY(OrderCardDelegate::listCardHeight(1, false) > OrderCardDelegate::listCardHeight(0, false));
        // Five products give three lines and the "more" line, hence height (3, true); the order
        // without products takes (0, false). The width of 500 used below gives list cards, not the
        // grid.
        backend->on("POST", "/orders/", page(J(R"([{"id": "a", "product_names": "A, B, C, D, E"}, {"id": "b"}])"), false));
        open(QStringLiteral("st-1"), QSize(500, 800));
        QListView *view = screen->view();
        QTRY_VERIFY(view->visualRect(view->model()->index(1, 0)).isValid());
        QCOMPARE(view->visualRect(view->model()->index(0, 0)).height(), OrderCardDelegate::listCardHeight(3, true));
        QCOMPARE(view->visualRect(view->model()->index(1, 0)).height(), OrderCardDelegate::listCardHeight(0, false));
        QCOMPARE(screen->orders()->data(screen->orders()->index(0), Qt::AccessibleTextRole).toString().left(30),
                 QStringLiteral("Guest Customer, No Address, UN"));
    }
};

DORMEK_TEST_MAIN(TestOrdersListScreen)
} // namespace test_orders_list_screen

#include "test_orders_list_screen.moc"
