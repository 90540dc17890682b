/*
 * Runs the counter's cart, checkout panel, cart sheet and order placement in a real window against
 * a fake back-end, and checks both what the cashier sees and what goes out. The views share the
 * cart and catalogue of one fixture, so a test changes that state, directly or through a queued
 * reply, then reads the widgets and the recorded requests. A reply has to be set before the call
 * that asks for it, and setting one again for the same path replaces the first. Holding a path
 * freezes its request, which lets a test look at the state in between or make two operations
 * overlap.
 */
#include "platform/geolocation.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_fixture.h"
#include "pos/pos_cart_line_list.h"
#include "pos/pos_cart_sheet.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_customer_capture.h"
#include "core/preferences.h"
#include "pos/pos_checkout_panel.h"
#include "pos/pos_checkout_views.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_order_option_views.h"
#include "pos/pos_order_placement.h"
#include "pos/pos_payment.h"
#include "support/fake_backend.h"
#include "ui/kit/spinner.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

namespace test_pos_checkout_views {

using Action = PosCartLineDelegate::Action;

namespace {

// Replies, holds and counts are all matched by path, so they share this one constant.
const QString kValidate = QStringLiteral("/auto-validate-cart/");

// Builds one cart line as the back-end sends it. The combination id is the product id with "c-" in
// front, so "a1" gives "c-a1"; tests that press plus or minus rely on that form.
Json line(const char *id, double total, const Json &extra = Json::object())
{
    Json l = Json{{"product_id", id},
                  {"product_combination_id", std::string("c-") + id},
                  {"product_name", std::string("Item ") + id},
                  {"enquired_quantity", 1},
                  {"pricing_details", {{"item_total", total}}}};
    // Copied last, so a key in extra replaces the default: an enquired_quantity of 2 overwrites
    // the 1 above. Only top-level keys are merged, so a pricing_details given here would replace
    // the whole object, item_total included.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        l[it.key()] = it.value();
    return l;
}

// Builds the whole body of a validation answer. The default cart_total has one row for each form a
// value can take: a whole number, a fraction, a text already formatted and no value.
// sheetContents() expects these to read as ₹45, ₹45.5, ₹10.00 and ₹0.0.
Json cartData(const Json &lines, double grandTotal, const Json &unavailable = Json::array(),
              const Json &cartTotal = Json::array({Json{{"title", "Item Total"}, {"value", 45}},
                                                   Json{{"title", "GST"}, {"value", 45.5}},
                                                   Json{{"title", "Delivery"}, {"value", "₹10.00"}},
                                                   Json{{"title", "Round off"}}}))
{
    // The product count covers both lists: two available lines and one unavailable give 3, while
    // the grand total is whatever the caller passes and is not added up from the lines.
    Json response = Json{{"total_products_in_cart", lines.size() + unavailable.size()},
                         {"items_available", lines},
                         {"items_unavailable", unavailable},
                         {"grand_total", grandTotal}};
    // A null value is not a discarded one, so passing Json() still writes the key, with null in
    // it. That is the case sheetContents() uses for a cart without summary rows.
    if (!cartTotal.is_discarded())
        response["cart_total"] = cartTotal;
    // The status and response wrapper is already here, so this goes out through
    // FakeResponse::json. FakeResponse::envelope is for the tests' bare payloads.
    return Json{{"status", 200}, {"response", response}};
}

} // namespace

// Qt Test runs the private slots: initTestCase() once, then init() and cleanup() around each test
// and each data row. A slot ending in _data supplies the rows for the test of the same name. Both
// members outlive the single test, so init() opens them and cleanup() closes them each time.
class TestPosCheckoutViews : public QObject
{
    Q_OBJECT

    PosCartFixture f;
    ScreenFixture s;

    // Feeds a validated answer straight into the cart with no request, so a test can read the
    // views on the next line without waiting.
    void showCart(const Json &data) { f.cart->updateCartState(PosCart::mergeValidatedReply(data)); }
    void setOptionsLayout(const QString &layout)
    {
        // The current view is passed back in, so that only the layout changes.
        f.catalogue->setViewPreferences(f.catalogue->state().view, layout, false);
    }

    // A sale ready to go: lines, a customer with an address, a method, a table, a split and the
    // payment method; the shown products carry their cart quantities.
    void readySale()
    {
        // Three products cover the cases of the later reset: one with a quantity, one sent without
        // the key and one already at 0. After an accepted order each of them must read 0.
        f.backend->on("POST", "/product/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", "a1"}, {"quantity", 2}},
                                                               Json{{"id", "p9"}}, Json{{"id", "p0"}, {"quantity", 0}}})));
        QVERIFY(awaitTask(f.catalogue->fetchProductsByCategory(QStringLiteral("all"))).ok());
        // This load is what makes pm1 the payment method; nothing else here sets it, and
        // successResetsExactlyTheSale() expects it to outlive the sale.
        f.backend->on("POST", "/payment-method/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", "pm1"}, {"is_enabled", true}}})));
        QVERIFY(awaitTask(f.cart->payment()->fetchPaymentMethods()).ok());
        f.cart->customers()->setCustomer(QStringLiteral("u1"), Json{{"id", "u1"}, {"first_name", "Asha"}});
        f.cart->setUserAddressId(QStringLiteral("addr-1"));
        // Chosen before the validation below, so the validated total belongs to this order type
        // and a later review need not validate again.
        f.cart->setSelectedOrderMethod(Json{{"id", 1}, {"order_method_name", "Dine in"}});
        // One line is available and one is not, so a test can see that both lists are emptied. The
        // total of 60 is what the split further down adds up to.
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartData(Json::array({line("a1", 60)}), 60.0,
                                                                             Json::array({line("u1", 0)}))));
        QVERIFY(awaitTask(f.cart->validateCart()).ok());
        f.cart->orderMethods()->setSelectedTable(Json{{"id", 5}, {"table_number", 5}});
        f.cart->payment()->setPaymentMode(PosPayment::kMultiMode);
        // The two shares, 40 and 20, make up the validated total of 60.
        f.cart->payment()->setSplitAmounts({{"b1", 40.0}, {"b2", 20.0}});
        // A known old value lets a test tell a renewed guest session, after an accepted order,
        // from one left alone after a refusal.
        f.catalogue->setGuestSessionId(QStringLiteral("g-old"));
        f.catalogue->setCustomerWorkflow(QStringLiteral("ask_at_checkout"));   // no sheet after the sale
    }

private Q_SLOTS:
    void initTestCase()
    {
        f.backend = startSharedBackend(this);
        // When a check in initTestCase() fails, Qt Test runs none of the tests, so the others can
        // use the back-end without checking it.
        QVERIFY(f.backend);
    }

    void init()
    {
        // Comes first, so that what the previous test left at the shared back-end does not reach
        // the fixture opened below.
        resetForNextTest(*f.backend);
        s.openWindow(QSize(1366, 768));
        // The fake location service with permission granted is in place before the fixture opens,
        // so a test does not depend on the machine's own location or on a permission prompt.
        auto geo = std::make_shared<FakeGeolocationPlatform>();
        geo->status = LocationPermission::whileInUse;
        Geolocation::setPlatform(geo);
        f.open();
        f.catalogue->setLocation(12.5, 77.25);
    }

    void cleanup()
    {
        // Qt Test calls cleanup() after a failed test too, so the next one still starts from a
        // closed fixture and window. The fake location service is removed last and stays in place
        // while the other two shut down.
        f.close();
        s.closeWindow();
        Geolocation::setPlatform(nullptr);
    }

    // ---- a line's texts ----

    void lineTexts_data()
    {
        // The line is kept as JSON text and parsed in the test, so each row shows just the keys
        // that matter and the rest are truly absent. Values in a row follow the order of these
        // columns, and QFETCH finds them by name. The text must be valid JSON, as the parsed
        // result is dereferenced directly.
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("discounted");
        QTest::addColumn<QString>("struck");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("variant");

        // Both quantities are present and differ, 3 and 5, so the result shows which one is taken.
        // The price gets two decimals and no thousands separator: 1234.5 becomes ₹1234.50.
        QTest::newRow("enquired quantity wins, as sent")
            << QByteArray(R"({"enquired_quantity":3,"quantity":5,"pricing_details":{"item_total":1234.5}})") << "3"
            << "₹1234.50" << false << "₹0.00" << "-0%" << "";
        // Without pricing the amounts fall back to zero. The struck price and badge still return a
        // text, ₹0.00 and -0%, so it is discounted() that says whether there is a discount to
        // show.
        QTest::newRow("no pricing, fractional quantity")
            << QByteArray(R"({"quantity":1.5})") << "1.5" << "₹0.00" << false << "₹0.00" << "-0%" << "";
        // With no original price, the struck one comes from the selling amount, 100, and the badge
        // rounds 12.6 to 13. No quantity of either kind is sent, which reads as 0.
        QTest::newRow("discount: struck from the price without tax, badge rounded")
            << QByteArray(R"({"pricing_details":{"item_total":90,"discount_percent":12.6,)"
                          R"("selling_amount_excluding_tax":100}})")
            << "0" << "₹90.00" << true << "₹100.00" << "-13%" << "";
        // Both candidate prices are present, and the original 50 is taken over the selling 40. The
        // missing item_total gives ₹0.00 without affecting the discount. Attributes are written as
        // name and value and joined with a bullet.
        QTest::newRow("discount: the original price first; two attributes")
            << QByteArray(R"({"pricing_details":{"discount_percent":10,"original_sale_price_excl_tax":50,)"
                          R"("selling_amount_excluding_tax":40},"variant_info":{"attributes":[)"
                          R"({"name":"Size","value":"L"},{"name":"Milk","value":"Oat"}]}})")
            << "0" << "₹0.00" << true << "₹50.00" << "-10%" << "Size: L • Milk: Oat";
    }

    void lineTexts()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(bool, discounted);
        QFETCH(QString, struck);
        QFETCH(QString, badge);
        QFETCH(QString, variant);
        const Json l = *parseJson(line);
        QCOMPARE(PosCartLineText::quantity(l), quantity);
        QCOMPARE(PosCartLineText::price(l), price);
        QCOMPARE(PosCartLineText::discounted(l), discounted);
        QCOMPARE(PosCartLineText::struckPrice(l), struck);
        QCOMPARE(PosCartLineText::discountBadge(l), badge);
        QCOMPARE(PosCartLineText::variant(l), variant);
    }

    // ---- the placement over the real counter ----

    // Accepted: exactly the cart, its lines and counts, the validated answer, the split, the mode,
    // the table and the products' quantities are reset; customer, address, method and payment
    // method stay until the new sale; the guest session is new and stored. The order carried the
    // validated total split as recorded.
    void successResetsExactlyTheSale()
    {
        readySale();
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        // With "ask", the choice made in showPrintOptions decides what follows the order. The view
        // below answers at once, so no dialog waits for a person.
        Preferences::setString(QStringLiteral("pos_auto_print_mode"), QStringLiteral("ask"));
        PosOrderPlacement::Views views;
        views.showPrintOptions = [](QString, QString) -> QCoro::Task<PosOrderPlacement::AfterPrintChoice> {
            co_return PosOrderPlacement::AfterPrintChoice::ViewOrderDetails;   // keeps the customer
        };
        placement->setViews(std::move(views));
        f.backend->on("POST", "/place-order-with-completion/", FakeResponse::envelope(200, Json{{"id", "o1"}}));
        QVERIFY(awaitTask(placement->reviewOrder()).ok());

        const Json body = f.lastBody("/place-order-with-completion/");
        // Comparing the dumped text checks the key order and the form of the numbers too: the
        // amounts leave as 40.0 and 20.0, not as strings.
        QCOMPARE(QByteArray::fromStdString(body["payment_methods"].dump()),
                 QByteArray(R"([{"payment_method_store_bank_id":"b1","amount":40.0},)"
                            R"({"payment_method_store_bank_id":"b2","amount":20.0}])"));
        // The order carries the method's id as a string, although the selected method holds the
        // number 1. The validation request sends the number, as
        // refusedOrderTypeStopsWithItsReason() checks.
        QCOMPARE(body["order_method_id"], Json("1"));

        const PosCounterState &state = f.catalogue->state();
        // From here down to the products comes what belongs to the finished sale and must be gone.
        QVERIFY(state.cartItems.empty());
        QVERIFY(f.cart->unavailableItems().empty());
        QCOMPARE(state.totalProductsInCart, 0);
        QCOMPARE(state.grandTotal, 0.0);
        QVERIFY(f.cart->validatedCart().is_null());
        QVERIFY(f.cart->payment()->splitAmounts().isEmpty());
        // The mode goes back to unpaid together with the split, so the next sale does not begin in
        // split mode with no amounts.
        QCOMPARE(f.cart->payment()->paymentMode(), PosPayment::kUnpaid);
        QVERIFY(f.cart->orderMethods()->selectedTable().is_null());
        for (const Json &product : state.products)
            QCOMPARE(product["quantity"], Json(0));
        // From here on comes what must survive the reset. QCOMPARE needs the same type on both
        // sides, hence the optional written out around the expected text.
        QCOMPARE(state.customerUserId, std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(f.cart->userAddressId(), std::optional<QString>(QStringLiteral("addr-1")));
        QCOMPARE(jsonString(f.cart->selectedOrderMethod(), "id"), QStringLiteral("1"));
        QCOMPARE(f.cart->payment()->paymentMethodId(), std::optional<QString>(QStringLiteral("pm1")));
        // The new session must be non-empty, different from the old one and equal to the stored
        // preference, so the state and the stored value cannot drift apart.
        const QString guest = state.guestSessionId.value_or(QString());
        QVERIFY(!guest.isEmpty() && guest != QLatin1String("g-old"));
        QCOMPARE(Preferences::getString(QStringLiteral("pos_guest_session_id")), guest);
    }

    // Place Order pressed while a plus is still at the back-end: the order waits for the plus
    // and its validation, and one account is paid the total validated after the plus.
    void orderWaitsForAPlusInFlight()
    {
        readySale();
        // A single account in place of the split: the order then pays the whole validated total to
        // b1, which makes the total in use visible in the request.
        f.cart->payment()->setPaymentMode(QStringLiteral("b1"));
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        // Records each call that shows or hides the progress. An empty list means that the sending
        // of the order has not begun, although isPlacing() is already true.
        QList<bool> progress;
        PosOrderPlacement::Views views;
        views.setProgressShown = [&progress](bool shown) { progress << shown; };
        placement->setViews(std::move(views));
        Preferences::setString(QStringLiteral("pos_auto_print_mode"), QStringLiteral("never"));
        f.backend->on("POST", "/increment-product-in-cart/", FakeResponse::envelope(200, Json::object()));
        f.backend->on("POST", "/place-order-with-completion/", FakeResponse::envelope(200, Json{{"id", "o1"}}));
        // The hold is set before the plus is pressed, so its request is sure to stop at the
        // back-end. The wait for a held count of 1 then proves that it has arrived there.
        f.backend->hold("POST", "/increment-product-in-cart/");
        f.backend->hold("POST", "/order-method/");   // the next sale's load stops there
        const auto plus = startTask(f.cart->incrementCartItem(QStringLiteral("c-a1"), QStringLiteral("a1")));
        QTRY_COMPARE(f.backend->heldCount("POST", "/increment-product-in-cart/"), 1);
        // Replaced while the plus is still held, so the validation that follows it answers 90
        // instead of the 60 from readySale(). Clearing the requests drops the validation
        // readySale() made, so the counts below start at zero.
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartData(Json::array({line("a1", 90)}), 90.0)));
        f.backend->clearRequests();

        const auto review = startTask(placement->reviewOrder());
        QVERIFY(progress.isEmpty());   // the order has not begun
        QVERIFY(placement->isPlacing());
        f.backend->release("POST", "/increment-product-in-cart/");
        // One release sets the whole chain going: the plus ends, its validation brings 90, and
        // only then does the review send the order. An amount of 60 in the payment would mean that
        // the order had used the total from before the plus.
        QTRY_VERIFY(review->finished);
        QVERIFY(plus->finished);
        QCOMPARE(f.count(kValidate), 1);   // the plus's own validation is the latest: none again
        QCOMPARE(f.count("/place-order-with-completion/"), 1);
        QCOMPARE(QByteArray::fromStdString(f.lastBody("/place-order-with-completion/")["payment_methods"].dump()),
                 QByteArray(R"([{"payment_method_store_bank_id":"b1","amount":90.0}])"));
    }

    // A validation sent before the order and answered after the cart's reset is dropped: the
    // ordered lines and total do not come back.
    void validationAnsweredAfterTheResetIsDropped()
    {
        readySale();
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        Preferences::setString(QStringLiteral("pos_auto_print_mode"), QStringLiteral("never"));
        f.backend->on("POST", "/place-order-with-completion/", FakeResponse::envelope(200, Json{{"id", "o1"}}));
        f.backend->hold("POST", "/order-method/");   // no newer validation from the next sale
        // Held only after readySale(), which itself waits for a validation and would not finish
        // with this path held.
        f.backend->hold("POST", kValidate);
        const auto early = startTask(f.cart->validateCart());
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 1);
        // The review has to finish while the early validation is still held. It can, as
        // readySale() has already validated the cart for the chosen order type.
        QVERIFY(awaitTask(placement->reviewOrder()).ok());
        QCOMPARE(f.count("/place-order-with-completion/"), 1);
        QVERIFY(f.catalogue->state().cartItems.empty());

        f.backend->release("POST", kValidate);
        // Waiting for the early task to end makes sure that its answer has been handled. Without
        // this wait the checks below could pass merely because the old cart had not arrived yet.
        QTRY_VERIFY(early->finished);
        const PosCounterState &state = f.catalogue->state();
        QVERIFY(state.cartItems.empty());
        QVERIFY(f.cart->unavailableItems().empty());
        QCOMPARE(state.grandTotal, 0.0);
        QCOMPARE(state.totalProductsInCart, 0);
        QVERIFY(f.cart->validatedCart().is_null());
    }

    // Refused: the cart, the customer and the payment stay as they were, for another try.
    void refusalKeepsTheSale()
    {
        readySale();
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        // The transport answers 200 and the refusal is the status 400 in the body, so the
        // placement has to read the body to know that the order failed.
        f.backend->on("POST", "/place-order-with-completion/",
                      FakeResponse::json(200, Json{{"status", 400}, {"message", "Store is closed"}}));
        // ok() is about the task having run to its end, not about the order being accepted: it
        // holds here although the back-end refused.
        QVERIFY(awaitTask(placement->reviewOrder()).ok());
        const PosCounterState &state = f.catalogue->state();
        // Just the available line counts here; the unavailable one is kept in a list of its own.
        QCOMPARE(int(state.cartItems.size()), 1);
        QCOMPARE(state.grandTotal, 60.0);
        QCOMPARE(state.customerUserId, std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(f.cart->payment()->paymentMode(), PosPayment::kMultiMode);
        QCOMPARE(f.cart->payment()->splitAmounts().size(), 2);
        QCOMPARE(jsonString(f.cart->orderMethods()->selectedTable(), "id"), QStringLiteral("5"));
        QCOMPARE(state.guestSessionId, std::optional<QString>(QStringLiteral("g-old")));
    }

    // An order type chosen just before Place Order whose validation the back-end refuses: the
    // review stops with the back-end's own reason, or the general text when it gave none.
    void refusedOrderTypeStopsWithItsReason_data()
    {
        // The rows put the reason in one field, in the other, or in neither. The last expects the
        // placement's own general text, so the cashier is not left with an empty message.
        QTest::addColumn<Json>("refusal");
        QTest::addColumn<QString>("shown");
        QTest::newRow("reason in response") << Json{{"status", 400}, {"response", "Parcel orders are closed now"}}
                                            << "Parcel orders are closed now";
        QTest::newRow("reason in message") << Json{{"status", 400}, {"message", "Delivery needs an address"}}
                                           << "Delivery needs an address";
        QTest::newRow("no reason") << Json{{"status", 400}}
                                   << "Could not update the cart's totals for this order type. Please try again.";
    }

    void refusedOrderTypeStopsWithItsReason()
    {
        QFETCH(Json, refusal);
        QFETCH(QString, shown);
        readySale();
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        QStringList messages;
        QObject listener;   // the connection ends with this test
        connect(placement, &PosOrderPlacement::messageRequested, &listener,
                [&messages](const QString &text) { messages << text; });
        Preferences::setString(QStringLiteral("pos_auto_print_mode"), QStringLiteral("never"));
        f.backend->hold("POST", "/order-method/");   // the next sale's load stops there
        f.backend->on("POST", "/place-order-with-completion/", FakeResponse::envelope(200, Json{{"id", "o1"}}));
        // Set after readySale(), so the first order type is validated normally and only the change
        // below meets the refusal.
        f.backend->on("POST", kValidate, FakeResponse::json(200, refusal));
        f.cart->setSelectedOrderMethod(Json{{"id", 2}, {"order_method_name", "Parcel"}});
        // Cleared after the change of order type, so the validation read below is one that went
        // out during the review.
        f.backend->clearRequests();
        QVERIFY(awaitTask(placement->reviewOrder()).ok());
        QCOMPARE(f.lastBody(kValidate)["order_method_id"], Json(2));
        // Comparing the whole list also proves that the reason is shown once and that no second
        // message follows it.
        QCOMPARE(messages, QStringList{shown});
        // A good reply for the order is queued all the same, so a count of 0 shows that the review
        // stopped by itself. The total stays at the last validated 60.
        QCOMPARE(f.count("/place-order-with-completion/"), 0);
        QCOMPARE(f.catalogue->state().grandTotal, 60.0);

        // Accepted the next time: the order goes out with the new type.
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartData(Json::array({line("a1", 70)}), 70.0)));
        // The recorded split still adds up to 60 while the new total is 70, so the second try pays
        // by one account, which takes the whole total.
        f.cart->payment()->setPaymentMode(QStringLiteral("b1"));
        QVERIFY(awaitTask(placement->reviewOrder()).ok());
        QCOMPARE(f.count("/place-order-with-completion/"), 1);
        QCOMPARE(f.lastBody("/place-order-with-completion/")["order_method_id"], Json("2"));
    }

    // ---- the checkout panel ----

    // A drag to the left widens the panel, to the right narrows it, within 260..480.
    void panelWidthClamp_data()
    {
        // The width is the start minus the distance, then limited. 400 with -100 gives 500, cut to
        // 480; 340 with -40 gives 380, within the limits; 340 with 900 gives -560, raised to 260.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("width");
        QTest::newRow("100 to the left from 400") << 400.0 << -100.0 << 480.0;
        QTest::newRow("40 to the left from 340") << 340.0 << -40.0 << 380.0;
        QTest::newRow("far to the right") << 340.0 << 900.0 << 260.0;
    }

    void panelWidthClamp()
    {
        QFETCH(double, start);
        QFETCH(double, dx);
        QFETCH(double, width);
        QCOMPARE(PosCheckoutPanel::draggedWidth(start, dx), width);

        // The same through the handle, as a person drags it.
        auto *panel = new PosCheckoutPanel(f.cart, nullptr, s.window);
        panel->setGeometry(0, 0, 400, 600);
        s.showWindow();
        // The drag counts from the width kept in the catalogue's view state, so it has to be set
        // before the press.
        f.catalogue->setCheckoutPanelWidth(start);
        PosPanelDragHandle *handle = panel->dragHandle();
        const QPoint from = handle->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(handle, &press);
        const QPoint to = from + QPoint(int(dx), 0);
        // A move reports no button of its own, but lists the left one as held down; that is what
        // marks it as a drag. sendEvent delivers at once, so the new width can be read on the next
        // line.
        QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QCOMPARE(f.catalogue->state().view.checkoutPanelWidth, width);
    }

    // Empty: the empty state and no footer; unavailable lines alone: no footer, and their plus
    // does nothing; available lines come first.
    void panelLinesAndFooter()
    {
        auto *panel = new PosCheckoutPanel(f.cart, nullptr, s.window);
        QVERIFY(panel->showsEmptyState());
        QVERIFY(!panel->showsFooter());
        QCOMPARE(panel->countText(), QStringLiteral("0"));

        // Unavailable lines do count against the empty state, but there is nothing to order, so
        // the footer stays away.
        showCart(cartData(Json::array(), 0, Json::array({line("u1", 0)})));
        QVERIFY(!panel->showsEmptyState());
        QVERIFY(!panel->showsFooter());
        QList<Action> actions;
        connect(panel->lineList(), &PosCartLineList::actionRequested, this,
                [&actions](const Json &, Action action) { actions << action; });
        panel->lineList()->trigger(0, Action::Plus);
        // The minus goes through the same connection as the plus. Its arrival shows that the plus
        // was ignored on purpose and not lost because nothing was listening.
        panel->lineList()->trigger(0, Action::Minus);
        QCOMPARE(actions, QList<Action>{Action::Minus});

        // The count takes in all three lines, while the total is the 30 of the two available ones.
        showCart(cartData(Json::array({line("a1", 10), line("a2", 20)}), 30, Json::array({line("u1", 0)})));
        QVERIFY(panel->showsFooter());
        PosCartLineModel *model = panel->lineList()->lineModel();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(jsonString(model->lineAt(0), "product_id"), QStringLiteral("a1"));
        QCOMPARE(jsonString(model->lineAt(1), "product_id"), QStringLiteral("a2"));
        QCOMPARE(jsonString(model->lineAt(2), "product_id"), QStringLiteral("u1"));
        QVERIFY(model->index(2).data().toString().endsWith(QLatin1String("Unavailable")));
        QCOMPARE(panel->totalText(), QStringLiteral("₹30.00"));
        QCOMPARE(panel->countText(), QStringLiteral("3"));
    }

    // A cashier with a keyboard alone: Tab into the lines, Down to the second, + raises its
    // quantity; the line stays current when the validated cart is shown again, and Tab to its
    // minus then Enter lowers it. Assistive technology reads the same buttons.
    void lineQuantityByKeyboard()
    {
        const QString increment = QStringLiteral("/increment-product-in-cart/");
        const QString decrement = QStringLiteral("/decrement-product-in-cart/");
        // The lines a step was asked for (an earlier test's late step may land here too).
        const auto stepped = [this](const QString &path) {
            QStringList combinations;
            for (const RecordedRequest &request : f.backend->requestsTo("POST", path))
                combinations << jsonString(request.json(), "product_combination_id");
            // Keeps the combinations containing "c-a", which fits this test's a1 and a2. A late
            // minus on the unavailable line of panelLinesAndFooter() is recorded as "c-u1" and
            // drops out.
            return combinations.filter(QStringLiteral("c-a"));
        };
        // Gives the cart as validated with the second line at the asked quantity. For 2, that line
        // costs 40 and the total is 50; for 1, they are 20 and 30.
        const auto validatedWithSecond = [](int quantity) {
            return FakeResponse::json(200, cartData(Json::array({line("a1", 10),
                                                                 line("a2", 20.0 * quantity,
                                                                      Json{{"enquired_quantity", quantity}})}),
                                                    10 + 20.0 * quantity));
        };
        // The cart is filled before the panel exists, so the panel has to pick up the state
        // already there when it is built.
        showCart(cartData(Json::array({line("a1", 10), line("a2", 20)}), 30));
        auto *panel = new PosCheckoutPanel(f.cart, nullptr, s.window);
        panel->setGeometry(0, 0, 400, 700);
        s.showWindow();
        PosCartLineList *lines = panel->lineList();
        f.backend->on("POST", increment, FakeResponse::envelope(200, Json::object()));
        f.backend->on("POST", decrement, FakeResponse::envelope(200, Json::object()));
        // The answer to a step carries no quantity. The number on the line changes only when the
        // validation after the step comes back with it.
        f.backend->on("POST", kValidate, validatedWithSecond(2));

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(lines);
        QStringList names;
        for (int i = 0; i < list->child(1)->childCount(); ++i)
            names << list->child(1)->child(i)->text(QAccessible::Name);
        QCOMPARE(names, (QStringList{"Discount", "Edit", "Remove", "Decrease quantity", "Increase quantity"}));

        lines->setFocus(Qt::TabFocusReason);
        // Focus depends on the window becoming active, which may take a few turns of the event
        // loop, so it is waited for before any key is sent.
        QTRY_VERIFY(lines->hasFocus());
        QCOMPARE(lines->currentIndex().row(), 0);
        QTest::keyClick(lines, Qt::Key_Down);
        // Sent with Shift, as on keyboards where the plus shares its key with another sign.
        QTest::keyClick(lines, Qt::Key_Plus, Qt::ShiftModifier);
        QTRY_COMPARE(PosCartLineText::quantity(lines->lineModel()->lineAt(1)), QStringLiteral("2"));
        QCOMPARE(stepped(increment), QStringList{"c-a2"});
        QCOMPARE(lines->currentIndex().row(), 1);

        // The next validation will answer with 1. The minus is the fourth button in the order read
        // above, after Discount, Edit and Remove, so four Tabs reach it.
        f.backend->on("POST", kValidate, validatedWithSecond(1));
        for (int tab = 0; tab < 4; ++tab)
            QTest::keyClick(lines, Qt::Key_Tab);
        QCOMPARE(lines->focusedControl(), std::optional<int>(int(Action::Minus)));
        QVERIFY(list->child(1)->child(3)->state().focused);
        QTest::keyClick(lines, Qt::Key_Return);
        QTRY_COMPARE(PosCartLineText::quantity(lines->lineModel()->lineAt(1)), QStringLiteral("1"));
        QCOMPARE(stepped(decrement), QStringList{"c-a2"});
        // Shown again, the minus keeps the focus for the next press.
        QCOMPARE(lines->currentIndex().row(), 1);
        // The validation has shown the lines again in the meantime. Losing the focused button
        // there would make the cashier tab to it anew for each step down.
        QCOMPARE(lines->focusedControl(), std::optional<int>(int(Action::Minus)));

        // Assistive technology's press on the plus asks the same step.
        f.backend->on("POST", kValidate, validatedWithSecond(2));
        QAccessibleInterface *plus = list->child(1)->child(4);
        QCOMPARE(plus->text(QAccessible::Name), QStringLiteral("Increase quantity"));
        plus->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The quantity moves from 1 back to 2, so this wait ends only once the new step has been
        // validated. The recorded steps then hold the keyboard's plus and this one.
        QTRY_COMPARE(PosCartLineText::quantity(lines->lineModel()->lineAt(1)), QStringLiteral("2"));
        QCOMPARE(stepped(increment), (QStringList{"c-a2", "c-a2"}));
    }

    // Every button of a line is a control read by its name, in the order the form shows them,
    // that assistive technology presses; an unavailable line's plus reads as greyed and does nothing.
    void lineControlsForAssistiveTechnology_data()
    {
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QStringList>("names");
        // Names and actions run in parallel: the action at a position is the one expected from the
        // button read at that position.
        QTest::addColumn<QList<int>>("actions");
        QTest::newRow("panel: buttons over the stepper")
            << false << QStringList{"Discount", "Edit", "Remove", "Decrease quantity", "Increase quantity"}
            << QList<int>{int(Action::Discount), int(Action::Edit), int(Action::Delete), int(Action::Minus),
                          int(Action::Plus)};
        QTest::newRow("sheet: the stepper first")
            << true << QStringList{"Decrease quantity", "Increase quantity", "Discount", "Edit", "Remove"}
            << QList<int>{int(Action::Minus), int(Action::Plus), int(Action::Discount), int(Action::Edit),
                          int(Action::Delete)};
    }

    void lineControlsForAssistiveTechnology()
    {
        QFETCH(bool, sheet);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, actions);
        // The list is built without a panel or sheet around it, so both forms are tried with the
        // same two lines: row 0 available, row 1 not.
        auto *lines = new PosCartLineList(sheet ? PosCartLineDelegate::Form::Sheet : PosCartLineDelegate::Form::Panel,
                                          s.window);
        lines->setGeometry(0, 0, 400, 600);
        s.showWindow();
        lines->lineModel()->setLines(Json::array({line("a1", 10)}), Json::array({line("u1", 0)}));
        QStringList asked;
        connect(lines, &PosCartLineList::actionRequested, this, [&asked](const Json &l, Action action) {
            // Each request is noted as product id, colon and action number, so one list shows both
            // which line and which button was pressed, in order.
            asked << jsonString(l, "product_id") + QLatin1Char(':') + QString::number(int(action));
        });

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(lines);
        QCOMPARE(list->childCount(), 2);
        QStringList expected;
        for (int row = 0; row < 2; ++row) {
            QAccessibleInterface *card = list->child(row);
            QStringList read;
            for (int i = 0; i < card->childCount(); ++i) {
                QAccessibleInterface *control = card->child(i);
                read << control->text(QAccessible::Name);
                QCOMPARE(control->state().disabled, row == 1 && actions[i] == int(Action::Plus));
                // The greyed plus is pressed as well but adds nothing to the expected list, so if
                // it acted, the comparison at the end would fail. Five presses count on the first
                // line and four on the second.
                control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                if (!control->state().disabled)
                    expected << QStringLiteral("%1:%2").arg(row == 0 ? "a1" : "u1").arg(actions[i]);
            }
            QCOMPARE(read, names);
            // A line is no tap target of its own.
            QVERIFY(card->actionInterface()->actionNames().isEmpty());
        }
        QCOMPARE(asked, expected);
    }

    // Closed options show the order type ("Select Type"), the table only when chosen, and the
    // payment's label; open, no tags. "inline" alone picks the inline style.
    void panelOptionsHeaderAndStyle()
    {
        showCart(cartData(Json::array({line("a1", 10)}), 10));
        auto *panel = new PosCheckoutPanel(f.cart, nullptr, s.window);
        QVERIFY(panel->optionsExpanded());
        QCOMPARE(panel->optionTags(), QStringList{});
        panel->setOptionsExpanded(false);
        // No table has been chosen, so there are two tags and no placeholder for the table.
        QCOMPARE(panel->optionTags(), (QStringList{"Select Type", "Unpaid"}));
        f.cart->setSelectedOrderMethod(Json{{"id", 2}, {"order_method_name", "Parcel"}});
        // The id and the number differ on purpose: the tag must read T4, from table_number, and
        // not T7.
        f.cart->orderMethods()->setSelectedTable(Json{{"id", 7}, {"table_number", 4}});
        f.cart->payment()->setPaymentMode(PosPayment::kMultiMode);
        QCOMPARE(panel->optionTags(), (QStringList{"Parcel", "T4", "Split"}));

        // An empty layout and an unknown one fall back to the dropdown style, just like the named
        // one.
        for (const QString &layout : {QStringLiteral("dropdown"), QString(), QStringLiteral("grid")}) {
            setOptionsLayout(layout);
            QCOMPARE(panel->optionsView()->style(), PosOrderOptionsView::Style::Dropdown);
        }
        setOptionsLayout(QStringLiteral("inline"));
        QCOMPARE(panel->optionsView()->style(), PosOrderOptionsView::Style::Inline);
    }

    // "Place Order" is off while an order is under way, and comes back with the answer.
    void placeOrderOffWhileSending()
    {
        showCart(cartData(Json::array({line("a1", 10)}), 10));
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        auto *panel = new PosCheckoutPanel(f.cart, placement, s.window);
        QPushButton *button = panel->placeOrderButton();
        QVERIFY(button->isEnabled());
        QCOMPARE(button->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Return));
        // The answer will be a refusal, so the test also shows that the button comes back when the
        // order fails.
        f.backend->on("POST", "/place-order/", FakeResponse::envelope(400, nullptr, QStringLiteral("closed")));
        f.backend->hold("POST", "/place-order/");
        // The customer here and the payment method below let confirmPlaceOrder() get as far as its
        // request, which is then held.
        f.catalogue->setCustomerUserId(QStringLiteral("u1"));
        f.backend->on("POST", "/payment-method/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", "pm1"}, {"is_enabled", true}}})));
        QVERIFY(awaitTask(f.cart->payment()->fetchPaymentMethods()).ok());
        auto outcome = startTask(placement->confirmPlaceOrder());
        // Checked straight after the start, before the request has been seen at the back-end, and
        // again once it is held there. A second press has no gap to slip through in between.
        QVERIFY(!button->isEnabled());
        QTRY_COMPARE(f.backend->heldCount("POST", "/place-order/"), 1);
        QVERIFY(!button->isEnabled());
        f.backend->release("POST", "/place-order/");
        QTRY_VERIFY(outcome->finished);
        QVERIFY(button->isEnabled());
    }

    // ---- order type: every change validates the cart ----

    // A chip and the banner's sheet alike validate at once with the new method; until that answer
    // the totals do not count as the new method's.
    void orderMethodChangeValidates_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("dropdown chip") << "dropdown";
        QTest::newRow("inline chip") << "inline";
    }

    void orderMethodChangeValidates()
    {
        QFETCH(QString, style);
        // The total of 12.5 differs from the line's 10, so the final check shows that the
        // back-end's figure is the one in use.
        f.backend->on("POST", kValidate, FakeResponse::json(200, cartData(Json::array({line("a1", 10)}), 12.5)));
        f.backend->on("POST", "/order-method/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", 1}, {"order_method_name", "Dine in"},
                                                                    {"is_enabled", true}},
                                                               Json{{"id", 2}, {"order_method_name", "Parcel"},
                                                                    {"is_enabled", true}}})));
        QVERIFY(awaitTask(f.cart->orderMethods()->fetchOrderMethods()).ok());
        QVERIFY(awaitTask(f.cart->validateCart()).ok());
        QVERIFY(f.cart->totalsMatchOrderMethod());
        f.backend->clearRequests();

        auto *view = new PosOrderOptionsView(f.cart, s.window);
        view->setStyle(PosOrderOptionsView::styleFor(style));
        // In the dropdown style the chips are visible only while their row is open; the inline
        // style needs no such step.
        if (style == QLatin1String("dropdown"))
            view->setOpen(PosOrderOptionsView::Row::OrderType, true);
        s.showWindow();
        QList<QAbstractButton *> chips;
        // Hidden chips are left out, as only those on screen can be tapped.
        for (QAbstractButton *chip : view->findChildren<QAbstractButton *>(QStringLiteral("orderTypeChip")))
            if (chip->isVisible())
                chips << chip;
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips[1]->text(), QStringLiteral("Parcel"));
        f.backend->hold("POST", kValidate);
        // The click acts at once on the selection, while the answer is held. The totals must count
        // as out of date both before the request arrives and while it waits, or an order could go
        // out with the previous type's total.
        chips[1]->click();
        QCOMPARE(jsonString(f.cart->selectedOrderMethod(), "id"), QStringLiteral("2"));
        QVERIFY(!f.cart->totalsMatchOrderMethod());
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 1);
        QCOMPARE(f.lastBody(kValidate)["order_method_id"], Json(2));
        QVERIFY(!f.cart->totalsMatchOrderMethod());
        f.backend->release("POST", kValidate);
        QTRY_VERIFY(f.cart->totalsMatchOrderMethod());
        QCOMPARE(f.catalogue->state().grandTotal, 12.5);
        if (style == QLatin1String("dropdown"))
            QVERIFY(!view->isOpen(PosOrderOptionsView::Row::OrderType));   // the tap closes its row
    }

    // Before any list of order types: a spinner while it loads, and after a refusal a chip that
    // asks again (never an empty row); the types follow.
    void orderTypeChipsFollowTheLoad()
    {
        f.backend->on("POST", "/order-method/", FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        QVERIFY(awaitTask(f.cart->orderMethods()->fetchOrderMethods()).ok());
        auto *view = new PosOrderOptionsView(f.cart, s.window);
        view->setStyle(PosOrderOptionsView::styleFor(QStringLiteral("inline")));
        s.showWindow();
        QAbstractButton *retry = nullptr;
        // The search is part of the condition, so it runs again on each try and picks up a chip
        // that is created late; the pointer is set by the time the wait ends. The retry chips of
        // the other rows are found in the same way.
        QTRY_VERIFY((retry = view->findChild<QAbstractButton *>(QStringLiteral("orderTypeRetryChip"))) && retry->isVisible());
        f.backend->on("POST", "/order-method/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", 1}, {"order_method_name", "Dine in"}}})));
        // The load is held so that its in-between state lasts long enough for the spinner to be
        // seen.
        f.backend->hold("POST", "/order-method/");
        retry->click();
        QTRY_VERIFY(!view->findChildren<Spinner *>().isEmpty());
        QTRY_COMPARE(f.backend->heldCount("POST", "/order-method/"), 1);
        f.backend->releaseAll("POST", "/order-method/");
        QTRY_COMPARE(view->findChildren<QAbstractButton *>(QStringLiteral("orderTypeChip")).size(), 1);
        QVERIFY(!view->findChild<QAbstractButton *>(QStringLiteral("orderTypeRetryChip")));
    }

    // The payment row keeps Unpaid and Split; accounts refused before any came are said with a chip
    // that asks again, and the accounts follow.
    void paymentChipsFollowTheAccountsLoad()
    {
        f.backend->on("POST", "/store-bank-details/", FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        QVERIFY(awaitTask(f.cart->payment()->fetchStoreBankDetails()).ok());
        auto *view = new PosOrderOptionsView(f.cart, s.window);
        view->setStyle(PosOrderOptionsView::styleFor(QStringLiteral("inline")));
        s.showWindow();
        QAbstractButton *retry = nullptr;
        QTRY_VERIFY((retry = view->findChild<QAbstractButton *>(QStringLiteral("paymentAccountsRetryChip"))) &&
                    retry->isVisible());
        // Unpaid does not depend on the list of accounts, so a sale can go on while they are
        // missing.
        QVERIFY(view->findChild<QAbstractButton *>(QStringLiteral("paymentChipUnpaid")));
        f.backend->on("POST", "/store-bank-details/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", "acc-1"}, {"bank_name", "HDFC"}}})));
        retry->click();
        QTRY_COMPARE(view->findChildren<QAbstractButton *>(QStringLiteral("paymentChipAccount")).size(), 1);
        QVERIFY(!view->findChild<QAbstractButton *>(QStringLiteral("paymentAccountsRetryChip")));
    }

    // Tables refused before any came: "None" stays, a chip asks again, and the tables follow.
    void tableChipsFollowTheTablesLoad()
    {
        f.backend->on("POST", "/store-table-operations/", FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        QVERIFY(awaitTask(f.cart->orderMethods()->fetchAvailableTables()).ok());
        auto *view = new PosOrderOptionsView(f.cart, s.window);
        view->setStyle(PosOrderOptionsView::styleFor(QStringLiteral("inline")));
        s.showWindow();
        QAbstractButton *retry = nullptr;
        QTRY_VERIFY((retry = view->findChild<QAbstractButton *>(QStringLiteral("tableRetryChip"))) && retry->isVisible());
        QVERIFY(view->findChild<QAbstractButton *>(QStringLiteral("tableChipNone")));
        // The good reply is in place before the click, so the retry meets it and not the earlier
        // refusal.
        f.backend->on("POST", "/store-table-operations/",
                      FakeResponse::envelope(200, Json::array({Json{{"id", "t1"}, {"table_number", "4"}, {"is_active", true}}})));
        retry->click();
        QTRY_COMPARE(view->findChildren<QAbstractButton *>(QStringLiteral("tableChip")).size(), 1);
        QVERIFY(!view->findChild<QAbstractButton *>(QStringLiteral("tableRetryChip")));
    }

    // The dropdown rows' values; a table chip closes only its own row; "Split" opens the split dialog.
    void dropdownRows()
    {
        auto *view = new PosOrderOptionsView(f.cart, s.window);
        QCOMPARE(PosOrderOptionsView::orderTypeValue(Json()), QStringLiteral("Select"));
        // A method with an id but no name reads the same as none at all, so the row does not show
        // an empty value.
        QCOMPARE(PosOrderOptionsView::orderTypeValue(Json{{"id", 1}}), QStringLiteral("Select"));
        int splitDialogs = 0;
        PosPayment::Views views;
        views.showMultiModeDialog = [&splitDialogs]() -> QCoro::Task<> {
            ++splitDialogs;
            co_return;
        };
        f.cart->payment()->setViews(std::move(views));
        // All three rows are opened and stay open together; opening one does not close another,
        // which the last checks depend on.
        view->setOpen(PosOrderOptionsView::Row::OrderType, true);
        view->setOpen(PosOrderOptionsView::Row::Table, true);
        view->setOpen(PosOrderOptionsView::Row::Payment, true);
        s.showWindow();
        const auto visible = [view](const char *name) {
            for (QAbstractButton *chip : view->findChildren<QAbstractButton *>(QLatin1String(name)))
                if (chip->isVisible())
                    return chip;
            // The cast gives both returns the same type, which a lambda without a stated return
            // type needs.
            return static_cast<QAbstractButton *>(nullptr);
        };
        QVERIFY(visible("tableChipNone")->isChecked());
        // The tap sets the mode at once, whereas the dialog is opened by a task and is therefore
        // waited for. Only the payment row closes.
        visible("paymentChipSplit")->click();
        QCOMPARE(f.cart->payment()->paymentMode(), PosPayment::kMultiMode);
        QTRY_COMPARE(splitDialogs, 1);
        QVERIFY(!view->isOpen(PosOrderOptionsView::Row::Payment));
        QVERIFY(view->isOpen(PosOrderOptionsView::Row::OrderType));
        QVERIFY(view->isOpen(PosOrderOptionsView::Row::Table));
    }

    // ---- the cart sheet ----

    // Header count, empty state, the summary closed (grand total) and open (the back-end's rows as
    // sent), none without cart_total; row or chip style by the layout.
    void sheetContents()
    {
        s.showWindow();
        PosCartSheet *sheet = PosCartSheet::open(f.cart, nullptr, s.window);
        QVERIFY(sheet);
        QVERIFY(sheet->showsEmptyState());
        QVERIFY(!sheet->showsFooter());
        QCOMPARE(sheet->countText(), QStringLiteral("0 Items"));

        showCart(cartData(Json::array({line("a1", 1000), line("a2", 234.5)}), 1234.5));
        QCOMPARE(sheet->countText(), QStringLiteral("2 Items"));
        QVERIFY(sheet->showsFooter());
        // Closed, the summary is a single text with the grand total; open, each row reads as
        // title, bar and value.
        QCOMPARE(sheet->summaryTexts(), QStringList{"₹1234.50"});
        sheet->setSummaryOpen(true);
        QCOMPARE(sheet->summaryTexts(), (QStringList{"Item Total|₹45", "GST|₹45.5", "Delivery|₹10.00", "Round off|₹0.0"}));

        // The summary is still open from above, yet without rows it shows nothing, not even the
        // grand total. The order button must remain all the same.
        showCart(cartData(Json::array({line("a1", 10)}), 10, Json::array(), Json()));
        QCOMPARE(sheet->summaryTexts(), QStringList{});
        QVERIFY(sheet->placeOrderButton()->isVisible());

        // The sheet falls back the other way from the panel: only "dropdown" gives rows here, and
        // an empty or unknown layout gives chips. In the panel only "inline" leaves the dropdown
        // style.
        setOptionsLayout(QStringLiteral("dropdown"));
        QVERIFY(sheet->showsOptionRows());
        for (const QString &layout : {QStringLiteral("inline"), QString(), QStringLiteral("other")}) {
            setOptionsLayout(layout);
            QVERIFY(!sheet->showsOptionRows());
        }
    }

    void sheetPaymentRow_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("value");
        // The first two modes are fixed words, and any other is looked up as an account id. An
        // account without a bank name and an id that is not in the list both read as "Paid", so
        // the row is never blank.
        QTest::newRow("unpaid") << "UNPAID" << "Unpaid";
        QTest::newRow("split") << "MULTI-MODE" << "Split Payment";
        QTest::newRow("an account") << "2" << "HDFC Bank";
        QTest::newRow("an account without a bank name") << "3" << "Paid";
        QTest::newRow("an account no longer listed") << "9" << "Paid";
    }

    void sheetPaymentRow()
    {
        QFETCH(QString, mode);
        QFETCH(QString, value);
        // One id is a number and the other a string, while the mode is text, so ids have to be
        // compared by their text.
        const Json accounts = Json::array({Json{{"id", 2}, {"bank_name", "HDFC Bank"}},
                                           Json{{"id", "3"}, {"account_holder_name", "Asha"}}});
        QCOMPARE(PosCartSheet::paymentRowValue(mode, accounts), value);
    }

    // "Place Order" closes the sheet first, then the review runs over the counter; dragging the
    // handle down to half the window closes it too.
    void sheetCloses()
    {
        // No customer is set, so the review ends with its request for one. That message is how the
        // test sees that the review ran after the sheet had closed.
        showCart(cartData(Json::array({line("a1", 10)}), 10));
        PosOrderPlacement *placement = PosCheckoutViews::install(f.cart, s.window);
        QStringList messages;
        connect(placement, &PosOrderPlacement::messageRequested, this,
                [&messages](const QString &text) { messages << text; });
        s.showWindow();
        PosCartSheet *sheet = PosCartSheet::open(f.cart, placement, s.window);
        QTRY_COMPARE(s.host->modalCount(), 1);
        sheet->placeOrderButton()->click();
        QTRY_COMPARE(s.host->modalCount(), 0);
        QTRY_COMPARE(messages, QStringList{"Please select a customer"});

        sheet = PosCartSheet::open(f.cart, placement, s.window);
        QTRY_COMPARE(s.host->modalCount(), 1);
        QCOMPARE(sheet->heightFraction(), 0.85);
        // Heights are fractions of the window. 1.2 is cut to 0.95, 0.6 leaves the sheet open, and
        // 0.5 closes it.
        sheet->dragHeightTo(1.2);
        QCOMPARE(sheet->heightFraction(), 0.95);
        sheet->dragHeightTo(0.6);
        QCOMPARE(s.host->modalCount(), 1);
        sheet->dragHeightTo(0.5);
        QTRY_COMPARE(s.host->modalCount(), 0);
    }
};

// Stands inside the namespace, where the class name is known without a prefix. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
DORMEK_TEST_MAIN(TestPosCheckoutViews)
} // namespace test_pos_checkout_views

#include "test_pos_checkout_views.moc"
