#include "core/preferences.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_payment.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/write_pass.h"
#include "tools/demo_session.h"
#include <QtTest>

// The demo store's customers, payment and tables, driven through the counter's own objects:
// every customer, order-type, table and payment dialog can be tried in scripts/run.sh.

namespace test_demo_checkout {

class TestDemoCheckout : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    QPointer<PosCatalogue> catalogue;
    PosCart *cart = nullptr;

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
        catalogue = new PosCatalogue(QStringLiteral("st-1"), QStringLiteral("Dormek Demo Cafe"));
        cart = new PosCart(catalogue);
        catalogue->setCartHalf(cart);
    }

    void cleanup()
    {
        delete catalogue;
        delete backend;
        backend = nullptr;
    }

    // The regular customer is found with an address; a new number is registered; the walk-in
    // customer is there for "Continue as Guest".
    void customers()
    {
        PosCustomerCapture *capture = cart->customers();
        auto known = awaitTask(capture->continueWithPhone(QStringLiteral("+91"), QStringLiteral("9876543210")));
        QVERIFY(known.ok() && known.value->next == PosCustomerCapture::PhoneStep::Close);
        QCOMPARE(catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("cust-priya")));
        QVERIFY(cart->userAddressId().has_value());
        QCOMPARE(PosCustomerCapture::profileOf(capture->customerData()).scores.value(0).text, QStringLiteral("86"));

        auto fresh = awaitTask(capture->continueWithPhone(QStringLiteral("+91"), QStringLiteral("9000011111")));
        QVERIFY(fresh.ok() && fresh.value->next == PosCustomerCapture::PhoneStep::Register);
        // The phone sheet's write, then its close.
        auto sent = awaitTask(capture->registerCustomer(testPass(), fresh.value->number));
        QVERIFY(sent.ok() && !*sent.value);
        QVERIFY(awaitTask(capture->afterRegistration()).ok());
        const std::optional<QString> registered = catalogue->state().customerUserId;
        QVERIFY(registered && registered->startsWith(QStringLiteral("cust-")) && *registered != QStringLiteral("cust-priya"));
        // Looked up again, the registered number is found.
        auto again = awaitTask(capture->fetchCustomerData(QStringLiteral("919000011111"), true));
        QVERIFY(again.ok() && *again.value == PosCustomerCapture::Lookup::Found);
        QCOMPARE(catalogue->state().customerUserId, registered);

        QVERIFY(awaitTask(capture->loadWalkInCustomer()).ok());
        QCOMPARE(catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("cust-walk-in")));
    }

    // Cash, UPI and card (cash taken), two active accounts (the bank one balances), active tables.
    void paymentAndTables()
    {
        QVERIFY(awaitTask(cart->fetchPaymentMethods()).ok());
        QCOMPARE(cart->payment()->paymentMethodId(), std::optional<QString>(QStringLiteral("pm-cash")));
        QVERIFY(awaitTask(cart->fetchStoreBankDetails()).ok());
        const Json &accounts = cart->payment()->storeBankAccounts();
        QCOMPARE(accounts.size(), size_t(2));
        QCOMPARE(PosPayment::accountName(accounts[0]), QStringLiteral("HDFC Bank"));
        QCOMPARE(PosPayment::accountName(accounts[1]), QStringLiteral("Dormek Demo Cafe UPI"));
        QVERIFY(awaitTask(cart->fetchAvailableTables()).ok());
        QCOMPARE(cart->orderMethods()->tables().size(), size_t(4));
        QVERIFY(awaitTask(cart->fetchOrderMethods()).ok());
        QVERIFY(!cart->orderMethods()->orderMethods().empty());
        QVERIFY(!cart->selectedOrderMethod().is_null());
    }
};

DORMEK_TEST_MAIN(TestDemoCheckout)
} // namespace test_demo_checkout

#include "test_demo_checkout.moc"
