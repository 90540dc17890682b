#pragma once

class FakeBackend;

// The store's own product combinations in the demo store: the demo catalogue's products, listed
// ten a page and searchable by the words of their name, category or brand; one at a time for the
// product detail, with its stock batches, its price and switch updates and two pages of reviews.
void installDemoStoreProducts(FakeBackend &backend);
