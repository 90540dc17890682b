#pragma once
#include <QString>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

// The steps of start-up, each replaceable so the order and the bounded wait
// can be checked without the real services.
struct StartupSteps
{
    std::function<void()> installHttpOverrides;
    std::function<QCoro::Task<>()> initializeConfiguration;
    std::function<void()> logCurrentConfiguration;
    std::function<QCoro::Task<>()> loadEnvironment;
    std::function<void()> createThemeManager;
    std::function<void()> installAuthFailureCallback;
    // The non-critical set.
    std::function<QCoro::Task<>()> initializeTranslation;
    std::function<QCoro::Task<>()> initializeMobileAds;
    std::function<QCoro::Task<>()> initializeAnalytics;
    std::function<QCoro::Task<>()> clearDefaultPrinter;
    std::function<void()> installGuardedZone;
    std::function<void()> runApp;
};

// The start-up sequence of the application (log name "Main").
class Startup
{
public:
    // How long start-up waits for the non-critical set.
    static constexpr std::chrono::milliseconds kNonCriticalBound{10000};
    // The preference of the remembered Bluetooth printer, forgotten at every start.
    static inline const QString kDefaultBluetoothPrinterKey = QStringLiteral("default_bt_printer");

    // The real steps; `runApp` shows the frame.
    static StartupSteps defaultSteps(std::function<void()> runApp);
    // Runs the steps in order; answers once the frame has been started.
    static QCoro::Task<> run(StartupSteps steps, std::chrono::milliseconds nonCriticalBound = kNonCriticalBound);

    // Single steps of the real sequence.
    static void installHttpOverrides();
    static QCoro::Task<> loadEnvironment();
    static QCoro::Task<> initializeServices();
    static QCoro::Task<> initializeMobileAds();
    static QCoro::Task<> forgetBluetoothPrinter();
    // The back-end client's way to sign-in when it finds no navigator of its own.
    static void authFailureCallback();
    // The guarded zone: every failure escaping asynchronous work ends here.
    static void installGuardedZone();
    static void zoneError(const QString &errorText);
};
