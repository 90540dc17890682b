/*
 * Works out from the shared state whose requests are sent, how many of a product the cart holds,
 * and which combination id a card's minus control sends. The methods only read the state, and the
 * two cart ones match lines through the same test.
 */
#include "pos/pos_counter_state.h"

namespace {

// A cart line belongs to a product when its product_id or its id is the product's id; a
// product without an id has no line.
bool lineIsFor(const Json &line, const QString &productId)
{
    return !productId.isEmpty() && (jsonString(line, "product_id") == productId || jsonString(line, "id") == productId);
}

bool hasValue(const Json &object, const char *key)
{
    if (!object.is_object())
        return false;
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

} // namespace

PosApi::ShopperKeys PosCounterState::shopperKeys() const
{
    return {customerUserId.value_or(QString()), guestSessionId.value_or(QString())};
}

int PosCounterState::productQuantityInCart(const Json &product) const
{
    if (product.is_object()) {
        const auto own = product.find("quantity");
        // An own quantity of 0 is an answer and ends here; -1 or a text falls through to the cart
        // lines.
        if (own != product.end() && own->is_number() && own->get<double>() >= 0)
            return int(jsonInt(product, "quantity"));
    }
    const QString id = jsonString(product, "id");
    if (id.isEmpty() || !cartItems.is_array())
        return 0;
    qint64 total = 0;
    for (const Json &line : cartItems) {
        if (!lineIsFor(line, id))
            continue;
        // An enquired_quantity of 0 still counts before quantity; a null one does not. Lines with
        // enquired 2 and, without one, quantity 3 give 5.
        if (hasValue(line, "enquired_quantity"))
            total += jsonInt(line, "enquired_quantity");
        else
            total += jsonInt(line, "quantity");
    }
    return int(total);
}

QString PosCounterState::cartCombinationIdFor(const QString &productId) const
{
    if (!cartItems.is_array())
        return {};
    for (const Json &line : cartItems) {
        if (!lineIsFor(line, productId))
            continue;
        if (hasValue(line, "product_combination_id"))
            return jsonString(line, "product_combination_id");
        // The first matching line decides, so later lines of the same product are not looked at.
        return jsonString(line, "id");
    }
    return {};
}
