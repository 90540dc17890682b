/*
 * Runs one call against a scripted backend and compares the request it sent and the answer it gave
 * with a test row. startSignedIn has to run first, since checkEveryAnswer expects its token on the
 * wire. A data function fills the table through addColumns and row, and checkRow fetches the
 * running row for checkEveryAnswer; the odd columns have their own checker for a single scripted
 * answer. Runs share the backend's script and request record, so both are cleared between calls.
 */
#include "support/envelope_rows.h"
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace EnvelopeRows {

namespace {

// What a failure reads after the call's own prefix when the server answers HTTP 500.
const char *const kServerErrorChain = "ApiException: Network error: ApiException: HTTP 500: Internal Server Error";

} // namespace

Outcome<Json> answer(FakeBackend &backend, const Call &call)
{
    // Clearing first lets the callers demand exactly one request: whatever an earlier run sent is
    // gone before the call starts.
    backend.clearRequests();
    return awaitTask(call());
}

bool startSignedIn(FakeBackend &backend)
{
    // The in-memory stores are chosen before the token is written, so the write at the end stays
    // in this process.
    Preferences::useInMemoryStore();
    SecureStorage::useMemoryOnly();
    if (!backend.start())
        return false;
    // The port is known only once the server listens, so the address is set after start and the
    // configuration reset after that.
    qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
    ApiService::resetConfigurationForTests();
    return awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok();
}

void checkEveryAnswer(FakeBackend &backend, const Call &call, const QByteArray &method, const QString &path,
                      const QByteArray &body, const QByteArray &response, const QByteArray &expected,
                      const QString &failurePrefix, const QByteArray &onFailure)
{
    QVERIFY2(parseJson(body).has_value(), "expected body is not JSON");
    const Json payload = parseJson(response).value();
    const Json results = parseJson(expected).value();
    // Answers are matched to the situations by position, so the list needs exactly one entry for
    // each.
    QCOMPARE(results.size(), size_t(4));

    // `http` is the status on the wire and `status` the one inside the envelope; the second row is
    // a refusal that still travels as HTTP 200.
    struct Situation
    {
        const char *name;
        int http;
        int status;
        const char *message;
        bool withResponse;
    };
    static const Situation situations[] = {
        {"HTTP 200, status 200", 200, 200, "Done", true},
        {"HTTP 200, status 400", 200, 400, "Not allowed", true},
        {"HTTP 201, status 201", 201, 201, "Created", true},
        {"HTTP 200, null response", 200, 200, "Done", false},
    };

    // A failed check returns only from this lambda, so each caller looks at currentTestFailed
    // afterwards and leaves by itself. The body is compared byte for byte, so spacing and key
    // order count.
    const auto checkRequest = [&](const char *situation) {
        const QByteArray where = QByteArray(situation);
        QVERIFY2(backend.requests().size() == 1, where.constData());
        const RecordedRequest &request = backend.requests().first();
        QVERIFY2(request.method == method, where.constData());
        QVERIFY2(request.path == path, where.constData());
        QVERIFY2(request.header("Authorization") == "Bearer tok-1", where.constData());
        QCOMPARE(request.body, body);
    };

    for (size_t i = 0; i < std::size(situations); ++i) {
        const Situation &s = situations[i];
        const Json envelope = Json::object({{"status", s.status}, {"message", s.message},
                                            {"response", s.withResponse ? payload : Json(nullptr)}});
        backend.clearScript();
        backend.on(method, path, FakeResponse::json(s.http, envelope));

        const Outcome<Json> outcome = answer(backend, call);
        QVERIFY2(outcome.finished, s.name);
        Json want = results[i];
        // With the prefix "Load failed: " the second situation has to read "Exception: Load
        // failed: Not allowed".
        if (want == "!refused") {
            QCOMPARE(outcome.errorText(), QStringLiteral("Exception: ") + failurePrefix + QLatin1String(s.message));
            checkRequest(s.name);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        if (want == "!malformed") {
            QVERIFY2(failureKind(outcome.error) == FailureKind::Malformed, qPrintable(outcome.errorText()));
            QVERIFY2(outcome.errorText().startsWith(QStringLiteral("Exception: ") + failurePrefix), qPrintable(outcome.errorText()));
            checkRequest(s.name);
            if (QTest::currentTestFailed())
                return;
            continue;
        }
        QVERIFY2(outcome.ok(), qPrintable(QStringLiteral("%1: %2").arg(s.name, outcome.errorText())));
        checkRequest(s.name);
        if (QTest::currentTestFailed())
            return;

        // The markers are swapped for this situation's JSON. "$resp" means the full payload even
        // in the null-response run, so a null result there has to be written as null.
        if (want == "$env")
            want = envelope;
        else if (want == "$resp")
            want = payload;
        if (jsonBytes(*outcome.value) != jsonBytes(want))
            QFAIL(qPrintable(QStringLiteral("%1: got %2, expected %3")
                                 .arg(s.name, QString::fromUtf8(jsonBytes(*outcome.value)),
                                      QString::fromUtf8(jsonBytes(want)))));
    }

    backend.clearScript();
    backend.on(method, path, FakeResponse::json(500, Json::object({{"detail", "boom"}})));
    const Outcome<Json> failed = answer(backend, call);
    QVERIFY(failed.finished);
    checkRequest("HTTP 500");
    if (QTest::currentTestFailed())
        return;
    // An empty prefix marks a call that turns the failure into a value, so `onFailure` must then
    // be valid JSON.
    if (failurePrefix.isEmpty()) {
        QVERIFY2(failed.ok(), qPrintable(failed.errorText()));
        QCOMPARE(jsonBytes(*failed.value), jsonBytes(parseJson(onFailure).value()));
    } else {
        QVERIFY(!failed.ok());
        QCOMPARE(failed.errorText(), QStringLiteral("Exception: ") + failurePrefix + QLatin1String(kServerErrorChain));
    }
}

void addColumns()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("response");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("failurePrefix");
    QTest::addColumn<QByteArray>("onFailure");
}

void row(const char *name, Call call, const QByteArray &method, const QString &path, const QByteArray &body,
         const QByteArray &response, const QByteArray &expected, const QString &failurePrefix,
         const QByteArray &onFailure)
{
    // The values have to stream in the order addColumns declares them, with the same types.
    QTest::newRow(name) << call << method << path << body << response << expected << failurePrefix << onFailure;
}

void checkRow(FakeBackend &backend)
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, response);
    QFETCH(QByteArray, expected);
    QFETCH(QString, failurePrefix);
    QFETCH(QByteArray, onFailure);
    checkEveryAnswer(backend, call, method, path, body, response, expected, failurePrefix, onFailure);
}

void addOddColumns()
{
    QTest::addColumn<Call>("call");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<QByteArray>("expected");   // the result as JSON, or empty when a failure is expected
    QTest::addColumn<QString>("failure");
}

void checkOddRow(FakeBackend &backend)
{
    QFETCH(Call, call);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(FakeResponse, answer);
    QFETCH(QByteArray, expected);
    QFETCH(QString, failure);

    backend.clearScript();
    backend.on(method, path, answer);
    // Qualified because the fetched variable `answer` hides the function of that name.
    const Outcome<Json> outcome = EnvelopeRows::answer(backend, call);
    QVERIFY(outcome.finished);
    QCOMPARE(backend.countOf(method, path), 1);
    // An empty failure text means success is wanted, and only then is `expected` parsed.
    if (failure.isEmpty()) {
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        QCOMPARE(jsonBytes(*outcome.value), jsonBytes(parseJson(expected).value()));
    } else {
        QCOMPARE(outcome.errorText(), failure);
    }
}

} // namespace EnvelopeRows
