#pragma once
class FakeBackend;

// The signed-in user's stores, for store selection.
void installDemoStores(FakeBackend &backend);
