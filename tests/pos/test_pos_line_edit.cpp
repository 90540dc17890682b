/*
 * Drives the cart's line edit and discount models, and the dialogs shown for them, through a cart
 * fixture against a fake back-end that records each request. A typical test builds a model from a
 * JSON line, types into it, lets the event loop run and then compares the number and bodies of the
 * POSTs with the model's texts and flags. The fixture and two counters, one for the changed
 * callback and one for close requests, are shared state that is prepared again before every test
 * and data row. Answers can be held back, which lets a test look at the state between a request
 * and its answer. The last tests go through real widgets with key presses and mouse clicks.
 */
#include "pos/pos_cart.h"
#include "pos/pos_cart_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_line_edit_dialog.h"
#include "pos/pos_line_edit_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace test_pos_line_edit {

namespace {

// These paths serve twice: as keys under which the fake back-end's answers are set or held, and as
// keys for counting the requests that arrived.
const QString kSetQuantity = QStringLiteral("/set-cart-item-quantity/");
const QString kValidate = QStringLiteral("/auto-validate-cart/");
const QString kDiscount = QStringLiteral("/apply-product-discount/");
// Debounce used by default in these tests. Waits that prove nothing was sent are multiples of it
// (2 x 40 ms, 3 x 40 ms), so they stay long enough when this value changes.
constexpr int kShortDelayMs = 40;

// A line of 3 at 12.5 with discount `current` of at most `max`.
Json cartLine(double max = 10, double current = 0)
{
    // The two prices differ on purpose: with both present the model must show 12.50, so a test
    // that read 11.00 would reveal the wrong field being used. The id 88 is what lets a discount
    // be sent for the line.
    return Json{{"product_id", "p-1"},
                {"product_combination_id", "c-1"},
                {"product_in_cart_id", 88},
                {"product_name", "Masala Chai"},
                {"enquired_quantity", 3},
                {"pricing_details",
                 {{"sale_price_excl_tax", 12.5},
                  {"selling_amount_excluding_tax", 11},
                  {"max_discount_percent", max},
                  {"discount_percent", current}}}};
}

// Has no suspension point, so the confirmation it stands for is answered without any further
// event. The value is a by-value parameter and thus lives in the coroutine's own frame.
QCoro::Task<bool> answer(bool value) { co_return value; }

} // namespace

// Qt Test runs the private slots as tests, apart from the init and cleanup hooks and the slots
// ending in _data, which fill the table for their namesake. As the class sits in a .cpp file, its
// moc output has to be included at the end.
class TestPosLineEdit : public QObject
{
    Q_OBJECT

    PosCartFixture f;
    // Counts runs of the callback handed to a model. It is a member rather than a local because
    // the callback may run from the event loop well after the call that caused it.
    int m_changed = 0;
    // Counts closeRequested from either model. Save and apply raise it before their request is
    // answered, so it says nothing about whether the change reached the back-end.
    int m_closed = 0;

    // Builds a model on the fixture's cart with both counters wired up and the short debounce set.
    // A test that needs a check to stay pending raises the delay again before it types.
    PosLineEditModel *edit(const Json &line)
    {
        auto *model = new PosLineEditModel(
            line, f.cart, [this] { ++m_changed; }, f.catalogue);
        model->setQuantityCheckDelay(kShortDelayMs);
        connect(model, &PosLineEditModel::closeRequested, this, [this] { ++m_closed; });
        return model;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One back-end serves the whole run. If it does not start, the failed check here makes Qt
        // Test skip the tests, which matters because init() dereferences the pointer.
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    void init()
    {
        // Runs before every data row too, so request counts and counters begin at zero for each
        // row.
        resetForNextTest(*f.backend);
        f.open();
        m_changed = m_closed = 0;
        // Defaults in which everything succeeds. A test that needs a refusal or a broken answer
        // sets its own for the same path afterwards, and that one then applies.
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json("Updated")));
        f.backend->on("POST", kValidate, FakeResponse::envelope(200, Json::object()));
        f.backend->on("POST", kDiscount, FakeResponse::envelope(200, Json("Applied")));
    }

    // Qt Test calls this after a failed test as well, so the cart is closed even when a QVERIFY
    // returned early.
    void cleanup() { f.close(); }

    void opensWithTheLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("limit");
        QTest::newRow("full line") << jsonBytes(cartLine(25, 15)) << "3" << QStringLiteral("Unit Price: \u20B912.50")
                                   << "15"
                                   << "Maximum discount allowed: 25%";
        // Covers the fallbacks: "quantity" is read when there is no enquired_quantity, and the
        // selling amount when there is no sale price. 2.675 has no exact double and is stored
        // slightly below that value, so plain formatting to two places would give 2.67; the
        // expected 2.68 demands decimal rounding.
        QTest::newRow("quantity, selling price, fractional discount")
            << QByteArray(
                   R"({"quantity":7,"pricing_details":{"selling_amount_excluding_tax":2.675,"discount_percent":12.5,)"
                   R"("max_discount_percent":20}})")
            << "7" << QStringLiteral("Unit Price: \u20B92.68") << "12.5"
            << "Maximum discount allowed: 20%";
        // An empty object must still open: a missing quantity counts as 1, a missing price as 0
        // and a missing discount limit as 0, which means discounts are off.
        QTest::newRow("nothing: quantity 1, discounts off")
            << QByteArray("{}") << "1" << QStringLiteral("Unit Price: \u20B90.00") << ""
            << "Discounts are disabled for this product.";
    }

    void opensWithTheLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, quantity);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, limit);
        // The row carries the line as JSON bytes; parsing them here gives the model the same kind
        // of value cartLine() returns.
        PosLineEditModel *model = edit(*parseJson(line));
        QCOMPARE(model->quantityText(), quantity);
        QCOMPARE(model->unitPriceText(), price);
        QCOMPARE(model->discountText(), discount);
        QCOMPARE(model->maxDiscountText(), limit);
        // An untouched line can be saved in every row, including the one where discounts are
        // disabled, because an empty discount field does not block Save.
        QVERIFY(model->canSave());
        QCOMPARE(PosLineEditModel::kPresets, (QList<int>{5, 10, 20, 50, 100, 200, 500}));
    }

    // Field at 3, +5 and +10 within the debounce: one check, with 18.
    void presetsDebounceToOneCheck()
    {
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json("Updated")));
        // Holding the answer keeps the model in its checking state until release, so the state can
        // be examined without racing the reply.
        f.backend->hold("POST", kSetQuantity);
        PosLineEditModel *model = edit(cartLine());
        // A preset changes the quantity from outside the field, so the model has to signal the new
        // text each time: 3 + 5 = 8, then 8 + 10 = 18, hence two signals.
        QSignalSpy reset(model, &PosLineEditModel::quantityTextReset);
        model->addPreset(5);
        model->addPreset(10);
        QCOMPARE(model->quantityText(), QStringLiteral("18"));
        QCOMPARE(reset.size(), 2);
        QVERIFY(model->isCheckPending());
        // No event loop has run since the first preset, so the debounce timer cannot have fired
        // yet and this count is exact.
        QCOMPARE(f.count(kSetQuantity), 0);
        QTRY_COMPARE(f.backend->heldCount("POST", kSetQuantity), 1);
        QCOMPARE(f.count(kSetQuantity), 1);
        QCOMPARE(f.lastBody(kSetQuantity)["quantity"], Json(18));
        QVERIFY(model->isChecking());
        // Save stays blocked while a check is out, since the quantity on show may still be
        // refused.
        QVERIFY(!model->canSave());
        QVERIFY(f.backend->release("POST", kSetQuantity));
        QTRY_VERIFY(!model->isChecking());
        // The confirmed quantity moves from 3 to 18 only with the answer; it is the value a later
        // refusal would fall back to.
        QCOMPARE(model->lastConfirmedQuantity(), std::optional<int>(18));
        QCOMPARE(m_changed, 1);
        // The set itself validates, then the dialog asks once more.
        QTRY_COMPARE(f.count(kValidate), 2);
        // No second check follows: a late one would be sent within a debounce period.
        spinEventLoop(kShortDelayMs * 2);
        QCOMPARE(f.count(kSetQuantity), 1);
    }

    // Typing back the last confirmed quantity before the debounce ends sends nothing.
    void typedBackSendsNothing()
    {
        // The quantity the line opened with, 3, already counts as confirmed. Typing 30 arms a
        // check, and typing 3 again must disarm it rather than send the unchanged value.
        PosLineEditModel *model = edit(cartLine());
        model->setQuantityText(QStringLiteral("30"));
        QVERIFY(model->isCheckPending());
        model->setQuantityText(QStringLiteral("3"));
        QVERIFY(!model->isCheckPending());
        // Longer than the debounce: a check still armed would have gone out.
        spinEventLoop(kShortDelayMs * 3);
        QCOMPARE(f.count(kSetQuantity), 0);
    }

    // Minus stops at 1; 0, an empty field or a fraction is refused and sends nothing.
    void quantityLimits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        // The three refused texts share one message: 0 is below the minimum, an empty field has no
        // number, and 2.5 is not whole.
        QTest::newRow("zero") << "0"
                              << "Enter a valid quantity (>= 1)";
        QTest::newRow("empty") << ""
                               << "Enter a valid quantity (>= 1)";
        QTest::newRow("fraction") << "2.5"
                                  << "Enter a valid quantity (>= 1)";
        QTest::newRow("fine") << "4"
                              << "";
    }

    void quantityLimits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        PosLineEditModel *model = edit(cartLine());
        // A minute's delay keeps an armed check from firing during the test, so isCheckPending()
        // reflects the typed text alone.
        model->setQuantityCheckDelay(60000);
        model->setQuantityText(typed);
        QCOMPARE(model->quantityError(), error);
        // A valid text is savable and has a check waiting; a refused one is neither. Save
        // therefore does not have to wait for the debounce.
        QCOMPARE(model->canSave(), error.isEmpty());
        QCOMPARE(model->isCheckPending(), error.isEmpty());

        // Typed afresh so that the buttons start from the minimum in every row: minus leaves 1 as
        // it is, plus gives 2.
        model->setQuantityText(QStringLiteral("1"));
        model->decrementQuantity();
        QCOMPARE(model->quantityText(), QStringLiteral("1"));
        model->incrementQuantity();
        QCOMPARE(model->quantityText(), QStringLiteral("2"));
    }

    // A refused quantity puts the last confirmed one back with the back-end's words under it,
    // and no snack bar.
    void refusedQuantityGoesBack()
    {
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(400, Json("Only 5 left")));
        PosLineEditModel *model = edit(cartLine());
        QSignalSpy reset(model, &PosLineEditModel::quantityTextReset);
        model->setQuantityText(QStringLiteral("9"));
        // The signal carries the text to put back, which is how a field showing 9 returns to 3
        // after the refusal.
        QTRY_COMPARE(reset.size(), 1);
        QCOMPARE(reset.first().first().toString(), QStringLiteral("3"));
        QCOMPARE(model->quantityText(), QStringLiteral("3"));
        QCOMPARE(model->quantityError(), QStringLiteral("Only 5 left"));
        QCOMPARE(m_changed, 0);
        // The refusal belongs under the field, so the cart must not report it a second time as a
        // message.
        QVERIFY(f.messages.isEmpty());
        // One validation follows a refusal, against two after a success, where the dialog adds its
        // own.
        QTRY_COMPARE(f.count(kValidate), 1);
    }

    // A quantity check answered by nothing readable may have been set: the field shows what the cart
    // holds once read again, not the quantity it had, and says so.
    void unreadableQuantityShowsWhatTheCartHolds_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("held");   // what the cart read again holds
        QTest::newRow("gateway failed, set") << FakeResponse::text(502, "bad gateway") << 9;
        QTest::newRow("empty answer, set") << FakeResponse::text(200, "") << 9;
        QTest::newRow("gateway failed, not set") << FakeResponse::text(502, "bad gateway") << 3;
    }
    void unreadableQuantityShowsWhatTheCartHolds()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, held);
        f.backend->on("POST", kSetQuantity, answer);
        Json line = cartLine();
        line["enquired_quantity"] = held;
        // The validation answer doubles as the cart read again. Its line and total agree with the
        // held quantity: 9 gives 12.5 x 9 = 112.5 and 3 gives 37.5.
        f.backend->on("POST", kValidate,
                      FakeResponse::json(200, Json{{"status", 200},
                                                   {"response", Json{{"total_products_in_cart", 1},
                                                                     {"items_available", Json::array({line})},
                                                                     {"items_unavailable", Json::array()},
                                                                     {"grand_total", 12.5 * held}}}}));
        PosLineEditModel *model = edit(cartLine());
        QSignalSpy reset(model, &PosLineEditModel::quantityTextReset);
        model->setQuantityText(QStringLiteral("9"));
        // The reset is signalled even where the cart turns out to hold the typed 9. In the last
        // row the field goes from 9 back to 3.
        QTRY_COMPARE(reset.size(), 1);
        QCOMPARE(model->quantityText(), QString::number(held));
        QVERIFY2(model->quantityError().contains(QStringLiteral("may have been")), qPrintable(model->quantityError()));
        // The quantity is not sent a second time: the doubt is settled by reading the cart, not by
        // repeating the request.
        QCOMPARE(f.count(kSetQuantity), 1);
    }

    // A quantity check whose answer was lost, and a cart that could not be read again either: no
    // quantity is taken as what the cart holds (the typed one stays, with the words), the counter says
    // the cart was not read, and Save sends nothing on the held line but says so.
    void unreadCartShowsNoQuantityAsHeld()
    {
        f.backend->on("POST", kSetQuantity, FakeResponse::text(502, "bad gateway"));
        // With this the second source of truth fails too, so neither the quantity's answer nor the
        // cart says what is held.
        f.backend->on("POST", kValidate, FakeResponse::json(500, Json{{"detail", "boom"}}));
        QSignalSpy unread(f.cart, &PosCart::cartUnread);
        PosLineEditModel *model = edit(cartLine());
        QSignalSpy reset(model, &PosLineEditModel::quantityTextReset);
        model->setQuantityText(QStringLiteral("9"));
        // Waits for all three together: the request is out, its check is over and the words are
        // shown. The count alone would already be met while the answer is still on its way.
        QTRY_VERIFY(f.count(kSetQuantity) == 1 && !model->isChecking() && !model->quantityError().isEmpty());
        QTRY_COMPARE(unread.size(), 1);
        QCOMPARE(unread.first().first().toString(),
                 QStringLiteral("Could not read the cart again: The server refused (HTTP 500)."));
        QCOMPARE(reset.size(), 0);
        QCOMPARE(model->quantityText(), QStringLiteral("9"));
        // No value rather than the old 3: after a lost answer the cart may hold 3 or 9, and
        // keeping 3 would let a typed 3 pass as unchanged.
        QCOMPARE(model->lastConfirmedQuantity(), std::nullopt);
        QVERIFY2(model->quantityError().contains(QStringLiteral("may have been")), qPrintable(model->quantityError()));

        // Save with the quantity typed again: it is sent only once the cart was read.
        f.messages.clear();
        // The messages were emptied just before, so the first one found below comes from Save and
        // not from the failed read.
        model->setQuantityText(QStringLiteral("9"));
        QVERIFY(model->canSave());
        model->save();
        QTRY_COMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.first(),
                 QStringLiteral("The quantity was not sent: the cart is read again first. Check it, then try again."));
        // Still the one request from the first check; Save added none, as the held quantity is
        // unknown.
        QCOMPARE(f.count(kSetQuantity), 1);
    }

    // A quantity waiting out its debounce is a change of the cart under way until its check and
    // validation are answered; a quantity typed back or a closed dialog leaves none.
    void debounceCountsAsAChangeUnderWay()
    {
        PosLineEditModel *model = edit(cartLine());
        // With a minute's debounce no request can go out in this first half, so the pending state
        // comes from the typed text alone.
        model->setQuantityCheckDelay(60000);
        model->setQuantityText(QStringLiteral("7"));
        // Holds as soon as the text is set, without an event loop run. Code that asks the cart
        // right after a key press must already see the change.
        QVERIFY(f.cart->hasPendingChanges());
        model->setQuantityText(QStringLiteral("3"));
        QVERIFY(!f.cart->hasPendingChanges());
        model->setQuantityText(QStringLiteral("8"));
        model->cancel();
        QVERIFY(!f.cart->hasPendingChanges());

        // A new model from edit() has the short debounce again, so this time the check does go
        // out.
        model = edit(cartLine());
        f.backend->hold("POST", kSetQuantity);
        model->setQuantityText(QStringLiteral("5"));
        // The wait starts while the quantity is still in its debounce, before any request exists,
        // so changesSettled() has to cover that phase as well.
        auto settled = startTask(f.cart->changesSettled());
        QTRY_COMPARE(f.backend->heldCount("POST", kSetQuantity), 1);
        QVERIFY(!settled->finished);
        QVERIFY(f.cart->hasPendingChanges());
        // Held before the quantity is released; otherwise the validation could be answered before
        // the test had looked at the state between the two.
        f.backend->hold("POST", kValidate);
        f.backend->release("POST", kSetQuantity);
        QTRY_COMPARE(f.backend->heldCount("POST", kValidate), 1);
        QVERIFY(!settled->finished);   // the quantity's validation is part of the change
        f.backend->release("POST", kValidate);
        QTRY_VERIFY(settled->finished);
        QVERIFY(f.cart->totalsAreLatest());
        // The dialog's own validation may be held by now too, so whatever is left is let go before
        // the test ends.
        f.backend->releaseAll("POST", kValidate);
    }

    // Save pressed before the debounce ended sends that quantity once, at Save.
    void saveSendsThePendingQuantity()
    {
        PosLineEditModel *model = edit(cartLine());
        model->setQuantityCheckDelay(60000);
        model->setQuantityText(QStringLiteral("9"));
        model->save();
        // The dialog closes within save() itself; the request is answered later, which is why the
        // changed callback is waited for separately.
        QCOMPARE(m_closed, 1);
        QVERIFY(!model->isCheckPending());
        QTRY_COMPARE(m_changed, 1);
        QCOMPARE(f.count(kSetQuantity), 1);
        QCOMPARE(f.lastBody(kSetQuantity)["quantity"], Json(9));
        // The discount field was not touched, so Save sends the quantity alone.
        QCOMPARE(f.count(kDiscount), 0);
    }

    // Discount limits and what Save then sends.
    void discountOnSave_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("current");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("canSave");
        // Kept as JSON text so that the number's form is compared too: a limit of 10 must go out
        // as 10.0.
        QTest::addColumn<QByteArray>("sent");   // empty: no discount call

        QTest::newRow("above the limit") << 10.0 << 0.0 << "12"
                                         << "Max allowed: 10%" << false << QByteArray();
        QTest::newRow("within") << 10.0 << 0.0 << "7.5"
                                << "" << true << QByteArray("7.5");
        QTest::newRow("the limit itself") << 10.0 << 0.0 << "10"
                                          << "" << true << QByteArray("10.0");
        // An emptied field shows the limit as its error text and yet can be saved. It stands for
        // 0, so a current discount of 5 is cleared by sending 0.0.
        QTest::newRow("emptied: clears a discount") << 10.0 << 5.0 << ""
                                                    << "Max allowed: 10%" << true << QByteArray("0.0");
        QTest::newRow("emptied: none to clear") << 10.0 << 0.0 << ""
                                                << "Max allowed: 10%" << true << QByteArray();
        // The typed text is compared with the current discount as a fraction; 12.5 against 12.5 is
        // no change, so no request is due.
        QTest::newRow("unchanged fraction: nothing sent") << 20.0 << 12.5 << "12.5"
                                                          << "" << true << QByteArray();
        QTest::newRow("discounts off") << 0.0 << 0.0 << "5"
                                       << "Discounts are disabled for this product." << false << QByteArray();
    }

    void discountOnSave()
    {
        QFETCH(double, max);
        QFETCH(double, current);
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QFETCH(bool, canSave);
        QFETCH(QByteArray, sent);
        PosLineEditModel *model = edit(cartLine(max, current));
        model->setDiscountText(typed);
        QCOMPARE(model->discountError(), error);
        QCOMPARE(model->canSave(), canSave);
        if (!canSave)
            return;
        model->save();
        // The callback runs even where no discount is sent, so this wait ends in every row that
        // gets here and the counts below are taken after Save has finished.
        QTRY_COMPARE(m_changed, 1);
        QCOMPARE(f.count(kSetQuantity), 0);
        QCOMPARE(f.count(kDiscount), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(jsonBytes(f.lastBody(kDiscount)["discount_percent"]), sent);
    }

    // A line without product_in_cart_id: Save skips the discount and runs the callback.
    void noLineIdSkipsTheDiscount()
    {
        Json line = cartLine();
        // 5 is within the line's limit of 10 and would be sent otherwise, so the missing id is the
        // sole reason for the zero count.
        line.erase("product_in_cart_id");
        PosLineEditModel *model = edit(line);
        model->setDiscountText(QStringLiteral("5"));
        model->save();
        QTRY_COMPARE(m_changed, 1);
        QCOMPARE(f.count(kDiscount), 0);
    }

    // A dialog closed while its check is out shows nothing of the answer and asks for no more.
    void closedDialogIgnoresItsCheck()
    {
        f.backend->on("POST", kSetQuantity, FakeResponse::envelope(200, Json("Updated")));
        f.backend->hold("POST", kSetQuantity);
        PosLineEditModel *model = edit(cartLine());
        model->setQuantityText(QStringLiteral("5"));
        // The request has to be out before the model goes; deleted during the debounce, the model
        // would have nothing to ignore.
        QTRY_COMPARE(f.backend->heldCount("POST", kSetQuantity), 1);
        // The cart carries the request on without the model: its validation still follows, while
        // the callback, which belongs to the model, must not run.
        delete model;
        QVERIFY(f.backend->release("POST", kSetQuantity));
        QTRY_COMPARE(f.count(kValidate), 1);   // the set's own validation
        // The dialog's own validation would follow the set's at once; give it time to show up.
        spinEventLoop(100);
        QCOMPARE(f.count(kValidate), 1);
        QCOMPARE(m_changed, 0);
    }

    // Remove asks first; declined, the dialog stays; confirmed, it closes after the removal.
    void remove()
    {
        bool confirm = false;
        PosCart::Views views;
        // Captures the flag by reference, so setting it to true later changes the answer to the
        // next question without new views.
        views.confirmRemoval = [&confirm](QString) { return answer(confirm); };
        f.cart->setViews(views);
        PosLineEditModel *model = edit(cartLine());
        model->setQuantityText(QStringLiteral("8"));
        QVERIFY(awaitTask(model->remove()).ok());
        // Asking to remove the line drops the waiting check for 8 even though the removal is
        // declined, so that quantity is not sent behind the question.
        QVERIFY(!model->isCheckPending());
        QCOMPARE(m_closed, 0);
        QCOMPARE(f.count(kSetQuantity), 0);
        confirm = true;
        QVERIFY(awaitTask(model->remove()).ok());
        QCOMPARE(m_closed, 1);
        QCOMPARE(m_changed, 1);
        // Removal has no endpoint of its own here: it is the quantity call with 0, a value the
        // quantity field itself refuses.
        QCOMPARE(f.lastBody(kSetQuantity)["quantity"], Json(0));
    }

    // ---- the discount dialog ----

    void discountDialog_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<QString>("typed");   // "-": untouched
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");   // empty: nothing applied

        QTest::newRow("opens with 15, Clear") << 15.0 << "-" << true << ""
                                              << "Discount cleared";
        // Apply on an empty field means 0 and is reported with the same words as Clear.
        QTest::newRow("empty field applies 0") << 0.0 << "-" << false << ""
                                               << "Discount cleared";
        QTest::newRow("within") << 0.0 << "20" << false << ""
                                << "Discount applied: 20%";
        QTest::newRow("above") << 0.0 << "30" << false << "Max allowed: 25%"
                               << "";
        // A lone decimal point can occur while a fraction is being typed; it gets the limit
        // message, as a value above the limit does.
        QTest::newRow("not a number") << 0.0 << "." << false << "Max allowed: 25%"
                                      << "";
    }

    void discountDialog()
    {
        QFETCH(double, current);
        QFETCH(QString, typed);
        QFETCH(bool, clear);
        QFETCH(QString, error);
        QFETCH(QString, message);
        auto *model = new PosDiscountModel(
            QStringLiteral("88"), 25, current, f.cart, [this] { ++m_changed; }, f.catalogue);
        connect(model, &PosDiscountModel::closeRequested, this, [this] { ++m_closed; });
        // The literal 15 fits because it is the one positive discount in the table. A current
        // discount of 0 leaves the field empty instead of showing "0".
        QCOMPARE(model->discountText(), current > 0 ? QStringLiteral("15") : QString());
        QCOMPARE(model->offersClear(), current > 0);
        QCOMPARE(model->hint(), QStringLiteral("0 \u2013 25"));
        QVERIFY(model->canApply());
        if (typed != QLatin1String("-"))
            model->setDiscountText(typed);
        QCOMPARE(model->error(), error);
        // Here error and canApply() are strict opposites, unlike the line edit model, where an
        // emptied discount shows an error and can still be saved.
        QCOMPARE(model->canApply(), error.isEmpty());
        // In the refused rows apply() is called although canApply() is false, so apply() has to
        // turn the value down itself and not rely on a disabled button.
        if (clear)
            model->clear();
        else
            model->apply();
        QCOMPARE(m_closed, message.isEmpty() ? 0 : 1);
        if (message.isEmpty()) {
            QCOMPARE(model->error(), QStringLiteral("Max allowed: 25%"));
            // A refused discount sends nothing; a request would be on the wire by now.
            spinEventLoop(50);
            QCOMPARE(f.count(kDiscount), 0);
            return;
        }
        QTRY_COMPARE(m_changed, 1);
        QCOMPARE(f.messages, QStringList{message});
        // A limit of 0 leaves nothing to apply, which is the case in which the dialog shows its
        // blocked notice.
        QVERIFY(PosDiscountModel::isBlocked(0));
    }

    // ---- on screen ----

    void editDialogOnScreen()
    {
        ScreenFixture fixture;
        fixture.openWindow(QSize(900, 800));
        fixture.showWindow();
        PosLineEditModel *model = edit(cartLine(10, 0));
        PosLineEditDialog::open(fixture.host, model, false);
        QTRY_COMPARE(fixture.host->modalCount(), 1);
        auto *dialog = fixture.window->findChild<PosLineEditDialog *>();
        QVERIFY(dialog);
        QVERIFY(dialog->width() <= PosLineEditDialog::kMaxWidth);
        auto *quantity = dialog->findChild<OnscreenKeyboardAwareField *>(QStringLiteral("editQuantityField"));
        // Focus arrives through the event loop once the dialog is shown, so it is waited for and
        // not compared at once.
        QTRY_VERIFY(quantity->hasFocus());
        QCOMPARE(quantity->text(), QStringLiteral("3"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("editCartItemUnitPrice"))->text(),
                 QStringLiteral("Unit Price: \u20B912.50"));
        auto *save = dialog->findChild<QPushButton *>(QStringLiteral("editSaveButton"));
        QVERIFY(save->isEnabled());

        quantity->selectAll();
        // With everything selected one Backspace empties the field, which must disable Save and
        // show the error at once, before any request.
        QTest::keyClick(quantity, Qt::Key_Backspace);
        QVERIFY(!save->isEnabled());
        auto *error = dialog->findChild<QLabel *>(QStringLiteral("editQuantityError"));
        QCOMPARE(error->text(), QStringLiteral("Enter a valid quantity (>= 1)"));
        QVERIFY(error->isVisible());

        // An emptied field counts as 0 for a preset, so +20 gives 20, not 23 from the opening
        // quantity of 3.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("preset_20")), Qt::LeftButton);
        QCOMPARE(quantity->text(), QStringLiteral("20"));
        QVERIFY(!error->isVisible());
        QTRY_COMPARE(f.count(kSetQuantity), 1);
        // Save comes back once the check for 20 has been answered; the discount steps below need
        // it enabled to show their own effect on it.
        QTRY_VERIFY(save->isEnabled());

        auto *discount = dialog->findChild<OnscreenKeyboardAwareField *>(QStringLiteral("editDiscountField"));
        QTest::keyClicks(discount, QStringLiteral("12"));
        QVERIFY(!save->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("editDiscountError"))->text(),
                 QStringLiteral("Max allowed: 10%"));
        // Backspace turns 12 into 1, which is within the limit of 10; that 1 is what goes out as
        // 1.0 after Save.
        QTest::keyClick(discount, Qt::Key_Backspace);
        QVERIFY(save->isEnabled());

        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(fixture.host->modalCount(), 0);
        QTRY_COMPARE(f.count(kDiscount), 1);
        QCOMPARE(f.lastBody(kDiscount)["discount_percent"], Json(1.0));
        fixture.closeWindow();
    }

    void discountBlockedNotice()
    {
        ScreenFixture fixture;
        fixture.openWindow(QSize(900, 800));
        fixture.showWindow();
        // A limit of 0 makes the dialog open as a notice with an OK button. The callback is left
        // empty, as nothing is applied on this path.
        PosDiscountDialog::open(fixture.host, new PosDiscountModel(QStringLiteral("88"), 0, 0, f.cart, {}), false);
        QTRY_COMPARE(fixture.host->modalCount(), 1);
        auto *title = fixture.window->findChild<QLabel *>(QStringLiteral("dialogTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), QStringLiteral("Discount Blocked"));
        QTest::mouseClick(fixture.window->findChild<QPushButton *>(QStringLiteral("discountBlockedOk")),
                          Qt::LeftButton);
        QTRY_COMPARE(fixture.host->modalCount(), 0);
        fixture.closeWindow();
    }
};

DORMEK_TEST_MAIN(TestPosLineEdit)
} // namespace test_pos_line_edit

#include "test_pos_line_edit.moc"
