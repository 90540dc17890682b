/*
 * Checks the books screens in a real window against a fake back-end, and the row, line and table
 * builders directly on JSON without a window. A screen test scripts the answers for a path, opens
 * the window, pushes the screen, and waits for the request and the end of loading before it reads
 * widgets. The back-end is started once and shared, so it is reset before each test row, while
 * dialogs and the window are closed after it. Functions ending in _data supply the rows for the
 * test of the same name, which picks its columns by their text names.
 */
#include "app/screen_catalog.h"
#include "books/account_ledger_screen.h"
#include "books/ob_trial_balance_screen.h"
#include "books/opening_balances_screen.h"
#include "books/parties_screen.h"
#include "books/party_detail_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include "ui/private/tones_of.h"

// The parties master and a party's detail, the opening balances with their year dialog, and the
// trial balance: what rows and cells show, the requests sent, refusals and crossing answers.

namespace test_books_masters {

namespace {
// Each path serves both to script an answer and to look up the recorded requests, so a screen that
// asks elsewhere shows up as a count that stays at 0.
const QString kParties = QStringLiteral("/parties/");
const QString kParty = QStringLiteral("/party-detail/");
const QString kOpening = QStringLiteral("/opening-balances-master/");
const QString kTrial = QStringLiteral("/trial-balance/");
const QString kLedger = QStringLiteral("/account-ledger/");

// Unwraps the parse result without a check, so every literal passed in must be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Gives the text colour in the "#rrggbb" form, so two colours that differ only in alpha compare
// equal. The label must not be null.
QString colourOf(const QLabel *label)
{
    // Qt applies style and style sheet colours when a widget is polished, which may otherwise wait
    // until it is first shown. Without this the palette could still hold the default colour.
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText).name();
}
} // namespace

// Qt Test runs the private slots in the order they are declared, initTestCase once and init and
// cleanup around every data row. The fixture and the back-end pointer therefore live across all
// the tests, and nothing may rely on state left by an earlier row.
class TestBooksMasters : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase. The other functions use it unchecked, because Qt Test runs no test
    // after initTestCase has failed.
    FakeBackend *backend = nullptr;

    template<typename T = QWidget>
    T *find(const QString &name) const
    {
        // Searches at any depth, but only below the page on top, and gives null when nothing
        // matches. After another page is pushed the same name is looked up there, and dialogs need
        // a search from the window instead.
        return f.navigator->currentPage()->findChild<T *>(name);
    }
    void openWindow()
    {
        // Clicks at row positions and isVisible checks need a window that is laid out and shown. A
        // fixed size keeps the layout the same for each test.
        f.openWindow(QSize(1280, 800));
        f.showWindow();
    }
    QString errorShown() const
    {
        // Several labels can carry this object name, so the first one not hidden within the window
        // wins. An empty result means no error is shown, and the tests compare it with an empty
        // expected text.
        for (QLabel *text : f.navigator->currentPage()->findChildren<QLabel *>(QStringLiteral("errorText")))
            if (text->isVisibleTo(f.window))
                return text->text();
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // Tests compare absolute request counts, such as exactly 1 after the first load, so
        // requests left from an earlier row would break them.
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
    }
    void cleanup()
    {
        // Rows that only call a builder never open a window, hence the null check. A failed check
        // returns from its test at once and can leave a dialog open, so dialogs are closed from
        // the top down before the window goes. The loop relies on closeTop lowering the count.
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    // A party row's kind, GSTIN and credit limit.
    void partyRows_data()
    {
        QTest::addColumn<Json>("party");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("limit");
        // Amounts use Indian grouping, the last three digits and then pairs, with two decimals:
        // 1234567.5 becomes 12,34,567.50.
        QTest::newRow("customer") << J(R"({"is_customer":true,"gstin":"27AAA","credit_limit":1234567.5})") << "CUSTOMER"
                                  << "27AAA" << "12,34,567.50";
        // The credit limit keeps its minus sign, unlike the ledger and opening amounts further
        // down, which are shown without one.
        QTest::newRow("false") << J(R"({"is_customer":false,"credit_limit":-2500})") << "VENDOR" << "\u2013"
                               << "-2,500.00";
        // An empty GSTIN counts as missing and gives the dash. A limit that is not a number passes
        // through as sent.
        QTest::newRow("null, empty gstin") << J(R"({"is_customer":null,"gstin":"","credit_limit":"n/a"})") << "VENDOR"
                                           << "\u2013" << "n/a";
        // Only the boolean true makes a customer; the text "true" does not. A missing limit is
        // shown as 0.00, not as a dash.
        QTest::newRow("text true, no limit") << J(R"({"is_customer":"true"})") << "VENDOR" << "\u2013" << "0.00";
    }
    void partyRows()
    {
        QFETCH(Json, party);
        const PartyBook::Row row = PartyBook::row(party);
        QTEST(row.kind, "kind");
        QTEST(row.gstin, "gstin");
        QTEST(row.creditLimit, "limit");
    }

    // The list asks without a year; a row without an id opens nothing; a row opens its detail with
    // the list's year.
    void partiesList()
    {
        // The positions matter below: row 0 has an id, row 1 lacks it and row 2 has an empty one.
        // All three must still be listed.
        backend->on("POST", kParties, FakeResponse::envelope(200, J(R"([
            {"party_id":"p1","name":"Sharma Traders","account_name":"Debtors","is_customer":true},
            {"name":"No id","is_customer":false},
            {"party_id":"","name":"Empty id"}])")));
        // Scripted before the click, because opening the detail sends its request without a
        // further step from the test.
        backend->on("POST", kParty, FakeResponse::envelope(200, J(R"({"name":"Sharma Traders"})")));
        openWindow();
        auto *screen = new PartiesScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("FY 2026-27"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(screen->model()->rowCount(), 3);
        // Compared as bytes, so an extra member, a changed order or a number in place of a text
        // fails as well as a wrong value.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kParties).first().json()),
                 QByteArray(R"({"action":"list","store_id":"s-1"})"));
        QCOMPARE(find<QLabel>(QStringLiteral("appBarSubtitle"))->text(), QStringLiteral("FY 2026-27"));
        QListView *view = screen->view();
        // The rows that open nothing are tried first, while the list is still the page on top; the
        // click on row 0 covers it.
        for (int row : {1, 2}) {
            // visualRect gives viewport coordinates, so the click goes to the viewport and not to
            // the view itself.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(screen->model()->index(row)).center());
            QCOMPARE(f.navigator->depth(), 1);
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(screen->model()->index(0)).center());
        // The cast is null for a page of another type, so this waits until the detail is really on
        // top.
        QTRY_VERIFY(qobject_cast<PartyDetailScreen *>(f.navigator->currentPage()));
        QTRY_COMPARE(backend->countOf("POST", kParty), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kParty).first().json()),
                 QByteArray(R"({"action":"detail","store_id":"s-1","financial_year_id":"7","party_id":"p1"})"));
    }

    // The list's refusals and its empty answer.
    void partiesAnswers_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("error");
        // These answers all travel with HTTP 200. The status inside the body is what tells a list
        // from a refusal.
        QTest::newRow("empty") << J(R"({"status":200,"response":[]})") << "";
        // A 200 without a response member counts as an empty list here, not as an unreadable
        // answer.
        QTest::newRow("none") << J(R"({"status":200})") << "";
        QTest::newRow("refused") << J(R"({"status":403,"message":"Not yours"})") << "Not yours";
        // Without a message in the refusal the screen falls back to its own words.
        QTest::newRow("refused, no words") << J(R"({"status":400})") << "Failed to load parties";
    }
    void partiesAnswers()
    {
        QFETCH(Json, answer);
        backend->on("POST", kParties, FakeResponse::json(200, answer));
        openWindow();
        auto *screen = new PartiesScreen(QStringLiteral("s-1"), QString(), QString());
        (void)f.navigator->push(screen);
        // Both halves are needed. The count proves that the request went out, since a screen that
        // has not asked yet need not be loading, and isLoading turning false proves that the
        // answer was handled.
        QTRY_VERIFY(backend->countOf("POST", kParties) == 1 && !screen->isLoading());
        QTEST(errorShown(), "error");
        QFETCH(QString, error);
        if (error.isEmpty())
            QVERIFY(find(QStringLiteral("partiesEmpty"))->isVisible());
    }

    // The detail's header, outstanding and ledger texts and colours.
    void partyDetail_data()
    {
        QTest::addColumn<Json>("response");
        QTest::addColumn<QString>("closing");
        QTest::addColumn<bool>("closingRed");
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<bool>("payableRed");
        QTest::addColumn<QString>("about");
        QTest::addColumn<bool>("linked");
        // Without an outstanding map the closing balance falls back to 0.00 DR in the positive
        // colour. The missing party type leaves the bullet with nothing after it, and the account
        // id alone enables the button.
        QTest::newRow("no outstanding") << J(R"({"name":"A","account_id":"a-9"})") << "0.00 DR" << false << "0.00" << false
                                        << "GSTIN: N/A  \u2022  " << true;
        // The side is shown as sent, "cr", yet still recognised as credit for the colour. Both
        // amounts lose their sign: -15000 and the text "-15000" each become 15,000.00.
        QTest::newRow("credit in lower case") << J(R"({"outstanding":{"closing_balance":-15000,"closing_balance_type":"cr",
                                                      "net_payable_or_receivable":"-15000","direction":"payable"},
                                                      "gstin":"27X","party_type":"VENDOR"})")
                                              << "15,000.00 cr" << true << "15,000.00" << true
                                              << "GSTIN: 27X  \u2022  VENDOR" << false;
        // A number sent as text is formatted like a number, 2500.5 to 2,500.50, and a missing side
        // becomes DR. The net amount is absent here, so it shows 0.00 although a direction was
        // sent.
        QTest::newRow("receivable") << J(R"({"outstanding":{"closing_balance":"2500.5","direction":"Receivable"}})")
                                    << "2,500.50 DR" << false << "0.00" << false << "GSTIN: N/A  \u2022  " << false;
    }
    void partyDetail()
    {
        QFETCH(Json, response);
        backend->on("POST", kParty, FakeResponse::envelope(200, response));
        openWindow();
        auto *screen = new PartyDetailScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("p1"),
                                             QStringLiteral("From list"));
        (void)f.navigator->push(screen);
        // The label is built only from a readable detail, so its appearance also marks the end of
        // the load.
        QTRY_VERIFY(find<QLabel>(QStringLiteral("partyClosing")));
        QTEST(find<QLabel>(QStringLiteral("partyClosing"))->text(), "closing");
        QFETCH(bool, closingRed);
        QCOMPARE(colourOf(find<QLabel>(QStringLiteral("partyClosing"))), (closingRed ? Tones::negative().ink : Tones::positive().deep).name());
        QTEST(find<QLabel>(QStringLiteral("outstandingAmount"))->text(), "outstanding");
        QFETCH(bool, payableRed);
        QCOMPARE(colourOf(find<QLabel>(QStringLiteral("outstandingAmount"))), (payableRed ? Tones::negative().ink : Tones::positive().deep).name());
        QTEST(find<QLabel>(QStringLiteral("partyAbout"))->text(), "about");
        // Without an account id the button is present but disabled. It is missing altogether only
        // when no detail is shown, as in the null case below.
        QTEST(screen->accountButton()->isEnabled(), "linked");
        // Only the first data row sends a name. The others keep the name handed over by the list,
        // so either text is accepted.
        QVERIFY(find<QLabel>(QStringLiteral("partyName"))->text() == QStringLiteral("A") ||
                find<QLabel>(QStringLiteral("partyName"))->text() == QStringLiteral("From list"));
    }

    // A party detail holding none of its members, or one of the wrong kind, could not be read, with
    // Retry: never "0.00 DR" under the list's name.
    void unreadablePartyDetail_data()
    {
        QTest::addColumn<Json>("detail");
        // An empty map is a failure while a null detail is not: null leaves a blank page without
        // an error, as a later test shows.
        QTest::newRow("{}") << Json::object();
        QTest::newRow("another record") << J(R"({"id":"p1","store_id":"s-1"})");
        // A member that is null counts as absent, so three nulls read the same as an empty map.
        QTest::newRow("members null") << J(R"({"name":null,"outstanding":null,"ledger":null})");
        // The name alone would make the detail readable; here one member of the wrong kind spoils
        // the whole answer instead of being skipped.
        QTest::newRow("outstanding no map") << J(R"({"name":"A","outstanding":5})");
        QTest::newRow("ledger no list") << J(R"({"name":"A","ledger":"x"})");
    }
    void unreadablePartyDetail()
    {
        QFETCH(Json, detail);
        backend->on("POST", kParty, FakeResponse::envelope(200, detail));
        openWindow();
        auto *screen = new PartyDetailScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("p1"),
                                             QStringLiteral("From list"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kParty) == 1 && !screen->isLoading());
        QCOMPARE(errorShown(), QStringLiteral("The answer could not be read."));
        // The figures must not be built at all, since a fallback of zero would look like a settled
        // balance.
        QVERIFY(!find(QStringLiteral("partyClosing")));
        QVERIFY(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
    }

    // Ledger lines: absolute amounts, empty zero cells, the side as sent.
    void partyLedger()
    {
        // Three lines cover the fallbacks. The first has a zero debit sent as text and a negative
        // credit balance, the second an empty date, a debit that is no number and no side, the
        // third a date in another form and a negative debit.
        const PartyBook::Detail d = PartyBook::detail(J(R"({"ledger":[
            {"date":"2024-04-05","voucher_number":"V1","voucher_type":"sales","debit":"0.00","credit":500,
             "running_balance":-500,"running_balance_type":"Cr"},
            {"date":"","debit":"abc","credit":0,"running_balance":"12"},
            {"date":"05/04/2024","debit":-75.5}]})"),
                                                      QStringLiteral("P"));
        // The answer has no name, so the second argument is used in its place.
        QCOMPARE(d.name, QStringLiteral("P"));
        QCOMPARE(d.ledger.size(), 3);
        QCOMPARE(d.ledger[0].date, QStringLiteral("05 Apr 2024"));
        QCOMPARE(d.ledger[0].type, QStringLiteral("SALES"));
        QCOMPARE(d.ledger[0].debit, QString());
        QCOMPARE(d.ledger[0].credit, QStringLiteral("500.00"));
        // The side carries the meaning of the sign: -500 with "Cr" is shown as 500.00 Cr, and
        // runningCredit is set from that side.
        QCOMPARE(d.ledger[0].running, QStringLiteral("500.00 Cr"));
        QVERIFY(d.ledger[0].runningCredit);
        QCOMPARE(d.ledger[1].date, QStringLiteral("\u2013"));
        // A debit that is no number leaves the cell empty, just like a zero. The credit limit of a
        // party row differs, as it shows such text as sent.
        QCOMPARE(d.ledger[1].debit, QString());
        // A balance without a side is taken as DR, and so runningCredit stays false.
        QCOMPARE(d.ledger[1].running, QStringLiteral("12.00 DR"));
        QVERIFY(!d.ledger[1].runningCredit);
        // Only a date in the year-month-day form is rewritten; this one passes through unchanged.
        QCOMPARE(d.ledger[2].date, QStringLiteral("05/04/2024"));
        QCOMPARE(d.ledger[2].debit, QStringLiteral("75.50"));
    }

    // A null detail leaves the page blank; the linked account opens its ledger under the shown name.
    void partyDetailNullAndLinkedAccount()
    {
        backend->on("POST", kParty, FakeResponse::envelope(200, Json()));
        openWindow();
        auto *screen = new PartyDetailScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("p1"),
                                             QStringLiteral("Sharma"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kParty) == 1 && !screen->isLoading());
        // No detail was built, so there is no button yet. The pointer has to be asked for again
        // after the refresh.
        QVERIFY(!screen->accountButton());
        QVERIFY(errorShown().isEmpty());

        // Scripting the path again replaces the null answer. Both answers must be in place before
        // the refresh and the click that ask for them.
        backend->on("POST", kParty, FakeResponse::envelope(200, J(R"({"name":"Sharma Traders Pvt","account_id":"acc-3"})")));
        backend->on("POST", kLedger, FakeResponse::envelope(200, J(R"({"transactions":[]})")));
        screen->refresh();
        QTRY_VERIFY(screen->accountButton());
        QTest::mouseClick(screen->accountButton(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AccountLedgerScreen *>(f.navigator->currentPage()));
        // The title comes from the loaded detail, not from "Sharma", the name the screen was
        // opened with.
        QCOMPARE(qobject_cast<Screen *>(f.navigator->currentPage())->title(), QStringLiteral("Sharma Traders Pvt"));
        QTRY_VERIFY(backend->countOf("POST", kLedger) >= 1);
        // The first ledger request is examined, because the wait above accepts more than one.
        QCOMPARE(backend->requestsTo("POST", kLedger).first().json()["account_id"], Json("acc-3"));
        QCOMPARE(backend->requestsTo("POST", kLedger).first().json()["financial_year_id"], Json("7"));
    }

    // The side rule of the opening balances.
    void sideRule_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("entity");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("debit");
        QTest::addColumn<QString>("credit");
        // Stands for an empty optional, a side that the record does not have. That differs from a
        // side holding zero, which is "0.00".
        const QString none = QStringLiteral("(none)");
        // The entry type sends the single amount to the credit side, whatever its letter case, but
        // it is not shown in the type cell, which gets the dash.
        QTest::newRow("5000 with cr") << J(R"({"name":"Cash","amount":5000,"balance_entry_type":"cr"})") << "Cash"
                                      << "\u2013" << none << "5,000.00";
        // Here one member does both jobs: "Dr" is shown as the type and puts the amount of 100 on
        // the debit side.
        QTest::newRow("type Dr with 100") << J(R"({"account_name":"Bank","type":"Dr","amount":"100"})") << "Bank" << "Dr"
                                          << "100.00" << none;
        // With debit and credit sent separately both are kept, so a debit of 0 stays visible as
        // 0.00 beside the credit.
        QTest::newRow("debit 0 and credit 250") << J(R"({"debit":0,"credit":250})") << "\u2013" << "\u2013" << "0.00"
                                                << "250.00";
        // A type that names no side does not matter when the sides are sent separately. The debit
        // loses its sign, and the credit that is no number stays as sent.
        QTest::newRow("negative, no sign") << J(R"({"balance_type":"x","debit":"-1500.5","credit":"n/a"})") << "\u2013"
                                           << "x" << "1,500.50" << "n/a";
        // Nothing tells where the 10 belongs, so neither side is filled rather than one being
        // assumed.
        QTest::newRow("amount without a side") << J(R"({"amount":10})") << "\u2013" << "\u2013" << none << none;
    }
    void sideRule()
    {
        QFETCH(Json, record);
        const OpeningBook::Line line = OpeningBook::line(record);
        QTEST(line.entity, "entity");
        QTEST(line.type, "type");
        QTEST(line.debit.value_or(QStringLiteral("(none)")), "debit");
        QTEST(line.credit.value_or(QStringLiteral("(none)")), "credit");
    }

    // The summary: figures without a sign, a missing one "—", "Balanced" only for the boolean true.
    void summary_data()
    {
        QTest::addColumn<Json>("summary");
        QTest::addColumn<QStringList>("figures");
        QTest::addColumn<bool>("balanced");
        QTest::newRow("full") << J(R"({"total_debit":1000,"total_credit":"1000.00","gap":-1500.5,"is_balanced":true})")
                              << QStringList{"1,000.00", "1,000.00", "1,500.50"} << true;
        QTest::newRow("text true, no gap") << J(R"({"total_debit":1,"total_credit":2,"is_balanced":"true"})")
                                           << QStringList{"1.00", "2.00", "\u2014"} << false;
        QTest::newRow("empty") << J("{}") << QStringList{"\u2014", "\u2014", "\u2014"} << false;
    }
    void summary()
    {
        QFETCH(Json, summary);
        const OpeningBook::Summary s = OpeningBook::summary(summary);
        // The outer parentheses are needed: QTEST is a macro, and the commas inside the braces
        // would otherwise split its arguments.
        QTEST((QStringList{s.totalDebit, s.totalCredit, s.gap}), "figures");
        QTEST(s.balanced, "balanced");
    }

    // The heading and subtitle follow the year; the dialog's shown year sends nothing, another reloads.
    void openingYears()
    {
        backend->on("POST", kOpening, FakeResponse::envelope(200, J(R"({"records":[{"name":"Cash","debit":5}],
                                                                         "summary":{"is_balanced":true}})")));
        openWindow();
        // The third year has an id but no label, to show what stands in for the label.
        const Json years = J(R"([{"id":2,"label":"FY 2026-27","is_active":true},{"id":1,"label":"FY 2025-26"},{"id":5}])");
        auto *screen = new OpeningBalancesScreen(QStringLiteral("s-1"), years, QStringLiteral("2"), QString());
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 1 && !screen->isLoading());
        // The year label handed over is empty and is not looked up in the list, although the list
        // names year 2, so the brackets stay empty.
        QCOMPARE(screen->headingText(), QStringLiteral("Opening Balances ()"));
        // With no label the subtitle still exists as a widget but is hidden, so visibility is
        // checked and not its absence.
        QVERIFY(!find<QLabel>(QStringLiteral("appBarSubtitle"))->isVisible());
        QCOMPARE(find<QLabel>(QStringLiteral("openingBadge"))->accessibleName(), QStringLiteral("Balanced"));
        // Column 2 is the debit and column 3 the credit. The record has only a debit of 5, so the
        // credit cell gets the dash.
        QCOMPARE(screen->model()->index(0, 2).data().toString(), QStringLiteral("5.00"));
        QCOMPARE(screen->model()->index(0, 3).data().toString(), QStringLiteral("\u2013"));

        // The list holds the id as the number 2 and the screen was given the text "2"; they must
        // count as the same year.
        screen->chooseYear(years[0]);
        // A request that must not be sent gives nothing to wait for, so a short pause lets a wrong
        // one arrive before the count is read.
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", kOpening), 1);
        screen->chooseYear(years[2]);
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 2 && !screen->isLoading());
        // The numeric id 5 goes out as text, and in the absence of a label it also serves as
        // heading and subtitle.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOpening).last().json()),
                 QByteArray(R"({"store_id":"s-1","financial_year_id":"5"})"));
        QCOMPARE(screen->headingText(), QStringLiteral("Opening Balances (5)"));
        QCOMPARE(find<QLabel>(QStringLiteral("appBarSubtitle"))->text(), QStringLiteral("5"));

        // The dialog offers every year; Cancel sends nothing.
        QTest::mouseClick(find<QWidget>(QStringLiteral("openingYearButton")), Qt::LeftButton);
        QWidget *dialog = nullptr;
        // The dialog is looked up from the window, since find only searches the current page. The
        // assignment inside the condition keeps the pointer for the checks below.
        QTRY_VERIFY((dialog = f.window->findChild<QWidget *>(QStringLiteral("openingYearDialog"))));
        QCOMPARE(dialog->findChildren<QPushButton *>(QStringLiteral("openingYearRow")).size(), 3);
        // The rows follow the order of the years list, so position 1 is id 1, FY 2025-26. This is
        // the third load, after the first one and the one for year 5.
        QTest::mouseClick(dialog->findChildren<QPushButton *>(QStringLiteral("openingYearRow")).at(1), Qt::LeftButton);
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 3 && !screen->isLoading());
        QCOMPARE(screen->selectedYearLabel(), QStringLiteral("FY 2025-26"));
    }

    // Another year that fails to load leaves the figures shown under their own year's heading, and
    // the failure names the year it was; Retry asks for that year again.
    void openingYearThatFailsKeepsItsHeading()
    {
        // The answers are used up in the order of the requests: the first load, the refused year,
        // then Retry. Another load in between would shift them.
        backend->onSequence("POST", kOpening,
                            {FakeResponse::envelope(200, J(R"({"records":[{"name":"Cash","debit":5}],"summary":{"total_debit":5}})")),
                             FakeResponse::envelope(400, nullptr, QStringLiteral("Year closed")),
                             FakeResponse::envelope(200, J(R"({"records":[],"summary":{"total_debit":0}})"))});
        openWindow();
        const Json years = J(R"([{"id":2,"label":"FY 2026-27"},{"id":1,"label":"FY 2025-26"}])");
        auto *screen = new OpeningBalancesScreen(QStringLiteral("s-1"), years, QStringLiteral("2"), QStringLiteral("FY 2026-27"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 1 && !screen->isLoading());
        // Remembered as shown, so the check after the refusal proves that the figure stayed
        // without depending on its format.
        const QString figure = find<QLabel>(QStringLiteral("openingTotal0"))->text();

        screen->chooseYear(years[1]);
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 2 && !screen->isLoading());
        // Heading and subtitle change only with a successful load. Changing them on the click
        // would put the old figures under the wrong year.
        QCOMPARE(screen->headingText(), QStringLiteral("Opening Balances (FY 2026-27)"));
        QCOMPARE(find<QLabel>(QStringLiteral("appBarSubtitle"))->text(), QStringLiteral("FY 2026-27"));
        QCOMPARE(find<QLabel>(QStringLiteral("openingTotal0"))->text(), figure);
        QCOMPARE(screen->errorText(), QStringLiteral("The opening balances of FY 2025-26 could not be loaded: Year closed"));
        QVERIFY(find(QStringLiteral("errorStrip"))->isVisible());
        // The state must tell that the figures are not those last asked for, while its label still
        // names the year they belong to.
        QVERIFY(screen->loadState()->isStale());
        QCOMPARE(screen->loadState()->shownLabel(), QStringLiteral("FY 2026-27"));

        // Searched inside the strip, so that a retry button elsewhere on the page cannot be picked
        // by mistake.
        clickWhenPlaced(find(QStringLiteral("errorStrip"))->findChild<QPushButton *>(QStringLiteral("retryButton")));
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 3 && !screen->isLoading());
        // The id is 1, the year that failed, and not 2, the year still shown when Retry was
        // clicked.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kOpening).last().json()),
                 QByteArray(R"({"store_id":"s-1","financial_year_id":"1"})"));
        QCOMPARE(screen->headingText(), QStringLiteral("Opening Balances (FY 2025-26)"));
        QVERIFY(screen->errorText().isEmpty());
    }

    // Refusals of the opening balances, and an answer in the wrong shape.
    void openingAnswers_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << J(R"({"status":400,"message":"Year closed"})") << "Year closed";
        // In the body only 200 means success, so even 201 is treated as a refusal and gets the
        // fallback words.
        QTest::newRow("no words") << J(R"({"status":201})") << "Failed to load opening balances";
        // The status is fine here but the shape is not: the response must be a map, and its
        // records, when sent, a list.
        QTest::newRow("no map") << J(R"({"status":200,"response":[1]})") << "The answer could not be read.";
        QTest::newRow("records no list") << J(R"({"status":200,"response":{"records":5}})")
                                         << "The answer could not be read.";
    }
    void openingAnswers()
    {
        QFETCH(Json, answer);
        backend->on("POST", kOpening, FakeResponse::json(200, answer));
        openWindow();
        // With no years and no year chosen the screen must still send its request.
        auto *screen = new OpeningBalancesScreen(QStringLiteral("s-1"), Json::array(), QString(), QString());
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kOpening) == 1 && !screen->isLoading());
        QTEST(errorShown(), "error");
    }

    // Trial-balance cells are the back-end's texts; pale only for "0.00", "0" and "—".
    void trialCells_data()
    {
        QTest::addColumn<Json>("account");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("pale");
        // Nothing is regrouped or rounded: 1500.5 stays "1500.5", where the other screens would
        // show 1,500.50.
        QTest::newRow("1500.5") << J(R"({"opening_balance_dr":1500.5})") << "1500.5" << false;
        QTest::newRow("text 1,500.50") << J(R"({"opening_balance_dr":"1,500.50"})") << "1,500.50" << false;
        QTest::newRow("0") << J(R"({"opening_balance_dr":0})") << "0" << true;
        // Paleness goes by the text and not by the value, so 0.0 and "0.000" stay dark although
        // both are zero.
        QTest::newRow("0.0") << J(R"({"opening_balance_dr":0.0})") << "0.0" << false;
        QTest::newRow("0.000 text") << J(R"({"opening_balance_dr":"0.000"})") << "0.000" << false;
        // A missing account figure becomes "0.00", while a missing total becomes a dash.
        QTest::newRow("missing") << J(R"({})") << "0.00" << true;
    }
    void trialCells()
    {
        QFETCH(Json, account);
        TrialBalanceModel model;
        // One account puts the grand total at row 1. The totals hold no opening debit, which the
        // check of the total cell below relies on.
        model.setAnswer(Json{{"accounts", Json::array({account})}, {"totals", J(R"({"is_balanced":true})")}});
        const QModelIndex cell = model.index(0, TrialBalanceModel::OpeningDr);
        QTEST(cell.data().toString(), "text");
        QTEST(cell.data(TrialBalanceModel::PaleRole).toBool(), "pale");
        QVERIFY(model.isBalanced());
        // The grand total row is always there; a total the answer lacks is "—", pale.
        const QModelIndex total = model.index(1, TrialBalanceModel::OpeningDr);
        QCOMPARE(total.data().toString(), QStringLiteral("\u2014"));
        QVERIFY(total.data(TrialBalanceModel::PaleRole).toBool());
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Grand Total"));
    }

    // The account cell's two lines, the empty table's row and the width.
    void trialRows()
    {
        TrialBalanceModel model;
        model.setAnswer(J(R"({"accounts":[{"account":"Only key","group":"Current Assets","nature":"Asset"},
                                           {"name":"B","group":"G"}],"totals":{"period_debit":"10","is_balanced":"true"}})"));
        // Two accounts and the grand total, which is the last row.
        QCOMPARE(model.rowCount(), 3);
        // Without an account name the cell takes the "account" member.
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("Only key"));
        QCOMPARE(model.index(0, 0).data(TrialBalanceModel::SecondLineRole).toString(), QStringLiteral("Current Assets (Asset)"));
        // A missing nature leaves empty brackets after the group.
        QCOMPARE(model.index(1, 0).data(TrialBalanceModel::SecondLineRole).toString(), QStringLiteral("G ()"));
        QCOMPARE(model.index(2, TrialBalanceModel::PeriodDr).data().toString(), QStringLiteral("10"));
        QVERIFY(!model.isBalanced());
        // Members of the wrong kind are taken as absent: the list gives a single placeholder row,
        // and the total row follows at index 1.
        model.setAnswer(J(R"({"accounts":"x","totals":[1]})"));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("\u2014 No accounts \u2014"));
        QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("\u2014"));
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("Grand Total"));
        QVERIFY(TrialBalanceModel::tableWidth() >= 705);
    }

    // The trial balance's answers: the badge, and each failure's text.
    void trialAnswers_data()
    {
        // The column holds whole responses and not just JSON, because the rows also differ in HTTP
        // status and in whether the body is JSON at all.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("badge");
        const QString unreadable = QStringLiteral("The answer could not be read.");
        QTest::newRow("balanced") << FakeResponse::envelope(200, J(R"({"accounts":[],"totals":{"is_balanced":true}})"))
                                  << "" << "Books are balanced \u2713";
        QTest::newRow("text true") << FakeResponse::envelope(200, J(R"({"accounts":[],"totals":{"is_balanced":"true"}})"))
                                   << "" << "Books are NOT balanced \u2014 Please review.";
        // The refusal's words are taken from the response member here, where the opening balances
        // send theirs in message.
        QTest::newRow("400 text") << FakeResponse::json(200, J(R"({"status":400,"response":"Year not found"})"))
                                  << "Year not found" << "";
        // A refusal that is not text is written out as JSON, so the reader still sees what was
        // sent.
        QTest::newRow("400 list") << FakeResponse::json(200, J(R"({"status":400,"response":[1,2]})")) << "[1, 2]" << "";
        QTest::newRow("400 none") << FakeResponse::json(200, J(R"({"status":400})")) << "Failed to load trial balance." << "";
        // Text in place of the map is shown as the error even though the status is 200.
        QTest::newRow("200 text") << FakeResponse::json(200, J(R"({"status":200,"response":"odd"})")) << "odd" << "";
        // The status must be a number. "200" as text makes the answer unreadable, however good the
        // rest is.
        QTest::newRow("status 200 as text") << FakeResponse::json(200, J(R"({"status":"200","response":{}})"))
                                            << unreadable << "";
        // One entry that is not a map rejects the whole answer, so no partial table is shown.
        QTest::newRow("account no map") << FakeResponse::envelope(200, J(R"({"accounts":[5]})")) << unreadable << "";
        QTest::newRow("no status") << FakeResponse::json(200, J(R"({"response":{}})")) << unreadable << "";
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>") << unreadable << "";
        QTest::newRow("server error") << FakeResponse::json(500, Json::object()) << "The server refused (HTTP 500)." << "";
    }
    void trialAnswers()
    {
        QFETCH(FakeResponse, answer);
        backend->on("POST", kTrial, answer);
        openWindow();
        auto *screen = new OBTrialBalanceScreen(QStringLiteral("s-1"), QStringLiteral("2"), QString());
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kTrial) == 1 && !screen->isLoading());
        QTEST(errorShown(), "error");
        QFETCH(QString, error);
        // A failed load has neither badge nor table to check, so such rows leave the badge column
        // empty and stop here.
        if (!error.isEmpty()) {
            QCOMPARE(find<QLabel>(QStringLiteral("errorTitle"))->text(), QStringLiteral("Failed to load Trial Balance"));
            return;
        }
        QTEST(screen->badgeText(), "badge");
        // The screen was given an empty year label, for which the chip shows this text.
        QCOMPARE(find<QLabel>(QStringLiteral("trialBalanceYearChip"))->text(), QStringLiteral("Current FY"));
        QCOMPARE(screen->model()->index(0, 0).data().toString(), QStringLiteral("\u2014 No accounts \u2014"));
    }

    // Of two crossing loads the later one's answer stays; an answer after the screen closed is dropped.
    void trialLateAnswersDropped()
    {
        // The counter is shared and captured by value because the handler belongs to the back-end,
        // which lives on after this function returns.
        auto asked = std::make_shared<int>(0);
        backend->onHandler("POST", kTrial, [asked](const RecordedRequest &) {
            ++*asked;
            return FakeResponse::envelope(
                200, Json{{"accounts", Json::array({Json{{"account_name", "answer " + std::to_string(*asked)}}})},
                          {"totals", Json::object()}});
        });
        // Set before the screen is pushed, so the first load is caught too and the test decides in
        // which order the answers arrive.
        backend->hold("POST", kTrial);
        openWindow();
        (void)f.navigator->push(new QWidget);
        auto *screen = new OBTrialBalanceScreen(QStringLiteral("s-1"), QStringLiteral("2"), QStringLiteral("FY"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(backend->heldCount("POST", kTrial), 1);
        // Asks again while the first request is still held, which gives two loads under way at
        // once.
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kTrial), 2);
        QVERIFY(backend->release("POST", kTrial, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->isLoading() && screen->model()->accountCount() == 1);
        // Read from the screen instead of written out, so the check does not depend on which
        // number the handler gave this answer.
        const QString newest = screen->model()->index(0, 0).data().toString();
        // Created before the release, so that the arrival cannot be missed. Its count shows that
        // the older answer did come in, which makes the unchanged cell below a proof that it was
        // dropped.
        AnswersTaken taken(kTrial);
        QVERIFY(backend->release("POST", kTrial, FakeBackend::Which::Oldest));
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(screen->model()->index(0, 0).data().toString(), newest);

        screen->refresh();
        // Back to 1, as both earlier requests have been released and only this one is waiting.
        QTRY_COMPARE(backend->heldCount("POST", kTrial), 1);
        // Becomes null when the screen is destroyed. The wait after the pop matters, because the
        // answer may only be released once the screen is really gone.
        QPointer<OBTrialBalanceScreen> guard(screen);
        f.navigator->pop();
        QTRY_VERIFY(!guard);
        AnswersTaken late(kTrial);
        // The answer now arrives with no screen to take it. Waiting for the count makes sure it
        // was handled within this test, where touching the deleted screen would show.
        backend->releaseAll("POST", kTrial);
        QTRY_COMPARE(late.count(), 1);
    }
};

DORMEK_TEST_MAIN(TestBooksMasters)
} // namespace test_books_masters

#include "test_books_masters.moc"
