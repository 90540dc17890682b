/*
 * Runs the application's start-up sequence with replaceable steps and judges it by the log.
 * markedSteps() fills the hooks of StartupSteps with ones that write "step:" and a name; a test
 * swaps one hook for a slow, failing, hanging or real one, awaits Startup::run() and reads the
 * marks and the sequence's own reports from one LogCapture, which has to exist before the run.
 * Other tests cover the environment file, the auth failure callback and the handler for escaping
 * failures. The navigator key, the uncaught handler, the preferences and the current directory are
 * shared by the whole process, so tests set or restore them as needed.
 */
#include "app/guarded_application.h"
#include "app/my_app.h"
#include "app/screen_catalog.h"
#include "app/startup.h"
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/spawn.h"
#include "platform/env_file.h"
#include "support/test_helpers.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/pending_result.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <qcoro/qcorotimer.h>

namespace {
// noquote() leaves off the quotation marks that QDebug puts round a QString, so a captured line is
// exactly "step:http" and can be compared as it stands.
void mark(const char *step) { qCInfo(lcMain).noquote() << QStringLiteral("step:") + QLatin1String(step); }

// A QCoro task starts running when it is called, so the mark is written at once and the task has
// already ended when the caller gets it. The name is kept as a bare pointer, which is why callers
// pass string literals.
QCoro::Task<> quickStep(const char *name)
{
    mark(name);
    co_return;
}

// Marks its start, then waits one turn of the event loop.
QCoro::Task<> slowStep(const char *name)
{
    mark(name);
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
}

// Because this is a coroutine, the exception is stored in the task and comes out where the task is
// awaited, not at the call.
QCoro::Task<> failingStep(const char *name)
{
    mark(name);
    throw ApiException(QStringLiteral("boom"));
    // Not reached, but without a co_ keyword in the body the function would be a plain one and
    // would throw straight at its caller.
    co_return;
}

// Nothing completes the result, so a coroutine waiting here stays suspended until the process
// ends. It is static so that it outlives the test that started the wait; the data rows all wait on
// the same object.
QCoro::Task<> hangingStep(const char *name)
{
    mark(name);
    static PendingResult<bool> never;
    co_await never.wait();
}

// Every step marks itself in the log so the order can be read in one list.
StartupSteps markedSteps(bool *appStarted)
{
    StartupSteps steps;
    steps.installHttpOverrides = [] { mark("http"); };
    steps.initializeConfiguration = [] { return quickStep("configuration"); };
    steps.logCurrentConfiguration = [] { mark("logConfiguration"); };
    steps.loadEnvironment = [] { return quickStep("environment"); };
    steps.createThemeManager = [] { mark("theme"); };
    steps.installAuthFailureCallback = [] { mark("authCallback"); };
    steps.initializeTranslation = [] { return quickStep("translation"); };
    steps.initializeMobileAds = [] { return quickStep("ads"); };
    steps.initializeAnalytics = [] { return quickStep("analytics"); };
    steps.clearDefaultPrinter = [] { return quickStep("printer"); };
    steps.installGuardedZone = [] { mark("zone"); };
    // The flag is captured as a pointer, so it has to outlive the run. The tests keep it on their
    // stack and await the run before they return.
    steps.runApp = [appStarted] {
        mark("runApp");
        *appStarted = true;
    };
    return steps;
}

// Throws out of an event handler.
class ThrowingObject : public QObject
{
public:
    bool event(QEvent *e) override
    {
        // Only QEvent::User throws; other events keep QObject's normal handling.
        if (e->type() == QEvent::User)
            throw std::runtime_error("handler failed");
        return QObject::event(e);
    }
};

// The short wait puts the failure after the caller has got the task back and moved on, so no try
// block round the call could catch it.
QCoro::Task<> failingWork()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw ApiException(QStringLiteral("late failure"));
}
} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        // Filled once for all tests here: the frames built below take their splash and landing
        // pages from the real catalogue.
        registerAppScreens(ScreenRegistry::instance());
    }

    // The uncaught handler belongs to the process and would outlast the test that installed it, so
    // it is emptied after each one.
    void cleanup() { setUncaughtHandler({}); }

    void theStepsRunInOrder()
    {
        bool started = false;
        // The category filter keeps lines of other parts out of the exact comparison below, and
        // the capture starts before the run so that the very first mark is in it.
        LogCapture log({QStringLiteral("Main")});
        QElapsedTimer clock;
        clock.start();
        // The bound of 5000 ms is far above what these steps need, so a run that sat it out would
        // break the 2000 ms check.
        QVERIFY(awaitTask(Startup::run(markedSteps(&started), std::chrono::milliseconds(5000))).ok());
        QVERIFY(started);
        // Nothing waits for the bound once the three have ended.
        QVERIFY(clock.elapsed() < 2000);
        // The list is compared whole, so an added, lost or moved line fails the test. The hooks
        // here end without suspending, which is why ads reaches its report before analytics
        // starts. The printer is cleared only after the completion line, and the zone stands
        // before the application runs.
        QCOMPARE(log.lines(), QStringList({
                                  "step:http",
                                  "🚀 main() started - beginning app initialization",
                                  "🔧 Initializing API Service configuration...",
                                  "step:configuration",
                                  "✅ API Service configuration initialized successfully",
                                  "step:logConfiguration",
                                  "step:environment",
                                  "step:theme",
                                  "step:authCallback",
                                  "⚠️ Firebase not supported on windows - skipping Firebase initialization",
                                  "📝 Running in desktop mode with API-only services",
                                  // The translation set-up runs up to its first wait; its report follows the parallel line.
                                  "step:translation",
                                  "🔄 Initializing non-critical services in parallel...",
                                  "✅ Translation Service initialized successfully",
                                  "step:ads",
                                  "✅ Mobile Ads SDK initialized successfully",
                                  "step:analytics",
                                  "✅ Analytics Service initialized successfully",
                                  "✅ main() completed - starting app",
                                  "step:printer",
                                  "step:zone",
                                  "step:runApp",
                              }));
    }

    void aFailingConfigurationStillLeadsToTheFrame()
    {
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        // Only this hook is swapped, after markedSteps() has filled the rest. The failing one
        // still marks itself before it throws, and that mark is used below to find the report.
        steps.initializeConfiguration = [] { return failingStep("configuration"); };
        LogCapture log({QStringLiteral("Main")});
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(5000))).ok());
        QVERIFY(started);
        const QStringList lines = log.lines();
        const qsizetype at = lines.indexOf(QStringLiteral("step:configuration"));
        // With the usual lines before it the mark stands at index 3, so the failure is at 4, the
        // stack trace at 5 and the next step at 6. The check also rejects the -1 that indexOf()
        // gives for a missing mark.
        QVERIFY(at > 0);
        QCOMPARE(lines.at(at + 1), QStringLiteral("❌ API Service configuration failed: ApiException: boom"));
        QVERIFY(lines.at(at + 2).startsWith(QStringLiteral("📝 Stack trace: ")));
        QCOMPARE(lines.at(at + 3), QStringLiteral("step:logConfiguration"));
        QVERIFY(!lines.contains(QStringLiteral("✅ API Service configuration initialized successfully")));
    }

    void aHangingTaskEndsInTheTimeOutLine_data()
    {
        QTest::addColumn<int>("hanging");
        QTest::newRow("translation") << 0;
        QTest::newRow("ads") << 1;
        QTest::newRow("analytics") << 2;
    }

    void aHangingTaskEndsInTheTimeOutLine()
    {
        QFETCH(int, hanging);
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        // The row's number picks both the array entry and the hook it replaces, so the order has
        // to stay translation, ads, analytics. The three hooks share one type, so the conditional
        // below yields the member itself and the assignment changes steps, not a copy.
        std::function<QCoro::Task<>()> hang[] = {[] { return hangingStep("translation"); },
                                                 [] { return hangingStep("ads"); },
                                                 [] { return hangingStep("analytics"); }};
        (hanging == 0 ? steps.initializeTranslation
                      : hanging == 1 ? steps.initializeMobileAds : steps.initializeAnalytics) = hang[hanging];
        LogCapture log({QStringLiteral("Main")});
        QElapsedTimer clock;
        clock.start();
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(150))).ok());
        // Ending sooner would mean that the hanging task was not waited for. The limit lies a
        // little under the bound of 150 ms, as a timer can fire slightly early.
        QVERIFY(clock.elapsed() >= 140);
        QVERIFY(started);
        const QStringList lines = log.lines();
        // The text says 10s whatever bound is passed; here the wait is 150 ms.
        const QString timeOut =
            QStringLiteral("⚠️ Non-critical services initialization timed out after 10s - proceeding with app launch");
        QVERIFY(lines.contains(timeOut));
        // Giving up on the wait leads straight to the completion line, with nothing logged in
        // between.
        QCOMPARE(lines.at(lines.indexOf(timeOut) + 1), QStringLiteral("✅ main() completed - starting app"));
        QVERIFY(lines.indexOf(QStringLiteral("step:runApp")) > lines.indexOf(timeOut));
        // The other two still reported.
        static const QRegularExpression reported(
            QStringLiteral("^✅ (Translation Service|Mobile Ads SDK|Analytics Service) initialized successfully$"));
        // The pattern is anchored to the whole line and covers all three services, so two matches
        // mean that only the hanging one is missing. In the translation row this shows that the
        // two started after it are not held up by it.
        QCOMPARE(lines.filter(reported).size(), 2);
    }

    void aFailingNonCriticalTaskIsReportedAndStartUpGoesOn_data()
    {
        QTest::addColumn<int>("failing");
        QTest::addColumn<QStringList>("expected");
        // Each row holds the failure report and the line on how the application carries on, which
        // has to follow it directly.
        QTest::newRow("translation") << 0
                                     << QStringList{"❌ Translation Service initialization failed: ApiException: boom",
                                                    "📝 Will continue with English only"};
        QTest::newRow("ads") << 1
                             << QStringList{"❌ Mobile Ads SDK initialization failed: ApiException: boom",
                                            "📝 Will continue without ads"};
        QTest::newRow("analytics") << 2
                                   << QStringList{"❌ Analytics Service initialization failed: ApiException: boom",
                                                  "📝 Will continue without analytics"};
    }

    void aFailingNonCriticalTaskIsReportedAndStartUpGoesOn()
    {
        QFETCH(int, failing);
        QFETCH(QStringList, expected);
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        std::function<QCoro::Task<>()> fail[] = {[] { return failingStep("translation"); },
                                                 [] { return failingStep("ads"); },
                                                 [] { return failingStep("analytics"); }};
        (failing == 0 ? steps.initializeTranslation
                      : failing == 1 ? steps.initializeMobileAds : steps.initializeAnalytics) = fail[failing];
        LogCapture log({QStringLiteral("Main")});
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(5000))).ok());
        QVERIFY(started);
        const QStringList lines = log.lines();
        const qsizetype at = lines.indexOf(expected.first());
        // The whole log goes into the message, because a bare index of -1 would not tell what was
        // written instead.
        QVERIFY2(at >= 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(at + 1), expected.at(1));
        // A task that fails has ended too, so it must not keep the sequence waiting until the
        // bound.
        QVERIFY(!lines.contains(QStringLiteral("⚠️ Non-critical services initialization timed out after 10s - "
                                               "proceeding with app launch")));
    }

    void slowTasksAreAwaitedBeforeTheFrame()
    {
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        // This hook suspends after its mark, so its success report needs a turn of the event loop.
        // It would be missing before the completion line if the sequence did not wait for it.
        steps.initializeTranslation = [] { return slowStep("translation"); };
        LogCapture log({QStringLiteral("Main")});
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(5000))).ok());
        const QStringList lines = log.lines();
        // The translation set-up ran up to its first wait before the parallel line, and ended before the frame.
        QVERIFY(lines.indexOf(QStringLiteral("step:translation"))
                < lines.indexOf(QStringLiteral("🔄 Initializing non-critical services in parallel...")));
        QVERIFY(lines.indexOf(QStringLiteral("✅ Translation Service initialized successfully"))
                < lines.indexOf(QStringLiteral("✅ main() completed - starting app")));
    }

    void theRealTranslationSetUpReportsAfterTheParallelLine()
    {
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        // The real set-up takes the place of the marking hook, so there is no "step:translation"
        // line in this run; the order is read from the report lines instead.
        steps.initializeTranslation = &Startup::initializeServices;
        // Both categories go into one capture, since lines can be put in order only within the
        // same list.
        LogCapture log({QStringLiteral("Main"), QStringLiteral("console")});
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(5000))).ok());
        const QStringList lines = log.lines();
        const qsizetype parallel = lines.indexOf(QStringLiteral("🔄 Initializing non-critical services in parallel..."));
        const qsizetype all = lines.indexOf(QStringLiteral("✅ All translation services initialized successfully"));
        const qsizetype reported = lines.indexOf(QStringLiteral("✅ Translation Service initialized successfully"));
        // indexOf() gives -1 for a missing line. Checking the first index against 0 is enough,
        // because the other two have to be larger still.
        QVERIFY2(parallel >= 0 && all > parallel && reported > all, qPrintable(lines.join('\n')));
        QVERIFY(reported < lines.indexOf(QStringLiteral("✅ main() completed - starting app")));
    }

    void theRememberedBluetoothPrinterIsForgotten()
    {
        Preferences::setString(Startup::kDefaultBluetoothPrinterKey,
                               QStringLiteral(R"({"name":"KOT-58","address":"00:11:22:33:44:55"})"));
        // This second key is the control: wiping all preferences would pass the first check below
        // and fail the last.
        Preferences::setString(QStringLiteral("default_pos_printer"), QStringLiteral(R"({"name":"Office"})"));
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        // Both keys are written before the run, as the sequence calls this hook by itself, late,
        // after the completion line.
        steps.clearDefaultPrinter = &Startup::forgetBluetoothPrinter;
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(5000))).ok());
        QVERIFY(!Preferences::contains(Startup::kDefaultBluetoothPrinterKey));
        // Only the Bluetooth printer is forgotten.
        QVERIFY(Preferences::contains(QStringLiteral("default_pos_printer")));
    }

    void aFailureToForgetThePrinterIsIgnoredSilently()
    {
        bool started = false;
        StartupSteps steps = markedSteps(&started);
        steps.clearDefaultPrinter = [] { return failingStep("printer"); };
        // No category is given here, so a report in whatever category would be found.
        LogCapture log;
        QVERIFY(awaitTask(Startup::run(steps, std::chrono::milliseconds(5000))).ok());
        QVERIFY(started);
        // "boom" is the text failingStep() throws, so any line holding it would be a report of
        // this failure.
        QVERIFY(log.lines().filter(QStringLiteral("boom")).isEmpty());
    }

    void theEnvironmentFileIsOptionalAndItsValuesNeverLogged()
    {
        QTemporaryDir dir;
        // The environment file is looked up in the current directory, so the test moves into an
        // empty temporary one and remembers the way back.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        LogCapture log;

        // Missing: logged, and start-up goes on.
        QVERIFY(awaitTask(Startup::loadEnvironment()).ok());
        QVERIFY(!EnvFile::isLoaded());
        QVERIFY(log.linesOf(QStringLiteral("Main")).last().startsWith(QStringLiteral("⚠️ Environment file not loaded: ")));

        // Empty: the same.
        QFile empty(dir.filePath(QStringLiteral(".env")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        // The file has bytes but no entries: a comment and a blank line alone count as empty.
        empty.write("# nothing here\n\n");
        empty.close();
        QVERIFY(awaitTask(Startup::loadEnvironment()).ok());
        QVERIFY(!EnvFile::isLoaded());
        QVERIFY(log.linesOf(QStringLiteral("Main")).last().contains(QStringLiteral("empty")));

        // Present: read, and the key stays out of the log.
        QVERIFY(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
        empty.write("GOOGLE_MAPS_API_KEY=AIzaSecret-123\nOTHER=\"quoted value\"\n");
        // Closing writes out the buffered bytes, so the loader gets the full text.
        empty.close();
        QVERIFY(awaitTask(Startup::loadEnvironment()).ok());
        QCOMPARE(EnvFile::get(QStringLiteral("GOOGLE_MAPS_API_KEY")), QStringLiteral("AIzaSecret-123"));
        // Only the first part of the value is searched for, so a line that showed it shortened
        // would be caught as well. The capture has no filter and covers the two earlier loads too.
        for (const auto &[category, line] : log.entries())
            QVERIFY2(!line.contains(QStringLiteral("AIzaSecret")), qPrintable(line));
        // The process has to leave the directory before dir is destroyed, since Windows can't
        // remove a current directory. The values read are shared by the process as well and are
        // cleared for the tests that follow.
        QDir::setCurrent(previous);
        EnvFile::clear();
    }

    void environmentLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QByteArray("A=1") << "A" << "1";
        // The blanks round the key and the value go, while the one inside "two words" stays.
        QTest::newRow("spaces and comment") << QByteArray("# c\n  B = two words  \n") << "B" << "two words";
        // The export prefix and the outer quotes are dropped, and only the first equals sign
        // splits the line, so the value is x=y.
        QTest::newRow("export and quotes") << QByteArray("export C='x=y'") << "C" << "x=y";
        QTest::newRow("equals in value") << QByteArray("D=a=b") << "D" << "a=b";
        QTest::newRow("crlf") << QByteArray("E=v\r\n") << "E" << "v";
    }

    void environmentLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const auto parsed = EnvFile::parse(text);
        // Exactly one entry means that comments and line ends made none of their own. It also
        // guards the next check, as value() gives just an empty text for an unknown key.
        QCOMPARE(parsed.size(), 1);
        QCOMPARE(parsed.value(key), value);
    }

    void theAuthFailureCallbackWithoutANavigatorOnlyLogs()
    {
        // The key is static and may still be set by an earlier frame, so the case without a
        // navigator has to be made by hand.
        ApiService::setNavigatorKey(nullptr);
        LogCapture log({QStringLiteral("Main")});
        Startup::authFailureCallback();
        // Scheduled: nothing happens inside the caller's work.
        QVERIFY(log.lines().isEmpty());
        QTRY_COMPARE(log.lines().size(), 2);
        QCOMPARE(log.lines(),
                 QStringList({"🔄 Auth failure callback invoked - attempting navigation via navigatorKey",
                              "⚠️ Navigator key still unavailable in callback - user may need to restart app"}));
    }

    void theAuthFailureCallbackWithTheFrameLeavesOnlyTheLandingPage()
    {
        MyApp frame;
        QCOMPARE(ApiService::navigatorKey(), static_cast<NavigatorKey *>(frame.navigator()));
        (void)frame.navigator()->pushNamed(QStringLiteral("/login"));
        (void)frame.navigator()->pushNamed(QStringLiteral("/orders"));
        // The home page and the two pushes make 3. The callback has to remove all of them, not
        // just cover them with the landing page, which leaves a depth of 1.
        QCOMPARE(frame.navigator()->depth(), 3);
        LogCapture log({QStringLiteral("Main")});
        Startup::authFailureCallback();
        // The navigation happens later in the event loop, so the test waits for both log lines
        // before it looks at the stack.
        QTRY_COMPARE(log.lines().size(), 2);
        QCOMPARE(log.lines().last(), QStringLiteral("✅ Navigated to auth landing from callback"));
        QCOMPARE(frame.navigator()->depth(), 1);
        QCOMPARE(frame.navigator()->currentRoute()->name(), QStringLiteral("/auth_landing"));
        QCOMPARE(frame.navigator()->currentPage()->property("screenName").toString(),
                 QStringLiteral("AuthLandingScreen"));
    }

    void theFrameStartsNotificationsBeforeTheSplashIsBuilt()
    {
        // The frame's constructor writes the lines in question, so the capture has to be there
        // before it.
        LogCapture log({QStringLiteral("Notification"), QStringLiteral("FCM"), QStringLiteral("SplashScreen")});
        MyApp frame;
        const QStringList lines = log.lines();
        QVERIFY2(lines.size() >= 3, qPrintable(lines.join('\n')));
        // Only the first three lines are compared, as the splash may log more after its first one.
        // Their order is the point: both notification lines come before the splash's own.
        QCOMPARE(lines.mid(0, 3),
                 QStringList({"✅ NotificationService: Initialized with navigator key and audio player",
                              "⚠️ Push notifications not supported on windows",
                              "🚀 Cinematic Clear Splash: Initializing"}));
        QCOMPARE(frame.navigator()->currentPage()->property("screenName").toString(), QStringLiteral("SplashScreen"));
    }

    void theGuardedZoneLogsEveryEscapingFailure()
    {
        // Sets the process-wide handler that cleanup() takes away again.
        Startup::installGuardedZone();
        LogCapture log({QStringLiteral("Crashlytics"), QStringLiteral("CrashlyticsService")});
        // Nobody awaits a spawned task, so its exception has no caller to go to and ends in the
        // uncaught handler.
        spawn(failingWork());
        // One failure gives two lines in two categories, so entries() is used below to check the
        // category along with the text.
        QTRY_COMPARE(log.lines().size(), 2);
        QCOMPARE(log.entries().at(0),
                 qMakePair(QStringLiteral("Crashlytics"), QStringLiteral("💥 Zone Error caught: ApiException: late failure")));
        QCOMPARE(log.entries().at(1),
                 qMakePair(QStringLiteral("CrashlyticsService"),
                           QStringLiteral("💥 Error (desktop, not sent to Crashlytics): ApiException: late failure")));

        // A failure thrown out of an event handler ends there too, and the application goes on.
        log.clear();
        ThrowingObject object;
        QEvent event(QEvent::User);
        // sendEvent() calls event() directly, so the throw passes through the application's event
        // delivery on this very stack. If it were not stopped there, it would leave the test
        // function.
        QCoreApplication::sendEvent(&object, &event);
        QTRY_COMPARE(log.lines().size(), 2);
        // A std::runtime_error is reported by its text alone, without a type name in front as with
        // ApiException.
        QCOMPARE(log.lines().first(), QStringLiteral("💥 Zone Error caught: handler failed"));
    }
};

// Written out instead of using QTEST_MAIN, because the application object has to be a
// GuardedApplication for the last test. It is built before the test object and so destroyed after
// it. The exit code is the one qExec() returns, which is not zero when a test fails.
int main(int argc, char *argv[])
{
    GuardedApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_startup.moc"
