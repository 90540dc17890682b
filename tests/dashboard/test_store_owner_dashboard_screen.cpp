/*
 * Opens the store owner dashboard in a real window and checks its tabs, bottom bar, keyboard
 * shortcuts, assistant layer, side menu, exit prompt and minimum version notice. Qt Test runs
 * init() and cleanup() around each test and each data row, so the tab list, version and screen
 * registry start from the same state. The counter and the assistant are replaced by small widgets
 * that count calls, while other registered names come up as placeholder pages that keep their
 * arguments. A test that wants its own tab list hands it to the remote configuration before
 * open(), then acts through clicks or key() and reads the result from the dashboard.
 */
#include "core/preferences.h"
#include "core/remote_config_service.h"
#include "core/secure_storage.h"
#include "core/version_utils.h"
#include "dashboard/desktop_shortcut_wrapper.h"
#include "dashboard/keyboard_shortcuts_overlay.h"
#include "dashboard/store_main_drawer.h"
#include "dashboard/store_owner_dashboard_screen.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/app_bar.h"
#include "ui/navigation/desktop_action_controller.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/outdated_version_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/translated_text.h"
#include <QAbstractButton>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace test_store_owner_dashboard_screen {

namespace {
// The parsed value is unwrapped without a check, so this is meant for literals known to be valid
// JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// A counter stand-in: installs its hooks on the controller it was given, as the counter does.
class FakeCounter : public QWidget
{
public:
    // The hooks only count, so a test can tell a key that reached the counter once from one that
    // was lost or delivered twice. They are installed only when a controller came in args.extra;
    // otherwise the pointer stays null and both counts stay 0.
    explicit FakeCounter(const ScreenArgs &args) : args(args)
    {
        setObjectName(QStringLiteral("StoreOwnerPOSScreen"));
        searchField = new QLineEdit(this);
        (new QVBoxLayout(this))->addWidget(searchField);
        controller = DesktopActionController::fromArgs(args.extra);
        if (controller) {
            controller->onFocusSearch = [this]() { ++searches; };
            controller->onRefreshProducts = [this]() { ++refreshes; };
        }
    }
    // Kept so that a test can read which store values were handed over and check that the drawer
    // callback was set.
    ScreenArgs args;
    QLineEdit *searchField;
    DesktopActionController *controller = nullptr;
    int searches = 0;
    int refreshes = 0;
};

// An assistant stand-in that counts its stops and its lives.
class FakeAssistant : public QWidget
{
    Q_OBJECT
public:
    explicit FakeAssistant(const ScreenArgs &args) : args(args)
    {
        setObjectName(QStringLiteral("AssistantScreen"));
        ++created;
    }
    // Q_INVOKABLE enters the method in the meta-object, so it can be called by name through a
    // plain QWidget pointer, without knowing this class.
    Q_INVOKABLE void stopAssistant() { ++stops; }
    ScreenArgs args;
    // Static, because the widget is destroyed when the assistant closes and the tests still read
    // the counts afterwards. init() sets both back to 0.
    static inline int created = 0;
    static inline int stops = 0;
};

// Answers a single key, the tab list, and throws for the others, so those settings look unset and
// the code under test has to cope without them. Nothing here waits for a network.
class FakeRemote : public RemoteConfigClient
{
public:
    // Raw JSON text as the remote service would deliver it. It may deliberately have the wrong
    // shape, as in the "not a list of records" row.
    QString tabs;
    QString getString(const QString &key) override
    {
        if (key == QLatin1String("store_owner_bottom_nav_tabs"))
            return tabs;
        throw std::runtime_error("unset");
    }
    bool getBool(const QString &) override { throw std::runtime_error("unset"); }
    qint64 getInt(const QString &) override { throw std::runtime_error("unset"); }
    // Completes at once with false, so awaiting it adds no delay to a test.
    QCoro::Task<bool> fetchAndActivate() override { co_return false; }
    void setConfigSettings(std::chrono::seconds, std::chrono::seconds) override {}
    QString lastFetchStatus() const override { return QStringLiteral("success"); }
    QDateTime lastFetchTime() const override { return {}; }
};

// Keeps the order of the tabs, so comparing the result checks the sequence as well as the members.
QStringList ids(const QList<Json> &tabs)
{
    QStringList out;
    for (const Json &tab : tabs)
        out << jsonString(tab, "id");
    return out;
}
} // namespace

// The window, navigator and overlay host come from the privately inherited fixture. The fake
// remote is a member and is handed out by address, which is why cleanup() unregisters it after
// every test.
class TestStoreOwnerDashboardScreen : public QObject, private ScreenFixture
{
    Q_OBJECT
    FakeRemote remote;

    // Returns straight after the push, without waiting for the focus to settle. A test that sends
    // keys first waits until the shortcut wrapper has the focus.
    StoreOwnerDashboardScreen *open()
    {
        auto *dashboard = new StoreOwnerDashboardScreen(QStringLiteral("st-1"), QStringLiteral("Demo Cafe"));
        (void)navigator->push(dashboard);
        // QApplication::focusWidget() reports a widget only while its window is active, and key()
        // depends on that.
        window->activateWindow();
        return dashboard;
    }

    // Uses dynamic_cast because FakeCounter has no Q_OBJECT, which qobject_cast needs. The result
    // is null when the first tab is some other screen.
    static FakeCounter *counterOf(StoreOwnerDashboardScreen *dashboard)
    {
        return dynamic_cast<FakeCounter *>(dashboard->tabScreen(0));
    }

    // Sends the key to whatever holds the focus instead of to the shortcut wrapper, so each call
    // also checks that the focus lies inside the dashboard. A failing QVERIFY leaves only this
    // helper: the failure is recorded, but the calling test goes on with its next line.
    static void key(StoreOwnerDashboardScreen *dashboard, int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target && dashboard->isAncestorOf(target));
        QTest::keyClick(target, Qt::Key(k), modifiers);
    }

    // Call it before open(), since the dashboard takes its tab list while opening. The fake is
    // passed in because a static function cannot reach the member of the same name.
    static void useRemoteTabs(FakeRemote &remote, const char *tabs)
    {
        remote.tabs = QString::fromUtf8(tabs);
        FirebaseRemoteConfigService::setClientForTests(&remote, true);
    }

private Q_SLOTS:
    // Runs once, before the first test, so that no test reads or writes the real settings or
    // credentials of the machine.
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // Runs before every test function and every data row, so one row cannot see the preferences,
    // tab list or counters of another.
    void init()
    {
        Preferences::useInMemoryStore();
        // With no client set the built-in tab list applies; rows with an empty remoteTabs column
        // rely on this.
        FirebaseRemoteConfigService::setClientForTests(nullptr, false);
        // Equal to the minimum the notice tests expect, so the outdated version dialog stays away
        // and cannot cover the dashboard in the other tests.
        VersionUtils::setCurrentAppVersionForTests(QStringLiteral("1.0.0"));
        FakeAssistant::created = 0;
        FakeAssistant::stops = 0;
        auto &registry = ScreenRegistry::instance();
        // The registry is one object for the whole process, so entries from an earlier test would
        // otherwise remain. Only two screens are registered below; orders, purchases and receipts
        // come up as PlaceholderScreen.
        registry.clear();
        registry.registerScreen(QStringLiteral("StoreOwnerPOSScreen"), QStringLiteral("POS"),
                                [](const ScreenArgs &args) { return new FakeCounter(args); });
        registry.registerScreen(QStringLiteral("AssistantScreen"), QStringLiteral("Assistant"),
                                [](const ScreenArgs &args) { return new FakeAssistant(args); });
        openWindow(QSize(1200, 800));
        window->show();
        // Waits for activation and not just for the window to appear, because the keyboard tests
        // need a focused widget.
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    // Runs after a failed test as well, so the fake client and the version override do not leak
    // into the next one. Passing nullopt removes the override instead of setting an empty version.
    void cleanup()
    {
        closeWindow();
        FirebaseRemoteConfigService::setClientForTests(nullptr, false);
        VersionUtils::setCurrentAppVersionForTests(std::nullopt);
    }

    // Each row pairs the remote text with the ids expected in order. In the second row the input
    // is orders, assistant, pos, assistant: both assistant entries are taken out and one is put at
    // the end, giving orders, pos, assistant.
    void tabList_data()
    {
        QTest::addColumn<QString>("remoteTabs");   // empty: no remote settings
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("defaults") << "" << QStringList{"pos", "orders", "purchases", "receipts", "assistant"};
        QTest::newRow("assistant in the middle")
            << R"([{"id":"orders","label":"Orders","icon":"receipt_long_outlined","activeIcon":"receipt_long"},
                   {"id":"assistant","label":"Helper","icon":"x","activeIcon":"y"},
                   {"id":"pos","label":"POS","icon":"point_of_sale_outlined","activeIcon":"point_of_sale"},
                   {"id":"assistant","label":"Again","icon":"x","activeIcon":"y"}])"
            << QStringList{"orders", "pos", "assistant"};
        // A single object is not a list, so the whole value is ignored and the built-in list is
        // used, although the object does name a known tab.
        QTest::newRow("not a list of records")
            << R"({"id":"pos"})" << QStringList{"pos", "orders", "purchases", "receipts", "assistant"};
        // An unknown id is kept in the list instead of being dropped, and the assistant is still
        // added after it.
        QTest::newRow("unknown id") << R"([{"id":"reports","label":"Reports","icon":"insights"}])"
                                    << QStringList{"reports", "assistant"};
    }

    void tabList()
    {
        QFETCH(QString, remoteTabs);
        QFETCH(QStringList, ids);
        if (!remoteTabs.isEmpty())
            useRemoteTabs(remote, remoteTabs.toUtf8().constData());
        // The function needs its namespace here because the fetched column of the same name hides
        // it. The list is checked before a dashboard exists, then again on the open dashboard, to
        // show that both agree.
        QCOMPARE(test_store_owner_dashboard_screen::ids(StoreOwnerDashboardScreen::loadTabs()), ids);

        auto *dashboard = open();
        QCOMPARE(test_store_owner_dashboard_screen::ids(dashboard->tabs()), ids);
        // The closing entry is compared whole: a remote list that calls the assistant "Helper"
        // with other icons still ends with the standard label and icons.
        QCOMPARE(dashboard->tabs().last(), J(R"({"id":"assistant","label":"Assistant","icon":"assistant","activeIcon":"assistant_active"})"));
        // One bar item per tab, in order, each with its label.
        const auto items = dashboard->findChildren<QAbstractButton *>(QRegularExpression("^bottomNavItem_"));
        // An equal count rules out extra bar items and also keeps the index in the loop below
        // within range.
        QCOMPARE(items.size(), ids.size());
        for (int i = 0; i < ids.size(); ++i) {
            QCOMPARE(items[i]->objectName(), "bottomNavItem_" + ids[i]);
            QCOMPARE(items[i]->text(), jsonString(dashboard->tabs()[i], "label"));
        }
        // An id outside the tab table stands as an empty tab screen.
        if (ids.first() == "reports")
            QCOMPARE(dashboard->tabScreen(0)->objectName(), QStringLiteral("emptyTab"));
        // The last tab is the assistant, whose slot stays empty because the real assistant is
        // created over the frame when it is shown. With the default list this is index 4 of 5.
        QCOMPARE(dashboard->tabScreen(ids.size() - 1)->objectName(), QStringLiteral("emptyTab"));
    }

    // Reads the tab screens right after opening, without visiting any of them, so they must exist
    // before they are first selected.
    void tabScreensBuiltAtOnceWithTheirValues()
    {
        auto *dashboard = open();
        QVERIFY(dashboard->isVisible());
        auto *counter = counterOf(dashboard);
        QVERIFY(counter);
        // The "unset" fallback turns an absent value into a readable mismatch instead of an
        // exception.
        QCOMPARE(counter->args.storeId.value_or("unset"), QStringLiteral("st-1"));
        QCOMPARE(counter->args.storeName.value_or("unset"), QStringLiteral("Demo Cafe"));
        QVERIFY(counter->args.onOpenDrawer);
        // Both sides must hold the same object: the shortcuts call the hooks on the dashboard's
        // controller, and the counter installs its own there.
        QCOMPARE(counter->controller, dashboard->actionController());

        // The flag tells whether the screen is given the store name. Orders gets the id alone,
        // while purchases and receipts get both.
        const QList<QPair<QString, bool>> others{{"OrdersListScreen", false}, {"PurchaseScreen", true},
                                                 {"ReceiptsScreen", true}};
        // Index 0 is the counter checked above, so entry i belongs to tab i + 1.
        for (int i = 0; i < others.size(); ++i) {
            auto *screen = qobject_cast<PlaceholderScreen *>(dashboard->tabScreen(i + 1));
            QVERIFY(screen);
            QCOMPARE(screen->screenName(), others[i].first);
            QCOMPARE(screen->args().storeId.value_or("unset"), QStringLiteral("st-1"));
            QCOMPARE(screen->args().storeName.has_value(), others[i].second);
            QVERIFY(screen->args().onOpenDrawer);
        }
        // The menu opener of a tab opens the dashboard's side menu.
        QVERIFY(!dashboard->drawer());
        // The side menu does not exist until it is first opened, hence the null check before the
        // callback and the non-null check after it.
        auto *orders = qobject_cast<PlaceholderScreen *>(dashboard->tabScreen(1));
        orders->args().onOpenDrawer();
        QVERIFY(dashboard->drawer());
        QCOMPARE(dashboard->drawer()->storeId(), QStringLiteral("st-1"));
        QCOMPARE(dashboard->drawer()->storeName(), QStringLiteral("Demo Cafe"));
    }

    void bottomBarAndAssistant()
    {
        auto *dashboard = open();
        // Looks the item up at every use, so no button pointer is kept across the changes the
        // clicks cause.
        auto item = [dashboard](const char *id) {
            return dashboard->findChild<QAbstractButton *>(QStringLiteral("bottomNavItem_") + QLatin1String(id));
        };
        QTest::mouseClick(item("purchases"), Qt::LeftButton);
        // In the default list pos is 0, orders 1 and purchases 2.
        QCOMPARE(dashboard->currentIndex(), 2);
        QVERIFY(dashboard->tabScreen(2)->isVisible());
        QVERIFY(item("purchases")->property("selected").toBool());

        // The assistant covers the frame; the selected tab stays.
        QTest::mouseClick(item("assistant"), Qt::LeftButton);
        QVERIFY(dashboard->isAssistantShown());
        QCOMPARE(dashboard->currentIndex(), 2);
        auto *assistant = qobject_cast<FakeAssistant *>(dashboard->assistantScreen());
        QVERIFY(assistant);
        QVERIFY(assistant->isVisible());
        // The assistant must fill the frame exactly. Its geometry is in its parent's coordinates
        // and the frame's rect starts at 0,0, so the two match only if it lies directly at the
        // frame's corner and has its full size.
        QCOMPARE(assistant->geometry(), dashboard->findChild<QWidget *>(QStringLiteral("dashboardFrame"))->rect());
        QCOMPARE(assistant->args.storeId.value_or("unset"), QStringLiteral("st-1"));

        // Its own Exit hides and stops it; the previous tab shows again.
        QPointer<FakeAssistant> guard(assistant);
        // Calls the callback the dashboard handed over, as the assistant's own Exit control would.
        assistant->args.onClose();
        QVERIFY(!dashboard->isAssistantShown());
        QCOMPARE(FakeAssistant::stops, 1);
        // The guard turns null once the widget is destroyed. Hiding and stopping are checked at
        // once, but the deletion may wait for the event loop, so this check is retried.
        QTRY_VERIFY(!guard);
        QVERIFY(dashboard->tabScreen(2)->isVisible());

        // Each showing creates it anew.
        QTest::mouseClick(item("assistant"), Qt::LeftButton);
        // Exactly two for two showings also proves that opening the dashboard did not create an
        // assistant in advance.
        QCOMPARE(FakeAssistant::created, 2);
    }

    void aMouseAloneFindsTheWayBack()
    {
        // Nothing built: every tab, page and the assistant are stand-ins.
        ScreenRegistry::instance().clear();
        auto *dashboard = open();
        auto item = [dashboard](const char *id) {
            return dashboard->findChild<QAbstractButton *>(QStringLiteral("bottomNavItem_") + QLatin1String(id));
        };
        // Gives null both when the screen is not a placeholder and when its bar has no such
        // button, so the negative checks below rely on the positive ones to show that the screen
        // is of the right kind.
        auto control = [](QWidget *screen, const char *name) {
            auto *page = qobject_cast<PlaceholderScreen *>(screen);
            return page ? page->appBar()->findChild<QToolButton *>(QLatin1String(name)) : nullptr;
        };
        QTest::mouseClick(item("orders"), Qt::LeftButton);
        QWidget *orders = dashboard->tabScreen(1);
        // A tab has no page of its own to leave: it opens the menu instead.
        QVERIFY(!control(orders, "backButton"));
        QVERIFY(control(orders, "menuButton")->isVisible());
        QTest::mouseClick(control(orders, "menuButton"), Qt::LeftButton);
        QVERIFY(dashboard->drawer() && dashboard->drawer()->isVisible());
        QPushButton *products = nullptr;
        // Rows are found by their "menuRow" property, so the test does not depend on how a row's
        // caption is drawn.
        for (auto *button : dashboard->drawer()->findChildren<QPushButton *>()) {
            if (button->property("menuRow").toString() == "Products")
                products = button;
        }
        QTest::mouseClick(products, Qt::LeftButton);
        // The dashboard plus the pushed page make two; going back must leave the same dashboard
        // with its Orders tab still in view.
        QCOMPARE(navigator->depth(), 2);
        QTest::mouseClick(control(navigator->currentPage(), "backButton"), Qt::LeftButton);
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->currentPage(), dashboard);
        QVERIFY(orders->isVisible());

        // The assistant covers the bottom bar; its cross closes it.
        QTest::mouseClick(item("assistant"), Qt::LeftButton);
        QVERIFY(dashboard->isAssistantShown());
        QToolButton *close = control(dashboard->assistantScreen(), "closeButton");
        QVERIFY(close && close->isVisible());
        // The assistant is a layer in the dashboard and not a page of the navigator, so there is
        // nothing to go back from, only something to close.
        QVERIFY(!control(dashboard->assistantScreen(), "backButton"));
        QTest::mouseClick(close, Qt::LeftButton);
        QVERIFY(!dashboard->isAssistantShown());
        // Orders was still selected under the assistant, so reaching index 0 shows that the bottom
        // bar takes clicks again.
        QTest::mouseClick(item("pos"), Qt::LeftButton);
        QCOMPARE(dashboard->currentIndex(), 0);
    }

    // The digit counts from 1 and the index from 0, so Ctrl+4 on the default list gives receipts
    // at 3. Where the assistant opens, the index column stays 0, because the selected tab must not
    // change. With three tabs the added assistant is the fourth entry; with one tab there are two
    // entries, and Ctrl+3 finds nothing.
    void switchingTabsByShortcut_data()
    {
        QTest::addColumn<QString>("remoteTabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("assistant");
        QTest::newRow("default, Ctrl+2") << "" << int(Qt::Key_2) << 1 << false;
        QTest::newRow("default, Ctrl+4 receipts") << "" << int(Qt::Key_4) << 3 << false;
        QTest::newRow("default, Ctrl+5 assistant") << "" << int(Qt::Key_5) << 0 << true;
        const char *three = R"([{"id":"pos","label":"POS"},{"id":"orders","label":"Orders"},{"id":"receipts","label":"Receipts"}])";
        QTest::newRow("three tabs, Ctrl+4 assistant") << three << int(Qt::Key_4) << 0 << true;
        QTest::newRow("three tabs, Ctrl+3") << three << int(Qt::Key_3) << 2 << false;
        const char *one = R"([{"id":"orders","label":"Orders"}])";
        QTest::newRow("one tab, Ctrl+3 nothing") << one << int(Qt::Key_3) << 0 << false;
    }

    void switchingTabsByShortcut()
    {
        QFETCH(QString, remoteTabs);
        QFETCH(int, key);
        QFETCH(int, index);
        QFETCH(bool, assistant);
        if (!remoteTabs.isEmpty())
            useRemoteTabs(remote, remoteTabs.toUtf8().constData());
        auto *dashboard = open();
        QTRY_VERIFY(dashboard->shortcutWrapper()->hasFocus());
        // The this-> is needed because the fetched column named key hides the helper.
        this->key(dashboard, key, Qt::ControlModifier);
        QCOMPARE(dashboard->currentIndex(), index);
        QCOMPARE(dashboard->isAssistantShown(), assistant);
    }

    void searchAndRefreshReachTheCounter()
    {
        auto *dashboard = open();
        auto *counter = counterOf(dashboard);
        QTRY_VERIFY(dashboard->shortcutWrapper()->hasFocus());
        // Moves to purchases and puts the assistant on top, so that Ctrl+S has two things to undo
        // before the search can be reached.
        this->key(dashboard, Qt::Key_3, Qt::ControlModifier);
        this->key(dashboard, Qt::Key_5, Qt::ControlModifier);
        QVERIFY(dashboard->isAssistantShown());
        // Ctrl+S: the counter's tab, the assistant hidden, the counter's search.
        this->key(dashboard, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dashboard->currentIndex(), 0);
        QVERIFY(!dashboard->isAssistantShown());
        QCOMPARE(counter->searches, 1);
        // Typed inside the counter's own search field, it still reaches the shortcut layer.
        counter->searchField->setFocus();
        // Sent to the field itself, because a line edit handles some key combinations on its own
        // and could swallow them before the shortcut layer sees them.
        QTest::keyClick(counter->searchField, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(counter->searches, 2);
        QTest::keyClick(counter->searchField, Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(counter->searchField, Qt::Key_F5);
        // One refresh for Ctrl+R and one for F5. The empty field checked next shows that none of
        // these keys was also taken as typed text.
        QCOMPARE(counter->refreshes, 2);
        QVERIFY(counter->searchField->text().isEmpty());
        // The counter hands the focus back through the controller.
        counter->controller->refocus();
        QVERIFY(dashboard->shortcutWrapper()->hasFocus());
    }

    void withoutACounterSearchDoesNothing()
    {
        // Without a "pos" entry no counter is built, so nobody installs hooks on the controller
        // and both stay empty.
        useRemoteTabs(remote, R"([{"id":"orders","label":"Orders"},{"id":"purchases","label":"Purchases"}])");
        auto *dashboard = open();
        QTRY_VERIFY(dashboard->shortcutWrapper()->hasFocus());
        this->key(dashboard, Qt::Key_2, Qt::ControlModifier);
        this->key(dashboard, Qt::Key_S, Qt::ControlModifier);
        this->key(dashboard, Qt::Key_F5);
        // Ctrl+2 selected purchases at 1. Staying there shows that Ctrl+S does not jump to the
        // first tab when that tab is not the counter.
        QCOMPARE(dashboard->currentIndex(), 1);
        QVERIFY(!dashboard->actionController()->onFocusSearch);
        QVERIFY(!dashboard->actionController()->onRefreshProducts);
    }

    // Escape closes one layer at a time, the topmost first: the help panel, then the assistant,
    // then nothing. The stop count separates the steps, staying 0 after the first press and
    // becoming 1 after the second.
    void escapeOrderAndHelpPanel()
    {
        auto *dashboard = open();
        QTRY_VERIFY(dashboard->shortcutWrapper()->hasFocus());
        this->key(dashboard, Qt::Key_5, Qt::ControlModifier);
        this->key(dashboard, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(dashboard->isShortcutsOverlayShown());
        QVERIFY(dashboard->isAssistantShown());
        // The help panel lies over the assistant.
        auto *frame = dashboard->findChild<QWidget *>(QStringLiteral("dashboardFrame"));
        // The point is 5 pixels below the top edge, beside the panel's box, so the child found
        // there is the covering layer itself and not one of its labels.
        QCOMPARE(frame->childAt(frame->width() / 2, 5), dashboard->shortcutsOverlay());

        this->key(dashboard, Qt::Key_Escape);
        QVERIFY(!dashboard->isShortcutsOverlayShown());
        QVERIFY(dashboard->isAssistantShown());
        QCOMPARE(FakeAssistant::stops, 0);
        this->key(dashboard, Qt::Key_Escape);
        QVERIFY(!dashboard->isAssistantShown());
        QCOMPARE(FakeAssistant::stops, 1);
        // Nothing left to close.
        this->key(dashboard, Qt::Key_Escape);
        // Still 1: a further Escape must not stop an assistant that is already gone.
        QCOMPARE(FakeAssistant::stops, 1);

        // Ctrl+/ toggles, and the panel's own close and a click beside it hide it.
        this->key(dashboard, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(dashboard->isShortcutsOverlayShown());
        this->key(dashboard, Qt::Key_Slash, Qt::ControlModifier);
        QVERIFY(!dashboard->isShortcutsOverlayShown());
        this->key(dashboard, Qt::Key_Slash, Qt::ControlModifier);
        QTest::mouseClick(dashboard->shortcutsOverlay(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!dashboard->isShortcutsOverlayShown());
        // Shortcuts keep working afterwards.
        this->key(dashboard, Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(dashboard->currentIndex(), 1);
    }

    // The counter's customer sheet opens by itself, maybe while nothing holds the focus: once it
    // closes through "Continue as Guest" the shortcuts answer, every time.
    void shortcutsAnswerAfterTheCounterSheetCloses()
    {
        auto *dashboard = open();
        QTRY_VERIFY(dashboard->shortcutWrapper()->hasFocus());
        // Repeated because each round starts from a state with no focus at all and must end with
        // working shortcuts, however often the sheet has been shown.
        for (int round = 0; round < 10; ++round) {
            if (QWidget *focused = QApplication::focusWidget())
                focused->clearFocus();
            auto *sheet = new QWidget;
            auto *guest = new QPushButton(QStringLiteral("Continue as Guest"), sheet);
            (new QVBoxLayout(sheet))->addWidget(guest);
            // The button is also the context object, so the connection disappears with the sheet
            // it closes.
            QObject::connect(guest, &QPushButton::clicked, guest, [guest]() { OverlayHost::close(guest); });
            auto shown = OverlayHost::of(dashboard)->showBottomSheet(sheet);
            QTest::mouseClick(guest, Qt::LeftButton);
            // There is no wait between the click and the key. key() fails unless a widget inside
            // the dashboard already has the focus, so the focus must return as part of closing the
            // sheet.
            this->key(dashboard, Qt::Key_Slash, Qt::ControlModifier);
            QVERIFY(dashboard->isShortcutsOverlayShown());
            this->key(dashboard, Qt::Key_Slash, Qt::ControlModifier);
            QVERIFY(!dashboard->isShortcutsOverlayShown());
        }
        this->key(dashboard, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(dashboard->drawer() && dashboard->drawer()->isVisible());
    }

    void sideMenuSwitchesTabs()
    {
        // The assistant is added after the two tabs, so it holds index 2 here.
        useRemoteTabs(remote, R"([{"id":"pos","label":"POS"},{"id":"orders","label":"Orders"}])");
        auto *dashboard = open();
        QTRY_VERIFY(dashboard->shortcutWrapper()->hasFocus());
        // The assistant must be showing before the menu opens, as the stacking check below looks
        // for it on top.
        this->key(dashboard, Qt::Key_5, Qt::ControlModifier);
        this->key(dashboard, Qt::Key_M, Qt::ControlModifier);
        StoreMainDrawer *drawer = dashboard->drawer();
        QVERIFY(drawer);
        // The menu opens in the frame, under the assistant.
        auto *frame = dashboard->findChild<QWidget *>(QStringLiteral("dashboardFrame"));
        // childAt returns the deepest widget at the point, which may be the assistant or something
        // inside it, so both count. The point is near the top left corner, over the area of the
        // open menu.
        QVERIFY(dashboard->assistantScreen()->isAncestorOf(frame->childAt(20, 20))
                || frame->childAt(20, 20) == dashboard->assistantScreen());
        QVERIFY(dashboard->selectTabById(QStringLiteral("orders")));
        QCOMPARE(dashboard->currentIndex(), 1);
        QVERIFY(!dashboard->isAssistantShown());
        // An id that is not in the list returns false and leaves the selection as it was, which
        // lets a caller fall back to pushing a page.
        QVERIFY(!dashboard->selectTabById(QStringLiteral("purchases")));
        QCOMPARE(dashboard->currentIndex(), 1);
        // Selecting the assistant by id only moves to its empty tab slot; it does not open the
        // assistant over the frame as the bar item or the shortcut does.
        QVERIFY(dashboard->selectTabById(QStringLiteral("assistant")));
        QVERIFY(!dashboard->isAssistantShown());
        QCOMPARE(dashboard->currentIndex(), 2);

        // Through the menu: "Orders" switches the tab, "Purchases" (no such tab) pushes a page.
        dashboard->selectTabById(QStringLiteral("pos"));
        dashboard->openDrawer();
        drawer = dashboard->drawer();
        QVERIFY(drawer->isVisible());
        for (auto *button : drawer->findChildren<QPushButton *>()) {
            if (button->property("menuRow").toString() == "Orders")
                QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(dashboard->currentIndex(), 1);
        // Depth 1 shows that the existing tab was used and no second orders page was pushed.
        QCOMPARE(navigator->depth(), 1);
        dashboard->openDrawer();
        for (auto *button : dashboard->drawer()->findChildren<QPushButton *>()) {
            // click() works wherever the row stands, so it need not be scrolled into view.
            if (button->property("menuRow").toString() == "Purchases")
                button->click();
        }
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(qobject_cast<PlaceholderScreen *>(navigator->currentPage())->screenName(),
                 QStringLiteral("PurchaseScreen"));
    }

    // Dismissing the prompt without an answer must count as NO.
    void exitPrompt_data()
    {
        QTest::addColumn<QString>("answer");   // a button's name, or "outside"
        QTest::addColumn<bool>("leaves");
        QTest::newRow("YES") << "exitYesButton" << true;
        QTest::newRow("NO") << "exitNoButton" << false;
        QTest::newRow("dismissed") << "outside" << false;
    }

    void exitPrompt()
    {
        QFETCH(QString, answer);
        QFETCH(bool, leaves);
        (void)navigator->push(new PlaceholderScreen(QStringLiteral("StoreSelectionScreen"), QStringLiteral("Select"), {}));
        // A page was pushed underneath first, so that leaving has somewhere to go: YES takes the
        // depth from 2 to 1.
        auto *dashboard = open();
        Outcome<bool> popped;
        // The lambda is a coroutine, so the pointers come in as parameters, which are copied into
        // the coroutine's own frame; captures would stay in the lambda object. The value is stored
        // before finished is set, so whoever sees finished can read it.
        auto pop = [](Navigator *nav, Outcome<bool> *out) -> QCoro::Task<> {
            out->value = co_await nav->maybePop();
            out->finished = true;
        };
        // Started without being awaited, because the pop does not complete until the dialog is
        // answered, and the answer is given further down in this same function.
        spawn(pop(navigator, &popped));
        QTRY_COMPARE(host->modalCount(), 1);
        QWidget *dialog = host->topModalContent();
        QCOMPARE(dialog->objectName(), QStringLiteral("exitAppDialog"));
        QStringList texts;
        for (auto *text : dialog->findChildren<TranslatedText *>())
            texts << text->translatedText();
        QCOMPARE(texts, (QStringList{"Exit App", "Are you sure you want to close the app?"}));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("exitNoButton"))->text(), QStringLiteral("NO"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("exitYesButton"))->text(), QStringLiteral("YES"));
        if (answer == "outside")
            host->closeTop();
        else
            QTest::mouseClick(dialog->findChild<QPushButton *>(answer), Qt::LeftButton);
        QTRY_VERIFY(popped.finished);
        QCOMPARE(*popped.value, leaves);
        QCOMPARE(navigator->depth(), leaves ? 1 : 2);
        if (!leaves)
            QCOMPARE(navigator->currentPage(), dashboard);
    }

    void closingTheWindowAsksFirst()
    {
        auto *dashboard = open();
        QVERIFY(dashboard->isVisible());
        // A new close event counts as accepted, so finding it not accepted shows that the window's
        // handler turned it down.
        QCloseEvent refused;
        QApplication::sendEvent(window, &refused);
        QVERIFY(!refused.isAccepted());
        QTRY_COMPARE(host->modalCount(), 1);
        // A second close request while asking opens no second prompt.
        QCloseEvent again;
        QApplication::sendEvent(window, &again);
        QCOMPARE(host->modalCount(), 1);
        QTest::mouseClick(host->topModalContent()->findChild<QPushButton *>(QStringLiteral("exitNoButton")),
                          Qt::LeftButton);
        QTRY_COMPARE(host->modalCount(), 0);
        // "No" leaves the window open, now and a moment later.
        spinEventLoop(20);
        QVERIFY(window->isVisible());
        // Asking again after a "No" must open a new prompt; the earlier refusal is not remembered.
        QApplication::sendEvent(window, &again);
        QTRY_COMPARE(host->modalCount(), 1);
        QTest::mouseClick(host->topModalContent()->findChild<QPushButton *>(QStringLiteral("exitYesButton")),
                          Qt::LeftButton);
        // Retried because the window closes only after the answer has travelled back from the
        // dialog.
        QTRY_VERIFY(!window->isVisible());
    }

    void minimumVersionNotice_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("below the minimum") << "0.9.5" << true;
        QTest::newRow("at the minimum") << "1.0.0" << false;
        QTest::newRow("above") << "1.2.0" << false;
    }

    // The version is set before open(), replacing the one from init(). No remote client is set, so
    // the required 1.0.0 is the minimum that applies without remote settings: 0.9.5 is below it,
    // while 1.0.0 itself is enough.
    void minimumVersionNotice()
    {
        QFETCH(QString, installed);
        QFETCH(bool, shown);
        VersionUtils::setCurrentAppVersionForTests(installed);
        open();
        if (shown) {
            QTRY_COMPARE(host->modalCount(), 1);
            auto *notice = qobject_cast<OutdatedVersionDialog *>(host->topModalContent());
            QVERIFY(notice);
            QCOMPARE(notice->currentVersion(), installed);
            QCOMPARE(notice->requiredVersion(), QStringLiteral("1.0.0"));
        } else {
            // No notice opens, now or a moment later.
            spinEventLoop(50);
            QCOMPARE(host->modalCount(), 0);
        }
    }
};

// The Q_OBJECT classes above are defined in a .cpp file, so the moc file included at the end is
// needed to supply their meta-objects.
DORMEK_TEST_MAIN(TestStoreOwnerDashboardScreen)
} // namespace test_store_owner_dashboard_screen

#include "test_store_owner_dashboard_screen.moc"
