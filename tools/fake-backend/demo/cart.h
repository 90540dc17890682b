#pragma once
#include "core/json.h"
#include <functional>
class FakeBackend;

// Takes the cart of the shopper that a request body names (store, customer, else guest session)
// as a validation shows it, and empties it: what a placed order takes with it.
using DemoCartCheckout = std::function<Json(const Json &body)>;

// The counter's cart in the demo store: one real cart per store and shopper (the customer,
// else the guest session), with lines, quantities, discounts within each product's limit and
// per-line GST from the product's rate ("gst_rate", 5 % when it has none). Every validation
// works the totals out again in paise, so what the counter shows can be checked by hand.
// Two products of the small catalogue carry variations (Filter Coffee, Veg Sandwich).
DemoCartCheckout installDemoCart(FakeBackend &backend);
