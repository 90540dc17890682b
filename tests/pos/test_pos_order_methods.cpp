/*
 * Drives the choice of an order method and of a table on a point-of-sale cart against a fake
 * back-end, from the pure rules for defaults and labels up to clicks on the two selection sheets.
 * A test registers an answer for a path, runs a fetch or opens a sheet, then compares the request
 * body, the kept list, the choice and the widgets. One back-end serves the whole run and is reset
 * before each test. Held answers expose the loading state and let overlapping answers arrive out
 * of order, so a hold has to be set before the request it should catch.
 */
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_sale_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_order_methods_sheet.h"
#include "pos/pos_table_sheet.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/state_panel.h"
#include <QLabel>
#include <QtTest>

namespace test_pos_order_methods {

namespace {

const QString kOrderMethods = QStringLiteral("/order-method/");
const QString kTables = QStringLiteral("/store-table-operations/");
const QString kValidate = QStringLiteral("/auto-validate-cart/");

// Without a name the key is left out rather than written as null: method(2, false) gives
// {"id":2,"is_enabled":false}. orderTypeSheet() relies on this to get a row titled "Unknown".
Json method(int id, bool enabled, const char *name = nullptr)
{
    Json m = Json{{"id", id}, {"is_enabled", enabled}};
    if (name)
        m["order_method_name"] = name;
    return m;
}

// Number and seats are Json so that a test can pass text, a number or nullptr, and nullptr leaves
// the key out. table("t1", "1", 2) carries table_number "1" and additional_data with seats 2,
// while table("t3", nullptr, nullptr) carries the id alone.
Json table(const char *id, const Json &number, const Json &seats)
{
    Json t = Json{{"id", id}};
    if (!number.is_null())
        t["table_number"] = number;
    if (!seats.is_null())
        t["additional_data"] = Json{{"seats", seats}, {"section", "Main"}};
    return t;
}

// Flattens the chips to one text each, in sheet order, as label, bar, seat line and a star when
// chosen, so a single comparison covers order, texts and marking. A chosen table 2 with four seats
// reads "2|4 Seats*".
QStringList chipTexts(const PosTableSheet *sheet)
{
    QStringList texts;
    for (const PosTableChip *chip : sheet->chips()) {
        // Each chip has to hold a QLabel with this object name, because the label is read right
        // after the lookup.
        const auto *label = chip->findChild<QLabel *>(QStringLiteral("tableChipLabel"));
        texts << label->text() + QLatin1Char('|') + chip->seatLine() + (chip->isChosen() ? QStringLiteral("*") : QString());
    }
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot whose name ends in
// _data supplies the rows for the slot without that ending. Helpers therefore stay outside the
// slots section, or they would be run as tests.
class TestPosOrderMethods : public QObject
{
    Q_OBJECT

    PosSaleFixture f;
    ScreenFixture &s = f.screen;
    // Goes through the cart on each call, so the tests hold no pointer that would have to outlast
    // cleanup() and the next init().
    PosOrderMethods *methods() const { return f.cart->orderMethods(); }

    // Starts the sheet's task without awaiting it, since the test has to act while the sheet is
    // open. The result is null if no sheet turned up in time, and that failure is already recorded
    // by then.
    PosTableSheet *openTableSheet()
    {
        spawn(methods()->showTableSelectionSheet());
        PosTableSheet *sheet = nullptr;
        // On failure QTRY_VERIFY executes a plain return, which does not compile in a function
        // that returns a pointer. The lambda returns void and takes that return, so control still
        // reaches the line below.
        [&] { QTRY_VERIFY((sheet = s.window->findChild<PosTableSheet *>())); }();
        return sheet;
    }

private Q_SLOTS:
    // Runs once before the tests. If the check fails here, Qt Test skips the test functions
    // instead of letting them use a null back-end.
    void initTestCase()
    {
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    // Runs before each test and before each data row. The reset comes first, so whatever the
    // opening views ask already meets the reset back-end.
    void init()
    {
        resetForNextTest(*f.backend);
        f.openWithViews();
    }

    // Qt Test calls this after a failed check too, so a test may stop halfway with a sheet open.
    void cleanup() { f.closeAll(); }

    // ---- the default rule ----

    void defaultRule_data()
    {
        QTest::addColumn<Json>("list");
        QTest::addColumn<Json>("current");
        QTest::addColumn<Json>("chosen");
        // The disabled method stands first on purpose: "first in the list" would give 1 and "first
        // enabled" gives 2, so the rows can tell the two rules apart.
        const Json list = Json::array({method(1, false), method(2, true), method(3, true)});
        QTest::newRow("still listed stays, even disabled") << list << method(1, false) << method(1, false);
        // The current record matches the list by id 3 and comes back with its own note, so the old
        // record is kept and not swapped for the one in the list.
        QTest::newRow("kept record unchanged") << list << Json{{"id", 3}, {"note", "old"}} << Json{{"id", 3}, {"note", "old"}};
        // Id 9 is not in the list, so being enabled does not save it; the choice passes over the
        // disabled 1 and lands on 2.
        QTest::newRow("gone: first enabled") << list << method(9, true) << method(2, true);
        QTest::newRow("none chosen: first enabled") << list << Json() << method(2, true);
        QTest::newRow("none enabled: first")
            << Json::array({method(4, false), method(5, false)}) << Json() << method(4, false);
        // The result is an empty object and not null, even though a method was chosen before.
        QTest::newRow("empty list: empty record") << Json::array() << method(1, true) << Json::object();
    }

    void defaultRule()
    {
        QFETCH(Json, list);
        QFETCH(Json, current);
        QFETCH(Json, chosen);
        // Comparing the dumped text is stricter than comparing the Json values, where 2 and 2.0
        // count as equal.
        QCOMPARE(PosOrderMethods::defaultOrderMethod(list, current).dump(), chosen.dump());
    }

    // ---- fetching ----

    void fetchOrderMethods()
    {
        f.catalogue->setCustomerUserId(QStringLiteral("u-1"));
        // The first method is disabled, so a choice of 2 further down shows that the default rule
        // ran on the fetched list.
        f.backend->on("POST", kOrderMethods,
                      FakeResponse::envelope(200, Json::array({method(1, false, "Dine in"), method(2, true, "Parcel")})));
        QVERIFY(awaitTask(methods()->fetchOrderMethods()).ok());
        // The whole body is compared as text, so an extra key or a changed key order fails as well
        // as a wrong value.
        QCOMPARE(f.lastBody(kOrderMethods).dump(),
                 Json({{"store_access", true}, {"customer_user_id", "u-1"}, {"query", Json::object()}, {"store_id", "s1"}})
                     .dump());
        QCOMPARE(methods()->orderMethods().size(), size_t(2));
        QCOMPARE(f.cart->selectedOrderMethod()["id"], Json(2));
        QVERIFY(!methods()->isLoadingOrderMethods());
        QCOMPARE(f.count(kValidate), 0);   // the callers validate

        // A refusal or a failure ends the loading and keeps the list and the choice, marked as not
        // current, with a Retry that asks again.
        for (const FakeResponse &answer : {FakeResponse::envelope(403, nullptr, QStringLiteral("no")),
                                           FakeResponse::json(500, Json::object())}) {
            f.backend->on("POST", kOrderMethods, answer);
            // The task ends without an error even when the back-end refuses; a caller learns of
            // the failure from orderMethodsLoad() and not from the task.
            QVERIFY(awaitTask(methods()->fetchOrderMethods()).ok());
            QVERIFY(!methods()->isLoadingOrderMethods());
            QCOMPARE(methods()->orderMethods().size(), size_t(2));
            QCOMPARE(f.cart->selectedOrderMethod()["id"], Json(2));
            QVERIFY(methods()->orderMethodsLoad()->isStale());
            QVERIFY(methods()->orderMethodsLoad()->canRetry());
        }
        // Counted just before the retry, since the three fetches above have already been counted.
        // The HTTP 500 answer is still registered, so only the asking is tested, not a recovery.
        const int asked = f.count(kOrderMethods);
        methods()->orderMethodsLoad()->retry();
        QTRY_COMPARE(f.count(kOrderMethods), asked + 1);
        // Waits until the retry is over, so that it does not overlap the next answer and fetch.
        QTRY_VERIFY(!methods()->isLoadingOrderMethods());
        // An empty list: no method; the validation then sends a null id.
        f.backend->on("POST", kOrderMethods, FakeResponse::envelope(200, Json::array()));
        QVERIFY(awaitTask(methods()->fetchOrderMethods()).ok());
        QVERIFY(methods()->orderMethods().empty());
        // With no methods the choice is an empty record, which has no id, and the helper turns
        // that into a null Json.
        QCOMPARE(PosCartKeys::orderMethodIdValue(f.cart->keys()), Json());
    }

    // Overlapping fetches: the latest request's answer decides and ends the loading; an older one
    // arriving later is dropped, and changes neither the list nor the loading.
    void overlappingFetches()
    {
        // The answers go out in the order of the requests: the first fetch gets "Old", the second
        // "New". Waiting for one held request before starting the second fetch keeps that pairing
        // fixed.
        f.backend->onSequence("POST", kOrderMethods,
                              {FakeResponse::envelope(200, Json::array({method(1, true, "Old")})),
                               FakeResponse::envelope(200, Json::array({method(2, true, "New")}))});
        f.backend->hold("POST", kOrderMethods);
        auto first = startTask(methods()->fetchOrderMethods());
        QTRY_COMPARE(f.backend->heldCount("POST", kOrderMethods), 1);
        auto second = startTask(methods()->fetchOrderMethods());
        QTRY_COMPARE(f.backend->heldCount("POST", kOrderMethods), 2);
        QVERIFY(methods()->isLoadingOrderMethods());
        // Letting the newer answer go first creates the awkward order, in which the older answer
        // comes in after the list is already settled.
        f.backend->release("POST", kOrderMethods, FakeBackend::Which::Newest);
        QTRY_VERIFY(second->finished);
        QVERIFY(!methods()->isLoadingOrderMethods());   // the first's answer no longer counts
        QCOMPARE(f.cart->selectedOrderMethod()["id"], Json(2));
        f.backend->release("POST", kOrderMethods);
        // The older task still has to run to its end; only its answer is dropped.
        QTRY_VERIFY(first->finished);
        QVERIFY(!methods()->isLoadingOrderMethods());
        QCOMPARE(f.cart->selectedOrderMethod()["id"], Json(2));
        QCOMPARE(methods()->orderMethods()[0]["order_method_name"], Json("New"));
    }

    void tablesFetch()
    {
        // The entry that is no object is skipped without failing the load, so one table of the two
        // entries remains.
        f.backend->on("POST", kTables, FakeResponse::envelope(200, Json::array({table("t1", "1", 2), Json("junk")})));
        QVERIFY(awaitTask(methods()->fetchAvailableTables()).ok());
        QCOMPARE(f.lastBody(kTables).dump(),
                 Json({{"store_id", "s1"}, {"store_access", true}, {"query", {{"is_active", true}}}, {"create", false}})
                     .dump());
        QCOMPARE(methods()->tables().size(), size_t(1));
        QVERIFY(!methods()->isLoadingTables());
        // A failure is no empty list: the sheet's load raises, the start-up list keeps what it had.
        f.backend->on("POST", kTables, FakeResponse::envelope(500, nullptr));
        // The two fetches differ on failure: the one for the sheet ends its task with an error,
        // and the start-up one ends normally and leaves tables() untouched.
        QVERIFY(!awaitTask(methods()->fetchTablesForSelection()).ok());
        QVERIFY(awaitTask(methods()->fetchAvailableTables()).ok());
        QCOMPARE(methods()->tables().size(), size_t(1));
        QVERIFY(!methods()->isLoadingTables());
        // An answer without a status is no refusal: no tables.
        f.backend->on("POST", kTables, FakeResponse::json(200, Json{{"message", "ok"}}));
        const auto none = awaitTask(methods()->fetchTablesForSelection());
        QVERIFY(none.ok());
        QVERIFY(none.value->empty());
    }

    // Two start-up loads of the tables overlap: the newer answer stays, the older one released after
    // it changes nothing, and the loading ends with the newer.
    void overlappingTablesLoadsKeepTheLatest()
    {
        // The ids "old" and "new" tell the answers apart, and both lists have one table, so the
        // final size check shows that the late answer is not appended either.
        f.backend->onSequence("POST", kTables,
                              {FakeResponse::envelope(200, Json::array({table("old", "1", 2)})),
                               FakeResponse::envelope(200, Json::array({table("new", "2", 4)}))});
        f.backend->hold("POST", kTables);
        auto older = startTask(methods()->fetchAvailableTables());
        QTRY_COMPARE(f.backend->heldCount("POST", kTables), 1);
        auto newer = startTask(methods()->fetchAvailableTables());
        QTRY_COMPARE(f.backend->heldCount("POST", kTables), 2);
        QVERIFY(methods()->isLoadingTables());
        QVERIFY(f.backend->release("POST", kTables, FakeBackend::Which::Newest));
        QTRY_VERIFY(newer->finished);
        QVERIFY(!methods()->isLoadingTables());
        QCOMPARE(jsonString(methods()->tables()[0], "id"), QStringLiteral("new"));
        QVERIFY(f.backend->release("POST", kTables));
        QTRY_VERIFY(older->finished);
        QCOMPARE(methods()->tables().size(), size_t(1));
        QCOMPARE(jsonString(methods()->tables()[0], "id"), QStringLiteral("new"));
    }

    // ---- texts ----

    void seatTexts_data()
    {
        QTest::addColumn<Json>("seats");
        QTest::addColumn<QString>("text");
        // Only 1 takes the singular; 0 gets the plural, as the last row shows. Qt Test turns a
        // streamed literal into a QString, which matches the type of the text column.
        QTest::newRow("1") << Json(1) << "1 Seat";
        QTest::newRow("4") << Json(4) << "4 Seats";
        QTest::newRow("0") << Json(0) << "0 Seats";
    }

    void seatTexts()
    {
        QFETCH(Json, seats);
        QTEST(PosOrderMethods::seatText(seats), "text");
    }

    void tableLabels()
    {
        // A null record means that no table is chosen and reads "None" in both label forms. A
        // table without a number is another case: its chip label is empty.
        QCOMPARE(PosOrderMethods::tableLabel(Json()), QStringLiteral("None"));
        QCOMPARE(PosOrderMethods::tableLabel(table("t1", 12, nullptr)), QStringLiteral("T12"));
        QCOMPARE(PosOrderMethods::tableChipLabel(Json()), QStringLiteral("None"));
        QCOMPARE(PosOrderMethods::tableChipLabel(table("t1", nullptr, nullptr)), QString());
        QVERIFY(PosOrderMethods::tableChipSelected(Json(), Json()));
        // The two records share the id and differ in the number, so the match goes by id. A null
        // chip matches only a null choice, which is how the "None" chip gets its mark.
        QVERIFY(PosOrderMethods::tableChipSelected(table("t1", "1", nullptr), table("t1", "9", nullptr)));
        QVERIFY(!PosOrderMethods::tableChipSelected(table("t1", "1", nullptr), Json()));
    }

    // ---- the table sheet ----

    // The sheet loads its own list: "None" first, then each table with its seats; the chosen chip marked.
    void tableSheetTexts()
    {
        // Chosen before the sheet opens and before its list arrives, so the mark has to be worked
        // out when the chips are built.
        methods()->setSelectedTable(table("t2", "2", 4));
        f.backend->on("POST", kTables,
                      FakeResponse::envelope(200, Json::array({table("t1", "1", 1), table("t2", "2", 4),
                                                               table("t3", nullptr, nullptr)})));
        f.backend->hold("POST", kTables);
        PosTableSheet *sheet = openTableSheet();
        QTRY_COMPARE(f.backend->heldCount("POST", kTables), 1);
        QVERIFY(sheet->isLoading());
        f.backend->release("POST", kTables);
        QTRY_VERIFY(!sheet->isLoading());
        // The last entry is a table with neither number nor seats: it still gets a chip, with both
        // texts empty.
        QCOMPARE(chipTexts(sheet), (QStringList{"None|", "1|1 Seat", "2|4 Seats*", "|"}));
        QCOMPARE(sheet->statePanel()->showing(), StatePanel::Showing::Content);
        QVERIFY(!visibleChild<QLabel>(sheet, QStringLiteral("emptyTitle")));
    }

    // A tap chooses a table, a tap on the chosen one clears it, "None" clears; each closes the sheet.
    void tableSheetToggle_data()
    {
        QTest::addColumn<Json>("before");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("after");   // the chosen table's id, "" for none
        // The number in a chip's name counts the tables from 0 and leaves "None" out, so
        // tableChip_0 is t1 and tableChip_1 is t2.
        QTest::newRow("choose") << Json() << "tableChip_0" << "t1";
        QTest::newRow("tap the chosen one clears") << table("t1", "1", 1) << "tableChip_0" << "";
        QTest::newRow("switch") << table("t1", "1", 1) << "tableChip_1" << "t2";
        QTest::newRow("None clears") << table("t2", "2", 4) << "tableChipNone" << "";
        QTest::newRow("None without a table") << Json() << "tableChipNone" << "";
    }

    void tableSheetToggle()
    {
        QFETCH(Json, before);
        QFETCH(QString, chip);
        QFETCH(QString, after);
        methods()->setSelectedTable(before);
        f.backend->on("POST", kTables, FakeResponse::envelope(200, Json::array({table("t1", "1", 1), table("t2", "2", 4)})));
        PosTableSheet *sheet = openTableSheet();
        QTRY_VERIFY(!sheet->isLoading());
        // The chips are built from the loaded list, so the click has to wait until the loading has
        // ended.
        QTest::mouseClick(sheet->findChild<PosTableChip *>(chip), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(jsonString(methods()->selectedTable(), "id"), after);
    }

    // No active tables: the text, no "None" chip; closing leaves the table as it was.
    void tableSheetEmpty()
    {
        // A table is chosen beforehand, since otherwise the last check could not tell "left as it
        // was" from "cleared".
        methods()->setSelectedTable(table("t1", "1", 1));
        f.backend->on("POST", kTables, FakeResponse::envelope(200, Json::array()));
        PosTableSheet *sheet = openTableSheet();
        QTRY_VERIFY(!sheet->isLoading());
        QLabel *emptyText = visibleChild<QLabel>(sheet, QStringLiteral("emptyTitle"));
        QVERIFY(emptyText);
        QCOMPARE(emptyText->text(), QStringLiteral("No active tables found"));
        QVERIFY(sheet->chips().isEmpty());
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("tableSheetClose")), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(jsonString(methods()->selectedTable(), "id"), QStringLiteral("t1"));
    }

    // A failed or refused load says so, with the back-end's reason; never "No active tables found".
    void tableSheetFailure_data()
    {
        // http is the transport code and status the one inside the body; a refusal is HTTP 200
        // with status 403. The reason follows a colon, and an empty reason drops the colon too.
        QTest::addColumn<int>("http");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused") << 200 << 403 << "Not allowed" << "Failed to load tables: Not allowed";
        QTest::newRow("refused without a reason") << 200 << 403 << "" << "Failed to load tables";
        QTest::newRow("server error") << 500 << 500 << "Not allowed" << "Failed to load tables: Not allowed";
        QTest::newRow("not found, no body") << 0 << 0 << "" << "Failed to load tables: The server refused (HTTP 404).";
    }

    void tableSheetFailure()
    {
        QFETCH(int, http);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, text);
        methods()->setSelectedTable(table("t1", "1", 1));
        // An http of 0 is only this table's mark for the answer without a body, which goes out as
        // a 404; the text then has to come from the HTTP code.
        if (http == 0)
            f.backend->on("POST", kTables, FakeResponse::json(404, nullptr));
        else
            f.backend->on("POST", kTables,
                          FakeResponse::json(http, Json{{"status", status},
                                                        {"message", toStd(message)},
                                                        {"response", nullptr}}));
        PosTableSheet *sheet = openTableSheet();
        QTRY_VERIFY(!sheet->isLoading());
        QLabel *failureText = visibleChild<QLabel>(sheet, QStringLiteral("tableSheetError"));
        QVERIFY(failureText);
        QCOMPARE(failureText->text(), text);
        QVERIFY(!visibleChild<QLabel>(sheet, QStringLiteral("emptyTitle")));
        QVERIFY(sheet->chips().isEmpty());
        // Retry asks again; the sheet stays open.
        const int asked = f.backend->countOf("POST", kTables);
        const int modals = s.host->modalCount();
        auto *retry = visibleChild<QPushButton>(sheet, QStringLiteral("tableSheetRetry"));
        QVERIFY(retry);
        clickWhenPlaced(retry);
        QTRY_COMPARE(f.backend->countOf("POST", kTables), asked + 1);
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(s.host->modalCount(), modals);
        // The same failing answer is still registered, so the error has to come back after the
        // retry.
        QVERIFY(visibleChild<QLabel>(sheet, QStringLiteral("tableSheetError")));
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("tableSheetClose")), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(jsonString(methods()->selectedTable(), "id"), QStringLiteral("t1"));
    }

    // ---- the order-type sheet ----

    // One row per method; the chosen one marked; a tap on a disabled method chooses it and
    // validates the cart with it.
    void orderTypeSheet()
    {
        // The three methods cover an enabled one, one without a name and one without is_enabled.
        // The fetch picks 1, the first enabled, which is why "Dine in" carries the star.
        f.backend->on("POST", kOrderMethods,
                      FakeResponse::envelope(200, Json::array({method(1, true, "Dine in"), method(2, false),
                                                               Json{{"id", 3}, {"order_method_name", "Parcel"},
                                                                    {"order_method_description", "Packed to go"}}})));
        QVERIFY(awaitTask(methods()->fetchOrderMethods()).ok());
        f.backend->on("POST", kValidate, FakeResponse::envelope(200, Json::object()));
        spawn(methods()->showOrderMethodSelection());
        PosOrderMethodsSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosOrderMethodsSheet *>()));
        QStringList titles;
        for (const auto *row : sheet->rows())
            titles << row->title() + (row->isChosen() ? QStringLiteral("*") : QString());
        QCOMPARE(titles, (QStringList{"Dine in*", "Unknown", "Parcel"}));
        // Row 1 is the disabled method 2. The default rule passes over disabled methods, but a tap
        // on one still counts.
        QTest::mouseClick(sheet->rows()[1], Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(f.cart->selectedOrderMethod()["id"], Json(2));
        QTRY_COMPARE(f.count(kValidate), 1);
        QCOMPARE(f.lastBody(kValidate)["order_method_id"], Json(2));
    }

    // While the methods load, and after a refusal, the sheet says so in the rows' place (never an
    // empty list); its Retry asks again and the rows follow.
    void orderTypeSheetLoadingThenRefused()
    {
        // The sheet opens before the fetch starts, so it has to follow the changes of the load and
        // not just read them once.
        spawn(methods()->showOrderMethodSelection());
        PosOrderMethodsSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosOrderMethodsSheet *>()));
        f.backend->on("POST", kOrderMethods, FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        f.backend->hold("POST", kOrderMethods);
        spawn(methods()->fetchOrderMethods());
        // Checked without waiting: the loading has to be set before the fetch first suspends.
        QVERIFY(methods()->isLoadingOrderMethods());
        QTRY_VERIFY(sheet->findChild<QWidget *>(QStringLiteral("orderMethodsSpinner"))->isVisible());
        QTRY_COMPARE(f.backend->heldCount("POST", kOrderMethods), 1);
        f.backend->releaseAll("POST", kOrderMethods);
        // The label is looked up once, outside any waiting check, so it has to exist before the
        // failure shows; only its visibility changes. Its text is the bare reason, without the
        // lead-in that the table sheet puts before it.
        auto *failure = sheet->findChild<QLabel *>(QStringLiteral("orderMethodsError"));
        QTRY_VERIFY(failure->isVisible());
        QCOMPARE(failure->text(), QStringLiteral("Not allowed"));
        QVERIFY(sheet->rows().isEmpty());
        f.backend->on("POST", kOrderMethods, FakeResponse::envelope(200, Json::array({method(1, true, "Dine in")})));
        clickWhenPlaced(sheet->findChild<QPushButton *>(QStringLiteral("orderMethodsRetry")));
        // The hold set earlier still applies after releaseAll(), so the retry's request is caught
        // as well and has to be let go separately.
        QTRY_COMPARE(f.backend->heldCount("POST", kOrderMethods), 1);
        f.backend->releaseAll("POST", kOrderMethods);
        QTRY_COMPARE(sheet->rows().size(), 1);
        QTRY_VERIFY(sheet->rows()[0]->isVisible());
        QCOMPARE(sheet->rows()[0]->title(), QStringLiteral("Dine in"));
    }

    // An empty list: the title alone.
    void orderTypeSheetEmpty()
    {
        // No list of methods is registered or fetched in this test, so the sheet has to cope with
        // having no rows at all.
        spawn(methods()->showOrderMethodSelection());
        PosOrderMethodsSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosOrderMethodsSheet *>()));
        QVERIFY(sheet->rows().isEmpty());
        QVERIFY(sheet->findChild<QLabel *>(QStringLiteral("orderMethodSheetTitle"))->isVisible());
    }
};

DORMEK_TEST_MAIN(TestPosOrderMethods)
} // namespace test_pos_order_methods

#include "test_pos_order_methods.moc"
