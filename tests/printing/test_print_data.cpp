#include "core/preferences.h"
#include "core/secure_storage.h"
#include "printing/print_data.h"
#include "printing/printing_api.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include <QtTest>

Q_DECLARE_METATYPE(PrintData::Outcome)

class TestPrintData : public QObject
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

    // The request as it reaches the back-end, and the payload taken from its answer.
    void fetchesPrintData()
    {
        backend.on("POST", "/generate-custom-invoice-data/",
                   FakeResponse::json(200, Json{{"status", 200}, {"body", {{"data", {{"grand_total", 450.0}}}}}}));
        const Outcome<PrintData::Extraction> out = awaitTask(PrintingApi::getPrintData(QStringLiteral("ORD-9"), 80.0));
        QVERIFY(out.ok());
        QCOMPARE(out.value->outcome, PrintData::Outcome::Payload);
        QCOMPARE(jsonBytes(out.value->payload), QByteArray(R"({"grand_total":450.0})"));

        const QList<RecordedRequest> sent = backend.requestsTo("POST", "/generate-custom-invoice-data/");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray(R"({"order_id":"ORD-9","width_in_mm":80.0})"));
        QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer tok-1"));
    }

    // A failed request is an outcome, not a raise: the engines answer false and log its text.
    void failedRequestIsAnOutcome()
    {
        backend.on("POST", "/generate-custom-invoice-data/", FakeResponse::json(500, Json{{"message", "boom"}}));
        const Outcome<PrintData::Extraction> out = awaitTask(PrintingApi::getPrintData(QStringLiteral("ORD-9"), 50.8));
        QVERIFY(out.ok());
        QCOMPARE(out.value->outcome, PrintData::Outcome::Raised);
        QVERIFY2(out.value->failure.contains(QLatin1String("Network error: ApiException: HTTP 500")), qPrintable(out.value->failure));

        backend.on("POST", "/generate-custom-invoice-data/", FakeResponse::envelope(200, Json{{"grand_total", 1}}));
        const Outcome<PrintData::Extraction> envelope = awaitTask(PrintingApi::getPrintData(QStringLiteral("ORD-9"), 50.8));
        QVERIFY(envelope.ok());
        QCOMPARE(envelope.value->outcome, PrintData::Outcome::NoPayload);
    }

    void requestBody_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("2 inch") << 50.8 << QByteArray(R"({"order_id":"ORD-7","width_in_mm":50.8})");
        QTest::newRow("whole width keeps its point") << 80.0 << QByteArray(R"({"order_id":"ORD-7","width_in_mm":80.0})");
        QTest::newRow("A4") << 210.0 << QByteArray(R"({"order_id":"ORD-7","width_in_mm":210.0})");
    }

    void requestBody()
    {
        QFETCH(double, width);
        QFETCH(QByteArray, body);
        QCOMPARE(jsonBytes(PrintData::requestBody(QStringLiteral("ORD-7"), width)), body);
        QCOMPARE(QByteArray(PrintData::kPath), QByteArray("/generate-custom-invoice-data/"));
    }

    // Where the payload is found in an answer, and what each other answer counts as.
    void payloadExtraction_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");   // empty: no data
        QTest::addColumn<PrintData::Outcome>("outcome");
        QTest::addColumn<QByteArray>("payload");

        using O = PrintData::Outcome;
        QTest::newRow("body.data") << 200 << QByteArray(R"({"body":{"data":{"n":1}}})") << O::Payload << QByteArray(R"({"n":1})");
        QTest::newRow("data.data") << 200 << QByteArray(R"({"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("body.data wins") << 200 << QByteArray(R"({"data":{"n":2},"body":{"data":{"n":1}}})") << O::Payload
                                        << QByteArray(R"({"n":1})");
        QTest::newRow("null body.data gives data.data")
            << 200 << QByteArray(R"({"body":{"data":null},"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("body without data gives data.data")
            << 200 << QByteArray(R"({"body":{},"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("null body gives data.data")
            << 200 << QByteArray(R"({"body":null,"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("usual envelope has none")
            << 200 << QByteArray(R"({"status":200,"response":{"n":1}})") << O::NoPayload << QByteArray();
        QTest::newRow("data.data a list is none") << 200 << QByteArray(R"({"data":[{"n":1}]})") << O::NoPayload << QByteArray();
        QTest::newRow("not JSON") << 200 << QByteArray(R"({"raw":"<html>"})") << O::NoPayload << QByteArray();
        QTest::newRow("201 counts as 200") << 201 << QByteArray(R"({"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("202 fails") << 202 << QByteArray(R"({"data":{"n":2}})") << O::RequestFailed << QByteArray();
        QTest::newRow("empty body fails") << 200 << QByteArray() << O::RequestFailed << QByteArray();
        QTest::newRow("body.data a list") << 200 << QByteArray(R"({"body":{"data":[1]},"data":{"n":2}})") << O::Malformed
                                          << QByteArray();
        QTest::newRow("body.data a text") << 200 << QByteArray(R"({"body":{"data":"x"}})") << O::Malformed << QByteArray();
        QTest::newRow("body a text") << 200 << QByteArray(R"({"body":"x","data":{"n":2}})") << O::Malformed << QByteArray();
        QTest::newRow("data a list") << 200 << QByteArray(R"([{"n":1}])") << O::Malformed << QByteArray();
    }

    void payloadExtraction()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        QFETCH(PrintData::Outcome, outcome);
        QFETCH(QByteArray, payload);

        ApiResult result;
        result.statusCode = status;
        if (!data.isEmpty())
            result.data = *parseJson(data);
        const PrintData::Extraction got = PrintData::extractPayload(result);
        QCOMPARE(got.outcome, outcome);
        if (outcome == PrintData::Outcome::Payload) {
            QCOMPARE(jsonBytes(got.payload), payload);
            QVERIFY(got.failure.isEmpty());
        } else {
            QVERIFY(!got.failure.isEmpty());
        }
        if (outcome == PrintData::Outcome::RequestFailed || outcome == PrintData::Outcome::NoPayload)
            QCOMPARE(got.failure, QStringLiteral("API request failed: ") + PrintData::resultText(result));
    }

    void resultText()
    {
        ApiResult result;
        result.statusCode = 201;
        result.data = Json{{"status", 201}, {"total", 12.0}};
        QCOMPARE(PrintData::resultText(result), QStringLiteral(R"({"statusCode":201,"data":{"status":201,"total":12.0}})"));
        result.data.reset();
        QCOMPARE(PrintData::resultText(result), QStringLiteral(R"({"statusCode":201})"));
    }
};

QTEST_GUILESS_MAIN(TestPrintData)
#include "test_print_data.moc"
