#pragma once
#include "support/fake_backend.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string>

// What every area of the demo store shares (one area per file under demo/, each registered
// with one line in demo_store.cpp): the demo account, its sign-in check and the records that
// the tests of the demo store expect back.

inline constexpr const char *kDemoCode = "1234";   // the one-time code that signs anyone in
inline constexpr const char *kDemoAccessToken = "demo-access-token";
inline constexpr const char *kDemoRefreshToken = "demo-refresh-token";

// Signed-in requests carry the demo token; anything else is refused as the real service would.
bool demoSignedIn(const RecordedRequest &request);
FakeResponse demoUnauthorised();

// A field of the request's JSON body; null when the body is not a JSON object.
Json demoField(const RecordedRequest &request, const char *key);

// Routes method and path to handler for signed-in requests and refuses the rest, as every area of
// the demo does.
void onSignedIn(FakeBackend &backend, const QByteArray &method, const QString &path, FakeBackend::Handler handler);
// Answers signed-in requests with a fixed envelope of `response`; refuses the rest.
void onSignedInList(FakeBackend &backend, const QString &path, const QString &message, const Json &response);

// One page of a listed area, paged as the back-end pages: the body's "page" (from 1) and
// "page_size" (else defaultSize); record(i) gives the i-th of total records. The envelope carries
// {"pagination": {"page", "page_size", "total", "total_pages", "has_next"}}.
FakeResponse demoPage(size_t total, const std::function<Json(size_t)> &record, const Json &body, int defaultSize,
                      const QString &message);

// The records the demo serves.
Json demoUser(const std::string &phoneNumber);
Json demoStores();
Json demoFinancialYears();

// A record list that several areas read and change (the order methods the settings edit and the
// counter offers): one per back-end, made from `seed` at the first call, shared by every caller.
std::shared_ptr<Json> demoSharedState(FakeBackend &backend, const char *name, const std::function<Json()> &seed);
