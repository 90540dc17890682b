/*
 * Drives a real StoreSelectionScreen in a test window against a fake HTTP back-end and checks what
 * it shows, what it stores and where it navigates. A test registers the answer to POST
 * /user-stores/, calls open() to push the screen, and waits with the QTRY macros until bodyState()
 * reports the expected state, because loading runs through the event loop. Cards are painted by
 * one view instead of being widgets, so the helpers read them through the view's model and click
 * them by their rectangles. One back-end serves the whole run, while init() and cleanup() give
 * each data row a new window. Slots ending in _data fill the table whose rows the slot of the same
 * name runs through.
 */
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/session_sign_out.h"
#include "stores/store_card_view.h"
#include "stores/store_list_model.h"
#include "stores/store_selection_screen.h"
#include "support/accessibility/accessible_walk.h"
#include "support/fake_backend.h"
#include "support/refused_reads.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>
#include <ctime>

namespace test_store_selection_screen {

namespace {
// Takes the parsed value without checking that parsing succeeded, so pass it only well-formed
// JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The records differ in shape on purpose: st-2 uses store_id and store_name and has an empty area,
// st-3 has no area at all, and st-4 has no city and an area that starts with a blank. The search
// rows depend on these details: every name contains the letter "o", and only st-4 matches " old".
// Changing a text here can change the expected results of several tests.
const char *const kStores = R"([
  {"id": "st-1", "name": "Dormek Demo Cafe", "area": "Indiranagar", "city": "Bengaluru", "role_name": "admin"},
  {"store_id": "st-2", "store_name": "Harbour Mart", "area": "", "city": "Kochi", "role_name": "manager"},
  {"id": "st-3", "name": "Spice Route", "city": "Mumbai", "store_category_name": "Restaurant"},
  {"id": "st-4", "name": "Corner Shop", "area": " Old Town"}
])";

// Gives null while the current page is of another type, such as the store screen itself. Tests
// waiting for navigation therefore check the pointer first and read the screen name or arguments
// only after that.
PlaceholderScreen *currentPlaceholder(Navigator *navigator)
{
    return qobject_cast<PlaceholderScreen *>(navigator->currentPage());
}

// The titles of the cards the view shows, in their order.
QStringList visibleCardNames(StoreSelectionScreen *screen)
{
    // Read from the model the view uses, so a search that hides records shortens this list too.
    QStringList names;
    const QAbstractItemModel *model = screen->storeView()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// The row counts the cards shown now, so the same number can mean another store after a search.
// The index is looked up anew at each call because filtering and refreshing change the rows.
QModelIndex card(StoreSelectionScreen *screen, int row) { return screen->storeView()->model()->index(row, 0); }

void clickCard(StoreSelectionScreen *screen, int row)
{
    // The click goes to the viewport because a scroll area receives its mouse events there, and
    // visualRect() is in viewport coordinates. The card must be scrolled into view first,
    // otherwise its centre lies outside the visible area.
    StoreCardView *view = screen->storeView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(card(screen, row)).center());
}

Json manyStores(int count)
{
    // Areas repeat every 40 records and cities alternate, so the number of search hits can be
    // worked out. Record 41, for example, is st-41, "Outlet 41", "Ward 1", "Pune". The word "Ward"
    // occurs in the area alone, so a search for it cannot match by name or city.
    Json stores = Json::array();
    for (int n = 0; n < count; ++n)
        stores.push_back(Json{{"id", toStd(QStringLiteral("st-%1").arg(n))},
                              {"name", toStd(QStringLiteral("Outlet %1").arg(n))},
                              {"area", toStd(QStringLiteral("Ward %1").arg(n % 40))},
                              {"city", n % 2 ? "Pune" : "Goa"}});
    return stores;
}

} // namespace

// The window and navigator come from ScreenFixture. The back-end pointer is set once in
// initTestCase() and shared by all tests, so request counts and registered answers carry over
// unless init() resets them.
class TestStoreSelectionScreen : public QObject, private ScreenFixture
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    StoreSelectionScreen *open(int width = 1000)
    {
        // The window gets its size before the push, so the screen is laid out at the wanted width
        // from the start. Tests that replace the screen with another do not touch the returned
        // pointer afterwards.
        window->resize(width, 800);
        auto *screen = new StoreSelectionScreen;
        (void)navigator->push(screen);
        return screen;
    }

    // The body's visible state: "loading", "error", "empty" or "list".
    static QString bodyState(StoreSelectionScreen *screen)
    {
        // The order matters: the error and loading panels are looked at before the stack, whose
        // index means something only when neither panel is visible. Index 0 is the empty page and
        // any other index counts as the list. isVisible() is false while the window is hidden, so
        // this works only after showWindow(). The error strip above a kept list is not looked at
        // here, so that state still reads as "list".
        if (screen->findChild<QWidget *>(QStringLiteral("errorPanel"))->isVisible())
            return QStringLiteral("error");
        if (screen->findChild<QWidget *>(QStringLiteral("loadingPanel"))->isVisible())
            return QStringLiteral("loading");
        auto *body = screen->findChild<QStackedWidget *>(QStringLiteral("storeBody"));
        return body->currentIndex() == 0 ? QStringLiteral("empty") : QStringLiteral("list");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check here makes Qt Test skip the test functions, so the others can use the
        // pointer without testing it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        // The reset comes before any screen is opened: tests count requests from zero, and a store
        // remembered by an earlier test would make the next screen pass straight through to the
        // dashboard.
        resetForNextTest(*backend);
        openWindow(QSize(1000, 800));
        showWindow();
    }

    void cleanup() { closeWindow(); }

    void passesThroughWithRememberedStore_data()
    {
        // Both keys have to be stored for the screen to be skipped. It is their presence that
        // decides, not their content, which is why the row with an empty id still passes through.
        QTest::addColumn<bool>("storeIdStored");
        QTest::addColumn<bool>("storeNameStored");
        QTest::addColumn<QString>("storeId");
        QTest::addColumn<bool>("passesThrough");
        QTest::newRow("both") << true << true << "st-9" << true;
        QTest::newRow("both, empty id") << true << true << "" << true;
        QTest::newRow("only id") << true << false << "st-9" << false;
        QTest::newRow("only name") << false << true << "st-9" << false;
    }

    void passesThroughWithRememberedStore()
    {
        QFETCH(bool, storeIdStored);
        QFETCH(bool, storeNameStored);
        QFETCH(QString, storeId);
        QFETCH(bool, passesThrough);
        // Registered for the pass-through rows too, although they expect no request at all.
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        if (storeIdStored)
            Preferences::setString(QStringLiteral("selected_store_id"), storeId);
        if (storeNameStored)
            Preferences::setString(QStringLiteral("selected_store_name"), QStringLiteral("Kept Store"));
        (void)navigator->push(new PlaceholderScreen(QStringLiteral("Below"), QStringLiteral("Below"), {}));
        auto *screen = open();
        // Checked without waiting: right after the push the screen shows its loading state whether
        // or not a store is remembered, so the list does not flash up before the dashboard.
        QCOMPARE(bodyState(screen), QStringLiteral("loading"));

        if (passesThrough) {
            QTRY_VERIFY(currentPlaceholder(navigator)
                        && currentPlaceholder(navigator)->screenName() == "StoreOwnerDashboardScreen");
            const ScreenArgs &args = currentPlaceholder(navigator)->args();
            // The fallback "unset" tells a missing argument from an empty id, which one of the
            // rows really stores.
            QCOMPARE(args.storeId.value_or("unset"), storeId);
            QCOMPARE(args.storeName.value_or("unset"), QStringLiteral("Kept Store"));
            // Replaced: the route below stays.
            QCOMPARE(navigator->depth(), 2);
            // Gives a late request time to arrive before the count is checked. Without the wait,
            // the zero could merely mean that the request had not been sent yet.
            spinEventLoop(50);
            QCOMPARE(backend->requests().size(), 0);
        } else {
            QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
            QCOMPARE(backend->countOf("POST", "/user-stores/"), 1);
            const RecordedRequest request = backend->requestsTo("POST", "/user-stores/").first();
            QVERIFY(request.body.isEmpty());
            QCOMPARE(navigator->currentPage(), screen);
        }
    }

    void fetchOutcomes_data()
    {
        // The cards column is the number expected after the first answer. An empty list is a valid
        // answer and gives the empty state, while an answer whose "response" is missing, null or
        // not a list gives the error state.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("cards");
        QTest::newRow("list") << FakeResponse::envelope(200, J(kStores)) << "list" << 4;
        QTest::newRow("empty list") << FakeResponse::envelope(200, Json::array()) << "empty" << 0;
        // A map where the list belongs could not be read: a failure with Retry, never "no stores".
        QTest::newRow("response is a map") << FakeResponse::envelope(200, J(R"({"id": "x"})")) << "error" << 0;
        // HTTP and envelope 201 succeed as 200 does, as for every answer.
        QTest::newRow("envelope 201") << FakeResponse::envelope(201, J(kStores)) << "list" << 4;
        QTest::newRow("no response") << FakeResponse::json(200, J(R"({"status": 200})")) << "error" << 0;
        QTest::newRow("null response") << FakeResponse::json(200, J(R"({"status": 200, "response": null})")) << "error"
                                       << 0;
        // Covers two things at once: HTTP 201 counts as success, and the empty list inside it
        // leads to the empty state instead of an error.
        QTest::newRow("http 201") << FakeResponse::json(201, J(R"({"status": 200, "response": []})")) << "empty" << 0;
        QTest::newRow("empty body") << FakeResponse::text(200, "") << "error" << 0;
        QTest::newRow("server error") << FakeResponse::json(500, J(R"({"detail": "boom"})")) << "error" << 0;
    }

    void fetchOutcomes()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, state);
        QFETCH(int, cards);
        backend->on("POST", "/user-stores/", answer);
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), state);
        QCOMPARE(visibleCardNames(screen).size(), cards);
        const RecordedRequest request = backend->requestsTo("POST", "/user-stores/").first();
        QCOMPARE(request.path, QStringLiteral("/user-stores/"));
        if (state == "error") {
            auto *panel = screen->findChild<QWidget *>(QStringLiteral("errorPanel"));
            const QString said = panel->findChild<QLabel *>(QStringLiteral("errorText"))->text();
            QVERIFY2(said.startsWith(QStringLiteral("Unable to load stores\n")), qPrintable(said));
            QVERIFY2(machineryIn({said}).isEmpty(), qPrintable(said));
            // Retry fetches again; this time the list arrives.
            backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
            auto *retry = panel->findChild<QPushButton *>(QStringLiteral("retryButton"));
            QCOMPARE(retry->text(), QStringLiteral("Retry"));
            clickWhenPlaced(retry);
            QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
            // One request from opening the screen and one from Retry, so a single click sends
            // exactly one more.
            QCOMPARE(backend->countOf("POST", "/user-stores/"), 2);
            QCOMPARE(visibleCardNames(screen).size(), 4);
        }
        if (state == "empty")
            QVERIFY(screen->findChild<QLabel *>(QStringLiteral("noStoresText"))->isVisible());
        // The header stands in every state.
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("logoutButton"))->isVisible());
        QVERIFY(screen->findChild<QToolButton *>(QStringLiteral("newStoreButton"))->isVisible());
        QVERIFY(screen->searchField()->isVisible());
    }

    // Until the list answers, the spinner stands in the body's place, never "No stores found".
    void unansweredLoadShowsLoading()
    {
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        // Held before the screen opens, so the answer cannot slip through. Waiting for the held
        // count below proves that the request is really outstanding when the loading state is
        // checked, and releasing it lets the same load finish.
        backend->hold("POST", "/user-stores/");
        auto *screen = open();
        QTRY_COMPARE(backend->heldCount("POST", "/user-stores/"), 1);
        QCOMPARE(bodyState(screen), QStringLiteral("loading"));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("noStoresText"))->isVisible());
        backend->releaseAll("POST", "/user-stores/");
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
    }

    void failedRefreshKeepsTheList()
    {
        // The answers are used in order: the first load gets the list and the refresh gets the
        // HTTP 500.
        backend->onSequence("POST", "/user-stores/",
                            {FakeResponse::envelope(200, J(kStores)), FakeResponse::json(500, J("{}"))});
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        screen->refresh();
        // Waits on the error text because the body state is "list" both before and after the
        // failure and so cannot show that the refresh has ended.
        QTRY_VERIFY(!screen->errorText().isEmpty());
        QCOMPARE(screen->errorText(), QStringLiteral("Unable to load stores\nThe server refused (HTTP 500)."));
        // What was shown stays, with the failure and Retry above it.
        QCOMPARE(bodyState(screen), QStringLiteral("list"));
        QCOMPARE(visibleCardNames(screen).size(), 4);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible());
    }

    void refusalShowsTheBackEndsReason_data()
    {
        // The text is a fixed first line followed by the reason on a second line. A refusal shows
        // the back-end's message if there is one and otherwise its envelope code. An accepted
        // answer without a list is reported as unreadable, and its "ok" message is not shown.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a message") << FakeResponse::envelope(403, J("[]"), "Account suspended")
                                        << "Unable to load stores\nAccount suspended";
        QTest::newRow("without a message") << FakeResponse::envelope(403, J("[]"))
                                           << "Unable to load stores\nThe server refused (code 403).";
        // The back-end's words belong to a refusal only.
        QTest::newRow("accepted, no list") << FakeResponse::json(200, J(R"({"status": 200, "message": "ok"})"))
                                           << "Unable to load stores\nThe answer could not be read.";
    }

    void refusalShowsTheBackEndsReason()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        backend->on("POST", "/user-stores/", answer);
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("error"));
        QCOMPARE(screen->errorText(), text);
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("errorPanel"));
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("errorText"))->text(), text);
        QCOMPARE(visibleCardNames(screen).size(), 0);
    }

    void pullingDownAtTheTopRefreshes()
    {
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        QWidget *viewport = screen->findChild<QAbstractScrollArea *>(QStringLiteral("storeList"))->viewport();
        // Sends one upward notch, an angle delta of 120, straight to the viewport. The list
        // already stands at its top, so there is nothing left to scroll and the notch can only
        // count towards a refresh.
        auto wheelUp = [viewport]() {
            QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        };
        // The first notch alone must not reload. The short wait gives an unwanted request time to
        // show up in the count, and only the second notch brings the count to 2.
        wheelUp();
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", "/user-stores/"), 1);
        wheelUp();
        QTRY_COMPARE(backend->countOf("POST", "/user-stores/"), 2);
        // The back-end counts a request before the screen has handled the answer, so the cards are
        // read only once loading has ended.
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(visibleCardNames(screen).size(), 4);
    }

    void searchFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("by name, any case") << "CAFE" << QStringList{"Dormek Demo Cafe"};
        QTest::newRow("by store_name") << "harbour" << QStringList{"Harbour Mart"};
        QTest::newRow("by city") << "mumbai" << QStringList{"Spice Route"};
        QTest::newRow("by area") << "indira" << QStringList{"Dormek Demo Cafe"};
        QTest::newRow("shared letters") << "o" << QStringList{"Dormek Demo Cafe", "Harbour Mart", "Spice Route", "Corner Shop"};
        // The blank is part of the query. It matches because the area of st-4 is " Old Town", with
        // its leading blank kept. The " dormek" row shows the other side: no field has a blank
        // before that word, so nothing is found.
        QTest::newRow("leading blank not trimmed") << " old" << QStringList{"Corner Shop"};
        QTest::newRow("no match") << "zzz" << QStringList{};
        QTest::newRow("blank before a name's start") << " dormek" << QStringList{};
    }

    void searchFilters()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        screen->searchField()->setText(query);
        // Compared without waiting, so the filter must have been applied by the time setText()
        // returns. Adding a delay to the search would break this check.
        QCOMPARE(visibleCardNames(screen), names);
        // A search without a match shows the same empty page as an account without stores.
        QCOMPARE(bodyState(screen), names.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list"));
        screen->searchField()->clear();
        QCOMPARE(visibleCardNames(screen).size(), 4);
        // Searching works on the records already loaded: neither typing nor clearing sends another
        // request.
        QCOMPARE(backend->countOf("POST", "/user-stores/"), 1);
    }

    void searchTextStillAppliesAfterRefresh()
    {
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        screen->searchField()->setText(QStringLiteral("kochi"));
        screen->refresh();
        // Two waits are needed. The old list would also give "Harbour Mart" under this filter, so
        // reading the cards before the second answer has been handled would prove nothing about
        // the refresh.
        QTRY_COMPARE(backend->countOf("POST", "/user-stores/"), 2);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(visibleCardNames(screen), QStringList{"Harbour Mart"});
    }

    // A screen reader reads the painted cards while the search filters them and a refresh
    // replaces them.
    void aScreenReaderReadsTheCards()
    {
        // Created before the screen, so it is present for the changes that follow. The check at
        // the end that it has read some events keeps the test from passing with an idle reader.
        ScreenReaderProbe reader;
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        VERIFY_ACCESSIBLE_TREE(window, "the list");
        screen->searchField()->setText(QStringLiteral("kochi"));
        VERIFY_ACCESSIBLE_TREE(window, "one card");
        screen->searchField()->setText(QStringLiteral("zzz"));
        VERIFY_ACCESSIBLE_TREE(window, "no card");
        screen->searchField()->clear();
        VERIFY_ACCESSIBLE_TREE(window, "every card");
        // Seven new records replace the four old ones, so the number of rows changes during the
        // refresh. The tree is walked once straight after refresh() is called and once after the
        // new cards have arrived.
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, manyStores(7)));
        screen->refresh();
        VERIFY_ACCESSIBLE_TREE(window, "refreshing");
        QTRY_VERIFY(!screen->isLoading());
        QTRY_COMPARE(visibleCardNames(screen).size(), 7);
        VERIFY_ACCESSIBLE_TREE(window, "refreshed");
        QVERIFY(reader.eventsRead() > 0);
    }

    void gridOrColumnByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("cardHeight");
        // The layout changes between 700 and 701: a width of 700 still gives the single column,
        // and one pixel more gives the grid. Card height depends on the layout and not on the
        // width, as 701 and 1400 share 350.
        QTest::newRow("700: column") << 700 << false << 320;
        QTest::newRow("701: grid") << 701 << true << 350;
        QTest::newRow("1400: grid") << 1400 << true << 350;
    }

    void gridOrColumnByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, grid);
        QFETCH(int, cardHeight);
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *screen = open(width);
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        QTRY_COMPARE(screen->width(), width);
        QCOMPARE(screen->usesGrid(), grid);
        StoreCardView *view = screen->storeView();
        QCOMPARE(view->model()->rowCount(), 4);
        QList<QRect> cards;
        for (int row = 0; row < 4; ++row)
            cards << view->visualRect(card(screen, row));
        for (const QRect &rect : cards) {
            QCOMPARE(rect.height(), cardHeight);
            if (grid)
                QVERIFY(rect.width() <= StoreCardView::kGridMaxCellWidth);
        }
        if (grid) {
            // Two cards side by side, 24 apart, 24 from the edge.
            QCOMPARE(cards[0].y(), cards[1].y());
            QCOMPARE(cards[0].x(), 24);
            // QRect::right() is x + width - 1, so one more is subtracted to get the real gap. A
            // card at x 24 with width 300 has right 323, and a neighbour at x 348 gives 348 - 323
            // - 1 = 24. The vertical gap in the column is worked out the same way with bottom().
            QCOMPARE(cards[1].x() - cards[0].right() - 1, 24);
        } else {
            QCOMPARE(cards[0].x(), 20);
            // The 40 is the margin of 20 on both sides, measured on the viewport so that a scroll
            // bar does not count as card space.
            QCOMPARE(cards[0].width(), view->viewport()->width() - 40);
            QCOMPARE(cards[1].y() - cards[0].bottom() - 1, 24);
        }
        // What is painted where is what is clicked: the point between two cards hits none.
        QCOMPARE(view->indexAt(cards[1].center()), card(screen, 1));
        // An offset of 12 is half the gap of 24, so the point lies between the cards: to the right
        // of the first one in the grid, below it in the column.
        QVERIFY(!view->indexAt(grid ? QPoint(cards[0].right() + 12, cards[0].center().y())
                                    : QPoint(cards[0].center().x(), cards[0].bottom() + 12))
                     .isValid());
    }

    void selectingRemembersTheStore_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("storeId");
        QTest::addColumn<QString>("storeName");
        QTest::newRow("id and name") << R"({"id": "st-1", "name": "Cafe"})" << "st-1" << "Cafe";
        QTest::newRow("store_id and store_name") << R"({"store_id": "st-2", "store_name": "Mart"})" << "st-2" << "Mart";
        // A null id is treated like a missing one, so store_id is used. With neither id nor name,
        // as in the next row, the store can still be chosen, with an empty id and the name
        // "Store". A whole number is turned into text, 42 into "42".
        QTest::newRow("null id falls back") << R"({"id": null, "store_id": "st-3", "name": "Shop"})" << "st-3" << "Shop";
        QTest::newRow("neither id nor name") << R"({"city": "Pune"})" << "" << "Store";
        QTest::newRow("whole-number id") << R"({"id": 42, "name": "Numbered"})" << "42" << "Numbered";
    }

    void selectingRemembersTheStore()
    {
        QFETCH(QString, record);
        QFETCH(QString, storeId);
        QFETCH(QString, storeName);
        Json stores = Json::array({J(record.toUtf8().constData())});
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, stores));
        (void)navigator->push(new PlaceholderScreen(QStringLiteral("Below"), QStringLiteral("Below"), {}));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        clickCard(screen, 0);
        QTRY_VERIFY(currentPlaceholder(navigator)
                    && currentPlaceholder(navigator)->screenName() == "StoreOwnerDashboardScreen");
        // Compared as optionals so that a stored empty string differs from no entry at all. The
        // row without an id expects the empty string to be stored, which is enough for the next
        // start to pass through.
        QCOMPARE(Preferences::maybeString(QStringLiteral("selected_store_id")), std::optional<QString>(storeId));
        QCOMPARE(Preferences::maybeString(QStringLiteral("selected_store_name")), std::optional<QString>(storeName));
        const ScreenArgs &args = currentPlaceholder(navigator)->args();
        QCOMPARE(args.storeId.value_or("unset"), storeId);
        QCOMPARE(args.storeName.value_or("unset"), storeName);
        // The page below and the dashboard: the dashboard takes the place of the selection screen
        // instead of being pushed on top of it, which would give 3.
        QCOMPARE(navigator->depth(), 2);
    }

    void selectingAStoreWithoutATextIdFails()
    {
        // An object as id cannot be turned into text, unlike the number in the test above. The
        // record still gets its card, and the failure shows only when the card is chosen.
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(R"([{"id": {"x": 1}, "name": "Odd"}])")));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        clickCard(screen, 0);
        OverlayHost *host = OverlayHost::of(screen);
        QTRY_VERIFY(host->currentSnackBar());
        QStringList texts;
        for (auto *label : host->currentSnackBar()->findChildren<QLabel *>())
            texts << label->text();
        QVERIFY2(texts.join('|').startsWith(QStringLiteral("Error selecting store: ")), qPrintable(texts.join('|')));
        QCOMPARE(navigator->currentPage(), screen);
        // The failure must come before anything is stored, otherwise the next start would find a
        // remembered store that could not be opened.
        QVERIFY(!Preferences::contains(QStringLiteral("selected_store_id")));
    }

    void logoutLeavesOnlyTheLoginScreen()
    {
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        // Every secure key gets a value first, so finding them empty later proves that signing out
        // removed them.
        for (const QString &key : SessionSignOut::secureKeys())
            awaitTask(SecureStorage::write(key, QStringLiteral("secret-") + key));
        Preferences::setString(QStringLiteral("first_name"), QStringLiteral("Asha"));
        Preferences::setString(QStringLiteral("pos_category_layout"), QStringLiteral("top"));
        (void)navigator->push(new PlaceholderScreen(QStringLiteral("Below"), QStringLiteral("Below"), {}));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("logoutButton")), Qt::LeftButton);
        QTRY_VERIFY(currentPlaceholder(navigator) && currentPlaceholder(navigator)->screenName() == "LoginScreen");
        // The page below is gone as well, so going back cannot lead from the login screen into the
        // signed-out session.
        QCOMPARE(navigator->depth(), 1);
        for (const QString &key : {QStringLiteral("access_token"), QStringLiteral("csrf_token"),
                                   QStringLiteral("refresh_token"), QStringLiteral("refresh_token_cookie"),
                                   QStringLiteral("csrf_token_cookie")}) {
            const auto value = awaitTask(SecureStorage::read(key));
            // Two conditions: the read itself succeeded, and it found no value. A storage failure
            // therefore cannot pass for a deleted key.
            QVERIFY2(value.ok() && !value.value->has_value(), qPrintable(key));
        }
        // Every preference goes, including the layout setting written above, not just those that
        // describe the user.
        QVERIFY(Preferences::keys().isEmpty());
        QCOMPARE(backend->countOf("POST", "/user-stores/"), 1);
    }

    void newStoreOpensRegistrationOnTop()
    {
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("newStoreButton")), Qt::LeftButton);
        QTRY_VERIFY(currentPlaceholder(navigator));
        QCOMPARE(currentPlaceholder(navigator)->screenName(), QStringLiteral("CreateStoreScreen"));
        QCOMPARE(navigator->depth(), 2);
        navigator->pop();
        QCOMPARE(navigator->currentPage(), screen);
        // Waits for a reload that must not come: popping without a result means that no store was
        // registered.
        spinEventLoop(50);
        // Left without registering: not reloaded.
        QCOMPARE(backend->countOf("POST", "/user-stores/"), 1);

        // A registered store: the list is asked for again and shows it.
        Json more = J(kStores);
        more.push_back(Json{{"id", "st-9"}, {"name", "Dosa Corner"}, {"city", "Pune"}});
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, more));
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("newStoreButton")), Qt::LeftButton);
        QTRY_VERIFY(currentPlaceholder(navigator));
        // The result true is what makes the screen load the list again. The longer answer was
        // registered before this, so the new request finds the added store.
        navigator->pop(QVariant(true));
        QTRY_COMPARE(backend->countOf("POST", "/user-stores/"), 2);
        QTRY_VERIFY(visibleCardNames(screen).contains(QStringLiteral("Dosa Corner")));
    }

    void cardShowsTheRecord_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("logo");
        QTest::newRow("full") << R"({"name": "A", "area": "Indiranagar", "city": "Bengaluru", "role_name": "store_owner",
                                    "store_category_name": "Restaurant", "store_logo_img_url": "https://img.example/a.png"})"
                              << "Indiranagar, Bengaluru" << "STORE_OWNER" << "indigo" << "RESTAURANT" << true;
        // A missing area and an empty one differ: missing gives the word "Area", while empty is
        // left out together with its comma, as the next row shows with plain "Goa". A missing city
        // becomes "City N/A". Without a role the card says ADMIN, and without a category RETAIL.
        QTest::newRow("no area") << R"({"name": "B", "city": "Pune", "role_name": "manager"})" << "Area, Pune"
                                 << "MANAGER" << "fuchsia" << "RETAIL" << false;
        QTest::newRow("empty area") << R"({"name": "C", "area": "", "city": "Goa"})" << "Goa" << "ADMIN" << "indigo"
                                    << "RETAIL" << false;
        // The text "undefined" in the logo field counts as no logo, just as an empty string does
        // in the next row.
        QTest::newRow("no city") << R"({"name": "D", "area": "Fort", "store_logo_img_url": "undefined"})"
                                 << "Fort, City N/A" << "ADMIN" << "indigo" << "RETAIL" << false;
        QTest::newRow("empty logo, number role") << R"({"name": "E", "store_logo_img_url": "", "role_name": 7})"
                                                 << "Area, City N/A" << "7" << "fuchsia" << "RETAIL" << false;
    }

    void cardShowsTheRecord()
    {
        QFETCH(QString, record);
        QFETCH(QString, location);
        QFETCH(QString, role);
        QFETCH(QString, tone);
        QFETCH(QString, category);
        QFETCH(bool, logo);
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, Json::array({J(record.toUtf8().constData())})));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        const QModelIndex shown = card(screen, 0);
        QCOMPARE(shown.data(StoreListModel::LocationRole).toString(), location);
        QCOMPARE(shown.data(StoreListModel::RoleNameRole).toString(), role);
        // The model gives only a yes or no, and the tone names stand for the two answers.
        // STORE_OWNER and ADMIN count as senior, while MANAGER and the number role 7 do not.
        QCOMPARE(shown.data(StoreListModel::SeniorRoleRole).toBool() ? "indigo" : "fuchsia", tone);
        QCOMPARE(shown.data(StoreListModel::CategoryRole).toString(), category);
        QCOMPARE(!shown.data(StoreListModel::LogoUrlRole).toString().isEmpty(), logo);
        // Assistive technology reads the whole card, ACTIVE badge included.
        const QString name = shown.data().toString();
        const QString spoken = QStringList{name, "ACTIVE", location, role, category}.join(", ");
        QCOMPARE(shown.data(Qt::AccessibleTextRole).toString(), spoken);
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen->storeView());
        QVERIFY(list);
        QStringList cells;
        // The card is looked for among all children of the list, whatever its position. On failure
        // the message gives the child count, the role and every name found.
        for (int i = 0; i < list->childCount(); ++i)
            cells << list->child(i)->text(QAccessible::Name);
        QVERIFY2(cells.contains(spoken), qPrintable(QStringLiteral("%1 %2 %3").arg(list->childCount()).arg(int(list->role())).arg(cells.join('|'))));
    }

    void keyboardChoosesACard_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("storeId");
        QTest::newRow("Enter on the first") << QList<int>{Qt::Key_Return} << "st-1";
        QTest::newRow("right, keypad Enter") << QList<int>{Qt::Key_Right, Qt::Key_Enter} << "st-2";
        // With three cards a row, Down moves from index 0 to index 3, which is the fourth store,
        // st-4. Another number of columns would change this result, so the row depends on the
        // width the test opens with.
        QTest::newRow("down a grid row") << QList<int>{Qt::Key_Down, Qt::Key_Return} << "st-4";
        QTest::newRow("Space, as on a button") << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Space} << "st-3";
        QTest::newRow("End") << QList<int>{Qt::Key_End, Qt::Key_Return} << "st-4";
    }

    void keyboardChoosesACard()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, storeId);
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        // Three cards a row.
        auto *screen = open(1400);
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        StoreCardView *view = screen->storeView();
        QTRY_VERIFY(screen->usesGrid());
        // Tabbing in makes the first card the current one.
        view->setFocus(Qt::TabFocusReason);
        // Focus arrives only once the window is active, so it is waited for. The keys are then
        // sent to the view itself, starting from the first card.
        QTRY_VERIFY(view->hasFocus());
        for (int key : keys)
            QTest::keyClick(view, Qt::Key(key));
        QTRY_VERIFY(currentPlaceholder(navigator));
        QCOMPARE(currentPlaceholder(navigator)->args().storeId.value_or("unset"), storeId);
        QCOMPARE(Preferences::maybeString(QStringLiteral("selected_store_id")), std::optional<QString>(storeId));
    }

    void logoIsPaintedOnItsCard()
    {
        backend->on("GET", "/logo.png", FakeResponse::text(200, solidPng(Qt::red), "image/png"));
        Json stores = J(R"([{"id": "a", "name": "With logo"}, {"id": "b", "name": "Without"}])");
        // The back-end's address is known only at run time, so the logo link is added here and not
        // written into the text above. The second record gets none and serves as the comparison.
        stores[0]["store_logo_img_url"] = toStd(backend->rootUrl() + QStringLiteral("/logo.png"));
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, stores));
        auto *screen = open(1000);
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        StoreCardView *view = screen->storeView();
        // The upper part of the picture, above the shade.
        const auto pictureColour = [view, screen](int row) {
            const QRect rect = view->visualRect(card(screen, row));
            // Each call grabs a new image of the viewport and reads one pixel, 30 below the card's
            // top edge and in the middle of its width. The check below can therefore be repeated
            // until the logo has been fetched and painted.
            return view->viewport()->grab().toImage().pixelColor(rect.center().x(), rect.top() + 30);
        };
        QTRY_COMPARE(pictureColour(0), QColor(Qt::red));
        // The card without a logo must not turn red, which would mean that a picture was painted
        // on the wrong row.
        QVERIFY(pictureColour(1) != QColor(Qt::red));
        QCOMPARE(backend->countOf("GET", "/logo.png"), 1);
        // Painting again takes the kept picture.
        view->viewport()->repaint();
        spinEventLoop(20);
        QCOMPARE(backend->countOf("GET", "/logo.png"), 1);
    }

    void thousandsOfStoresNeedNoWidgetEach()
    {
        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, J(kStores)));
        auto *few = open();
        QTRY_COMPARE(bodyState(few), QStringLiteral("list"));
        // Taken as the measure for the large list: the same screen with 3000 stores must have
        // exactly as many widgets as with four.
        const qsizetype widgetsForFour = few->findChildren<QWidget *>().size();

        backend->on("POST", "/user-stores/", FakeResponse::envelope(200, manyStores(3000)));
        auto *screen = open();
        QTRY_COMPARE(bodyState(screen), QStringLiteral("list"));
        QCOMPARE(visibleCardNames(screen).size(), 3000);
        QCOMPARE(screen->findChildren<QWidget *>().size(), widgetsForFour);

        // Typing filters at once: each keystroke and the repaint after it. Counted in this thread's
        // processor time, which other test processes running beside it do not stretch.
        const auto threadMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            // Seconds and nanoseconds are joined into whole milliseconds: 2 s and 345678901 ns
            // give 2345. The rest is cut off, which shifts a difference by less than one
            // millisecond.
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        const qint64 start = threadMs();
        // Six keystrokes, so the 3000 records are filtered up to six times. The grab that follows
        // forces the painting to happen inside the measured time instead of at some later event.
        QTest::keyClicks(screen->searchField(), QStringLiteral("ward 1"));
        (void)screen->storeView()->viewport()->grab();
        const qint64 spent = threadMs() - start;
        QVERIFY2(spent < 500, qPrintable(QString::number(spent)));
        // "Ward 1" and "Ward 10".."Ward 19": 11 of every 40 stores.
        QCOMPARE(visibleCardNames(screen).size(), 3000 / 40 * 11);
        QCOMPARE(visibleCardNames(screen).first(), QStringLiteral("Outlet 1"));
        screen->searchField()->clear();
        QCOMPARE(visibleCardNames(screen).size(), 3000);

        // The last card can be scrolled to and chosen.
        StoreCardView *view = screen->storeView();
        // Needed before the click, since clickCard() aims at the card's place in the viewport. The
        // check after it requires the whole card to be visible, not just its edge.
        view->scrollTo(card(screen, 2999));
        QVERIFY(view->viewport()->rect().contains(view->visualRect(card(screen, 2999))));
        clickCard(screen, 2999);
        QTRY_VERIFY(currentPlaceholder(navigator));
        QCOMPARE(currentPlaceholder(navigator)->args().storeId.value_or("unset"), QStringLiteral("st-2999"));
    }

    void headerTexts_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        // The rows sit on both sides of each change: the last second before noon is still morning,
        // and noon itself is already afternoon. The same holds at 17:00. Midnight counts as
        // morning.
        QTest::newRow("11:59") << QTime(11, 59, 59) << "Good morning,";
        QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon,";
        QTest::newRow("16:59") << QTime(16, 59, 59) << "Good afternoon,";
        QTest::newRow("17:00") << QTime(17, 0) << "Good evening,";
        QTest::newRow("00:00") << QTime(0, 0) << "Good morning,";
    }

    void headerTexts()
    {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);
        // Both functions are static and take the time or date as an argument, so the result does
        // not depend on the clock and no screen has to be opened.
        QCOMPARE(StoreSelectionScreen::greetingFor(time), greeting);
        // The day has no leading zero, the month is cut to three letters, and the comma stands
        // before the year.
        QCOMPARE(StoreSelectionScreen::dateText(QDate(2026, 3, 5)), QStringLiteral("5 Mar, 2026"));
        QCOMPARE(StoreSelectionScreen::dateText(QDate(2025, 12, 31)), QStringLiteral("31 Dec, 2025"));
    }
};

DORMEK_TEST_MAIN(TestStoreSelectionScreen)
} // namespace test_store_selection_screen

#include "test_store_selection_screen.moc"
