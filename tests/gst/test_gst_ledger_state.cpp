/*
 * Checks the GST ledger from request body to screen state, with a fake backend in place of the
 * server. The service's static functions build the bodies and turn answers into records, the line
 * model turns raw lines into display text, and the state object decides what to fetch and which
 * answer counts. All three views post to one path, so the tests tell them apart by the members of
 * the body. The tests share one backend that is reset between them, and each installs its answers
 * before it triggers a fetch. Requests finish asynchronously, so state is polled with the QTRY
 * macros or awaited as a task.
 */
#include "core/api_exception.h"
#include "core/format.h"
#include "core/json.h"
#include "core/page_loader.h"
#include "core/failure_words.h"
#include "gst/gst_api.h"
#include "gst/gst_ledger_line_model.h"
#include "gst/gst_ledger_records.h"
#include "gst/gst_ledger_state.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_gst_ledger_state {

namespace {
const QString kPath = GstLedgerService::kPath;
// Takes the value without checking that parsing worked, so a literal given here has to be valid
// JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Builds a clock that gives 10:30 on the chosen day at every call, so the periods the state
// derives from today do not depend on when the tests run. The day is captured by value, so the
// clock stays usable after this function has returned.
GstLedgerState::Clock fixedClock(QDate day)
{
    return [day]() { return QDateTime(day, QTime(10, 30)); };
}

// Leaves out whatever else reached the backend, so the counts in the tests concern the GST path
// alone.
QList<RecordedRequest> posts(FakeBackend &backend) { return backend.requestsTo("POST", kPath); }

// Which view each request to the path asked for, in order.
QStringList modes(FakeBackend &backend)
{
    QStringList asked;
    for (const RecordedRequest &request : posts(backend)) {
        const Json body = request.json();
        // Party-wise is the fallback: a body with neither "list" nor "summary" counts as that
        // view, without a look at its own flag.
        asked << (body.contains("list") ? QStringLiteral("list")
                  : body.contains("summary") ? QStringLiteral("summary")
                                             : QStringLiteral("party_wise"));
    }
    return asked;
}

// Answers every view with a small valid body.
FakeResponse anyView(const RecordedRequest &request)
{
    const Json body = request.json();
    if (body.contains("list"))
        return FakeResponse::envelope(200, J(R"({"count":1,"total_pages":1,"totals":{"total_gst":"18.00"}, "ledger":[{"date":"2025-03-02","voucher_number":"S-1","voucher_type":"SALES","taxable_value":"100"}]})"));
    // The request's end date comes back as the net liability total, so the answer shows which
    // period it was asked for.
    if (body.contains("summary"))
        return FakeResponse::envelope(200, Json::object({{"net_liability", {{"total", body["end_date"]}}}}));
    // The party's name is the request's "gst_type". latestAnswerWins relies on this echo to tell
    // the answer for "input" from the one for "output".
    return FakeResponse::envelope(200, Json::object({{"party_count", 1},
                                                     {"parties", Json::array({{{"party_name", body["gst_type"]}}})}}));
}
} // namespace


// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot named before that ending. Q_OBJECT in a .cpp needs the generated .moc included at
// the end, or the class does not link.
class TestGstLedgerState : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    // Runs once before the tests. If the check on the backend fails, Qt Test skips the test slots,
    // so none of them has to test the pointer before using it.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Qt Test calls this before each test and before each row of a data-driven one. Tests count
    // requests from zero and install their own answers, so they depend on this reset.
    void init() { resetForNextTest(*backend); }

    // The ledger body byte for byte: "gst_type" always, "voucher_type" only when chosen, the search
    // as typed only when not empty.
    void ledgerBody_data()
    {
        QTest::addColumn<QString>("gstType");
        QTest::addColumn<QString>("voucherType");
        QTest::addColumn<QString>("search");
        // The part of the body that follows "page":1, with its leading comma. It is empty when
        // neither optional member is sent.
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("all, all vouchers, no search") << "all" << "all" << "" << QByteArray();
        QTest::newRow("all, sales, no search") << "all" << "SALES" << "" << QByteArray(R"(,"voucher_type":"SALES")");
        // The trailing space has to survive: the search goes out as "8471 ", not "8471".
        QTest::newRow("input, all vouchers, untrimmed search")
            << "input" << "all" << "8471 " << QByteArray(R"(,"hsn_code":"8471 ")");
        // With both optional members present, "voucher_type" comes before "hsn_code". The order
        // matters because the body is compared as bytes.
        QTest::newRow("output, sales, untrimmed search")
            << "output" << "SALES" << "8471 " << QByteArray(R"(,"voucher_type":"SALES","hsn_code":"8471 ")");
    }
    void ledgerBody()
    {
        QFETCH(QString, gstType);
        QFETCH(QString, voucherType);
        QFETCH(QString, search);
        QFETCH(QByteArray, tail);
        // Sorting is left unset here, so the "date" and "desc" expected below also pin the query's
        // defaults.
        GstLedgerService::LedgerQuery query;
        query.storeId = QStringLiteral("s1");
        query.period = {QDate(2025, 3, 1), QDate(2025, 3, 28)};
        query.gstType = gstType;
        query.voucherType = voucherType;
        query.hsnCode = search;
        // A fixed head, the GST type, a fixed middle and the row's tail. For output and SALES the
        // end reads "page":1,"voucher_type":"SALES","hsn_code":"8471 "}.
        const QByteArray expected = QByteArray("{\"list\":true,\"store_id\":\"s1\",\"start_date\":\"2025-03-01\","
                                               "\"end_date\":\"2025-03-28\",\"gst_type\":\"")
                                    + gstType.toUtf8() + "\",\"sort_by\":\"date\",\"sort_order\":\"desc\",\"page\":1" + tail + "}";
        QCOMPARE(jsonBytes(GstLedgerService::ledgerBody(query, 1)), expected);
    }

    void summaryAndPartyBodies()
    {
        // Neither body carries paging or sorting. The party-wise one names its "gst_type" even
        // when that is "all", whereas a voucher type of "all" is left out of the ledger body.
        const DateRange period{QDate(2025, 2, 1), QDate(2025, 2, 28)};
        QCOMPARE(jsonBytes(GstLedgerService::summaryBody(QStringLiteral("s1"), period)),
                 QByteArray(R"({"summary":true,"store_id":"s1","start_date":"2025-02-01","end_date":"2025-02-28"})"));
        QCOMPARE(jsonBytes(GstLedgerService::partyWiseBody(QStringLiteral("s1"), period, QStringLiteral("all"))),
                 QByteArray(R"({"party_wise":true,"store_id":"s1","start_date":"2025-02-01","end_date":"2025-02-28","gst_type":"all"})"));
    }

    // Records keep what they can read: numbers under text keys in their text form, defaults for the rest.
    void recordsTolerateTypes()
    {
        // One body mixes the cases: a count sent as text, a page total sent as a number, amounts
        // of both kinds, and a list item that is not an object.
        const Gst::GstLedgerData ledger = Gst::GstLedgerData::fromJson(J(R"({"count":"120","total_pages":3, "ledger":[{"id":17,"date":"2025-04-07","taxable_value":1500,"cgst_amount":"N/A","igst_amount":"1,234.50"}, "junk"]})"));
        QCOMPARE(ledger.count, 120);
        QCOMPARE(ledger.totalPages, 3);
        // "junk" is dropped without failing the rest, so one of the two items remains.
        QCOMPARE(ledger.ledger.size(), size_t(1));
        // The ledger keeps its lines as raw JSON; they become typed entries only when read through
        // fromJson, as here.
        const Gst::LedgerEntry line = Gst::LedgerEntry::fromJson(ledger.ledger[0]);
        // A JSON number becomes text without added decimals: 1500 gives "1500", not "1500.00".
        QCOMPARE(line.taxableValue, QStringLiteral("1500"));
        QCOMPARE(line.taxableValueDouble(), 1500.0);
        QCOMPARE(line.cgstAmountDouble(), 0.0);
        // Text with a grouping comma does not read as a number, so "1,234.50" counts as 0.0, just
        // as "N/A" does for the CGST above.
        QCOMPARE(line.igstAmountDouble(), 0.0);
        // An absent amount takes the text "0.00", and a missing totals object gives the same for
        // its fields.
        QCOMPARE(line.sgstAmount, QStringLiteral("0.00"));
        QCOMPARE(ledger.totals.totalGst, QStringLiteral("0.00"));

        const Gst::PartyWiseReportData parties = Gst::PartyWiseReportData::fromJson(
            J(R"({"party_count":2,"parties":[{"party_name":"Asha","taxable_value":2500,"transaction_count":7}]})"));
        QCOMPARE(parties.parties.size(), 1);
        // A missing GSTIN gets "N/A", not an empty text or a zero amount.
        QCOMPARE(parties.parties[0].gstin, QStringLiteral("N/A"));
        QCOMPARE(parties.parties[0].taxableValue, QStringLiteral("2500"));
        QCOMPARE(parties.parties[0].transactionCount, 7);
        QCOMPARE(parties.totalTaxable, QStringLiteral("0.00"));

        const Gst::GstSummaryData summary = Gst::GstSummaryData::fromJson(J(R"({"input_gst":{"cgst":"1,234.50"}})"));
        // The summary keeps amount text exactly as sent, grouping comma included. Only turning it
        // into a number would lose the value.
        QCOMPARE(summary.inputGst.cgst, QStringLiteral("1,234.50"));
        QCOMPARE(summary.netLiability.total, QStringLiteral("0.00"));
        QVERIFY(summary.hsnSummary.isEmpty());
    }

    // What the service makes of each answer: a view, or the failure's whole text; an answer that
    // cannot be read fails as such, never as an empty view.
    void answers_data()
    {
        // An empty failure text marks a row that must succeed. Then the line count is checked and
        // the kind is ignored, which is why those rows carry 0 as a placeholder.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("kind");
        // Has no totals on purpose: the rows that use it also show that missing totals read as
        // 0.00.
        const Json page = J(R"({"count":1,"ledger":[{"voucher_number":"P-1"}]})");
        QTest::newRow("envelope 200") << FakeResponse::envelope(200, page) << 1 << QString() << 0;
        QTest::newRow("envelope 201") << FakeResponse::envelope(201, page) << 1 << QString() << 0;
        // The transport says 201 and the body says 200; the answer is accepted with the two
        // differing.
        QTest::newRow("HTTP 201") << FakeResponse::json(201, Json::object({{"status", 200}, {"response", page}})) << 1
                                  << QString() << 0;
        // With no status in the body, HTTP 200 is enough to accept the answer.
        QTest::newRow("no envelope status") << FakeResponse::json(200, Json::object({{"response", page}})) << 1
                                            << QString() << 0;
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>oops</html>") << 0
                                  << QStringLiteral("Exception: Failed to fetch GST ledger: Failed to load GST ledger data")
                                  << int(FailureKind::Malformed);
        // A good status alone is not enough. Without a response object the answer counts as
        // malformed, not as an empty ledger.
        QTest::newRow("no response") << FakeResponse::json(200, Json::object({{"status", 200}})) << 0
                                     << QStringLiteral("Exception: Failed to fetch GST ledger: FormatException: the "
                                                       "answer's response is not a JSON object")
                                     << int(FailureKind::Malformed);
        // "ledger" is present but holds an object, and that fails the whole answer. A bad item
        // inside a real list is merely dropped, as recordsTolerateTypes shows.
        QTest::newRow("ledger no list")
            << FakeResponse::envelope(200, J(R"({"ledger":{"id":1}})")) << 0
            << QStringLiteral("Exception: Failed to fetch GST ledger: FormatException: the answer's list is not a list")
            << int(FailureKind::Malformed);
        QTest::newRow("envelope refusal")
            << FakeResponse::envelope(400, Json(), QStringLiteral("Store not found")) << 0
            << QStringLiteral("Exception: Failed to fetch GST ledger: Store not found") << int(FailureKind::Refusal);
        // A server error counts as a refusal, the same kind as a refusal in the envelope, although
        // its body is not JSON either. The kind follows the status before the body is considered.
        QTest::newRow("HTTP 500") << FakeResponse::text(500, "boom") << 0
                                  << QStringLiteral("Exception: Failed to fetch GST ledger: ApiException: Network error: "
                                                    "ApiException: HTTP 500: Internal Server Error")
                                  << int(FailureKind::Refusal);
        // Without a status only HTTP 200 or 201 accepts: another 2xx could not be read, never a refusal.
        QTest::newRow("HTTP 202 without a status")
            << FakeResponse::json(202, Json::object({{"response", page}})) << 0
            << QStringLiteral("Exception: Failed to fetch GST ledger: FormatException: the answer has no status and is "
                              "neither HTTP 200 nor 201")
            << int(FailureKind::Malformed);
        // This differs from the empty period below in that no member the ledger knows is present.
        // One known member, such as "count", makes the answer readable.
        QTest::newRow("none of its members") << FakeResponse::envelope(200, J(R"({"vouchers":[1,2]})")) << 0
                                             << QStringLiteral("Exception: Failed to fetch GST ledger: FormatException: "
                                                               "the answer holds none of its members")
                                             << int(FailureKind::Malformed);
        // An empty period holds the page's counts only: read as no lines and totals of 0.00.
        QTest::newRow("an empty period")
            << FakeResponse::envelope(200, J(R"({"count":0,"page":1,"page_size":50,"total_pages":1})")) << 0
            << QString() << 0;
        QTest::newRow("empty body") << FakeResponse::text(200, "") << 0
                                    << QStringLiteral("Exception: Failed to fetch GST ledger: Failed to load GST ledger data")
                                    << int(FailureKind::Malformed);
    }
    void answers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, lines);
        QFETCH(QString, failure);
        QFETCH(int, kind);
        backend->on("POST", kPath, answer);
        GstLedgerService::LedgerQuery query;
        query.storeId = QStringLiteral("s1");
        query.period = {QDate(2025, 3, 1), QDate(2025, 3, 28)};
        const auto outcome = awaitTask(GstLedgerService::getGstLedger(query, 1));
        QVERIFY(outcome.finished);
        // One comparison serves both outcomes: a success has an empty error text, so an unexpected
        // failure shows its message here before the value is touched.
        QCOMPARE(outcome.errorText(), failure);
        if (failure.isEmpty()) {
            QCOMPARE(int(outcome.value->ledger.size()), lines);
            QCOMPARE(outcome.value->totals.totalTaxable, QStringLiteral("0.00"));
        } else {
            // The text alone would not show whether a failure was classed as a refusal or as
            // unreadable, so the kind is compared too.
            QCOMPARE(int(failureKind(outcome.error)), kind);
        }
    }

    // An answer with nothing to read (no body, not JSON) is told in each call's own words after its lead.
    void nothingToReadInTheCallsWords_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("words");
        // Three calls, each paired with two unreadable answers, give six rows. A new call needs an
        // entry here and a branch in the test, or it would fall through to the party-wise one.
        const struct
        {
            const char *call;
            const char *words;
        } calls[] = {
            {"ledger", "Failed to fetch GST ledger: Failed to load GST ledger data"},
            {"summary", "Failed to fetch GST summary: Failed to load GST summary data"},
            {"party wise", "Failed to fetch party wise report: Failed to load party wise report data"},
        };
        for (const auto &call : calls) {
            // addRow formats the row's name in printf style, which keeps the six names distinct.
            // The const char * values are stored as QString to match the declared columns.
            QTest::addRow("%s: no body", call.call) << call.call << FakeResponse::text(200, QByteArray()) << call.words;
            QTest::addRow("%s: not JSON", call.call) << call.call << FakeResponse::text(200, "<html>oops</html>") << call.words;
        }
    }
    void nothingToReadInTheCallsWords()
    {
        QFETCH(QString, call);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, words);
        backend->on("POST", kPath, answer);
        const DateRange period{QDate(2025, 3, 1), QDate(2025, 3, 28)};
        // The three tasks yield different value types. Keeping just the error lets a single set of
        // checks follow the branches.
        std::exception_ptr error;
        if (call == QStringLiteral("ledger")) {
            GstLedgerService::LedgerQuery query;
            query.storeId = QStringLiteral("s1");
            query.period = period;
            error = awaitTask(GstLedgerService::getGstLedger(query, 1)).error;
        } else if (call == QStringLiteral("summary")) {
            error = awaitTask(GstLedgerService::getGstSummary(QStringLiteral("s1"), period)).error;
        } else {
            error = awaitTask(GstLedgerService::getPartyWiseReport(QStringLiteral("s1"), period, QStringLiteral("all"))).error;
        }
        // Checked first, because the kind and the wording below make sense only for an error that
        // exists.
        QVERIFY(error);
        QCOMPARE(int(failureKind(error)), int(FailureKind::Malformed));
        // This text starts at the call's own lead, without the "Exception: " that errorText() puts
        // in front of the same failure in the rows of answers.
        QCOMPARE(ownerText(error), words);
    }

    // A summary or a party-wise report that holds none of its members could not be read: never zeros.
    void reportsHoldingNothingCannotBeRead()
    {
        // One installed answer serves both calls below, as they post to the same path.
        backend->on("POST", kPath, FakeResponse::envelope(200, J(R"({"vouchers":[1,2]})")));
        const DateRange period{QDate(2025, 3, 1), QDate(2025, 3, 28)};
        const auto summary = awaitTask(GstLedgerService::getGstSummary(QStringLiteral("s1"), period));
        // Asking for finished as well keeps a task that never completed from being taken for one
        // that failed.
        QVERIFY(summary.finished && summary.error);
        QCOMPARE(int(failureKind(summary.error)), int(FailureKind::Malformed));
        // Here the body is JSON but of no use, so the text is a general sentence after the lead,
        // unlike the call's own words used when there was nothing to parse.
        QCOMPARE(ownerText(summary.error), QStringLiteral("Failed to fetch GST summary: The answer could not be read."));
        const auto parties =
            awaitTask(GstLedgerService::getPartyWiseReport(QStringLiteral("s1"), period, QStringLiteral("all")));
        QVERIFY(parties.finished && parties.error);
        QCOMPARE(int(failureKind(parties.error)), int(FailureKind::Malformed));
    }

    // A summary or a report of an empty period holds only some of its keys: read, not refused.
    void emptyReportsAreRead()
    {
        const DateRange period{QDate(2025, 3, 1), QDate(2025, 3, 28)};
        // "period" alone is enough for the summary to count as read, though it holds no amounts.
        backend->on("POST", kPath, FakeResponse::envelope(200, J(R"({"period":{"start_date":"2025-03-01"}})")));
        const auto summary = awaitTask(GstLedgerService::getGstSummary(QStringLiteral("s1"), period));
        QVERIFY2(summary.ok(), qPrintable(summary.errorText()));
        QVERIFY(summary.value->hsnSummary.empty());
        // "party_count" and "gst_type" are enough here; the missing list of parties becomes an
        // empty one.
        backend->on("POST", kPath, FakeResponse::envelope(200, J(R"({"party_count":0,"gst_type":"all"})")));
        const auto parties =
            awaitTask(GstLedgerService::getPartyWiseReport(QStringLiteral("s1"), period, QStringLiteral("all")));
        QVERIFY2(parties.ok(), qPrintable(parties.errorText()));
        QVERIFY(parties.value->parties.empty());
    }

    // The dash stands for an amount of zero, and "N/A" gets it as well because it reads as zero.
    void taxText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0" << "-";
        QTest::newRow("0.00") << "0.00" << "-";
        QTest::newRow("N/A") << "N/A" << "-";
        // The dash is decided before rounding: 0.4 is not zero, so it shows as ₹0 and not as "-".
        QTest::newRow("0.4") << "0.4" << QStringLiteral("₹0");
        // Rounding to the nearest even number would give 12 here, so this row fixes the direction
        // for halves.
        QTest::newRow("12.5 away from zero") << "12.5" << QStringLiteral("₹13");
        // The minus sign stands after the rupee sign.
        QTest::newRow("-3.2") << "-3.2" << QStringLiteral("₹-3");
    }
    void taxText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        // The amount passes through amountValue first, so each row covers both reading the text
        // and formatting the number.
        QCOMPARE(Gst::taxText(Gst::amountValue(amount)), text);
    }

    // A line's total and its texts: the cess is no part of it, amounts without grouping.
    void lineTexts()
    {
        GstLedgerLineModel model;
        // Three lines with different gaps: a full one, one with an empty date and a lower-case
        // type, and one whose date is not in ISO form. Amounts come as text and as numbers.
        model.replaceRecords(J(R"([{"date":"2025-04-07T10:00:00","voucher_type":"PURCHASE","taxable_value":"1000", "cgst_amount":"90","sgst_amount":90,"igst_amount":"0","cess_amount":"12","hsn_code":"8471"}, {"date":"","voucher_type":"purchase","taxable_value":"12345678.9"}, {"date":"07/04/2025","voucher_type":"SALES"}])"));
        const auto at = [&](int row, int role) { return model.data(model.index(row), role); };
        // 1000 + 90 + 90 + 0 = 1180. With the cess of 12 it would be 1192.
        QCOMPARE(at(0, GstLedgerLineModel::TotalRole).toString(), QStringLiteral("₹1180.00"));
        QCOMPARE(at(0, GstLedgerLineModel::CgstRole).toString(), QStringLiteral("₹90"));
        // A zero tax shows as the dash from taxText, while totals and taxable values keep two
        // decimals.
        QCOMPARE(at(0, GstLedgerLineModel::IgstRole).toString(), QStringLiteral("-"));
        QCOMPARE(at(0, GstLedgerLineModel::DayMonthRole).toString(), QStringLiteral("07 Apr"));
        QCOMPARE(at(0, GstLedgerLineModel::YearRole).toString(), QStringLiteral("2025"));
        QCOMPARE(at(0, GstLedgerLineModel::HsnRole).toString(), QStringLiteral("HSN: 8471"));
        QVERIFY(at(0, GstLedgerLineModel::IsPurchaseRole).toBool());
        // The type is compared with its case: "purchase" does not count as a purchase.
        QVERIFY(!at(1, GstLedgerLineModel::IsPurchaseRole).toBool());
        QCOMPARE(at(1, GstLedgerLineModel::TaxableRole).toString(), QStringLiteral("₹12345678.90"));
        // An empty date shows a long dash, whereas the unreadable date of the third line is shown
        // as it came.
        QCOMPARE(at(1, GstLedgerLineModel::DayMonthRole).toString(), QStringLiteral("—"));
        // Without a code the text is empty, with no bare "HSN: " label left over.
        QCOMPARE(at(1, GstLedgerLineModel::HsnRole).toString(), QString());
        QCOMPARE(at(2, GstLedgerLineModel::DayMonthRole).toString(), QStringLiteral("07/04/2025"));
        QVERIFY(at(0, Qt::AccessibleTextRole).toString().contains(QStringLiteral("Total ₹1180.00")));
    }

    // A crore is 10,000,000 and a lakh 100,000. Each unit starts exactly at its own value, as the
    // first two rows show.
    void compactAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("one crore") << "10000000" << "1.00Cr";
        QTest::newRow("one lakh") << "100000" << "1.00L";
        QTest::newRow("under a lakh") << "99999.99" << "99999.99";
        // The unit is chosen before rounding: 9999999 is below a crore, so it is divided by
        // 100,000 to 99.99999 and rounds to 100.00L, not 1.00Cr.
        QTest::newRow("just under a crore") << "9999999" << "100.00L";
        // The size is not judged by absolute value, so a negative amount of more than a lakh gets
        // no unit.
        QTest::newRow("negative stays plain") << "-250000" << "-250000.00";
        // Empty text reads as zero and shows as 0.00 here, where taxText would show a dash.
        QTest::newRow("empty") << "" << "0.00";
    }
    void compactAmount()
    {
        QFETCH(QString, amount);
        QFETCH(QString, text);
        QCOMPARE(Format::compactAmount(Gst::amountValue(amount)), text);
    }

    // The default period ends today and starts 27 days before: on 28 March, 1 to 28 March.
    void opensOnTheLastFourWeeks()
    {
        backend->onHandler("POST", kPath, anyView);
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 28)));
        state.start();
        // Opening sends a single request, and the "page" member checked below shows that it is the
        // ledger's.
        QTRY_COMPARE(posts(*backend).size(), 1);
        const Json body = posts(*backend).first().json();
        QCOMPARE(body["start_date"], Json("2025-03-01"));
        QCOMPARE(body["end_date"], Json("2025-03-28"));
        QCOMPARE(body["page"], Json(1));
        // The request reaching the backend does not mean the answer has been taken in, so the data
        // is awaited separately.
        QTRY_VERIFY(state.hasData(GstLedgerState::Tab::Ledger));
        QVERIFY(!state.isLoading(GstLedgerState::Tab::Ledger));
        QCOMPARE(state.ledgerData()->totals.totalGst, QStringLiteral("18.00"));
    }

    // The current month stops at today, while the last month runs to its final day. The rows cover
    // a February of 28 and of 29 days and the step from January back to December of the year
    // before.
    void monthFilters_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("thisMonth");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("this month, 15 March") << QDate(2025, 3, 15) << true << QDate(2025, 3, 1) << QDate(2025, 3, 15);
        QTest::newRow("last month, 15 March") << QDate(2025, 3, 15) << false << QDate(2025, 2, 1) << QDate(2025, 2, 28);
        QTest::newRow("last month, leap February") << QDate(2024, 3, 15) << false << QDate(2024, 2, 1)
                                                   << QDate(2024, 2, 29);
        QTest::newRow("last month, 10 January") << QDate(2025, 1, 10) << false << QDate(2024, 12, 1)
                                                << QDate(2024, 12, 31);
    }
    void monthFilters()
    {
        QFETCH(QDate, today);
        QFETCH(bool, thisMonth);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        backend->onHandler("POST", kPath, anyView);
        GstLedgerState state(QStringLiteral("s1"), fixedClock(today));
        // There is no start() before this: choosing a month sends the ledger request by itself.
        state.setMonthFilter(thisMonth);
        // The period is already new when the setter returns, so it is compared without waiting;
        // only the request needs polling.
        QCOMPARE(state.period(), (DateRange{start, end}));
        QTRY_COMPARE(posts(*backend).size(), 1);
        QCOMPARE(posts(*backend).first().json()["start_date"], Json(toStd(Format::date(start))));
        QCOMPARE(posts(*backend).first().json()["end_date"], Json(toStd(Format::date(end))));
    }

    // Each end is held within 1 January 2020 to 1 January 2030 on its own: 1 May 2019 moves up to
    // the first bound and 2 February 2031 down to the second. A range already inside comes back
    // unchanged.
    void pickerOpensInsideItsBounds()
    {
        QCOMPARE(GstLedgerState::pickerStart({QDate(2019, 5, 1), QDate(2031, 2, 2)}),
                 (DateRange{QDate(2020, 1, 1), QDate(2030, 1, 1)}));
        QCOMPARE(GstLedgerState::pickerStart({QDate(2025, 5, 1), QDate(2025, 5, 9)}),
                 (DateRange{QDate(2025, 5, 1), QDate(2025, 5, 9)}));
    }

    // A change of period fetches the summary and the party-wise report only when active or loaded before.
    void periodChangeRefreshesWhatWasSeen()
    {
        backend->onHandler("POST", kPath, anyView);
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 15)));
        // Makes the summary both active and loaded, while the party-wise report has not been asked
        // for.
        state.selectTab(GstLedgerState::Tab::Summary);
        QTRY_VERIFY(state.hasData(GstLedgerState::Tab::Summary));
        // Drops the summary's first request, so the count below covers the change of period alone.
        backend->clearRequests();
        state.setMonthFilter(false);
        QTRY_COMPARE(posts(*backend).size(), 2);
        // The ledger is fetched although its tab is not the active one; the party-wise report is
        // left out because it was never opened.
        QCOMPARE(modes(*backend), (QStringList{"list", "summary"}));

        state.selectTab(GstLedgerState::Tab::Parties);
        QTRY_VERIFY(state.hasData(GstLedgerState::Tab::Parties));
        state.selectTab(GstLedgerState::Tab::Ledger);
        // Returning to the ledger tab fetches it again. That fetch has to end before the requests
        // are cleared, or it could be counted with those of the new period.
        QTRY_VERIFY(!state.isLoading(GstLedgerState::Tab::Ledger));
        backend->clearRequests();
        state.setPeriod({QDate(2025, 1, 1), QDate(2025, 1, 31)});
        QTRY_COMPARE(posts(*backend).size(), 3);
        // With the ledger active, the other two are fetched because they were loaded earlier.
        QCOMPARE(modes(*backend), (QStringList{"list", "summary", "party_wise"}));
    }

    // Choosing the active tab or the value a chip shows fetches again.
    void sameChoiceFetchesAgain()
    {
        backend->onHandler("POST", kPath, anyView);
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 15)));
        state.setVoucherType(QStringLiteral("all"));
        state.setVoucherType(QStringLiteral("all"));
        // Fetches the party-wise report although its tab has not been selected.
        state.setPartyGstType(QStringLiteral("all"));
        state.selectTab(GstLedgerState::Tab::Ledger);
        QTRY_COMPARE(posts(*backend).size(), 4);
        // Four calls give four requests in the order they were made, with none skipped as
        // unchanged.
        QCOMPARE(modes(*backend), (QStringList{"list", "list", "party_wise", "list"}));
        for (const RecordedRequest &request : posts(*backend))
            QVERIFY(!request.json().contains("voucher_type"));
    }

    // Keystrokes within the search delay send one request, with every character.
    void searchWaitsForTheLastKeystroke()
    {
        backend->onHandler("POST", kPath, anyView);
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 15)));
        // Pins the regular delay of 500 ms before the test sets a shorter one for itself.
        QCOMPARE(GstLedgerState::kSearchDelay, std::chrono::milliseconds(500));
        state.setSearchDelay(std::chrono::milliseconds(100));
        // Each call comes well within the 100 ms, so the wait starts anew and "8" and "84" are
        // never sent.
        state.setSearchText(QStringLiteral("8"));
        state.setSearchText(QStringLiteral("84"));
        state.setSearchText(QStringLiteral("847"));
        QTRY_COMPARE(posts(*backend).size(), 1);
        QCOMPARE(posts(*backend).first().json()["hsn_code"], Json("847"));
        // Clearing the search also fetches after the delay, and the body then has no "hsn_code" at
        // all, not an empty one.
        state.setSearchText(QString());
        QTRY_COMPARE(posts(*backend).size(), 2);
        QVERIFY(!posts(*backend).last().json().contains("hsn_code"));
    }

    // Overlapping fetches of one tab: only the latest answer shows, and only it clears the loading mark.
    void latestAnswerWins_data()
    {
        QTest::addColumn<bool>("newestFirst");
        QTest::newRow("newest answers first") << true;
        QTest::newRow("oldest answers first") << false;
    }
    void latestAnswerWins()
    {
        QFETCH(bool, newestFirst);
        backend->onHandler("POST", kPath, anyView);
        // Holds the answers back so that both requests are under way together and the test can
        // choose which one ends first.
        backend->hold("POST", kPath);
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 15)));
        state.setPartyGstType(QStringLiteral("input"));
        state.setPartyGstType(QStringLiteral("output"));
        // Both have to be waiting before the first release, or Newest and Oldest could mean the
        // same request.
        QTRY_COMPARE(backend->heldCount("POST", kPath), 2);
        // Gives an empty text while there is no report, so it can be polled before the first
        // answer arrives.
        const auto shown = [&]() {
            return state.partyData() && !state.partyData()->parties.isEmpty() ? state.partyData()->parties[0].partyName
                                                                              : QString();
        };
        // Set up before any release so that both answers are counted. An outdated answer changes
        // nothing visible, and this count is how the test knows that it has been dealt with.
        AnswersTaken taken(kPath);
        if (newestFirst) {
            QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Newest));
            QTRY_COMPARE(shown(), QStringLiteral("output"));
            QVERIFY(!state.isLoading(GstLedgerState::Tab::Parties));
            QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Oldest));
            // Without this wait the final checks could pass before the late "input" answer
            // arrived, and would prove nothing about it.
            QTRY_COMPARE(taken.count(), 2);
        } else {
            QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Oldest));
            QTRY_COMPARE(taken.count(), 1);
            // The outdated answer has been taken, yet the tab stays in loading and shows no
            // report.
            QVERIFY(state.isLoading(GstLedgerState::Tab::Parties));
            QVERIFY(!state.partyData());
            // After the first release, Oldest means the one request left, the one for "output".
            QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Oldest));
            QTRY_COMPARE(shown(), QStringLiteral("output"));
        }
        QCOMPARE(shown(), QStringLiteral("output"));
        QVERIFY(!state.isLoading(GstLedgerState::Tab::Parties));
    }

    // The ledger's lines own their query: a filter or search whose reload fails leaves the old list's
    // paging under its own query, so its next page never comes under the failed one. Retry asks the new
    // query again, and its pages carry it.
    void failedFilterKeepsTheLinesAndTheirQuery_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("voucher type") << QStringLiteral("voucher");
        QTest::newRow("sort") << QStringLiteral("sort");
        QTest::newRow("period") << QStringLiteral("period");
    }
    void failedFilterKeepsTheLinesAndTheirQuery()
    {
        QFETCH(QString, change);
        // The handler and the test share this flag through the pointer, so the test can turn
        // refusals on and off without installing another handler. The handler's own copy keeps the
        // flag alive as long as the handler exists.
        auto refuse = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [refuse](const RecordedRequest &request) {
            if (*refuse)
                return FakeResponse::envelope(500, Json(), QStringLiteral("Period closed"));
            const int page = request.json().value("page", 1);
            Json line{{"date", "2025-03-02"}, {"voucher_number", "S-" + std::to_string(page)}, {"taxable_value", "100"}};
            // One line per page and three pages in all, so there is still a next page after the
            // first and after the second.
            return FakeResponse::envelope(200, Json{{"count", 3}, {"total_pages", 3}, {"ledger", Json::array({line})}});
        });
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 15)));
        state.start();
        QTRY_COMPARE(state.lines()->rowCount(), 1);
        QTRY_VERIFY(!state.isLoading(GstLedgerState::Tab::Ledger));
        // Takes the body by value, so removing "page" leaves the caller's copy intact. What
        // remains is the query that two requests can be compared by.
        const auto queryOf = [](Json body) {
            body.erase("page");
            return body;
        };
        // Saved while the first load is the only request; it is the query the shown lines belong
        // to.
        const Json old = posts(*backend).first().json();

        *refuse = true;
        if (change == QStringLiteral("voucher"))
            state.setVoucherType(QStringLiteral("SALES"));
        else if (change == QStringLiteral("sort"))
            state.setSortBy(QStringLiteral("amount"));
        else
            state.setMonthFilter(false);
        QTRY_VERIFY(state.loadState(GstLedgerState::Tab::Ledger)->hasFailed());
        const Json asked = posts(*backend).last().json();
        // Makes sure the change really altered the request. Otherwise the comparisons with the old
        // and the new query below could not tell them apart.
        QVERIFY(queryOf(asked) != queryOf(old));

        *refuse = false;
        // The failed reload has not touched the old paging: page 1 of 3 is still the last one
        // loaded.
        QVERIFY(state.ledgerLoader()->hasNext());
        QVERIFY(awaitTask(state.ledgerLoader()->loadMore()).ok());
        // The next page is 2 under the old query, although the state's filter has already moved
        // on.
        QCOMPARE(posts(*backend).last().json().value("page", 0), 2);
        QCOMPARE(queryOf(posts(*backend).last().json()), queryOf(old));

        state.loadState(GstLedgerState::Tab::Ledger)->retry();
        QTRY_VERIFY(state.loadState(GstLedgerState::Tab::Ledger)->hasContent());
        QCOMPARE(queryOf(posts(*backend).last().json()), queryOf(asked));
        // Two old lines were there, from pages 1 and 2. A count of one shows that Retry replaced
        // them instead of adding to them.
        QCOMPARE(state.lines()->rowCount(), 1);
        QVERIFY(awaitTask(state.ledgerLoader()->loadMore()).ok());
        // Paging starts over with the new lines: the next page is 2, not the 3 that would have
        // followed the old list.
        QCOMPARE(posts(*backend).last().json().value("page", 0), 2);
        QCOMPARE(queryOf(posts(*backend).last().json()), queryOf(asked));
    }

    // A failed summary after a good one shows the failure; Retry that succeeds shows the new summary.
    void failedFetchThenRetry()
    {
        // The answers are used up in order, one per fetch: good, refused, good. Each fetch below
        // has to end before the next starts, so that the steps match.
        backend->onSequence("POST", kPath,
                            {FakeResponse::envelope(200, J(R"({"net_liability":{"total":"5.00"}})")),
                             FakeResponse::envelope(500, Json(), QStringLiteral("Period closed")),
                             FakeResponse::envelope(200, J(R"({"net_liability":{"total":"-7.00"}})"))});
        GstLedgerState state(QStringLiteral("s1"), fixedClock(QDate(2025, 3, 15)));
        state.fetchSummary();
        QTRY_VERIFY(state.hasData(GstLedgerState::Tab::Summary));
        state.fetchSummary();
        // The text comes without the "Exception: " prefix, ready to be shown to the user.
        QTRY_COMPARE(state.errorText(GstLedgerState::Tab::Summary),
                     QStringLiteral("Failed to fetch GST summary: Period closed"));
        QVERIFY(!state.isLoading(GstLedgerState::Tab::Summary));
        // Plays the part of Retry by fetching whatever the given tab shows.
        state.fetchTab(GstLedgerState::Tab::Summary);
        // The first poll happens while the fetch may still be running, so this relies on a summary
        // being held throughout: the 5.00 from the first answer outlasts the failure.
        QTRY_COMPARE(state.summaryData()->netLiability.total, QStringLiteral("-7.00"));
        // A success also clears the earlier failure text, so old words do not stay beside new
        // figures.
        QCOMPARE(state.errorText(GstLedgerState::Tab::Summary), QString());
    }
};

DORMEK_TEST_MAIN(TestGstLedgerState)
} // namespace test_gst_ledger_state

#include "test_gst_ledger_state.moc"
