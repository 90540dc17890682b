/*
 * Drives ApiService through rejected access tokens and checks what is refreshed, resent, stored
 * and shown. A 401 on a protected request leads to one call to /auth/refresh/; if that yields a
 * new access token, the request is sent again with it, otherwise the caller gets the
 * authentication failure and the navigator is sent to the landing route. The navigator key,
 * failure callback and navigation flag are static in ApiService, so init sets them afresh before
 * each test. Tests about timing hold the refresh answer at the back-end and release it once the
 * client is in the wanted state.
 */
#include "core/api_service.h"
#include "core/navigator_key.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/api_service_door.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>

namespace test_token_refresh {

namespace {
// Records routes instead of navigating, so a test can check both that a redirect happened and how
// many times.
class FakeNavigator : public NavigatorKey
{
public:
    bool hasState = true;
    bool failAuthLanding = false;
    QStringList pushes;
    bool hasNavigatorState() const override { return hasState; }
    void pushNamedAndRemoveAll(const QString &route) override
    {
        // Throws before the route is recorded, so pushes lists only routes that were actually
        // reached.
        if (failAuthLanding && route == QLatin1String("/auth_landing"))
            throw std::runtime_error("no such route");
        pushes << route;
    }
};

std::optional<QString> stored(const QString &key)
{
    // The dereference takes the value out of the awaited outcome; the optional inside it stays, so
    // a missing key is returned as nullopt and not as an empty string.
    return *awaitTask(SecureStorage::read(key)).value;
}

// Compared as the full text, because the caller sees the authentication error wrapped in the
// network one.
const QString kAuthFailure = QStringLiteral("ApiException: Network error: ApiAuthException: Authentication required");
} // namespace

class TestTokenRefresh : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    FakeNavigator navigator;

    // The values are fixed because the handlers and expectations name them: "old-access" is the
    // token scriptProtected rejects. Without the refresh token, ApiService has nothing to renew
    // with.
    void seedTokens(bool withRefresh)
    {
        awaitTask(SecureStorage::write("access_token", "old-access"));
        awaitTask(SecureStorage::write("csrf_token", "csrf"));
        if (withRefresh)
            awaitTask(SecureStorage::write("refresh_token", "old-refresh"));
    }

    // 401 for the old token, 200 for any other.
    void scriptProtected(const QByteArray &verb, const QString &path)
    {
        // A handler rather than a fixed answer, so the same path can give 401 to the first try and
        // 200 to the replay. The 200 echoes the header it received, which shows which token the
        // replay carried.
        backend->onHandler(verb, path, [](const RecordedRequest &r) {
            // A request without the header is rejected as well, as after the tokens have been
            // cleared.
            if (r.header("authorization") == "Bearer old-access" || !r.hasHeader("authorization"))
                return FakeResponse::json(401, Json{{"detail", "expired"}});
            return FakeResponse::json(200, Json{{"status", 200}, {"auth", r.header("authorization").toStdString()}});
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
    }

    void init()
    {
        SecureStorage::useMemoryOnly();
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        // Set before the configuration is reset, so that what is read next points to the back-end
        // just started.
        qputenv("DORMEK_API_BASE_URL", backend->baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        ApiService::setTimeoutOverride(std::chrono::milliseconds(2000));
        // A flag left set by an earlier test would make the next 401 fail at once, without a
        // refresh or a redirect.
        ApiService::resetAuthNavigationFlag();
        // Assigning a fresh value clears the recorded routes and the failure switch while the
        // object keeps its address, which is what ApiService is given.
        navigator = FakeNavigator{};
        ApiService::setNavigatorKey(&navigator);
        ApiService::setAuthFailureCallback({});
    }

    void cleanup()
    {
        ApiService::setNavigatorKey(nullptr);
        delete backend;
    }

    // Two requests that meet the expired token together must share one refresh, and each must then
    // be replayed.
    void burstSharesOneRefreshAndReplaysBoth()
    {
        seedTokens(true);
        scriptProtected("POST", "/one/");
        scriptProtected("PUT", "/two/");
        backend->on("POST", "/auth/refresh/",
                    FakeResponse::json(200, Json{{"access", "new-access"}, {"refresh_token", "new-refresh"}}));
        // Keeps the refresh unanswered, so the second 401 meets a refresh in progress and not one
        // already finished.
        backend->hold("POST", "/auth/refresh/");
        AnswersTaken oneTaken(QStringLiteral("/one/"));
        AnswersTaken twoTaken(QStringLiteral("/two/"));

        // Neither task is awaited yet, so both requests are under way with the old token before
        // any renewal.
        auto t1 = ApiServiceForTests::post("/one/", Json{{"a", 1}}, true);
        auto t2 = ApiServiceForTests::put("/two/", Json{{"b", 2}}, std::nullopt, true);
        // Both 401s reach the client while the refresh is still on the wire.
        QTRY_COMPARE(oneTaken.count(), 1);
        // Releasing before this second 401 was taken would let the test pass without the two ever
        // sharing a refresh.
        QTRY_COMPARE(twoTaken.count(), 1);
        QTRY_COMPARE(backend->heldCount("POST", "/auth/refresh/"), 1);
        backend->releaseAll("POST", "/auth/refresh/");
        auto o1 = awaitTask(std::move(t1));
        auto o2 = awaitTask(std::move(t2));
        QVERIFY2(o1.ok(), qPrintable(o1.errorText()));
        QVERIFY2(o2.ok(), qPrintable(o2.errorText()));
        QCOMPARE(jsonText((*o1.value->data)["auth"]), QStringLiteral("Bearer new-access"));
        QCOMPARE(backend->countOf("POST", "/auth/refresh/"), 1);
        const RecordedRequest call = backend->requestsTo("POST", "/auth/refresh/").first();
        QCOMPARE(call.body, QByteArray(R"({"is_app":true,"refresh_token":"old-refresh"})"));
        // The refresh identifies itself by the refresh token in its body; the expired access token
        // is not sent along.
        QVERIFY(!call.hasHeader("authorization"));
        // One rejected try and one replay.
        QCOMPARE(backend->countOf("POST", "/one/"), 2);
        QCOMPARE(backend->requestsTo("PUT", "/two/").last().body, QByteArray(R"({"b":2})"));
        // The refresh token from the answer replaces the stored one, or the next refresh would
        // send the old one again.
        QCOMPARE(stored("refresh_token"), std::optional<QString>("new-refresh"));
        QVERIFY(navigator.pushes.isEmpty());
    }

    // What the refresh answer does to the stored tokens and to the caller.
    void refreshOutcomes_data()
    {
        // The last three columns are the tokens expected in storage afterwards, with an empty
        // string standing for a key that is gone.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("csrf");
        QTest::newRow("200 without refresh_token") << 200 << QByteArray(R"({"access":"new-access"})") << true
                                                   << "new-access" << "old-refresh" << "csrf";
        // Without an access token the answer is unusable as a whole, so "r2" is not stored either
        // and the old pair stays together.
        QTest::newRow("200 without access") << 200 << QByteArray(R"({"refresh_token":"r2"})") << false
                                            << "old-access" << "old-refresh" << "csrf";
        QTest::newRow("200 access not text") << 200 << QByteArray(R"({"access":5})") << false << "old-access"
                                             << "old-refresh" << "csrf";
        QTest::newRow("200 not JSON") << 200 << QByteArray("nope") << false << "old-access" << "old-refresh" << "csrf";
        // In this table only a 401 from the refresh itself removes the tokens; a 500 or an
        // unreadable answer leaves them for a later attempt.
        QTest::newRow("401 clears all three") << 401 << QByteArray("{}") << false << "" << "" << "";
        QTest::newRow("500 keeps them") << 500 << QByteArray("{}") << false << "old-access" << "old-refresh" << "csrf";
    }

    void refreshOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, succeeds);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(QString, csrf);
        seedTokens(true);
        scriptProtected("POST", "/x/");
        // Sent as raw text under a JSON content type, so the "nope" row reaches the parser like
        // the others.
        backend->on("POST", "/auth/refresh/", FakeResponse::text(status, body, "application/json"));

        auto outcome = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(outcome.ok(), succeeds);
        if (!succeeds) {
            QCOMPARE(outcome.errorText(), kAuthFailure);
            // The redirect follows each failed refresh here, including those that keep the tokens.
            QCOMPARE(navigator.pushes, QStringList{"/auth_landing"});
        }
        QCOMPARE(stored("access_token").value_or(QString()), access);
        QCOMPARE(stored("refresh_token").value_or(QString()), refresh);
        QCOMPARE(stored("csrf_token").value_or(QString()), csrf);
    }

    void refreshWithoutNetworkKeepsTokens()
    {
        seedTokens(true);
        backend->onHandler("POST", "/x/", [this](const RecordedRequest &) {
            // The back-end disappears before the refresh can be sent.
            QTimer::singleShot(0, backend, [this] { backend->clearScript(); });
            return FakeResponse::json(401, Json::object());
        });
        backend->on("POST", "/auth/refresh/", FakeResponse::hang());
        // Shortened because the refresh is scripted to hang, and only the time limit ends it.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        auto outcome = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(outcome.errorText(), kAuthFailure);
        // No answer is not a rejection: the tokens stay, although the caller still gets the
        // authentication failure and the landing route.
        QCOMPARE(stored("access_token"), std::optional<QString>("old-access"));
        QCOMPARE(stored("refresh_token"), std::optional<QString>("old-refresh"));
        QCOMPARE(navigator.pushes, QStringList{"/auth_landing"});
    }

    void noRefreshTokenNoCall()
    {
        seedTokens(false);
        scriptProtected("POST", "/x/");
        auto outcome = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(outcome.errorText(), kAuthFailure);
        QCOMPARE(backend->countOf("POST", "/auth/refresh/"), 0);
        // With no refresh token the remaining tokens cannot be renewed, so they are cleared,
        // unlike after a refresh that merely failed to get through.
        QVERIFY(!stored("access_token"));
        QVERIFY(!stored("csrf_token"));
        QCOMPARE(navigator.pushes, QStringList{"/auth_landing"});
    }

    void guardFailsAtOnceWithoutSecondRedirect()
    {
        seedTokens(false);
        scriptProtected("POST", "/x/");
        awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QVERIFY(ApiService::isAuthNavigationInProgress());
        // A refresh would now be possible, so the count of zero below shows that the guard stopped
        // it and not a missing token.
        awaitTask(SecureStorage::write("refresh_token", "r"));
        backend->clearRequests();
        auto again = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(again.errorText(), kAuthFailure);
        QCOMPARE(backend->countOf("POST", "/auth/refresh/"), 0);
        QCOMPARE(navigator.pushes.size(), 1);
        // The landing page resets the guard; the next failure redirects again.
        ApiService::resetAuthNavigationFlag();
        // Taken away again so that the next failure goes straight to the redirect instead of
        // trying a refresh.
        awaitTask(SecureStorage::remove("refresh_token"));
        awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(navigator.pushes.size(), 2);
    }

    void redirectWithoutNavigator_data()
    {
        QTest::addColumn<bool>("withCallback");
        QTest::newRow("callback") << true;
        QTest::newRow("nothing") << false;
    }

    void redirectWithoutNavigator()
    {
        QFETCH(bool, withCallback);
        ApiService::setNavigatorKey(nullptr);
        int calls = 0;
        if (withCallback)
            ApiService::setAuthFailureCallback([&calls] { ++calls; });
        awaitTask(ApiService::navigateToPhoneRegistration());
        QCOMPARE(calls, withCallback ? 1 : 0);
        // The flag is set only if someone was told. With neither navigator nor callback it stays
        // clear, so a later failure can still redirect.
        QCOMPARE(ApiService::isAuthNavigationInProgress(), withCallback);
        // The callback holds a reference to the local counter, so it must not outlive this
        // function.
        ApiService::setAuthFailureCallback({});
    }

    void failingLandingFallsBackToPhoneRegistration()
    {
        navigator.failAuthLanding = true;
        awaitTask(ApiService::navigateToPhoneRegistration());
        // A single entry, because the landing route threw before it was recorded and the fallback
        // was then pushed.
        QCOMPARE(navigator.pushes, QStringList{"/phone_registration"});
        QVERIFY(ApiService::isAuthNavigationInProgress());
    }

    void replayFailureIsItsOwnAndKeepsSignIn()
    {
        seedTokens(true);
        // The first try is rejected and the replay fails for a reason of its own.
        backend->onSequence("POST", "/x/", {FakeResponse::json(401, Json::object()),
                                            FakeResponse::json(500, Json::object())});
        backend->on("POST", "/auth/refresh/", FakeResponse::json(200, Json{{"access", "new-access"}}));
        auto outcome = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(outcome.errorText(),
                 QStringLiteral("ApiException: Network error: ApiException: HTTP 500: Internal Server Error"));
        // A failing replay does not undo the refresh: the new token stays stored and nobody is
        // redirected.
        QCOMPARE(stored("access_token"), std::optional<QString>("new-access"));
        QVERIFY(navigator.pushes.isEmpty());
    }

    void secondUnauthorizedIsTheAuthFailure()
    {
        seedTokens(true);
        // Rejects the new token too, which a client without a limit would answer with one refresh
        // after another.
        backend->on("POST", "/x/", FakeResponse::json(401, Json::object()));
        backend->on("POST", "/auth/refresh/", FakeResponse::json(200, Json{{"access", "new-access"}}));
        auto outcome = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QCOMPARE(outcome.errorText(), kAuthFailure);
        QCOMPARE(backend->countOf("POST", "/auth/refresh/"), 1);
        // One replay is the limit; the second 401 ends as the authentication failure.
        QCOMPARE(backend->countOf("POST", "/x/"), 2);
        QCOMPARE(navigator.pushes, QStringList{"/auth_landing"});
    }

    void signOutDropsRefreshInFlight()
    {
        seedTokens(true);
        scriptProtected("POST", "/x/");
        backend->on("POST", "/auth/refresh/", FakeResponse::json(200, Json{{"access", "new-access"}}));
        backend->hold("POST", "/auth/refresh/");
        auto task = ApiServiceForTests::post("/x/", Json::object(), true);
        // Waits until the refresh is really on the wire, so that there is one in flight to drop.
        QTRY_COMPARE(backend->heldCount("POST", "/auth/refresh/"), 1);
        // Dropped before the tokens are cleared, so a late answer cannot write a token back after
        // the sign-out.
        ApiService::dropRefreshInProgress();
        awaitTask(ApiService::clearTokens());
        // The dropped refresh's answer arrives after the sign-out and stores nothing.
        AnswersTaken refreshTaken(QStringLiteral("/auth/refresh/"));
        QVERIFY(backend->release("POST", "/auth/refresh/"));
        // The answer must have reached the client first; otherwise the missing access token below
        // would prove nothing.
        QTRY_COMPARE(refreshTaken.count(), 1);
        auto outcome = awaitTask(std::move(task));
        QCOMPARE(outcome.errorText(), kAuthFailure);
        QVERIFY(!stored("access_token"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestTokenRefresh)
} // namespace test_token_refresh

#include "test_token_refresh.moc"
