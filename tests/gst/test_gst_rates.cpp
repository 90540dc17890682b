/*
 * Drives the GST rates screen against a fake backend and checks both what the user sees and which
 * requests were sent. The first tests need no window: they check how JSON becomes rates, pages and
 * request bodies. The screen tests share one order: register an answer for the rates path, call
 * open(), wait with QTRY_ macros until the asynchronous load has settled, then compare rows,
 * counters, error widgets and recorded offsets. Much of the suite turns on pages of 200 rows, with
 * an answer of 200 entries meaning that more may follow. The backend serves the whole run, while
 * its state is reset before a test and the window is closed after it.
 */
#include "core/api_service.h"
#include "core/json.h"
#include "core/page_loader.h"
#include "gst/gst_api.h"
#include "gst/gst_rate_records.h"
#include "gst/gst_rates_screen.h"
#include "ui/kit/register_views.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace test_gst_rates {

namespace {
const QString kPath = GstService::kRatesPath;
// The parse result is unwrapped without a check, so pass literals that are valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Row n of a master: every third one inactive, the key spellings taking turns.
Json rateRow(int n)
{
    // Row 0 is inactive, since 0 % 3 is 0, and sends "cgst_rate" as the number 9; row 1 is active
    // and sends "cgst_percent" as the text "9.00". Tests below rely on both the flag and the
    // number forms.
    Json row = Json::object();
    row["id"] = n;
    row["hsn_code"] = std::to_string(1000 + n);
    row["hsn_description"] = "Item " + std::to_string(n);
    if (n % 2)
        row["cgst_percent"] = "9.00";
    else
        row["cgst_rate"] = 9;
    // A whole number here and a decimal for IGST, so the table can be checked for "9%" beside
    // "18.0%".
    row["sgst"] = 9;
    row["igst_percent"] = 18.0;
    row["effective_from"] = "2024-04-01";
    row["is_active"] = n % 3 != 0;
    return row;
}

// A master of `total` rows paged by "offset"; only "8471" is found by a search.
FakeResponse masterPage(const RecordedRequest &request, int total)
{
    // "query" is read without a default, so the request has to carry one, even if empty; "offset"
    // falls back to 0.
    const Json body = request.json();
    const int offset = body.value("offset", 0);
    // The presence of the "search" key decides, not its text: whatever is typed finds the one row.
    const bool searched = body["query"].contains("search");
    const int matching = searched ? 1 : total;
    Json rows = Json::array();
    // With a total of 450, offset 400 gives rows 400 to 449, a short page of 50. An offset at or
    // past the total gives an empty page, not an error.
    for (int n = offset; n < std::min(matching, offset + 200); ++n) {
        Json row = rateRow(n);
        if (searched)
            row["hsn_code"] = "8471";
        rows.push_back(row);
    }
    // "count" is the size of the whole matching list, not of this page, so the first of 450 rows'
    // pages says 450 while holding 200.
    return FakeResponse::json(200, Json{{"status", 200}, {"response", rows}, {"count", matching},
                                        {"limit", 200}, {"offset", offset}});
}
} // namespace

// The private slots are the tests, which QtTest runs one at a time on this single object, so
// members keep their values from one test to the next unless init(), cleanup() or open() changes
// them.
class TestGstRates : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    // A QPointer turns null when the screen is destroyed, so it does not dangle between tests;
    // open() points it at the new screen.
    QPointer<GstRatesScreen> screen;

    // Register the backend's answer before calling this, because showing the screen already asks
    // for the first page.
    void open(QSize size = QSize(1280, 800))
    {
        // The token is stored before the screen exists, so that the first request can carry it;
        // shortFirstPageEndsTheList() looks for this very value in the header.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new GstRatesScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
    }

    QList<int> offsetsAsked() const
    {
        // A request without an offset is listed as -1, so it cannot pass for a first page. Failed
        // requests are listed too, which is how the tests see a page being asked twice.
        QList<int> offsets;
        for (const RecordedRequest &r : backend->requestsTo("POST", kPath))
            offsets << r.json().value("offset", -1);
        return offsets;
    }

    void scrollToEnd()
    {
        // A scroll bar signals only a change of value. When it already stands at its maximum this
        // call does nothing, so a test that wants a second request must move the bar away first or
        // have new rows lengthen the list.
        QAbstractItemView *view = screen->views()->currentView();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If this fails, QtTest runs none of the tests, so they may use the pointer without
        // checking it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        // Runs after tests that never opened a window as well, such as parseRate(), hence the
        // check.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    // A rate is the first present, non-null key's text; none gives "0.00".
    void parseRate_data()
    {
        // The rows try the keys in the order cgst_percent, cgst_rate, cgst, and the result is
        // text, so "2.50" and 2.50 end differently.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("cgst");
        QTest::newRow("none") << QByteArray(R"({"sgst": 9})") << "0.00";
        QTest::newRow("null then whole number") << QByteArray(R"({"cgst_percent": null, "cgst_rate": 9})") << "9";
        QTest::newRow("text kept as sent") << QByteArray(R"({"cgst_percent": "2.50"})") << "2.50";
        QTest::newRow("decimal in shortest form") << QByteArray(R"({"cgst_rate": 2.50})") << "2.5";
        QTest::newRow("whole decimal keeps .0") << QByteArray(R"({"cgst": 9.00})") << "9.0";
        // "First" means first in the list of keys, not in the JSON: "cgst" is written first here,
        // yet cgst_percent gives the 6.
        QTest::newRow("first key wins") << QByteArray(R"({"cgst": 1, "cgst_percent": 6})") << "6";
        QTest::newRow("all null") << QByteArray(R"({"cgst_percent": null, "cgst_rate": null, "cgst": null})") << "0.00";
    }
    void parseRate()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, cgst);
        const Json parsed = parseJson(row).value();
        // The helper is given the keys by hand, then fromJson() must agree, which ties the
        // record's own key order for CGST to the one listed here.
        QCOMPARE(Gst::GstRate::_parseRate(parsed, {"cgst_percent", "cgst_rate", "cgst"}), cgst);
        QCOMPARE(Gst::GstRate::fromJson(parsed).cgstPercent, cgst);
    }

    // Wrongly typed fields do not fail the page: a numeric code shows its text, a text flag is inactive.
    void recordsTolerateWrongTypes()
    {
        // The page is filled by hand, so this covers the step from a read page to records without
        // any request.
        Page read;
        read.records = J(R"([
            {"hsn_code": 8471, "hsn_description": null, "is_active": "true", "effective_to": ""},
            {"hsn_code": "0401", "is_active": true, "effective_from": "2024-04-01", "effective_to": "2025-03-31"}])");
        read.skipped = 1;
        // A count that is text reads as 0, and the limit, which is not given at all, falls back to
        // 50.
        read.beside.put("/count", "x");
        const Gst::GstResponse page = Gst::GstResponse::fromPage(read);
        QCOMPARE(page.rows.size(), 2);
        QCOMPARE(page.skipped, 1);
        QCOMPARE(page.count, 0);
        QCOMPARE(page.limit, 50);
        QCOMPARE(page.rows[0].hsnCode, QStringLiteral("8471"));
        QCOMPARE(page.rows[0].hsnDescription, QString());
        QVERIFY(!page.rows[0].isActive);
        QVERIFY(page.rows[1].isActive);
        // With no start and an empty end the period is blank, without a lone "To:".
        QCOMPARE(GstRatesModel::effectiveText(page.rows[0]), QString());
        QCOMPARE(GstRatesModel::effectiveText(page.rows[1]), QStringLiteral("2024-04-01 To: 2025-03-31"));
    }

    // The bodies are compared as bytes, so the order of the keys counts as well as their values.
    void requestBodies()
    {
        // An empty search leaves "query" as an empty object instead of sending an empty "search";
        // masterPage() depends on that to tell the two apart.
        QCOMPARE(jsonBytes(GstService::ratesBody(QStringLiteral("s1"), 0, QString())),
                 QByteArray(R"({"store_id":"s1","store_access":true,"create":false,"query":{},"order_by":"hsn_code","limit":200,"offset":0})"));
        QCOMPARE(jsonBytes(GstService::ratesBody(QStringLiteral("s1"), 400, QStringLiteral("8471"))),
                 QByteArray(R"({"store_id":"s1","store_access":true,"create":false,"query":{"search":"8471"},"order_by":"hsn_code","limit":200,"offset":400})"));
    }

    // A failed first page takes the list's place with Retry, never an empty master with counters of 0.
    void failedFirstPage_data()
    {
        // Covers an HTTP failure, a refusal with its own message, and two answers of status 200
        // whose bodies cannot be used. The last two share one general text.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("snack");
        QTest::newRow("HTTP 500") << FakeResponse::json(500, Json::object())
                                  << "Error: Error fetching GST rates: The server refused (HTTP 500).";
        // The backend's own message is shown here in place of the general text.
        QTest::newRow("refused envelope")
            << FakeResponse::envelope(400, nullptr, QStringLiteral("Store not found"))
            << "Error: Error fetching GST rates: Store not found";
        QTest::newRow("no body") << FakeResponse::text(200, QByteArray())
                                 << "Error: Error fetching GST rates: Failed to load GST rates";
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>")
                                  << "Error: Error fetching GST rates: Failed to load GST rates";
    }
    void failedFirstPage()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, snack);
        backend->on("POST", kPath, answer);
        open();
        // Only the beginning is compared, so further text after the message would still pass.
        QTRY_VERIFY(screen->errorText().startsWith(snack));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->model()->rowCount(), 0);
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("errorPanel"));
        QVERIFY(panel && panel->isVisible());
        QVERIFY(panel->findChild<QPushButton *>(QStringLiteral("retryButton"))->isVisible());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("totalRatesStat"))->isVisible());
        // No rows after a failure must not read as the end of the list.
        QVERIFY(!screen->endLine()->isVisible());
    }

    // 150 rows are all there is: nothing more is asked and the end is said.
    void shortFirstPageEndsTheList()
    {
        // 150 is under the page size of 200, so the first answer already settles that nothing
        // follows.
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 150); });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 150);
        QTRY_VERIFY(screen->endLine()->isVisible());
        QCOMPARE(screen->endLine()->text(), QStringLiteral("No more rates to load"));
        QVERIFY(!screen->hasMore());
        scrollToEnd();
        // Gives a wrongly sent request time to arrive before the offsets are compared; without the
        // wait the check could pass too early.
        QTest::qWait(50);
        QCOMPARE(offsetsAsked(), QList<int>{0});
        // The request carries the bearer token.
        QCOMPARE(backend->requestsTo("POST", kPath).first().header("Authorization"), QByteArray("Bearer access-1"));
    }

    // A full page then an empty one: no more, and the offset stays at the last page with rows.
    void emptyNextPageKeepsTheOffset()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 200); });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        // The answer's count is 200 and 200 rows are loaded, yet more is expected: a full page
        // decides this, not the count.
        QVERIFY(screen->hasMore());
        scrollToEnd();
        QTRY_COMPARE(offsetsAsked(), (QList<int>{0, 200}));
        QTRY_VERIFY(!screen->hasMore());
        // Page 200 was asked but brought no rows, so the offset stays at 0, the last page that had
        // some.
        QCOMPARE(screen->offset(), 0);
        QCOMPARE(screen->model()->rowCount(), 200);
    }

    // A full page of which one entry could not be read is still a full page: the rest of the list is
    // asked for, and the entry left out is counted.
    void aSkippedEntryStillFillsThePage()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) {
            // Later pages come from the ordinary master: offset 200 of 250 gives the remaining 50
            // rows.
            if (r.json().value("offset", 0) != 0)
                return masterPage(r, 250);
            // 199 readable rows and one bare number make 200 entries. Judged by readable rows
            // alone, the page would look short and the last 50 rows would not be asked for.
            Json rows = Json::array();
            for (int n = 0; n < 199; ++n)
                rows.push_back(rateRow(n));
            rows.push_back(7);   // no rate
            return FakeResponse::json(200, Json{{"status", 200}, {"response", rows}, {"count", 250}, {"limit", 200},
                                                {"offset", 0}});
        });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 199);
        QVERIFY(screen->hasMore());
        QVERIFY(!screen->endLine()->isVisible());
        scrollToEnd();
        // The next offset counts entries sent, 200, not rows kept, 199. The total then ends at 199
        // + 50 = 249.
        QTRY_COMPARE(offsetsAsked(), (QList<int>{0, 200}));
        QTRY_COMPARE(screen->model()->rowCount(), 249);
    }

    // 450 rows in three pages as the list is scrolled; the counters follow what is loaded.
    void pagesFollowOneAnother()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 450); });
        open(QSize(1280, 2000));
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        const int activeOfFirst = screen->model()->activeCount();
        // Of rows 0 to 199, the 67 multiples of 3 are inactive, leaving 133 active. The bounds
        // make sure the active counter differs from both 0 and the loaded count.
        QVERIFY(activeOfFirst > 0 && activeOfFirst < 200);
        // The three counters are the backend's total, the active rows among those loaded, and the
        // rows loaded. Only the first covers pages still to come.
        QCOMPARE(screen->counterTexts(), (QStringList{"450", QString::number(activeOfFirst), "200"}));
        QVERIFY(!screen->endLine()->isVisible());
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 400);
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 450);
        // The third page holds 50 rows, which ends the list without a fourth request.
        QCOMPARE(offsetsAsked(), (QList<int>{0, 200, 400}));
        QCOMPARE(screen->offset(), 400);
        QCOMPARE(screen->counterTexts(), (QStringList{"450", QString::number(screen->model()->activeCount()), "450"}));
        QTRY_VERIFY(screen->endLine()->isVisible());
    }

    // Typing asks once, half a second after the last key, from the first row; closing the bar asks unfiltered.
    void searchWaitsForThePause()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 450); });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        screen->searchButton()->click();
        QVERIFY(screen->searchField()->isVisible());
        QTRY_VERIFY(screen->searchField()->hasFocus());
        QTest::keyClicks(screen->searchField(), QStringLiteral("8471"));
        // Started after the last key was handled, so it may read slightly less than the full
        // pause; 450 ms leaves room for that.
        QElapsedTimer sinceTyped;
        sinceTyped.start();
        // Just the opening request so far: none of the four keys has asked by itself.
        QCOMPARE(backend->requestsTo("POST", kPath).size(), 1);
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 2);
        QVERIFY(sinceTyped.elapsed() >= 450);
        const Json asked = backend->requestsTo("POST", kPath).last().json();
        QCOMPARE(asked["query"], J(R"({"search": "8471"})"));
        QCOMPARE(asked["offset"], 0);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        // The total follows the search, 1 match instead of 450.
        QCOMPARE(screen->counterTexts().first(), QStringLiteral("1"));

        // The same button closes the bar, and the unfiltered list is asked for again from the
        // backend.
        screen->searchButton()->click();
        QVERIFY(!screen->isSearchOpen());
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 3);
        QCOMPARE(backend->requestsTo("POST", kPath).last().json()["query"], Json::object());
        QTRY_COMPARE(screen->model()->rowCount(), 200);
    }

    // Closing the bar while a pause is pending cancels it: only the unfiltered list is asked.
    void closingTheBarCancelsThePause()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 450); });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        screen->toggleSearch();
        QTest::keyClicks(screen->searchField(), QStringLiteral("84"));
        screen->toggleSearch();
        // Waits past the whole delay, so a pause that had not been cancelled would have sent its
        // search by now.
        QTest::qWait(int(GstRatesScreen::kSearchDelay.count()) + 200);
        // One request from opening the screen and one from closing the bar.
        QCOMPARE(backend->requestsTo("POST", kPath).size(), 2);
        for (const RecordedRequest &r : backend->requestsTo("POST", kPath))
            QCOMPARE(r.json()["query"], Json::object());
    }

    // A next page asked for the old search arrives after the new search's first page: it is dropped.
    void staleNextPageIsDropped()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 450); });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        // Answers are kept back from here on, which lets the test choose the order in which they
        // arrive.
        backend->hold("POST", kPath);
        scrollToEnd();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        screen->toggleSearch();
        QTest::keyClicks(screen->searchField(), QStringLiteral("8471"));
        // The old list's next page and the new search's first page are now both waiting.
        QTRY_COMPARE(backend->heldCount("POST", kPath), 2);
        // Releasing the newest first makes the search overtake the older page.
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Newest));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Oldest));
        // Leaves time for the late page to be handled; had it been appended, there would be 201
        // rows instead of 1.
        QTest::qWait(50);
        QCOMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(screen->model()->rates().first().hsnCode, QStringLiteral("8471"));
        QCOMPARE(screen->offset(), 0);
    }

    // A failed refresh keeps rows, counters and paging under the failure with Retry (not a passing
    // snack): the next page continues the list shown.
    void failedRefreshKeepsTheList()
    {
        // The handler holds its own copy of the pointer, so the flag outlives this function if the
        // backend keeps the handler longer. Changing the flag switches the answers without
        // registering a new handler.
        auto failing = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [failing](const RecordedRequest &r) {
            return *failing ? FakeResponse::json(500, Json::object()) : masterPage(r, 450);
        });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        const QStringList counters = screen->counterTexts();
        *failing = true;
        screen->refresh();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), QStringLiteral("Error: Error fetching GST rates: The server refused (HTTP 500)."));
        // With rows still on show the failure appears in a strip, unlike the panel that replaces
        // an empty list in failedFirstPage().
        QWidget *strip = screen->findChild<QWidget *>(QStringLiteral("errorStrip"));
        QVERIFY(strip && strip->isVisible());
        QVERIFY(strip->findChild<QPushButton *>(QStringLiteral("retryButton")));
        QCOMPARE(screen->model()->rowCount(), 200);
        QCOMPARE(screen->counterTexts(), counters);
        QVERIFY(screen->hasMore());
        QCOMPARE(screen->offset(), 0);
        *failing = false;
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 400);
        // The second 0 is the failed refresh. The offset stayed at 0, so the next page is 200, as
        // if the refresh had not happened.
        QCOMPARE(offsetsAsked(), (QList<int>{0, 0, 200}));
    }

    // The rows on show own their search: one whose reload fails leaves the old rows under the failure, and
    // scrolling to their end asks their next page with their own search. Retry asks the new one again, and
    // its first page starts at the list's top.
    void failedSearchKeepsTheRowsAndTheirQuery()
    {
        auto failing = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [failing](const RecordedRequest &r) {
            return *failing ? FakeResponse::json(500, Json::object()) : masterPage(r, 450);
        });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        QTRY_VERIFY(!screen->isLoading());
        *failing = true;
        screen->toggleSearch();
        QTest::keyClicks(screen->searchField(), QStringLiteral("8471"));
        // Return follows the text at once, and the offsets compared below allow just one search
        // request from the typing and Return together.
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 2);
        // Wait for the failure before clearing the flag; otherwise the search could still be
        // answered with rows.
        QTRY_VERIFY(screen->loadState()->isStale());
        QCOMPARE(screen->model()->rowCount(), 200);

        *failing = false;
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 400);
        QCOMPARE(offsetsAsked(), (QList<int>{0, 0, 200}));
        // The field still holds "8471", but the page being added belongs to the unfiltered rows.
        // Using the field's text would mix two lists.
        QCOMPARE(backend->requestsTo("POST", kPath).last().json()["query"], Json::object());

        // Panel and strip both name their button "retryButton", so the visible one has to be
        // picked.
        clickWhenPlaced(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QCOMPARE(backend->requestsTo("POST", kPath).last().json()["query"], J(R"({"search": "8471"})"));
        QCOMPARE(screen->model()->rates().first().hsnCode, QStringLiteral("8471"));
        QVERIFY(!screen->loadState()->hasFailed());
    }

    // A new first page starts at the list's top, not where the owner had scrolled the last list to.
    void aNewFirstPageStartsAtTheTop()
    {
        // 350 rows make one full page and one of 150, so scrolling to the end again asks for
        // nothing more.
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 350); });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 350);
        QScrollBar *bar = screen->views()->currentView()->verticalScrollBar();
        QTRY_VERIFY(!screen->loader()->isLoading());
        // The appended rows moved the end further down, so the bar has to be sent there again.
        scrollToEnd();
        // Without this the final check for 0 would prove nothing, as the bar might not have moved
        // at all.
        QVERIFY(bar->value() > 0);
        screen->refresh();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(bar->value(), 0);
        QCOMPARE(offsetsAsked(), (QList<int>{0, 200, 0}));
    }

    // A failed next page says so and is asked again.
    void failedNextPageIsAskedAgain()
    {
        auto failing = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [failing](const RecordedRequest &r) {
            return *failing ? FakeResponse::json(500, Json::object()) : masterPage(r, 450);
        });
        open();
        QTRY_COMPARE(screen->model()->rowCount(), 200);
        *failing = true;
        scrollToEnd();
        // Unlike a failed refresh, a failed next page is reported in a snack bar.
        QTRY_COMPARE(snackText(f.host),
                     QStringLiteral("Error loading more: Error fetching GST rates: The server refused (HTTP 500)."));
        *failing = false;
        QAbstractItemView *view = screen->views()->currentView();
        // The bar may already stand at its maximum, where scrollToEnd() would signal nothing. One
        // step back makes the move to the end a change again.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum() - 1);
        scrollToEnd();
        QTRY_COMPARE(screen->model()->rowCount(), 400);
        // 200 appears twice because the failed page did not advance the offset, so no rows are
        // skipped.
        QCOMPARE(offsetsAsked(), (QList<int>{0, 200, 200}));
    }

    // From 900 wide the table of eight columns, narrower the cards.
    void tableFrom900()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return masterPage(r, 3); });
        open(QSize(900, 700));
        QTRY_COMPARE(screen->model()->rowCount(), 3);
        QVERIFY(screen->views()->isWide());
        QCOMPARE(screen->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("HSN Code"));
        // Numbers keep the form they were sent in: 18.0 shows its decimal, 9 does not. Row 0 is
        // also one of the inactive rows.
        QCOMPARE(screen->model()->index(0, GstRatesModel::Igst).data().toString(), QStringLiteral("18.0%"));
        QCOMPARE(screen->model()->index(0, GstRatesModel::Sgst).data().toString(), QStringLiteral("9%"));
        QCOMPARE(screen->model()->index(0, GstRatesModel::Status).data().toString(), QStringLiteral("INACTIVE"));
        // One pixel below the limit, on the open window, so the switch to cards is checked as a
        // live resize.
        f.window->resize(899, 700);
        QTRY_VERIFY(!screen->views()->isWide());
    }

    // At 1366 by 768 a row holds two lines: a long description goes on to its second line and a period
    // "From To: end" stays whole, its end date under its start.
    void tableRowsHoldTwoLines()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &) {
            // Row 1 already has the start date; the end date added below completes the period, and
            // the long description forces a wrap.
            Json row = rateRow(1);
            row["hsn_description"] = "Automatic data processing machines and units thereof, magnetic or optical readers";
            row["effective_to"] = "2025-03-31";
            return FakeResponse::json(200, Json{{"status", 200}, {"response", Json::array({row})}, {"count", 1}});
        });
        open(QSize(1366, 768));
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        QTableView *table = screen->views()->table();
        // Column widths exist only once the table is laid out, and linesOf() would measure
        // nonsense with a width of 0.
        QTRY_VERIFY(table->isVisible() && table->columnWidth(GstRatesModel::EffectiveFrom) > 0);
        QVERIFY(table->wordWrap());
        const QFontMetrics metrics(table->font());
        const int rowHeight = table->rowHeight(0);
        QVERIFY2(rowHeight >= 2 * metrics.lineSpacing(), qPrintable(QString::number(rowHeight)));
        // Wraps the cell's text to the width left for it and divides the height by the line
        // spacing, which gives the number of lines.
        const auto linesOf = [&](int column) {
            // The cell's words as the row's delegate lays them out, inside its insets.
            const QString text = screen->model()->index(0, column).data().toString();
            // Takes off 12 pixels and, on both sides, the style's focus margin plus 1. If that
            // margin were 2, a column of 118 would leave 118 - 12 - 6 = 100 for text. The figures
            // must match the delegate's insets, or the count of lines will differ from what is
            // drawn.
            const int width = table->columnWidth(column) - 12 - 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            return metrics.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, text).height() / metrics.lineSpacing();
        };
        QCOMPARE(screen->model()->index(0, GstRatesModel::EffectiveFrom).data().toString(),
                 QStringLiteral("2024-04-01 To: 2025-03-31"));
        // Exactly two: one line would mean the period did not wrap, and three would not fit the
        // row's two lines. The description may need more, so it is checked for at least two.
        QCOMPARE(linesOf(GstRatesModel::EffectiveFrom), 2);
        QVERIFY(linesOf(GstRatesModel::Description) >= 2);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the .moc include at the end is needed too: it
// supplies the meta-object through which QtTest finds the slots.
DORMEK_TEST_MAIN(TestGstRates)

} // namespace test_gst_rates

#include "test_gst_rates.moc"
