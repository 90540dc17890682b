#pragma once
#include "demo/store_products.h"

class FakeBackend;

// The shared catalogue of product templates in the demo store: the demo catalogue's products and a
// few more (teas among them), searched by words ten a page; adding one puts a combination into the
// store's products. Templates generated from a description (two combinations each) join the
// catalogue once updated out of draft.
void installDemoProductTemplates(FakeBackend &backend, const DemoStoreProducts &storeProducts);
