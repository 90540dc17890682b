#include "demo_store.h"
#include "support/fake_backend.h"
void installDemoStore(FakeBackend &backend) { (void)backend; }
