#include "app/startup.h"
#include "app/theme_manager.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/mobile_services.h"
#include "core/navigator_key.h"
#include "core/preferences.h"
#include "core/remote_config_service.h"
#include "core/spawn.h"
#include "core/stack_trace.h"
#include "core/translation_service.h"
#include "platform/env_file.h"
#include "printing/bluetooth_print_service.h"
#include "ui/overlays/pending_result.h"
#include <QCoreApplication>
#include <QDebug>
#include <QTimer>
#include <memory>
#include <qcoro/qcorotimer.h>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

namespace {
// Ends when all of the non-critical set has ended, or with false when the bound runs out first.
struct NonCriticalJoin
{
    int remaining = 0;
    PendingResult<bool> allDone;
    void finishedOne()
    {
        if (--remaining == 0)
            allDone.complete(true);
    }
};

// One more turn of the event loop before going on.
QCoro::Task<> nextTurn() { co_await QCoro::sleepFor(std::chrono::milliseconds(0)); }

// What one task of the non-critical set writes when it ends.
struct NonCriticalLines
{
    const char *done;
    const char *failed;
    const char *goingOn;
};

// One task of the non-critical set, wrapped so that it neither fails nor returns a value.
// Started at once, it runs up to its first wait inside start-up's turn; else it follows as the
// event loop allows. Its report is always written from a later turn than start-up's own.
QCoro::Task<> nonCriticalTask(std::function<QCoro::Task<>()> step, bool startAtOnce, NonCriticalLines lines,
                              std::shared_ptr<NonCriticalJoin> join)
{
    if (!startAtOnce)
        co_await nextTurn();
    std::exception_ptr failure;
    try {
        if (step)
            co_await step();
    } catch (...) {
        failure = std::current_exception();
    }
    if (startAtOnce)
        co_await nextTurn();
    if (!failure) {
        qCInfo(lcMain).noquote() << lines.done;
    } else {
        qCWarning(lcMain).noquote() << QString::fromUtf8(lines.failed) + exceptionText(failure);
        qCInfo(lcMain).noquote() << lines.goingOn;
    }
    join->finishedOne();
}

QCoro::Task<> recordZoneError(QString errorText)
{
    co_await CrashlyticsService::instance().recordError(errorText);
}
} // namespace

QCoro::Task<> Startup::run(StartupSteps steps, std::chrono::milliseconds nonCriticalBound)
{
    if (steps.installHttpOverrides)
        steps.installHttpOverrides();

    qCInfo(lcMain).noquote() << "🚀 main() started - beginning app initialization";
    qCInfo(lcMain).noquote() << "🔧 Initializing API Service configuration...";
    try {
        if (steps.initializeConfiguration)
            co_await steps.initializeConfiguration();
        qCInfo(lcMain).noquote() << "✅ API Service configuration initialized successfully";
    } catch (...) {
        qCWarning(lcMain).noquote() << "❌ API Service configuration failed: "
                                           + exceptionText(std::current_exception());
        qCWarning(lcMain).noquote() << "📝 Stack trace: " + currentStackTrace();
    }
    if (steps.logCurrentConfiguration)
        steps.logCurrentConfiguration();

    if (steps.loadEnvironment)
        co_await steps.loadEnvironment();
    if (steps.createThemeManager)
        steps.createThemeManager();
    if (steps.installAuthFailureCallback)
        steps.installAuthFailureCallback();

    qCInfo(lcMain).noquote() << "⚠️ Firebase not supported on windows - skipping Firebase initialization";
    qCInfo(lcMain).noquote() << "📝 Running in desktop mode with API-only services";

    // The non-critical set: started in order, none awaited on its own.
    auto join = std::make_shared<NonCriticalJoin>();
    join->remaining = 3;
    auto allDone = join->allDone.wait();
    spawn(nonCriticalTask(steps.initializeTranslation, true,
                          {"✅ Translation Service initialized successfully",
                           "❌ Translation Service initialization failed: ", "📝 Will continue with English only"},
                          join));
    spawn(nonCriticalTask(steps.initializeMobileAds, false,
                          {"✅ Mobile Ads SDK initialized successfully", "❌ Mobile Ads SDK initialization failed: ",
                           "📝 Will continue without ads"},
                          join));
    // Queued as a task of its own: runs once start-up yields.
    spawn(nonCriticalTask(steps.initializeAnalytics, false,
                          {"✅ Analytics Service initialized successfully",
                           "❌ Analytics Service initialization failed: ", "📝 Will continue without analytics"},
                          join));
    qCInfo(lcMain).noquote() << "🔄 Initializing non-critical services in parallel...";

    try {
        // Whatever has not ended by then goes on in the background.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [join]() { join->allDone.complete(false); });
        bound.start(nonCriticalBound);
        const std::optional<bool> finished = co_await std::move(allDone);
        bound.stop();
        if (!finished.value_or(false)) {
            qCWarning(lcMain).noquote()
                << "⚠️ Non-critical services initialization timed out after 10s - proceeding with app launch";
        }
    } catch (...) {
        qCWarning(lcMain).noquote() << "⚠️ Non-critical services initialization error: "
                                           + exceptionText(std::current_exception()) + " - proceeding with app launch";
    }

    qCInfo(lcMain).noquote() << "✅ main() completed - starting app";

    try {
        if (steps.clearDefaultPrinter)
            co_await steps.clearDefaultPrinter();
    } catch (...) {
        // Forgetting the printer is best effort.
    }

    if (steps.installGuardedZone)
        steps.installGuardedZone();
    if (steps.runApp)
        steps.runApp();
}

StartupSteps Startup::defaultSteps(std::function<void()> runApp)
{
    StartupSteps steps;
    steps.installHttpOverrides = &Startup::installHttpOverrides;
    steps.initializeConfiguration = []() {
        // Remote settings feed the configuration only once initialised, which never happens on the desktop.
        ApiService::setRemoteSettingsProvider(&FirebaseRemoteConfigService::apiSettings);
        return ApiService::initializeConfiguration();
    };
    steps.logCurrentConfiguration = []() { ApiService::logCurrentConfiguration(); };
    steps.loadEnvironment = &Startup::loadEnvironment;
    steps.createThemeManager = []() { (void)ThemeManager::instance(); };
    steps.installAuthFailureCallback = []() { ApiService::setAuthFailureCallback(&Startup::authFailureCallback); };
    steps.initializeTranslation = &Startup::initializeServices;
    steps.initializeMobileAds = &Startup::initializeMobileAds;
    steps.initializeAnalytics = []() { return AnalyticsService::instance().initialize(); };
    steps.clearDefaultPrinter = &Startup::forgetBluetoothPrinter;
    steps.installGuardedZone = &Startup::installGuardedZone;
    steps.runApp = std::move(runApp);
    return steps;
}

void Startup::installHttpOverrides()
{
#if QT_CONFIG(ssl)
    // Every HTTP client verifies server certificates, with no exception for any host.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslConfiguration::setDefaultConfiguration(configuration);
#endif
}

QCoro::Task<> Startup::loadEnvironment()
{
    // A missing or empty file is not fatal: only the map screens read it.
    try {
        EnvFile::loadDefault();
        qCInfo(lcMain).noquote() << "✅ Environment file loaded (" + QString::number(EnvFile::entryCount())
                                        + " entries)";
    } catch (const std::exception &e) {
        qCWarning(lcMain).noquote() << "⚠️ Environment file not loaded: " + QString::fromUtf8(e.what())
                                           + " - continuing without it";
    }
    co_return;
}

QCoro::Task<> Startup::initializeServices()
{
    try {
        TranslationService &translation = TranslationService::instance();
        // The saved language is read in a later turn, as an asynchronous preference read
        // would be: start-up's own turn goes on to its parallel line first.
        co_await nextTurn();
        co_await translation.initialize();
        EnhancedTranslationService &enhanced = EnhancedTranslationService::instance();
        co_await enhanced.initialize();
        co_await enhanced.preloadCommonTranslations();
        co_await CrashlyticsService::instance().setupTranslationErrorReporting(translation.currentLanguage());
        qCInfo(lcConsole).noquote() << "✅ All translation services initialized successfully";
    } catch (...) {
        qCInfo(lcConsole).noquote() << "❌ Error initializing translation services: "
                                           + exceptionText(std::current_exception());
    }
}

QCoro::Task<> Startup::initializeMobileAds()
{
    qCInfo(lcMain).noquote() << "⚠️ Mobile Ads not supported on windows - skipping";
    co_return;
}

QCoro::Task<> Startup::forgetBluetoothPrinter()
{
    BluetoothPrintService::clearDefaultPrinter();
    co_return;
}

void Startup::authFailureCallback()
{
    // Runs after the caller's current work.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        []() {
            qCInfo(lcMain).noquote() << "🔄 Auth failure callback invoked - attempting navigation via navigatorKey";
            NavigatorKey *navigator = ApiService::navigatorKey();
            if (!navigator || !navigator->hasNavigatorState()) {
                qCWarning(lcMain).noquote()
                    << "⚠️ Navigator key still unavailable in callback - user may need to restart app";
                return;
            }
            try {
                navigator->pushNamedAndRemoveAll(QStringLiteral("/auth_landing"));
                qCInfo(lcMain).noquote() << "✅ Navigated to auth landing from callback";
            } catch (...) {
                reportUncaught(exceptionText(std::current_exception()));
            }
        },
        Qt::QueuedConnection);
}

void Startup::installGuardedZone() { setUncaughtHandler(&Startup::zoneError); }

void Startup::zoneError(const QString &errorText)
{
    qCCritical(lcCrashlytics).noquote() << "💥 Zone Error caught: " + errorText;
    // A failure thrown elsewhere carries no stack of its own here; the crash service only logs anyway.
    spawn(recordZoneError(errorText));
}
