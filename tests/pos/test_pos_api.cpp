/*
 * Pins the exact bytes of two request bodies built by PosApi, one for a product page and one for a
 * store search. Each _data slot supplies rows that Qt Test feeds to the slot of the same name,
 * which builds the body, serialises it and compares bytes, so a changed key order fails as surely
 * as a changed value. No request is sent.
 */
#include "core/json.h"
#include "pos/pos_api.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_pos_api {

class TestPosApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keys in the documented order; customer_user_id always ("" without a customer),
    // guest_session_id only without a customer and with a session.
    void productPageBody_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("customer, guest session ignored")
            << "c9" << 1 << "u7" << "g1"
            << QByteArray(R"({"store_id":"s1","query":{"parent_category_id":"c9"},"page":1,"page_size":500,)"
                          R"("store_access":true,"customer_user_id":"u7"})");
        QTest::newRow("guest")
            << "c9" << 1 << "" << "g1"
            << QByteArray(R"({"store_id":"s1","query":{"parent_category_id":"c9"},"page":1,"page_size":500,)"
                          R"("store_access":true,"customer_user_id":"","guest_session_id":"g1"})");
        // Null strings rather than empty ones: the absent customer must still come out as "" and
        // not as JSON null, and the absent session must leave its key out.
        QTest::newRow("neither")
            << "c9" << 1 << QString() << QString()
            << QByteArray(R"({"store_id":"s1","query":{"parent_category_id":"c9"},"page":1,"page_size":500,)"
                          R"("store_access":true,"customer_user_id":""})");
        // "all" stands for no filter, so query becomes {} instead of carrying parent_category_id,
        // while the page passes through as 3.
        QTest::newRow("all products, a later page")
            << "all" << 3 << "" << ""
            << QByteArray(R"({"store_id":"s1","query":{},"page":3,"page_size":500,)"
                          R"("store_access":true,"customer_user_id":""})");
    }

    void productPageBody()
    {
        QFETCH(QString, category);
        QFETCH(int, page);
        QFETCH(QString, customer);
        QFETCH(QString, guest);
        QFETCH(QByteArray, body);
        QCOMPARE(jsonBytes(PosApi::productPageBody(QStringLiteral("s1"), category, page, {customer, guest})), body);
    }

    // The query goes as typed; the position as decimals.
    void storeSearchBody_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("guest");
        QTest::addColumn<QByteArray>("body");

        // Page 2 and the position come from fixed arguments in the test slot; the 0.0 must keep
        // its decimal and not shrink to 0.
        QTest::newRow("guest, untrimmed query")
            << " paneer  " << "" << "g1"
            << QByteArray(R"({"customer_user_id":"","is_store":false,"lat":12.97,"lng":0.0,"page":2,)"
                          R"("query":" paneer  ","store_access":true,"store_id":"s1","guest_session_id":"g1"})");
        QTest::newRow("customer")
            << QStringLiteral("पनीर") << "u7" << "g1"
            << QByteArray(R"({"customer_user_id":"u7","is_store":false,"lat":12.97,"lng":0.0,"page":2,)"
                          "\"query\":\"पनीर\",\"store_access\":true,\"store_id\":\"s1\"}");
    }

    void storeSearchBody()
    {
        QFETCH(QString, query);
        QFETCH(QString, customer);
        QFETCH(QString, guest);
        QFETCH(QByteArray, body);
        QCOMPARE(jsonBytes(PosApi::storeSearchBody(QStringLiteral("s1"), query, 2, 12.97, 0.0, {customer, guest})), body);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPosApi)
} // namespace test_pos_api

#include "test_pos_api.moc"
