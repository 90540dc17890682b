#pragma once

class FakeBackend;

// The store's own product combinations in the demo store: the demo catalogue's products, listed
// ten a page and searchable by the words of their name, category or brand.
void installDemoStoreProducts(FakeBackend &backend);
