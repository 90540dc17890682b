/*
 * Checks the client for the maps web service: how it builds its addresses, where it finds its key
 * and base address, and how it judges an answer. The address tests compare strings and need no
 * network. The request tests send to the shared fake backend or to a closed local port, and expect
 * even a failed request to come back as a value with its own ok flag and failure text. Several
 * tests also check that the key, which travels in the query, stays out of the texts meant for
 * logs.
 */
#include "addresses/maps_web_service.h"
#include "core/api_service.h"
#include "core/private/failure_text.h"
#include "platform/env_file.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace test_maps_web_service {

class TestMapsWebService : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // The directory is removed together with the test object, so the environment files written
    // here do not outlive the run.
    QTemporaryDir dir;

    // Replaces the .env file and loads it. A LoadError is swallowed on purpose: the tests look at
    // what apiKey() gives afterwards, so a file that is refused as a whole also counts as one
    // without a key.
    void loadEnv(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral(".env"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        // Closing writes out the buffered bytes. Without it the loader could read an empty or
        // partial file.
        file.close();
        try {
            EnvFile::load(path);
        } catch (const EnvFile::LoadError &) {
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        resetForNextTest(*backend);
        // Loaded values belong to the process, so they are dropped before each test, and the key
        // test can start from "never loaded" whatever ran earlier.
        EnvFile::clear();
    }

    void cleanupTestCase() { EnvFile::clear(); }

    void urls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        // The base ends in a slash, yet the expected addresses hold just one slash before "maps",
        // so joining must not double it.
        const QString base = QStringLiteral("https://maps.example.test/");
        QTest::newRow("reverse geocoding")
            << MapsWebService::reverseGeocodeUrl(base, LatLng(28.6139, 77.209), "k-1").toString(QUrl::FullyEncoded)
            << "https://maps.example.test/maps/api/geocode/json?latlng=28.6139,77.209&key=k-1";
        // The coordinates 12 and -77 are sent as 12.0 and -77.0.
        QTest::newRow("whole numbers keep a decimal")
            << MapsWebService::reverseGeocodeUrl(base, LatLng(12, -77), "k").toString(QUrl::FullyEncoded)
            << "https://maps.example.test/maps/api/geocode/json?latlng=12.0,-77.0&key=k";
        // The blank becomes %20 and not a plus sign, the ampersand %26, the slash %2F and the
        // accented letter its two UTF-8 bytes. Brackets and the exclamation mark stay as they are,
        // as in JavaScript's encodeURIComponent.
        QTest::newRow("text search encodes a URI component")
            << MapsWebService::textSearchUrl(base, QStringLiteral("MG Road & 5th/Cross (Café)!"), "k_2-X").toString(QUrl::FullyEncoded)
            << "https://maps.example.test/maps/api/place/textsearch/json?query=MG%20Road%20%26%205th%2FCross%20(Caf%C3%A9)!&key=k_2-X";
        // Unencoded, this key would end at the ampersand and add a second query value to the
        // request.
        QTest::newRow("a key cannot add a query value")
            << MapsWebService::textSearchUrl(base, QStringLiteral("a"), "k&query=b").toString(QUrl::FullyEncoded)
            << "https://maps.example.test/maps/api/place/textsearch/json?query=a&key=k%26query%3Db";
    }

    void urls()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QCOMPARE(url, expected);
    }

    void theLogNeverShowsTheKey()
    {
        const QUrl url = MapsWebService::reverseGeocodeUrl(QStringLiteral("https://m.test"), LatLng(1, 2), "secret-key-123");
        const QString shown = MapsWebService::loggable(url);
        QVERIFY(!shown.contains(QStringLiteral("secret-key-123")));
        QVERIFY(shown.contains(QStringLiteral("latlng=1.0,2.0")));
    }

    void theKeyComesFromTheEnvironmentFile()
    {
        QCOMPARE(MapsWebService::apiKey(), std::nullopt);   // never loaded
        loadEnv("OTHER=1\nGOOGLE_MAPS_API_KEY=\n");
        QCOMPARE(MapsWebService::apiKey(), std::nullopt);   // empty
        // The quotes belong to the file's syntax and are not part of the key.
        loadEnv("GOOGLE_MAPS_API_KEY=\"abc123\"\n");
        QCOMPARE(MapsWebService::apiKey(), std::optional<QString>(QStringLiteral("abc123")));
    }

    void theBaseAddressIsASetting()
    {
        // The default only shows when the variable is absent, so one inherited from the shell is
        // removed first.
        qunsetenv("DORMEK_MAPS_BASE_URL");
        QCOMPARE(MapsWebService::baseUrl(), QStringLiteral("https://maps.googleapis.com"));
        qputenv("DORMEK_MAPS_BASE_URL", "http://127.0.0.1:9/");
        // The setting is returned as written, with its trailing slash. Joining it to a path is
        // left to the functions that build addresses.
        QCOMPARE(MapsWebService::baseUrl(), QStringLiteral("http://127.0.0.1:9/"));
        qunsetenv("DORMEK_MAPS_BASE_URL");
    }

    void onlyHttp200WithStatusOkCounts_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("results");
        QTest::newRow("ok") << 200 << QByteArray(R"({"status":"OK","results":[{"a":1},{"b":2}]})") << true << 2;
        QTest::newRow("ok without results") << 200 << QByteArray(R"({"status":"OK"})") << true << 0;
        // An answer without matches has ok false here, just like a refusal, although the request
        // itself went through.
        QTest::newRow("zero results") << 200 << QByteArray(R"({"status":"ZERO_RESULTS","results":[]})") << false << 0;
        QTest::newRow("refused key") << 200 << QByteArray(R"({"status":"REQUEST_DENIED","error_message":"bad key"})") << false << 0;
        QTest::newRow("no status") << 200 << QByteArray(R"({"results":[{"a":1}]})") << false << 0;
        // The body alone would pass, so this row shows that the HTTP code is checked too, and that
        // results of a failed answer are dropped.
        QTest::newRow("http error") << 500 << QByteArray(R"({"status":"OK","results":[{"a":1}]})") << false << 0;
        QTest::newRow("not json") << 200 << QByteArray("<html>") << false << 0;
        QTest::newRow("results not a list") << 200 << QByteArray(R"({"status":"OK","results":{}})") << false << 0;
    }

    void onlyHttp200WithStatusOkCounts()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(int, results);
        backend->on("GET", "/maps/api/geocode/json", FakeResponse::text(http, body, "application/json"));
        const auto answer = awaitTask(
            MapsWebService::get(MapsWebService::reverseGeocodeUrl(backend->rootUrl(), LatLng(1, 2), "k")));
        // Two levels of success: this one says that the task ended with a value, and value->ok
        // says whether the service gave a usable answer.
        QVERIFY(answer.ok());
        QCOMPARE(answer.value->ok, ok);
        QCOMPARE(int(answer.value->results.size()), results);
        const RecordedRequest request = backend->requestsTo("GET", "/maps/api/geocode/json").first();
        QCOMPARE(request.query, QStringLiteral("latlng=1.0,2.0&key=k"));
        QVERIFY(!request.hasHeader("authorization"));   // no bearer token leaves for another service
    }

    void aSilentServiceEndsAtTheRequestTimeOut()
    {
        // The fake backend never answers the search, so only this limit can end the request. The
        // 5000 ms allowed below leave a slow machine ample room and still prove that the wait is
        // bounded.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("GET", "/maps/api/place/textsearch/json", FakeResponse::hang());
        QElapsedTimer clock;
        clock.start();
        const auto answer = awaitTask(MapsWebService::get(
            MapsWebService::textSearchUrl(backend->rootUrl(), QStringLiteral("tea"), QStringLiteral("hidden-key"))));
        QVERIFY(answer.ok());
        QVERIFY(!answer.value->ok);
        QVERIFY2(clock.elapsed() < 5000, "the request must be bounded");
        // The failure must name its cause, so that a log tells a time-out from a refusal, without
        // showing the address's key.
        QVERIFY(LogTextReader::text(answer.value->failure).contains(QStringLiteral("Timeout")));
        QVERIFY(!LogTextReader::text(answer.value->failure).contains(QStringLiteral("hidden-key")));
    }

    void aRefusedConnectionIsAFailureWithoutTheKey()
    {
        // Port 1 on the local machine normally has no listener, so the connection fails at once
        // and without the fake backend. Network error texts often quote the full address, which
        // here contains the key.
        const auto answer = awaitTask(MapsWebService::get(
            MapsWebService::reverseGeocodeUrl(QStringLiteral("http://127.0.0.1:1"), LatLng(1, 2), "hidden-key")));
        QVERIFY(answer.ok());
        QVERIFY(!answer.value->ok);
        QVERIFY(!answer.value->failure.isEmpty());
        QVERIFY(!LogTextReader::text(answer.value->failure).contains(QStringLiteral("hidden-key")));
    }
};

DORMEK_TEST_MAIN(TestMapsWebService)
} // namespace test_maps_web_service

#include "test_maps_web_service.moc"
