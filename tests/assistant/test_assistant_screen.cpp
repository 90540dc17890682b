/*
 * Drives the whole assistant screen against a fake microphone platform and a fake web view, from
 * the permission check through page load, failure and retry to the stop and the release of the
 * view. init() installs the fakes before a screen is opened, and the tests then set fields on them
 * to choose an outcome and emit their signals to play the page's part. Progress is judged by the
 * widgets, the fake's record of loads, reloads and scripts, and the captured log lines, whose
 * order is part of what is checked. Start and stop finish later than the call that begins them, so
 * the tests wait for results, and cleanup() waits until every fake view is gone.
 */
#include "assistant/assistant_screen.h"
#include "assistant/css_loader.h"
#include "core/preferences.h"
#include "core/remote_config_service.h"
#include "core/secure_storage.h"
#include "core/version_utils.h"
#include "dashboard/store_owner_dashboard_screen.h"
#include "platform/microphone_permission.h"
#include "platform/web_view.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/overlays/alert_dialog.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace test_assistant_screen {

namespace {
// The & makes the token look different in the address (%26) and in plain text. SECRET holds no
// character that needs escaping, so a search for it finds the token in either form.
const QString kToken = QStringLiteral("tok-SECRET&9");
const QString kStart = QStringLiteral("🛑 Assistant: Stopping assistant...");
const QString kStopped = QStringLiteral("✅ Assistant: Stopped");

QStringList lines(const LogCapture &log) { return log.linesOf(QStringLiteral("Assistant")); }
} // namespace

class TestAssistantScreen : public QObject, private ScreenFixture
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    std::shared_ptr<FakeMicrophonePlatform> microphone;
    // Shared with the view factory, so a test can change the outcome after the factory is
    // installed. Holding a string makes creation fail with that text, even an empty one; holding
    // nothing lets it succeed.
    std::shared_ptr<std::optional<QString>> creationFailure;
    int closes = 0;

    // The window becomes the parent and so owns the screen. The view may not exist yet on return,
    // so callers wait for fakeOf() before they use it.
    AssistantScreen *open(const QString &storeId = QStringLiteral("st-1"))
    {
        auto *screen = new AssistantScreen(storeId, [this]() { ++closes; }, window);
        screen->setGeometry(window->rect());
        screen->show();
        return screen;
    }

    // Gives null while the screen has no view, which lets the tests use it as the condition to
    // wait on.
    static FakeWebViewController *fakeOf(AssistantScreen *screen)
    {
        return qobject_cast<FakeWebViewController *>(screen->webViewController());
    }

    static QAbstractButton *button(QWidget *screen, const char *name)
    {
        return screen->findChild<QAbstractButton *>(QLatin1String(name));
    }

private Q_SLOTS:
    // The backend is started once and reset before each test. If it does not start, Qt Test runs
    // none of the tests.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    // Runs before each data row as well as each test. The address, microphone and view factory
    // must be in place before a screen opens, because the screen starts its page without further
    // prompting.
    void init()
    {
        resetForNextTest(*backend);
        qputenv("DORMEK_ASSISTANT_URL", "https://assistant.example");
        microphone = std::make_shared<FakeMicrophonePlatform>();
        microphone->current = MicrophoneStatus::granted;
        MicrophonePermission::setPlatform(microphone);
        creationFailure = std::make_shared<std::optional<QString>>();
        WebView::setFactory(fakeWebViewFactory(creationFailure));
        // Forgets the fakes of earlier tests, so cleanup() and the checks on this list see only
        // those made from here on.
        FakeWebViewController::made().clear();
        closes = 0;
        openWindow(QSize(1000, 700));
        showWindow();
    }

    // Closing the window comes first, since an open screen would keep its view alive. A view can
    // outlive its screen while it is being stopped, hence the wait instead of a plain check.
    void cleanup()
    {
        closeWindow();
        QTRY_VERIFY(std::none_of(FakeWebViewController::made().begin(), FakeWebViewController::made().end(),
                                 [](const auto &fake) { return !fake.isNull(); }));
        qunsetenv("DORMEK_ASSISTANT_URL");
    }

    // "status" is what the first check reports and "afterRequest" what the user's answer leads to.
    // Both travel as int and are cast back in the test.
    void permissionRoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<bool>("serviceFails");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("dialog");
        using S = MicrophoneStatus;
        QTest::newRow("granted") << int(S::granted) << int(S::granted) << false
                                 << QStringList{"🎤 Assistant: Microphone permission status: PermissionStatus.granted",
                                                "✅ Assistant: Microphone permission already granted, starting WebView"}
                                 << false;
        QTest::newRow("asked and granted")
            << int(S::denied) << int(S::granted) << false
            << QStringList{"🎤 Assistant: Microphone permission status: PermissionStatus.denied",
                           "🎤 Assistant: Requesting microphone permission...",
                           "🎤 Assistant: Permission result: PermissionStatus.granted",
                           "✅ Assistant: Permission granted, starting WebView"}
            << false;
        QTest::newRow("denied") << int(S::denied) << int(S::denied) << false
                                << QStringList{"🎤 Assistant: Microphone permission status: PermissionStatus.denied",
                                               "🎤 Assistant: Requesting microphone permission...",
                                               "🎤 Assistant: Permission result: PermissionStatus.denied"}
                                << false;
        // Only a permanent denial brings up the dialog, as the settings are then the way left to
        // grant access. The plain denial above goes on without one.
        QTest::newRow("permanently denied")
            << int(S::denied) << int(S::permanentlyDenied) << false
            << QStringList{"🎤 Assistant: Microphone permission status: PermissionStatus.denied",
                           "🎤 Assistant: Requesting microphone permission...",
                           "🎤 Assistant: Permission result: PermissionStatus.permanentlyDenied"}
            << true;
        // The failure comes at the status check, so no status line is logged and the request is
        // not reached. The granted value in this row plays no part.
        QTest::newRow("service fails") << int(S::denied) << int(S::granted) << true
                                       << QStringList{"❌ Assistant: Error checking permissions: microphone service failed"}
                                       << false;
    }

    void permissionRoads()
    {
        QFETCH(int, status);
        QFETCH(int, afterRequest);
        QFETCH(bool, serviceFails);
        QFETCH(QStringList, expected);
        QFETCH(bool, dialog);
        microphone->current = MicrophoneStatus(status);
        microphone->afterRequest = MicrophoneStatus(afterRequest);
        microphone->failStatus = serviceFails;
        LogCapture log({QStringLiteral("Assistant")});
        auto *screen = open();
        // In every case the page starts.
        QTRY_VERIFY(fakeOf(screen));
        QCOMPARE(lines(log).mid(0, expected.size()), expected);
        // value() gives an empty string when the log is too short, so a missing line fails the
        // comparison instead of tripping an index assertion.
        QCOMPARE(lines(log).value(expected.size()), QStringLiteral("🤖 Assistant: Initializing WebView"));
        QCOMPARE(fakeOf(screen)->loads.size(), 1);

        // Searched for from the window and not from the screen, so the check does not depend on
        // which of them is the dialog's parent.
        auto *shown = window->findChild<AlertDialog *>(QStringLiteral("microphonePermissionDialog"));
        QCOMPARE(shown != nullptr, dialog);
        if (dialog) {
            QVERIFY(shown->isVisible());
            auto *settings = shown->findChild<QAbstractButton *>(QStringLiteral("permissionOpenSettings"));
            QVERIFY(settings);
            QCOMPARE(settings->text(), QStringLiteral("Open Settings"));
            QVERIFY(shown->findChild<QAbstractButton *>(QStringLiteral("permissionCancel")));
            QTest::mouseClick(settings, Qt::LeftButton);
            QTRY_COMPARE(microphone->settingsOpened, 1);
            // Choosing the settings must also take the dialog away. It may be deleted a little
            // later, hence the wait.
            QTRY_VERIFY(!window->findChild<AlertDialog *>(QStringLiteral("microphonePermissionDialog")));
        }
    }

    // The page has to receive the token and the store id, while the log may name the store and the
    // user but not the token or any part of the address.
    void startLogsNeitherTokenNorAddress()
    {
        SecureStorage::useMemoryOnly();
        // Waits for the write to finish, so the token is already stored when the screen reads it.
        QCoro::waitFor(SecureStorage::write(QStringLiteral("access_token"), kToken));
        Preferences::setString(QStringLiteral("user_id"), QStringLiteral("u-7"));
        // Opened without a category, unlike in the other tests, because the scan at the end is not
        // meant for the screen's own lines alone.
        LogCapture log;
        auto *screen = open(QStringLiteral("a&b c"));
        QTRY_VERIFY(fakeOf(screen));
        auto *fake = fakeOf(screen);
        // The page gets everything in its address.
        QCOMPARE(fake->loads.value(0).toString(QUrl::FullyEncoded),
                 QStringLiteral("https://assistant.example/chat-window?store_id=a%26b%20c&access_token=tok-SECRET%269"
                                "&user_id=u-7"));
        // The store id is logged as given, "a&b c", and not in its escaped form. There is no line
        // about the token at all.
        QCOMPARE(lines(log),
                 (QStringList{"🎤 Assistant: Microphone permission status: PermissionStatus.granted",
                              "✅ Assistant: Microphone permission already granted, starting WebView",
                              "🤖 Assistant: Initializing WebView", "🤖 Assistant: store_id: a&b c",
                              "🤖 Assistant: user_id: u-7"}));
        screen->stopAssistant();
        QTRY_COMPARE(lines(log).last(), kStopped);
        // Skips the five start lines compared above, leaving just what the stop wrote.
        QCOMPARE(lines(log).mid(5), (QStringList{kStart, kStopped}));
        // Goes over the entries of the start and the stop together, so it has to come after the
        // last stop line has arrived.
        for (const auto &[category, line] : log.entries()) {
            QVERIFY2(!line.contains(QStringLiteral("SECRET")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("chat-window")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("assistant.example")), qPrintable(line));
        }
    }

    void creationFailureShowsTheErrorView_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("with its text") << "The web engine could not start: no GPU"
                                       << "The web engine could not start: no GPU";
        // A failure without words of its own reads as core's words for one.
        QTest::newRow("empty text") << "" << "Something went wrong.";
    }

    // Follows one failed creation to its end: the error view, the keyboard order, the log, and a
    // retry that brings up the page. There is no controller in the first half, so nothing there
    // may go through fakeOf().
    void creationFailureShowsTheErrorView()
    {
        QFETCH(QString, failure);
        QFETCH(QString, shown);
        *creationFailure = failure;
        LogCapture log({QStringLiteral("Assistant")});
        auto *screen = open();
        QTRY_VERIFY(screen->state().hasError());
        QVERIFY(!screen->webViewController());
        QVERIFY(screen->errorView()->isVisible());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("assistantErrorTitle"))->text(),
                 QStringLiteral("Unable to load Assistant"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("assistantErrorText"))->text(), shown);
        // Both "Retry" buttons, the loader still drawing beneath.
        QVERIFY(button(screen, "assistantErrorRetry")->isVisible());
        QCOMPARE(button(screen, "assistantErrorRetry")->text(), QStringLiteral("Retry"));
        QVERIFY(button(screen, "assistantRetry")->isVisible());
        QCOMPARE(button(screen, "assistantRetry")->toolTip(), QStringLiteral("Retry"));
        QVERIFY(screen->loader()->isVisible());
        // Tab goes round the screen's own buttons, never to the dashboard beneath.
        QCOMPARE(QApplication::focusWidget(), button(screen, "assistantExit"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(screen, "assistantRetry"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(screen, "assistantErrorRetry"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button(screen, "assistantExit"));
        const QStringList logged = lines(log);
        // The log keeps the failure as it came. For the empty one that is the bare prefix,
        // although the view shows the general message.
        QVERIFY(logged.contains(QStringLiteral("❌ Assistant: Failed to initialize WebView: ") + failure));
        QVERIFY(std::any_of(logged.begin(), logged.end(),
                            [](const QString &l) { return l.startsWith(QStringLiteral("❌ Assistant: Stack trace: ")); }));

        // Retry once the engine can start: the loader over the new page, then the page.
        creationFailure->reset();
        clickWhenPlaced(button(screen, "assistantErrorRetry"));
        QTRY_VERIFY(fakeOf(screen));
        QVERIFY(!screen->errorView()->isVisible());
        QVERIFY(screen->loader()->isVisible());
        // The floating Retry goes away with the error, while the loader stays until the page
        // reports that it has loaded.
        QVERIFY(!button(screen, "assistantRetry")->isVisible());
        Q_EMIT fakeOf(screen)->loadFinished();
        QVERIFY(!screen->loader()->isVisible());
        QVERIFY(fakeOf(screen)->widget()->isVisible());
    }

    // With no view there is nothing to reload, so the floating Retry has to create one. The single
    // load shows that the page was started once and not also reloaded.
    void floatingRetryStartsAgainWithoutAView()
    {
        *creationFailure = QStringLiteral("no engine");
        auto *screen = open();
        QTRY_VERIFY(screen->state().hasError());
        creationFailure->reset();
        clickWhenPlaced(button(screen, "assistantRetry"));
        QTRY_VERIFY(fakeOf(screen));
        QCOMPARE(fakeOf(screen)->loads.size(), 1);
    }

    // Takes one view through load, failure, reload and a refused reload. Each signal is emitted by
    // hand, and the checks that follow directly rely on the screen reacting within the emit.
    void pageEvents()
    {
        LogCapture log({QStringLiteral("Assistant")});
        auto *screen = open();
        QTRY_VERIFY(fakeOf(screen));
        auto *fake = fakeOf(screen);
        QVERIFY(screen->loader()->isVisible());
        Q_EMIT fake->loadFinished();
        QVERIFY(!screen->loader()->isVisible());
        QVERIFY(fake->widget()->isVisible());

        // A failed load shows the error view; the floating Retry reloads the page.
        Q_EMIT fake->loadFailed(QStringLiteral("The web engine's page process ended unexpectedly."));
        QVERIFY(screen->errorView()->isVisible());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("assistantErrorText"))->text(),
                 QStringLiteral("The web engine's page process ended unexpectedly."));
        clickWhenPlaced(button(screen, "assistantRetry"));
        // The same view is reloaded in place; no new one is made as long as the reload is
        // accepted.
        QCOMPARE(fake->reloads, 1);
        QVERIFY(!screen->errorView()->isVisible());
        QVERIFY(screen->state().isLoading());
        // A later successful load clears everything.
        Q_EMIT fake->loadFinished();
        QVERIFY(!screen->state().hasError() && !screen->state().isLoading());

        // A reload that fails is logged and starts the page again.
        Q_EMIT fake->loadFailed(QStringLiteral("gone"));
        fake->reloadError = QStringLiteral("reload refused");
        // The refused reload ends with this view being deleted. From the click on, the raw pointer
        // must not be used, and the guarded one tells when the object is gone.
        QPointer<FakeWebViewController> old(fake);
        clickWhenPlaced(button(screen, "assistantRetry"));
        QVERIFY(lines(log).contains(QStringLiteral("❌ Assistant: Failed to reload WebView: reload refused")));
        // Waits for a view that differs from the old one, since the old view could still satisfy a
        // plain check for non-null.
        QTRY_VERIFY(fakeOf(screen) && fakeOf(screen) != old);
        QVERIFY(!old);
    }

    // "hold" keeps the page from answering the disconnect script, and "scriptError" makes it
    // answer with an error. In each case the stop must still reach its last line.
    void stop_data()
    {
        QTest::addColumn<bool>("withView");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QString>("scriptError");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("without a view") << false << false << "" << QStringList{kStart, kStopped};
        QTest::newRow("with a view") << true << false << "" << QStringList{kStart, kStopped};
        QTest::newRow("the page refuses")
            << true << false << "socket gone"
            << QStringList{kStart, "⚠️ Assistant: Error disconnecting: socket gone", kStopped};
        // A page that stays silent may delay the stop by a second but not block it. The timeout is
        // logged like any other disconnect error.
        QTest::newRow("the page never answers")
            << true << true << ""
            << QStringList{kStart, "⚠️ Assistant: Error disconnecting: no answer within a second", kStopped};
    }

    void stop()
    {
        QFETCH(bool, withView);
        QFETCH(bool, hold);
        QFETCH(QString, scriptError);
        QFETCH(QStringList, expected);
        if (!withView)
            *creationFailure = QStringLiteral("no engine");
        auto *screen = open();
        // Without a view the error is the sign that the start is over. Stopping sooner would test
        // an unfinished start instead.
        QTRY_VERIFY(withView ? screen->webViewController() != nullptr : screen->state().hasError());
        // Null in the row without a view. In the others it turns null once the stopped view is
        // released, which is checked below.
        QPointer<FakeWebViewController> fake = fakeOf(screen);
        if (fake) {
            Q_EMIT fake->loadFinished();
            fake->holdScripts = hold;
            if (!scriptError.isEmpty())
                fake->scriptError = scriptError;
        }
        // Opened only after the start, so the log holds nothing but the lines of the stop.
        LogCapture log({QStringLiteral("Assistant")});
        screen->stopAssistant();
        // The flags are those at creation at once, and the view is gone from the screen.
        QVERIFY(screen->state().isAtStart());
        QVERIFY(!screen->webViewController());
        QVERIFY(screen->loader()->isVisible());
        QVERIFY(!screen->errorView()->isVisible());
        // Three seconds leave room for the row in which the stop waits a full second for an
        // answer.
        QTRY_COMPARE_WITH_TIMEOUT(lines(log), expected, 3000);
        if (withView) {
            QTRY_VERIFY(!fake);   // released once blank
        }
        // A failed creation leaves no fake behind, and the stop must not create a view merely to
        // blank it.
        if (!withView)
            QVERIFY(FakeWebViewController::made().isEmpty());
        // Removing the stopped screen does not stop it again.
        delete screen;
        QCOMPARE(lines(log), expected);
    }

    // Pins the order of a stop: disconnect script, view off the screen, the page's answer, blank
    // page. Loading the blank page first would remove the page before it could disconnect.
    void stopLoadsTheBlankPage()
    {
        auto *screen = open();
        QTRY_VERIFY(fakeOf(screen));
        auto *fake = fakeOf(screen);
        // Holding the answer opens a gap between the script and the blank page, in which the steps
        // can be checked one by one.
        fake->holdScripts = true;
        screen->stopAssistant();
        QCOMPARE(fake->scripts.size(), 1);
        QVERIFY(fake->scripts.first().contains(QStringLiteral("assistant-disconnect")));
        // Still only the chat page: the blank one has to wait for the answer.
        QCOMPARE(fake->loads.size(), 1);
        // The view leaves the screen at once; the blank page follows the page's answer.
        QVERIFY(!screen->isAncestorOf(fake->widget()));
        // The blank page is loaded within this call, so the raw pointer is read at once, before
        // the event loop can release the view.
        fake->answerScripts();
        QCOMPARE(fake->loads.size(), 2);
        QCOMPARE(fake->loads.last(), QUrl(QStringLiteral("about:blank")));
    }

    // The screen only calls onClose and leaves its removal to the owner. That is why it is still
    // there for the second press, which raises the count to 2.
    void exitRunsOnClose()
    {
        auto *screen = open();
        // At once, even while the loader runs.
        QVERIFY(screen->loader()->isVisible());
        QTest::mouseClick(button(screen, "assistantExit"), Qt::LeftButton);
        QCOMPARE(closes, 1);
        QCOMPARE(button(screen, "assistantExit")->toolTip(), QStringLiteral("Exit"));
        // Return on the focused Exit does it too.
        button(screen, "assistantExit")->setFocus();
        QTest::keyClick(button(screen, "assistantExit"), Qt::Key_Space);
        QCOMPARE(closes, 2);
    }

    void theDashboardShowsAndRemovesIt_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Escape") << true;
        QTest::newRow("another tab") << false;
    }

    // Runs the screen inside the real dashboard, where either Escape or a change of tab can take
    // it away. Both ways must stop the assistant exactly once and free the screen and its view.
    void theDashboardShowsAndRemovesIt()
    {
        QFETCH(bool, byEscape);
        VersionUtils::setCurrentAppVersionForTests(QStringLiteral("1.0.0"));
        // The dashboard gets the screen through the registry, so the factory must be registered
        // before showAssistant(). A missing store id becomes an empty string.
        ScreenRegistry::instance().registerScreen(ScreenNames::Assistant, QStringLiteral("Assistant"),
                                                  [](const ScreenArgs &a) {
                                                      return new AssistantScreen(a.storeId.value_or(QString()),
                                                                                 a.onClose);
                                                  });
        auto *dashboard = new StoreOwnerDashboardScreen(QStringLiteral("st-1"), QStringLiteral("Demo Cafe"));
        (void)navigator->push(dashboard);
        window->activateWindow();
        // focusWidget() is null while no window of the application is active, and both the focus
        // check and the Escape key below depend on it.
        QVERIFY(QTest::qWaitForWindowActive(window));
        dashboard->showAssistant();
        // Guarded pointers, because the dashboard deletes the screen and the stop releases the
        // view. They turn null when that has happened.
        QPointer<QWidget> assistant = dashboard->assistantScreen();
        QVERIFY(qobject_cast<AssistantScreen *>(assistant));
        QTRY_VERIFY(qobject_cast<AssistantScreen *>(assistant)->webViewController());
        QPointer<FakeWebViewController> fake =
            qobject_cast<FakeWebViewController *>(qobject_cast<AssistantScreen *>(assistant)->webViewController());
        // The keyboard starts on the assistant's own controls.
        QVERIFY(assistant->isAncestorOf(QApplication::focusWidget()));

        LogCapture log({QStringLiteral("Assistant")});
        if (byEscape)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            QVERIFY(dashboard->selectTabById(QStringLiteral("orders")));
        // The dashboard reports the assistant as hidden at once, while the screen itself may be
        // deleted later, so only the second check waits.
        QVERIFY(!dashboard->isAssistantShown());
        QTRY_VERIFY(!assistant);
        // Stopped once, whoever removed it: the blank page loaded and the view released.
        QTRY_VERIFY(!fake);
        // Leaving the assistant and deleting its screen could each trigger a stop. A single pair
        // of lines shows that the second one does nothing.
        QCOMPARE(lines(log), (QStringList{kStart, kStopped}));
        VersionUtils::setCurrentAppVersionForTests(std::nullopt);
    }
};

DORMEK_TEST_MAIN(TestAssistantScreen)
} // namespace test_assistant_screen

#include "test_assistant_screen.moc"
