/*
 * Checks the state behind the list of financial years and the form that makes a new one, both
 * driven directly against a fake HTTP back-end. List tests script an answer, run a load to its
 * end, then read the rows, counts and filter from the state, or the recorded request body. Form
 * tests set dates and read back the end date, texts and problems that follow from them. The last
 * test sends the form's creation through a write guard and checks how each kind of answer ends.
 * The back-end is shared by the whole class and reset before each test, so answers must be
 * scripted inside the test that needs them.
 */
#include "books/create_year_form.h"
#include "books/financial_years_state.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>


// The financial years without a window: what each filter asks, what the counts read, which answer
// wins, and how a new year is filled in and judged.

namespace test_financial_years {

namespace {
// Listing and creating both post to this path; the "create" flag in the body tells them apart.
const QString kOperations = QStringLiteral("/financial-year-operations/");

Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Without a count the key is left out of the envelope altogether, which makes the state fall back
// on the number of rows.
FakeResponse years(const char *rows, std::optional<int> count)
{
    Json envelope = Json::object({{"status", 200}, {"response", J(rows)}});
    if (count)
        envelope["count"] = *count;
    return FakeResponse::json(200, envelope);
}
} // namespace

class TestFinancialYears : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    // Qt Test runs no test function when this one fails, so the others can use the pointer
    // unchecked.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before every data row too, so first() on the recorded requests means the request of the
    // current row.
    void init() { resetForNextTest(*backend); }

    void bodyPerFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("All") << "All" << QByteArray("{}");
        QTest::newRow("Active") << "Active" << QByteArray(R"({"is_active":true})");
        QTest::newRow("Inactive") << "Inactive" << QByteArray(R"({"is_active":false})");
        QTest::newRow("Locked") << "Locked" << QByteArray(R"({"is_locked":true})");
        QTest::newRow("Unlocked") << "Unlocked" << QByteArray(R"({"is_locked":false})");
    }
    void bodyPerFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QByteArray, query);
        backend->on("POST", kOperations, years("[]", 0));
        FinancialYearsState state(QStringLiteral("s-1"));
        QVERIFY(awaitTask(state.load(filter)).ok());
        // The comparison is on the serialized text, so key order counts as well as values. The
        // "All" filter still sends "query" as an empty object.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOperations).first().json()),
                 QByteArray(R"({"create":false,"store_id":"s-1","store_access":true,"query":)") + query
                     + QByteArray(R"(,"order_by":"-start_date","limit":50,"offset":0})"));
    }

    // The total is the back-end's count, else the rows received; the two counts run over the rows.
    void counts_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<qint64>("total");
        // Only a JSON true counts: row 2 carries the string "true" and is not active, which leaves
        // one active year. Rows 1 and 3 are locked, so that count is two; a missing flag counts as
        // false.
        const char *rows = R"([{"id":1,"is_active":true,"is_locked":true},{"id":2,"is_active":"true"},{"id":3,"is_locked":true}])";
        QTest::newRow("with count") << years(rows, 12) << qint64(12);
        QTest::newRow("without count") << years(rows, std::nullopt) << qint64(3);
    }
    void counts()
    {
        QFETCH(FakeResponse, answer);
        backend->on("POST", kOperations, answer);
        FinancialYearsState state(QStringLiteral("s-1"));
        QVERIFY(awaitTask(state.reload()).ok());
        QTEST(state.totalCount(), "total");
        QCOMPARE(state.activeCount(), 1);
        QCOMPARE(state.lockedCount(), 2);
        // The id arrives as a number and is kept as text.
        QCOMPARE(state.years().at(0).id, QStringLiteral("1"));
    }

    // Quick filter taps: the last one's years show, whatever order the answers come in.
    void latestFilterWins()
    {
        // The answer is chosen from the request's own query, so each set of rows shows which load
        // it belongs to, whatever the order of release.
        backend->onHandler("POST", kOperations, [](const RecordedRequest &r) {
            const bool active = r.json()["query"].contains("is_active");
            return years(active ? R"([{"id":"active"}])" : R"([{"id":"all"}])", std::nullopt);
        });
        backend->hold("POST", kOperations);
        FinancialYearsState state(QStringLiteral("s-1"));
        auto first = state.load(QStringLiteral("All"));
        auto second = state.load(QStringLiteral("Active"));
        // Both requests must be waiting before one is released, otherwise Newest and Oldest could
        // pick the same one.
        QTRY_COMPARE(backend->heldCount("POST", kOperations), 2);
        QVERIFY(backend->release("POST", kOperations, FakeBackend::Which::Newest));
        QVERIFY(awaitTask(std::move(second)).ok());
        // The answer for "All" now arrives last. A state that simply kept the latest arrival would
        // show "all" here; the overtaken load still ends ok, but its rows are dropped.
        QVERIFY(backend->release("POST", kOperations, FakeBackend::Which::Oldest));
        QVERIFY(awaitTask(std::move(first)).ok());
        QCOMPARE(state.years().size(), 1);
        QCOMPARE(state.years().at(0).id, QStringLiteral("active"));
        QCOMPARE(state.filter(), QStringLiteral("Active"));
    }

    // A refused list keeps the years loaded before and answers why.
    void refusalKeepsTheYears()
    {
        backend->onSequence("POST", kOperations,
                            {years(R"([{"id":1}])", std::nullopt), FakeResponse::envelope(403, nullptr, QStringLiteral("No access"))});
        FinancialYearsState state(QStringLiteral("s-1"));
        // A load's value is its error text, empty on success. The "?" keeps a missing value from
        // passing as that empty text.
        QCOMPARE(awaitTask(state.reload()).value.value_or(QStringLiteral("?")), QString());
        const auto failed = awaitTask(state.reload());
        QVERIFY(failed.value.value_or(QString()).contains(QStringLiteral("No access")));
        QCOMPARE(state.years().size(), 1);
        QVERIFY(!state.isLoading());
    }

    // The end is one year after the start, less a day: 2025-04-01 gives 2026-03-31. The leap year
    // row rules out a fixed span, since 364 days from 2024-01-01 would stop at 2024-12-30. The
    // title takes the last two digits of the end's year, hence "2024 - 24".
    void endFromStart_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("preview");
        QTest::newRow("1 April") << QDate(2025, 4, 1) << QDate(2026, 3, 31) << "FY 2025 - 26";
        QTest::newRow("15 July") << QDate(2025, 7, 15) << QDate(2026, 7, 14) << "FY 2025 - 26";
        QTest::newRow("1 January, a leap year") << QDate(2024, 1, 1) << QDate(2024, 12, 31) << "FY 2024 - 24";
    }
    void endFromStart()
    {
        QFETCH(QDate, start);
        CreateYearForm form(QStringLiteral("s-1"));
        QVERIFY(form.previewTitle().isEmpty());
        form.chooseStart(start);
        QTEST(*form.end(), "end");
        QTEST(form.previewTitle(), "preview");
        // A later start leaves the end alone.
        form.chooseStart(start.addYears(2));
        QTEST(*form.end(), "end");
    }

    void fieldsAndPreview()
    {
        CreateYearForm form(QStringLiteral("s-1"));
        // With no date chosen the picker opens on the date passed in; true asks for the start,
        // false for the end.
        QCOMPARE(form.pickerStart(true, QDate(2026, 12, 15)), QDate(2026, 12, 15));
        form.chooseStart(QDate(2025, 4, 1));
        QCOMPARE(CreateYearForm::fieldText(form.start()), QStringLiteral("04/01/2025"));
        QCOMPARE(CreateYearForm::fieldText(form.end()), QStringLiteral("03/31/2026"));
        QCOMPARE(form.previewDates(), QStringLiteral("Apr 01, 2025  \u2014  Mar 31, 2026"));
        // Choosing the start also filled the end, so that date now wins over the one passed in.
        QCOMPARE(form.pickerStart(false, QDate(2026, 12, 15)), QDate(2026, 3, 31));
    }

    // A date missing has no words (Create does nothing); an end before the start is said.
    void problems()
    {
        CreateYearForm form(QStringLiteral("s-1"));
        QVERIFY(!form.isComplete());
        QVERIFY(form.problem().isEmpty());
        // The end is set first because choosing a start fills in only a missing end; this one
        // survives and lies a day before the start.
        form.chooseEnd(QDate(2025, 3, 31));
        QVERIFY(!form.isComplete());
        form.chooseStart(QDate(2025, 4, 1));
        // Complete means that both dates are present, not that they are in order, so a caller has
        // to look at the problem text as well.
        QVERIFY(form.isComplete());
        QCOMPARE(form.problem(), QStringLiteral("End date must not be before the start date."));
    }

    // After the request left, an answer without a numeric status to read (none, an empty body) or a
    // gateway's 502 may stand for a year made: it ends MaybeSaved, never a refusal to try again. The
    // creation runs on the road as the sheet's save runs it: a refusal is its answered words.
    void createAnswers_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("error");
        const int saved = int(WriteEnd::Saved);
        const int refused = int(WriteEnd::Refused);
        const int maybe = int(WriteEnd::MaybeSaved);
        const QString thing = QStringLiteral("financial year");
        const QString unreadable = maybeSavedText(thing, FailureKind::Malformed);
        QTest::newRow("201 without response") << FakeResponse::json(201, J(R"({"status":201})")) << saved << "";
        QTest::newRow("200 with response") << FakeResponse::envelope(200, J(R"({"id":9})")) << saved << "";
        QTest::newRow("refused with a message") << FakeResponse::envelope(400, nullptr, QStringLiteral("Overlaps FY 2025-26"))
                                                << refused << "Overlaps FY 2025-26";
        // The status in the body decides, not the HTTP code: this 200 carries 409 and is a
        // refusal. Its words come from the message, or from a response that is plain text, or else
        // from a fixed sentence.
        QTest::newRow("refused with a response text") << FakeResponse::json(200, J(R"({"status":409,"response":"Exists"})"))
                                                      << refused << "Exists";
        QTest::newRow("refused without words") << FakeResponse::json(200, J(R"({"status":409})")) << refused
                                               << "Failed to create";
        QTest::newRow("no body") << FakeResponse::text(204, "", "") << maybe << unreadable;
        // A response with an id is not enough to count as saved when the numeric status is
        // missing.
        QTest::newRow("2xx without status") << FakeResponse::json(200, J(R"({"response":{"id":9}})")) << maybe
                                            << unreadable;
        QTest::newRow("502 after it left") << FakeResponse::json(502, Json::object()) << maybe
                                           << maybeSavedText(thing, FailureKind::Gateway);
    }
    void createAnswers()
    {
        QFETCH(FakeResponse, answer);
        backend->on("POST", kOperations, answer);
        CreateYearForm form(QStringLiteral("s-1"));
        form.chooseStart(QDate(2025, 4, 1));
        form.setLocked(true);
        WriteOnce write(QStringLiteral("financial year"));
        const auto outcome = awaitTask(write.run<std::optional<QString>>(form.creation()));
        // The task itself ends ok even for a refusal; how the write ended is told by the result
        // inside.
        QVERIFY(outcome.ok());
        const WriteResult<std::optional<QString>> &result = *outcome.value;
        QTEST(int(result.end), "end");
        QTEST(result.text, "error");
        // A year that may have been made takes no second press.
        QCOMPARE(write.isLocked(), result.maybeSaved());
        // Only the start and the lock were set: the end date was derived from the start, and a new
        // year is active by default.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOperations).first().json()),
                 QByteArray(R"({"create":true,"store_id":"s-1","store_access":true,"start_date":"2025-04-01",)"
                            R"("end_date":"2026-03-31","is_active":true,"is_locked":true})"));
        // The entries stay either way.
        QCOMPARE(*form.start(), QDate(2025, 4, 1));
    }
};

DORMEK_TEST_MAIN(TestFinancialYears)
} // namespace test_financial_years

#include "test_financial_years.moc"
