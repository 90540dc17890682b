/*
 * Desktop form of the crash reporting, analytics and push message services: calls write a log
 * line, set a flag or do nothing. The coroutines here finish without waiting for anything, so
 * awaiting one does not hold up its caller. The crash and analytics services are single instances
 * built on first use, while the notification methods are static and share one state record that
 * lives as long as the program.
 */
#include "core/mobile_services.h"
#include "core/log.h"
#include <QObject>
#include <QPointer>

CrashlyticsService &CrashlyticsService::instance()
{
    static CrashlyticsService service;
    return service;
}

// The stack trace is accepted and dropped; only the error text reaches the log, as a warning.
QCoro::Task<> CrashlyticsService::recordError(QString errorText, QString stackTrace)
{
    (void)stackTrace;
    qCWarning(lcCrashlyticsService).noquote() << "💥 Error (desktop, not sent to Crashlytics): " + errorText;
    co_return;
}

QCoro::Task<> CrashlyticsService::log(QString) { co_return; }

QCoro::Task<> CrashlyticsService::setCustomKey(QString, QString) { co_return; }

// Both keys and the message go to the empty setCustomKey() and log() above, so the three awaits
// return at once and nothing is stored.
QCoro::Task<> CrashlyticsService::setupTranslationErrorReporting(QString languageCode)
{
    co_await setCustomKey(QStringLiteral("feature"), QStringLiteral("translation"));
    co_await setCustomKey(QStringLiteral("language"), languageCode);
    co_await log(QStringLiteral("Translation service initialized with crash reporting"));
}

AnalyticsService &AnalyticsService::instance()
{
    static AnalyticsService service;
    return service;
}

QCoro::Task<> AnalyticsService::initialize()
{
    // isInitialized() therefore still answers false after this call.
    m_initialized = false;
    co_return;
}

namespace {
struct NotificationState
{
    // Not owned: the QPointer turns null by itself when the navigator is destroyed.
    QPointer<QObject> navigatorKey;
    bool initialized = false;
    bool tokenSent = false;
};
NotificationState &notificationState()
{
    static NotificationState s;
    return s;
}
} // namespace

void NotificationService::initialize(QObject *navigatorKey)
{
    // No sound player: nothing in the desktop client would ever play it.
    notificationState().navigatorKey = navigatorKey;
    notificationState().initialized = true;
    qCInfo(lcNotification).noquote() << "✅ NotificationService: Initialized with navigator key and audio player";
}

bool NotificationService::isInitialized() { return notificationState().initialized; }

QCoro::Task<> NotificationService::createNotificationToken()
{
    if (notificationState().tokenSent) {
        qCInfo(lcNotification).noquote() << "📤 NotificationService: Token already sent this session, skipping";
        co_return;
    }
    qCInfo(lcNotification).noquote() << "⚠️ NotificationService: FCM not supported on windows";
}

QCoro::Task<> PushMessageService::backgroundHandler(PushMessage message)
{
    qCInfo(lcFCM).noquote() << "📨 FCM: Background message received";
    qCInfo(lcFCM).noquote() << "   📋 Message ID: " + message.messageId;
    qCInfo(lcFCM).noquote() << "   📤 From: " + message.from;
    if (message.hasNotification) {
        qCInfo(lcFCM).noquote() << "   🔔 Title: " + message.title;
        qCInfo(lcFCM).noquote() << "   📄 Body: " + message.body;
    }
    // A message's data starts as an empty object, so one that carries none adds no line here.
    if (message.data.is_object() && !message.data.empty())
        qCInfo(lcFCM).noquote() << "   📦 Data: " + QString::fromStdString(message.data.dump());
    co_return;
}
