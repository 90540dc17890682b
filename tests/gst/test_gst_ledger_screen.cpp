/*
 * Runs the GST ledger screen against a local fake back-end and checks what it shows and what it
 * asks for. A test first says how the back-end answers on the one path the screen posts to, then
 * open() stores a token, shows the window and pushes the screen with a fixed date. Answers arrive
 * through the event loop, so the tests retry their checks until the screen has caught up.
 * shownPanel() sums up a tab's state as a short text, and held requests freeze the screen while it
 * is loading.
 */
#include "core/api_service.h"
#include "core/json.h"
#include "core/page_loader.h"
#include "gst/gst_api.h"
#include "gst/gst_ledger_line_model.h"
#include "gst/gst_ledger_screen.h"
#include "app/screen_catalog.h"
#include "support/test_main.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/state_panel.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_metatypes.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_gst_ledger_screen {

namespace {
// The three tabs post to this same path. The body tells them apart: "list" for the ledger,
// "summary" for the summary, neither for the parties report.
const QString kPath = GstLedgerService::kPath;
// Unwrapped without a check, so it is meant for literals known to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

Json line(int n)
{
    return Json{{"date", "2025-03-10"},
                {"voucher_number", "INV-" + std::to_string(n)},
                {"voucher_type", n % 2 ? "PURCHASE" : "SALES"},
                {"party_name", "Party " + std::to_string(n)},
                {"taxable_value", "100.00"},
                {"cgst_amount", "9.00"},
                {"sgst_amount", "9.00"}};
}

// `total` lines in pages of 50, with totals of the whole period.
FakeResponse ledgerPage(const RecordedRequest &request, int total)
{
    // Pages count from 1, and a request without a page gets the first. With 120 lines, page 3
    // covers n from 100 to 119, which are INV-101 to INV-120, and total_pages is (120 + 49) / 50 =
    // 3. A page past the end gets an empty list.
    const Json body = request.json();
    const int page = body.value("page", 1);
    Json lines = Json::array();
    for (int n = (page - 1) * 50; n < std::min(total, page * 50); ++n)
        lines.push_back(line(n + 1));
    return FakeResponse::envelope(200, Json{{"count", total},
                                            {"page", page},
                                            {"total_pages", (total + 49) / 50},
                                            {"totals", {{"total_taxable", "12000.00"}, {"total_gst", "2160.00"}}},
                                            {"ledger", lines}});
}

// Passed to the screen as its clock, so that default periods and "last month" do not depend on the
// day the tests run.
QDateTime march28() { return QDateTime(QDate(2025, 3, 28), QTime(9, 0)); }
} // namespace

class TestGstLedgerScreen : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Held as a member, unlike a base class, so its window, host and navigator are reached through
    // f.
    ScreenFixture f;
    // The navigator takes the screen when it is pushed, so this pointer only watches it and turns
    // null when the screen is destroyed.
    QPointer<GstLedgerScreen> screen;

    // Set the back-end's answers before calling this, since the screen sends its first ledger
    // request on opening.
    void open(QSize size)
    {
        // Awaited to its end before the screen exists, so the first request already carries the
        // token.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new GstLedgerScreen(QStringLiteral("store-1"), march28);
        (void)f.navigator->push(screen);
    }

    // Looks only at ledger requests, in the order they arrived. A request without a page number
    // appears as -1 instead of passing for page 1.
    QList<int> pagesAsked() const
    {
        QList<int> pages;
        for (const RecordedRequest &r : backend->requestsTo("POST", kPath))
            if (r.json().contains("list"))
                pages << r.json().value("page", -1);
        return pages;
    }

    // The panels are numbered like the tabs: 0 ledger, 1 summary, 2 parties.
    StatePanel *place(int tab) const
    {
        return screen->findChild<StatePanel *>(QStringLiteral("tabPlace%1").arg(tab));
    }
    // Returns text instead of the enum so that a failed comparison prints the message the user
    // would have seen.
    QString shownPanel(int tab) const
    {
        StatePanel *panel = place(tab);
        switch (panel->showing()) {
        case StatePanel::Showing::Failure:
            // The label is looked up inside the error panel, so that the text comes from this
            // tab's own failure.
            return QStringLiteral("error: ")
                   + panel->findChild<QWidget *>(QStringLiteral("errorPanel"))
                         ->findChild<QLabel *>(QStringLiteral("errorText"))
                         ->text();
        case StatePanel::Showing::Empty:
            return QStringLiteral("empty: ") + panel->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text();
        case StatePanel::Showing::Loading:
            return QStringLiteral("spinner");
        case StatePanel::Showing::Content:
            break;
        }
        return QStringLiteral("content");
    }

private Q_SLOTS:
    // One back-end serves the whole class. If it cannot start, the QVERIFY fails here and Qt Test
    // does not go on to the test functions.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // The back-end and the screen registry are shared between tests, so answers and requests of
    // the previous test are cleared before the real screens are registered.
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
    }
    // Some tests open no window, hence the check on the host. Overlays are closed while the window
    // still exists, one at a time from the top, because a test that fails midway may leave them
    // open.
    void cleanup()
    {
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // The menu's name opens the real screen, with the bearer token on its first request.
    void menuNameOpensTheLedger()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return ledgerPage(r, 3); });
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        // Built through the registry by name, as the menu does it, without a navigator to take it
        // over. The test therefore owns the widget and deletes it at the end.
        QWidget *opened = ScreenRegistry::instance().build(QLatin1String(ScreenNames::GstLedger),
                                                            ScreenArgs{.storeId = QStringLiteral("store-1")});
        QVERIFY(qobject_cast<GstLedgerScreen *>(opened));
        // Waits for the request to arrive, since building the screen only starts it.
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 1);
        QCOMPARE(backend->requestsTo("POST", kPath).first().header("Authorization"), QByteArray("Bearer access-1"));
        delete opened;
    }

    // 120 lines come in three pages as the list is scrolled to its end; a failed page is asked again.
    void linesPageByScrolling()
    {
        // Shared between the copies of the handler so that the failure happens once: page 2 is
        // refused, then the value becomes -1, which matches no page, and the next request for page
        // 2 succeeds.
        auto failPage = std::make_shared<int>(2);
        backend->onHandler("POST", kPath, [failPage](const RecordedRequest &r) {
            if (r.json().value("page", 1) == *failPage) {
                *failPage = -1;
                return FakeResponse::envelope(500, nullptr, QStringLiteral("Try again"));
            }
            return ledgerPage(r, 120);
        });
        open(QSize(1280, 800));
        GstLedgerLineModel *lines = screen->state()->lines();
        QTRY_COMPARE(lines->rowCount(), 50);
        QCOMPARE(shownPanel(0), QStringLiteral("content"));
        auto *showing = screen->findChild<QLabel *>(QStringLiteral("ledgerShowing"));
        QCOMPARE(showing->text(), QStringLiteral("Showing 50 of 120 entries"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("totalTaxableValue"))->text(), QStringLiteral("₹12000.00"));
        // The rows scroll with the page: only the header stays put.
        QScrollBar *bar = screen->findChild<QScrollArea *>(QStringLiteral("gstScroll"))->verticalScrollBar();
        // The page must have been laid out with its rows before the bar has a range; moving a bar
        // whose maximum is 0 would do nothing.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(screen->state()->ledgerLoader()->error());
        QTRY_COMPARE(showing->text(), QStringLiteral("Failed to fetch GST ledger: Try again"));
        // A failed further page must leave the lines already loaded in place.
        QCOMPARE(lines->rowCount(), 50);
        for (int held : {100, 120}) {
            // A scroll bar reports only changes of its value. It already stands at the end, so it
            // is moved one step back first, and the return to the end then triggers the next load.
            bar->setValue(bar->maximum() - 1);
            bar->setValue(bar->maximum());
            QTRY_COMPARE(lines->rowCount(), held);
            // The list does not scroll by itself but grows to hold its rows, so its height is the
            // row count times the row height plus the frame above and below. Waiting for it also
            // makes sure the bar's maximum is up to date before the next round.
            QTRY_COMPARE(screen->ledgerList()->height(), held * GstLedgerLineDelegate::kRowHeight +
                                                             2 * screen->ledgerList()->frameWidth());
        }
        // Page 2 appears twice, once refused and once answered, and no page was asked for more
        // often than the scrolling called for.
        QCOMPARE(pagesAsked(), (QList<int>{1, 2, 2, 3}));
        // With 120 of 120 lines loaded there is nothing more to announce, so the label goes away.
        QVERIFY(showing->isHidden());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("totalGstValue"))->text(), QStringLiteral("₹2160.00"));
        // The first page's request covers the four weeks up to today.
        const Json first = backend->requestsTo("POST", kPath).first().json();
        // Both ends count: from 1 to 28 March is 28 days.
        QCOMPARE(first["start_date"], Json("2025-03-01"));
        QCOMPARE(first["end_date"], Json("2025-03-28"));
    }

    // Wider than 900 a table, else cards; the period card in one row from 600 wide.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        QTest::newRow("900: cards") << 900 << false;
        QTest::newRow("901: table") << 901 << true;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return ledgerPage(r, 3); });
        open(QSize(width, 800));
        QTRY_COMPARE(screen->state()->lines()->rowCount(), 3);
        // Makes sure the window really took the requested width. The two rows differ by a single
        // pixel, so a window forced wider would test the wrong side of the limit.
        QCOMPARE(screen->width(), width);
        QCOMPARE(screen->isWide(), table);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("ledgerTableHeader"))->isVisible(), table);
        const QRect row = screen->ledgerList()->visualRect(screen->state()->lines()->index(0));
        // Measures the laid out row, which shows that the delegate switched together with the
        // header. A card's height includes the gap to the next one.
        QCOMPARE(row.height(), table ? GstLedgerLineDelegate::kRowHeight
                                     : GstLedgerLineDelegate::kCardHeight + GstLedgerLineDelegate::kCardGap);
        // The rows are painted by a delegate and are not widgets, so the accessible text is the
        // way to read a line's content from outside.
        QVERIFY(screen->state()->lines()->index(0).data(Qt::AccessibleTextRole).toString().contains(QStringLiteral("INV-1")));
    }

    void periodCardRows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("oneRow");
        QTest::newRow("599: folds") << 599 << false;
        QTest::newRow("600: one row") << 600 << true;
    }
    void periodCardRows()
    {
        QFETCH(int, width);
        QFETCH(bool, oneRow);
        // The card is tested alone, without the screen or back-end, so its width can be set
        // exactly to either side of the limit.
        GstPeriodCard card;
        card.setPeriod({QDate(2025, 3, 1), QDate(2025, 3, 28)});
        card.resize(width, 200);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(card.inOneRow(), oneRow);
        auto *start = card.findChild<QPushButton *>(QStringLiteral("startDateBox"));
        // When folded, the date boxes exist and already carry their text but stay hidden; the
        // summary line stands in for them until the toggle is clicked.
        QCOMPARE(start->isVisible(), oneRow);
        QCOMPARE(start->text(), QStringLiteral("Start Date\n01/03/2025"));
        if (!oneRow) {
            QCOMPARE(card.findChild<QLabel *>(QStringLiteral("periodSummary"))->text(),
                     QStringLiteral("01 Mar 2025 - 28 Mar 2025"));
            QTest::mouseClick(card.findChild<QPushButton *>(QStringLiteral("periodToggle")), Qt::LeftButton);
            QVERIFY(card.isExpanded());
            QVERIFY(start->isVisible());
        }
    }

    // What each tab shows: the error with Retry, the empty text, and the content once it came.
    void panels()
    {
        // The answers are handed out in order of arrival, so the tabs must be visited in this
        // order and each must ask just once: ledger, then summary, then parties.
        backend->onSequence("POST", kPath,
                            {FakeResponse::envelope(200, J(R"({"count":0,"ledger":[]})")),
                             FakeResponse::envelope(400, nullptr, QStringLiteral("Store not found")),
                             FakeResponse::envelope(200, J(R"({"party_count":0,"parties":[]})"))});
        open(QSize(1280, 800));
        QTRY_COMPARE(shownPanel(0), QStringLiteral("empty: No Entries Found"));
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("summaryTab")), Qt::LeftButton);
        QTRY_COMPARE(shownPanel(1), QStringLiteral("error: Failed to fetch GST summary: Store not found"));
        // The summary has no rows to search, so the field must be hidden there.
        QVERIFY(!screen->findChild<QLineEdit *>(QStringLiteral("gstSearchField"))->isVisible());
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("partiesTab")), Qt::LeftButton);
        // A report with no parties still counts as content, unlike an empty ledger: its totals are
        // shown, and fields absent from the answer read as 0 and ₹0.00.
        QTRY_COMPARE(shownPanel(2), QStringLiteral("content"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("totalPartiesValue"))->text(), QStringLiteral("0"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("totalPartyTaxableValue"))->text(), QStringLiteral("₹0.00"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("partyTypeChip"))->isVisible());
    }

    // A tab whose load failed says so with Retry in its place; Retry loads that tab again.
    void failedTabOffersRetry_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("failure");
        QTest::newRow("ledger") << 0 << "error: Failed to fetch GST ledger: Period closed";
        QTest::newRow("summary") << 1 << "error: Failed to fetch GST summary: Period closed";
        QTest::newRow("parties") << 2 << "error: Failed to fetch party wise report: Period closed";
    }
    void failedTabOffersRetry()
    {
        QFETCH(int, tab);
        QFETCH(QString, failure);
        auto failNext = std::make_shared<bool>(true);
        backend->onHandler("POST", kPath, [tab, failNext](const RecordedRequest &r) {
            const Json body = r.json();
            // Works out which tab is asking from the request body, using the same numbers as the
            // tab column.
            const int asked = body.contains("list") ? 0 : body.contains("summary") ? 1 : 2;
            // The exchange runs only when the tab matches, so requests from other tabs do not use
            // up the failure. For the parties row, the ledger request sent on opening is answered
            // normally, the parties request is refused, and the one sent by Retry succeeds.
            if (asked == tab && std::exchange(*failNext, false))
                return FakeResponse::envelope(500, nullptr, QStringLiteral("Period closed"));
            if (asked == 0)
                return ledgerPage(r, 3);
            return FakeResponse::envelope(200, asked == 1 ? Json{{"input_gst", {{"total", "10.00"}}}}
                                                          : Json{{"parties", Json::array()}});
        });
        open(QSize(1280, 800));
        // The ledger is the tab shown on opening and has already begun to load.
        if (tab != 0)
            screen->state()->selectTab(GstLedgerState::Tab(tab));
        QTRY_COMPARE(shownPanel(tab), failure);
        // Searched within the tab's own panel, because the other tabs have an error panel and a
        // Retry button with the same names.
        auto *retry = place(tab)->findChild<QWidget *>(QStringLiteral("errorPanel"))
                          ->findChild<QPushButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry && retry->isVisible());
        clickWhenPlaced(retry);
        QTRY_COMPARE(shownPanel(tab), QStringLiteral("content"));
    }

    // Once a tab has shown a long list, scrolled to its end, what takes its place (a failure's Retry, the
    // spinner, "No Entries Found") or another tab's failure stands inside the page's viewport.
    void stateStandsWhereTheOwnerLooks_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("part");
        QTest::newRow("ledger, failure") << 0 << "refuse" << "retryButton";
        QTest::newRow("ledger, loading again after a failure") << 0 << "refuse, then hold" << "loadingSpinner";
        QTest::newRow("ledger, nothing found") << 0 << "empty" << "emptyTitle";
        QTest::newRow("summary, failure") << 1 << "refuse" << "retryButton";
        QTest::newRow("summary, loading") << 1 << "hold" << "loadingSpinner";
    }
    void stateStandsWhereTheOwnerLooks()
    {
        QFETCH(int, tab);
        QFETCH(QString, answer);
        QFETCH(QString, part);
        // Starts empty, which matches neither special case in the handler, so the long list loads
        // normally first.
        auto mode = std::make_shared<QString>();
        backend->onHandler("POST", kPath, [mode](const RecordedRequest &r) {
            if (*mode == QStringLiteral("refuse"))
                return FakeResponse::envelope(500, nullptr, QStringLiteral("Period closed"));
            if (*mode == QStringLiteral("empty"))
                return FakeResponse::envelope(200, J(R"({"count":0,"ledger":[]})"));
            return r.json().contains("list") ? ledgerPage(r, 150) : FakeResponse::envelope(200, Json::object());
        });
        open(QSize(1366, 768));
        QTRY_COMPARE(shownPanel(0), QStringLiteral("content"));
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("gstScroll"));
        QScrollBar *bar = scroll->verticalScrollBar();
        // The first page must have finished before more are asked for by hand. The 150 lines make
        // three pages, so the loop below loads two.
        QTRY_VERIFY(!screen->state()->ledgerLoader()->isLoading());
        while (screen->state()->ledgerLoader()->hasNext())
            QVERIFY(awaitTask(screen->state()->ledgerLoader()->loadMore()).ok());
        QCOMPARE(screen->state()->lines()->rowCount(), 150);
        // Makes the starting point meaningful: the page is scrolled thousands of pixels down, so a
        // state drawn at the top or in the middle of the old list's space would be out of sight.
        QTRY_VERIFY(bar->maximum() > 3000);
        bar->setValue(bar->maximum());

        *mode = answer.section(QLatin1Char(','), 0, 0);
        // Requests have to be held before the click that sends one, otherwise the answer could
        // arrive before the spinner is looked for. "hold" itself is no special case in the
        // handler, so the request gets a normal answer once released.
        if (answer == QStringLiteral("hold"))
            backend->hold("POST", kPath);
        if (tab == 0)
            QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("lastMonthButton")), Qt::LeftButton);
        else
            QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("summaryTab")), Qt::LeftButton);
        // The first word alone was used as the mode, so the failure appears first. Only then are
        // requests held, which leaves the one sent by Retry loading.
        if (answer.endsWith(QStringLiteral("then hold"))) {
            QPushButton *retry = nullptr;
            QTRY_VERIFY((retry = visibleChild<QPushButton>(place(tab), QStringLiteral("retryButton"))));
            backend->hold("POST", kPath);
            clickWhenPlaced(retry);
        }
        QWidget *shown = nullptr;
        QTRY_VERIFY((shown = visibleChild<QWidget>(place(tab), part)));
        // Worked out afresh at each call, because layout and scrolling may still be moving the
        // widget while the check is retried.
        const auto at = [&] { return QRect(shown->mapTo(scroll->viewport(), QPoint(0, 0)), shown->size()); };
        QTRY_VERIFY2(scroll->viewport()->rect().contains(at()),
                     qPrintable(QStringLiteral("%1 at %2 in a viewport %3 high")
                                    .arg(part)
                                    .arg(at().y())
                                    .arg(scroll->viewport()->height())));
        // The page is no taller than what it shows: no blank scroll where the list was.
        QTRY_VERIFY2(bar->maximum() < 600, qPrintable(QString::number(bar->maximum())));
        // Whatever state is shown, the panel takes this fixed height and not the height of the
        // list it replaced.
        QCOMPARE(place(tab)->height(), GstLedgerScreen::kPanelHeight);
        // Lets held requests finish within this test, so none is left waiting when the window
        // closes.
        backend->releaseAll("POST", kPath);
    }

    // A new period that fails to load shows the failure, never the lines of the period before.
    void failedNewPeriodHidesTheOldLines()
    {
        // Read by the handler at each request, so setting it to true later changes the next answer
        // without installing a new handler.
        auto fail = std::make_shared<bool>(false);
        backend->onHandler("POST", kPath, [fail](const RecordedRequest &r) {
            return *fail ? FakeResponse::envelope(500, nullptr, QStringLiteral("Period closed")) : ledgerPage(r, 3);
        });
        open(QSize(1280, 800));
        QTRY_COMPARE(shownPanel(0), QStringLiteral("content"));
        QVERIFY(screen->ledgerList()->isVisible());
        *fail = true;
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("lastMonthButton")), Qt::LeftButton);
        QTRY_COMPARE(shownPanel(0), QStringLiteral("error: Failed to fetch GST ledger: Period closed"));
        // The error text alone would not prove this: the old list could still be visible next to
        // it.
        QVERIFY(!screen->ledgerList()->isVisible());
    }

    // After a period that had no entries, a new period shows the spinner while it loads, not the
    // old "No Entries Found".
    void reloadAfterAnEmptyPeriodShowsLoading()
    {
        backend->on("POST", kPath, FakeResponse::envelope(200, J(R"({"count":0,"ledger":[]})")));
        open(QSize(1280, 800));
        QTRY_COMPARE(shownPanel(0), QStringLiteral("empty: No Entries Found"));
        // Held before the click, so that the screen stays in its loading state until the release
        // below.
        backend->hold("POST", kPath);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("lastMonthButton")), Qt::LeftButton);
        // Once the request is known to have arrived and to be unanswered, the screen cannot move
        // on by itself, so the spinner can be checked without retrying.
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        QCOMPARE(shownPanel(0), QStringLiteral("spinner"));
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Newest));
        QTRY_COMPARE(shownPanel(0), QStringLiteral("empty: No Entries Found"));
    }

    // Names, GSTINs, HSN codes and refusals from the back-end show as the characters they hold.
    void backEndTextIsPlain_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("width");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        const FakeResponse parties = FakeResponse::envelope(
            200, J(R"({"party_count":1,"parties":[{"party_name":"<b>x</b>&amp;","gstin":"<u>GST</u>"}]})"));
        QTest::newRow("party name, table") << 2 << 1280 << parties << "<b>x</b>&amp;";
        QTest::newRow("GSTIN, table") << 2 << 1280 << parties << "<u>GST</u>";
        QTest::newRow("party name, card") << 2 << 700 << parties << "<b>x</b>&amp;";
        QTest::newRow("HSN code") << 1 << 1280
                                  << FakeResponse::envelope(200, J(R"({"hsn_summary":[{"hsn_code":"<b>x</b>&amp;"}]})"))
                                  << "<b>x</b>&amp;";
        QTest::newRow("refusal") << 1 << 1280 << FakeResponse::envelope(400, nullptr, QStringLiteral("<h1>No</h1>"))
                                 << "Failed to fetch GST summary: <h1>No</h1>";
    }
    void backEndTextIsPlain()
    {
        QFETCH(int, tab);
        QFETCH(int, width);
        // A custom type can be a data column only if it is known to Qt's meta-type system.
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        backend->onHandler("POST", kPath, [answer](const RecordedRequest &r) {
            // The ledger loads on opening whatever tab is under test, so it gets an ordinary page
            // and only the other tabs get the row's answer.
            return r.json().contains("list") ? ledgerPage(r, 1) : answer;
        });
        open(QSize(width, 800));
        screen->state()->selectTab(GstLedgerState::Tab(tab));
        QLabel *shown = nullptr;
        // The lambda is called on the spot and run again at each retry, since the labels are
        // created only when the answer arrives. Hidden labels with the same text are passed over.
        QTRY_VERIFY([&] {
            for (QLabel *label : screen->findChildren<QLabel *>())
                if (label->text() == text && label->isVisible())
                    shown = label;
            return shown != nullptr;
        }());
        // text() returns the same characters whatever the format, so finding the label proves
        // nothing about how it is drawn; the format has to be checked too.
        QCOMPARE(shown->textFormat(), Qt::PlainText);
    }

    // The limit is zero itself: 0.00 is still green, one hundredth below it is not, and text that
    // is not a number is treated as 0.
    void netColour_data()
    {
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("green");
        QTest::newRow("0.00") << "0.00" << true;
        QTest::newRow("-0.01") << "-0.01" << false;
        QTest::newRow("N/A counts as 0") << "N/A" << true;
    }
    void netColour()
    {
        QFETCH(QString, total);
        QFETCH(bool, green);
        backend->onHandler("POST", kPath, [total](const RecordedRequest &r) {
            if (r.json().contains("summary"))
                return FakeResponse::envelope(200, Json{{"input_gst", {{"cgst", "1,234.50"}}},
                                                        {"net_liability", {{"total", toStd(total)}}}});
            return ledgerPage(r, 1);
        });
        open(QSize(1000, 800));
        screen->state()->selectTab(GstLedgerState::Tab::Summary);
        QTRY_COMPARE(shownPanel(1), QStringLiteral("content"));
        auto *net = screen->findChild<QWidget *>(QStringLiteral("netLiabilitySection"));
        QVERIFY(net);
        // The colour is read from a property, so the test need not examine painted pixels.
        QCOMPARE(net->property("netColour").value<QColor>(),
                 green ? Tones::positive().dark : Tones::negative().ink);
        // The answer has no HSN entries, so their card must be left out and not shown empty.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("hsnSummaryCard")));
        // The amount comes with a thousands comma and must appear exactly as sent, with only the
        // rupee sign added. The accessible name holds label and value together, so one match
        // covers both.
        bool unchanged = false;
        for (QWidget *cell : screen->findChild<QWidget *>(QStringLiteral("inputGstSection"))->findChildren<QWidget *>())
            unchanged = unchanged || cell->accessibleName() == QStringLiteral("CGST ₹1,234.50");
        QVERIFY(unchanged);
    }

    // Typing in the search field and choosing a chip reach the request.
    void searchAndChips()
    {
        backend->onHandler("POST", kPath, [](const RecordedRequest &r) { return ledgerPage(r, 3); });
        open(QSize(1280, 800));
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 1);
        // Shortened so that the test need not wait for the normal pause after typing.
        screen->state()->setSearchDelay(std::chrono::milliseconds(20));
        auto *voucher = screen->findChild<QComboBox *>(QStringLiteral("voucherTypeChip"));
        voucher->setCurrentIndex(1);
        // Setting the index in code does not emit activated, which Qt reserves for a choice by the
        // user, so the signal is sent by hand.
        Q_EMIT voucher->activated(1);
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 2);
        QCOMPARE(backend->requestsTo("POST", kPath).last().json()["voucher_type"], Json("PURCHASE"));
        QTest::keyClicks(screen->findChild<QLineEdit *>(QStringLiteral("gstSearchField")), QStringLiteral("8471"));
        // Four keystrokes lead to the third request, which already carries the whole text. The
        // digits go out as an HSN code.
        QTRY_COMPARE(backend->requestsTo("POST", kPath).size(), 3);
        QCOMPARE(backend->requestsTo("POST", kPath).last().json()["hsn_code"], Json("8471"));
    }
};

// The test class has Q_OBJECT in a .cpp file, so the moc file included at the end is needed to
// supply its meta-object.
DORMEK_TEST_MAIN(TestGstLedgerScreen)
} // namespace test_gst_ledger_screen

#include "test_gst_ledger_screen.moc"
