#pragma once
class FakeBackend;

// How the demo store is paid at the counter: its payment methods ("/payment-method/": cash, UPI
// and card) and its two active payout accounts ("/store-bank-details/", a bank account marked
// default and a UPI id, with an inactive one left out when only active ones are asked for).
// The demo's placed orders accept these accounts' ids (demo/orders.cpp).
void installDemoPayments(FakeBackend &backend);
