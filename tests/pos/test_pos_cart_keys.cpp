/*
 * Pins the JSON bodies that the cart requests send, byte for byte, so both the values and the
 * order of the keys count. The first table runs a shopper's keys through the two guest rules
 * directly. The second passes the same kind of keys to the PosCartApi builders, where the rule in
 * force shows only as the presence or absence of the last key. The remaining test covers the order
 * method's id, which may be missing. No request is sent: each case builds its Keys, serialises the
 * result and compares.
 */
#include "core/json.h"
#include "pos/pos_cart_api.h"
#include "pos/pos_cart_keys.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_pos_cart_keys {

using PosCartKeys::GuestRule;
using PosCartKeys::Keys;

namespace {
// "-" stands for none, so a table row reads as it is meant.
std::optional<QString> key(const char *text)
{
    // An empty text gives an optional that holds an empty string, not nullopt, so the rows can
    // tell "held but empty" from "none" and show that both end in the same body.
    return QByteArray(text) == "-" ? std::nullopt : std::optional<QString>(QString::fromUtf8(text));
}
} // namespace

class TestPosCartKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // customer or none x guest id or none or empty, for both rules: customer_user_id always
    // ("" without one); the line rule sends the guest only without a customer, the checkout
    // rule whenever one is held; an empty id counts as none.
    void guestSessionRule_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QByteArray>("lineBody");
        QTest::addColumn<QByteArray>("checkoutBody");

        const struct
        {
            const char *customer;
            const char *guest;
            const char *line;
            const char *checkout;
        } rows[] = {
            {"-", "-", R"({"customer_user_id":""})", R"({"customer_user_id":""})"},
            {"-", "", R"({"customer_user_id":""})", R"({"customer_user_id":""})"},
            {"-", "g1", R"({"customer_user_id":"","guest_session_id":"g1"})",
             R"({"customer_user_id":"","guest_session_id":"g1"})"},
            {"", "-", R"({"customer_user_id":""})", R"({"customer_user_id":""})"},
            {"", "", R"({"customer_user_id":""})", R"({"customer_user_id":""})"},
            {"", "g1", R"({"customer_user_id":"","guest_session_id":"g1"})",
             R"({"customer_user_id":"","guest_session_id":"g1"})"},
            {"u7", "-", R"({"customer_user_id":"u7"})", R"({"customer_user_id":"u7"})"},
            {"u7", "", R"({"customer_user_id":"u7"})", R"({"customer_user_id":"u7"})"},
            {"u7", "g1", R"({"customer_user_id":"u7"})", R"({"customer_user_id":"u7","guest_session_id":"g1"})"},
        };
        // The first character is zero just for an empty text, and such a value is named "empty" so
        // the row's name stays readable, as in "customer -, guest empty".
        for (const auto &row : rows)
            QTest::addRow("customer %s, guest %s", row.customer[0] ? row.customer : "empty",
                          row.guest[0] ? row.guest : "empty")
                << row.customer << row.guest << QByteArray(row.line) << QByteArray(row.checkout);
    }

    void guestSessionRule()
    {
        QFETCH(QString, customer);
        QFETCH(QString, guest);
        QFETCH(QByteArray, lineBody);
        QFETCH(QByteArray, checkoutBody);
        Keys keys;
        // The temporary QByteArray lives until the end of this statement, so the pointer stays
        // valid while key() copies the text out of it.
        keys.customerUserId = key(customer.toUtf8().constData());
        keys.guestSessionId = key(guest.toUtf8().constData());

        // The body starts with the customer alone and the guest is appended to it, so the
        // comparison also shows that the guest key lands last.
        Json line = Json::object({{"customer_user_id", PosCartKeys::customerUserIdValue(keys)}});
        PosCartKeys::appendGuestSession(line, keys, GuestRule::Line);
        QCOMPARE(jsonBytes(line), lineBody);

        Json checkout = Json::object({{"customer_user_id", PosCartKeys::customerUserIdValue(keys)}});
        PosCartKeys::appendGuestSession(checkout, keys, GuestRule::Checkout);
        QCOMPARE(jsonBytes(checkout), checkoutBody);
    }

    // Every cart body in the back-end's key order, with the guest session last where it goes.
    void bodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expected");

        Keys guest;
        guest.guestSessionId = QStringLiteral("g1");
        // Copied from guest, so this shopper holds u7 and g1 at once. That is the one combination
        // on which the two rules differ, and it makes the customer rows below tell them apart.
        Keys customer = guest;
        customer.customerUserId = QStringLiteral("u7");
        customer.userAddressId = QStringLiteral("a3");
        customer.selectedOrderMethod = Json{{"id", 2}, {"order_method_name", "Parcel"}};
        const QString s = QStringLiteral("s1");

        // Coordinates go out as doubles: 77.0 keeps its ".0", and the missing method and address
        // are sent as null, not left out.
        QTest::newRow("validation, guest: no address or method")
            << jsonBytes(PosCartApi::validateCartBody(s, guest, 12.5, 77.0))
            << QByteArray(R"({"store_id":"s1","order_method_id":null,"user_address_id":null,"lat":12.5,"lng":77.0,)"
                          R"("store_access":true,"customer_user_id":"","guest_session_id":"g1"})");
        QTest::newRow("validation, customer keeps the guest session")
            << jsonBytes(PosCartApi::validateCartBody(s, customer, 0, 0))
            << QByteArray(R"({"store_id":"s1","order_method_id":2,"user_address_id":"a3","lat":0.0,"lng":0.0,)"
                          R"("store_access":true,"customer_user_id":"u7","guest_session_id":"g1"})");
        QTest::newRow("variations")
            << jsonBytes(PosCartApi::productVariationBody(s, Json("p-1"), guest))
            << QByteArray(R"({"order_by":"variation_name","query":{"store_id":"s1","product_id":"p-1"},)"
                          R"("store_id":"s1","customer_user_id":"","store_access":true,"guest_session_id":"g1"})");
        // These keys hold g1 too, yet it is absent here, while the validation body above sends it
        // for the same keys. A step follows the line rule.
        QTest::newRow("increment with a customer: no guest session")
            << jsonBytes(PosCartApi::stepBody(s, QStringLiteral("p-1"), QStringLiteral("c-1"), customer))
            << QByteArray(R"({"store_id":"s1","product_id":"p-1","customer_user_id":"u7",)"
                          R"("product_combination_id":"c-1","store_access":true})");
        // The null QString given as the combination is sent as an empty string; the key itself
        // stays in the body.
        QTest::newRow("set quantity")
            << jsonBytes(PosCartApi::setQuantityBody(s, QStringLiteral("p-1"), QString(), 3, guest))
            << QByteArray(R"({"store_id":"s1","product_id":"p-1","customer_user_id":"",)"
                          R"("product_combination_id":"","quantity":3,"store_access":true,"guest_session_id":"g1"})");
        // The product id is passed as Json and keeps its type: 41 goes out as a number, where the
        // rows with "p-1" send text.
        QTest::newRow("availability")
            << jsonBytes(
                   PosCartApi::availabilityBody(Json(41), s, 2, {QStringLiteral("v1"), QStringLiteral("v9")}, guest))
            << QByteArray(R"({"product_id":41,"store_id":"s1","store_access":true,"customer_user_id":"",)"
                          R"("quantity":2,"variations":["v1","v9"],"guest_session_id":"g1"})");
        QTest::newRow("add, customer") << jsonBytes(PosCartApi::addProductBody(2, Json("p-1"), s,
                                                                               {QStringLiteral("v1")}, customer))
                                       << QByteArray(
                                              R"({"quantity":2,"product_id":"p-1","store_id":"s1","store_access":true,)"
                                              R"("customer_user_id":"u7","variations":["v1"]})");
        // The builder takes no Keys, so neither a customer nor a guest appears in this body.
        QTest::newRow("discount, a fraction")
            << jsonBytes(PosCartApi::applyDiscountBody(s, QStringLiteral("88"), 12.5))
            << QByteArray(R"({"store_access":true,"store_id":"s1","product_in_cart_id":"88","discount_percent":12.5})");
    }

    void bodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expected);
        QCOMPARE(body, expected);
    }

    // An order method without an id sends null, as none chosen does.
    void orderMethodWithoutId()
    {
        Keys keys;
        keys.selectedOrderMethod = Json{{"order_method_name", "Dine in"}};
        QVERIFY(PosCartKeys::orderMethodIdValue(keys).is_null());
        // The id is passed on with the type it came with: text here, the number 2 in the
        // validation row.
        keys.selectedOrderMethod = Json{{"id", "m-1"}};
        QCOMPARE(PosCartKeys::orderMethodIdValue(keys), Json("m-1"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPosCartKeys)
} // namespace test_pos_cart_keys

#include "test_pos_cart_keys.moc"
