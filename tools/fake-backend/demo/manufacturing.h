#pragma once
#include "demo/store_products.h"

class FakeBackend;

// Bills of materials in the demo store: two products have recipes; new ones can be created; a
// feasibility report compares a run's needs with the components' stock; a production run uses up
// the components and adds a batch of the finished product to the store's combinations.
void installDemoManufacturing(FakeBackend &backend, DemoStoreProducts store);
