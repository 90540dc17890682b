#pragma once
#include <functional>

class FakeBackend;
struct FakeResponse;
struct RecordedRequest;

// The demo user's saved addresses: "/user-address/" lists them and "/add-user-address/" adds
// one, kept for as long as the demo back-end runs.
void installDemoAddresses(FakeBackend &backend, const std::function<bool(const RecordedRequest &)> &signedIn,
                          const std::function<FakeResponse()> &unauthorised);
