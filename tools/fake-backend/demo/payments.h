#pragma once
#include "core/json.h"
#include <memory>
class FakeBackend;

// How the demo store is paid at the counter and paid out: its payment methods ("/payment-method/":
// cash, UPI and card, from the provider templates of "/payment-method-template/"; switched and added
// by the store settings) and its payout accounts ("/store-bank-details/": a default bank account and a
// UPI id of this year and an inactive account of last year; listed, filtered by "is_active" and by
// financial year, added and changed). The demo's placed orders accept the active accounts' ids.
void installDemoPayments(FakeBackend &backend);
// The payout accounts as they now stand.
std::shared_ptr<Json> demoBankAccountState(FakeBackend &backend);
