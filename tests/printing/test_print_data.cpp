/*
 * Tests the print data request in two ways. Some tests send it through PrintingApi::getPrintData
 * to a scripted fake back-end and look at both the recorded request and the returned extraction.
 * The others call the body builder and the payload extraction directly, with no request sent. The
 * back-end is started once and the API pointed at it, while its script and recorded requests are
 * cleared before every test, so a test that sends a request must first script its answer.
 */
#include "core/api_service.h"
#include "core/api_call.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "printing/print_data.h"
#include "printing/printing_api.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

// Lets the outcome be a column type in the data tables below. It stands outside the namespace
// because the macro specialises a template of Qt's own.
Q_DECLARE_METATYPE(PrintData::Outcome)

namespace test_print_data {

class TestPrintData : public QObject
{
    Q_OBJECT
    FakeBackend backend;

private Q_SLOTS:
    void initTestCase()
    {
        // Both stores are switched before the access token is written at the end of this method,
        // so the token goes to the switched store.
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        QVERIFY(backend.start());
        // The address is asked for once the server has started, and the variable is set before the
        // configuration is reset, so a configuration read afterwards finds the fake back-end.
        qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        // fetchesPrintData expects this token back as "Bearer tok-1". The write is a task, so it
        // is awaited here to be finished before the first request.
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok());
    }

    // Qt Test runs this before each data row too, so a count of sent requests covers one row
    // alone.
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
        // Bytes are compared, so 450.0 has to keep its decimal point on the way through.
        QCOMPARE(jsonBytes(out.value->payload), QByteArray(R"({"grand_total":450.0})"));

        const QList<RecordedRequest> sent = backend.requestsTo("POST", "/generate-custom-invoice-data/");
        QCOMPARE(sent.size(), 1);
        // Pins the key order and the ".0" of a whole width as they go over the wire.
        QCOMPARE(sent.first().body, QByteArray(R"({"order_id":"ORD-9","width_in_mm":80.0})"));
        QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer tok-1"));
    }

    // Every answer is an outcome, never a raise: the engines answer false and log its text.
    void answers_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<PrintData::Outcome>("outcome");
        QTest::addColumn<QString>("failure");   // how the logged text starts

        using O = PrintData::Outcome;
        const Json payload{{"n", 2}};
        QTest::newRow("201 counts as 200") << FakeResponse::json(201, Json{{"data", payload}}) << O::Payload << "";
        // The status in the body may differ from the HTTP one: 201 inside a 200 is still accepted.
        QTest::newRow("with a status of its own") << FakeResponse::json(200, Json{{"status", 201}, {"data", payload}})
                                                  << O::Payload << "";
        // The request succeeded but its content is not where print data is looked for, so this is
        // NoPayload and not RequestFailed.
        QTest::newRow("usual envelope has none") << FakeResponse::envelope(200, Json{{"grand_total", 1}})
                                                 << O::NoPayload << "API request failed: ";
        QTest::newRow("not JSON has none") << FakeResponse::text(200, "<html>", "text/html") << O::NoPayload
                                           << "API request failed: ";
        QTest::newRow("refused") << FakeResponse::envelope(400, Json(), QStringLiteral("Order not found"))
                                 << O::RequestFailed << "API request failed: Order not found";
        // Carries the same payload as the 201 row, so it is the status alone that makes it fail.
        QTest::newRow("202 fails") << FakeResponse::json(202, Json{{"data", payload}}) << O::RequestFailed
                                   << "API request failed: ";
        QTest::newRow("empty 204 fails") << FakeResponse::text(204, "") << O::RequestFailed << "API request failed: ";
        // A server error is the one row that gives Raised, and its text starts with the server's
        // message, without the "API request failed: " prefix.
        QTest::newRow("HTTP 500") << FakeResponse::json(500, Json{{"message", "boom"}}) << O::Raised
                                  << "boom";
    }

    void answers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(PrintData::Outcome, outcome);
        QFETCH(QString, failure);
        backend.on("POST", "/generate-custom-invoice-data/", answer);
        const Outcome<PrintData::Extraction> out = awaitTask(PrintingApi::getPrintData(QStringLiteral("ORD-9"), 50.8));
        // Holds for every row, HTTP 500 included: the failure is told inside the value, which the
        // checks below may therefore dereference.
        QVERIFY(out.ok());
        QCOMPARE(out.value->outcome, outcome);
        // An empty expectation needs its own branch, since startsWith("") is true for any text and
        // would let an unexpected failure pass.
        QVERIFY2(failure.isEmpty() ? out.value->failure.isEmpty() : out.value->failure.startsWith(failure),
                 qPrintable(out.value->failure));
        if (outcome == PrintData::Outcome::Payload)
            QCOMPARE(jsonBytes(out.value->payload), QByteArray(R"({"n":2})"));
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
        // Builds the body without a request, so a change of key order or number format shows here
        // on its own.
        QCOMPARE(jsonBytes(PrintData::requestBody(QStringLiteral("ORD-7"), width)), body);
        QCOMPARE(QByteArray(PrintData::kPath), QByteArray("/generate-custom-invoice-data/"));
    }

    // Where the payload is found in an accepted answer, and what each other answer counts as.
    void payloadExtraction_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<PrintData::Outcome>("outcome");
        QTest::addColumn<QByteArray>("payload");

        using O = PrintData::Outcome;
        QTest::newRow("body.data") << QByteArray(R"({"body":{"data":{"n":1}}})") << O::Payload << QByteArray(R"({"n":1})");
        QTest::newRow("data.data") << QByteArray(R"({"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        // The payload with n 1 must win although "data" comes first in the text: the order of
        // places counts, not the order of keys.
        QTest::newRow("body.data wins") << QByteArray(R"({"data":{"n":2},"body":{"data":{"n":1}}})") << O::Payload
                                        << QByteArray(R"({"n":1})");
        // Null counts as absent, so the search goes on to the top-level "data", just as for a
        // missing key.
        QTest::newRow("null body.data gives data.data")
            << QByteArray(R"({"body":{"data":null},"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("body without data gives data.data")
            << QByteArray(R"({"body":{},"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("null body gives data.data")
            << QByteArray(R"({"body":null,"data":{"n":2}})") << O::Payload << QByteArray(R"({"n":2})");
        QTest::newRow("usual envelope has none") << QByteArray(R"({"status":200,"response":{"n":1}})") << O::NoPayload
                                                 << QByteArray();
        // A list here is merely no payload, whereas the same kind of value under body.data is
        // Malformed.
        QTest::newRow("data.data a list is none") << QByteArray(R"({"data":[{"n":1}]})") << O::NoPayload << QByteArray();
        QTest::newRow("nothing") << QByteArray(R"({})") << O::NoPayload << QByteArray();
        // A wrong type under body.data ends the search: the usable "data" beside it is not taken
        // instead.
        QTest::newRow("body.data a list") << QByteArray(R"({"body":{"data":[1]},"data":{"n":2}})") << O::Malformed
                                          << QByteArray();
        QTest::newRow("body.data a text") << QByteArray(R"({"body":{"data":"x"}})") << O::Malformed << QByteArray();
        QTest::newRow("body a text") << QByteArray(R"({"body":"x","data":{"n":2}})") << O::Malformed << QByteArray();
        // An answer that is no map holds no parts: nothing to print.
        QTest::newRow("a list") << QByteArray(R"([{"n":1}])") << O::NoPayload << QByteArray();
    }

    void payloadExtraction()
    {
        QFETCH(QByteArray, answer);
        QFETCH(PrintData::Outcome, outcome);
        QFETCH(QByteArray, payload);

        // The parsed result is dereferenced at once, so each row's answer has to be valid JSON.
        const Json data = *parseJson(answer);
        // The status is optional here because nearly all the rows leave it out and must still
        // reach the extraction.
        const PrintData::Extraction got =
            PrintingApi::printDataOf(*ApiCall::answerOf(data, PrintingApi::printDataPlaces(), {.statusOptional = true}).record);
        QCOMPARE(got.outcome, outcome);
        if (outcome == PrintData::Outcome::Payload) {
            QCOMPARE(jsonBytes(got.payload), payload);
            QVERIFY(got.failure.isEmpty());
        } else {
            // Whatever is not a payload must bring a text, as that is what gets logged.
            QVERIFY(!got.failure.isEmpty());
        }
        if (outcome == PrintData::Outcome::NoPayload)
            QCOMPARE(got.failure, QStringLiteral("API request failed: the answer holds no print data"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestPrintData)
} // namespace test_print_data

#include "test_print_data.moc"
