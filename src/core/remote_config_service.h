#pragma once
#include "core/json.h"
#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

struct RemoteApiSettings;

// What the remote settings need of a remote-configuration client. None exists on
// the desktop; the interface is what a platform client would implement.
class RemoteConfigClient
{
public:
    virtual ~RemoteConfigClient() = default;
    // Reads a key as the given kind; throws when the value is of another kind.
    virtual QString getString(const QString &key) = 0;
    virtual bool getBool(const QString &key) = 0;
    virtual qint64 getInt(const QString &key) = 0;
    // Answers whether new values became active.
    virtual QCoro::Task<bool> fetchAndActivate() = 0;
    virtual void setConfigSettings(std::chrono::seconds fetchTimeout, std::chrono::seconds minimumFetchInterval) = 0;
    virtual QString lastFetchStatus() const = 0;
    virtual QDateTime lastFetchTime() const = 0;
};

// Remotely tunable settings. Every getter falls back to its built-in default;
// on the desktop nothing initialises the remote side, so the defaults are what
// every getter answers. Nothing is cached: each call reads and logs afresh.
class FirebaseRemoteConfigService
{
public:
    FirebaseRemoteConfigService() = delete;

    static constexpr std::chrono::seconds kFetchTimeout{60};
    static constexpr std::chrono::seconds kMinimumFetchInterval{300};

    static bool isInitialized();

    static QString getBaseUrl();
    static QString getBareBaseUrl();
    static int getApiTimeout();
    static bool isDebugModeEnabled();
    static QString getMinAppVersionAndroid();
    static QString getMinAppVersionIos();
    static QString getMinAppVersionWindows();
    // The minimum version of the running platform, which is always Windows.
    static QString getMinVersion();
    static int getSearchRadius();
    static QString getSearchStatus();
    static QString getSearchOrderBy();
    static QString getOnboardingImg1Url();
    static QString getOnboardingImg2Url();
    static QString getOnboardingImg3Url();
    static QString getPrivacyPolicyUrl();
    static QString getRefundPolicyUrl();
    static QString getTermsAndConditionsUrl();
    static QString getTermsOfServiceUrl();
    static QString getAboutUsUrl();
    static QString getDisclaimerUrl();
    static QString getDeleteAccountUrl();
    static QString getContactUsUrl();
    static QString getAppDownloadUrl();
    static QString getAppStartupAdImgUrl();
    static int getReferralRewardAmount();
    // Lists of string-keyed maps: every element is a JSON object.
    static QList<Json> getBottomNavBarTabs();
    static QList<Json> getDashboardSection();
    // The dashboard's tabs, each with "id", "label", "icon", "activeIcon", "index".
    static QList<Json> getStoreOwnerBottomNavTabs();
    static bool isDevModeEnabled();
    static QString getBaseUrlDev();
    static QString getBareBaseUrlDev();

    // Every setting and the service's status, in a fixed order.
    static Json getAllConfig();

    static QCoro::Task<bool> fetchAndActivate();
    static QCoro::Task<bool> forceRefresh();

    // What the back-end configuration takes from the remote settings; absent while
    // they are not initialised (always, on the desktop). Start-up hands this to
    // ApiService::setRemoteSettingsProvider.
    static std::optional<RemoteApiSettings> apiSettings();

    // The built-in defaults, key to value; three entries are JSON texts of arrays.
    static Json defaults();

    // Nothing in the application installs a client; tests do.
    static void setClientForTests(RemoteConfigClient *client, bool initialized);

private:
    static void logCurrentValues();
};
