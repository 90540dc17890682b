#include "core/session_sign_out.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"

const QStringList &SessionSignOut::secureKeys()
{
    static const QStringList keys{QStringLiteral("access_token"), QStringLiteral("csrf_token"),
                                  QStringLiteral("refresh_token"), QStringLiteral("refresh_token_cookie"),
                                  QStringLiteral("csrf_token_cookie")};
    return keys;
}

QCoro::Task<> SessionSignOut::signOut()
{
    // First, so that a refresh finishing during the removals cannot write a token back.
    ApiService::dropRefreshInProgress();
    Preferences::clear();
    for (const QString &key : secureKeys()) {
        try {
            co_await SecureStorage::remove(key);
        } catch (...) {
            // One entry that cannot be removed must not keep the others.
        }
    }
}
