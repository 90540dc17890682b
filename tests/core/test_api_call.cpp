#include "core/api_call.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include <QtTest>

Q_DECLARE_METATYPE(FakeResponse)

namespace {
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }
} // namespace

class TestApiCall : public QObject
{
    Q_OBJECT
    FakeBackend backend;

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        QVERIFY(backend.start());
        qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok());
    }

    void init()
    {
        backend.clearScript();
        backend.clearRequests();
    }

    void envelopeReader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("isObject");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<QByteArray>("response");   // empty: none
        QTest::addColumn<QString>("refusal");       // the refusal's text when not a success

        QTest::newRow("200") << QByteArray(R"({"status":200,"message":"Done","response":[{"id":1}]})") << true << true
                             << "Done" << false << QByteArray(R"([{"id":1}])") << QString();
        QTest::newRow("201 is a success too") << QByteArray(R"({"status":201,"response":{"id":7}})") << true << true
                                              << "" << false << QByteArray(R"({"id":7})") << QString();
        QTest::newRow("refusal with a message")
            << QByteArray(R"({"status":400,"message":"Not allowed","response":[]})") << true << false << "Not allowed"
            << false << QByteArray("[]") << "Not allowed";
        QTest::newRow("refusal without a message") << QByteArray(R"({"status":409,"message":null})") << true << false
                                                   << "" << false << QByteArray() << "Request refused (status 409)";
        QTest::newRow("no status") << QByteArray(R"({"response":[1]})") << true << false << "" << false
                                   << QByteArray("[1]") << "Request refused (status none)";
        QTest::newRow("status as text is no success") << QByteArray(R"({"status":"200"})") << true << false << ""
                                                      << false << QByteArray() << "Request refused (status 200)";
        QTest::newRow("has_next at the top level") << QByteArray(R"({"status":200,"has_next":true,"response":null})")
                                                   << true << true << "" << true << QByteArray() << QString();
        QTest::newRow("has_next under pagination")
            << QByteArray(R"({"status":200,"pagination":{"has_next":true,"total_pages":4}})") << true << true << ""
            << true << QByteArray() << QString();
        QTest::newRow("top-level has_next wins over pagination")
            << QByteArray(R"({"status":200,"has_next":false,"pagination":{"has_next":true}})") << true << true << ""
            << false << QByteArray() << QString();
        QTest::newRow("has_next as text is no further page")
            << QByteArray(R"({"status":200,"pagination":{"has_next":"true"}})") << true << true << "" << false
            << QByteArray() << QString();
        QTest::newRow("not an object") << QByteArray(R"([{"status":200}])") << false << false << "" << false
                                       << QByteArray() << "Request refused (status none)";
    }

    void envelopeReader()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, isObject);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(bool, hasNext);
        QFETCH(QByteArray, response);
        QFETCH(QString, refusal);

        ApiResult result;
        result.statusCode = 200;
        result.data = parseJson(data).value();
        const Envelope envelope(result);
        QCOMPARE(envelope.isObject(), isObject);
        QCOMPARE(envelope.isSuccess(), success);
        QCOMPARE(envelope.message(), message);
        QCOMPARE(envelope.hasNext(), hasNext);
        QCOMPARE(envelope.response() ? jsonBytes(*envelope.response()) : QByteArray(), response);

        if (success) {
            envelope.requireSuccess();
            return;
        }
        try {
            envelope.requireSuccess();
            QFAIL("a refusal must raise");
        } catch (const ApiException &e) {
            // Caught as the ApiException every screen already handles, with the envelope kept.
            QVERIFY(dynamic_cast<const ApiRefusal *>(&e));
            QCOMPARE(e.toString(), QStringLiteral("ApiException: ") + refusal);
            QCOMPARE(e.body().has_value(), isObject);
            if (isObject)
                QCOMPARE(*e.body(), *result.data);
        }
    }

    // The typed call: bearer on unless asked otherwise, a refusal's message after the prefix, other
    // failures by their full text.
    void typedCall_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<QString>("outcome");   // the result as JSON text, or the failure's text

        QTest::newRow("read with the bearer token")
            << FakeResponse::envelope(200, J(R"([{"id":1}])")) << true << QString(R"([{"id":1}])");
        QTest::newRow("read without the bearer token")
            << FakeResponse::envelope(201, J(R"([])")) << false << QString("[]");
        QTest::newRow("refused") << FakeResponse::envelope(403, J("[]"), "Not your store") << true
                                 << QString("Exception: Failed to fetch things: Not your store");
        QTest::newRow("failed request")
            << FakeResponse::json(400, J(R"({"message":"bad"})")) << true
            << QString("Exception: Failed to fetch things: ApiException: Network error: ApiException: HTTP 400: Bad "
                       "Request");
        QTest::newRow("malformed") << FakeResponse::envelope(200, J(R"({"id":1})")) << true
                                   << QString("Exception: Failed to fetch things: FormatException: the answer's "
                                              "response is not a list");
    }

    void typedCall()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, bearer);
        QFETCH(QString, outcome);

        backend.on("POST", "/things/", answer);
        const auto asArray = [](QCoro::Task<QList<Json>> call) -> QCoro::Task<Json> {
            const QList<Json> list = co_await std::move(call);
            co_return Json(std::vector<Json>(list.begin(), list.end()));
        };
        Json body = Json::object({{"store_id", "12"}});
        const Outcome<Json> result = awaitTask(asArray(ApiCall::postForList(
            QStringLiteral("/things/"), body, QStringLiteral("Failed to fetch things: "),
            bearer ? ApiCall::Bearer::On : ApiCall::Bearer::Off)));
        QVERIFY(result.finished);
        QCOMPARE(result.ok() ? QString::fromUtf8(jsonBytes(*result.value)) : result.errorText(), outcome);
        QCOMPARE(backend.requests().size(), 1);
        const RecordedRequest &request = backend.requests().first();
        QCOMPARE(request.body, QByteArray(R"({"store_id":"12"})"));
        QCOMPARE(request.header("Authorization"), bearer ? QByteArray("Bearer tok-1") : QByteArray());
    }

    // A write that was not accepted is false, not a failure; one accepted as 201 is true.
    void writeFlag_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("flag");
        QTest::newRow("201") << FakeResponse::envelope(201, nullptr) << true;
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, "No") << false;
        QTest::newRow("no status") << FakeResponse::json(200, J(R"({"message":"?"})")) << false;
        QTest::newRow("no body") << FakeResponse::text(204, "", "") << false;
    }

    void writeFlag()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, flag);
        backend.on("PUT", "/things/", answer);
        const Outcome<bool> result = awaitTask(ApiCall::call<bool>(ApiCall::Verb::Put, QStringLiteral("/things/"),
                                                                   Json::object(), QStringLiteral("Failed: "),
                                                                   ApiCall::flagIfOk));
        QVERIFY2(result.ok(), qPrintable(result.errorText()));
        QCOMPARE(*result.value, flag);
    }
};

QTEST_GUILESS_MAIN(TestApiCall)
#include "test_api_call.moc"
