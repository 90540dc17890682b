/*
 * Checks both directions of the store analytics queries: the exact bodies sent for each period,
 * and how an answer becomes a list of records or an error text. A period and a day are first
 * turned into dates and then into two queries, one for revenue, order count and sentiment, the
 * other for order and payment methods. Some tests build the bodies directly, others send them to a
 * fake back-end and read what it recorded. One back-end serves the whole class and is reset before
 * each test, so every test that sends a request registers its own answers first.
 */
#include "core/api_exception.h"
#include "core/api_service.h"
#include "marketing/marketing_api.h"
#include "marketing/sales_overview.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_store_analytics {

using SalesOverview::Period;

namespace {
// Comparing bytes makes the order of the keys count, and also the form of a value: 2026 and "2026"
// are different.
QByteArray bytes(const Json &body) { return jsonBytes(body); }

// Goes through the same two steps for every test: the dates of the period first, then the queries
// built from them. The custom dates matter for Period::Custom only, so other callers can leave
// them null.
SalesOverview::Queries asked(Period period, QDate today, SalesOverview::Dates custom = {})
{
    const SalesOverview::Dates dates = SalesOverview::periodDates(period, today, custom);
    return SalesOverview::queries(QStringLiteral("12"), period, dates, today);
}
} // namespace

// The five queries' bodies per period, byte for byte, and how their answers are read.
class TestStoreAnalytics : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // QtTest calls init before every test function and every data row. The token is stored
        // after the reset, so each of them starts with access-1, which the bearer check expects.
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }

    // Revenue, order count and sentiment share one body; order and payment methods the other.
    void bodiesPerPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("customStart");
        QTest::addColumn<QDate>("customEnd");
        QTest::addColumn<QByteArray>("sales");
        QTest::addColumn<QByteArray>("methods");

        // A null date for the rows whose period works out its own dates.
        const QDate none;
        // A single day goes out as type "custom" with the same start and end. The sales body
        // carries order_status and the methods body doesn't, a difference that runs through all
        // the rows.
        QTest::newRow("daily on 13 December 2026")
            << int(Period::Daily) << QDate(2026, 12, 13) << none << none
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom","order_status":"order_placed",)"
                          R"("start_date":"2026-12-13","end_date":"2026-12-13","year":2026})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2026-12-13","end_date":"2026-12-13","year":2026})");
        // 13 December 2026 is a Sunday: the week starts that day.
        QTest::newRow("weekly on a Sunday")
            << int(Period::Weekly) << QDate(2026, 12, 13) << none << none
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom","order_status":"order_placed",)"
                          R"("start_date":"2026-12-13","end_date":"2026-12-19","year":2026})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2026-12-13","end_date":"2026-12-19","year":2026})");
        // Saturday 2 January 2027: the week began on Sunday 27 December 2026, whose year is sent.
        QTest::newRow("weekly in the first days of January")
            << int(Period::Weekly) << QDate(2027, 1, 2) << none << none
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom","order_status":"order_placed",)"
                          R"("start_date":"2026-12-27","end_date":"2027-01-02","year":2026})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2026-12-27","end_date":"2027-01-02","year":2026})");
        // The two bodies describe the month differently: sales sends its name with empty dates,
        // while methods sends the type "custom" with the first and last day, here 29 February.
        QTest::newRow("monthly in a leap February")
            << int(Period::Monthly) << QDate(2028, 2, 10) << none << none
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"monthly","order_status":"order_placed",)"
                          R"("start_date":"","end_date":"","year":2028,"month":"february"})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2028-02-01","end_date":"2028-02-29","year":2028})");
        QTest::newRow("monthly in December")
            << int(Period::Monthly) << QDate(2026, 12, 13) << none << none
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"monthly","order_status":"order_placed",)"
                          R"("start_date":"","end_date":"","year":2026,"month":"december"})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2026-12-01","end_date":"2026-12-31","year":2026})");
        // The sales body still names the month of today, december, although the type is yearly.
        // The methods body spells the year out as 1 January to 31 December.
        QTest::newRow("yearly")
            << int(Period::Yearly) << QDate(2026, 12, 13) << none << none
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"yearly","order_status":"order_placed",)"
                          R"("start_date":"","end_date":"","year":2026,"month":"december"})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2026-01-01","end_date":"2026-12-31","year":2026})");
        // A start after the end is sent as it stands.
        QTest::newRow("custom")
            << int(Period::Custom) << QDate(2026, 12, 13) << QDate(2025, 11, 30) << QDate(2025, 3, 4)
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom","order_status":"order_placed",)"
                          R"("start_date":"2025-11-30","end_date":"2025-03-04","year":2025})")
            << QByteArray(R"({"store_id":"12","store_access":true,"type":"custom",)"
                          R"("start_date":"2025-11-30","end_date":"2025-03-04","year":2025})");
    }
    void bodiesPerPeriod()
    {
        QFETCH(int, period);
        QFETCH(QDate, today);
        QFETCH(QDate, customStart);
        QFETCH(QDate, customEnd);
        QFETCH(QByteArray, sales);
        QFETCH(QByteArray, methods);
        // The year sent follows the start of the range: the custom row expects 2025 from its start
        // date although today is in 2026, just as the January week expects 2026.
        const SalesOverview::Queries q = asked(Period(period), today, {customStart, customEnd});
        QCOMPARE(bytes(StoreAnalyticsService::salesBody(q.sales)), sales);
        QCOMPARE(bytes(StoreAnalyticsService::methodBody(q.methods)), methods);
    }

    // The month is text on the three sales paths and an integer on the two method paths; a year or
    // month that is no whole number goes as its text; week and day only where given.
    void monthYearWeekAndDayForms()
    {
        // Year and month are held as text, week and day as optional numbers. All four are set
        // here, so that a body without one of them has left it out by its own rule.
        AnalyticsQuery query{QStringLiteral("12"), QStringLiteral("weekly"), {}, {}, QStringLiteral("2026"),
                             QStringLiteral("12"), 2, 13};
        // The year text "2026" becomes a number while the month "12" stays text. Week 2 and day 13
        // are set but don't appear in a sales body.
        QCOMPARE(bytes(StoreAnalyticsService::salesBody(query)),
                 QByteArray(R"({"store_id":"12","store_access":true,"type":"weekly","order_status":"order_placed",)"
                            R"("start_date":"","end_date":"","year":2026,"month":"12"})"));
        // From the same query the methods body makes the month the number 12 and adds week and day
        // at the end.
        QCOMPARE(bytes(StoreAnalyticsService::methodBody(query)),
                 QByteArray(R"({"store_id":"12","store_access":true,"type":"weekly","start_date":"","end_date":"",)"
                            R"("year":2026,"month":12,"week":2,"day":13})"));
        // Neither text is a whole number, so both must go out in quotes rather than as 0 or not at
        // all. The week and day that were reset must vanish from the body, not appear as null.
        query.year = QStringLiteral("FY26");
        query.month = QStringLiteral("dec");
        query.week.reset();
        query.day.reset();
        QCOMPARE(bytes(StoreAnalyticsService::methodBody(query)),
                 QByteArray(R"({"store_id":"12","store_access":true,"type":"weekly","start_date":"","end_date":"",)"
                            R"("year":"FY26","month":"dec"})"));
    }

    // Each query posts its own body to its own path with the bearer.
    void eachQueryPostsItsBodyWithTheBearer()
    {
        // Every path needs an answer of its own, since each of the five calls below must succeed.
        for (const char *path : {StoreAnalyticsService::kRevenuePath, StoreAnalyticsService::kOrderCountPath,
                                 StoreAnalyticsService::kSentimentPath, StoreAnalyticsService::kOrderMethodPath,
                                 StoreAnalyticsService::kPaymentMethodPath})
            backend->on("POST", QString::fromLatin1(path), FakeResponse::envelope(200, Json::array()));
        const SalesOverview::Queries q = asked(Period::Daily, QDate(2026, 12, 13));
        // Each call is awaited before the next begins. This fixes the order of the recorded
        // requests, on which the comparison by index below depends.
        QVERIFY(awaitTask(StoreAnalyticsService::getRevenueAnalytics(q.sales)).ok());
        QVERIFY(awaitTask(StoreAnalyticsService::getOrderCountAnalytics(q.sales)).ok());
        QVERIFY(awaitTask(StoreAnalyticsService::getSentimentAnalytics(q.sales)).ok());
        QVERIFY(awaitTask(StoreAnalyticsService::getOrderMethodAnalytics(q.methods)).ok());
        QVERIFY(awaitTask(StoreAnalyticsService::getPaymentMethodAnalytics(q.methods)).ok());
        const QList<RecordedRequest> &requests = backend->requests();
        // Exactly five also rules out a repeated or additional request.
        QCOMPARE(requests.size(), 5);
        // The paths are written out here instead of taken from the constants, so a mistaken change
        // to a constant makes the test fail.
        const QStringList paths{QStringLiteral("/store-analytics-revenue/"), QStringLiteral("/store-analytics-order-count/"),
                                QStringLiteral("/store-analytics-sentiment/"),
                                QStringLiteral("/store-analytics-order-method/"),
                                QStringLiteral("/store-analytics-payment-method/")};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(requests[i].path, paths[i]);
            QCOMPARE(requests[i].header("Authorization"), QByteArray("Bearer access-1"));
            // Requests 0 to 2 are revenue, order count and sentiment with the sales body; 3 and 4
            // are the two method queries.
            QCOMPARE(requests[i].body, bytes(i < 3 ? StoreAnalyticsService::salesBody(q.sales)
                                                   : StoreAnalyticsService::methodBody(q.methods)));
        }
    }

    // An empty or absent "response" is an empty list; anything the back-end refuses, a failed
    // request or a "response" that is no list fails under the query's words.
    void answers_data()
    {
        QTest::addColumn<FakeResponse>("response");
        QTest::addColumn<int>("records");   // -1: the query fails
        QTest::addColumn<QString>("failure");

        QTest::newRow("records") << FakeResponse::json(200, Json{{"status", 200}, {"response", Json::array({Json{{"revenue", 5}}, Json{{"revenue", 7}}})}})
                                 << 2 << QString();
        QTest::newRow("empty list") << FakeResponse::json(200, Json{{"status", 200}, {"response", Json::array()}}) << 0
                                    << QString();
        QTest::newRow("no response") << FakeResponse::json(200, Json{{"status", 200}}) << 0 << QString();
        // A status of 201 inside the body counts as success just like 200.
        QTest::newRow("envelope 201") << FakeResponse::json(200, Json{{"status", 201}, {"response", Json::array()}}) << 0
                                      << QString();
        // A single object is not taken as a list of one record; the query fails instead.
        QTest::newRow("response an object")
            << FakeResponse::json(200, Json{{"status", 200}, {"response", Json{{"revenue", 5}}}}) << -1
            << QStringLiteral("Exception: Failed to fetch revenue analytics: ");
        // The HTTP status is 200 here, so the refusal can come only from the status inside the
        // body. Its message is appended to the query's own words.
        QTest::newRow("envelope 400 with its message")
            << FakeResponse::json(200, Json{{"status", 400}, {"message", "Store not found"}}) << -1
            << QStringLiteral("Exception: Failed to fetch revenue analytics: Store not found");
        // Only the start of the error text is compared, so this row fixes the query's words and
        // leaves open what follows them.
        QTest::newRow("HTTP 500") << FakeResponse::envelope(500, nullptr, "down") << -1
                                  << QStringLiteral("Exception: Failed to fetch revenue analytics: ");
    }
    void answers()
    {
        QFETCH(FakeResponse, response);
        QFETCH(int, records);
        QFETCH(QString, failure);
        // The rows use the revenue query alone; the wording of the other four is covered by
        // eachQueryHasItsPrefix.
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kRevenuePath), response);
        const auto outcome =
            awaitTask(StoreAnalyticsService::getRevenueAnalytics(asked(Period::Daily, QDate(2026, 12, 13)).sales));
        // Checked before the result, so that a query that never ended is not taken for one that
        // failed.
        QVERIFY(outcome.finished);
        // A failed query has no records to count, so this branch ends the test before the value is
        // read.
        if (records < 0) {
            QVERIFY(!outcome.ok());
            // The text actually received is printed when the check fails, as startsWith alone
            // would report only true or false.
            QVERIFY2(outcome.errorText().startsWith(failure), qPrintable(outcome.errorText()));
            return;
        }
        // Success must be established before the value is read below; if the query failed, its
        // error text shows why.
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->size(), records);
    }

    // Each query fails under its own words.
    void eachQueryHasItsPrefix()
    {
        // Revenue is absent here because the rows of answers already check its words. A plain 500
        // without a message is enough, since only the prefix is compared.
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kOrderCountPath), FakeResponse::envelope(500, nullptr));
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kSentimentPath), FakeResponse::envelope(500, nullptr));
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kOrderMethodPath), FakeResponse::envelope(500, nullptr));
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kPaymentMethodPath), FakeResponse::envelope(500, nullptr));
        const SalesOverview::Queries q = asked(Period::Daily, QDate(2026, 12, 13));
        // The prefix is compared up to the colon and the space after it, so the separator before
        // any further text is fixed as well.
        QVERIFY(awaitTask(StoreAnalyticsService::getOrderCountAnalytics(q.sales))
                    .errorText()
                    .startsWith(QLatin1String("Exception: Failed to fetch order count analytics: ")));
        QVERIFY(awaitTask(StoreAnalyticsService::getSentimentAnalytics(q.sales))
                    .errorText()
                    .startsWith(QLatin1String("Exception: Failed to fetch sentiment analytics: ")));
        QVERIFY(awaitTask(StoreAnalyticsService::getOrderMethodAnalytics(q.methods))
                    .errorText()
                    .startsWith(QLatin1String("Exception: Failed to fetch order method analytics: ")));
        QVERIFY(awaitTask(StoreAnalyticsService::getPaymentMethodAnalytics(q.methods))
                    .errorText()
                    .startsWith(QLatin1String("Exception: Failed to fetch payment method analytics: ")));
    }
};

DORMEK_TEST_MAIN(TestStoreAnalytics)

} // namespace test_store_analytics

#include "test_store_analytics.moc"
