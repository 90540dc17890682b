#include "auth/session_record.h"
#include "core/session_sign_out.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/spawn.h"

SessionValueError::SessionValueError(const QString &field, const QString &expected)
    : std::runtime_error(QStringLiteral("%1 is not %2").arg(field, expected).toStdString())
{
}

namespace {
// Entries of the user's details, in the order they are written.
enum class Kind { Text, TextOrNumber, Integer };
struct UserField
{
    const char *source;
    const char *key;
    Kind kind;
};
constexpr UserField kUserFields[] = {
    {"id", "user_id", Kind::Text},
    {"first_name", "first_name", Kind::Text},
    {"last_name", "last_name", Kind::Text},
    {"phone_number", "phone_number", Kind::TextOrNumber},
    {"email", "email", Kind::Text},
    {"img_url", "img_url", Kind::Text},
    {"gender", "gender", Kind::Text},
    {"address_line_1", "address_line_1", Kind::Text},
    {"address_line_2", "address_line_2", Kind::Text},
    {"city", "city", Kind::Text},
    {"state", "state", Kind::Text},
    {"pincode", "pincode", Kind::Integer},
    {"lat", "lat", Kind::Text},
    {"lng", "lng", Kind::Text},
};

// The entry's value when present and not null.
const Json *presentValue(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The text form used by the address decision: missing or null is empty.
QString addressText(const Json &record, const char *key)
{
    const Json *value = presentValue(record, key);
    return value ? jsonText(*value) : QString();
}

void writeUserDetails(const Json &user)
{
    for (const UserField &field : kUserFields) {
        const Json *value = presentValue(user, field.source);
        if (!value)
            continue;
        const QString key = QString::fromLatin1(field.key);
        const QString path = QStringLiteral("user_data.") + QString::fromLatin1(field.source);
        switch (field.kind) {
        case Kind::Text:
            if (!value->is_string())
                throw SessionValueError(path, QStringLiteral("a text"));
            Preferences::setString(key, fromStd(value->get<std::string>()));
            break;
        case Kind::TextOrNumber:
            if (!value->is_string() && !value->is_number())
                throw SessionValueError(path, QStringLiteral("a text or a number"));
            Preferences::setString(key, jsonText(*value));
            break;
        case Kind::Integer:
            if (!value->is_number_integer())
                throw SessionValueError(path, QStringLiteral("an integer"));
            Preferences::setInt(key, value->get<qint64>());
            break;
        }
    }
}
} // namespace

std::optional<SessionRecord::Cookie> SessionRecord::parseCookieString(const QString &headerValue)
{
    const QString pair = headerValue.section(QLatin1Char(';'), 0, 0).trimmed();
    const qsizetype equals = pair.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    return Cookie{pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed()};
}

QStringList SessionRecord::setCookieValues(const HttpHeaders &headers)
{
    QStringList values;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (it.key().toLower() != QLatin1String("set-cookie"))
            continue;
        for (const QString &value : it.value().split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            values.append(value);
    }
    return values;
}

QString SessionRecord::keyForCookie(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("refresh_token") || lower == QLatin1String("refreshtoken"))
        return QString::fromLatin1(kRefreshTokenCookie);
    if (lower == QLatin1String("csrf_token") || lower == QLatin1String("csrftoken"))
        return QString::fromLatin1(kCsrfTokenCookie);
    return {};
}

std::optional<Json> SessionRecord::readUserData(const Json &data)
{
    const Json *user = presentValue(data, "user_data");
    if (!user)
        return std::nullopt;
    if (!user->is_object())
        throw SessionValueError(QStringLiteral("user_data"), QStringLiteral("a map"));
    return *user;
}

bool SessionRecord::hasKnownAddress(const Json &data)
{
    const std::optional<Json> user = readUserData(data);
    if (!user) {
        return Preferences::contains(QStringLiteral("lat")) || Preferences::contains(QStringLiteral("address_line_1"))
               || Preferences::contains(QStringLiteral("city"));
    }
    const bool hasPosition = !addressText(*user, "lat").isEmpty() && !addressText(*user, "lng").isEmpty();
    return hasPosition || !addressText(*user, "address_line_1").isEmpty() || !addressText(*user, "city").isEmpty();
}

QCoro::Task<> SessionRecord::storeToken(QString key, QString value, OnFailure onFailure)
{
    try {
        co_await SecureStorage::write(key, value);
    } catch (...) {
        if (onFailure == OnFailure::Raise)
            throw;
        qCWarning(lcConsole).noquote() << "Error storing " + key + ": " + exceptionText(std::current_exception());
    }
}

QCoro::Task<> SessionRecord::storeTokens(Json data, OnFailure onFailure)
{
    for (const char *key : {kAccessToken, kCsrfToken}) {
        const Json *value = presentValue(data, key);
        if (!value)
            continue;
        if (!value->is_string())
            throw SessionValueError(QString::fromLatin1(key), QStringLiteral("a text"));
        co_await storeToken(QString::fromLatin1(key), fromStd(value->get<std::string>()), onFailure);
    }
}

QCoro::Task<> SessionRecord::storeUserData(Json userData, OnFailure onFailure)
{
    try {
        writeUserDetails(userData);
    } catch (...) {
        if (onFailure == OnFailure::Raise)
            throw;
        qCWarning(lcConsole).noquote() << "Error storing user data: " + exceptionText(std::current_exception());
    }
    co_return;
}

QCoro::Task<> SessionRecord::saveCookiesFromHeaders(HttpHeaders headers, OnFailure onFailure)
{
    QStringList values;
    try {
        values = setCookieValues(headers);
    } catch (...) {
        if (onFailure == OnFailure::Raise)
            throw;
        qCWarning(lcConsole).noquote() << "Error saving cookies from headers: " + exceptionText(std::current_exception());
        co_return;
    }
    qCInfo(lcConsole).noquote() << QStringLiteral("🍪 %1 set-cookie header(s) received").arg(values.size());
    for (const QString &headerValue : values) {
        try {
            const std::optional<Cookie> cookie = parseCookieString(headerValue);
            if (!cookie)
                continue;
            const QString key = keyForCookie(cookie->name);
            if (key.isEmpty())
                continue;
            co_await SecureStorage::write(key, cookie->value);
            // The token refresh reads the refresh token under its own key.
            if (key == QLatin1String(kRefreshTokenCookie) && !cookie->value.isEmpty())
                co_await SecureStorage::write(QString::fromLatin1(kRefreshToken), cookie->value);
            qCInfo(lcConsole).noquote()
                << QStringLiteral("🍪 Kept cookie %1 (%2 characters)").arg(cookie->name).arg(cookie->value.size());
        } catch (...) {
            if (onFailure == OnFailure::Raise)
                throw;
            qCWarning(lcConsole).noquote() << "Error parsing cookie string: " + exceptionText(std::current_exception());
        }
    }
}

QCoro::Task<> SessionRecord::storeSignIn(Json data, HttpHeaders headers, OnFailure onFailure)
{
    const std::optional<Json> user = readUserData(data);
    co_await storeTokens(data, onFailure);
    if (user)
        co_await storeUserData(*user, onFailure);
    co_await saveCookiesFromHeaders(headers, onFailure);
}

QCoro::Task<> SessionRecord::clear()
{
    // One sign-out for the whole client: it also drops a refresh under way.
    return SessionSignOut::signOut();
}
