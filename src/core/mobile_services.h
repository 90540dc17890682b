#pragma once
#include "core/json.h"
#include <QString>
#include <qcoro/qcorotask.h>

class QObject;

// Crash reporting is inactive on the desktop: errors are only logged.
class CrashlyticsService
{
public:
    static CrashlyticsService &instance();
    QCoro::Task<> recordError(QString errorText, QString stackTrace = {});
    QCoro::Task<> log(QString message);
    QCoro::Task<> setCustomKey(QString key, QString value);
    QCoro::Task<> setupTranslationErrorReporting(QString languageCode);

private:
    CrashlyticsService() = default;
};

// Analytics is inactive on the desktop.
class AnalyticsService
{
public:
    static AnalyticsService &instance();
    QCoro::Task<> initialize();
    bool isInitialized() const { return m_initialized; }

private:
    AnalyticsService() = default;
    bool m_initialized = false;
};

// Push messages are inactive on the desktop.
class NotificationService
{
public:
    static void initialize(QObject *navigatorKey);
    static QCoro::Task<> createNotificationToken();
    static bool isInitialized();
};

// A push message as the platform would hand it over.
struct PushMessage
{
    QString messageId;
    QString from;
    bool hasNotification = false;
    QString title;
    QString body;
    Json data = Json::object();
};

class PushMessageService
{
public:
    static QCoro::Task<> backgroundHandler(PushMessage message);
};
