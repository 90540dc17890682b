/*
 * Sends real HTTP requests through ApiService to a FakeBackend on the local machine and checks
 * both ends: what the back-end recorded and what the caller got back. A typical test registers an
 * answer with backend->on(), waits for a call with awaitTask(), then inspects the outcome and
 * backend->requests(). The configuration, the timeout override and the stored token live outside
 * the test object and outlast a single test, so init() puts them back before each one. The
 * development-mode tests also replace the configured server and watch when ApiService moves over
 * to the fake back-end.
 */
#include "core/api_service.h"
#include "core/event_bus.h"
#include "core/performance_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/api_service_door.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QTcpServer>
#include <QtTest>

// QtTest carries table values through QVariant, so the column types used with addColumn() and
// QFETCH must be known to Qt's meta-type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(HttpMethod)
Q_DECLARE_METATYPE(std::optional<Json>)
Q_DECLARE_METATYPE(HttpHeaders)

namespace test_api_service {

// QtTest runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once per row, with init() and cleanup()
// around each row. The two helpers stay out of the slots section so that they aren't run as tests.
class TestApiService : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Makes `url` the configured server. The variable belongs to the whole process and keeps its
    // value until the next call.
    void pointAt(const QString &url)
    {
        qputenv("DORMEK_API_BASE_URL", url.toUtf8());
        // The reset comes after the variable is set, so a configuration built from here on can't
        // pick up the previous address.
        ApiService::resetConfigurationForTests();
    }

    // Development mode on, its server at `devUrl`, production the fake back-end.
    void startInDevMode(const QString &devUrl)
    {
        // The lambda reads `backend` when it is called, not when it is installed, so the back-end
        // must be running and must outlive the wait below.
        ApiService::setRemoteSettingsProvider([this, devUrl] {
            RemoteApiSettings s;
            s.baseUrl = backend->baseUrl();
            s.bareBaseUrl = backend->rootUrl();
            s.timeoutSeconds = 30;
            s.devMode = true;
            s.baseUrlDev = devUrl;
            s.bareBaseUrlDev = devUrl;
            return std::optional<RemoteApiSettings>(s);
        });
        // Loading has to finish before the provider is taken away. Clearing it afterwards keeps a
        // later initializeConfiguration(), such as the one in configurationReport(), from getting
        // development mode.
        awaitTask(ApiService::initializeConfiguration());
        ApiService::setRemoteSettingsProvider({});
    }

private Q_SLOTS:
    // Runs once, ahead of the first init(), which already uses SecureStorage.
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // Runs before each test and each table row, so no row sees requests recorded for another. A
    // failed QVERIFY here means the test itself isn't run.
    void init()
    {
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        pointAt(backend->baseUrl());
        // Some tests leave a short override behind, for example the 300 ms of
        // timeoutIsBoundedAndNeverResent(), which would otherwise apply to the next test.
        ApiService::setTimeoutOverride(std::nullopt);
        // requestShapes() stores a token in most of its rows. Without this removal the row that
        // expects no stored token would still find "tok-1".
        awaitTask(SecureStorage::remove(QStringLiteral("access_token")));
    }

    // Runs after a failed test too. `backend` may already be null, as transportFailure() leaves
    // it, and deleting null does nothing.
    void cleanup()
    {
        delete backend;
        backend = nullptr;
    }

    // `bearer` is what the call asks for and `tokenStored` is whether there is a token to use; the
    // stored token goes out only when both are true. An authorization in `extra` wins over it.
    void requestShapes_data()
    {
        QTest::addColumn<HttpMethod>("method");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<bool>("tokenStored");
        QTest::addColumn<HttpHeaders>("extra");
        QTest::addColumn<std::optional<Json>>("body");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("authorization");   // empty: header must be absent
        QTest::addColumn<QByteArray>("wireBody");

        // The keys are deliberately out of alphabetical order and 2.0 is a whole number written as
        // a decimal. The body must arrive as the same bytes, so sorting the keys or shortening 2.0
        // to 2 would fail the row.
        const Json ordered = Json::parse(R"({"zeta":1,"alpha":2.0,"mid":[1,2.5],"s":"x"})");
        const QByteArray orderedText = R"({"zeta":1,"alpha":2.0,"mid":[1,2.5],"s":"x"})";
        QTest::newRow("post with bearer keeps order and 2.0")
            << HttpMethod::post << true << true << HttpHeaders{} << std::optional<Json>(ordered) << QByteArray("POST")
            << QByteArray("Bearer tok-1") << orderedText;
        // A token is stored but not asked for, so no authorization header may be sent.
        QTest::newRow("post without bearer")
            << HttpMethod::post << false << true << HttpHeaders{} << std::optional<Json>(Json{{"phone", "+91"}})
            << QByteArray("POST") << QByteArray() << QByteArray(R"({"phone":"+91"})");
        // A missing token doesn't stop the call: the request goes out without the header.
        QTest::newRow("bearer wanted, no token stored")
            << HttpMethod::post << true << false << HttpHeaders{} << std::optional<Json>() << QByteArray("POST")
            << QByteArray() << QByteArray();
        // The body handed to a GET is dropped, while the bearer is still sent.
        QTest::newRow("get sends no body")
            << HttpMethod::get << true << true << HttpHeaders{} << std::optional<Json>(Json{{"ignored", 1}})
            << QByteArray("GET") << QByteArray("Bearer tok-1") << QByteArray();
        QTest::newRow("put with another user's authorization")
            << HttpMethod::put << false << true << HttpHeaders{{"Authorization", "Bearer other"}}
            << std::optional<Json>(Json{{"first_name", "A"}}) << QByteArray("PUT") << QByteArray("Bearer other")
            << QByteArray(R"({"first_name":"A"})");
        // The header name is in lower case here, and it must still displace "Bearer tok-1". An
        // empty object counts as a body and goes out as the two bytes {}, unlike an absent body,
        // which sends nothing.
        QTest::newRow("extra authorization replaces bearer")
            << HttpMethod::put << true << true << HttpHeaders{{"authorization", "Bearer over"}}
            << std::optional<Json>(Json::object()) << QByteArray("PUT") << QByteArray("Bearer over") << QByteArray("{}");
        QTest::newRow("delete without body")
            << HttpMethod::delete_ << true << true << HttpHeaders{} << std::optional<Json>() << QByteArray("DELETE")
            << QByteArray("Bearer tok-1") << QByteArray();
        QTest::newRow("delete with body")
            << HttpMethod::delete_ << true << true << HttpHeaders{} << std::optional<Json>(Json{{"id", 7}})
            << QByteArray("DELETE") << QByteArray("Bearer tok-1") << QByteArray(R"({"id":7})");
        QTest::newRow("patch")
            << HttpMethod::patch << true << true << HttpHeaders{} << std::optional<Json>(Json{{"q", 1.5}})
            << QByteArray("PATCH") << QByteArray("Bearer tok-1") << QByteArray(R"({"q":1.5})");
    }

    void requestShapes()
    {
        QFETCH(HttpMethod, method);
        QFETCH(bool, bearer);
        QFETCH(bool, tokenStored);
        QFETCH(HttpHeaders, extra);
        QFETCH(std::optional<Json>, body);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, wireBody);

        if (tokenStored)
            awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1")));
        // The route is given without the base path and without the query, while the request below
        // asks for /thing/?x=1.
        backend->on(verb, "/thing/", FakeResponse::json(200, Json{{"status", 200}}));

        // An empty map is passed as no headers at all, so the rows without extras take the path of
        // a caller that gives none.
        auto outcome = awaitTask(ApiServiceForTests::makeRequest("/thing/?x=1", extra.isEmpty() ? std::nullopt
                                                                                          : std::optional(extra),
                                                         method, bearer, body));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(backend->requests().size(), 1);
        const RecordedRequest &r = backend->requests().first();
        QCOMPARE(r.method, verb);
        // The /api/v1 part comes from the configured base URL, and the query reaches the server
        // unchanged.
        QCOMPARE(r.target, QStringLiteral("/api/v1/thing/?x=1"));
        QCOMPARE(r.header("content-type"), QByteArray("application/json"));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QCOMPARE(r.hasHeader("authorization"), !authorization.isEmpty());
        if (!authorization.isEmpty())
            QCOMPARE(r.header("authorization"), authorization);
        QVERIFY(!r.hasHeader("cookie"));
        QVERIFY(!r.hasHeader("x-csrftoken"));
        QCOMPARE(r.body, wireBody);
    }

    // `dataText` is the result's data written back as JSON text, which makes key order and number
    // form part of the check.
    void answers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QString>("dataText");
        QTest::newRow("204 empty") << 204 << QByteArray() << false << QString();
        // The content type says JSON but the body doesn't parse. The call still succeeds, with the
        // text wrapped under "raw".
        QTest::newRow("200 non-JSON") << 200 << QByteArray("OK") << true << QStringLiteral(R"({"raw":"OK"})");
        QTest::newRow("200 list") << 200 << QByteArray("[1,2.0]") << true << QStringLiteral("[1,2.0]");
        QTest::newRow("201 map") << 201 << QByteArray(R"({"b":1,"a":2})") << true << QStringLiteral(R"({"b":1,"a":2})");
        QTest::newRow("200 scalar") << 200 << QByteArray("5") << true << QStringLiteral("5");
    }

    void answers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, hasData);
        QFETCH(QString, dataText);
        backend->on("POST", "/a/", FakeResponse::text(status, body, "application/json"));
        auto outcome = awaitTask(ApiServiceForTests::post("/a/", Json{{"k", 1}}, true));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(outcome.value->statusCode, status);
        QCOMPARE(outcome.value->data.has_value(), hasData);
        // The comparison above returns from the test on a mismatch, so the optional is only read
        // when it holds a value.
        if (hasData)
            QCOMPARE(QString::fromUtf8(jsonBytes(*outcome.value->data)), dataText);
        QCOMPARE(outcome.value->headers.value("content-type"), QStringLiteral("application/json"));
    }

    // Statuses with wording of their own come first in the table; 418, 302 and 101 have none and
    // share "Request Failed". For 404 the message becomes "Network error: ApiException: HTTP 404:
    // Not Found".
    void failureTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<QString>("message");
        const QList<QPair<int, QString>> table{{400, "Bad Request"}, {403, "Forbidden"}, {404, "Not Found"},
                                               {429, "Too Many Requests"}, {500, "Internal Server Error"},
                                               {502, "Bad Gateway"}, {503, "Service Unavailable"},
                                               {418, "Request Failed"}, {302, "Request Failed"},
                                               {101, "Request Failed"}};
        for (const auto &[status, reason] : table)
            QTest::addRow("%d", status) << status << true
                                        << QStringLiteral("Network error: ApiException: HTTP %1: %2").arg(status).arg(reason);
        // The loop's rows all ask for the bearer. This one doesn't, so the 401 must surface as an
        // ordinary failure with the usual text.
        QTest::newRow("401 without bearer") << 401 << false
                                            << QStringLiteral("Network error: ApiException: HTTP 401: Unauthorized");
    }

    void failureTexts()
    {
        QFETCH(int, status);
        QFETCH(bool, bearer);
        QFETCH(QString, message);
        FakeResponse r = FakeResponse::json(status, Json{{"detail", "x"}});
        // The target is registered below with a 200 answer. If the redirect were followed, the
        // call would succeed and a second request would be recorded.
        if (status == 302)
            r.headers.append(qMakePair(QByteArray("Location"), QByteArray("/api/v1/elsewhere/")));
        backend->on("POST", "/f/", r);
        backend->on("POST", "/elsewhere/", FakeResponse::json(200, Json::object()));
        auto outcome = awaitTask(ApiServiceForTests::post("/f/", Json::object(), bearer));
        QVERIFY(outcome.finished);
        // Must hold before the rethrow, because rethrowing a null exception pointer is undefined
        // behaviour.
        QVERIFY(outcome.error);
        // ApiAuthException is caught first; in the opposite order a derived exception would be
        // taken by the ApiException handler and go unnoticed.
        try {
            std::rethrow_exception(outcome.error);
        } catch (const ApiAuthException &) {
            QFAIL("callers never see ApiAuthException itself");
        } catch (const ApiException &e) {
            QCOMPARE(e.message(), message);
            // toString() adds one more prefix, so a 400 reads "ApiException: Network error:
            // ApiException: HTTP 400: Bad Request".
            QCOMPARE(e.toString(), QStringLiteral("ApiException: ") + message);
            // An informational answer has no body of its own.
            if (status >= 200)
                QCOMPARE(e.body().value_or(Json()), Json({{"detail", "x"}}));
        }
        // Not followed, not refreshed, not retried.
        QCOMPARE(backend->requests().size(), 1);
    }

    // A failed answer's body stays with the failure, read as a result's data would be; the text is unchanged.
    void failedAnswerKeepsItsBody_data()
    {
        // Chooses between postMultipart() and post(), which must both keep the body of a failed
        // answer.
        QTest::addColumn<bool>("multipart");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<std::optional<Json>>("body");
        QTest::addColumn<QString>("text");

        const Json refusal = Json::parse(R"({"status":400,"message":"Phone already added","errors":{"phone":[1]}})");
        const QString badRequest = QStringLiteral("ApiException: Network error: ApiException: HTTP 400: Bad Request");
        QTest::newRow("JSON") << false << FakeResponse::json(400, refusal) << std::optional<Json>(refusal) << badRequest;
        QTest::newRow("plain text") << false << FakeResponse::text(422, "no such store")
                                    << std::optional<Json>(Json{{"raw", "no such store"}})
                                    << QStringLiteral("ApiException: Network error: ApiException: HTTP 422: Request Failed");
        // An empty answer gives no body at all, not an empty string under "raw".
        QTest::newRow("empty") << false << FakeResponse::text(404, "", "") << std::optional<Json>()
                               << QStringLiteral("ApiException: Network error: ApiException: HTTP 404: Not Found");
        QTest::newRow("upload") << true << FakeResponse::json(400, refusal) << std::optional<Json>(refusal) << badRequest;
    }

    void failedAnswerKeepsItsBody()
    {
        QFETCH(bool, multipart);
        QFETCH(FakeResponse, answer);
        QFETCH(std::optional<Json>, body);
        QFETCH(QString, text);
        backend->on("POST", "/f/", answer);
        const FormFields fields{{QStringLiteral("a"), QStringLiteral("1")}};
        auto outcome = awaitTask(multipart ? ApiServiceForTests::postMultipart("/f/", fields, {})
                                           : ApiServiceForTests::post("/f/", Json::object(), false));
        QVERIFY(outcome.error);
        try {
            std::rethrow_exception(outcome.error);
        } catch (const ApiException &e) {
            QCOMPARE(e.toString(), text);
            // The optionals themselves are compared, so an absent body and one that holds JSON
            // null count as different.
            QCOMPARE(e.body(), body);
        }
    }

    // The back-end takes the request and never answers, so only the override can end the wait.
    void timeoutIsBoundedAndNeverResent()
    {
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("POST", "/slow/", FakeResponse::hang());
        QElapsedTimer clock;
        clock.start();
        auto outcome = awaitTask(ApiServiceForTests::post("/slow/", Json::object(), true));
        QVERIFY(outcome.finished);
        // The limit leaves a slow machine ample room over 300 ms, yet stays well under the
        // configured 30 seconds, so it fails if the override is ignored.
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(outcome.errorText().startsWith(QStringLiteral("ApiException: Network error: TimeoutException")));
        // Nothing is sent again: a resend would follow the time-out at once.
        spinEventLoop(200);
        QCOMPARE(backend->requests().size(), 1);
    }

    // The counterpart of the test above: a 100 ms delay within a 2000 ms limit must not be treated
    // as a time-out.
    void slowButInTimeSucceeds()
    {
        ApiService::setTimeoutOverride(std::chrono::milliseconds(2000));
        FakeResponse r = FakeResponse::json(200, Json{{"ok", true}});
        r.delayMs = 100;
        backend->on("GET", "/s/", r);
        auto outcome = awaitTask(ApiServiceForTests::get("/s/"));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
    }

    void transportFailure()
    {
        // The port is read before the back-end is deleted. Deleting it frees the port, so the
        // request goes to an address where nothing listens any more. The pointer is cleared
        // because cleanup() deletes it again.
        const quint16 port = backend->port();
        delete backend;
        backend = nullptr;
        pointAt(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(port));
        auto outcome = awaitTask(ApiServiceForTests::post("/x/", Json::object(), true));
        QVERIFY(outcome.finished);
        QVERIFY2(outcome.errorText().startsWith(QStringLiteral("ApiException: Network error: ClientException: ")),
                 qPrintable(outcome.errorText()));
    }

    void metricLines()
    {
        // The capture must exist before the request, since the metric lines are written while it
        // runs.
        LogCapture logs({QStringLiteral("PerformanceService")});
        backend->on("POST", "/store-staff/", FakeResponse::json(200, Json::object()));
        auto outcome = awaitTask(ApiServiceForTests::post("/store-staff/", Json{{"a", 1}}, true));
        QVERIFY(outcome.ok());
        const QStringList lines = logs.lines();
        const QString url = backend->baseUrl() + "/store-staff/";
        // value(0) yields an empty string for an empty list, so missing output fails the
        // comparison instead of reading out of range. Only the first two lines and the last have a
        // fixed place; those between may come in any order.
        QCOMPARE(lines.value(0), QStringLiteral("Firebase not initialized yet, performance monitoring disabled"));
        QCOMPARE(lines.value(1), "Dummy HTTP metric started: Post " + url);
        QVERIFY(lines.contains("Dummy HTTP metric attribute: " + url + ".clean_name = dormek_post_store_staff"));
        // The size is that of the body as sent: {"a":1} is 7 bytes.
        QVERIFY(lines.contains("Dummy HTTP metric request size: " + url + " = 7"));
        QVERIFY(lines.contains("Dummy HTTP metric response code: " + url + " = 200"));
        QVERIFY(lines.contains("Dummy HTTP metric content type: " + url + " = application/json"));
        QVERIFY(lines.contains("Dummy HTTP metric attribute: " + url + ".result = success"));
        QCOMPARE(lines.last(), "Dummy HTTP metric stopped: Post " + url);
        QCOMPARE(lines.filter("Firebase not initialized").size(), 1);
    }

    // A name is "dormek_", the method in lower case, "_", and the endpoint in lower case with its
    // outer slashes dropped and inner slashes and dashes turned into underscores. Two endpoints
    // have fixed replacements.
    void cleanEndpointNames_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<HttpMethod>("method");
        QTest::addColumn<QString>("name");
        QTest::newRow("staff") << "/store-staff/" << HttpMethod::post << "dormek_post_store_staff";
        QTest::newRow("job id lower-cased") << "/purchase-entry-intelligence/status/AbC-9/" << HttpMethod::get
                                            << "dormek_get_purchase_entry_intelligence_status_abc_9";
        QTest::newRow("double slash") << "/a//b/" << HttpMethod::put << "dormek_put_a_b";
        // Doubled separators are reduced in a single pass: two become one, but three become two,
        // hence a__b here and a_b in the row above.
        QTest::newRow("triple slash") << "/a///b/" << HttpMethod::delete_ << "dormek_delete_a__b";
        // By the plain rule this would be dormek_get_get_user_profile; the replacement avoids the
        // repeated "get".
        QTest::newRow("alias") << "/get-user-profile/" << HttpMethod::get << "dormek_get_user_profile";
        QTest::newRow("alias phone") << "/phone_registration" << HttpMethod::patch << "dormek_patch_phone_register";
        // The query is kept as it is. The slash before it isn't at the end of the endpoint, so it
        // turns into an underscore instead of being dropped.
        QTest::newRow("query stays") << "/stores/?page=2&q=a" << HttpMethod::get << "dormek_get_stores_?page=2&q=a";
    }

    void cleanEndpointNames()
    {
        QFETCH(QString, endpoint);
        QFETCH(HttpMethod, method);
        QFETCH(QString, name);
        QCOMPARE(ApiService::createCleanEndpointName(endpoint, method), name);
    }

    // The report is first read straight after a reset, with no initializeConfiguration() in
    // between. It must already give the address from the environment and call itself cached, while
    // the two development-mode entries are still null.
    void configurationReport()
    {
        ApiService::resetConfigurationForTests();
        const Json report = ApiService::getCurrentConfiguration();
        QStringList keys;
        for (auto it = report.begin(); it != report.end(); ++it)
            keys << QString::fromStdString(it.key());
        // Lists are compared in order, so the sequence of the keys is checked as well as their
        // names.
        QCOMPARE(keys, (QStringList{"baseUrl", "bareBaseUrl", "timeout", "isConfigurationCached", "cachedBaseUrl",
                                    "cachedBareBaseUrl", "cachedTimeoutSeconds", "isDevMode",
                                    "devModeFallbackActivated", "cachedBaseUrlDev", "cachedBareBaseUrlDev"}));
        QCOMPARE(jsonText(report["baseUrl"]), backend->baseUrl());
        QCOMPARE(jsonText(report["bareBaseUrl"]), backend->rootUrl());
        QCOMPARE(jsonText(report["timeout"]), QStringLiteral("30"));
        QCOMPARE(jsonText(report["isConfigurationCached"]), QStringLiteral("true"));
        QVERIFY(report["isDevMode"].is_null());
        QVERIFY(report["devModeFallbackActivated"].is_null());

        // No settings provider is installed here, and the timeout must stay at 30 seconds after
        // loading.
        awaitTask(ApiService::initializeConfiguration());
        QCOMPARE(jsonText(ApiService::getCurrentConfiguration()["cachedTimeoutSeconds"]), QStringLiteral("30"));
    }

    void devModeFallsBackOnce()
    {
        // A dead development server: the first network failure switches to production for good.
        QTcpServer probe;
        // Listening without a port number lets the system pick a free one. Closing the probe again
        // leaves an address that refuses connections.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const QString deadUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
        probe.close();

        startInDevMode(deadUrl);
        QCOMPARE(ApiService::baseUrl(), deadUrl);

        backend->on("POST", "/p/", FakeResponse::json(200, Json{{"status", 200}}));
        // Even a POST is sent again here, because the refused connection means that no server
        // received it. The caller sees only the success from production.
        auto first = awaitTask(ApiServiceForTests::post("/p/", Json::object(), true));
        QVERIFY2(first.ok(), qPrintable(first.errorText()));
        // Counts production's requests only; the failed attempt never reached this back-end.
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(ApiService::baseUrl(), backend->baseUrl());
        QCOMPARE(jsonText(ApiService::getCurrentConfiguration()["devModeFallbackActivated"]), QStringLiteral("true"));

        // Once taken, a network failure is raised at once.
        delete backend;
        backend = nullptr;
        // With production gone too, there is no further server to turn to, so the failure reaches
        // the caller.
        auto second = awaitTask(ApiServiceForTests::post("/p/", Json::object(), true));
        QVERIFY(second.errorText().startsWith(QStringLiteral("ApiException: Network error: ClientException")));
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
    }

    // A development server that takes the request and never answers: only a read is sent again to
    // production; a write may have been carried out there and fails as no answer in time.
    void devModeSendsAgainOnlyWhatCannotBeDoneTwice_data()
    {
        QTest::addColumn<bool>("isRead");
        QTest::newRow("read") << true;
        QTest::newRow("write") << false;
    }

    void devModeSendsAgainOnlyWhatCannotBeDoneTwice()
    {
        QFETCH(bool, isRead);
        QTcpServer silent;
        // Nothing here reads or answers, but the connection is still accepted, so the client waits
        // until its time-out instead of being refused. `silent` must stay in scope until the call
        // has ended.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const QString silentUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(silent.serverPort());
        startInDevMode(silentUrl);
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("GET", "/p/", FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", "/p/", FakeResponse::json(200, Json{{"status", 200}}));

        // The GET runs into the 300 ms limit at the silent server and is then answered by the fake
        // back-end. The POST ends with its time-out.
        auto result = isRead ? awaitTask(ApiServiceForTests::get("/p/")) : awaitTask(ApiServiceForTests::post("/p/", Json::object(), true));
        ApiService::setTimeoutOverride(std::nullopt);
        // One value drives both rows: the read succeeds with one request in production, the write
        // fails with none.
        QCOMPARE(result.ok(), isRead);
        QCOMPARE(backend->requests().size(), isRead ? 1 : 0);
        // The successful read has no error to classify.
        if (!isRead)
            QCOMPARE(failureKind(result.error), FailureKind::Timeout);
        // Either way the next request goes to production.
        QCOMPARE(ApiService::baseUrl(), backend->baseUrl());
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so moc's output has to be included below,
// after the full class definition, or the test won't link.
DORMEK_TEST_GUILESS_MAIN(TestApiService)
} // namespace test_api_service

#include "test_api_service.moc"
