#pragma once
#include "core/json.h"
#include <memory>

class FakeBackend;

// The registration of a new store: the store categories, the multipart registration (its files
// kept in memory) and the new store's logo, served back so that its card shows it. Answers the
// user's stores, which the registration adds to ("/user-stores/" lists them: demo/settings.cpp).
std::shared_ptr<Json> installDemoStores(FakeBackend &backend);
