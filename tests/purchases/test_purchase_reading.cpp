/*
 * Runs the purchase wizard in a window against a fake backend and checks what users and screen
 * readers find there: Retry after refused requests, the accessible texts of date fields, and text
 * set through QAccessible. One backend is started for the class and reset before each test; a test
 * registers the start-up answers, then pushes the wizard over a home page. Widgets are looked up
 * by object name, so the tests depend on those names. Results are read from the widgets and from
 * the wizard's PurchaseWizardState, with QTRY macros where an answer has to come through the event
 * loop.
 */
#include "core/api_service.h"
#include "core/loadable.h"
#include "purchases/add_purchase_order_screen.h"
#include "purchases/purchase_wizard_state.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/placeholder_screen.h"
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace test_purchase_reading {

namespace {
using namespace std::chrono_literals;

Json J(const char *text) { return Json::parse(text); }

QString accessibleText(QWidget *widget, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(which) : QStringLiteral("<none>");
}
} // namespace

// What the manual purchase wizard gives assistive technology, and what it takes from it.
class TestPurchaseReading : public QObject
{
    Q_OBJECT
    ScreenFixture f;
    FakeBackend *backend = nullptr;
    // QPointer turns null by itself if the screen is destroyed, so the member cannot dangle
    // between tests.
    QPointer<AddPurchaseOrderScreen> wizard;

    // The answers must be registered before the wizard is pushed. One unit and one godown give a
    // usable form; empty racks and accounts are valid answers, not failures.
    void serveStartLists()
    {
        backend->on("POST", QStringLiteral("/units/"), FakeResponse::envelope(200, J(R"([{"id": 2, "code": "PCS"}])")));
        backend->on("POST", QStringLiteral("/godowns/"), FakeResponse::envelope(200, J(R"([{"id": 1, "name": "Main"}])")));
        backend->on("POST", QStringLiteral("/racks/"), FakeResponse::envelope(200, J("[]")));
        backend->on("POST", QStringLiteral("/store-bank-details/"), FakeResponse::envelope(200, J("[]")));
    }

    // Goes through all children named retryButton, because a hidden one does not count.
    // isVisible() is also false under a hidden ancestor, and null means that no Retry is on
    // screen.
    QPushButton *visibleRetry() const
    {
        for (QPushButton *button : wizard->findChildren<QPushButton *>(QStringLiteral("retryButton")))
            if (button->isVisible())
                return button;
        return nullptr;
    }

    void openWizard()
    {
        serveStartLists();
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        wizard = new AddPurchaseOrderScreen(QStringLiteral("store-1"));
        wizard->state()->setSearchDelays(20ms, 20ms);
        (void)f.navigator->push(wizard);
        // Loading has to be over before a test looks at the form.
        QTRY_VERIFY(!wizard->state()->isLoading());
    }

    template<typename T>
    T *find(const char *name) const
    {
        // findChild() searches all descendants and gives null when name or type does not match, so
        // callers test for null wherever the widget may not have been built yet.
        return wizard->findChild<T *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // A failed check in initTestCase() makes Qt Test skip the test functions, so none of them
        // meets a null backend.
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }
    void cleanup() { f.closeWindow(); }

    // A refused start-up list is said with Retry in place of the form, never an empty form; Retry
    // brings the form once the lists answer.
    void refusedStartListsOfferRetry_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("units") << QStringLiteral("/units/");
        QTest::newRow("godowns") << QStringLiteral("/godowns/");
        QTest::newRow("racks") << QStringLiteral("/racks/");
        QTest::newRow("accounts") << QStringLiteral("/store-bank-details/");
    }
    void refusedStartListsOfferRetry()
    {
        QFETCH(QString, path);
        serveStartLists();
        // Registered after serveStartLists(), so it replaces the good answer for this one path
        // while the other three lists still succeed: a single refusal must be enough to withhold
        // the form.
        backend->on("POST", path, FakeResponse::json(500, J(R"({"detail": "boom"})")));
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Home"), QStringLiteral("Home"), {}));
        wizard = new AddPurchaseOrderScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(wizard);
        QTRY_VERIFY(!wizard->state()->isLoading());
        QVERIFY(wizard->state()->loadState()->hasFailed());
        QPushButton *retry = visibleRetry();
        QVERIFY(retry);
        // The form's widgets exist while the failure is shown, so the look-up is not null and
        // visibility is what counts.
        QVERIFY(!find<QLineEdit>("supplierSearchField")->isVisible());
        QVERIFY(!find<QWidget>("purchaseTotals")->isVisible());   // no "TOTAL ₹0.00" over no form

        // Puts a good answer back on the refused path before Retry is clicked, since the click
        // asks the backend again.
        serveStartLists();
        clickWhenPlaced(retry);
        QTRY_VERIFY(find<QLineEdit>("supplierSearchField")->isVisible());
        QVERIFY(find<QWidget>("purchaseTotals")->isVisible());
        QVERIFY(!visibleRetry());
        QCOMPARE(wizard->state()->units().size(), 1);
        QCOMPARE(wizard->state()->godowns().size(), 1);
    }

    // A refused supplier search says so with Retry where the results go, and offers no "Create New
    // Supplier" row for a store that may well exist; Retry brings the results.
    void refusedSupplierSearchOffersRetry()
    {
        openWizard();
        wizard->state()->setSearchDelays(std::chrono::milliseconds(10), std::chrono::milliseconds(10));
        backend->on("POST", QStringLiteral("/search-store/"), FakeResponse::envelope(403, Json(), "Search not allowed"));
        QTest::keyClicks(find<QLineEdit>("supplierSearchField"), QStringLiteral("Green"));
        // The button may not exist until a search has failed, hence the null test before
        // isVisible() in a condition that is polled.
        QTRY_VERIFY(find<QPushButton>("supplierSearchRetry") && find<QPushButton>("supplierSearchRetry")->isVisible());
        QVERIFY(find<QLabel>("supplierSearchError")->text().contains(QStringLiteral("Search not allowed")));
        // Never built and built but hidden are both accepted.
        QVERIFY(!find<QWidget>("createSupplierRow") || !find<QWidget>("createSupplierRow")->isVisible());

        backend->on("POST", QStringLiteral("/search-store/"),
                    FakeResponse::envelope(200, J(R"([{"id": 7, "name": "Green Mart"}])")));
        clickWhenPlaced(find<QPushButton>("supplierSearchRetry"));
        // With a good answer the create row appears next to the one match, which shows that the
        // refusal was what kept it away before.
        QTRY_VERIFY(find<QWidget>("createSupplierRow") && find<QWidget>("createSupplierRow")->isVisible());
        QVERIFY(find<QWidget>("supplierResultRow")->isVisible());
        QVERIFY(!find<QPushButton>("supplierSearchRetry")->isVisible());
    }

    // A date field is named by its caption and reads the date it shows (or its hint) after it.
    void dateFieldsReadTheirDate()
    {
        openWizard();
        auto *purchaseDate = find<QPushButton>("purchaseDateField");
        wizard->state()->setPurchaseDate(QDate(2026, 3, 1));
        QCOMPARE(accessibleText(purchaseDate, QAccessible::Name), QStringLiteral("Purchase Date"));
        QCOMPARE(accessibleText(purchaseDate, QAccessible::Description), QStringLiteral("2026-03-01"));

        // goTo() moves without the step checks, so no supplier or invoice is needed to reach the
        // payment fields.
        wizard->state()->goTo(PurchaseWizardState::Payment);
        auto *dueDate = find<QPushButton>("dueDateField");
        QCOMPARE(accessibleText(dueDate, QAccessible::Name), QStringLiteral("Payment Due Date"));
        wizard->state()->setDueDate(QDate(2026, 4, 5));
        QCOMPARE(accessibleText(dueDate, QAccessible::Description), QStringLiteral("2026-04-05"));
    }

    // Text put into a field by assistive technology, without a key press, is what the step checks
    // and what the payment step works with.
    void fieldsSetWithoutKeysAreRead()
    {
        openWizard();
        PurchaseWizardState *state = wizard->state();
        state->chooseSupplier(J(R"({"id": "s1", "name": "Kaveri Foods"})"));
        state->setPurchaseDate(QDate(2026, 3, 1));
        QAccessibleInterface *invoice = QAccessible::queryAccessibleInterface(find<QLineEdit>("invoiceNumberField"));
        QVERIFY(invoice);
        // Changes the text without any key event. If the wizard listened to typing alone, its
        // state would keep an empty invoice number and next() below would refuse.
        invoice->setText(QAccessible::Value, QStringLiteral("INV-7"));
        QCOMPARE(find<QLineEdit>("invoiceNumberField")->text(), QStringLiteral("INV-7"));
        QVERIFY(state->next());
        QCOMPARE(state->currentStep(), int(PurchaseWizardState::Products));

        // The wizard is on Products here, yet the payment field is already there to be found and
        // set.
        QAccessibleInterface *transaction = QAccessible::queryAccessibleInterface(find<QLineEdit>("transactionIdField"));
        transaction->setText(QAccessible::Value, QStringLiteral("UTR-55"));
        QCOMPARE(state->transactionId(), QStringLiteral("UTR-55"));
        // Partial is chosen first because under Paid the wizard can fill the amount itself, which
        // would blur where "40" came from.
        state->setPaymentStatus(PurchaseWizardState::kPartial);
        QAccessibleInterface *paid = QAccessible::queryAccessibleInterface(find<QLineEdit>("amountPaidField"));
        paid->setText(QAccessible::Value, QStringLiteral("40"));
        QCOMPARE(state->amountPaidText(), QStringLiteral("40"));
    }
};

DORMEK_TEST_MAIN(TestPurchaseReading)
} // namespace test_purchase_reading

#include "test_purchase_reading.moc"
