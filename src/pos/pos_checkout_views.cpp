/*
 * Joins a cart to its order placement, and that placement to the widgets of a screen. The counter
 * class forwards the placement's questions and commands to the cart through a QPointer, so a call
 * made after the cart is gone finds null and answers with an empty, false or no-op result.
 * install() creates the placement under the cart and hands it callbacks that reach the screen
 * through a second QPointer, because cart and screen may end in either order. attach() runs
 * install() first, since the panel and the cart sheet need the placement it returns.
 */
#include "pos/pos_checkout_views.h"
#include "ui/overlays/notice.h"
#include "core/spawn.h"
#include "pos/pos_banner.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_sheet.h"
#include "pos/pos_checkout_panel.h"
#include "pos/pos_floating_cart_button.h"
#include "pos/pos_order_option_views.h"
#include "pos/store_owner_pos_screen.h"
#include <QHBoxLayout>
#include "pos/pos_catalogue.h"
#include "pos/pos_customer_capture.h"
#include "ui/theme/icons.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_payment.h"
#include "printing/bluetooth_print_service.h"
#include "printing/invoice_print_service.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/print_dialog_service.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QVBoxLayout>
#include <memory>

// ---- the counter behind the review ----

PosOrderApi::OrderInputs PosCartOrderCounter::orderInputs() const
{
    PosOrderApi::OrderInputs inputs;
    if (!m_cart)
        return inputs;
    // Everything below is read from the cart at the moment of the call and nothing is kept here,
    // so a caller that needs figures after a cart change has to ask again. Without a cart the
    // caller gets default-constructed inputs.
    const PosCatalogue *catalogue = m_cart->catalogue();
    const PosCounterState &state = catalogue->state();
    const PosPayment *payment = m_cart->payment();
    inputs.storeId = catalogue->storeId();
    inputs.keys = m_cart->keys();
    inputs.lat = state.lat;
    inputs.lng = state.lng;
    inputs.grandTotal = state.grandTotal;
    inputs.ownerName = m_cart->ownerName();
    inputs.ownerUserId = m_cart->ownerUserId();
    inputs.selectedTable = m_cart->orderMethods()->selectedTable();
    inputs.paymentMethodId = payment->paymentMethodId();
    inputs.paymentMode = payment->paymentMode();
    inputs.splitAmounts = payment->splitAmounts();
    return inputs;
}

// A cart that is gone counts as empty, while the bool checks further down answer false for it.
bool PosCartOrderCounter::cartIsEmpty() const { return !m_cart || m_cart->catalogue()->state().cartItems.empty(); }

QString PosCartOrderCounter::customerWorkflow() const
{
    return m_cart ? m_cart->catalogue()->state().customerWorkflow : QString();
}

QCoro::Task<bool> PosCartOrderCounter::ensurePaymentMethod()
{
    if (!m_cart)
        co_return false;
    // The QPointer is tested and used before the coroutine first suspends and is not touched
    // afterwards. Code added behind the await would have to test m_cart again, as the cart can go
    // while the task waits.
    co_return co_await m_cart->payment()->ensurePaymentMethod();
}

void PosCartOrderCounter::setLocation(double lat, double lng)
{
    if (m_cart)
        m_cart->catalogue()->setLocation(lat, lng);
}

bool PosCartOrderCounter::totalsMatchOrderMethod() const { return m_cart && m_cart->totalsMatchOrderMethod(); }

bool PosCartOrderCounter::totalsAreLatest() const { return m_cart && m_cart->totalsAreLatest(); }

bool PosCartOrderCounter::hasPendingCartChanges() const { return m_cart && m_cart->hasPendingChanges(); }

void PosCartOrderCounter::markCartChanged()
{
    if (m_cart)
        m_cart->markChanged();
}

QCoro::Task<> PosCartOrderCounter::cartChangesSettled()
{
    if (m_cart)
        co_await m_cart->changesSettled();
}

QCoro::Task<QString> PosCartOrderCounter::validateCart()
{
    if (!m_cart)
        co_return QString();   // the placement goes with the cart
    co_return co_await m_cart->readCart();
}

QString PosCartOrderCounter::validationRefusal() const { return m_cart ? m_cart->validationRefusal() : QString(); }

QCoro::Task<> PosCartOrderCounter::showSplitDialog()
{
    if (m_cart)
        co_await m_cart->payment()->showMultiModeDialog();
}

QCoro::Task<> PosCartOrderCounter::showCustomerPhoneSheet()
{
    if (m_cart)
        co_await m_cart->customers()->showCustomerPhoneDialog();
}

void PosCartOrderCounter::resetAfterOrder()
{
    if (!m_cart)
        return;
    m_cart->clearAfterOrder();
    m_cart->payment()->resetAfterOrder();
    // A default-constructed Json stands for no table, so the next orderInputs() does not carry
    // over the table of the order just placed.
    m_cart->orderMethods()->setSelectedTable(Json());
}

void PosCartOrderCounter::setGuestSessionId(const QString &guestSessionId)
{
    if (m_cart)
        m_cart->catalogue()->setGuestSessionId(guestSessionId);
}

void PosCartOrderCounter::clearCustomer()
{
    if (m_cart)
        m_cart->customers()->clearCustomer();
}

void PosCartOrderCounter::initLocationAndCart()
{
    // The task is spawned, not awaited: this returns to the caller while the cart may still be
    // loading.
    if (m_cart)
        spawn(m_cart->initLocationAndCart());
}

void PosCartOrderCounter::refreshProductGrid()
{
    if (!m_cart)
        return;
    PosCatalogue *catalogue = m_cart->catalogue();
    // With no category selected, the fetch falls back to kAllCategoryId.
    spawn(catalogue->fetchProductsByCategory(catalogue->state().selectedCategoryId.value_or(PosCatalogue::kAllCategoryId),
                                             true));
}

QCoro::Task<> PosCartOrderCounter::loadWalkInCustomer()
{
    if (m_cart)
        co_await m_cart->customers()->loadWalkInCustomer();
}

// ---- the widgets ----

namespace {

constexpr int kProgressSpinnerSize = 40;

// The placement with the counter it reads; the counter lives as long as the placement.
class CartPlacement : public PosOrderPlacement
{
public:
    // The base class is built before m_counter, so it receives the address of a counter that is
    // not constructed yet. Its constructor may store the pointer but must not call through it. The
    // same holds at the end, when m_counter is destroyed before the base.
    explicit CartPlacement(PosCart *cart) : PosOrderPlacement(&m_counter, cart), m_counter(cart) {}

private:
    PosCartOrderCounter m_counter;
};

// Both parameters are taken by value, so they live in the coroutine's frame while the dialog is
// open. A screen that is already gone, and any answer other than ViewOrderDetails, lead to
// StartNewOrder.
QCoro::Task<PosOrderPlacement::AfterPrintChoice> askAfterSale(QPointer<QWidget> screen, QString orderId)
{
    using Choice = PosOrderPlacement::AfterPrintChoice;
    if (!screen)
        co_return Choice::StartNewOrder;
    const PrintDialogService::AfterSale chosen = co_await PrintDialogService::openAfterSale(screen, std::move(orderId));
    co_return chosen == PrintDialogService::AfterSale::ViewOrderDetails ? Choice::ViewOrderDetails
                                                                        : Choice::StartNewOrder;
}

} // namespace

namespace PosCheckoutViews {

PosOrderPlacement *placementOf(const PosCart *cart)
{
    // The empty name matches any object name, so type and direct parentage alone decide. This
    // counts on the placement staying a direct child of the cart, and on one install() per cart.
    return cart ? cart->findChild<PosOrderPlacement *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

PosOrderPlacement *install(PosCart *cart, QWidget *screen)
{
    auto *placement = new CartPlacement(cart);
    QPointer<QWidget> view(screen);
    // The screen is the connection's context object, so Qt drops the connection when the screen is
    // destroyed.
    QObject::connect(placement, &PosOrderPlacement::messageRequested, screen,
                     [view](const QString &text, SnackKind kind, std::chrono::milliseconds duration) {
                         if (view)
                             showSnackMessage(view, text, kind, duration);
                     });
    // The Retry button can be tapped long after the signal, when the cart may have taken the
    // placement with it, so the action holds its own guarded pointer.
    QPointer<PosOrderPlacement> placing(placement);
    QObject::connect(placement, &PosOrderPlacement::cartUnread, screen, [view, placing](const QString &text) {
        if (view)
            showSnackMessage(view, text, SnackKind::Error, QStringLiteral("Retry"), [placing] {
                if (placing)
                    spawn(placing->retryCartRead());
            });
    });

    // The callback's copies must agree on which dialog is open, so they share one pointer on the
    // heap. For the calls true, true, false, the second finds the dialog present and does nothing,
    // and the third closes it.
    auto progress = std::make_shared<QPointer<QWidget>>();
    PosOrderPlacement::Views views;
    views.setProgressShown = [view, progress](bool shown) {
        if (!shown) {
            if (*progress)
                OverlayHost::close(*progress);
            // Cleared at once, without waiting for the widget to be deleted, so a following show
            // can open a new dialog.
            progress->clear();
            return;
        }
        OverlayHost *host = view ? OverlayHost::of(view) : nullptr;
        if (!host || *progress)
            return;
        // Created only after the checks above, so an early return leaves no parentless widget
        // behind.
        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("orderProgress"));
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(24, 24, 24, 24);
        layout->addWidget(new Spinner(kProgressSpinnerSize, Kit::Tone(Kit::Role::accent).color(), content), 0, Qt::AlignCenter);
        *progress = content;
        DialogOptions options;
        // A tap on the barrier must not dismiss the dialog while the order is being placed;
        // setProgressShown(false) closes it.
        options.barrierDismissible = false;
        options.objectName = QStringLiteral("orderProgressDialog");
        // The lambda takes parameters and captures nothing because it is a coroutine: parameters
        // are moved or copied into its frame, while captures would vanish with the temporary
        // lambda at the end of this statement.
        spawn([](OverlayHost *host, QWidget *content, DialogOptions options) -> QCoro::Task<> {
            co_await host->showDialog(content, options);
        }(host, content, options));
    };
    views.notify = [view](PosOrderPlacement::NoticeKind kind, QString title, QString detail) {
        if (!view)
            return;
        // Any kind other than Placed is shown as a failure, so a kind added to the placement's
        // enum lands there unless it is handled here.
        const bool placed = kind == PosOrderPlacement::NoticeKind::Placed;
        showNotice(view, placed ? NoticeKind::Success : NoticeKind::Failure,
                   placed ? Icons::checkCircle : Icons::errorOutline, title, detail);
    };
    views.showPrintOptions = [view](QString orderId, QString) { return askAfterSale(view, std::move(orderId)); };
    views.openOrderDetails = [view](QString orderId, QString storeId) {
        Navigator *navigator = view ? Navigator::of(view) : nullptr;
        if (!navigator)
            return;
        ScreenArgs args;
        args.storeId = storeId;
        args.orderId = orderId;
        (void)navigator->push(ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::OrderDetails), args));
    };
    placement->setViews(std::move(views));

    // Starts from the default set and replaces the pdf printer alone, because that one needs the
    // screen; the other printers stay as they are.
    PosOrderPlacement::Printers printers = PosOrderPlacement::defaultPrinters();
    printers.pdf = [view](QString orderId, QString printType, double widthInMm) {
        return InvoicePrintService::printPosInvoice(std::move(orderId), std::move(printType), widthInMm, view);
    };
    placement->setPrinters(std::move(printers));
    return placement;
}

PosOrderPlacement *attach(StoreOwnerPOSScreen *screen, PosCart *cart)
{
    PosOrderPlacement *placement = install(cart, screen);
    QWidget *area = screen->checkoutPanel();
    area->setAutoFillBackground(false);
    // A widget holds one layout, so attach() expects a panel area without one and is meant to run
    // once per screen.
    auto *fill = new QHBoxLayout(area);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(new PosCheckoutPanel(cart, placement, area));

    // The box object is owned by the banner, while only its action box is placed in the options
    // bar, ahead of what is already there.
    auto *orderType = new PosOrderTypeBox(cart, screen->banner());
    screen->banner()->optionsBar()->insertWidget(0, orderType->actionBox());

    // The click connection lasts as long as the screen, not the cart, hence the guards: a tap
    // after the cart has gone does nothing.
    QPointer<PosCart> guard(cart);
    QPointer<PosOrderPlacement> placementGuard(placement);
    QObject::connect(screen->floatingCartButton(), &QAbstractButton::clicked, screen, [screen, guard, placementGuard] {
        if (guard)
            PosCartSheet::open(guard, placementGuard, screen);
    });
    return placement;
}

} // namespace PosCheckoutViews
