#pragma once
#include "core/json.h"
#include <memory>
class FakeBackend;

// The store's units ({"id", "code", "description", ...}; kept with the purchases demo, which answers
// "/units/") and the order methods the store starts with ({"id", "order_method_name", the template,
// "is_enabled" and the six amounts}).
Json demoUnits();
Json demoOrderMethods();
// The templates a new order method is made from: Dine in, Takeaway and Delivery.
Json demoOrderMethodTemplates();
// The order methods as they now stand: the store settings change them ("/order-method-settings/"),
// the counter offers them ("/order-method/") and placed orders are named after them.
std::shared_ptr<Json> demoOrderMethodState(FakeBackend &backend);

// What the dashboard and its side menu read: the order methods and the staff list (empty).
void installDemoDashboard(FakeBackend &backend);
