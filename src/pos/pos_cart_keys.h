#pragma once
#include "core/json.h"
#include <QString>
#include <optional>

// The keys that say whose cart a counter request is about, and the one rule that puts
// them into request bodies. The back-end keeps one cart per store and customer, or,
// while no customer is chosen, per anonymous guest session.
namespace PosCartKeys {

struct Keys
{
    std::optional<QString> customerUserId;   // none or empty: no customer
    std::optional<QString> guestSessionId;   // none or empty: no guest session
    std::optional<QString> userAddressId;    // sent as null when none
    Json selectedOrderMethod;                // the chosen method's record; null when none
};

// Which requests may carry the guest session beside a customer.
enum class GuestRule {
    // Product lists, search, variations, plus, minus, set quantity and the variant sheet:
    // the guest session only while no customer is chosen.
    Line,
    // The cart's validation and the order: the guest session whenever one is held.
    Checkout,
};

bool hasCustomer(const Keys &keys);
bool hasGuestSession(const Keys &keys);

// "customer_user_id": the customer, or "" without one.
Json customerUserIdValue(const Keys &keys);
// "user_address_id": the address id, or null.
Json userAddressIdValue(const Keys &keys);
// "order_method_id": the chosen method's "id", or null when none is chosen or it has no id.
Json orderMethodIdValue(const Keys &keys);

// Appends "guest_session_id" as the body's last key when the rule lets it go.
void appendGuestSession(Json &body, const Keys &keys, GuestRule rule);

} // namespace PosCartKeys
