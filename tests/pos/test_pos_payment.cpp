/*
 * Drives the payment side of the point of sale screen against a scripted backend: which payment
 * method is picked, how bank accounts load, fail and reload, what the payment mode sheet offers,
 * and how the split dialog balances amounts. Tests script an answer for a path, start a PosPayment
 * task, then check its state, the request body or the widgets on screen. The fixture and backend
 * are shared by the tests, so init() resets them and opens the views before any test body runs.
 * Loads of accounts have to be scripted before the fetch that uses them.
 */
#include "core/spawn.h"
#include "ui/theme/tones.h"
#include "pos/pos_cart.h"
#include "pos/pos_sale_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_choice_sheet.h"
#include "pos/pos_payment.h"
#include "pos/pos_payment_mode_sheet.h"
#include "pos/split_payment_dialog.h"
#include "pos/split_payment_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/app_theme.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_pos_payment {

namespace {

// Both paths serve for scripting answers, for holding requests and for looking up what was sent,
// so a test and its checks must use the same constant.
const QString kMethods = QStringLiteral("/payment-method/");
const QString kAccounts = QStringLiteral("/store-bank-details/");

// The label goes through std::string because two C strings cannot be joined with +.
Json methodRecord(const char *id, bool enabled)
{
    return Json{{"id", id}, {"is_enabled", enabled}, {"payment_method_name", std::string("Method ") + id}};
}

// Two accounts that differ on purpose: acc-1 has a bank name and is not the default, acc-2 has
// only a holder name and is the default. Tests rely on this order: acc-1 is field 0 and sheet row
// 2, acc-2 is field 1 and sheet row 3, and acc-2 is the one that takes the balance in the split
// dialog.
Json accounts()
{
    return Json::array({Json{{"id", "acc-1"}, {"bank_name", "HDFC"}, {"account_number_or_upi_id", "5010"},
                             {"is_default", false}},
                        Json{{"id", "acc-2"}, {"account_holder_name", "Asha"}, {"account_number_or_upi_id", "asha@upi"},
                             {"is_default", true}}});
}

} // namespace

// Qt Test runs the private slots in order of declaration, and a slot ending in _data supplies the
// rows for the slot of the same name. Helpers stay above the slots section so that they are not
// run as tests.
class TestPosPayment : public QObject
{
    Q_OBJECT

    PosSaleFixture f;
    // Must stay declared after f: members are initialised in order of declaration, and this
    // reference binds to a part of f.
    ScreenFixture &s = f.screen;
    // Looked up through the cart on each call instead of being stored, since init() opens the
    // views again for every test.
    PosPayment *payment() const { return f.cart->payment(); }

    // Scripts the list as the answer and waits for the load to end. A failing QVERIFY returns from
    // this helper only, so the calling test carries on with the failure recorded.
    void loadAccounts(const Json &list)
    {
        f.backend->on("POST", kAccounts, FakeResponse::envelope(200, list));
        QVERIFY(awaitTask(payment()->fetchStoreBankDetails()).ok());
    }

    // Starts the dialog's task without waiting for it, so that the test can go on and use the
    // dialog while it is open.
    SplitPaymentDialog *openSplit()
    {
        spawn(payment()->showMultiModeDialog());
        SplitPaymentDialog *dialog = nullptr;
        // QTRY_VERIFY leaves its function with a plain return, which does not compile in one that
        // returns a pointer, hence the void lambda. On a timeout only the lambda ends, and the
        // result is null.
        [&] { QTRY_VERIFY((dialog = s.window->findChild<SplitPaymentDialog *>())); }();
        return dialog;
    }

    // Types into a field as a person does: the whole text replaced.
    static void typeInto(OnscreenKeyboardAwareField *field, const QString &text)
    {
        field->setFocus();
        // With the old text selected, the first key replaces it. Without this, "30" would be added
        // to what the field already holds.
        field->selectAll();
        QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    // Runs once before the first test; the backend made here serves all of them.
    void initTestCase()
    {
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    // Runs before each test and before each data row. The backend outlives a single test, so it is
    // reset first and the views open against the reset one.
    void init()
    {
        resetForNextTest(*f.backend);
        f.openWithViews();
    }

    // Qt Test calls this after a failed test too, so windows left open by an early return are
    // still closed.
    void cleanup() { f.closeAll(); }

    // ---- the payment method ----

    void methodPick_data()
    {
        // An enabled method wins over an earlier disabled one, so m2 is picked over m1. A disabled
        // method is still taken when it is the only one, and a numeric id 7 comes back as the text
        // "7".
        QTest::addColumn<Json>("methods");
        QTest::addColumn<QString>("id");
        QTest::newRow("first enabled") << Json::array({methodRecord("m1", false), methodRecord("m2", true)}) << "m2";
        QTest::newRow("lone disabled") << Json::array({methodRecord("m1", false)}) << "m1";
        QTest::newRow("numeric id") << Json::array({Json{{"id", 7}, {"is_enabled", true}}}) << "7";
        QTest::newRow("empty") << Json::array() << "";
    }

    void methodPick()
    {
        QFETCH(Json, methods);
        // Has to be set before the fetch, because the request body checked below carries this id.
        f.catalogue->setCustomerUserId(QStringLiteral("u-1"));
        f.backend->on("POST", kMethods, FakeResponse::envelope(200, methods));
        QVERIFY(awaitTask(payment()->fetchPaymentMethods()).ok());
        // An empty list leaves no id at all; value_or turns that into an empty string so one
        // comparison serves all rows.
        QTEST(payment()->paymentMethodId().value_or(QString()), "id");
        // The whole body is compared, so a field added to or dropped from the request fails here.
        QCOMPARE(f.lastBody(kMethods).dump(),
                 Json({{"store_id", "s1"}, {"customer_user_id", "u-1"}, {"query", Json::object()}, {"store_access", true},
                       {"order_by", "payment_method_template_id"}, {"view", true}})
                     .dump());
    }

    // A failed or refused load is tried again when an order needs the method; an answered one is not.
    void methodReloadedWhenNeeded_data()
    {
        // The count covers the first fetch and what ensurePaymentMethod() adds. A 500 or a refusal
        // gives 2 requests and a held method; an empty but successful list counts as an answer, so
        // it stays at 1 with nothing held.
        QTest::addColumn<FakeResponse>("first");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("held");
        QTest::newRow("failed") << FakeResponse::json(500, Json::object()) << 2 << true;
        QTest::newRow("refused") << FakeResponse::envelope(401, nullptr, QStringLiteral("no")) << 2 << true;
        QTest::newRow("answered, none listed") << FakeResponse::envelope(200, Json::array()) << 1 << false;
    }

    void methodReloadedWhenNeeded()
    {
        QFETCH(FakeResponse, first);
        // The second answer lists m3 and is used only if the code asks again.
        f.backend->onSequence("POST", kMethods,
                              {first, FakeResponse::envelope(200, Json::array({methodRecord("m3", true)}))});
        LogCapture log({QStringLiteral("StoreOwnerPOS.Payment")});
        // ok() holds even for the rows with status 500 and 401: it tells that the task ran to its
        // end, not that the load succeeded. The missing id on the next line shows the outcome.
        QVERIFY(awaitTask(payment()->fetchPaymentMethods()).ok());
        QVERIFY(!payment()->paymentMethodId());
        // The task's value is a bool telling whether a method is held once it ends.
        const auto held = awaitTask(payment()->ensurePaymentMethod());
        QVERIFY(held.ok());
        QTEST(*held.value, "held");
        QTEST(f.count(kMethods), "requests");
        // Once held, nothing is asked again.
        QVERIFY(awaitTask(payment()->ensurePaymentMethod()).ok());
        QTEST(f.count(kMethods), "requests");
    }

    void bankAccounts()
    {
        loadAccounts(accounts());
        QCOMPARE(f.lastBody(kAccounts).dump(),
                 Json({{"store_id", "s1"}, {"store_access", true}, {"create", false}, {"query", {{"is_active", true}}}})
                     .dump());
        QCOMPARE(payment()->storeBankAccounts().size(), size_t(2));
        // A refusal keeps what was loaded, marked as not current, with a Retry.
        f.backend->on("POST", kAccounts, FakeResponse::envelope(500, nullptr, QStringLiteral("down")));
        // The refused load also ends as an ok task; the failure shows only in accountsLoad().
        QVERIFY(awaitTask(payment()->fetchStoreBankDetails()).ok());
        QCOMPARE(payment()->storeBankAccounts().size(), size_t(2));
        QVERIFY(payment()->accountsLoad()->isStale());
        QVERIFY(payment()->accountsLoad()->canRetry());
    }

    // The sheet says while the accounts load and that a refusal failed (never "no accounts"); its
    // Retry asks again and the accounts join the choices.
    void paymentSheetFollowsTheAccountsLoad()
    {
        // The sheet opens before any account is loaded, so the changes below must reach a sheet
        // already on screen.
        spawn(payment()->showPaymentModeSelector());
        PosPaymentModeSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosPaymentModeSheet *>()));
        f.backend->on("POST", kAccounts, FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        // Holding the request keeps the load pending, so the spinner can be seen before the
        // refusal arrives.
        f.backend->hold("POST", kAccounts);
        spawn(payment()->fetchStoreBankDetails());
        QTRY_VERIFY(sheet->findChild<QWidget *>(QStringLiteral("bankAccountsSpinner"))->isVisible());
        // Waits until the request has reached the backend, so that the release has something to
        // let go.
        QTRY_COMPARE(f.backend->heldCount("POST", kAccounts), 1);
        f.backend->releaseAll("POST", kAccounts);
        auto *failure = sheet->findChild<QLabel *>(QStringLiteral("bankAccountsError"));
        QTRY_VERIFY(failure->isVisible());
        QCOMPARE(failure->text(), QStringLiteral("Not allowed"));
        // Only the two fixed rows, "Unpaid" and "Split Payment", are there after the refusal.
        QCOMPARE(sheet->rows().size(), 2);
        f.backend->on("POST", kAccounts, FakeResponse::envelope(200, accounts()));
        clickWhenPlaced(sheet->findChild<QPushButton *>(QStringLiteral("bankAccountsRetry")));
        // The hold outlasts releaseAll(), so the retry is held as well and needs its own release.
        QTRY_COMPARE(f.backend->heldCount("POST", kAccounts), 1);
        f.backend->releaseAll("POST", kAccounts);
        // Two fixed rows plus two accounts make 4, and the first account lands at index 2.
        QTRY_COMPARE(sheet->rows().size(), 4);
        QVERIFY(!failure->isVisible());
        QCOMPARE(sheet->rows()[2]->title(), QStringLiteral("HDFC"));
    }

    // ---- labels and colours ----

    void labelsAndColours_data()
    {
        // The label depends on the account list, the colour and role on the mode alone. So the
        // unknown "acc-9" is labelled "Select" yet has the same positive colour as a listed
        // account.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<AppTheme::Role>("role");
        QTest::newRow("unpaid") << "UNPAID" << "Unpaid" << Tones::negative().deep << AppTheme::Role::negative;
        QTest::newRow("split") << "MULTI-MODE" << "Split" << Tones::accent().ink << AppTheme::Role::accent;
        QTest::newRow("bank name") << "acc-1" << "HDFC" << Tones::positive().dark << AppTheme::Role::positive;
        QTest::newRow("holder") << "acc-2" << "Asha" << Tones::positive().dark << AppTheme::Role::positive;
        QTest::newRow("numeric id as text") << "42" << "Bank" << Tones::positive().dark
                                            << AppTheme::Role::positive;
        QTest::newRow("unknown id") << "acc-9" << "Select" << Tones::positive().dark << AppTheme::Role::positive;
    }

    void labelsAndColours()
    {
        QFETCH(QString, mode);
        Json list = accounts();
        // An account with a numeric id and no names: it must match the mode "42" given as text,
        // and falls back to the label "Bank".
        list.push_back(Json{{"id", 42}});
        QTEST(PosPayment::paymentLabelOf(mode, list), "label");
        QTEST(PosPayment::paymentColorOf(mode).color(), "colour");
        // The chips and tags of the mode take its role.
        QTEST(PosPayment::paymentRoleOf(mode), "role");
    }

    // ---- the payment mode sheet ----

    // "Unpaid", "Split Payment", then the accounts; picking an account sets the mode and keeps
    // the recorded split.
    void paymentSheetPick()
    {
        loadAccounts(accounts());
        payment()->setSplitAmounts({{QStringLiteral("acc-1"), 10.0}});
        spawn(payment()->showPaymentModeSelector());
        PosPaymentModeSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosPaymentModeSheet *>()));
        QStringList titles;
        // A star marks the chosen row, so one list comparison checks titles, order and selection
        // together.
        for (const auto *row : sheet->rows())
            titles << row->title() + (row->isChosen() ? QStringLiteral("*") : QString());
        QCOMPARE(titles, (QStringList{"Unpaid*", "Split Payment", "HDFC", "Asha"}));
        QTest::mouseClick(sheet->rows()[3], Qt::LeftButton);
        // The sheet closes and the mode changes after the click has returned, so both are polled
        // for.
        QTRY_COMPARE(s.host->modalCount(), 0);
        QTRY_COMPARE(payment()->paymentMode(), QStringLiteral("acc-2"));
        QCOMPARE(payment()->paymentLabel(), QStringLiteral("Asha"));
        QCOMPARE(payment()->splitAmounts().size(), 1);
    }

    // "Split Payment" opens the split dialog in MULTI-MODE; Cancel leaves the sale unpaid and the
    // recorded split as it was.
    void splitFromSheetThenCancel()
    {
        loadAccounts(accounts());
        payment()->setSplitAmounts({{QStringLiteral("acc-1"), 10.0}});
        spawn(payment()->showPaymentModeSelector());
        PosPaymentModeSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = s.window->findChild<PosPaymentModeSheet *>()));
        QTest::mouseClick(sheet->rows()[1], Qt::LeftButton);
        SplitPaymentDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = s.window->findChild<SplitPaymentDialog *>()));
        // The mode changes as soon as the dialog opens, before anything is confirmed, which is why
        // Cancel has to set it back to UNPAID.
        QCOMPARE(payment()->paymentMode(), QStringLiteral("MULTI-MODE"));
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(payment()->paymentMode(), QStringLiteral("UNPAID"));
        QCOMPARE(payment()->paymentLabel(), QStringLiteral("Unpaid"));
        QCOMPARE(payment()->splitAmounts().size(), 1);
    }

    // ---- the split dialog ----

    // Opens with the total on the balancing account; typing rebalances; Confirm records the
    // amounts above 0 in account order and keeps MULTI-MODE.
    void splitConfirm()
    {
        loadAccounts(accounts());
        // The 100.0 is the grand total the dialog has to split, not a price multiplied by the 2.
        f.catalogue->setCart(2, 100.0, Json::array());
        SplitPaymentDialog *dialog = openSplit();
        QCOMPARE(dialog->fields().size(), 2);
        QCOMPARE(dialog->fields()[0]->text(), QString());
        QCOMPARE(dialog->fields()[1]->text(), QStringLiteral("100.00"));
        // The name shows the account number in brackets after the bank name; an account known by
        // its holder shows the holder alone.
        QCOMPARE(dialog->fields()[0]->accessibleName(), QStringLiteral("HDFC (5010)"));
        QCOMPARE(dialog->fields()[1]->accessibleName(), QStringLiteral("Asha"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("splitGrandTotal"))->text(),
                 QString::fromUtf8("Grand Total: ₹100.00"));
        QVERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(!dialog->errorLabel()->isVisible());

        // Typing into the other account recalculates the balancing one: 100 - 30 = 70.
        typeInto(dialog->fields()[0], QStringLiteral("30"));
        QCOMPARE(dialog->fields()[1]->text(), QStringLiteral("70.00"));
        QVERIFY(dialog->confirmButton()->isEnabled());

        // The balancing field edited short: the error line and Confirm off.
        typeInto(dialog->fields()[1], QStringLiteral("60"));
        // Editing the balancing field itself moves nothing else, so 30 + 60 = 90 stays short of
        // 100.
        QVERIFY(dialog->errorLabel()->isVisible());
        QCOMPARE(dialog->errorLabel()->text(), QString::fromUtf8("Total must match ₹100.00 (Current: ₹90.00)"));
        QVERIFY(!dialog->confirmButton()->isEnabled());

        // Over the total on A: B turns negative, refused.
        typeInto(dialog->fields()[0], QStringLiteral("150"));
        // 100 - 150 = -50. The sum is still 100, so the match with the total holds and the
        // negative amount has to be refused by a check of its own.
        QCOMPARE(dialog->fields()[1]->text(), QStringLiteral("-50.00"));
        QCOMPARE(dialog->errorLabel()->text(), QString::fromUtf8("Amounts cannot be negative (Current: ₹100.00)"));
        QVERIFY(!dialog->confirmButton()->isEnabled());

        // A valid amount recovers from the error: 100 - 25.5 = 74.5 replaces the negative balance.
        typeInto(dialog->fields()[0], QStringLiteral("25.5"));
        QVERIFY(dialog->confirmButton()->isEnabled());
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(s.host->modalCount(), 0);
        QCOMPARE(payment()->paymentMode(), QStringLiteral("MULTI-MODE"));
        // Both amounts are exact in binary, so they can be compared without a tolerance.
        const QList<QPair<QString, double>> expected{{QStringLiteral("acc-1"), 25.5}, {QStringLiteral("acc-2"), 74.5}};
        QCOMPARE(payment()->splitAmounts(), expected);
    }

    // Every opening starts again, whatever was recorded; a tap outside does not close it.
    void splitStartsAfresh()
    {
        loadAccounts(accounts());
        f.catalogue->setCart(1, 40.0, Json::array());
        // Recorded on acc-1, yet the dialog must open with that field empty and the full 40.00 on
        // acc-2.
        payment()->setSplitAmounts({{QStringLiteral("acc-1"), 40.0}});
        SplitPaymentDialog *dialog = openSplit();
        QCOMPARE(dialog->fields()[0]->text(), QString());
        QCOMPARE(dialog->fields()[1]->text(), QStringLiteral("40.00"));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(5, 5));
        // A closing dialog would be gone by now.
        QTest::qWait(50);
        QCOMPARE(s.host->modalCount(), 1);
    }

    // Without accounts: the dialog says why and Confirm stays off.
    void splitWithoutAccounts()
    {
        // No accounts are loaded in this test, so the dialog has no fields to build.
        f.catalogue->setCart(1, 55.0, Json::array());
        SplitPaymentDialog *dialog = openSplit();
        QVERIFY(dialog->fields().isEmpty());
        QVERIFY(dialog->noAccountsLabel()->isVisible());
        QCOMPARE(dialog->noAccountsLabel()->text(), SplitPaymentModel::kNoAccountsText);
        QVERIFY(!dialog->errorLabel()->isVisible());
        QVERIFY(!dialog->confirmButton()->isEnabled());
        // A disabled button ignores the click, so the dialog stays open and nothing is recorded.
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QCOMPARE(s.host->modalCount(), 1);
        QVERIFY(payment()->splitAmounts().isEmpty());
    }

    // Accounts that are on their way or failed to load are not "no account": the dialog shows their
    // load, its Retry brings the fields, the total on the balancing one.
    void splitWhileAccountsLoadOrFail()
    {
        f.catalogue->setCart(1, 55.0, Json::array());
        f.backend->on("POST", kAccounts, FakeResponse::envelope(403, nullptr, QStringLiteral("Not allowed")));
        f.backend->hold("POST", kAccounts);
        spawn(payment()->fetchStoreBankDetails());
        // The load must be under way before the dialog opens, so that its first state is Loading.
        QTRY_COMPARE(f.backend->heldCount("POST", kAccounts), 1);
        SplitPaymentDialog *dialog = openSplit();
        QVERIFY(!dialog->noAccountsLabel()->isVisible());
        QVERIFY(dialog->accountsState()->isVisible());
        QCOMPARE(dialog->accountsState()->showing(), StatePanel::Showing::Loading);
        // Confirm stays off while loading and after the failure, since there are no fields yet to
        // hold the total.
        QVERIFY(!dialog->confirmButton()->isEnabled());

        f.backend->releaseAll("POST", kAccounts);
        QTRY_COMPARE(dialog->accountsState()->showing(), StatePanel::Showing::Failure);
        QVERIFY(dialog->accountsState()->isVisible());
        QVERIFY(!dialog->noAccountsLabel()->isVisible());
        QVERIFY(!dialog->errorLabel()->isVisible());
        auto *retry = visibleChild<QPushButton>(dialog, QStringLiteral("splitAccountsRetry"));
        QVERIFY(retry);
        QVERIFY(!dialog->confirmButton()->isEnabled());

        // Drops the hold along with the refusal, so the retry is answered at once and needs no
        // release.
        f.backend->clearScript();
        f.backend->on("POST", kAccounts, FakeResponse::envelope(200, accounts()));
        retry->click();
        QTRY_COMPARE(dialog->fields().size(), 2);
        QVERIFY(!dialog->accountsState()->isVisible());
        QVERIFY(!dialog->noAccountsLabel()->isVisible());
        // The fields are built in the dialog already open, and the balancing one starts with the
        // full total, which makes Confirm available without typing.
        QCOMPARE(dialog->fields()[1]->text(), QStringLiteral("55.00"));
        QVERIFY(dialog->fields()[1]->isVisible());
        QVERIFY(dialog->confirmButton()->isEnabled());
    }

    // Starts from a split sale so that both the mode and the amounts have something to clear.
    void resetAfterOrder()
    {
        payment()->setPaymentMode(QStringLiteral("MULTI-MODE"));
        payment()->setSplitAmounts({{QStringLiteral("acc-1"), 5.0}, {QStringLiteral("acc-2"), 0.0}});
        QCOMPARE(payment()->splitAmounts().size(), 1);   // only amounts above 0 are kept
        payment()->resetAfterOrder();
        QCOMPARE(payment()->paymentMode(), QStringLiteral("UNPAID"));
        QVERIFY(payment()->splitAmounts().isEmpty());
    }
};

// Stays inside the namespace because it names the class unqualified. The moc include after it is
// needed because a Q_OBJECT class is defined in this source file and not in a header.
DORMEK_TEST_MAIN(TestPosPayment)
} // namespace test_pos_payment

#include "test_pos_payment.moc"
