/*
 * Pushes, replaces and pops pages on a real Navigator with the performance observer attached, then
 * checks what the observer derives from them: a name for the route, a trace name kept under the
 * route's id, and the lines it logs. One test also puts a recording client into the performance
 * service to see the traces start and stop. Navigator and observer are made anew for each test,
 * while the service is one shared instance whose client has to be reset.
 */
#include "core/performance_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/navigation_performance_observer.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QtTest>

namespace test_navigation_performance_observer {

namespace {
// A page that is neither a Screen nor named like one.
class PriceTag : public QLabel
{
    Q_OBJECT
};

// Records the traces a reporting client would start and stop.
class RecordingClient : public PerformanceClient
{
public:
    QStringList started;
    // Filled in step with started, so the last entry belongs to the trace started last.
    QList<PerformanceService::Attributes> startAttributes;
    QStringList stopped;
    std::unique_ptr<HttpMetric> newHttpMetric(const QString &url, HttpMethod method) override
    {
        // HTTP metrics play no part in these tests, so a dummy meets the interface and nothing is
        // recorded.
        return std::make_unique<DummyHttpMetric>(url, method);
    }
    void startTrace(const QString &name, const QMap<QString, QString> &attributes) override
    {
        started << name;
        startAttributes << attributes;
    }
    void stopTrace(const QString &name, const QMap<QString, QString> &) override { stopped << name; }
};
} // namespace

class TestNavigationPerformanceObserver : public QObject
{
    Q_OBJECT
    Navigator *navigator = nullptr;
    // Made and deleted by the test itself; the navigator is only told of it.
    NavigationPerformanceObserver *observer = nullptr;

    QStringList trackedLines(const LogCapture &log) { return log.linesOf(QStringLiteral("NavigationPerformance")); }

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    void init()
    {
        // Runs before each test and each data row, so the map of route traces starts empty.
        navigator = new Navigator;
        observer = new NavigationPerformanceObserver(PerformanceService::instance());
        navigator->addObserver(observer);
    }

    void cleanup()
    {
        // The observer is taken off first, so deleting the navigator and its remaining routes
        // cannot call it.
        navigator->removeObserver(observer);
        delete navigator;
        delete observer;
        // The service outlives the test, and a client set in one test would otherwise still be set
        // in the next.
        PerformanceService::instance().setClientForTests(nullptr);
    }

    // An empty screenName means a plain label is pushed, which leaves the route name as the
    // source. The trace is "dormek_", the operation, "_" and the cleaned name: "OrdersListScreen"
    // loses "Screen" and its capitals and gives "dormek_push_orderslist".
    void traceNames_data()
    {
        QTest::addColumn<QString>("routeName");
        QTest::addColumn<QString>("screenName");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("expectedTrace");
        QTest::newRow("alias after cleaning") << "/splashscreen" << "" << "splashscreen" << "dormek_push_splash";
        QTest::newRow("underscores dropped") << "/phone_registration" << "" << "phone_registration"
                                             << "dormek_push_phoneregistration";
        QTest::newRow("dash kept") << "/store-selection" << "" << "store-selection" << "dormek_push_store-selection";
        QTest::newRow("screen object") << "" << "OrdersListScreen" << "OrdersListScreen" << "dormek_push_orderslist";
        // Ends at the same trace as the "/splashscreen" row, though the two route names differ in
        // their capitals.
        QTest::newRow("splash object") << "" << "SplashScreen" << "SplashScreen" << "dormek_push_splash";
        // The route name wins over the screen's name even when nothing is left of it: "/" without
        // its slash is empty, so the trace ends at the underscore.
        QTest::newRow("home route") << "/" << "SplashScreen" << "" << "dormek_push_";
    }

    void traceNames()
    {
        QFETCH(QString, routeName);
        QFETCH(QString, screenName);
        QFETCH(QString, expectedName);
        QFETCH(QString, expectedTrace);
        LogCapture log({QStringLiteral("NavigationPerformance")});
        // The cast gives both branches a common type; QLabel and PlaceholderScreen pointers do not
        // convert to each other.
        QWidget *page = screenName.isEmpty() ? static_cast<QWidget *>(new QLabel)
                                               : new PlaceholderScreen(screenName, screenName, {});
        (void)navigator->push(page, RouteSettings{routeName, {}});
        Route *route = navigator->currentRoute();
        QCOMPARE(NavigationPerformanceObserver::routeName(*route), expectedName);
        QCOMPARE(observer->routeTraces().value(route->id()), expectedTrace);
        // The page is the first one pushed, so the previous route reads "none".
        QCOMPARE(trackedLines(log), QStringList({"📊 Navigation tracked: push from none to " + expectedName}));
    }

    void aPageWithoutScreenNameIsNamedAfterItsRouteClass()
    {
        (void)navigator->push(new PriceTag);
        Route *route = navigator->currentRoute();
        // Rule 4: "PageRoute" without "Route", then cleaned.
        QCOMPARE(NavigationPerformanceObserver::routeName(*route), QStringLiteral("Page"));
        // Cleaning takes "Page" away altogether, so nothing follows the operation. The widget's
        // own class, PriceTag, does not enter the name.
        QCOMPARE(observer->routeTraces().value(route->id()), QStringLiteral("dormek_push_"));
        // A route whose arguments name the screen.
        (void)navigator->push(new PriceTag, RouteSettings{{}, QVariantMap{{QStringLiteral("screenName"), "Price_Tag"}}});
        // "Price_Tag" from the arguments loses its underscore and its capitals.
        QCOMPARE(observer->routeTraces().value(navigator->currentRoute()->id()), QStringLiteral("dormek_push_pricetag"));
    }

    void aPopIsTrackedFromTheRevealedRouteAndCleanedUp()
    {
        (void)navigator->push(new QLabel, RouteSettings{QStringLiteral("/home"), {}});
        (void)navigator->push(new PlaceholderScreen(QStringLiteral("SalesScreen"), QStringLiteral("Sales"), {}));
        // Taken before the pop, because afterwards the current route is the one below; the id
        // alone is enough for the lookup.
        const quint64 popped = navigator->currentRoute()->id();
        // Capturing starts after the two pushes, so their lines stay out of the comparison.
        LogCapture log({QStringLiteral("NavigationPerformance")});
        navigator->pop();
        // The revealed page stands after "from" and the popped one after "to", the reverse of the
        // way the user moves.
        QCOMPARE(trackedLines(log), QStringList({"📊 Navigation tracked: pop from home to SalesScreen",
                                                 "🧹 Cleaned up trace for route: SalesScreen"}));
        QVERIFY(!observer->routeTraces().contains(popped));
    }

    void replacementAndRemoval()
    {
        (void)navigator->push(new PlaceholderScreen(QStringLiteral("SplashScreen"), QStringLiteral("x"), {}));
        LogCapture log({QStringLiteral("NavigationPerformance")});
        (void)navigator->pushReplacement(new PlaceholderScreen(QStringLiteral("StoreSelectionScreen"), "x", {}));
        QCOMPARE(trackedLines(log),
                 QStringList({"📊 Navigation tracked: replace from SplashScreen to StoreSelectionScreen",
                              "🧹 Cleaned up trace for route: SplashScreen"}));
        // The new route's trace carries the operation "replace" where a pushed one has "push".
        QCOMPARE(observer->routeTraces().value(navigator->currentRoute()->id()),
                 QStringLiteral("dormek_replace_storeselection"));

        // Without an old route, and for a route never tracked, nothing is written.
        log.clear();
        observer->didReplace(navigator->currentRoute(), nullptr);
        // Built here without a page and not pushed, so the observer holds no trace under its id.
        Route stray(Route::Kind::Page, nullptr, RouteSettings{QStringLiteral("/stray"), {}});
        observer->didRemove(&stray, nullptr);
        QVERIFY(trackedLines(log).isEmpty());
    }

    void dialogsAreNamedAfterTheirRouteClass()
    {
        QWidget window;
        window.resize(600, 400);
        (void)navigator->push(new QLabel, RouteSettings{QStringLiteral("/home"), {}});
        OverlayHost host(&window);
        // Ties the host to the navigator, whose observers then hear of the dialog as a push and a
        // pop.
        host.setNavigator(navigator);
        LogCapture log({QStringLiteral("NavigationPerformance")});
        auto dialog = host.showDialog(new QLabel(QStringLiteral("?")));
        host.closeTop();
        // The label in the dialog gives no name, so "Dialog" comes from the route's class, as
        // "Page" does for a page.
        QCOMPARE(trackedLines(log), QStringList({"📊 Navigation tracked: push from home to Dialog",
                                                 "📊 Navigation tracked: pop from home to Dialog",
                                                 "🧹 Cleaned up trace for route: Dialog"}));
    }

    void withAReportingClientEachChangeIsOneTrace()
    {
        RecordingClient client;
        PerformanceService::instance().setClientForTests(&client);
        (void)navigator->push(new QLabel, RouteSettings{QStringLiteral("/home"), {}});
        (void)navigator->push(new QLabel, RouteSettings{QStringLiteral("/orders"), {}});
        QCOMPARE(client.started, QStringList({"dormek_push_home", "dormek_push_orders"}));
        // The attributes of the second push: both route names appear without their slash, and
        // previous_route is the page beneath.
        const PerformanceService::Attributes expected{{"route_name", "orders"},
                                                      {"previous_route", "home"},
                                                      {"operation", "push"},
                                                      {"category", "navigation"},
                                                      {"app", "dormek"}};
        // The whole map is compared, so an attribute too many fails as surely as one too few.
        QCOMPARE(client.startAttributes.last(), expected);
        // Each trace ends after its zero-length wait.
        QTRY_COMPARE(client.stopped.size(), 2);
    }
};

DORMEK_TEST_MAIN(TestNavigationPerformanceObserver)
} // namespace test_navigation_performance_observer

#include "test_navigation_performance_observer.moc"
