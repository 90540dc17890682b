/*
 * Turns the cart's identity keys into JSON values and adds the guest session by rule; an empty
 * customer or session id counts as none.
 */
#include "pos/pos_cart_keys.h"

namespace PosCartKeys {

namespace {
bool held(const std::optional<QString> &value) { return value && !value->isEmpty(); }
} // namespace

bool hasCustomer(const Keys &keys) { return held(keys.customerUserId); }

bool hasGuestSession(const Keys &keys) { return held(keys.guestSessionId); }

Json customerUserIdValue(const Keys &keys) { return toStd(keys.customerUserId.value_or(QString())); }

// Only a missing id gives null; one held as an empty string goes out as "".
Json userAddressIdValue(const Keys &keys) { return keys.userAddressId ? Json(toStd(*keys.userAddressId)) : Json(); }

Json orderMethodIdValue(const Keys &keys)
{
    if (!keys.selectedOrderMethod.is_object())
        return nullptr;
    const auto id = keys.selectedOrderMethod.find("id");
    return id == keys.selectedOrderMethod.end() ? Json() : *id;
}

void appendGuestSession(Json &body, const Keys &keys, GuestRule rule)
{
    if (!hasGuestSession(keys))
        return;
    // Checkout passes here and sends the session beside a customer.
    if (rule == GuestRule::Line && hasCustomer(keys))
        return;
    body["guest_session_id"] = toStd(*keys.guestSessionId);
}

} // namespace PosCartKeys
