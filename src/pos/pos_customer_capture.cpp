/*
 * Decides who a counter sale is for and brings the cart and catalogue in line with that choice.
 * Lookups and registrations draw their tickets from one LatestOnly, so an answer that a newer
 * request has overtaken leaves the customer alone. An answer that counts goes through setCustomer,
 * and with a usable id refetchForCustomer then reloads what depends on the customer. A
 * registration takes two calls: registerCustomer sends it and keeps what came back, and
 * afterRegistration applies that or looks the number up again. Many of the coroutines hold a
 * QPointer to the object and test it after a wait, since it may be gone by then.
 */
#include "pos/pos_customer_capture.h"
#include "core/customer_workflow.h"
#include "core/failure_words.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/geolocation.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_checkout_api.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_view_preferences.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include <QPointer>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcPosCustomer, "StoreOwnerPOS.Customer")

namespace {
// An id that is set but empty counts as no customer, the same as one that is not set.
bool held(const std::optional<QString> &value) { return value && !value->isEmpty(); }

// The customer id of a record: its "id" text; none when absent or null. Ids come as JSON
// strings; another type fails the lookup like any other malformed answer.
std::optional<QString> customerIdOf(const Json &record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find("id");
    if (it == record.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::runtime_error("The customer record's id is not a text: " + it->dump());
    return fromStd(it->get<std::string>());
}
} // namespace

// The cart is the QObject parent and so owns the capture, which in turn owns the default address's
// WriteOnce.
PosCustomerCapture::PosCustomerCapture(PosCart *cart)
    : QObject(cart), m_cart(cart), m_defaultAddress(new WriteOnce(QStringLiteral("default address"), this))
{
}

PosCatalogue *PosCustomerCapture::catalogue() const { return m_cart->catalogue(); }

// Goes by the id in the shared state, not by m_customerData: a record that came without an id does
// not count as a customer here.
bool PosCustomerCapture::hasCustomer() const { return held(catalogue()->state().customerUserId); }

void PosCustomerCapture::showMessage(const QString &text, bool success,
                                     std::optional<std::chrono::milliseconds> duration)
{
    Q_EMIT m_cart->messageRequested(text, success ? SnackKind::Success : SnackKind::Error,
                                    duration.value_or(kSnackMessageDuration));
}

// ---- the customer ----

void PosCustomerCapture::setCustomer(std::optional<QString> customerUserId, Json record)
{
    m_customerData = std::move(record);
    // The previous customer's address must not travel with the new one.
    m_cart->setUserAddressId(std::nullopt);
    // The id goes last, so whatever runs from this call already finds the new record and the
    // cleared address id.
    catalogue()->setCustomerUserId(std::move(customerUserId));
}

void PosCustomerCapture::clearCustomer()
{
    // Dropped before the fields are cleared: a lookup still waiting then ends as Overtaken and
    // cannot bring a customer back.
    m_lookups.drop();
    setCustomer(std::nullopt, Json());
}

QCoro::Task<PosCustomerCapture::Lookup> PosCustomerCapture::fetchCustomerData(QString phoneNumber, bool silent)
{
    // The ticket is taken before the number is parsed, so even a text that turns out invalid
    // overtakes the lookups before it.
    const LatestOnly::Ticket lookup = m_lookups.next();
    Json record;
    std::optional<QString> id;
    // The failure is kept rather than raised at once, because whether the caller hears of it
    // depends on the ticket check below.
    std::exception_ptr failure;
    try {
        Json body = PosCheckoutApi::customerLookupBody(parsePhoneNumber(phoneNumber), catalogue()->storeId());
        record = co_await PosCheckoutApi::lookupCustomer(std::move(body));
        id = customerIdOf(record);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCWarning(lcPosCustomer).noquote() << "Error fetching customer data: " + exceptionText(failure);
    // Tested before the failure is raised: an overtaken lookup that failed is logged, but its
    // caller gets Overtaken and no exception.
    if (!lookup.isCurrent())
        co_return Lookup::Overtaken;
    if (failure)
        std::rethrow_exception(failure);
    // An unknown number leaves the current customer, record and address id as they were.
    if (record.is_null())
        co_return Lookup::NotFound;

    // A record without an id is still made current and reported as Found; the id in the state
    // becomes unset and nothing is fetched again.
    setCustomer(id, record);
    if (held(id))
        co_await refetchForCustomer();
    // The ticket is tested again because another lookup may have started during the refetch. That
    // one silences this message, but the result stays Found, since the record was applied.
    if (lookup.isCurrent() && !silent)
        showMessage(QStringLiteral("Customer loaded: ") + jsonString(record, "first_name") + QLatin1Char(' ') +
                        jsonString(record, "last_name"),
                    true);
    co_return Lookup::Found;
}

QCoro::Task<bool> PosCustomerCapture::reloadOrderMethodsAndAddresses()
{
    // The capture can be destroyed while a request is out; the pointer then reads null, and false
    // tells the caller to touch nothing more.
    QPointer<PosCustomerCapture> self(this);
    co_await m_cart->orderMethods()->fetchOrderMethods();
    if (!self)
        co_return false;
    co_await fetchUserAddresses();
    co_return bool(self);
}

// Order methods and addresses one after the other, then the products and the cart side by side.
QCoro::Task<> PosCustomerCapture::refetchForCustomer()
{
    // Waiting here means that the cart's validation starts with the new customer's address id
    // already set, when an address was found.
    if (!co_await reloadOrderMethodsAndAddresses())
        co_return;
    const QString category = catalogue()->state().selectedCategoryId.value_or(PosCatalogue::kAllCategoryId);
    spawn(catalogue()->fetchProductsByCategory(category));
    spawn(m_cart->validateCart());
}

QCoro::Task<std::optional<QString>> PosCustomerCapture::registerCustomer(const WritePass &pass, QString phoneNumber)
{
    QPointer<PosCustomerCapture> self(this);
    // Registrations share the lookups' tickets, so a registration overtakes a lookup under way and
    // a later lookup overtakes the registration.
    const LatestOnly::Ticket ticket = m_lookups.next();
    // Stored before the send: when the request raises, the number stays here with answered still
    // false, which is how afterRegistration knows to look it up.
    m_registration = Registration{.number = phoneNumber, .ticket = ticket};
    const Json body = PosCheckoutApi::addStoreCustomerBody(catalogue()->storeId(), phoneNumber);
    const ApiCall::Outcome<Parts> answer = co_await PosCheckoutApi::addStoreCustomer(pass, body);
    // The cashier moved on to another customer (or the counter went): the sheet closes, nothing changes.
    if (!self || !ticket.isCurrent() || !m_registration)
        co_return std::nullopt;
    Registration &made = *m_registration;
    // Set before the answer is judged, so a refusal counts as answered too and causes no second
    // lookup.
    made.answered = true;
    if (!answer.accepted) {
        // A refusal is a failed registration, not a silent one: the cashier sees why, the number stays.
        qCDebug(lcPosCustomer).noquote() << "Customer not registered: " + answer.message;
        co_return answer.message;
    }
    try {
        const Json &list = answer.record->record();
        // An accepted answer with an empty list leaves the record null, and afterRegistration then
        // changes nothing.
        if (list.is_array() && !list.empty()) {
            const QString topLevel =
                jsonString(Json::object({{"customer_user_id", answer.record->at("/customer_user_id")}}),
                           "customer_user_id");
            // The id beside the list wins over the one in the record: with "u7" at the top and
            // "r3" in the first record, the customer is "u7".
            made.customerId = topLevel.isEmpty() ? customerIdOf(list.front()) : std::optional<QString>(topLevel);
            made.record = list.front();
        }
    } catch (...) {
        // Registered, but its record cannot be read: said, and the customer left unset.
        const auto failure = std::current_exception();
        qCWarning(lcPosCustomer).noquote() << "Registered customer unreadable: " + exceptionText(failure);
        showMessage(ownerText(failure), false);
        // Both are emptied so that afterRegistration finds no record and does not apply a
        // half-read customer.
        made.customerId.reset();
        made.record = Json();
    }
    co_return std::nullopt;
}

QCoro::Task<> PosCustomerCapture::afterRegistration()
{
    // Taking the registration out of the member first means it is applied at most once, and a new
    // one can be stored during the waits below.
    const std::optional<Registration> made = std::exchange(m_registration, std::nullopt);
    // A lookup or registration asked since then has the say over the customer, so this one is
    // discarded without a word.
    if (!made || !made->ticket.isCurrent())
        co_return;
    if (!made->answered) {
        co_await settleUnansweredRegistration(made->number);
        co_return;
    }
    if (made->record.is_null())
        co_return;
    setCustomer(made->customerId, made->record);
    if (held(made->customerId))
        co_await refetchForCustomer();
}

// Sets the flag that mayRegister reads, waits for a silent lookup and lifts the flag again.
QCoro::Task<> PosCustomerCapture::settleUnansweredRegistration(QString phoneNumber)
{
    QPointer<PosCustomerCapture> self(this);
    // The number is looked up again: a registration that went makes its customer current. Until that
    // answer no other registration goes.
    m_settlingRegistration = true;
    try {
        // This draws a new ticket. If the number is not found, the customer stays as it was and
        // the cashier can register again.
        co_await fetchCustomerData(phoneNumber, true);
    } catch (...) {
        qCWarning(lcPosCustomer).noquote() << "Lookup after an unanswered registration failed: " +
                                                  exceptionText(std::current_exception());
    }
    // Reached after a failed lookup as well, because the exception ends in the catch above;
    // otherwise mayRegister would stay false.
    if (self)
        m_settlingRegistration = false;
}

QCoro::Task<> PosCustomerCapture::loadWalkInCustomer()
{
    co_await fetchCustomerData(kWalkInCustomerPhone, true);
}

void PosCustomerCapture::loadWalkInCustomerInBackground()
{
    QPointer<PosCustomerCapture> self(this);
    // The pointer is passed as a parameter, not captured: a coroutine keeps its parameters in its
    // own frame, while captures live in the lambda object, which is gone once this statement ends.
    spawn([](QPointer<PosCustomerCapture> self) -> QCoro::Task<> {
        std::exception_ptr failure;
        try {
            if (self)
                co_await self->loadWalkInCustomer();
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            qCDebug(lcPosCustomer).noquote() << "Guest customer fetch error (non-blocking): " + exceptionText(failure);
    }(self));
}

// ---- addresses and the first load ----

QCoro::Task<> PosCustomerCapture::fetchUserAddresses() { co_await fetchUserAddressesOnce(true); }

// Runs at most twice: an empty list on the first round makes a default address and reads again
// with mayCreateDefault false, so a second empty list ends it.
QCoro::Task<> PosCustomerCapture::fetchUserAddressesOnce(bool mayCreateDefault)
{
    QPointer<PosCustomerCapture> self(this);
    // Remembered to compare after the wait. An unset id and an empty one are treated as the same
    // customer.
    const QString customer = catalogue()->state().customerUserId.value_or(QString());
    Json body = PosCheckoutApi::userAddressesBody(catalogue()->storeId(), customer);
    Json addresses;
    try {
        // When this raises, addresses stays null, which is not an array, so the method ends below
        // and the address id is left untouched.
        addresses = co_await PosCheckoutApi::userAddresses(std::move(body));
    } catch (...) {
        qCWarning(lcPosCustomer).noquote()
            << "Error fetching user addresses: " + exceptionText(std::current_exception());
    }
    // A list that came for a customer no longer current is not the current customer's.
    if (!self || !addresses.is_array() || catalogue()->state().customerUserId.value_or(QString()) != customer)
        co_return;
    if (!addresses.empty()) {
        m_cart->setUserAddressId(jsonString(addresses.front(), "id"));
        co_return;
    }
    if (!mayCreateDefault)
        co_return;
    const bool made = co_await createStoreDefaultAddress();
    if (made && self)
        co_await fetchUserAddressesOnce(false);
}

// True means that the addresses are worth reading again, which includes a write whose outcome is
// uncertain.
QCoro::Task<bool> PosCustomerCapture::createStoreDefaultAddress()
{
    QPointer<PosCustomerCapture> self(this);
    const std::optional<QString> customer = catalogue()->state().customerUserId;
    if (!held(customer))
        co_return false;
    // One default address per customer: a second empty list (a slow back-end, two lookups at
    // once) must not make another.
    if (m_defaultAddressMadeFor.contains(*customer))
        co_return false;
    // Entered before the wait, so a second call that runs while the write is out finds the
    // customer here and stops.
    m_defaultAddressMadeFor.insert(*customer);
    const PosCounterState &state = catalogue()->state();
    // The body takes the position as it stands now, which is 0 and 0 as long as nothing has set
    // one.
    Json body = PosCheckoutApi::defaultAddressBody(catalogue()->storeId(), *customer, state.lat, state.lng);
    auto send = [body](const WritePass &pass) { return PosCheckoutApi::addUserAddress(pass, body); };
    const WriteResult<ApiCall::WriteOutcome> result = co_await m_defaultAddress->run<ApiCall::WriteOutcome>(send);
    if (self)
        m_defaultAddress->reset();
    // One that may have been made is not made again for this customer: the addresses read again show it.
    const bool made = result.saved() || result.maybeSaved();
    if (!made)
        qCDebug(lcPosCustomer).noquote() << "Default address not created: " + result.text;
    if (!made) {
        // A write that certainly failed frees the customer again, so a later empty list can try
        // once more.
        if (self)
            m_defaultAddressMadeFor.remove(*customer);
        co_return false;
    }
    qCDebug(lcPosCustomer).noquote() << "Default address created for customer " + *customer;
    co_return true;
}

QCoro::Task<> PosCustomerCapture::getCurrentLocation()
{
    QPointer<PosCustomerCapture> self(this);
    LocationSettings settings;
    settings.timeLimit = kFirstFixTimeLimit;
    const std::optional<DevicePosition> position = co_await Geolocation::positionIfAllowed(settings);
    // Without a position, for example when none is allowed, the state keeps the latitude and
    // longitude it had.
    if (self && position)
        catalogue()->setLocation(position->latitude, position->longitude);
}

QCoro::Task<> PosCustomerCapture::initLocationAndCart()
{
    QPointer<PosCustomerCapture> self(this);
    std::exception_ptr failure;
    try {
        co_await getCurrentLocation();
    } catch (...) {
        // A failed fix does not stop the first load: it is logged, and order methods and addresses
        // are still fetched.
        failure = std::current_exception();
    }
    if (failure)
        qCWarning(lcPosCustomer).noquote() << "Error getting location: " + exceptionText(failure);
    if (!self)
        co_return;
    if (co_await reloadOrderMethodsAndAddresses())
        spawn(m_cart->validateCart());
}

// ---- the phone sheet ----

QString PosCustomerCapture::composePhoneNumber(const QString &dialCode, const QString &typed)
{
    // "+44" with " 2079 " gives "442079"; an empty dial code or a lone "+" gives "91" in front.
    // Only the typed part is trimmed.
    QString dial = dialCode;
    dial.remove(QLatin1Char('+'));
    if (dial.isEmpty())
        dial = QStringLiteral("91");
    return dial + typed.trimmed();
}

qint64 PosCustomerCapture::parsePhoneNumber(const QString &text)
{
    // Checked by hand because toLongLong also takes a sign and surrounding spaces: "+12" would
    // pass as 12. An empty text is refused as well.
    bool digitsOnly = !text.isEmpty();
    for (const QChar c : text)
        digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digitsOnly)
        throw std::invalid_argument(QStringLiteral("Invalid phone number \"%1\": digits only").arg(text).toStdString());
    bool ok = false;
    // Fails above 9223372036854775807, the largest qint64. Leading zeros are lost: "0012" becomes
    // 12.
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("Invalid phone number \"%1\": too long").arg(text).toStdString());
    return number;
}

QString PosCustomerCapture::phoneSheetSubtitle(const QString &workflow)
{
    return workflow == CustomerWorkflow::kAskAtCheckout ? QStringLiteral("Enter number to finalize order")
                                                          : QStringLiteral("Link customer for rewards");
}

QCoro::Task<PosCustomerCapture::PhoneStep> PosCustomerCapture::continueWithPhone(QString dialCode, QString typed)
{
    QPointer<PosCustomerCapture> self(this);
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        showMessage(QStringLiteral("Please enter a phone number"), false, kEmptyPhoneMessageDuration);
        co_return PhoneStep{};
    }
    const QString number = composePhoneNumber(dialCode, text);
    // Overtaken is only the starting value; a lookup that raises is dealt with through failure
    // before it is read.
    Lookup lookup = Lookup::Overtaken;
    std::exception_ptr failure;
    try {
        // Not silent, so a found customer is announced. With an id, the wait also covers order
        // methods and addresses, and the sheet stays open until then.
        lookup = co_await fetchCustomerData(number);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return PhoneStep{};
    if (failure) {
        showMessage(ownerText(failure, {.prefix = QStringLiteral("Error: ")}), false);
        co_return PhoneStep{};
    }
    // The number goes along with its dial code already in front, so the registration must not
    // compose it again.
    if (lookup == Lookup::NotFound)
        co_return PhoneStep{.next = PhoneStep::Register, .number = number};
    co_return PhoneStep{.next = lookup == Lookup::Found ? PhoneStep::Close : PhoneStep::Stay};
}

QCoro::Task<bool> PosCustomerCapture::continueAsGuest()
{
    QPointer<PosCustomerCapture> self(this);
    Lookup lookup = Lookup::Overtaken;
    std::exception_ptr failure;
    try {
        lookup = co_await fetchCustomerData(kWalkInCustomerPhone, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    // Unlike the background load, the cashier asked for this one, so the failure is shown and the
    // sheet stays open.
    if (failure) {
        qCDebug(lcPosCustomer).noquote() << "Guest fetch error: " + exceptionText(failure);
        showMessage(ownerText(failure, {.prefix = QStringLiteral("Guest load failed: ")}), false);
        co_return false;
    }
    // NotFound closes the sheet too; it stays only when a newer request has taken over.
    co_return lookup != Lookup::Overtaken;
}

// ---- dialogs and the workflow ----

QCoro::Task<> PosCustomerCapture::showCustomerPhoneDialog()
{
    if (m_views.showPhoneSheet)
        co_await m_views.showPhoneSheet();
}

void PosCustomerCapture::showCustomerProfileDialog()
{
    // Goes by the record, not the id, so a customer whose record has no id still gets the profile
    // dialog.
    if (m_customerData.is_null()) {
        spawn(showCustomerPhoneDialog());
        return;
    }
    if (m_views.showProfileDialog)
        m_views.showProfileDialog();
}

void PosCustomerCapture::showCustomerWorkflowDialog()
{
    if (m_views.showWorkflowDialog)
        m_views.showWorkflowDialog();
}

PosCustomerCapture::Profile PosCustomerCapture::profileOf(const Json &record)
{
    const auto present = [&record](const char *key) {
        return record.is_object() && record.contains(key) && !record[key].is_null();
    };
    Profile profile;
    // "Guest" stands in for an absent or null first name, not for an empty one: "" with "Li" gives
    // the full name "Li" and the initial "G".
    const QString first = present("first_name") ? jsonString(record, "first_name") : QStringLiteral("Guest");
    profile.fullName = (first + QLatin1Char(' ') + jsonString(record, "last_name")).trimmed();
    profile.initial = first.isEmpty() ? QStringLiteral("G") : first.left(1).toUpper();
    profile.phone = present("phone_number") ? QStringLiteral("+") + jsonString(record, "phone_number")
                                            : QStringLiteral("N/A");
    const std::pair<const char *, const char *> scores[] = {
        {"Credit", "credit_score"}, {"Loyalty", "loyalty_score"}, {"Behavior", "behaviour_score"}};
    for (const auto &[label, key] : scores) {
        // A score sent as text is not taken as a number: "72" in quotes shows as "0" with the
        // value 0.
        const bool number = present(key) && record[key].is_number();
        profile.scores.append({QLatin1String(label), number ? jsonText(record[key]) : QStringLiteral("0"),
                               number ? record[key].get<double>() : 0.0});
    }
    return profile;
}

Kit::Tone PosCustomerCapture::scoreColor(double score)
{
    // Both limits belong to the upper band: 80 is positive and 79.9 accent, 50 is accent and 49.9
    // warning.
    if (score >= 80)
        return Kit::Tone(Kit::Role::positive, Kit::Shade::dark);
    if (score >= 50)
        return Kit::Tone(Kit::Role::accent);
    return Kit::Tone(Kit::Role::warning, Kit::Shade::light);
}

QCoro::Task<> PosCustomerCapture::chooseWorkflow(QString value)
{
    // Set and stored before a sheet opens, so the choice holds even if the cashier closes the
    // sheet without a customer.
    catalogue()->setCustomerWorkflow(value);
    CustomerWorkflow::store(value);
    if (value == CustomerWorkflow::kAskFirst && !hasCustomer())
        co_await showCustomerPhoneDialog();
    else if (value == CustomerWorkflow::kSkip)
        loadWalkInCustomerInBackground();
}

void PosCustomerCapture::afterFirstFrame(const QString &workflow)
{
    // Unlike chooseWorkflow, this does not ask whether a customer is already set, and it returns
    // without waiting for the sheet. Other workflows do nothing here.
    if (workflow == CustomerWorkflow::kAskFirst)
        spawn(showCustomerPhoneDialog());
    else if (workflow == CustomerWorkflow::kSkip)
        loadWalkInCustomerInBackground();
}
