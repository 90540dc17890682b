#pragma once
#include "core/json.h"
#include <memory>
#include <vector>

class FakeBackend;

// The store's combinations as the demo keeps them, shared by the areas that add to them.
using DemoStoreProducts = std::shared_ptr<std::vector<Json>>;

// The store's own product combinations in the demo store: the demo catalogue's products, listed
// ten a page and searchable by the words of their name, category or brand; one at a time for the
// product detail, with its stock batches, its price and switch updates and two pages of reviews.
DemoStoreProducts installDemoStoreProducts(FakeBackend &backend);
