#include "core/preferences.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_variant_sheet_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include <QtTest>

namespace {

const QString kValidate = QStringLiteral("/auto-validate-cart/");
const QString kIncrement = QStringLiteral("/increment-product-in-cart/");
const QString kDecrement = QStringLiteral("/decrement-product-in-cart/");
const QString kSetQuantity = QStringLiteral("/set-cart-item-quantity/");
const QString kVariations = QStringLiteral("/product-variation-value/");
const QString kDiscount = QStringLiteral("/apply-product-discount/");

Json product(const char *id, const Json &quantity = 0)
{
    Json p = Json{{"id", id}, {"product_name", std::string("Product ") + id}};
    if (!quantity.is_discarded())
        p["quantity"] = quantity;
    return p;
}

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
    return FakeResponse::envelope(200,
                                  Json{{"total_products_in_cart", lines.size() + unavailable.size()},
                                       {"items_available", lines},
                                       {"items_unavailable", unavailable},
                                       {"grand_total", grandTotal},
                                       {"cart_total", Json::array({Json{{"title", "Total"}, {"value", grandTotal}}})},
                                       {"product_in_cart", inCart}});
}

QCoro::Task<bool> answer(bool value) { co_return value; }

} // namespace

class TestPosCart : public QObject
{
    Q_OBJECT

    FakeBackend *m_backend = nullptr;
    QPointer<PosCatalogue> m_catalogue;
    PosCart *m_cart = nullptr;
    QStringList m_messages;
    QList<SnackKind> m_kinds;

    int count(const QString &path) const { return m_backend->countOf("POST", path); }
    Json lastBody(const QString &path) const { return m_backend->requestsTo("POST", path).last().json(); }
    int shownQuantity(const char *id) const
    {
        for (const Json &p : m_catalogue->state().products)
            if (jsonString(p, "id") == QLatin1String(id))
                return int(jsonInt(p, "quantity", -100));
        return -100;
    }

    void loadProducts(const Json &products)
    {
        m_backend->on("POST", "/product/", FakeResponse::envelope(200, products));
        QVERIFY(awaitTask(m_catalogue->fetchProductsByCategory(QStringLiteral("all"))).ok());
        QCOMPARE(m_catalogue->state().products.size(), products.size());
    }

    // Shows a cart as if a validation had answered it.
    void showCart(const Json &lines, const Json &inCart = Json::array(), const Json &unavailable = Json::array())
    {
        m_cart->updateCartState(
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
        m_backend = startSharedBackend(this);
        QVERIFY(m_backend);
    }

    void init()
    {
        resetForNextTest(*m_backend);
        m_catalogue = new PosCatalogue(QStringLiteral("s1"), QStringLiteral("Demo"));
        m_cart = new PosCart(m_catalogue);
        m_catalogue->setCartHalf(m_cart);
        m_messages.clear();
        m_kinds.clear();
        connect(m_cart, &PosCart::messageRequested, this, [this](const QString &text, SnackKind kind) {
            m_messages << text;
            m_kinds << kind;
        });
    }

    void cleanup() { delete m_catalogue; }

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

        QTest::newRow("keys under response")
            << QByteArray(
                   R"({"status":200,"response":{"total_products_in_cart":2,"grand_total":"45.5","items_available":)"
                   R"([{"product_id":"p1"},{"product_id":"p2"}],"items_unavailable":[{"product_id":"p9"}]}})")
            << 2 << QStringList{"p1", "p2"} << 1 << 45.5;
        QTest::newRow("response wins over the top level")
            << QByteArray(R"({"status":200,"grand_total":1,"total_products_in_cart":7,)"
                          R"("response":{"grand_total":2.25,"items_available":[{"product_id":"p3"}]}})")
            << 7 << QStringList{"p3"} << 0 << 2.25;
        QTest::newRow("validated_cart_data when items_available is absent")
            << QByteArray(R"({"status":200,"response":{"validated_cart_data":[{"product_id":"p4"}]}})") << 0
            << QStringList{"p4"} << 0 << 0.0;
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
        showCart(Json::array({line("old", "c", 1)}));   // replaced as a whole
        const Json merged = PosCart::mergeValidatedReply(*parseJson(data));
        m_cart->updateCartState(merged);
        const PosCounterState &state = m_catalogue->state();
        QCOMPARE(state.totalProductsInCart, total);
        QStringList ids;
        for (const Json &l : state.cartItems)
            ids << jsonString(l, "product_id");
        QCOMPARE(ids, lineIds);
        QCOMPARE(int(m_cart->unavailableItems().size()), unavailable);
        QCOMPARE(state.grandTotal, grandTotal);
        QCOMPARE(m_cart->validatedCart(), merged);
    }

    // product_in_cart: entries of one product add up, no quantity counts 1, an empty id is skipped.
    void productInCartSumming_data()
    {
        QTest::addColumn<QByteArray>("entries");
        QTest::addColumn<QString>("counts");   // "id=n,..." sorted

        QTest::newRow("one product in two lines")
            << QByteArray(R"([{"product_id":"p1","quantity":2},{"product_id":"p1","quantity":3}])") << "p1=5";
        QTest::newRow("no quantity counts 1")
            << QByteArray(R"([{"product_id":"p1"},{"product_id":"p2","quantity":null}])") << "p1=1,p2=1";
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
        loadProducts(Json::array({product("p1", 0), product("p2", 3), product("p3", 1), product("p4", Json())}));
        QList<int> changedRows;
        connect(m_catalogue, &PosCatalogue::productChanged, this, [&changedRows](int row) { changedRows << row; });
        showCart(Json::array({line("p1", "c1", 2)}), Json::array({Json{{"product_id", "p1"}, {"quantity", 2}},
                                                                  Json{{"product_id", "p3"}, {"quantity", 1}}}));
        QCOMPARE(shownQuantity("p1"), 2);
        QCOMPARE(shownQuantity("p2"), 0);
        QCOMPARE(shownQuantity("p3"), 1);
        QCOMPARE(changedRows, (QList<int>{0, 1}));
        QCOMPARE(m_catalogue->productQuantityInCart(m_catalogue->state().products[3]), 0);
    }

    // A validation answered: the body follows the checkout rule, the reply replaces the cart.
    void validateCartTakesTheReply()
    {
        loadProducts(Json::array({product("p1", 0)}));
        m_catalogue->setCustomerUserId(QStringLiteral("u7"));
        m_catalogue->setGuestSessionId(QStringLiteral("g1"));
        m_backend->on("POST", kValidate,
                      cartReply(Json::array({line("p1", "c1", 4)}),
                                Json::array({Json{{"product_id", "p1"}, {"quantity", 4}}}), 80));
        QVERIFY(awaitTask(m_cart->validateCart()).ok());
        const Json body = lastBody(kValidate);
        QCOMPARE(body["customer_user_id"], Json("u7"));
        QCOMPARE(body["guest_session_id"], Json("g1"));
        QCOMPARE(m_catalogue->state().grandTotal, 80.0);
        QCOMPARE(shownQuantity("p1"), 4);
    }

    // A refused or failed validation keeps what is shown: never an empty cart and zero totals.
    void validationRefusalKeepsTheCart_data()
    {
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
        m_backend->on("POST", kValidate, FakeResponse::text(http, body, "application/json"));
        LogCapture log({QStringLiteral("StoreOwnerPOS.Cart")});
        QVERIFY(awaitTask(m_cart->validateCart()).ok());
        QCOMPARE(m_catalogue->state().cartItems.size(), size_t(1));
        QCOMPARE(m_catalogue->state().grandTotal, 99.0);
        QVERIFY(m_messages.isEmpty());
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
        QTest::newRow("plus") << 3 << 1 << 4 << 1;
        QTest::newRow("at 9999 stays") << 9999 << 1 << 9999 << 0;
        QTest::newRow("at 0 stays") << 0 << -1 << 0 << 0;
        QTest::newRow("above the bound comes down") << 12000 << 1 << 9999 << -2001;
    }

    void localQuantityClamp()
    {
        QFETCH(int, start);
        QFETCH(int, delta);
        QFETCH(int, shown);
        QFETCH(int, applied);
        loadProducts(Json::array({product("p1", start), product("p2", 5)}));
        QCOMPARE(m_cart->updateLocalProductQuantity(QStringLiteral("p1"), delta), applied);
        QCOMPARE(shownQuantity("p1"), shown);
        QCOMPARE(shownQuantity("p2"), 5);
        // A product that is not shown changes nothing.
        QCOMPARE(m_cart->updateLocalProductQuantity(QStringLiteral("p404"), 1), 0);
    }

    // ---- plus and minus ----

    void plusShowsAtOnceAndValidates()
    {
        loadProducts(Json::array({product("p1", 1)}));
        FakeResponse slow = FakeResponse::envelope(200, Json::object());
        slow.delayMs = 100;
        m_backend->on("POST", kIncrement, slow);
        m_backend->on("POST", kValidate,
                      cartReply(Json::array({line("p1", "c1", 2)}),
                                Json::array({Json{{"product_id", "p1"}, {"quantity", 2}}}), 40));
        auto task = startTask(m_cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(shownQuantity("p1"), 2);
        QTRY_VERIFY(task->finished);
        QCOMPARE(count(kValidate), 1);
        QCOMPARE(lastBody(kIncrement)["product_combination_id"], Json("c1"));
    }

    // A refused plus is taken back without a validation; a refused minus is given back and
    // followed by one. A failure also says so.
    void refusedStepsRollBack_data()
    {
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("http");
        QTest::addColumn<int>("validations");
        QTest::addColumn<QString>("message");
        QTest::newRow("plus refused") << true << 200 << 0 << "Out of stock";
        QTest::newRow("plus failed") << true << 500 << 0 << "Error updating cart: ApiException: Network error: ";
        QTest::newRow("minus refused") << false << 200 << 1 << "Out of stock";
        QTest::newRow("minus failed") << false << 500 << 1 << "Error updating cart: ApiException: Network error: ";
    }

    void refusedStepsRollBack()
    {
        QFETCH(bool, plus);
        QFETCH(int, http);
        QFETCH(int, validations);
        QFETCH(QString, message);
        loadProducts(Json::array({product("p1", 2)}));
        m_backend->on("POST", plus ? kIncrement : kDecrement,
                      http == 200 ? FakeResponse::envelope(409, Json(), QStringLiteral("Out of stock"))
                                  : FakeResponse::json(500, Json{{"detail", "boom"}}));
        m_backend->on("POST", kValidate, FakeResponse::hang());
        LogCapture log({QStringLiteral("StoreOwnerPOS.Cart")});
        auto task = startTask(plus ? m_cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"))
                                   : m_cart->decrementCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(shownQuantity("p1"), plus ? 3 : 1);
        QTRY_COMPARE(m_messages.size(), 1);
        QCOMPARE(shownQuantity("p1"), 2);
        QVERIFY2(m_messages.first().startsWith(message), qPrintable(m_messages.first()));
        QCOMPARE(m_kinds.first(), SnackKind::Error);
        QTRY_COMPARE(count(kValidate), validations);
        spinEventLoop(50);
        QCOMPARE(count(kValidate), validations);
        if (http != 200)
            QVERIFY(log.lines().contains(QStringLiteral("Error %1 item: ").arg(plus ? "incrementing" : "decrementing") +
                                         m_messages.first().mid(QStringLiteral("Error updating cart: ").size())));
    }

    // A minus at 0 stays at 0 and is still sent; a refusal then gives back nothing it did not take.
    void minusAtZeroIsSent()
    {
        loadProducts(Json::array({product("p1", 0)}));
        m_backend->on("POST", kDecrement, FakeResponse::envelope(404, Json(), QStringLiteral("Item not in cart")));
        m_backend->on("POST", kValidate, FakeResponse::envelope(200, Json{{"product_in_cart", Json::array()}}));
        QVERIFY(awaitTask(m_cart->decrementCartItem(QString(), QStringLiteral("p1"))).ok());
        QCOMPARE(count(kDecrement), 1);
        QCOMPARE(shownQuantity("p1"), 0);
    }

    // ---- adding ----

    void addWithoutVariations()
    {
        loadProducts(Json::array({product("p1", 0)}));
        m_backend->on(
            "POST", kVariations,
            FakeResponse::json(200, Json{{"status", 200},
                                         {"response", Json::array()},
                                         {"additional_data", {{"is_product_added_to_cart_successfully", true}}}}));
        m_backend->on("POST", kValidate, FakeResponse::hang());
        QVERIFY(awaitTask(m_cart->handleAddToCart(m_catalogue->state().products[0])).ok());
        QCOMPARE(shownQuantity("p1"), 1);
        QTRY_COMPARE(count(kValidate), 1);
        QCOMPARE(lastBody(kVariations)["query"]["product_id"], Json("p1"));
    }

    void addWithVariationsOpensTheSheet()
    {
        m_catalogue->setCustomerUserId(QStringLiteral("u7"));
        m_catalogue->setGuestSessionId(QStringLiteral("g1"));
        const Json groups = Json::array({Json{{"variation_name", "size"}, {"variation_value", Json::array()}}});
        m_backend->on("POST", kVariations, FakeResponse::envelope(200, groups));
        QList<PosVariantSheetModel *> sheets;
        PosCart::Views views;
        views.showVariantSheet = [&sheets](PosVariantSheetModel *model) { sheets << model; };
        m_cart->setViews(views);
        QVERIFY(awaitTask(m_cart->handleAddToCart(product("p1"))).ok());
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.first()->groups().first().heading, QStringLiteral("Size"));
        QCOMPARE(sheets.first()->keys().customerUserId, std::optional<QString>(QStringLiteral("u7")));
        QVERIFY(!lastBody(kVariations).contains("guest_session_id"));
        qDeleteAll(sheets);
    }

    void addFailures_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty answer") << 200 << QByteArray() << "Failed to add product";
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"status":400,"message":"Not on sale"})") << "Not on sale";
        QTest::newRow("failure") << 500 << QByteArray("{}") << "Error: ApiException: Network error: ";
        QTest::newRow("no variations, not added: nothing")
            << 200 << QByteArray(R"({"status":200,"response":[]})") << "";
    }

    void addFailures()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_backend->on("POST", kVariations, FakeResponse::text(http, body, "application/json"));
        QVERIFY(awaitTask(m_cart->handleAddToCart(product("p1"))).ok());
        if (message.isEmpty()) {
            QVERIFY(m_messages.isEmpty());
            return;
        }
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(message), qPrintable(m_messages.first()));
        QCOMPARE(count(kValidate), 0);
    }

    // ---- setting a quantity ----

    void setQuantityMessages_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("requests");

        QTest::newRow("accepted") << 3 << 200 << QByteArray(R"({"status":200})") << true << "" << 1;
        QTest::newRow("below 0: nothing sent")
            << -1 << 200 << QByteArray() << false << "Quantity must be 0 or greater" << 0;
        QTest::newRow("refused with a response")
            << 3 << 200 << QByteArray(R"({"status":400,"response":"Only 2 left"})") << false << "Only 2 left" << 1;
        QTest::newRow("refused, nothing said")
            << 3 << 200 << QByteArray(R"({"status":400})") << false << "Failed to update quantity" << 1;
        QTest::newRow("failure") << 3 << 500 << QByteArray("{}") << false
                                 << "Error updating quantity: ApiException: Network error: " << 1;
    }

    void setQuantityMessages()
    {
        QFETCH(int, quantity);
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(int, requests);
        m_backend->on("POST", kSetQuantity, FakeResponse::text(http, body, "application/json"));
        m_backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        for (const bool show : {false, true}) {
            m_messages.clear();
            const auto outcome =
                awaitTask(m_cart->setCartItemQuantity(QStringLiteral("c1"), QStringLiteral("p1"), quantity, show));
            QVERIFY(outcome.ok());
            QCOMPARE(outcome.value->success, success);
            QVERIFY2(message.isEmpty() ? outcome.value->message.isEmpty() : outcome.value->message.startsWith(message),
                     qPrintable(outcome.value->message));
            // Only a refusal or failure is shown, and only when asked.
            QCOMPARE(m_messages.size(), show && !success && requests ? 1 : 0);
        }
        QCOMPARE(count(kSetQuantity), requests * 2);
        QCOMPARE(count(kValidate), success ? 2 : 0);
        if (requests)
            QCOMPARE(lastBody(kSetQuantity)["quantity"], Json(quantity));
    }

    // ---- removal ----

    // Lines go by product and combination exactly: the other variant of the product stays, and a
    // line without a combination id of another product is not taken for the one removed.
    void removalMatchesExactly()
    {
        showCart(Json::array({line("p1", "c1", 1), line("p1", "c2", 1), line("p2", Json(), 1), line("p3", Json(), 1)}),
                 Json::array(), Json::array({line("p1", "c1", 1)}));
        m_backend->on("POST", kSetQuantity, FakeResponse::hang());
        auto task = startTask(m_cart->deleteCartItem(QString(), QStringLiteral("p2")));
        QStringList left;
        for (const Json &l : m_catalogue->state().cartItems)
            left << jsonString(l, "product_id") + QLatin1Char('/') + jsonString(l, "product_combination_id");
        QCOMPARE(left, (QStringList{"p1/c1", "p1/c2", "p3/"}));
        QCOMPARE(m_catalogue->state().totalProductsInCart, 4);

        auto second = startTask(m_cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(m_catalogue->state().cartItems.size(), size_t(2));
        QCOMPARE(m_cart->unavailableItems().size(), size_t(0));
        QCOMPARE(m_catalogue->state().totalProductsInCart, 2);
        QTRY_COMPARE(count(kSetQuantity), 2);
        QCOMPARE(lastBody(kSetQuantity)["quantity"], Json(0));
    }

    void removalAccepted()
    {
        showCart(Json::array({line("p1", "c1", 2)}));
        m_backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json()));
        m_backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        const auto removed = awaitTask(m_cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QVERIFY(removed.ok() && *removed.value);
        QCOMPARE(count(kValidate), 1);
        QVERIFY(m_messages.isEmpty());
    }

    // A refused removal puts the lines back at once and validates.
    void removalUndone()
    {
        showCart(Json::array({line("p1", "c1", 2), line("p2", "c2", 1)}), Json::array(),
                 Json::array({line("p3", "c3", 1)}));
        m_backend->on("POST", kSetQuantity, FakeResponse::envelope(400, Json("Item is locked")));
        m_backend->on("POST", kValidate, FakeResponse::hang());
        auto task = startTask(m_cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QCOMPARE(m_catalogue->state().cartItems.size(), size_t(1));
        QTRY_COMPARE(count(kValidate), 1);
        QCOMPARE(m_catalogue->state().cartItems.size(), size_t(2));
        QCOMPARE(m_cart->unavailableItems().size(), size_t(1));
        QCOMPARE(m_catalogue->state().totalProductsInCart, 3);
    }

    // ... then says why, and the validation's own answer stands.
    void removalUndoneMessage()
    {
        showCart(Json::array({line("p1", "c1", 2)}));
        m_backend->on("POST", kSetQuantity, FakeResponse::envelope(400, Json("Item is locked")));
        m_backend->on("POST", kValidate, cartReply(Json::array({line("p1", "c1", 2)}), Json::array(), 10));
        const auto removed = awaitTask(m_cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        QVERIFY(removed.ok() && !*removed.value);
        QCOMPARE(m_messages, QStringList{QStringLiteral("Item is locked")});
        QCOMPARE(m_catalogue->state().grandTotal, 10.0);
    }

    // An undo never overwrites a cart that a validation showed meanwhile.
    void staleUndoIsNotApplied()
    {
        showCart(Json::array({line("p1", "c1", 2)}));
        FakeResponse slow = FakeResponse::envelope(400, Json("No"));
        slow.delayMs = 100;
        m_backend->on("POST", kSetQuantity, slow);
        m_backend->on("POST", kValidate, FakeResponse::hang());
        auto task = startTask(m_cart->deleteCartItem(QStringLiteral("c1"), QStringLiteral("p1")));
        showCart(Json::array({line("p9", "c9", 1)}));
        QTRY_COMPARE(count(kValidate), 1);
        QCOMPARE(m_catalogue->state().cartItems.size(), size_t(1));
        QCOMPARE(jsonString(m_catalogue->state().cartItems[0], "product_id"), QStringLiteral("p9"));
    }

    // The question names the line; "Cancel" sends nothing; "Remove" removes and runs the callback.
    void confirmAndDelete()
    {
        QStringList questions;
        bool confirm = false;
        PosCart::Views views;
        views.confirmRemoval = [&questions, &confirm](QString question) {
            questions << question;
            return answer(confirm);
        };
        m_cart->setViews(views);
        m_backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json()));
        m_backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        int callbacks = 0;
        const Json l = line("p1", "c1", 1, "Masala Chai");
        QVERIFY(!*awaitTask(m_cart->confirmAndDeleteCartItem(l, [&callbacks] { ++callbacks; })).value);
        QCOMPARE(questions, QStringList{QStringLiteral("Remove \"Masala Chai\" from the cart?")});
        QCOMPARE(count(kSetQuantity), 0);
        confirm = true;
        QVERIFY(*awaitTask(m_cart->confirmAndDeleteCartItem(l, [&callbacks] { ++callbacks; })).value);
        QCOMPARE(callbacks, 1);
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
        QTest::newRow("applied") << 15.0 << 200 << QByteArray(R"({"status":200})") << "Discount applied: 15%" << true;
        QTest::newRow("a fraction") << 12.5 << 200 << QByteArray(R"({"status":200})") << "Discount applied: 12.5%"
                                    << true;
        QTest::newRow("cleared") << 0.0 << 200 << QByteArray(R"({"status":200})") << "Discount cleared" << true;
        QTest::newRow("refused") << 30.0 << 200 << QByteArray(R"({"status":400,"message":"Too much"})") << "Too much"
                                 << false;
        QTest::newRow("refused, nothing said")
            << 30.0 << 200 << QByteArray(R"({"status":400})") << "Failed to apply discount" << false;
        QTest::newRow("failure") << 5.0 << 500 << QByteArray("{}")
                                 << "Error applying discount: ApiException: " << false;
    }

    void applyDiscount()
    {
        QFETCH(double, percent);
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, callback);
        m_backend->on("POST", kDiscount, FakeResponse::text(http, body, "application/json"));
        m_backend->on("POST", kValidate, cartReply(Json::array(), Json::array(), 0));
        int validationsAtCallback = -1;
        QVERIFY(awaitTask(m_cart->applyProductDiscount(
                              QStringLiteral("88"), [&] { validationsAtCallback = count(kValidate); }, percent))
                    .ok());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages.first().startsWith(message), qPrintable(m_messages.first()));
        QCOMPARE(m_kinds.first(), percent == 0 && callback ? SnackKind::Plain
                                  : callback               ? SnackKind::Success
                                                           : SnackKind::Error);
        // The callback runs after the validation, and only after a success.
        QCOMPARE(validationsAtCallback, callback ? 1 : -1);
        QCOMPARE(lastBody(kDiscount)["discount_percent"], Json(percent));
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
        QTest::newRow("first only") << "Asha"
                                    << ""
                                    << "Asha";
        QTest::newRow("none") << ""
                              << ""
                              << "Store Owner";
    }

    void ownerName()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, name);
        Preferences::setString(QStringLiteral("first_name"), first);
        Preferences::setString(QStringLiteral("last_name"), last);
        Preferences::setString(QStringLiteral("user_id"), QStringLiteral("u-1001"));
        QVERIFY(awaitTask(m_cart->fetchOwnerName()).ok());
        QCOMPARE(m_cart->ownerName(), std::optional<QString>(name));
        QCOMPARE(m_cart->ownerUserId(), std::optional<QString>(QStringLiteral("u-1001")));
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
        FakeResponse slow =
            path == kVariations
                ? FakeResponse::json(200, Json{{"status", 200},
                                               {"additional_data", {{"is_product_added_to_cart_successfully", true}}}})
                : cartReply(Json::array({line("p1", "c1", 5)}), Json::array(), 5);
        slow.delayMs = 100;
        m_backend->on("POST", path, slow);
        int callbacks = 0;
        QCoro::Task<> task = [&]() -> QCoro::Task<> {
            if (path == kIncrement)
                return m_cart->incrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"));
            if (path == kDecrement)
                return m_cart->decrementCartItem(QStringLiteral("c1"), QStringLiteral("p1"));
            if (path == kVariations)
                return m_cart->handleAddToCart(product("p1"));
            if (path == kDiscount)
                return m_cart->applyProductDiscount(
                    QStringLiteral("88"), [&callbacks] { ++callbacks; }, 10);
            if (path == kSetQuantity)
                return [](PosCart *cart) -> QCoro::Task<> {
                    co_await cart->setCartItemQuantity(QStringLiteral("c1"), QStringLiteral("p1"), 4, true);
                }(m_cart);
            return m_cart->validateCart();
        }();
        auto outcome = startTask(std::move(task));
        QTRY_COMPARE(count(path), 1);
        delete m_catalogue;
        QTRY_VERIFY(outcome->finished);
        spinEventLoop(50);
        QVERIFY(outcome->ok());
        QCOMPARE(count(kValidate), path == kValidate ? 1 : 0);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(callbacks, 0);
    }
};

QTEST_MAIN(TestPosCart)
#include "test_pos_cart.moc"
