#pragma once
#include <QLoggingCategory>

// One category per log name; the category's name is the log name.
Q_DECLARE_LOGGING_CATEGORY(lcMain)
Q_DECLARE_LOGGING_CATEGORY(lcCrashlytics)
Q_DECLARE_LOGGING_CATEGORY(lcCrashlyticsService)
Q_DECLARE_LOGGING_CATEGORY(lcFCM)
Q_DECLARE_LOGGING_CATEGORY(lcNotification)
Q_DECLARE_LOGGING_CATEGORY(lcRemoteConfig)
Q_DECLARE_LOGGING_CATEGORY(lcRemoteConfigDebug)
Q_DECLARE_LOGGING_CATEGORY(lcPerformance)
Q_DECLARE_LOGGING_CATEGORY(lcNavigationPerformance)
Q_DECLARE_LOGGING_CATEGORY(lcVersionCheck)
Q_DECLARE_LOGGING_CATEGORY(lcNetworkAnalyzer)
Q_DECLARE_LOGGING_CATEGORY(lcSplash)
Q_DECLARE_LOGGING_CATEGORY(lcSecureStorage)
// Lines that go to the plain console rather than a named log.
Q_DECLARE_LOGGING_CATEGORY(lcConsole)
