/*
 * Tests how the point of sale finds, registers, replaces and clears the customer of a sale, and
 * what follows from it: messages, addresses, order methods, products and the cart check. One fake
 * backend serves the whole class, while the cart fixture is opened and closed around each test. A
 * test scripts answers by path, runs a task of the capture object, then reads the catalogue state,
 * the cart's address, the messages shown and the requests recorded. Where timing matters, a path
 * is put on hold first, so that a second action can happen between a request and its answer. Pure
 * helpers such as the profile texts and score colours are checked without any request.
 */
#include "core/preferences.h"
#include "ui/theme/tones.h"
#include "core/customer_workflow.h"
#include "platform/geolocation.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_fixture.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_view_preferences.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/write_pass.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_pos_customer_capture {

namespace {

const QString kLookup = QStringLiteral("/view-user-data/");
const QString kRegister = QStringLiteral("/add-store-customer/");
const QString kAddresses = QStringLiteral("/user-address/");
const QString kAddAddress = QStringLiteral("/add-user-address/");
const QString kOrderMethods = QStringLiteral("/order-method/");
const QString kValidate = QStringLiteral("/auto-validate-cart/");
const QString kProducts = QStringLiteral("/product/");

// The default names give the "Asha Verma" that the success message is checked for. The phone
// number is text here, while the "full" profile row has it as a number; profileOf must take both.
Json customer(const char *id, const char *first = "Asha", const char *last = "Verma")
{
    return Json{{"id", id}, {"first_name", first}, {"last_name", last}, {"phone_number", "919876543210"}};
}

// The lookup answers with a list: one record means found, and none() is a successful answer with
// an empty list, which counts as "not found" and not as a failure.
FakeResponse found(const Json &record) { return FakeResponse::envelope(200, Json::array({record})); }
FakeResponse none() { return FakeResponse::envelope(200, Json::array()); }

using Step = PosCustomerCapture::PhoneStep;

} // namespace

// The slots share the fixture f. Slots ending in _data fill the table for the slot of the same
// name, and Qt Test runs that slot once per row, with init() and cleanup() around each row.
class TestPosCustomerCapture : public QObject
{
    Q_OBJECT

    PosCartFixture f;
    // Read through f on each call, so no test keeps a pointer taken before f.open().
    PosCustomerCapture *capture() const { return f.cart->customers(); }

    // Everything a lookup's follow-up asks, answered quietly.
    void answerFollowUps(const Json &addresses = Json::array({Json{{"id", "addr-9"}}}))
    {
        // Call this before the lookup's answer can arrive, because the follow-ups start from that
        // answer. Tests that need another outcome script these paths themselves.
        f.backend->on("POST", kOrderMethods, FakeResponse::envelope(200, Json::array({Json{{"id", 1}}})));
        f.backend->on("POST", kAddresses, FakeResponse::envelope(200, addresses));
        f.backend->on("POST", kValidate, FakeResponse::envelope(200, Json::object()));
        f.backend->on("POST", kProducts, FakeResponse::envelope(200, Json::array()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The backend is started once and stays in f.backend for all tests, so opening and closing
        // the fixture must leave it in place.
        f.backend = startSharedBackend(this);
        QVERIFY(f.backend);
    }

    void init()
    {
        // The reset comes before open(), so requests left from the previous test are not counted
        // in this one. refusedEntries expects a total of zero requests, so open() must not send
        // any itself.
        resetForNextTest(*f.backend);
        f.open();
    }

    void cleanup() { f.close(); }

    // ---- the number ----

    void composition_data()
    {
        QTest::addColumn<QString>("dialCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("number");
        // The numbers need 64 bits: 919876543210 is far above the 4294967295 that an unsigned
        // 32-bit integer can hold.
        QTest::addColumn<qint64>("sent");
        QTest::newRow("India, ten digits") << "+91" << "9876543210" << "919876543210" << qint64(919876543210);
        QTest::newRow("+1") << "+1" << "2025550123" << "12025550123" << qint64(12025550123);
        // Blanks at either end are dropped before the dial code is put in front. A blank between
        // digits is refused instead, as the "blank inside" row of refusedEntries shows.
        QTest::newRow("blanks around") << "+91" << "  9876543210 " << "919876543210" << qint64(919876543210);
        QTest::newRow("no dial code counts as 91") << "" << "9876543210" << "919876543210" << qint64(919876543210);
    }

    // The dial code without "+" and the digits, sent to the lookup as a JSON integer.
    void composition()
    {
        QFETCH(QString, dialCode);
        QFETCH(QString, typed);
        QFETCH(QString, number);
        QFETCH(qint64, sent);
        // The composition is checked on its own first, then again through the lookup, so a failure
        // shows which of the two is wrong.
        QCOMPARE(PosCustomerCapture::composePhoneNumber(dialCode, typed), number);
        // An empty list is what leads to Step::Register, the step that hands the composed number
        // back to the caller.
        f.backend->on("POST", kLookup, none());
        f.backend->on("POST", kRegister, FakeResponse::envelope(200, Json::array()));
        const auto step = awaitTask(capture()->continueWithPhone(dialCode, typed));
        QVERIFY(step.ok());
        QVERIFY(step.value->next == Step::Register);
        QCOMPARE(step.value->number, number);
        QCOMPARE(f.count(kRegister), 0);   // the registration is the sheet's write
        // The type is checked apart from the value, since a JSON integer and a float of the same
        // value compare equal. Comparing the dumped text also catches an extra or missing field.
        const Json body = f.lastBody(kLookup);
        QVERIFY(body["phone_number"].is_number_integer());
        QCOMPARE(body["phone_number"].get<qint64>(), sent);
        QCOMPARE(body.dump(), Json({{"phone_number", sent}, {"store_id", "s1"}, {"store_access", true}}).dump());
        // An unknown number is registered with the same digits as text.
        const auto registered = awaitTask(capture()->registerCustomer(testPass(), step.value->number));
        // Two layers are read here: ok() says that the task ran through, and the inner optional
        // holds the refusal's words. An empty inner optional means accepted, even though this
        // answer has no record in it.
        QVERIFY(registered.ok() && !*registered.value);
        QCOMPARE(f.lastBody(kRegister).dump(),
                 Json({{"store_access", true}, {"store_id", "s1"}, {"customer_phone_number", toStd(number)}}).dump());
    }

    // Blank and malformed entries: a message, no request, the sheet stays open.
    void refusedEntries_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("blanks only") << "   " << "Please enter a phone number";
        QTest::newRow("blank inside") << "98765 43210" << "Error: Invalid phone number";
        QTest::newRow("leading plus") << "+9876543210" << "Error: Invalid phone number";
        QTest::newRow("letters") << "98765abc10" << "Error: Invalid phone number";
        // These are 20 digits, 22 with the 91 in front, while a qint64 ends at 19 digits. Such a
        // number could not be sent as the integer the lookup needs.
        QTest::newRow("too long") << "98765432109876543210" << "Error: Invalid phone number";
    }

    void refusedEntries()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        // A refused entry is still a successful task: the refusal shows in Step::Stay and in the
        // message, not in ok(). No answer is scripted, because nothing may be sent.
        const auto step = awaitTask(capture()->continueWithPhone(QStringLiteral("+91"), typed));
        QVERIFY(step.ok());
        QVERIFY(step.value->next == Step::Stay);
        QCOMPARE(f.backend->requests().size(), 0);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages.first().startsWith(message), qPrintable(f.messages.first()));
        QCOMPARE(f.kinds.first(), SnackKind::Error);
        QVERIFY(!f.catalogue->state().customerUserId);
    }

    // ---- lookup and registration ----

    // A found customer becomes current with a message; order methods and addresses are asked
    // again one after the other, then the products and the cart.
    void lookupFound()
    {
        // This covers the whole road of a found number: lookup, current customer, message, then
        // the follow-ups.
        f.backend->on("POST", kLookup, found(customer("u-7")));
        answerFollowUps();
        const auto step = awaitTask(capture()->continueWithPhone(QStringLiteral("+91"), QStringLiteral("9876543210")));
        QVERIFY(step.ok() && step.value->next == Step::Close);
        QCOMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("u-7")));
        QCOMPARE(jsonString(capture()->customerData(), "first_name"), QStringLiteral("Asha"));
        // addr-9 is the only entry in the list from answerFollowUps(), and the cart takes it
        // without anyone choosing.
        QCOMPARE(f.cart->userAddressId(), std::optional<QString>(QStringLiteral("addr-9")));
        QCOMPARE(f.messages, QStringList{QStringLiteral("Customer loaded: Asha Verma")});
        QCOMPARE(f.kinds.first(), SnackKind::Success);
        QCOMPARE(f.count(kRegister), 0);
        // The cart check and the products may still be under way when the task ends, so these two
        // counts are waited for. The order methods and addresses are already done by then.
        QTRY_COMPARE(f.count(kValidate), 1);
        QTRY_COMPARE(f.count(kProducts), 1);
        QStringList order;
        for (const RecordedRequest &r : f.backend->requests())
            order << r.path;
        // Only the first three paths are compared. The products and the cart check come after
        // them, in an order this test leaves open.
        QCOMPARE(order.mid(0, 3), (QStringList{kLookup, kOrderMethods, kAddresses}));
        // Both follow-ups must carry the new id, so the customer has to be set before they are
        // sent.
        QCOMPARE(f.lastBody(kAddresses)["customer_user_id"], Json("u-7"));
        QCOMPARE(f.lastBody(kOrderMethods)["customer_user_id"], Json("u-7"));
    }

    // A silent lookup (the walk-in customer) shows nothing but does the same follow-up.
    void silentLookup()
    {
        f.backend->on("POST", kLookup, found(customer("walk-in", "Walk-in", "Customer")));
        answerFollowUps();
        QVERIFY(awaitTask(capture()->loadWalkInCustomer()).ok());
        // The walk-in customer is looked up by a fixed number through the same path as a typed
        // one. The handler in overlappingLookups tells the two lookups apart by this number.
        QCOMPARE(f.lastBody(kLookup)["phone_number"], Json(qint64(910000000018)));
        QCOMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("walk-in")));
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(f.count(kOrderMethods), 1);
        QCOMPARE(f.count(kAddresses), 1);
        QTRY_COMPARE(f.count(kValidate), 1);
        QTRY_COMPARE(f.count(kProducts), 1);
    }

    // The registration's answer, applied once the sheet closed: the top-level customer id wins over
    // the record's own; a refusal answers its words and changes nothing; an answer that came after a
    // newer lookup was asked changes nothing either. (The road's ends over the sheet:
    // test_pos_customer_dialogs.)
    void registration_data()
    {
        // An empty refusal stands for an accepted registration, and an empty customerId for no
        // current customer at the end.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("overtaken");
        QTest::addColumn<QString>("customerId");
        QTest::addColumn<QString>("refusal");
        // The two ids differ on purpose: "u-top" at the end shows that the top-level id was taken,
        // "u-rec" would show the record's own.
        FakeResponse topLevel = FakeResponse::json(
            201, Json{{"status", 201}, {"customer_user_id", "u-top"}, {"response", Json::array({customer("u-rec")})}});
        FakeResponse record = FakeResponse::envelope(200, Json::array({customer("u-rec")}));
        QTest::newRow("top-level id") << topLevel << false << "u-top" << "";
        QTest::newRow("record id") << record << false << "u-rec" << "";
        QTest::newRow("refused with a message")
            << FakeResponse::envelope(400, nullptr, QStringLiteral("Number blocked")) << false << "" << "Number blocked";
        // Without words from the server a fixed text is returned, so the caller never gets an
        // empty refusal that would read as success.
        QTest::newRow("refused without one")
            << FakeResponse::envelope(409, nullptr) << false << "" << "Failed to register customer";
        // An accepted answer without a record is no refusal, but it gives no customer either, so
        // no addresses are asked.
        QTest::newRow("accepted, no record") << FakeResponse::envelope(200, Json::array()) << false << "" << "";
        QTest::newRow("overtaken by the walk-in load") << record << true << "walk-in" << "";
    }

    void registration()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, overtaken);
        QFETCH(QString, customerId);
        QFETCH(QString, refusal);
        f.backend->on("POST", kRegister, answer);
        f.backend->on("POST", kLookup, found(customer("walk-in")));
        answerFollowUps();
        // The hold must be set before the task starts. It keeps the registration open long enough
        // for the walk-in load to be asked and applied in between.
        f.backend->hold("POST", kRegister);
        auto sent = startTask(capture()->registerCustomer(testPass(), QStringLiteral("919000000001")));
        QTRY_COMPARE(f.backend->heldCount("POST", kRegister), 1);
        // The walk-in load runs to its end while the registration is held, which makes it the
        // newer request. The registration's answer then arrives late and must not replace
        // "walk-in".
        if (overtaken)
            QVERIFY(awaitTask(capture()->loadWalkInCustomer()).ok());
        f.backend->release("POST", kRegister);
        QTRY_VERIFY(sent->finished);
        QVERIFY(sent->ok());
        // value_or() turns "no refusal" into an empty string, so that accepted and refused rows
        // can be compared with the same column.
        QCOMPARE(sent->value->value_or(QString()), refusal);
        // Nothing changes before the sheet closed.
        QCOMPARE(f.catalogue->state().customerUserId.value_or(QString()), overtaken ? QStringLiteral("walk-in") : QString());
        // The answer was only kept until now; this call applies it. It is made for refused and
        // overtaken rows too, where it must succeed and change nothing.
        QVERIFY(awaitTask(capture()->afterRegistration()).ok());
        QCOMPARE(f.catalogue->state().customerUserId.value_or(QString()), customerId);
        QVERIFY(f.messages.isEmpty());
        // One request is right for both kinds of row with a customer. For "record id" it comes
        // from afterRegistration(), for the overtaken row from the walk-in load, and the dropped
        // registration adds none.
        QCOMPARE(f.count(kAddresses), customerId.isEmpty() ? 0 : 1);
        // Each ending, refused and overtaken ones included, must leave the way open for another
        // registration.
        QVERIFY(capture()->mayRegister());
    }

    // A failed lookup keeps the sheet open and the customer as it was; from "Continue as
    // Guest" it reads "Guest load failed: ".
    void lookupFails()
    {
        f.backend->on("POST", kLookup, FakeResponse::json(502, Json{{"detail", "gateway"}}));
        const auto step = awaitTask(capture()->continueWithPhone(QStringLiteral("+91"), QStringLiteral("9876543210")));
        QVERIFY(step.ok());
        QVERIFY(step.value->next == Step::Stay);
        // value(0) gives an empty string when no message was shown, so the check fails with a
        // clear result and does not stop on an index out of range.
        QVERIFY2(f.messages.value(0).startsWith(QStringLiteral("Error: The server refused (HTTP 502).")),
                 qPrintable(f.messages.value(0)));
        QCOMPARE(f.count(kRegister), 0);
        // The same failing answer serves both roads. False means that the sheet stays open, and
        // the second message is at index 1 because the typed lookup left the first.
        const auto guest = awaitTask(capture()->continueAsGuest());
        QVERIFY(guest.ok());
        QCOMPARE(*guest.value, false);
        QVERIFY(f.messages.value(1).startsWith(QStringLiteral("Guest load failed: The server refused (HTTP 502).")));
        QVERIFY(!f.catalogue->state().customerUserId);
    }

    // No walk-in record: the sheet closes without a customer and nothing is registered.
    void guestWithoutRecord()
    {
        // The same empty list that sends a typed number to registration simply closes the sheet
        // here.
        f.backend->on("POST", kLookup, none());
        const auto closes = awaitTask(capture()->continueAsGuest());
        QVERIFY(closes.ok() && *closes.value);
        QVERIFY(!f.catalogue->state().customerUserId);
        QCOMPARE(f.count(kRegister), 0);
        QVERIFY(f.messages.isEmpty());
    }

    // An id that is not a text fails the lookup like a malformed answer.
    void nonTextId()
    {
        // The record is otherwise usable, so only the numeric id can cause the failure. It must
        // not be turned into the text "42" and become current.
        f.backend->on("POST", kLookup, found(Json{{"id", 42}, {"first_name", "N"}}));
        const auto step = awaitTask(capture()->continueWithPhone(QStringLiteral("+91"), QStringLiteral("9876543210")));
        QVERIFY(step.value->next == Step::Stay);
        QVERIFY(!f.catalogue->state().customerUserId);
        QVERIFY(f.messages.value(0).startsWith(QStringLiteral("Error: ")));
    }

    // ---- overlapping lookups ----

    // Lookups overlap (the walk-in customer loading while a number is typed): whatever order the
    // answers come in, the latest lookup asked decides the customer and the older one's is dropped.
    void overlappingLookups_data()
    {
        QTest::addColumn<bool>("walkInFirst");         // which lookup was asked first
        QTest::addColumn<bool>("newestAnsweredFirst");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("sheetCloses");
        // In this row the walk-in lookup is asked first and the typed one answered first. The late
        // walk-in answer must not replace "u-typed".
        QTest::newRow("walk-in answered late after a typed number") << true << true << "u-typed" << true;
        QTest::newRow("walk-in, then the typed number, answered in order") << true << false << "u-typed" << true;
        // The typed lookup is the older one here. Its answer is dropped, so it shows no message
        // and does not report Step::Close.
        QTest::newRow("typed number answered late after the walk-in") << false << true << "walk-in" << false;
    }

    void overlappingLookups()
    {
        QFETCH(bool, walkInFirst);
        QFETCH(bool, newestAnsweredFirst);
        QFETCH(bool, sheetCloses);
        // Both lookups use the same path, so the answer is chosen by the number in the request and
        // not by the order of arrival.
        f.backend->onHandler("POST", kLookup, [](const RecordedRequest &r) {
            const bool walkIn = r.json()["phone_number"] == Json(qint64(910000000018));
            return found(walkIn ? customer("walk-in", "Walk-in", "Customer") : customer("u-typed"));
        });
        answerFollowUps();
        f.backend->hold("POST", kLookup);
        std::shared_ptr<const Outcome<void>> walkIn;
        std::shared_ptr<const Outcome<Step>> typed;
        const auto askWalkIn = [&] { walkIn = startTask(capture()->loadWalkInCustomer()); };
        const auto askTyped = [&] {
            typed = startTask(capture()->continueWithPhone(QStringLiteral("+91"), QStringLiteral("9876543210")));
        };
        walkInFirst ? askWalkIn() : askTyped();
        // The first lookup must have reached the backend before the second is asked. Otherwise
        // "oldest" and "newest" on hold might not match the order of asking.
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 1);
        walkInFirst ? askTyped() : askWalkIn();
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 2);

        const bool typedIsNewest = walkInFirst;
        // Works out which task ends first. With walkInFirst true and newestAnsweredFirst false,
        // the typed lookup is newest but answered second, so true == false gives false and the
        // walk-in is waited for.
        const bool typedAnsweredFirst = typedIsNewest == newestAnsweredFirst;
        f.backend->release("POST", kLookup,
                           newestAnsweredFirst ? FakeBackend::Which::Newest : FakeBackend::Which::Oldest);
        // The first answer must be fully handled before the second is let go, or the order the row
        // asks for would not be certain.
        QTRY_VERIFY(typedAnsweredFirst ? typed->finished : walkIn->finished);
        f.backend->release("POST", kLookup);
        QTRY_VERIFY(typed->finished && walkIn->finished);

        QVERIFY(walkIn->ok());
        QVERIFY(typed->ok());
        // The comparison itself is compared with the column, so a row with false accepts any step
        // other than Close.
        QCOMPARE(typed->value->next == Step::Close, sheetCloses);
        QTEST(f.catalogue->state().customerUserId.value_or(QString()), "customer");
        QCOMPARE(f.count(kOrderMethods), 1);   // only the applied answer's follow-up
        QCOMPARE(f.count(kRegister), 0);       // a dropped answer is no "not found"
        QCOMPARE(f.messages, sheetCloses ? QStringList{"Customer loaded: Asha Verma"} : QStringList{});
    }

    // A new sale clears the customer: a lookup still under way does not bring one back.
    void clearedCustomerStaysCleared()
    {
        f.backend->on("POST", kLookup, found(customer("walk-in")));
        answerFollowUps();
        f.backend->hold("POST", kLookup);
        auto walkIn = startTask(capture()->loadWalkInCustomer());
        QTRY_COMPARE(f.backend->heldCount("POST", kLookup), 1);
        // The customer is cleared after the lookup was asked and before it is answered, so
        // clearing has to outdate the pending lookup as a newer one would.
        capture()->clearCustomer();
        f.backend->release("POST", kLookup);
        QTRY_VERIFY(walkIn->finished);
        QVERIFY(walkIn->ok());
        QVERIFY(!f.catalogue->state().customerUserId);
        // A dropped answer must not start the follow-ups either; they would ask for a customer
        // that is no longer current.
        QCOMPARE(f.count(kOrderMethods), 0);
    }

    // ---- addresses ----

    // A new customer never travels with the previous one's address: it is cleared in the same
    // step as the customer changes, and a list that arrives for the previous customer is dropped.
    void addressClearedOnCustomerChange()
    {
        // The old state is set directly on the cart and the catalogue, so the change tested is the
        // one setCustomer() makes.
        f.cart->setUserAddressId(QStringLiteral("addr-old"));
        f.catalogue->setCustomerUserId(QStringLiteral("u-old"));
        // The start value is neither an address nor empty. If the signal never came, it would
        // still be "unset" and the comparison with nullopt would fail.
        std::optional<QString> addressWhenCustomerChanged = QStringLiteral("unset");
        // The address is read while the signal is being handled. Clearing it only after the signal
        // would leave "addr-old" here, though the state at the end would look right.
        QObject::connect(f.catalogue, &PosCatalogue::customerChanged, f.cart,
                         [this, &addressWhenCustomerChanged] { addressWhenCustomerChanged = f.cart->userAddressId(); });
        capture()->setCustomer(QStringLiteral("u-new"), customer("u-new"));
        QCOMPARE(addressWhenCustomerChanged, std::nullopt);
        QCOMPARE(f.cart->userAddressId(), std::nullopt);

        // The walk-in customer replacing a customer whose address list fails: still no old address.
        f.cart->setUserAddressId(QStringLiteral("addr-new"));
        f.backend->on("POST", kLookup, found(customer("walk-in")));
        f.backend->on("POST", kOrderMethods, FakeResponse::envelope(200, Json::array()));
        // The failing list cannot supply a new address, so a value left in the cart could only be
        // the old "addr-new".
        f.backend->on("POST", kAddresses, FakeResponse::json(500, Json::object()));
        f.backend->on("POST", kValidate, FakeResponse::envelope(200, Json::object()));
        f.backend->on("POST", kProducts, FakeResponse::envelope(200, Json::array()));
        QVERIFY(awaitTask(capture()->loadWalkInCustomer()).ok());
        QCOMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("walk-in")));
        QCOMPARE(f.cart->userAddressId(), std::nullopt);
        QTRY_COMPARE(f.count(kValidate), 1);
        // The cart check is what would carry a wrong address to the server, so its body is looked
        // at as well as the cart's own state.
        QCOMPARE(f.lastBody(kValidate)["user_address_id"], Json());

        // A list asked for one customer lands after another was chosen: dropped.
        f.backend->on("POST", kAddresses, FakeResponse::envelope(200, Json::array({Json{{"id", "addr-walkin"}}})));
        f.backend->hold("POST", kAddresses);
        auto pending = startTask(capture()->fetchUserAddresses());
        QTRY_COMPARE(f.backend->heldCount("POST", kAddresses), 1);
        // The list was asked for "walk-in"; by the time it arrives "u-3" is current, so
        // "addr-walkin" must not reach the cart.
        capture()->setCustomer(QStringLiteral("u-3"), customer("u-3"));
        f.backend->release("POST", kAddresses);
        QTRY_VERIFY(pending->finished);
        QCOMPARE(f.cart->userAddressId(), std::nullopt);
        capture()->clearCustomer();
        QVERIFY(!f.catalogue->state().customerUserId);
        QVERIFY(capture()->customerData().is_null());
    }

    // A customer without addresses gets one default address, made once; the list is asked again
    // once and an empty second list makes no second address.
    void defaultAddressOnce()
    {
        f.catalogue->setCustomerUserId(QStringLiteral("u-5"));
        f.catalogue->setLocation(12.5, 77.25);
        f.backend->on("POST", kAddresses, none());
        f.backend->on("POST", kAddAddress, FakeResponse::envelope(200, Json{{"id", "addr-new"}}));
        QVERIFY(awaitTask(capture()->fetchUserAddresses()).ok());
        QCOMPARE(f.count(kAddAddress), 1);
        // Two lists for one call: the first is empty, the address is made, and the second is empty
        // again. The road ends there, or it would go round without end.
        QCOMPARE(f.count(kAddresses), 2);
        QCOMPARE(f.cart->userAddressId(), std::nullopt);
        // The position comes from the catalogue and the address name from the store id. The
        // pincode and the phone number are the number 0, not empty text, and comparing the dumped
        // text keeps that difference.
        const Json expected = Json{{"address_line_1", ""}, {"address_line_2", ""}, {"locality", ""}, {"city", ""},
                                   {"state", ""},          {"district", ""},       {"pincode", 0},    {"country", "India"},
                                   {"address_name", "Created by Store: s1"},       {"area", ""},      {"lat", 12.5},
                                   {"lng", 77.25},         {"is_billing", true},   {"is_shipping", true},
                                   {"phone_number", 0},    {"attendee_name", ""},  {"store_access", true},
                                   {"customer_user_id", "u-5"},                    {"store_id", "s1"}};
        QCOMPARE(f.lastBody(kAddAddress).dump(), expected.dump());

        // Asked again for the same customer: the address was made already.
        QVERIFY(awaitTask(capture()->fetchUserAddresses()).ok());
        // The list is still empty, so only the memory of the earlier creation keeps the count at
        // 1.
        QCOMPARE(f.count(kAddAddress), 1);

        // Without a customer an empty list makes nothing.
        capture()->clearCustomer();
        // The earlier requests are removed so that the counts below belong to the call without a
        // customer alone.
        f.backend->clearRequests();
        QVERIFY(awaitTask(capture()->fetchUserAddresses()).ok());
        QCOMPARE(f.count(kAddAddress), 0);
        QCOMPARE(f.count(kAddresses), 1);
        // Without a customer the list is still asked, with an empty text as id and not null.
        QCOMPARE(f.lastBody(kAddresses).dump(),
                 Json({{"store_id", "s1"}, {"customer_user_id", ""}, {"query", Json::object()}, {"store_access", true}})
                     .dump());
    }

    // A refused creation may be tried again later; an accepted one is listed and taken.
    void defaultAddressRefusedThenMade()
    {
        f.catalogue->setCustomerUserId(QStringLiteral("u-6"));
        f.backend->on("POST", kAddresses, none());
        f.backend->on("POST", kAddAddress, FakeResponse::envelope(400, nullptr, QStringLiteral("no")));
        QVERIFY(awaitTask(capture()->fetchUserAddresses()).ok());
        // After a refusal the list is not asked a second time, since nothing was added to it.
        QCOMPARE(f.count(kAddresses), 1);
        f.backend->on("POST", kAddAddress, FakeResponse::envelope(201, Json::object()));
        // The second attempt asks twice: the empty first answer starts the creation, and the next
        // one holds "a1", which the cart takes.
        f.backend->onSequence("POST", kAddresses, {none(), FakeResponse::envelope(200, Json::array({Json{{"id", "a1"}}}))});
        QVERIFY(awaitTask(capture()->fetchUserAddresses()).ok());
        // One refused and one accepted creation make two. A refusal must not be remembered as
        // done, or the second would never be sent.
        QCOMPARE(f.count(kAddAddress), 2);
        QCOMPARE(f.cart->userAddressId(), std::optional<QString>(QStringLiteral("a1")));
    }

    // ---- the first load ----

    // Position, order methods, addresses, then the cart; a failed fix leaves 0,0 and goes on.
    void firstLoad_data()
    {
        QTest::addColumn<bool>("fix");
        QTest::newRow("fix") << true;
        QTest::newRow("no fix") << false;
    }

    void firstLoad()
    {
        QFETCH(bool, fix);
        auto geo = std::make_shared<FakeGeolocationPlatform>();
        // The permission is given in both rows, so "no fix" tests a position that fails to come
        // and not a refused permission.
        geo->status = LocationPermission::whileInUse;
        if (fix)
            geo->positions = {DevicePosition{12.97, 77.59, 5}};
        Geolocation::setPlatform(geo);
        answerFollowUps();
        LogCapture log({QStringLiteral("StoreOwnerPOS.Customer")});
        QVERIFY(awaitTask(f.cart->initLocationAndCart()).ok());
        QTRY_COMPARE(f.count(kValidate), 1);
        QStringList order;
        for (const RecordedRequest &r : f.backend->requests())
            order << r.path;
        // The full list is compared here, so the first load may ask neither a lookup nor the
        // products.
        QCOMPARE(order, (QStringList{kOrderMethods, kAddresses, kValidate}));
        QCOMPARE(f.catalogue->state().lat, fix ? 12.97 : 0.0);
        QCOMPARE(f.lastBody(kValidate)["lat"].get<double>(), fix ? 12.97 : 0.0);
        // A failed fix is not tried again: one request with the first-fix time limit, then the
        // load goes on.
        QCOMPARE(geo->positionRequests.size(), 1);
        QCOMPARE(geo->positionRequests.first().timeLimit, PosCustomerCapture::kFirstFixTimeLimit);
        if (!fix)
            QVERIFY(log.lines().join('\n').contains(QStringLiteral("Error getting location: ")));
    }

    // ---- profile and workflow ----

    void profile_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("scores");
        // The initial is made upper case while the full name keeps "asha" as stored. Scores keep
        // their decimals only where they have some: 80 gives "80" and 79.5 gives "79.5".
        QTest::newRow("full") << Json{{"first_name", "asha"}, {"last_name", "Verma"}, {"phone_number", 919876543210},
                                      {"credit_score", 80}, {"loyalty_score", 79.5}, {"behaviour_score", 49}}
                              << "A" << "asha Verma" << "+919876543210" << QStringList{"80", "79.5", "49"};
        QTest::newRow("no first name") << Json{{"last_name", "Verma"}} << "G" << "Guest Verma" << "N/A"
                                       << QStringList{"0", "0", "0"};
        // An empty first name is not the same as a missing one: the initial still falls back to
        // "G", but the name stays empty and does not become "Guest". A phone number stored as text
        // gets its "+" too.
        QTest::newRow("empty first name") << Json{{"first_name", ""}, {"phone_number", "91000"}} << "G" << ""
                                          << "+91000" << QStringList{"0", "0", "0"};
    }

    void profile()
    {
        QFETCH(Json, record);
        const PosCustomerCapture::Profile profile = PosCustomerCapture::profileOf(record);
        QTEST(profile.initial, "initial");
        QTEST(profile.fullName, "name");
        QTEST(profile.phone, "phone");
        QStringList texts;
        for (const auto &score : profile.scores)
            texts << score.text;
        QTEST(texts, "scores");
        // The label is spelled "Behavior" although the record's key is behaviour_score. The
        // position matters as well, since value(2) is the third score.
        QCOMPARE(profile.scores.value(2).label, QStringLiteral("Behavior"));
    }

    void scoreColours_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("80") << 80.0 << Tones::positive().dark;
        // 79.5 must not be rounded up to 80 before the limit is applied, or it would get the
        // positive colour.
        QTest::newRow("79.5") << 79.5 << Tones::accent().ink;
        QTest::newRow("50") << 50.0 << Tones::accent().ink;
        QTest::newRow("49") << 49.0 << Tones::warning().light;
        // A missing score counts as 0, which puts it in the lowest band with 49.
        QTest::newRow("absent") << 0.0 << Tones::warning().light;
    }

    void scoreColours()
    {
        QFETCH(double, score);
        QTEST(PosCustomerCapture::scoreColor(score).color(), "colour");
    }

    // The choice is stored first; "ask_first" without a customer opens the phone sheet, "skip"
    // loads the walk-in customer (replacing the current one), "ask_at_checkout" does nothing more.
    void chooseWorkflow_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withCustomer");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<int>("lookups");
        QTest::newRow("ask first, no customer") << "ask_first" << false << 1 << 0;
        QTest::newRow("ask first, customer") << "ask_first" << true << 0 << 0;
        QTest::newRow("at checkout") << "ask_at_checkout" << false << 0 << 0;
        QTest::newRow("skip replaces the customer") << "skip" << true << 0 << 1;
    }

    void chooseWorkflow()
    {
        QFETCH(QString, value);
        QFETCH(bool, withCustomer);
        if (withCustomer)
            capture()->setCustomer(QStringLiteral("u-1"), customer("u-1"));
        int sheets = 0;
        QString storedWhenSheetOpened;
        PosCustomerCapture::Views views;
        // The sheet is replaced by a coroutine that ends at once. It writes to locals of this
        // test, which stay alive because the task is awaited below.
        views.showPhoneSheet = [&]() -> QCoro::Task<> {
            ++sheets;
            // Reading the stored choice from inside the sheet proves the order: it must already be
            // saved when the sheet opens.
            storedWhenSheetOpened = Preferences::getString(QLatin1String(CustomerWorkflow::kKey));
            co_return;
        };
        capture()->setViews(views);
        // The lookup is answered in every row, so a lookup that should not happen shows up in the
        // count and not as a failed request.
        f.backend->on("POST", kLookup, found(customer("walk-in")));
        answerFollowUps();
        QVERIFY(awaitTask(capture()->chooseWorkflow(value)).ok());
        QCOMPARE(f.catalogue->state().customerWorkflow, value);
        QCOMPARE(Preferences::getString(QLatin1String(CustomerWorkflow::kKey)), value);
        QTEST(sheets, "sheets");
        if (sheets)
            QCOMPARE(storedWhenSheetOpened, value);
        QFETCH(int, lookups);
        // The walk-in load may still be running when chooseWorkflow() ends, so its request and the
        // new customer are waited for.
        QTRY_COMPARE(f.count(kLookup), lookups);
        if (lookups)
            QTRY_COMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("walk-in")));
        QVERIFY(!f.catalogue->state().guestSessionId);
    }

    // A failed walk-in load after "skip" leaves the customer and is only logged.
    void skipLookupFails()
    {
        // A customer is set first, so that the test can tell "left as it was" from "never had
        // one".
        capture()->setCustomer(QStringLiteral("u-1"), customer("u-1"));
        f.backend->on("POST", kLookup, FakeResponse::json(500, Json::object()));
        LogCapture log({QStringLiteral("StoreOwnerPOS.Customer")});
        QVERIFY(awaitTask(capture()->chooseWorkflow(QStringLiteral("skip"))).ok());
        // Waiting for the log line also makes sure that the failed load is over before the
        // customer and the messages are checked.
        QTRY_VERIFY(log.lines().join('\n').contains(QStringLiteral("Guest customer fetch error (non-blocking): ")));
        QCOMPARE(f.catalogue->state().customerUserId, std::optional<QString>(QStringLiteral("u-1")));
        QVERIFY(f.messages.isEmpty());
    }

    void subtitles()
    {
        // Only "ask_at_checkout" has a subtitle of its own; the other two choices share one.
        QCOMPARE(PosCustomerCapture::phoneSheetSubtitle(QStringLiteral("ask_at_checkout")),
                 QStringLiteral("Enter number to finalize order"));
        QCOMPARE(PosCustomerCapture::phoneSheetSubtitle(QStringLiteral("ask_first")),
                 QStringLiteral("Link customer for rewards"));
        QCOMPARE(PosCustomerCapture::phoneSheetSubtitle(QStringLiteral("skip")), QStringLiteral("Link customer for rewards"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp, so the .moc include below is needed. It stands
// after the namespace is closed because the generated code uses qualified names.
DORMEK_TEST_MAIN(TestPosCustomerCapture)
} // namespace test_pos_customer_capture

#include "test_pos_customer_capture.moc"
