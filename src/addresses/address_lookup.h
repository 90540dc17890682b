#pragma once
#include "core/json.h"
#include "platform/map_view.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The parts of an address that a successful lookup found: state (administrative level 1),
// city (level 2), district (level 3), locality, neighbourhood and pincode.
struct AddressComponents
{
    QString neighborhood;
    QString locality;
    QString adminLevel1;
    QString adminLevel2;
    QString adminLevel3;
    QString pincode;

    // The map the address sheet takes: "neighborhood", "locality", "adminLevel1", "adminLevel2",
    // "adminLevel3", "pincode".
    Json toJson() const;
    bool operator==(const AddressComponents &other) const = default;
};

// What one reverse-geocoding result gives the picker's place card and the address sheet.
struct GeocodedAddress
{
    QString title;
    QString subtitle;   // before translation
    AddressComponents components;
};

// The rules that turn the map web service's answers into the picker's state.
namespace AddressLookup {

inline constexpr int kMaxSearchResults = 5;

// The first result of a reverse geocoding, reduced: the title from the first component of
// a place kind, each part from the first component of its kind, the subtitle from the
// neighbourhood, city and state (else the locality, else the first three pieces of the
// formatted address).
GeocodedAddress reduceReverseGeocode(const Json &result);

// "Lat: 28.6139, Lng: 77.2090": the card's line when no address could be had.
QString coordinatesLine(const LatLng &point);
// Whether `text` is such a line: it says where a point is, not what its address is.
bool isCoordinatesLine(const QString &text);

// One text-search result as a place record: exactly "name", "formatted_address", "place_id",
// "geometry" and "types", each defaulted when the result lacks it.
Json placeRecord(const Json &result);
// The first kMaxSearchResults results as place records.
QList<Json> placeRecords(const Json &results);

// The point of a place record: its "geometry" must hold a "location" map.
std::optional<LatLng> placeLocation(const Json &record);

// A typed position, "28.6139, 77.209" (a comma or blanks between): none for anything else or
// for numbers outside -90..90 and -180..180.
std::optional<LatLng> parseCoordinates(const QString &text);
// The place record that a typed position shows as its one search result.
Json coordinatesRecord(const LatLng &point);

} // namespace AddressLookup

// The parts that are not empty, joined by ", ".
QString joinNonEmpty(const QStringList &parts);

// A pincode is six digits or nothing: blanks inside are dropped, anything else gives the empty text.
QString normalisedPincode(const QString &text);
