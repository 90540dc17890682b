/*
 * Checks the yearly statements at two levels. StatementRows turns a report's JSON into a flat list
 * of rows, and those functions are called directly; the screens load the same JSON from a fake
 * back-end and show a loading panel, the report or an error panel. A screen test registers its
 * answers before push(), because opening a screen posts at once, and then polls until loading
 * ends. Most balance sheet tests start from zeroBalanceSheet() and change a few members, so a row
 * that appears can be traced to that change. The back-end is shared and reset before each test.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "statements/balance_sheet_screen.h"
#include "statements/cash_flow_screen.h"
#include "statements/profit_loss_screen.h"
#include "statements/statement_rows.h"
#include "statements/statement_view.h"
#include "statements/statements_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include <QLabel>
#include <QtTest>

namespace test_statements {

using Row = StatementRow;

namespace {
// Profit and loss and cash flow write negatives with this sign, U+2212, whereas the balance sheet
// rows expect a plain hyphen. The two styles are not interchangeable in expected texts.
const QString kMinus = QStringLiteral("\u2212");
const QString kDash = QStringLiteral("\u2014");

// One line of the balance sheet in the shape the row builder reads: its own total and the groups
// listed beneath it. The total is not derived from the groups, so a test can make them disagree.
Json block(const Json &total, Json groups = Json::array()) { return Json{{"total", total}, {"groups", groups}}; }

// A balance sheet whose every line, subtotal and grand total is zero.
Json zeroBalanceSheet()
{
    // Builds a whole section: a zero line under each key, plus the section's own "total", which is
    // plain text and not a block.
    const auto zeros = [](std::initializer_list<const char *> keys) {
        Json map = Json::object();
        for (const char *key : keys)
            map[key] = block("0.00");
        map["total"] = "0.00";
        return map;
    };
    Json report{{"store_name", "Demo Store"}, {"as_of", "2027-03-31"}, {"is_balanced", true}};
    // The net profit of "5" sits under a reserves total of zero on purpose: a sub-line with a
    // value has to stay hidden while its parent line is hidden.
    report["equity_and_liabilities"] = Json{
        {"shareholders_funds", Json{{"share_capital", Json{{"total", "0.00"}}},
                                    {"reserves_and_surplus", Json{{"total", "0.00"}, {"net_profit_for_period", "5"}}},
                                    {"total", "0.00"}}},
        {"non_current_liabilities",
         zeros({"long_term_borrowings", "deferred_tax_liabilities", "other_long_term_liabilities"})},
        {"current_liabilities", zeros({"short_term_borrowings", "trade_payables", "duties_and_taxes", "provisions",
                                       "other_current_liabilities"})},
        {"total_equity_liabilities", "0.00"}};
    Json current = zeros({"trade_receivables", "cash_and_cash_equivalents", "short_term_loans_and_advances",
                          "other_current_assets"});
    // Inventories are added apart from the other lines because they carry a sub-line. Closing
    // stock of 900 under a total of "0" is the same trap as the net profit above, and "0" also
    // checks a second spelling of zero.
    current["inventories"] = Json{{"total", "0"}, {"closing_stock", "900"}};
    report["assets"] = Json{{"non_current_assets",
                             zeros({"tangible_fixed_assets", "intangible_assets", "capital_work_in_progress",
                                    "non_current_investments", "long_term_loans_and_advances",
                                    "other_non_current_assets"})},
                            {"current_assets", current},
                            {"total_assets", "0.00"}};
    return report;
}

// Keeps order, duplicates and empty labels, so comparing the result with a full list also checks
// how many rows there are and where they stand.
QStringList labelsOf(const QList<Row> &rows)
{
    QStringList labels;
    for (const Row &row : rows)
        labels << row.label;
    return labels;
}

// The row with this label; fails the test when there is none.
Row rowNamed(const QList<Row> &rows, const QString &label)
{
    for (const Row &row : rows)
        if (row.label == label)
            return row;
    qWarning() << "no row" << label << labelsOf(rows);
    return Row{.label = QStringLiteral("<missing>")};
}

// Searches from the end, which finds the closing banner or the last subtotal without fixing its
// index. As in rowNamed(), no match gives a row labelled "<missing>".
Row lastOfKind(const QList<Row> &rows, Row::Kind kind)
{
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        if (it->kind == kind)
            return *it;
    return Row{.label = QStringLiteral("<missing>")};
}
} // namespace

// The year's statements: the report skeleton they share, each statement's rows, and the screens.
class TestStatements : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // Turns null when the page is destroyed; onlyTheLatestAnswerApplies() relies on this to know
    // that a popped page is really gone.
    QPointer<StatementScreen> screen;
    const QString kPath = QString::fromLatin1(StatementsApi::kBalanceSheetPath);

    // Opens the window and stacks the page on a placeholder, so that popping it later leaves a
    // page beneath. The window is shown first because isVisible(), which the panel checks use, is
    // false for a widget in a hidden window.
    void push(StatementScreen *page)
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Hub"), QStringLiteral("Hub"), {}));
        screen = page;
        (void)f.navigator->push(page);
    }
    void openBalanceSheet(const QString &label = QStringLiteral("FY 2026-27"))
    {
        push(new BalanceSheetScreen(QStringLiteral("store-1"), QStringLiteral("2"), label));
    }
    // A panel that does not exist counts as not shown, so a negative check passes for both a
    // hidden panel and an absent one.
    bool panelShown(const char *name) const
    {
        auto *panel = screen->findChild<QWidget *>(QString::fromLatin1(name));
        return panel && panel->isVisible();
    }
    bool reportShown() const { return screen->view()->isVisible(); }
    QString errorHeading() const { return screen->findChild<QLabel *>(QStringLiteral("errorHeading"))->text(); }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // Qt Test runs no test function when initTestCase() fails, so the tests can use the
        // pointer without checking it.
        QVERIFY(backend);
    }
    // Runs before each test and each data row, which is what lets the tests expect exact request
    // counts such as 1 or 3.
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanup() { f.closeWindow(); }

    // ---- the report skeleton ----

    void firstFrameShowsTheSpinner()
    {
        backend->on("POST", kPath, FakeResponse::envelope(200, zeroBalanceSheet()));
        // Held before the screen opens, so the loading state cannot end while it is being looked
        // at. The checks after opening do not wait, since they concern the state right after the
        // push.
        backend->hold("POST", kPath);
        openBalanceSheet();
        QVERIFY(screen->isLoading());
        QVERIFY(panelShown("loadingPanel"));
        QVERIFY(!reportShown());
        // Refresh stays usable during a load, so a second request can overtake the first;
        // onlyTheLatestAnswerApplies() covers that case.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("refreshButton"))->isEnabled());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("reportTitle"))->text(), QStringLiteral("Balance Sheet"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("reportLabel"))->text(), QStringLiteral("FY 2026-27"));
        // The request has to reach the back-end before it can be released, hence the wait.
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        backend->releaseAll("POST", kPath);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(reportShown());
    }

    void answers_data()
    {
        // The column "content" says whether the report is shown. An empty error with no content is
        // a valid third outcome, used for a null response.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("content");
        QTest::addColumn<QString>("error");
        const Json report = zeroBalanceSheet();
        QTest::newRow("200") << FakeResponse::envelope(200, report) << true << "";
        QTest::newRow("201") << FakeResponse::envelope(201, report) << true << "";
        QTest::newRow("null response leaves the content empty") << FakeResponse::envelope(200, Json()) << false << "";
        // The status has to be a number: the text "200" is treated as a refusal even though a
        // complete report comes with it.
        QTest::newRow("text 200 with message")
            << FakeResponse::json(200, Json{{"status", "200"}, {"message", "Year locked"}, {"response", report}})
            << false << "Year locked";
        QTest::newRow("text 200 without message")
            << FakeResponse::json(200, Json{{"status", "200"}, {"response", report}}) << false
            << "Failed to load Balance Sheet";
        QTest::newRow("500 envelope with message") << FakeResponse::envelope(500, Json(), "Ledger missing") << false
                                                   << "Ledger missing";
        QTest::newRow("500 envelope without message") << FakeResponse::json(200, Json{{"status", 500}}) << false
                                                      << "Failed to load Balance Sheet";
        // Nothing to read: the report's own words.
        QTest::newRow("no body") << FakeResponse::text(200, "") << false << "Failed to load Balance Sheet";
        QTest::newRow("body not JSON") << FakeResponse::text(200, "<html>") << false << "Failed to load Balance Sheet";
        // An HTTP failure with an empty map as its body gives the general server message, while a
        // failure status inside a 200 reply, as in the row without a message, gives the report's
        // own words.
        QTest::newRow("HTTP 500 raises")
            << FakeResponse::json(500, Json::object()) << false
            << "The server refused (HTTP 500).";
        // A message of the wrong type makes the whole answer unreadable; it does not fall back to
        // the report's own words as an absent message does.
        QTest::newRow("message not text")
            << FakeResponse::json(200, Json{{"status", 400}, {"message", 42}}) << false
            << "The answer could not be read.";
        QTest::newRow("response not a map") << FakeResponse::envelope(200, Json::array({1, 2})) << false
                                            << "The answer could not be read.";
    }
    void answers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, content);
        QFETCH(QString, error);
        backend->on("POST", kPath, answer);
        openBalanceSheet();
        // Loading is polled rather than the error text, because the successful rows expect an
        // empty error and that would already match before the answer arrives.
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), error);
        QCOMPARE(reportShown(), content);
        // The error panel follows the error text exactly, so a null response shows neither panel
        // nor report.
        QCOMPARE(panelShown("errorPanel"), !error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(errorHeading(), QStringLiteral("Failed to load Balance Sheet"));
        QCOMPARE(screen->rows()->rowCount() > 0, content);
        QCOMPARE(backend->requestsTo("POST", kPath).first().body,
                 QByteArray(R"({"store_id":"store-1","financial_year_id":"2"})"));
    }

    // Each statement posts the same body to its own path and names its own failure.
    void eachStatement_data()
    {
        // The heading and the fallback are separate texts and may differ: profit and loss is
        // headed "Failed to load P&L Statement" but falls back to "Failed to load Profit & Loss".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("errorTitle");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("balance sheet") << ScreenNames::BalanceSheet << StatementsApi::kBalanceSheetPath
                                       << "Balance Sheet" << "Failed to load Balance Sheet"
                                       << "Failed to load Balance Sheet";
        QTest::newRow("profit and loss") << ScreenNames::ProfitLoss << StatementsApi::kProfitLossPath
                                         << "Profit & Loss" << "Failed to load P&L Statement"
                                         << "Failed to load Profit & Loss";
        QTest::newRow("cash flow") << ScreenNames::CashFlow << StatementsApi::kCashFlowPath << "Cash Flow Statement"
                                   << "Failed to load Cash Flow Statement" << "Failed to load Cash Flow";
    }
    void eachStatement()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, title);
        QFETCH(QString, errorTitle);
        QFETCH(QString, fallback);
        // The registry must be filled before a screen is looked up or built by name. Building
        // through it also checks that the name leads to a real screen and not to a placeholder.
        registerAppScreens(ScreenRegistry::instance());
        QVERIFY(!ScreenRegistry::instance().isPlaceholder(name));
        // A failure status with no message forces the fallback text, which is the part that
        // differs between the statements.
        backend->on("POST", path, FakeResponse::json(200, Json{{"status", 404}}));
        ScreenArgs args;
        args.storeId = QStringLiteral("store-9");
        args.financialYearId = QStringLiteral("7");
        // With no label the header has no label widget at all, rather than an empty one; the
        // lookup further down expects null.
        args.label = QString();
        push(qobject_cast<StatementScreen *>(ScreenRegistry::instance().build(name, args)));
        QVERIFY(screen);
        QTRY_COMPARE(screen->errorText(), fallback);
        QCOMPARE(errorHeading(), errorTitle);
        // One icon heads the failure, above its title.
        auto *panel = screen->findChild<QWidget *>(QStringLiteral("errorPanel"));
        QList<QLabel *> icons;
        // A label that holds only text has a null pixmap, so this picks out the labels that really
        // draw an icon.
        for (QLabel *label : panel->findChildren<QLabel *>())
            if (label->isVisible() && !label->pixmap().isNull())
                icons << label;
        QCOMPARE(icons.size(), 1);
        // y() is measured from the parent widget, so the comparison means something only while
        // icon and heading share the same parent.
        QVERIFY(icons.first()->y() < screen->findChild<QLabel *>(QStringLiteral("errorHeading"))->y());
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("reportTitle"))->text(), title);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("reportLabel")));
        QCOMPARE(backend->countOf("POST", path), 1);
        QCOMPARE(backend->requestsTo("POST", path).first().body,
                 QByteArray(R"({"store_id":"store-9","financial_year_id":"7"})"));
    }

    // A statement is read when its map holds one of its members; one that holds none could not be
    // read, and is never laid out as a statement of zeros.
    void eachStatementReadsByItsMembers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("report");
        QTest::addColumn<bool>("read");
        const struct
        {
            const char *row;
            const char *name;
            const char *path;
            // The single member that is enough for this statement to count as read. Its value may
            // be empty, as the empty revenue map shows.
            Json held;
        } statements[] = {
            {"balance sheet", ScreenNames::BalanceSheet, StatementsApi::kBalanceSheetPath, Json{{"is_balanced", true}}},
            {"profit and loss", ScreenNames::ProfitLoss, StatementsApi::kProfitLossPath, Json{{"revenue", Json::object()}}},
            {"cash flow", ScreenNames::CashFlow, StatementsApi::kCashFlowPath, Json{{"period", "2026-27"}}},
        };
        for (const auto &statement : statements) {
            QTest::addRow("%s: empty", statement.row) << statement.name << statement.path << Json::object() << false;
            QTest::addRow("%s: none of its members", statement.row)
                << statement.name << statement.path << Json{{"store_id", "store-9"}} << false;
            // Keeps the key but sets its value to null: {"is_balanced": true} becomes
            // {"is_balanced": null}. A null member has to count as absent, so the same key gives a
            // readable report in one row and an unreadable one in the other.
            Json nulls = statement.held;
            for (auto &member : nulls.items())
                member.value() = nullptr;
            QTest::addRow("%s: its member null", statement.row) << statement.name << statement.path << nulls << false;
            QTest::addRow("%s: one member", statement.row) << statement.name << statement.path << statement.held << true;
        }
    }
    void eachStatementReadsByItsMembers()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(Json, report);
        QFETCH(bool, read);
        registerAppScreens(ScreenRegistry::instance());
        backend->on("POST", path, FakeResponse::envelope(200, report));
        ScreenArgs args;
        args.storeId = QStringLiteral("store-9");
        args.financialYearId = QStringLiteral("7");
        push(qobject_cast<StatementScreen *>(ScreenRegistry::instance().build(name, args)));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), read ? QString() : QStringLiteral("The answer could not be read."));
        // One member is enough to lay out rows even though the rest of the report is absent.
        QCOMPARE(screen->rows()->rowCount() > 0, read);
    }

    // A failure hides the report it follows; Retry brings a new one.
    void failureHidesThePreviousReport()
    {
        // The answers are dealt in order to the opening load, the refresh and the retry, so the
        // final count of 3 also shows that no step asked twice.
        backend->onSequence("POST", kPath,
                            {FakeResponse::envelope(200, zeroBalanceSheet()),
                             FakeResponse::envelope(400, Json(), "Year closed"),
                             FakeResponse::envelope(200, zeroBalanceSheet())});
        openBalanceSheet();
        // The first report must be on screen before the refresh, otherwise there would be nothing
        // for the failure to hide.
        QTRY_VERIFY(reportShown());
        screen->findChild<QToolButton *>(QStringLiteral("refreshButton"))->click();
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Year closed"));
        QVERIFY(!reportShown());
        QVERIFY(panelShown("errorPanel"));
        // The button is looked up inside the error panel, so one of the same name elsewhere on the
        // screen cannot be clicked by mistake.
        auto *retry = screen->findChild<QWidget *>(QStringLiteral("errorPanel"))
                          ->findChild<QPushButton *>(QStringLiteral("retryButton"));
        retry->click();
        QTRY_VERIFY(reportShown());
        QVERIFY(screen->errorText().isEmpty());
        QCOMPARE(backend->countOf("POST", kPath), 3);
    }

    // Two loads cross: the newer answer shows, the older one arriving later changes nothing; an
    // answer that arrives after the screen closed is dropped.
    void onlyTheLatestAnswerApplies()
    {
        // The store name opens the subtitle in row 1, so it tells which of two otherwise equal
        // reports was applied.
        Json older = zeroBalanceSheet();
        older["store_name"] = "Older";
        Json newer = zeroBalanceSheet();
        newer["store_name"] = "Newer";
        backend->onSequence("POST", kPath, {FakeResponse::envelope(200, older), FakeResponse::envelope(200, newer)});
        backend->hold("POST", kPath);
        openBalanceSheet();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kPath), 2);
        // Letting the newest go first reverses the order of arrival. Loading ends with this answer
        // although the older one is still held.
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(screen->rows()->row(1).label.startsWith(QStringLiteral("Newer")));
        QVERIFY(backend->release("POST", kPath, FakeBackend::Which::Oldest));
        QTRY_COMPARE(backend->heldCount("POST", kPath), 0);
        // One more event loop turn gives the older answer time to be handled before the subtitle
        // is compared again; without it the check could pass too early.
        QTest::qWait(0);
        QVERIFY(screen->rows()->row(1).label.startsWith(QStringLiteral("Newer")));

        // Closed while asking: the late answer finds nothing to fill.
        screen->refresh();
        // The third request must be on its way before the page is popped, or closing would
        // interrupt nothing.
        QTRY_COMPARE(backend->heldCount("POST", kPath), 1);
        f.navigator->pop();
        // Waits until the page is destroyed, not just removed from view. Only then does the
        // release bring an answer to a screen that no longer exists; the test passes if that does
        // no harm.
        QTRY_VERIFY(!screen);
        backend->releaseAll("POST", kPath);
        QTRY_COMPARE(backend->heldCount("POST", kPath), 0);
    }

    // ---- the balance sheet's rows ----

    void balanceSheetAllZero()
    {
        // With an empty label and no year in the report there is no year chip, so the column
        // header is at index 2. The lines and subtotals vanish at zero, but the headings and the
        // two grand totals remain.
        const QList<Row> rows = StatementRows::balanceSheet(zeroBalanceSheet(), QString());
        QCOMPARE(labelsOf(rows),
                 QStringList({"BALANCE SHEET", QString::fromUtf8("Demo Store • As of: 2027-03-31"), "PARTICULARS",
                              "I. EQUITY & LIABILITIES", "1. SHAREHOLDERS' FUNDS", "2. NON-CURRENT LIABILITIES",
                              "3. CURRENT LIABILITIES", "Total Equity & Liabilities", "II. ASSETS",
                              "1. NON-CURRENT ASSETS", "2. CURRENT ASSETS", "Total Assets",
                              "Balance Sheet is balanced."}));
        QCOMPARE(rows[2].amount, QString::fromUtf8("AMOUNT (₹)"));
        QCOMPARE(rowNamed(rows, "Total Assets").amount, QStringLiteral("0.00"));
        QVERIFY(lastOfKind(rows, Row::Kind::Banner).good);
        // No ordinary row may take the loss tone when all figures are zero; the banner is exempt
        // because it has its own good or bad state.
        for (const Row &row : rows)
            QVERIFY(row.tone != Row::Tone::Loss || row.kind == Row::Kind::Banner);
    }

    void balanceSheetLines_data()
    {
        QTest::addColumn<Json>("total");
        QTest::addColumn<QString>("shown");   // the line's amount; empty: the line and its groups are hidden
        // Zero is judged by value and not by spelling: the number 0, "0.00", "-0.00" and an absent
        // total all hide the line.
        QTest::newRow("0") << Json(0) << "";
        QTest::newRow("0.00") << Json("0.00") << "";
        QTest::newRow("-0.00") << Json("-0.00") << "";
        QTest::newRow("absent") << Json() << "";
        // Text that is no number is not zero, so the line stays and shows it unchanged.
        QTest::newRow("12abc shows as received") << Json("12abc") << "12abc";
        // The sign is an ordinary hyphen here, unlike the U+2212 expected from profit and loss for
        // the same kind of amount.
        QTest::newRow("negative, plain minus") << Json(-1500.5) << "-1,500.50";
        QTest::newRow("lakh grouping") << Json("1250000") << "12,50,000.00";
    }
    void balanceSheetLines()
    {
        QFETCH(Json, total);
        QFETCH(QString, shown);
        Json report = zeroBalanceSheet();
        // The three groups cover a zero, a negative and an entry of the wrong type under one line,
        // whose own total comes from the data row.
        report["equity_and_liabilities"]["current_liabilities"]["trade_payables"] =
            block(total, Json::array({Json{{"group", "Sundry Creditors"}, {"total", "0.00"}},
                                      Json{{"group", "Old Creditors"}, {"total", "-1500.5"}}, Json("junk")}));
        const QList<Row> rows = StatementRows::balanceSheet(report, QString());
        const QStringList labels = labelsOf(rows);
        QCOMPARE(labels.contains(QStringLiteral("(b) Trade Payables")), !shown.isEmpty());
        // Groups depend on their line: hidden with it even when one of them holds -1500.5, and
        // shown with it even when their own total is zero.
        QCOMPARE(labels.contains(QStringLiteral("Sundry Creditors")), !shown.isEmpty());
        if (shown.isEmpty())
            return;
        const int line = int(labels.indexOf(QStringLiteral("(b) Trade Payables")));
        QCOMPARE(rows[line].amount, shown);
        QCOMPARE(rows[line].weight, Row::Weight::Bold);
        QCOMPARE(rows[line + 1].label, QStringLiteral("Sundry Creditors"));
        QCOMPARE(rows[line + 1].amount, QStringLiteral("0.00"));
        QCOMPARE(rows[line + 2].label, QStringLiteral("Old Creditors"));
        QCOMPARE(rows[line + 2].amount, QStringLiteral("-1,500.50"));
        QCOMPARE(rows[line + 2].amountTone, Row::Tone::Muted);
        // A group entry that is no map is left out; the zero lines and subtotal after it hide.
        QCOMPARE(rows[line + 3].label, QStringLiteral("Total Equity & Liabilities"));
        // Lettering keeps its gaps: "(a)" is hidden, "(b)" keeps its letter.
        QVERIFY(!labels.contains(QStringLiteral("(a) Short Term Borrowings")));
    }

    void balanceSheetSubLinesAndSubtotals()
    {
        Json report = zeroBalanceSheet();
        Json &equity = report["equity_and_liabilities"];
        // Closing stock needs its line: inventories read zero, so it stays hidden.
        QVERIFY(!labelsOf(StatementRows::balanceSheet(report, QString())).contains(QStringLiteral("Closing Stock")));
        // A sub-line whose line shows, in the highlight colour; a zero sub-line hides.
        equity["shareholders_funds"]["reserves_and_surplus"] = Json{{"total", "100"}, {"net_profit_for_period", 100}};
        // The reverse of the starting report: the line now has a value and the sub-line is zero,
        // so it is the sub-line's own amount that hides it.
        report["assets"]["current_assets"]["inventories"] = Json{{"total", "900"}, {"closing_stock", "0.00"}};
        // Sub-sections whose lines are all hidden: the subtotal shows, except under non-current assets.
        equity["non_current_liabilities"]["total"] = "5000";
        report["assets"]["non_current_assets"]["total"] = "7000";
        // Grand totals the report lacks read "—"; so does a difference.
        equity.erase("total_equity_liabilities");
        // The text "true" is not a boolean, so the sheet counts as not balanced and the error
        // banner appears.
        report["is_balanced"] = "true";
        const QList<Row> rows = StatementRows::balanceSheet(report, QStringLiteral("FY 2026-27"));
        const QStringList labels = labelsOf(rows);
        const Row netProfit = rowNamed(rows, "Net Profit Transferred");
        QCOMPARE(netProfit.amount, QStringLiteral("100.00"));
        QCOMPARE(netProfit.tone, Row::Tone::Highlight);
        // The inset of 52 sets the sub-line deeper than the 38 expected of the detail lines in the
        // other two statements.
        QCOMPARE(netProfit.inset, 52);
        QVERIFY(labels.contains(QStringLiteral("(a) Inventories")));
        QVERIFY(!labels.contains(QStringLiteral("Closing Stock")));
        QVERIFY(!labels.contains(QStringLiteral("(a) Share Capital")));

        QList<QString> subtotals;
        for (const Row &row : rows)
            if (row.kind == Row::Kind::Subtotal)
                subtotals << row.amount;
        // Only the 5000 under non-current liabilities survives. The 7000 is held back because no
        // line under non-current assets shows, and the remaining subtotals are zero.
        QCOMPARE(subtotals, QList<QString>({"5,000.00"}));
        QCOMPARE(rowNamed(rows, "Total Equity & Liabilities").amount, kDash);
        // Totals are taken from the report and not added up: inventories show 900 while the total
        // still reads 0.00. A total that is zero prints 0.00; one that is absent prints the dash.
        QCOMPARE(rowNamed(rows, "Total Assets").amount, QStringLiteral("0.00"));
        QCOMPARE(rows[2].kind, Row::Kind::YearChip);
        QCOMPARE(rows[2].label, QStringLiteral("FY 2026-27"));

        const Row banner = lastOfKind(rows, Row::Kind::Banner);
        QVERIFY(!banner.good);
        QCOMPARE(banner.label, QStringLiteral("Error: Balance Sheet is not balanced. Difference: ") + kDash);
        // The difference is printed as received, without grouping or a second decimal: 1500.5
        // stays "1500.5" where a line amount would read 1,500.50.
        report["difference"] = 1500.5;
        QCOMPARE(lastOfKind(StatementRows::balanceSheet(report, QString()), Row::Kind::Banner).label,
                 QStringLiteral("Error: Balance Sheet is not balanced. Difference: 1500.5"));

        // A shown line under non-current assets lets its subtotal show.
        report["assets"]["non_current_assets"]["intangible_assets"] = block("7000");
        // Current assets come later but their subtotal is zero and hidden, so the last subtotal is
        // the one for non-current assets.
        QCOMPARE(lastOfKind(StatementRows::balanceSheet(report, QString()), Row::Kind::Subtotal).amount,
                 QStringLiteral("7,000.00"));
    }

    void balanceSheetAuditCard()
    {
        Json report = zeroBalanceSheet();
        // The year named in the report wins over the label handed to the screen.
        report["fy_label"] = "FY 2030-31";
        // The keys test the label rule at its edges: each underscore becomes a space and each word
        // gets a capital, so "a__b" gives "A  B" with two spaces and "_x" gives " X" with a
        // leading one. A null value leaves the amount empty, and the rows keep the order in which
        // the members were written.
        report["audit_metadata"] = Json{{"created_by", "Owner"}, {"a__b", 3}, {"_x", nullptr}};
        const QList<Row> rows = StatementRows::balanceSheet(report, QStringLiteral("FY 2026-27"));
        QCOMPARE(rows[2].label, QStringLiteral("FY 2030-31"));
        QList<QPair<QString, QString>> audit;
        for (const Row &row : rows)
            if (row.kind == Row::Kind::AuditRow)
                audit.append({row.label, row.amount});
        QCOMPARE(audit, (QList<QPair<QString, QString>>{
                            {"Created By", "Owner"}, {"A  B", "3"}, {" X", ""}}));
        QCOMPARE(rowNamed(rows, "Audit Metadata").card, 1);
        // Without a label anywhere, no chip.
        report.erase("fy_label");
        for (const Row &row : StatementRows::balanceSheet(report, QString()))
            QVERIFY(row.kind != Row::Kind::YearChip);
    }

    // ---- profit and loss ----

    void profitLossRows()
    {
        // Only the flag is given, so the remaining figures fall back to 0.00. Unlike the balance
        // sheet, this statement keeps its zero lines.
        const QList<Row> rows = StatementRows::profitLoss(Json{{"is_profit", true}}, QString());
        QCOMPARE(labelsOf(rows),
                 QStringList({"STATEMENT OF PROFIT & LOSS", QString::fromUtf8(" • "), "PARTICULARS",
                              "I. Revenue from Operations", "II. Other Income", "III. Total Revenue (I + II)",
                              "IV. Expenses", "Cost of Materials Consumed / Purchases", "Changes in Inventories",
                              "Employee Benefit Expense", "Finance Costs", "Depreciation", "Other Expenses",
                              "Total Expenses (IV)", "V. Profit/Loss Before Tax (III - IV)", "VI. Tax Expense",
                              "VII. Profit/Loss After Tax (V - VI)"}));
        // The first three rows are the title, the subtitle and the column header, which carry no
        // figure; "IV. Expenses" is a heading and is skipped for the same reason.
        for (int i = 3; i < rows.size(); ++i) {
            if (rows[i].label == QStringLiteral("IV. Expenses"))
                continue;
            QCOMPARE(rows[i].amount, QStringLiteral("0.00"));
        }
        const Row panel = rows.last();
        QCOMPARE(panel.kind, Row::Kind::ResultPanel);
        QCOMPARE(panel.tone, Row::Tone::Gain);
        QCOMPARE(rowNamed(rows, "Depreciation").amountTone, Row::Tone::Ink);
        QCOMPARE(rowNamed(rows, "Depreciation").inset, 38);
    }

    void profitLossSigns_data()
    {
        // The tone is carried as an int, so the data rows cast the enum and the test casts the
        // row's tone before comparing.
        QTest::addColumn<Json>("report");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("tone");
        const auto tone = [](Row::Tone t) { return int(t); };
        // A boolean flag decides the colour and overrides the sign: -500 stays green with true,
        // and 500 stays red with false. The sign decides only when there is no flag.
        QTest::newRow("profit flag keeps a negative pat green")
            << Json{{"is_profit", true}, {"pat", -500}} << "VII. Profit/Loss After Tax (V - VI)" << kMinus + "500.00"
            << tone(Row::Tone::Gain);
        QTest::newRow("false flag keeps a positive pat red")
            << Json{{"is_profit", false}, {"pat", 500}} << "VII. Profit/Loss After Tax (V - VI)" << "500.00"
            << tone(Row::Tone::Loss);
        QTest::newRow("no flag, positive pat") << Json{{"pat", "1234567.891"}} << "VII. Profit/Loss After Tax (V - VI)"
                                               << "12,34,567.89" << tone(Row::Tone::Gain);
        QTest::newRow("no flag, negative pat") << Json{{"pat", "-1"}} << "VII. Profit/Loss After Tax (V - VI)"
                                               << kMinus + "1.00" << tone(Row::Tone::Loss);
        // The text "false" is ignored and the sign of 10 decides. Were it read as a flag, the row
        // would be red.
        QTest::newRow("a text flag is no flag") << Json{{"is_profit", "false"}, {"pat", 10}}
                                                << "VII. Profit/Loss After Tax (V - VI)" << "10.00"
                                                << tone(Row::Tone::Gain);
        QTest::newRow("negative tax red") << Json{{"tax", -100}} << "VI. Tax Expense" << kMinus + "100.00"
                                          << tone(Row::Tone::Loss);
        // A positive tax is dark and not green: on this line only a negative amount is coloured.
        QTest::newRow("positive tax dark") << Json{{"tax", "100"}} << "VI. Tax Expense" << "100.00"
                                           << tone(Row::Tone::Ink);
        QTest::newRow("n/a as received, dark") << Json{{"revenue", Json{{"other_income", "n/a"}}}} << "II. Other Income"
                                               << "n/a" << tone(Row::Tone::Ink);
        // A section of the wrong type is read like an absent one, so its lines show 0.00 and the
        // statement is still laid out.
        QTest::newRow("revenue not a map") << Json{{"revenue", "x"}} << "I. Revenue from Operations" << "0.00"
                                           << tone(Row::Tone::Ink);
    }
    void profitLossSigns()
    {
        QFETCH(Json, report);
        QFETCH(QString, label);
        QFETCH(QString, amount);
        QFETCH(int, tone);
        const Row row = rowNamed(StatementRows::profitLoss(report, QString()), label);
        QCOMPARE(row.amount, amount);
        QCOMPARE(int(row.amountTone), tone);
    }

    // ---- cash flow ----

    void cashFlowRows()
    {
        // The operating section is absent, one financing item has no label and the other has no
        // amount, so most rows test a fallback. The flag is the number 1, which does not count as
        // true.
        Json report{{"store_name", "Demo Store"},
                    {"period", "Apr-Mar"},
                    {"investing_activities", Json{{"net_cash_from_investing", -20000}}},
                    {"financing_activities",
                     Json{{"items", Json::array({Json{{"amount", "-5"}}, Json{{"label", "Loan"}}})}}},
                    {"closing_cash_balance", "-10"},
                    {"is_reconciled", 1}};
        const QList<Row> rows = StatementRows::cashFlow(report, QStringLiteral("FY 2026-27"));
        // The full list pins the layout down: the absent operating section still gets its heading
        // and lines, and the unlabelled item keeps its place as an empty label at index 14.
        QCOMPARE(labelsOf(rows),
                 QStringList({"CASH FLOW STATEMENT (INDIRECT METHOD)", QString::fromUtf8("Demo Store • Apr-Mar"),
                              "FY 2026-27", "", "A. Cash Flow from Operating Activities", "Net Profit Before Tax",
                              "ADJUSTMENTS FOR NON-CASH/NON-OPERATING ITEMS", "CHANGES IN WORKING CAPITAL",
                              "Cash Generated from Operations", "Taxes Paid", "Net Cash from Operating Activities (A)",
                              "B. Cash Flow from Investing Activities", "Net Cash from Investing Activities (B)",
                              "C. Cash Flow from Financing Activities", "", "Loan",
                              "Net Cash from Financing Activities (C)", "", "Net Increase / (Decrease) in Cash (A+B+C)",
                              "Opening Cash & Cash Equivalents", "Closing Cash & Cash Equivalents",
                              "Validation Error: Cash Flow closing balance does not equal physical ledger closing "
                              "balance."}));
        const Row investing = rowNamed(rows, "Net Cash from Investing Activities (B)");
        QCOMPARE(investing.kind, Row::Kind::TotalBox);
        // The net figure is read from the section's own member, since this section lists no items
        // to add up.
        QCOMPARE(investing.amount, kMinus + "20,000.00");
        QCOMPARE(investing.amountTone, Row::Tone::Loss);
        // Addressed by index because its label is empty; rowNamed() would stop at the first empty
        // label, which is at index 3.
        QCOMPARE(rows[14].amount, kMinus + "5.00");
        QCOMPARE(rows[14].inset, 38);
        QCOMPARE(rowNamed(rows, "Loan").amount, QStringLiteral("0.00"));
        const Row closing = rowNamed(rows, "Closing Cash & Cash Equivalents");
        QCOMPARE(closing.kind, Row::Kind::Closing);
        // The closing balance of -10 is coloured by its sign, separately from the reconciliation
        // banner below it.
        QCOMPARE(closing.amountTone, Row::Tone::Loss);
        QVERIFY(!rows.last().good);

        // Only a real boolean true turns the banner good; the same report with the number 1 gave
        // the validation error.
        report["is_reconciled"] = true;
        const Row banner = StatementRows::cashFlow(report, QString()).last();
        QVERIFY(banner.good);
        QCOMPARE(banner.label, QStringLiteral("Cash Flow is reconciled."));
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the generated .moc file has to be included
// after it, as the last line does; without that the program does not link.
DORMEK_TEST_MAIN(TestStatements)
} // namespace test_statements

#include "test_statements.moc"
