/*
 * Drives the counter's cart against a fake back-end and checks what it requests, what the
 * catalogue then shows and what the user is told. A test scripts an answer per path, starts a cart
 * coroutine, and reads the outcome from the catalogue's state, the request counts and the messages
 * gathered by the fixture. Holding a path freezes a reply in flight, so a test can look between
 * tap and answer or swap the order of replies. A hanging validation keeps locally made state
 * visible. The back-end lives for the whole run, while the fixture is opened and closed around
 * each test.
 */
#include "core/preferences.h"
#include "core/tap_road.h"
#include "core/write_once.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_variant_sheet_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_pos_cart {

namespace {

// These paths serve both to script an answer and to count or read back the requests, so the two
// uses cannot drift apart.
const QString kValidate = QStringLiteral("/auto-validate-cart/");
const QString kIncrement = QStringLiteral("/increment-product-in-cart/");
const QString kDecrement = QStringLiteral("/decrement-product-in-cart/");
const QString kSetQuantity = QStringLiteral("/set-cart-item-quantity/");
const QString kVariations = QStringLiteral("/product-variation-value/");
const QString kDiscount = QStringLiteral("/apply-product-discount/");

// Builds a catalogue record. A null quantity is still written, as "quantity": null; only a
// discarded Json leaves the key out.
Json product(const char *id, const Json &quantity = 0)
{
    Json p = Json{{"id", id}, {"product_name", std::string("Product ") + id}};
    if (!quantity.is_discarded())
        p["quantity"] = quantity;
    return p;
}

// Builds a cart line whose id and product_id are the same. A null combinationId leaves
// product_combination_id out altogether, which is how a line without a variant looks to the
// removal tests.
Json line(const char *productId, const Json &combinationId, qint64 quantity, const char *name = "Tea")
{
    Json l =
        Json{{"product_id", productId}, {"id", productId}, {"product_name", name}, {"enquired_quantity", quantity}};
    if (!combinationId.is_null())
        l["product_combination_id"] = combinationId;
    return l;
}

// A validated cart as the back-end sends it: the cart's keys under "response".
FakeResponse cartReply(const Json &lines, const Json &inCart, double grandTotal,
                       const Json &unavailable = Json::array())
{
    // The total counts lines, available and unavailable together, not units: one line of quantity
    // 4 gives 1. The units per product travel separately in product_in_cart, which is what the
    // grid follows.
    return FakeResponse::envelope(200,
                                  Json{{"total_products_in_cart", lines.size() + unavailable.size()},
                                       {"items_available", lines},
                                       {"items_unavailable", unavailable},
                                       {"grand_total", grandTotal},
                                       {"cart_total", Json::array({Json{{"title", "Total"}, {"value", grandTotal}}})},
                                       {"product_in_cart", inCart}});
}

// An already decided answer in the shape of a coroutine. The value is a by-value parameter, so it
// is copied into the coroutine frame when the question is asked, and a later change of the
// caller's variable does not reach it.
QCoro::Task<bool> answer(bool value) { co_return value; }

} // namespace

// The tests share one fixture member, so a slot may rely on nothing left by the slot before it;
// init and cleanup renew the cart and catalogue around each data row as well as each plain test.
class TestPosCart : public QObject
{
    Q_OBJECT

    PosCartFixture f;
    // Reads the quantity from the catalogue's state, the same records the grid shows. Both a
    // product that is not loaded and a record without a quantity give -100, a number no test
    // expects, so either one fails the comparison instead of passing for 0.
    int shownQuantity(const char *id) const
    {
        for (const Json &p : f.catalogue->state().products)
            if (jsonString(p, "id") == QLatin1String(id))
                return int(jsonInt(p, "quantity", -100));
        return -100;
    }

    // Fills the catalogue through its real fetch rather than by writing state. The rows keep the
    // order of the given array, which tests rely on when they index products or compare changed
    // row numbers.
    void loadProducts(const Json &products)
    {
        f.backend->on("POST", "/product/", FakeResponse::envelope(200, products));
        QVERIFY(awaitTask(f.catalogue->fetchProductsByCategory(QStringLiteral("all"))).ok());
        QCOMPARE(f.catalogue->state().products.size(), products.size());
    }

    // Shows a cart as if a validation had answered it.
    void showCart(const Json &lines, const Json &inCart = Json::array(), const Json &unavailable = Json::array())
    {
        // No request is made, so validation counts stay untouched. The grand total is always 99.0
        // here: tests that later find 99.0 know the cart was kept, and those that find another
        // figure know a reply replaced it.
        f.cart->updateCartState(
            PosCart::mergeValidatedReply(Json{{"status", 200},
                                              {"response",
                                               {{"total_products_in_cart", lines.size() + unavailable.size()},
                                                {"items_available", lines},
                                                {"items_unavailable", unavailable},
                                                {"grand_total", 99.0},
                                                {"product_in_cart", inCart}}}}));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once, as starting it for each row would be repeated work; its scripted answers
        // and counts therefore outlive a test and are reset in init.
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    void init()
    {
        // The reset comes before the fixture opens, so a new cart starts against clean scripts.
        // Tests compare request counts as absolute numbers and would fail if earlier requests were
        // still counted.
        resetForNextTest(*f.backend);
        f.open();
    }

    // This also runs after lateRepliesChangeNothing, which has closed the fixture itself, so
    // closing has to stand being done twice.
    void cleanup() { f.close(); }

    // ---- the validated cart ----

    // The envelope with its "response" map laid over it; the lines from items_available,
    // else validated_cart_data, else none.
    void replyMerge_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("lineIds");
        QTest::addColumn<int>("unavailable");
        QTest::addColumn<double>("grandTotal");

        // The grand total arrives as the string "45.5" and must still be read as the number 45.5.
        // The unavailable p9 is counted apart and does not appear among the line ids.
        QTest::newRow("keys under response")
            << QByteArray(
                   R"({"status":200,"response":{"total_products_in_cart":2,"grand_total":"45.5","items_available":)"
                   R"([{"product_id":"p1"},{"product_id":"p2"}],"items_unavailable":[{"product_id":"p9"}]}})")
            << 2 << QStringList{"p1", "p2"} << 1 << 45.5;
        // Keys are overlaid one by one: grand_total is in both places and takes 2.25 from
        // response, while total_products_in_cart is missing from response and so keeps the 7 of
        // the top level.
        QTest::newRow("response wins over the top level")
            << QByteArray(R"({"status":200,"grand_total":1,"total_products_in_cart":7,)"
                          R"("response":{"grand_total":2.25,"items_available":[{"product_id":"p3"}]}})")
            << 7 << QStringList{"p3"} << 0 << 2.25;
        QTest::newRow("validated_cart_data when items_available is absent")
            << QByteArray(R"({"status":200,"response":{"validated_cart_data":[{"product_id":"p4"}]}})") << 0
            << QStringList{"p4"} << 0 << 0.0;
        // Here response is a list, not a map, so there is nothing to lay over the envelope.
        // Missing keys then read as no lines and zero totals instead of failing.
        QTest::newRow("neither: an empty cart")
            << QByteArray(R"({"status":200,"response":[]})") << 0 << QStringList{} << 0 << 0.0;
    }

    void replyMerge()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, total);
        QFETCH(QStringList, lineIds);
        QFETCH(int, unavailable);
        QFETCH(double, grandTotal);
        // The seeded cart holds one line and a total of 99.0, so the rows that expect no lines or
        // 0.0 also prove that a key missing from the reply does not leave the old value standing.
        showCart(Json::array({line("old", "c", 1)}));   // replaced as a whole
        const Json merged = PosCart::mergeValidatedReply(*parseJson(data));
        f.cart->updateCartState(merged);
        const PosCounterState &state = f.catalogue->state();
        QCOMPARE(state.totalProductsInCart, total);
        QStringList ids;
        for (const Json &l : state.cartItems)
            ids << jsonString(l, "product_id");
        QCOMPARE(ids, lineIds);
        QCOMPARE(int(f.cart->unavailableItems().size()), unavailable);
        QCOMPARE(state.grandTotal, grandTotal);
        // The merged map is kept whole beside the state taken from it, so keys the counter state
        // has no field for stay available.
        QCOMPARE(f.cart->validatedCart(), merged);
    }

    // product_in_cart: entries of one product add up, no quantity counts 1, an empty id is skipped.
    void productInCartSumming_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QString>("counts");   // "id=n,..." sorted

        QTest::newRow("one product in two lines")
            << QByteArray(R"([{"product_id":"p1","quantity":2},{"product_id":"p1","quantity":3}])") << "p1=5";
        // A missing key and an explicit null are treated alike: both count 1.
        QTest::newRow("no quantity counts 1")
            << QByteArray(R"([{"product_id":"p1"},{"product_id":"p2","quantity":null}])") << "p1=1,p2=1";
        // The first entry has an empty id and the second none, so their 4 and 2 are lost. The
        // third has a numeric id, which is read as the text "7", and its 2.0 becomes the whole
        // number 2.
        QTest::newRow("empty or missing id skipped")
            << QByteArray(R"([{"product_id":"","quantity":4},{"quantity":2},{"product_id":7,"quantity":2.0}])")
            << "7=2";
        QTest::newRow("absent list") << QByteArray("null") << "";
    }

    void productInCartSumming()
    {
        QFETCH(QByteArray, entries);
        QFETCH(QString, counts);
        const QHash<QString, int> result = PosCart::productCounts(Json{{"product_in_cart", *parseJson(entries)}});
        // QHash iterates in no fixed order, so the pairs are gathered and sorted before they are
        // joined; without that the comparison could fail from run to run.
        QStringList pairs;
        for (auto it = result.begin(); it != result.end(); ++it)
            pairs << it.key() + QLatin1Char('=') + QString::number(it.value());
        pairs.sort();
        QCOMPARE(pairs.join(QLatin1Char(',')), counts);
    }

    // The grid's quantities follow the reply; only changed records are replaced, and a shown
    // product in no entry goes to 0.
    void gridQuantitiesFollowTheReply()
    {
        // Against the reply below, p1 goes from 0 to 2 and p2 from 3 to 0, p3 already has its 1,
        // and p4 carries a null quantity that counts as 0. So rows 0 and 1 are the ones to be
        // announced.
        loadProducts(Json::array({product("p1", 0), product("p2", 3), product("p3", 1), product("p4", Json())}));
        QList<int> changedRows;
        // Connected after the load and before the cart is shown, so the list holds just the rows
        // announced because of the reply.
        connect(f.catalogue, &PosCatalogue::productChanged, this, [&changedRows](int row) { changedRows << row; });
        showCart(Json::array({line("p1", "c1", 2)}), Json::array({Json{{"product_id", "p1"}, {"quantity", 2}},
                                                                  Json{{"product_id", "p3"}, {"quantity", 1}}}));
        QCOMPARE(shownQuantity("p1"), 2);
        QCOMPARE(shownQuantity("p2"), 0);
        QCOMPARE(shownQuantity("p3"), 1);
        QCOMPARE(changedRows, (QList<int>{0, 1}));
        // p4 had no number before and has no entry in the reply. It reads as 0, yet its row was
        // not announced, so null and 0 count as the same quantity when changes are looked for.
        QCOMPARE(f.catalogue->productQuantityInCart(f.catalogue->state().products[3]), 0);
    }

    // A validation answered: the body follows the checkout rule, the reply replaces the cart.
    void validateCartTakesTheReply()
    {
        // Starting at 0 makes the final 4 attributable to product_in_cart of the reply.
        loadProducts(Json::array({product("p1", 0)}));
        f.catalogue->setCustomerUserId(QStringLiteral("u7"));
        f.catalogue->setGuestSessionId(QStringLiteral("g1"));
        f.backend->on("POST", kValidate,
                      cartReply(Json::array({line("p1", "c1", 4)}),
                                Json::array({Json{{"product_id", "p1"}, {"quantity", 4}}}), 80));
        QVERIFY(awaitTask(f.cart->validateCart()).ok());
        const Json body = f.lastBody(kValidate);
        QCOMPARE(body["customer_user_id"], Json("u7"));
        // Customer and guest session are both sent here. The product page body and the variation
        // request leave the session out once there is a customer, so the rules must not be merged
        // into one.
        QCOMPARE(body["guest_session_id"], Json("g1"));
        QCOMPARE(f.catalogue->state().grandTotal, 80.0);
        QCOMPARE(shownQuantity("p1"), 4);
    }

    // Two validations under way (an order type changed twice): the later one's totals stand, even
    // when the earlier answer comes last, and they count as made with the order type now chosen.
    void latestValidationWins()
    {
        loadProducts(Json::array({product("p1", 0)}));
        // Answers are given in order of arrival: the first validation gets 80 and the second 95.
        // The test depends on that pairing.
        f.backend->onSequence("POST", kValidate,
                              {cartReply(Json::array({line("p1", "c1", 1)}), Json::array(), 80),
                               cartReply(Json::array({line("p1", "c1", 1)}), Json::array(), 95)});
        f.backend->hold("POST", kValidate);
        f.cart->setSelectedOrderMethod(Json{{"id", 1}});
        auto first = startTask(f.cart->validateCart());
        // Waiting until the first request has reached the back-end, before the second starts, is
        // what ties 80 to order type 1 and 95 to order type 2.
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 1);
        f.cart->setSelectedOrderMethod(Json{{"id", 2}});
        auto second = startTask(f.cart->validateCart());
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 2);
        // The newest request is answered first, so the reply with 95 is shown while the older one
        // is still out.
        QVERIFY(f.backend->release("POST", kValidate, FakeBackend::Which::Newest));
        QTRY_VERIFY(second->finished);
        QCOMPARE(f.catalogue->state().grandTotal, 95.0);
        QVERIFY(f.backend->release("POST", kValidate));
        QTRY_VERIFY(first->finished);
        // The late 80 has been received by now, since its task is finished, and must have been
        // thrown away. Taking it would show totals made for order type 1 beside the chosen order
        // type 2.
        QCOMPARE(f.catalogue->state().grandTotal, 95.0);
        QVERIFY(f.cart->totalsMatchOrderMethod());
    }

    // A refused or failed validation keeps what is shown: never an empty cart and zero totals.
    void validationRefusalKeepsTheCart_data()
    {
        // The rows cover three ways to fail: a readable envelope whose inner status refuses
        // although HTTP says 200, a body that cannot be parsed, and an HTTP error.
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("envelope refusal") << 200 << QByteArray(R"({"status":400,"message":"Store closed"})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>oops</html>");
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail":"boom"})");
    }

    void validationRefusalKeepsTheCart()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        showCart(Json::array({line("p1", "c1", 2)}));
        f.backend->on("POST", kValidate, FakeResponse::text(http, body, "application/json"));
        // The capture has to exist before the call, because the log line is the one trace such a
        // failure leaves: the user gets no message, as the check on f.messages shows.
        LogCapture log({QStringLiteral("StoreOwnerPOS.Cart")});
        QVERIFY(awaitTask(f.cart->validateCart()).ok());
        QCOMPARE(f.catalogue->state().cartItems.size(), size_t(1));
        // 99.0 is the total that showCart set, so neither a zero total nor an empty cart was taken
        // from the failed reply.
        QCOMPARE(f.catalogue->state().grandTotal, 99.0);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().first().startsWith(QLatin1String("Error validating cart: ")));
    }

    // ---- a product's shown quantity ----

    void localQuantityClamp_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("applied");
        // The applied column is the shown quantity minus the start, not the delta that was asked
        // for. The two agree here, 4 - 3 = 1, and part at the bounds.
        QTest::newRow("plus") << 3 << 1 << 4 << 1;
        QTest::newRow("at 9999 stays") << 9999 << 1 << 9999 << 0;
        QTest::newRow("at 0 stays") << 0 << -1 << 0 << 0;
        // 12000 + 1 is cut to 9999, so a plus lowers the number and the applied change is 9999 -
        // 12000 = -2001. A caller that undid the delta of 1 instead would end at 9998, not at the
        // quantity it started from.
        QTest::newRow("above the bound comes down") << 12000 << 1 << 9999 << -2001;
    }

    void localQuantityClamp()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, shown);
        QFETCH(int, applied);
        loadProducts(Json::array({product("p1", start), product("p2", 5)}));
        // The return value is the change really made, which is what a later rollback has to take
        // back. p2 is loaded beside p1 to show that its 5 is not touched.
        QCOMPARE(f.cart->updateLocalProductQuantity(QStringLiteral("p1"), delta), applied);
        QCOMPARE(shownQuantity("p1"), shown);
        QCOMPARE(shownQuantity("p2"), 5);
        // A product that is not shown changes nothing.
        QCOMPARE(f.cart->updateLocalProductQuantity(QStringLiteral("p404"), 1), 0);
    }

    // ---- plus and minus ----

    void plusShowsAtOnceAndValidates()
    {
        loadProducts(Json::array({product("p1", 1)}));
        f.backend->on("POST", kIncrement, FakeResponse::envelope(200, Json::object()));
        f.backend->hold("POST", kIncrement);
        f.backend->on("POST", kValidate,
                      cartReply(Json::array({line("p1", "c1", 2)}),
                                Json::array({Json{{"product_id", "p1"}, {"quantity", 2}}}), 40));
        auto task = startTask(f.cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        // Checked straight after the start, with no turn of the event loop between, so the new
        // quantity must be set before the coroutine first waits.
        QCOMPARE(shownQuantity("p1"), 2);
        QTRY_COMPARE(f.backend->heldCount("POST", kIncrement), 1);
        // The validation must not go out while the plus is unanswered, or it could bring back a
        // cart without the new unit and make the shown quantity jump back from 2 to 1.
        QCOMPARE(f.count(kValidate), 0);
        f.backend->release("POST", kIncrement);
        QTRY_VERIFY(task->finished);
        QCOMPARE(f.count(kValidate), 1);
        QCOMPARE(f.lastBody(kIncrement)["product_combination_id"], Json("c1"));
    }

    // A refused plus is taken back without a validation; a refused minus is given back and
    // followed by one. A failure also says so, in words without class names; a step that may have
    // been made (a failing gateway's answer) says so and asks for the back-end's cart either way.
    void refusedStepsRollBack_data()
    {
        QTest::addColumn<bool>("plus");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("validations");
        QTest::addColumn<QString>("message");
        // Three grades of bad answer: a refusal with the back-end's own words, a failure that
        // surely changed nothing, and a gateway error after which the step may or may not have
        // been made. The rows cross each with plus and minus.
        const FakeResponse refused = FakeResponse::envelope(409, Json(), QStringLiteral("Out of stock"));
        const FakeResponse failed = FakeResponse::json(500, Json{{"detail", "boom"}});
        const FakeResponse gateway = FakeResponse::json(502, Json{{"detail", "gateway"}});
        const QString failure = QStringLiteral("Error updating cart: The server refused (HTTP 500).");
        // The uncertain wording is taken from TapRoad itself, so these rows check that the right
        // text is chosen and not how it is phrased.
        const QString maybe = QStringLiteral("Error updating cart: ") +
                              TapRoad::maybeDoneText({.thing = QStringLiteral("quantity"), .done = QStringLiteral("changed")},
                                                     FailureKind::Gateway);
        QTest::newRow("plus refused") << true << refused << 0 << "Out of stock";
        QTest::newRow("plus failed") << true << failed << 0 << failure;
        QTest::newRow("plus through a failing gateway") << true << gateway << 1 << maybe;
        // The same refusal as for plus, but with one validation: a minus that the back-end turns
        // down suggests the shown cart differs from the held one, so it is read again.
        QTest::newRow("minus refused") << false << refused << 1 << "Out of stock";
        QTest::newRow("minus failed") << false << failed << 1 << failure;
        QTest::newRow("minus through a failing gateway") << false << gateway << 1 << maybe;
    }

    void refusedStepsRollBack()
    {
        QFETCH(bool, plus);
        QFETCH(FakeResponse, answer);
        QFETCH(int, validations);
        QFETCH(QString, message);
        // The row's expected message also tells which case this is, so the check leans on the
        // uncertain wording containing "may have been".
        const bool maybe = message.contains(QStringLiteral("may have been"));
        loadProducts(Json::array({product("p1", 2)}));
        f.backend->on("POST", plus ? kIncrement : kDecrement, answer);
        // A validation that never answers cannot correct the grid, so what is seen below is the
        // cart's own rollback or the lack of one.
        f.backend->on("POST", kValidate, FakeResponse::hang());
        LogCapture log({QStringLiteral("StoreOwnerPOS.Cart"), QStringLiteral("Main")});
        auto task = startTask(plus ? f.cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"))
                                   : f.cart->decrementCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(shownQuantity("p1"), plus ? 3 : 1);
        // The message is the sign that the answer has been dealt with; the quantity may be judged
        // only after it. From 2, a plus showed 3 and a minus 1; a sure failure returns to 2, while
        // an uncertain one leaves the step in place.
        QTRY_COMPARE(f.messages.size(), 1);
        // A step that may have been made shows what the cart holds once read again; the read hangs here.
        QCOMPARE(shownQuantity("p1"), maybe ? (plus ? 3 : 1) : 2);
        QCOMPARE(f.messages.first(), message);
        QCOMPARE(f.kinds.first(), maybe ? SnackKind::Warning : SnackKind::Error);
        QTRY_COMPARE(f.count(kValidate), validations);
        // No further validation follows.
        spinEventLoop(50);
        QCOMPARE(f.count(kValidate), validations);
        // The log keeps the whole failure.
        if (message.startsWith(QStringLiteral("Error updating cart: "))) {
            const QStringList lines = log.lines();
            // The user's text leaves out the exception's name, so the log is where a maintainer
            // finds it. The plain refusals are skipped by the condition above, since their message
            // has no such prefix.
            QVERIFY2(std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
                         return line.contains(QStringLiteral("failed:")) && line.contains(QStringLiteral("Exception"));
                     }),
                     qPrintable(lines.join(QLatin1Char('\n'))));
        }
    }

    // A minus at 0 stays at 0 and is still sent; a refusal then gives back nothing it did not take.
    void minusAtZeroIsSent()
    {
        // With 0 shown the minus applies a change of 0, so the refusal has 0 to give back.
        // Restoring the asked-for step instead would bring the grid to 1 for an item that is not
        // in the cart.
        loadProducts(Json::array({product("p1", 0)}));
        f.backend->on("POST", kDecrement, FakeResponse::envelope(404, Json(), QStringLiteral("Item not in cart")));
        f.backend->on("POST", kValidate, FakeResponse::envelope(200, Json{{"product_in_cart", Json::array()}}));
        // The combination id is a null string, as for a product without variants, and the request
        // still goes out.
        QVERIFY(awaitTask(f.cart->decrementCartItem(QString(), QStringLiteral("p1"))).ok());
        QCOMPARE(f.count(kDecrement), 1);
        QCOMPARE(shownQuantity("p1"), 0);
    }

    // ---- adding ----

    void addWithoutVariations()
    {
        // An empty variation list together with the success flag means the back-end has already
        // put the unit in the cart, so the one request both asks and adds.
        loadProducts(Json::array({product("p1", 0)}));
        f.backend->on(
            "POST", kVariations,
            FakeResponse::json(200, Json{{"status", 200},
                                         {"response", Json::array()},
                                         {"additional_data", {{"is_product_added_to_cart_successfully", true}}}}));
        f.backend->on("POST", kValidate, FakeResponse::hang());
        // This finishes although the validation hangs, so the add does not wait for the cart to be
        // read. The 1 checked next is therefore the local count and not one taken from a reply.
        QVERIFY(awaitTask(f.cart->handleAddToCart(f.catalogue->state().products[0])).ok());
        QCOMPARE(shownQuantity("p1"), 1);
        QTRY_COMPARE(f.count(kValidate), 1);
        QCOMPARE(f.lastBody(kVariations)["query"]["product_id"], Json("p1"));
    }

    void addWithVariationsOpensTheSheet()
    {
        f.catalogue->setCustomerUserId(QStringLiteral("u7"));
        f.catalogue->setGuestSessionId(QStringLiteral("g1"));
        // A variation group in the answer means a choice is needed first, so the sheet opens. The
        // name "size" is given in lower case to show that the heading is capitalised.
        const Json groups = Json::array({Json{{"variation_name", "size"}, {"variation_value", Json::array()}}});
        f.backend->on("POST", kVariations, FakeResponse::envelope(200, groups));
        QList<PosVariantSheetModel *> sheets;
        PosCart::Views views;
        // The view receives a bare pointer. No sheet exists here to take the models over, so the
        // test collects them and deletes them at its end.
        views.showVariantSheet = [&sheets](PosVariantSheetModel *model) { sheets << model; };
        f.cart->setViews(views);
        QVERIFY(awaitTask(f.cart->handleAddToCart(product("p1"))).ok());
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first()->groups().first().heading, QStringLiteral("Size"));
        QCOMPARE(sheets.first()->keys().customerUserId, std::optional<QString>(QStringLiteral("u7")));
        // A session id is set, yet it is left out because customer u7 is known. The sheet's keys
        // carry the same customer, so a choice made there is for the same person.
        QVERIFY(!f.lastBody(kVariations).contains("guest_session_id"));
        qDeleteAll(sheets);
    }

    // An add whose answer is lost (unreadable, the gateway failing, none in time) may have put the
    // unit in: it says so and the cart is read again; a refusal or a failure says so and reads nothing.
    void addFailures_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("validations");
        const auto maybe = [](FailureKind why) {
            return TapRoad::maybeDoneText({.thing = QStringLiteral("item"), .done = QStringLiteral("added")}, why);
        };
        // The rows down to the 202 one all carry a success code but no readable status. The
        // back-end may have acted on them, so they count as lost answers and not as refusals.
        QTest::newRow("empty answer") << 200 << QByteArray() << maybe(FailureKind::Malformed) << 1;
        QTest::newRow("an empty map") << 200 << QByteArray("{}") << maybe(FailureKind::Malformed) << 1;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>OK</html>") << maybe(FailureKind::Malformed) << 1;
        QTest::newRow("202 without a status") << 202 << QByteArray() << maybe(FailureKind::Malformed) << 1;
        QTest::newRow("gateway") << 502 << QByteArray("{}") << maybe(FailureKind::Gateway) << 1;
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"status":400,"message":"Not on sale"})") << "Not on sale" << 0;
        QTest::newRow("failure") << 500 << QByteArray("{}") << "Error: The server refused (HTTP 500)." << 0;
        // A proper answer with no variations and no success flag: nothing was added and nothing
        // went wrong, so neither a message nor a validation follows. The flag is what separates
        // this from addWithoutVariations.
        QTest::newRow("no variations, not added: nothing")
            << 200 << QByteArray(R"({"status":200,"response":[]})") << "" << 0;
    }

    void addFailures()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, validations);
        f.backend->on("POST", kVariations, FakeResponse::text(http, body, "application/json"));
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        QVERIFY(awaitTask(f.cart->handleAddToCart(product("p1"))).ok());
        // The validation is started beside the add and not awaited by it, so the count is polled.
        QTRY_COMPARE(f.count(kValidate), validations);
        // After a lost answer the add must not be sent again, as a repeat could put a second unit
        // in the cart.
        QCOMPARE(f.count(kVariations), 1);
        if (message.isEmpty()) {
            QVERIFY(f.messages.isEmpty());
            return;
        }
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().startsWith(message), qPrintable(f.messages.first()));
        // The validations column doubles as the mark of an uncertain add: 1 goes with a warning, 0
        // with an error. The row without a message has returned before this.
        QCOMPARE(f.kinds.first(), validations ? SnackKind::Warning : SnackKind::Error);
    }

    // Taps on one card go one request at a time: a second tap waits for the first's answer and goes
    // after it; behind a lost answer it is dropped, so one tap never becomes two units unseen.
    void addTapsWaitForTheLine_data()
    {
        QTest::addColumn<bool>("firstLost");
        QTest::newRow("first answered") << false;
        QTest::newRow("first lost") << true;
    }
    void addTapsWaitForTheLine()
    {
        QFETCH(bool, firstLost);
        loadProducts(Json::array({product("p1", 0)}));
        const FakeResponse added =
            FakeResponse::json(200, Json{{"status", 200},
                                         {"response", Json::array()},
                                         {"additional_data", {{"is_product_added_to_cart_successfully", true}}}});
        // The first tap's request is held with this answer: a 502, which leaves it open whether
        // the unit went in, or a plain success.
        f.backend->on("POST", kVariations, firstLost ? FakeResponse::json(502, Json{{"detail", "gateway"}}) : added);
        f.backend->hold("POST", kVariations);
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        auto first = startTask(f.cart->handleAddToCart(product("p1")));
        auto second = startTask(f.cart->handleAddToCart(product("p1")));
        QTRY_COMPARE(f.backend->heldCount("POST", kVariations), 1);
        spinEventLoop(50);
        // Two taps, one request. The short spin before this gives a wrongly sent second request
        // time to arrive; without it the check could pass too early.
        QCOMPARE(f.count(kVariations), 1);
        // Changed while the first request is held, so that a second one would be answered with
        // success. The first still gets its 502 in the lost case, which the "may have been added"
        // message below confirms.
        f.backend->on("POST", kVariations, added);
        f.backend->release("POST", kVariations);
        QTRY_VERIFY(first->finished);
        if (firstLost) {
            QTRY_VERIFY(second->finished);
            // One read for the lost answer and none for the dropped tap, and the path's count
            // stays at 1.
            QTRY_COMPARE(f.count(kValidate), 1);
            QCOMPARE(f.count(kVariations), 1);
            QTRY_COMPARE(f.messages.size(), 2);
            QVERIFY(f.messages.first().contains(QStringLiteral("may have been added")));
            // The second was not sent, and says so.
            QCOMPARE(f.messages.last(), TapRoad::notSentText({.thing = QStringLiteral("item"), .done = QStringLiteral("added")}));
            return;
        }
        // The path is still on hold, so the second request stops there as well and needs its own
        // release. The total of 2 shows that it went out after the first was answered.
        QTRY_COMPARE(f.backend->heldCount("POST", kVariations), 1);
        QCOMPARE(f.count(kVariations), 2);
        f.backend->release("POST", kVariations);
        QTRY_VERIFY(second->finished);
        QVERIFY(f.messages.isEmpty());
    }

    // A card's Add, a discount or a quantity (the line editor's Save) dropped behind a tap whose answer
    // was lost is not sent, and says so: the one before it may have been carried out.
    void droppedTapsSayTheyWereNotSent_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("the card's Add") << "add";
        QTest::newRow("a discount") << "discount";
        QTest::newRow("a quantity saved") << "quantity";
    }
    void droppedTapsSayTheyWereNotSent()
    {
        QFETCH(QString, site);
        // Each site has its own path and its own wording: the path tells where the request is
        // counted, the shape which "not sent" text is expected. A new site needs an entry in both
        // and in the tap below.
        const QString path = site == QLatin1String("add") ? kVariations : site == QLatin1String("discount") ? kDiscount : kSetQuantity;
        const TapRoad::Tap shape = site == QLatin1String("add")        ? TapRoad::Tap{.thing = "item", .done = "added"}
                                   : site == QLatin1String("discount") ? TapRoad::Tap{.thing = "discount", .done = "applied"}
                                                                       : TapRoad::Tap{.thing = "quantity", .done = "changed"};
        f.backend->on("POST", path, FakeResponse::json(502, Json{{"detail", "gateway"}}));
        f.backend->hold("POST", path);
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        // This lambda is a coroutine, and its captures live in the lambda object, not in the
        // coroutine frame. It is therefore a named local that stays alive until both tasks have
        // finished; a temporary would leave them with dangling captures.
        const auto tap = [this, site]() -> QCoro::Task<> {
            if (site == QLatin1String("add"))
                co_await f.cart->handleAddToCart(product("p1"));
            else if (site == QLatin1String("discount"))
                co_await f.cart->applyProductDiscount(QStringLiteral("88"), {}, 10);
            else
                co_await f.cart->setCartItemQuantity(QStringLiteral("c1"), QStringLiteral("p1"), 5, true);
        };
        auto first = startTask(tap());
        auto second = startTask(tap());
        QTRY_COMPARE(f.backend->heldCount("POST", path), 1);
        f.backend->release("POST", path);
        // One release finishes both tasks. The second never reached the back-end, so there is
        // nothing of its own to wait for.
        QTRY_VERIFY(first->finished && second->finished);
        QCOMPARE(f.count(path), 1);
        QCOMPARE(f.messages.size(), 2);
        QVERIFY2(f.messages.first().contains(QStringLiteral("may have been")), qPrintable(f.messages.first()));
        // The order matters: first the news that the earlier tap may have been carried out, then
        // that this one was not sent. The second is a warning and not an error, since nothing
        // failed.
        QCOMPARE(f.messages.last(), TapRoad::notSentText(shape));
        QCOMPARE(f.kinds.last(), SnackKind::Warning);
    }

    // A tap whose answer was lost, and a read again that fails too: the counter says the cart could not
    // be read (shown with Retry), no quantity is given as held, and the line stays held: a tap on it is
    // not sent (said, but for plus and minus) and asks for the cart again. Retry reads the cart, and the
    // line is free.
    void unreadCartHoldsTheLine_data()
    {
        QTest::addColumn<QString>("site");
        QTest::newRow("plus") << "plus";
        QTest::newRow("a quantity") << "quantity";
        QTest::newRow("the card's Add") << "add";
    }
    void unreadCartHoldsTheLine()
    {
        QFETCH(QString, site);
        loadProducts(Json::array({product("p1", 2)}));
        const QString path = site == QLatin1String("plus") ? kIncrement : site == QLatin1String("add") ? kVariations : kSetQuantity;
        const TapRoad::Tap shape = site == QLatin1String("add") ? TapRoad::Tap{.thing = "item", .done = "added"}
                                                                : TapRoad::Tap{.thing = "quantity", .done = "changed"};
        f.backend->on("POST", path, FakeResponse::json(502, Json{{"detail", "gateway"}}));
        // The read that should settle the lost answer fails as well, and that failure is what
        // keeps the line held.
        f.backend->on("POST", kValidate, FakeResponse::json(500, Json{{"detail", "boom"}}));
        QSignalSpy unread(f.cart, &PosCart::cartUnread);
        // Filled by the quantity site alone; for the others it stays empty and the checks on it
        // are skipped.
        std::optional<PosCart::QuantityOutcome> set;
        const auto tap = [this, site, &set]() -> QCoro::Task<> {
            if (site == QLatin1String("plus"))
                co_await f.cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"));
            else if (site == QLatin1String("add"))
                co_await f.cart->handleAddToCart(product("p1"));
            else
                set = co_await f.cart->setCartItemQuantity(QStringLiteral("c1"), QStringLiteral("p1"), 5, true);
        };
        QVERIFY(awaitTask(tap()).ok());
        QTRY_COMPARE(unread.size(), 1);
        // The signal carries the text to show, so the failed read is announced through it and with
        // the HTTP code in plain words.
        QCOMPARE(unread.first().first().toString(),
                 QStringLiteral("Could not read the cart again: The server refused (HTTP 500)."));
        if (set) {
            // Uncertain on both sides: the quantity may be saved and the cart could not be read.
            // held must then be empty, because any number given there would be a guess.
            QVERIFY(set->maybeSaved && set->unread);
            QVERIFY(!set->held);
        }

        f.messages.clear();
        // Cleared so that the checks after the second tap cannot be met by the outcome of the
        // first.
        set.reset();
        QVERIFY(awaitTask(tap()).ok());
        // Still 1 from the first tap: the held line let nothing through. The tap does ask for the
        // cart again, and as that fails too the signal count rises from 1 to 2.
        QCOMPARE(f.count(path), 1);
        QTRY_COMPARE(unread.size(), 2);
        // Plus stays silent about the dropped tap, as a string of quick taps would otherwise fill
        // the screen with messages. The others use the wording for an unread cart, chosen by the
        // true argument.
        if (site != QLatin1String("plus"))
            QCOMPARE(f.messages, QStringList{TapRoad::notSentText(shape, true)});
        if (set)
            QVERIFY(set->unread && !set->held);

        // Both answers are mended before the retry. The read has to succeed to free the line, and
        // the tap after it needs a good answer on its own path.
        f.backend->on("POST", kValidate, cartReply(Json::array({line("p1", "c1", 5)}), Json::array(), 5));
        f.backend->on("POST", path,
                      site == QLatin1String("add")
                          ? FakeResponse::json(200, Json{{"status", 200},
                                                         {"additional_data", {{"is_product_added_to_cart_successfully", true}}}})
                          : FakeResponse::envelope(200, Json::object()));
        QVERIFY(awaitTask(f.cart->retryCartRead()).ok());
        // No new signal: the count stays at 2 because this read worked. The following tap is then
        // sent, which raises the path's count from 1 to 2.
        QCOMPARE(unread.size(), 2);
        QVERIFY(awaitTask(tap()).ok());
        QTRY_COMPARE(f.count(path), 2);
    }

    // ---- setting a quantity ----

    void setQuantityMessages_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        // requests is meant for one call, while validations is the sum over both passes of the
        // loop in the test. So an accepted change shows 1 and 2: one request and one validation
        // each time.
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("validations");

        QTest::newRow("accepted") << 3 << 200 << QByteArray(R"({"status":200})") << true << "" << 1 << 2;
        // Turned down before anything is sent. The reason is returned in the outcome but not
        // shown, even when showing is asked for.
        QTest::newRow("below 0: nothing sent")
            << -1 << 200 << QByteArray() << false << "Quantity must be 0 or greater" << 0 << 0;
        // Here response is the reason itself, as text, and is used as the message. With no reason
        // at all, the row below expects a fixed sentence.
        QTest::newRow("refused with a response")
            << 3 << 200 << QByteArray(R"({"status":400,"response":"Only 2 left"})") << false << "Only 2 left" << 1 << 0;
        QTest::newRow("refused, nothing said")
            << 3 << 200 << QByteArray(R"({"status":400})") << false << "Failed to update quantity" << 1 << 0;
        // An empty answer after the request left: the quantity may have been set, and the cart is read.
        QTest::newRow("no answer") << 3 << 200 << QByteArray() << false
                                   << QStringLiteral("Error updating quantity: ")
                                          + TapRoad::maybeDoneText({.thing = QStringLiteral("quantity"),
                                                                    .done = QStringLiteral("changed")},
                                                                   FailureKind::Malformed)
                                   << 1 << 2;
        QTest::newRow("failure") << 3 << 500 << QByteArray("{}") << false
                                 << "Error updating quantity: The server refused (HTTP 500)." << 1 << 0;
    }

    void setQuantityMessages()
    {
        QFETCH(int, quantity);
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(int, requests);
        QFETCH(int, validations);
        f.backend->on("POST", kSetQuantity, FakeResponse::text(http, body, "application/json"));
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        // The same call is made silently and then with messages allowed. The outcome has to be the
        // same; the flag decides only whether the user sees it.
        for (const bool show : {false, true}) {
            f.messages.clear();
            const auto outcome =
                awaitTask(f.cart->setCartItemQuantity(QStringLiteral("c1"), QStringLiteral("p1"), quantity, show));
            QVERIFY(outcome.ok());
            QCOMPARE(outcome.value->success, success);
            // An empty expectation is compared as empty, because startsWith would accept any text
            // for it.
            QVERIFY2(message.isEmpty() ? outcome.value->message.isEmpty() : outcome.value->message.startsWith(message),
                     qPrintable(outcome.value->message));
            // Only a refusal or failure is shown, and only when asked.
            QCOMPARE(f.messages.size(), show && !success && requests ? 1 : 0);
        }
        // Twice the row's number, one set for each pass. The second call is sent even after a lost
        // answer in the first, since the validation that followed it succeeded and freed the line.
        QCOMPARE(f.count(kSetQuantity), requests * 2);
        QCOMPARE(f.count(kValidate), validations);
        if (requests)
            QCOMPARE(f.lastBody(kSetQuantity)["quantity"], Json(quantity));
    }

    // ---- removal ----

    // Lines go by product and combination exactly: the other variant of the product stays, and a
    // line without a combination id of another product is not taken for the one removed.
    void removalMatchesExactly()
    {
        // Four available lines and one unavailable make a total of 5. p1 is there in two variants
        // and once more among the unavailable, and p2 and p3 both lack a combination id.
        showCart(Json::array({line("p1", "c1", 1), line("p1", "c2", 1), line("p2", Json(), 1), line("p3", Json(), 1)}),
                 Json::array(), Json::array({line("p1", "c1", 1)}));
        // With no answer coming, neither an undo nor a validation can change the cart, so the
        // checks see the local removal by itself.
        f.backend->on("POST", kSetQuantity, FakeResponse::hang());
        auto task = startTask(f.cart->deleteCartItem(QString(), QStringLiteral("p2")));
        QStringList left;
        for (const Json &l : f.catalogue->state().cartItems)
            left << jsonString(l, "product_id") + QLatin1Char('/') + jsonString(l, "product_combination_id");
        // The missing id matches p2 alone. If lines went by combination id only, p3 would go too;
        // if by product only, the next removal would take p1/c2 along with p1/c1.
        QCOMPARE(left, (QStringList{"p1/c1", "p1/c2", "p3/"}));
        QCOMPARE(f.catalogue->state().totalProductsInCart, 4);

        auto second = startTask(f.cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(f.catalogue->state().cartItems.size(), size_t(2));
        QCOMPARE(f.cart->unavailableItems().size(), size_t(0));
        // This removal takes p1/c1 from the available and from the unavailable lines, so the total
        // falls by two, from 4 to 2.
        QCOMPARE(f.catalogue->state().totalProductsInCart, 2);
        // Both requests are out although neither is answered: removals of different lines do not
        // wait for each other. A removal is sent as a quantity of 0, so it shares the path and its
        // rules with setting one.
        QTRY_COMPARE(f.count(kSetQuantity), 2);
        QCOMPARE(f.lastBody(kSetQuantity)["quantity"], Json(0));
    }

    void removalAccepted()
    {
        showCart(Json::array({line("p1", "c1", 2)}));
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json()));
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        const auto removed = awaitTask(f.cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        // ok() says the task ended without an exception; the value behind it says whether the item
        // was removed. Both have to be checked, as a refusal also ends normally.
        QVERIFY(removed.ok() && *removed.value);
        QCOMPARE(f.count(kValidate), 1);
        QVERIFY(f.messages.isEmpty());
    }

    // A refused removal puts the lines back at once and validates.
    void removalUndone()
    {
        showCart(Json::array({line("p1", "c1", 2), line("p2", "c2", 1)}), Json::array(),
                 Json::array({line("p3", "c3", 1)}));
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(400, Json("Item is locked")));
        // The validation hangs on purpose: the lines that are back below can then only come from
        // the undo, not from a reply.
        f.backend->on("POST", kValidate, FakeResponse::hang());
        auto task = startTask(f.cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        // The line goes at once, before any answer. The count of 1 here and 2 after the refusal
        // are the two ends of the undo.
        QCOMPARE(f.catalogue->state().cartItems.size(), size_t(1));
        QTRY_COMPARE(f.count(kValidate), 1);
        QCOMPARE(f.catalogue->state().cartItems.size(), size_t(2));
        QCOMPARE(f.cart->unavailableItems().size(), size_t(1));
        // Two available lines and one unavailable make 3 again, so the undo restores the total
        // along with the lists.
        QCOMPARE(f.catalogue->state().totalProductsInCart, 3);
    }

    // ... then says why, and the validation's own answer stands.
    void removalUndoneMessage()
    {
        showCart(Json::array({line("p1", "c1", 2)}));
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(400, Json("Item is locked")));
        f.backend->on("POST", kValidate, cartReply(Json::array({line("p1", "c1", 2)}), Json::array(), 10));
        const auto removed = awaitTask(f.cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        // The removal reports false even though the cart ends up correct, so a caller can tell
        // that the item is still there.
        QVERIFY(removed.ok() && !*removed.value);
        QCOMPARE(f.messages, QStringList{QStringLiteral("Item is locked")});
        // 10.0 comes from the validation, not the 99.0 that the undo put back, so the undo must
        // come before the reply and not after it.
        QCOMPARE(f.catalogue->state().grandTotal, 10.0);
    }

    // A removal that fails says so in its own words; one that may have gone is no failure (not red).
    void removalFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<SnackKind>("kind");
        QTest::newRow("failure") << FakeResponse::json(500, Json{{"detail", "boom"}})
                                 << "Error removing item: The server refused (HTTP 500)." << SnackKind::Error;
        // The text speaks of a quantity that may have been changed, because a removal is a set
        // quantity of 0 and borrows its wording. Just the prefix names the removal.
        QTest::newRow("may have gone")
            << FakeResponse::json(502, Json{{"detail", "gateway"}})
            << QStringLiteral("Error removing item: ") +
                   TapRoad::maybeDoneText({.thing = QStringLiteral("quantity"), .done = QStringLiteral("changed")},
                                          FailureKind::Gateway)
            << SnackKind::Warning;
        QTest::newRow("refused") << FakeResponse::envelope(400, Json("Item is locked")) << "Item is locked"
                                 << SnackKind::Error;
    }
    void removalFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        QFETCH(SnackKind, kind);
        showCart(Json::array({line("p1", "c1", 2)}));
        f.backend->on("POST", kSetQuantity, answer);
        f.backend->on("POST", kValidate, cartReply(Json::array({line("p1", "c1", 2)}), Json::array(), 10));
        const auto removed = awaitTask(f.cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QVERIFY(removed.ok() && !*removed.value);
        QCOMPARE(f.messages, QStringList{message});
        QCOMPARE(f.kinds.size(), 1);
        // The kind is compared along with the text: an uncertain removal is a warning, while a
        // sure failure and a refusal are errors.
        QCOMPARE(f.kinds.first(), kind);
    }

    // An undo never overwrites a cart that a validation showed meanwhile.
    void staleUndoIsNotApplied()
    {
        showCart(Json::array({line("p1", "c1", 2)}));
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(400, Json("No")));
        f.backend->hold("POST", kSetQuantity);
        f.backend->on("POST", kValidate, FakeResponse::hang());
        auto task = startTask(f.cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        // The removal must be on its way, with its copy of the old lines taken, before another
        // cart is shown; otherwise there would be no stale undo to test.
        QTRY_COMPARE(f.backend->heldCount("POST", kSetQuantity), 1);
        // Stands for a validation that arrives while the removal is unanswered. p9 is now the
        // truth, and the copy with p1 is out of date.
        showCart(Json::array({line("p9", "c9", 1)}));
        f.backend->release("POST", kSetQuantity);
        QTRY_COMPARE(f.count(kValidate), 1);
        QCOMPARE(f.catalogue->state().cartItems.size(), size_t(1));
        // The refusal still leads to a validation but not to the undo: p9 stays and p1 does not
        // return. Putting the copy back would show a line that the newer cart does not have.
        QCOMPARE(jsonString(f.catalogue->state().cartItems[0], "product_id"), QStringLiteral("p9"));
    }

    // The question names the line; "Cancel" sends nothing; "Remove" removes and runs the callback.
    void confirmAndDelete()
    {
        QStringList questions;
        bool confirm = false;
        PosCart::Views views;
        // The lambda captures confirm by reference and reads it when asked, so one view serves
        // both runs: it says no first, and yes once the flag is switched.
        views.confirmRemoval = [&questions, &confirm](QString question) {
            questions << question;
            return answer(confirm);
        };
        f.cart->setViews(views);
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json()));
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        int callbacks = 0;
        const Json l = line("p1", "c1", 1, "Masala Chai");
        // A "no" gives false, with no request and no callback; the count below and the single
        // callback at the end bear this out.
        QVERIFY(!*awaitTask(f.cart->confirmAndDeleteCartItem(l, [&callbacks] { ++callbacks; })).value);
        QCOMPARE(questions, QStringList{QStringLiteral("Remove \"Masala Chai\" from the cart?")});
        QCOMPARE(f.count(kSetQuantity), 0);
        confirm = true;
        QVERIFY(*awaitTask(f.cart->confirmAndDeleteCartItem(l, [&callbacks] { ++callbacks; })).value);
        QCOMPARE(callbacks, 1);
        // A line without a name falls back to "this item", so the question never shows empty
        // quotes.
        QCOMPARE(PosCart::removalQuestion(Json{{"product_id", "p1"}}),
                 QStringLiteral("Remove \"this item\" from the cart?"));
    }

    // ---- discounts ----

    void applyDiscount_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("callback");
        // The percent is written without needless decimals: 15.0 becomes 15%, while 12.5 keeps its
        // fraction in the next row.
        QTest::newRow("applied") << 15.0 << 200 << QByteArray(R"({"status":200})") << "Discount applied: 15%" << true;
        QTest::newRow("a fraction") << 12.5 << 200 << QByteArray(R"({"status":200})") << "Discount applied: 12.5%"
                                    << true;
        // Zero percent is how a discount is taken away. It is sent like any other value but has
        // its own message and a plain kind in place of success.
        QTest::newRow("cleared") << 0.0 << 200 << QByteArray(R"({"status":200})") << "Discount cleared" << true;
        QTest::newRow("refused") << 30.0 << 200 << QByteArray(R"({"status":400,"message":"Too much"})") << "Too much"
                                 << false;
        QTest::newRow("refused, nothing said")
            << 30.0 << 200 << QByteArray(R"({"status":400})") << "Failed to apply discount" << false;
        // An empty answer after the request left: the discount may have been applied, and the cart is read.
        QTest::newRow("no answer") << 30.0 << 200 << QByteArray()
                                   << QStringLiteral("Error applying discount: ")
                                          + TapRoad::maybeDoneText({.thing = QStringLiteral("discount"),
                                                                    .done = QStringLiteral("applied")},
                                                                   FailureKind::Malformed)
                                   << false;
        QTest::newRow("failure") << 5.0 << 500 << QByteArray("{}")
                                 << "Error applying discount: The server refused (HTTP 500)." << false;
    }

    void applyDiscount()
    {
        QFETCH(double, percent);
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, callback);
        f.backend->on("POST", kDiscount, FakeResponse::text(http, body, "application/json"));
        f.backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        // -1 marks a callback that never ran. When it runs it stores the validations counted so
        // far, so a 1 proves that the cart had been read again before the caller was told.
        int validationsAtCallback = -1;
        QVERIFY(awaitTask(f.cart->applyProductDiscount(
                              QStringLiteral("88"), [&] { validationsAtCallback = f.count(kValidate); }, percent))
                    .ok());
        const bool maybe = message.contains(QStringLiteral("may have been"));
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().startsWith(message), qPrintable(f.messages.first()));
        // Ordered from the most special case down: cleared, applied, uncertain, and the rest as
        // errors. The callback flag in the first test keeps a refused 0 percent from passing for a
        // cleared discount.
        QCOMPARE(f.kinds.first(), percent == 0 && callback ? SnackKind::Plain
                                  : callback               ? SnackKind::Success
                                  : maybe                  ? SnackKind::Warning
                                                           : SnackKind::Error);
        // The callback runs after the validation, and only after a success; a discount that may have
        // been applied has the cart read without it.
        QCOMPARE(validationsAtCallback, callback ? 1 : -1);
        // An uncertain discount starts its read without waiting for it, so the count is polled. A
        // refusal or a sure failure reads nothing.
        QTRY_COMPARE(f.count(kValidate), callback || maybe ? 1 : 0);
        QCOMPARE(f.lastBody(kDiscount)["discount_percent"], Json(percent));
    }

    // ---- the billing person ----

    void ownerName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("name");
        QTest::newRow("both") << "Asha"
                              << "Verma"
                              << "Asha Verma";
        // With one name missing no space is left behind: "Asha", not "Asha ".
        QTest::newRow("first only") << "Asha"
                                    << ""
                                    << "Asha";
        // With both names empty a fixed name is used, so the billing person is not blank.
        QTest::newRow("none") << ""
                              << ""
                              << "Store Owner";
    }

    void ownerName()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, name);
        // The name and the id come from the stored preferences, so they are written before the
        // fetch and no reply is scripted for it.
        Preferences::setString(QStringLiteral("first_name"), first);
        Preferences::setString(QStringLiteral("last_name"), last);
        Preferences::setString(QStringLiteral("user_id"), QStringLiteral("u-1001"));
        QVERIFY(awaitTask(f.cart->fetchOwnerName()).ok());
        QCOMPARE(f.cart->ownerName(), std::optional<QString>(name));
        QCOMPARE(f.cart->ownerUserId(), std::optional<QString>(QStringLiteral("u-1001")));
    }

    // ---- the counter closed ----

    // Answers that arrive after the counter closed change nothing and ask for nothing more.
    void lateRepliesChangeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("plus") << kIncrement;
        QTest::newRow("minus") << kDecrement;
        QTest::newRow("set quantity") << kSetQuantity;
        QTest::newRow("add") << kVariations;
        QTest::newRow("discount") << kDiscount;
        QTest::newRow("validation") << kValidate;
    }

    void lateRepliesChangeNothing()
    {
        QFETCH(QString, path);
        loadProducts(Json::array({product("p1", 1)}));
        // The answers are successes that would have visible effects if used: 5 units and a new
        // total, or an added item and a validation. A harmless reply would prove nothing.
        FakeResponse slow =
            path == kVariations
                ? FakeResponse::json(200, Json{{"status", 200},
                                               {"additional_data", {{"is_product_added_to_cart_successfully", true}}}})
                : cartReply(Json::array({line("p1", "c1", 5)}), Json::array(), 5);
        f.backend->on("POST", path, slow);
        f.backend->hold("POST", path);
        int callbacks = 0;
        // This outer lambda is no coroutine: it picks a call and returns its task, so capturing by
        // reference is fine. It lets one test body cover paths whose calls take different
        // arguments.
        QCoro::Task<> task = [&]() -> QCoro::Task<> {
            if (path == kIncrement)
                return f.cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"));
            if (path == kDecrement)
                return f.cart->decrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"));
            if (path == kVariations)
                return f.cart->handleAddToCart(product("p1"));
            if (path == kDiscount)
                return f.cart->applyProductDiscount(
                    QStringLiteral("88"), [&callbacks] { ++callbacks; }, 10);
            // setCartItemQuantity yields a value, so a small coroutine wraps it to fit the common
            // task type. The cart is passed as a parameter, not captured, because parameters are
            // kept in the coroutine frame while the temporary lambda is gone after this
            // expression.
            if (path == kSetQuantity)
                return [](PosCart *cart) -> QCoro::Task<> {
                    co_await cart->setCartItemQuantity(QStringLiteral("c1"), QStringLiteral("p1"), 4, true);
                }(f.cart);
            return f.cart->validateCart();
        }();
        auto outcome = startTask(std::move(task));
        // Closing before the request has left would test a call that was never sent. Once it is
        // held, the close falls between request and answer.
        QTRY_COMPARE(f.backend->heldCount("POST", path), 1);
        // The counter goes away while its coroutine is suspended. On release the coroutine resumes
        // and has to notice this before it touches the cart or the catalogue.
        f.close();
        f.backend->release("POST", path);
        QTRY_VERIFY(outcome->finished);
        // Nothing follows the dropped answer: no validation, no message.
        spinEventLoop(50);
        // The task must end normally: a closed counter is no error and must not surface as an
        // exception.
        QVERIFY(outcome->ok());
        // For the validation row the 1 is the held request itself. For the other paths a 1 would
        // mean that the late answer had set off a read of the cart.
        QCOMPARE(f.count(kValidate), path == kValidate ? 1 : 0);
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(callbacks, 0);
    }
};

DORMEK_TEST_MAIN(TestPosCart)
} // namespace test_pos_cart

#include "test_pos_cart.moc"
