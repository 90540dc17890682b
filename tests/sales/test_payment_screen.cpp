/*
 * Runs the payments list screen and its details dialog against a fake back-end and checks what
 * their labels, rows and notes show. A typical test registers its replies, calls openScreen() to
 * sign in, open a window and wait for the list, then clicks or types and reads the result through
 * labelText() or the table model. Tests of the dialog register the detail reply first and then go
 * through openDetailsOf(), since the click is what opens the dialog. The back-end is shared by the
 * whole run and reset before each test, while the window is closed after each. Where the order of
 * answers matters, requests are held and released by hand.
 */
#include "sales/payment_details_dialog.h"
#include "sales/payment_screen.h"
#include "sales/sales_api.h"
#include "sales/payment_table_model.h"
#include "ui/kit/register_views.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace test_payment_screen {

namespace {
// Takes the parsed value without checking that there is one, so the text passed in must be valid
// JSON.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The gaps in these rows are deliberate: p2 has no is_posted and p3 has no party_name, so the
// fallbacks for both get exercised. The total of 130 against three rows is what makes the totals
// note appear. Changing an amount or a flag here changes the figures expected in several tests.
const char *const kPayments = R"({"status": 200, "response": [
  {"voucher_id": "p1", "voucher_number": "PAY-ABC-1", "date": "2024-04-01", "party_name": "Kaveri Dairy",
   "amount": 1500, "payment_account": "Cash", "is_posted": true, "narration": "Row note"},
  {"voucher_id": "p2", "voucher_number": "PAY-2", "date": "2024-04-02", "party_name": "Abc Traders",
   "amount": 250.5, "payment_account": "Bank"},
  {"voucher_id": "p3", "voucher_number": "PAY-3", "date": "2024-04-03", "amount": 100, "is_posted": true}
], "pagination": {"total_items": 130, "total_pages": 2, "current_page": 1}})";

QString labelText(QWidget *root, const QString &name)
{
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : QStringLiteral("<none>");
}
} // namespace

class TestPaymentScreen : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // A QPointer turns null by itself when the screen is destroyed, so no dangling pointer is
    // carried from one test to the next.
    QPointer<PaymentScreen> screen;

    void openScreen(QSize size = QSize(1280, 800), const char *payments = kPayments)
    {
        // Registered before the screen is pushed, because the screen loads its list without being
        // asked and the wait at the end depends on that answer.
        backend->on("POST", PaymentsApi::kListPath, FakeResponse::json(200, J(payments)));
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(size);
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new PaymentScreen(QStringLiteral("store-1"));
        // With no delay the typed text filters almost at once; tests still wait for the row count,
        // since the filter need not have run when the key clicks return.
        screen->setSearchDelay(std::chrono::milliseconds(0));
        (void)f.navigator->push(screen);
        QTRY_VERIFY(screen->hasData());
    }

    // Clicks the centre of the row's first cell and returns the dialog that opens, or null when
    // the top modal is of another type. The click goes to the viewport because visualRect() is
    // given in its coordinates. The table has to be on show, which the default 1280 wide window
    // ensures.
    PaymentDetailsDialog *openDetailsOf(int row)
    {
        QTableView *table = screen->views()->table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(screen->model()->index(row, 0)).center());
        // On failure QTRY_COMPARE does a plain return, which would not compile in a function that
        // returns a pointer; the lambda gives it a void function to leave. The helper itself
        // carries on after such a failure.
        [&] { QTRY_COMPARE(f.host->modalCount(), 1); }();
        return qobject_cast<PaymentDetailsDialog *>(f.host->topModalContent());
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A failed check in initTestCase() makes Qt Test skip the test functions, so none of them
        // runs with a null back-end.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init() { resetForNextTest(*backend); }
    void cleanup()
    {
        // The host can be null when a test stopped before opening its window. Snack bars and
        // dialogs are closed while the window that holds them still exists.
        if (f.host) {
            f.host->clearSnackBars();
            while (f.host->modalCount() > 0)
                f.host->closeTop();
        }
        f.closeWindow();
    }

    // Totals cover the payments held, with a note when the store has more; the search and chips
    // leave them alone.
    void totalsAndTheirNote()
    {
        openScreen();
        QCOMPARE(backend->requestsTo("POST", PaymentsApi::kListPath).first().json(), PaymentsApi::listBody("store-1"));
        QCOMPARE(labelText(screen, "totalPaymentsStatValue"), QStringLiteral("3"));
        // 1500 + 250.5 + 100 = 1850.50. The summary figure groups its thousands with a comma; the
        // table cell checked below does not.
        QCOMPARE(labelText(screen, "totalAmountStatValue"), QStringLiteral("₹1,850.50"));
        QCOMPARE(labelText(screen, "postedStatValue"), QStringLiteral("2"));
        QVERIFY(screen->totalsNote()->isVisible());
        QCOMPARE(screen->totalsNote()->text(), QStringLiteral("Totals cover the first 3 of 130 payments"));
        QCOMPARE(screen->model()->index(0, PaymentTableModel::Amount).data().toString(), QStringLiteral("₹1500.00"));
        QCOMPARE(screen->model()->index(0, PaymentTableModel::Date).data().toString(), QStringLiteral("Apr 1, 2024"));
        QCOMPARE(screen->model()->index(2, PaymentTableModel::Party).data().toString(), QStringLiteral("Unknown"));

        screen->toggleSearch();
        // Lower-case text has to match both "PAY-ABC-1" and "Abc Traders", so the search ignores
        // case.
        QTest::keyClicks(screen->searchField(), QStringLiteral("abc"));
        QTRY_COMPARE(screen->model()->rowCount(), 2);   // PAY-ABC-1 by number, Abc Traders by party
        screen->selectStatus(PaymentRegister::Status::Draft);
        QCOMPARE(screen->model()->rowCount(), 1);   // is_posted absent counts as a draft
        QCOMPARE(screen->model()->payment(0).voucherId, QStringLiteral("p2"));
        // Closing the search leaves the Draft chip in force, so the count stays at 1.
        screen->toggleSearch();
        QCOMPARE(screen->model()->rowCount(), 1);
        screen->selectStatus(PaymentRegister::Status::Posted);
        // These are p1 and p3. Nothing in p3 contains "abc", so a count of 2 also shows that the
        // closed search no longer filters.
        QCOMPARE(screen->model()->rowCount(), 2);
        QTest::keyClicks(screen->searchField(), QStringLiteral("zzz"));
        QTRY_VERIFY(screen->showsEmptyState());
        // No row is left in the model, yet the figures still count all three payments: they come
        // from the held list, not from the filtered rows.
        QCOMPARE(labelText(screen, "totalPaymentsStatValue"), QStringLiteral("3"));
        QCOMPARE(labelText(screen, "totalAmountStatValue"), QStringLiteral("₹1,850.50"));
    }

    void noNoteWhenAllAreHeld()
    {
        openScreen(QSize(1280, 800), R"({"status": 200, "response": [{"voucher_id": "p1"}], "pagination": {"total_items": 1}})");
        QVERIFY(!screen->totalsNote()->isVisible());
    }

    // A failed reload keeps what was shown and says the failure once, in the strip with Retry over it: no
    // snack bar says it again.
    void failedReloadKeepsTheList()
    {
        openScreen();
        // Takes the place of the successful reply registered by openScreen(), so only the reload
        // fails.
        backend->on("POST", PaymentsApi::kListPath, FakeResponse::envelope(500, nullptr, QStringLiteral("Ledger locked")));
        screen->refresh();
        QTRY_COMPARE(screen->errorText(),
                     QStringLiteral("Error fetching payment data: Failed to load payments: Ledger locked"));
        QTRY_VERIFY(visibleChild<QWidget>(screen, QStringLiteral("errorStrip")));
        // An absence cannot be waited for, so the event loop gets 50 ms in which a snack bar could
        // still turn up.
        spinEventLoop(50);
        QCOMPARE(snackText(f.host), QString());
        QCOMPARE(screen->model()->rowCount(), 3);
        QCOMPARE(labelText(screen, "totalPaymentsStatValue"), QStringLiteral("3"));
    }

    // Two reloads under way: the latest one's answer stays, whatever arrives last.
    void latestLoadWins()
    {
        // The count is shared with the handler, which keeps its own reference to it. It is raised
        // after the rows are built: the first request sees 0 and answers one row, the third sees 2
        // and answers three.
        auto asked = std::make_shared<int>(0);
        backend->onHandler("POST", PaymentsApi::kListPath, [asked](const RecordedRequest &) {
            // The n-th request answers n payments.
            Json rows = Json::array();
            for (int n = 0; n <= *asked; ++n)
                rows.push_back(Json::object({{"voucher_id", "p" + std::to_string(n)}}));
            ++*asked;
            return FakeResponse::json(200, Json::object({{"status", 200}, {"response", rows}}));
        });
        // The opening steps are repeated here because openScreen() would register its fixed list
        // over the counting handler.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        screen = new PaymentScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(screen->model()->rowCount(), 1);
        backend->hold("POST", PaymentsApi::kListPath);
        screen->refresh();
        // Waiting for each request to be held before sending the next fixes their order: this one
        // is the two-row answer, the next the three-row one.
        QTRY_COMPARE(backend->heldCount("POST", PaymentsApi::kListPath), 1);
        screen->refresh();
        QTRY_COMPARE(backend->heldCount("POST", PaymentsApi::kListPath), 2);
        // The newer answer goes out first, so the older one arrives last. If that one were
        // applied, the count would drop from 3 to 2.
        backend->release("POST", PaymentsApi::kListPath, FakeBackend::Which::Newest);
        QTRY_COMPARE(screen->model()->rowCount(), 3);
        backend->release("POST", PaymentsApi::kListPath, FakeBackend::Which::Oldest);
        // Both waits are needed before the final check; without them the count could be 3 merely
        // because the late answer had not been handled yet.
        QTRY_COMPARE(backend->heldCount("POST", PaymentsApi::kListPath), 0);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->model()->rowCount(), 3);
        QCOMPARE(labelText(screen, "totalPaymentsStatValue"), QStringLiteral("3"));
    }

    void tableFromWideWindows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        // The two widths sit on either side of the limit: 768 is the first that gets the table.
        QTest::newRow("767") << 767 << false;
        QTest::newRow("768") << 768 << true;
    }
    void tableFromWideWindows()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        openScreen(QSize(width, 700));
        QTRY_COMPARE(screen->width(), width);
        QCOMPARE(screen->views()->isWide(), table);
    }

    // The header shows the row until the detail arrives, then the detail's; "Voucher No." and
    // "Account" stay the row's; ledger amounts of 0 or less read "-".
    void detailReplacesTheRowsHeader()
    {
        openScreen();
        // Held before the click, so that the dialog can be examined while it has only the row to
        // show.
        backend->hold("POST", PaymentsApi::kViewPath);
        backend->on("POST", PaymentsApi::kViewPath, FakeResponse::json(200, J(R"({"status": 200, "response": {
            "voucher_type": "PAYMENT", "date": "2024-05-09", "is_posted": false, "amount": 1800,
            "party": {"name": "Kaveri Dairy Pvt", "type": "supplier"}, "financial_year": "FY 2024-2025",
            "ledger_entries": [{"account": "Kaveri Dairy", "debit": 1800, "credit": 0},
                               {"account": "Cash", "debit": -5, "credit": 1800}]}})")));
        PaymentDetailsDialog *dialog = openDetailsOf(0);
        QVERIFY(dialog);
        QTRY_COMPARE(backend->heldCount("POST", PaymentsApi::kViewPath), 1);
        QCOMPARE(backend->requestsTo("POST", PaymentsApi::kViewPath).first().json(),
                 PaymentsApi::viewBody("store-1", "p1"));
        QVERIFY(dialog->isLoading());
        QCOMPARE(labelText(dialog, "paymentStatus"), QStringLiteral("POSTED"));
        QCOMPARE(labelText(dialog, "paymentAmount"), QStringLiteral("₹1500.00"));
        QCOMPARE(labelText(dialog, "paymentDate"), QStringLiteral("Apr 1, 2024"));
        backend->release("POST", PaymentsApi::kViewPath, FakeBackend::Which::Newest);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(labelText(dialog, "paymentStatus"), QStringLiteral("DRAFT"));
        QCOMPARE(labelText(dialog, "paymentAmount"), QStringLiteral("₹1800.00"));
        QCOMPARE(labelText(dialog, "paymentDate"), QStringLiteral("May 9, 2024"));
        QCOMPARE(labelText(dialog, "partyName"), QStringLiteral("Kaveri Dairy Pvt"));
        // The detail answer has no voucher number or payment account field of its own, so these
        // two can only come from the row.
        QCOMPARE(labelText(dialog, "voucherNumberValue"), QStringLiteral("PAY-ABC-1"));
        QCOMPARE(labelText(dialog, "accountValue"), QStringLiteral("Cash"));
        QCOMPARE(labelText(dialog, "financialYearValue"), QStringLiteral("FY 2024-2025"));
        QStringList debits;
        QStringList credits;
        for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("ledgerDebit")))
            debits << label->text();
        for (QLabel *label : dialog->findChildren<QLabel *>(QStringLiteral("ledgerCredit")))
            credits << label->text();
        // The first entry has a credit of 0 and the second a debit of -5; both read "-", while
        // each 1800 is shown as an amount.
        QCOMPARE(debits, (QStringList{"₹1800.00", "-"}));
        QCOMPARE(credits, (QStringList{"-", "₹1800.00"}));
        // Narration absent in the detail: the row's.
        QCOMPARE(labelText(dialog, "narrationText"), QStringLiteral("Row note"));
    }

    void narration_data()
    {
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<QString>("shown");   // "<none>": no section
        QTest::newRow("detail's own") << QByteArray(R"({"narration": "Detail note"})") << "Detail note";
        // The absent and null cases carry a voucher_type so that the detail still counts as
        // readable; with no known field at all it would end in the error checked by
        // unreadableDetailKeepsTheRowsHeader(). An empty narration is an answer in itself and does
        // not fall back to the row's.
        QTest::newRow("absent: the row's") << QByteArray(R"({"voucher_type": "PAYMENT"})") << "Row note";
        QTest::newRow("null: the row's") << QByteArray(R"({"voucher_type": "PAYMENT", "narration": null})") << "Row note";
        QTest::newRow("empty: none") << QByteArray(R"({"narration": ""})") << "<none>";
    }
    void narration()
    {
        QFETCH(QByteArray, detail);
        QFETCH(QString, shown);
        openScreen();
        Json answer = Json::object({{"status", 200}, {"response", parseJson(detail).value()}});
        backend->on("POST", PaymentsApi::kViewPath, FakeResponse::json(200, answer));
        PaymentDetailsDialog *dialog = openDetailsOf(0);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(labelText(dialog, "narrationText"), shown);
        // Unlike the narration, the party does not fall back to the row: a readable detail without
        // one shows "Unknown", although the row names Kaveri Dairy.
        QCOMPARE(labelText(dialog, "partyName"), QStringLiteral("Unknown"));
    }

    // A detail holding none of its fields could not be read: the row's header stays, never a draft of
    // 0.00 for "Unknown".
    void unreadableDetailKeepsTheRowsHeader_data()
    {
        QTest::addColumn<Json>("detail");
        QTest::newRow("{}") << Json::object();
        QTest::newRow("another record") << J(R"({"id": "x"})");
        // Fields that are present but null count the same as missing ones.
        QTest::newRow("fields null") << J(R"({"amount": null, "party": null, "is_posted": null})");
    }
    void unreadableDetailKeepsTheRowsHeader()
    {
        QFETCH(Json, detail);
        openScreen();
        backend->on("POST", PaymentsApi::kViewPath, FakeResponse::envelope(200, detail));
        PaymentDetailsDialog *dialog = openDetailsOf(0);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(labelText(dialog, "detailsError"), QStringLiteral("Error: Error viewing payment: The answer could not be read."));
        QCOMPARE(labelText(dialog, "paymentStatus"), QStringLiteral("POSTED"));
        QCOMPARE(labelText(dialog, "paymentAmount"), QStringLiteral("₹1500.00"));
        // The party section is not built at all, which differs from the "Unknown" of a readable
        // detail without a party.
        QCOMPARE(labelText(dialog, "partyName"), QStringLiteral("<none>"));
    }

    void failedDetailKeepsTheRowsHeader()
    {
        openScreen();
        backend->on("POST", PaymentsApi::kViewPath, FakeResponse::envelope(404, nullptr, QStringLiteral("Not found")));
        // Row 1 is p2, whose missing is_posted makes it a draft, so the DRAFT below comes from the
        // row and not from an answer.
        PaymentDetailsDialog *dialog = openDetailsOf(1);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(labelText(dialog, "detailsError"),
                 QStringLiteral("Error: Error viewing payment: Failed to load payment details: Not found"));
        QCOMPARE(labelText(dialog, "paymentAmount"), QStringLiteral("₹250.50"));
        QCOMPARE(labelText(dialog, "paymentStatus"), QStringLiteral("DRAFT"));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file and not in a header.
DORMEK_TEST_MAIN(TestPaymentScreen)
} // namespace test_payment_screen

#include "test_payment_screen.moc"
