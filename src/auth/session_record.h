#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <qcoro/qcorotask.h>

// A value of the sign-in answer that has another type than the session record takes.
class SessionValueError : public std::runtime_error
{
public:
    SessionValueError(const QString &field, const QString &expected);
    QString text() const { return QString::fromUtf8(what()); }
};

// The signed-in session: tokens and cookies in the secure key store, the
// user's details in the preferences. Every entry is written only when its
// source is present and not null; sign-in never removes an entry. No value
// of the record is ever written to a log line.
class SessionRecord
{
public:
    SessionRecord() = delete;

    // Secure key store.
    static constexpr const char *kAccessToken = "access_token";
    static constexpr const char *kCsrfToken = "csrf_token";
    static constexpr const char *kRefreshTokenCookie = "refresh_token_cookie";
    static constexpr const char *kCsrfTokenCookie = "csrf_token_cookie";
    // Read by the token refresh; sign-in keeps the refresh cookie's value here too.
    static constexpr const char *kRefreshToken = "refresh_token";

    // What a routine does with a wrong-typed value or a failed write.
    enum class OnFailure {
        Raise,        // raise at once; entries written before stay
        LogAndSkip,   // write a log line and skip the rest of that routine (for cookies: that value)
    };

    struct Cookie
    {
        QString name;
        QString value;
    };
    // The first name=value pair of one header value: the text before the first
    // ";", split at its first "=", both sides trimmed. None without "=".
    static std::optional<Cookie> parseCookieString(const QString &headerValue);
    // Every "set-cookie" value of the answer (several headers arrive joined by "\n").
    static QStringList setCookieValues(const HttpHeaders &headers);
    // The secure key a cookie's value is kept under; empty for a cookie that is not kept.
    static QString keyForCookie(const QString &name);

    // Whether the signed-in user has a known address: from `data.user_data` when it is
    // present and not null, else from the address entries already in the preferences.
    // Throws SessionValueError when user_data is not a map.
    static bool hasKnownAddress(const Json &data);

    // `data.user_data` when present and not null; throws SessionValueError when it is not a map.
    static std::optional<Json> readUserData(const Json &data);

    static QCoro::Task<> storeToken(QString key, QString value, OnFailure onFailure = OnFailure::Raise);
    // `data.access_token`, then `data.csrf_token`. A token that is not a text raises
    // SessionValueError whatever the failure rule (it is a fault of the answer, not of a write).
    static QCoro::Task<> storeTokens(Json data, OnFailure onFailure = OnFailure::Raise);
    // The user's details, "user_id" to "lng" in order, each write finished before the next.
    static QCoro::Task<> storeUserData(Json userData, OnFailure onFailure = OnFailure::Raise);
    // The refresh and CSRF cookies of the answer's "set-cookie" headers.
    static QCoro::Task<> saveCookiesFromHeaders(HttpHeaders headers, OnFailure onFailure = OnFailure::Raise);
    // A successful sign-in answer: the tokens, the user's details when present, then the
    // cookies (kept only once the sign-in has succeeded), each under the same failure rule.
    static QCoro::Task<> storeSignIn(Json data, HttpHeaders headers, OnFailure onFailure = OnFailure::Raise);

    // Sign-out: every preference and every secure entry of the session.
    static QCoro::Task<> clear();
};
