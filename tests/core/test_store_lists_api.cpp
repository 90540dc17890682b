/*
 * Checks store list reads against a scripted back-end: what a call sends, what it returns and how
 * its failure reads. Table rows pair a call with its expected request and outcome, and one test
 * body or shared checker then runs them. Results pass through asJson, so reads with different
 * result types fit the same table. One back-end, started signed in before the first test, serves
 * the whole class, so tests that script it themselves clear the earlier script first. The write
 * rule is the exception: it is checked on parsed envelopes without a request.
 */
#include "core/api_service.h"
#include "core/api_exception.h"
#include "core/preferences.h"
#include "core/private/envelope.h"
#include "core/secure_storage.h"
#include "core/store_lists_api.h"
#include "support/envelope_rows.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_store_lists_api {

using S = StoreListsApi;
using Call = EnvelopeRows::Call;
using EnvelopeRows::row;
} // namespace test_store_lists_api
namespace test_store_lists_api {

namespace {

// The identity overload lets asJson call toJson without knowing whether a read yields a Json or a
// list of them.
Json toJson(const Json &value) { return value; }
Json toJson(const QList<Json> &list)
{
    // Starting from an array rather than a default Json makes an empty list come out as [], which
    // the expected results tell apart from null.
    Json array = Json::array();
    for (const Json &entry : list)
        array.push_back(entry);
    return array;
}

template<typename T>
QCoro::Task<Json> asJson(QCoro::Task<T> task)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame until the inner read
    // has finished. A failure thrown by the read passes through unchanged.
    co_return toJson(co_await std::move(task));
}

// Meant for literals known to parse; there is no branch for text that does not.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// An HTTP 500 arrives as one ApiException wrapped in another, hence the repeated prefix. The bank
// details test and the "server error" row both rely on this exact text.
const char *const kServerErrorChain = "ApiException: Network error: ApiException: HTTP 500: Internal Server Error";

// What the back-end puts under "response" in the scripted envelopes.
const char *const kList = R"([{"id":1,"name":"First"},{"id":2,"name":"Second"}])";

// Expected results under the four answers, in the order of the situations below.
// "$env" stands for the whole envelope answered, "$resp" for the response inside it.
const char *const kEnvelopeAlways = R"(["$env","$env","$env","$env"])";
// For reads that hand back the envelope itself rather than its list. Only the second answer fails;
// the fourth, where list reads give [] or fail, still returns what came.
const char *const kEnvelopeIfOk = R"(["$env","!refused","$env","$env"])";
// "!refused": the read fails with the call's prefix and the envelope's message.
const char *const kListIfOk = R"(["$resp","!refused","$resp",[]])";
// "!malformed": the read fails as one whose answer could not be read.
const char *const kWholeListIfOk = R"(["$resp","!refused","$resp","!malformed"])";
const char *const kMapIfOk = R"(["$resp","!refused","$resp",{}])";
// "!malformed": the read fails with the call's prefix as an answer that could not be read.
const char *const kListRequired = R"(["$resp","!refused","$resp","!malformed"])";
const char *const kMapRequired = R"(["$resp","!refused","$resp","!malformed"])";
const char *const kMapIfWritten = R"(["$resp",{},"$resp",{}])";

} // namespace

// Qt Test runs each _data slot before the slot of the same name and then repeats that slot once
// per row, so the names must stay paired.
class TestStoreListsApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void everyCall_data();
    void everyCall();
    void oddAnswers_data();
    void oddAnswers();
    void bankDetailsLogShowsNoAccountData();
    void writeAccepted_data();
    void writeAccepted();
    void financialYearRows_data();
    void financialYearRows();

private:
    Outcome<Json> run(const Call &call);

    // Shared by all the tests in the class, so a script set by one is still in place when the next
    // begins.
    FakeBackend m_backend;
};

// Runs once before the other tests. The sign-in made here is what gives later requests their
// "Bearer tok-1" header.
void TestStoreListsApi::initTestCase() { QVERIFY(EnvelopeRows::startSignedIn(m_backend)); }

// Turns a call into an Outcome, so a test can compare the error text of a failed read instead of
// catching an exception.
Outcome<Json> TestStoreListsApi::run(const Call &call) { return EnvelopeRows::answer(m_backend, call); }

void TestStoreListsApi::everyCall_data()
{
    // The columns have to exist before the first row is added, because row values are matched to
    // them by position.
    EnvelopeRows::addColumns();

    // Catalogue.
    row("getUnits", [] { return asJson(S::getUnits("12")); }, "POST", "/units/",
        R"({"store_id":"12","store_access":true,"create":false,"limit":100})", kList, kListIfOk,
        "Failed to fetch units: ");

    // Stock places and stock.
    row("getGodowns", [] { return asJson(S::getGodowns("12")); }, "POST", "/godowns/",
        R"({"store_id":"12","store_access":true,"create":false,"order_by":"name","limit":50})", kList, kListRequired,
        "Failed to fetch godowns: ");
    // Differs from the godowns request only in path and limit, 1000 against 50, so the limit
    // belongs to the call and not to a common default.
    row("getRacks", [] { return asJson(S::getRacks("12")); }, "POST", "/racks/",
        R"({"store_id":"12","store_access":true,"create":false,"order_by":"name","limit":1000})", kList, kListRequired,
        "Failed to fetch racks: ");

    // Books of account.
    row("getFinancialYears", [] { return asJson(S::getFinancialYears("12")); }, "POST", "/financial-year-operations/",
        R"({"create":false,"store_id":"12","store_access":true,"query":{},"order_by":"-start_date","limit":50,"offset":0})",
        kList, kEnvelopeIfOk, "Failed to fetch financial years: ");
    // The caller's filter takes the place of the empty "query" object and stays nested there; the
    // store, order and paging fields beside it do not change.
    row("getFinancialYears with query", [] { return asJson(S::getFinancialYears("12", J(R"({"is_active":true})"))); },
        "POST", "/financial-year-operations/",
        R"({"create":false,"store_id":"12","store_access":true,"query":{"is_active":true},"order_by":"-start_date","limit":50,"offset":0})",
        kList, kEnvelopeIfOk, "Failed to fetch financial years: ");
    // Payout accounts.
    row("getStoreBankDetails", [] { return asJson(S::getStoreBankDetails("12")); }, "POST", "/store-bank-details/",
        R"({"store_id":"12","store_access":true,"create":false,"order_by":"bank_name","limit":50})", kList,
        kWholeListIfOk, "Failed to fetch store bank details: ");
    // Giving a year appends financial_year_id, as the number 5 and not as text. The row before
    // this one shows that without a year the key is left out altogether, not sent as null.
    row("getStoreBankDetails for a year", [] { return asJson(S::getStoreBankDetails("12", Json(5))); }, "POST",
        "/store-bank-details/",
        R"({"store_id":"12","store_access":true,"create":false,"order_by":"bank_name","limit":50,"financial_year_id":5})",
        kList, kWholeListIfOk, "Failed to fetch store bank details: ");
}

void TestStoreListsApi::everyCall() { EnvelopeRows::checkRow(m_backend); }

void TestStoreListsApi::oddAnswers_data()
{
    EnvelopeRows::addOddColumns();

    // The HTTP status stays 200 while the status inside the envelope varies, so these rows
    // exercise the reading of the envelope and not the handling of HTTP errors.
    const auto envelope = [](int status, const char *response) {
        return FakeResponse::json(200, Json::object({{"status", status}, {"response", J(response)}}));
    };

    // One bad entry fails the whole read: the valid {"id":1} is not returned as a shorter list.
    QTest::newRow("list entry that is not a map")
        << Call([] { return asJson(S::getUnits("12")); }) << QByteArray("POST") << QString("/units/")
        << envelope(200, R"([{"id":1},"kg"])") << QByteArray()
        << QString("Exception: Failed to fetch units: FormatException: an entry of the answer's response is not a JSON object");
    // With an array at the top there is no status or response to look up, so the read fails on the
    // shape of the answer, still under the call's own prefix.
    QTest::newRow("answer that is a list, not an envelope")
        << Call([] { return asJson(S::getGodowns("12")); }) << QByteArray("POST") << QString("/godowns/")
        << FakeResponse::json(200, J("[1,2]")) << QByteArray()
        << QString("Exception: Failed to fetch godowns: FormatException: the answer is not a JSON object");
}

void TestStoreListsApi::oddAnswers() { EnvelopeRows::checkOddRow(m_backend); }

void TestStoreListsApi::bankDetailsLogShowsNoAccountData()
{
    // The two accounts cover both kinds of value in account_number_or_upi_id, a number and a UPI
    // id, and the second lacks the optional-looking fields of the first.
    const Json accounts = J(R"([{"id":5,"bank_name":"State Bank","account_number_or_upi_id":"123456789012",)"
                            R"("ifsc_code":"SBIN0000001","account_holder_name":"Ram Kumar",)"
                            R"("account_holder_address":"1 MG Road"},{"id":6,"account_number_or_upi_id":"ram@okbank"}])");
    m_backend.clearScript();
    m_backend.on("POST", "/store-bank-details/", FakeResponse::envelope(200, accounts));

    // Has to exist before the call, since the line with the request body is the first one
    // expected.
    LogCapture log({QStringLiteral("console")});
    const Outcome<Json> outcome = run([] { return asJson(S::getStoreBankDetails("12", Json(3))); });
    QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
    // Only the log is reduced; the caller still receives the accounts in full.
    QCOMPARE(*outcome.value, accounts);

    QStringList lines = log.lines();
    // The exact count matters: a further log line would fail here even if it held none of the
    // strings searched for below.
    QCOMPARE(lines.size(), 3);
    // The request body may be logged whole because it carries only the store, the paging and the
    // year.
    QCOMPARE(lines[0], QStringLiteral(R"(Fetching bank details with body: {"store_id":"12","store_access":true,)"
                                      R"("create":false,"order_by":"bank_name","limit":50,"financial_year_id":3})"));
    QVERIFY(lines[1].startsWith(QStringLiteral("Bank Details Response: ")));
    QVERIFY(lines[1].contains(QStringLiteral("2 entries")));
    QCOMPARE(lines[2], QStringLiteral("Parsed Bank Details List: 2 accounts, ids [5, 6]"));
    // The search is by substring, so "SBIN" also catches a shortened bank code, and it covers all
    // the lines, including the response line whose text is only partly fixed above.
    for (const QString &line : lines)
        for (const char *secret : {"123456789012", "ram@okbank", "SBIN", "Ram Kumar", "MG Road", "State Bank"})
            QVERIFY2(!line.contains(QLatin1String(secret)), qPrintable(line));

    // Drops the three lines of the successful read, so the count of two below belongs to the
    // failing read alone.
    log.clear();
    m_backend.clearScript();
    m_backend.on("POST", "/store-bank-details/", FakeResponse::json(500, Json::object()));
    const Outcome<Json> failed = run([] { return asJson(S::getStoreBankDetails("12")); });
    // The caller's error carries the call's prefix, while the log line checked below has the bare
    // chain after a prefix of its own.
    QCOMPARE(failed.errorText(),
             QStringLiteral("Exception: Failed to fetch store bank details: ") + QLatin1String(kServerErrorChain));
    lines = log.lines();
    // The request line and the error line; a failed read logs neither a response nor a parsed
    // list.
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[1], QStringLiteral("Error fetching bank details: ") + QLatin1String(kServerErrorChain));
}

// The success rule of the writes whose answer is judged whole (the BOM and production writes).
void TestStoreListsApi::writeAccepted_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("200") << QByteArray(R"({"status":200})") << true;
    QTest::newRow("201 with a message") << QByteArray(R"({"status":201,"response":{"message":"ok"}})") << true;
    QTest::newRow("400") << QByteArray(R"({"status":400,"response":{"message":"no"}})") << false;
    // A status of "200" as text is not converted to a number, so the write counts as not accepted.
    QTest::newRow("status as text") << QByteArray(R"({"status":"200"})") << false;
    QTest::newRow("no status") << QByteArray(R"({"response":{}})") << false;
    QTest::newRow("no body") << QByteArray("{}") << false;
}

void TestStoreListsApi::writeAccepted()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, accepted);
    const Json data = parseJson(answer).value();
    // Judges the envelope alone; no back-end call is involved, so the rule is fixed apart from any
    // particular write.
    QCOMPARE(Envelope(data).isSuccess(), accepted);
}

void TestStoreListsApi::financialYearRows_data()
{
    QTest::addColumn<FakeResponse>("answer");
    QTest::addColumn<QByteArray>("rows");   // the result as JSON, or empty when a failure is expected
    QTest::addColumn<QString>("failure");

    // The same text is both the scripted response and the expected result, so the rows must come
    // back unchanged and in the same order.
    const char *rows = R"([{"id":3,"label":"2025-26"},{"id":2,"label":"2024-25"}])";
    QTest::newRow("accepted") << FakeResponse::envelope(200, J(rows)) << QByteArray(rows) << QString();
    QTest::newRow("accepted as 201") << FakeResponse::envelope(201, J(rows)) << QByteArray(rows) << QString();
    // An answer the list cannot read is a failure, never "no years".
    QTest::newRow("no response") << FakeResponse::json(200, J(R"({"status":200})")) << QByteArray()
                                 << QString("FormatException: the answer has no response");
    QTest::newRow("not an envelope") << FakeResponse::json(200, J("[1]")) << QByteArray()
                                     << QString("FormatException: the answer is not a JSON object");
    QTest::newRow("not JSON") << FakeResponse::text(200, "<html>") << QByteArray()
                              << QString("FormatException: the answer is not JSON");
    // A refusal is the back-end's reason, never "no years".
    QTest::newRow("refused") << FakeResponse::envelope(404, J("[]"), "none") << QByteArray()
                             << QString("ApiException: none");
    // Without a message from the back-end the text is built from the envelope's status, so 403
    // shows up as "code 403".
    QTest::newRow("refused, no message") << FakeResponse::envelope(403, J("[]")) << QByteArray()
                                         << QString("ApiException: The server refused (code 403).");
    // The list itself is readable, but without a status nothing says the read was accepted, so it
    // fails rather than returning the row.
    QTest::newRow("no status") << FakeResponse::json(200, J(R"({"response":[{"id":1}]})")) << QByteArray()
                               << QString("FormatException: the answer has no numeric status");
    // Here the HTTP status is the failure, so the error is the network chain and not one about the
    // envelope's shape.
    QTest::newRow("server error") << FakeResponse::json(500, J("{}")) << QByteArray() << QString(kServerErrorChain);
    QTest::newRow("not a list") << FakeResponse::envelope(200, J(R"({"id":1})")) << QByteArray()
                                << QString("FormatException: the answer's response is not a list");
    QTest::newRow("a row that is not a record")
        << FakeResponse::envelope(200, J(R"([{"id":1},7])")) << QByteArray()
        << QString("FormatException: an entry of the answer's response is not a JSON object");
}

void TestStoreListsApi::financialYearRows()
{
    QFETCH(FakeResponse, answer);
    QFETCH(QByteArray, rows);
    QFETCH(QString, failure);

    m_backend.clearScript();
    m_backend.on("POST", "/financial-years/", answer);
    const Outcome<Json> outcome = run([] { return S::getFinancialYearRows("12"); });
    // Checked first, so a read that never ended is not taken for one that failed.
    QVERIFY(outcome.finished);
    // value(0) gives a default request when none arrived, so a missing request shows as a failed
    // body comparison instead of an out-of-range access.
    const RecordedRequest request = m_backend.requestsTo("POST", "/financial-years/").value(0);
    QCOMPARE(request.body, QByteArray(R"({"store_id":"12"})"));
    QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
    if (failure.isEmpty()) {
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // Both sides go through the same serialiser, so spacing in the row's text cannot make them
        // differ.
        QCOMPARE(jsonBytes(*outcome.value), jsonBytes(parseJson(rows).value()));
    } else {
        QCOMPARE(outcome.errorText(), failure);
    }
}

DORMEK_TEST_GUILESS_MAIN(TestStoreListsApi)
} // namespace test_store_lists_api

#include "test_store_lists_api.moc"
