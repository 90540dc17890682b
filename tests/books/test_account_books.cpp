/*
 * Runs the accounting screens against a fake HTTP back end and checks what they send and what they
 * show. A test sets the answers for a path, opens the window, pushes a screen onto the navigator
 * and waits for the request and the end of loading before it reads widgets by object name. Where
 * timing matters, answers are held and released in a chosen order, so that requests overlap, a
 * write stays in progress or an answer arrives late. The back end is shared by all the tests and
 * reset before each, so request counts start afresh.
 */
#include "app/screen_catalog.h"
#include "books/book_widgets.h"
#include "books/account_group_detail_screen.h"
#include "books/account_groups_screen.h"
#include "books/account_ledger_screen.h"
#include "books/accounts_screen.h"
#include "books/create_account_dialog.h"
#include "books/create_group_dialog.h"
#include "books/books_api.h"
#include "core/api_service.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/overlays/form_dialog.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/tones.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include "ui/private/tones_of.h"


// The account groups with their detail, the chart of accounts with its dialog, and the account
// ledger: bodies, what the rows show, validation, failures and crossing answers.

namespace test_account_books {

namespace {
// List and create requests share one path and differ only in the "action" of their body. A plain
// count of requests to kGroups or kAccounts therefore includes both.
const QString kGroups = QStringLiteral("/account-groups/");
const QString kGroupDetail = QStringLiteral("/account-group-detail/");
const QString kAccounts = QStringLiteral("/accounts/");
const QString kDetail = QStringLiteral("/account-detail/");
const QString kLedger = QStringLiteral("/account-ledger/");

// The text must be well-formed JSON, as the parse result is unwrapped at once. Answers that are
// meant to be broken go through FakeResponse::text instead.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Gives the colour as "#rrggbb", without alpha, so it is compared with the name() of the expected
// colour. The label must exist: a failed search for it would be dereferenced here.
QString colourOf(const QLabel *label)
{
    // A label's colour comes from its style sheet, which reaches the palette when it is polished.
    label->ensurePolished();
    return label->palette().color(QPalette::WindowText).name();
}

// Mixes numbers and numeric texts on purpose: period_debit is the text "1500", closing_balance the
// text "0.00", the others plain zeros. Both balances are zero and CR, which lets ledgerContent()
// compare how the opening and the closing one are coloured.
Json ledgerDetail()
{
    return J(R"({"name":"Cash","nature":"ASSET","opening_balance":0,"opening_balance_type":"CR",
                 "period_debit":"1500","period_credit":0,"closing_balance":"0.00","closing_balance_type":"CR"})");
}
} // namespace

class TestAccountBooks : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase() and used by all the tests. Answers, holds and counts belong to a
    // single test, so init() resets it before the next one.
    FakeBackend *backend = nullptr;

    // Searches everything below the window, dialogs included, and returns null when nothing
    // matches. Without a name it finds by type alone. Names such as "natureChip" or "debitCell"
    // repeat from row to row, so those are looked up from the row widget and not through this.
    template<typename T = QWidget>
    T *find(const QString &name = QString()) const
    {
        return f.window->findChild<T *>(name);
    }
    // The window has to be shown, not just built: isVisible() is false for any child of a hidden
    // window, and several tests rely on it.
    void openWindow()
    {
        f.openWindow(QSize(1100, 800));
        f.showWindow();
    }
    // Returns the text of the first visible error label on the current page, or an empty string if
    // there is none. The visibility test matters because a label can be present but hidden; its
    // text must not count as an error on display.
    QString errorShown() const
    {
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
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
    }
    void cleanup()
    {
        // The check covers tests that open no window, such as bodies() and kinds(). Open dialogs
        // are closed from the top down before the window goes.
        if (f.host)
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        f.closeWindow();
    }

    // Every body in the back-end's key order, without store_access.
    void bodies_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<QByteArray>("bytes");
        const QString s = QStringLiteral("s-1");
        QTest::newRow("groups") << BooksApi::groupsListBody(s) << QByteArray(R"({"action":"list","store_id":"s-1"})");
        // Only the outer spaces go: "  Fixed Assets " is sent as "Fixed Assets", with the inner
        // space kept.
        QTest::newRow("new group, name trimmed")
            << BooksApi::groupCreateBody(s, QStringLiteral("  Fixed Assets "), QStringLiteral("ASSET"))
            << QByteArray(R"({"action":"create","store_id":"s-1","name":"Fixed Assets","nature":"ASSET"})");
        // An empty group id is still sent, as "group_id":"", and not left out. groupRows() depends
        // on the same rule when it opens a group without an id.
        QTest::newRow("group detail, empty group id")
            << BooksApi::groupDetailBody(s, QStringLiteral("7"), QString())
            << QByteArray(R"({"action":"detail","store_id":"s-1","financial_year_id":"7","group_id":""})");
        QTest::newRow("accounts") << BooksApi::accountsListBody(s) << QByteArray(R"({"action":"list","store_id":"s-1"})");
        // One account type becomes three flags. Bank sets is_bank alone, and Normal below leaves
        // all three false; the false flags are sent too.
        QTest::newRow("new bank account")
            << BooksApi::accountCreateBody(s, QStringLiteral(" HDFC "), QStringLiteral("g-2"), BooksApi::AccountType::Bank)
            << QByteArray(R"({"action":"create","store_id":"s-1","name":"HDFC","group_id":"g-2","is_bank":true,)"
                          R"("is_cash":false,"is_control":false})");
        QTest::newRow("new normal account")
            << BooksApi::accountCreateBody(s, QStringLiteral("Rent"), QStringLiteral("g-9"), BooksApi::AccountType::Normal)
            << QByteArray(R"({"action":"create","store_id":"s-1","name":"Rent","group_id":"g-9","is_bank":false,)"
                          R"("is_cash":false,"is_control":false})");
        QTest::newRow("account detail") << BooksApi::accountDetailBody(s, QStringLiteral("7"), QStringLiteral("a-1"))
                                        << QByteArray(R"({"action":"detail","store_id":"s-1","financial_year_id":"7",)"
                                                      R"("account_id":"a-1"})");
        // The limit travels as a number. It is the same 100 at which ledgerLimit() expects the
        // screen to say that the list is cut.
        QTest::newRow("ledger") << BooksApi::ledgerBody(s, QStringLiteral("7"), QStringLiteral("a-1"))
                                << QByteArray(R"({"action":"list","store_id":"s-1","financial_year_id":"7",)"
                                              R"("account_id":"a-1","limit":100})");
    }
    void bodies()
    {
        QFETCH(Json, body);
        // Compares serialized bytes rather than Json values, because equality of values would not
        // notice a changed key order.
        QTEST(jsonBytes(body), "bytes");
    }

    // The list's answers: rows, an empty list, a refusal with and without words, a failed request,
    // and a success status other than 200.
    void groupsAnswers_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<Json>("answer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("rows");
        QTest::newRow("rows") << 200 << J(R"({"status":200,"response":[{"id":1,"name":"A"},{"id":2,"name":"B"}]})")
                              << "" << 2;
        // A missing "response" means an empty list. A "response" that is present but null is
        // treated differently: unreadableAnswers_data() expects a failure for it.
        QTest::newRow("no response: none found") << 200 << J(R"({"status":200})") << "" << 0;
        QTest::newRow("refused with words") << 200 << J(R"({"status":400,"message":"No books yet"})") << "No books yet" << 0;
        QTest::newRow("refused without words") << 200 << J(R"({"status":400})") << "Failed to load Account Groups" << 0;
        // For a list, success is exactly 200. The status 201 is taken as a refusal, so its message
        // is shown as the error.
        QTest::newRow("201 is not a list") << 201 << J(R"({"status":201,"message":"Created?"})") << "Created?" << 0;
        // When the HTTP request itself fails, the text is built from the HTTP status and the body
        // does not matter.
        QTest::newRow("server error") << 500 << J("{}")
                                      << "The server refused (HTTP 500)." << 0;
    }
    void groupsAnswers()
    {
        QFETCH(int, http);
        QFETCH(Json, answer);
        backend->on("POST", kGroups, FakeResponse::json(http, answer));
        openWindow();
        (void)f.navigator->push(new AccountGroupsScreen(QStringLiteral("s-1"), QStringLiteral("7"),
                                                        QStringLiteral("FY 2024-25")));
        // The request is awaited first. Otherwise the loading check below could pass before the
        // load has begun.
        QTRY_COMPARE(backend->countOf("POST", kGroups), 1);
        QTRY_VERIFY(!qobject_cast<Screen *>(f.navigator->currentPage())->isLoading());
        QTEST(errorShown(), "error");
        QFETCH(QString, error);
        // The title stays the same for all kinds of failure; what differs is the text below it.
        if (!error.isEmpty())
            QCOMPARE(find<QLabel>(QStringLiteral("errorTitle"))->text(), QStringLiteral("Failed to load Account Groups"));
        QFETCH(int, rows);
        // This tells some rows from none; it does not count them. unreadableAnswers() checks an
        // exact number.
        QCOMPARE(find(QStringLiteral("groupRow0")) != nullptr, rows > 0);
        // The empty notice exists even when there are rows and is merely hidden then, so its
        // visibility is what counts. It is not looked at after an error.
        if (error.isEmpty())
            QCOMPARE(find(QStringLiteral("groupsEmpty"))->isVisible(), rows == 0);
        QCOMPARE(find<QLabel>(QStringLiteral("appBarSubtitle"))->text(), QStringLiteral("FY 2024-25"));
    }

    // Answers that cannot be read, to either list: the failure of its own kind with Retry, never an
    // empty list; rows that are not records are skipped and counted, the readable ones shown. Retry
    // with a whole answer brings the list.
    void unreadableAnswers_data()
    {
        QTest::addColumn<bool>("accounts");   // else the account groups
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("rows");        // 0: the answer cannot be read
        QTest::addColumn<QString>("skipped");
        // text() sends the bytes as they are, which is needed for an empty body or one that is not
        // JSON. json() parses its literal first, so it suits valid JSON of the wrong shape.
        const auto text = [](const char *body) { return FakeResponse::text(200, body, "application/json"); };
        const auto json = [](const char *body) { return FakeResponse::json(200, J(body)); };
        // Ten answers that must fail as a whole, each run against both lists. Wrong types are not
        // converted: the status "200" as a text is as unreadable as "OK". In the last one the list
        // has three items and none is usable, so it counts as unreadable and not as empty.
        const QList<std::pair<const char *, FakeResponse>> unreadable{
            {"empty body", text("")},
            {"null", text("null")},
            {"not JSON", text("not json at all")},
            {"status as a word", json(R"({"status":"OK","response":[{"id":1,"name":"Cash"}]})")},
            {"status as a text", json(R"({"status":"200","response":[{"id":1,"name":"Cash"}]})")},
            {"no status", json("{}")},
            {"response null", json(R"({"status":200,"response":null})")},
            {"a list where the map belongs", json(R"([{"id":1,"name":"Cash"}])")},
            {"a map where the list belongs", json(R"({"status":200,"response":{"id":1,"name":"Cash"}})")},
            {"no row a record", json(R"({"status":200,"response":[12345,{"id":1,"name":12345},["x"]]})")},
        };
        for (const bool accounts : {false, true}) {
            const char *list = accounts ? "accounts" : "groups";
            for (const auto &[name, answer] : unreadable)
                QTest::addRow("%s, %s", list, name) << accounts << answer << 0 << "";
            // Of seven items two remain: id 1 "Cash" and id "4" "Bank", so an id may be a number
            // or a text. The five skipped are the bare 12345, the record without a name, the one
            // whose id is a map, the one without an id and the one whose name is a number.
            QTest::addRow("%s, some rows not records", list)
                << accounts
                << json(R"({"status":200,"response":[{"id":1,"name":"Cash"},12345,{"id":2},{"id":{"a":1},"name":"X"},
                                                      {"name":"No id"},{"id":3,"name":12345},{"id":"4","name":"Bank"}]})")
                << 2 << "Some entries could not be read (5 skipped).";
        }
    }
    void unreadableAnswers()
    {
        QFETCH(bool, accounts);
        QFETCH(FakeResponse, answer);
        QFETCH(int, rows);
        const QString path = accounts ? kAccounts : kGroups;
        // A readable list that serves twice: as the groups the accounts screen asks for alongside
        // its own list, and as the good answer that Retry receives.
        const Json whole = J(R"([{"id":"g1","name":"Bank Accounts"}])");
        backend->on("POST", path, answer);
        // The accounts screen loads the groups too. They get a readable answer here, so any
        // failure comes from the accounts alone.
        if (accounts)
            backend->on("POST", kGroups, FakeResponse::envelope(200, whole));
        openWindow();
        Screen *screen = nullptr;
        if (accounts)
            screen = new AccountsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString());
        else
            screen = new AccountGroupsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString());
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", path) >= 1 && !screen->isLoading());
        const QString rowName = accounts ? QStringLiteral("accountRow%1") : QStringLiteral("groupRow%1");
        auto *skipped = find<QLabel>(accounts ? QStringLiteral("accountsSkipped") : QStringLiteral("groupsSkipped"));
        // Finding row rows - 1 but not row rows fixes the number exactly: for 2, accountRow1
        // exists and accountRow2 does not.
        if (rows > 0) {
            QCOMPARE(errorShown(), QString());
            QVERIFY(find(rowName.arg(rows - 1)));
            QVERIFY(!find(rowName.arg(rows)));
            QVERIFY(skipped->isVisible());
            QTEST(skipped->text(), "skipped");
            // The accessible name lists the row's details separated by commas and begins with the
            // name, so the part before the first comma is compared.
            QCOMPARE(find(rowName.arg(0))->accessibleName().section(QLatin1Char(','), 0, 0), QStringLiteral("Cash"));
            return;
        }
        QCOMPARE(errorShown(), QStringLiteral("The answer could not be read."));
        QVERIFY(!find(rowName.arg(0)));
        QVERIFY(!screen->showsEmptyState());
        // A retry button may be present but hidden, so the visible one is picked instead of the
        // first one found.
        QPushButton *retry = nullptr;
        for (QPushButton *button : screen->findChildren<QPushButton *>(QStringLiteral("retryButton")))
            if (button->isVisibleTo(f.window))
                retry = button;
        QVERIFY(retry);
        // Setting an answer for the same path replaces the broken one. It must be in place before
        // the click, as Retry sends its request straight away.
        backend->on("POST", path, FakeResponse::envelope(200, whole));
        clickWhenPlaced(retry);
        QTRY_VERIFY(find(rowName.arg(0)));
        QCOMPARE(errorShown(), QString());
        // A list that was read completely leaves no note about skipped entries behind.
        QVERIFY(!skipped->isVisible());
    }

    // A row's nature chip, parent and count; a row opens its group's detail with the list's year.
    void groupRows()
    {
        // Three rows for three cases. The first has a nature but a blank label, the second a label
        // but no parent and a count of 0, the third an empty id. An empty id does not make a
        // record unreadable: the row is shown and can be opened.
        backend->on("POST", kGroups, FakeResponse::envelope(200, J(R"([
            {"id":"g1","name":"Bank","nature":"ASSET","nature_label":"","parent_name":"Current Assets","accounts_count":3},
            {"id":"g2","name":"Capital","nature":"equity","nature_label":"Equity","accounts_count":0},
            {"id":"","name":"No id","nature":"LIABILITY","nature_label":"Liability"}])")));
        backend->on("POST", kGroupDetail, FakeResponse::envelope(200, J(R"({"name":"x"})")));
        openWindow();
        (void)f.navigator->push(new AccountGroupsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString()));
        QTRY_VERIFY(find(QStringLiteral("groupRow2")));
        QWidget *first = find(QStringLiteral("groupRow0"));
        // A blank nature_label gives a plain square in place of the chip, even though the nature
        // itself is known.
        QVERIFY(first->findChild<QWidget *>(QStringLiteral("natureSquare")));
        QVERIFY(!first->findChild<QLabel *>(QStringLiteral("natureChip")));
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("parentCell"))->text(), QStringLiteral("Current Assets"));
        QWidget *second = find(QStringLiteral("groupRow1"));
        QCOMPARE(colourOf(second->findChild<QLabel *>(QStringLiteral("natureChip"))), Ink::faint().name());
        // A missing parent shows as an en dash, so the cell is not left blank.
        QCOMPARE(second->findChild<QLabel *>(QStringLiteral("parentCell"))->text(), QStringLiteral("\u2013"));
        // A count of 0 is drawn in the faint ink.
        QCOMPARE(colourOf(second->findChild<QLabel *>(QStringLiteral("countCell"))), Ink::faint().name());
        QCOMPARE(colourOf(find(QStringLiteral("groupRow2"))->findChild<QLabel *>(QStringLiteral("natureChip"))),
                 Tones::negative().ink.name());
        // The year label passed to this screen is empty, so the subtitle is not created at all;
        // groupsAnswers() covers the case with a label.
        QVERIFY(!find(QStringLiteral("appBarSubtitle")));

        QTest::mouseClick(qobject_cast<QPushButton *>(find(QStringLiteral("groupRow2"))), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kGroupDetail), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kGroupDetail).first().json()),
                 QByteArray(R"({"action":"detail","store_id":"s-1","financial_year_id":"7","group_id":""})"));
        // The title comes from the row that was clicked, not from the answer, whose name is "x".
        QCOMPARE(qobject_cast<Screen *>(f.navigator->currentPage())->title(), QStringLiteral("No id"));
    }

    // The dialog refuses a blank name before sending; a refusal stays inside with what was typed; a
    // group created (200 or 201) closes it and the list reloads.
    void createGroup()
    {
        backend->on("POST", kGroups, FakeResponse::envelope(200, Json::array()));
        openWindow();
        auto *screen = new AccountGroupsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString());
        (void)f.navigator->push(screen);
        // The first load is awaited so that the count of 1 can serve as the baseline: it must
        // still be 1 after the refused blank name.
        QTRY_COMPARE(backend->countOf("POST", kGroups), 1);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("newGroupButton")), Qt::LeftButton);
        QTRY_VERIFY(find<CreateGroupDialog>());
        auto *dialog = find<CreateGroupDialog>();
        QCOMPARE(dialog->natureField()->currentText(), QStringLiteral("ASSET"));
        QTest::keyClicks(dialog->nameField(), QStringLiteral("   "));
        dialog->save();
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("Please enter a group name"));
        QCOMPARE(backend->countOf("POST", kGroups), 1);

        // Replaces the fixed answer with one that depends on the request. A create named "Dup" is
        // refused by status 409 inside an HTTP 200, any other create succeeds with 201, and a list
        // request gets an empty list, so the reload after a save works.
        backend->onHandler("POST", kGroups, [](const RecordedRequest &r) {
            if (r.json().value("action", std::string()) == "create")
                return r.json().value("name", std::string()) == "Dup"
                           ? FakeResponse::json(200, J(R"({"status":409,"message":"Group exists"})"))
                           : FakeResponse::envelope(201, J(R"({"id":"g9"})"));
            return FakeResponse::envelope(200, Json::array());
        });
        dialog->nameField()->setText(QStringLiteral("Dup"));
        dialog->natureField()->setCurrentText(QStringLiteral("INCOME"));
        dialog->save();
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("Group exists"));
        QCOMPARE(dialog->nameField()->text(), QStringLiteral("Dup"));
        // The body shows that the nature picked in the field is sent, not the ASSET it started
        // with.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kGroups).constLast().json()),
                 QByteArray(R"({"action":"create","store_id":"s-1","name":"Dup","nature":"INCOME"})"));
        dialog->nameField()->setText(QStringLiteral("Fixed Assets"));
        dialog->save();
        QTRY_COMPARE(f.host->modalCount(), 0);
        // The four requests are the first list, the refused create, the accepted create and the
        // reload. The blank name is missing from the sum because it was never sent.
        QTRY_COMPARE(backend->countOf("POST", kGroups), 4);
        QCOMPARE(backend->requestsTo("POST", kGroups).constLast().json()["action"], Json("list"));
    }

    // The detail: header, closing colour, movement fallbacks and signs, sub-groups, and which rows
    // open a ledger.
    void groupDetail()
    {
        // The two accounts cover complementary cases. The first has an id and its own opening and
        // closing values but no credit; the second has no id, carries "debit" next to
        // "movement_debit", and has its credit under "movement_credit" only. The group's closing
        // balance is not a number.
        backend->on("POST", kGroupDetail, FakeResponse::envelope(200, J(R"({
            "nature":"ASSET","parent_name":"Current Assets","group_closing_balance":"abc","group_closing_balance_type":"cr",
            "sub_groups":[{"name":"Petty","accounts_count":1}],
            "accounts":[
              {"id":"a1","name":"Cash","opening_balance":"1234567.891","opening_balance_type":"CR","debit":0,
               "closing_balance":-1234.5,"closing_balance_type":"CR"},
              {"name":"No id","debit":"10","movement_debit":"99","movement_credit":"-1234","closing_balance":5}]})")));
        // Clicking the first account opens its ledger, which sends these two requests, so both
        // need an answer.
        backend->on("POST", kDetail, FakeResponse::envelope(200, ledgerDetail()));
        backend->on("POST", kLedger, FakeResponse::envelope(200, J(R"({"transactions":[]})")));
        openWindow();
        (void)f.navigator->push(new AccountGroupDetailScreen(QStringLiteral("s-1"), QStringLiteral("7"),
                                                             QStringLiteral("g1"), QStringLiteral("Bank Accounts")));
        QTRY_VERIFY(find(QStringLiteral("accountRow1")));
        QCOMPARE(find<QLabel>(QStringLiteral("groupName"))->text(), QStringLiteral("Bank Accounts"));
        QCOMPARE(find<QLabel>(QStringLiteral("groupAbout"))->text(),
                 QStringLiteral("Nature: ASSET  |  Parent: Current Assets"));
        // A balance that is not a number is shown as it came, together with its type. The
        // lower-case "cr" still selects the credit colour, as the next check shows.
        QCOMPARE(find<QLabel>(QStringLiteral("groupClosing"))->text(), QStringLiteral("abc cr"));
        QCOMPARE(colourOf(find<QLabel>(QStringLiteral("groupClosing"))), Tones::negative().ink.name());
        QCOMPARE(find<QLabel>(QStringLiteral("subGroupCount"))->text(), QStringLiteral("1 accounts"));
        QWidget *first = find(QStringLiteral("accountRow0"));
        // Amounts are rounded to two decimals and grouped in the Indian way, three digits and then
        // pairs: 1234567.891 becomes 12,34,567.89.
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("openingCell"))->text(), QStringLiteral("12,34,567.89 CR"));
        QCOMPARE(colourOf(first->findChild<QLabel *>(QStringLiteral("openingCell"))), Tones::positive().deep.name());
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("debitCell"))->text(), QStringLiteral("+0.00"));
        // The expected sign is an ASCII hyphen here, while negative amounts below use U+2212. The
        // two look alike but are different characters, so the literals cannot be swapped.
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("creditCell"))->text(), QStringLiteral("-0.00"));
        QCOMPARE(first->findChild<QLabel *>(QStringLiteral("closingCell"))->text(), QStringLiteral("\u22121,234.50 CR"));
        QWidget *second = find(QStringLiteral("accountRow1"));
        // "debit" wins over "movement_debit" when both are given: 10, not 99. The credit has no
        // direct value, so the next check expects the movement's -1234.
        QCOMPARE(second->findChild<QLabel *>(QStringLiteral("debitCell"))->text(), QStringLiteral("+10.00"));
        QCOMPARE(second->findChild<QLabel *>(QStringLiteral("creditCell"))->text(), QStringLiteral("\u22121,234.00"));
        // A missing opening balance counts as zero, and a missing type as DR.
        QCOMPARE(second->findChild<QLabel *>(QStringLiteral("openingCell"))->text(), QStringLiteral("0.00 DR"));
        QCOMPARE(colourOf(second->findChild<QLabel *>(QStringLiteral("closingCell"))), Tones::positive().deep.name());

        // The account without an id is clicked first and must not react. A depth of 2 and a single
        // detail request, for "a1", then show that just one ledger was opened.
        QTest::mouseClick(qobject_cast<QPushButton *>(second), Qt::LeftButton);
        QTest::mouseClick(qobject_cast<QPushButton *>(first), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AccountLedgerScreen *>(f.navigator->currentPage()));
        QCOMPARE(f.navigator->depth(), 2);
        QTRY_COMPARE(backend->countOf("POST", kDetail), 1);
        QCOMPARE(backend->requestsTo("POST", kDetail).first().json()["account_id"], Json("a1"));
    }

    // A group detail holding none of its members could not be read, with Retry: never "0.00 DR".
    void unreadableGroupDetail_data()
    {
        // The rows approach "none of its members" from several sides: an empty map, a map with
        // unrelated keys only, and known keys that are all null. The last one has a readable name,
        // but accounts of the wrong shape still make the whole detail unreadable.
        QTest::addColumn<Json>("detail");
        QTest::newRow("{}") << Json::object();
        QTest::newRow("another record") << J(R"({"id":"g1","store_id":"s-1"})");
        QTest::newRow("members null") << J(R"({"name":null,"group_closing_balance":null,"accounts":null})");
        QTest::newRow("accounts no list") << J(R"({"name":"Cash","accounts":{"a":1}})");
    }
    void unreadableGroupDetail()
    {
        QFETCH(Json, detail);
        backend->on("POST", kGroupDetail, FakeResponse::envelope(200, detail));
        openWindow();
        auto *screen = new AccountGroupDetailScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("g1"),
                                                    QStringLiteral("Bank Accounts"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kGroupDetail) == 1 && !screen->isLoading());
        QCOMPARE(errorShown(), QStringLiteral("The answer could not be read."));
        // The closing balance must not exist at all, since a default amount would look like a real
        // balance of zero.
        QVERIFY(!find(QStringLiteral("groupClosing")));
        QVERIFY(visibleChild<QPushButton>(screen, QStringLiteral("retryButton")));
    }

    // One known member is enough to make a detail readable, so a name and an empty list of
    // sub-groups give an empty card and not an error. The header takes the name from the answer,
    // "Suspense", while the page title keeps the name the screen was opened with.
    void emptyGroupDetail()
    {
        backend->on("POST", kGroupDetail, FakeResponse::envelope(200, J(R"({"name":"Suspense","sub_groups":[]})")));
        openWindow();
        (void)f.navigator->push(new AccountGroupDetailScreen(QStringLiteral("s-1"), QStringLiteral("7"),
                                                             QStringLiteral("g1"), QStringLiteral("Old name")));
        QTRY_VERIFY(find(QStringLiteral("groupEmptyCard")));
        QCOMPARE(find<QLabel>(QStringLiteral("groupName"))->text(), QStringLiteral("Suspense"));
        QCOMPARE(find<QLabel>(QStringLiteral("groupAbout"))->text(), QString());
        QCOMPARE(qobject_cast<Screen *>(f.navigator->currentPage())->title(), QStringLiteral("Old name"));
    }

    // Only the boolean true counts, in the order bank, cash, control.
    void kinds_data()
    {
        QTest::addColumn<Json>("account");
        QTest::addColumn<QString>("kind");
        QTest::newRow("bank and cash") << J(R"({"is_bank":true,"is_cash":true})") << "BANK";
        QTest::newRow("cash") << J(R"({"is_cash":true,"is_control":true})") << "CASH";
        QTest::newRow("control alone") << J(R"({"is_bank":false,"is_cash":false,"is_control":true})") << "CONTROL";
        QTest::newRow("bank as a text") << J(R"({"is_bank":"true"})") << "GENERAL";
        QTest::newRow("bank as 1") << J(R"({"is_bank":1})") << "GENERAL";
        QTest::newRow("no flags") << J("{}") << "GENERAL";
    }
    void kinds()
    {
        QFETCH(Json, account);
        QTEST(AccountsScreen::kindOf(account), "kind");
    }

    // Both lists at once. A failed groups request fails the screen; a refused groups list keeps the
    // accounts and says why in the dialog's group field.
    void accountsAndGroups_data()
    {
        QTest::addColumn<int>("groupsHttp");
        QTest::addColumn<Json>("groupsAnswer");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("groupField");
        QTest::newRow("both answer") << 200 << J(R"({"status":200,"response":[{"id":"g1","name":"Bank Accounts"}]})")
                                     << "" << "";
        // The refusal arrives inside an HTTP 200, so the request itself worked. The screen shows
        // no error and the reason moves to the dialog.
        QTest::newRow("groups refused") << 200 << J(R"({"status":403,"message":"Groups are private"})") << ""
                                        << "Groups are private";
        QTest::newRow("groups failed") << 500 << J("{}")
                                       << "The server refused (HTTP 500)."
                                       << "";
    }
    void accountsAndGroups()
    {
        QFETCH(int, groupsHttp);
        QFETCH(Json, groupsAnswer);
        // The second account has an empty id and an empty nature. It still gets a row, with the
        // plain square in place of the nature chip.
        backend->on("POST", kAccounts, FakeResponse::envelope(200, J(R"([
            {"id":"a1","name":"HDFC","group_name":"Bank Accounts","nature":"ASSET","is_bank":true},
            {"id":"","name":"No id","nature":""}])")));
        backend->on("POST", kGroups, FakeResponse::json(groupsHttp, groupsAnswer));
        // Both answers are held to prove that the requests overlap. If the second were sent only
        // after the first was answered, the sum of held requests would stay at 1.
        backend->hold("POST", kAccounts);
        backend->hold("POST", kGroups);
        openWindow();
        auto *screen = new AccountsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("FY 2024-25"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(backend->heldCount("POST", kAccounts) + backend->heldCount("POST", kGroups), 2);
        backend->releaseAll("POST", kGroups);
        backend->releaseAll("POST", kAccounts);
        QTRY_VERIFY(!screen->isLoading());
        QTEST(errorShown(), "error");
        QFETCH(QString, error);
        if (!error.isEmpty()) {
            QCOMPARE(find<QLabel>(QStringLiteral("errorTitle"))->text(), QStringLiteral("Failed to load Accounts"));
            // The accounts were answered properly, yet none is shown: a failed groups request
            // hides them as well.
            QVERIFY(!find(QStringLiteral("accountRow0")));
            return;
        }
        QCOMPARE(find(QStringLiteral("accountRow0"))->findChild<QLabel *>(QStringLiteral("kindChip"))->text(),
                 QStringLiteral("BANK"));
        QVERIFY(find(QStringLiteral("accountRow1"))->findChild<QWidget *>(QStringLiteral("natureSquare")));
        QTest::mouseClick(find<QPushButton>(QStringLiteral("newAccountButton")), Qt::LeftButton);
        QTRY_VERIFY(find<CreateAccountDialog>());
        auto *dialog = find<CreateAccountDialog>();
        QFETCH(QString, groupField);
        if (groupField.isEmpty()) {
            QCOMPARE(dialog->groupField()->count(), 1);
            QCOMPARE(dialog->groupField()->placeholderText(), QStringLiteral("Select a group"));
        } else {
            // With no groups to choose from, the field stays empty and carries the refusal as its
            // placeholder; a label of its own repeats it.
            QCOMPARE(dialog->groupField()->count(), 0);
            QCOMPARE(dialog->groupField()->placeholderText(), groupField);
            QCOMPARE(find<QLabel>(QStringLiteral("accountGroupRefusal"))->text(), groupField);
        }
    }

    // The name is checked first, then the group; a bank account sends its flags; a created account
    // closes the dialog and reloads.
    void createAccount()
    {
        backend->on("POST", kAccounts, FakeResponse::envelope(200, Json::array()));
        // The second group has no id. It can be picked as index 1, but it must be treated as if
        // nothing had been chosen.
        backend->on("POST", kGroups, FakeResponse::envelope(200, J(R"([{"id":"g1","name":"Bank Accounts"},{"id":"","name":"No id"}])")));
        openWindow();
        auto *screen = new AccountsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString());
        (void)f.navigator->push(screen);
        QTRY_VERIFY(!screen->isLoading() && backend->countOf("POST", kGroups) == 1);
        QTest::mouseClick(find<QPushButton>(QStringLiteral("newAccountButton")), Qt::LeftButton);
        QTRY_VERIFY(find<CreateAccountDialog>());
        auto *dialog = find<CreateAccountDialog>();
        // The name is blank and no group is chosen, so both checks would fail. The message about
        // the name shows which comes first; once the name is filled in, the one about the group
        // follows.
        dialog->nameField()->setText(QStringLiteral("  "));
        dialog->save();
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("Please enter an account name"));
        dialog->nameField()->setText(QStringLiteral(" ICICI "));
        dialog->save();
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("Please select a group"));
        dialog->groupField()->setCurrentIndex(1);   // a group without an id
        dialog->save();
        QTRY_COMPARE(dialog->errorLabel()->text(), QStringLiteral("Please select a group"));
        // The one request is the first load, so none of the three refused saves sent anything.
        QCOMPARE(backend->countOf("POST", kAccounts), 1);

        // Set only now, after the first load. The same answer serves the create and the reload
        // after it, so the end of the test counts requests and does not look at rows.
        backend->on("POST", kAccounts, FakeResponse::envelope(201, J(R"({"id":"a9"})")));
        dialog->groupField()->setCurrentIndex(0);
        // Index 1 is the bank type, as the is_bank flag in the expected body shows.
        dialog->typeField()->setCurrentIndex(1);
        dialog->save();
        QTRY_COMPARE(f.host->modalCount(), 0);
        // Request 0 is the first load, 1 the create and 2 the reload, so the create is read by
        // position and not as the last one. The name went out trimmed, " ICICI " as "ICICI".
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kAccounts).at(1).json()),
                 QByteArray(R"({"action":"create","store_id":"s-1","name":"ICICI","group_id":"g1","is_bank":true,)"
                            R"("is_cash":false,"is_control":false})"));
        QTRY_COMPARE(backend->countOf("POST", kAccounts), 3);
    }

    // A new group or account goes out once however it is pressed (the button twice, Return in the
    // name), and its dialog cannot be left while it writes (Escape, a tap beside it, Cancel): it waits
    // for the answer, and the list reloads after it. No answer in time, or one without a status to
    // read (none, an empty body, a gateway's 502): the dialog closes saying it may have been saved,
    // with nothing left to press, and the list reloads. A refusal keeps the dialog, what was typed and
    // a live button.
    void createsGoOutOnce_data()
    {
        QTest::addColumn<bool>("account");   // else a group
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("leave");   // how the dialog is left while it writes
        QTest::addColumn<QString>("shown");   // the dialog's error, else the snack it closes with
        const FakeResponse refused = FakeResponse::json(200, J(R"({"status":409,"message":"Name exists"})"));
        const FakeResponse created = FakeResponse::envelope(201, J(R"({"id":"n1"})"));
        for (const bool account : {false, true}) {
            const char *site = account ? "account" : "group";
            const QString thing = account ? QStringLiteral("account") : QStringLiteral("account group");
            // An answer without a status and an empty one share this text, since in both cases the
            // outcome of the write cannot be read.
            const QString unread = maybeSavedText(thing, FailureKind::Malformed);
            // This answer never comes. The test recognizes the row by noAnswer and shortens the
            // time limit instead of holding the request.
            QTest::addRow("%s, time-out", site) << account << FakeResponse::hang() << "" << maybeSavedText(thing, FailureKind::Timeout);
            QTest::addRow("%s, refused", site) << account << refused << "" << "Name exists";
            QTest::addRow("%s, left mid-write by Escape", site) << account << created << "escape" << "";
            QTest::addRow("%s, left mid-write by a tap beside", site) << account << created << "beside" << "";
            QTest::addRow("%s, left mid-write by Cancel", site) << account << created << "cancel" << "";
            QTest::addRow("%s, 2xx without status", site)
                << account << FakeResponse::json(200, J(R"({"response":{"id":"n1"}})")) << "" << unread;
            QTest::addRow("%s, empty answer", site) << account << FakeResponse::text(200, QByteArray()) << "" << unread;
            QTest::addRow("%s, 502 after it left", site) << account << FakeResponse::json(502, Json::object()) << ""
                                                         << maybeSavedText(thing, FailureKind::Gateway);
        }
    }
    void createsGoOutOnce()
    {
        QFETCH(bool, account);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, leave);
        QFETCH(QString, shown);
        // The row decides how the test ends: left mid-write if "leave" is set, refused if the
        // expected text is "Name exists", and otherwise closed with a notice that it may have been
        // saved.
        const bool timeOut = answer.noAnswer;
        const bool refusal = shown == QStringLiteral("Name exists");
        const QString path = account ? kAccounts : kGroups;
        const Json groups = J(R"([{"id":"g1","name":"Bank Accounts"}])");
        // Just the create gets the answer under test. List requests on the same path succeed, so
        // the screen can load before it and reload after it. The captures are copies, because the
        // back end keeps the handler.
        backend->onHandler("POST", path, [answer, groups](const RecordedRequest &r) {
            return r.json().value("action", std::string()) == "create" ? answer
                                                                       : FakeResponse::envelope(200, groups);
        });
        // For an account the groups are on another path and need an answer of their own. For a
        // group the handler above already covers that path.
        if (account)
            backend->on("POST", kGroups, FakeResponse::envelope(200, groups));
        openWindow();
        Screen *screen = nullptr;
        if (account)
            screen = new AccountsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString());
        else
            screen = new AccountGroupsScreen(QStringLiteral("s-1"), QStringLiteral("7"), QString());
        (void)f.navigator->push(screen);
        QTRY_VERIFY(!screen->isLoading());
        QTest::mouseClick(find<QPushButton>(account ? QStringLiteral("newAccountButton") : QStringLiteral("newGroupButton")),
                          Qt::LeftButton);
        // Both dialogs derive from FormDialog, so the shared steps work through that type. The
        // QPointer turns null once the dialog is destroyed.
        QTRY_VERIFY(find<FormDialog>());
        QPointer<FormDialog> dialog = find<FormDialog>();
        auto *name = dialog->findChild<QLineEdit *>(account ? QStringLiteral("accountName") : QStringLiteral("groupName"));
        // A name, and for an account also a group, must be filled in, or validation would stop the
        // save before anything is sent.
        name->setText(QStringLiteral("Petty Cash"));
        if (account)
            find<CreateAccountDialog>()->groupField()->setCurrentIndex(0);
        // Counts creates alone, as list requests go to the same path. A held request is counted
        // too, which allows a check while the write is still waiting for its answer.
        const auto writes = [&] {
            int count = 0;
            for (const RecordedRequest &r : backend->requestsTo("POST", path))
                count += r.json().value("action", std::string()) == "create" ? 1 : 0;
            return count;
        };
        // The baseline for the counts that follow: listed + 1 means the create has gone out,
        // listed + 2 that the list was asked for again.
        const int listed = backend->countOf("POST", path);
        // The write has to be still unanswered while the dialog is tested. The time-out row gets a
        // limit of 300 ms for an answer that never comes; in the other rows the answer is held
        // until the test releases it. Either must be arranged before the first click.
        if (timeOut)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        else
            backend->hold("POST", path);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_Return);
        // Checked without waiting: the button has to be disabled by the time the presses return.
        QVERIFY(!dialog->saveButton()->isEnabled());
        QTRY_COMPARE(writes(), 1);
        // The comparison above stops at the first 1 it sees. The pause gives a second create time
        // to appear before the count is read again; at 50 ms it ends well before the 300 ms limit.
        QTest::qWait(50);
        QCOMPARE(writes(), 1);

        if (!leave.isEmpty()) {
            auto *cancel = dialog->findChild<QPushButton *>(account ? QStringLiteral("accountCancelButton")
                                                                    : QStringLiteral("groupCancelButton"));
            if (leave == QStringLiteral("escape")) {
                QTest::keyClick(name, Qt::Key_Escape);
            } else if (leave == QStringLiteral("beside")) {
                // A point near the corner of the barrier, away from the dialog in front of it.
                QTest::mouseClick(find(QStringLiteral("dialogBarrier")), Qt::LeftButton, {}, QPoint(3, 3));
            } else {
                // Cancel waits for the answer.
                QVERIFY(!cancel->isEnabled());
                QTest::mouseClick(cancel, Qt::LeftButton);
                // A click on a disabled button does nothing, so the dialog is also asked to close
                // directly. That attempt must be turned down with false while the write is
                // running.
                QVERIFY(!OverlayHost::close(dialog));
            }
            // An attempt to leave brings up a notice to wait and changes nothing else: the dialog
            // stays open, no second create is sent and the list is not reloaded yet.
            QTRY_COMPARE(snackText(f.host), waitForWriteText());
            QVERIFY(dialog);
            QCOMPARE(f.host->modalCount(), 1);
            QCOMPARE(writes(), 1);
            QCOMPARE(backend->countOf("POST", path), listed + 1);
            // The answer ends it: the dialog closes as after any save, and the list is asked again.
            backend->releaseAll("POST", path);
            QTRY_VERIFY(!dialog);
            QTRY_COMPARE(backend->countOf("POST", path), listed + 2);
            QCOMPARE(writes(), 1);
            return;
        }
        if (!refusal) {
            if (!timeOut)
                backend->releaseAll("POST", path);
            // Whether the record was saved is unknown, so the dialog must not stay open and offer
            // a second save. The reload lets the user see the result, and the count of creates
            // stays at 1 because nothing is sent again.
            QTRY_VERIFY(!dialog);
            QTRY_COMPARE(snackText(f.host), shown);
            backend->releaseAll("POST", path);
            QTRY_COMPARE(backend->countOf("POST", path), listed + 2);
            QCOMPARE(writes(), 1);
            return;
        }
        backend->releaseAll("POST", path);
        // After a definite refusal nothing was saved, so trying again is allowed: the dialog ends
        // its saving state, keeps the typed name and enables the button. The list has not changed,
        // hence listed + 1 and no reload.
        QTRY_VERIFY(!dialog->isSaving());
        QCOMPARE(dialog->errorLabel()->text(), shown);
        QCOMPARE(name->text(), QStringLiteral("Petty Cash"));
        QVERIFY(dialog->saveButton()->isEnabled());
        QCOMPARE(backend->countOf("POST", path), listed + 1);
    }

    // The ledger's error: a failed request's text, else the words of the answer that failed (the
    // detail's first), never the words of one that succeeded.
    void ledgerFailures_data()
    {
        QTest::addColumn<int>("detailHttp");
        QTest::addColumn<Json>("detail");
        QTest::addColumn<int>("ledgerHttp");
        QTest::addColumn<Json>("ledger");
        QTest::addColumn<QString>("error");
        // The message of this successful detail must not turn up as the error when the ledger next
        // to it is refused.
        const Json ok = J(R"({"status":200,"message":"Fetched fine","response":{"name":"Cash"}})");
        QTest::newRow("ledger refused with words") << 200 << ok << 200 << J(R"({"status":400,"message":"No ledger"})")
                                                   << "No ledger";
        // Here too only 200 counts as success. The 201 brings no message and the detail succeeded,
        // so the screen falls back to its own words.
        QTest::newRow("ledger refused without words") << 200 << ok << 200 << J(R"({"status":201})")
                                                      << "Failed to load account data";
        QTest::newRow("both refused: the detail's words")
            << 200 << J(R"({"status":404,"message":"No account"})") << 200 << J(R"({"status":400,"message":"No ledger"})")
            << "No account";
        QTest::newRow("both refused, the detail without words")
            << 200 << J(R"({"status":404})") << 200 << J(R"({"status":400,"message":"No ledger"})") << "No ledger";
        // The detail's words normally come first, but a request that failed outright takes
        // precedence, even though it is the ledger's.
        QTest::newRow("a failed request outweighs a refusal")
            << 200 << J(R"({"status":404,"message":"No account"})") << 500 << J("{}")
            << "The server refused (HTTP 500).";
        // The status is fine, but the response is a list where a map is needed, so the answer is
        // unreadable and not refused.
        QTest::newRow("a response that is no map") << 200 << ok << 200 << J(R"({"status":200,"response":[1]})")
                                                   << "The answer could not be read.";
        // A detail or a ledger holding none of its members could not be read: never "0.00 DR".
        const Json lines = J(R"({"status":200,"response":{"transactions":[]}})");
        // The ledger in this row is valid, with an empty list of transactions, so the error can
        // come from the detail alone.
        QTest::newRow("a detail of none of its members") << 200 << J(R"({"status":200,"response":{}})") << 200 << lines
                                                         << "The answer could not be read.";
        QTest::newRow("a detail of nulls")
            << 200 << J(R"({"status":200,"response":{"name":null,"closing_balance":null}})") << 200 << lines
            << "The answer could not be read.";
        // A count inside the response does not make it a ledger; the transactions have to be
        // there.
        QTest::newRow("a ledger of none of its members") << 200 << ok << 200 << J(R"({"status":200,"response":{"count":3}})")
                                                         << "The answer could not be read.";
        QTest::newRow("transactions no list") << 200 << ok << 200
                                              << J(R"({"status":200,"response":{"transactions":{"a":1}}})")
                                              << "The answer could not be read.";
    }
    void ledgerFailures()
    {
        QFETCH(int, detailHttp);
        QFETCH(Json, detail);
        QFETCH(int, ledgerHttp);
        QFETCH(Json, ledger);
        backend->on("POST", kDetail, FakeResponse::json(detailHttp, detail));
        backend->on("POST", kLedger, FakeResponse::json(ledgerHttp, ledger));
        openWindow();
        auto *screen = new AccountLedgerScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("a1"),
                                               QStringLiteral("Cash"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kLedger) == 1 && !screen->isLoading());
        QTEST(errorShown(), "error");
        QCOMPARE(find<QLabel>(QStringLiteral("errorTitle"))->text(), QStringLiteral("Failed to load account data"));
    }

    // Both requests leave together; the header, cards, cells and colours follow the answers.
    void ledgerContent()
    {
        backend->on("POST", kDetail, FakeResponse::envelope(200, ledgerDetail()));
        // The first entry is complete, with a negative balance. The second has an empty date, no
        // type or narration, a debit that is not a number, a credit of "0.00" and a balance
        // without a DR or CR.
        backend->on("POST", kLedger, FakeResponse::envelope(200, J(R"({"transactions":[
            {"date":"2024-04-05","voucher_number":"S/1","voucher_type":"sales","narration":"Counter sale",
             "debit":0,"credit":"250","running_balance":-5000,"running_balance_type":"CR"},
            {"date":"","voucher_number":"J/2","debit":"n/a","credit":"0.00","running_balance":"12"}]})")));
        // As in accountsAndGroups(), holding both answers shows that the requests are under way
        // together. The ledger is then released first, ahead of the detail.
        backend->hold("POST", kDetail);
        backend->hold("POST", kLedger);
        openWindow();
        (void)f.navigator->push(new QWidget);   // the page the ledger closes back to
        auto *screen = new AccountLedgerScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("a1"),
                                               QStringLiteral("Cash A/c"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(backend->heldCount("POST", kDetail) + backend->heldCount("POST", kLedger), 2);
        backend->releaseAll("POST", kLedger);
        backend->releaseAll("POST", kDetail);
        QTRY_VERIFY(!screen->isLoading());
        // The name in the answer, "Cash", replaces the "Cash A/c" that the screen was opened with.
        QCOMPARE(find<QLabel>(QStringLiteral("ledgerName"))->text(), QStringLiteral("Cash"));
        QCOMPARE(find<QLabel>(QStringLiteral("ledgerAbout"))->text(), QStringLiteral("ASSET"));
        QCOMPARE(find<QLabel>(QStringLiteral("ledgerOpening"))->text(), QStringLiteral("0.00 CR"));
        QCOMPARE(colourOf(find<QLabel>(QStringLiteral("ledgerOpening"))), Tones::positive().deep.name());
        // Opening and closing are both 0.00 CR but follow different colour rules: a credit is
        // positive as an opening balance and negative as a closing one.
        QCOMPARE(colourOf(find<QLabel>(QStringLiteral("ledgerClosing"))), Tones::negative().ink.name());
        QCOMPARE(find<QLabel>(QStringLiteral("ledgerDebit"))->text(), QStringLiteral("+1,500.00"));
        // The minus is shown for a credit of zero too, and here it is U+2212.
        QCOMPARE(find<QLabel>(QStringLiteral("ledgerCredit"))->text(), QStringLiteral("\u22120.00"));
        QVERIFY(!find(QStringLiteral("ledgerLimit"))->isVisible());
        AccountLedgerModel *model = screen->model();
        QCOMPARE(model->rowCount(), 2);
        // The columns are date, voucher, debit, credit and running balance, numbered from 0.
        const auto cell = [&](int row, int column, int role = Qt::DisplayRole) { return model->index(row, column).data(role); };
        QCOMPARE(cell(0, 0).toString(), QStringLiteral("05 Apr 2024"));
        // A zero debit leaves the cell blank instead of showing 0.00, so an entry shows just the
        // side it was booked on.
        QCOMPARE(cell(0, 2).toString(), QString());
        QCOMPARE(cell(0, 3).toString(), QStringLiteral("250.00"));
        // The minus of the stored balance is kept next to its CR and neither cancels the other:
        // -5000 with CR reads as minus 5,000.00 CR.
        QCOMPARE(cell(0, 4).toString(), QStringLiteral("\u22125,000.00 CR"));
        QCOMPARE(cell(0, 4, Qt::ForegroundRole).value<QColor>(), Tones::negative().ink);
        QCOMPARE(cell(0, 1, AccountLedgerModel::VoucherTypeRole).toString(), QStringLiteral("SALES"));
        // The pair holds the ink first and the background second. The type is given in lower case
        // here and JOURNAL below in upper case, so the lookup does not depend on case.
        QCOMPARE(AccountLedgerModel::voucherColours(QStringLiteral("sales")).first.color(), Tones::positive().deep);
        // A payment orange on pale orange; a type of no colour slate on pale slate.
        QCOMPARE(AccountLedgerModel::voucherColours(QStringLiteral("payment")).second.color(), QColor(0xFF, 0xF7, 0xED));
        QCOMPARE(AccountLedgerModel::voucherColours(QStringLiteral("JOURNAL")).second.color(), QColor(0xF1, 0xF5, 0xF9));
        QCOMPARE(BookWidgets::natureColours(QStringLiteral("EXPENSE")).second.color(), QColor(0xFF, 0xF7, 0xED));
        QCOMPARE(BookWidgets::natureColours(QStringLiteral("EQUITY")).second.color(), QColor(0xF1, 0xF5, 0xF9));
        // The cell is read out as the voucher number, the type in capitals and the narration.
        QCOMPARE(cell(0, 1, Qt::AccessibleTextRole).toString(), QStringLiteral("S/1, SALES, Counter sale"));
        QCOMPARE(cell(1, 0).toString(), QStringLiteral("\u2013"));
        // A debit of "n/a" is left blank, unlike the group's closing balance in groupDetail(),
        // where such a text is shown. The credit "0.00" is blank because its value is zero.
        QCOMPARE(cell(1, 2).toString(), QString());
        QCOMPARE(cell(1, 3).toString(), QString());
        // Without a type the balance counts as DR, which is also why it takes the positive colour.
        QCOMPARE(cell(1, 4).toString(), QStringLiteral("12.00 DR"));
        QCOMPARE(cell(1, 4, Qt::ForegroundRole).value<QColor>(), Tones::positive().deep);
    }

    // At the limit a line says the list is cut, with the whole count when the answer gives one.
    void ledgerLimit_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<Json>("count");
        QTest::addColumn<QString>("line");
        QTest::newRow("under the limit") << 99 << Json(99) << "";
        QTest::newRow("at the limit with a count") << 100 << Json(150) << "Showing the first 100 entries of 150";
        // The total must be a whole number. The text "150" is not converted, so the line appears
        // without "of 150".
        QTest::newRow("at the limit, count not whole") << 100 << Json("150") << "Showing the first 100 entries";
    }
    void ledgerLimit()
    {
        QFETCH(int, entries);
        QFETCH(Json, count);
        Json list = Json::array();
        for (int i = 0; i < entries; ++i)
            list.push_back(Json{{"voucher_number", std::to_string(i)}, {"debit", 1}});
        backend->on("POST", kDetail, FakeResponse::envelope(200, ledgerDetail()));
        // The count stands next to "response" and not inside it, so the whole answer is written
        // out here, status included.
        backend->on("POST", kLedger, FakeResponse::json(200, Json{{"status", 200},
                                                                  {"response", {{"transactions", list}}},
                                                                  {"count", count}}));
        openWindow();
        auto *screen = new AccountLedgerScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("a1"),
                                               QStringLiteral("Cash"));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(backend->countOf("POST", kLedger) == 1 && !screen->isLoading());
        QFETCH(QString, line);
        // The label exists in either case, so its visibility is tested first and its text only
        // when a line is expected.
        QCOMPARE(find(QStringLiteral("ledgerLimit"))->isVisible(), !line.isEmpty());
        if (!line.isEmpty())
            QCOMPARE(find<QLabel>(QStringLiteral("ledgerLimit"))->text(), line);
    }

    // Of two crossing loads the later one's answer stays; an answer after the screen closed changes nothing.
    void ledgerLatestWinsAndLateIsDropped()
    {
        backend->on("POST", kDetail, FakeResponse::envelope(200, ledgerDetail()));
        // The counter is shared with the handler, which the back end keeps and runs later. It
        // gives each answer a different voucher number, so the rows reveal which load they came
        // from.
        auto asked = std::make_shared<int>(0);
        backend->onHandler("POST", kLedger, [asked](const RecordedRequest &) {
            ++*asked;
            return FakeResponse::envelope(200, Json{{"transactions", Json::array({Json{{"voucher_number",
                                                                                      "answer " + std::to_string(*asked)}}})}});
        });
        backend->hold("POST", kLedger);
        openWindow();
        (void)f.navigator->push(new QWidget);   // the page the ledger closes back to
        auto *screen = new AccountLedgerScreen(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("a1"),
                                               QStringLiteral("Cash"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(backend->heldCount("POST", kLedger), 1);
        // Starts a second load while the first is still unanswered, which makes the two cross.
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kLedger), 2);
        // Answering the newer request first makes the older answer the last to arrive, which is
        // the order in which stale rows could overwrite fresh ones.
        QVERIFY(backend->release("POST", kLedger, FakeBackend::Which::Newest));
        QTRY_VERIFY(!screen->isLoading() && screen->model()->rowCount() == 1);
        // The shown text is remembered instead of expecting a certain number, so the test does not
        // depend on the order in which the handler ran.
        const QString newest = screen->model()->index(0, 1).data().toString();
        // Must exist before the release, or it could miss the answer. Waiting for its count makes
        // sure that the stale answer really arrived before the rows are compared; without that the
        // comparison might simply run too early.
        AnswersTaken taken(kLedger);
        QVERIFY(backend->release("POST", kLedger, FakeBackend::Which::Oldest));
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(screen->model()->index(0, 1).data().toString(), newest);

        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", kLedger), 1);
        // Turns null when the popped screen is destroyed. The held answer must be released only
        // after that, or it would reach a screen that is still alive.
        QPointer<AccountLedgerScreen> guard(screen);
        f.navigator->pop();
        QTRY_VERIFY(!guard);
        AnswersTaken late(kLedger);
        // The answer now arrives with its screen gone. The count of 1 shows that it was delivered,
        // and the test passes if nothing reaches for the deleted screen.
        backend->releaseAll("POST", kLedger);
        QTRY_COMPARE(late.count(), 1);
    }
};

DORMEK_TEST_MAIN(TestAccountBooks)
} // namespace test_account_books

#include "test_account_books.moc"
