#pragma once
#include "pos/pos_cart.h"
#include "pos/pos_order_placement.h"
#include <QPointer>

class QWidget;
class StoreOwnerPOSScreen;

// The order review's view of the counter: the cart, its customer, order method, table and payment.
class PosCartOrderCounter : public PosOrderCounter
{
public:
    explicit PosCartOrderCounter(PosCart *cart) : m_cart(cart) {}

    PosOrderApi::OrderInputs orderInputs() const override;
    bool cartIsEmpty() const override;
    QString customerWorkflow() const override;
    QCoro::Task<bool> ensurePaymentMethod() override;
    void setLocation(double lat, double lng) override;
    bool totalsMatchOrderMethod() const override;
    bool totalsAreLatest() const override;
    bool hasPendingCartChanges() const override;
    void markCartChanged() override;
    QCoro::Task<> cartChangesSettled() override;
    QCoro::Task<QString> validateCart() override;
    QString validationRefusal() const override;
    QCoro::Task<> showSplitDialog() override;
    QCoro::Task<> showCustomerPhoneSheet() override;
    void resetAfterOrder() override;
    void setGuestSessionId(const QString &guestSessionId) override;
    void clearCustomer() override;
    void initLocationAndCart() override;
    void refreshProductGrid() override;
    QCoro::Task<> loadWalkInCustomer() override;

private:
    QPointer<PosCart> m_cart;
};

// The counter's order review with its widgets: the progress dialog, the top-right notices, the
// print-options dialog and the order's page, over `screen`.
namespace PosCheckoutViews {
// The placement belongs to the cart (and goes with it).
PosOrderPlacement *install(PosCart *cart, QWidget *screen);
// The one installed on a cart; null before install().
PosOrderPlacement *placementOf(const PosCart *cart);
// install() and the counter's checkout views: the panel in the wide layout's panel area, the
// banner's order-type box, and the cart sheet behind the floating cart button.
PosOrderPlacement *attach(StoreOwnerPOSScreen *screen, PosCart *cart);
} // namespace PosCheckoutViews
