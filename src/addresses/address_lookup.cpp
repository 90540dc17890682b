/*
 * Reduces geocoding and place-search results, and coordinates typed by hand, to small records with
 * fallbacks for missing parts. reduceReverseGeocode turns one result into a title, a subtitle and
 * address parts. Search results go through placeRecords, typed coordinates through
 * parseCoordinates and coordinatesRecord; both end in the same record shape, from which
 * placeLocation reads the point. Nothing is stored between calls.
 */
#include "addresses/address_lookup.h"
#include "core/format.h"
#include <QRegularExpression>

// These are the keys parseAddressComponents looks up. A missing part is written as an empty
// string, which that reader treats as not found.
Json AddressComponents::toJson() const
{
    return Json{{"neighborhood", toStd(neighborhood)}, {"locality", toStd(locality)},
                {"adminLevel1", toStd(adminLevel1)},   {"adminLevel2", toStd(adminLevel2)},
                {"adminLevel3", toStd(adminLevel3)},   {"pincode", toStd(pincode)}};
}

// Skipping empty parts avoids doubled separators: "A", "" and "B" give "A, B". A part made only of
// blanks is kept.
QString joinNonEmpty(const QStringList &parts)
{
    QStringList kept;
    for (const QString &part : parts)
        if (!part.isEmpty())
            kept << part;
    return kept.join(QStringLiteral(", "));
}

// Whitespace goes first, then exactly six digits must remain: "781 001" gives "781001", while
// "78100" and "781-001" give an empty string. Running it again on its own result changes nothing.
QString normalisedPincode(const QString &text)
{
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression sixDigits(QStringLiteral("^\\d{6}$"));
    return sixDigits.match(digits).hasMatch() ? digits : QString();
}

namespace {
bool hasType(const Json &types, std::initializer_list<const char *> wanted)
{
    if (!types.is_array())
        return false;
    // get_ref throws when the value is not a string, so the type is tested first.
    for (const Json &type : types)
        if (type.is_string())
            for (const char *w : wanted)
                if (type.get_ref<const std::string &>() == w)
                    return true;
    return false;
}

// The first component of a kind wins; later ones of that kind are ignored.
void takeFirst(std::optional<QString> &slot, const QString &name)
{
    if (!slot)
        slot = name;
}
} // namespace

namespace AddressLookup {

GeocodedAddress reduceReverseGeocode(const Json &result)
{
    std::optional<QString> title, neighborhood, locality, level1, level2, level3, pincode;
    // value() throws on anything but an object, hence the test before it; the same holds for the
    // types below.
    const Json components = result.is_object() ? result.value("address_components", Json::array()) : Json::array();
    if (components.is_array()) {
        for (const Json &component : components) {
            const QString name = jsonString(component, "long_name");
            // Without this skip a nameless component would take the slot and shut out a later one
            // with a name.
            if (name.isEmpty())
                continue;
            const Json types = component.is_object() ? component.value("types", Json::array()) : Json::array();
            // The title comes from the first component in the list with any of these types; the
            // order of the types here does not matter. One component may fill several slots, as a
            // sublocality does for title and neighborhood.
            if (hasType(types, {"establishment", "point_of_interest", "premise", "route", "neighborhood",
                                "sublocality_level_1", "sublocality"}))
                takeFirst(title, name);
            if (hasType(types, {"neighborhood", "sublocality_level_1", "sublocality"}))
                takeFirst(neighborhood, name);
            if (hasType(types, {"locality"}))
                takeFirst(locality, name);
            if (hasType(types, {"administrative_area_level_3"}))
                takeFirst(level3, name);
            if (hasType(types, {"administrative_area_level_2"}))
                takeFirst(level2, name);
            if (hasType(types, {"administrative_area_level_1"}))
                takeFirst(level1, name);
            if (hasType(types, {"postal_code"}))
                takeFirst(pincode, name);
        }
    }

    GeocodedAddress out;
    out.title = title.value_or(QStringLiteral("Unknown Location"));
    AddressComponents &c = out.components;
    c.neighborhood = neighborhood.value_or(QString());
    c.locality = locality.value_or(QString());
    c.adminLevel1 = level1.value_or(QString());
    c.adminLevel2 = level2.value_or(QString());
    c.adminLevel3 = level3.value_or(QString());
    c.pincode = normalisedPincode(pincode.value_or(QString()));

    QStringList parts;
    // A neighborhood already used as the title is not repeated below it. With title "MG Road",
    // neighborhood "Indiranagar" and levels "Bangalore Urban" and "Karnataka", the subtitle is
    // "Indiranagar, Bangalore Urban, Karnataka".
    if (!c.neighborhood.isEmpty() && c.neighborhood != out.title)
        parts << c.neighborhood;
    // Goes from the smaller area to the larger, and shows a name shared by both levels once.
    for (const QString &part : {c.adminLevel2, c.adminLevel1})
        if (!part.isEmpty() && !parts.contains(part))
            parts << part;
    if (parts.isEmpty() && !c.locality.isEmpty())
        parts << c.locality;
    if (!parts.isEmpty()) {
        out.subtitle = parts.join(QStringLiteral(", "));
    } else {
        // Cut at every comma; the blank after a comma stays with its piece.
        out.subtitle = jsonString(result, "formatted_address").split(QLatin1Char(',')).mid(0, 3).join(QStringLiteral(", "));
    }
    // Reached when the result has neither usable parts nor a formatted address.
    if (out.subtitle.isEmpty())
        out.subtitle = QStringLiteral("Address not found");
    return out;
}

// The wording must match the pattern in isCoordinatesLine. Otherwise parseAddressComponents would
// split "Lat: 26.1445, Lng: 91.7362" at the comma and take the halves for area and locality.
QString coordinatesLine(const LatLng &point)
{
    return QStringLiteral("Lat: %1, Lng: %2").arg(Format::fixed(point.latitude, 4), Format::fixed(point.longitude, 4));
}

bool isCoordinatesLine(const QString &text)
{
    static const QRegularExpression line(QStringLiteral("^Lat: -?\\d+(?:\\.\\d+)?, Lng: -?\\d+(?:\\.\\d+)?$"));
    return line.match(text.trimmed()).hasMatch();
}

Json placeRecord(const Json &result)
{
    // The last argument is one of Json's own type tests. A missing key and a value of the wrong
    // type both give the fallback, so the five fields of a record have a known type.
    const auto pick = [&](const char *key, const Json &fallback, bool (Json::*kind)() const noexcept) {
        if (!result.is_object())
            return fallback;
        const auto it = result.find(key);
        return it != result.end() && ((*it).*kind)() ? *it : fallback;
    };
    return Json{{"name", pick("name", "", &Json::is_string)},
                {"formatted_address", pick("formatted_address", "", &Json::is_string)},
                {"place_id", pick("place_id", "", &Json::is_string)},
                {"geometry", pick("geometry", Json::object(), &Json::is_object)},
                {"types", pick("types", Json::array(), &Json::is_array)}};
}

QList<Json> placeRecords(const Json &results)
{
    QList<Json> records;
    if (!results.is_array())
        return records;
    for (const Json &result : results) {
        // Tested before appending, so the list stops at the limit and keeps the first results in
        // their given order.
        if (records.size() == kMaxSearchResults)
            break;
        records.append(placeRecord(result));
    }
    return records;
}

std::optional<LatLng> placeLocation(const Json &record)
{
    if (!record.is_object())
        return std::nullopt;
    const auto geometry = record.find("geometry");
    if (geometry == record.end() || !geometry->is_object())
        return std::nullopt;
    // The empty geometry placeRecord puts in for a missing one ends here, as no location.
    const auto location = geometry->find("location");
    if (location == geometry->end() || !location->is_object())
        return std::nullopt;
    return LatLng(jsonDouble(*location, "lat"), jsonDouble(*location, "lng"));
}

std::optional<LatLng> parseCoordinates(const QString &text)
{
    // Latitude comes first, and a comma or a blank must separate the two: "26.1445, 91.7362" and
    // "26.1445 91.7362" both match.
    static const QRegularExpression pair(
        QStringLiteral("^\\s*([-+]?\\d{1,3}(?:\\.\\d+)?)\\s*(?:,\\s*|\\s+)([-+]?\\d{1,3}(?:\\.\\d+)?)\\s*$"));
    const QRegularExpressionMatch match = pair.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double lat = match.captured(1).toDouble();
    const double lng = match.captured(2).toDouble();
    // The pattern lets through up to three whole digits, such as 999, so the range is checked
    // here; the limits themselves are accepted.
    if (lat < -90 || lat > 90 || lng < -180 || lng > 180)
        return std::nullopt;
    return LatLng(lat, lng);
}

// Shaped like a placeRecord result so that placeLocation can read it. The name shows four
// decimals, but the geometry keeps the point as given.
Json coordinatesRecord(const LatLng &point)
{
    const QString line = coordinatesLine(point);
    return Json{{"name", toStd(line)},
                {"formatted_address", "Typed coordinates"},
                {"place_id", ""},
                {"geometry", Json{{"location", Json{{"lat", point.latitude}, {"lng", point.longitude}}}}},
                {"types", Json::array({"coordinates"})}};
}

} // namespace AddressLookup
