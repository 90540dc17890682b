#pragma once
class FakeBackend;

// The store's stock places in the demo store: godowns and the racks in each (read by the product
// detail's production and by the inventory screens, created and edited there), the stock batches of
// the racks with their sale channels, the store-wide batch search, and the stock summary of a year.
void installDemoStock(FakeBackend &backend);
