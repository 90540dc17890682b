/*
 * Drives the order details screen in a real window against a scripted back-end, then checks the
 * request bodies, the model's state and the widgets on show. A test scripts its answers first,
 * because pushing the screen starts its loads, and it holds an answer where it needs to look at a
 * moment in between. It then pushes the screen, opens the status sheet if a change is to be sent,
 * and clicks as a user would. The tests share one back-end, which is reset before each of them,
 * while the window and the screen are made anew. Waits go through the event loop, and short fixed
 * spins stand before checks that nothing happened.
 */
#include "core/api_service.h"
#include "core/event_bus.h"
#include "core/write_once.h"
#include "orders/order_details_model.h"
#include "orders/order_details_screen.h"
#include "orders/order_status_sheet.h"
#include "platform/url_launcher.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/shimmer.h"
#include "ui/translated_text.h"
#include "ui/kit/write_button.h"
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>
#include <QUrl>

namespace test_order_details {

namespace {
// The parse result is taken with value() and no check, so the text given here has to be valid
// JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The values are chosen so that results can be told apart. The total of 250 gives the "250.00" in
// the amount field and the limit for a return. The line "From record" differs from the "From call"
// that some tests script for the products request. The four options cover a status sent at once,
// one with a payment, one with a refund and a question, and a cancellation whose status is written
// in capitals.
Json orderRecord()
{
    Json order = J(R"({
  "id": "o-1", "order_number": "ORD-1001", "user_name": "Asha", "grand_total": 250,
  "ordered_products": [{"product_name": "From record", "quantity": 1, "amount_including_tax": 250}],
  "allowed_order_status_options_for_store": [
    {"id": "os-ready", "status": "order_ready", "status_title_for_seller": "Ready"},
    {"id": "os-done", "status": "order_completed", "status_title_for_seller": "Completed"},
    {"id": "os-part", "status": "order_partially_returned", "status_title_for_seller": "Partly returned"},
    {"id": "os-cancel", "status": "ORDER_CANCELLED", "status_title_for_seller": "Cancel"}]})");
    // Kept out of the text above: moc reads "//" in a raw string as a comment.
    order["invoice_url"] = "https://inv.example/o-1.pdf";
    // Returned by value, so a test can erase or replace a field in its own copy without touching
    // the next test's record.
    return order;
}

// The first account has the id 7, which the tests expect to be chosen by default and sent as a
// number. It has a holder's name and no bank name, the second the other way round. openSheet()
// waits for exactly two accounts, so adding or removing one here means changing that wait too.
Json banks() { return J(R"([{"id": 7, "account_holder_name": "Cash Drawer"}, {"id": 8, "bank_name": "HDFC"}])"); }

// Gives the raw text instead of parsed JSON, so a comparison also pins the order of the keys and
// the form of numbers, such as 250.0.
QString bodyText(const RecordedRequest &r) { return QString::fromUtf8(r.body); }

} // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around each test
// and around each row of a test that has a "_data" slot. The row names are what a failure report
// shows. The helpers above the slots are not slots, so they are not run as tests.
class TestOrderDetails : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and used by every test after that, so what a test scripts, holds
    // or counts here has to be cleared before the next one.
    FakeBackend *backend = nullptr;
    // A guarded pointer, because the screen is deleted once it has been popped. It then turns
    // null, which is how the polling test knows that the screen is gone.
    QPointer<OrderDetailsScreen> screen;

    // Every read answered with envelope `status`.
    void script(const Json &order = orderRecord(), int status = 200)
    {
        // The `status` goes into the envelope of the four reads; the write below keeps 200
        // whatever is passed. Tests call this first and then replace single answers, or call it
        // again later to bring the good answers back, so they rely on the latest answer for a
        // method and path being the one in force.
        backend->on("POST", "/orders/", FakeResponse::envelope(status, Json::array({order}), "ok"));
        // Empty by default, so the line "From record" from the order itself is what the screen
        // shows unless a test scripts products.
        backend->on("POST", "/orderdata-products/", FakeResponse::envelope(status, Json::array(), "ok"));
        // Oldest first, so the last entry is the current status. One time has "AM" behind it and
        // the other has not, which lets the timeline test check that only the first blank splits
        // date from time.
        backend->on("POST", "/order-status/", FakeResponse::envelope(status, J(R"([
            {"status": "order_placed", "status_title": "Placed", "timestamp": "2026-12-14 10:00"},
            {"status": "order_ready", "status_title": "Ready", "status_subtitle": "At the counter", "timestamp": "2026-12-14 10:20 AM"}])"), "ok"));
        backend->on("POST", "/store-bank-details/", FakeResponse::envelope(status, banks(), "ok"));
        backend->on("PUT", "/orders/", FakeResponse::envelope(200, Json::object(), "Order status updated"));
    }

    // The screen, its loads under way.
    void push(QSize size = QSize(1200, 800))
    {
        // The window is opened and shown before anything is pushed, so visibility checks mean
        // something. The placeholder goes under the order screen to give the navigator a page to
        // return to when a test pops it. Nothing is awaited here: tests that hold answers use this
        // instead of open(), which would wait for loads that cannot end.
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new OrderDetailsScreen(QStringLiteral("o-1"), QStringLiteral("st-1"));
        (void)f.navigator->push(screen);
    }

    void open(QSize size = QSize(1200, 800))
    {
        // Waits for the order, the products and the history, whether they succeed or fail, since
        // only the loading flags are read. The bank accounts are left to openSheet(). A wait that
        // times out leaves this helper, not the test that called it, so the test runs on after the
        // failure is recorded.
        push(size);
        QTRY_VERIFY(!screen->model()->isLoading());
        QTRY_VERIFY(!screen->model()->isLoadingProducts());
        QTRY_VERIFY(!screen->model()->isLoadingStatuses());
    }

    OrderStatusSheet *openSheet()
    {
        // Spawned and not awaited, because the test has to go on and work the sheet while it is
        // open.
        spawn(screen->showUpdateStatusSheet());
        OrderStatusSheet *sheet = nullptr;
        // The QTRY macros contain a plain return, which does not compile in a function that
        // returns a pointer, so each stands in a lambda without a result. After a timeout `sheet`
        // is still null; callers check it with QVERIFY to stop their own test.
        [&] { QTRY_VERIFY((sheet = qobject_cast<OrderStatusSheet *>(f.host->topModalContent()))); }();
        if (sheet)
            [&] { QTRY_COMPARE(screen->model()->storeBankAccounts().size(), size_t(2)); }();
        // By now both accounts are in, so a default account can be expected. A test whose accounts
        // are refused or held cannot use this helper and opens the sheet by hand.
        return sheet;
    }

    // The header of the option with `id`, as the sheet shows it now (the cards are drawn again on
    // every change).
    static QPushButton *header(OrderStatusSheet *sheet, const char *id)
    {
        // Looks the card up afresh by its option id. Since a change draws the cards again, use the
        // button at once and ask again after the next tap instead of keeping the pointer. An id
        // with no card gives null.
        for (QFrame *card : sheet->findChildren<QFrame *>(QStringLiteral("statusOption")))
            if (card->property("optionId").toString() == QLatin1String(id))
                return card->findChild<QPushButton *>(QStringLiteral("statusOptionHeader"));
        return nullptr;
    }

    // A tap on an option's header: it opens or closes, or it sends (a disabled header takes none).
    static void tap(OrderStatusSheet *sheet, const char *id)
    {
        // A missing header fails the test under the option's id, but QVERIFY2 only leaves this
        // helper, so the caller's next lines still run.
        QPushButton *button = header(sheet, id);
        QVERIFY2(button, id);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QWidget *confirmDialog() const
    {
        // The question lies on top of the sheet, so it is looked for as the topmost modal. Null
        // means that no modal is open or that something else, such as the sheet itself, is on top.
        QWidget *top = f.host->topModalContent();
        return top && top->objectName() == QLatin1String("statusConfirmDialog") ? top : nullptr;
    }

    // "Yes, Confirm" once it takes presses (never the press that opened the question).
    void pressYes()
    {
        // The dialog must be open already: callers wait for confirmDialog() first. The button
        // ignores presses for the delay set in init(), so the property is watched until it clears;
        // clicking earlier would be lost and the test would wait for a request that does not come.
        auto *yes = confirmDialog()->findChild<QPushButton *>(QStringLiteral("confirmYesButton"));
        QTRY_VERIFY(!yes->property(kPressesDead).toBool());
        QTest::mouseClick(yes, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for the whole class, as the single tests need only a reset, not a server of
        // their own.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        // Tests compare plain totals, such as exactly one PUT, so requests counted in an earlier
        // test must not carry over.
        resetForNextTest(*backend);
        // 300 ms is long enough for cancelAsksEvenInUpperCase() to press within the dead time and
        // look again 20 ms later, and short enough that pressYes() need not wait long.
        setConfirmArmDelay(std::chrono::milliseconds(300));
    }
    void cleanup()
    {
        // The delay is set for the whole process, not for one dialog, so the normal value is put
        // back after each test.
        setConfirmArmDelay(kConfirmArmDelay);
        f.closeWindow();
    }

    void bodiesInKeyOrder()
    {
        // These requests are compared as text, so moving a key in a body fails here even if its
        // meaning stays the same. The accounts request is looked at last, after openSheet() has
        // waited for its answer.
        script();
        open();
        QCOMPARE(bodyText(backend->requestsTo("POST", "/orders/").first()),
                 QStringLiteral(R"({"page":1,"query":{"id":"o-1"},"store_id":"st-1","store_access":true})"));
        QCOMPARE(bodyText(backend->requestsTo("POST", "/orderdata-products/").first()), QStringLiteral(R"({"order_id":"o-1","query":{}})"));
        QCOMPARE(bodyText(backend->requestsTo("POST", "/order-status/").first()), QStringLiteral(R"({"order_id":"o-1","query":{}})"));
        QVERIFY(openSheet());
        QCOMPARE(bodyText(backend->requestsTo("POST", "/store-bank-details/").first()),
                 QStringLiteral(R"({"store_id":"st-1","store_access":true,"create":false,"order_by":"bank_name","limit":50})"));
    }

    void pollingRefreshesOnlyTheHistoryAndStopsOnClose()
    {
        script();
        open();
        // The normal interval is checked before it is shortened, both as the constant and as the
        // value a new screen's model starts with. At 15 seconds a test could not wait for several
        // polls, so the next step brings it down to 40 ms.
        QCOMPARE(OrderDetailsModel::kStatusPollInterval, std::chrono::milliseconds(15000));
        QCOMPARE(screen->model()->pollInterval(), std::chrono::milliseconds(15000));
        screen->model()->setPollInterval(std::chrono::milliseconds(40));
        // Four requests are the first load and at least three polls. The order and its products
        // still stand at one request each, which shows that polls leave them alone.
        QTRY_VERIFY(backend->countOf("POST", "/order-status/") >= 4);
        QCOMPARE(backend->countOf("POST", "/orders/"), 1);
        QCOMPARE(backend->countOf("POST", "/orderdata-products/"), 1);
        // A history changed elsewhere shows within a poll.
        backend->on("POST", "/order-status/", FakeResponse::envelope(200, J(R"([{"status": "order_cancelled", "status_title": "Cancelled"}])"), "ok"));
        // The list shrinks from two entries to one, so this wait can only end on the new answer.
        // The banner is then looked up again on each try, because it is built anew when the
        // history changes.
        QTRY_COMPARE(screen->model()->orderStatuses().size(), size_t(1));
        QTRY_VERIFY(screen->findChild<QFrame *>(QStringLiteral("liveStatusBanner")));
        QTRY_COMPARE(screen->findChild<QFrame *>(QStringLiteral("liveStatusBanner"))->property("statusKey").toString(),
                     QStringLiteral("order_cancelled"));
        // Popping deletes the screen a little later, so the test waits for the guarded pointer to
        // clear. The 60 ms that follow are longer than one 40 ms interval and let a request
        // already under way arrive before the count is taken. The next 200 ms would hold about
        // five polls, so an unchanged count means that polling has ended.
        QVERIFY(f.navigator->pop());
        QTRY_VERIFY(!screen);
        spinEventLoop(60);
        const int asked = backend->countOf("POST", "/order-status/");
        spinEventLoop(200);
        QCOMPARE(backend->countOf("POST", "/order-status/"), asked);
    }

    // Whichever answer comes first, lines from the products call win and the record's own lines
    // stand in when that call brings none or fails.
    void productMerge_data()
    {
        QTest::addColumn<bool>("productsFirst");
        QTest::addColumn<int>("productsHttp");
        QTest::addColumn<QString>("productsResponse");
        QTest::addColumn<QString>("shown");
        // Each outcome of the products call, with lines, empty or failed, is run with both orders
        // of arrival. The lines from the call and from the record have different names, so the
        // text alone tells which source won.
        QTest::addRow("products first, with lines") << true << 200 << R"([{"product_name": "From call"}])" << "From call";
        QTest::addRow("order first, products with lines") << false << 200 << R"([{"product_name": "From call"}])" << "From call";
        QTest::addRow("products first, empty") << true << 200 << "[]" << "From record";
        QTest::addRow("order first, products empty") << false << 200 << "[]" << "From record";
        QTest::addRow("products failed first") << true << 500 << "[]" << "From record";
        QTest::addRow("order first, products failed") << false << 500 << "[]" << "From record";
    }

    void productMerge()
    {
        QFETCH(bool, productsFirst);
        QFETCH(int, productsHttp);
        QFETCH(QString, productsResponse);
        QFETCH(QString, shown);
        script();
        // Only the HTTP code differs in the failing rows; the envelope inside still says 200. They
        // therefore check that an HTTP 500 counts as a failure even when the body looks accepted.
        backend->on("POST", "/orderdata-products/",
                    FakeResponse::json(productsHttp, Json{{"status", 200}, {"response", parseJson(productsResponse.toUtf8()).value()}}));
        const QString products = QStringLiteral("/orderdata-products/"), orders = QStringLiteral("/orders/");
        // Held before the screen is pushed, since its loads start at once and an answer could
        // otherwise slip through before the order of arrival is under control.
        backend->hold("POST", products);
        backend->hold("POST", orders);
        AnswersTaken productsTaken(products), ordersTaken(orders);
        push();
        QTRY_COMPARE(backend->heldCount("POST", products), 1);
        QTRY_COMPARE(backend->heldCount("POST", orders), 1);
        // The first answer is released and the test waits until the app has taken it before it
        // lets the second go. Without that wait the two could be handled in either order. With
        // productsFirst false, the order is taken first and the products answer second.
        QVERIFY(backend->release("POST", productsFirst ? products : orders));
        QTRY_COMPARE((productsFirst ? productsTaken : ordersTaken).count(), 1);
        QVERIFY(backend->release("POST", productsFirst ? orders : products));
        QTRY_COMPARE((productsFirst ? ordersTaken : productsTaken).count(), 1);
        QTRY_VERIFY(!screen->model()->isLoading() && !screen->model()->isLoadingProducts());
        QCOMPARE(screen->model()->orderedProducts().size(), size_t(1));
        QCOMPARE(jsonString(screen->model()->orderedProducts()[0], "product_name"), shown);
        // The model has been checked; this looks at the label as well, since the panel has to be
        // drawn again when the second answer changes the lines.
        QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("productName")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("productName"))->text(), shown);
    }

    // An order without lines of its own whose products load fails says the load failed, with the
    // back-end's reason; an empty answer is "No products found".
    void productsFailureIsNoEmptyList_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The second row is a refusal inside an HTTP 200, the third an HTTP 500. Both show the
        // same message from the body, while an envelope 200 with an empty list is an answer and
        // not an error.
        QTest::addRow("answered, none") << 200 << 200 << "No products found";
        QTest::addRow("refused") << 200 << 403 << "Failed to load products: Not yours";
        // An answer outside 2xx keeps the back-end's own words.
        QTest::addRow("server error") << 500 << 500 << "Failed to load products: Not yours";
    }

    void productsFailureIsNoEmptyList()
    {
        QFETCH(int, http);
        QFETCH(int, status);
        QFETCH(QString, text);
        Json order = orderRecord();
        // With its own lines in place the order would stand in for the failed call and no message
        // would show, so they are taken out before the script is set.
        order.erase("ordered_products");
        script(order);
        backend->on("POST", "/orderdata-products/",
                    FakeResponse::json(http, Json{{"status", status}, {"message", "Not yours"}, {"response", Json::array()}}));
        open();
        QTRY_VERIFY(!screen->model()->isLoadingProducts() && !screen->model()->isLoading());
        TranslatedText *none = nullptr;
        QTRY_VERIFY((none = screen->findChild<TranslatedText *>(QStringLiteral("noProductsText"))));
        QCOMPARE(none->text(), text);
        // A failure asks again; an answered empty list has nothing to ask.
        // The button shows once the panel is laid out, which a busy machine may take a moment for.
        QPushButton *retry = nullptr;
        // One comparison covers both cases: the button has to appear in the rows whose status is
        // not 200, and has to be absent in the row that was answered with an empty list.
        QTRY_COMPARE((retry = visibleChild<QPushButton>(screen, QStringLiteral("productsRetryButton"))) != nullptr,
                     status != 200);
        if (!retry)
            return;
        // The good answer is put in place before the click, so the line "Asked again" can only
        // come from the request that the button sends.
        backend->on("POST", "/orderdata-products/",
                    FakeResponse::envelope(200, J(R"([{"product_name": "Asked again"}])"), "ok"));
        clickWhenPlaced(retry);
        QTRY_VERIFY(screen->findChild<QLabel *>(QStringLiteral("productName")));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("productName"))->text(), QStringLiteral("Asked again"));
    }

    void orderLoadFailures_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("http");
        QTest::addColumn<QString>("text");
        // The number in the text tells where a refusal came from: "code 403" is the envelope's
        // status inside an HTTP 200, "HTTP 500" is the transport's own. A message in the envelope
        // takes the place of the number. A response that is one object and not a list counts as
        // unreadable, although it holds a matching id, and an empty list means that the order does
        // not exist.
        QTest::addRow("unknown order") << R"({"status": 200, "response": []})" << 200 << "Order not found";
        QTest::addRow("refusal without a reason") << R"({"status": 403})" << 200
                                                  << "Failed to fetch order details: The server refused (code 403).";
        QTest::addRow("refusal with a reason") << R"({"status": 403, "message": "Not your store"})" << 200
                                               << "Failed to fetch order details: Not your store";
        QTest::addRow("no list") << R"({"status": 200, "response": {"id": "o-1"}})" << 200
                                 << "Failed to fetch order details: The answer could not be read.";
        QTest::addRow("server error") << R"({})" << 500 << "Failed to fetch order details: The server refused (HTTP 500).";
    }

    void orderLoadFailures()
    {
        QFETCH(QString, answer);
        QFETCH(int, http);
        QFETCH(QString, text);
        script();
        // Set after script(), so only the order fails while the other loads succeed. That keeps
        // the error text tied to the order request alone.
        backend->on("POST", "/orders/", FakeResponse::json(http, parseJson(answer.toUtf8()).value()));
        open();
        QCOMPARE(screen->model()->error(), text);
        QWidget *panel = screen->findChild<QWidget *>(QStringLiteral("errorPanel"));
        QTRY_VERIFY(panel->isVisible());
        QCOMPARE(panel->findChild<QLabel *>(QStringLiteral("errorText"))->text(), text);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("backButton"))->isVisible());
        // No order is shown and none is on its way: the heading holds no name and no loading placeholder.
        auto *namePlaceholder = screen->findChild<ShimmerBox *>(QStringLiteral("customerNamePlaceholder"));
        QVERIFY(!namePlaceholder->isVisible() && !namePlaceholder->isSweeping());
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("customerName"))->isVisible());
        // Once the first load has ended without options or invoice, the bottom bar goes.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("orderBottomBar"))->isVisible());
        // Retry asks for the order and the products again.
        script();
        clickWhenPlaced(panel->findChild<QPushButton *>(QStringLiteral("retryButton")));
        QTRY_VERIFY(screen->model()->orderDetails().has_value());
        QVERIFY(screen->model()->error().isEmpty());
        // One products request from opening the screen and one from Retry.
        QCOMPARE(backend->countOf("POST", "/orderdata-products/"), 2);
    }

    // A failed reload keeps the order on screen under the failure; its "Retry" loads again.
    void failedReloadKeepsTheOrder()
    {
        script();
        open();
        // Replaced only after the first load has succeeded, so there is an order to keep when this
        // one is refused.
        backend->on("POST", "/orders/", FakeResponse::envelope(500, nullptr, "Try later"));
        spawn(screen->model()->fetchOrderDetails());
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Failed to fetch order details: Try later"));
        QVERIFY(screen->model()->orderDetails().has_value());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("orderView"))->isVisible());
        script();
        // Picks the button by visibility as well as by name, so that a hidden one with the same
        // name is not taken for the one offered to the user.
        auto *retry = visibleChild<QPushButton>(screen, QStringLiteral("retryButton"));
        QVERIFY(retry);
        clickWhenPlaced(retry);
        // The opening load, the refused reload and the retry make three.
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 3);
        QTRY_VERIFY(screen->errorText().isEmpty());
        QTRY_VERIFY(!screen->model()->isLoading());
    }

    // Reads answered with envelope 201 count like 200: the order, its lines, its history and the
    // accounts all show.
    void readsAnsweredCreatedAreAccepted()
    {
        // Puts 201 into the envelope of every read. The products are scripted again because the
        // default list is empty and would not show that its lines were accepted.
        script(orderRecord(), 201);
        backend->on("POST", "/orderdata-products/", FakeResponse::envelope(201, J(R"([{"product_name": "From call"}])"), "ok"));
        open();
        QVERIFY(screen->model()->error().isEmpty());
        QCOMPARE(jsonString(*screen->model()->orderDetails(), "order_number"), QStringLiteral("ORD-1001"));
        QVERIFY(screen->model()->productsError().isEmpty());
        QCOMPARE(jsonString(screen->model()->orderedProducts()[0], "product_name"), QStringLiteral("From call"));
        QCOMPARE(screen->model()->orderStatuses().size(), size_t(2));
        // This checks the accounts too: openSheet() records a failure unless both of them arrive,
        // and they were also answered with 201.
        QVERIFY(openSheet());
    }

    // A refused accounts list is a failure with Retry, never "no accounts"; while one is asked the
    // accounts show as loading.
    void refusedAccountsAreAFailure()
    {
        // The model is used alone, without a screen or a window, so nothing but this test starts
        // its loads.
        OrderDetailsModel model(QStringLiteral("o-1"), QStringLiteral("st-1"));
        backend->on("POST", "/store-bank-details/", FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        // The task ends well even though the back-end refused. The refusal has to be read from
        // accountsLoad(), which also keeps a failed load apart from an empty list.
        QVERIFY(awaitTask(model.fetchStoreBankDetails()).ok());
        QVERIFY(model.accountsLoad()->hasFailed());
        QVERIFY(!model.accountsLoad()->isEmpty());
        QVERIFY(model.accountsLoad()->failureText().contains(QStringLiteral("Not allowed")));
        backend->on("POST", "/store-bank-details/",
                    FakeResponse::envelope(200, Json::array({Json{{"id", "a1"}, {"bank_name", "HDFC"}}}), "ok"));
        // Held so that the loading state lasts long enough to be seen. It is checked right after
        // retry() without a wait, so the flag has to be set at once and not when the answer comes.
        backend->hold("POST", "/store-bank-details/");
        model.accountsLoad()->retry();
        QVERIFY(model.accountsLoad()->isLoading());
        QTRY_COMPARE(backend->heldCount("POST", "/store-bank-details/"), 1);
        backend->releaseAll("POST", "/store-bank-details/");
        QTRY_COMPARE(model.storeBankAccounts().size(), size_t(1));
        QVERIFY(!model.accountsLoad()->hasFailed() && !model.accountsLoad()->isLoading());
    }

    // Two loads of one kind overlap: the newer answer shows and the older one, released after it,
    // changes nothing.
    void overlappingLoadsKeepTheLatest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::addRow("order") << "/orders/" << "order_number";
        QTest::addRow("products") << "/orderdata-products/" << "product_name";
        QTest::addRow("history") << "/order-status/" << "status";
        QTest::addRow("bank accounts") << "/store-bank-details/" << "bank_name";
    }

    void overlappingLoadsKeepTheLatest()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        const std::string field = key.toStdString();
        // The first request is given "older" and the second "newer", so each load can be
        // recognised by its value whatever the order in which the answers are let go.
        backend->onSequence("POST", path, {FakeResponse::envelope(200, Json::array({Json{{field, "older"}}}), "ok"),
                                           FakeResponse::envelope(200, Json::array({Json{{field, "newer"}}}), "ok")});
        backend->hold("POST", path);
        OrderDetailsModel model(QStringLiteral("o-1"), QStringLiteral("st-1"));
        // Picks the load that belongs to the row's path, so one body tests all four. A new kind of
        // load needs a branch here, one in `shown` below and a row in the data.
        const auto load = [&model, &path]() {
            if (path == QLatin1String("/orders/"))
                return model.fetchOrderDetails();
            if (path == QLatin1String("/orderdata-products/"))
                return model.fetchOrderProducts();
            if (path == QLatin1String("/order-status/"))
                return model.fetchOrderStatuses();
            return model.fetchStoreBankDetails();
        };
        // Returns an empty text while nothing is loaded, so a missing value fails the comparison
        // instead of reading the first element of an empty list.
        const auto shown = [&model, &path, &key]() {
            if (path == QLatin1String("/orders/"))
                return model.orderDetails() ? jsonString(*model.orderDetails(), key.toLatin1().constData()) : QString();
            const Json &list = path == QLatin1String("/orderdata-products/") ? model.orderedProducts()
                               : path == QLatin1String("/order-status/")     ? model.orderStatuses()
                                                                              : model.storeBankAccounts();
            return list.empty() ? QString() : jsonString(list[0], key.toLatin1().constData());
        };
        // The second load starts only once the first request has reached the back-end. Otherwise
        // the two could arrive the other way round and take each other's answers.
        const auto older = startTask(load());
        QTRY_COMPARE(backend->heldCount("POST", path), 1);
        const auto newer = startTask(load());
        QTRY_COMPARE(backend->heldCount("POST", path), 2);
        // Releases the second request first. The older answer then arrives last, which would
        // overwrite the newer one if the model simply kept whatever came in latest.
        QVERIFY(backend->release("POST", path, FakeBackend::Which::Newest));
        QTRY_VERIFY(newer->finished);
        QCOMPARE(shown(), QStringLiteral("newer"));
        QVERIFY(backend->release("POST", path));
        // Waiting for the older task to end is what gives the last check its meaning: by then its
        // answer has been dealt with and still shows nowhere.
        QTRY_VERIFY(older->finished);
        QCOMPARE(shown(), QStringLiteral("newer"));
    }

    void bottomBarRules()
    {
        script();
        // Keeps the screen in its first load for the checks below, until the answer is released.
        backend->hold("POST", "/orders/");
        push(QSize(1000, 700));
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 1);
        auto *invoice = screen->findChild<QPushButton *>(QStringLiteral("invoiceButton"));
        auto *status = screen->findChild<QPushButton *>(QStringLiteral("updateStatusButton"));
        // During the first load both show, under Back and over the loading state; the status button ignores taps.
        QTRY_VERIFY(invoice->isVisible() && status->isVisible());
        // The loading view and the name stand in as shimmering blocks.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("orderLoadingView"))->isVisible());
        const QList<ShimmerBox *> blocks = screen->findChild<QWidget *>(QStringLiteral("orderLoadingView"))->findChildren<ShimmerBox *>();
        QCOMPARE(blocks.size(), 3);
        QVERIFY(blocks.first()->isSweeping());
        auto *namePlaceholder = screen->findChild<ShimmerBox *>(QStringLiteral("customerNamePlaceholder"));
        QVERIFY(namePlaceholder->isVisible() && namePlaceholder->isSweeping());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("backButton"))->isVisible());
        // The click itself gives no sign of being ignored, so the loop runs for 50 ms to give a
        // sheet time to appear before the modals are counted.
        QTest::mouseClick(status, Qt::LeftButton);
        spinEventLoop(50);
        QCOMPARE(f.host->modalCount(), 0);
        backend->releaseAll("POST", "/orders/");
        QTRY_VERIFY(!screen->model()->isLoading());
        QVERIFY(invoice->isVisible() && status->isVisible());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("orderLoadingView"))->isVisible());
        QVERIFY(!namePlaceholder->isVisible() && !namePlaceholder->isSweeping());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("customerName"))->text(), QStringLiteral("Asha"));
        // An order without invoice and options shows no bar.
        backend->on("POST", "/orders/", FakeResponse::envelope(200, J(R"([{"id": "o-1"}])"), "ok"));
        spawn(screen->model()->fetchOrderDetails());
        // releaseAll() only lets go what was waiting. The hold stays in force, so this reload is
        // held too and needs its own release.
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 1);
        backend->releaseAll("POST", "/orders/");
        QTRY_VERIFY(!screen->findChild<QWidget *>(QStringLiteral("orderBottomBar"))->isVisible());
    }

    void completedSendsTheAmountAndTheFirstAccount()
    {
        script();
        open();
        int fired = 0;
        // The counter is captured by reference and the subscription is a local declared after it,
        // so it goes out of scope before the counter does.
        EventSubscription sub = EventBus::instance().on<OrderStatusUpdatedEvent>([&fired](const OrderStatusUpdatedEvent &) { ++fired; });
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        // Filled in from the order's total: 250 is shown with two decimals as 250.00.
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("250.00"));
        tap(sheet, "os-done");
        QCOMPARE(*sheet->expandedOption(), QStringLiteral("os-done"));
        // No account was picked by hand, so this is the first in the list, and its id is still a
        // number and not text.
        QCOMPARE(sheet->chosenAccount(), Json(7));
        QCOMPARE(qobject_cast<TranslatedText *>(sheet->findChild<QWidget *>(QStringLiteral("amountHint")))->text(),
                 QStringLiteral("Total: ₹250.00"));
        // Taken just before the confirm, so that the one more request expected of each below can
        // be put down to the accepted change. The next regular poll of the history is 15 seconds
        // apart and does not disturb the count in a normal run.
        const int ordersBefore = backend->countOf("POST", "/orders/");
        const int historyBefore = backend->countOf("POST", "/order-status/");
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("confirmUpdateButton")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 1);
        // A payment is sent under the key for a payment method, with the amount as a number and
        // not as the text in the field. A partial return uses a different key for the account, as
        // its own test shows.
        QCOMPARE(bodyText(backend->requestsTo("PUT", "/orders/").first()),
                 QStringLiteral(R"({"order_id":"o-1","store_id":"st-1","store_access":true,"order_status_id":"os-done","amount_paid":250.0,"payment_method_store_bank_id":7})"));
        QTRY_COMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Order status updated"));
        QTRY_COMPARE(fired, 1);
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), ordersBefore + 1);
        QTRY_COMPARE(backend->countOf("POST", "/order-status/"), historyBefore + 1);
    }

    // The account field of a payment says while the accounts load and that a refusal failed, with a
    // Retry that fills it.
    void accountFieldFollowsTheAccountsLoad()
    {
        script();
        backend->on("POST", "/store-bank-details/", FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        open();
        // Opened by hand because openSheet() waits for two accounts, which a refused list cannot
        // give.
        spawn(screen->showUpdateStatusSheet());
        OrderStatusSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = qobject_cast<OrderStatusSheet *>(f.host->topModalContent())));
        QTRY_VERIFY(screen->model()->accountsLoad()->hasFailed());
        tap(sheet, "os-done");
        auto *failure = sheet->findChild<QLabel *>(QStringLiteral("accountsError"));
        QTRY_VERIFY(failure && failure->isVisible());
        QVERIFY(failure->text().contains(QStringLiteral("Not allowed")));
        // Brings the good accounts back, and the hold then keeps them waiting so that the spinner
        // can be seen before the field fills.
        script();
        backend->hold("POST", "/store-bank-details/");
        clickWhenPlaced(sheet->findChild<QPushButton *>(QStringLiteral("accountsRetry")));
        QTRY_VERIFY(sheet->findChild<QWidget *>(QStringLiteral("accountsSpinner"))->isVisible());
        QTRY_COMPARE(backend->heldCount("POST", "/store-bank-details/"), 1);
        backend->releaseAll("POST", "/store-bank-details/");
        QComboBox *field = nullptr;
        // The field is looked up within the wait, so each try finds the one now in the sheet, if
        // there is one yet.
        QTRY_VERIFY((field = sheet->findChild<QComboBox *>(QStringLiteral("accountChoice"))) && field->isVisible());
        QCOMPARE(field->count(), 2);
    }

    void amountIsCheckedBeforeSending_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // The first two rows use the payment. The last uses the partial return, where 300 is above
        // the order's total of 250 and the message names that limit.
        QTest::addRow("empty") << "os-done" << "" << "Enter a valid amount";
        QTest::addRow("zero") << "os-done" << "0" << "Enter an amount above 0";
        QTest::addRow("above the total") << "os-part" << "300" << "The amount cannot be more than ₹250.00";
    }

    void amountIsCheckedBeforeSending()
    {
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        script();
        open();
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        tap(sheet, option.toLatin1().constData());
        // Replaces the 250.00 that was filled in, which would have passed the checks.
        sheet->amountField()->setText(typed);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("confirmUpdateButton")), Qt::LeftButton);
        QTRY_VERIFY(sheet->findChild<QLabel *>(QStringLiteral("amountError")));
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("amountError"))->text(), message);
        // Time for a question or a request to turn up if the amount had been let through. Neither
        // may, as the check comes before both.
        spinEventLoop(50);
        QVERIFY(!confirmDialog());
        QCOMPARE(backend->countOf("PUT", "/orders/"), 0);
    }

    void partialReturnConfirmsTheAmountSent()
    {
        script();
        open();
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        tap(sheet, "os-part");
        // The blanks around the number are dropped. The same amount is then quoted as ₹250.00 in
        // the question and sent as 250.0. It equals the order's total, so this also shows that the
        // limit itself is allowed.
        sheet->amountField()->setText(QStringLiteral(" 250 "));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("confirmUpdateButton")), Qt::LeftButton);
        QTRY_VERIFY(confirmDialog());
        const QString quoted = qobject_cast<TranslatedText *>(confirmDialog()->findChild<QWidget *>(QStringLiteral("confirmText")))->text();
        QCOMPARE(quoted, QStringLiteral("You are processing a partial return for ₹250.00. Do you want to proceed?"));
        pressYes();
        QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 1);
        // A return names the account under the key for a refund method, where a completed order
        // uses the one for a payment method. The account is again the first, with the id 7.
        QCOMPARE(backend->requestsTo("PUT", "/orders/").first().json(),
                 J(R"({"order_id":"o-1","store_id":"st-1","store_access":true,"order_status_id":"os-part","amount_paid":250.0,"refund_method_store_bank_id":7})"));
    }

    void cancelAsksEvenInUpperCase()
    {
        script();
        open();
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        // The option's status is in capitals, so this passes only if it is recognised whatever its
        // case. Cancelling needs no amount, so the card does not open and the question comes
        // straight from the tap.
        tap(sheet, "os-cancel");
        QVERIFY(!sheet->expandedOption());
        QTRY_VERIFY(confirmDialog());
        QCOMPARE(qobject_cast<TranslatedText *>(confirmDialog()->findChild<QWidget *>(QStringLiteral("confirmTitle")))->text(),
                 QStringLiteral("Cancel Order?"));
        // Answering no closes only the question. The sheet stays open below it, which is why the
        // same option can be tapped again without opening anything.
        QTest::mouseClick(confirmDialog()->findChild<QPushButton *>(QStringLiteral("confirmNoButton")), Qt::LeftButton);
        QTRY_VERIFY(!confirmDialog());
        spinEventLoop(50);
        QCOMPARE(backend->countOf("PUT", "/orders/"), 0);
        tap(sheet, "os-cancel");
        QTRY_VERIFY(confirmDialog());
        // A press at once (the second of a double tap) answers nothing.
        QTest::mouseClick(confirmDialog()->findChild<QPushButton *>(QStringLiteral("confirmYesButton")), Qt::LeftButton);
        // With the 20 ms spent here the dead time of 300 ms is normally still running. The dialog
        // is still there and nothing was sent, so the early press was dropped and not kept for
        // later. pressYes() then waits until the button takes presses.
        spinEventLoop(20);
        QVERIFY(confirmDialog());
        QCOMPARE(backend->countOf("PUT", "/orders/"), 0);
        pressYes();
        QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 1);
        QCOMPARE(backend->requestsTo("PUT", "/orders/").first().json(),
                 J(R"({"order_id":"o-1","store_id":"st-1","store_access":true,"order_status_id":"os-cancel"})"));
    }

    void plainStatusSendsNoAccount()
    {
        script();
        open();
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        tap(sheet, "os-done");   // chooses the first account
        tap(sheet, "os-done");   // collapses
        // The account is still chosen after the card has closed, so there is a value that could
        // slip into the next request. The body sent for "os-ready" must hold neither it nor an
        // amount.
        QCOMPARE(sheet->chosenAccount(), Json(7));
        tap(sheet, "os-ready");
        QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 1);
        QCOMPARE(backend->requestsTo("PUT", "/orders/").first().json(),
                 J(R"({"order_id":"o-1","store_id":"st-1","store_access":true,"order_status_id":"os-ready"})"));
    }

    // A write answered 201 was accepted: it closes the sheet like 200.
    void createdCountsAsAccepted()
    {
        script();
        backend->on("PUT", "/orders/", FakeResponse::envelope(201, Json::object(), "Created"));
        open();
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        tap(sheet, "os-ready");
        QTRY_COMPARE(f.host->modalCount(), 0);
        // The back-end's message was "Created", so these words are the app's own and not taken
        // from the answer.
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Order status updated"));
    }

    // A status change goes once. A second tap while it runs sends nothing. A refusal keeps the sheet
    // and the event unfired, says why, and the next tap sends again. No answer in time: the change (a
    // payment, say) may have been made, so the sheet closes without "updated", the road's words say
    // so, and the order and its history load again; no change goes until the order is in.
    void statusChangeGoesOnce_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("sheetStays");
        // The rows fall into three outcomes. Accepted closes the sheet and fires the event.
        // Refused keeps the sheet open for another try. Not known, told by "may have been saved"
        // in the text, closes the sheet, fires no event and reads the order again.
        QTest::newRow("accepted") << FakeResponse::envelope(200, Json::object(), "Order status updated")
                                  << "Order status updated" << false;
        QTest::newRow("refused with a reason") << FakeResponse::envelope(400, Json::object(), "Not allowed")
                                               << "Failed to update status: Not allowed" << true;
        // Without a reason the failure stands alone.
        QTest::newRow("refused without one") << FakeResponse::json(200, Json{{"status", 500}}) << "Failed to update status"
                                             << true;
        // An HTTP 500 counts as refused, so the sheet stays, while the 502 in the next row counts
        // as not known. The "detail" field is not used as a reason, so the text falls back to the
        // HTTP code.
        QTest::newRow("server failure") << FakeResponse::json(500, Json{{"detail", "boom"}})
                                        << "The server refused (HTTP 500)." << true;
        // A gateway's failure after the change left, like no answer: it may have been made.
        QTest::newRow("failing gateway") << FakeResponse::json(502, Json{{"detail", "gateway"}})
                                         << "The server's gateway failed: the status change may have been saved. "
                                            "Check the list before trying again."
                                         << false;
        // A 2xx that neither accepts nor refuses could not be read after the change left: it may have
        // been made too.
        const QString unreadable = QStringLiteral("The answer could not be read: the status change may have been "
                                                  "saved. Check the list before trying again.");
        QTest::newRow("202 without a status") << FakeResponse::json(202, Json{{"message", "queued"}}) << unreadable
                                              << false;
        QTest::newRow("204") << FakeResponse::text(204, "") << unreadable << false;
        QTest::newRow("empty answer") << FakeResponse::text(200, "") << unreadable << false;
        QTest::newRow("no answer in time") << FakeResponse::hang()
                                           << "No answer in time: the status change may have been saved. Check the "
                                              "list before trying again."
                                           << false;
    }

    void statusChangeGoesOnce()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, snack);
        QFETCH(bool, sheetStays);
        // The two flags pick the path through the test. A row that gets no answer has nothing to
        // hold and needs a short timeout. A row counts as not known by its expected words, so
        // changing "may have been saved" in the data means changing it here too.
        const bool unanswered = answer.noAnswer;
        const bool maybe = snack.contains(QStringLiteral("may have been saved"));
        script();
        backend->on("PUT", "/orders/", answer);
        if (!unanswered)
            backend->hold("PUT", "/orders/");
        open();
        int fired = 0;
        EventSubscription sub = EventBus::instance().on<OrderStatusUpdatedEvent>([&fired](const OrderStatusUpdatedEvent &) { ++fired; });
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        const int orderLoads = backend->countOf("POST", "/orders/");
        const int historyLoads = backend->countOf("POST", "/order-status/");
        // Long enough for the held reload to outlast a busy machine's steps until its release.
        if (unanswered)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(1500));
        if (maybe)
            backend->hold("POST", "/orders/");   // the order's reload waits
        tap(sheet, "os-ready");
        // Checked without a wait: the tap has to mark the option as running before it returns, or
        // a quick second tap could send the change again.
        QVERIFY(sheet->updatingOption());
        QVERIFY(!header(sheet, "os-ready")->isEnabled());
        tap(sheet, "os-ready");
        // Another card opens meanwhile, but its confirm takes no press (and shows no spinner of its own).
        tap(sheet, "os-done");
        auto *otherConfirm = sheet->findChild<BusyButton *>(QStringLiteral("confirmUpdateButton"));
        QVERIFY(otherConfirm && !otherConfirm->isEnabled() && !otherConfirm->isBusy());
        QTest::mouseClick(otherConfirm, Qt::LeftButton);
        if (!unanswered) {
            // Everything tapped so far happened while this request was open. One held request
            // shows that neither the second tap nor the other card's confirm added one.
            QTRY_COMPARE(backend->heldCount("PUT", "/orders/"), 1);
            backend->releaseAll("PUT", "/orders/");
        }
        QTRY_COMPARE(snackText(f.host), snack);
        QCOMPARE(backend->countOf("PUT", "/orders/"), 1);
        if (sheetStays) {
            QVERIFY(!sheet->updatingOption());
            QCOMPARE(f.host->topModalContent(), static_cast<QWidget *>(sheet));
            // Lets a late event arrive before the count is checked.
            spinEventLoop(50);
            QCOMPARE(fired, 0);
            // After a refusal the same sheet sends again. The hold is still in force, but a
            // request is counted when it arrives and not when it is answered, so the count reaches
            // two.
            tap(sheet, "os-ready");
            QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 2);
            return;
        }
        QTRY_COMPARE(f.host->modalCount(), 0);
        if (!maybe) {
            QTRY_COMPARE(fired, 1);
            return;
        }
        QCOMPARE(fired, 0);
        // The reload of the order is held back here, while the history is free to load. The order
        // is thus still unread during the next steps, which is the state they need.
        QTRY_COMPARE(backend->heldCount("POST", "/orders/"), 1);
        QTRY_VERIFY(backend->countOf("POST", "/order-status/") > historyLoads);
        QVERIFY(backend->countOf("POST", "/orders/") > orderLoads);
        // Until the order is in again, a change sends nothing; then it does.
        sheet = openSheet();
        QVERIFY(sheet);
        tap(sheet, "os-ready");
        spinEventLoop(50);
        QCOMPARE(backend->countOf("PUT", "/orders/"), 1);
        QVERIFY(!sheet->updatingOption());
        backend->releaseAll("POST", "/orders/");
        // The order is taken some time after its release, and a tap before then sends nothing, so
        // each try taps again. Once a change has gone, further taps find it running and add no
        // request, so the count stops at two.
        QTRY_VERIFY((tap(sheet, "os-ready"), backend->countOf("PUT", "/orders/") == 2));
    }

    // The sheet stays while its change runs: Escape, a tap beside and a close are told to wait and
    // Cancel takes no press, in the wide panel and the narrow sheet alike.
    // Its end is then told as ever: accepted closes with "updated", a refusal keeps the sheet with its
    // words, and one that may have been made closes with the road's words and reads the order again.
    void sheetStaysWhileTheChangeRuns_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("words");
        // The four ways of leaving are each paired with one outcome and one width instead of
        // running every mix. Both widths get two rows, and a failure names the whole pairing.
        QTest::newRow("escape, accepted, wide")
            << "escape" << QSize(1200, 800) << FakeResponse::envelope(200, Json::object(), "Order status updated")
            << "Order status updated";
        QTest::newRow("tap beside, refused, narrow")
            << "beside" << QSize(560, 800) << FakeResponse::envelope(400, Json::object(), "Not allowed")
            << "Failed to update status: Not allowed";
        QTest::newRow("Cancel, failing gateway, wide")
            << "cancel" << QSize(1200, 800) << FakeResponse::json(502, Json{{"detail", "gateway"}})
            << "The server's gateway failed: the status change may have been saved. Check the list before trying again.";
        QTest::newRow("close, unanswered, narrow")
            << "close" << QSize(560, 800) << FakeResponse::hang()
            << "No answer in time: the status change may have been saved. Check the list before trying again.";
    }

    void sheetStaysWhileTheChangeRuns()
    {
        QFETCH(QString, leave);
        QFETCH(QSize, window);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, words);
        const bool unanswered = answer.noAnswer;
        // The expected words decide which ending is checked: "Failed" means that the sheet stays,
        // "may have been saved" that the order is read again, and neither of them that the change
        // was accepted.
        const bool refused = words.startsWith(QStringLiteral("Failed"));
        const bool maybe = words.contains(QStringLiteral("may have been saved"));
        script();
        backend->on("PUT", "/orders/", answer);
        if (!unanswered)
            backend->hold("PUT", "/orders/");
        open(window);
        // A guarded pointer, so that a sheet which closed too early shows up as null in the checks
        // below instead of being used after it is gone.
        QPointer<OrderStatusSheet> sheet = openSheet();
        QVERIFY(sheet);
        const int orderLoads = backend->countOf("POST", "/orders/");
        if (unanswered)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(1500));
        auto *cancel = sheet->findChild<QPushButton *>(QStringLiteral("sheetCancelButton"));
        tap(sheet, "os-ready");
        // The attempt to leave has to come while the change is running, so the request must have
        // reached the back-end first. Held or unanswered, it stays open from here on.
        QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 1);
        // The tap beside goes to the barrier near its corner, at 3 by 3, away from the sheet
        // itself. Closing through the host is the one way with a result to check: it returns false
        // while the sheet refuses to go.
        if (leave == QLatin1String("escape"))
            QTest::keyClick(sheet, Qt::Key_Escape);
        else if (leave == QLatin1String("beside"))
            QTest::mouseClick(f.window->findChild<QWidget *>(QStringLiteral("sheetBarrier")), Qt::LeftButton, {},
                              QPoint(3, 3));
        else if (leave == QLatin1String("cancel"))
            QTest::mouseClick(cancel, Qt::LeftButton);
        else
            QVERIFY(!f.host->closeTop());
        // Cancel takes no press until the answer; the others are told to wait.
        QVERIFY(!cancel->isEnabled());
        // A disabled button passes no press on, so Cancel brings up no words to wait for, and a
        // short spin gives a wrong close time to happen instead.
        if (leave == QLatin1String("cancel"))
            spinEventLoop(50);
        else
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
        QVERIFY(sheet && sheet->updatingOption());
        QCOMPARE(f.host->topModalContent(), static_cast<QWidget *>(sheet));
        if (!unanswered)
            backend->releaseAll("PUT", "/orders/");
        QTRY_COMPARE(snackText(f.host), words);
        QCOMPARE(backend->countOf("PUT", "/orders/"), 1);
        if (refused) {
            QVERIFY(sheet && !sheet->updatingOption());
            QCOMPARE(f.host->topModalContent(), static_cast<QWidget *>(sheet));
            QVERIFY(cancel->isEnabled());
            return;
        }
        QTRY_COMPARE(f.host->modalCount(), 0);
        // Compared with the count taken before the tap, so the load from opening the screen is not
        // mistaken for the one after the change.
        if (maybe)
            QTRY_VERIFY(backend->countOf("POST", "/orders/") > orderLoads);
    }

    // A change that may have been made is followed by a read of the order and its history. When that
    // read fails it is said with Retry, and no change goes meanwhile (a tap says it again); Retry reads
    // again, and once the order is in the next change goes.
    void unreadOrderKeepsTheNextChange_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("words");
        // Each row breaks one of the two reads that follow a change with no known result. A
        // history that cannot be read holds back changes just like an order that cannot, and is
        // told in the same words.
        QTest::newRow("the order refused") << "/orders/" << FakeResponse::json(500, Json{{"detail", "boom"}})
                                           << "Could not read the order again: The server refused (HTTP 500).";
        QTest::newRow("the order unanswered") << "/orders/" << FakeResponse::hang()
                                              << "Could not read the order again: No answer in time.";
        QTest::newRow("the history refused") << "/order-status/" << FakeResponse::json(500, Json{{"detail", "boom"}})
                                             << "Could not read the order again: The server refused (HTTP 500).";
    }

    void unreadOrderKeepsTheNextChange()
    {
        QFETCH(QString, failing);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, words);
        script();
        backend->on("PUT", "/orders/", FakeResponse::hang());
        open();
        OrderStatusSheet *sheet = openSheet();
        QVERIFY(sheet);
        // The timeout and the failing answer are set only after the screen and the sheet have
        // loaded, so they affect the change and the reads after it. The write gets no answer,
        // which is what makes its result unknown and starts those reads.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("POST", failing, answer);
        tap(sheet, "os-ready");
        QTRY_COMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(snackText(f.host), words);
        const int reads = backend->countOf("POST", failing);

        // Not read: the next change sends nothing and says why again.
        backend->clearScript();
        script();
        sheet = openSheet();
        QVERIFY(sheet);
        tap(sheet, "os-ready");
        spinEventLoop(50);
        QCOMPARE(backend->countOf("PUT", "/orders/"), 1);
        QVERIFY(!sheet->updatingOption());
        // The back-end would now answer, yet the tap repeats the old words and the PUT count stays
        // at one: the tap itself does not read the order again, only Retry does.
        QCOMPARE(snackText(f.host), words);

        // Retry reads again; the order is in, and the next change goes.
        QTest::mouseClick(f.host->currentSnackBar()->findChild<QPushButton *>(QStringLiteral("snackBarAction")),
                          Qt::LeftButton);
        // Exactly one more read of the path that failed, counted from after the first failure.
        QTRY_COMPARE(backend->countOf("POST", failing), reads + 1);
        // The read has to be taken in before the hold is lifted, so tapping straight after the
        // request was counted could still be too early. The sheet opened above is still there and
        // is used again.
        QTRY_VERIFY(!screen->model()->holdsStatusChanges());
        tap(sheet, "os-ready");
        QTRY_COMPARE(backend->countOf("PUT", "/orders/"), 2);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Order status updated"));
    }

    void invoiceOpensOnlyWebAddresses()
    {
        QList<QUrl> opened;
        // Takes the place of the system's opener, so no browser starts and the addresses can be
        // read afterwards. Returning true stands for an address that was opened.
        UrlLauncher::setOpenerForTests([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        Json order = orderRecord();
        // Not a web address, so it must be turned down before the opener is asked. The empty list
        // below shows that, where the message alone could also come from an opener that failed.
        order["invoice_url"] = "file:///etc/passwd";
        script(order);
        open();
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("invoiceButton")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Could not open invoice"));
        QVERIFY(opened.isEmpty());
        order["invoice_url"] = "https://inv.example/o-1.pdf";
        backend->on("POST", "/orders/", FakeResponse::envelope(200, Json::array({order}), "ok"));
        // The screen reads the address from its loaded order, so the changed record has to be
        // loaded again before the invoice is opened.
        spawn(screen->model()->fetchOrderDetails());
        QTRY_VERIFY(!screen->model()->isLoading());
        QVERIFY(screen->launchInvoice());
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://inv.example/o-1.pdf"))});
    }

    // A failed history load ends its shimmering placeholder and says so; "Retry" shows the
    // placeholder again and then the history.
    void failedHistoryIsSaid_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");
        // The same rules as for a failed order: the envelope's message if there is one, otherwise
        // its code, and the HTTP code for an answer outside 2xx.
        QTest::addRow("refused with a reason") << 200 << R"({"status": 403, "message": "Not yours"})"
                                               << "Failed to load the status history: Not yours";
        QTest::addRow("refused without a reason") << 200 << R"({"status": 403})"
                                                  << "Failed to load the status history: The server refused (code 403).";
        QTest::addRow("server error") << 500 << R"({})"
                                      << "Failed to load the status history: The server refused (HTTP 500).";
    }

    void failedHistoryIsSaid()
    {
        QFETCH(int, http);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        script();
        backend->on("POST", "/order-status/", FakeResponse::json(http, parseJson(answer.toUtf8()).value()));
        // Keeps the history loading while the order arrives, which shows that the order does not
        // wait for it and leaves time to see the placeholder.
        backend->hold("POST", "/order-status/");
        push();
        QTRY_VERIFY(screen->model()->orderDetails().has_value());
        QTRY_COMPARE(backend->heldCount("POST", "/order-status/"), 1);
        // Looks the placeholder up on each call, as it is taken away after the load and made again
        // on Retry. It counts as loading only if it is visible and its animation runs.
        const auto placeholder = [this]() {
            ShimmerBox *box = screen->findChild<ShimmerBox *>(QStringLiteral("statusPlaceholder"));
            return box && box->isVisible() && box->isSweeping();
        };
        QTRY_VERIFY(placeholder());
        backend->releaseAll("POST", "/order-status/");
        QTRY_VERIFY(!screen->model()->isLoadingStatuses());
        TranslatedText *error = nullptr;
        QTRY_VERIFY((error = screen->findChild<TranslatedText *>(QStringLiteral("statusHistoryError"))) && error->isVisible());
        QCOMPARE(error->text(), text);
        QTRY_VERIFY(!screen->findChild<ShimmerBox *>(QStringLiteral("statusPlaceholder")));
        // The rest of the order shows as loaded.
        QVERIFY(screen->errorText().isEmpty());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("orderView"))->isVisible());

        // Changes the answer, but the hold set earlier still applies. Retry therefore stays in its
        // loading state until the release below, and the placeholder can be seen again.
        script();
        clickWhenPlaced(screen->findChild<QPushButton *>(QStringLiteral("statusRetryButton")));
        QTRY_VERIFY(placeholder());
        QTRY_COMPARE(backend->heldCount("POST", "/order-status/"), 1);
        backend->releaseAll("POST", "/order-status/");
        QTRY_VERIFY(screen->findChild<QFrame *>(QStringLiteral("liveStatusBanner")));
        QVERIFY(screen->model()->statusesError().isEmpty());
        QTRY_VERIFY(!screen->findChild<QWidget *>(QStringLiteral("statusHistoryFailure")));
    }

    void liveBannerAndTimeline()
    {
        script();
        open();
        auto *banner = screen->findChild<QFrame *>(QStringLiteral("liveStatusBanner"));
        QVERIFY(banner);
        // The second entry of the history is "order_ready", so the banner takes the last one in
        // the list as the current status.
        QCOMPARE(banner->property("statusKey").toString(), QStringLiteral("order_ready"));
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("currentStatusTitle"))->text(), QStringLiteral("Ready"));
        QCOMPARE(banner->findChild<QPushButton *>(QStringLiteral("orderIdPill"))->text(), QStringLiteral("Order ID: #ORD-1001"));
        QTest::mouseClick(banner->findChild<QPushButton *>(QStringLiteral("orderIdPill")), Qt::LeftButton);
        // The pill shows "Order ID: #ORD-1001", but only the bare number is copied.
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ORD-1001"));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Order ID copied to clipboard"));
        QVERIFY(banner->findChildren<QWidget *>(QStringLiteral("timelineRow")).isEmpty());
        QTest::mouseClick(banner->findChild<QPushButton *>(QStringLiteral("statusBannerHeader")), Qt::LeftButton);
        QTRY_VERIFY(screen->timelineExpanded());
        // The banner is built again; the old one goes at the next turn of the loop.
        const auto rows = [this]() {
            QFrame *shown = screen->findChild<QFrame *>(QStringLiteral("liveStatusBanner"));
            return shown ? shown->findChildren<QWidget *>(QStringLiteral("timelineRow")).size() : 0;
        };
        QTRY_COMPARE(rows(), 2);
        // For a moment both the old banner and the new one can be children of the screen. Waiting
        // until one is left makes sure that the labels below are read from the one on show.
        QTRY_COMPARE(screen->findChildren<QFrame *>(QStringLiteral("liveStatusBanner")).size(), 1);
        banner = screen->findChild<QFrame *>(QStringLiteral("liveStatusBanner"));
        const QList<QLabel *> dates = banner->findChildren<QLabel *>(QStringLiteral("timelineDate"));
        const QList<QLabel *> times = banner->findChildren<QLabel *>(QStringLiteral("timelineTime"));
        // Newest first; a date, a blank and a time split into two lines.
        QCOMPARE(times.first()->text(), QStringLiteral("10:20 AM"));
        QCOMPARE(dates.first()->text(), QStringLiteral("2026-12-14"));
        QCOMPARE(times.last()->text(), QStringLiteral("10:00"));
        QCOMPARE(banner->findChildren<QLabel *>(QStringLiteral("timelineDotCurrent")).size(), 1);
        // The line joins one row to the next, so two rows have one line between them.
        QCOMPARE(banner->findChildren<QFrame *>(QStringLiteral("timelineLine")).size(), 1);
    }

    void narrowWindowShowsASheetEvenWithoutOptions()
    {
        script();
        open(QSize(560, 800));
        QVERIFY(!screen->usesTwoColumns());
        // No options left: the bar has no status button, but the sheet itself says so when opened.
        backend->on("POST", "/orders/", FakeResponse::envelope(200, J(R"([{"id": "o-1", "invoice_url": "x"}])"), "ok"));
        spawn(screen->model()->fetchOrderDetails());
        QTRY_VERIFY(screen->model()->statusOptions().empty() && !screen->model()->isLoading());
        QVERIFY(!screen->findChild<QPushButton *>(QStringLiteral("updateStatusButton"))->isVisible());
        spawn(screen->showUpdateStatusSheet());
        QTRY_VERIFY(qobject_cast<OrderStatusSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<OrderStatusSheet *>(f.host->topModalContent());
        // The width limit shows that the narrow form was chosen, which goes with the single column
        // checked above.
        QCOMPARE(sheet->maximumWidth(), OrderStatusSheet::kNarrowMaxWidth);
        QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("noActionsText")));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("sheetCancelButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(backend->countOf("PUT", "/orders/"), 0);
    }

    void pullReloadsOrderAndProductsNotHistory()
    {
        script();
        open();
        auto *view = screen->findChild<QScrollArea *>(QStringLiteral("orderView"));
        const int history = backend->countOf("POST", "/order-status/");
        // The view stands at its top, so turning the wheel up has nothing left to scroll and acts
        // as the pull. Each event is one notch of 120. Two of them lead to one reload: the totals
        // of two below are the load from opening and this one. They are sent to the viewport,
        // which is where a scroll area receives wheel events.
        for (int i = 0; i < 2; ++i) {
            QWheelEvent wheel(QPointF(50, 50), view->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view->viewport(), &wheel);
        }
        QTRY_COMPARE(backend->countOf("POST", "/orders/"), 2);
        QTRY_COMPARE(backend->countOf("POST", "/orderdata-products/"), 2);
        QTRY_VERIFY(!screen->model()->isLoading());
        // The history has its own polling and is left out of the pull. The regular interval of 15
        // seconds is long enough that no poll normally falls within this test.
        QCOMPARE(backend->countOf("POST", "/order-status/"), history);
    }

    void columnsFollowTheWidth()
    {
        script();
        open(QSize(1200, 800));
        QVERIFY(screen->usesTwoColumns());
        // The same screen is resized and not opened again, so the layout has to follow a live
        // change. The resize is handled through the event loop, which is why the result is waited
        // for.
        f.window->resize(800, 800);
        QTRY_VERIFY(!screen->usesTwoColumns());
    }
};

// The include of the moc file has to stay below the class, since a Q_OBJECT class defined in a
// source file gets its meta-object code that way and that code needs the full definition.
DORMEK_TEST_MAIN(TestOrderDetails)
} // namespace test_order_details

#include "test_order_details.moc"
