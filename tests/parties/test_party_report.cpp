/*
 * Checks how a party's ledger and balances are worked out and shown, for customers and for
 * suppliers, whose rules for dates, filters and sort order differ. The first tests feed a fixed
 * six-line ledger, or single records, straight to the report and its table model and compare the
 * order of lines, badges and formatted text. The later ones script an answer on a fake back-end,
 * open the real screen in a window and wait until it holds data or an error. Both kinds share the
 * helpers at the top, and the screen tests must script their answer before they open the screen,
 * since opening it starts the request.
 */
#include "parties/ledger_table_model.h"
#include "parties/party_colors.h"
#include "parties/party_report.h"
#include "parties/party_report_screen.h"
#include "parties/party_table_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_party_report {

using Side = PartyReport::Side;

namespace {
// Customer and supplier screens are both answered from this one path, so a test tells the sides
// apart by the screen it opens, not by the request.
const QString kPath = QStringLiteral("/party-list/");

// Builds one ledger line as the back-end would send it, with amounts as text. A null argument
// leaves its key out altogether, which is a different case from "0.00": the fallbacks for missing
// values depend on that difference.
Json line(const char *date, const char *voucher, const char *type, const Json &debit, const Json &credit)
{
    Json entry{{"voucher_number", voucher}, {"running_balance", "100.00"}};
    if (date)
        entry["date"] = date;
    if (type)
        entry["voucher_type"] = type;
    if (!debit.is_null())
        entry["debit"] = debit;
    if (!credit.is_null())
        entry["credit"] = credit;
    return entry;
}

// One ledger for both sides: each line's voucher number names it.
Json sampleLedger()
{
    // The order of these six lines matters twice: tests pick them by index (lines[3] is D), and
    // lines that tie in a sort are expected in this order. Adding or moving a line changes the
    // expected strings further down.
    return Json::array({
        line("2026-03-01", "A", "SALES", "0.00", "500.00"),       // credit line for both sides, 500
        line("2026-03-05", "B", "RECEIPT", "800.00", "0.00"),     // debit line, 800
        line("not a date", "C", "sales", "200.00", "0.00"),       // debit line, 200; unreadable date
        line("1950-06-01", "D", "PURCHASE", nullptr, "1500.00"),  // customer: debit missing -> 0; supplier: credit 1500
        line("2026-03-10T09:30:00", "E-sales-9", "CN", "50.00", "0.00"),
        line(nullptr, "F", nullptr, "0.00", nullptr),              // customer: credit missing -> 0; supplier: credit line 0
    });
}

// Makes a filled report without any screen or request: take() receives the record directly, under
// the same id 7 that the report was opened for. The time is fixed at noon on 15 March 2026 instead
// of being read from the clock.
PartyReport reportWith(Side side)
{
    PartyReport report(side, QStringLiteral("store-1"), Json{{"id", 7}, {"name", "Asha"}},
                       QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    report.take(Json{{"id", 7}, {"ledger_report", Json{{"transactions", sampleLedger()}}}});
    return report;
}

// Shortens the order of lines to one letter each, so "E-sales-9" becomes "E" and a whole ledger
// compares as a string such as "EBADCF". Voucher numbers in the sample must therefore differ in
// their first letter.
QString vouchers(const std::vector<Json> &lines)
{
    QStringList names;
    for (const Json &entry : lines)
        names << jsonString(entry, "voucher_number").left(1);
    return names.join(QString());
}

// Wraps the records in the envelope of a good answer. The count stays 1 whatever the list holds,
// even for the empty list of "customer, none", so the expected results there rest on the records
// alone.
Json answerWith(const Json &parties)
{
    return Json{{"status", 200}, {"message", "ok"}, {"body", Json{{"parties", parties}, {"count", 1}}}};
}
} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows; init() and cleanup() run around every row, so rows share no window.
class TestPartyReport : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and used by every later step without a null check.
    FakeBackend *backend = nullptr;
    // A QPointer turns null when the screen is destroyed, so it can't dangle after the window of
    // an earlier row is closed.
    QPointer<PartyReportScreen> screen;

    // Brings up the window and puts the report on top of a placeholder, so it isn't the bottom
    // screen of the navigator. The access token is stored and awaited first, before the screen can
    // send its request. The caller must have scripted the back-end's answer by now.
    void open(PartyReportScreen *built, QSize size)
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("List"), QStringLiteral("List"), {}));
        screen = built;
        (void)f.navigator->push(screen);
    }

    QString labelText(const char *name) const
    {
        auto *label = screen->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // When a check fails here Qt Test skips all the test functions, which is why init() may
        // dereference the pointer.
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        // Tests that work on the report alone never open a window, so the host can be null here.
        // Otherwise snack bars and open modals are cleared before the window closes, the top modal
        // first, until none is left.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // The ledger of both sides: search, type filter, sorts, direction and the fallbacks.
    void ledgerLines_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<QString>("order");
        const int customer = int(Side::Customer);
        const int supplier = int(Side::Supplier);
        // Customers: newest first; the unreadable and missing dates count as 1900, after 1950.
        QTest::newRow("customer by date") << customer << "" << "" << "Sort by Date" << false << "EBADCF";
        // Voucher order runs upwards from A although the ascending flag is false: for customers
        // the name of the sort settles the direction.
        QTest::newRow("customer by voucher") << customer << "" << "" << "Sort by Voucher" << false << "ABCDEF";
        // The amount is the credit when the debit is "0.00": A 500, B 800, C 200, D 0, E 50, F 0.
        QTest::newRow("customer high to low") << customer << "" << "" << "Amount: High to Low" << false << "BACEDF";
        // D and F are both 0 and keep their ledger order in this sort and in the one above. Low to
        // high is therefore not the exact reverse of high to low: "BACEDF" read backwards would
        // put F before D.
        QTest::newRow("customer low to high") << customer << "" << "" << "Amount: Low to High" << false << "DFECAB";
        // The search ignores case on number and type; the type filter compares exactly.
        QTest::newRow("customer search sales") << customer << "SALES" << "" << "Sort by Voucher" << false << "ACE";
        // C carries "sales" in small letters and drops out here, while the search above finds it.
        // E has "sales" in its number but the type CN, so the filter doesn't see it.
        QTest::newRow("customer type SALES") << customer << "" << "SALES" << "Sort by Voucher" << false << "A";
        QTest::newRow("customer amount text not searched") << customer << "1500" << "" << "Sort by Date" << false << "";
        // Suppliers: unreadable dates count as 1970, before 1950's line in the newest-first order.
        QTest::newRow("supplier by date") << supplier << "" << "" << "Sort by Date" << false << "EBACFD";
        // C and F share the 1970 fallback and stay in ledger order both ways, "CF" and never "FC".
        // A plain reversal of the newest-first list would fail this row.
        QTest::newRow("supplier by date ascending") << supplier << "" << "" << "Sort by Date" << true << "DCFABE";
        // A credit line unless the credit is "0.00": A 500, B 800, C 200, D 1500, E 50, F 0 (credit missing).
        QTest::newRow("supplier by amount") << supplier << "" << "" << "Sort by Amount" << false << "DBACEF";
        QTest::newRow("supplier by amount ascending") << supplier << "" << "" << "Sort by Amount" << true << "FECABD";
        QTest::newRow("supplier type ignores case") << supplier << "" << "SALES" << "Sort by Date" << false << "AC";
        // The supplier's search also looks into the amounts, unlike the customer's. It matches the
        // stored text: "1500" is part of "1500.00".
        QTest::newRow("supplier 1500 finds 1500.00") << supplier << "1500" << "" << "Sort by Date" << false << "D";
        // The grouping comma exists only in the displayed amount, not in the stored "1500.00", so
        // the text a user sees on screen finds nothing.
        QTest::newRow("supplier grouped amount") << supplier << "1,500" << "" << "Sort by Date" << false << "";
        // The search text is not trimmed. With its leading space " sales" matches neither the type
        // "SALES" nor the number "E-sales-9".
        QTest::newRow("supplier search spaces kept") << supplier << " sales" << "" << "Sort by Date" << false << "";
    }

    // Sets search, type, sort and direction on a fresh report and reads the resulting lines once.
    // For "customer by date" that gives E (10 March), B (5 March), A (1 March), D (1950), then C
    // and F, tied at 1900.
    void ledgerLines()
    {
        QFETCH(int, side);
        QFETCH(QString, search);
        QFETCH(QString, type);
        QFETCH(QString, sort);
        QFETCH(bool, ascending);
        QFETCH(QString, order);
        PartyReport report = reportWith(Side(side));
        report.setSearch(search);
        // An empty type means that no filter is set at all, so the report's own default applies,
        // and the rows without a type expect lines of every type.
        if (!type.isEmpty())
            report.setVoucherType(type);
        report.setSortBy(sort);
        report.setAscending(ascending);
        QCOMPARE(vouchers(report.lines()), order);
    }

    // Sides and badges: the supplier's "sales" line passes the "SALES" filter but its badge is grey.
    void sidesAndBadges()
    {
        PartyReport supplier = reportWith(Side::Supplier);
        const Json lines = sampleLedger();
        // The supplier's side is read from the credit alone: "500.00" makes A a credit line, and
        // the text "0.00" makes B a debit line.
        QVERIFY(supplier.isCreditLine(lines[0]));
        QVERIFY(!supplier.isCreditLine(lines[1]));
        QVERIFY(supplier.isCreditLine(lines[5]));   // a missing credit counts as a credit
        // The model works on the report through a pointer, so the report is declared first and
        // outlives it.
        LedgerTableModel model(&supplier);
        QCOMPARE(model.typeColor(lines[2]), PartyColors::settled());
        QCOMPARE(model.typeColor(lines[3]), Kit::Tone(Kit::Role::info));
        QCOMPARE(LedgerTableModel::typeText(lines[5]), QStringLiteral("UNKNOWN"));
        // A dash stands for the stored text "0.00", whereas a missing amount, as in D's debit
        // below, reads "₹0.00". The two look alike in value but not in the cell.
        QCOMPARE(LedgerTableModel::sideCell(lines[0], "debit"), QStringLiteral("-"));
        QCOMPARE(LedgerTableModel::sideCell(lines[0], "credit"), QStringLiteral("₹500.00"));
        QCOMPARE(LedgerTableModel::sideCell(lines[3], "debit"), QStringLiteral("₹0.00"));
        PartyReport customer = reportWith(Side::Customer);
        LedgerTableModel customers(&customer);
        QCOMPARE(customers.typeColor(lines[2]), PartyColors::settled());   // "sales" is not "SALES"
        QCOMPARE(customers.typeColor(lines[1]), Kit::Tone(Kit::Role::positive));
    }

    // Amounts: the signed balance of the supplier's profile and tiles, and the plain form.
    void amounts_data()
    {
        // Values are JSON source text, so one column can carry a number (-1200.5), a quoted text
        // ("150000.25") and no value at all.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("signedBalance");
        // The signed form drops the minus and tells the direction by suffix: negative is Dr,
        // positive is Cr, and zero has none.
        QTest::newRow("debit") << QByteArray("-1200.5") << "-₹1,200.50" << "₹1,200.50 Dr";
        // Digits are grouped the Indian way, by three and then by twos: 150000.25 becomes
        // 1,50,000.25.
        QTest::newRow("credit text") << QByteArray(R"("150000.25")") << "₹1,50,000.25" << "₹1,50,000.25 Cr";
        QTest::newRow("zero") << QByteArray("0") << "₹0.00" << "₹0.00";
        QTest::newRow("not a number") << QByteArray(R"("abc")") << "₹0.00" << "₹0.00";
        QTest::newRow("missing") << QByteArray() << "₹0.00" << "₹0.00";
    }

    void amounts()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, money);
        QFETCH(QString, signedBalance);
        Json record = Json::object();
        // Empty bytes are not valid JSON and parsing them would fail, so the "missing" row leaves
        // the key out of the record instead.
        if (!value.isEmpty())
            record["total_outstanding"] = Json::parse(value.toStdString());
        QCOMPARE(PartyReport::money(record, "total_outstanding"), money);
        QCOMPARE(PartyReport::signedBalance(record, "total_outstanding"), signedBalance);
    }

    void shownDates_data()
    {
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QString>("shown");
        // A date, with or without a time after it, is shown as month, day and year. Text that
        // can't be read as a date is passed through unchanged, and a dash marks a missing one.
        QTest::newRow("date") << QByteArray(R"("2025-04-05")") << "Apr 5, 2025";
        QTest::newRow("date-time") << QByteArray(R"("2025-12-25T10:00:00")") << "Dec 25, 2025";
        QTest::newRow("other text") << QByteArray(R"("yesterday")") << "yesterday";
        QTest::newRow("missing") << QByteArray() << "-";
    }

    void shownDates()
    {
        QFETCH(QByteArray, date);
        QFETCH(QString, shown);
        Json entry = Json::object();
        if (!date.isEmpty())
            entry["date"] = Json::parse(date.toStdString());
        QCOMPARE(PartyReport::shownDate(entry), shown);
    }

    // The report shows the asked party's record only; none of that id reads as an empty answer.
    void onlyTheAskedPartysRecord_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QByteArray>("parties");
        QTest::addColumn<bool>("loaded");
        // Id 71 begins with the digit of the asked id 7, so a match by prefix or by part of the
        // text would wrongly take this record.
        const QByteArray other = R"([{"id": 71, "name": "Other", "ledger_report": {"transactions": []}}])";
        // The asked party comes second and its id is the text "7" while the opener holds the
        // number 7. The row passes only if the whole list is searched and both forms of the id
        // count as equal.
        const QByteArray both = R"([{"id": 71, "name": "Other"}, {"id": "7", "name": "Asha", "total_outstanding": -1200.5,
                                    "ledger_report": {"transactions": [], "closing_balance": "-50"},
                                    "aging_report": {"0_30": "10"}}])";
        QTest::newRow("customer, another party") << int(Side::Customer) << other << false;
        QTest::newRow("supplier, another party") << int(Side::Supplier) << other << false;
        QTest::newRow("customer, none") << int(Side::Customer) << QByteArray("[]") << false;
        QTest::newRow("supplier, second record") << int(Side::Supplier) << both << true;
    }

    void onlyTheAskedPartysRecord()
    {
        QFETCH(int, side);
        QFETCH(QByteArray, parties);
        QFETCH(bool, loaded);
        backend->on("POST", kPath, FakeResponse::json(200, answerWith(Json::parse(parties.toStdString()))));
        const Json opener{{"id", 7}, {"name", "Asha"}, {"total_outstanding", 300}, {"phone_number", "98450"}};
        // The two screens are different classes, so one branch is cast to the shared base to give
        // the conditional expression a type.
        open(side == int(Side::Customer) ? static_cast<PartyReportScreen *>(new CustomerDetailsScreen(QStringLiteral("store-1"), opener))
                                         : new SupplierReportScreen(QStringLiteral("store-1"), opener),
             QSize(1280, 800));
        // The answer arrives through the event loop, so the test waits here. An answer without the
        // asked party still counts as data, not as an error.
        QTRY_VERIFY(screen->hasData());
        QVERIFY(screen->errorText().isEmpty());
        QCOMPARE(screen->report().hasLedger(), loaded);
        auto *ledgerPlace = screen->findChild<QLabel *>(QStringLiteral("noLedgerText"));
        QVERIFY(ledgerPlace);
        // isVisibleTo() asks whether the label would show if the screen did, so the result depends
        // on the label's own state and that of its parents up to the screen.
        QCOMPARE(ledgerPlace->isVisibleTo(screen), !loaded);
        auto *noAging = screen->findChild<QLabel *>(QStringLiteral("noAgingText"));
        QCOMPARE(noAging->text(), side == int(Side::Customer) ? QStringLiteral("No aging data available")
                                                             : QStringLiteral("No aging data"));
        if (!loaded) {
            // The list's row stays in the profile.
            QCOMPARE(labelText("outstandingValue"), side == int(Side::Customer) ? QStringLiteral("₹300.00")
                                                                                : QStringLiteral("₹300.00 Cr"));
            return;
        }
        // The answer's -1200.5 has replaced the 300 that the opener brought along. The closing
        // balance "-50" in the tile below goes through the same signed form.
        QCOMPARE(labelText("outstandingValue"), QStringLiteral("₹1,200.50 Dr"));
        QCOMPARE(labelText("tileValue3"), QStringLiteral("₹50.00 Dr"));
        QCOMPARE(labelText("tileValue1"), QStringLiteral("₹0.00"));
        // Seven aging cards; a missing key reads "₹0.00".
        QCOMPARE(labelText("agingValue0"), QStringLiteral("₹0.00"));
        QCOMPARE(labelText("agingValue1"), QStringLiteral("₹10.00"));
        QCOMPARE(labelText("agingValue6"), QStringLiteral("₹0.00"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("noTransactions"))->isVisibleTo(screen), true);
    }

    // A refused report is a failure with the back-end's words; another failure, or an answer of
    // another shape, is the report's own text.
    void failures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("text");
        // "Failed to load report" leads every failure, in its kind's plain words.
        const QString unread = QStringLiteral("Failed to load report: Failed to fetch parties: The answer could not be read.");
        // Failures of the request carry two lead-ins, "Failed to load report" and "Failed to fetch
        // parties". The later rows, where the list arrives but the party's own record is
        // unreadable, carry just the first.
        QTest::newRow("refused") << FakeResponse::envelope(404, nullptr, QStringLiteral("Party not found"))
                                 << "Failed to load report: Failed to fetch parties: Party not found";
        QTest::newRow("no answer") << FakeResponse::hang() << "Failed to load report: Failed to fetch parties: No answer in time.";
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>busy</html>", "text/html") << unread;
        QTest::newRow("body a text") << FakeResponse::json(200, Json{{"status", 200}, {"body", "none"}}) << unread;
        QTest::newRow("parties a map") << FakeResponse::json(200, Json{{"status", 200}, {"body", {{"parties", {{"id", 7}}}}}})
                                       << unread;
        // A report that holds none of its figures could not be read: never zeros.
        QTest::newRow("reports without figures")
            << FakeResponse::json(200, answerWith(Json::array({Json{{"id", 7}, {"ledger_report", Json::object()}, {"aging_report", Json::object()}}})))
            << "Failed to load report: The answer could not be read.";
        // A list where the aging report should be a map fails the whole report, even though the
        // record has no ledger part to go wrong.
        QTest::newRow("a report that is no map")
            << FakeResponse::json(200, answerWith(Json::array({Json{{"id", 7}, {"aging_report", Json::array({1})}}})))
            << "Failed to load report: The answer could not be read.";
        // Never "₹0.00" tiles over "No transactions" for a ledger that is no ledger.
        QTest::newRow("transactions no list")
            << FakeResponse::json(200, answerWith(Json::array({Json{
                   {"id", 7}, {"ledger_report", Json{{"transactions", Json{{"a", 1}}}, {"opening_balance", "10"}}}}})))
            << "Failed to load report: The answer could not be read.";
        // With no usable line at all the report fails. As soon as one line is a record, the others
        // are merely left out and counted, as droppedLinesAreCounted() shows.
        QTest::newRow("no ledger line a record")
            << FakeResponse::json(200, answerWith(Json::array({Json{{"id", 7}, {"ledger_report", Json{{"transactions", {1, "x"}}}}}})))
            << "Failed to load report: The answer could not be read.";
        // Keys that are present but null count as no figures, so this answer fails like the one
        // with empty reports.
        QTest::newRow("reports of nulls")
            << FakeResponse::json(200, answerWith(Json::array({Json{
                   {"id", 7},
                   {"ledger_report", Json{{"transactions", nullptr}, {"opening_balance", nullptr}, {"total_debit", nullptr},
                                          {"total_credit", nullptr}, {"closing_balance", nullptr}}},
                   {"aging_report", Json{{"total_outstanding", nullptr}, {"0_30", nullptr}}}}})))
            << "Failed to load report: The answer could not be read.";
    }

    void failures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, text);
        backend->on("POST", kPath, answer);
        open(new CustomerDetailsScreen(QStringLiteral("store-1"), Json{{"id", 7}}), QSize(1280, 800));
        QTRY_COMPARE(screen->errorText(), text);
        // The opener holds just an id here, so the title falls back to "Details".
        QCOMPARE(screen->title(), QStringLiteral("Details"));
        QVERIFY(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
    }

    // Ledger lines that are no records are left out, logged and counted under the lines; the others show.
    void droppedLinesAreCounted()
    {
        const Json lines = Json::array({line("2026-03-01", "A", "SALES", "0.00", "500.00"), 5, "x"});
        backend->on("POST", kPath,
                    FakeResponse::json(200, answerWith(Json::array({Json{{"id", 7}, {"ledger_report", Json{{"transactions", lines}}}}}))));
        // The expected warning must be announced before the screen opens, because it is logged
        // while the answer is read. Qt Test also fails the test if the message never comes, so
        // this checks the logging too.
        QTest::ignoreMessage(QtWarningMsg, "Ledger lines that are no records left out: 2");
        open(new CustomerDetailsScreen(QStringLiteral("store-1"), Json{{"id", 7}}), QSize(1280, 800));
        QTRY_VERIFY(screen->hasData());
        QVERIFY(screen->errorText().isEmpty());
        QCOMPARE(screen->report().skippedLines(), 2);
        QCOMPARE(screen->ledgerModel()->rowCount(), 1);
        auto *skipped = screen->findChild<QLabel *>(QStringLiteral("ledgerSkipped"));
        QVERIFY(skipped);
        QVERIFY(skipped->isVisibleTo(screen));
        QCOMPARE(skipped->text(), QStringLiteral("2 entries could not be read."));
    }

    // Above 900 pixels the table, else cards; the tiles take one row above their own 600.
    void layoutAndFilters_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        // 900 and 901 sit on either side of the limit: the table needs more than 900 pixels, and
        // exactly 900 still gives cards.
        QTest::newRow("900") << 900 << false;
        QTest::newRow("901") << 901 << true;
    }

    void layoutAndFilters()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        Json record{{"id", 7}, {"ledger_report", Json{{"transactions", sampleLedger()}}}};
        backend->on("POST", kPath, FakeResponse::json(200, answerWith(Json::array({record}))));
        open(new SupplierReportScreen(QStringLiteral("store-1"), Json{{"id", 7}, {"name", "Fresh Farms"}}), QSize(width, 800));
        QTRY_VERIFY(screen->hasData());
        QCOMPARE(screen->isWide(), table);
        auto *place = screen->findChild<QTableView *>(QStringLiteral("ledgerTable"));
        QCOMPARE(place->isVisibleTo(screen), table);
        QCOMPARE(screen->ledgerModel()->rowCount(), 6);
        if (table) {
            // The columns fill the table at 1.5 : 2 : 1 : 1.5 : 1.5 : 1.5.
            QTRY_VERIFY(place->columnWidth(LedgerTableModel::Type) > 0);
            int sum = 0;
            for (int column = 0; column < LedgerTableModel::ColumnCount; ++column)
                sum += place->columnWidth(column);
            // Whole-pixel widths may lose less than one pixel per column, so the sum may fall
            // short of the viewport by less than the number of columns.
            QVERIFY(sum > place->viewport()->width() - LedgerTableModel::ColumnCount);
            // Voucher has weight 2 and Type weight 1. With a unit of 100.6 pixels rounded down
            // they get 201 and 100, so a difference of one pixel is allowed.
            QVERIFY(qAbs(place->columnWidth(LedgerTableModel::Voucher) - 2 * place->columnWidth(LedgerTableModel::Type)) <= 1);
        }
        // Filters change the lines at once and survive a change of tab.
        auto *tile = screen->findChild<QWidget *>(QStringLiteral("ledgerTile0"));
        screen->setVoucherType(QStringLiteral("PURCHASE"));
        QCOMPARE(screen->ledgerModel()->rowCount(), 1);
        // Fewer lines leave room below them; the tiles keep their own height.
        QTRY_VERIFY(tile->height() > 0);
        // Lets pending layout work finish; otherwise the height read next could still be the one
        // from before the filter.
        QCoreApplication::processEvents();
        QVERIFY(tile->height() <= tile->sizeHint().height());
        screen->tabs()->setCurrentIndex(1);
        screen->tabs()->setCurrentIndex(0);
        QCOMPARE(screen->typeBox()->currentText(), QStringLiteral("PURCHASE"));
        QCOMPARE(screen->ledgerModel()->rowCount(), 1);
        // The type filter must be lifted first: with PURCHASE still set, D alone would be left and
        // the sort could not be seen.
        screen->setVoucherType(PartyReport::kAllTypes);
        screen->setSortBy(QStringLiteral("Sort by Amount"));
        QCOMPARE(vouchers(screen->ledgerModel()->lines()), QStringLiteral("DBACEF"));
        screen->directionButton()->click();
        QCOMPARE(vouchers(screen->ledgerModel()->lines()), QStringLiteral("FECABD"));
        // The button's accessible name tells the direction now in force, not the one the next
        // click would bring.
        QCOMPARE(screen->directionButton()->accessibleName(), QStringLiteral("Ascending"));
        // The typed text is compared right after the last key without waiting, so the search has
        // to act on each change at once, with no delay.
        QTest::keyClicks(screen->searchField(), QStringLiteral("1500"));
        QCOMPARE(vouchers(screen->ledgerModel()->lines()), QStringLiteral("D"));
        // The cards read the same model as the table, through a role of their own. D has a credit
        // of "1500.00", so its first row shows that amount on the right with the Cr suffix.
        const QModelIndex card = screen->ledgerModel()->index(0, 0);
        const QVariantMap side = card.data(PartyRoles::CardRows).toList().first().toMap();
        QCOMPARE(side.value("rightCaption").toString(), QStringLiteral("Credit"));
        QCOMPARE(side.value("right").toString(), QStringLiteral("₹1,500.00 Cr"));
    }
};

// Stands inside the namespace, where the class name needs no qualifier. Because a class with
// Q_OBJECT is defined in a source file, the moc output has to be included after it, at the end.
DORMEK_TEST_MAIN(TestPartyReport)
} // namespace test_party_report

#include "test_party_report.moc"
