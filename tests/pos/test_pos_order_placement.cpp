/*
 * Runs the placing of a point-of-sale order from the checks at review, through the request, to the
 * print and the start of the next sale, with a fake counter, location platform and back-end around
 * it. A test sets the counter's inputs, starts reviewOrder() and reads what was recorded:
 * messages, notices, prints, progress calls, the counter's call list and the request bodies. The
 * recorders keep the order of events, so many checks compare whole sequences. The objects are
 * built anew for each test, and the placement is deleted before the counter it works on.
 */
#include "core/event_bus.h"
#include "core/preferences.h"
#include "platform/geolocation.h"
#include "pos/pos_order_fake_counter.h"
#include "pos/pos_order_placement.h"
#include "printing/invoice_print_service.h"
#include "printing/print_settings_service.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/silent_position_source.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QUuid>
#include <QtTest>
#include <qcoro/qcorotimer.h>

namespace test_pos_order_placement {

using AfterPrintChoice = PosOrderPlacement::AfterPrintChoice;
using NoticeKind = PosOrderPlacement::NoticeKind;

namespace {

// The device record has its own path, and an order takes one of the two others: unpaid orders go
// to the first, orders with payment lines to the second.
const QString kDevice = QStringLiteral("/add-user-devices/");
const QString kUnpaidPath = QStringLiteral("/place-order/");
const QString kPaidPath = QStringLiteral("/place-order-with-completion/");
using Split = QList<QPair<QString, double>>;

FakeResponse placed(const Json &response) { return FakeResponse::envelope(200, response, QStringLiteral("ok")); }

// Gives the event loop a turn: a timer of zero length fires once control is back in the loop, so
// events already waiting can be delivered before the coroutine goes on.
QCoro::Task<> yieldOnce()
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(0);
    co_await timer;
}

} // namespace

// The members below are recorders and switches for the fakes: the callbacks set up in init()
// append to the lists, and a test changes printResult or dialogChoice to steer what the fakes
// answer.
class TestPosOrderPlacement : public QObject
{
    Q_OBJECT

    FakeBackend *backend = nullptr;
    // Shared with Geolocation, so a test can still change the permission and read the recorded
    // requests after the platform has been handed over.
    std::shared_ptr<FakeGeolocationPlatform> geo;
    FakeOrderCounter *counter = nullptr;
    PosOrderPlacement *placement = nullptr;
    QStringList messages;
    QList<std::tuple<NoticeKind, QString, QString>> notices;
    QStringList printed;   // "engine type width" per print
    bool printResult = true;
    QList<bool> progress;
    QStringList opened;    // order details opened
    QStringList dialogTitles;
    AfterPrintChoice dialogChoice = AfterPrintChoice::StartNewOrder;
    int events = 0;
    // Its callback captures this test object, so cleanup() cancels it before the next init()
    // subscribes again.
    EventSubscription subscription;

    // A counter that passes every gate: a position, a line, a customer and a payment method.
    void readyCounter()
    {
        counter->inputs.storeId = QStringLiteral("s1");
        counter->inputs.lat = 12.5;
        counter->inputs.lng = 77.25;
        counter->inputs.keys.customerUserId = QStringLiteral("u1");
        // A recognisable old value: the success test checks that it was replaced, and the body
        // tests that it was sent.
        counter->inputs.keys.guestSessionId = QStringLiteral("g-old");
        counter->inputs.keys.userAddressId = QStringLiteral("a1");
        // The id is a number here but goes out as the text "3" in the order body.
        counter->inputs.keys.selectedOrderMethod = Json{{"id", 3}, {"order_method_name", "Dine In"}};
        // Equals the sum of the split used in orderBodies(), 100 + 0 + 50, so that split counts as
        // up to date and no dialog gets in the way.
        counter->inputs.grandTotal = 150.0;
        counter->inputs.ownerName = QStringLiteral("Asha Rao");
        counter->inputs.ownerUserId = QStringLiteral("o9");
        counter->inputs.paymentMethodId = QStringLiteral("pm1");
    }

    // The task ends without an error even when a gate stops the review; the outcome shows in the
    // messages. A failed check leaves only this helper, and the calling test goes on to its own
    // checks.
    void review() { QVERIFY(awaitTask(placement->reviewOrder()).ok()); }
    // Adds both paths, so an order sent down the wrong one is counted too. A request held by the
    // back-end counts as soon as it has arrived.
    int orders() const { return backend->countOf("POST", kUnpaidPath) + backend->countOf("POST", kPaidPath); }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        resetForNextTest(*backend);
        geo = std::make_shared<FakeGeolocationPlatform>();
        // Starts with the permission granted, so that only a test that changes it meets the
        // permission gates.
        geo->status = LocationPermission::whileInUse;
        Geolocation::setPlatform(geo);
        // The counter has to exist before the placement that is built on it, and cleanup() takes
        // them down in reverse.
        counter = new FakeOrderCounter;
        readyCounter();
        placement = new PosOrderPlacement(counter);
        messages.clear();
        notices.clear();
        printed.clear();
        progress.clear();
        opened.clear();
        dialogTitles.clear();
        printResult = true;
        dialogChoice = AfterPrintChoice::StartNewOrder;
        events = 0;
        subscription = EventBus::instance().on<OrderPlacedEvent>([this](const OrderPlacedEvent &) { ++events; });
        connect(placement, &PosOrderPlacement::messageRequested, this,
                [this](const QString &text) { messages << text; });

        PosOrderPlacement::Views views;
        views.setProgressShown = [this](bool shown) { progress << shown; };
        views.notify = [this](NoticeKind kind, QString title, QString detail) { notices.append({kind, title, detail}); };
        views.showPrintOptions = [this](QString orderId, QString title) -> QCoro::Task<AfterPrintChoice> {
            // Records id and title in one text, such as "o1|Order Placed Successfully!". The
            // choice is read when the dialog is shown, so a test can set it after init().
            dialogTitles << orderId + QLatin1Char('|') + title;
            co_return dialogChoice;
        };
        views.openOrderDetails = [this](QString orderId, QString storeId) { opened << orderId + QLatin1Char('@') + storeId; };
        placement->setViews(std::move(views));

        PosOrderPlacement::Printers printers;
        // Builds a fake printer that records under the given name. The captures live in the
        // closure and not in the coroutine's frame, so the closure has to stay alive until a
        // started print has ended.
        const auto engine = [this](const char *name) {
            return [this, name](QString orderId, QString type, double width) -> QCoro::Task<bool> {
                // The order lists hear of the order while the print runs.
                co_await yieldOnce();
                // Written after the yield, so an entry such as "pdf o1 quick 58.0 events=1" shows
                // that the order event arrived while the print was still running.
                printed << QStringLiteral("%1 %2 %3 %4 events=%5")
                               .arg(QLatin1String(name), orderId, type, QString::number(width, 'f', 1))
                               .arg(events);
                co_return printResult;
            };
        };
        printers.bluetooth = engine("bluetooth");
        printers.pdf = engine("pdf");
        // On a desktop the pdf printer is used whatever connection is saved; a row in
        // autoPrintModes_data() saves "bluetooth" and still expects a pdf print.
        printers.isDesktop = true;
        placement->setPrinters(std::move(printers));
    }

    // The subscription goes first and the placement before its counter. The placement may already
    // be null, as closedWhileAskingPermission() deletes it itself, and deleting null does nothing.
    void cleanup()
    {
        subscription.cancel();
        delete placement;
        delete counter;
        // Lets go of the fake platform, so it does not stay installed once the test is over.
        Geolocation::setPlatform(nullptr);
    }

    // ---- the review's gates ----

    // Each gate stops the review with its text, in this order; nothing reaches the back-end.
    void gatesInOrder_data()
    {
        // The setup is a list of flags separated by spaces. Rows with two flags break two gates at
        // once and expect only the earlier text, which is what fixes the order of the gates.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("settingsOpened");

        QTest::newRow("location off, before the empty cart")
            << "serviceOff emptyCart" << QStringList{"Please enable location services to review order"} << false;
        QTest::newRow("denied after asking")
            << "denied" << QStringList{"Location permission is required to review order"} << false;
        QTest::newRow("denied for ever after asking")
            << "deniedOnAsk" << QStringList{"Location permission permanently denied. Please open settings."} << true;
        QTest::newRow("denied for ever at once")
            << "deniedForever" << QStringList{"Location permission permanently denied. Please open settings."} << true;
        // A failed position fix is reported but is no gate: the empty cart that stops this review
        // comes up after it, so two messages are expected.
        QTest::newRow("fix fails: reported, then the review goes on")
            << "noPosition emptyCart"
            << QStringList{"Could not verify location: No position within the time limit", "Cart is empty"} << false;
        QTest::newRow("empty cart") << "emptyCart" << QStringList{"Cart is empty"} << false;
        QTest::newRow("no customer") << "noCustomer noPayment" << QStringList{"Please select a customer"} << false;
        QTest::newRow("no payment method") << "noPayment" << QStringList{"Please select a payment method"} << false;
    }

    void gatesInOrder()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, expected);
        QFETCH(bool, settingsOpened);
        const QStringList flags = setup.split(QLatin1Char(' '));
        geo->serviceEnabled = !flags.contains("serviceOff");
        // The flags are compared as whole words, so "deniedOnAsk" is not mistaken for "denied".
        // Both start out as denied and differ in what the request for permission then answers.
        if (flags.contains("denied") || flags.contains("deniedOnAsk")) {
            geo->status = LocationPermission::denied;
            geo->statusAfterRequest =
                flags.contains("denied") ? LocationPermission::denied : LocationPermission::deniedForever;
        }
        if (flags.contains("deniedForever"))
            geo->status = LocationPermission::deniedForever;
        // Latitude and longitude both 0 mean that the position is not known, which makes the
        // review ask for a fix.
        if (flags.contains("noPosition"))
            counter->inputs.lat = counter->inputs.lng = 0;
        counter->emptyCart = flags.contains("emptyCart");
        // The id is set but empty here, while askAtCheckoutWaitsForTheSheet() has no id at all;
        // either way there is no customer.
        if (flags.contains("noCustomer"))
            counter->inputs.keys.customerUserId = QString();
        if (flags.contains("noPayment"))
            counter->inputs.paymentMethodId.reset();
        review();
        if (flags.contains("noPosition")) {
            // The fix was asked with medium accuracy within 5 s, under a progress dialog that closed.
            QCOMPARE(geo->positionRequests.size(), 1);
            QCOMPARE(geo->positionRequests[0].accuracy, LocationAccuracy::medium);
            QCOMPARE(geo->positionRequests[0].timeLimit, std::chrono::milliseconds(5000));
            QCOMPARE(progress, (QList<bool>{true, false}));
        }
        // Compared after the progress checks and in full, so a second message from a later gate
        // would fail the row.
        QCOMPARE(messages, expected);
        QCOMPARE(geo->settingsOpened, settingsOpened);
        // This covers the device record as well, which would otherwise go out ahead of the order.
        QCOMPARE(backend->requests().size(), 0);
        QVERIFY(!placement->isPlacing());
    }

    // A position fix taken at review goes into the order; with a known position none is taken.
    void positionFixAtReview()
    {
        // Both coordinates are cleared, because one known coordinate is enough to skip the fix, as
        // the second half shows with latitude 0 and longitude 77.25.
        counter->inputs.lat = counter->inputs.lng = 0;
        geo->positions = {DevicePosition{18.5, 73.75, 0}};
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        QCOMPARE(geo->positionRequests.size(), 1);
        const Json body = backend->requestsTo("POST", kUnpaidPath).last().json();
        QCOMPARE(body["lat"], Json(18.5));
        QCOMPARE(body["lng"], Json(73.75));

        geo->positionRequests.clear();
        counter->inputs.lat = 0;   // one of the two known is enough
        // The position is dealt with before the gates for the cart, the customer and the payment,
        // so the check below holds however far this second review gets.
        review();
        QCOMPARE(geo->positionRequests.size(), 0);
    }

    // A computer without any position source: the fix fails at once (the time limit is a bound,
    // not a wait), the message says so as the fix words it, and the order goes with lat and lng 0.
    void noPositionSourceGoesOnAtOnce()
    {
        int requests = 0;
        Geolocation::setPlatform(Geolocation::desktopPlatform([&requests]() -> QGeoPositionInfoSource * {
            return new SilentPositionSource(&requests);   // can position by no method
        }));
        counter->inputs.lat = counter->inputs.lng = 0;
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        // Started without waiting, so that the checks below see the state reached before control
        // goes back to the event loop. The first two progress entries belong to the fix and the
        // third to the placement.
        const auto outcome = startTask(placement->reviewOrder());
        // Before the event loop ran: the fix is over and the placement under way.
        QCOMPARE(requests, 0);
        QCOMPARE(messages, QStringList{"Could not verify location: No position within the time limit"});
        QCOMPARE(progress, (QList<bool>{true, false, true}));
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(orders(), 1);
        const Json body = backend->requestsTo("POST", kUnpaidPath).last().json();
        QCOMPARE(body["lat"], Json(0.0));
        QCOMPARE(body["lng"], Json(0.0));
    }

    // "ask_at_checkout": the review waits for the phone sheet; a customer chosen there places the
    // order, none ends the review without a word.
    void askAtCheckoutWaitsForTheSheet_data()
    {
        QTest::addColumn<bool>("customerChosen");
        QTest::newRow("customer chosen") << true;
        QTest::newRow("sheet closed without one") << false;
    }

    void askAtCheckoutWaitsForTheSheet()
    {
        QFETCH(bool, customerChosen);
        counter->workflow = QStringLiteral("ask_at_checkout");
        counter->inputs.keys.customerUserId.reset();
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        bool sheetOpen = false;
        // Starts at -1, so the later comparison with 0 also proves that the sheet was opened and
        // the count was taken.
        int requestsWhileOpen = -1;
        // Captures the locals by reference, which works because review() does not return before
        // the sheet's coroutine has ended.
        counter->onPhoneSheet = [&]() -> QCoro::Task<> {
            sheetOpen = true;
            QTimer timer;
            timer.setSingleShot(true);
            // Keeps the sheet open for a while with the event loop running, so an order sent
            // without waiting for it would show up in the count.
            timer.start(150);
            co_await timer;
            requestsWhileOpen = int(backend->requests().size());
            if (customerChosen)
                counter->inputs.keys.customerUserId = QStringLiteral("u5");
            sheetOpen = false;
        };
        review();
        QVERIFY(!sheetOpen);
        QCOMPARE(requestsWhileOpen, 0);
        // Unlike the "no customer" gate, closing the sheet without a choice is no mistake to
        // report.
        QVERIFY(messages.isEmpty());
        QCOMPARE(orders(), customerChosen ? 1 : 0);
        if (customerChosen)
            QCOMPARE(backend->requestsTo("POST", kUnpaidPath).last().json()["customer_user_id"], Json("u5"));
    }

    // ---- the order ----

    // The exact body and path for each payment mode.
    void orderBodies_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("table");
        QTest::addColumn<QString>("path");
        // Begins with a comma and ends with the brace that closes the whole body, because it is
        // glued to the fixed part in orderBodies().
        QTest::addColumn<QByteArray>("tail");   // what follows "order_additional_data"

        QTest::newRow("unpaid") << "UNPAID" << false << kUnpaidPath << QByteArray(R"(,"guest_session_id":"g-old"})");
        QTest::newRow("one account, with a table")
            << "acc-2" << true << kPaidPath
            << QByteArray(R"(,"guest_session_id":"g-old","payment_methods":[)"
                          R"({"payment_method_store_bank_id":"acc-2","amount":150.0}]})");
        QTest::newRow("split: the zero amount is left out")
            << "MULTI-MODE" << false << kPaidPath
            << QByteArray(R"(,"guest_session_id":"g-old","payment_methods":[)"
                          R"({"payment_method_store_bank_id":"acc-1","amount":100.0},)"
                          R"({"payment_method_store_bank_id":"acc-3","amount":50.0}]})");
    }

    void orderBodies()
    {
        QFETCH(QString, mode);
        QFETCH(bool, table);
        QFETCH(QString, path);
        QFETCH(QByteArray, tail);
        counter->inputs.paymentMode = mode;
        // Set for each mode, so the rows also show that a split is ignored unless the mode is
        // MULTI-MODE.
        counter->inputs.splitAmounts = {{"acc-1", 100.0}, {"acc-2", 0.0}, {"acc-3", 50.0}};
        if (table)
            counter->inputs.selectedTable = Json{{"id", 4}, {"table_number", 12}};
        backend->on("POST", path, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        QCOMPARE(orders(), 1);
        // The table row comes before "Billed By", and its number 12 goes out as text. The J
        // delimiter is needed because the value ends in a bracket followed by a quote, which would
        // close a plain raw string too early.
        const QByteArray rows = table ? QByteArray(R"([{"title":"Table Number","value":"12"},)"
                                                   R"J({"title":"Billed By","value":"Asha Rao (ID: o9)"}])J")
                                      : QByteArray(R"J([{"title":"Billed By","value":"Asha Rao (ID: o9)"}])J");
        const QByteArray expected =
            QByteArray(R"({"customer_user_id":"u1","lat":12.5,"lng":77.25,"order_method_id":"3",)"
                       R"("payment_method_id":"pm1","store_access":true,"store_id":"s1","user_address_id":"a1",)"
                       R"("coupon_code":"","order_additional_data":)") +
            rows + tail;
        // Compared byte by byte, so the order of the keys and the form of the numbers count too,
        // such as 150.0 and not 150.
        QCOMPARE(backend->requestsTo("POST", path).last().body, expected);
    }

    // One account takes the grand total in paise, whatever binary tail the cart's sum carries.
    void oneAccountTakesTheTotalInPaise()
    {
        counter->inputs.paymentMode = QStringLiteral("acc-2");
        // The lines come to 4200 + 2710 + 1202.64 = 8112.64. Summed in binary floating point, the
        // result may differ from that in its last digits.
        counter->inputs.grandTotal = 10 * 420 + 20 * 135.5 + 12 * 100.22;
        backend->on("POST", kPaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        // The bracket right after 8112.64 is part of the check, so further digits in the amount
        // would fail it.
        QVERIFY(backend->requestsTo("POST", kPaidPath).last().body.endsWith(
            R"("payment_methods":[{"payment_method_store_bank_id":"acc-2","amount":8112.64}]})"));
    }

    // The "Billed By" row before the owner's name and id are read; no method, no address, no guest.
    void orderBodyWithNothingOptional()
    {
        // Builds the inputs by hand and calls orderBody() directly, so what is left unset keeps
        // its default and no fake fills it in.
        PosOrderApi::OrderInputs inputs;
        inputs.storeId = QStringLiteral("s1");
        inputs.keys.customerUserId = QStringLiteral("u1");
        inputs.keys.selectedOrderMethod = Json::object();
        inputs.paymentMethodId = QStringLiteral("pm1");
        const Json body = PosOrderApi::orderBody(inputs);
        QCOMPARE(QByteArray::fromStdString(body["order_additional_data"].dump()),
                 QByteArray(R"J([{"title":"Billed By","value":"Store Owner (ID: )"}])J"));
        // Two ways of being absent: the order method and the address stay in the body as null,
        // while the guest session and the payment lines are left out altogether.
        QVERIFY(body["order_method_id"].is_null());
        QVERIFY(body["user_address_id"].is_null());
        QVERIFY(!body.contains("guest_session_id"));
        QVERIFY(!body.contains("payment_methods"));
    }

    // The device record goes first, with its keys in order and the types the back-end reads.
    void deviceRecordKeysAndTypes()
    {
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        // A lower bound for the time in the record. It is in milliseconds, so a record that
        // counted seconds would fall far below it.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        review();
        QCOMPARE(backend->requests().size(), 2);
        QCOMPARE(backend->requests()[0].path, kDevice);
        QCOMPARE(backend->requests()[1].path, kUnpaidPath);
        const Json record = backend->requests()[0].json();
        QStringList keys;
        // Walks the record as it was received, so the comparison covers the order of the keys and
        // not just their presence.
        for (auto it = record.begin(); it != record.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, (QStringList{"software_version", "device_id", "device_brand", "device_model", "os_version",
                                    "last_online", "browser", "device_build_id", "mac_address", "user_agent",
                                    "platform", "language", "app_name", "app_version", "screen_width",
                                    "screen_height", "device_pixel_ratio", "screen_orientation", "color_depth",
                                    "cookies_enabled", "network_effective_type", "network_rtt", "network_downlink",
                                    "customer_user_id", "store_access", "store_id"}));
        QVERIFY(record["software_version"].is_number_integer());
        QCOMPARE(record["software_version"], Json(1));
        QVERIFY(record["last_online"].is_number_integer());
        QVERIFY(record["last_online"].get<qint64>() >= before);
        // Sizes, ratio, depth and the cookie flag have to be text, while the software version and
        // the time have to be whole numbers.
        for (const char *key : {"screen_width", "screen_height", "device_pixel_ratio", "color_depth", "cookies_enabled"})
            QVERIFY2(record[key].is_string(), key);
        QCOMPARE(record["cookies_enabled"], Json("true"));
        QCOMPARE(record["platform"], record["browser"]);
        QCOMPARE(record["customer_user_id"], Json("u1"));
        QCOMPARE(record["store_access"], Json(true));
        QCOMPARE(record["store_id"], Json("s1"));
    }

    // A device record that fails does not stop the order.
    void deviceRecordFailureDoesNotStopTheOrder()
    {
        backend->on("POST", kDevice, FakeResponse::json(500, Json{{"message", "down"}}));
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        QCOMPARE(orders(), 1);
        // The failed record is not shown to the user either, since it has no bearing on the sale.
        QVERIFY(messages.isEmpty());
    }

    // ---- the answer ----

    // A refused or failed order leaves cart, customer, payment and guest session alone, fires
    // nothing, and says why, without the names of the failure's wrappings. (An order without an
    // answer in time: test_pos_counter_writes.)
    void failuresKeepTheSale_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("message");

        // The user sees the back-end's own words. Without a message the text falls back to a
        // general one, and an HTTP error names its code.
        QTest::newRow("refused with a message") << "refused" << "Store is closed";
        QTest::newRow("refused without one") << "refusedBare" << "Order placement failed";
        QTest::newRow("HTTP 500") << "http500" << "The server refused (HTTP 500).";
    }

    void failuresKeepTheSale()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        FakeResponse response = FakeResponse::envelope(400, nullptr, QStringLiteral("Store is closed"));
        if (answer == "refusedBare")
            response = FakeResponse::json(200, Json{{"status", 400}});
        else if (answer == "http500")
            response = FakeResponse::json(500, Json{{"status", 500}});
        else {
            // The transport succeeds with HTTP 200 and only the status inside the body says no, so
            // the body has to be read to notice the refusal.
            response = FakeResponse::json(200, Json{{"status", 400}, {"message", "Store is closed"}});
        }
        counter->inputs.paymentMode = QStringLiteral("acc-1");
        backend->on("POST", kPaidPath, response);
        review();
        // Nothing follows the failure: no second attempt, no reset.
        spinEventLoop(100);
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(backend->countOf("POST", kPaidPath), 1);
        // The cart was not reset and the guest session not renewed, so the same sale can be tried
        // again.
        QCOMPARE(counter->calls, QStringList{});   // no reset, no new guest, no new sale
        QCOMPARE(events, 0);
        QVERIFY(notices.isEmpty());
        QCOMPARE(progress, (QList<bool>{true, false}));
        QVERIFY(!placement->isPlacing());
    }

    // Accepted: the reset, a new guest session (stored), the event, then the announcement and
    // the next sale; the answer's status 201 counts as accepted.
    void successResetsAndRenewsTheGuest()
    {
        backend->on("POST", kUnpaidPath, FakeResponse::envelope(201, Json{{"id", "o7"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        // The order of the steps matters: the reset and the new guest session come first, then the
        // old customer goes, the counter reloads, and only then is the next customer asked for.
        QCOMPARE(counter->calls, (QStringList{"reset", "guest", "clearCustomer", "initLocationAndCart", "refreshGrid",
                                              "phoneSheet"}));
        const QString guest = counter->inputs.keys.guestSessionId.value_or(QString());
        QVERIFY(guest != QLatin1String("g-old"));
        // QUuid is null for a text that is no UUID, so this check tells a malformed id from a
        // proper one before the version is read.
        const QUuid uuid(guest);
        QVERIFY(!uuid.isNull());
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(Preferences::getString(QStringLiteral("pos_guest_session_id")), guest);
        // The event may arrive through the event loop after the review has returned, hence the
        // waiting check.
        QTRY_COMPARE(events, 1);
        QVERIFY(messages.isEmpty());
    }

    // The order id: response "id", else "order_id", else "execute_order_data"."order_id"; none
    // ends after the event and the reloads, with no print, no announcement and the customer kept.
    void orderIdRoads_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QString>("orderId");
        // Carries both keys to show that "id" wins, and a number to show that it is turned into
        // the text "41".
        QTest::newRow("id") << QByteArray(R"({"id":41,"order_id":"x"})") << "41";
        QTest::newRow("order_id") << QByteArray(R"({"order_id":"ord-2"})") << "ord-2";
        QTest::newRow("execute_order_data") << QByteArray(R"({"execute_order_data":{"order_id":"e-3"}})") << "e-3";
        QTest::newRow("none") << QByteArray(R"({"other":1})") << "";
    }

    void orderIdRoads()
    {
        QFETCH(QByteArray, response);
        QFETCH(QString, orderId);
        // In this mode the print dialog opens, and its recorded title is where the test reads the
        // id that was found.
        PrintSettingsService::setAutoPrintMode(QStringLiteral("ask"));
        backend->on("POST", kUnpaidPath, placed(*parseJson(response)));
        review();
        QTRY_COMPARE(events, 1);
        if (orderId.isEmpty()) {
            QVERIFY(dialogTitles.isEmpty());
            // The order was accepted, so the cart is still reset and the guest renewed. Without an
            // id there is nothing to print or to show, so the steps for the next customer do not
            // follow.
            QCOMPARE(counter->calls, (QStringList{"reset", "guest", "initLocationAndCart", "refreshGrid"}));
        } else {
            QCOMPARE(dialogTitles, QStringList{orderId + "|Order Placed Successfully!"});
        }
        QVERIFY(notices.isEmpty());
        QVERIFY(printed.isEmpty());
    }

    // ---- after the order ----

    // The auto-print modes: announce only, print then announce, or the print-options dialog.
    void autoPrintModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("connection");   // "" for none saved
        QTest::addColumn<double>("paper");         // 0 for none saved
        QTest::addColumn<bool>("printOk");
        QTest::addColumn<QStringList>("prints");
        QTest::addColumn<QString>("notice");       // "kind|detail", "" for none

        QTest::newRow("never") << "never" << "wired" << 0.0 << true << QStringList{} << "placed|";
        QTest::newRow("always, printed at the saved width")
            << "always" << "wired" << 58.0 << true << QStringList{"pdf o1 quick 58.0 events=1"}
            << "placed|Printed successfully";
        // Two rules in one row: a missing width falls back to 80, and the desktop prints to pdf
        // even though the saved connection is bluetooth.
        QTest::newRow("always, no width saved: 80 mm")
            << "always" << "bluetooth" << 0.0 << true << QStringList{"pdf o1 quick 80.0 events=1"}
            << "placed|Printed successfully";
        QTest::newRow("always, print failed")
            << "always" << "wired" << 0.0 << false << QStringList{"pdf o1 quick 80.0 events=1"} << "failed|Print failed";
        // The printer is never called when no connection is saved, yet the notice is the same as
        // for a print that failed.
        QTest::newRow("always, no printer set up")
            << "always" << "" << 0.0 << true << QStringList{} << "failed|Print failed";
        QTest::newRow("ask") << "ask" << "wired" << 0.0 << true << QStringList{} << "";
        QTest::newRow("anything else asks") << "sometimes" << "wired" << 0.0 << true << QStringList{} << "";
    }

    void autoPrintModes()
    {
        QFETCH(QString, mode);
        QFETCH(QString, connection);
        QFETCH(double, paper);
        QFETCH(bool, printOk);
        QFETCH(QStringList, prints);
        QFETCH(QString, notice);
        // Written straight to the preference, so a row can also store a value such as "sometimes"
        // that is none of the known modes.
        Preferences::setString(QString::fromLatin1(PrintSettingsService::kAutoPrintModeKey), mode);
        // An empty connection or a paper of 0 skips the saving, so the code under test finds no
        // stored value and not an empty one.
        if (!connection.isEmpty())
            InvoicePrintService::saveConnectionType(connection);
        if (paper > 0)
            InvoicePrintService::saveDefaultPaperSize(paper);
        printResult = printOk;
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        review();
        QCOMPARE(printed, prints);
        QStringList shown;
        // The title says that the order was placed even when the print failed; only the kind and
        // the detail tell the two apart.
        for (const auto &[kind, title, detail] : notices) {
            QCOMPARE(title, QStringLiteral("Order Placed Successfully!"));
            shown << (kind == NoticeKind::Placed ? QStringLiteral("placed|") : QStringLiteral("failed|")) + detail;
        }
        QCOMPARE(shown, notice.isEmpty() ? QStringList{} : QStringList{notice});
        const bool asks = mode != QLatin1String("never") && mode != QLatin1String("always");
        QCOMPARE(dialogTitles.size(), asks ? 1 : 0);
        QVERIFY(counter->calls.contains("clearCustomer"));   // a new sale in every road here
    }

    // "View Order Details" keeps the customer and opens the order; "Start New Order" clears it and
    // follows the workflow: the phone sheet, the walk-in customer (a failure only logged) or nothing.
    void afterTheDialog_data()
    {
        // The choice travels as a plain int and is cast back in the test, which spares registering
        // the enum as a column type.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("workflow");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("opened");

        // The steps shared by the rows, whatever is chosen in the dialog, because they belong to
        // the accepted order and come before the dialog.
        const QStringList head{"reset", "guest"};
        QTest::newRow("view order details")
            << int(AfterPrintChoice::ViewOrderDetails) << "ask_first"
            << head + QStringList{"initLocationAndCart", "refreshGrid"} << QStringList{"o1@s1"};
        QTest::newRow("new order, ask first")
            << int(AfterPrintChoice::StartNewOrder) << "ask_first"
            << head + QStringList{"clearCustomer", "initLocationAndCart", "refreshGrid", "phoneSheet"} << QStringList{};
        QTest::newRow("new order, skip")
            << int(AfterPrintChoice::StartNewOrder) << "skip"
            << head + QStringList{"clearCustomer", "initLocationAndCart", "refreshGrid", "walkIn"} << QStringList{};
        QTest::newRow("new order, ask at checkout")
            << int(AfterPrintChoice::StartNewOrder) << "ask_at_checkout"
            << head + QStringList{"clearCustomer", "initLocationAndCart", "refreshGrid"} << QStringList{};
    }

    void afterTheDialog()
    {
        QFETCH(int, choice);
        QFETCH(QString, workflow);
        QFETCH(QStringList, calls);
        QFETCH(QStringList, opened);
        dialogChoice = AfterPrintChoice(choice);
        counter->workflow = workflow;
        // Set for each row but of effect only under "skip", the one workflow that calls for the
        // walk-in customer. The check for no messages then shows that the failure is kept from the
        // user.
        counter->walkInFails = true;
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        // The review itself opens the phone sheet in this workflow, so it gets one that closes at
        // once and leaves the customer as it is.
        if (workflow == QLatin1String("ask_at_checkout"))
            counter->onPhoneSheet = [] () -> QCoro::Task<> { co_return; };
        review();
        // Under "ask at checkout" the review's own sheet came first.
        QTRY_VERIFY(counter->calls.size() >= calls.size() + (workflow == QLatin1String("ask_at_checkout") ? 1 : 0));
        // A copy, so the review's own sheet can be taken off the front and the rest compared with
        // the same kind of list as in the other workflows.
        QStringList got = counter->calls;
        if (workflow == QLatin1String("ask_at_checkout"))
            QCOMPARE(got.takeFirst(), QStringLiteral("phoneSheet"));
        QCOMPARE(got, calls);
        // The fetched local hides the member of the same name, so the recorded list has to be
        // reached through this.
        QCOMPARE(this->opened, opened);
        QVERIFY(messages.isEmpty());
    }

    // Once the order is accepted, a failure in what follows is no failed placement.
    void failureAfterAcceptanceIsNoPlacementFailure()
    {
        // Replaces the views from init() with a set that has only two callbacks, so the review
        // also has to cope with the ones left unset.
        PosOrderPlacement::Views views;
        views.notify = [this](NoticeKind kind, QString title, QString detail) { notices.append({kind, title, detail}); };
        views.showPrintOptions = [](QString, QString) -> QCoro::Task<AfterPrintChoice> {
            // The co_return below is never reached, but it makes the lambda a coroutine. Without
            // it the exception would leave the call itself and not come out when the task is
            // awaited.
            throw std::runtime_error("dialog broke");
            co_return AfterPrintChoice::StartNewOrder;
        };
        placement->setViews(std::move(views));
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        review();
        QVERIFY(messages.isEmpty());
        QCOMPARE(counter->calls.mid(0, 2), (QStringList{"reset", "guest"}));
        // The dialog is where the user would have learned of the order, so its failure falls back
        // to the plain notice that the order was placed.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(std::get<0>(notices[0]), NoticeKind::Placed);
        QCOMPARE(std::get<1>(notices[0]), QStringLiteral("Order Placed Successfully!"));
    }

    // ---- one order at a time ----

    // A second review while the first is under way sends nothing; placing ends with the answer.
    void neverSentTwice()
    {
        backend->on("POST", kUnpaidPath, placed(Json{{"id", "o1"}}));
        backend->hold("POST", kUnpaidPath);
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        // Collects each change, so the final comparison shows a single on and off; a second review
        // that touched the flag would add entries.
        QList<bool> changes;
        connect(placement, &PosOrderPlacement::placingChanged, this, [&changes](bool on) { changes << on; });
        auto first = startTask(placement->reviewOrder());
        // Checked before the event loop has run: the flag has to be up at once, or a second click
        // could still get through.
        QVERIFY(placement->isPlacing());
        QTRY_COMPARE(backend->heldCount("POST", kUnpaidPath), 1);
        review();   // returns at once
        QVERIFY(!first->finished);
        backend->release("POST", kUnpaidPath);
        QTRY_VERIFY(first->finished);
        QCOMPARE(orders(), 1);
        QCOMPARE(changes, (QList<bool>{true, false}));
        QVERIFY(!placement->isPlacing());
    }

    // The next sale's order may go while the previous one still prints: when that print ends, the
    // next order is still under way, and a further review sends nothing.
    void printEndingKeepsTheNextOrderExclusive()
    {
        PrintSettingsService::setAutoPrintMode(QStringLiteral("always"));
        InvoicePrintService::saveConnectionType(QStringLiteral("wired"));
        PosOrderPlacement::Printers printers;
        printers.isDesktop = true;
        // Keeps the first bill printing until the test lets it go. The printer refers to this
        // local, so the print has to be over before the test returns.
        TestGate printing;
        printers.pdf = [&printing](QString, QString, double) -> QCoro::Task<bool> {
            co_await printing.wait();
            co_return true;
        };
        placement->setPrinters(std::move(printers));
        backend->onSequence("POST", kUnpaidPath, {placed(Json{{"id", "o1"}}), placed(Json{{"id", "o2"}})});

        auto first = startTask(placement->reviewOrder());
        QTRY_COMPARE(printing.waiting(), 1);   // answered; the bill prints
        // Placing ends with the back-end's answer and not with the print, which is what lets the
        // next sale begin meanwhile.
        QVERIFY(!placement->isPlacing());
        QVERIFY(!first->finished);
        // Set only now, so that the first order was answered freely and just the second one is
        // caught.
        backend->hold("POST", kUnpaidPath);
        auto second = startTask(placement->reviewOrder());
        QTRY_COMPARE(backend->heldCount("POST", kUnpaidPath), 1);
        // Ends the first review while the second order is still open. If that end cleared the flag
        // without looking whose it was, a third order could get through.
        printing.release();
        QTRY_VERIFY(first->finished);
        QVERIFY(!second->finished);
        QVERIFY(placement->isPlacing());
        review();   // returns at once
        // Two requests were sent, the second still held; the third review added none.
        QCOMPARE(orders(), 2);
        backend->release("POST", kUnpaidPath);
        QTRY_VERIFY(second->finished);
        QCOMPARE(orders(), 2);
        QVERIFY(!placement->isPlacing());
    }

    // The placement closed while the review waits for the permission: nothing is asked of the
    // platform or the counter after it.
    void closedWhileAskingPermission()
    {
        // Makes the permission check wait at a gate, which gives the test a moment when the review
        // is suspended and the placement can be deleted.
        struct SlowPermission : FakeGeolocationPlatform
        {
            TestGate gate;
            QCoro::Task<LocationPermission> checkPermission() override
            {
                co_await gate.wait();
                co_return LocationPermission::whileInUse;
            }
        };
        auto platform = std::make_shared<SlowPermission>();
        Geolocation::setPlatform(platform);
        // With a known position no fix would be asked anyway, and the check for no position
        // requests would prove nothing.
        counter->inputs.lat = counter->inputs.lng = 0;
        auto pending = startTask(placement->reviewOrder());
        QTRY_COMPARE(platform->gate.waiting(), 1);
        // The suspended coroutine outlives the object it belongs to, so once resumed it has to
        // notice that and end without touching a member.
        delete placement;
        // Keeps cleanup() from deleting the same object a second time.
        placement = nullptr;
        platform->gate.release();
        QTRY_VERIFY(pending->finished);
        QVERIFY(pending->ok());
        QVERIFY(platform->positionRequests.isEmpty());
        QVERIFY(counter->calls.isEmpty());
        QVERIFY(progress.isEmpty());
        QVERIFY(messages.isEmpty());
        QCOMPARE(backend->requests().size(), 0);
    }

    // ---- totals that moved ----

    // A split recorded for another total opens the split dialog again; the order carries the new
    // split. Cancelled (the mode falls back to unpaid), nothing is sent.
    void staleSplitAsksAgain_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed again") << true;
        QTest::newRow("cancelled") << false;
    }

    void staleSplitAsksAgain()
    {
        QFETCH(bool, confirm);
        counter->inputs.paymentMode = QStringLiteral("MULTI-MODE");
        counter->inputs.splitAmounts = {{"acc-1", 100.0}, {"acc-2", 50.0}};
        // The recorded split adds up to 150, which is 30 short of the new total, so it may not be
        // sent as it is.
        counter->inputs.grandTotal = 180.0;   // a line was added since the split
        counter->onSplitDialog = [this, confirm] {
            // Confirming brings the split to 100 + 80 = 180, which matches the total again.
            if (confirm)
                counter->inputs.splitAmounts = {{"acc-1", 100.0}, {"acc-2", 80.0}};
            else
                counter->inputs.paymentMode = QStringLiteral("UNPAID");
        };
        backend->on("POST", kPaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        QCOMPARE(counter->calls.value(0), QStringLiteral("splitDialog"));
        // Both paths are counted, so the fallback to UNPAID after a cancel must not send the order
        // as an unpaid one either.
        QCOMPARE(orders(), confirm ? 1 : 0);
        QVERIFY(messages.isEmpty());
        if (confirm)
            QCOMPARE(QByteArray::fromStdString(
                         backend->requestsTo("POST", kPaidPath).last().json()["payment_methods"].dump()),
                     QByteArray(R"([{"payment_method_store_bank_id":"acc-1","amount":100.0},)"
                                R"({"payment_method_store_bank_id":"acc-2","amount":80.0}])"));
    }

    // A split that adds up goes as it is; one that still does not after the dialog is refused.
    void splitThatAddsUpIsNotAskedAgain()
    {
        counter->inputs.paymentMode = QStringLiteral("MULTI-MODE");
        // 49.995 counts as 50.00 once rounded, so the split comes to 150.00 and matches the total.
        counter->inputs.splitAmounts = {{"acc-1", 100.0}, {"acc-2", 49.995}};
        QVERIFY(!PosOrderPlacement::splitIsStale(counter->inputs));
        counter->inputs.grandTotal = 100.0;
        counter->inputs.splitAmounts = {{"acc-1", 150.0}};   // the negative balancing amount was left out
        QVERIFY(PosOrderPlacement::splitIsStale(counter->inputs));
        // No answer to the split dialog is set up here, so the split is still 150 against 100
        // afterwards. The review asks once, then refuses instead of opening the dialog again.
        review();
        QCOMPARE(counter->calls, QStringList{"splitDialog"});
        QCOMPARE(messages, QStringList{"Split amounts must add up to the total"});
        QCOMPARE(orders(), 0);
    }

    // Split amounts count in paise: rounded before they are held against the grand total and
    // before they are sent; a line that rounds to nothing is left out.
    void splitRoundedToPaise_data()
    {
        QTest::addColumn<double>("grandTotal");
        QTest::addColumn<Split>("split");
        QTest::addColumn<QByteArray>("sent");   // empty: the split does not add up, nothing is sent
        // Each line rounds to 33.33, which makes 99.99 against 100.00, although the unrounded
        // amounts add up exactly.
        QTest::newRow("thirds of three decimals fall a paisa short")
            << 100.0 << Split{{"acc-1", 33.333}, {"acc-2", 33.333}, {"acc-3", 33.334}}
            << QByteArray();
        // The lines round to 33.34 and 66.67, which makes 100.01, while the unrounded amounts come
        // to only 100.000. The rounded sum decides.
        QTest::newRow("three decimals that round to the total")
            << 100.01 << Split{{"acc-1", 33.335}, {"acc-2", 66.665}}
            << QByteArray(R"([{"payment_method_store_bank_id":"acc-1","amount":33.34},)"
                          R"({"payment_method_store_bank_id":"acc-2","amount":66.67}])");
        // 100.004 becomes 100.00 and 0.004 becomes 0.00. The second line is dropped and the first
        // still covers the total.
        QTest::newRow("under half a paisa is left out")
            << 100.0 << Split{{"acc-1", 100.004}, {"acc-2", 0.004}}
            << QByteArray(R"([{"payment_method_store_bank_id":"acc-1","amount":100.0}])");
    }

    void splitRoundedToPaise()
    {
        QFETCH(double, grandTotal);
        // QFETCH is a macro and would read the comma inside the full pair type as the end of an
        // argument, hence the alias.
        QFETCH(Split, split);
        QFETCH(QByteArray, sent);
        counter->inputs.paymentMode = QStringLiteral("MULTI-MODE");
        counter->inputs.grandTotal = grandTotal;
        counter->inputs.splitAmounts = split;
        backend->on("POST", kPaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        // An empty expectation means refusal: no dialog answer is set up, so the split stays short
        // and the review ends with the message and no order.
        if (sent.isEmpty()) {
            QCOMPARE(counter->calls, QStringList{"splitDialog"});
            QCOMPARE(messages, QStringList{"Split amounts must add up to the total"});
            QCOMPARE(orders(), 0);
            return;
        }
        QVERIFY(!counter->calls.contains(QStringLiteral("splitDialog")));
        QCOMPARE(QByteArray::fromStdString(backend->requestsTo("POST", kPaidPath).last().json()["payment_methods"].dump()),
                 sent);
    }

    // Totals shown from before the cart's last change: the cart is validated first and the order
    // carries the new total; a validation that does not bring them up to date stops the review.
    void staleTotalsAreValidatedFirst()
    {
        counter->inputs.paymentMode = QStringLiteral("acc-1");
        counter->totalsLatest = false;
        // Plays a validation that succeeds: it brings the new total and marks the totals as the
        // latest, and the review needs both to go on.
        counter->onValidate = [this] {
            counter->inputs.grandTotal = 175.0;
            counter->totalsLatest = true;
        };
        backend->on("POST", kPaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        QCOMPARE(counter->calls.value(0), QStringLiteral("validateCart"));
        // The amount is 175.0 and not the 150.0 from before, so the inputs have to be read after
        // the validation.
        QCOMPARE(backend->requestsTo("POST", kPaidPath).last().json()["payment_methods"][0]["amount"], Json(175.0));

        counter->calls.clear();
        // The finished first sale ran the step that clears the customer, so one is set again;
        // otherwise the review could stop for that reason instead.
        counter->inputs.keys.customerUserId = QStringLiteral("u1");
        counter->totalsLatest = false;
        // The validation is still called but changes nothing, as if it had failed, so the totals
        // stay out of date.
        counter->onValidate = nullptr;
        review();
        QCOMPARE(counter->calls, QStringList{"validateCart"});
        QCOMPARE(messages, QStringList{"Could not update the cart's totals. Please try again."});
        // Still the one order from the first half; the second review sent none.
        QCOMPARE(orders(), 1);
    }

    // An order type chosen since the last validation: the cart is validated first, and the order
    // carries the new method's total.
    void newOrderMethodIsValidatedFirst()
    {
        counter->inputs.paymentMode = QStringLiteral("acc-1");
        // A flag apart from the one in the test above: here the totals belong to another order
        // type, and a failed update has its own message.
        counter->totalsCurrent = false;
        counter->onValidate = [this] {
            counter->inputs.grandTotal = 162.0;
            counter->totalsCurrent = true;
        };
        backend->on("POST", kPaidPath, placed(Json{{"id", "o1"}}));
        PrintSettingsService::setAutoPrintMode(QStringLiteral("never"));
        review();
        QCOMPARE(counter->calls.value(0), QStringLiteral("validateCart"));
        // Sent with the total that the validation brought for the new order type, 162.0, and not
        // with the earlier 150.0.
        QCOMPARE(backend->requestsTo("POST", kPaidPath).last().json()["payment_methods"][0]["amount"], Json(162.0));

        // A validation that does not bring the totals up to date stops the review.
        counter->calls.clear();
        counter->inputs.keys.customerUserId = QStringLiteral("u1");
        counter->totalsCurrent = false;
        counter->onValidate = nullptr;
        review();
        QCOMPARE(messages, QStringList{"Could not update the cart's totals for this order type. Please try again."});
        QCOMPARE(orders(), 1);
    }
};

DORMEK_TEST_MAIN(TestPosOrderPlacement)
} // namespace test_pos_order_placement

#include "test_pos_order_placement.moc"
