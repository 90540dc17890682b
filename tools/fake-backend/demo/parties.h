#pragma once
#include <memory>

class FakeBackend;
struct DemoPartnerStores;

// The customers and suppliers of "/party-list/": 60 customers and 40 suppliers with balances
// above, below and at 0, searched and sorted as the back-end does; asked with the report flags,
// the searched party carries 30 days of ledger lines and its aging. The partner stores registered
// through "/store-registration-by-store/" (the purchases demo's one handler) are suppliers too.
void installDemoParties(FakeBackend &backend, std::shared_ptr<DemoPartnerStores> partners);
