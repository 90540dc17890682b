/*
 * Runs the counter's cart against a fake backend that serves the demo catalogue and cart. Each
 * test starts in init with a new backend, a stored access token, an opened counter and a loaded
 * product list, then sends cart calls through f.cart and reads the outcome from f.catalogue's
 * state. The expected totals are worked out by hand from the demo prices, so a changed price or
 * tax in the demo data means changing them here. Cleanup takes the counter down before the
 * backend.
 */
#include "support/write_pass.h"
#include "core/format.h"
#include "core/secure_storage.h"
#include "demo/cart.h"
#include "demo/catalogue.h"
#include "demo/demo_common.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_variant_sheet_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

// The demo store's cart, driven by the counter's own cart half: every figure the counter
// shows is the arithmetic of prices, quantities, discounts and 5 % GST.

namespace test_demo_cart {

class TestDemoCart : public QObject
{
    Q_OBJECT
    PosCartFixture f;
    // Models handed out by showVariantSheet; the test owns them and cleanup deletes them.
    QList<PosVariantSheetModel *> m_sheets;

    const Json &line(int index) const { return f.catalogue->state().cartItems.at(size_t(index)); }
    // Reads one price figure of a cart line; a line without pricing_details is read as a null
    // Json.
    double pricing(int index, const char *key) const
    {
        return jsonDouble(line(index).value("pricing_details", Json()), key);
    }
    // Finds the product by id and asks the catalogue for its cart quantity. A missing product
    // gives -1, which can't be mistaken for the 0 of a product that was removed.
    int shown(const char *id) const
    {
        for (const Json &p : f.catalogue->state().products)
            if (jsonString(p, "id") == QLatin1String(id))
                return f.catalogue->productQuantityInCart(p);
        return -1;
    }
    Json product(const char *id) const
    {
        for (const Json &p : f.catalogue->state().products)
            if (jsonString(p, "id") == QLatin1String(id))
                return p;
        return Json();
    }

private Q_SLOTS:
    void init()
    {
        resetAllForTests();
        f.backend = new FakeBackend(this);
        QVERIFY(f.backend->start());
        installDemoCatalogue(*f.backend, demoSignedIn, demoUnauthorised);
        installDemoCart(*f.backend);
        useFakeBackend(*f.backend);
        // The token is stored before the counter opens, so that its first requests can already
        // find it.
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QString::fromLatin1(kDemoAccessToken)))
                    .ok());
        f.open(QStringLiteral("st-1"));
        f.catalogue->setGuestSessionId(QStringLiteral("guest-1"));
        PosCart::Views views;
        // The sheet model is only recorded and no dialog is built, which lets a test drive the
        // model directly.
        views.showVariantSheet = [this](PosVariantSheetModel *model) { m_sheets << model; };
        f.cart->setViews(views);
        QVERIFY(awaitTask(f.catalogue->fetchProductsByCategory(QStringLiteral("all"))).ok());
        QVERIFY(f.catalogue->state().products.size() > 10);
    }

    void cleanup()
    {
        // The models go before the counter that handed them out, and the list is emptied so that
        // the size check in variations starts from none.
        qDeleteAll(m_sheets);
        m_sheets.clear();
        f.close();
        delete f.backend;
    }

    // Two products, a quantity changed, one removed: the totals follow by hand.
    void addChangeRemove()
    {
        // Masala Chai 20.00 and Samosa 15.00, 5 % GST.
        QVERIFY(awaitTask(f.cart->handleAddToCart(product("p-1"))).ok());
        QVERIFY(awaitTask(f.cart->handleAddToCart(product("p-7"))).ok());
        QTRY_COMPARE(f.catalogue->state().cartItems.size(), size_t(2));
        QTRY_COMPARE(f.catalogue->state().grandTotal, 36.75);   // (20 + 15) x 1.05
        QCOMPARE(shown("p-1"), 1);
        QCOMPARE(shown("p-7"), 1);

        // Quantity changes and removal name a line by its combination id, while discounts use
        // product_in_cart_id.
        const QString samosaLine = jsonString(line(1), "product_combination_id");
        QVERIFY(awaitTask(f.cart->setCartItemQuantity(samosaLine, QStringLiteral("p-7"), 3)).ok());
        QCOMPARE(shown("p-7"), 3);
        QCOMPARE(pricing(1, "item_total"), 47.25);          // 45 + 2.25
        QCOMPARE(f.catalogue->state().grandTotal, 68.25);   // 21 + 47.25

        QVERIFY(
            awaitTask(f.cart->incrementCartItem(jsonString(line(0), "product_combination_id"), QStringLiteral("p-1")))
                .ok());
        QCOMPARE(shown("p-1"), 2);
        // 42 for two chai plus 47.25 for three samosas.
        QCOMPARE(f.catalogue->state().grandTotal, 89.25);

        const auto removed = awaitTask(f.cart->deleteCartItem(samosaLine, QStringLiteral("p-7")));
        QVERIFY(removed.ok() && *removed.value);
        QCOMPARE(f.catalogue->state().cartItems.size(), size_t(1));
        QCOMPARE(shown("p-7"), 0);
        QCOMPARE(f.catalogue->state().grandTotal, 42.0);
        // Counts products and not units: the one line left holds two chai.
        QCOMPARE(f.catalogue->state().totalProductsInCart, 1);
        // The last row of cart_total is the grand total, as formatted text.
        const Json rows = f.cart->validatedCart().at("cart_total");
        QCOMPARE(rows.back().at("value"), Json(Format::rupees(42).toStdString()));
    }

    // A discount within the limit is taken off before the tax; above it is refused.
    void discount()
    {
        QVERIFY(awaitTask(f.cart->handleAddToCart(product("p-19"))).ok());   // Basmati Rice 145.50
        QTRY_COMPARE(f.catalogue->state().cartItems.size(), size_t(1));
        const QString lineId = jsonString(line(0), "product_in_cart_id");
        QVERIFY(awaitTask(f.cart->applyProductDiscount(lineId, {}, 12.5)).ok());
        // 145.50 less 12.5 % = 127.31 (127.3125 rounded), GST 6.37 (6.3655).
        QCOMPARE(pricing(0, "selling_amount_excluding_tax"), 127.31);
        QCOMPARE(pricing(0, "gst_amount"), 6.37);
        // 127.31 + 6.37: the sum is taken from the rounded amounts.
        QCOMPARE(f.catalogue->state().grandTotal, 133.68);
        // The refusal isn't a failed task: ok() still holds, and only the unchanged total shows
        // that 25 % was not taken.
        QVERIFY(awaitTask(f.cart->applyProductDiscount(lineId, {}, 25)).ok());
        QCOMPARE(f.catalogue->state().grandTotal, 133.68);
    }

    // A product with variations opens the sheet; the chosen combination goes in with its price.
    void variations()
    {
        QVERIFY(awaitTask(f.cart->handleAddToCart(product("p-2"))).ok());   // Filter Coffee 30.00
        QCOMPARE(m_sheets.size(), 1);
        PosVariantSheetModel *sheet = m_sheets.first();
        QCOMPARE(sheet->groups().first().heading, QStringLiteral("Size"));
        sheet->selectVariation(0, sheet->groups().first().values.last().id);   // Large: +15
        // canAdd is waited for after each change, before the label is read or the add is sent.
        QTRY_VERIFY(sheet->canAdd());
        sheet->incrementQuantity();
        QTRY_VERIFY(sheet->canAdd());
        QCOMPARE(sheet->addLabel(), QStringLiteral("Add item \u20B994.50"));   // 45 x 1.05 x 2
        const auto added = awaitTask(sheet->add(testPass()));
        QVERIFY(added.ok() && !added.value->has_value());
        // The counter reads its cart once the sheet closed on the add.
        QVERIFY(awaitTask(f.cart->validateCart()).ok());
        QTRY_COMPARE(f.catalogue->state().cartItems.size(), size_t(1));
        QCOMPARE(f.catalogue->state().grandTotal, 94.5);
        QCOMPARE(line(0).at("variant_info").at("attributes").at(0).at("value"), Json("Large"));
    }
};

DORMEK_TEST_MAIN(TestDemoCart)
} // namespace test_demo_cart

#include "test_demo_cart.moc"
