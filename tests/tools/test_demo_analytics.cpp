#include "core/format.h"
#include "marketing/marketing_api.h"
#include "marketing/overview_screen.h"
#include "marketing/sales_overview.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QtTest>

// The demo store's sales analytics as a new owner reads them: today's figures, then each period,
// whose answers agree with each other.

namespace test_demo_analytics {

using SalesOverview::Period;

namespace {
QList<Json> run(QCoro::Task<QList<Json>> task)
{
    auto outcome = awaitTask(std::move(task));
    return outcome.ok() ? *outcome.value : QList<Json>{{Json("failed: " + outcome.errorText().toStdString())}};
}
} // namespace

class TestDemoAnalytics : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }
    void cleanup() { f.closeWindow(); }

    // Each period answers in its own shape: a record per day of the week, one per month of the
    // year, one per year; the methods cover the same orders as the days.
    void periodsAnswerInTheirShape()
    {
        const QDate today = QDate::currentDate();
        const auto queries = [today](Period period) {
            return SalesOverview::queries(QStringLiteral("store-1"), period, SalesOverview::periodDates(period, today),
                                          today);
        };
        const auto weekly = queries(Period::Weekly);
        const QList<Json> days = run(StoreAnalyticsService::getOrderCountAnalytics(weekly.sales));
        const int daysSoFar = today.dayOfWeek() % 7 + 1;   // the week's days up to today
        QCOMPARE(days.size(), daysSoFar);
        qint64 orders = 0;
        for (const Json &day : days)
            orders += jsonInt(day, "order_count");
        qint64 byMethod = 0;
        for (const Json &method : run(StoreAnalyticsService::getOrderMethodAnalytics(weekly.methods)))
            byMethod += jsonInt(method, "total_orders");
        QCOMPARE(byMethod, orders);
        qint64 byPayment = 0;
        for (const Json &method : run(StoreAnalyticsService::getPaymentMethodAnalytics(weekly.methods)))
            byPayment += jsonInt(method, "total_orders");
        QCOMPARE(byPayment, orders);

        const QList<Json> months = run(StoreAnalyticsService::getRevenueAnalytics(queries(Period::Monthly).sales));
        QVERIFY(!months.isEmpty());
        QCOMPARE(jsonString(months.last(), "month").toLower(),
                 QLocale(QLocale::English).monthName(today.month()).toLower());
        const QList<Json> years = run(StoreAnalyticsService::getRevenueAnalytics(queries(Period::Yearly).sales));
        QCOMPARE(jsonInt(years.last(), "year"), qint64(today.year()));
        const QList<Json> weeks = run(StoreAnalyticsService::getSentimentAnalytics(weekly.sales));
        QVERIFY(!weeks.isEmpty());
        QVERIFY(SalesOverview::weekNumber(weeks.first()) >= 1);
    }

    // The page opens on today's figures from the demo store.
    void overviewShowsToday()
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        auto *screen = new OverviewScreen(QStringLiteral("store-1"), QStringLiteral("Demo Owner"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(screen->figuresAreCurrent() && !screen->isLoading());
        const QString revenue =
            screen->findChild<QWidget *>(QStringLiteral("revenueCard"))->findChild<QLabel *>(QStringLiteral("statValue"))->text();
        QVERIFY2(revenue.startsWith(Format::kRupeeSign) && revenue != QStringLiteral("₹0.00"), qPrintable(revenue));
    }
};

DORMEK_TEST_MAIN(TestDemoAnalytics)

} // namespace test_demo_analytics

#include "test_demo_analytics.moc"
