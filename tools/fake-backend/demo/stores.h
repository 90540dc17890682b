#pragma once
class FakeBackend;

// The signed-in user's stores, for store selection, and the registration of a new one: the
// store categories, the multipart registration (its files kept in memory) and the new store's
// logo, served back so that its card shows it.
void installDemoStores(FakeBackend &backend);
