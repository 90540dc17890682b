/*
 * Builds the JSON bodies of the counter's cart calls and posts them through ApiCall. A body is put
 * together from the store, the product or line and, except for a discount, the Keys that say whose
 * cart it is; it is then moved into the sender for its endpoint. Validation and availability go
 * out as reads, the other calls as writes that carry the caller's WritePass. The senders differ in
 * how an answer's status and words are judged. A validated answer is finally flattened by cartOf
 * into one map. Nothing is kept between calls but the fixed list of cart places.
 */
#include "pos/pos_cart_api.h"
#include "core/api_call.h"
#include "core/spawn.h"

namespace PosCartApi {

using PosCartKeys::GuestRule;

namespace {

// Starts from an explicit array so that no values give [] in the body; a default Json would go out
// as null. The order of the values is kept.
Json textList(const QStringList &values)
{
    Json list = Json::array();
    for (const QString &value : values)
        list.push_back(toStd(value));
    return list;
}

using ApiCall::Rules;
using ApiCall::Words;

// Answers that may carry their keys at the top without a status: no status is no refusal.
const Rules kKeysAtTop{.statusOptional = true};
// A refusal speaks through its "response" first.
const Rules kResponseFirst{.words = Words::ResponseFirst};

// Not a coroutine: the path is turned into a QString before the task is returned, so the task does
// not depend on the caller's pointer.
QCoro::Task<ApiCall::WriteOutcome> write(const WritePass &pass, const char *path, Json body, Rules rules)
{
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QString::fromLatin1(path), std::move(body), {.rules = rules});
}

} // namespace

Json validateCartBody(const QString &storeId, const Keys &keys, double lat, double lng)
{
    Json body = Json::object({{"store_id", toStd(storeId)},
                              {"order_method_id", PosCartKeys::orderMethodIdValue(keys)},
                              {"user_address_id", PosCartKeys::userAddressIdValue(keys)},
                              {"lat", lat},
                              {"lng", lng},
                              {"store_access", true},
                              {"customer_user_id", PosCartKeys::customerUserIdValue(keys)}});
    // The guest session is added to the finished object in place. Validation uses the Checkout
    // rule, while the bodies for single products and lines below use the Line rule; the two are
    // not interchangeable.
    PosCartKeys::appendGuestSession(body, keys, GuestRule::Checkout);
    return body;
}

Json productVariationBody(const QString &storeId, const Json &productId, const Keys &keys)
{
    // The store id is needed twice, inside the query and beside it. The product id is Json, so it
    // goes out in the type the caller holds, number or text.
    Json body = Json::object({{"order_by", "variation_name"},
                              {"query", Json::object({{"store_id", toStd(storeId)}, {"product_id", productId}})},
                              {"store_id", toStd(storeId)},
                              {"customer_user_id", PosCartKeys::customerUserIdValue(keys)},
                              {"store_access", true}});
    PosCartKeys::appendGuestSession(body, keys, GuestRule::Line);
    return body;
}

// Holds neither a quantity nor a direction: one body fits a step up or down, and the endpoint it
// is posted to decides which.
Json stepBody(const QString &storeId, const QString &productId, const QString &combinationId, const Keys &keys)
{
    Json body = Json::object({{"store_id", toStd(storeId)},
                              {"product_id", toStd(productId)},
                              {"customer_user_id", PosCartKeys::customerUserIdValue(keys)},
                              {"product_combination_id", toStd(combinationId)},
                              {"store_access", true}});
    PosCartKeys::appendGuestSession(body, keys, GuestRule::Line);
    return body;
}

// The fields of stepBody plus the quantity to set, which is the line's new total and not a
// difference: 3 means three, whatever the cart held. It is not bounded here, so the caller keeps
// the range.
Json setQuantityBody(const QString &storeId, const QString &productId, const QString &combinationId, int quantity,
                     const Keys &keys)
{
    Json body = Json::object({{"store_id", toStd(storeId)},
                              {"product_id", toStd(productId)},
                              {"customer_user_id", PosCartKeys::customerUserIdValue(keys)},
                              {"product_combination_id", toStd(combinationId)},
                              {"quantity", quantity},
                              {"store_access", true}});
    PosCartKeys::appendGuestSession(body, keys, GuestRule::Line);
    return body;
}

Json availabilityBody(const Json &productId, const QString &storeId, int quantity, const QStringList &variations,
                      const Keys &keys)
{
    Json body = Json::object({{"product_id", productId},
                              {"store_id", toStd(storeId)},
                              {"store_access", true},
                              {"customer_user_id", PosCartKeys::customerUserIdValue(keys)},
                              {"quantity", quantity},
                              {"variations", textList(variations)}});
    PosCartKeys::appendGuestSession(body, keys, GuestRule::Line);
    return body;
}

Json addProductBody(int quantity, const Json &productId, const QString &storeId, const QStringList &variations,
                    const Keys &keys)
{
    Json body = Json::object({{"quantity", quantity},
                              {"product_id", productId},
                              {"store_id", toStd(storeId)},
                              {"store_access", true},
                              {"customer_user_id", PosCartKeys::customerUserIdValue(keys)},
                              {"variations", textList(variations)}});
    PosCartKeys::appendGuestSession(body, keys, GuestRule::Line);
    return body;
}

// The line is named by its own id in the cart, so no customer, guest session or combination goes
// along. The percent is sent as given: 12.5 stands for 12.5 %, not 0.125.
Json applyDiscountBody(const QString &storeId, const QString &productInCartId, double discountPercent)
{
    return Json::object({{"store_access", true},
                         {"store_id", toStd(storeId)},
                         {"product_in_cart_id", toStd(productInCartId)},
                         {"discount_percent", discountPercent}});
}

namespace {
// The keys of a cart, which may come at the answer's top or under its "response".
constexpr const char *kCartKeys[] = {"items_available", "validated_cart_data", "items_unavailable",
                                     "total_products_in_cart", "grand_total", "product_in_cart", "cart_total"};
} // namespace

const Places &cartPlaces()
{
    // Built once, on the first call, and then shared, so the returned reference stays valid. Each
    // key becomes a path from the answer's top: "grand_total" gives "/grand_total". A key added to
    // kCartKeys is thereby both asked for here and copied by cartOf.
    static const Places places = [] {
        Places named;
        for (const char *key : kCartKeys)
            named.push_back(std::string("/") + key);
        return named;
    }();
    return places;
}

QCoro::Task<Json> validateCart(Json body)
{
    ApiCall::Options options{.rules = {.statusOptional = true, .words = Words::ResponseFirst}};
    const Parts answer = co_await ApiCall::readParts(ApiCall::ReadVerb::Post, QStringLiteral("/auto-validate-cart/"),
                                                     std::move(body), std::move(options), cartPlaces());
    // An accepted answer without a map (no body, not JSON) is no cart: what is shown stays.
    if (!answer.hasAnswer())
        throw MalformedAnswer("FormatException: not a cart");
    // Reached with a map at hand, yet that map may hold none of the cart's keys; the result is
    // then an empty object, not an exception.
    co_return cartOf(answer);
}

// Decides key by key, so one answer may be split over both levels. With grand_total 12 under
// "response" and, at the top, grand_total 10 and cart_total [], the cart gets 12 and []. A key
// found at neither level is left out, so readers must allow for its absence.
Json cartOf(const Parts &answer)
{
    Json cart = Json::object();
    const Json &response = answer.record();
    for (const char *key : kCartKeys) {
        // Presence decides, not content: a key that is null under "response" still wins over a
        // value at the top. The is_object check comes first because "response" may be something
        // other than a map.
        if (response.is_object() && response.contains(key))
            cart[key] = response[key];
        else if (const Json *top = answer.find(std::string("/") + key))
            cart[key] = *top;
    }
    return cart;
}

QCoro::Task<ApiCall::Outcome<Parts>> productVariations(const WritePass &pass, Json body)
{
    // The answer says whether the unit went in: without one it may have, as with `{}` or no JSON.
    const ApiCall::Options options{.rules = {.statusOptional = true, .answerRequired = true}};
    // Asks for "/additional_data" to be kept from the answer as well, which is why this returns
    // Parts where the plain steps return a WriteOutcome.
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/product-variation-value/"), std::move(body), options,
                          Places{"/additional_data"});
}
QCoro::Task<ApiCall::WriteOutcome> increment(const WritePass &pass, Json body)
{
    return write(pass, "/increment-product-in-cart/", std::move(body), kKeysAtTop);
}
QCoro::Task<ApiCall::WriteOutcome> decrement(const WritePass &pass, Json body)
{
    return write(pass, "/decrement-product-in-cart/", std::move(body), kKeysAtTop);
}
// Unlike the two steps above, this does not make the status optional, and a refusal's words are
// looked for under "response" first.
QCoro::Task<ApiCall::WriteOutcome> setQuantity(const WritePass &pass, Json body)
{
    return write(pass, "/set-cart-item-quantity/", std::move(body), kResponseFirst);
}
QCoro::Task<Json> validateAvailability(Json body)
{
    // Posted, but sent as a read: it asks a question, so it takes no WritePass and its result is
    // the answer's Json itself.
    return ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/validate-product-availability/"), std::move(body),
                         {.rules = kKeysAtTop});
}
QCoro::Task<ApiCall::Outcome<Parts>> addProduct(const WritePass &pass, Json body)
{
    const ApiCall::Options options{.rules = kResponseFirst};
    // The empty Places names no further part of the answer to keep.
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, QStringLiteral("/add-product-in-cart/"), std::move(body), options,
                          Places());
}
QCoro::Task<ApiCall::WriteOutcome> applyDiscount(const WritePass &pass, Json body)
{
    return write(pass, "/apply-product-discount/", std::move(body), kResponseFirst);
}

} // namespace PosCartApi
