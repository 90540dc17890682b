#pragma once
class FakeBackend;
// Scripts a small demo store into a fake back-end.
void installDemoStore(FakeBackend &backend);
