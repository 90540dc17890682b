#pragma once
class FakeBackend;

// The store's coupons, kept in state: "/coupons/" lists them (latest expiry first, searched by
// code, pages of 10) and applies an update's "data"; "/add-coupon/" keeps a new one.
void installDemoMarketing(FakeBackend &backend);
