#pragma once
#include <QStringList>
#include <qcoro/qcorotask.h>

// Ends the signed-in session: used by every log-out.
class SessionSignOut
{
public:
    SessionSignOut() = delete;

    // Every sign-in entry the secure key store may hold, the refresh token included,
    // so that nothing left behind can sign the user back in.
    static const QStringList &secureKeys();

    // Drops a token refresh under way (it may no longer store tokens), clears every
    // key-value preference and removes every secure sign-in entry. Never throws.
    static QCoro::Task<> signOut();
};
