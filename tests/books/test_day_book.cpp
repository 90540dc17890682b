/*
 * Runs the day book's state object and its screen against a scripted backend and a fixed clock,
 * then checks the requests sent and the texts, buttons and panels shown. Tests of requests and
 * load order mostly use a bare DayBookState and await its tasks; tests of the display push a
 * DayBookScreen in a window, wait for its first load and look widgets up by object name. The card,
 * sheet and amount tables call static functions of the state and need neither window nor request.
 * One backend serves the whole run and is reset before each test, so answers must be set up before
 * the state or screen that asks for them starts a load.
 */
#include "books/day_book_screen.h"
#include "books/day_book_state.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include "ui/private/tones_of.h"


// The day book: its periods on a fixed clock, the request it sends, what a page shows (chip,
// summary, pager, panels), failures and crossing answers, the card and the voucher sheet.

namespace test_day_book {

namespace {
// The one path the day book posts to here; stubs, holds and request counts are all keyed by it.
const QString kRegister = QStringLiteral("/voucher-register/");

// The text must be valid JSON, because the parse result is unwrapped without a check.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The clock gives the same moment however often it is asked. The text carries no zone, so Qt reads
// it as local time, and the expected dates hold in whatever zone the tests run.
DayBookState::Clock clockAt(const QString &when)
{
    const QDateTime moment = QDateTime::fromString(when, Qt::ISODate);
    return [moment] { return moment; };
}

// Builds a register answer whose count is independent of the vouchers it holds: count 57 with one
// voucher stands for a page of a longer list. Amounts are deliberately a mix of numbers and
// numeric texts, so each page also exercises the reading of both.
Json registerPage(int count, int totalPages, int pageNo, bool hasNext, bool hasPrev, int vouchers = 1,
                  const char *type = "SALES")
{
    // An explicit array, so that a page with no vouchers sends [] and not null.
    Json list = Json::array();
    // Vouchers differ only in id and number (v0 and N-0, v1 and N-1). Each has 9 of CGST and 9 of
    // SGST, hence the GST of ₹18.00 expected in the card's text.
    for (int i = 0; i < vouchers; ++i)
        list.push_back(Json{{"id", "v" + std::to_string(i)},
                            {"voucher_type", type},
                            {"voucher_number", "N-" + std::to_string(i)},
                            {"date", "2025-03-05"},
                            {"totals", {{"taxable", "100"}, {"cgst", 9}, {"sgst", 9}, {"grand_total", 118}}}});
    // The summary has no total_sgst or total_igst, and its figures are the ones summaryAndPaging
    // expects, so changing them here breaks that test.
    return Json{{"status", 200},
                {"vouchers", list},
                {"summary",
                 {{"total_taxable", 1234567.891}, {"total_cgst", "9"}, {"total_cess", 1}, {"grand_total", "1234567.5"}}},
                {"page", pageNo},
                {"total_pages", totalPages},
                {"count", count},
                {"has_next", hasNext},
                {"has_prev", hasPrev}};
}
} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data: that one fills a table,
// and the test runs once per row. init and cleanup run around each row, not just around each test.
class TestDayBook : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set in initTestCase, before init dereferences it for the first time.
    FakeBackend *backend = nullptr;

    // Searches the whole window below its top widget. Hidden widgets are found too, so finding one
    // says nothing about whether it shows, and tests check isVisible separately. Null means no
    // such widget.
    template<typename T = QWidget>
    T *find(const QString &name = QString()) const
    {
        return f.window->findChild<T *>(name);
    }
    // Needs at least one request to have arrived, since the last element of an empty list does not
    // exist; wait for a count or an awaited task first.
    Json lastBody() const { return backend->requestsTo("POST", kRegister).constLast().json(); }
    // A key left out of the body gives an empty text, so a missing date fails the comparison
    // instead of passing unnoticed.
    QString dateSent(const char *key) const { return QString::fromStdString(lastBody().value(key, std::string())); }
    // The screen comes back while its first load may still be running, so callers wait before
    // reading widgets. With the clock on 15 March 2025 the starting period is 1 to 15 March.
    DayBookScreen *openScreen(QSize size = QSize(1100, 800))
    {
        f.openWindow(size);
        f.showWindow();
        auto *screen = new DayBookScreen(QStringLiteral("s-1"), clockAt(QStringLiteral("2025-03-15T10:30:00")));
        (void)f.navigator->push(screen);
        return screen;
    }
    // The part of the body's state panel on show: its spinner page, its failure, the empty state or the list.
    QString bodyShown() const
    {
        // isVisible is true only if all parents are visible as well, so this needs a window on
        // show. The first visible name in the list wins, and an empty text means none of the four
        // is showing.
        auto *body = find<StatePanel>(QStringLiteral("dayBookBody"));
        for (const char *name : {"loadingPanel", "dayBookFailure", "dayBookEmpty", "dayBookVouchers"})
            if (QWidget *part = body->findChild<QWidget *>(QLatin1String(name)); part && part->isVisible())
                return QLatin1String(name);
        return {};
    }
    // Looks inside the body panel only, so the screen's own banner is not mistaken for the panel's
    // strip.
    bool staleStripShown() const
    {
        return find<StatePanel>(QStringLiteral("dayBookBody"))->findChild<QWidget *>(QStringLiteral("errorStrip"))->isVisible();
    }
    // How many texts on screen say the failure: a failure is said once.
    int failureTextsShown(const QString &text) const
    {
        // Counts labels that contain the text, not just those equal to it, so a failure repeated
        // inside a longer sentence would count as a second time.
        int shown = 0;
        for (const QLabel *label : f.window->findChildren<QLabel *>())
            shown += label->isVisible() && label->text().contains(text);
        return shown;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // If the backend does not start, the check fails here and Qt Test runs none of the test
        // functions, so later code can rely on the pointer.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        // Tests that use the state alone open no window and may have no host. Where there is one,
        // open sheets are closed from the top down before the window under them goes.
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    // Each period sends its first and last day, taken from the clock when it is chosen.
    void periods_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The year begins on 1 April, so in March 2025 it is still the one that began in April
        // 2024. The end is the clock's own day, not the last day of the period.
        QTest::newRow("this year in March: the April before") << "2025-03-15T10:00:00" << "year" << "2024-04-01" << "2025-03-15";
        // The first day of a new year: going back to the April before would give 2024-04-01, a
        // full year too early.
        QTest::newRow("this year on 1 April: that day twice") << "2025-04-01T09:00:00" << "year" << "2025-04-01" << "2025-04-01";
        QTest::newRow("this week on a Monday") << "2025-03-10T18:00:00" << "week" << "2025-03-10" << "2025-03-10";
        // Weeks run from Monday to Sunday, so Sunday the 16th goes back six days to the 10th and
        // not forward to the 17th.
        QTest::newRow("this week on a Sunday: the Monday before") << "2025-03-16T08:00:00" << "week" << "2025-03-10" << "2025-03-16";
        // The month also ends on the clock's day: 15 March, not 31 March.
        QTest::newRow("this month") << "2025-03-15T10:00:00" << "month" << "2025-03-01" << "2025-03-15";
        QTest::newRow("today") << "2025-03-15T23:59:00" << "today" << "2025-03-15" << "2025-03-15";
        // Yesterday goes by calendar date: half an hour into the 15th, both dates are already the
        // 14th.
        QTest::newRow("yesterday, just after midnight") << "2025-03-15T00:30:00" << "yesterday" << "2025-03-14" << "2025-03-14";
    }
    void periods()
    {
        QFETCH(QString, now);
        QFETCH(QString, key);
        // An empty page is enough, since only the request is examined.
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(0, 1, 1, false, false, 0)));
        DayBookState state(QStringLiteral("s-1"), clockAt(now));
        // Creating the state sends nothing by itself: the count of 1 checked next is the request
        // made by choosePeriod.
        QVERIFY(awaitTask(state.choosePeriod(key)).ok());
        QCOMPARE(backend->countOf("POST", kRegister), 1);
        QTEST(dateSent("start_date"), "start");
        QTEST(dateSent("end_date"), "end");
    }

    // "Custom Range" sends nothing and keeps the dates; "Apply" sends them as they are, even reversed.
    void customRangeWaitsForApply()
    {
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(0, 1, 1, false, false, 0)));
        DayBookState state(QStringLiteral("s-1"), clockAt(QStringLiteral("2025-03-15T10:00:00")));
        // The task ends well although no request went out, so a caller need not treat "custom" as
        // a special case.
        QVERIFY(awaitTask(state.choosePeriod(QStringLiteral("custom"))).ok());
        QCOMPARE(backend->countOf("POST", kRegister), 0);
        // Before any load the state already holds this month's dates, and choosing "custom" leaves
        // them there.
        QCOMPARE(state.startDate(), QDate(2025, 3, 1));
        state.setStartDate(QDate(2025, 3, 20));
        state.setEndDate(QDate(2025, 3, 2));
        QCOMPARE(backend->countOf("POST", kRegister), 0);
        // This is what sends the dates set by hand. 20 March to 2 March goes out in that order,
        // with no swap and no local error.
        QVERIFY(awaitTask(state.refresh()).ok());
        QCOMPARE(dateSent("start_date"), QStringLiteral("2025-03-20"));
        QCOMPARE(dateSent("end_date"), QStringLiteral("2025-03-02"));
    }

    // The body, byte for byte: no voucher_types for all types, a list of one for a type.
    void bodies_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("body");
        // The expected keys are not in alphabetical order, so the comparison also fixes the order
        // in which they are written. The dates are this month's up to the clock's day, as no
        // period was chosen.
        QTest::newRow("All Types") << "" << QByteArray(R"({"store_id":"s-1","store_access":true,"page":1,"page_size":25,)"
                                                       R"("include_lines":false,"start_date":"2025-03-01",)"
                                                       R"("end_date":"2025-03-15","is_cancelled":false})");
        // The type goes in a list, and its key stands between include_lines and start_date; moving
        // it would fail this row even with equal values.
        QTest::newRow("Sales") << "SALES" << QByteArray(R"({"store_id":"s-1","store_access":true,"page":1,"page_size":25,)"
                                                       R"("include_lines":false,"voucher_types":["SALES"],)"
                                                       R"("start_date":"2025-03-01","end_date":"2025-03-15",)"
                                                       R"("is_cancelled":false})");
    }
    void bodies()
    {
        QFETCH(QString, type);
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(0, 1, 1, false, false, 0)));
        DayBookState state(QStringLiteral("s-1"), clockAt(QStringLiteral("2025-03-15T10:00:00")));
        // Choosing the empty type is a choice like the others and sends a request, which is what
        // the first row relies on.
        QVERIFY(awaitTask(state.chooseType(type)).ok());
        QTEST(jsonBytes(lastBody()), "body");
    }

    // What a page shows: the chip, the summary, the pager and its buttons, and which panel.
    void pageStates_data()
    {
        // The two button columns are checked whether or not the pager is visible, so a row without
        // a pager still states which way paging would be enabled.
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("pager");   // empty: no pager
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::addColumn<QString>("body");
        // The page holds one voucher while the count says 57; both the chip and the pager take the
        // count, not the length of the list.
        QTest::newRow("first of three pages") << registerPage(57, 3, 1, true, false) << "57 VOUCHERS"
                                              << "Page 1 of 3  (57 entries)" << false << true << "dayBookVouchers";
        QTest::newRow("last page") << registerPage(57, 3, 3, false, true) << "57 VOUCHERS"
                                   << "Page 3 of 3  (57 entries)" << true << false << "dayBookVouchers";
        QTest::newRow("second page without has_prev: previous follows the page")
            << registerPage(57, 3, 2, true, false) << "57 VOUCHERS" << "Page 2 of 3  (57 entries)" << true << true
            << "dayBookVouchers";
        QTest::newRow("one voucher") << registerPage(1, 1, 1, false, false) << "1 VOUCHER" << "" << false << false
                                     << "dayBookVouchers";
        // With a count of 0 the chip falls back to its general heading, but the body follows the
        // vouchers received, so the list shows and not the empty state.
        QTest::newRow("no count but vouchers") << registerPage(0, 1, 1, false, false) << "VOUCHER REGISTER" << ""
                                               << false << false << "dayBookVouchers";
        // This answer also lacks page and summary, and its id is a number; none of that fails the
        // load. Next is enabled from has_next though the pager itself stays hidden.
        QTest::newRow("no total_pages: no pager")
            << J(R"({"status":200,"vouchers":[{"id":1}],"count":30,"has_next":true})") << "30 VOUCHERS" << "" << false
            << true << "dayBookVouchers";
        QTest::newRow("nothing found") << registerPage(0, 1, 1, false, false, 0) << "VOUCHER REGISTER" << "" << false
                                       << false << "dayBookEmpty";
    }
    void pageStates()
    {
        QFETCH(Json, answer);
        backend->on("POST", kRegister, FakeResponse::json(200, answer));
        DayBookScreen *screen = openScreen();
        // Both halves are needed: the count shows that the request reached the backend, and
        // isLoading that its answer has been dealt with.
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        QTEST(find<QLabel>(QStringLiteral("dayBookChip"))->text(), "chip");
        QFETCH(QString, pager);
        QCOMPARE(find(QStringLiteral("dayBookPager"))->isVisible(), !pager.isEmpty());
        if (!pager.isEmpty())
            QCOMPARE(find<QLabel>(QStringLiteral("dayBookPagerText"))->text(), pager);
        QTEST(find<QPushButton>(QStringLiteral("dayBookPrevious"))->isEnabled(), "previous");
        QTEST(find<QPushButton>(QStringLiteral("dayBookNext"))->isEnabled(), "next");
        QTEST(bodyShown(), "body");
        // The summary goes with the list, so an answer with no vouchers hides it even though that
        // answer carries summary figures.
        QCOMPARE(find(QStringLiteral("dayBookSummary"))->isVisible(), bodyShown() == "dayBookVouchers");
        QVERIFY(!find(QStringLiteral("dayBookBanner"))->isVisible());
    }

    // The summary cards group in thousands; the pager's buttons load the neighbouring pages.
    void summaryAndPaging()
    {
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(57, 3, 2, true, true)));
        DayBookScreen *screen = openScreen();
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        // The answer sent 1234567.891, which is cut to two decimals by rounding.
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookFigure0"))->text(), QStringLiteral("₹1,234,567.89"));
        // CGST "9" plus cess 1, with the absent SGST and IGST counting as nothing. The summary's
        // tax includes cess, unlike the GST on a card.
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookFigure1"))->text(), QStringLiteral("₹10.00"));
        // Sent as the text "1234567.5", and shown with the same grouping and decimals as an amount
        // sent as a number.
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookFigure2"))->text(), QStringLiteral("₹1,234,567.50"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("dayBookNext")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kRegister), 2);
        // The held answer says page 2, so next asks for 2 + 1 = 3.
        QCOMPARE(lastBody()["page"], Json(3));
        // The pager is hidden while a load runs, so the next click has to wait for the answer.
        QTRY_VERIFY(!screen->state()->isLoading());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("dayBookPrevious")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kRegister), 3);
        // The stub answers page 2 again even when asked for 3, and the pager goes by the answer:
        // previous asks for 2 - 1 = 1.
        QCOMPARE(lastBody()["page"], Json(1));
    }

    // A failed first load is said once, by the body's panel with Retry (no banner over nothing), without
    // the first "Exception: ". A refusal is a failure, never "No Vouchers Found"; an answer key of the
    // wrong kind fails the load as an answer that could not be read.
    void failures_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("text");
        // The answer's "detail" is not shown; the text is made from the HTTP code.
        QTest::newRow("server error") << 500 << J(R"({"detail":"boom"})")
                                      << "Failed to fetch voucher register: The server refused (HTTP 500).";
        // HTTP says 200 here, and the refusal is in the body's own status. Going by the HTTP code
        // alone would take this for a page without vouchers.
        QTest::newRow("refused with a message") << 200 << J(R"({"status":403,"message":"Books are locked"})")
                                                << "Failed to fetch voucher register: Books are locked";
        // Amounts may come as text, but a page number may not: "2" is rejected. This failure is
        // shown without the "Failed to fetch voucher register" prefix.
        QTest::newRow("page is no whole number") << 200 << J(R"({"status":200,"vouchers":[],"page":"2"})")
                                                 << "The answer could not be read.";
    }
    void failures()
    {
        QFETCH(int, http);
        QFETCH(Json, answer);
        backend->on("POST", kRegister, FakeResponse::json(http, answer));
        DayBookScreen *screen = openScreen();
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        QFETCH(QString, text);
        QVERIFY(!find(QStringLiteral("dayBookBanner"))->isVisible());
        QCOMPARE(bodyShown(), QStringLiteral("dayBookFailure"));
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookError"))->text(), text);
        QVERIFY(find(QStringLiteral("dayBookRetry"))->isVisible());
        // Exactly one visible label may carry the text, which would catch the banner or the strip
        // repeating it.
        QCOMPARE(failureTextsShown(text), 1);
        QVERIFY(!find(QStringLiteral("dayBookSummary"))->isVisible());
        QVERIFY(!find(QStringLiteral("dayBookPager"))->isVisible());
    }

    // A failed refresh of the same filter keeps the page under the banner, which says the failure once (the
    // panel's own strip stays off), and the page stays once the banner is closed. A failed load of another
    // type drops it: the failure page says it alone until a load succeeds.
    void failureKeepsOrDropsThePage()
    {
        // The answers are used up in order: the first load, the refresh, the change of type and
        // the retry. An extra or missing request would shift all later steps.
        backend->onSequence("POST", kRegister,
                            {FakeResponse::json(200, registerPage(57, 3, 1, true, false)),
                             FakeResponse::json(500, J("{}")), FakeResponse::json(500, J("{}")),
                             FakeResponse::json(200, registerPage(4, 1, 1, false, false, 4, "PURCHASE"))});
        DayBookScreen *screen = openScreen();
        DayBookState *state = screen->state();
        QTRY_VERIFY(!state->isLoading() && backend->countOf("POST", kRegister) == 1);
        // The task ends ok although the backend answered 500: a failed load is told through the
        // state, not through the task's result.
        QVERIFY(awaitTask(state->refresh()).ok());
        QCOMPARE(bodyShown(), QStringLiteral("dayBookVouchers"));
        QVERIFY(find(QStringLiteral("dayBookBanner"))->isVisible());
        // Read from the banner and kept, so that the same words can be counted here and again
        // after the change of type, where the same HTTP 500 gives the same text.
        const QString failure = find<QLabel>(QStringLiteral("dayBookBannerText"))->text();
        QVERIFY(failure.startsWith(QStringLiteral("Failed to fetch voucher register: ")));
        QCOMPARE(failureTextsShown(failure), 1);
        QVERIFY(!staleStripShown());
        QTest::mouseClick(find<QToolButton>(QStringLiteral("dayBookBannerClose")), Qt::LeftButton);
        // Closing the banner takes away the message only; the list, pager and chip checked next
        // still come from the first answer.
        QCOMPARE(failureTextsShown(failure), 0);
        QCOMPARE(bodyShown(), QStringLiteral("dayBookVouchers"));
        QVERIFY(find(QStringLiteral("dayBookPager"))->isVisible());
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookChip"))->text(), QStringLiteral("57 VOUCHERS"));

        QVERIFY(awaitTask(state->chooseType(QStringLiteral("PURCHASE"))).ok());
        QVERIFY(!find(QStringLiteral("dayBookBanner"))->isVisible());
        QCOMPARE(bodyShown(), QStringLiteral("dayBookFailure"));
        QCOMPARE(failureTextsShown(failure), 1);
        QVERIFY(!staleStripShown());
        QVERIFY(!find(QStringLiteral("dayBookPager"))->isVisible());
        QVERIFY(!find(QStringLiteral("dayBookSummary"))->isVisible());
        // The old vouchers are gone from the state itself and not merely hidden, so nothing of the
        // former type can return with a later repaint.
        QCOMPARE(state->vouchers().size(), size_t(0));

        clickWhenPlaced(find<QPushButton>(QStringLiteral("dayBookRetry")));
        // Four requests in all, so one press of Retry sent exactly one.
        QTRY_VERIFY(!state->isLoading() && backend->countOf("POST", kRegister) == 4);
        QCOMPARE(bodyShown(), QStringLiteral("dayBookVouchers"));
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookChip"))->text(), QStringLiteral("4 VOUCHERS"));
    }

    // A load in flight shows loading at once: the spinner in place of "No Vouchers Found", the thin bar
    // over a page held (never the old "nothing found"); the pager waits for the answer.
    void loadingShows_data()
    {
        QTest::addColumn<Json>("first");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("bar");
        QTest::newRow("over a page") << registerPage(57, 3, 1, true, false) << "dayBookVouchers" << true;
        QTest::newRow("over nothing found") << registerPage(0, 1, 1, false, false, 0) << "loadingPanel" << false;
    }
    void loadingShows()
    {
        QFETCH(Json, first);
        backend->on("POST", kRegister, FakeResponse::json(200, first));
        DayBookScreen *screen = openScreen();
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        // Set after the first load has finished, so only the refresh is held back and the first
        // page is in place beneath it.
        backend->hold("POST", kRegister);
        QTest::mouseClick(find<QToolButton>(QStringLiteral("dayBookRefresh")), Qt::LeftButton);
        // Waits until the refresh has reached the backend; from here until the release the loading
        // display stays put and can be checked without a race.
        QTRY_COMPARE(backend->heldCount("POST", kRegister), 1);
        QTEST(bodyShown(), "body");
        auto *body = find<StatePanel>(QStringLiteral("dayBookBody"));
        // The thin bar belongs to a page that stays visible. In the second row the spinner page
        // replaces the body, so the bar must be off.
        QTEST(body->findChild<QWidget *>(QStringLiteral("screenProgress"))->isVisible(), "bar");
        QVERIFY(!find(QStringLiteral("dayBookPager"))->isVisible());
        // The refresh button turns its ring in place of its icon until the answer comes.
        auto *refresh = find<QToolButton>(QStringLiteral("dayBookRefresh"));
        QVERIFY(refresh->findChild<Spinner *>()->isVisible());
        QVERIFY(refresh->icon().isNull());
        // Only one request is held, so the newest is the refresh itself.
        QVERIFY(backend->release("POST", kRegister, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->state()->isLoading());
        // The spinner still exists after the load and is only hidden; the icon taken away for it
        // must be back.
        QVERIFY(!refresh->findChild<Spinner *>()->isVisible());
        QVERIFY(!refresh->icon().isNull());
    }

    // A failed refresh over page 2 leaves the pager on page 2: it reads so once the banner is closed,
    // and "previous" asks for page 1.
    void failedRefreshKeepsThePagersPage()
    {
        // The first answer calls itself page 2, which puts the screen there without any click on
        // the pager.
        backend->onSequence("POST", kRegister,
                            {FakeResponse::json(200, registerPage(57, 3, 2, true, true)), FakeResponse::json(500, J("{}")),
                             FakeResponse::json(200, registerPage(57, 3, 1, true, false))});
        DayBookScreen *screen = openScreen();
        DayBookState *state = screen->state();
        QTRY_VERIFY(!state->isLoading() && backend->countOf("POST", kRegister) == 1);
        QTest::mouseClick(find<QToolButton>(QStringLiteral("dayBookRefresh")), Qt::LeftButton);
        QTRY_VERIFY(!state->isLoading() && backend->countOf("POST", kRegister) == 2);
        // Refresh asks for page 1 whatever page is showing, so the page requested and the page
        // held now differ.
        QCOMPARE(lastBody()["page"], Json(1));
        // Stale means the last load failed while an earlier page is still held.
        QVERIFY(state->loadState()->isStale());
        QTest::mouseClick(find<QToolButton>(QStringLiteral("dayBookBannerClose")), Qt::LeftButton);
        QVERIFY(find(QStringLiteral("dayBookPager"))->isVisible());
        // The pager reads the page from the answer held, not from the last request. Had it taken
        // the failed request's page, it would read "Page 1 of 3".
        QCOMPARE(find<QLabel>(QStringLiteral("dayBookPagerText"))->text(), QStringLiteral("Page 2 of 3  (57 entries)"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("dayBookPrevious")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kRegister), 3);
        QCOMPARE(lastBody()["page"], Json(1));
    }

    // Of two crossing loads the later one's answer stays, whichever arrives first.
    void latestLoadWins()
    {
        DayBookState state(QStringLiteral("s-1"), clockAt(QStringLiteral("2025-03-15T10:00:00")));
        // The answer depends on the request's body and not on arrival order: 7 for sales, 9 for
        // all types. The count therefore tells which load the state kept.
        backend->onHandler("POST", kRegister, [](const RecordedRequest &r) {
            const bool sales = r.json().contains("voucher_types");
            return FakeResponse::json(200, registerPage(sales ? 7 : 9, 1, 1, false, false, 1, sales ? "SALES" : "PAYMENT"));
        });
        backend->hold("POST", kRegister);
        // Started without waiting, so that the second load begins while the first is still
        // unanswered.
        auto first = startTask(state.chooseType(QStringLiteral("SALES")));
        auto second = startTask(state.chooseType(QString()));
        QTRY_COMPARE(backend->heldCount("POST", kRegister), 2);
        // The later request is answered first, the order in which an old answer could overwrite a
        // newer one.
        QVERIFY(backend->release("POST", kRegister, FakeBackend::Which::Newest));
        QTRY_VERIFY(second->finished);
        QCOMPARE(state.count(), 9);
        QVERIFY(backend->release("POST", kRegister, FakeBackend::Which::Oldest));
        QTRY_VERIFY(first->finished);
        // The sales answer has now arrived too, and its 7 must not replace the 9.
        QCOMPARE(state.count(), 9);
        QVERIFY(!state.isLoading());
        // The list is checked as well as the count, since an old answer could otherwise replace
        // one and not the other.
        QCOMPARE(state.vouchers()[0]["voucher_type"], Json("PAYMENT"));
    }

    // An answer that arrives after the screen closed changes nothing.
    void lateAnswerAfterClose()
    {
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(57, 3, 1, true, false)));
        // Must come before the screen is pushed, as its first load starts without any further step
        // from the test.
        backend->hold("POST", kRegister);
        f.openWindow(QSize(1100, 800));
        f.showWindow();
        (void)f.navigator->push(new QWidget);   // the page the day book closes back to
        auto *screen = new DayBookScreen(QStringLiteral("s-1"), clockAt(QStringLiteral("2025-03-15T10:30:00")));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(backend->heldCount("POST", kRegister), 1);
        // Becomes null when the screen is destroyed. Waiting for that makes sure the answer is
        // released to a screen that no longer exists, not to one still closing.
        QPointer<DayBookScreen> guard(screen);
        f.navigator->pop();
        QTRY_VERIFY(!guard);
        // Created before the release so that the answer let go next is counted; waiting for it
        // keeps the test running past the moment when the late answer comes in.
        AnswersTaken late(kRegister);
        backend->releaseAll("POST", kRegister);
        QTRY_COMPARE(late.count(), 1);
    }

    // A card's texts and colours.
    void cards_data()
    {
        QTest::addColumn<Json>("voucher");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("grey");
        QTest::addColumn<QString>("gst");
        // 9 plus "9" gives 18.00; with the cess it would be 23.00. Card totals have no thousands
        // separator, so this is ₹1234.50 and not ₹1,234.50.
        QTest::newRow("sales, cess left out of GST")
            << J(R"({"voucher_type":"SALES","voucher_number":17,"date":"2024-04-05",
                     "totals":{"cgst":9,"sgst":"9","cess":5,"grand_total":"1234.5"}})")
            << "Sales" << "SA" << Tones::info().ink << "#17" << "05 Apr 2024" << "₹1234.50" << false << "GST: ₹18.00";
        // An unknown type is its own label, in the muted colour. A date that is not ISO is shown
        // as it came, and with no tax amounts the GST text is empty rather than ₹0.00.
        QTest::newRow("unknown type, zero total, date not ISO")
            << J(R"({"voucher_type":"CN","date":"05/04/2024","totals":{"grand_total":0}})")
            << "CN" << "CN" << Ink::muted() << "#-" << "05/04/2024" << "₹0.00" << true << "";
        // Missing parts turn into "-" or a zero total; none of the functions may fail on an absent
        // key.
        QTest::newRow("no type, no date, no totals") << J(R"({"voucher_number":"X"})") << "-" << "-" << Ink::muted() << "#X"
                                                     << "-" << "₹0.00" << true << "";
        // The letters are the first two of the label, "ST", not the initials "SJ". A time after
        // the date is ignored, and a negative total is not zero, so it is not grey.
        QTest::newRow("stock journal, negative total")
            << J(R"({"voucher_type":"STOCK_JRNL","date":"2024-04-05T10:00:00Z","totals":{"grand_total":"-250"}})")
            << "Stock Journal" << "ST" << Hue::of(Hue::cyan) << "#-" << "05 Apr 2024" << "₹-250.00" << false << "";
    }
    void cards()
    {
        QFETCH(Json, voucher);
        // A missing type becomes a null value, which the label and colour functions must accept.
        const Json type = voucher.value("voucher_type", Json());
        QTEST(DayBookState::typeLabel(type), "label");
        // The letters are taken from the label, not from the raw type code.
        QTEST(DayBookState::abbreviation(DayBookState::typeLabel(type)), "letters");
        QTEST(DayBookState::typeColour(type).color(), "colour");
        QTEST(DayBookState::numberText(voucher), "number");
        QTEST(DayBookState::formatDate(voucher.value("date", Json())), "date");
        QTEST(DayBookState::cardTotal(voucher), "total");
        QTEST(DayBookState::totalIsZero(voucher), "grey");
        QTEST(DayBookState::cardGst(voucher), "gst");
    }

    void summaryAmounts_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << 1234567.5 << "₹1,234,567.50";
        QTest::newRow("thousand") << 1000.0 << "₹1,000.00";
        // Rounds down to 999.99 and so stays below the first separator.
        QTest::newRow("hundreds") << 999.994 << "₹999.99";
        // The sign is not counted as a digit when grouping: -250 gets no separator, and the minus
        // stands after the currency sign.
        QTest::newRow("negative") << -250.0 << "₹-250.00";
        QTest::newRow("negative thousands") << -1234.5 << "₹-1,234.50";
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
        QTest::newRow("a tie rounds away from zero") << 0.125 << "₹0.13";
    }
    void summaryAmounts()
    {
        QFETCH(double, value);
        QTEST(DayBookState::summaryAmount(value), "text");
    }

    // The sheet: status, title, tax rows and the voucher's identifying rows.
    void sheet_data()
    {
        QTest::addColumn<Json>("voucher");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("tax");
        QTest::addColumn<QStringList>("info");
        // A missing amount or voucher id is shown as this long dash, while a missing date or
        // number is a plain hyphen; the rows below depend on the difference.
        const QString dash = QStringLiteral("\u2014");
        // Cancelled wins over posted in the status, though both flags still read Yes in the rows.
        // A tax that was not sent shows a dash, not ₹0.00, and the total is 9 + 9.
        QTest::newRow("cancelled and posted")
            << J(R"({"id":42,"voucher_type":"SALES","voucher_number":"S-9","date":"2024-04-05","is_cancelled":true,
                     "is_posted":true,"totals":{"taxable":100,"cgst":9,"sgst":9,"grand_total":118}})")
            << "CANCELLED" << "Sales  #S-9"
            << QStringList{"Taxable Amount=₹100.00", "CGST=₹9.00", "SGST=₹9.00", "IGST=" + dash, "Cess=" + dash,
                           "Total GST=₹18.00"}
            << QStringList{"Voucher ID=42", "Type=Sales", "Date=05 Apr 2024", "Posted=Yes", "Cancelled=Yes"};
        // The title uses the type's standard label, while the Type row takes the voucher's own
        // display text. With no tax amount at all, the "Total GST" row is left out.
        QTest::newRow("posted, no totals, its own type text")
            << J(R"({"id":"v-1","voucher_type":"SALES","voucher_type_display":"Tax Invoice","is_posted":true})")
            << "POSTED" << "Sales  #-"
            << QStringList{"Taxable Amount=" + dash, "CGST=" + dash, "SGST=" + dash, "IGST=" + dash, "Cess=" + dash}
            << QStringList{"Voucher ID=v-1", "Type=Tax Invoice", "Date=-", "Posted=Yes", "Cancelled=No"};
        // The sheet's total counts cess, so 5 alone gives ₹5.00, where a card would leave it out.
        // Only a true boolean sets a flag: the text "true" reads as unposted.
        QTest::newRow("cess only, no id, a flag sent as text")
            << J(R"({"voucher_type":"PAYMENT","voucher_number":3,"is_posted":"true","totals":{"cess":"5"}})")
            << "UNPOSTED" << "Payment  #3"
            << QStringList{"Taxable Amount=" + dash, "CGST=" + dash, "SGST=" + dash, "IGST=" + dash, "Cess=₹5.00",
                           "Total GST=₹5.00"}
            << QStringList{"Voucher ID=" + dash, "Type=Payment", "Date=-", "Posted=No", "Cancelled=No"};
        // A taxable amount alone is not a tax, so there is no "Total GST" row here either.
        QTest::newRow("negative taxable")
            << J(R"({"voucher_type":"CREDIT_NOTE","totals":{"taxable":-120}})") << "UNPOSTED" << "Credit Note  #-"
            << QStringList{"Taxable Amount=₹-120.00", "CGST=" + dash, "SGST=" + dash, "IGST=" + dash, "Cess=" + dash}
            << QStringList{"Voucher ID=" + dash, "Type=Credit Note", "Date=-", "Posted=No", "Cancelled=No"};
    }
    void sheet()
    {
        QFETCH(Json, voucher);
        QTEST(DayBookState::statusText(DayBookState::status(voucher)), "status");
        QTEST(DayBookState::sheetTitle(voucher), "title");
        // Turns each pair into "label=value", so that one comparison covers the labels, the
        // values, their order and the number of rows.
        const auto joined = [](const QList<QPair<QString, QString>> &rows) {
            QStringList list;
            for (const auto &[label, value] : rows)
                list << label + QLatin1Char('=') + value;
            return list;
        };
        QTEST(joined(DayBookState::taxRows(voucher)), "tax");
        QTEST(joined(DayBookState::infoRows(voucher)), "info");
    }

    // A card opens its sheet by mouse and by keyboard; the sheet shows the record it was given.
    void cardOpensTheSheet()
    {
        // Only the second voucher gets a party and a narration, so the two sheets opened below
        // must differ.
        Json answer = registerPage(2, 1, 1, false, false, 2);
        answer["vouchers"][1]["party"] = J(R"({"name":"Sharma Traders","id":"p-7"})");
        answer["vouchers"][1]["narration"] = "Paid in full";
        backend->on("POST", kRegister, FakeResponse::json(200, answer));
        DayBookScreen *screen = openScreen();
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        QListView *list = screen->voucherList();
        // What a screen reader is given for the card: the parts in reading order, with GST as 9 +
        // 9.
        QCOMPARE(list->model()->index(1, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Sales #N-1, 05 Mar 2025, Sharma Traders, Paid in full, ₹118.00, GST: ₹18.00"));
        // visualRect is in the viewport's coordinates, so the click goes to the viewport and not
        // to the list widget.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
        QTRY_COMPARE(f.host->modalCount(), 1);
        QCOMPARE(find<QLabel>(QStringLiteral("voucherSheetTitle"))->text(), QStringLiteral("Sales  #N-1"));
        QCOMPARE(find<QLabel>(QStringLiteral("voucherParty"))->text(), QStringLiteral("Sharma Traders"));
        QCOMPARE(find<QLabel>(QStringLiteral("voucherPartyId"))->text(), QStringLiteral("p-7"));
        // The voucher has no is_posted flag, and a missing flag counts as not posted.
        QCOMPARE(find<QLabel>(QStringLiteral("voucherStatus"))->text(), QStringLiteral("UNPOSTED"));
        QCOMPARE(find<QLabel>(QStringLiteral("voucherGrandTotalValue"))->text(), QStringLiteral("₹118.00"));
        QTest::mouseClick(find<QToolButton>(QStringLiteral("voucherSheetClose")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);

        // The key goes to the list's current card, so focus and current index are both set before
        // Return.
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(f.host->modalCount(), 1);
        // Looks only inside the top sheet, so no widget remaining from the first sheet can answer
        // for the second.
        QWidget *sheet = f.host->topModalContent();
        QCOMPARE(sheet->findChild<QLabel *>(QStringLiteral("voucherSheetTitle"))->text(), QStringLiteral("Sales  #N-0"));
        // Without a party the label is not created at all, rather than left empty.
        QVERIFY(!sheet->findChild<QLabel *>(QStringLiteral("voucherParty")));
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // One press opens one sheet: a double-click on a card (its click and its activation each ask for
    // the sheet), or a click and Return on it, show one sheet over the day book.
    void onePressOpensOneSheet()
    {
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(2, 1, 1, false, false, 2)));
        DayBookScreen *screen = openScreen();
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        QListView *list = screen->voucherList();
        // Through the window, as a person's double-click arrives.
        const QPoint card = list->viewport()->mapTo(f.window, list->visualRect(list->model()->index(1, 0)).center());
        // Sent to the native window, so Qt itself finds the widget under the point and delivers
        // the press, release and double-click as it would for a real mouse.
        QTest::mouseDClick(f.window->windowHandle(), Qt::LeftButton, {}, card);
        QTRY_COMPARE(f.host->modalCount(), 1);
        // The first sheet already satisfies the wait above; this pause gives a second one, opened
        // a moment later, time to appear.
        QTest::qWait(50);
        QCOMPARE(f.host->modalCount(), 1);
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 0);

        list->setFocus();
        list->setCurrentIndex(list->model()->index(1, 0));
        // Both signals are sent with no return to the event loop between them, the tightest case:
        // the second request arrives before the first sheet has had any events.
        Q_EMIT list->clicked(list->currentIndex());
        Q_EMIT list->activated(list->currentIndex());
        QTRY_COMPARE(f.host->modalCount(), 1);
        QTest::qWait(50);
        QCOMPARE(f.host->modalCount(), 1);
        f.host->closeTop();
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // The custom row shows with "Custom Range"; its chips show the dates of the period before.
    void customRowOnTheScreen()
    {
        backend->on("POST", kRegister, FakeResponse::json(200, registerPage(0, 1, 1, false, false, 0)));
        DayBookScreen *screen = openScreen();
        QTRY_VERIFY(!screen->state()->isLoading() && backend->countOf("POST", kRegister) == 1);
        QVERIFY(!find(QStringLiteral("dayBookApply"))->isVisible());
        auto *periods = find<QComboBox>(QStringLiteral("dayBookPeriod"));
        QCOMPARE(periods->currentText(), QStringLiteral("This Month"));
        // Setting the index in code does not emit activated, which QComboBox keeps for a user's
        // choice, so the next line sends it by hand.
        periods->setCurrentIndex(periods->findData(QStringLiteral("custom")));
        Q_EMIT periods->activated(periods->currentIndex());
        QTRY_VERIFY(find(QStringLiteral("dayBookApply"))->isVisible());
        // The chips show day/month/year, while the request sends the same dates as year-month-day.
        QCOMPARE(find<QPushButton>(QStringLiteral("dayBookStart"))->text(), QStringLiteral("Start Date  01/03/2025"));
        QCOMPARE(find<QPushButton>(QStringLiteral("dayBookEnd"))->text(), QStringLiteral("End Date  15/03/2025"));
        // Still only the first load: showing the custom row sent nothing.
        QCOMPARE(backend->countOf("POST", kRegister), 1);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("dayBookApply")), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kRegister), 2);
        // Lets the load finish before cleanup closes the window.
        QTRY_VERIFY(!screen->state()->isLoading());
    }
};

// The class uses Q_OBJECT inside a .cpp, so the output of moc has to be included at the end, after
// the class is complete; without it the slots and the meta-object are undefined.
DORMEK_TEST_MAIN(TestDayBook)
} // namespace test_day_book

#include "test_day_book.moc"
