#pragma once
#include <functional>

class FakeBackend;
struct FakeResponse;
struct RecordedRequest;

// Menu sync: an uploaded menu becomes one job that reports "processing" once and then
// "done" with a few parsed items.
void installDemoMenuSync(FakeBackend &backend, const std::function<bool(const RecordedRequest &)> &signedIn,
                         const std::function<FakeResponse()> &unauthorised);
