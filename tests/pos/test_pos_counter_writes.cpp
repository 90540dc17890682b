#include "core/api_service.h"
#include "core/event_bus.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "platform/geolocation.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_checkout_panel.h"
#include "pos/pos_checkout_views.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_customer_phone_sheet.h"
#include "pos/pos_order_placement.h"
#include "pos/pos_payment.h"
#include "pos/pos_sale_fixture.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/busy_button.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace test_pos_counter_writes {

namespace {

const QString kOrder = QStringLiteral("/place-order/");
const QString kValidate = QStringLiteral("/auto-validate-cart/");
const QString kLookup = QStringLiteral("/view-user-data/");
const QString kRegister = QStringLiteral("/add-store-customer/");

Json cartWith(const Json &lines)
{
    return Json{{"status", 200},
                {"response", Json{{"total_products_in_cart", lines.size()},
                                  {"items_available", lines},
                                  {"items_unavailable", Json::array()},
                                  {"grand_total", lines.empty() ? 0.0 : 60.0}}}};
}

Json oneLine()
{
    return Json::array({Json{{"product_id", "a1"},
                             {"product_combination_id", "c-a1"},
                             {"product_name", "Item a1"},
                             {"enquired_quantity", 1},
                             {"pricing_details", {{"item_total", 60}}}}});
}

FakeResponse noCustomer() { return FakeResponse::envelope(200, Json::array()); }

} // namespace

// The counter's writes over the real counter: the order behind "Place Order" and the customer
// registration behind the phone sheet's "Continue".
class TestPosCounterWrites : public QObject
{
    Q_OBJECT

    PosSaleFixture f;
    PosOrderPlacement *placement = nullptr;
    PosCheckoutPanel *panel = nullptr;
    QStringList messages;
    int ordersEvents = 0;
    EventSubscription subscription;

    // A sale ready to go: a line validated, a customer with an address, a method and a payment method.
    void readySale()
    {
        f.backend->on("POST", "/payment-method/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", "pm1"}, {"is_enabled", true}}})));
        QVERIFY(awaitTask(f.cart->payment()->fetchPaymentMethods()).ok());
        f.cart->customers()->setCustomer(QStringLiteral("u1"), Json{{"id", "u1"}, {"first_name", "Asha"}});
        f.cart->setUserAddressId(QStringLiteral("addr-1"));
        f.cart->setSelectedOrderMethod(Json{{"id", 1}, {"order_method_name", "Dine in"}});
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartWith(oneLine())));
        QVERIFY(awaitTask(f.cart->validateCart()).ok());
    }

    PosCustomerPhoneSheet *openPhoneSheet()
    {
        spawn(f.cart->customers()->showCustomerPhoneDialog());
        PosCustomerPhoneSheet *sheet = nullptr;
        [&] { QTRY_VERIFY((sheet = f.screen.window->findChild<PosCustomerPhoneSheet *>())); }();
        return sheet;
    }

private Q_SLOTS:
    void initTestCase()
    {
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    void init()
    {
        resetForNextTest(*f.backend);
        auto geo = std::make_shared<FakeGeolocationPlatform>();
        geo->status = LocationPermission::whileInUse;
        Geolocation::setPlatform(geo);
        f.openWithViews();
        f.catalogue->setLocation(12.5, 77.25);
        f.catalogue->setCustomerWorkflow(QStringLiteral("ask_first"));   // the review asks for no customer
        Preferences::setString(QStringLiteral("pos_auto_print_mode"), QStringLiteral("never"));
        placement = PosCheckoutViews::install(f.cart, f.screen.window);
        panel = new PosCheckoutPanel(f.cart, placement, f.screen.window);
        panel->setGeometry(600, 0, 360, 700);
        panel->show();
        messages.clear();
        connect(placement, &PosOrderPlacement::messageRequested, panel, [this](const QString &text) { messages << text; });
        ordersEvents = 0;
        subscription = EventBus::instance().on<OrderPlacedEvent>([this](const OrderPlacedEvent &) { ++ordersEvents; });
    }

    void cleanup()
    {
        subscription.cancel();
        f.closeAll();
        Geolocation::setPlatform(nullptr);
    }

    // Each write goes once: a second press while it runs sends nothing. Refused: the sale or the
    // typed number stays, with the refusal's words, and the next press sends again. No answer in
    // time: the road's words; the order's lists reload and the cart is asked of the back-end again
    // before another order can go (an order that went took the cart's lines); the phone sheet closes
    // and the number is looked up again (a customer that was made becomes the sale's).
    void writesGoOnce_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("order refused") << "order"
                                       << FakeResponse::json(200, Json{{"status", 400}, {"message", "Store is closed"}})
                                       << "Store is closed";
        QTest::newRow("order refused without words")
            << "order" << FakeResponse::json(200, Json{{"status", 400}}) << "Order placement failed";
        QTest::newRow("order unanswered")
            << "order" << FakeResponse::hang()
            << "No answer in time: the order may have been saved. Check the list before trying again.";
        // Answers that cannot be read after the order left are met as one that never came, in words of their own.
        QTest::newRow("order answered empty")
            << "order" << FakeResponse::text(200, QByteArray())
            << "The answer could not be read: the order may have been saved. Check the list before trying again.";
        QTest::newRow("order through a failing gateway")
            << "order" << FakeResponse::json(502, Json{{"detail", "gateway"}})
            << "The server's gateway failed: the order may have been saved. Check the list before trying again.";
        QTest::newRow("customer refused")
            << "customer" << FakeResponse::envelope(400, nullptr, QStringLiteral("Number blocked")) << "Number blocked";
        // No list here: the number is looked up again.
        QTest::newRow("customer unanswered")
            << "customer" << FakeResponse::hang()
            << "Error: No answer in time: the customer may have been saved. The number is looked up again: its "
               "customer is set if it was registered.";
    }

    void writesGoOnce()
    {
        QFETCH(QString, site);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        const bool unanswered = answer.noAnswer;
        const bool maybe = message.contains(QStringLiteral("may have been saved"));
        const bool order = site == QLatin1String("order");
        const QString path = order ? kOrder : kRegister;
        f.backend->on("POST", path, answer);
        if (unanswered)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        else
            f.backend->hold("POST", path);

        if (order) {
            readySale();
            QPushButton *button = panel->placeOrderButton();
            QVERIFY(button->isEnabled());
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseClick(button, Qt::LeftButton);
            QTest::keyClick(panel, Qt::Key_Return, Qt::ControlModifier);
            QTRY_COMPARE(f.count(path), 1);
            if (maybe) {
                // The order went: the back-end's cart comes back without its lines, once released.
                f.backend->on("POST", kValidate, FakeResponse::json(200, cartWith(Json::array())));
                f.backend->hold("POST", kValidate);
            }
            if (!unanswered)
                f.backend->releaseAll("POST", path);
            QTRY_COMPARE(messages, QStringList{message});
            QCOMPARE(f.count(path), 1);
            if (!maybe) {
                QTRY_VERIFY(button->isEnabled());
                QCOMPARE(int(f.catalogue->state().cartItems.size()), 1);
                QCOMPARE(ordersEvents, 0);
                QTest::mouseClick(button, Qt::LeftButton);
                QTRY_COMPARE(f.count(path), 2);
                return;
            }
            // The order lists reload (the event comes queued); until the cart is read again nothing more goes.
            QTRY_COMPARE(ordersEvents, 1);
            QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 1);
            QVERIFY(placement->isPlacing());
            QVERIFY(!button->isEnabled());
            spawn(placement->reviewOrder());
            spawn(placement->confirmPlaceOrder());
            f.backend->releaseAll("POST", kValidate);
            QTRY_VERIFY(!placement->isPlacing());
            QVERIFY(f.catalogue->state().cartItems.empty());
            QVERIFY(!button->isVisibleTo(panel));
            QVERIFY(awaitTask(placement->reviewOrder()).ok());
            QCOMPARE(messages.last(), QStringLiteral("Cart is empty"));
            QCOMPARE(f.count(path), 1);
            return;
        }

        for (const char *follow : {"/order-method/", "/user-address/", "/product/"})
            f.backend->on("POST", QLatin1String(follow), FakeResponse::envelope(200, Json::array()));
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartWith(Json::array())));
        // Unanswered: the second lookup finds the customer the registration made.
        if (unanswered)
            f.backend->onSequence("POST", kLookup,
                                  {noCustomer(), FakeResponse::envelope(200, Json::array({Json{{"id", "u-new"}}}))});
        else
            f.backend->on("POST", kLookup, noCustomer());
        QPointer<PosCustomerPhoneSheet> sheet = openPhoneSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9000000001"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTest::keyClick(sheet->phoneField(), Qt::Key_Return);
        QTRY_COMPARE(f.count(path), 1);
        QVERIFY(!sheet->continueButton()->isEnabled());
        QVERIFY(!sheet->guestButton()->isEnabled());
        if (!unanswered)
            f.backend->releaseAll("POST", path);
        else
            f.backend->hold("POST", kLookup);   // the second lookup, once the write was given up
        QTRY_COMPARE(snackText(f.screen.host), message);
        QCOMPARE(f.count(path), 1);
        if (!unanswered) {
            QTRY_VERIFY(sheet && sheet->continueButton()->isEnabled());
            QCOMPARE(f.screen.host->modalCount(), 1);
            QVERIFY(sheet->errorLine()->isVisible());
            QCOMPARE(sheet->errorLine()->text(), message);
            QCOMPARE(sheet->phoneField()->text(), QStringLiteral("9000000001"));
            QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
            QTRY_COMPARE(f.count(path), 2);
            return;
        }
        QTRY_COMPARE(f.screen.host->modalCount(), 0);
        // Until the number was looked up again no other registration goes.
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 1);
        QVERIFY(!f.cart->customers()->mayRegister());
        f.backend->releaseAll("POST", kLookup);
        QCOMPARE(f.count(kLookup), 2);
        QTRY_COMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("u-new")));
        QTRY_VERIFY(f.cart->customers()->mayRegister());
    }

    // After an order that may have been placed the cart is read again before another can go. A read
    // that fails is said with Retry; Place Order meanwhile sends nothing and says it again. Retry reads
    // the cart, and once it was read the next order goes.
    void unreadCartKeepsTheNextOrder_data()
    {
        QTest::addColumn<FakeResponse>("read");
        QTest::addColumn<QString>("words");
        QTest::newRow("read refused") << FakeResponse::json(500, Json{{"detail", "boom"}})
                                      << "Could not read the cart again: The server refused (HTTP 500).";
        QTest::newRow("read unanswered") << FakeResponse::hang()
                                         << "Could not read the cart again: No answer in time.";
    }

    void unreadCartKeepsTheNextOrder()
    {
        QFETCH(FakeResponse, read);
        QFETCH(QString, words);
        readySale();
        f.backend->on("POST", kOrder, FakeResponse::hang());
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        f.backend->on("POST", kValidate, read);
        QPushButton *button = panel->placeOrderButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.screen.host), words);
        QCOMPARE(ordersEvents, 1);
        QVERIFY(!placement->isPlacing());
        const int reads = f.count(kValidate);

        // Not read: Place Order sends nothing and says why again.
        f.backend->on("POST", kOrder, FakeResponse::envelope(200, Json{{"id", "o2"}}, QStringLiteral("ok")));
        QTRY_VERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        spinEventLoop(50);
        QCOMPARE(f.count(kOrder), 1);
        QCOMPARE(f.count(kValidate), reads);
        QCOMPARE(snackText(f.screen.host), words);

        // Retry reads the cart (the order did not go: its line is still there); the next order goes.
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartWith(oneLine())));
        QTest::mouseClick(
            f.screen.host->currentSnackBar()->findChild<QPushButton *>(QStringLiteral("snackBarAction")),
            Qt::LeftButton);
        QTRY_COMPARE(f.count(kValidate), reads + 1);
        QTRY_VERIFY(!placement->isPlacing());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(f.count(kOrder), 2);
    }

    // After an order that may have been placed, the cart read again can be overtaken by a newer read:
    // its answer is not shown, and the newer read decides. When that one fails the next order stays
    // held (said with Retry), and sends nothing; when it shows the cart the next order goes. Either
    // way the next order validates the cart first.
    void overtakenReadAfterAMaybePlacedOrder_data()
    {
        QTest::addColumn<bool>("newerRead");   // whether the newer read shows the cart
        QTest::newRow("the newer read fails") << false;
        QTest::newRow("the newer read shows the cart") << true;
    }
    void overtakenReadAfterAMaybePlacedOrder()
    {
        QFETCH(bool, newerRead);
        readySale();
        f.backend->on("POST", kOrder, FakeResponse::hang());
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        const FakeResponse shown = FakeResponse::json(200, cartWith(oneLine()));
        const FakeResponse failed = FakeResponse::json(500, Json{{"detail", "boom"}});
        // The read after the order, then the newer one.
        f.backend->onSequence("POST", kValidate, {newerRead ? failed : shown, newerRead ? shown : failed});
        f.backend->hold("POST", kValidate);
        const int before = f.count(kValidate);
        QPushButton *button = panel->placeOrderButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 1);
        QVERIFY(!f.cart->totalsAreLatest());
        spawn(f.cart->validateCart());
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 2);
        // The overtaken answer decides nothing.
        QVERIFY(f.backend->release("POST", kValidate));
        spinEventLoop(50);
        QVERIFY(placement->isPlacing());
        QVERIFY(f.backend->release("POST", kValidate));
        QTRY_VERIFY(!placement->isPlacing());
        QCOMPARE(f.count(kValidate), before + 2);
        f.backend->clearScript();
        f.backend->on("POST", kOrder, FakeResponse::envelope(200, Json{{"id", "o2"}}, QStringLiteral("ok")));
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartWith(oneLine())));
        if (!newerRead) {
            QTRY_COMPARE(snackText(f.screen.host), QStringLiteral("Could not read the cart again: The server refused (HTTP 500)."));
            QTest::mouseClick(button, Qt::LeftButton);
            spinEventLoop(50);
            QCOMPARE(f.count(kOrder), 1);
            QCOMPARE(f.count(kValidate), before + 2);
            return;
        }
        QVERIFY(f.cart->totalsAreLatest());
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(f.count(kOrder), 2);
    }

    // While a registration that got no answer is looked up again, another number's registration waits
    // for that lookup: nothing is sent, and the sheet says it waits.
    void registrationHeldBehindTheLookupSaysItWaits()
    {
        for (const char *follow : {"/order-method/", "/user-address/", "/product/"})
            f.backend->on("POST", QLatin1String(follow), FakeResponse::envelope(200, Json::array()));
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartWith(Json::array())));
        f.backend->on("POST", kLookup, noCustomer());
        f.backend->on("POST", kRegister, FakeResponse::hang());
        // Long enough for the lookups held below; the registration runs out of it.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(3000));
        QPointer<PosCustomerPhoneSheet> sheet = openPhoneSheet();
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9000000001"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(f.count(kRegister), 1);
        f.backend->hold("POST", kLookup);
        QTRY_COMPARE_WITH_TIMEOUT(f.screen.host->modalCount(), 0, 10000);
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 1);
        QVERIFY(!f.cart->customers()->mayRegister());

        sheet = openPhoneSheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("9000000002"));
        QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 2);
        QVERIFY(f.backend->release("POST", kLookup, FakeBackend::Which::Newest));
        QTRY_COMPARE(sheet->errorLine()->text(), PosCustomerCapture::registrationWaitsText());
        QVERIFY(sheet->errorLine()->isVisible());
        QCOMPARE(f.count(kRegister), 1);
        f.backend->releaseAll("POST", kLookup);
        QTRY_VERIFY(f.cart->customers()->mayRegister());
    }
};

DORMEK_TEST_MAIN(TestPosCounterWrites)
} // namespace test_pos_counter_writes

#include "test_pos_counter_writes.moc"
