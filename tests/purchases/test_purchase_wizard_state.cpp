/*
 * Tests PurchaseWizardState without any screen: start-up lists, line items, step checks, the two
 * searches and the sending of the entry. Each test gets a new state with short search delays and a
 * predictable id source, and talks to a shared fake backend that is reset in init(). Helpers bring
 * the state to a known point, mostly one line worth 236.00, and the tests then read its getters,
 * its message and finished signals, and the requests the backend recorded. Request bodies are
 * compared as bytes, so key order and number format count as well as values. Answers must be
 * registered before the call that asks for them.
 */
#include "core/write_once.h"
#include "core/api_service.h"
#include "core/format.h"
#include "purchases/purchase_wizard_state.h"
#include "purchases/purchases_api.h"
#include "core/loadable.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QSignalSpy>
#include <QtTest>

namespace test_purchase_wizard_state {

namespace {
using State = PurchaseWizardState;

Json J(const char *text) { return Json::parse(text); }

// Copies the elements of a JSON array into the list type the state works with. "[]" gives an empty
// list, which is how the case without units reaches pickDefaultUnit().
QList<Json> listOf(const char *text)
{
    QList<Json> list;
    // The parsed temporary is bound directly by the range-for and lives until the loop ends, so
    // the references stay valid.
    for (const Json &record : J(text))
        list.append(record);
    return list;
}

const QString kUnits = QStringLiteral("/units/");
const QString kGodowns = QStringLiteral("/godowns/");
const QString kRacks = QStringLiteral("/racks/");
const QString kAccounts = QStringLiteral("/store-bank-details/");
const QString kEntry = QStringLiteral("/create-purchase-entry/");
const QString kSearchStore = QStringLiteral("/search-store/");
const QString kTemplates = QStringLiteral("/product-combinations-templates/");

// A template of cost 100 and GST 18 %, as the template search lists it.
const char *kRice = R"({"id": 11, "product_combination_template_name": "Rice 5kg", "barcode": "890100",
                       "mrp": 150, "cost_price": 100, "selling_price": 140, "gst_rate": 18})";
} // namespace

class TestPurchaseWizardState : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Made in init() and destroyed in cleanup(), so no lines, supplier or chosen status carry over
    // from one test to the next.
    std::unique_ptr<State> state;

    // The data is picked to tell right from lucky: KG stands before PCS, so a default unit of 2
    // cannot come from simply taking the first, and rack 12 gives its godown as text while the
    // others give a number. Because bank accounts exist after this, the payment step also asks for
    // a payment method.
    void serveStartup()
    {
        backend->on("POST", kUnits, FakeResponse::envelope(200, J(R"([{"id": 1, "code": "KG", "name": "Kilogram"},
                                                                       {"id": 2, "code": "PCS", "name": "Pieces"}])")));
        backend->on("POST", kGodowns, FakeResponse::envelope(200, J(R"([{"id": 1, "name": "Main"},
                                                                         {"id": 2, "name": "Cold"}])")));
        backend->on("POST", kRacks, FakeResponse::envelope(200, J(R"([{"id": 11, "name": "A1", "godown": 1},
                                                                       {"id": 12, "name": "A2", "godown": "1"},
                                                                       {"id": 21, "name": "C1", "godown": 2}])")));
        backend->on("POST", kAccounts, FakeResponse::envelope(200, J(R"([{"id": 5, "bank_name": "SBI",
                                                                           "account_number_or_upi_id": "1234"},
                                                                          {"id": 6, "bank_name": "Cash",
                                                                           "account_number_or_upi_id": "CASH-IN-HAND"}])")));
    }

    // A state through its start-up, a supplier chosen and an invoice number typed.
    void readyThroughSupplier()
    {
        // Loading comes first and must succeed, as later checks depend on the lists: the accounts
        // decide whether a payment method is demanded.
        serveStartup();
        QVERIFY(awaitTask(state->loadInitialData()).ok());
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        state->setInvoiceNumber(QStringLiteral("INV-1"));
    }

    // One complete line: quantity 2 of cost 100 at 18 % in godown 1: a total of 236.
    void addCompleteLine()
    {
        state->addProduct(J(kRice));
        // addProduct() appends, so the new line is the last one whatever was added before.
        const int i = int(state->items().size()) - 1;
        state->setLineNumber(i, State::Quantity, QStringLiteral("2"));
        state->setLineGodown(i, QStringLiteral("1"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // If the backend did not start, Qt Test skips the test functions after this failure.
        QVERIFY(backend);
    }
    void init()
    {
        // The backend is cleared before the new state exists, so counts and answers start from
        // nothing. Tests can therefore expect exact request counts such as 1 or 0.
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        // This store id comes back as "store_id":"12" in the expected entry bodies.
        state = std::make_unique<State>(QStringLiteral("12"));
        // The counter lives in the source itself: init()'s stack is gone when the tests call it.
        state->setIdSource([n = 0]() mutable { return QStringLiteral("3f9a0c1b-%1").arg(++n); });
        state->setSearchDelays(std::chrono::milliseconds(20), std::chrono::milliseconds(20));
    }
    void cleanup() { state.reset(); }

    void defaultUnit_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("expected");
        // The code is empty here, so the match must come from the name, and from a unit that is
        // not the first.
        QTest::newRow("pieces by name after KG") << R"([{"id": 1, "code": "KG", "name": "Kilogram"},
                                                       {"id": 2, "code": "", "name": "Pieces"}])"
                                                 << "2";
        // "Nos" in mixed case still counts as piece-like; ids may be texts as well as numbers.
        QTest::newRow("nos by code") << R"([{"id": "a", "code": "BOX"}, {"id": "b", "code": "Nos"}])" << "b";
        QTest::newRow("none piece-like: the first") << R"([{"id": 7, "code": "KG"}, {"id": 8, "code": "LTR"}])"
                                                    << "7";
        QTest::newRow("no units: none") << "[]" << "<none>";
    }
    void defaultUnit()
    {
        QFETCH(QString, units);
        QFETCH(QString, expected);
        QCOMPARE(State::pickDefaultUnit(listOf(units.toUtf8().constData())).value_or(QStringLiteral("<none>")),
                 expected);
    }

    void total_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("shown");
        // 100 × 2 = 200, plus 18 % (36) gives 236.
        QTest::newRow("GST added") << R"({"cost_price": 100, "quantity": 2, "gst_rate": 18})" << "₹236.00";
        // A tax-inclusive cost already holds the GST, so the 18 % is not added again and 200
        // stays.
        QTest::newRow("tax inclusive") << R"({"cost_price": 100, "quantity": 2, "gst_rate": 18, "tax_inclusive": true})"
                                       << "₹200.00";
        // The 12 % in gst_data wins over the 18 % beside it: 200 + 24 = 224.
        QTest::newRow("igst beats gst_rate")
            << R"({"cost_price": 100, "quantity": 2, "gst_rate": 18, "gst_data": {"igst_percent": 12}})" << "₹224.00";
        // A gst_data that is not an object is passed over and gst_rate is used, here even though
        // it is text.
        QTest::newRow("gst_data not a map") << R"({"cost_price": 100, "quantity": 2, "gst_rate": "18", "gst_data": "x"})"
                                            << "₹236.00";
        // Without a rate nothing is added: 99.5 × 0.5 = 49.75.
        QTest::newRow("no rate, texts read leniently") << R"({"cost_price": "99.5", "quantity": "0.5"})" << "₹49.75";
    }
    void total()
    {
        QFETCH(QString, line);
        QFETCH(QString, shown);
        // Comparing the formatted amount rather than the double keeps binary rounding noise out of
        // the result.
        QCOMPARE(Format::rupees(State::lineTotal(J(line.toUtf8().constData()))), shown);
    }

    void startupIsAllOrNothing()
    {
        serveStartup();
        QVERIFY(awaitTask(state->loadInitialData()).ok());
        QVERIFY(!state->isLoading());
        QCOMPARE(state->units().size(), 2);
        QCOMPARE(state->racks().size(), 3);
        QCOMPARE(state->bankAccounts().size(), 2);
        // PCS is second in the list, so this also shows that loading applies the default unit
        // rule.
        QCOMPARE(state->defaultUnitId(), std::optional<QString>(QStringLiteral("2")));

        // Godowns failing: none of the four lists is taken, whatever the others answered.
        State second(QStringLiteral("12"));
        // Replaces the godown answer alone; the other three paths still answer with full lists.
        backend->on("POST", kGodowns, FakeResponse::json(500, J(R"({"detail": "boom"})")));
        QSignalSpy messages(&second, &State::message);
        // The task itself ends ok even though a list was refused: the failure is told through the
        // message signal and the empty lists, so callers cannot rely on the task's result to
        // notice it.
        QVERIFY(awaitTask(second.loadInitialData()).ok());
        QVERIFY(!second.isLoading());
        QVERIFY(second.units().isEmpty() && second.godowns().isEmpty() && second.racks().isEmpty() &&
                second.bankAccounts().isEmpty());
        QVERIFY(!second.defaultUnitId());
        // One message for the whole load, not one for each list.
        QCOMPARE(messages.size(), 1);
        // Only the fixed start is compared, since the rest depends on the wording of the refusal.
        QVERIFY(messages.at(0).at(0).toString().startsWith(QStringLiteral("Error loading data: ")));
        QCOMPARE(messages.at(0).at(1).value<State::MessageKind>(), State::MessageKind::Error);
    }

    void supplierStepChecksInOrder_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("invoice");
        QTest::addColumn<QString>("problem");
        // Supplier and invoice are both missing here, so the row also fixes which of the two is
        // reported.
        QTest::newRow("no supplier first") << false << "" << "Please select a supplier";
        QTest::newRow("blank invoice") << true << "   " << "Please enter an invoice number";
        // Blanks around the number do not count as a problem. They are not removed from what is
        // sent either: entryBodies() expects " INV-1 " unchanged.
        QTest::newRow("blanks around pass") << true << " INV-7 " << "";
    }
    void supplierStepChecksInOrder()
    {
        QFETCH(bool, chosen);
        QFETCH(QString, invoice);
        QFETCH(QString, problem);
        // The supplier's name comes under store_name here, not name, and the choice must count all
        // the same.
        if (chosen)
            state->chooseSupplier(J(R"({"id": 9, "store_name": "Metro"})"));
        state->setInvoiceNumber(invoice);
        // stepProblem() gives no value when the step is complete; value_or() turns that into the
        // empty text used by the passing rows.
        QCOMPARE(state->stepProblem(State::Supplier).value_or(QString()), problem);
    }

    void productsStepChecksInOrder_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no lines") << "[]" << "Please add at least one product";
        // Quantity, cost, selling price and godown are all wrong in this line, so the message
        // shows which check comes first. The next rows mend one field at a time to walk through
        // the order.
        QTest::newRow("quantity 0")
            << R"([{"product_name": "Rice", "quantity": 0, "cost_price": 0, "selling_price": 0}])"
            << "Rice: Quantity must be greater than 0";
        // A quantity of 0.5 passes, so fractions are allowed and the check moves on to the cost.
        QTest::newRow("cost before selling")
            << R"([{"product_name": "Rice", "quantity": 0.5, "cost_price": 0, "selling_price": 0}])"
            << "Rice: Cost price is required";
        // The row has no mrp on purpose: a selling price of 0 is otherwise replaced by the mrp
        // when the line is added, as addingLines() shows.
        QTest::newRow("selling")
            << R"([{"product_name": "Rice", "quantity": 1, "cost_price": 10, "selling_price": 0}])"
            << "Rice: Selling price is required";
        // The first line is complete, so the check must go on to the second. That one has no name,
        // and "Product Name" stands in for it in the message.
        QTest::newRow("godown, nameless second line")
            << R"([{"product_name": "Rice", "quantity": 1, "cost_price": 10, "selling_price": 12, "godown": 1},
                   {"quantity": 1, "cost_price": 10, "selling_price": 12}])"
            << "Product Name: Please select a godown";
    }
    void productsStepChecksInOrder()
    {
        QFETCH(QString, lines);
        QFETCH(QString, problem);
        const Json list = J(lines.toUtf8().constData());
        for (const Json &line : list) {
            state->addProduct(line);
            const int i = int(state->items().size()) - 1;
            // An added line starts with quantity 1.0, so the quantity of the row has to be typed
            // in afterwards, as a user would do.
            state->setLineNumber(i, State::Quantity, jsonText(line["quantity"]));
            // The godown is set only if the row has one; a line left without it is what the godown
            // row needs.
            if (line.contains("godown"))
                state->setLineGodown(i, jsonText(line["godown"]));
        }
        QCOMPARE(state->stepProblem(State::Products).value_or(QString()), problem);
    }

    // A number field that does not parse is refused by name, never kept as 0; a fraction stays.
    void lineNumbersAreNotSilentlyZero()
    {
        state->addProduct(J(kRice));
        state->setLineGodown(0, QStringLiteral("1"));
        // A comma is not taken as a decimal sign. The typed text is kept, so the user can see and
        // correct it, and the step is blocked by a message that names the field.
        state->setLineNumber(0, State::Cost, QStringLiteral("12,5"));
        QCOMPARE(state->stepProblem(State::Products).value_or(QString()), QStringLiteral("Rice 5kg: Cost is not a number"));
        QCOMPARE(state->lineNumberText(0, State::Cost), QStringLiteral("12,5"));
        state->setLineNumber(0, State::Cost, QStringLiteral("12.5"));
        state->setLineNumber(0, State::Quantity, QStringLiteral("2.5"));
        // The same line passes once both numbers parse, which shows that the earlier refusal left
        // nothing behind.
        QVERIFY(!state->stepProblem(State::Products));
        QCOMPARE(jsonBytes(State::itemPayload(state->items().at(0), QStringLiteral("2025-01-02"))["qty"]),
                 QByteArray("2.5"));
        // An emptied quantity is treated as 0 and gets the "greater than 0" message, not the one
        // for text that is no number.
        state->setLineNumber(0, State::Quantity, QString());
        QCOMPARE(state->stepProblem(State::Products).value_or(QString()),
                 QStringLiteral("Rice 5kg: Quantity must be greater than 0"));
    }

    // The rows assume the one line of addCompleteLine(), a total of 236.00. "withAccounts" decides
    // whether bank accounts are loaded, since a payment method is asked for only then.
    void amountPaid_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("withAccounts");
        QTest::addColumn<QString>("problem");
        // A single blank counts as nothing entered.
        QTest::newRow("paid, empty") << State::kPaid << " " << false << "Please enter the amount paid";
        QTest::newRow("not a number") << State::kPartial << "1oo" << false << "Enter a valid amount paid";
        QTest::newRow("negative") << State::kPaid << "-1" << false << "Enter a valid amount paid";
        // One paisa too much is refused, while 236.004 in the next row rounds to 236.00 and
        // passes: the comparison is made on two decimals.
        QTest::newRow("above the total") << State::kPaid << "236.01" << false << "Amount paid cannot exceed the total";
        QTest::newRow("equal at two decimals") << State::kPaid << "236.004" << false << "";
        // Paying the whole total is not a partial payment, and neither is paying 0; the bounds
        // themselves are excluded.
        QTest::newRow("partial of all") << State::kPartial << "236" << false
                                        << "A partial payment must be above 0 and below the total";
        QTest::newRow("partial of nothing") << State::kPartial << "0" << false
                                            << "A partial payment must be above 0 and below the total";
        // 300 breaks both the partial rule and the limit of the total; the message about the total
        // is the one shown.
        QTest::newRow("partial over") << State::kPartial << "300" << false << "Amount paid cannot exceed the total";
        QTest::newRow("partial") << State::kPartial << "100" << false << "";
        QTest::newRow("credit needs no amount") << State::kCredit << "" << false << "";
        // Credit needs no amount, so the missing method is the only problem left to report.
        QTest::newRow("a method when accounts exist") << State::kCredit << "" << true << "Please select a payment method";
    }
    void amountPaid()
    {
        QFETCH(QString, status);
        QFETCH(QString, amount);
        QFETCH(bool, withAccounts);
        QFETCH(QString, problem);
        if (withAccounts) {
            serveStartup();
            QVERIFY(awaitTask(state->loadInitialData()).ok());
        }
        addCompleteLine();
        state->setPaymentStatus(status);
        // Set after the status because under Paid the field can already be filled without typing,
        // as goldenBody() shows; the row's own text has to be the last word.
        state->setAmountPaidText(amount);
        QCOMPARE(state->stepProblem(State::Payment).value_or(QString()), problem);
    }

    // The bottom bar's Next from Products fills the amount for "Paid"; a jump with the step bar does not.
    void nextFillsTheAmountAJumpDoesNot()
    {
        readyThroughSupplier();
        addCompleteLine();
        // The first next() leaves Supplier and the second leaves Products; it is the second that
        // fills the amount.
        QVERIFY(state->next());
        QVERIFY(state->next());
        QCOMPARE(state->currentStep(), int(State::Payment));
        QCOMPARE(state->amountPaidText(), QStringLiteral("236.00"));

        state->setAmountPaidText(QString());
        // goTo() steps back without checks, so that the jump below starts before Products and
        // passes over it.
        state->goTo(State::Supplier);
        QSignalSpy messages(state.get(), &State::message);
        // Supplier and Products are both complete, so the jump is allowed, and the emptied amount
        // must still be empty afterwards.
        QVERIFY(state->jumpTo(State::Payment));
        QCOMPARE(state->amountPaidText(), QString());
        QVERIFY(!state->next());
        // Bank accounts are loaded and none is chosen, so the payment method is missing too; the
        // amount is reported first.
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Please enter the amount paid"));
    }

    void jumpStopsAtTheFirstFailure()
    {
        QSignalSpy messages(state.get(), &State::message);
        // The jump passes several unfinished steps but stops at the first, so one message is sent
        // and not a list of them.
        QVERIFY(!state->jumpTo(State::Review));
        QCOMPARE(state->currentStep(), int(State::Supplier));
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Please select a supplier"));

        readyThroughSupplier();
        QVERIFY(!state->jumpTo(State::Review));
        // The supplier step is now complete, yet the wizard does not move on to the failing
        // Products step: a refused jump leaves the current step as it was.
        QCOMPARE(state->currentStep(), int(State::Supplier));
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Please add at least one product"));
        // An incomplete step is a Warning, unlike the failed start-up, which is sent as an Error.
        QCOMPARE(messages.last().at(1).value<State::MessageKind>(), State::MessageKind::Warning);
        // A jump to the current step succeeds although Products is still incomplete, as only the
        // steps before the target matter.
        QVERIFY(state->jumpTo(State::Supplier));
    }

    void addingLines()
    {
        serveStartup();
        QVERIFY(awaitTask(state->loadInitialData()).ok());
        state->addProduct(J(kRice));
        // This template uses other keys (id, name), has no barcode and gives the mrp as text, to
        // show what a line falls back on.
        state->addProduct(J(R"({"id": "t2", "name": "Salt", "mrp": "50", "selling_price": 0})"));
        QCOMPARE(state->items().size(), 2);
        const Json &rice = state->items().at(0);
        QCOMPARE(jsonText(rice["barcode"]), QStringLiteral("890100"));
        // The template names no unit, so the line takes the default, PCS with id 2.
        QCOMPARE(jsonText(rice["unit_id"]), QStringLiteral("2"));
        // The quantity is stored as a floating-point number from the start, and the request body
        // later shows it in that form.
        QCOMPARE(jsonBytes(rice["quantity"]), QByteArray("1.0"));
        const Json &salt = state->items().at(1);
        QCOMPARE(jsonText(salt["product_name"]), QStringLiteral("Salt"));
        // Made from the id source set in init(): "3f9a0c1b-1" becomes the prefix AG- and 3F9A0C1B
        // in upper case. A barcode that the template brings along, like the one of the first line,
        // is kept.
        QCOMPARE(jsonText(salt["barcode"]), QStringLiteral("AG-3F9A0C1B"));
        // A selling price of 0 counts as not given, so the mrp of 50 takes its place.
        QCOMPARE(jsonDouble(salt, "selling_price"), 50.0);
        QCOMPARE(state->lineNumberText(1, State::Quantity), QStringLiteral("1.0"));
        // A cost that was not given shows as an empty field, not as 0, so the user can see that it
        // is still to be entered.
        QCOMPARE(state->lineNumberText(1, State::Cost), QString());
    }

    void aGeneratedTemplateBecomesOneLinePerCombination()
    {
        state->addGeneratedTemplate(J(R"({"product_name": "Tea", "product_template_id": "pt-1", "child_category": "Beverages",
                                          "combinations": [{"combination_id": "c-1", "combination_name": "Tea 250g"},
                                                           {"combination_id": "c-2"}]})"));
        QCOMPARE(state->items().size(), 2);
        QCOMPARE(jsonText(state->items().at(0)["product_name"]), QStringLiteral("Tea 250g"));
        // The second combination has no name of its own, so the product name is used.
        QCOMPARE(jsonText(state->items().at(1)["product_name"]), QStringLiteral("Tea"));
        // Each line must refer to its combination, not to the product template pt-1 that both came
        // from. The purchase date is left empty because only the id is looked at.
        QCOMPARE(jsonText(State::itemPayload(state->items().at(1), {})["products_combination_template_id"]),
                 QStringLiteral("c-2"));
        QCOMPARE(jsonText(state->items().at(0)["category_name"]), QStringLiteral("Beverages"));
        QVERIFY(jsonText(state->items().at(1)["barcode"]).startsWith(QStringLiteral("AG-")));

        // An empty list of combinations still gives one line, which then refers to the template's
        // own id.
        state->addGeneratedTemplate(J(R"({"product_name": "Jam", "id": 77, "combinations": []})"));
        QCOMPARE(state->items().size(), 3);
        // Compared as bytes because the id must stay the number 77; as text it would come out in
        // quotes.
        QCOMPARE(jsonBytes(State::itemPayload(state->items().at(2), {})["products_combination_template_id"]),
                 QByteArray("77"));
    }

    void aGodownChangeClearsTheRack()
    {
        serveStartup();
        QVERIFY(awaitTask(state->loadInitialData()).ok());
        state->addProduct(J(kRice));
        state->setLineGodown(0, QStringLiteral("1"));
        QCOMPARE(state->racksOf(QStringLiteral("1")).size(), 2);   // the godown given as a number and as text
        state->setLineRack(0, QStringLiteral("11"));
        // Rack 11 belongs to godown 1, so after the change to godown 2 it would point to a rack in
        // another building; the line must drop it.
        state->setLineGodown(0, QStringLiteral("2"));
        QVERIFY(state->items().at(0)["rack_id"].is_null());
        QCOMPARE(state->racksOf(QStringLiteral("2")).size(), 1);
    }

    void removingTheFirstLineKeepsTheOthers()
    {
        for (int i = 0; i < 3; ++i)
            state->addProduct(J(R"({"name": "Line"})"));
        QCOMPARE(jsonText(state->items().at(1)["barcode"]), QStringLiteral("AG-3F9A0C1B"));
        const QString second = jsonText(state->items().at(1)["barcode"]);
        const QString third = jsonText(state->items().at(2)["barcode"]);
        state->removeProduct(0);
        QCOMPARE(state->items().size(), 2);
        QCOMPARE(jsonText(state->items().at(0)["barcode"]), second);
        QCOMPARE(jsonText(state->items().at(1)["barcode"]), third);
    }

    // Each row pairs a stored line with the exact object sent for it, key order included. The two
    // rows differ mainly in which cost key is used, where the template id is found, and whether
    // dates were picked.
    void itemPayloads_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("payload");
        // Dates that were not picked go as 1999-01-01 and 2050-01-01 instead of null, while rack
        // and unit do stay null. With tax_inclusive false the cost goes under
        // cost_amount_excluding_tax, and the plain id serves as template id.
        QTest::newRow("exclusive, nothing picked")
            << R"({"id": 11, "quantity": 2.0, "mrp": 150.0, "cost_price": 100.0, "selling_price": 140.0,
                   "tax_inclusive": false, "godown_id": "1", "rack_id": null, "unit_id": null, "barcode": "B1",
                   "mfg_date": null, "expiry_date": null})"
            << QByteArray(R"({"products_combination_template_id":11,"qty":2.0,"mrp":150.0,)"
                          R"("selling_price_including_tax":140.0,"godown_id":"1","rack_id":null,"unit_id":null,)"
                          R"("barcode":"B1","manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01",)"
                          R"("purchase_date":"2025-03-05","cost_amount_excluding_tax":100.0})");
        // Here the template id has its own key, picked dates are sent unchanged, and the cost
        // moves to cost_amount_including_tax. Whole numbers such as 80 are still written as 80.0.
        QTest::newRow("inclusive, template id key, dates picked")
            << R"({"products_combination_template_id": "t-9", "quantity": 0.5, "mrp": 0, "cost_price": 80,
                   "selling_price": 90, "tax_inclusive": true, "godown_id": "2", "rack_id": "21", "unit_id": "1",
                   "barcode": "", "mfg_date": "2025-01-01", "expiry_date": "2026-01-01"})"
            << QByteArray(R"({"products_combination_template_id":"t-9","qty":0.5,"mrp":0.0,)"
                          R"("selling_price_including_tax":90.0,"godown_id":"2","rack_id":"21","unit_id":"1",)"
                          R"("barcode":"","manufactured_on_date":"2025-01-01","expiry_date":"2026-01-01",)"
                          R"("purchase_date":"2025-03-05","cost_amount_including_tax":80.0})");
    }
    void itemPayloads()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, payload);
        QCOMPARE(jsonBytes(State::itemPayload(J(item.toUtf8().constData()), QStringLiteral("2025-03-05"))), payload);
    }

    void entryBodies_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("account");
        QTest::addColumn<QByteArray>("tail");
        // The typed 10 is ignored: under Paid the amount is worked out again from the lines,
        // 236.0. The chosen account adds its key at the very end.
        QTest::newRow("paid: the total, recomputed")
            << State::kPaid << "10" << true
            << QByteArray(R"("auto_post":true,"payment_status":"PAID","amount_paid":236.0,"status":"PENDING",)"
                          R"("payment_method_store_bank_id":"5"})");
        // Without an account the payment_method_store_bank_id key is left out altogether, not sent
        // as null.
        QTest::newRow("partial: as typed, no account")
            << State::kPartial << "100.5" << false
            << QByteArray(R"("auto_post":true,"payment_status":"PARTIAL","amount_paid":100.5,"status":"PENDING"})");
        // Credit is called UNPAID in the request, and the empty amount becomes 0.0.
        QTest::newRow("credit: nothing paid")
            << State::kCredit << "" << false
            << QByteArray(R"("auto_post":true,"payment_status":"UNPAID","amount_paid":0.0,"status":"PENDING"})");
    }
    void entryBodies()
    {
        QFETCH(QString, status);
        QFETCH(QString, amount);
        QFETCH(bool, account);
        QFETCH(QByteArray, tail);
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        state->setInvoiceNumber(QStringLiteral(" INV-1 "));
        state->setPurchaseDate(QDate(2025, 3, 5));
        addCompleteLine();
        state->setPaymentStatus(status);
        state->setAmountPaidText(amount);
        if (account)
            state->setBankAccountId(QStringLiteral("5"));
        // Builds the body without sending it, so these rows need no answer from the backend.
        const QByteArray body = jsonBytes(PurchasesApi::entryBody(state->entryFields()));
        // Only the start and the end are compared here, as the lines in between are covered by
        // itemPayloads(). The supplier id, given as the number 401, goes as text.
        QVERIFY2(body.startsWith(R"({"store_id":"12","store_access":true,"purchased_from_store_id":"401",)"
                                 R"("supplier_invoice_id":" INV-1 ","date":"2025-03-05","items":[{)"),
                 body.constData());
        QVERIFY2(body.endsWith(tail), body.constData());
    }

    // What is shown is what is sent, down to the request's text: 12 × 4.35 typed by hand (binary
    // 52.199999999999996) shows and goes as 52.20, with 18 % GST 61.596 as 61.60; a part of
    // 20.455 goes as 20.46. Quantity and cost go as typed.
    void goldenBody_data()
    {
        // This goes through submit() and compares the complete body the backend received, so it
        // also covers the way from the typed text to the request.
        QTest::addColumn<int>("gst");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("typed");   // empty: nothing typed
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("paid") << 0 << State::kPaid << "" << "52.20"
                              << QByteArray(R"("payment_status":"PAID","amount_paid":52.2,"status":"PENDING"})");
        QTest::newRow("paid with GST") << 18 << State::kPaid << "" << "61.60"
                                       << QByteArray(R"("payment_status":"PAID","amount_paid":61.6,"status":"PENDING"})");
        QTest::newRow("part, three decimals") << 0 << State::kPartial << "20.455" << "20.455"
                                              << QByteArray(R"("payment_status":"PARTIAL","amount_paid":20.46,"status":"PENDING"})");
    }
    void goldenBody()
    {
        QFETCH(int, gst);
        QFETCH(QString, status);
        QFETCH(QString, typed);
        QFETCH(QByteArray, tail);
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        state->setInvoiceNumber(QStringLiteral("INV-7"));
        state->setPurchaseDate(QDate(2025, 3, 5));
        Json soap = J(R"({"id": 31, "product_combination_template_name": "Soap", "barcode": "890200"})");
        soap["gst_rate"] = gst;
        state->addProduct(soap);
        state->setLineNumber(0, State::Quantity, QStringLiteral("12"));
        state->setLineNumber(0, State::Cost, QStringLiteral("4.35"));
        // The template has neither mrp nor selling price, so the selling price must be typed; the
        // missing mrp goes as 0.0.
        state->setLineNumber(0, State::Selling, QStringLiteral("5"));
        state->setLineGodown(0, QStringLiteral("1"));
        state->setPaymentStatus(status);
        // The Paid rows type nothing, so the amount in the field must be the wizard's own.
        if (!typed.isEmpty())
            state->setAmountPaidText(typed);
        // QTEST compares with the column of that name directly, which is why fieldText is not
        // fetched above.
        QTEST(state->amountPaidText(), "fieldText");
        // A partial amount with three decimals is accepted as typed; rounding to 20.46 happens
        // only for the request.
        QCOMPARE(state->stepProblem(State::Payment).value_or(QString()), QString());
        backend->on("POST", kEntry, FakeResponse::envelope(201, J("{}")));
        QVERIFY(awaitTask(state->submit()).ok());
        QCOMPARE(backend->requestsTo("POST", kEntry).first().body,
                 QByteArray(R"({"store_id":"12","store_access":true,"purchased_from_store_id":"401","supplier_invoice_id":"INV-7",)"
                            R"("date":"2025-03-05","items":[{"products_combination_template_id":31,"qty":12.0,"mrp":0.0,)"
                            R"("selling_price_including_tax":5.0,"godown_id":"1","rack_id":null,"unit_id":null,"barcode":"890200",)"
                            R"("manufactured_on_date":"1999-01-01","expiry_date":"2050-01-01","purchase_date":"2025-03-05",)"
                            R"("cost_amount_excluding_tax":4.35}],"auto_post":true,)") + tail);
    }

    void supplierSearchWaitsAndOnlyClearUnchooses()
    {
        // Echoes the query as the name of the result, so the result itself tells which search it
        // answers.
        backend->onHandler("POST", kSearchStore, [](const RecordedRequest &r) {
            return FakeResponse::envelope(200, Json::array({Json{{"id", 7}, {"name", r.json()["query"]}}}));
        });
        state->setSearchDelays(std::chrono::milliseconds(200), std::chrono::milliseconds(20));
        // Both texts are set before the event loop runs again. The wait started for "s" must give
        // way to the one for "sh", leaving a single request with the later text.
        state->setSupplierQuery(QStringLiteral("s"));
        state->setSupplierQuery(QStringLiteral("sh"));
        QTRY_VERIFY(!state->supplierResults().isEmpty());
        QCOMPARE(backend->countOf("POST", kSearchStore), 1);
        QCOMPARE(backend->requestsTo("POST", kSearchStore).at(0).json(), J(R"({"query": "sh"})"));

        state->chooseSupplier(state->supplierResults().at(0));
        QCOMPARE(state->selectedSupplierId(), std::optional<QString>(QStringLiteral("7")));
        QCOMPARE(state->supplierQuery(), QStringLiteral("sh"));
        // Choosing closes the result list although the query is not empty.
        QVERIFY(!state->showsSupplierResults());

        // Emptying the field sends nothing and keeps the choice; only the clear button unchooses.
        state->setSupplierQuery(QString());
        QVERIFY(state->selectedSupplierId());
        state->clearSupplier();
        QVERIFY(!state->selectedSupplierId() && !state->selectedSupplierName());
        // Choosing, emptying and clearing have added no request to the first one.
        QCOMPARE(backend->countOf("POST", kSearchStore), 1);

        // A store registered from the wizard becomes the chosen supplier. The GST number is added
        // to the shown name, while the search field gets the name alone.
        state->takeRegisteredStore(J(R"({"id": "88", "name": "New Mart", "gst_in": "29AAA", "city": null})"));
        QCOMPARE(state->selectedSupplierName(), std::optional<QString>(QStringLiteral("New Mart (29AAA)")));
        QCOMPARE(state->supplierQuery(), QStringLiteral("New Mart"));
        // An empty GST number leaves no empty brackets behind.
        state->takeRegisteredStore(J(R"({"id": "89", "name": "Plain", "gst_in": ""})"));
        QCOMPARE(state->selectedSupplierName(), std::optional<QString>(QStringLiteral("Plain")));
    }

    // A search of either step that is refused fails with Retry and offers no results (so no "Create New
    // Supplier" for a store that may exist); one never answered stays on its way. Retry asks again.
    void searchRefusedOrUnanswered_data()
    {
        QTest::addColumn<bool>("suppliers");
        QTest::addColumn<bool>("answers");
        QTest::newRow("supplier refused") << true << true;
        QTest::newRow("supplier never answered") << true << false;
        QTest::newRow("product refused") << false << true;
        QTest::newRow("product never answered") << false << false;
    }
    void searchRefusedOrUnanswered()
    {
        QFETCH(bool, suppliers);
        QFETCH(bool, answers);
        const QString path = suppliers ? kSearchStore : kTemplates;
        state->setSearchDelays(std::chrono::milliseconds(20), std::chrono::milliseconds(20));
        // Results of an earlier text first: a failure must not leave them.
        backend->on("POST", path, FakeResponse::envelope(200, J(R"([{"id": 7, "name": "Shree Mart"}])")));
        // These lambdas and the pointer below pick the supplier or the product side once, so the
        // same steps serve both searches.
        const auto setQuery = [&](const QString &text) {
            suppliers ? state->setSupplierQuery(text) : state->setProductQuery(text);
        };
        const auto results = [&] { return suppliers ? state->supplierResults() : state->productResults(); };
        const auto shows = [&] { return suppliers ? state->showsSupplierResults() : state->showsProductResults(); };
        LoadState *search = suppliers ? state->supplierSearchState() : state->productSearchState();
        setQuery(QStringLiteral("sh"));
        QTRY_VERIFY(shows() && results().size() == 1);
        if (answers)
            backend->on("POST", path, FakeResponse::envelope(403, Json(), "Search not allowed"));
        else
            backend->hold("POST", path);
        setQuery(QStringLiteral("shr"));
        // Waits until the second request has arrived; before that, the state could still show the
        // outcome of the first search.
        QTRY_COMPARE(backend->countOf("POST", path), 2);
        if (!answers) {
            QTRY_VERIFY(search->isLoading());
            // 50 ms is longer than the 20 ms search delay, so time alone must not turn the
            // unanswered search into a failure.
            QTest::qWait(50);
            QVERIFY(search->isLoading() && !search->hasFailed());
            return;
        }
        QTRY_VERIFY(search->hasFailed());
        QVERIFY(search->failureText().contains(QStringLiteral("Search not allowed")));
        // Failed and empty are kept apart: an empty outcome would say that no such store exists,
        // which a refusal does not show.
        QVERIFY(search->canRetry() && !search->isEmpty());
        QVERIFY(results().isEmpty());
        QVERIFY(!shows());
        backend->on("POST", path, FakeResponse::envelope(200, J(R"([{"id": 8, "name": "Shree Rice"}])")));
        search->retry();
        QTRY_VERIFY(shows() && results().size() == 1);
        // Retry needs no new typing and repeats the latest text, "shr", not the "sh" that had
        // succeeded.
        QCOMPARE(backend->requestsTo("POST", path).last().json()["query"], Json("shr"));
    }

    void templateSearchReadsAListOrItsData_data()
    {
        QTest::addColumn<QString>("response");
        QTest::addColumn<int>("rows");
        QTest::newRow("a list") << R"([{"id": 1}, {"id": 2}])" << 2;
        QTest::newRow("data of a map") << R"({"data": [{"id": 1}]})" << 1;
        // An answer that is neither a list nor an object with data gives no rows, but the search
        // still ends and the result area is shown.
        QTest::newRow("anything else") << R"("none")" << 0;
    }
    void templateSearchReadsAListOrItsData()
    {
        QFETCH(QString, response);
        QFETCH(int, rows);
        backend->on("POST", kTemplates, FakeResponse::envelope(200, J(response.toUtf8().constData())));
        state->setProductQuery(QStringLiteral("rice"));
        // Waiting for the request first matters: during the search delay nothing may have been
        // sent yet, and the next condition alone could then be met too early.
        QTRY_COMPARE(backend->countOf("POST", kTemplates), 1);
        QTRY_VERIFY(!state->isSearchingProducts() && state->showsProductResults());
        QCOMPARE(int(state->productResults().size()), rows);
        QCOMPARE(jsonText(backend->requestsTo("POST", kTemplates).at(0).json()["page"]), QStringLiteral("1"));
    }

    void submission_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("shown");
        // The text shown is the wizard's own, not the "ok" of the backend.
        QTest::newRow("200") << FakeResponse::envelope(200, J("{}"), "ok") << true << "Purchase Order Created!";
        // A 201 closes the wizard just as a 200 does, with no message or data in the answer.
        QTest::newRow("201 posted to the books")
            << FakeResponse::json(201, J(R"({"status": 201})")) << true << "Purchase Order Created!";
        QTest::newRow("refused with words")
            << FakeResponse::envelope(400, nullptr, "Duplicate invoice") << false << "Duplicate invoice";
        // The HTTP status is 200 but the status inside the body is 422, and the one in the body
        // decides. Without a message a fixed text is shown.
        QTest::newRow("refused without words")
            << FakeResponse::json(200, J(R"({"status": 422})")) << false << "Failed to create order";
    }
    void submission()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, closes);
        QFETCH(QString, shown);
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        addCompleteLine();
        backend->on("POST", kEntry, answer);
        QSignalSpy messages(state.get(), &State::message);
        QSignalSpy finished(state.get(), &State::finished);
        QVERIFY(awaitTask(state->submit()).ok());
        // A refusal must not close the wizard, so the user can correct the entry and send it
        // again.
        QCOMPARE(finished.size(), closes ? 1 : 0);
        QCOMPARE(messages.last().at(0).toString(), shown);
        // Has to be cleared after success and refusal alike, as the wizard would otherwise go on
        // as if the entry were still on its way.
        QVERIFY(!state->isSubmitting());
    }

    // While the entry is sent the steps stay where they are: no step shows fields that differ from what went.
    void theStepsStayWhileTheEntryIsSent()
    {
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        addCompleteLine();
        state->goTo(State::Review);
        backend->on("POST", kEntry, FakeResponse::envelope(200, J("{}"), "ok"));
        // The answer is registered but kept back, so the test can act while the request is under
        // way.
        backend->hold("POST", kEntry);
        QSignalSpy messages(state.get(), &State::message);
        // Started, not awaited: the answer is released further down, so waiting here would block
        // the test.
        auto sent = startTask(state->submit());
        QTRY_COMPARE(backend->heldCount("POST", kEntry), 1);
        // Both ways of moving are tried, since jumpTo() and goTo() must each respect the running
        // submission. Going back to Supplier would normally need no check at all.
        state->jumpTo(State::Supplier);
        QCOMPARE(state->currentStep(), int(State::Review));
        state->goTo(State::Products);
        QCOMPARE(state->currentStep(), int(State::Review));
        // The refused move is explained with the shared text for a write in progress.
        QCOMPARE(messages.last().at(0).toString(), waitForWriteText());
        QVERIFY(backend->release("POST", kEntry));
        QTRY_VERIFY(sent->finished);
        // Neither the attempts to move nor the release has sent the entry a second time.
        QCOMPARE(backend->countOf("POST", kEntry), 1);
    }

    void submissionWithoutSupplierSendsNothing()
    {
        // goTo() reaches Review without a supplier, which next() and jumpTo() would have refused,
        // so submit() has to catch it itself.
        state->goTo(State::Review);
        QSignalSpy messages(state.get(), &State::message);
        QVERIFY(awaitTask(state->submit()).ok());
        QCOMPARE(messages.last().at(0).toString(), QStringLiteral("Supplier not selected."));
        // The wizard goes back to the step where the missing choice can be made.
        QCOMPARE(state->currentStep(), int(State::Supplier));
        QCOMPARE(backend->countOf("POST", kEntry), 0);
    }

    // An entry without an answer may be in the books: the wizard closes rather than offer it again.
    void aTimedOutEntryIsNotOfferedAgain()
    {
        // Shortens the wait for an answer, since the backend below never gives one.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(200));
        state->chooseSupplier(J(R"({"id": 401, "name": "Sharma"})"));
        addCompleteLine();
        backend->on("POST", kEntry, FakeResponse::hang());
        QSignalSpy finished(state.get(), &State::finished);
        QVERIFY(awaitTask(state->submit()).ok());
        QCOMPARE(finished.size(), 1);
        // The entry is not repeated automatically either, because a second copy could be booked
        // twice.
        QCOMPARE(backend->countOf("POST", kEntry), 1);
    }
};

DORMEK_TEST_MAIN(TestPurchaseWizardState)
} // namespace test_purchase_wizard_state

#include "test_purchase_wizard_state.moc"
