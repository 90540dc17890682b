#pragma once
class FakeBackend;

// The store's stock places in the demo store: godowns and the racks in each, read by the
// product detail's production and by the inventory screens.
void installDemoStock(FakeBackend &backend);
