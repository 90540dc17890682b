/*
 * Drives the payout accounts part of the settings screen against a fake backend. The record, code
 * and form tests call the core and form functions directly, and the save test awaits one create
 * request without a window. The others go through openPayouts, which sets the backend's answers,
 * opens the tab and waits for its first load. Listing and creating accounts are both POSTs to the
 * same address, so these tests tell them apart by request count and swap the registered answer
 * between steps. One backend serves the whole run and is reset before each test, while the window
 * is closed after each.
 */
#include "app/screen_catalog.h"
#include "support/write_pass.h"
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/store_bank_details.h"
#include "core/store_lists_api.h"
#include "settings/payout_account_form.h"
#include "settings/payout_accounts_model.h"
#include "settings/payout_list_view.h"
#include "settings/payouts_tab.h"
#include "settings/settings_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/toggle_switch.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace test_payout_accounts {

namespace {
// Paths the fake backend matches, together with the method. The same strings are used to register
// answers, count requests and hold them.
const QString kStores = QStringLiteral("/user-stores/");
const QString kAccounts = QStringLiteral("/store-bank-details/");
const QString kYears = QStringLiteral("/financial-year-operations/");

// Takes the parse result's value without checking it, so the text must be valid JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Three years, one for each label case: the current year ending in 2027 gives "FY 2027" with the
// active mark, one without the is_current_fy field gives plain "FY 2026", and an end date that
// can't be read gives just "FY". With the "All Accounts" entry in front, a loaded filter therefore
// has 4 entries.
const char *const kYearRows = R"([{"id": "fy-26", "end_date": "2027-03-31", "is_current_fy": true},
                                  {"id": "fy-25", "end_date": "2026-03-31"},
                                  {"id": "fy-x", "end_date": "someday"}])";
} // namespace

// Qt Test runs the private slots as tests, and a slot with a matching _data function runs once per
// row. The helpers above the slots read the live screen, so they are usable only after
// openPayouts.
class TestPayoutAccounts : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Holds the window, host and navigator. Its host is null in tests that open no window, which
    // is why cleanup checks it.
    ScreenFixture f;
    // A QPointer, so it turns null by itself once the screen is destroyed instead of dangling.
    QPointer<SettingsScreen> screen;

    // The cast is unchecked: the screen must exist and its kPayouts tab must be a PayoutsTab.
    PayoutsTab *payouts() const { return static_cast<PayoutsTab *>(screen->tab(SettingsScreen::kPayouts)); }
    // Brings the tab to a settled first load. On return the backend has counted exactly one
    // accounts request and one years request, and later counts in the tests start from there. By
    // default the years answer with the three rows above.
    void openPayouts(const FakeResponse &accounts, const FakeResponse &years = FakeResponse::envelope(200, J(kYearRows)))
    {
        // Awaited first, so the access token is in place before the screen sends anything.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        // Answers are registered before the screen exists, so a request finds its answer whenever
        // the screen sends it.
        backend->on("POST", kStores, FakeResponse::envelope(200, Json::object()));
        backend->on("POST", kAccounts, accounts);
        backend->on("POST", kYears, years);
        f.openWindow(QSize(1366, 768));
        // The window has to be really shown: cardCount and several tests rely on isVisible(),
        // which is false for a widget in a hidden window.
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        // Pushed over a placeholder, so settings is not the bottom route of the navigator.
        screen = new SettingsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTest::mouseClick(screen->chip(SettingsScreen::kPayouts), Qt::LeftButton);
        // The requests are counted before isLoading() is checked; otherwise the wait could pass
        // before the load had even begun.
        QTRY_COMPARE(backend->countOf("POST", kAccounts), 1);
        QTRY_COMPARE(backend->countOf("POST", kYears), 1);
        // Covers the accounts only: a test that holds the years back still gets past this line.
        QTRY_VERIFY(!payouts()->model()->isLoading());
    }
    // Content of the topmost modal. inSheet treats null as no sheet being open.
    QWidget *sheet() const { return f.host->topModalContent(); }
    template<typename T>
    T *inSheet(const QString &name) const
    {
        // Null both when no sheet is open and when it has no such child, so a QTRY_VERIFY on this
        // call waits for the sheet to appear.
        return sheet() ? sheet()->findChild<T *>(name) : nullptr;
    }
    // Cards the user can see, not just rows in the model: a hidden view counts as 0 even if the
    // model still has rows.
    int cardCount() const { return payouts()->view()->isVisible() ? payouts()->listModel()->rowCount() : 0; }
    QVariant card(int row, int role) const { return payouts()->listModel()->index(row, 0).data(role); }
    // What a card reads in one of its places; "<none>" where it shows nothing.
    QString cardText(int row, int role) const
    {
        const QString text = row < cardCount() ? card(row, role).toString() : QString();
        return text.isEmpty() ? QStringLiteral("<none>") : text;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Started once for the whole run. If the check below fails, Qt Test runs none of the test
        // functions, so init can use the pointer unchecked.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // Each data row counts as a test here too, so request counts and registered answers don't
        // carry over from one row to the next.
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
    }
    void cleanup()
    {
        // Runs after failed tests as well. A failed check returns from the test at once, so a
        // sheet or snack bar may still be open at this point.
        if (f.host) {
            f.host->clearSnackBars();
            // Closes from the top down until none is left; the window goes last, after everything
            // shown over it.
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // A record reads tolerantly: defaults for what is missing, a wrongly typed field as missing.
    void fromJson_data()
    {
        QTest::addColumn<Json>("row");
        // The whole record is flattened into one string, so a row also checks the fields it
        // doesn't mention. "-" stands for an absent bank name or balance, while an absent number
        // or holder is an empty string.
        QTest::addColumn<QString>("summary");
        // id | type | bank | number | holder | holder type | default | active | balance
        QTest::newRow("only id") << J(R"({"id": "a1"})") << "a1|savings|-|||individual|0|1|-";
        QTest::newRow("numeric id") << J(R"({"id": 7, "bank_name": "SBI"})") << "7|savings|SBI|||individual|0|1|-";
        // The text "true" is not a boolean, so is_default falls back to 0. The real false in
        // is_active is taken and gives 0, where a missing field would give 1.
        QTest::newRow("is_default as text") << J(R"({"id": 1, "is_default": "true", "is_active": false})")
                                            << "1|savings|-|||individual|0|0|-";
        // A balance is the exception to strict typing: numeric text is converted, and "1500.50"
        // prints as 1500.5. Text that is no number, as in the next row, leaves the balance unset.
        QTest::newRow("balance as text") << J(R"({"id": 1, "opening_balance": "1500.50"})") << "1|savings|-|||individual|0|1|1500.5";
        QTest::newRow("balance not a number") << J(R"({"id": 1, "opening_balance": "abc"})") << "1|savings|-|||individual|0|1|-";
        // A null bank name reads the same as a missing one.
        QTest::newRow("full") << J(R"({"id": "x", "account_type_choices": "googlepayupi", "bank_name": null,
                                       "account_number_or_upi_id": "cafe@upi", "account_holder_name": "Cafe",
                                       "account_holder_type": "company", "is_default": true, "opening_balance": 200})")
                              << "x|googlepayupi|-|cafe@upi|Cafe|company|1|1|200";
    }
    void fromJson()
    {
        QFETCH(Json, row);
        QFETCH(QString, summary);
        const StoreBankDetails d = StoreBankDetails::fromJson(row);
        const QString shown = QStringList{d.idText(), d.accountTypeChoices, d.bankName.value_or(QStringLiteral("-")),
                                          d.accountNumberOrUpiId, d.accountHolderName, d.accountHolderType,
                                          QString::number(d.isDefault), QString::number(d.isActive),
                                          d.openingBalance ? QString::number(*d.openingBalance) : QStringLiteral("-")}
                                  .join(QLatin1Char('|'));
        QCOMPARE(shown, summary);
        // The summary can't tell 7 from "7", since idText() is text for both. This compares the
        // JSON value itself, so a numeric id has to stay a number.
        QCOMPARE(d.id, row["id"]);   // kept as it came
    }

    void accountTypeCodes()
    {
        // In the order of accountTypeLabels(): the loop pairs codes and labels by index, so a new
        // type needs its code at the same position here and both 9s raised.
        const QStringList codes{"savings", "current", "cash", "bhimupi", "paytmupi", "phonepeupi", "googlepayupi", "amazonpayupi", "other"};
        const QStringList &labels = SettingsApi::accountTypeLabels();
        // Checked before the loop, which indexes the labels up to 8.
        QCOMPARE(labels.size(), 9);
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(SettingsApi::accountTypeCode(labels[i]), codes[i]);
            QCOMPARE(SettingsApi::accountTypeLabel(codes[i]), labels[i]);
        }
        // Stored codes match whatever their case, and "current_account" is accepted as another
        // spelling of "current". An unknown or empty code falls back to the savings label, so
        // turning it into a label and back gives "savings", not the stored text.
        QCOMPARE(SettingsApi::accountTypeLabel(QStringLiteral("GooglePayUPI")), QStringLiteral("Google Pay UPI"));
        QCOMPARE(SettingsApi::accountTypeLabel(QStringLiteral("current_account")), QStringLiteral("Current Account"));
        QCOMPARE(SettingsApi::accountTypeLabel(QStringLiteral("wallet")), QStringLiteral("Savings Bank Account"));
        QCOMPARE(SettingsApi::accountTypeLabel(QString()), QStringLiteral("Savings Bank Account"));
    }

    void holderTypes_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("label");
        // Plain literals work in a QString column because Qt Test converts them when they are
        // streamed in.
        QTest::newRow("individual") << "individual" << "Individual";
        QTest::newRow("company") << "company" << "Company";
        // Case is ignored, and whatever is not "company" reads as Individual, the empty string
        // included.
        QTest::newRow("shouting") << "COMPANY" << "Company";
        QTest::newRow("empty") << "" << "Individual";
        QTest::newRow("other") << "trust" << "Individual";
    }
    void holderTypes()
    {
        QFETCH(QString, stored);
        QFETCH(QString, label);
        QCOMPARE(PayoutAccountForm::holderTypeLabel(stored), label);
    }

    // What the sheet starts from and what a save sends (the body's bytes are core's).
    void formFields()
    {
        PayoutAccountForm fresh;
        // A new form lacks both the bank name and the account number, and either one missing gives
        // this message.
        QCOMPARE(fresh.problem(), QStringLiteral("Please fill mandatory fields"));
        fresh.bankName = QStringLiteral(" ");   // blanks count as filled
        // Still refused, but only for the missing account number. Once that is set, the form
        // passes with its bank name of a single space.
        QCOMPARE(fresh.problem(), QStringLiteral("Please fill mandatory fields"));
        fresh.accountNumber = QStringLiteral("123");
        QVERIFY(fresh.problem().isEmpty());
        SettingsApi::StoreBankDetailsFields sent = fresh.fields();
        // The form passes on labels, not codes; the request that addAndEdit inspects carries the
        // code.
        QCOMPARE(sent.accountType, QStringLiteral("Savings Bank Account"));
        QCOMPARE(sent.holderType, QStringLiteral("Individual"));
        QCOMPARE(sent.country, QStringLiteral("India"));
        QVERIFY(sent.isActive && !sent.isDefault);
        // An empty balance and an unchosen year stay unset rather than becoming 0 or an empty
        // string, so the request can leave them out.
        QVERIFY(!sent.financialYearId && !sent.openingBalance);

        // A thousands separator is refused rather than dropped, so "1,200" becomes neither 1 nor
        // 1200.
        fresh.openingBalance = QStringLiteral("1,200");
        QCOMPARE(fresh.problem(), QString::fromLatin1(PayoutAccountForm::kBadBalance));
        fresh.openingBalance = QStringLiteral("1200.50");
        fresh.financialYearId = QStringLiteral("fy-26");
        sent = fresh.fields();
        // The -1 stands in for a missing value, so an unset balance fails the comparison instead
        // of ending the test with an exception.
        QCOMPARE(sent.openingBalance.value_or(-1), 1200.5);
        QCOMPARE(sent.financialYearId.value_or(Json()), Json("fy-26"));

        // Editing turns the stored codes into the labels the sheet offers: "googlepayupi" becomes
        // "Google Pay UPI" and "company" becomes "Company".
        const PayoutAccountForm edit = PayoutAccountForm::forAccount(StoreBankDetails::fromJson(
            J(R"({"id": 7, "account_type_choices": "googlepayupi", "account_holder_type": "company", "opening_balance": 1500})")));
        QVERIFY(edit.editing);
        QCOMPARE(edit.accountId, Json(7));
        QCOMPARE(edit.accountType, QStringLiteral("Google Pay UPI"));
        QCOMPARE(edit.holderType, QStringLiteral("Company"));
        // A whole number comes back as text with one decimal: 1500 is shown as "1500.0".
        QCOMPARE(edit.openingBalance, QStringLiteral("1500.0"));
        QCOMPARE(edit.country, QStringLiteral("India"));
        // The year is left unset when editing, which is why the sheet in addAndEdit opens with no
        // year chosen.
        QVERIFY(!edit.financialYearId);
    }

    // A payout save counts as saved unless its answer says otherwise in so many words.
    void saveSuccess_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("outcome");
        // Six answers under each of two HTTP codes, 12 rows in all, showing that 200 and 201 are
        // treated alike and that only the status inside the body can turn a save into a refusal.
        for (const int http : {200, 201}) {
            const QByteArray h = QByteArray::number(http);
            QTest::newRow(h + " text") << FakeResponse::text(http, "Saved") << "saved";
            QTest::newRow(h + " list") << FakeResponse::json(http, Json::array()) << "saved";
            QTest::newRow(h + " no status") << FakeResponse::json(http, J(R"({"message": "ok"})")) << "saved";
            QTest::newRow(h + " status 200") << FakeResponse::json(http, J(R"({"status": 200})")) << "saved";
            QTest::newRow(h + " status 201") << FakeResponse::json(http, J(R"({"status": 201})")) << "saved";
            // The HTTP code says success, but the body's own status wins.
            QTest::newRow(h + " status 400") << FakeResponse::json(http, J(R"({"status": 400})")) << "refused";
        }
    }
    void saveSuccess()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, outcome);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        backend->on("POST", kAccounts, answer);
        PayoutAccountForm form;
        form.bankName = QStringLiteral("HDFC");
        form.accountNumber = QStringLiteral("1");
        // Called without any screen, so the result is exactly what the core makes of the answer.
        const auto saved = awaitTask(SettingsApi::createBankDetails(testPass(), form.fields(), QStringLiteral("s1")));
        QVERIFY(saved.finished);
        if (outcome == QLatin1String("unreadable")) {
            QVERIFY(!saved.ok());
            QCOMPARE(failureKind(saved.error), FailureKind::Malformed);
            return;
        }
        // A refusal is a value of false, not an error. Comparing with an optional keeps false
        // apart from no value at all.
        QCOMPARE(saved.value, std::optional<bool>(outcome == QLatin1String("saved")));
    }

    // Cash accounts by name or id; a bank account without an IFSC code shows "-".
    void cards()
    {
        // Row 0 is cash by its id alone, as "Drawer" says nothing of cash, and row 1 by its name
        // alone. Row 2 is a full bank account and row 3 has no bank name.
        openPayouts(FakeResponse::envelope(200, J(R"([
            {"id": "cash", "bank_name": "Drawer", "account_number_or_upi_id": "-"},
            {"id": 5, "bank_name": "Petty Cash Box", "account_number_or_upi_id": "PC-1"},
            {"id": 6, "bank_name": "HDFC", "account_number_or_upi_id": "5010", "account_type_choices": "current",
             "account_holder_name": "Cafe", "account_holder_type": "company", "is_default": true},
            {"id": 8, "account_number_or_upi_id": "cafe@upi", "account_type_choices": "googlepayupi"}])")));
        // The cards keep the order of the answer, which the row numbers below rely on.
        QTRY_COMPARE(cardCount(), 4);
        QCOMPARE(cardText(0, PayoutListModel::SubtitleRole), QStringLiteral("Cash Account"));
        QCOMPARE(cardText(0, PayoutListModel::IfscRole), QStringLiteral("<none>"));
        QCOMPARE(cardText(1, PayoutListModel::SubtitleRole), QStringLiteral("Cash Account"));
        QVERIFY(card(1, PayoutListModel::CashRole).toBool());
        // A bank account shows its type code in capitals, and its holder type likewise.
        QCOMPARE(cardText(2, PayoutListModel::SubtitleRole), QStringLiteral("CURRENT"));
        QCOMPARE(cardText(2, PayoutListModel::IfscRole), QStringLiteral("-"));
        QCOMPARE(cardText(2, PayoutListModel::HolderTypeRole), QStringLiteral("COMPANY"));
        QVERIFY(card(2, PayoutListModel::DefaultRole).toBool());
        QVERIFY(!card(3, PayoutListModel::DefaultRole).toBool());
        // Stands in for the missing bank name.
        QCOMPARE(cardText(3, PayoutListModel::TitleRole), QStringLiteral("Bank Account"));
        QCOMPARE(cardText(3, PayoutListModel::NumberRole), QStringLiteral("cafe@upi"));
        // Cards hold no widgets: a cash account is shorter than a bank account, which has its rows.
        QVERIFY(payouts()->view()->visualRect(payouts()->listModel()->index(1, 0)).height() <
                payouts()->view()->visualRect(payouts()->listModel()->index(3, 0)).height());
    }

    // The filter: every account, or one year's; the years by their end date, the current one marked.
    void yearFilter()
    {
        openPayouts(FakeResponse::envelope(200, Json::array()));
        QComboBox *filter = payouts()->yearFilter();
        // The years arrive separately from the accounts openPayouts waited for, so the filter is
        // awaited on its own.
        QTRY_COMPARE(filter->count(), 4);
        QCOMPARE(filter->itemText(0), QStringLiteral("All Accounts (No FY Filter)"));
        QCOMPARE(filter->itemText(1), QStringLiteral("FY 2027"));
        QVERIFY(filter->itemData(1, YearFilterBox::CurrentYearRole).toBool());
        // The mark on the current year is only visual, so its accessible text says "Active" in
        // words.
        QCOMPARE(filter->itemData(1, Qt::AccessibleTextRole).toString(), QStringLiteral("FY 2027, Active"));
        QCOMPARE(filter->itemText(2), QStringLiteral("FY 2026"));
        QVERIFY(!filter->itemData(2, YearFilterBox::CurrentYearRole).toBool());
        QCOMPARE(filter->itemText(3), QStringLiteral("FY"));
        QCOMPARE(filter->currentIndex(), 0);
        // With no year chosen the key is left out altogether, not sent as null or empty.
        QVERIFY(!backend->requestsTo("POST", kAccounts).first().json().contains("financial_year_id"));
        QVERIFY(payouts()->findChild<QWidget *>(QStringLiteral("payoutsEmpty"))->isVisible());

        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
        // test emits it itself. The index is set first, as it would be after a real choice.
        filter->setCurrentIndex(2);
        Q_EMIT filter->activated(2);
        QTRY_COMPARE(backend->countOf("POST", kAccounts), 2);
        // Compares the exact bytes, so the order of the keys matters as well as their values.
        // Entry 2 is "FY 2026", whose id is fy-25.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kAccounts).last().json()),
                 QByteArray(R"({"store_id":"store-1","store_access":true,"create":false,"order_by":"bank_name","limit":50,)"
                            R"("financial_year_id":"fy-25"})"));
        QTRY_VERIFY(!payouts()->model()->isLoading());
        // Reloading the list must not throw the filter back to its first entry.
        QCOMPARE(filter->currentIndex(), 2);
        filter->setCurrentIndex(0);
        Q_EMIT filter->activated(0);
        QTRY_COMPARE(backend->countOf("POST", kAccounts), 3);
        QVERIFY(!backend->requestsTo("POST", kAccounts).last().json().contains("financial_year_id"));
        QCOMPARE(backend->countOf("POST", kYears), 1);   // the filter does not read the years again
    }

    // The years still loading when an account is saved are read again after the save, and the filter
    // shows them as soon as they come.
    void yearsReadAgainAfterAWrite()
    {
        // Held before the tab opens, so the first years request is counted but stays unanswered.
        backend->hold("POST", kYears);
        openPayouts(FakeResponse::envelope(200, Json::array()));
        f.host->setNavigator(f.navigator);   // as the app's frame does: the sheet is a route over the screen
        QComboBox *filter = payouts()->yearFilter();
        // Only the "All Accounts" entry, as the years are still held.
        QCOMPARE(filter->count(), 1);
        QTest::mouseClick(payouts()->findChild<QPushButton *>(QStringLiteral("payoutsAdd")), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("savePayoutButton")));
        inSheet<QLineEdit>(QStringLiteral("bankName"))->setText(QStringLiteral("GPay"));
        inSheet<QLineEdit>(QStringLiteral("accountNumber"))->setText(QStringLiteral("cafe@okaxis"));
        // Set after the first list has loaded. The save and the list read that follows it both get
        // this answer, being POSTs to the same path.
        backend->on("POST", kAccounts, FakeResponse::envelope(201, Json::object()));
        QTest::mouseClick(inSheet<QPushButton>(QStringLiteral("savePayoutButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        // The save, then the list read again once the sheet closed; the years asked again after the save.
        QTRY_COMPARE(backend->countOf("POST", kAccounts), 3);
        // The first years request is still unanswered here, so this second one proves that the
        // save asks again rather than relying on the one under way.
        QTRY_COMPARE(backend->countOf("POST", kYears), 2);
        QTRY_VERIFY(!payouts()->model()->isLoading());
        // Both years requests are held, so neither the save nor the reloaded list may have filled
        // the filter.
        QCOMPARE(filter->count(), 1);
        // Lets both held answers go. The filter must end with one set of years, 4 entries and not
        // 7.
        backend->releaseAll("POST", kYears);
        QTRY_COMPARE(filter->count(), 4);
        QCOMPARE(filter->itemText(1), QStringLiteral("FY 2027"));
        QCOMPARE(filter->currentIndex(), 0);
    }

    // When the filter changes during a load, the latest load's answer is shown.
    void latestLoadWins()
    {
        openPayouts(FakeResponse::envelope(200, Json::array()));
        QComboBox *filter = payouts()->yearFilter();
        QTRY_COMPARE(filter->count(), 4);
        // From here accounts requests wait until released, which lets the test choose the order in
        // which their answers arrive.
        backend->hold("POST", kAccounts);
        backend->on("POST", kAccounts, FakeResponse::envelope(200, J(R"([{"id": 1, "bank_name": "Older"}])")));
        Q_EMIT filter->activated(1);
        // The first request must have reached the backend before the answer is changed to "Newer",
        // so that the two loads differ.
        QTRY_COMPARE(backend->heldCount("POST", kAccounts), 1);
        backend->on("POST", kAccounts, FakeResponse::envelope(200, J(R"([{"id": 2, "bank_name": "Newer"}])")));
        Q_EMIT filter->activated(2);
        QTRY_COMPARE(backend->heldCount("POST", kAccounts), 2);
        // Answers arrive in reverse: the later load is shown first, then the earlier one comes in
        // late and must be ignored.
        QVERIFY(backend->release("POST", kAccounts, FakeBackend::Which::Newest));
        QTRY_COMPARE(cardText(0, PayoutListModel::TitleRole), QStringLiteral("Newer"));
        QVERIFY(backend->release("POST", kAccounts, FakeBackend::Which::Oldest));
        QTRY_COMPARE(backend->heldCount("POST", kAccounts), 0);
        // Gives a late "Older" answer time to reach the model. Without the wait, the next check
        // could pass before it had a chance to replace the card.
        QTest::qWait(50);
        QCOMPARE(cardText(0, PayoutListModel::TitleRole), QStringLiteral("Newer"));
        // Matches the second choice, so the stored filter and the cards shown belong to the same
        // year.
        QCOMPARE(payouts()->model()->yearFilter(), QStringLiteral("fy-25"));
    }

    // A refused or failed list is an error in place of the tab, never "No payout accounts found.".
    void listFailure_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        // A refusal inside an HTTP 200 answer shows the server's own message; an HTTP failure
        // without one names the code instead.
        QTest::newRow("refused") << FakeResponse::json(200, Json{{"status", 403}, {"message", "Not your store"}})
                                 << "Error: Failed to fetch store bank details: Not your store";
        QTest::newRow("http 500") << FakeResponse::json(500, Json::object())
                                  << "Error: Failed to fetch store bank details: The server refused (HTTP 500).";
    }
    void listFailure()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        // The years fail as well, yet the error shown is the one for the accounts.
        openPayouts(answer, FakeResponse::json(500, Json::object()));
        auto *text = payouts()->findChild<QLabel *>(QStringLiteral("payoutsError"));
        QTRY_VERIFY(text->isVisible());
        // Only the start is compared, so more text may follow.
        QVERIFY2(text->text().startsWith(error), qPrintable(text->text()));
        QVERIFY(!payouts()->findChild<QWidget *>(QStringLiteral("payoutsEmpty"))->isVisible());
        QVERIFY(!payouts()->yearFilter()->isVisible());
    }

    // Add an account for a year, then edit it: the stored code's label is still chosen and the id
    // goes back as it came.
    void addAndEdit()
    {
        openPayouts(FakeResponse::envelope(200, Json::array()));
        QTRY_COMPARE(payouts()->yearFilter()->count(), 4);
        QTest::mouseClick(payouts()->findChild<QPushButton *>(QStringLiteral("payoutsAdd")), Qt::LeftButton);
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("savePayoutButton")));
        auto *save = inSheet<QPushButton>(QStringLiteral("savePayoutButton"));
        // The same button and sheet serve adding and editing. The pointer stays usable through the
        // failed saves below because the sheet stays open.
        QCOMPARE(save->text(), QStringLiteral("CREATE ACCOUNT"));
        QCOMPARE(inSheet<QLineEdit>(QStringLiteral("country"))->text(), QStringLiteral("India"));
        QTest::mouseClick(save, Qt::LeftButton);
        // Stopped by the form's own check: nothing is sent.
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please fill mandatory fields"));

        inSheet<QComboBox>(QStringLiteral("accountTypeChoice"))->setCurrentText(QStringLiteral("Google Pay UPI"));
        inSheet<QLineEdit>(QStringLiteral("bankName"))->setText(QStringLiteral("GPay"));
        inSheet<QLineEdit>(QStringLiteral("accountNumber"))->setText(QStringLiteral("cafe@okaxis"));
        // Unlike the tab's filter, this box has no "All Accounts" entry, so index 0 is already the
        // first year, fy-26.
        inSheet<QComboBox>(QStringLiteral("yearChoice"))->setCurrentIndex(0);
        inSheet<QLineEdit>(QStringLiteral("openingBalance"))->setText(QStringLiteral("1,200"));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(inSheet<QLabel>(QStringLiteral("openingBalanceError"))->isVisible());
        // Still just the list request from opening the tab: neither the empty form nor the bad
        // balance reached the backend.
        QCOMPARE(backend->requestsTo("POST", kAccounts).size(), 1);

        inSheet<QLineEdit>(QStringLiteral("openingBalance"))->clear();
        // Three saves follow: refused in the body, failed over HTTP, then accepted. The first two
        // must keep the sheet open, with what was typed, so the user can try again.
        backend->on("POST", kAccounts, FakeResponse::json(200, J(R"({"status": 400, "message": "no"})")));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Operation Failed. Please try again."));
        QCOMPARE(f.host->modalCount(), 1);
        // Cleared so the next check can't read the previous message.
        f.host->clearSnackBars();
        backend->on("POST", kAccounts, FakeResponse::json(500, Json::object()));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY(snackText(f.host).startsWith(QStringLiteral("Failed to create store bank details: The server refused (HTTP 500).")));
        QCOMPARE(f.host->modalCount(), 1);
        f.host->clearSnackBars();

        // Prepared for the later list read; the save itself is answered with an empty object.
        const Json created = J(R"([{"id": 41, "bank_name": "GPay", "account_number_or_upi_id": "cafe@okaxis",
                                    "account_type_choices": "googlepayupi", "financial_year_id": "fy-26"}])");
        backend->on("POST", kAccounts, FakeResponse::envelope(201, Json::object()));
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(snackText(f.host), QStringLiteral("Account Created"));
        // Requests count from 0: the first list, the refused save, the failed save, then this one
        // that succeeded.
        const Json sent = backend->requestsTo("POST", kAccounts)[3].json();
        QCOMPARE(sent["account_type_choices"], Json("googlepayupi"));
        QCOMPARE(sent["financial_year_id"], Json("fy-26"));
        // The cleared field is left out of the request rather than sent as 0.
        QVERIFY(!sent.contains("opening_balance"));
        // The fifth is the list read again after the save. Waiting for it keeps that request from
        // picking up the answer set next.
        QTRY_COMPARE(backend->countOf("POST", kAccounts), 5);

        backend->on("POST", kAccounts, FakeResponse::envelope(200, created));
        // Choosing a year is used here to make the tab load the list again, now with the created
        // account.
        Q_EMIT payouts()->yearFilter()->activated(1);
        QTRY_COMPARE(cardText(0, PayoutListModel::TitleRole), QStringLiteral("GPay"));
        PayoutCardView *view = payouts()->view();
        // Cards are painted, not built from widgets, so there is no button to find. The view gives
        // the rectangles of a card's controls; the first is Edit, and the click goes to the
        // viewport at its centre.
        const QRectF edit = view->controls(payouts()->listModel()->index(0, 0)).value(0).rect;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, edit.center().toPoint());
        QTRY_VERIFY(inSheet<QPushButton>(QStringLiteral("savePayoutButton")));
        QCOMPARE(inSheet<QLabel>(QStringLiteral("sheetTitle"))->text(), QStringLiteral("Edit Payout Account"));
        QCOMPARE(inSheet<QComboBox>(QStringLiteral("accountTypeChoice"))->currentText(), QStringLiteral("Google Pay UPI"));
        // No year is chosen, although the record carries fy-26.
        QCOMPARE(inSheet<QComboBox>(QStringLiteral("yearChoice"))->currentIndex(), -1);
        // An edit goes out as a PUT, so it needs its own answer and is counted apart from the
        // lists and creates.
        backend->on("PUT", kAccounts, FakeResponse::envelope(200, Json::object()));
        QTest::mouseClick(inSheet<QPushButton>(QStringLiteral("savePayoutButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QCOMPARE(snackText(f.host), QStringLiteral("Account Updated"));
        const Json updated = backend->requestsTo("PUT", kAccounts).first().json();
        // The number 41, not the text "41": the id passes through the form unchanged.
        QCOMPARE(updated["bank_details_id"], Json(41));
        QCOMPARE(updated["account_type_choices"], Json("googlepayupi"));
        QCOMPARE(updated["is_verified"], Json(false));
    }
};

// Used inside the namespace so the class needs no prefix. The .moc include after it is required
// because a class with Q_OBJECT is defined in this .cpp, and the generated code needs to see that
// definition.
DORMEK_TEST_MAIN(TestPayoutAccounts)
} // namespace test_payout_accounts

#include "test_payout_accounts.moc"
