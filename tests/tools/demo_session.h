#pragma once
#include "core/secure_storage.h"
#include "demo/demo_common.h"
#include "demo_store.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"

// The demo store on a fresh back-end of its own, the client pointed at it and signed in with the
// demo's token, as scripts/run.sh shows it after sign-in (on any free port unless given); nullptr
// when it could not start.
inline FakeBackend *startDemoSession(QObject *owner, quint16 port = 0)
{
    FakeBackend *backend = startSharedBackend(owner, port);
    if (!backend)
        return nullptr;
    installDemoStore(*backend);
    const QString token = QString::fromLatin1(kDemoAccessToken);
    if (!awaitTask(SecureStorage::write(QStringLiteral("access_token"), token)).ok())
        return nullptr;
    return backend;
}
