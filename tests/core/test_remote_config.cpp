/*
 * Checks a remote configuration service through its static getters, comparing both the values
 * returned and the log lines written on the way. Without a client the tests expect built-in
 * defaults; with a scripted client installed through setClientForTests() they expect remote
 * values, or the default again where a value is missing, malformed or out of range. The installed
 * client and its initialised flag belong to the service and are shared by all tests, so cleanup()
 * resets them after each one. A LogCapture has to exist before the calls whose lines it should
 * hold, and is cleared between steps that are compared separately.
 */
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/remote_config_service.h"
#include "core/secure_storage.h"
#include "core/version_check_service.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace test_remote_config {

namespace {

// The log category handed to LogCapture, so that lines from other categories do not upset the
// exact comparisons below.
const QString kCategory = QStringLiteral("RemoteConfig");
// Start of the line logged when a getter answers without a client. A label follows it, so the
// search radius gives this text plus "search radius".
const QString kNotInit = QStringLiteral("⚠️ FirebaseRemoteConfig: Not initialized, returning default ");

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Flattens one member of a list of objects into comma-separated text, so that a single comparison
// covers the values, their count and their order. With "index" the four store-owner tabs give
// "0,1,2,3"; an empty list gives an empty string.
QString idsOf(const QList<Json> &list, const char *member = "id")
{
    QStringList ids;
    for (const auto &e : list)
        ids << jsonText(e.at(member));
    return ids.join(QLatin1Char(','));
}

// Returns the keys in the object's own iteration order. The tests compare the result with a list,
// not a set, so a key that moves fails just as a missing one does.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << fromStd(it.key());
    return keys;
}

// Each getter as text, so one table covers every kind.
const QMap<QString, std::function<QString()>> &getters()
{
    using S = FirebaseRemoteConfigService;
    // Built once, on the first call, but the entries are functions and not results: the service is
    // asked again at each invocation, so a changed client or environment is seen. Numbers become
    // decimal text, flags "true" or "false", and tab lists their joined ids.
    static const QMap<QString, std::function<QString()>> map{
        {"getBaseUrl", [] { return S::getBaseUrl(); }},
        {"getBareBaseUrl", [] { return S::getBareBaseUrl(); }},
        {"getApiTimeout", [] { return QString::number(S::getApiTimeout()); }},
        {"isDebugModeEnabled", [] { return boolText(S::isDebugModeEnabled()); }},
        {"getMinAppVersionAndroid", [] { return S::getMinAppVersionAndroid(); }},
        {"getMinAppVersionIos", [] { return S::getMinAppVersionIos(); }},
        {"getMinAppVersionWindows", [] { return S::getMinAppVersionWindows(); }},
        {"getSearchRadius", [] { return QString::number(S::getSearchRadius()); }},
        {"getSearchStatus", [] { return S::getSearchStatus(); }},
        {"getSearchOrderBy", [] { return S::getSearchOrderBy(); }},
        {"getOnboardingImg1Url", [] { return S::getOnboardingImg1Url(); }},
        {"getOnboardingImg2Url", [] { return S::getOnboardingImg2Url(); }},
        {"getOnboardingImg3Url", [] { return S::getOnboardingImg3Url(); }},
        {"getPrivacyPolicyUrl", [] { return S::getPrivacyPolicyUrl(); }},
        {"getRefundPolicyUrl", [] { return S::getRefundPolicyUrl(); }},
        {"getTermsAndConditionsUrl", [] { return S::getTermsAndConditionsUrl(); }},
        {"getTermsOfServiceUrl", [] { return S::getTermsOfServiceUrl(); }},
        {"getAboutUsUrl", [] { return S::getAboutUsUrl(); }},
        {"getDisclaimerUrl", [] { return S::getDisclaimerUrl(); }},
        {"getDeleteAccountUrl", [] { return S::getDeleteAccountUrl(); }},
        {"getContactUsUrl", [] { return S::getContactUsUrl(); }},
        {"getAppDownloadUrl", [] { return S::getAppDownloadUrl(); }},
        {"getAppStartupAdImgUrl", [] { return S::getAppStartupAdImgUrl(); }},
        {"getReferralRewardAmount", [] { return QString::number(S::getReferralRewardAmount()); }},
        {"getBottomNavBarTabs", [] { return idsOf(S::getBottomNavBarTabs()); }},
        {"getDashboardSection", [] { return idsOf(S::getDashboardSection()); }},
        {"getStoreOwnerBottomNavTabs", [] { return idsOf(S::getStoreOwnerBottomNavTabs()); }},
        {"isDevModeEnabled", [] { return boolText(S::isDevModeEnabled()); }},
        {"getBaseUrlDev", [] { return S::getBaseUrlDev(); }},
        {"getBareBaseUrlDev", [] { return S::getBareBaseUrlDev(); }},
        {"getMinVersion", [] { return S::getMinVersion(); }},
    };
    return map;
}

// A scripted remote-configuration client.
class FakeClient : public RemoteConfigClient
{
public:
    // The three maps are the script. A key absent from the map of the requested kind makes the
    // read throw, which is how a test presents a missing value or one of the wrong kind.
    QMap<QString, QString> strings;
    QMap<QString, bool> bools;
    QMap<QString, qint64> ints;
    // Result of fetchAndActivate(): true stands for new values activated, false for a fetch that
    // brought nothing new.
    bool fetchAnswer = false;
    // Takes precedence over fetchAnswer, since it is tested first.
    bool fetchThrows = false;
    // Pairs of timeout and minimum interval, both in seconds, in the order the service set them.
    QList<QPair<qint64, qint64>> settingsCalls;

    QString getString(const QString &key) override
    {
        // Throwing instead of returning an empty string keeps "absent" distinct from "present but
        // empty", which the service treats differently.
        if (!strings.contains(key))
            throw std::runtime_error("not a string");
        return strings.value(key);
    }
    bool getBool(const QString &key) override
    {
        if (!bools.contains(key))
            throw std::runtime_error("not a bool");
        return bools.value(key);
    }
    qint64 getInt(const QString &key) override
    {
        // The exception text matters: the service copies it into its error line, and
        // badRemoteValuesFallBackToDefaults() expects "not a number" there.
        if (!ints.contains(key))
            throw std::runtime_error("not a number");
        return ints.value(key);
    }
    QCoro::Task<bool> fetchAndActivate() override
    {
        // The co_return below makes this function a coroutine, so the exception is stored in the
        // task and reaches the caller when the task is awaited, not at the call itself.
        if (fetchThrows)
            throw std::runtime_error("offline");
        co_return fetchAnswer;
    }
    void setConfigSettings(std::chrono::seconds timeout, std::chrono::seconds interval) override
    {
        settingsCalls.append({timeout.count(), interval.count()});
    }
    QString lastFetchStatus() const override { return QStringLiteral("success"); }
    // Fixed and in UTC, so the text made from it is the same on a machine in any time zone.
    QDateTime lastFetchTime() const override { return QDateTime(QDate(2024, 3, 12), QTime(10, 30), Qt::UTC); }
};

} // namespace

class TestRemoteConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, so both stores are switched to memory before any service
    // call could touch them.
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }
    // Runs after each test function and each data row, also when a failed comparison has left the
    // test early. The fake clients are locals of the tests, so the service must let go of their
    // address before the next test calls it.
    void cleanup() { FirebaseRemoteConfigService::setClientForTests(nullptr, false); }

    void defaultsWithTheirLines_data()
    {
        // The column names and types have to match the QFETCH calls in the test, and each row must
        // stream its values in this order.
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("lines");

        // The page addresses are expected relative to the site address used by the version check,
        // so a change of site needs no change in the rows.
        const QString site = WindowsVersionCheckService::websiteUrl();
        auto row = [&](const char *getter, const QString &expected, const QString &label) {
            // The getter's name serves twice: as the row name in test output and as the key into
            // getters(). The expected log is exactly one line, the common prefix plus the label.
            QTest::newRow(getter) << QString::fromLatin1(getter) << expected << QStringList{kNotInit + label};
        };
        row("getBaseUrl", ApiService::defaultBaseUrl(), "base URL");
        row("getBareBaseUrl", ApiService::defaultBareBaseUrl(), "bare base URL");
        // Expected values are text, because getters() turns each result into text: the number 30
        // is compared as "30".
        row("getApiTimeout", "30", "timeout");
        row("isDebugModeEnabled", "false", "debug mode");
        row("getMinAppVersionAndroid", "1.0.0", "Android app version");
        row("getMinAppVersionIos", "1.0.0", "iOS app version");
        row("getMinAppVersionWindows", "1.0.0", "Windows app version");
        row("getSearchRadius", "1000", "search radius");
        row("getSearchStatus", "active", "search status");
        row("getSearchOrderBy", "ranking", "search order by");
        row("getPrivacyPolicyUrl", site + "/privacy-policy", "privacy policy URL");
        row("getRefundPolicyUrl", site + "/refund-policy", "refund policy URL");
        row("getTermsAndConditionsUrl", site + "/terms-and-conditions", "terms and conditions URL");
        row("getTermsOfServiceUrl", site + "/terms-of-service", "terms of service URL");
        row("getAboutUsUrl", site + "/about-us", "about us URL");
        row("getDisclaimerUrl", site + "/disclaimer", "disclaimer URL");
        row("getDeleteAccountUrl", site + "/delete-account", "delete account URL");
        row("getContactUsUrl", site + "/contact-us", "contact us URL");
        row("getAppDownloadUrl", site + "/download", "app download URL");
        // Here the default is an empty string, and the line is still logged.
        row("getAppStartupAdImgUrl", "", "app startup ad image URL");
        row("getReferralRewardAmount", "100", "referral reward amount");
        // For the tab and card lists this compares just the ids and their order;
        // tabAndCardTablesHaveTheirMembersInOrder() looks at the other members.
        row("getBottomNavBarTabs", "home,register,refer,translate,feed", "bottom navigation tabs");
        row("getDashboardSection", "professional,employee,business", "dashboard section");
        row("getStoreOwnerBottomNavTabs", "pos,orders,purchases,receipts", "store owner tabs");
        // This label carries the value itself, so it has to change together with the default.
        row("isDevModeEnabled", "false", "dev_mode: false");
        row("getBaseUrlDev", "", "dev base URL");
        row("getBareBaseUrlDev", "", "dev bare base URL");
        // Needs a row of its own because two lines are expected: the detected platform first, then
        // the default line of the Windows version getter that supplies the answer.
        QTest::newRow("getMinVersion")
            << "getMinVersion" << "1.0.0"
            << QStringList{"🔍 FirebaseRemoteConfig: Detecting platform for version check: windows",
                           kNotInit + "Windows app version"};
    }
    void defaultsWithTheirLines()
    {
        QFETCH(QString, getter);
        QFETCH(QString, expected);
        QFETCH(QStringList, lines);
        // QMap::value() on an unknown key would give an empty std::function, and calling that
        // throws. Checking first turns a misspelt row into a plain test failure.
        QVERIFY(getters().contains(getter));
        // Created before the getter runs, since the whole log is compared and not just searched:
        // an extra line fails the row too.
        LogCapture log({kCategory});
        QCOMPARE(getters().value(getter)(), expected);
        QCOMPARE(log.lines(), lines);
        // Nothing is cached: a second call logs the same lines again.
        log.clear();
        QCOMPARE(getters().value(getter)(), expected);
        QCOMPARE(log.lines(), lines);
    }

    void onboardingPicturesAreSizedPortraits()
    {
        const QStringList urls{FirebaseRemoteConfigService::getOnboardingImg1Url(),
                               FirebaseRemoteConfigService::getOnboardingImg2Url(),
                               FirebaseRemoteConfigService::getOnboardingImg3Url()};
        // A set drops duplicates, so a size of 3 proves that the three addresses differ.
        QCOMPARE(QSet<QString>(urls.begin(), urls.end()).size(), 3);
        for (const auto &url : urls) {
            QVERIFY(url.startsWith(QLatin1String("https://")) || url.startsWith(QLatin1String("http://")));
            // The query asks for 400 by 600, higher than wide. The address is passed as the
            // failure message because QVERIFY alone would not show it.
            QVERIFY2(url.endsWith(QLatin1String("?w=400&h=600&fit=crop")), qPrintable(url));
        }
    }

    void baseUrlDefaultsFollowTheBackEndSetting()
    {
        QVERIFY(FirebaseRemoteConfigService::getBaseUrl().endsWith(QLatin1String("/api/v1")));
        // The two defaults must stay in step: the bare address plus "/api/v1" is the full one.
        QCOMPARE(FirebaseRemoteConfigService::getBareBaseUrl() + "/api/v1", FirebaseRemoteConfigService::getBaseUrl());
        // Set in the middle of the test, after the getters have already answered once, so the
        // checks that follow also prove that the variable is read afresh and not remembered.
        qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:9/api/v1");
        QCOMPARE(FirebaseRemoteConfigService::getBaseUrl(), QStringLiteral("http://127.0.0.1:9/api/v1"));
        // The bare form is derived from the override by dropping "/api/v1", leaving scheme, host
        // and port.
        QCOMPARE(FirebaseRemoteConfigService::getBareBaseUrl(), QStringLiteral("http://127.0.0.1:9"));
        // The environment belongs to the whole process, so the override is removed before later
        // tests ask for default addresses.
        qunsetenv("DORMEK_API_BASE_URL");
    }

    void tabAndCardTablesHaveTheirMembersInOrder()
    {
        const auto store = FirebaseRemoteConfigService::getStoreOwnerBottomNavTabs();
        QCOMPARE(store.size(), 4);
        QCOMPARE(idsOf(store, "label"), QStringLiteral("POS,Orders,Purchases,Receipts"));
        // The repeated receipt_long is expected: orders and receipts share that active icon.
        QCOMPARE(idsOf(store, "activeIcon"), QStringLiteral("point_of_sale,receipt_long,shopping_bag,receipt_long"));
        // The index member equals the position in the list, so moving a tab means renumbering as
        // well.
        QCOMPARE(idsOf(store, "index"), QStringLiteral("0,1,2,3"));
        for (const auto &tab : store)
            QCOMPARE(keysOf(tab), (QStringList{"id", "label", "icon", "activeIcon", "index"}));

        const auto bottom = FirebaseRemoteConfigService::getBottomNavBarTabs();
        QCOMPARE(bottom.size(), 5);
        for (const auto &tab : bottom)
            QCOMPARE(keysOf(tab),
                     (QStringList{"id", "label", "icon", "activeIcon", "action", "actionData", "badgeType", "index"}));
        // Entry 1 is the register tab. The key is present with a null value, which is why the key
        // list above still contains actionData for it.
        QVERIFY(bottom[1].at("actionData").is_null());
        QCOMPARE(jsonText(bottom[2].at("label")), QStringLiteral("Refer & Earn"));
        // Read by position, the register tab has freeBadge and the refer tab goldenBadge; the
        // others hold the text "none", not null.
        QCOMPARE(idsOf(bottom, "badgeType"), QStringLiteral("none,freeBadge,goldenBadge,none,none"));

        const auto cards = FirebaseRemoteConfigService::getDashboardSection();
        QCOMPARE(cards.size(), 3);
        for (const auto &card : cards)
            QCOMPARE(keysOf(card),
                     (QStringList{"id", "title", "subtitle", "icon", "gradientColors", "action", "enabled", "order"}));
        // The colours are an array, in order, here for the business card; jsonText() writes it
        // with brackets and a space after the comma.
        QCOMPARE(jsonText(cards[2].at("gradientColors")), QStringLiteral("[#FFA726, #F44336]"));
        QCOMPARE(idsOf(cards, "enabled"), QStringLiteral("true,true,true"));
    }

    void getAllConfigListsEverySettingInOrder()
    {
        LogCapture log({kCategory});
        const Json all = FirebaseRemoteConfigService::getAllConfig();
        // Order is part of the expectation, so a new setting must be added here at the place where
        // getAllConfig() inserts it.
        const QStringList expectedKeys{
            "base_url", "bare_base_url", "api_timeout_seconds", "enable_debug_mode", "min_app_version",
            "min_app_version_store_android", "min_app_version_store_ios", "min_app_version_store_windows",
            "platform_detected", "min_version_for_platform", "search_radius", "search_status", "search_order_by",
            "onboarding_img_1", "onboarding_img_2", "onboarding_img_3", "privacy_policy_url", "refund_policy_url",
            "terms_and_conditions_url", "terms_of_service_url", "about_us_url", "disclaimer_url",
            "delete_account_url", "contact_us_url", "app_download_url", "app_startup_ad_img_url",
            "referral_reward_amount", "bottom_nav_tabs", "dashboard_section", "is_initialized", "last_fetch_status",
            "last_fetch_time", "splashScreenLineColor", "splashScreenColor", "refer_and_earn_screen_data"};
        QCOMPARE(keysOf(all), expectedKeys);
        // Compared as JSON and not as text, so a timeout delivered as the string "30" would fail.
        QCOMPARE(all.at("api_timeout_seconds"), Json(30));
        QCOMPARE(all.at("enable_debug_mode"), Json(false));
        QCOMPARE(all.at("min_app_version"), Json("1.0.0"));
        QCOMPARE(all.at("min_version_for_platform"), Json("1.0.0"));
        QCOMPARE(all.at("platform_detected"), Json("windows"));
        QCOMPARE(all.at("search_radius"), Json(1000));
        QCOMPARE(all.at("referral_reward_amount"), Json(100));
        QCOMPARE(all.at("bottom_nav_tabs").size(), size_t(5));
        QCOMPARE(all.at("dashboard_section").size(), size_t(3));
        QCOMPARE(all.at("is_initialized"), Json(false));
        // Without a client there is no fetch state to report. The keys remain in the object, with
        // null values.
        QVERIFY(all.at("last_fetch_status").is_null());
        QVERIFY(all.at("last_fetch_time").is_null());
        QCOMPARE(all.at("splashScreenLineColor"), Json("#2962FF"));
        QCOMPARE(all.at("splashScreenColor"), Json("#2962FF"));
        // The expected value is a JSON string holding the two characters {}, not an empty object.
        QCOMPARE(all.at("refer_and_earn_screen_data"), Json("{}"));

        const QStringList lines = log.lines();
        QCOMPARE(lines.first(), QStringLiteral("📊 FirebaseRemoteConfig: Retrieving all configuration values..."));
        // The closing line contains the entire result as text, so it is rebuilt from the returned
        // object instead of being spelled out.
        QCOMPARE(lines.last(), "📋 FirebaseRemoteConfig: All config retrieved: " + jsonText(all));
        // Each getter logged afresh, the minimum version twice; the store-owner tabs are not read.
        QCOMPARE(lines.count(kNotInit + "Windows app version"), 3);
        // The three default lines above are one from the Windows version getter itself and one
        // from each of the two minimum-version reads. The platform line comes from those two reads
        // alone, hence 2.
        QCOMPARE(lines.count("🔍 FirebaseRemoteConfig: Detecting platform for version check: windows"), 2);
        // The store-owner tabs and the development flag are not part of the snapshot, so reading
        // them there would show up as extra lines.
        QVERIFY(!lines.contains(kNotInit + "store owner tabs"));
        QVERIFY(!lines.contains(kNotInit + "dev_mode: false"));
    }

    void fetchOperationsAnswerFalseWithoutAClient()
    {
        LogCapture log({kCategory});
        auto fetched = awaitTask(FirebaseRemoteConfigService::fetchAndActivate());
        // The task must have finished without an exception before its value is dereferenced. A
        // missing client is reported as false, not as an error.
        QVERIFY(fetched.ok());
        QCOMPARE(*fetched.value, false);
        QCOMPARE(log.lines(), QStringList{"⚠️ FirebaseRemoteConfig: Not initialized, cannot fetch"});

        log.clear();
        auto refreshed = awaitTask(FirebaseRemoteConfigService::forceRefresh());
        QVERIFY(refreshed.ok());
        QCOMPARE(*refreshed.value, false);
        QCOMPARE(log.lines(), (QStringList{"🔄 FirebaseRemoteConfig: Force refresh requested...",
                                           "⚠️ FirebaseRemoteConfig: Not initialized, cannot force refresh"}));
        // Without a client the settings are an empty optional, not a structure filled with
        // defaults.
        QVERIFY(!FirebaseRemoteConfigService::apiSettings().has_value());
    }

    void remoteValuesAreReadWhenAClientIsInitialised()
    {
        FakeClient client;
        // Two keys are present but empty on purpose, because the service handles them differently:
        // an empty base URL is passed on, while an empty Windows version is replaced by the
        // default.
        client.strings = {{"baseUrl", ""},
                          {"min_app_version_store_windows", ""},
                          {"min_app_version_store_android", "2.1.0"},
                          {"store_owner_bottom_nav_tabs", R"([{"id":"pos"},{"id":"orders"}])"}};
        client.ints = {{"api_timeout_seconds", 45}, {"referral_reward_amount", 250}};
        // Both arguments count: the client supplies the values and the flag marks the service as
        // initialised.
        FirebaseRemoteConfigService::setClientForTests(&client, true);
        LogCapture log({kCategory});

        QCOMPARE(FirebaseRemoteConfigService::getBaseUrl(), QString());
        // The remote text is empty, so "1.0.0" is returned, yet the log line checked below shows
        // the empty remote value and not the replacement.
        QCOMPARE(FirebaseRemoteConfigService::getMinAppVersionWindows(), QStringLiteral("1.0.0"));
        QCOMPARE(FirebaseRemoteConfigService::getMinAppVersionAndroid(), QStringLiteral("2.1.0"));
        QCOMPARE(FirebaseRemoteConfigService::getApiTimeout(), 45);
        QCOMPARE(FirebaseRemoteConfigService::getReferralRewardAmount(), 250);
        QCOMPARE(log.lines(), (QStringList{"✅ FirebaseRemoteConfig: Retrieved base URL: ",
                                           "✅ FirebaseRemoteConfig: Retrieved min Windows app version: ",
                                           "✅ FirebaseRemoteConfig: Retrieved min Android app version: 2.1.0",
                                           "✅ FirebaseRemoteConfig: Retrieved API timeout: 45s",
                                           "✅ FirebaseRemoteConfig: Retrieved referral reward amount: ₹250"}));

        // The store-owner tabs are read without a line.
        log.clear();
        // The list arrives as JSON text inside a string value. Two remote entries replace the four
        // default tabs altogether; nothing is merged.
        QCOMPARE(idsOf(FirebaseRemoteConfigService::getStoreOwnerBottomNavTabs()), QStringLiteral("pos,orders"));
        QVERIFY(log.lines().isEmpty());
    }

    void badRemoteValuesFallBackToDefaults()
    {
        FakeClient client;
        // Three ways to be wrong: text that is not JSON, valid JSON that is an object and not an
        // array, and an array whose second element is a number. In the last case the sound first
        // entry is dropped too, and the whole default list is used.
        client.strings = {{"store_owner_bottom_nav_tabs", "not json"},
                          {"bottomNavBarTabs", R"({"id":"home"})"},
                          {"dashboardSection", R"([{"id":"a"}, 3])"}};
        FirebaseRemoteConfigService::setClientForTests(&client, true);
        LogCapture log({kCategory});

        QCOMPARE(idsOf(FirebaseRemoteConfigService::getBottomNavBarTabs()),
                 QStringLiteral("home,register,refer,translate,feed"));
        QCOMPARE(idsOf(FirebaseRemoteConfigService::getDashboardSection()),
                 QStringLiteral("professional,employee,business"));
        QCOMPARE(idsOf(FirebaseRemoteConfigService::getStoreOwnerBottomNavTabs()),
                 QStringLiteral("pos,orders,purchases,receipts"));
        // A value of another kind fails inside the client.
        QCOMPARE(FirebaseRemoteConfigService::getSearchRadius(), 1000);
        QCOMPARE(FirebaseRemoteConfigService::isDebugModeEnabled(), false);

        const QStringList lines = log.lines();
        // Seven lines for five getters: the bottom tabs and the dashboard section log two each,
        // the retrieved text and then the error, while the store-owner tabs, search radius and
        // debug mode log just the error.
        QCOMPARE(lines.size(), 7);
        QCOMPARE(lines[0], QStringLiteral("✅ FirebaseRemoteConfig: Retrieved bottom navigation tabs: {\"id\":\"home\"}"));
        QCOMPARE(lines[1], QStringLiteral("❌ FirebaseRemoteConfig: Error getting bottom navigation tabs: "
                                          "the value is not a JSON array, returning default"));
        // For this line and the next just the beginning is compared, leaving the wording of the
        // cause open.
        QVERIFY(lines[3].startsWith(QStringLiteral("❌ FirebaseRemoteConfig: Error getting dashboard section: ")));
        QVERIFY(lines[4].startsWith(QStringLiteral("❌ FirebaseRemoteConfig: Error getting store owner tabs: ")));
        // The middle part is the text thrown by FakeClient::getInt(), which shows that the
        // client's own reason reaches the log.
        QCOMPARE(lines[5], QStringLiteral("❌ FirebaseRemoteConfig: Error getting search radius: not a number, returning default"));
        QCOMPARE(lines[6], QStringLiteral("❌ FirebaseRemoteConfig: Error getting debug mode: not a bool, returning default"));
    }

    void wholeNumbersBeyondIntFallBackToDefaults_data()
    {
        QTest::addColumn<qint64>("remote");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("line");
        // %1 takes the rejected number, so the line shows the full 64-bit value and not a
        // shortened one.
        const QString error = QStringLiteral("❌ FirebaseRemoteConfig: Error getting API timeout: the value %1 is out of range, "
                                             "returning default");
        // 4294967301 is 2^32 + 5. Cut down to 32 bits it would become 5, a believable timeout, so
        // the range has to be checked before narrowing.
        QTest::newRow("above") << qint64(4294967301) << 30 << error.arg(QStringLiteral("4294967301"));
        // One below the smallest 32-bit int; wrapped around, it would turn into 2147483647.
        QTest::newRow("below") << qint64(-2147483649) << 30 << error.arg(QStringLiteral("-2147483649"));
        // The upper limit itself is still accepted, which pins the comparison as inclusive.
        QTest::newRow("largest int") << qint64(2147483647) << 2147483647
                                     << QStringLiteral("✅ FirebaseRemoteConfig: Retrieved API timeout: 2147483647s");
    }
    void wholeNumbersBeyondIntFallBackToDefaults()
    {
        QFETCH(qint64, remote);
        QFETCH(int, expected);
        QFETCH(QString, line);
        FakeClient client;
        client.ints = {{"api_timeout_seconds", remote}};
        FirebaseRemoteConfigService::setClientForTests(&client, true);
        LogCapture log({kCategory});
        // The client hands over a qint64 while the getter answers with an int, so this call is
        // where the range check takes effect.
        QCOMPARE(FirebaseRemoteConfigService::getApiTimeout(), expected);
        QCOMPARE(log.lines(), QStringList{line});
    }

    void forceRefreshFetchesWithoutMinimumIntervalThenRestoresIt()
    {
        FakeClient client;
        client.fetchAnswer = true;
        client.strings = {{"baseUrl", "https://b.example/api/v1"}};
        FirebaseRemoteConfigService::setClientForTests(&client, true);
        LogCapture log({kCategory});

        auto refreshed = awaitTask(FirebaseRemoteConfigService::forceRefresh());
        QVERIFY(refreshed.ok());
        QCOMPARE(*refreshed.value, true);
        // The interval is first set to 0 so that a recent fetch cannot hold this one back, then
        // put back to 300 seconds. The timeout stays at 60 both times. Without the second call,
        // later ordinary fetches would run with no minimum interval.
        QCOMPARE(client.settingsCalls, (QList<QPair<qint64, qint64>>{{60, 0}, {60, 300}}));
        const QStringList lines = log.lines();
        // The first three lines are fixed in order: the request, the start of the fetch, its
        // success. The listing of current values that follows is searched with contains(), so its
        // other lines may change freely.
        QCOMPARE(lines.mid(0, 3), (QStringList{"🔄 FirebaseRemoteConfig: Force refresh requested...",
                                               "🔄 FirebaseRemoteConfig: Starting fetch and activate...",
                                               "✅ FirebaseRemoteConfig: Fetch and activate successful - new values activated"}));
        QVERIFY(lines.contains("📊 FirebaseRemoteConfig: Current configuration values:"));
        QVERIFY(lines.contains("   Base URL: https://b.example/api/v1"));
        QVERIFY(lines.contains("   Last Fetch Status: success"));
        QCOMPARE(lines.last(), QStringLiteral("✅ FirebaseRemoteConfig: Force refresh completed: true"));

        // The service works on this same object, so altering the script takes effect without
        // installing the client again.
        client.fetchAnswer = false;
        log.clear();
        QCOMPARE(*awaitTask(FirebaseRemoteConfigService::fetchAndActivate()).value, false);
        // The result is false here and also after a failed fetch below, so the log line is what
        // tells the two apart.
        QCOMPARE(log.lines().last(), QStringLiteral("📋 FirebaseRemoteConfig: Fetch completed but no new values to activate"));

        client.fetchThrows = true;
        log.clear();
        // The exception from the client does not escape: the task completes with false, and the
        // reason "offline" appears in the log.
        QCOMPARE(*awaitTask(FirebaseRemoteConfigService::fetchAndActivate()).value, false);
        QCOMPARE(log.lines().last(), QStringLiteral("❌ FirebaseRemoteConfig: Fetch and activate failed: offline"));
    }

    void allConfigReportsTheClientsFetchState()
    {
        FakeClient client;
        // A client is present but the flag is false, a combination that separates the two sources:
        // is_initialized follows the flag, while the fetch status and time come from the client.
        FirebaseRemoteConfigService::setClientForTests(&client, false);
        const Json all = FirebaseRemoteConfigService::getAllConfig();
        QCOMPARE(all.at("is_initialized"), Json(false));
        QCOMPARE(all.at("last_fetch_status"), Json("success"));
        // FakeClient's 10:30 UTC written in ISO form, with milliseconds and the Z suffix.
        QCOMPARE(all.at("last_fetch_time"), Json("2024-03-12T10:30:00.000Z"));
    }

    void apiSettingsOnlyWhenInitialised()
    {
        FakeClient client;
        // The development addresses have keys of their own ending in _dev, and each of the four
        // values is different, so a mix-up between fields would be noticed.
        client.strings = {{"baseUrl", "https://b.example/api/v1"}, {"bareBaseUrl", "https://b.example"},
                          {"baseUrl_dev", "http://dev/api/v1"}, {"bareBaseUrl_dev", "http://dev"}};
        client.ints = {{"api_timeout_seconds", 12}};
        client.bools = {{"dev_mode", true}};
        FirebaseRemoteConfigService::setClientForTests(&client, true);
        const auto settings = FirebaseRemoteConfigService::apiSettings();
        // The counterpart of the empty optional seen without a client; it must hold a value before
        // the members are read through it.
        QVERIFY(settings.has_value());
        QCOMPARE(settings->baseUrl, QStringLiteral("https://b.example/api/v1"));
        QCOMPARE(settings->bareBaseUrl, QStringLiteral("https://b.example"));
        // 12 differs from the default of 30, so this proves that the remote timeout was used.
        QCOMPARE(settings->timeoutSeconds, 12);
        QVERIFY(settings->devMode);
        QCOMPARE(settings->baseUrlDev, QStringLiteral("http://dev/api/v1"));
        QCOMPARE(settings->bareBaseUrlDev, QStringLiteral("http://dev"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestRemoteConfig)
} // namespace test_remote_config

#include "test_remote_config.moc"
