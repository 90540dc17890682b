/*
 * Answers the app's settings from a remote config client, or from built-in defaults when it cannot
 * be read. A getter passes its Setting to the helper for its kind of value, which checks the
 * shared state, reads the client, logs the result and falls back to defaults() on an exception.
 * The client and the initialised flag live in one process-wide state, which setClientForTests
 * fills. Fetching changes what the client holds; the getters keep no values of their own, so they
 * ask the client again at every call.
 */
#include "core/remote_config_service.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/spawn.h"
#include "core/version_check_service.h"
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The flag and the client are set apart from each other: reading values needs both, fetching needs
// the client alone.
struct RemoteState
{
    bool initialized = false;
    // Not owned: nothing here deletes it, so whoever sets it must keep it alive while it is in
    // use.
    RemoteConfigClient *client = nullptr;
};

RemoteState &state()
{
    static RemoteState s;
    return s;
}

// With either one missing, the getters log a warning and answer from defaults().
bool remoteReadable() { return state().initialized && state().client; }

// Fixed, not detected at run time; it serves the log lines and the platform_detected entry, and
// selects nothing.
const QString kPlatform = QStringLiteral("windows");

// The path is appended as it stands, so it must begin with a slash.
QString websiteUrl(const char *path) { return WindowsVersionCheckService::websiteUrl() + QLatin1String(path); }

// The onboarding pictures live on the maker's web site too.
QString onboardingImage(int n)
{
    // With n = 2 the address ends in store-2.jpg and its size query. defaults() uses 1 to 3.
    return WindowsVersionCheckService::websiteUrl() + QStringLiteral("/images/onboarding/store-%1.jpg?w=400&h=600&fit=crop").arg(n);
}

// Kept as JSON text because the remote value is a text as well: both then pass through decodeList,
// which demands an array of objects. A syntax slip here shows up only at run time, when the
// default is decoded.
const char *const kBottomNavBarTabsJson = R"([
{"id":"home","label":"Home","icon":"home_outlined","activeIcon":"home","action":"navigate","actionData":"/home","badgeType":"none","index":0},
{"id":"register","label":"Register","icon":"person_add_outlined","activeIcon":"person_add","action":"showRegistration","actionData":null,"badgeType":"freeBadge","index":1},
{"id":"refer","label":"Refer & Earn","icon":"card_giftcard_outlined","activeIcon":"card_giftcard","action":"navigate","actionData":"/refer_and_earn","badgeType":"goldenBadge","index":2},
{"id":"translate","label":"Translate","icon":"translate_outlined","activeIcon":"translate","action":"showLanguageSelector","actionData":null,"badgeType":"none","index":3},
{"id":"feed","label":"Feed","icon":"play_circle_outline","activeIcon":"play_circle_filled","action":"navigate","actionData":"/feed","badgeType":"none","index":4}
])";

const char *const kDashboardSectionJson = R"([
{"id":"professional","title":"Professional","subtitle":"Showcase skills","icon":"person_outline_rounded","gradientColors":["#42A5F5","#AB47BC"],"action":"handleProfessionalProfile","enabled":true,"order":0},
{"id":"employee","title":"Employee","subtitle":"Find jobs","icon":"work_outline_rounded","gradientColors":["#66BB6A","#26A69A"],"action":"handleEmployeeProfile","enabled":true,"order":1},
{"id":"business","title":"Business","subtitle":"Grow reach","icon":"business_outlined","gradientColors":["#FFA726","#F44336"],"action":"navigateToBusinesses","enabled":true,"order":2}
])";

const char *const kStoreOwnerBottomNavTabsJson = R"([
{"id":"pos","label":"POS","icon":"point_of_sale_outlined","activeIcon":"point_of_sale","index":0},
{"id":"orders","label":"Orders","icon":"receipt_long_outlined","activeIcon":"receipt_long","index":1},
{"id":"purchases","label":"Purchases","icon":"shopping_bag_outlined","activeIcon":"shopping_bag","index":2},
{"id":"receipts","label":"Receipts","icon":"receipt_long_outlined","activeIcon":"receipt_long","index":3}
])";

// One setting: its key, the label of its "Retrieved"/error lines and of its not-initialised line.
struct Setting
{
    // Must also be a key of defaults(), for the helpers look up the fallback by it.
    const char *key;
    const char *label;
    // Set where the warning words the setting differently: for the API timeout the error line says
    // "API timeout" and the warning "timeout".
    const char *notInitializedLabel = nullptr;
    QString notInitialized() const { return QLatin1String(notInitializedLabel ? notInitializedLabel : label); }
};

void logNotInitialized(const Setting &s)
{
    qCWarning(lcRemoteConfig).noquote() << "⚠️ FirebaseRemoteConfig: Not initialized, returning default " + s.notInitialized();
}

void logRetrieved(const Setting &s, const QString &valueText)
{
    qCDebug(lcRemoteConfig).noquote() << "✅ FirebaseRemoteConfig: Retrieved " + QLatin1String(s.label) + ": " + valueText;
}

// Call it only inside a catch block, since the text comes from the exception being handled.
void logError(const Setting &s)
{
    qCWarning(lcRemoteConfig).noquote() << "❌ FirebaseRemoteConfig: Error getting " + QLatin1String(s.label) + ": "
                                               + exceptionText(std::current_exception()) + ", returning default";
}

// at() throws for a key that defaults() lacks. When this runs in a helper's catch block, nothing
// there stops that exception, and it reaches the getter's caller.
QString defaultText(const char *key) { return jsonText(FirebaseRemoteConfigService::defaults().at(key)); }

// Returns the client's text as it is, even when empty, unless emptyMeansDefault is set. The three
// minimum-version getters set it, so a blank version gives "1.0.0" and not a text that cannot be
// compared.
QString textSetting(const Setting &s, bool emptyMeansDefault = false)
{
    try {
        if (remoteReadable()) {
            QString value = state().client->getString(QLatin1String(s.key));
            // Logged before an empty value is replaced, so the log shows what the client really
            // gave.
            logRetrieved(s, value);
            if (emptyMeansDefault && value.isEmpty())
                value = defaultText(s.key);
            return value;
        }
        logNotInitialized(s);
        return defaultText(s.key);
    } catch (...) {
        logError(s);
        return defaultText(s.key);
    }
}

bool boolSetting(const Setting &s)
{
    // Fetched outside the try: a missing key or a default that is no boolean is a programming
    // mistake and goes to the caller instead of being logged as a remote error.
    const bool fallback = FirebaseRemoteConfigService::defaults().at(s.key).get<bool>();
    try {
        if (remoteReadable()) {
            const bool value = state().client->getBool(QLatin1String(s.key));
            logRetrieved(s, value ? QStringLiteral("true") : QStringLiteral("false"));
            return value;
        }
        logNotInitialized(s);
        return fallback;
    } catch (...) {
        logError(s);
        return fallback;
    }
}

// prefix and suffix dress the log line alone: a timeout of 30 is logged as "30s" and returned as
// 30. The fallback is read before the try, as in boolSetting.
int intSetting(const Setting &s, const QString &prefix = {}, const QString &suffix = {})
{
    const int fallback = FirebaseRemoteConfigService::defaults().at(s.key).get<int>();
    try {
        if (remoteReadable()) {
            // Kept in 64 bits until the range is checked. 3000000000 exceeds the int limit of
            // 2147483647, so it throws, and the catch below logs it and returns the default.
            const qint64 value = state().client->getInt(QLatin1String(s.key));
            // A value beyond int would wrap into some other number: refuse it.
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
                throw std::out_of_range("the value " + std::to_string(value) + " is out of range");
            logRetrieved(s, prefix + QString::number(value) + suffix);
            // The range check above makes this narrowing exact.
            return int(value);
        }
        logNotInitialized(s);
        return fallback;
    } catch (...) {
        logError(s);
        return fallback;
    }
}

// A JSON-valued setting must be an array of objects.
QList<Json> decodeList(const QString &text)
{
    // Throws on text that is not valid JSON. Like the two throws below, that is left to the
    // caller, which chooses the fallback.
    const Json parsed = Json::parse(text.toStdString());
    if (!parsed.is_array())
        throw std::runtime_error("the value is not a JSON array");
    QList<Json> out;
    // One element of the wrong kind fails the whole list; none is skipped, so a caller gets the
    // full list or an exception.
    for (const auto &element : parsed) {
        if (!element.is_object())
            throw std::runtime_error("an element of the list is not an object");
        out.append(element);
    }
    return out;
}

QList<Json> defaultList(const char *key) { return decodeList(defaultText(key)); }

// Decoding happens inside the try, so a remote list that is malformed is handled like a failed
// read: it is logged and the built-in list is returned.
QList<Json> listSetting(const Setting &s)
{
    try {
        if (remoteReadable()) {
            const QString value = state().client->getString(QLatin1String(s.key));
            // Logged before decoding, so a text that then fails to decode can still be seen in the
            // log.
            logRetrieved(s, value);
            return decodeList(value);
        }
        logNotInitialized(s);
        return defaultList(s.key);
    } catch (...) {
        logError(s);
        return defaultList(s.key);
    }
}

Json toJson(const QList<Json> &list)
{
    // Starting from an array makes an empty list come out as [] and not as null.
    Json out = Json::array();
    for (const auto &element : list)
        out.push_back(element);
    return out;
}

// The first text is the key asked of both the client and defaults(), so its spelling must match
// there exactly; the others appear in log lines alone.
const Setting kBaseUrl{"baseUrl", "base URL"};
const Setting kBareBaseUrl{"bareBaseUrl", "bare base URL"};
const Setting kApiTimeout{"api_timeout_seconds", "API timeout", "timeout"};
const Setting kDebugMode{"enable_debug_mode", "debug mode"};
const Setting kMinAndroid{"min_app_version_store_android", "min Android app version", "Android app version"};
const Setting kMinIos{"min_app_version_store_ios", "min iOS app version", "iOS app version"};
const Setting kMinWindows{"min_app_version_store_windows", "min Windows app version", "Windows app version"};
const Setting kSearchRadius{"searchRadius", "search radius"};
const Setting kSearchStatus{"searchStatus", "search status"};
const Setting kSearchOrderBy{"searchOrderBy", "search order by"};
const Setting kOnboarding1{"onboardingScreenImgUrl1_store", "onboarding img 1"};
const Setting kOnboarding2{"onboardingScreenImgUrl2_store", "onboarding img 2"};
const Setting kOnboarding3{"onboardingScreenImgUrl3_store", "onboarding img 3"};
const Setting kPrivacyPolicy{"privacyPolicy", "privacy policy URL"};
const Setting kRefundPolicy{"refundPolicy", "refund policy URL"};
const Setting kTermsAndConditions{"termsAndConditions", "terms and conditions URL"};
const Setting kTermsOfService{"termsOfService", "terms of service URL"};
const Setting kAboutUs{"aboutUs", "about us URL"};
const Setting kDisclaimer{"disclaimer", "disclaimer URL"};
const Setting kDeleteAccount{"deleteAccount", "delete account URL"};
const Setting kContactUs{"contactUs", "contact us URL"};
const Setting kAppDownload{"app_download_url", "app download URL"};
const Setting kStartupAd{"app_startup_ad_img_url", "app startup ad image URL"};
const Setting kReferralReward{"referral_reward_amount", "referral reward amount"};
const Setting kBottomNavBarTabs{"bottomNavBarTabs", "bottom navigation tabs"};
const Setting kDashboard{"dashboardSection", "dashboard section"};
// The third text spells out the default value for the warning. Change it together with the
// dev_mode entry in defaults().
const Setting kDevMode{"dev_mode", "dev_mode", "dev_mode: false"};
const Setting kBaseUrlDev{"baseUrl_dev", "dev base URL"};
const Setting kBareBaseUrlDev{"bareBaseUrl_dev", "dev bare base URL"};

} // namespace

// Builds a new map at each call. The JSON kind of a value matters: boolSetting and intSetting
// convert it with get<bool>() and get<int>(), so a number written here as a text would throw in
// the getter.
Json FirebaseRemoteConfigService::defaults()
{
    Json d = Json::object();
    d["baseUrl"] = toStd(ApiService::defaultBaseUrl());
    d["bareBaseUrl"] = toStd(ApiService::defaultBareBaseUrl());
    // In seconds, as apiSettings() passes it on in timeoutSeconds.
    d["api_timeout_seconds"] = 30;
    d["enable_debug_mode"] = false;
    d["min_app_version_store_android"] = "1.0.0";
    d["min_app_version_store_ios"] = "1.0.0";
    d["min_app_version_store_windows"] = "1.0.0";
    d["searchRadius"] = 1000;
    d["searchStatus"] = "active";
    d["searchOrderBy"] = "ranking";
    d["onboardingScreenImgUrl1_store"] = toStd(onboardingImage(1));
    d["onboardingScreenImgUrl2_store"] = toStd(onboardingImage(2));
    d["onboardingScreenImgUrl3_store"] = toStd(onboardingImage(3));
    d["privacyPolicy"] = toStd(websiteUrl("/privacy-policy"));
    d["refundPolicy"] = toStd(websiteUrl("/refund-policy"));
    d["termsAndConditions"] = toStd(websiteUrl("/terms-and-conditions"));
    d["termsOfService"] = toStd(websiteUrl("/terms-of-service"));
    d["aboutUs"] = toStd(websiteUrl("/about-us"));
    d["disclaimer"] = toStd(websiteUrl("/disclaimer"));
    d["deleteAccount"] = toStd(websiteUrl("/delete-account"));
    d["contactUs"] = toStd(websiteUrl("/contact-us"));
    d["app_download_url"] = toStd(websiteUrl("/download"));
    d["app_startup_ad_img_url"] = "";
    d["referral_reward_amount"] = 100;
    // The tab lists are stored as texts, not as JSON arrays, to match what getString returns for
    // the same keys.
    d["bottomNavBarTabs"] = kBottomNavBarTabsJson;
    d["dashboardSection"] = kDashboardSectionJson;
    // Has no Setting of its own; getStoreOwnerBottomNavTabs names this key directly.
    d["store_owner_bottom_nav_tabs"] = kStoreOwnerBottomNavTabsJson;
    d["dev_mode"] = false;
    d["baseUrl_dev"] = "";
    d["bareBaseUrl_dev"] = "";
    return d;
}

// Tells of the flag alone; it can be true while no client is set.
bool FirebaseRemoteConfigService::isInitialized() { return state().initialized; }

// Replaces both parts of the state for the whole process, so a test should put them back when
// done. Passing false as the flag makes the getters answer with defaults even though a client is
// set.
void FirebaseRemoteConfigService::setClientForTests(RemoteConfigClient *client, bool initialized)
{
    state().client = client;
    state().initialized = initialized;
}

QString FirebaseRemoteConfigService::getBaseUrl() { return textSetting(kBaseUrl); }
QString FirebaseRemoteConfigService::getBareBaseUrl() { return textSetting(kBareBaseUrl); }
int FirebaseRemoteConfigService::getApiTimeout() { return intSetting(kApiTimeout, {}, QStringLiteral("s")); }
bool FirebaseRemoteConfigService::isDebugModeEnabled() { return boolSetting(kDebugMode); }
QString FirebaseRemoteConfigService::getMinAppVersionAndroid() { return textSetting(kMinAndroid, true); }
QString FirebaseRemoteConfigService::getMinAppVersionIos() { return textSetting(kMinIos, true); }
QString FirebaseRemoteConfigService::getMinAppVersionWindows() { return textSetting(kMinWindows, true); }
int FirebaseRemoteConfigService::getSearchRadius() { return intSetting(kSearchRadius); }
QString FirebaseRemoteConfigService::getSearchStatus() { return textSetting(kSearchStatus); }
QString FirebaseRemoteConfigService::getSearchOrderBy() { return textSetting(kSearchOrderBy); }
QString FirebaseRemoteConfigService::getOnboardingImg1Url() { return textSetting(kOnboarding1); }
QString FirebaseRemoteConfigService::getOnboardingImg2Url() { return textSetting(kOnboarding2); }
QString FirebaseRemoteConfigService::getOnboardingImg3Url() { return textSetting(kOnboarding3); }
QString FirebaseRemoteConfigService::getPrivacyPolicyUrl() { return textSetting(kPrivacyPolicy); }
QString FirebaseRemoteConfigService::getRefundPolicyUrl() { return textSetting(kRefundPolicy); }
QString FirebaseRemoteConfigService::getTermsAndConditionsUrl() { return textSetting(kTermsAndConditions); }
QString FirebaseRemoteConfigService::getTermsOfServiceUrl() { return textSetting(kTermsOfService); }
QString FirebaseRemoteConfigService::getAboutUsUrl() { return textSetting(kAboutUs); }
QString FirebaseRemoteConfigService::getDisclaimerUrl() { return textSetting(kDisclaimer); }
QString FirebaseRemoteConfigService::getDeleteAccountUrl() { return textSetting(kDeleteAccount); }
QString FirebaseRemoteConfigService::getContactUsUrl() { return textSetting(kContactUs); }
QString FirebaseRemoteConfigService::getAppDownloadUrl() { return textSetting(kAppDownload); }
QString FirebaseRemoteConfigService::getAppStartupAdImgUrl() { return textSetting(kStartupAd); }
// The currency sign goes into the log line; the caller gets the bare number.
int FirebaseRemoteConfigService::getReferralRewardAmount() { return intSetting(kReferralReward, QStringLiteral("₹")); }
QList<Json> FirebaseRemoteConfigService::getBottomNavBarTabs() { return listSetting(kBottomNavBarTabs); }
QList<Json> FirebaseRemoteConfigService::getDashboardSection() { return listSetting(kDashboard); }
bool FirebaseRemoteConfigService::isDevModeEnabled() { return boolSetting(kDevMode); }
QString FirebaseRemoteConfigService::getBaseUrlDev() { return textSetting(kBaseUrlDev); }
QString FirebaseRemoteConfigService::getBareBaseUrlDev() { return textSetting(kBareBaseUrlDev); }

// Does the work of listSetting with its own log wording, and logs nothing when the read succeeds.
// Without a readable client the default text takes the same way through decodeList as a remote
// one.
QList<Json> FirebaseRemoteConfigService::getStoreOwnerBottomNavTabs()
{
    const char *key = "store_owner_bottom_nav_tabs";
    try {
        QString text;
        if (remoteReadable()) {
            text = state().client->getString(QLatin1String(key));
        } else {
            qCWarning(lcRemoteConfig).noquote() << "⚠️ FirebaseRemoteConfig: Not initialized, returning default store owner tabs";
            text = defaultText(key);
        }
        return decodeList(text);
    } catch (...) {
        qCWarning(lcRemoteConfig).noquote() << "❌ FirebaseRemoteConfig: Error getting store owner tabs: "
                                                   + exceptionText(std::current_exception());
        // Decodes the built-in list outside the try, so a mistake in that text would reach the
        // caller.
        return defaultList(key);
    }
}

// The answer comes from the Windows key, whatever the Android and iOS entries hold.
QString FirebaseRemoteConfigService::getMinVersion()
{
    qCDebug(lcRemoteConfig).noquote() << "🔍 FirebaseRemoteConfig: Detecting platform for version check: " + kPlatform;
    return getMinAppVersionWindows();
}

// Collects the values under names of its own, such as base_url for baseUrl and search_radius for
// searchRadius, so its keys cannot be used to look up a setting. The getters log as they run, so
// one call writes many lines. Dev mode, the dev addresses and the store owner tabs are not
// included.
Json FirebaseRemoteConfigService::getAllConfig()
{
    qCDebug(lcRemoteConfig).noquote() << "📊 FirebaseRemoteConfig: Retrieving all configuration values...";
    try {
        Json all = Json::object();
        all["base_url"] = toStd(getBaseUrl());
        all["bare_base_url"] = toStd(getBareBaseUrl());
        all["api_timeout_seconds"] = getApiTimeout();
        all["enable_debug_mode"] = isDebugModeEnabled();
        all["min_app_version"] = toStd(getMinVersion());
        all["min_app_version_store_android"] = toStd(getMinAppVersionAndroid());
        all["min_app_version_store_ios"] = toStd(getMinAppVersionIos());
        all["min_app_version_store_windows"] = toStd(getMinAppVersionWindows());
        all["platform_detected"] = toStd(kPlatform);
        // The same value as min_app_version and min_app_version_store_windows, since getMinVersion
        // reads the Windows entry.
        all["min_version_for_platform"] = toStd(getMinVersion());
        all["search_radius"] = getSearchRadius();
        all["search_status"] = toStd(getSearchStatus());
        all["search_order_by"] = toStd(getSearchOrderBy());
        all["onboarding_img_1"] = toStd(getOnboardingImg1Url());
        all["onboarding_img_2"] = toStd(getOnboardingImg2Url());
        all["onboarding_img_3"] = toStd(getOnboardingImg3Url());
        all["privacy_policy_url"] = toStd(getPrivacyPolicyUrl());
        all["refund_policy_url"] = toStd(getRefundPolicyUrl());
        all["terms_and_conditions_url"] = toStd(getTermsAndConditionsUrl());
        all["terms_of_service_url"] = toStd(getTermsOfServiceUrl());
        all["about_us_url"] = toStd(getAboutUsUrl());
        all["disclaimer_url"] = toStd(getDisclaimerUrl());
        all["delete_account_url"] = toStd(getDeleteAccountUrl());
        all["contact_us_url"] = toStd(getContactUsUrl());
        all["app_download_url"] = toStd(getAppDownloadUrl());
        all["app_startup_ad_img_url"] = toStd(getAppStartupAdImgUrl());
        all["referral_reward_amount"] = getReferralRewardAmount();
        all["bottom_nav_tabs"] = toJson(getBottomNavBarTabs());
        all["dashboard_section"] = toJson(getDashboardSection());
        all["is_initialized"] = state().initialized;
        // Asked even when the flag is false, as the fetch state does not depend on it. Without a
        // client both entries are JSON null.
        auto *client = state().client;
        all["last_fetch_status"] = client ? Json(toStd(client->lastFetchStatus())) : Json(nullptr);
        all["last_fetch_time"] = client ? Json(toStd(client->lastFetchTime().toString(Qt::ISODateWithMs))) : Json(nullptr);
        // These three are fixed here: they are not looked up in the client or in defaults().
        all["splashScreenLineColor"] = "#2962FF";
        all["splashScreenColor"] = "#2962FF";
        all["refer_and_earn_screen_data"] = "{}";
        qCDebug(lcRemoteConfig).noquote() << "📋 FirebaseRemoteConfig: All config retrieved: " + jsonText(all);
        return all;
    } catch (...) {
        qCWarning(lcRemoteConfig).noquote() << "❌ FirebaseRemoteConfig: Error getting all config: "
                                                   + exceptionText(std::current_exception());
        // A failure gives up what was gathered so far: the caller gets an empty map, never a
        // partial one.
        return Json::object();
    }
}

// False covers three cases: no client, a fetch that failed, and a fetch that brought nothing new.
// Only the log tells them apart.
QCoro::Task<bool> FirebaseRemoteConfigService::fetchAndActivate()
{
    // The pointer is held across the co_await below, so the client must live until the fetch has
    // ended.
    auto *client = state().client;
    if (!client) {
        qCWarning(lcRemoteConfig).noquote() << "⚠️ FirebaseRemoteConfig: Not initialized, cannot fetch";
        co_return false;
    }
    try {
        qCDebug(lcRemoteConfig).noquote() << "🔄 FirebaseRemoteConfig: Starting fetch and activate...";
        const bool activated = co_await client->fetchAndActivate();
        if (activated) {
            qCDebug(lcRemoteConfig).noquote() << "✅ FirebaseRemoteConfig: Fetch and activate successful - new values activated";
            // Runs after activation, so the lines show the new values, provided the initialised
            // flag is set; otherwise the getters report defaults.
            logCurrentValues();
        } else {
            qCDebug(lcRemoteConfig).noquote() << "📋 FirebaseRemoteConfig: Fetch completed but no new values to activate";
        }
        co_return activated;
    } catch (...) {
        qCWarning(lcRemoteConfig).noquote() << "❌ FirebaseRemoteConfig: Fetch and activate failed: "
                                                   + exceptionText(std::current_exception());
        co_return false;
    }
}

// Fetches at once by lowering the client's minimum fetch interval to zero for the length of one
// fetch. The result is that of fetchAndActivate, so false does not by itself mean a failure.
QCoro::Task<bool> FirebaseRemoteConfigService::forceRefresh()
{
    qCDebug(lcRemoteConfig).noquote() << "🔄 FirebaseRemoteConfig: Force refresh requested...";
    auto *client = state().client;
    if (!client) {
        qCWarning(lcRemoteConfig).noquote() << "⚠️ FirebaseRemoteConfig: Not initialized, cannot force refresh";
        co_return false;
    }
    try {
        // Must come before the fetch, for with the usual interval the client may answer from what
        // it fetched earlier.
        client->setConfigSettings(kFetchTimeout, std::chrono::seconds(0));
        const bool activated = co_await fetchAndActivate();
        // Puts the usual interval back. fetchAndActivate turns its own exceptions into false, so
        // this line is reached after a failed fetch as well.
        client->setConfigSettings(kFetchTimeout, kMinimumFetchInterval);
        qCDebug(lcRemoteConfig).noquote() << "✅ FirebaseRemoteConfig: Force refresh completed: "
                                                 + QString(activated ? QStringLiteral("true") : QStringLiteral("false"));
        co_return activated;
    } catch (...) {
        qCWarning(lcRemoteConfig).noquote() << "❌ FirebaseRemoteConfig: Force refresh failed: "
                                                   + exceptionText(std::current_exception());
        co_return false;
    }
}

// Reads through the public getters, so their own "Retrieved" or warning lines are mixed in with
// these. An exception is logged and goes no further, so logging cannot turn a successful fetch
// into a failed one.
void FirebaseRemoteConfigService::logCurrentValues()
{
    const auto line = [](const QString &text) { qCDebug(lcRemoteConfig).noquote() << text; };
    try {
        line(QStringLiteral("📊 FirebaseRemoteConfig: Current configuration values:"));
        line(QStringLiteral("   Base URL: ") + getBaseUrl());
        line(QStringLiteral("   Bare Base URL: ") + getBareBaseUrl());
        line(QStringLiteral("   API Timeout: ") + QString::number(getApiTimeout()) + QStringLiteral("s"));
        line(QStringLiteral("   Debug Mode: ") + (isDebugModeEnabled() ? QStringLiteral("true") : QStringLiteral("false")));
        line(QStringLiteral("   Min Version (") + kPlatform + QStringLiteral("): ") + getMinVersion());
        line(QStringLiteral("   Min Android Version: ") + getMinAppVersionAndroid());
        line(QStringLiteral("   Min iOS Version: ") + getMinAppVersionIos());
        line(QStringLiteral("   Min Windows Version: ") + getMinAppVersionWindows());
        line(QStringLiteral("   Search Radius: ") + QString::number(getSearchRadius()));
        line(QStringLiteral("   Search Status: ") + getSearchStatus());
        line(QStringLiteral("   Search Order By: ") + getSearchOrderBy());
        auto *client = state().client;
        // The word null stands in for a missing client, so the line is written either way.
        line(QStringLiteral("   Last Fetch Status: ") + (client ? client->lastFetchStatus() : QStringLiteral("null")));
        line(QStringLiteral("   Last Fetch Time: ")
             + (client ? client->lastFetchTime().toString(Qt::ISODateWithMs) : QStringLiteral("null")));
    } catch (...) {
        qCWarning(lcRemoteConfig).noquote() << "❌ FirebaseRemoteConfig: Error logging current values: "
                                                   + exceptionText(std::current_exception());
    }
}

// Hands the API settings over in one piece, or nothing before initialisation, which lets the
// caller tell "not ready" from a set of defaults.
std::optional<RemoteApiSettings> FirebaseRemoteConfigService::apiSettings()
{
    // Tests the flag alone: if it is set without a client, the settings returned are the defaults.
    if (!isInitialized())
        return std::nullopt;
    RemoteApiSettings settings;
    settings.baseUrl = getBaseUrl();
    settings.bareBaseUrl = getBareBaseUrl();
    settings.timeoutSeconds = getApiTimeout();
    settings.devMode = isDevModeEnabled();
    // The dev addresses are read in dev mode alone; otherwise those two fields keep the values the
    // struct starts with, so check devMode before using them.
    if (settings.devMode) {
        settings.baseUrlDev = getBaseUrlDev();
        settings.bareBaseUrlDev = getBareBaseUrlDev();
    }
    return settings;
}
