/*
 * Connects the cart's logic to its widgets through callbacks. install() opens nothing itself; each
 * callback finds the overlay host and the cart's parts at the moment it is called. Both the screen
 * and the cart are held by QPointer, so a callback that outlives either one sees null and not a
 * dangling pointer. The cart must exist when install() runs, since its parts are used at once.
 */
#include "pos/pos_sale_views.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_customer_dialogs.h"
#include "pos/pos_customer_phone_sheet.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_order_methods_sheet.h"
#include "pos/pos_payment.h"
#include "pos/pos_payment_mode_sheet.h"
#include "pos/pos_table_sheet.h"
#include "pos/split_payment_dialog.h"
#include "ui/overlays/overlay_host.h"
#include <QPointer>

namespace PosSaleViews {

void install(PosCart *cart, QWidget *screen)
{
    QPointer<QWidget> view(screen);
    QPointer<PosCart> guard(cart);
    // Copied into each callback, so it stays usable after install() returns. It gives null once
    // the screen is destroyed.
    const auto host = [view]() -> QPointer<OverlayHost> { return view ? OverlayHost::of(view) : nullptr; };

    PosCustomerCapture::Views customerViews;
    // Has no co_await, so it is a plain function that passes on the task made by open(). Its
    // captures are read before it returns.
    customerViews.showPhoneSheet = [host, guard]() -> QCoro::Task<> {
        return PosCustomerPhoneSheet::open(host(), guard ? guard->customers() : nullptr);
    };
    customerViews.showProfileDialog = [host, guard] {
        if (guard)
            PosCustomerProfileDialog::open(host(), guard->customers());
    };
    customerViews.showWorkflowDialog = [host, guard] {
        if (guard)
            PosCustomerWorkflowDialog::open(host(), guard->customers());
    };
    cart->customers()->setViews(std::move(customerViews));

    PosOrderMethods::Views methodViews;
    methodViews.showOrderMethodSelection = [host, guard]() -> QCoro::Task<> {
        return PosOrderMethodsSheet::open(host(), guard ? guard->orderMethods() : nullptr);
    };
    methodViews.showTableSelectionSheet = [host, guard]() -> QCoro::Task<> {
        return PosTableSheet::open(host(), guard ? guard->orderMethods() : nullptr);
    };
    cart->orderMethods()->setViews(std::move(methodViews));

    PosPayment::Views paymentViews;
    paymentViews.showPaymentModeSelector = [host, guard]() -> QCoro::Task<> {
        return PosPaymentModeSheet::open(host(), guard ? guard->payment() : nullptr);
    };
    paymentViews.showMultiModeDialog = [host, guard]() -> QCoro::Task<> {
        // The caller needs a task even when the cart is gone, so the dialog is opened with empty
        // arguments instead of reading the catalogue through a null cart.
        if (!guard)
            return SplitPaymentDialog::open(nullptr, nullptr, 0, false);
        // Read on each opening, so the dialog gets the total of that moment and not the one at
        // install time.
        const PosCounterState &state = guard->catalogue()->state();
        return SplitPaymentDialog::open(host(), guard->payment(), state.grandTotal, state.useOnscreenKeyboard);
    };
    cart->payment()->setViews(std::move(paymentViews));
}

} // namespace PosSaleViews
