/*
 * Checks the tax report code at two levels: functions of TaxReports are called directly on Json
 * values and their texts and tones compared, and whole screens are pushed into a shown window
 * while a fake back-end answers their POSTs. One back-end serves all the tests and is reset before
 * each of them. A screen test sets up the replies before it pushes the page, since the page asks
 * as soon as it opens, and then waits on the loading state, the error text or a request count
 * before it compares. Where a reply is held, the test releases it itself, which lets it look at
 * the screen in mid-load or turn the order of answers round.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "statements/eway_bill_cards.h"
#include "statements/eway_bill_screen.h"
#include "statements/gst_itc_ledger_screen.h"
#include "statements/income_tax_computation_screen.h"
#include "statements/statements_api.h"
#include "statements/tax_report_page.h"
#include "statements/report_filter_chips.h"
#include "statements/tax_reports.h"
#include "statements/tds_report_screen.h"
#include "support/fake_backend.h"
#include "support/pixels.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_tax_reports {

using TaxReports::Line;
using TaxReports::Tone;

namespace {
// U+2212, the true minus sign, not the ASCII hyphen. Expected negative amounts are built with it,
// so a formatter that wrote "-200.00" with a hyphen would fail the comparison.
const QString kMinus = QStringLiteral("\u2212");
const QString kRupee = QStringLiteral("\u20B9");
// Stands for a value that is missing, as in a bill without a vehicle or an instalment without a
// percentage.
const QString kEnDash = QStringLiteral("\u2013");

// Returns a copy of the first line with this label. Finding none does not end the test here,
// because the QtTest macros return without a value and so cannot be used in a function that
// returns one; the caller gets a line labelled "<missing>" and the log names the label that was
// sought.
Line lineNamed(const QList<Line> &lines, const QString &label)
{
    for (const Line &line : lines)
        if (line.label == label)
            return line;
    qWarning() << "no line" << label;
    return Line{.label = QStringLiteral("<missing>")};
}

// Keeps order, repeats and blank labels, so one comparison with the result checks which lines
// there are, how many, and in what sequence.
QStringList labelsOf(const QList<Line> &lines)
{
    QStringList labels;
    for (const Line &line : lines)
        labels << line.label;
    return labels;
}

// Tells a label that does not exist ("<missing>") from one that exists with no text ("").
// creditLedgerRows relies on this when it expects an empty note. Hidden labels are found too, so a
// match does not prove that the text can be seen.
QString labelText(QWidget *screen, const char *name)
{
    auto *label = screen->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<missing>");
}
} // namespace

// The tax and compliance reports: what each asks, and what each shows of the back-end's answer.
class TestTaxReports : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // A QPointer turns null by itself when the page is destroyed. eWayChipsAndClose waits for
    // exactly that after the pop; a raw pointer would be left dangling there.
    QPointer<ReportScreen> screen;
    const QString kTdsPath = QString::fromLatin1(StatementsApi::kTdsReportPath);
    const Json kEmptyTds = Json{{"sections", Json::array()}};   // a year without TDS
    const QString kEWayPath = QString::fromLatin1(StatementsApi::kEWayBillsPath);

    // Opens the window here and not in init(), so tests of the plain functions run without one. A
    // placeholder goes in first, so that the page has a screen beneath it and can be popped.
    void push(ReportScreen *page)
    {
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Hub"), QStringLiteral("Hub"), {}));
        screen = page;
        (void)f.navigator->push(page);
    }
    // Null when the page on show is of another kind, so call this only after pushing a
    // TdsReportScreen; the same goes for eWayScreen() and its own kind.
    TdsReportScreen *tdsScreen() const { return qobject_cast<TdsReportScreen *>(screen.data()); }
    EWayBillScreen *eWayScreen() const { return qobject_cast<EWayBillScreen *>(screen.data()); }
    QPushButton *chip(const QString &name) const { return screen->findChild<QPushButton *>(name); }
    // Needs at least one recorded request for the path, as last() may not be called on an empty
    // list. Wait for the screen to load first.
    QByteArray lastBody(const QString &path) const { return backend->requestsTo("POST", path).last().body; }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for the class. If the check below fails, Qt Test runs none of the tests, so
        // they may use the pointer without testing it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // Qt Test calls init() before each data row as well as each plain test. Tests compare
        // absolute request counts, such as 2 in tdsChips, and these hold only if the requests of
        // earlier rows are forgotten here.
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    // Qt Test calls this after a failed test too, so a window left open by a check that returned
    // early does not stay for the next row. It also runs after tests that opened no window.
    void cleanup() { f.closeWindow(); }

    // ---- what each report asks and how it takes the answer ----

    void eachReport_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        // Compared byte for byte, so the order of the keys and the absence of spaces are part of
        // what is expected: store_id, then the year, then any filter.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<Json>("report");   // the least the screen takes for a report of its kind
        QTest::addColumn<int>("hue");       // its spinner's and its Retry's
        QTest::newRow("income tax") << ScreenNames::IncomeTaxComputation << StatementsApi::kTaxComputationPath
                                    << QByteArray(R"({"store_id":"store-9","financial_year_id":"7"})")
                                    << "Income Tax Computation" << "Failed to load Tax Computation"
                                    << Json{{"computation", Json::object()}} << int(Hue::violet);
        QTest::newRow("tds starts with BOTH")
            << ScreenNames::TdsReport << StatementsApi::kTdsReportPath
            << QByteArray(R"({"store_id":"store-9","financial_year_id":"7","tds_type":"BOTH"})") << "TDS Report"
            << "Failed to load TDS Report" << Json{{"sections", Json::array()}} << int(Hue::pink);
        QTest::newRow("credit ledger") << ScreenNames::GstItcLedger << StatementsApi::kGstItcLedgerPath
                                       << QByteArray(R"({"store_id":"store-9","financial_year_id":"7"})")
                                       << "GST Electronic Credit Ledger" << "Failed to load GST ITC Ledger"
                                       << Json{{"itc_ledger", Json::object()}} << int(Hue::teal);
        // The test gives every screen the year "7" in its arguments, so a body without
        // financial_year_id shows that this screen leaves the year out by itself.
        QTest::newRow("e-way bills: no year") << ScreenNames::EWayBill << StatementsApi::kEWayBillsPath
                                              << QByteArray(R"({"store_id":"store-9","status":"ALL"})")
                                              << "E-Way Bill Register" << "Failed to load E-Way Bills"
                                              << Json{{"eway_bills", Json::array()}} << int(Hue::orange);
    }
    // Each report posts its body, takes a 201 envelope as it takes a 200 one (the house rule), and
    // names a refusal without words with its own fallback under its own error title; its spinner and
    // its Retry are in the report's own hue.
    void eachReport()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, fallback);
        QFETCH(Json, report);
        QFETCH(int, hue);
        const QColor ink = Hue::of(Hue::Name(hue));
        // Must come before build(): the check after it makes sure that the name leads to a real
        // screen and not to a placeholder. It runs again for each row on the same registry
        // instance, so registering has to bear repetition.
        registerAppScreens(ScreenRegistry::instance());
        QVERIFY(!ScreenRegistry::instance().isPlaceholder(name));
        // The first request gets the report with 201. The second is refused although its HTTP
        // status is 200: the 404 stands in the JSON body, with no message beside it, so the screen
        // has to find the refusal there and supply its own words.
        backend->onSequence("POST", path,
                            {FakeResponse::envelope(201, report), FakeResponse::json(200, Json{{"status", 404}})});
        ScreenArgs args;
        args.storeId = QStringLiteral("store-9");
        args.financialYearId = QStringLiteral("7");
        args.label = QStringLiteral("FY 2024-25");
        push(qobject_cast<ReportScreen *>(ScreenRegistry::instance().build(name, args)));
        QVERIFY(screen);
        QCOMPARE(screen->objectName(), name);
        QCOMPARE(screen->findChild<Spinner *>(QStringLiteral("loadingSpinner"))->color(), ink);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(screen->errorText().isEmpty());
        QVERIFY(screen->report().is_object());
        QCOMPARE(labelText(screen, "reportTitle"), title);
        QCOMPARE(labelText(screen, "reportLabel"), QStringLiteral("FY 2024-25"));
        QCOMPARE(backend->requestsTo("POST", path).first().body, body);

        // Takes the second reply of the sequence. The old report is on show until then, so the
        // error text is waited for and not read at once.
        screen->refresh();
        QTRY_COMPARE(screen->errorText(), fallback);
        QCOMPARE(labelText(screen, "errorHeading"), fallback);
        auto *retry = visibleChild<QPushButton>(screen, QStringLiteral("retryButton"));
        QVERIFY(retry);
        // Halfway across but only two pixels below the top edge, to meet the button's fill and not
        // the caption in its middle. The tolerance of 6 allows for a small difference between the
        // painted colour and the named one.
        const QColor ground = pixelAt(retry, QPoint(retry->width() / 2, 2));
        QVERIFY2(colourNear(ground, ink, 6), qPrintable(ground.name() + QStringLiteral(" for ") + ink.name()));
    }

    // A report is read when it holds one of its members, however few: an empty year shows its zeros.
    // One that holds none of them could not be read, and is never shown as a report of zeros.
    void eachReportReadsByItsMembers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("report");
        QTest::addColumn<bool>("read");
        // Each entry holds a single member that is enough for its report to be read. The value
        // need not say much: {"total": 0} and an empty "summary" map both do.
        const struct
        {
            const char *row;
            const char *name;
            const char *path;
            Json held;
        } reports[] = {
            {"tds", ScreenNames::TdsReport, StatementsApi::kTdsReportPath, Json{{"summary", Json::object()}}},
            {"credit ledger", ScreenNames::GstItcLedger, StatementsApi::kGstItcLedgerPath, Json{{"period", "FY 2026-27"}}},
            {"income tax", ScreenNames::IncomeTaxComputation, StatementsApi::kTaxComputationPath,
             Json{{"tax_regime", "NEW"}}},
            {"e-way bills", ScreenNames::EWayBill, StatementsApi::kEWayBillsPath, Json{{"total", 0}}},
            {"outstanding", ScreenNames::Outstanding, StatementsApi::kOutstandingPath, Json{{"as_of", "2026-12-15"}}},
        };
        // Four rows for each of the five reports: three that must be turned down and one that must
        // be read.
        for (const auto &report : reports) {
            QTest::addRow("%s: empty", report.row) << report.name << report.path << Json::object() << false;
            // An object with members, but none that these reports know, so merely being non-empty
            // is not enough.
            QTest::addRow("%s: none of its members", report.row)
                << report.name << report.path << Json{{"store_id", "store-9"}, {"result", "ok"}} << false;
            // A copy, because the last row still needs the member with its value. Assigning
            // through items() writes into the copy: {"summary": {}} becomes {"summary": null}, and
            // a null member counts as not held.
            Json nulls = report.held;
            for (auto &member : nulls.items())
                member.value() = nullptr;
            QTest::addRow("%s: its member null", report.row) << report.name << report.path << nulls << false;
            QTest::addRow("%s: one member", report.row) << report.name << report.path << report.held << true;
        }
    }
    void eachReportReadsByItsMembers()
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
        push(qobject_cast<ReportScreen *>(ScreenRegistry::instance().build(name, args)));
        QTRY_VERIFY(!screen->isLoading());
        // An object that holds none of the report's members gets this fixed sentence, whichever
        // report it is. An answer that is no JSON at all gets the report's own fallback instead,
        // as emptyAnswers checks.
        QCOMPARE(screen->errorText(), read ? QString() : QStringLiteral("The answer could not be read."));
        QCOMPARE(screen->report().is_object(), read);
    }

    // Every report of the year: an accepted answer without a report leaves the content empty, with no
    // failure; an answer with nothing to read (no body, not JSON) is told in the report's own words.
    void emptyAnswers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("balance sheet") << ScreenNames::BalanceSheet << StatementsApi::kBalanceSheetPath
                                       << "Failed to load Balance Sheet";
        QTest::newRow("profit and loss") << ScreenNames::ProfitLoss << StatementsApi::kProfitLossPath
                                         << "Failed to load Profit & Loss";
        QTest::newRow("cash flow") << ScreenNames::CashFlow << StatementsApi::kCashFlowPath << "Failed to load Cash Flow";
        QTest::newRow("outstanding") << ScreenNames::Outstanding << StatementsApi::kOutstandingPath
                                     << "Failed to load Outstanding";
        QTest::newRow("income tax") << ScreenNames::IncomeTaxComputation << StatementsApi::kTaxComputationPath
                                    << "Failed to load Tax Computation";
        QTest::newRow("tds") << ScreenNames::TdsReport << StatementsApi::kTdsReportPath << "Failed to load TDS Report";
        QTest::newRow("credit ledger") << ScreenNames::GstItcLedger << StatementsApi::kGstItcLedgerPath
                                       << "Failed to load GST ITC Ledger";
        QTest::newRow("e-way bills") << ScreenNames::EWayBill << StatementsApi::kEWayBillsPath
                                     << "Failed to load E-Way Bills";
    }
    void emptyAnswers()
    {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, fallback);
        registerAppScreens(ScreenRegistry::instance());
        // Three replies for three requests, all with HTTP 200: an envelope whose report is null,
        // then no body, then text that is not JSON. Only the first counts as a good answer.
        backend->onSequence("POST", path,
                            {FakeResponse::envelope(200, Json()), FakeResponse::text(200, QByteArray()),
                             FakeResponse::text(200, "<html>")});
        ScreenArgs args;
        args.storeId = QStringLiteral("store-9");
        args.financialYearId = QStringLiteral("7");
        push(qobject_cast<ReportScreen *>(ScreenRegistry::instance().build(name, args)));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->errorText(), QString());
        // Together with the empty error text this tells "nothing to show" from "failed": the
        // report stays null and no Retry is offered.
        QVERIFY(screen->report().is_null());
        QVERIFY(!visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));

        // The numbers are total request counts: opening the page made the first, so the two
        // refreshes bring them to 2 and 3. The count is waited for first because both rounds end
        // with the same error text, and in the second round the words left from the first could
        // pass for the new answer.
        for (const int answered : {2, 3}) {
            screen->refresh();
            QTRY_COMPARE(backend->countOf("POST", path), answered);
            QTRY_VERIFY(!screen->isLoading());
            QCOMPARE(screen->errorText(), fallback);
            QVERIFY(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
        }
    }

    // The TDS chips: a chip asks once with its type and the spinner takes the report's place; the
    // chosen chip asks nothing; the type outlives a failure.
    void tdsChips()
    {
        // In order: the opening request for BOTH, the DEDUCTED chip, a refresh that is refused,
        // and a refresh that works. The click on the chip already chosen must use up none of them,
        // or the refusal would come a step too early.
        backend->onSequence("POST", kTdsPath,
                            {FakeResponse::envelope(200, kEmptyTds), FakeResponse::envelope(200, kEmptyTds),
                             FakeResponse::envelope(400, Json(), "Year locked"), FakeResponse::envelope(200, kEmptyTds)});
        push(new TdsReportScreen(QStringLiteral("store-1"), QStringLiteral("2"), QStringLiteral("FY 2026-27")));
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(chip(QStringLiteral("tdsChip_BOTH"))->isChecked());
        // Set only now, so the opening request was answered freely. From here each request waits
        // for releaseAll(), which leaves the hold in force: the refreshes further down are held
        // again without another call to hold().
        backend->hold("POST", kTdsPath);
        chip(QStringLiteral("tdsChip_DEDUCTED"))->click();
        QTRY_COMPARE(backend->heldCount("POST", kTdsPath), 1);
        QVERIFY(screen->isLoading());
        QVERIFY(!chip(QStringLiteral("tdsChip_DEDUCTED"))->isVisible());
        backend->releaseAll("POST", kTdsPath);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(chip(QStringLiteral("tdsChip_DEDUCTED"))->isVisible());
        QVERIFY(chip(QStringLiteral("tdsChip_DEDUCTED"))->isChecked());
        QVERIFY(!chip(QStringLiteral("tdsChip_BOTH"))->isChecked());
        QCOMPARE(lastBody(kTdsPath), QByteArray(R"({"store_id":"store-1","financial_year_id":"2","tds_type":"DEDUCTED"})"));

        chip(QStringLiteral("tdsChip_DEDUCTED"))->click();
        // Lets pending events run, so that a request wrongly started by the click has a chance to
        // show before it is counted. The expected 2 are the opening request and the first click on
        // DEDUCTED.
        QTest::qWait(0);
        QCOMPARE(backend->countOf("POST", kTdsPath), 2);
        QVERIFY(!screen->isLoading());

        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kTdsPath), 1);
        backend->releaseAll("POST", kTdsPath);
        // The refusal brought its own message, and that is shown in place of the report's
        // fallback.
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Year locked"));
        QVERIFY(!chip(QStringLiteral("tdsChip_DEDUCTED"))->isVisible());
        // The chips are out of sight after the failure, so this refresh has to take the type from
        // what the screen remembers. The body compared below still says DEDUCTED, not the starting
        // BOTH.
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kTdsPath), 1);
        backend->releaseAll("POST", kTdsPath);
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(screen->errorText().isEmpty());
        QCOMPARE(lastBody(kTdsPath), QByteArray(R"({"store_id":"store-1","financial_year_id":"2","tds_type":"DEDUCTED"})"));
    }

    // Chips tapped quickly: only the latest request's answer shows, under the chip it was asked for.
    void tdsQuickChipsKeepTheLatest()
    {
        // Sends the requested type back as the period, so the tdsPeriod label tells which
        // request's answer is on show.
        backend->onHandler("POST", kTdsPath, [](const RecordedRequest &request) {
            const std::string type = request.json().value("tds_type", std::string());
            return FakeResponse::envelope(200, Json{{"period", type}});
        });
        push(new TdsReportScreen(QStringLiteral("store-1"), QStringLiteral("2"), QString()));
        QTRY_COMPARE(labelText(screen, "tdsPeriod"), QStringLiteral("BOTH"));
        backend->hold("POST", kTdsPath);
        chip(QStringLiteral("tdsChip_DEDUCTED"))->click();
        QTRY_COMPARE(backend->heldCount("POST", kTdsPath), 1);
        // The chips are out of sight during a load, but click() also works on a hidden button,
        // which is how a second request can be started while the first is still held.
        chip(QStringLiteral("tdsChip_RECEIVABLE"))->click();
        QTRY_COMPARE(backend->heldCount("POST", kTdsPath), 2);
        // Releases the answers in reverse: RECEIVABLE, asked last, arrives first. The screen must
        // stop loading at this point although the DEDUCTED answer is still held.
        QVERIFY(backend->release("POST", kTdsPath, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(labelText(screen, "tdsPeriod"), QStringLiteral("RECEIVABLE"));
        // Now the overtaken DEDUCTED answer arrives last. If the screen took answers simply as
        // they come, the label would change to DEDUCTED here.
        QVERIFY(backend->release("POST", kTdsPath, FakeBackend::Which::Oldest));
        QTRY_COMPARE(backend->heldCount("POST", kTdsPath), 0);
        // An empty held list only says that the answer was let go. Running the event loop once
        // more gives the screen the chance to act on it before the label is compared.
        QTest::qWait(0);
        QCOMPARE(labelText(screen, "tdsPeriod"), QStringLiteral("RECEIVABLE"));
        QVERIFY(chip(QStringLiteral("tdsChip_RECEIVABLE"))->isChecked());
        QCOMPARE(tdsScreen()->chosenType(), QStringLiteral("RECEIVABLE"));
    }

    // The e-way chips: a chip asks once with its status, never with a year; the chosen one asks
    // nothing; an answer that arrives after the screen closed is dropped.
    void eWayChipsAndClose()
    {
        // One bill for ALL and none for any other status, with the total counted from the list, so
        // each click leads to a visibly different answer.
        backend->onHandler("POST", kEWayPath, [](const RecordedRequest &request) {
            const std::string status = request.json().value("status", std::string());
            Json bills = Json::array();
            if (status == "ALL")
                bills.push_back(Json{{"ewb_no", "3310"}, {"status", "active"}});
            return FakeResponse::envelope(200, Json{{"total", bills.size()}, {"eway_bills", bills}});
        });
        push(new EWayBillScreen(QStringLiteral("store-1"), QStringLiteral("FY 2026-27")));
        QTRY_COMPARE(eWayScreen()->bills()->rowCount(), 1);
        QCOMPARE(labelText(screen, "billCount"), QStringLiteral("1 bill found"));
        // This pointer is used again after the next answer, so the screen has to keep the same
        // stack across a reload and only switch between the list and the empty notice inside it.
        auto *place = screen->findChild<QStackedWidget *>(QStringLiteral("ewayListPlace"));
        QCOMPARE(place->currentWidget(), eWayScreen()->billList());

        chip(QStringLiteral("statusChip_CANCELLED"))->click();
        // This wait is of use only because the click marks the screen as loading before it
        // returns. Otherwise it would end at once, and the last body would still be that of the
        // opening request for ALL.
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(lastBody(kEWayPath), QByteArray(R"({"store_id":"store-1","status":"CANCELLED"})"));
        QCOMPARE(eWayScreen()->bills()->rowCount(), 0);
        QCOMPARE(labelText(screen, "billCount"), QStringLiteral("0 bills found"));
        QVERIFY(place->currentWidget() != eWayScreen()->billList());
        QCOMPARE(labelText(screen, "ewayEmptyText"), QStringLiteral("No cancelled bills for this period."));
        chip(QStringLiteral("statusChip_CANCELLED"))->click();
        QTest::qWait(0);
        // The opening request and the first click on CANCELLED; the repeated click added none.
        QCOMPARE(backend->countOf("POST", kEWayPath), 2);

        chip(QStringLiteral("statusChip_ALL"))->click();
        QTRY_COMPARE(eWayScreen()->bills()->rowCount(), 1);

        // Held so that the answer is still on its way when the screen is popped.
        backend->hold("POST", kEWayPath);
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kEWayPath), 1);
        f.navigator->pop();
        // The screen need not be destroyed within pop() itself, so its end is waited for. From
        // here on the member is null and must not be used.
        QTRY_VERIFY(!screen);
        // The answer now arrives for a screen that no longer exists. There is nothing left to
        // compare: the test passes if the events run below without the late answer touching the
        // destroyed page.
        backend->releaseAll("POST", kEWayPath);
        QTRY_COMPARE(backend->heldCount("POST", kEWayPath), 0);
        QTest::qWait(0);
    }

    // ---- income-tax computation ----

    void incomeTaxAllAbsent()
    {
        const TaxReports::IncomeTax view = TaxReports::incomeTax(Json::object(), QStringLiteral("FY 2024-25"));
        QCOMPARE(view.heading, QStringLiteral("FY 2024-25"));
        QVERIFY(view.entity.isEmpty());
        // Headings and blank separators are lines like the others and count in the order. "Rounded
        // Taxable Income" is absent, because that line is added only when the report brings a
        // rounded value that differs from the net one.
        QCOMPARE(labelsOf(view.computation),
                 QStringList({"Net Profit as per P&L", "ADD: INADMISSIBLE EXPENSES", "Depreciation as per Books",
                              "Personal Expenses", "Provision for Doubtful Debts", "Other Disallowances",
                              "Total Add-backs", "", "Gross Total Income", "LESS: DEDUCTIONS", "Depreciation (IT Act)",
                              "Section 80-IC", "Other Deductions", "Total Deductions", "", "Net Taxable Income"}));
        for (const Line &line : view.computation) {
            if (line.kind == Line::Kind::Caption || line.kind == Line::Kind::Rule)
                continue;
            QCOMPARE(line.value, QStringLiteral("0.00"));
            if (line.kind == Line::Kind::Section || line.kind == Line::Kind::Total)
                QCOMPARE(line.tone, Tone::Zero);
        }
        // Main lines keep their colours at zero.
        QCOMPARE(lineNamed(view.computation, "Net Profit as per P&L").tone, Tone::Ink);
        QCOMPARE(lineNamed(view.computation, "Net Taxable Income").tone, Tone::Violet);
        // The box has a tone apart from that of the amount: it is Loss here although the amount is
        // 0.00.
        QCOMPARE(lineNamed(view.computation, "Total Deductions").boxTone, Tone::Loss);
        // A rate that is absent leaves the brackets empty; the line itself stays, so the three
        // taxes are listed for any report.
        QCOMPARE(labelsOf(view.taxLines),
                 QStringList({"Basic Tax ()", "Surcharge ()", "Health & Education Cess ()"}));
        for (const Line &line : view.taxLines) {
            QCOMPARE(line.value, kRupee + "0.00");
            QCOMPARE(line.tone, Tone::Zero);
        }
        QCOMPARE(view.totalTax, kRupee + "0.00");
        QVERIFY(view.effectiveRate.isEmpty());
        QVERIFY(!view.showsMat);
        QVERIFY(view.schedule.isEmpty());
        // Members of the wrong kind count as absent.
        const TaxReports::IncomeTax odd = TaxReports::incomeTax(
            Json{{"computation", "x"}, {"mat_check", Json::array({1})}, {"advance_tax_schedule", Json{{"a", 1}}}},
            QString());
        // A text where a map is expected, a list where a map is expected, and a map where a list
        // is expected. The lines have to equal those of the empty report in full, not just in
        // their labels.
        QCOMPARE(odd.computation, view.computation);
        QVERIFY(!odd.showsMat);
        QVERIFY(odd.schedule.isEmpty());
    }

    void incomeTaxHeading_data()
    {
        QTest::addColumn<Json>("report");
        QTest::addColumn<QString>("heading");
        QTest::newRow("assessment, year and regime")
            << Json{{"assessment_year", "2025-26"}, {"fy_label", "FY 2024-25"}, {"tax_regime", "New"}}
            << QString::fromUtf8("2025-26 (FY 2024-25)  •  New Regime");
        // The report has no fy_label here, so the brackets hold the label that the test passes to
        // incomeTax(), "FY 2030-31".
        QTest::newRow("the label stands in for the year")
            << Json{{"assessment_year", "2025-26"}} << "2025-26 (FY 2030-31)";
        QTest::newRow("regime alone") << Json{{"fy_label", "FY 2024-25"}, {"tax_regime", "Old"}}
                                      << QString::fromUtf8("FY 2024-25  •  Old Regime");
        // Being present is what counts: an empty fy_label does not give way to the label passed
        // in, and the heading comes out empty.
        QTest::newRow("an empty year label is kept") << Json{{"fy_label", ""}} << "";
    }
    void incomeTaxHeading()
    {
        QFETCH(Json, report);
        QTEST(TaxReports::incomeTax(report, QStringLiteral("FY 2030-31")).heading, "heading");
    }

    void incomeTaxLines()
    {
        // Amounts come as numbers, as texts that hold a number, and as "n/a". The first two are
        // formatted alike; a text that is no number is shown as it came.
        const Json report{
            {"entity_type", "Company"},
            {"computation", Json{{"net_taxable_income", 1000},
                                 {"rounded_taxable_income", "1000.00"},
                                 {"gross_total_income", -12000.5},
                                 {"net_profit_as_per_pnl", "n/a"},
                                 {"add_backs", Json{{"personal_expenses", "n/a"}, {"other", "2500"}}},
                                 {"deductions", Json{{"total_deductions", "1234567.5"}}}}},
            {"tax_calculation", Json{{"basic_tax", "n/a"}, {"surcharge", 500}, {"surcharge_rate", "10%"},
                                     {"total_tax", 0}, {"effective_rate", "26%"}}}};
        const TaxReports::IncomeTax view = TaxReports::incomeTax(report, QString());
        QCOMPARE(view.entity, QStringLiteral("Company"));
        // 1000 and "1000.00" are different texts: the rounded line shows, formatted, plain.
        const Line rounded = view.computation.last();
        QCOMPARE(rounded.label, QStringLiteral("Rounded Taxable Income"));
        QCOMPARE(rounded.value, QStringLiteral("1,000.00"));
        QCOMPARE(rounded.tone, Tone::Slate);
        QVERIFY(!rounded.emphasised);
        const Line gross = lineNamed(view.computation, "Gross Total Income");
        // A negative amount gets the sign in front and two decimals, so -12000.5 reads −12,000.50.
        // Its tone stays Ink: this line does not turn red below zero.
        QCOMPARE(gross.value, kMinus + "12,000.50");
        QCOMPARE(gross.tone, Tone::Ink);
        QCOMPARE(lineNamed(view.computation, "Net Profit as per P&L").value, QStringLiteral("n/a"));
        QCOMPARE(lineNamed(view.computation, "Net Profit as per P&L").tone, Tone::Ink);
        // The same unreadable text is coloured by the kind of line: a detail line such as this
        // takes the tone of zero, while the main line above keeps its ink.
        QCOMPARE(lineNamed(view.computation, "Personal Expenses").value, QStringLiteral("n/a"));
        QCOMPARE(lineNamed(view.computation, "Personal Expenses").tone, Tone::Zero);
        QCOMPARE(lineNamed(view.computation, "Other Disallowances").tone, Tone::Ink);
        const Line deductions = lineNamed(view.computation, "Total Deductions");
        // Indian grouping: the last three digits form one group and the digits before them go in
        // pairs, so 1234567.5 becomes 12,34,567.50.
        QCOMPARE(deductions.value, QStringLiteral("12,34,567.50"));
        QCOMPARE(deductions.tone, Tone::Loss);
        // The currency sign is put before the text even when the text is no number.
        QCOMPARE(view.taxLines[0].value, kRupee + "n/a");
        QCOMPARE(view.taxLines[0].tone, Tone::Zero);
        QCOMPARE(view.taxLines[1].label, QStringLiteral("Surcharge (10%)"));
        QCOMPARE(view.taxLines[1].value, kRupee + "500.00");
        QCOMPARE(view.taxLines[1].tone, Tone::Ink);
        QCOMPARE(view.totalTax, kRupee + "0.00");
        QCOMPARE(view.effectiveRate, QStringLiteral("Effective Rate: 26%"));
    }

    void incomeTaxMat_data()
    {
        QTest::addColumn<Json>("mat");
        QTest::addColumn<bool>("applicable");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("note");
        // Any mat_check map makes the part show, even one that holds no figures at all.
        QTest::newRow("only a note") << Json{{"note", "Check book profit"}} << false << "" << "Check book profit";
        QTest::newRow("applicable, rate as received")
            << Json{{"mat_applicable", true}, {"mat_rate", "15%"}} << true << "15%" << "";
        // Only a JSON true sets the flag; the text "true" leaves it false.
        QTest::newRow("a text flag is no flag") << Json{{"mat_applicable", "true"}} << false << "" << "";
    }
    void incomeTaxMat()
    {
        QFETCH(Json, mat);
        QFETCH(bool, applicable);
        QFETCH(QString, rate);
        QFETCH(QString, note);
        const TaxReports::IncomeTax view = TaxReports::incomeTax(Json{{"mat_check", mat}}, QString());
        QVERIFY(view.showsMat);
        QCOMPARE(view.matApplicable, applicable);
        QCOMPARE(labelsOf(view.matLines), QStringList({"MAT Rate", "Book Profit", "MAT Tax", "Normal Tax"}));
        QCOMPARE(view.matLines[0].value, rate);
        // The tone of the rate is Zero in each row, also for "15%".
        QCOMPARE(view.matLines[0].tone, Tone::Zero);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(view.matLines[i].value, kRupee + "0.00");
        QCOMPARE(view.matNote, note);
    }

    void incomeTaxSchedule()
    {
        // The text entry is dropped, so five entries give four rows. "percentage" goes before
        // "percent" as soon as it is present: the 2nd shows 45% and not 99, and the 3rd, with an
        // empty "percentage", shows a dash and not 75. The 1st has only "percent" and shows 15%.
        const Json schedule = Json::array({Json{{"instalment", "1st"}, {"due_date", "2024-06-15"}, {"percent", 15},
                                                {"amount", "8910.5"}},
                                           Json("junk"),
                                           Json{{"instalment", "2nd"}, {"percentage", "45"}, {"percent", 99}},
                                           Json{{"instalment", "3rd"}, {"percentage", ""}, {"percent", 75}},
                                           Json{{"instalment", "4th"}}});
        const TaxReports::IncomeTax view =
            TaxReports::incomeTax(Json{{"advance_tax_schedule", schedule}}, QString());
        QCOMPARE(view.schedule.size(), 4);
        QCOMPARE(view.schedule[0], (TaxReports::ScheduleRow{"1st", "2024-06-15", "15%", kRupee + "8,910.50", false}));
        QCOMPARE(view.schedule[1].percent, QStringLiteral("45%"));
        QCOMPARE(view.schedule[2].percent, kEnDash);
        // A missing date stays blank, while a missing percentage becomes a dash. The flag at the
        // end marks the last row, counted after unusable entries are dropped.
        QCOMPARE(view.schedule[3], (TaxReports::ScheduleRow{"4th", "", kEnDash, kRupee + "0.00", true}));

        // On screen: a rule between rows, none under the last; the MAT card only with its map.
        backend->on("POST", QString::fromLatin1(StatementsApi::kTaxComputationPath),
                    FakeResponse::envelope(200, Json{{"advance_tax_schedule", schedule}}));
        push(new IncomeTaxComputationScreen(QStringLiteral("store-1"), QStringLiteral("2"), QString()));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("scheduleRow")).size(), 4);
        QCOMPARE(screen->findChildren<QWidget *>(QStringLiteral("scheduleRule")).size(), 3);
        // findChild also finds hidden widgets, so this says that the card was not built, not just
        // that it is out of sight.
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("matCard")));
        QCOMPARE(labelText(screen, "totalTax"), kRupee + "0.00");
    }

    // ---- TDS report ----

    void tdsSummaryAndSections()
    {
        const TaxReports::Tds empty = TaxReports::tds(Json{{"sections", Json::array()}}, QStringLiteral("FY 2024-25"));
        QCOMPARE(empty.period, QStringLiteral("FY 2024-25"));
        QCOMPARE(empty.cards.size(), 3);
        QStringList captions;
        // The three cards are there without any summary, in this order, each at zero; the tests
        // below pick them by index.
        for (const TaxReports::SummaryCard &card : empty.cards) {
            captions << card.caption;
            QCOMPARE(card.amount, kRupee + "0.00");
            QCOMPARE(card.tone, Tone::Zero);
        }
        QCOMPARE(captions, QStringList({"TOTAL TDS DEDUCTED", "TOTAL TDS RECEIVABLE", "NET TDS LIABILITY"}));
        QVERIFY(empty.sections.isEmpty());

        // The period can come from three places: "period" goes before "fy_label", and that before
        // the label passed in. The summary leaves out the receivable total, and the number 7 among
        // the sections is skipped, so two sections remain.
        const Json report{
            {"period", "Q3"},
            {"fy_label", "FY 2000-01"},
            {"summary", Json{{"total_tds_deducted", "1500"}, {"net_tds_liability", -2000}}},
            {"sections",
             Json::array({Json{{"section", "194C"}, {"tds_deducted", 0}, {"tds_receivable", "250.5"}},
                          Json(7),
                          Json{{"section", "194J"},
                               {"description", "Professional fees"},
                               {"entries", Json::array({Json{{"ledger_name", "CA Mehta"}, {"name", "x"},
                                                              {"amount", 50000}, {"tds", 0}},
                                                        Json{{"name", "Retainer"}}, Json{{"amount", 1}}})}}})}};
        const TaxReports::Tds view = TaxReports::tds(report, QStringLiteral("FY 2024-25"));
        QCOMPARE(view.period, QStringLiteral("Q3"));
        QCOMPARE(view.cards[0].tone, Tone::Loss);
        // The minus goes between the currency sign and the digits. The tone is Ink and not Loss,
        // so a negative net liability is not marked in red.
        QCOMPARE(view.cards[2].amount, kRupee + kMinus + "2,000.00");
        QCOMPARE(view.cards[2].tone, Tone::Ink);
        QCOMPARE(view.sections.size(), 2);
        const TaxReports::TdsSection contractors = view.sections[0];
        QCOMPARE(contractors.code, QStringLiteral("194C"));
        // Each amount of a section takes its own tone: the deducted 0 is toned as zero while the
        // receivable "250.5", a text, is read as a number and shown as a gain.
        QCOMPARE(contractors.deducted, kRupee + "0.00");
        QCOMPARE(contractors.deductedTone, Tone::Zero);
        QCOMPARE(contractors.receivable, kRupee + "250.50");
        QCOMPARE(contractors.receivableTone, Tone::Gain);
        QVERIFY(contractors.entries.isEmpty());
        const QList<TaxReports::TdsEntry> entries = view.sections[1].entries;
        QCOMPARE(entries.size(), 3);
        // "ledger_name" goes before "name"; the second entry has only "name" and uses that, and
        // the third has neither and stays nameless but is not dropped.
        QCOMPARE(entries[0].name, QStringLiteral("CA Mehta"));
        QCOMPARE(entries[0].amount, kRupee + "50,000.00");
        QCOMPARE(entries[0].tds, QStringLiteral("TDS ") + kRupee + "0.00");
        QCOMPARE(entries[1].name, QStringLiteral("Retainer"));
        QCOMPARE(entries[2].name, QString());
        QVERIFY(!entries[1].last);
        QVERIFY(entries[2].last);
        // The year's label when there is no period.
        QCOMPARE(TaxReports::tds(Json{{"fy_label", "FY 2000-01"}}, QStringLiteral("FY 2024-25")).period,
                 QStringLiteral("FY 2000-01"));
    }

    // On screen: no sections shows the empty card and no breakdown heading; the disclaimer shows.
    void tdsEmptyCard()
    {
        backend->on("POST", kTdsPath,
                    FakeResponse::envelope(200, Json{{"sections", Json::array()}, {"disclaimer", "Reconcile first."}}));
        push(new TdsReportScreen(QStringLiteral("store-1"), QStringLiteral("2"), QStringLiteral("FY 2026-27")));
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(labelText(screen, "tdsEmptyTitle"), QStringLiteral("No TDS entries found"));
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("sectionHeading")));
        QCOMPARE(labelText(screen, "tdsDisclaimerText"), QStringLiteral("Reconcile first."));
        QCOMPARE(labelText(screen, "tdsPeriod"), QStringLiteral("FY 2026-27"));
        // The object name is that of the caption "NET TDS LIABILITY" with underscores for its
        // spaces, so changing the caption may break this lookup.
        QCOMPARE(labelText(screen, "summary_NET_TDS_LIABILITY_amount"), kRupee + "0.00");
    }

    // ---- GST credit ledger ----

    void creditLedgerAllAbsent()
    {
        const TaxReports::CreditLedger view = TaxReports::creditLedger(Json::object());
        // Unlike the other reports this one is given no label to fall back on, so without a period
        // the subtitle ends after the bullet and its space.
        QCOMPARE(view.subtitle, QString::fromUtf8("Running balance of ITC • "));
        QStringList heads;
        for (const TaxReports::CreditRow &row : view.credits) {
            heads << row.head;
            QCOMPARE(QStringList({row.opening, row.credits, row.utilized, row.closing}),
                     QStringList({"0.00", "0.00", "0.00", "0.00"}));
        }
        // The four heads are there in this order even when the report holds none; the test after
        // this one relies on it to pick rows by index.
        QCOMPARE(heads, QStringList({"IGST", "CGST", "SGST", "CESS"}));
        for (const TaxReports::OutputRow &row : view.output) {
            QCOMPARE(row.amount, QStringLiteral("0.00"));
            QCOMPARE(row.tone, Tone::Zero);
        }
        QCOMPARE(view.totalClosing, QStringLiteral("0.00"));
        QCOMPARE(view.outputTotal, QStringLiteral("Total: 0.00"));
        // This default stands in only when the report has no note of its own.
        QCOMPARE(view.netNote, QStringLiteral("After ITC offset as per Section 49A of CGST Act"));
        QCOMPARE(view.netPayable, QStringLiteral("0.00"));
    }

    void creditLedgerRows()
    {
        // The "junk" under igst counts as an absent map and gives a row of zeros, and "extra" is
        // no known head and adds no row, so the list still has four.
        const Json report{
            {"period", "Apr-Dec"},
            {"itc_ledger", Json{{"cgst", Json{{"utilized", 1500.5}, {"closing", -200}, {"credits", "n/a"}}},
                                {"sgst", Json{{"opening", "1234567"}}},
                                {"igst", "junk"},
                                {"extra", Json{{"opening", 1}}}}},
            {"output_tax_liability", Json{{"igst", "n/a"}, {"cgst", 900}}},
            {"net_payable", Json{{"note", ""}}}};
        const TaxReports::CreditLedger view = TaxReports::creditLedger(report);
        QCOMPARE(view.subtitle, QString::fromUtf8("Running balance of ITC • Apr-Dec"));
        QCOMPARE(view.credits.size(), 4);
        QCOMPARE(view.credits[0].head, QStringLiteral("IGST"));
        QCOMPARE(view.credits[0].opening, QStringLiteral("0.00"));
        QCOMPARE(view.credits[1].utilized, QStringLiteral("1,500.50"));
        QCOMPARE(view.credits[1].closing, kMinus + "200.00");
        QCOMPARE(view.credits[1].credits, QStringLiteral("n/a"));
        QCOMPARE(view.credits[2].opening, QStringLiteral("12,34,567.00"));
        QCOMPARE(view.credits[3].head, QStringLiteral("CESS"));
        // The unreadable liability keeps its text but is toned as zero; the 900 below it is toned
        // as a loss.
        QCOMPARE(view.output[0].amount, QStringLiteral("n/a"));
        QCOMPARE(view.output[0].tone, Tone::Zero);
        QCOMPARE(view.output[1].tone, Tone::Loss);
        // A note that is there stays, even empty.
        QCOMPARE(view.netNote, QString());

        // On screen: the utilised column keeps its red, no minus sign added, no currency sign.
        backend->on("POST", QString::fromLatin1(StatementsApi::kGstItcLedgerPath), FakeResponse::envelope(200, report));
        push(new GstItcLedgerScreen(QStringLiteral("store-1"), QStringLiteral("2"), QString()));
        QTRY_VERIFY(!screen->isLoading());
        // The number at the end of the name is the column: 3 is the utilised amount when the head
        // is column 0, opening 1 and credits 2.
        auto *utilized = screen->findChild<QLabel *>(QStringLiteral("credit_CGST_3"));
        QVERIFY(utilized);
        QCOMPARE(utilized->text(), QStringLiteral("1,500.50"));
        // Looks for the colour in the style sheet's text, written with its alpha part as
        // #AARRGGBB. A label coloured by a palette, or by a sheet that writes #RRGGBB, would not
        // match.
        QVERIFY(utilized->styleSheet().contains(Tones::negative().ink.name(QColor::HexArgb)));
        // Zero keeps the red here, whereas the output rows of the same report take the tone of
        // zero.
        auto *zeroUtilized = screen->findChild<QLabel *>(QStringLiteral("credit_IGST_3"));
        QVERIFY(zeroUtilized->styleSheet().contains(Tones::negative().ink.name(QColor::HexArgb)));
        QCOMPARE(labelText(screen, "netNote"), QString());
        // The cgst liability is 900, yet the total reads 0.00 because the report sends no total:
        // the figure is taken from the answer and not added up from the rows.
        QCOMPARE(labelText(screen, "outputTotal"), QStringLiteral("Total: 0.00"));
    }

    // ---- e-way bill register ----

    void eWayCounts_data()
    {
        QTest::addColumn<Json>("total");
        QTest::addColumn<QString>("line");
        QTest::newRow("one") << Json(1) << "1 bill found";
        QTest::newRow("absent") << Json() << "0 bills found";
        QTest::newRow("twelve") << Json(12) << "12 bills found";
        QTest::newRow("not whole: its text form") << Json(2.5) << "2.5 bills found";
        // Only the number 1 gets the singular; the text "1" is printed as it is, with the plural.
        QTest::newRow("a text") << Json("1") << "1 bills found";
    }
    void eWayCounts()
    {
        QFETCH(Json, total);
        QTEST(TaxReports::countLine(total), "line");
    }

    void eWayEmptyTexts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        // ALL has a sentence of its own; the other statuses are put in lower case into one common
        // sentence.
        QTest::newRow("all") << "ALL" << "No E-Way bills have been generated yet.";
        QTest::newRow("active") << "ACTIVE" << "No active bills for this period.";
        QTest::newRow("expired") << "EXPIRED" << "No expired bills for this period.";
        QTest::newRow("cancelled") << "CANCELLED" << "No cancelled bills for this period.";
    }
    void eWayEmptyTexts()
    {
        QFETCH(QString, status);
        QTEST(TaxReports::emptyText(status), "text");
    }

    void eWayBills_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QStringList>("shown");   // number, party, status, amount, from, upto, vehicle, distance
        QTest::addColumn<int>("look");
        QTest::addColumn<bool>("travels");
        // Each value here arrives under its second-choice key. The amount is not formatted, so
        // 1500.5 stays 1500.5 and does not become 1,500.50; ISO dates are rewritten and lose their
        // time; the status is put in capitals.
        QTest::newRow("older keys, raw amount, ISO dates")
            << Json{{"eway_bill_number", 331}, {"buyer_name", "Gupta"}, {"status", "active"}, {"amount", 1500.5},
                    {"generated_date", "2025-04-05"}, {"expiry_date", "2025-04-07T18:30:00"}}
            << QStringList{"EWB: 331", "Gupta", "ACTIVE", kRupee + "1500.5", "05 Apr 2025", "07 Apr 2025", kEnDash, ""}
            << int(TaxReports::BillLook::Active) << false;
        // Where both keys are present, ewb_no, party_name and total_value go before the older
        // ones. A date that is not ISO is shown as it came, and "Expired" finds its look despite
        // the mixed case.
        QTest::newRow("first keys win")
            << Json{{"ewb_no", "A1"}, {"eway_bill_number", "B2"}, {"party_name", "P"}, {"buyer_name", "Q"},
                    {"total_value", "12,000"}, {"amount", 1}, {"valid_from", "05/04/2025"}, {"status", "Expired"}}
            << QStringList{"EWB: A1", "P", "EXPIRED", kRupee + "12,000", "05/04/2025", kEnDash, kEnDash, ""}
            << int(TaxReports::BillLook::Expired) << false;
        QTest::newRow("nothing: fallbacks")
            << Json::object()
            << QStringList{"EWB: N/A", kEnDash, "", kRupee + "0.00", kEnDash, kEnDash, kEnDash, ""}
            << int(TaxReports::BillLook::Other) << false;
        // A distance alone is enough for the bill to count as travelling. A status that is not one
        // of the known three keeps its words and takes the look Other.
        QTest::newRow("distance without vehicle")
            << Json{{"distance", 120}, {"status", "in transit"}}
            << QStringList{"EWB: N/A", kEnDash, "IN TRANSIT", kRupee + "0.00", kEnDash, kEnDash, kEnDash, "120 km"}
            << int(TaxReports::BillLook::Other) << true;
        // A vehicle alone is enough as well. The missing distance stays blank here, while a
        // missing vehicle in the row above is shown as a dash.
        QTest::newRow("vehicle without distance")
            << Json{{"vehicle_no", "MH12AB1234"}, {"status", "CANCELLED"}}
            << QStringList{"EWB: N/A", kEnDash, "CANCELLED", kRupee + "0.00", kEnDash, kEnDash, "MH12AB1234", ""}
            << int(TaxReports::BillLook::Cancelled) << true;
    }
    void eWayBills()
    {
        QFETCH(Json, record);
        QFETCH(QStringList, shown);
        QFETCH(int, look);
        QFETCH(bool, travels);
        const TaxReports::Bill bill = TaxReports::bill(record);
        QCOMPARE(QStringList({bill.number, bill.party, bill.status, bill.amount, bill.validFrom, bill.validUpto,
                              bill.vehicle, bill.distance}),
                 shown);
        QCOMPARE(int(bill.look), look);
        QCOMPARE(bill.travels, travels);
    }

    // The register's counts and bills; wrong kinds count as absent.
    void eWayRegister()
    {
        // The summary says 5 while the list holds two usable bills: the counts are taken from the
        // summary and not from the list. They come out as plain text, so 1.5 stays 1.5, and the
        // missing cancelled count is 0.
        const Json report{{"summary", Json{{"total_eway_bills", 5}, {"active", "2"}, {"expired", 1.5}}},
                          {"eway_bills", Json::array({Json{{"ewb_no", "1"}}, Json("junk"), Json{{"ewb_no", "2"}}})}};
        const TaxReports::Counts counts = TaxReports::counts(report);
        QCOMPARE(QStringList({counts.total, counts.active, counts.expired, counts.cancelled}),
                 QStringList({"5", "2", "1.5", "0"}));
        QCOMPARE(TaxReports::bills(report).size(), size_t(2));
        // Something other than a list gives an empty array and not null, so a caller can go
        // through the result without testing it.
        QCOMPARE(TaxReports::bills(Json{{"eway_bills", "x"}}), Json::array());
        QCOMPARE(billStatusColor(TaxReports::BillLook::Active).color(), Tones::positive().deep);
        QCOMPARE(billStatusFill(TaxReports::BillLook::Other).color(), Ground::page());
        QCOMPARE(billStatusFill(TaxReports::BillLook::Cancelled).color(), QColor(0xF1, 0xF5, 0xF9));
    }

    // A filter chip is as wide chosen as not: its bold chosen words never push the chips after it.
    void filterChipKeepsItsWidth()
    {
        // Declared before the chips because their callback holds a reference to it; locals are
        // destroyed in reverse order, so the counter outlives the callback.
        int asked = 0;
        ReportFilterChips chips({QStringLiteral("BOTH"), QStringLiteral("RECEIVABLE")}, QStringLiteral("chip_"),
                                QStringLiteral("BOTH"), Hue::pink, QMargins(), [&asked] { ++asked; }, nullptr);
        auto *receivable = chips.findChild<QPushButton *>(QStringLiteral("chip_RECEIVABLE"));
        QVERIFY(receivable);
        QVERIFY(!receivable->isChecked());
        // The wider of the size hint and the minimum size is what a layout would give the chip at
        // least. Taking both allows the width to be kept by either means, and it works without
        // showing the widget.
        const int plain = receivable->sizeHint().expandedTo(receivable->minimumSize()).width();
        // One click has to do four things: check this chip, uncheck the other, change value(), and
        // call back once.
        receivable->click();
        QVERIFY(receivable->isChecked());
        QVERIFY(!chips.findChild<QPushButton *>(QStringLiteral("chip_BOTH"))->isChecked());
        QCOMPARE(chips.value(), QStringLiteral("RECEIVABLE"));
        QCOMPARE(asked, 1);
        QCOMPARE(receivable->sizeHint().expandedTo(receivable->minimumSize()).width(), plain);
        // The chosen chip again changes nothing and asks nothing.
        receivable->click();
        // A plain checkable button would switch off at a second click; here one chip has to stay
        // chosen.
        QVERIFY(receivable->isChecked());
        QCOMPARE(asked, 1);
        chips.findChild<QPushButton *>(QStringLiteral("chip_BOTH"))->click();
        QVERIFY(!receivable->isChecked());
        QCOMPARE(receivable->sizeHint().expandedTo(receivable->minimumSize()).width(), plain);
    }
    // A report's page is read, not chosen from: the keys scroll it as they scroll a statement.
    void reportPageScrollsByKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("lands");
        QTest::newRow("End") << int(Qt::Key_End) << QStringLiteral("bottom");
        QTest::newRow("Home") << int(Qt::Key_Home) << QStringLiteral("top");
        QTest::newRow("Down") << int(Qt::Key_Down) << QStringLiteral("step");
        QTest::newRow("Space") << int(Qt::Key_Space) << QStringLiteral("page");
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << QStringLiteral("page");
    }
    void reportPageScrollsByKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, lands);
        TaxReportPage page(QStringLiteral("keysPage"));
        // Adding it to the page's layout gives it a parent, so it is deleted with the page and
        // needs no delete here.
        auto *tall = new QWidget;
        tall->setMinimumHeight(3000);
        page.column()->addWidget(tall);
        page.resize(600, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar *bar = page.verticalScrollBar();
        // The range is known only after the layout has run, so it is waited for. It has to exceed
        // two page steps, so that one page down from the top stops short of the bottom and "page"
        // cannot be mistaken for "bottom".
        QTRY_VERIFY(bar->maximum() > 2 * bar->pageStep());
        // Home starts from the middle, because from the top the check would pass even if the key
        // did nothing. The other keys start at the top, where a move down can be seen.
        const int start = key == Qt::Key_Home ? bar->maximum() / 2 : 0;
        bar->setValue(start);
        QTest::keyClick(&page, Qt::Key(key));
        // The step sizes are read from the scroll bar itself, so the test holds whatever the sizes
        // are.
        const int expected = lands == QStringLiteral("bottom") ? bar->maximum()
                             : lands == QStringLiteral("top") ? 0
                             : lands == QStringLiteral("step") ? start + bar->singleStep()
                                                               : start + bar->pageStep();
        // Compared at once, without waiting, so the key has to move the bar directly; an animated
        // scroll would fail here.
        QCOMPARE(bar->value(), expected);
    }
};

DORMEK_TEST_MAIN(TestTaxReports)
} // namespace test_tax_reports

#include "test_tax_reports.moc"
