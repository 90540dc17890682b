/*
 * Drives the accounting screens in a shown window against one fake backend and checks label text,
 * the page on top of the navigator and the exact JSON posted; only workingYear tests a state
 * object without a window. A test stubs the replies it depends on, pushes a page, clicks buttons
 * found by object name, then polls, because replies and page changes arrive through the event
 * loop. The fixture's window, host and navigator, the backend and the screen registry are shared
 * between tests, so init resets them and cleanup closes what a test left open. Year rows go in as
 * JSON, and a numeric id 7 must come out as the string "7" in the requests.
 */
#include "app/screen_catalog.h"
#include "books/accounting_home_state.h"
#include "books/accounting_pro_screen.h"
#include "books/accounts_screen.h"
#include "books/financial_year_detail_screen.h"
#include "books/opening_balances_screen.h"
#include "core/financial_year.h"
#include "statements/tax_compliance_detail_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/app_bar.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>


// The accounting home, its year picker and the two year hubs: what they count, which year they
// hand on, and the screens they open by name.

namespace test_accounting_pro {

namespace {
// Stubs, counts, holds and releases are all keyed by this path, so they must share one spelling.
const QString kRows = QStringLiteral("/financial-years/");

// The parse result is unwrapped with no check, so the text passed in has to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Three ways of writing an active year, of which only the JSON boolean counts: y3 has the string
// "true", y2 the number 1, and the third row a real true. The rows also differ in id type, dates
// and lock, and several tests rely on their order and on there being exactly three.
Json threeRows()
{
    return J(R"([{"id":"y3","label":"FY 2026-27","is_active":"true","start_date":"2026-04-01","end_date":"2027-03-31"},
                {"id":"y2","label":"FY 2025-26","is_active":1,"is_locked":true},
                {"id":7,"label":"FY 2024-25","is_active":true,"start_date":"2024-04-01","end_date":"2025-03-31"}])");
}
} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data. The helpers above the slots section are therefore not run.
class TestAccountingPro : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase and used by all later tests; init clears its state but keeps the
    // object.
    FakeBackend *backend = nullptr;

    // Searches the whole window at any depth and gives null when no child has that name and type.
    // Tests use the null to prove that a widget was not built, so check a result before use where
    // absence is possible. The window must be open first.
    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        return f.window->findChild<T *>(name);
    }
    // The window is opened and shown before the push, since the navigator is reached through the
    // fixture and visibility checks need a shown window. Passing an empty array makes the home
    // post for the years itself, so stub that reply before calling this; with rows it sends
    // nothing until refreshed.
    AccountingProScreen *openHome(const Json &rows)
    {
        f.openWindow(QSize(1100, 800));
        f.showWindow();
        auto *home = new AccountingProScreen(QStringLiteral("s-1"), rows);
        (void)f.navigator->push(home);
        return home;
    }
    // Null when the current page is of any other type, so !top() states that no placeholder was
    // opened.
    PlaceholderScreen *top() const { return qobject_cast<PlaceholderScreen *>(f.navigator->currentPage()); }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // The reset has to come before the registration: in the other order the registry would be
        // left empty and screens opened by name would not be found.
        resetForNextTest(*backend);   // also empties the screen registry
        registerAppScreens(ScreenRegistry::instance());
    }
    void cleanup()
    {
        // Runs after a failed test too, so a dialog or sheet may still be open; these are closed
        // before the window goes. The check on the host comes first because workingYear opens no
        // window.
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    void workingYear_data()
    {
        QTest::addColumn<Json>("rows");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("active");
        // The string "true" and the number 1 are passed over, so the count is 1 and the third row
        // wins although it is last. Its id 7 is read as "7".
        QTest::newRow("the first active: the third row, a numeric id") << threeRows() << "7" << 1;
        // A missing is_active counts as not active, just like false. With a count of 0 the choice
        // falls back to the first row, "a".
        QTest::newRow("none active: the first") << J(R"([{"id":"a","is_active":false},{"id":"b"}])") << "a" << 0;
        QTest::newRow("no rows") << Json::array() << "" << 0;
    }
    void workingYear()
    {
        QFETCH(Json, rows);
        AccountingHomeState state(QStringLiteral("s-1"), rows);
        // QTEST compares with the data column of the given name, so these names must match those
        // in workingYear_data.
        QTEST(FinancialYearRow::id(state.workingYear()), "id");
        QTEST(state.activeCount(), "active");
    }

    // The chips never change their words with the count; the master screens open on the working year.
    void homeCountsAndOpensOnTheWorkingYear()
    {
        openHome(threeRows());
        QCOMPARE(find<QLabel>(QStringLiteral("periodsChip"))->text(), QStringLiteral("3 FY Periods"));
        QCOMPARE(find<QLabel>(QStringLiteral("activeChip"))->text(), QStringLiteral("1 Active"));
        QCOMPARE(find<QLabel>(QStringLiteral("reportsCount"))->text(), QStringLiteral("3"));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("category_accounts")), Qt::LeftButton);
        // The cast is polled first and repeated below, so the pointer is taken only once the page
        // is known to be there.
        QTRY_VERIFY(qobject_cast<AccountsScreen *>(f.navigator->currentPage()));
        auto *accounts = qobject_cast<AccountsScreen *>(f.navigator->currentPage());
        QCOMPARE(accounts->financialYearId(), QStringLiteral("7"));
        QCOMPARE(accounts->findChild<QLabel *>(QStringLiteral("appBarSubtitle"))->text(), QStringLiteral("FY 2024-25"));
    }

    // Handed no rows, the home asks for them itself (the side menu hands none when its load failed);
    // without rows the pickers say so, and the master screens open with an empty year.
    void noRows()
    {
        backend->on("POST", kRows, FakeResponse::envelope(200, Json::array()));
        AccountingProScreen *home = openHome(Json::array());
        // Both halves are needed: the count alone can be met before the reply has been handled,
        // and not loading alone can be true before the request is sent.
        QTRY_VERIFY(backend->countOf("POST", kRows) == 1 && !home->isLoading());
        QCOMPARE(find<QLabel>(QStringLiteral("periodsChip"))->text(), QStringLiteral("0 FY Periods"));
        QVERIFY(!find(QStringLiteral("yearsPanel")));
        // This label is built but hidden, unlike the years panel above, which does not exist at
        // all without rows.
        QVERIFY(!find<QLabel>(QStringLiteral("reportsCount"))->isVisibleTo(f.window));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("category_tax_compliance")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("No Financial Years found. Pull down to refresh."));
        // The message replaces the sheet, so no modal may be open.
        QCOMPARE(f.host->modalCount(), 0);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("category_opening_balances")), Qt::LeftButton);
        OpeningBalancesScreen *opening = nullptr;
        // The assignment sits inside the polled condition, so each try casts the current page
        // again and the last try leaves the pointer set. The extra parentheses keep it one macro
        // argument and mark the assignment as meant.
        QTRY_VERIFY((opening = qobject_cast<OpeningBalancesScreen *>(f.navigator->currentPage())));
        QCOMPARE(opening->selectedYearId(), QString());
        QCOMPARE(opening->headingText(), QStringLiteral("Opening Balances ()"));
        // An empty year does not stop the screen from asking; the id is sent as an empty string,
        // not left out.
        QTRY_COMPARE(backend->countOf("POST", QStringLiteral("/opening-balances-master/")), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", QStringLiteral("/opening-balances-master/")).first().json()),
                 QByteArray(R"({"store_id":"s-1","financial_year_id":""})"));
        // The year dialog holds no year.
        QTest::mouseClick(opening->findChild<QWidget *>(QStringLiteral("openingYearButton")), Qt::LeftButton);
        QWidget *dialog = nullptr;
        QTRY_VERIFY((dialog = f.window->findChild<QWidget *>(QStringLiteral("openingYearDialog"))));
        QVERIFY(dialog->findChildren<QPushButton *>(QStringLiteral("openingYearRow")).isEmpty());
    }

    // Handed no rows and answered with none that can be read, the home says so with Retry and offers
    // no counts; its year picker says the same, never "No Financial Years found".
    void unreadableYearsAreNoYears()
    {
        // The reply succeeds but carries no array. That is kept apart from the empty array in
        // noRows, which is a valid answer of zero years and gives "0 FY Periods".
        backend->on("POST", kRows, FakeResponse::envelope(200, Json()));
        AccountingProScreen *home = openHome(Json::array());
        QTRY_VERIFY(backend->countOf("POST", kRows) == 1 && !home->isLoading());
        QCOMPARE(home->errorText(), QStringLiteral("The answer could not be read."));
        QVERIFY(!find(QStringLiteral("periodsChip")));
        QVERIFY(!find(QStringLiteral("activeChip")));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("category_financial_years")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("The answer could not be read."));
        QCOMPARE(f.host->modalCount(), 0);
        QPushButton *retry = f.host->currentSnackBar()->findChild<QPushButton *>();
        QVERIFY(retry);
        // The stub is replaced before the click, so the second request gets the three rows. The
        // count then reaches 2: one load on opening and one retry.
        backend->on("POST", kRows, FakeResponse::envelope(200, threeRows()));
        retry->click();
        QTRY_VERIFY(backend->countOf("POST", kRows) == 2 && !home->isLoading());
        QCOMPARE(find<QLabel>(QStringLiteral("periodsChip"))->text(), QStringLiteral("3 FY Periods"));
        QVERIFY(home->errorText().isEmpty());
    }

    void gstReportsIsComingSoon()
    {
        openHome(threeRows());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("category_gst_reports")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("GST Reports \u2014 Coming Soon"));
        QVERIFY(!top());
    }

    // A refresh sends the store alone; a refusal keeps the rows and says why above them, with Retry.
    void refreshReplacesOrKeeps()
    {
        // Replies are used in order: one row first, then a refusal. The home is opened with rows
        // and so makes no request of its own that would use up the first.
        backend->onSequence("POST", kRows,
                            {FakeResponse::envelope(200, J(R"([{"id":"n1","label":"FY 2027-28","is_active":true}])")),
                             FakeResponse::envelope(500, nullptr, QStringLiteral("Books are closed"))});
        AccountingProScreen *home = openHome(threeRows());
        QVERIFY(awaitTask(home->refreshYears()).ok());
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kRows).first().json()), QByteArray(R"({"store_id":"s-1"})"));
        QCOMPARE(find<QLabel>(QStringLiteral("periodsChip"))->text(), QStringLiteral("1 FY Periods"));
        // The task ends ok even though the reply was a 500. The refusal shows in errorText and the
        // error strip, so a caller cannot learn of it from the task's result.
        QVERIFY(awaitTask(home->refreshYears()).ok());
        // One row is left from the first refresh, neither the three it opened with nor none.
        QCOMPARE(home->state()->rows().size(), 1);
        QCOMPARE(home->errorText(), QStringLiteral("Books are closed"));
        QVERIFY(find(QStringLiteral("errorStrip"))->isVisible());
        QCOMPARE(find<QLabel>(QStringLiteral("periodsChip"))->text(), QStringLiteral("1 FY Periods"));
        QVERIFY(!home->isLoading());
    }

    // While a refresh waits the button spins; of two refreshes only the later answer replaces the rows,
    // whichever arrives last.
    void olderRefreshIsDropped()
    {
        // The row counts tell the states apart: 3 at the start, 1 from the older request, 2 from
        // the newer.
        backend->onSequence("POST", kRows,
                            {FakeResponse::envelope(200, J(R"([{"id":"old","label":"FY 2020-21"}])")),
                             FakeResponse::envelope(200, J(R"([{"id":"new","label":"FY 2027-28"},{"id":"n2"}])"))});
        // The hold is set before the first refresh so that both requests wait and the test picks
        // the order of the replies.
        backend->hold("POST", kRows);
        AccountingProScreen *home = openHome(threeRows());
        home->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kRows), 1);
        QVERIFY(home->isLoading());
        QVERIFY(find(QStringLiteral("accountingRefresh"))->findChild<Spinner *>()->isVisible());
        home->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kRows), 2);
        // The newer reply goes first. Loading has to end here even though the older request is
        // still held.
        QVERIFY(backend->release("POST", kRows, FakeBackend::Which::Newest));
        QTRY_VERIFY(!home->isLoading());
        QCOMPARE(home->state()->rows().size(), 2);
        QVERIFY(backend->release("POST", kRows));
        // Nothing should change, so there is no condition to poll. Without this wait the next
        // check could pass before the older reply had arrived.
        QTest::qWait(200);
        QCOMPARE(home->state()->rows().size(), 2);
        QCOMPARE(find<QLabel>(QStringLiteral("periodsChip"))->text(), QStringLiteral("2 FY Periods"));
    }

    // The picker offers every year in the order received and opens the chosen hub with its row.
    void pickerOpensTheHub()
    {
        openHome(threeRows());
        QTest::mouseClick(find<QPushButton>(QStringLiteral("category_financial_years")), Qt::LeftButton);
        QTRY_VERIFY(find(QStringLiteral("fyPickerSheet")));
        const auto rows = find(QStringLiteral("fyPickerSheet"))->findChildren<QPushButton *>(QStringLiteral("fyPickerRow"));
        QCOMPARE(rows.size(), 3);
        // Index 1 is y2, which is neither first nor the working year, so the hub can only show it
        // if the clicked row itself was handed on.
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<FinancialYearDetailScreen *>(f.navigator->currentPage()));
        QCOMPARE(find<QLabel>(QStringLiteral("yearTitle"))->text(), QStringLiteral("FY 2025-26"));
        QVERIFY(find(QStringLiteral("yearLockedBadge")));
        // The row's is_active is the number 1, which the hub does not accept as active either.
        QCOMPARE(find<QLabel>(QStringLiteral("yearStatusBadge"))->text(), QStringLiteral("Inactive"));
    }

    // Each report card opens its screen with the store, the year's id and its label, never "FY Period".
    void reportHubCards_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // The row holds the number 7, but the body must carry the string "7". Bodies are compared
        // byte for byte, so key order and spacing count too.
        const QByteArray yearBody = R"({"store_id":"s-1","financial_year_id":"7"})";
        QTest::newRow("balance sheet") << "report_balance_sheet" << "BalanceSheetScreen" << "/reports/balance-sheet/"
                                       << yearBody;
        QTest::newRow("profit and loss") << "report_profit_loss" << "ProfitLossScreen" << "/reports/profit-loss/"
                                         << yearBody;
        QTest::newRow("cash flow") << "report_cash_flow" << "CashFlowScreen" << "/reports/cash-flow/" << yearBody;
        // This report also sends a type, with BOTH as its value on opening.
        QTest::newRow("outstanding") << "report_outstanding" << "OutstandingScreen" << "/reports/outstanding/"
                                     << QByteArray(R"({"store_id":"s-1","financial_year_id":"7","type":"BOTH"})");
        QTest::newRow("stock summary") << "report_stock_summary" << "StockSummaryScreen" << "/reports/stock-summary/"
                                       << yearBody;
    }
    void reportHubCards()
    {
        QFETCH(QString, card);
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        (void)f.navigator->push(new FinancialYearDetailScreen(
            QStringLiteral("s-1"), J(R"({"id":7,"start_date":"2024-04-01","end_date":"2025-03-31","is_active":true})")));
        // The row has no label, so the hub falls back to this title. The fallback is for the hub's
        // display only and must not reach the report, which the loop at the end checks.
        QCOMPARE(find<QLabel>(QStringLiteral("yearTitle"))->text(), QStringLiteral("FY Period"));
        QCOMPARE(find<QLabel>(QStringLiteral("yearPeriod"))->text(), QStringLiteral("01 Apr 2024 \u2013 31 Mar 2025"));
        QFETCH(QString, screen);
        QTest::mouseClick(find<QPushButton>(card), Qt::LeftButton);
        // Comparing the object name lets one test body serve all the data rows without casting to
        // each screen type.
        QTRY_COMPARE(f.navigator->currentPage()->objectName(), screen);
        // The reports are built: each asks for the year it was given.
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QVERIFY(!top());
        QTRY_COMPARE(backend->countOf("POST", path), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", path).first().json()), body);
        // The hub has no label for this year: the report shows none, never "FY Period".
        for (const QLabel *label : f.navigator->currentPage()->findChildren<QLabel *>())
            QVERIFY(label->text() != QStringLiteral("FY Period"));
    }

    // Each tax report card opens its built screen with the store and the year's label; the e-way
    // register asks without the year.
    void taxHubCards_data()
    {
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        const QByteArray yearBody = R"({"store_id":"s-1","financial_year_id":"7"})";
        QTest::newRow("tds") << "report_tds_report" << "TdsReportScreen" << "/reports/tds-report/"
                             << QByteArray(R"({"store_id":"s-1","financial_year_id":"7","tds_type":"BOTH"})");
        // The body holds a status in place of the year id, while the label check at the end of
        // taxHubCards still applies to this row.
        QTest::newRow("e-way bills: the label alone") << "report_eway_bill" << "EWayBillScreen" << "/reports/eway-bills/"
                                                      << QByteArray(R"({"store_id":"s-1","status":"ALL"})");
        QTest::newRow("income tax") << "report_income_tax" << "IncomeTaxComputationScreen"
                                    << "/reports/tax-computation/" << yearBody;
        QTest::newRow("credit ledger") << "report_gst_itc_ledger" << "GstItcLedgerScreen" << "/reports/gst-itc-ledger/"
                                       << yearBody;
    }
    void taxHubCards()
    {
        QFETCH(QString, card);
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        (void)f.navigator->push(new TaxComplianceDetailScreen(QStringLiteral("s-1"), J(R"({"id":7,"label":"FY 2024-25"})")));
        // The year's label stands under the title in the top bar.
        auto *yearLabel = f.navigator->currentPage()->findChild<AppBar *>()->findChild<QLabel *>(QStringLiteral("appBarSubtitle"));
        QVERIFY(yearLabel);
        QCOMPARE(yearLabel->text(), QStringLiteral("FY 2024-25"));
        QTest::mouseClick(find<QPushButton>(card), Qt::LeftButton);
        QFETCH(QString, screen);
        // The report is searched for its label only after it has become the current page; before
        // that the search would run on the hub.
        QTRY_COMPARE(f.navigator->currentPage()->objectName(), screen);
        QVERIFY(!top());
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QTRY_COMPARE(backend->countOf("POST", path), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", path).first().json()), body);
        auto *label = f.navigator->currentPage()->findChild<QLabel *>(QStringLiteral("reportLabel"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("FY 2024-25"));
    }

    // An empty row has no label, and then the bar builds no subtitle at all rather than an empty
    // one. The card answers with a message and stays on the hub; the message uses the card's key,
    // the part of its object name after "report_".
    void reconciliationIsComingSoon()
    {
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        (void)f.navigator->push(new TaxComplianceDetailScreen(QStringLiteral("s-1"), Json::object()));
        QVERIFY(!f.navigator->currentPage()->findChild<AppBar *>()->findChild<QLabel *>(QStringLiteral("appBarSubtitle")));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("report_gst_itc_recon")), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("gst_itc_recon \u2014 Coming Soon"));
        QVERIFY(!top());
    }
};

// Placed inside the namespace so the class can be named without a prefix. As the Q_OBJECT class is
// declared in a .cpp file, the moc include after it is required for linking.
DORMEK_TEST_MAIN(TestAccountingPro)
} // namespace test_accounting_pro

#include "test_accounting_pro.moc"
