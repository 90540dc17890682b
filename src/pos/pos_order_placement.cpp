/*
 * Takes a counter order from the review tap to the start of the next sale. reviewOrder checks
 * location, cart, customer, payment method and totals in that order, and confirmPlaceOrder then
 * sends the order through one WriteOnce. An accepted order empties the cart before it is announced
 * and printed; one that may have been saved has the cart read again before another can go. Every
 * stage is a coroutine, so it reads the counter's inputs afresh after a wait and stops when its
 * QPointer shows that the object is gone. The placing flag and the unread-cart text decide whether
 * a new review may begin.
 */
#include "pos/pos_order_placement.h"
#include "core/customer_workflow.h"
#include "core/event_bus.h"
#include "core/failure_words.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/geolocation.h"
#include "pos/pos_view_preferences.h"
#include "pos/split_payment_model.h"
#include "printing/bluetooth_print_service.h"
#include "printing/invoice_print_service.h"
#include "printing/print_settings_service.h"
#include "ui/kit/write_button.h"
#include <QDateTime>
#include <QPointer>
#include <QUuid>
#include <cmath>

Q_LOGGING_CATEGORY(lcPosOrder, "StoreOwnerPOS.Order")

namespace {

using PosOrderApi::OrderInputs;

// An empty string counts as missing, so an id that is present but blank does not pass the checks
// below.
bool held(const std::optional<QString> &value) { return value && !value->isEmpty(); }

} // namespace

// The two engines share one signature, so autoPrintOrder can pick either and call it the same way.
// setPrinters can replace the whole set.
PosOrderPlacement::Printers PosOrderPlacement::defaultPrinters()
{
    Printers printers;
    printers.bluetooth = [](QString orderId, QString printType, double widthInMm) {
        return BluetoothPrintService::printPosInvoice(std::move(orderId), std::move(printType), widthInMm);
    };
    printers.pdf = [](QString orderId, QString printType, double widthInMm) {
        return InvoicePrintService::printPosInvoice(std::move(orderId), std::move(printType), widthInMm);
    };
    printers.isDesktop = InvoicePrintService::isDesktop();
    return printers;
}

PosOrderPlacement::PosOrderPlacement(PosOrderCounter *counter, QObject *parent)
    : QObject(parent), m_counter(counter), m_printers(defaultPrinters()),
      m_write(new WriteOnce(QStringLiteral("order"), this))
{
}

// A coroutine that finds self null returns without touching members, so progress left on screen
// has to be taken down here.
PosOrderPlacement::~PosOrderPlacement()
{
    if (m_progressShown && m_views.setProgressShown)
        m_views.setProgressShown(false);
}

void PosOrderPlacement::setViews(Views views) { m_views = std::move(views); }

void PosOrderPlacement::setPrinters(Printers printers) { m_printers = std::move(printers); }

// The signal goes out only on a real change, so nested stages can each set the flag without
// sending it twice.
void PosOrderPlacement::setPlacing(bool placing)
{
    if (m_placing == placing)
        return;
    m_placing = placing;
    Q_EMIT placingChanged(placing);
}

// Repeated calls with the same value do nothing, which lets checkLocation clear progress it may
// never have shown.
void PosOrderPlacement::setProgressShown(bool shown)
{
    if (m_progressShown == shown)
        return;
    m_progressShown = shown;
    if (m_views.setProgressShown)
        m_views.setProgressShown(shown);
}

void PosOrderPlacement::showMessage(const QString &text, SnackKind kind)
{
    Q_EMIT messageRequested(text, kind, kSnackMessageDuration);
}

// Only the split mode can be stale. Amounts recorded as 300 and 200 match a total of 500; if a
// later cart change makes the total 450, the split has to be entered again.
bool PosOrderPlacement::splitIsStale(const OrderInputs &inputs)
{
    return inputs.paymentMode == PosOrderApi::kMultiMode &&
           !SplitPaymentModel::totalMatches(SplitPaymentModel::recordedTotal(inputs.splitAmounts), inputs.grandTotal);
}

// ---- review ----

QCoro::Task<> PosOrderPlacement::reviewOrder()
{
    // A second tap during a review or an order ends here, so two reviews do not run side by side
    // while the flag is up.
    if (m_placing)
        co_return;
    if (!m_cartUnread.isEmpty()) {
        // The cart was not read again after an order that may have been placed: nothing goes.
        Q_EMIT cartUnread(m_cartUnread);
        co_return;
    }
    // A later review takes a newer ticket, after which this one is no longer current and leaves
    // the flag alone.
    const LatestOnly::Ticket review = m_reviews.next();
    setPlacing(true);
    try {
        co_await reviewSteps();
    } catch (...) {
        qCWarning(lcPosOrder).noquote() << "Error reviewing order: " + exceptionText(std::current_exception());
    }
    // Once this order was answered, the next sale's review may have begun (while this one printed):
    // its order is still under way and keeps the flag.
    if (review.isCurrent())
        setPlacing(false);
}

// Runs the checks one after another; the first that fails ends the review, and the order is sent
// only at the end. Inputs are asked of the counter again at each step because the sheets and tasks
// in between can change them.
QCoro::Task<> PosOrderPlacement::reviewSteps()
{
    QPointer<PosOrderPlacement> self(this);
    if (!co_await checkLocation() || !self)
        co_return;

    if (m_counter->cartIsEmpty()) {
        showMessage(QStringLiteral("Cart is empty"));
        co_return;
    }
    // In this workflow the phone sheet opens at every review, even with a customer already set.
    // Closing it without a customer ends the review with no message, while the other workflows
    // expect a customer beforehand and say so.
    if (m_counter->customerWorkflow() == CustomerWorkflow::kAskAtCheckout) {
        co_await m_counter->showCustomerPhoneSheet();
        if (!self || !held(m_counter->orderInputs().keys.customerUserId))
            co_return;
    } else if (!held(m_counter->orderInputs().keys.customerUserId)) {
        showMessage(QStringLiteral("Please select a customer"));
        co_return;
    }
    const bool hasPaymentMethod = co_await m_counter->ensurePaymentMethod();
    if (!self)
        co_return;
    if (!hasPaymentMethod || !held(m_counter->orderInputs().paymentMethodId)) {
        showMessage(QStringLiteral("Please select a payment method"));
        co_return;
    }
    // Totals come last before placing, since the earlier steps wait for the cashier and the cart
    // may change meanwhile.
    if (!co_await bringTotalsUpToDate() || !self)
        co_return;
    co_await confirmPlaceOrder();
}

// False stops the review: location services off, permission refused, or this object gone. An
// exception does not stop it; it is logged and the result is still true.
QCoro::Task<bool> PosOrderPlacement::checkLocation()
{
    QPointer<PosOrderPlacement> self(this);
    std::exception_ptr failure;
    try {
        const bool serviceEnabled = co_await Geolocation::isLocationServiceEnabled();
        if (!self)
            co_return false;
        if (!serviceEnabled) {
            showMessage(QStringLiteral("Please enable location services to review order"));
            co_return false;
        }
        LocationPermission permission = co_await Geolocation::checkPermission();
        // A plain denial is asked about once. The tests below then judge the answer to that
        // request, or the first result if no request was needed.
        if (self && permission == LocationPermission::denied)
            permission = co_await Geolocation::requestPermission();
        if (!self)
            co_return false;
        if (permission == LocationPermission::denied) {
            showMessage(QStringLiteral("Location permission is required to review order"));
            co_return false;
        }
        if (permission == LocationPermission::deniedForever) {
            showMessage(QStringLiteral("Location permission permanently denied. Please open settings."));
            Geolocation::openAppSettings();
            co_return false;
        }
        const OrderInputs inputs = m_counter->orderInputs();
        // Latitude and longitude both 0 stand for no position yet. With 0, 0 a position is
        // requested under a time limit; with 12.5, 0 the stored one is kept and no wait occurs.
        if (inputs.lat == 0 && inputs.lng == 0) {
            LocationSettings settings;
            settings.accuracy = LocationAccuracy::medium;
            settings.distanceFilter = 0;
            settings.timeLimit = kReviewFixTimeLimit;
            setProgressShown(true);
            const DevicePosition position = co_await Geolocation::getCurrentPosition(settings);
            if (!self)
                co_return false;
            m_counter->setLocation(position.latitude, position.longitude);
        }
    } catch (...) {
        // The exception is carried out of the handler so that success and failure share the self
        // test and the progress cleanup below.
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    setProgressShown(false);   // a fix that failed, too
    if (failure) {
        qCWarning(lcPosOrder).noquote() << "Location error before review order: " + exceptionText(failure);
        const OrderInputs inputs = m_counter->orderInputs();
        // The cashier hears of the failure only when there is still no position; with one already
        // held the log entry is enough.
        if (inputs.lat == 0 && inputs.lng == 0)
            showMessage(ownerText(failure, {.prefix = QStringLiteral("Could not verify location: ")}));
    }
    co_return true;
}

// True means the totals belong to the current cart and order method, the cart has lines, and a
// split, if chosen, adds up.
QCoro::Task<bool> PosOrderPlacement::bringTotalsUpToDate()
{
    QPointer<PosOrderPlacement> self(this);
    // The order goes with the totals of the cart as the back-end has it: changes still under way
    // are waited for, and the cart is validated again when the shown totals are older than the
    // last change or were validated with another order method.
    bool validated = false;
    // With old totals, the first pass validates and sets validated, and the second finds them
    // current and leaves the loop. If they are still old on that second pass, the review ends with
    // a message. A change begun during validation leaves validated false, so another pass waits
    // for it and validates again instead of giving up.
    for (;;) {
        co_await m_counter->cartChangesSettled();
        if (!self)
            co_return false;
        const bool methodMatches = m_counter->totalsMatchOrderMethod();
        if (methodMatches && m_counter->totalsAreLatest())
            break;
        if (validated) {
            // A new order type the back-end refuses: its reason is what the cashier needs.
            const QString refusal = methodMatches ? QString() : m_counter->validationRefusal();
            showMessage(!refusal.isEmpty() ? refusal
                        : methodMatches
                            ? QStringLiteral("Could not update the cart's totals. Please try again.")
                            : QStringLiteral("Could not update the cart's totals for this order type. Please try again."));
            co_return false;
        }
        co_await m_counter->validateCart();
        if (!self)
            co_return false;
        // A change begun meanwhile is waited for and validated after in turn.
        validated = !m_counter->hasPendingCartChanges();
    }
    // The cart was checked before these waits, and a change that settled since may have taken its
    // last line.
    if (m_counter->cartIsEmpty()) {
        showMessage(QStringLiteral("Cart is empty"));
        co_return false;
    }
    // A split recorded for another total: asked again, never sent stale.
    if (splitIsStale(m_counter->orderInputs())) {
        co_await m_counter->showSplitDialog();
        if (!self)
            co_return false;
        // The inputs are read again because the dialog can change the mode as well as the amounts.
        const OrderInputs inputs = m_counter->orderInputs();
        if (inputs.paymentMode != PosOrderApi::kMultiMode)
            co_return false;   // the split was cancelled
        if (splitIsStale(inputs)) {
            showMessage(QStringLiteral("Split amounts must add up to the total"));
            co_return false;
        }
    }
    co_return true;
}

// ---- placement ----

QCoro::Task<> PosOrderPlacement::sendDeviceData(const WritePass &pass)
{
    // The record's body is complete before the first wait, and nothing after it touches a member,
    // so this needs no self test of its own.
    const OrderInputs inputs = m_counter->orderInputs();
    Json body = PosOrderApi::deviceRecord(inputs.storeId, inputs.keys.customerUserId,
                                          QDateTime::currentMSecsSinceEpoch());
    try {
        co_await PosOrderApi::sendDeviceRecord(pass, std::move(body));
        qCInfo(lcPosOrder) << "Device Data Created Successfully";
    } catch (...) {
        // A failed device record is only logged and not passed on, so it cannot hold back the
        // order that follows it in the same write.
        qCWarning(lcPosOrder).noquote() << "Error sending device data: " + exceptionText(std::current_exception());
    }
}

QCoro::Task<> PosOrderPlacement::confirmPlaceOrder()
{
    // A write that is not open ends the press here, before the flag or the progress is touched.
    if (!m_write->isOpen())
        co_return;
    QPointer<PosOrderPlacement> self(this);
    {
        // Customer and payment method are tested again after the waits of the totals step. The
        // block ends this copy's life, so the order's body cannot be built from it by mistake.
        const OrderInputs inputs = m_counter->orderInputs();
        if (!held(inputs.paymentMethodId) || !held(inputs.keys.customerUserId)) {
            showMessage(QStringLiteral("Missing required order details. Please go back and verify."));
            co_return;
        }
    }
    setPlacing(true);
    setProgressShown(true);
    // The device record goes inside the order's write: a press that sends no order sends no record.
    auto send = [this, self](const WritePass &pass) -> QCoro::Task<ApiCall::Outcome<Json>> {
        co_await sendDeviceData(pass);
        // The object went away during the device record: an empty outcome is returned and no order
        // is sent.
        if (!self)
            co_return ApiCall::Outcome<Json>{};
        // Built after the device record, from the counter as it stands when the order goes.
        const OrderInputs inputs = m_counter->orderInputs();
        co_return co_await PosOrderApi::placeOrder(pass, PosOrderApi::orderPath(inputs.paymentMode),
                                                   PosOrderApi::orderBody(inputs));
    };
    // A lambda coroutine reads its captures from the lambda object itself, so send is a local that
    // lives in this frame until run has answered.
    const WriteResult<ApiCall::Outcome<Json>> placed = co_await m_write->run<ApiCall::Outcome<Json>>(send);
    if (!self || !placed.sent())
        co_return;
    setProgressShown(false);
    // The flag drops before the message, so the cashier can try again as soon as the failure is
    // shown.
    const auto failed = [this](const QString &text) {
        setPlacing(false);
        showMessage(text);
    };
    // The flag stays up in this case, because the cart still has to be read again before another
    // order may go.
    const auto maybe = [this](const QString &text) {
        Q_EMIT messageRequested(text, SnackKind::Warning, kMaybeSavedSnackDuration);
    };
    if (!settleWrite(placed, {.unsaved = failed, .maybeSaved = maybe}))
        co_return;
    if (placed.maybeSaved()) {
        co_await settleUnansweredOrder();
        co_return;
    }
    // The flag is cleared before printing, so the next sale can be reviewed while this order's
    // receipt is still under way. That is the overlap the ticket in reviewOrder deals with.
    setPlacing(false);
    co_await afterAccepted(PosOrderApi::orderIdFrom(placed.value->record.value_or(Json())));
}

QCoro::Task<> PosOrderPlacement::settleUnansweredOrder()
{
    // The order lists reload, and the cart is asked of the back-end again (an order that went took
    // its lines): until that answer the counter shows the cart as it was, so no order goes, and the
    // next one validates the cart first.
    m_counter->markCartChanged();
    EventBus::instance().fire(OrderPlacedEvent{});
    co_await readCartAgain();
}

// Shared by the first read after an unanswered order and by its retries. The placing flag holds
// reviews off while it runs.
QCoro::Task<> PosOrderPlacement::readCartAgain()
{
    QPointer<PosOrderPlacement> self(this);
    setPlacing(true);
    // validateCart returns the reason for a failure, and an empty text means the cart was read.
    const QString unread = co_await m_counter->validateCart();
    if (!self)
        co_return;
    // A good read resets the write for the next order. A failed one leaves the write alone and
    // records the reason, which reviewOrder repeats at each tap until a retry succeeds.
    if (unread.isEmpty())
        m_write->reset();
    else
        m_cartUnread = QStringLiteral("Could not read the cart again: ") + unread;
    // The flag drops before the signal because retryCartRead refuses while it is up; a slot that
    // retried at once would otherwise be turned away.
    setPlacing(false);
    if (!m_cartUnread.isEmpty())
        Q_EMIT cartUnread(m_cartUnread);
}

QCoro::Task<> PosOrderPlacement::retryCartRead()
{
    // Only a read that failed is asked again; one under way answers for itself.
    if (m_cartUnread.isEmpty() || m_placing)
        co_return;
    // The old reason is cleared first, so a text left after the read can only come from the new
    // attempt.
    m_cartUnread.clear();
    co_await readCartAgain();
}

// The id is taken by value because the coroutine keeps using it after waits, when the caller's
// string may be gone.
QCoro::Task<> PosOrderPlacement::afterAccepted(QString orderId)
{
    QPointer<PosOrderPlacement> self(this);
    // The cart goes first, so nothing below can leave an accepted order in it.
    m_counter->resetAfterOrder();
    // The next sale gets a new random session id. The counter and the stored preference receive
    // the same value so that they agree.
    const QString guestSessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_counter->setGuestSessionId(guestSessionId);
    Preferences::setString(QString::fromLatin1(PosViewPreferences::kGuestSessionId), guestSessionId);

    // A slot on this signal may destroy this object, hence the self test straight after it.
    Q_EMIT orderPlaced(orderId);
    if (!self)
        co_return;
    // Without an id there is nothing to print or open. The event is fired here because
    // announceAndPrint, which fires it on the other path, is not reached.
    if (orderId.isEmpty()) {
        EventBus::instance().fire(OrderPlacedEvent{});
        m_counter->initLocationAndCart();
        m_counter->refreshProductGrid();
        co_return;
    }
    try {
        co_await announceAndPrint(orderId);
    } catch (...) {
        // The order stands: what failed after it is logged, and the user still hears it was placed.
        qCWarning(lcPosOrder).noquote() << "Error after the order was placed: " + exceptionText(std::current_exception());
        if (self && m_views.notify)
            m_views.notify(NoticeKind::Placed, kPlacedTitle, QString());
    }
}

// Three ways by the saved mode: "never" announces and moves on, "always" prints first and reports
// the result, and any other value asks the cashier.
QCoro::Task<> PosOrderPlacement::announceAndPrint(QString orderId)
{
    QPointer<PosOrderPlacement> self(this);
    EventBus::instance().fire(OrderPlacedEvent{});
    const QString mode = PrintSettingsService::getAutoPrintMode();
    if (mode == QLatin1String("never")) {
        if (m_views.notify)
            m_views.notify(NoticeKind::Placed, kPlacedTitle, QString());
        startNewSale();
        co_return;
    }
    if (mode == QLatin1String("always")) {
        // The new sale waits for the print result, so the notice can say whether the receipt came
        // out. A false result changes only the notice; the order stays placed.
        const bool printed = co_await autoPrintOrder(orderId);
        if (!self)
            co_return;
        if (m_views.notify)
            m_views.notify(printed ? NoticeKind::Placed : NoticeKind::PrintFailed, kPlacedTitle,
                           printed ? QStringLiteral("Printed successfully") : QStringLiteral("Print failed"));
        startNewSale();
        co_return;
    }
    // This default also applies when no print options view is set, so the counter still moves on
    // to a new sale.
    AfterPrintChoice choice = AfterPrintChoice::StartNewOrder;
    if (m_views.showPrintOptions) {
        const QString title = kPlacedTitle;
        choice = co_await m_views.showPrintOptions(orderId, title);
        if (!self)
            co_return;
    }
    // Viewing the details reloads the cart and the grid but does not go through startNewSale, so
    // the customer is not cleared here and no phone sheet opens over the order.
    if (choice == AfterPrintChoice::ViewOrderDetails) {
        m_counter->initLocationAndCart();
        m_counter->refreshProductGrid();
        if (m_views.openOrderDetails)
            m_views.openOrderDetails(orderId, m_counter->orderInputs().storeId);
        co_return;
    }
    startNewSale();
}

// False covers a missing saved connection and a missing engine as well as a failed print; the
// caller reports them all as "Print failed".
QCoro::Task<bool> PosOrderPlacement::autoPrintOrder(QString orderId)
{
    const std::optional<QString> connection = InvoicePrintService::getSavedConnectionType();
    if (!connection)
        co_return false;
    const double width = InvoicePrintService::getSavedPaperSize().value_or(kDefaultPaperWidthMm);
    // Bluetooth is used only off the desktop. A saved "bluetooth" with isDesktop true goes to the
    // PDF engine, as does any other saved connection.
    const bool bluetooth = *connection == QLatin1String("bluetooth") && !m_printers.isDesktop;
    const auto &engine = bluetooth ? m_printers.bluetooth : m_printers.pdf;
    if (!engine)
        co_return false;
    const QString printType = kAutoPrintType;
    co_return co_await engine(orderId, printType, width);
}

// The old customer is cleared before the workflow picks the next one, so a customer set below is
// not wiped again. Workflows other than the two named here start without one.
void PosOrderPlacement::startNewSale()
{
    m_counter->clearCustomer();
    m_counter->initLocationAndCart();
    m_counter->refreshProductGrid();
    const QString workflow = m_counter->customerWorkflow();
    if (workflow == CustomerWorkflow::kAskFirst) {
        // This is a plain function, so the sheet is spawned and the caller goes on without waiting
        // for it.
        spawn(m_counter->showCustomerPhoneSheet());
    } else if (workflow == CustomerWorkflow::kSkip) {
        // The lambda object is gone when this statement ends, while its coroutine may still be
        // waiting. The counter is therefore passed as a parameter, which is copied into the
        // coroutine's frame, and not captured.
        PosOrderCounter *counter = m_counter;
        spawn([](PosOrderCounter *counter) -> QCoro::Task<> {
            try {
                co_await counter->loadWalkInCustomer();
            } catch (...) {
                qCDebug(lcPosOrder).noquote()
                    << "Guest customer fetch error (non-blocking): " + exceptionText(std::current_exception());
            }
        }(counter));
    }
}
