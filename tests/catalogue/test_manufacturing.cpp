/*
 * Tests the manufacturing tab's state and the forms for creating a BOM, showing its details,
 * checking feasibility and starting production, mainly against a shared fake backend. A test
 * scripts the answers for a path, then awaits a task, or holds the answer back to look at the
 * state in between. It then checks the exact request body and what the state or form makes of the
 * answer. Saves and production runs go through a write pass, and some tests wrap them in a
 * WriteOnce to see whether another press stays possible. Scripts and request counts live in the
 * backend, so it is reset before each test.
 */
#include "catalogue/manufacturing_forms.h"
#include "catalogue/manufacturing_state.h"
#include "core/api_exception.h"
#include "core/write_once.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/write_pass.h"
#include <QtTest>

namespace test_manufacturing {

namespace {
// Listing, details, saving and production all post to this one path. The body tells them apart by
// its first key: "list", "view_details", "create" or "produce". A script set here answers
// whichever of them comes next.
const QString kBoms = QStringLiteral("/bom-operations/");
const QString kMethods = QStringLiteral("/order-method/");
const QString kUnits = QStringLiteral("/units/");
const QString kSearch = QStringLiteral("/search-product-combinations/");
const QString kGodowns = QStringLiteral("/godowns/");
const QString kRacks = QStringLiteral("/racks/");
const QString kValidate = QStringLiteral("/validate-production-possibility/");

// Takes the parsed value outright, so a fixture has to be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Three BOMs that differ where the tab's rules differ. 7 is complete; 8 lacks a version and a
// method and has the number 1 as its active flag; 9 lacks an item name, spells its method in lower
// case and has the text "true" as its flag. Several tests rely on the total of 3 and on just one
// exact "Retail".
Json bomList()
{
    return J(R"([{"id":7,"version":2,"order_method_name":"Retail","finished_item":"Masala Tea","output_quantity":5,
                  "output_unit":"kg","components_count":3,"is_active":true},
                 {"id":8,"finished_item":"Ginger Tea","is_active":1},
                 {"id":9,"order_method_name":"retail","is_active":"true"}])");
}

QString rowName(const Json &row) { return QString::fromStdString(row.value("product_name", std::string())); }

// An answer as the road judges it under the BOM back-end's rules, with its parts.
ApiCall::Outcome<Parts> judged(const Json &answer, ApiCall::Judging judging = ApiCall::Judging::Read)
{
    return ApiCall::answerOf(answer, {}, CatalogueApi::kBomRules, 200, judging);
}
} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// "_data", once per row. A helper therefore has to stay outside the slots section, or it would run
// as a test. As Q_OBJECT stands in a .cpp file, the moc output is included at the end.
class TestManufacturing : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Scripts a single order method whose name matches BOM 7 of bomList() exactly, so choosing
    // "Retail" leaves one card.
    void answerMethods() { backend->on("POST", kMethods, FakeResponse::envelope(200, J(R"([{"id":1,"order_method_name":"Retail"}])"))); }

private Q_SLOTS:
    void initTestCase()
    {
        // One backend serves the whole class. If this check fails, Qt Test runs none of the tests,
        // so they can use the pointer without testing it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Qt Test calls this before each test and before each data row. Checks such as "exactly one
    // list request" hold only if nothing is left over from the row before.
    void init() { resetForNextTest(*backend); }

    // ---- the tab ----

    void bomListShapes_data()
    {
        QTest::addColumn<Json>("response");
        QTest::addColumn<int>("count");   // -1: malformed
        QTest::newRow("a list") << bomList() << 3;
        QTest::newRow("a map with boms") << Json::object({{"boms", bomList()}}) << 3;
        QTest::newRow("a map without boms") << J(R"({"other":1})") << 0;
        // A bare text or a map without "boms" counts as an empty list, not as an error. Only a
        // "boms" of the wrong type or a bad entry is malformed.
        QTest::newRow("a text") << Json("none") << 0;
        QTest::newRow("boms not a list") << J(R"({"boms":{"id":1}})") << -1;
        // One bad entry rejects the whole answer; the good entry beside it is not kept.
        QTest::newRow("an entry not a map") << J(R"([{"id":1},2])") << -1;
    }
    void bomListShapes()
    {
        QFETCH(Json, response);
        QFETCH(int, count);
        // The malformed rows have no size to compare, so they end here once the exception is seen.
        if (count < 0) {
            QVERIFY_THROWS_EXCEPTION(MalformedAnswer, ManufacturingState::bomsFrom(response));
            return;
        }
        QCOMPARE(ManufacturingState::bomsFrom(response).size(), count);
    }

    void loadsBothAndFilters()
    {
        // The list comes wrapped in a map here and bare in other tests, so both accepted shapes
        // also pass through a real load.
        backend->on("POST", kBoms, FakeResponse::envelope(200, Json::object({{"boms", bomList()}})));
        answerMethods();
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        // The body is compared byte for byte, so the order of the keys is part of what is checked,
        // not just their values.
        QCOMPARE(backend->requestsTo("POST", kBoms).first().body,
                 QByteArray(R"({"list":true,"store_id":"s-1","is_active":true,"product_combination_id":"c-1"})"));
        QVERIFY(state.isLoaded());
        QCOMPARE(state.orderMethods().size(), 1);
        // The figure is the number of BOMs loaded. It says 3 although two of them show as
        // "Inactive" below.
        QCOMPARE(state.countText(), QStringLiteral("3 active BOMs"));
        QCOMPARE(state.methodLabel(), QStringLiteral("All Methods"));
        QCOMPARE(state.shownBoms().size(), 3);

        // Exact names only: "retail" is not "Retail".
        state.setSelectedMethod(QStringLiteral("Retail"));
        QCOMPARE(state.shownBoms().size(), 1);
        // The id is the number 7 in the answer and comes back as text.
        QCOMPARE(ManufacturingState::bomId(state.shownBoms().first()), QStringLiteral("7"));
        // A name that is not among the loaded methods is still accepted as a filter. It matches
        // nothing, so the list is empty and gets its own text, while the count below stays at 3
        // because it ignores the filter.
        state.setSelectedMethod(QStringLiteral("Wholesale"));
        QVERIFY(state.shownBoms().isEmpty());
        QCOMPARE(state.emptyText(), QStringLiteral("No BOMs for selected method"));
        QCOMPARE(state.countText(), QStringLiteral("3 active BOMs"));

        const QList<Json> boms = state.boms();
        // The method is put in upper case for display only; filtering uses the name as sent. BOM 8
        // has neither version nor method, so its line falls back to V1 and drops the separator
        // too.
        QCOMPARE(ManufacturingState::versionLine(boms[0]), QStringLiteral("V2 • RETAIL"));
        QCOMPARE(ManufacturingState::versionLine(boms[1]), QStringLiteral("V1"));
        // Only a JSON true reads as active. The number 1 and the text "true" do not, so nothing is
        // converted on the way.
        QCOMPARE(ManufacturingState::statusText(boms[0]), QStringLiteral("Active"));
        QCOMPARE(ManufacturingState::statusText(boms[1]), QStringLiteral("Inactive"));   // 1
        QCOMPARE(ManufacturingState::statusText(boms[2]), QStringLiteral("Inactive"));   // "true"
        // A missing quantity shows as "0", while a missing item name shows as a dash.
        QCOMPARE(ManufacturingState::outputQuantity(boms[1]), QStringLiteral("0"));
        QCOMPARE(ManufacturingState::title(boms[2]), QStringLiteral("—"));
    }

    void oneBomCountsSingular()
    {
        // This entry has no active flag at all and is still counted.
        backend->on("POST", kBoms, FakeResponse::envelope(200, J(R"([{"id":1}])")));
        answerMethods();
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QCOMPARE(state.countText(), QStringLiteral("1 active BOM"));
    }

    void secondTriggerDuringLoadStartsNothing()
    {
        backend->on("POST", kBoms, FakeResponse::envelope(200, bomList()));
        answerMethods();
        // With the list answer held back, the load stays under way while the other triggers are
        // tried.
        backend->hold("POST", kBoms);
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        state.ensureLoaded();
        // Waits until the request has reached the backend, so the triggers below surely meet a
        // running load.
        QTRY_COMPARE(backend->heldCount("POST", kBoms), 1);
        state.ensureLoaded();
        // A true here normally starts a reload, as createDialogReloadsOnlyOnTrue shows; during a
        // load it starts nothing.
        state.createDialogClosed(true);
        // The list answer is still held, so this could not finish if it waited for the running
        // load. It ends with ok although nothing has been loaded yet.
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());   // returns at once
        QVERIFY(state.isLoading());
        backend->releaseAll("POST", kBoms);
        QTRY_VERIFY(state.isLoaded());
        // Counted after the load has ended, so a second request queued behind the first would show
        // up here. Both paths are counted, because one load asks for the BOMs and for the methods.
        QCOMPARE(backend->countOf("POST", kBoms), 1);
        QCOMPARE(backend->countOf("POST", kMethods), 1);
    }

    void failureWaitsForRetry_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("malformed");
        // Three ways to fail: an HTTP error, an answer of the wrong shape, and a refusal carried
        // in the envelope.
        QTest::newRow("server error") << FakeResponse::json(500, J(R"({"message":"down"})")) << false;
        QTest::newRow("boms not a list") << FakeResponse::envelope(200, J(R"({"boms":"x"})")) << true;
        QTest::newRow("refused") << FakeResponse::envelope(403, Json(), "Manufacturing is not enabled") << false;
    }
    void failureWaitsForRetry()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, malformed);
        backend->on("POST", kBoms, answer);
        answerMethods();
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        // The task ends with ok even when the load fails. The failure is kept in the state, so
        // callers have to look there and not at the task.
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QVERIFY(!state.isLoaded());
        QVERIFY(state.showsErrorPanel());
        if (malformed)
            QCOMPARE(state.error(), QStringLiteral("The answer could not be read."));
        // Nothing loads by itself after a failure: a load would be under way at once.
        state.ensureLoaded();
        // Checked without waiting: a load sets its flag within the call that starts it, as the
        // check after createDialogClosed(true) in another test shows.
        QVERIFY(!state.isLoading());
        QCOMPARE(backend->countOf("POST", kBoms), 1);
    }

    void failedReloadKeepsCards()
    {
        // The answers are given in order: the first load gets the list and the second gets the
        // error.
        backend->onSequence("POST", kBoms, {FakeResponse::envelope(200, bomList()),
                                            FakeResponse::json(500, J(R"({"message":"down"})"))});
        answerMethods();
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QCOMPARE(state.boms().size(), 3);
        // The error panel would take the place of cards that can still be used, so after a failed
        // reload it stays away while there are BOMs to show.
        QVERIFY(!state.showsErrorPanel());
    }

    // The methods only feed the filter: their failure never fails the list, and a failed reload of
    // them keeps the filter's methods (its choice stays reachable).
    void methodsFailureKeepsTheFilter()
    {
        backend->on("POST", kBoms, FakeResponse::envelope(200, bomList()));
        // One answer for each of the three loads below: refused, one method, then a server error.
        // The BOM list succeeds each time, so whatever changes comes from the methods.
        backend->onSequence("POST", kMethods,
                            {FakeResponse::envelope(403, Json(), "Not allowed"),
                             FakeResponse::envelope(200, J(R"([{"id":1,"order_method_name":"Retail"}])")),
                             FakeResponse::json(500, J(R"({"message":"down"})"))});
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QVERIFY(state.isLoaded());
        // The state counts as loaded without a failure, although one of its two requests was
        // refused.
        QVERIFY(!state.loadState()->hasFailed());
        QCOMPARE(state.boms().size(), 3);
        // Nothing was loaded before the refusal, so there are no earlier methods to keep.
        QVERIFY(state.orderMethods().isEmpty());

        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        QCOMPARE(state.orderMethods().size(), 1);
        state.setSelectedMethod(QStringLiteral("Retail"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        // Shows that the third load really asked for the methods. Without this, the size of 1
        // below could simply mean that no request was made.
        QCOMPARE(backend->countOf("POST", kMethods), 3);
        QVERIFY(!state.loadState()->hasFailed());
        QCOMPARE(state.orderMethods().size(), 1);
        // The chosen "Retail" still filters after the failed reload and leaves BOM 7 alone.
        QCOMPARE(state.shownBoms().size(), 1);
    }

    void createDialogReloadsOnlyOnTrue()
    {
        backend->on("POST", kBoms, FakeResponse::envelope(200, bomList()));
        answerMethods();
        ManufacturingState state(QStringLiteral("s-1"), QStringLiteral("c-1"));
        QVERIFY(awaitTask(state.fetchManufacturing()).ok());
        state.createDialogClosed(false);
        // A closed dialog without a saved BOM changes nothing on the server, so no load may start.
        QVERIFY(!state.isLoading());
        state.createDialogClosed(true);
        // The flag is already set when the call returns, before the event loop runs.
        // ensureLoaded's test after a failure depends on that.
        QVERIFY(state.isLoading());
        QTRY_COMPARE(backend->countOf("POST", kBoms), 2);
        QTRY_VERIFY(!state.isLoading());
        // A reload fetches the methods again as well, not just the BOMs: one request from the
        // first load and one from this.
        QCOMPARE(backend->countOf("POST", kMethods), 2);
    }

    // ---- creating a BOM ----

    void createChecksInOrder_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<bool>("unit");
        QTest::addColumn<QStringList>("rows");   // "material|quantity|scrap", material "-" for none
        QTest::addColumn<QString>("message");
        // Most faulty rows hold more than one fault, so the message also proves the order of the
        // checks. Here the unit, the material and the quantity "x" are wrong too, yet the output
        // quantity is reported.
        QTest::newRow("output blank") << "" << false << QStringList{"-|x|0"} << "Enter a valid output quantity.";
        QTest::newRow("output zero") << "0" << true << QStringList{"m|1|0"} << "Enter a valid output quantity.";
        QTest::newRow("no unit") << "2" << false << QStringList{"-|1|0"} << "Select an output unit.";
        // The material and the quantity are both wrong, and the material is named first.
        // Components are numbered from 1 in the messages, while the form's row indexes start at 0.
        QTest::newRow("first row without material") << "2" << true << QStringList{"-|0|0", "-|1|0"}
                                                     << "Select a raw material for Component #1.";
        // A negative quantity is refused like zero. The first row passes in full before the second
        // is looked at.
        QTest::newRow("second row quantity") << "2" << true << QStringList{"m|1|0", "m|-1|0"}
                                             << "Enter a valid quantity for Component #2.";
        QTest::newRow("scrap letters") << "2" << true << QStringList{"m|1|abc"}
                                       << "Enter a valid scrap percentage for Component #1.";
        QTest::newRow("scrap above 100") << "2" << true << QStringList{"m|1|150"}
                                         << "Enter a valid scrap percentage for Component #1.";
        QTest::newRow("scrap blank is none") << "2" << true << QStringList{"m|1| "} << "";
        // Blanks around the output quantity are ignored, and a scrap of exactly 100 still passes,
        // while 150 above does not. Both rows hold the same product, so using a material twice is
        // allowed.
        QTest::newRow("all good") << " 1.5 " << true << QStringList{"m|0.5|2.5", "m|3|100"} << "";
    }
    void createChecksInOrder()
    {
        QFETCH(QString, output);
        QFETCH(bool, unit);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        CreateBomForm form(QStringLiteral("s-1"), QStringLiteral("c-1"));
        form.setOutputQuantity(output);
        if (unit)
            form.setOutputUnitId(QStringLiteral("u1"));
        // A new form already has one row, so addRow() is only needed from the second on.
        for (int i = 0; i < rows.size(); ++i) {
            if (i > 0)
                form.addRow();
            // Empty and blank parts are kept by split, so "m|1| " still gives three parts, the
            // last being a single space.
            const QStringList parts = rows[i].split(u'|');
            if (parts[0] != QLatin1String("-"))
                form.chooseResult(i, J(R"({"id":5,"product_name":"Sugar"})"));
            form.setRowQuantity(i, parts[1]);
            form.setRowScrap(i, parts[2]);
        }
        QCOMPARE(form.problem(), message);
    }

    void createSendsBody_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QByteArray>("body");
        // With no method and no component unit chosen, their keys are left out instead of being
        // sent empty. The product id 5 goes out as text, and the blank scrap becomes 0.0.
        QTest::newRow("universal recipe, auto unit")
            << false
            << QByteArray(R"({"create":true,"store_id":"s-1","store_access":true,"finished_combination_id":"c-1",)"
                          R"("output_quantity":2.5,"output_unit_id":"u1","components":[{"raw_combination_id":"5",)"
                          R"("quantity":1.5,"scrap_percentage":0.0,"is_optional":true}]})");
        QTest::newRow("a method and a unit")
            << true
            << QByteArray(R"({"create":true,"store_id":"s-1","store_access":true,"finished_combination_id":"c-1",)"
                          R"("output_quantity":2.5,"output_unit_id":"u1","components":[{"raw_combination_id":"5",)"
                          R"("quantity":1.5,"scrap_percentage":0.0,"is_optional":true,"unit_id":"u2"}],)"
                          R"("order_method_id":"m1"})");
    }
    void createSendsBody()
    {
        QFETCH(bool, chosen);
        QFETCH(QByteArray, body);
        backend->on("POST", kBoms, FakeResponse::json(201, J(R"({"status":201,"response":{"message":"Saved V3"}})")));
        CreateBomForm form(QStringLiteral("s-1"), QStringLiteral("c-1"));
        form.setOutputQuantity(QStringLiteral("2.5"));
        form.setOutputUnitId(QStringLiteral("u1"));
        form.chooseResult(0, J(R"({"id":5,"product_name":"Sugar"})"));
        form.setRowQuantity(0, QStringLiteral("1.5"));
        // A null text stands for a scrap field left empty. It is accepted and sent as a number, so
        // the server still gets the key.
        form.setRowScrap(0, QString());
        form.setRowOptional(0, true);
        if (chosen) {
            form.setOrderMethodId(QStringLiteral("m1"));
            form.setRowUnitId(0, QStringLiteral("u2"));
        }
        // saveBom takes a write pass. testPass() supplies one here without a WriteOnce, as only
        // the body and the reading of the answer matter.
        const auto saved = awaitTask(CatalogueApi::saveBom(testPass(), QStringLiteral("s-1"), form.draft()));
        QCOMPARE(backend->requestsTo("POST", kBoms).first().body, body);
        QVERIFY(saved.value->created);
        QCOMPARE(saved.value->message, QStringLiteral("Saved V3"));
    }

    void createAnswerTexts_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("created");
        QTest::addColumn<QString>("message");
        // An answer that says created but brings no words gets the standard sentence.
        QTest::newRow("created without words") << J(R"({"status":201})") << true << "BOM created successfully.";
        QTest::newRow("created with 200") << J(R"({"status":200,"response":{"message":"ok"}})") << true << "ok";
        // The message inside "response" wins over the one at the top.
        QTest::newRow("refused with words") << J(R"({"status":400,"message":"top","response":{"message":"Duplicate"}})")
                                            << false << "Duplicate";
        // An empty map is told apart from a map without a status, which gets the "status null"
        // text further down.
        QTest::newRow("no body") << Json::object() << false << "No response from server. Please try again.";
        // A refusal without words names its status (and through the save's road, in
        // test_manufacturing_dialogs' refusalStaysInTheDialog).
        QTest::newRow("refused without words") << J(R"({"status":409,"message":"top"})") << false
                                               << "Failed to create BOM (status 409).";
        // The message at the top is not used for an answer judged by its body, so even with "top"
        // present the text names the status.
        QTest::newRow("no status") << J(R"({"message":"top"})") << false << "Failed to create BOM (status null).";
    }
    void createAnswerTexts()
    {
        QFETCH(Json, answer);
        QFETCH(bool, created);
        QFETCH(QString, message);
        // Runs the two steps of reading a save by hand: the answer is judged under the save's
        // rules, then turned into the dialog's result. A refusal in the body passes the first step
        // without an exception and ends as created == false.
        const auto written = ApiCall::answerOf(answer, {}, CatalogueApi::kBomSaveRules);
        const auto outcome = CatalogueApi::bomSavedOf(written, *written.record);
        QCOMPARE(outcome.created, created);
        QCOMPARE(outcome.message, message);
    }

    // A save refused with an HTTP error status reads the back-end's own words after the save's, or the
    // refusal without words; never the machinery around it. The save may be pressed again.
    void createFailureTexts_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("shown");
        // Here the HTTP status itself is the refusal, and the message at the top is shown. That
        // differs from createAnswerTexts, where a refusal is read from the body alone and such a
        // message is ignored.
        QTest::newRow("the back-end's words") << FakeResponse::json(409, J(R"({"status":409,"message":"Duplicate BOM"})"))
                                              << "Failed to save BOM: Duplicate BOM";
        QTest::newRow("no words") << FakeResponse::text(500, QByteArray())
                                  << "Failed to save BOM: The server refused (HTTP 500).";
    }
    void createFailureTexts()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, shown);
        backend->on("POST", kBoms, answer);
        CreateBomForm form(QStringLiteral("s-1"), QStringLiteral("c-1"));
        form.setOutputQuantity(QStringLiteral("2.5"));
        form.setOutputUnitId(QStringLiteral("u1"));
        form.chooseResult(0, J(R"({"id":5,"product_name":"Sugar"})"));
        form.setRowQuantity(0, QStringLiteral("1.5"));
        WriteOnce write(QStringLiteral("BOM"));
        // The draft is copied into the closure, so what is sent is fixed at this point and does
        // not follow later changes to the form.
        const auto send = [draft = form.draft()](const WritePass &pass) {
            return CatalogueApi::saveBom(pass, QStringLiteral("s-1"), draft);
        };
        const auto saved = awaitTask(write.run<CatalogueApi::BomSaved>(send));
        // finished is tested first, because the value is only worth reading once the task has
        // ended.
        QVERIFY(saved.finished && saved.value->retryable());
        QCOMPARE(saved.value->text, shown);
        QVERIFY(write.isOpen());
    }

    void unitLabels_data()
    {
        QTest::addColumn<Json>("unit");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("component");
        QTest::newRow("code and description") << J(R"({"id":1,"code":"KG","description":"Kilogram"})")
                                              << "KG — Kilogram" << "KG";
        // The two labels treat a missing code differently: the output label keeps its separator
        // with nothing before it, while the component label becomes a dash.
        QTest::newRow("no code") << J(R"({"id":2,"description":"Dozen"})") << " — Dozen" << "—";
        QTest::newRow("null code") << J(R"({"id":3,"code":null,"description":null})") << " — " << "—";
        // A numeric code is shown as text. The missing description leaves the separator and a
        // blank at the end.
        QTest::newRow("number code") << J(R"({"id":4,"code":12})") << "12 — " << "12";
    }
    void unitLabels()
    {
        QFETCH(Json, unit);
        QFETCH(QString, output);
        QFETCH(QString, component);
        QCOMPARE(CreateBomForm::outputUnitLabel(unit), output);
        QCOMPARE(CreateBomForm::componentUnitLabel(unit), component);
    }

    void deletingFirstRowKeepsSecond()
    {
        CreateBomForm form(QStringLiteral("s-1"), QStringLiteral("c-1"));
        form.addRow();
        // Only the second row is filled in. If the wrong row were removed, or fields were mixed up
        // by index, the blank values of the first would show below.
        form.chooseResult(1, J(R"({"id":6,"product_name":"Milk"})"));
        form.setRowQuantity(1, QStringLiteral("4"));
        form.setRowScrap(1, QStringLiteral("1.5"));
        form.setRowUnitId(1, QStringLiteral("u3"));
        form.setRowOptional(1, true);
        form.removeRow(0);
        QCOMPARE(form.rows().size(), 1);
        const BomComponentRow &row = form.rows().first();
        QCOMPARE(row.rawCombinationId.value_or(QString()), QStringLiteral("6"));
        QCOMPARE(row.rawCombinationName.value_or(QString()), QStringLiteral("Milk"));
        QCOMPARE(row.quantity, QStringLiteral("4"));
        QCOMPARE(row.scrap, QStringLiteral("1.5"));
        QCOMPARE(row.unitId.value_or(QString()), QStringLiteral("u3"));
        QVERIFY(row.isOptional);
        // It is now Component #1.
        form.setOutputUnitId(QStringLiteral("u1"));
        form.setRowQuantity(0, QStringLiteral("0"));
        // The output quantity is never set in this test, so a new form's own value has to pass its
        // check; otherwise that message would come first.
        QCOMPARE(form.problem(), QStringLiteral("Enter a valid quantity for Component #1."));
    }

    void staleSearchAnswerIsDropped()
    {
        // The answer repeats the query as the product name, so a result shows which search it
        // belongs to.
        backend->onHandler("POST", kSearch, [](const RecordedRequest &r) {
            const std::string query = r.json().value("query", std::string());
            return FakeResponse::envelope(200, Json::array({Json::object({{"id", 1}, {"product_name", query}})}));
        });
        // Both searches have to be under way together, so that their answers can be let go in the
        // opposite order.
        backend->hold("POST", kSearch);
        CreateBomForm form(QStringLiteral("s-1"), QStringLiteral("c-1"));
        auto older = startTask(form.search(0, QStringLiteral("su")));
        auto newer = startTask(form.search(0, QStringLiteral("sug ")));
        QTRY_COMPARE(backend->heldCount("POST", kSearch), 2);
        // The text is trimmed before it is sent: "sug " goes out as "sug".
        QCOMPARE(backend->requestsTo("POST", kSearch).last().json().value("query", std::string()), "sug");
        // The newer search is answered first and the older one last. If the last answer to arrive
        // won, the row would end up with "su".
        QVERIFY(backend->release("POST", kSearch, FakeBackend::Which::Newest));
        QTRY_VERIFY(newer->finished);
        QVERIFY(backend->release("POST", kSearch, FakeBackend::Which::Oldest));
        // A dropped answer still ends its task; only its results are ignored.
        QTRY_VERIFY(older->finished);
        QCOMPARE(form.rows().first().results.size(), 1);
        QCOMPARE(rowName(form.rows().first().results.first()), QStringLiteral("sug"));
        // The late answer must not leave the row's search marked as loading either.
        QVERIFY(!form.rows().first().search->isLoading());

        // A blank text clears the row and asks nothing.
        QVERIFY(awaitTask(form.search(0, QStringLiteral("  "))).ok());
        QVERIFY(form.rows().first().results.isEmpty());
        // Still the two requests from above, so the blank search was settled without the backend.
        QCOMPARE(backend->countOf("POST", kSearch), 2);
    }

    // ---- a BOM's details ----

    void detailsTexts_data()
    {
        QTest::addColumn<Json>("component");
        QTest::addColumn<QString>("scrap");
        QTest::newRow("number") << J(R"({"scrap_percentage":2.5})") << "Scrap: 2.50%";
        // A numeric text counts as a number, and both are shown with two decimals.
        QTest::newRow("text") << J(R"({"scrap_percentage":"2.5"})") << "Scrap: 2.50%";
        // Zero, unreadable and missing scrap all give an empty line, so the dialog has nothing to
        // show for them.
        QTest::newRow("zero") << J(R"({"scrap_percentage":0})") << "";
        QTest::newRow("letters") << J(R"({"scrap_percentage":"abc"})") << "";
        QTest::newRow("absent") << J(R"({})") << "";
    }
    void detailsTexts()
    {
        QFETCH(Json, component);
        QFETCH(QString, scrap);
        QCOMPARE(BomDetailsForm::scrapLine(component), scrap);
    }

    void detailsLoad()
    {
        // The first answer holds the BOM under "bom"; the second is a readable map without that
        // key, for the form created further down.
        backend->onSequence("POST", kBoms,
                            {FakeResponse::envelope(200, J(R"({"bom":{"finished_item":"Tea","is_active":1,"components":[]}})")),
                             FakeResponse::envelope(200, J(R"({"other":1})"))});
        BomDetailsForm form(QStringLiteral("7"));
        QVERIFY(awaitTask(form.load()).ok());
        QCOMPARE(backend->requestsTo("POST", kBoms).first().body, QByteArray(R"({"view_details":true,"bom_id":"7"})"));
        QVERIFY(form.bom().has_value());
        QCOMPARE(BomDetailsForm::componentsLabel(*form.bom()), QStringLiteral("RAW MATERIALS (0)"));
        QVERIFY(BomDetailsForm::components(*form.bom()).isEmpty());
        QCOMPARE(BomDetailsForm::versionChip(*form.bom()), QStringLiteral("Version 1"));
        // The flag is the number 1, which is not a JSON true, so the details follow the same rule
        // as the tab's cards.
        QCOMPARE(BomDetailsForm::statusText(*form.bom()), QStringLiteral("Inactive"));
        // The quantity is missing and shows as a dash. The missing unit leaves the blank that
        // would stand before it.
        QCOMPARE(BomDetailsForm::outputChip(*form.bom()), QStringLiteral("Output: — "));

        // A fresh form takes the second scripted answer. Its task ends with ok too, and only
        // error() tells that no BOM was found.
        BomDetailsForm missing(QStringLiteral("7"));
        QVERIFY(awaitTask(missing.load()).ok());
        QCOMPARE(missing.error(), QStringLiteral("Unexpected response format."));
    }

    // ---- feasibility ----

    void feasibilitySeeding_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("seeded");
        // A BOM without an output quantity hands over "0", and the form keeps it. Only an empty
        // text is replaced by "1", so a form can open with a quantity that generate() refuses.
        QTest::newRow("absent") << ManufacturingState::outputQuantity(Json::object()) << "0";
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("a figure") << "2.5" << "2.5";
    }
    void feasibilitySeeding()
    {
        QFETCH(QString, given);
        QFETCH(QString, seeded);
        FeasibilityForm form(QStringLiteral("s-1"), QStringLiteral("7"), given);
        QCOMPARE(form.quantity(), seeded);
    }

    void feasibilityRequest()
    {
        // The flag "feasible" is a text on purpose, while "is_sufficient" is a real JSON true. The
        // first therefore reads as not feasible and the second as sufficient.
        backend->on("POST", kValidate,
                    FakeResponse::envelope(200, J(R"({"feasible":"true","production_limit":{"max_producible_quantity":4},
                                                      "components":[{"raw_item":"Sugar","is_sufficient":true,"required_quantity":2}]})")));
        FeasibilityForm form(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("0"));
        QVERIFY(awaitTask(form.generate()).ok());
        QCOMPARE(form.error(), QStringLiteral("Enter a valid quantity greater than 0."));
        // The zero was refused inside the form, so no request went out.
        QCOMPARE(backend->countOf("POST", kValidate), 0);

        // The blanks are trimmed and the figure is sent as the number 2.5, not as text. No godown
        // is chosen yet, so the body has no key for one.
        form.setQuantity(QStringLiteral(" 2.5 "));
        QVERIFY(awaitTask(form.generate()).ok());
        QCOMPARE(backend->requestsTo("POST", kValidate).last().body,
                 QByteArray(R"({"bom_id":"7","store_id":"s-1","quantity_to_produce":2.5})"));
        // A successful run clears the error left by the refused zero.
        QVERIFY(form.error().isEmpty());
        QVERIFY(form.report().has_value());
        QCOMPARE(FeasibilityForm::feasibilityText(*form.report()), QStringLiteral("Not Feasible"));
        QCOMPARE(FeasibilityForm::maxPossible(*form.report()), QStringLiteral("4"));
        const QList<Json> components = FeasibilityForm::components(*form.report());
        QCOMPARE(FeasibilityForm::sufficiencyText(components.first()), QStringLiteral("Sufficient"));
        // The component has no unit, so the text ends with the blank that separates the two.
        QCOMPARE(FeasibilityForm::quantityWithUnit(components.first(), "required_quantity"), QStringLiteral("2 "));

        form.setGodownId(QStringLiteral("g1"));
        QVERIFY(awaitTask(form.generate()).ok());
        QCOMPARE(backend->requestsTo("POST", kValidate).last().json().value("godown_id", std::string()), "g1");
    }

    // A report that cannot be read says so in the dialog's own words; a refusal in the owner's.
    void feasibilityFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        const QString unread = QStringLiteral("Unexpected response format.");
        // A list, a plain text and an empty body all arrive with HTTP 200. They are failures of
        // reading, not refusals, and share one message.
        QTest::newRow("a list") << FakeResponse::envelope(200, J("[]")) << unread;
        QTest::newRow("plain text") << FakeResponse::text(200, "OK") << unread;
        QTest::newRow("empty") << FakeResponse::text(200, QByteArray()) << unread;
        QTest::newRow("refused") << FakeResponse::envelope(400, Json(), "Not allowed")
                                 << "Failed to validate production: Not allowed";
    }
    void feasibilityFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        backend->on("POST", kValidate, answer);
        FeasibilityForm form(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("1"));
        QVERIFY(awaitTask(form.generate()).ok());
        QVERIFY(!form.report().has_value());
        QCOMPARE(form.error(), error);
    }

    void feasibilityLateAnswerAfterClose()
    {
        backend->on("POST", kValidate, FakeResponse::envelope(200, J(R"({"feasible":true})")));
        backend->hold("POST", kValidate);
        // Held by a unique_ptr so that the form can be destroyed while its request is still under
        // way.
        auto form = std::make_unique<FeasibilityForm>(QStringLiteral("s-1"), QStringLiteral("7"), QStringLiteral("1"));
        auto run = startTask(form->generate());
        // Without this wait the form might be gone before the request was sent, and the late
        // answer would never be tested.
        QTRY_COMPARE(backend->heldCount("POST", kValidate), 1);
        form.reset();
        backend->releaseAll("POST", kValidate);
        // The task has to reach its end after the form is gone, which means it may not touch the
        // form's members once the answer arrives.
        QTRY_VERIFY(run->finished);
        QVERIFY(run->ok());
    }

    // ---- production ----

    void produceMultiplier_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("godown");
        QTest::addColumn<QString>("message");
        const QString wrong = QStringLiteral("Enter a valid quantity multiplier (≥ 1).");
        QTest::newRow("zero") << "0" << true << wrong;
        QTest::newRow("negative") << "-1" << true << wrong;
        // The multiplier has to be a whole number; 1.5 is refused, not rounded.
        QTest::newRow("fraction") << "1.5" << true << wrong;
        QTest::newRow("letters") << "abc" << true << wrong;
        QTest::newRow("blank") << "" << true << wrong;
        // Both inputs are wrong here, and the multiplier is reported first.
        QTest::newRow("wins over a missing godown") << "0" << false << wrong;
        QTest::newRow("no godown") << "2" << false << "Please select a godown.";
        QTest::newRow("blanks around") << " 3 " << true << "";
    }
    void produceMultiplier()
    {
        QFETCH(QString, typed);
        QFETCH(bool, godown);
        QFETCH(QString, message);
        // Choosing a godown makes the form ask for its racks, so this path needs an answer even
        // though the racks do not matter here.
        backend->on("POST", kRacks, FakeResponse::envelope(200, Json::array()));
        ProduceForm form(QStringLiteral("7"), QStringLiteral("s-1"));
        form.setQuantity(typed);
        if (godown)
            form.selectGodown(QStringLiteral("g1"));
        QCOMPARE(form.problem(), message);
        // Only the " 3 " row has no message, hence the fixed 3. In the other rows the multiplier
        // may be absent and must not be dereferenced.
        if (message.isEmpty())
            QCOMPARE(*form.multiplier(), 3);
    }

    void produceSendsAndReports()
    {
        backend->on("POST", kRacks, FakeResponse::envelope(200, J(R"([{"id":"r1","name":"A1"}])")));
        // "components_consumed" is an empty text, to show that such a field gets no row in the
        // report.
        backend->on("POST", kBoms,
                    FakeResponse::envelope(201, J(R"({"message":"Done","voucher_number":"PRD-1","output_item":"Tea",
                                                      "output_quantity":10,"components_consumed":"",
                                                      "total_cost":1250.5})")));
        ProduceForm form(QStringLiteral("7"), QStringLiteral("s-1"));
        // The request carries the current date, so a fixed clock is needed for a body that can be
        // compared. 4 March 2026 becomes "2026-03-04", with zeros in front of month and day.
        form.setClock([] { return QDate(2026, 3, 4); });
        form.setQuantity(QStringLiteral("2"));
        form.selectGodown(QStringLiteral("g1"));
        // The racks load on their own after the godown is chosen, so the test waits for them
        // before it picks one.
        QTRY_COMPARE(form.racks().size(), 1);
        form.selectRack(QStringLiteral("r1"));
        const auto outcome = awaitTask(CatalogueApi::produce(testPass(), QStringLiteral("s-1"), form.run()));
        QCOMPARE(backend->requestsTo("POST", kBoms).first().body,
                 QByteArray(R"({"produce":true,"bom_id":"7","store_id":"s-1","godown_id":"g1",)"
                            R"("quantity_multiplier":2,"date":"2026-03-04","rack_id":"r1"})"));
        const auto &result = *outcome.value;
        QVERIFY(result.success);
        QCOMPARE(result.message, QStringLiteral("Done"));
        // Four rows in a fixed order. The numbers become text without added decimals, so 1250.5
        // shows as ₹1250.5.
        const QList<QPair<QString, QString>> rows{{"Voucher", "PRD-1"}, {"Output Item", "Tea"},
                                                 {"Output Qty", "10"}, {"Total Cost", "₹1250.5"}};
        QCOMPARE(result.rows, rows);
    }

    void produceAnswers_data()
    {
        QTest::addColumn<Json>("answer");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with words") << J(R"({"status":400,"response":{"message":"Short of sugar"}})") << true
                                            << false << "Short of sugar";
        QTest::newRow("refused without words") << J(R"({"status":400})") << true << false << "Production failed.";
        QTest::newRow("done without words") << J(R"({"status":200,"response":{}})") << true << true
                                            << "Production completed successfully.";
        // The status has to be a number. The text "200" is not converted, so the answer counts as
        // unreadable and not as success.
        QTest::newRow("status a text") << J(R"({"status":"200","response":{}})") << false << false << "";
        QTest::newRow("response a list") << J(R"({"status":200,"response":[]})") << false << false << "";
    }
    void produceAnswers()
    {
        QFETCH(Json, answer);
        QFETCH(bool, readable);
        QFETCH(bool, success);
        QFETCH(QString, message);
        // As a write reads it: an answer the write cannot judge, or the dialog cannot read, is none.
        std::optional<CatalogueApi::ProductionOutcome> outcome;
        // Either step may throw MalformedAnswer, and both cases leave the outcome empty. Other
        // exceptions are not caught, so they fail the test instead of passing as unreadable.
        try {
            const ApiCall::Outcome<Parts> written = judged(answer, ApiCall::Judging::Write);
            outcome = CatalogueApi::productionOf(written, *written.record);
        } catch (const MalformedAnswer &) {
        }
        QCOMPARE(outcome.has_value(), readable);
        if (!readable)
            return;
        QCOMPARE(outcome->success, success);
        QCOMPARE(outcome->message, message);
        // A refused run may not report figures as if something had been produced.
        if (!success)
            QVERIFY(outcome->rows.isEmpty());
    }

    // A refused request leaves the write open for another press; an answer that cannot be read may
    // stand for a recorded run, so the write takes no further press. Neither shows class names.
    void produceKeepsOpen_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("malformed");
        // With an HTTP 500 the run is known to have failed. With HTTP 200 and the text "ok" as
        // status, nobody can tell whether it was recorded.
        QTest::newRow("a raised failure") << FakeResponse::json(500, J(R"({"message":"down"})")) << false;
        QTest::newRow("a malformed answer") << FakeResponse::json(200, J(R"({"status":"ok"})")) << true;
    }
    void produceKeepsOpen()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, malformed);
        backend->on("POST", kRacks, FakeResponse::envelope(200, Json::array()));
        backend->on("POST", kBoms, answer);
        ProduceForm form(QStringLiteral("7"), QStringLiteral("s-1"));
        form.setQuantity(QStringLiteral("4"));
        form.selectGodown(QStringLiteral("g1"));
        WriteOnce write(QStringLiteral("production run"));
        // The run is copied out of the form here, so the closure does not depend on the form when
        // the write calls it.
        const auto send = [run = form.run()](const WritePass &pass) {
            return CatalogueApi::produce(pass, QStringLiteral("s-1"), run);
        };
        const auto outcome = awaitTask(write.run<ProduceForm::Outcome>(send));
        const auto &result = *outcome.value;
        QVERIFY(!result.saved());
        QVERIFY(!result.text.isEmpty());
        QVERIFY2(!result.text.contains(QStringLiteral("Exception")), qPrintable(result.text));
        if (malformed) {
            // Cast to int so that Qt Test can print both values when they differ.
            QCOMPARE(int(result.end), int(WriteEnd::MaybeSaved));
            QCOMPARE(result.text, maybeSavedText(QStringLiteral("production run"), FailureKind::Malformed));
        }
        // The column doubles as the expected lock: locked after the unreadable answer, open after
        // the server error. Locking keeps a second press from recording the same run twice.
        QCOMPARE(write.isLocked(), malformed);
        QVERIFY(!write.isBusy());
    }

    void godownChangeReloadsRacksAndDropsStale()
    {
        // The rack id is built from the godown asked for, so "g1" gives "r-g1" and a list shows
        // whose racks it holds.
        backend->onHandler("POST", kRacks, [](const RecordedRequest &r) {
            const std::string godown = r.json()["query"].value("godown", std::string());
            return FakeResponse::envelope(200, Json::array({Json::object({{"id", "r-" + godown}})}));
        });
        backend->hold("POST", kRacks);
        ProduceForm form(QStringLiteral("7"), QStringLiteral("s-1"));
        QCOMPARE(form.rackHint(), QStringLiteral("Select a godown first"));
        form.selectGodown(QStringLiteral("g1"));
        // Waits for the first request to arrive before the second is started, so that oldest and
        // newest mean g1 and g2 below.
        QTRY_COMPARE(backend->heldCount("POST", kRacks), 1);
        form.selectGodown(QStringLiteral("g2"));
        QTRY_COMPARE(backend->heldCount("POST", kRacks), 2);
        QVERIFY(backend->release("POST", kRacks, FakeBackend::Which::Newest));
        QTRY_COMPARE(form.racks().size(), 1);
        // A rack is picked before the old answer is let go, to show that a late answer disturbs
        // neither the list nor the choice.
        form.selectRack(QStringLiteral("r-g2"));
        QVERIFY(backend->release("POST", kRacks, FakeBackend::Which::Oldest));
        // A dropped answer changes nothing that could be waited for, so the event loop is run for
        // a fixed time to let it arrive.
        spinEventLoop(100);
        QCOMPARE(QString::fromStdString(form.racks().first().value("id", std::string())), QStringLiteral("r-g2"));
        QCOMPARE(form.rackId().value_or(QString()), QStringLiteral("r-g2"));

        // Another godown: no rack until its racks load.
        form.selectGodown(QStringLiteral("g1"));
        // Checked right after the call: the old rack and list are cleared at once, so a rack of g2
        // cannot be sent along with g1.
        QVERIFY(!form.rackId());
        QVERIFY(form.racks().isEmpty());
        // The count is 1 and not 3, because the two earlier requests were released. The hold
        // itself still applies to new ones.
        QTRY_COMPARE(backend->heldCount("POST", kRacks), 1);
        backend->releaseAll("POST", kRacks);
        QTRY_VERIFY(!form.isLoadingRacks());
        // The hint depends on the state of the form: without a godown it asks for one, and once
        // the racks are in it offers the optional choice.
        QCOMPARE(form.rackHint(), QStringLiteral("Select Rack (Optional)"));
    }
};

DORMEK_TEST_MAIN(TestManufacturing)
} // namespace test_manufacturing

#include "test_manufacturing.moc"
