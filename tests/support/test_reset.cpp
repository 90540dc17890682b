/*
 * Puts the process-wide services back to a neutral state between tests. Settings and secrets move
 * to memory, requests still running are aborted, and the fakes and callbacks a test installed are
 * taken out. Nothing here points the API client at a back-end, so callers do that afterwards.
 */
#include "support/test_reset.h"
#include "core/api_service.h"
#include "core/network_analyzer_service.h"
#include "core/performance_service.h"
#include "core/preferences.h"
#include "core/remote_config_service.h"
#include "core/secure_storage.h"
#include "core/translation_service.h"
#include "core/version_check_service.h"
#include "core/version_utils.h"
#include "platform/geolocation.h"
#include "platform/microphone_permission.h"
#include "platform/url_launcher.h"
#include "platform/web_view.h"
#include "ui/navigation/screen_registry.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>

void resetAllForTests()
{
    Preferences::useInMemoryStore();
    SecureStorage::useMemoryOnly();

    ApiService::resetConfigurationForTests();
    // This also ends the 3000 ms bound set by useFakeBackend, which is why resetForNextTest calls
    // that again after the reset.
    ApiService::setTimeoutOverride(std::nullopt);
    ApiService::setRemoteSettingsProvider({});
    ApiService::setAuthFailureCallback({});
    ApiService::setNavigatorKey(nullptr);
    ApiService::resetAuthNavigationFlag();
    ApiService::dropRefreshInProgress();
    // A request the last test left waiting (held, or never answered) ends here, not in the
    // middle of the next test where its late answer would be counted or held as the new one.
    const QList<QNetworkReply *> replies = ApiService::network()->findChildren<QNetworkReply *>();
    // abort() emits finished() at once, so code waiting on a reply can run inside this loop; the
    // API callbacks were already cleared above.
    for (QNetworkReply *reply : replies)
        if (reply->isRunning())
            reply->abort();

    FirebaseRemoteConfigService::setClientForTests(nullptr, false);
    PerformanceService::instance().setClientForTests(nullptr);
    TranslationService::instance().setTranslatorForTests({});
    EnhancedTranslationService::instance().resetForTests();
    AdaptiveNetworkAnalyzerService::instance().resetForTests();

    VersionUtils::setCurrentAppVersionForTests(std::nullopt);
    WindowsVersionCheckService::setFetchTimeoutForTests(std::nullopt);
    WindowsVersionCheckService::setDialogPresenter({});
    WindowsVersionCheckService::setUrlOpener({});

    UrlLauncher::setOpenerForTests({});
    Geolocation::setPlatform(nullptr);
    MicrophonePermission::setPlatform(nullptr);
    WebView::setFactory({});
    ScreenRegistry::instance().clear();
}
