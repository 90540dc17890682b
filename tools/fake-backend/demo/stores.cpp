#include "demo/stores.h"
#include "demo/demo_common.h"

void installDemoStores(FakeBackend &backend)
{
    onSignedInList(backend, QStringLiteral("/user-stores/"), QStringLiteral("Stores fetched"), demoStores());
}
