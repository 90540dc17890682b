#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include "pos/pos_cart_keys.h"
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

// The counter cart's back-end requests. Each body builder writes its keys in the order
// the back-end documents; the requests post them with the bearer token and give back what
// the cart needs of the answer.
namespace PosCartApi {

using PosCartKeys::Keys;

// POST "/auto-validate-cart/": store, order method, address, position, then the customer
// and (checkout rule) the guest session.
Json validateCartBody(const QString &storeId, const Keys &keys, double lat, double lng);
// POST "/product-variation-value/": the product's variations, or one unit straight into the cart.
Json productVariationBody(const QString &storeId, const Json &productId, const Keys &keys);
// POST "/increment-product-in-cart/" and "/decrement-product-in-cart/".
Json stepBody(const QString &storeId, const QString &productId, const QString &combinationId, const Keys &keys);
// POST "/set-cart-item-quantity/".
Json setQuantityBody(const QString &storeId, const QString &productId, const QString &combinationId, int quantity,
                     const Keys &keys);
// POST "/validate-product-availability/": one combination of values and a quantity.
Json availabilityBody(const Json &productId, const QString &storeId, int quantity, const QStringList &variations,
                      const Keys &keys);
// POST "/add-product-in-cart/": the combination into the cart.
Json addProductBody(int quantity, const Json &productId, const QString &storeId, const QStringList &variations,
                    const Keys &keys);
// POST "/apply-product-discount/": a percent (fractions allowed) on one cart line.
Json applyDiscountBody(const QString &storeId, const QString &productInCartId, double discountPercent);

// The calls. A write's outcome is accepted or not, with the refusal's words; its data is the answer's
// map ({} when the answer had none or was not JSON). Failures of the request raise.

// The validated cart: the accepted answer's map, its keys at the top or under "response" (cartOf). A
// refusal raises ApiRefusal, an answer that is no cart MalformedAnswer.
QCoro::Task<Json> validateCart(Json body);
// A validation's answer as one cart: its top keys with those of its "response" map laid over them.
Json cartOf(const Parts &answer);
// Where a cart's keys lie beside "response".
const Places &cartPlaces();
// The product's variations under "response"; "additional_data" says when a product without
// variations went into the cart at once.
QCoro::Task<ApiCall::Outcome<Parts>> productVariations(const WritePass &pass, Json body);
QCoro::Task<ApiCall::WriteOutcome> increment(const WritePass &pass, Json body);
QCoro::Task<ApiCall::WriteOutcome> decrement(const WritePass &pass, Json body);
QCoro::Task<ApiCall::WriteOutcome> setQuantity(const WritePass &pass, Json body);
// The combination's availability and unit price under "response" (null without one). A refusal
// raises ApiRefusal.
QCoro::Task<Json> validateAvailability(Json body);
QCoro::Task<ApiCall::Outcome<Parts>> addProduct(const WritePass &pass, Json body);
QCoro::Task<ApiCall::WriteOutcome> applyDiscount(const WritePass &pass, Json body);

} // namespace PosCartApi
