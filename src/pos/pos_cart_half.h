#pragma once
#include "core/json.h"
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class PosCatalogue;

// What the catalogue half of the counter calls of its cart half. Every call catches
// its own failures and never throws. This base does nothing: the cart's loaders, its
// add and minus actions and its sheets come with the cart; until then the counter
// browses and searches with an inert cart.
//
// A cart implementation derives from it, reads and writes the shared state through
// its PosCatalogue (state(), the cart setters) and is installed with
// PosCatalogue::setCartHalf() before start().
class PosCartHalf : public QObject
{
    Q_OBJECT
public:
    explicit PosCartHalf(PosCatalogue *catalogue);
    ~PosCartHalf() override;

    PosCatalogue *catalogue() const { return m_catalogue; }

    // Start-up, each started and not awaited (PosCatalogue::start()).
    virtual QCoro::Task<> fetchOwnerName();
    virtual QCoro::Task<> fetchPaymentMethods();
    virtual QCoro::Task<> fetchStoreBankDetails();
    virtual QCoro::Task<> fetchAvailableTables();
    // Position, then order methods, addresses and the cart's validation.
    virtual QCoro::Task<> initLocationAndCart();

    // Run by refreshes (PosCatalogue::refreshProducts(), pullToRefresh()).
    virtual QCoro::Task<> validateCart();
    virtual QCoro::Task<> fetchOrderMethods();

    // The product card's actions.
    virtual QCoro::Task<> handleAddToCart(Json product);
    virtual QCoro::Task<> decrementCartItem(QString productCombinationId, QString productId);

    // Views of the cart half opened from the catalogue's widgets.
    virtual void showCartBottomSheet();          // the floating cart button
    virtual void showCustomerProfileDialog();    // the banner's user button
    virtual void showCustomerWorkflowDialog();   // the banner's "WORKFLOW" and the tools sheet

private:
    PosCatalogue *m_catalogue;
};
