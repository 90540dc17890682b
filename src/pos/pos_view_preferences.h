#pragma once
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

class PosCatalogue;
struct PosCounterState;

// The counter's stored preferences beyond the six view keys that PosCatalogue reads: the
// customer workflow (core/customer_workflow.h) and the guest session of the cart half; and the writes of the layout
// settings.
namespace PosViewPreferences {

inline constexpr const char *kGuestSessionId = "pos_guest_session_id";

// When the counter opens, after its view preferences: reads the workflow ("ask_first" when
// absent) and the guest session id into the catalogue. Only the "ask_at_checkout" workflow
// without a held id makes a new guest id (a random UUID) and stores it. After the next
// frame, `afterFrame` is called with the workflow then in force (the cart half asks for the
// customer or loads the walk-in customer).
void loadCustomerPreferences(PosCatalogue *catalogue, std::function<void(const QString &workflow)> afterFrame = {});

// "Apply Changes": all six view keys from the counter's fields, changed or not.
void storeViewPreferences(const PosCounterState &state);
// The checkout options style, stored as soon as it is chosen.
void storeOptionsLayout(const QString &optionsLayout);

} // namespace PosViewPreferences
