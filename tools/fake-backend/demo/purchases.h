#pragma once
#include "core/json.h"
#include <memory>

class FakeBackend;

// The demo's partner stores (suppliers): searched by "/search-store/" and added by
// "/store-registration-by-store/". One record list, shared with every area that lists suppliers.
struct DemoPartnerStores
{
    Json stores = Json::array();
    int nextId = 501;
};

// The purchase entries posted by "/create-purchase-entry/", in the order they came, for the
// purchase register.
struct DemoPurchaseEntries
{
    Json entries = Json::array();
    int nextId = 9001;
};

struct DemoPurchases
{
    std::shared_ptr<DemoPartnerStores> partners;
    std::shared_ptr<DemoPurchaseEntries> entries;
};

// Partner stores, their registration, a few PIN codes of the postal lookup ("/pincode/<pin>", no
// sign-in, as the public service) and the manual purchase entry.
DemoPurchases installDemoPurchases(FakeBackend &backend);
