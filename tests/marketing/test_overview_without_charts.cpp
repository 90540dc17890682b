/*
 * Runs the overview screen in a window against a fake back-end while the plugin folder variable
 * points at an empty temporary directory, and compares the texts the user would see. The set-up
 * stores the folder and an access token first, the test then registers the five analytics answers,
 * and only after that is the screen created. Labels are found by object name inside their cards,
 * so those names are part of what the test relies on. The environment variable belongs to the
 * whole process and is therefore unset at the end.
 */
#include "core/api_service.h"
#include "marketing/marketing_api.h"
#include "marketing/overview_screen.h"
#include "platform/plugin_modules.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

namespace test_overview_without_charts {

namespace {
FakeResponse listOf(const Json &records) { return FakeResponse::json(200, Json{{"status", 200}, {"response", records}}); }

// Handed to the screen as its clock, so that its day agrees with the 2026-12-13 in the records
// whenever the test runs.
QDateTime fixedNow() { return QDateTime(QDate(2026, 12, 13), QTime(10, 30)); }
} // namespace

// The overview where the charts' plugin is missing (a class of its own: a process that loaded
// the plugin keeps it): the figures show, each chart card says why it has no chart.
class TestOverviewWithoutCharts : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    QTemporaryDir noPlugins;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(noPlugins.isValid());
        qputenv(PluginModules::kFolderVariable, noPlugins.path().toUtf8());
        backend = startSharedBackend(this);
        QVERIFY(backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanupTestCase() { qunsetenv(PluginModules::kFolderVariable); }

    void figuresShowAndChartsSayWhy()
    {
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kRevenuePath),
                    listOf(Json::array({Json{{"date", "2026-12-13"}, {"revenue", 250.5}}})));
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kOrderCountPath),
                    listOf(Json::array({Json{{"date", "2026-12-13"}, {"order_count", 3}}})));
        // An empty list, unlike the single records given to the revenue and order method queries.
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kSentimentPath), listOf(Json::array()));
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kOrderMethodPath),
                    listOf(Json::array({Json{{"order_method_name", "Dine In"}, {"total_orders", 3}}})));
        backend->on("POST", QString::fromLatin1(StoreAnalyticsService::kPaymentMethodPath), listOf(Json::array()));
        f.openWindow(QSize(1200, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        QPointer<OverviewScreen> screen = new OverviewScreen(QStringLiteral("12"), QStringLiteral("Asha"), &fixedNow);
        (void)f.navigator->push(screen);
        // The answers arrive through the event loop, which this keeps running until the figures
        // are in; labels read earlier could still be unfilled.
        QTRY_VERIFY(screen->figuresAreCurrent());

        // A hidden label yields an empty string, so a match proves that the message is visible as
        // well as correctly worded.
        const auto message = [&](const char *card) {
            auto *label = screen->findChild<QWidget *>(QLatin1String(card))->findChild<QLabel *>(QStringLiteral("chartMessage"));
            return label->isVisible() ? label->text() : QString();
        };
        const QString missing = QStringLiteral("Charts cannot be shown. The plugin dormek-charts.so is missing from this installation.");
        QCOMPARE(message("revenueTrendsCard"), missing);
        QCOMPARE(message("orderChannelsCard"), missing);
        // An empty answer still says so.
        QCOMPARE(message("paymentMethodsCard"), QStringLiteral("No Data"));
        auto *revenue = screen->findChild<QWidget *>(QStringLiteral("revenueCard"))->findChild<QLabel *>(QStringLiteral("statValue"));
        QCOMPARE(revenue->text(), QStringLiteral("₹250.50"));
        f.closeWindow();
    }
};

DORMEK_TEST_MAIN(TestOverviewWithoutCharts)
} // namespace test_overview_without_charts

#include "test_overview_without_charts.moc"
