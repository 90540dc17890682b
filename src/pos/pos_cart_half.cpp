/*
 * Inert defaults for the cart half: each coroutine completes without waiting for anything and each
 * view call returns at once, so callers can start or await them all while no cart is installed.
 */
#include "pos/pos_cart_half.h"
#include "pos/pos_catalogue.h"

// The catalogue is also the QObject parent, so destroying it deletes this object.
PosCartHalf::PosCartHalf(PosCatalogue *catalogue) : QObject(catalogue), m_catalogue(catalogue) {}

PosCartHalf::~PosCartHalf() = default;

QCoro::Task<> PosCartHalf::fetchOwnerName() { co_return; }
QCoro::Task<> PosCartHalf::fetchPaymentMethods() { co_return; }
QCoro::Task<> PosCartHalf::fetchStoreBankDetails() { co_return; }
QCoro::Task<> PosCartHalf::fetchAvailableTables() { co_return; }
QCoro::Task<> PosCartHalf::initLocationAndCart() { co_return; }
QCoro::Task<> PosCartHalf::validateCart() { co_return; }
QCoro::Task<> PosCartHalf::fetchOrderMethods() { co_return; }
QCoro::Task<> PosCartHalf::handleAddToCart(Json) { co_return; }
QCoro::Task<> PosCartHalf::decrementCartItem(QString, QString) { co_return; }
void PosCartHalf::showCartBottomSheet() {}
void PosCartHalf::showCustomerProfileDialog() {}
void PosCartHalf::showCustomerWorkflowDialog() {}
