/*
 * Checks how the frame's named routes, its screen registry and its on-screen keyboard fit
 * together. The registry is process-wide state: initTestCase() swaps every registered builder for
 * one that returns a PlaceholderScreen, so a test can push a route on a fresh MyApp and read back
 * the screen name and arguments it produced. One test refills the registry with the real catalogue
 * to compare it with the names in use, then puts the recording builders back. Preferences live in
 * memory and are emptied before each test and each data row, so a keyboard width stored by one row
 * can't reach the next.
 */
#include "app/app_routes.h"
#include "app/my_app.h"
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "dashboard/store_main_drawer.h"
#include "dashboard/store_owner_dashboard_screen.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/drawer_service.h"
#include "ui/navigation/navigation_performance_observer.h"
#include "ui/navigation/print_dialog_service.h"
#include "ui/navigation/navigator.h"
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/keyboard/onscreen_keyboard_prefs.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include <QDoubleSpinBox>
#include <QtTest>

namespace test_routes {

class TestRoutes : public QObject
{
    Q_OBJECT

    // Whatever the areas have registered, each name builds a recording page here,
    // so the routes' screens and values can be read back.
    static void recordEveryScreen()
    {
        // Clearing first means the names walked below are just those registerAppScreens() adds,
        // not leftovers of an earlier fill.
        ScreenRegistry &registry = ScreenRegistry::instance();
        registry.clear();
        registerAppScreens(registry);
        for (const QString &name : registry.names()) {
            const QString title = registry.title(name);
            // The tests rely on this second registration taking the place of the first. Name and
            // title are captured by value, because the builder runs long after this loop has
            // ended.
            registry.registerScreen(name, title, [name, title](const ScreenArgs &args) {
                return new PlaceholderScreen(name, title, args);
            });
        }
    }

    // Gives null when there is no page or when the page is of another type, as it can be while the
    // real catalogue is registered.
    static PlaceholderScreen *current(MyApp &frame)
    {
        return qobject_cast<PlaceholderScreen *>(frame.navigator()->currentPage());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Both stores are switched before any frame is built, since a frame starts reading its
        // saved keyboard values by itself.
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        recordEveryScreen();
    }

    void init() { Preferences::clear(); }

    void theFrameStartsOnTheSplashScreen()
    {
        MyApp frame;
        QCOMPARE(frame.windowTitle(), QStringLiteral("dormek"));
        QCOMPARE(frame.navigator()->depth(), 1);
        QCOMPARE(current(frame)->screenName(), QStringLiteral("SplashScreen"));
        // Building a frame also publishes its navigator and overlay host through static accessors,
        // which is how code without a frame pointer reaches them.
        QCOMPARE(Navigator::root(), frame.navigator());
        // The key is the navigator itself seen as a NavigatorKey, not a separate object.
        QCOMPARE(ApiService::navigatorKey(), static_cast<NavigatorKey *>(frame.navigator()));
        QCOMPARE(OverlayHost::instance(), frame.overlayHost());
        QCOMPARE(frame.navigator()->routeNames().size(), 14);
        // Two observers: the analytics one, then the navigation traces.
        const auto observers = frame.navigator()->observers();
        QCOMPARE(observers.size(), 2);
        QVERIFY(!dynamic_cast<NavigationPerformanceObserver *>(observers.at(0)));
        QVERIFY(dynamic_cast<NavigationPerformanceObserver *>(observers.at(1)));
    }

    void theFrameUsesEnglishUnitedStatesWhateverTheMachineUses()
    {
        // Starting from German, which would write 1234,50, makes the test fail if the frame leaves
        // the process-wide default locale alone.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        MyApp frame;
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
        QCOMPARE(frame.locale().name(), QStringLiteral("en_US"));
        // Fields read and show a decimal point, not a comma.
        QDoubleSpinBox amount;
        amount.setDecimals(2);
        // Two decimals pad 1234.5 to 1234.50, and no thousands separator is put in.
        QCOMPARE(amount.textFromValue(1234.5), QStringLiteral("1234.50"));
        QCOMPARE(amount.valueFromText(QStringLiteral("12.50")), 12.5);
    }

    void everyRouteBuildsItsScreen_data()
    {
        // One row for each of the 14 routes. /home and /store-selection lead to the same screen,
        // and /restart_app builds the splash again. A new route needs a row here, and the counts
        // of 14 in the other tests change with it.
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("screen");
        QTest::newRow("onboarding") << "/onboarding" << "OnboardingScreen";
        QTest::newRow("phone registration") << "/phone_registration" << "SimplePhoneRegistrationScreen";
        QTest::newRow("otp") << "/otp_verification" << "SimpleOTPVerificationScreen";
        QTest::newRow("home") << "/home" << "StoreSelectionScreen";
        QTest::newRow("store selection") << "/store-selection" << "StoreSelectionScreen";
        QTest::newRow("location") << "/location_selection" << "LocationSelectionScreen";
        QTest::newRow("saved addresses") << "/saved_addresses" << "SavedAddressesScreen";
        QTest::newRow("remote config") << "/remote_config_debug" << "RemoteConfigDebugScreen";
        QTest::newRow("orders") << "/orders" << "OrdersListScreen";
        QTest::newRow("suppliers") << "/suppliers" << "SuppliersListScreen";
        QTest::newRow("restart") << "/restart_app" << "SplashScreen";
        QTest::newRow("auth landing") << "/auth_landing" << "AuthLandingScreen";
        QTest::newRow("login") << "/login" << "LoginScreen";
        QTest::newRow("signup") << "/signup" << "SignupScreen";
    }

    void everyRouteBuildsItsScreen()
    {
        QFETCH(QString, route);
        QFETCH(QString, screen);
        MyApp frame;
        // Every route is pushed with a store id among its arguments; only the supplier list reads it.
        (void)frame.navigator()->pushNamed(route, QVariantMap{{QStringLiteral("storeId"), QStringLiteral("st-9")}});
        PlaceholderScreen *page = current(frame);
        QVERIFY(page);
        QCOMPARE(page->screenName(), screen);
        // The route name tells /home and /store-selection apart, which the screen name alone
        // cannot do.
        QCOMPARE(frame.navigator()->currentRoute()->name(), route);
        // The fields are optionals, so a value passed empty differs from one not passed:
        // /otp_verification hands over an empty phone number, while the other routes leave the
        // field at nullopt.
        const ScreenArgs &args = page->args();
        // Only two routes pass values of their own; no callback.
        QCOMPARE(args.phoneNumber, route == "/otp_verification" ? std::optional<QString>(QString()) : std::nullopt);
        QCOMPARE(args.forStoreCreation, route == "/location_selection" ? std::optional<bool>(false) : std::nullopt);
        // The pushed map carries st-9 on every route, so nullopt on the others shows that a route
        // does not forward arguments it has no use for.
        QCOMPARE(args.storeId, route == "/suppliers" ? std::optional<QString>(QStringLiteral("st-9")) : std::nullopt);
        QVERIFY(!args.storeName.has_value());
        QVERIFY(!args.onOpenDrawer);
        QVERIFY(!args.onClose);
        QVERIFY(args.extra.isEmpty());
    }

    // The supplier route takes "storeId" only from a map that holds it as a text.
    void theSupplierRouteReadsItsStoreIdArgument_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QString>("storeId");   // empty: none given to the screen
        QTest::newRow("none") << QVariant() << QString();
        QTest::newRow("store id") << QVariant(QVariantMap{{QStringLiteral("storeId"), QStringLiteral("st-4")}})
                                  << QStringLiteral("st-4");
        // The number 4 is not converted to the text "4"; the screen gets no store id, just as when
        // a bare text comes in place of the map.
        QTest::newRow("not a text") << QVariant(QVariantMap{{QStringLiteral("storeId"), 4}}) << QString();
        QTest::newRow("not a map") << QVariant(QStringLiteral("st-4")) << QString();
    }

    void theSupplierRouteReadsItsStoreIdArgument()
    {
        QFETCH(QVariant, arguments);
        QFETCH(QString, storeId);
        MyApp frame;
        (void)frame.navigator()->pushNamed(QStringLiteral("/suppliers"), arguments);
        PlaceholderScreen *page = current(frame);
        QVERIFY(page);
        // An empty text in the row becomes nullopt here, so "none" expects no value at all, while
        // "store id" expects an optional holding st-4.
        QCOMPARE(page->args().storeId, storeId.isEmpty() ? std::nullopt : std::optional<QString>(storeId));
    }

    void everyNameInUseIsRegistered()
    {
        // The catalogue as the application fills it: an unknown name would become an empty page.
        ScreenRegistry &registry = ScreenRegistry::instance();
        // The registry and both sets of openers are emptied first, so the checks below can pass
        // only through what registerAppScreens() fills in.
        registry.clear();
        DrawerService::setOpener({});
        PrintDialogService::setOpeners({});
        registerAppScreens(registry);
        // The services other areas open the menu and the print dialogs through are filled as well.
        QVERIFY(DrawerService::hasOpener());
        QVERIFY(PrintDialogService::hasOpeners());

        // insert() replaces an earlier entry, so a name used in several places is checked once and
        // the failure message gives its last user.
        QMap<QString, QString> used;   // name -> who uses it
        used.insert(ScreenNames::Splash, QStringLiteral("the frame's home"));
        QStringList routes;
        for (const AppRoute &route : appRouteScreens()) {
            used.insert(route.screenName, route.route);
            routes << route.route;
        }
        // The route list is the frame's route table.
        QCOMPARE(routes.size(), 14);
        const QMap<QString, RouteBuilder> table = appRoutes();
        // Compared as sets, because the route list may stand in another order than the map's
        // sorted keys.
        QCOMPARE(QSet<QString>(routes.begin(), routes.end()), QSet<QString>(table.keyBegin(), table.keyEnd()));
        for (const QString &name : StoreOwnerDashboardScreen::screenNames())
            used.insert(name, QStringLiteral("the dashboard"));
        // The menu is built only to be asked for its names; it is not shown.
        StoreMainDrawer menu(QStringLiteral("st-1"), QStringLiteral("Demo Cafe"));
        // Every page entry of the menu, the accounting card, and the store selection it returns to.
        QCOMPARE(menu.screenNames().size(), 23);
        for (const QString &name : menu.screenNames())
            used.insert(name, QStringLiteral("the side menu"));

        for (auto it = used.cbegin(); it != used.cend(); ++it)
            QVERIFY2(registry.contains(it.key()), qPrintable(it.key() + " (used by " + it.value() + ") is not registered"));
        // The check bites: a name nobody registered is not taken for one.
        QVERIFY(!registry.contains(QStringLiteral("ProductScreen")));

        // The registry outlives this test, and the frames of the tests after it take their splash
        // page from it.
        recordEveryScreen();
    }

    void savedKeyboardValuesReachTheHostOnce_data()
    {
        // An invalid QVariant stands for a key that is not stored. A position needs both
        // coordinates: x = 0.2 without y gives none, while 0.0 and 0.0 count as a real position.
        QTest::addColumn<QVariant>("width");
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QVariant>("y");
        QTest::addColumn<double>("expectedWidth");
        QTest::addColumn<bool>("hasPosition");
        QTest::newRow("nothing stored") << QVariant() << QVariant() << QVariant() << 600.0 << false;
        QTest::newRow("width and position") << QVariant(720.0) << QVariant(0.0) << QVariant(0.0) << 720.0 << true;
        QTest::newRow("one coordinate only") << QVariant(500.0) << QVariant(0.2) << QVariant() << 500.0 << false;
    }

    void savedKeyboardValuesReachTheHostOnce()
    {
        QFETCH(QVariant, width);
        QFETCH(QVariant, x);
        QFETCH(QVariant, y);
        QFETCH(double, expectedWidth);
        QFETCH(bool, hasPosition);
        if (width.isValid())
            Preferences::setDouble(OnscreenKeyboardPrefs::kWidthKey, width.toDouble());
        if (x.isValid())
            Preferences::setDouble(OnscreenKeyboardPrefs::kAlignXKey, x.toDouble());
        if (y.isValid())
            Preferences::setDouble(OnscreenKeyboardPrefs::kAlignYKey, y.toDouble());
        MyApp frame;
        // The first frame is built before the values are read.
        QCOMPARE(frame.keyboardHost()->keyboardWidth(), OnscreenKeyboardHost::kDefaultWidth);
        // The stored values arrive through the event loop after the constructor has returned, so
        // these checks poll. In the second row the width moves from the default to 720.
        QTRY_COMPARE(frame.keyboardHost()->keyboardWidth(), expectedWidth);
        QTRY_COMPARE(frame.savedKeyboardPosition().has_value(), hasPosition);
        QTRY_COMPARE(frame.savedKeyboardWidth().has_value(), width.isValid());
    }

    void theKeyboardStaysAboveOverlays()
    {
        MyApp frame;
        frame.resize(1000, 700);
        frame.show();
        auto dialog = frame.overlayHost()->showDialog(new QWidget);
        // Qt stacks sibling widgets in the order of the child list, so being last means lying on
        // top, even after a dialog has been opened.
        QCOMPARE(frame.children().last(), frame.keyboardHost());
        frame.overlayHost()->closeTop();
    }

    // The application shows its window before its start-up steps: an empty frame, without the
    // keyboard, which then gets the keyboard (with the saved width, read meanwhile) and the
    // splash as its home, once.
    void aFrameWhoseHomeComesLater()
    {
        Preferences::setDouble(OnscreenKeyboardPrefs::kWidthKey, 700);
        MyApp frame(nullptr, MyApp::Home::Later);
        frame.resize(1000, 700);
        frame.show();
        QCOMPARE(frame.navigator()->depth(), 0);
        QVERIFY(!frame.keyboardHost());
        // The width is read while there is no keyboard to take it. The frame has to keep it, so
        // that showHome() can build the keyboard at 700 and not at the default width.
        QTRY_VERIFY(frame.savedKeyboardWidth().has_value());

        frame.showHome();
        QCOMPARE(frame.navigator()->depth(), 1);
        QCOMPARE(frame.navigator()->currentPage()->property("screenName").toString(), QStringLiteral("SplashScreen"));
        QVERIFY(frame.keyboardHost());
        QCOMPARE(frame.keyboardHost()->keyboardWidth(), 700.0);
        QCOMPARE(frame.children().last(), frame.keyboardHost());
        // The pointer is kept to show that a second showHome() changes nothing: the depth stays at
        // 1 and the keyboard is the same object, not a new one.
        OnscreenKeyboardHost *keyboard = frame.keyboardHost();
        frame.showHome();
        QCOMPARE(frame.navigator()->depth(), 1);
        QCOMPARE(frame.keyboardHost(), keyboard);
    }
};

DORMEK_TEST_MAIN(TestRoutes)
} // namespace test_routes

#include "test_routes.moc"
