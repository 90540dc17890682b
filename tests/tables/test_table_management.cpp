/*
 * Drives the table management screen, its form dialog and the rules behind them against a scripted
 * back-end. The rule tests call TableRules directly on JSON or texts. The screen tests open a
 * window, let the first list load finish, act by mouse, keyboard or accessibility interface, then
 * compare widgets and recorded requests. Listing and creating share one POST path and differ in
 * the "create" field of the body, while an edit is a PUT; request counts here depend on that. The
 * back-end lives for the whole run and is reset before a test, and the window is closed after it.
 */
#include "core/api_service.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "tables/table_card_delegate.h"
#include "tables/table_form_dialog.h"
#include "tables/table_list_model.h"
#include "tables/table_management_screen.h"
#include "tables/table_rules.h"
#include "ui/kit/busy_button.h"
#include "ui/kit/card_grid_view.h"
#include "ui/navigation/placeholder_screen.h"
#include <QAccessible>
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

namespace test_table_management {

namespace {
// Takes the parsed value without checking that parsing succeeded, so pass it literals known to be
// valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Tests address these records by row, so their order matters. Row 0 is Available, row 1 Reserved
// with a numeric table_number, and row 2 Inactive although its reserved flag is set. Row 2 also
// lacks additional_data, which exercises the fallbacks: 0 seats and a dash on the card, 2 seats
// and "Main" in the form.
const char *const kTables = R"([
  {"id": 11, "table_number": "T-01", "additional_data": {"seats": 4, "section": "Terrace"}, "is_active": true, "is_reserved": false},
  {"id": 12, "table_number": 2, "additional_data": {"seats": 2, "section": "main"}, "is_active": true, "is_reserved": true},
  {"id": 13, "table_number": "B-3", "is_active": false, "is_reserved": true}
])";

} // namespace

// Qt Test runs the test functions on one object, so these members outlive a single test; init and
// cleanup keep one test's state from reaching the next.
class TestTableManagement : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    // Set once in initTestCase and shared by the tests. What a test scripts or holds on it belongs
    // to that test, since init resets it.
    FakeBackend *backend = nullptr;
    // The QPointer turns null when the screen is destroyed, so a pointer left from an earlier test
    // cannot dangle.
    QPointer<TableManagementScreen> screen;

    // Brings up the screen with its first list already loaded. The answer and the token must be in
    // place before the push, because the screen asks for its list by itself, without a call to
    // refresh. After this the back-end has recorded one POST, and later counts start from there.
    void openScreen(const Json &tables = J(kTables), QSize size = QSize(1000, 800))
    {
        backend->on("POST", "/store-table-operations/", FakeResponse::envelope(200, tables, "ok"));
        // listsTheTables expects this very token in the request's authorization header.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        // Goes on top of the Menu placeholder, so the screen under test has a page beneath it in
        // the navigator.
        screen = new TableManagementScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        // Waiting here lets callers read rows, chip and grid geometry straight away.
        QTRY_VERIFY(!screen->isLoading());
    }

    // Looks up the top modal afresh on each call and gives null when there is none or when it is
    // of another type. A test that must see one particular dialog go away keeps its own QPointer
    // to it instead.
    TableFormDialog *dialog() const
    {
        return f.host->topModalContent() ? qobject_cast<TableFormDialog *>(f.host->topModalContent()) : nullptr;
    }

    // The settings button is painted by the delegate and is no widget, so the click goes to the
    // grid's viewport at the spot the delegate computes from the card's cell. visualRect gives
    // viewport coordinates, which is why the viewport and not the grid receives the event.
    void clickSettingsOf(int row)
    {
        const QRect cell = screen->grid()->visualRect(screen->tables()->index(row));
        QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, TableCardDelegate::settingsRect(cell).center());
        QTRY_VERIFY(dialog());
    }

    // Needs an open dialog, as dialog() is used unchecked. It replaces the three texts whole and
    // leaves the edit dialog's switches as they are.
    void fill(const QString &number, const QString &seats, const QString &section)
    {
        dialog()->numberField()->setText(number);
        dialog()->seatsField()->setText(seats);
        dialog()->sectionField()->setText(section);
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // When initTestCase fails, Qt Test skips the test functions, so the rest may use the
        // pointer without checking it.
        QVERIFY(backend);
    }
    // Qt Test runs init and cleanup around each data row too, so rows of one test do not see each
    // other's requests or windows.
    void init() { resetForNextTest(*backend); }
    void cleanup() { f.closeWindow(); }

    // The widths sit on both sides of each step: 359 gives one column, 360 to 600 two, 601 to 900
    // three, 901 to 1200 four, and 1201 five. The upper limits of the middle steps are inclusive,
    // so an off-by-one in a comparison fails a row.
    void columnsFollowTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        for (auto [w, c] : {std::pair{359, 1}, {360, 2}, {600, 2}, {601, 3}, {900, 3}, {901, 4}, {1200, 4}, {1201, 5}})
            QTest::addRow("%d", w) << w << c;
    }
    void columnsFollowTheWidth()
    {
        QFETCH(int, width);
        // QTEST reads the expected value from the named column of the current row, so that column
        // needs no QFETCH.
        QTEST(TableRules::columnsForWidth(width), "columns");
    }

    // The word and its colour: amber, green, the faint grey.
    void statusFromTheFlags_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QColor>("colour");
        const QColor amber(0xF5, 0x9E, 0x0B), green(0x10, 0xB9, 0x81), grey(0x94, 0xA3, 0xB8);
        QTest::newRow("active and reserved") << QByteArray(R"({"is_active": true, "is_reserved": true})") << "Reserved" << amber;
        QTest::newRow("active") << QByteArray(R"({"is_active": true, "is_reserved": false})") << "Available" << green;
        // The active flag is judged first: an inactive table reads Inactive even when it is also
        // reserved.
        QTest::newRow("inactive but reserved") << QByteArray(R"({"is_active": false, "is_reserved": true})") << "Inactive" << grey;
        // The flags count only as JSON booleans. The text "true" does not make a table active, and
        // in the next row the number 1 does not make it reserved.
        QTest::newRow("active as text") << QByteArray(R"({"is_active": "true"})") << "Inactive" << grey;
        QTest::newRow("reserved as 1") << QByteArray(R"({"is_active": true, "is_reserved": 1})") << "Available" << green;
        QTest::newRow("no flags") << QByteArray("{}") << "Inactive" << grey;
    }
    void statusFromTheFlags()
    {
        QFETCH(QByteArray, table);
        const TableRules::Status status = TableRules::statusOf(parseJson(table).value());
        QTEST(TableRules::statusWord(status), "word");
        QTEST(TableRules::statusColor(status).color(), "colour");
    }

    // Card and form fall back differently for the same missing fields. The card reports what is
    // known, a dash and 0 seats, while the form proposes values that can be saved, 2 seats and
    // "Main", and leaves the number empty for the user to type.
    void cardAndFormTexts()
    {
        const Json bare = J(R"({"id": 1})");
        QCOMPARE(TableRules::numberText(bare), QStringLiteral("—"));
        QCOMPARE(TableRules::seatsText(bare), QStringLiteral("0"));
        QCOMPARE(TableRules::sectionText(bare), QStringLiteral("—"));
        const TableRules::FormTexts form = TableRules::formTexts(bare);
        QCOMPARE(form.number, QString());
        QCOMPARE(form.seats, QStringLiteral("2"));
        QCOMPARE(form.section, QStringLiteral("Main"));
        // The section is put in capitals for the card alone. The form gets "Roof top" as stored,
        // so that saving an untouched form would not rewrite it as "ROOF TOP".
        const Json full = J(R"({"table_number": 7, "additional_data": {"seats": 6, "section": "Roof top"}})");
        QCOMPARE(TableRules::numberText(full), QStringLiteral("7"));
        QCOMPARE(TableRules::seatsText(full), QStringLiteral("6"));
        QCOMPARE(TableRules::sectionText(full), QStringLiteral("ROOF TOP"));
        QCOMPARE(TableRules::formTexts(full).section, QStringLiteral("Roof top"));
    }

    // An empty error marks a row whose form must be accepted. In the refused rows the three sent
    // columns are fillers that formChecks does not compare.
    void formChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("seats");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("sentNumber");
        QTest::addColumn<int>("sentSeats");
        QTest::addColumn<QString>("sentSection");
        const QString required = TableRules::kNumberRequired, invalid = TableRules::kSeatsInvalid;
        QTest::newRow("trimmed") << " T-9 " << " 4 " << " Patio " << "" << "T-9" << 4 << "Patio";
        // A section of blanks is not an error, unlike a blank number: it becomes "Main".
        QTest::newRow("blank section is Main") << "T-9" << "2" << "   " << "" << "T-9" << 2 << "Main";
        QTest::newRow("blank number") << "   " << "2" << "Main" << required << "" << 0 << "";
        QTest::newRow("fraction") << "T-9" << "2.5" << "Main" << invalid << "" << 0 << "";
        QTest::newRow("letters") << "T-9" << "four" << "Main" << invalid << "" << 0 << "";
        QTest::newRow("zero") << "T-9" << "0" << "Main" << invalid << "" << 0 << "";
        QTest::newRow("negative") << "T-9" << "-3" << "Main" << invalid << "" << 0 << "";
        QTest::newRow("empty") << "T-9" << "" << "Main" << invalid << "" << 0 << "";
        // The number is beyond the largest 32-bit int, 2147483647, and must be refused like any
        // other bad count instead of being wrapped or cut to fit.
        QTest::newRow("too large") << "T-9" << "99999999999" << "Main" << invalid << "" << 0 << "";
    }
    void formChecks()
    {
        QFETCH(QString, number);
        QFETCH(QString, seats);
        QFETCH(QString, section);
        QFETCH(QString, error);
        // The result is a variant holding either the error text or the finished form. std::get
        // throws when the other one is held, so a form accepted by mistake cannot slip through the
        // error branch, nor a refusal through the other.
        const auto checked = TableRules::checkForm(number, seats, section);
        if (!error.isEmpty()) {
            QCOMPARE(std::get<QString>(checked), error);
            return;
        }
        const TableForm form = std::get<TableForm>(checked);
        QTEST(form.tableNumber, "sentNumber");
        QTEST(form.seats, "sentSeats");
        QTEST(form.section, "sentSection");
    }

    void listsTheTables()
    {
        openScreen();
        QCOMPARE(screen->tables()->rowCount(), 3);
        QCOMPARE(screen->countChip()->text(), QStringLiteral("3 TABLES"));
        QVERIFY(!screen->showsEmptyState());
        // Row 1 has the number 2 as JSON number and the section "main", so this line also shows
        // the conversion to text and the capitals.
        QCOMPARE(screen->tables()->index(1).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Table 2, 2 seats, section MAIN, Reserved"));
        // Comparing the body as text fixes the order of the keys as well as their values. "create"
        // is false here, which is what marks this POST as a list request.
        const Json body = backend->requestsTo("POST", "/store-table-operations/").first().json();
        QCOMPARE(QString::fromUtf8(jsonBytes(body)), QStringLiteral(R"({"store_id":"store-1","store_access":true,"create":false})"));
        QCOMPARE(backend->requestsTo("POST", "/store-table-operations/").first().header("authorization"), QByteArray("Bearer access-1"));
    }

    void columnsOfTheGrid_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("narrow") << 500;
        QTest::newRow("medium") << 1000;
        QTest::newRow("wide") << 1400;
    }
    void columnsOfTheGrid()
    {
        QFETCH(int, width);
        // Seven cards fill the first row even at five columns and still leave some for a second
        // row, so counting the first row tells the true column count.
        Json many = Json::array();
        for (int i = 0; i < 7; ++i)
            many.push_back(Json{{"id", i}, {"table_number", i}, {"is_active", true}});
        openScreen(many, QSize(width, 800));
        // The expected count comes from the grid's own width and not the window's, since the two
        // need not be equal.
        QCOMPARE(screen->columnCount(), TableRules::columnsForWidth(screen->grid()->width()));
        // A row holds exactly that many cards.
        int inFirstRow = 0;
        // Cards of one row share the same top edge, so the cards whose top equals that of card 0
        // make up the first row.
        const int top = screen->grid()->visualRect(screen->tables()->index(0)).top();
        for (int row = 0; row < screen->tables()->rowCount(); ++row)
            inFirstRow += screen->grid()->visualRect(screen->tables()->index(row)).top() == top;
        QCOMPARE(inFirstRow, screen->columnCount());
        const QRect a = screen->grid()->visualRect(screen->tables()->index(0));
        const QRect b = screen->grid()->visualRect(screen->tables()->index(1));
        QCOMPARE(a.top(), b.top());   // side by side
        // A cell includes the gap around its card, so kGap is taken off both sides before the
        // proportion is compared. The tolerance leaves room for rounding to whole pixels.
        QVERIFY(qAbs(double(a.width() - TableCardDelegate::kGap) / (a.height() - TableCardDelegate::kGap)
                     - TableManagementScreen::kCardAspect) < 0.02);
    }

    void mouseOnTheCards_data()
    {
        QTest::addColumn<bool>("onSettings");
        QTest::addColumn<bool>("twice");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a click on the settings button") << true << false << true;
        QTest::newRow("a click on the card") << false << false << false;
        QTest::newRow("a double click on the card") << false << true << true;
    }
    void mouseOnTheCards()
    {
        QFETCH(bool, onSettings);
        QFETCH(bool, twice);
        openScreen();
        // Row 1 is table "2", the number the opened dialog must show below.
        const QRect cell = screen->grid()->visualRect(screen->tables()->index(1));
        const QPoint at = onSettings ? TableCardDelegate::settingsRect(cell).center() : cell.center();
        QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, at);
        if (twice) {   // as a window system sends it: a click, then a double click and its release
            QTest::mouseDClick(screen->grid()->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(screen->grid()->viewport(), Qt::LeftButton, {}, at);
        }
        // There is no wait here: the dialog must be there, or be absent, as soon as the mouse
        // events have been handled.
        QTEST(dialog() != nullptr, "opens");
        if (dialog())
            QCOMPARE(dialog()->numberField()->text(), QStringLiteral("2"));
        QVERIFY(!screen->grid()->hasFocus());   // the focused card's look stays the keyboard's
    }

    // ---- the keyboard and assistive technology reach what the mouse reaches ----

    void keyboardOpensATablesEditDialog_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("number");
        // Focus arrives on the first card. Right moves to table 2, Tab goes to that card's
        // settings button and Return presses it. The next row stays on the first card, T-01, and
        // the last one jumps with End to B-3, where Enter works on the card itself.
        QTest::newRow("Tab to the settings button, Enter") << QList<int>{Qt::Key_Right, Qt::Key_Tab, Qt::Key_Return} << "2";
        QTest::newRow("Space on the settings button") << QList<int>{Qt::Key_Tab, Qt::Key_Space} << "T-01";
        QTest::newRow("Enter on the card") << QList<int>{Qt::Key_End, Qt::Key_Enter} << "B-3";
    }
    void keyboardOpensATablesEditDialog()
    {
        QFETCH(QList<int>, keys);
        openScreen();
        QWidget *add = screen->findChild<QToolButton *>(QStringLiteral("addTableButton"));
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Tab);   // from the banner's last button into the grid
        QTRY_VERIFY(screen->grid()->hasFocus());
        // The keys keep going to the grid even after a Tab inside it, because a card's settings
        // button is part of the grid and not a widget that could take the focus.
        for (int key : keys)
            QTest::keyClick(screen->grid(), Qt::Key(key));
        QTRY_VERIFY(dialog());
        QTEST(dialog()->numberField()->text(), "number");
        QCOMPARE(backend->requests().size(), 1);   // the one load: a dialog only opens
    }

    // The painted cards must appear as children of the list, each with one child of its own, the
    // Edit button, which can be pressed without a mouse.
    void assistiveTechnologyReadsTheCards()
    {
        openScreen();
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen->grid());
        QVERIFY(list);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Tables"));
        QCOMPARE(list->childCount(), 3);
        const QStringList cards{QStringLiteral("Table T-01, 4 seats, section TERRACE, Available"),
                                QStringLiteral("Table 2, 2 seats, section MAIN, Reserved"),
                                QStringLiteral("Table B-3, 0 seats, section \u2014, Inactive")};
        for (int row = 0; row < 3; ++row) {
            QAccessibleInterface *card = list->child(row);
            QCOMPARE(card->text(QAccessible::Name), cards[row]);
            QCOMPARE(card->childCount(), 1);
            QCOMPARE(card->child(0)->role(), QAccessible::Button);
            QCOMPARE(card->child(0)->text(QAccessible::Name), QStringLiteral("Edit"));
        }
        QAccessibleInterface *edit = list->child(1)->child(0);
        // Where the settings button is painted.
        const QRect gear = TableCardDelegate::settingsRect(screen->grid()->visualRect(screen->tables()->index(1)));
        // Accessible rectangles are in screen coordinates, so the painted button's centre is
        // mapped from the viewport before the comparison.
        QVERIFY(edit->rect().contains(screen->grid()->viewport()->mapToGlobal(gear.center())));
        edit->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->numberField()->text(), QStringLiteral("2"));
    }

    // Anything but a JSON array counts as no tables. The last row is an object that does hold
    // table records, and the screen must still show none of them.
    void emptyStates_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::newRow("no tables") << QByteArray("[]");
        QTest::newRow("not a list") << QByteArray(R"({"tables": 3})");
        QTest::newRow("a map of tables") << QByteArray(R"({"a": {"id": "t1", "table_number": 1}, "b": {"id": "t2", "table_number": 2}})");
    }
    void emptyStates()
    {
        QFETCH(QByteArray, response);
        openScreen(parseJson(response).value());
        QVERIFY(screen->showsEmptyState());
        QCOMPARE(screen->countChip()->text(), QStringLiteral("0 TABLES"));
        auto *empty = screen->findChild<QWidget *>(QStringLiteral("tablesEmptyState"));
        QVERIFY(empty->isVisible());
        QVERIFY(!screen->grid()->isVisible());
        QCOMPARE(empty->findChild<QLabel *>(QStringLiteral("emptyTitle"))->text(), QStringLiteral("No tables yet"));
        QCOMPARE(empty->findChild<QLabel *>(QStringLiteral("emptyText"))->text(),
                 QStringLiteral("Tap the + icon above to create your first table."));
        auto *add = screen->findChild<QPushButton *>(QStringLiteral("emptyAddTableButton"));
        QVERIFY(add->isVisible());
        QCOMPARE(add->text(), QStringLiteral("Add Table"));
        // The button in the empty state must lead to the create dialog, just as the one in the
        // banner does.
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->objectName(), QStringLiteral("createTableDialog"));
    }

    // Opens the screen by hand, because openScreen scripts a list that loads. A later refresh that
    // succeeds must bring the rows and clear the message.
    void refusedListShowsItsMessage()
    {
        backend->on("POST", "/store-table-operations/", FakeResponse::envelope(403, nullptr, "Store access denied"));
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        screen = new TableManagementScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Store access denied"));
        backend->on("POST", "/store-table-operations/", FakeResponse::envelope(200, J(kTables)));
        screen->refresh();
        QTRY_COMPARE(screen->tables()->rowCount(), 3);
        QVERIFY(screen->errorText().isEmpty());
    }

    // The count names only a list that loaded: nothing while the first load waits or after it failed,
    // and the count of the kept list after a failed reload. The failure is said once, with its Retry.
    void countOnlyForALoadedList()
    {
        backend->on("POST", "/store-table-operations/", FakeResponse::envelope(403, nullptr, "Store access denied"));
        // The hold is set before the screen is pushed, so the first load is caught waiting and the
        // chip can be checked while nothing is known yet.
        backend->hold("POST", "/store-table-operations/");
        f.openWindow(QSize(1000, 800));
        f.showWindow();
        screen = new TableManagementScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(backend->heldCount("POST", "/store-table-operations/"), 1);
        QVERIFY(screen->isLoading());
        QCOMPARE(screen->countChip()->text(), QStringLiteral("—"));

        backend->releaseAll("POST", "/store-table-operations/");
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Store access denied"));
        QCOMPARE(screen->countChip()->text(), QStringLiteral("—"));
        // findChildren also returns hidden buttons, so visibility is tested as well. The result
        // must be 1 both with no list and with a kept one, where the failure is shown in different
        // surroundings.
        const auto shownRetries = [this] {
            int shown = 0;
            for (QPushButton *button : screen->findChildren<QPushButton *>())
                shown += button->isVisible() && button->text() == QLatin1String("Retry");
            return shown;
        };
        QCOMPARE(shownRetries(), 1);

        backend->clearScript();
        backend->on("POST", "/store-table-operations/", FakeResponse::envelope(200, J(kTables)));
        screen->refresh();
        QTRY_COMPARE(screen->countChip()->text(), QStringLiteral("3 TABLES"));

        // This reload fails after a list was loaded, so the three rows, the visible grid and the
        // count stay while the error text appears beside them.
        backend->on("POST", "/store-table-operations/", FakeResponse::envelope(500, nullptr, "Server down"));
        screen->refresh();
        QTRY_COMPARE(screen->errorText(), QStringLiteral("Server down"));
        QCOMPARE(screen->tables()->rowCount(), 3);
        QVERIFY(screen->grid()->isVisible());
        QCOMPARE(screen->countChip()->text(), QStringLiteral("3 TABLES"));
        QCOMPARE(shownRetries(), 1);
    }

    // A blank number never leaves the dialog; a valid one is created while the dialog waits, and a
    // created record (envelope 201) counts as success.
    void createTable()
    {
        openScreen(Json::array());
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("addTableButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        QCOMPARE(dialog()->seatsField()->text(), QStringLiteral("2"));
        QCOMPARE(dialog()->sectionField()->text(), QStringLiteral("Main"));
        // The create form has no active switch; the edit form does.
        QVERIFY(!dialog()->activeSwitch());
        // Counts the POSTs so far, here the first load, so it is 1. It serves twice: the refused
        // blank number must not raise it, and it is later the index of the create request in the
        // recorded list.
        const int before = backend->countOf("POST", "/store-table-operations/");
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QCOMPARE(dialog()->errorLabel()->text(), QStringLiteral("Table number is required."));
        QVERIFY(dialog()->errorLabel()->isVisible());
        QCOMPARE(backend->countOf("POST", "/store-table-operations/"), before);

        const FakeResponse created = FakeResponse::envelope(201, J(R"({"id": 20})"), "Table created");
        // One handler answers both kinds of POST: a body with "create" true gets the new record,
        // any other gets the list that contains it. Without the split the reload would receive the
        // create answer.
        backend->onHandler("POST", "/store-table-operations/", [created](const RecordedRequest &r) {
            return r.json().value("create", false) ? created
                                                   : FakeResponse::envelope(200, J(R"([{"id": 20, "table_number": "T-05"}])"));
        });
        fill(QStringLiteral(" T-05 "), QStringLiteral("6"), QStringLiteral("  "));
        // Tracks this dialog itself, so its destruction shows as null; dialog() would merely say
        // what is on top.
        QPointer<TableFormDialog> open = dialog();
        // The hold covers the path, so it stops the create and then the reload that follows it.
        // That is why there are two releases below, one for each.
        backend->hold("POST", "/store-table-operations/");
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        // Checked before events are processed again: the click itself must mark the dialog as
        // saving and disable the button, or a second click could send another request.
        QVERIFY(open->isSaving());
        QVERIFY(open->saveButton()->isBusy());
        QVERIFY(!open->saveButton()->isEnabled());
        QVERIFY(!open->errorLabel()->isVisible());
        QTRY_COMPARE(backend->heldCount("POST", "/store-table-operations/"), 1);
        QVERIFY(open);   // stays open while saving
        QVERIFY(open->isSaving());
        QVERIFY(backend->release("POST", "/store-table-operations/"));
        QTRY_VERIFY(!open);
        // The list reloads.
        QTRY_COMPARE(backend->heldCount("POST", "/store-table-operations/"), 1);
        QVERIFY(backend->release("POST", "/store-table-operations/"));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Table created successfully"));
        QTRY_COMPARE(screen->tables()->rowCount(), 1);
        // The blanks around " T-05 " are gone and the blank section has become "Main", so the body
        // carries the checked form and not the raw texts.
        const Json body = backend->requestsTo("POST", "/store-table-operations/").at(before).json();
        QCOMPARE(QString::fromUtf8(jsonBytes(body)),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"create":true,"table_number":"T-05",)"
                                R"("additional_data":{"seats":6,"section":"Main"}})"));
    }

    // A refusal or a failed request shows inside the dialog, which keeps what was typed.
    void failedSaveKeepsTheDialog_data()
    {
        QTest::addColumn<int>("kind");   // an index into the answers below
        QTest::addColumn<QString>("shown");
        QTest::newRow("message") << 0 << "Table number T-05 already exists";
        QTest::newRow("response only") << 1 << "Table number taken";
        // An object in "response" is shown as readable text, without the JSON quotes:
        // {"table_number": ["taken"]} becomes {table_number: [taken]}.
        QTest::newRow("response not a text") << 2 << "{table_number: [taken]}";
        QTest::newRow("server error") << 3 << "The server refused (HTTP 500).";
    }
    void failedSaveKeepsTheDialog()
    {
        QFETCH(int, kind);
        openScreen(Json::array());
        // The two middle answers come with HTTP 200 and a "status" of 400 in the body, so the
        // body's status must decide that the save failed. The last one is no JSON at all, and the
        // dialog names the HTTP status instead of showing "boom".
        const QList<FakeResponse> answers{FakeResponse::envelope(400, nullptr, "Table number T-05 already exists"),
                                          FakeResponse::json(200, J(R"({"status": 400, "response": "Table number taken"})")),
                                          FakeResponse::json(200, J(R"({"status": 400, "response": {"table_number": ["taken"]}})")),
                                          FakeResponse::text(500, "boom")};
        // Set after openScreen, so that the first list load succeeds and the save is what meets
        // this answer.
        backend->on("POST", "/store-table-operations/", answers.at(kind));
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("addTableButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        fill(QStringLiteral("T-05"), QStringLiteral("4"), QStringLiteral("Patio"));
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog()->isSaving());
        QTEST(dialog()->errorLabel()->text(), "shown");
        QVERIFY(dialog()->errorLabel()->isVisible());
        QCOMPARE(dialog()->numberField()->text(), QStringLiteral("T-05"));
        QCOMPARE(dialog()->seatsField()->text(), QStringLiteral("4"));
        QCOMPARE(dialog()->sectionField()->text(), QStringLiteral("Patio"));
        QVERIFY(dialog()->saveButton()->isEnabled());
        QVERIFY(snackText(f.host).isEmpty());
    }

    // A create or an edit goes out once however it is pressed (the button twice, Return in a field).
    // No answer in time: the dialog closes saying the table may have been saved and the list reloads.
    // A refusal keeps the dialog, what was typed and a live button.
    void savesGoOutOnce_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<bool>("timeOut");   // else refused
        QTest::addColumn<QString>("shown");
        const QString maybe =
            QStringLiteral("No answer in time: the table may have been saved. Check the list before trying again.");
        QTest::newRow("create, time-out") << false << true << maybe;
        QTest::newRow("create, refused") << false << false << "Table number T-05 already exists";
        QTest::newRow("edit, time-out") << true << true << maybe;
        QTest::newRow("edit, refused") << true << false << "Table number T-05 already exists";
    }
    void savesGoOutOnce()
    {
        QFETCH(bool, edit);
        QFETCH(bool, timeOut);
        QFETCH(QString, shown);
        const QString path = QStringLiteral("/store-table-operations/");
        const QByteArray verb = edit ? "PUT" : "POST";
        openScreen();
        const FakeResponse answer = timeOut ? FakeResponse::hang()
                                            : FakeResponse::envelope(400, nullptr, "Table number T-05 already exists");
        // List requests keep getting an answer while the create hangs or is refused; otherwise the
        // reload after a time-out could not finish.
        backend->onHandler("POST", path, [answer](const RecordedRequest &r) {
            return r.json().value("create", false) ? answer : FakeResponse::envelope(200, J(kTables), "ok");
        });
        backend->on("PUT", path, answer);
        if (edit) {
            clickSettingsOf(0);
        } else {
            QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("addTableButton")), Qt::LeftButton);
            QTRY_VERIFY(dialog());
        }
        QPointer<TableFormDialog> open = dialog();
        fill(QStringLiteral("T-05"), QStringLiteral("4"), QStringLiteral("Patio"));
        // POSTs before the save, the first list load included; the final counts are measured from
        // here.
        const int listed = backend->countOf("POST", path);
        // Both branches keep the write open while it is pressed again. The time-out case gets a
        // short bound so the test need not wait for the normal one, and the refused case is held
        // until the presses are done.
        if (timeOut)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        else
            backend->hold(verb, path);
        QTest::mouseClick(open->saveButton(), Qt::LeftButton);
        QTest::mouseClick(open->saveButton(), Qt::LeftButton);
        QTest::keyClick(open->seatsField(), Qt::Key_Return);
        QVERIFY(!open->saveButton()->isEnabled());
        // A create shares its path with the list requests, so only POSTs with "create" true count
        // as writes. For an edit each PUT is one.
        const auto writes = [&] {
            int count = 0;
            for (const RecordedRequest &r : backend->requestsTo(verb, path))
                if (edit || r.json().value("create", false))
                    ++count;
            return count;
        };
        QTRY_COMPARE(writes(), 1);
        // The first count can reach 1 before a second request has arrived. The short wait gives
        // such a duplicate time to show up.
        QTest::qWait(50);
        QCOMPARE(writes(), 1);

        if (timeOut) {
            // After the time-out a create has added two POSTs, itself and the reload, while an
            // edit adds one, since its write is a PUT. With listed at 1 that makes 3 and 2.
            QTRY_VERIFY(!open);
            QTRY_COMPARE(snackText(f.host), shown);
            // The list is asked again.
            QTRY_COMPARE(backend->countOf("POST", path), listed + (edit ? 1 : 2));
            QCOMPARE(writes(), 1);
            return;
        }
        backend->releaseAll(verb, path);
        QTRY_VERIFY(!open->isSaving());
        QCOMPARE(open->errorLabel()->text(), shown);
        QCOMPARE(open->numberField()->text(), QStringLiteral("T-05"));
        QCOMPARE(open->seatsField()->text(), QStringLiteral("4"));
        QVERIFY(open->saveButton()->isEnabled());
        QVERIFY(snackText(f.host).isEmpty());
        // A refusal does not reload the list: the count grows by the create's own POST and, for an
        // edit, not at all.
        QCOMPARE(backend->countOf("POST", path), listed + (edit ? 0 : 1));
    }

    void seatsMustBeAWholeNumber()
    {
        openScreen(Json::array());
        QTest::mouseClick(screen->findChild<QToolButton *>(QStringLiteral("addTableButton")), Qt::LeftButton);
        QTRY_VERIFY(dialog());
        const int before = backend->countOf("POST", "/store-table-operations/");
        fill(QStringLiteral("T-1"), QStringLiteral("2.5"), QStringLiteral("Main"));
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QCOMPARE(dialog()->errorLabel()->text(), TableRules::kSeatsInvalid);
        QCOMPARE(dialog()->seatsField()->text(), QStringLiteral("2.5"));
        // Gives a request sent by mistake time to reach the back-end before the count is compared.
        QTest::qWait(50);
        QCOMPARE(backend->countOf("POST", "/store-table-operations/"), before);
    }

    // The settings button opens the edit dialog filled from the record; the update carries the id
    // as text, the fields and both switches.
    void editTable()
    {
        openScreen();
        clickSettingsOf(2);   // no additional_data
        QCOMPARE(dialog()->numberField()->text(), QStringLiteral("B-3"));
        QCOMPARE(dialog()->seatsField()->text(), QStringLiteral("2"));
        QCOMPARE(dialog()->sectionField()->text(), QStringLiteral("Main"));
        QVERIFY(!dialog()->activeSwitch()->isChecked());
        QVERIFY(dialog()->reservedSwitch()->isChecked());
        backend->on("PUT", "/store-table-operations/", FakeResponse::envelope(200, J(R"({"id": 13})"), "ok"));
        // Both switches are turned against the record, which is inactive and reserved, so the body
        // below proves that their state is sent and not the loaded flags.
        dialog()->activeSwitch()->setChecked(true);
        dialog()->reservedSwitch()->setChecked(false);
        fill(QStringLiteral("B-3"), QStringLiteral("8"), QStringLiteral("Garden"));
        QTest::mouseClick(dialog()->saveButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Table updated successfully"));
        const Json body = backend->requestsTo("PUT", "/store-table-operations/").first().json();
        QCOMPARE(QString::fromUtf8(jsonBytes(body)),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"table_id":"13","table_number":"B-3",)"
                                R"("additional_data":{"seats":8,"section":"Garden"},"is_active":true,"is_reserved":false})"));
        QTRY_COMPARE(backend->countOf("POST", "/store-table-operations/"), 2);   // reloaded
    }

    void cancelSendsNothing()
    {
        openScreen();
        clickSettingsOf(0);
        QTest::mouseClick(dialog()->findChild<QPushButton *>(QStringLiteral("tableCancelButton")), Qt::LeftButton);
        QTRY_VERIFY(!dialog());
        // Edits go out as PUT, so a count of zero shows that the closed dialog saved nothing.
        QCOMPARE(backend->countOf("PUT", "/store-table-operations/"), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output is included at the very end,
// after the class and outside the namespace.
DORMEK_TEST_MAIN(TestTableManagement)
} // namespace test_table_management

#include "test_table_management.moc"
