/*
 * Builds request addresses for geocoding and place search and fetches them as checked JSON lists.
 * The base address and key are parameters of the URL builders, which read no settings themselves.
 * The awaited fetch turns bad statuses, malformed bodies and exceptions alike into a failure text
 * in the returned answer, so callers test ok and need no catch of their own for a failed request.
 */
#include "addresses/maps_web_service.h"
#include "core/api_call.h"
#include "core/spawn.h"
#include "platform/env_file.h"
#include <QUrlQuery>

namespace {
// Encodes what would end or split a query value: "a & b" becomes "a%20%26%20b".
QString queryValue(const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text, "!~*'()")); }

QUrl build(const QString &baseUrl, const char *path, const QString &query)
{
    QString base = baseUrl;
    // The paths begin with a slash, so those at the end of the base are removed to avoid a double
    // one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    // The query is already encoded and must be parsed as such; strict mode gives an invalid URL
    // for malformed input instead of repairing it.
    return QUrl::fromEncoded((base + QLatin1String(path) + QLatin1Char('?') + query).toUtf8(), QUrl::StrictMode);
}
} // namespace

QString MapsWebService::baseUrl()
{
    // A variable holding only spaces counts as unset.
    const QString fromEnv = qEnvironmentVariable("DORMEK_MAPS_BASE_URL").trimmed();
    return fromEnv.isEmpty() ? QString::fromLatin1(kDefaultBaseUrl) : fromEnv;
}

std::optional<QString> MapsWebService::apiKey()
{
    const std::optional<QString> key = EnvFile::value(QString::fromLatin1(kKeyName));
    // A blank key is treated like a missing one, so callers have one case to test.
    if (!key || key->trimmed().isEmpty())
        return std::nullopt;
    return key->trimmed();
}

QString MapsWebService::coordinateText(double value) { return jsonText(Json(value)); }

QUrl MapsWebService::reverseGeocodeUrl(const QString &baseUrl, const LatLng &point, const QString &key)
{
    // The key is encoded like any value: a key is letters, digits, "-" and "_", which stay as they are,
    // and anything else in it could not break out of its query value.
    return build(baseUrl, "/maps/api/geocode/json",
                 QStringLiteral("latlng=%1,%2&key=%3")
                     .arg(coordinateText(point.latitude), coordinateText(point.longitude), queryValue(key)));
}

QUrl MapsWebService::textSearchUrl(const QString &baseUrl, const QString &text, const QString &key)
{
    return build(baseUrl, "/maps/api/place/textsearch/json",
                 QStringLiteral("query=%1&key=%2").arg(queryValue(text), queryValue(key)));
}

QString MapsWebService::loggable(const QUrl &url)
{
    QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("key"))) {
        // Every item with this name is dropped before one masked item is added at the end.
        query.removeAllQueryItems(QStringLiteral("key"));
        query.addQueryItem(QStringLiteral("key"), QStringLiteral("***"));
    }
    QUrl shown = url;
    shown.setQuery(query);
    return shown.toString();
}

// Taken by value so that the URL is still there for the catch block after the wait.
QCoro::Task<MapsAnswer> MapsWebService::get(QUrl url)
{
    MapsAnswer answer;
    try {
        const RawAnswer raw = co_await ApiCall::foreign(ApiCall::ForeignVerb::Get, url);
        if (raw.status != 200) {
            answer.failure = LogText(httpFailureReason(raw.status));
            co_return answer;
        }
        const std::optional<Json> body = parseJson(raw.body);
        if (!body || !body->is_object()) {
            answer.failure = LogText(QStringLiteral("FormatException: the answer is not a JSON object"));
            co_return answer;
        }
        const QString status = jsonString(*body, "status");
        // A 200 answer can still report a problem in its body. Anything but OK is a failure,
        // including ZERO_RESULTS for a search that found nothing.
        if (status != QLatin1String("OK")) {
            answer.failure = LogText(QStringLiteral("status ") + (status.isEmpty() ? QStringLiteral("missing") : status));
            co_return answer;
        }
        const auto results = body->find("results");
        // Missing or null results still count as success and leave the answer's list at its
        // default.
        if (results != body->end() && !results->is_null()) {
            if (!results->is_array()) {
                answer.failure = LogText(QStringLiteral("FormatException: results is not a list"));
                co_return answer;
            }
            answer.results = *results;
        }
        answer.ok = true;
    } catch (...) {
        // A transport error may quote the address it was sent to: the key never reaches the log.
        const QString key = QUrlQuery(url).queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
        answer.failure = exceptionText(std::current_exception()).masked(key);
    }
    co_return answer;
}
