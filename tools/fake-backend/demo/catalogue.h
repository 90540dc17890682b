#pragma once
#include "core/json.h"
#include <QString>
#include <functional>
#include <optional>

class FakeBackend;
struct FakeResponse;
struct RecordedRequest;

// The counter's catalogue in the demo store: linked categories, "/product/" pages and the
// store search. DORMEK_DEMO_CATALOGUE=10k serves the 10,000-product catalogue.
void installDemoCatalogue(FakeBackend &backend, const std::function<bool(const RecordedRequest &)> &signedIn,
                          const std::function<FakeResponse()> &unauthorised);

// The product record the demo catalogue serves under an id; none for an unknown id.
std::optional<Json> demoCatalogueProduct(const QString &productId);
