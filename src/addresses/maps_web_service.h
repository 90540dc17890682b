#pragma once
#include "core/json.h"
#include "core/log_text.h"
#include "platform/map_view.h"
#include <QString>
#include <QUrl>
#include <optional>
#include <qcoro/qcorotask.h>

// What the map web service answered, when it counts: HTTP 200 and "status" "OK".
struct MapsAnswer
{
    bool ok = false;
    Json results = Json::array();   // "results", a list; empty when absent
    LogText failure;                // why it did not count
};

// The map web service: reverse geocoding of a point and the text search of places. Its base
// address is a setting (DORMEK_MAPS_BASE_URL, else the service's own); the key is the
// environment file's GOOGLE_MAPS_API_KEY, read at each call and never written to the log.
class MapsWebService
{
public:
    MapsWebService() = delete;

    static constexpr char kKeyName[] = "GOOGLE_MAPS_API_KEY";
    static constexpr char kDefaultBaseUrl[] = "https://maps.googleapis.com";

    static QString baseUrl();
    // The key; none when the environment file was not loaded or holds no non-empty key.
    static std::optional<QString> apiKey();

    // A coordinate in its shortest decimal form, a whole number with ".0": 28.6139, 77.209, 12.0.
    static QString coordinateText(double value);
    // GET <base>/maps/api/geocode/json?latlng=<lat>,<lng>&key=<key>
    static QUrl reverseGeocodeUrl(const QString &baseUrl, const LatLng &point, const QString &key);
    // GET <base>/maps/api/place/textsearch/json?query=<text, encoded as a URI component>&key=<key>
    static QUrl textSearchUrl(const QString &baseUrl, const QString &text, const QString &key);
    // A URL as the log may show it: the key's value hidden.
    static QString loggable(const QUrl &url);

    // One GET, bounded by the request time-out. Never throws: a failure is an answer that does not count.
    static QCoro::Task<MapsAnswer> get(QUrl url);
};
