/*
 * Turns an address record into a list of preference writes and, in a separate step, stores that
 * list. The two builders pull their values out through the small readers, which settle what
 * absent, null and ill-typed values become; writeAll() then stores the list in order. Building has
 * to finish before writeAll() is called, since a reader may throw halfway through a record. A key
 * missing from the list is left untouched, while an entry with an invalid QVariant removes its
 * key.
 */
#include "addresses/chosen_address.h"
#include "addresses/address_lookup.h"
#include "core/api_exception.h"
#include "core/preferences.h"
#include <QStringList>

namespace ChosenAddress {

namespace {
// A text of the record: a text, or a number's digits; absent or null gives the fallback.
QString text(const Json &record, const char *key, const QString &fallback = {})
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return fallback;
    // A list, a map or a boolean fails here instead of landing in a preference as raw JSON.
    if (it->is_string() || it->is_number())
        return jsonText(*it);
    throw GeneralException(QStringLiteral("%1 is not a text: %2").arg(QLatin1String(key), jsonText(*it)));
}

// A whole number of the record: a number, or a text of digits; absent, null or empty gives 0.
qint64 wholeNumber(const Json &record, const char *key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return 0;
    if (it->is_number_integer())
        return it->get<qint64>();
    // A decimal counts when it has no fraction: 110001.0 gives 110001, while 110001.5 falls
    // through to the throw.
    if (it->is_number_float() && std::trunc(it->get<double>()) == it->get<double>())
        return qint64(it->get<double>());
    if (it->is_string()) {
        const QString digits = QString::fromStdString(it->get<std::string>()).trimmed();
        if (digits.isEmpty())
            return 0;
        bool ok = false;
        // The whole text must be a number: "110001" passes, "11000x" leaves ok false and reaches
        // the throw below.
        const qint64 value = digits.toLongLong(&ok);
        if (ok)
            return value;
    }
    throw GeneralException(QStringLiteral("%1 is not a whole number: %2").arg(QLatin1String(key), jsonText(*it)));
}

// A coordinate read from its text form; 0 when absent or unreadable.
double coordinate(const Json &record, const char *key)
{
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return 0;
    bool ok = false;
    // Going through the text form lets 28.6139 and "28.6139" take the same path. Unlike in text()
    // and wholeNumber(), an unreadable value does not throw.
    const double value = jsonText(*it).trimmed().toDouble(&ok);
    return ok ? value : 0;
}

// The text form of a coordinate as it came, "0.0" when absent.
QString coordinateText(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? QStringLiteral("0.0") : jsonText(*it);
}

// Gives a value just for a six-digit pincode. The 0 that wholeNumber() returns for a missing one
// becomes "0", fails the six-digit rule and yields an invalid QVariant, which writeAll() turns
// into a removal; 110001 is kept.
QVariant pincodeValue(qint64 pincode)
{
    const QString six = normalisedPincode(QString::number(pincode));
    return six.isEmpty() ? QVariant() : QVariant(pincode);
}
} // namespace

QList<Write> fromUserAddressBody(const Json &body)
{
    const QString name = text(body, "address_name");
    const QString line1 = text(body, "address_line_1");
    const QString line2 = text(body, "address_line_2");
    const QString area = text(body, "area");
    const QString city = text(body, "city");
    const QString locality = text(body, "locality");
    const auto lat = body.find("lat");
    const auto lng = body.find("lng");
    // The end() test has to come first, as the end iterator must not be dereferenced. Just a JSON
    // number fills the decimal keys; lat_string and lng_string take the value's text form.
    const bool hasLat = lat != body.end() && lat->is_number();
    const bool hasLng = lng != body.end() && lng->is_number();
    const qint64 pincode = wholeNumber(body, "pincode");
    return {
        {QStringLiteral("address_details"), QString::fromUtf8(jsonBytes(body))},
        {QStringLiteral("address_title"), name.toUpper()},
        {QStringLiteral("address_subtitle"), joinNonEmpty({line1, line2, area, city})},
        {QStringLiteral("display_area"), area},
        {QStringLiteral("display_city"), city},
        {QStringLiteral("display_locality"), locality},
        {QStringLiteral("latitude"), hasLat ? lat->get<double>() : 0.0},
        {QStringLiteral("longitude"), hasLng ? lng->get<double>() : 0.0},
        {QStringLiteral("lat_string"), coordinateText(body, "lat")},
        {QStringLiteral("lng_string"), coordinateText(body, "lng")},
        {QStringLiteral("saved_address_name"), name},
        {QStringLiteral("saved_address_line_1"), line1},
        {QStringLiteral("saved_address_line_2"), line2},
        {QStringLiteral("saved_locality"), locality},
        {QStringLiteral("saved_city"), city},
        {QStringLiteral("saved_state"), text(body, "state")},
        // The sheet keeps the pincode as text.
        {QStringLiteral("saved_pincode"), pincodeValue(pincode).isValid() ? QVariant(QString::number(pincode)) : QVariant()},
    };
}

QString savedAddressSubtitle(const Json &record)
{
    const QString city = text(record, "city");
    const QString area = text(record, "area");
    const QString locality = text(record, "locality");
    QStringList parts{text(record, "address_line_1"), text(record, "address_line_2")};
    // With city "Delhi", area "Delhi" and locality "Saket" the area is passed over and the
    // locality used, ending in "Saket, Delhi"; the city is not named twice. A usable area leaves
    // the locality out.
    if (!area.isEmpty() && area != city)
        parts << area;
    else if (!locality.isEmpty() && locality != city)
        parts << locality;
    parts << city;
    const QString subtitle = joinNonEmpty(parts);
    return subtitle.isEmpty() ? QStringLiteral("Selected address") : subtitle;
}

QList<Write> fromSavedAddress(const Json &record)
{
    if (!record.is_object())
        throw GeneralException(QStringLiteral("the address is not a record"));
    // The fallback covers an absent or null name; an empty text stays empty.
    const QString name = text(record, "address_name", QStringLiteral("Address"));
    return {
        {QStringLiteral("address_title"), name.toUpper()},
        {QStringLiteral("address_subtitle"), savedAddressSubtitle(record)},
        {QStringLiteral("display_area"), text(record, "area")},
        {QStringLiteral("display_city"), text(record, "city")},
        {QStringLiteral("display_locality"), text(record, "locality")},
        {QStringLiteral("latitude"), coordinate(record, "lat")},
        {QStringLiteral("longitude"), coordinate(record, "lng")},
        {QStringLiteral("lat_string"), coordinateText(record, "lat")},
        {QStringLiteral("lng_string"), coordinateText(record, "lng")},
        {QStringLiteral("saved_address_id"), text(record, "id")},
        {QStringLiteral("saved_address_name"), name},
        {QStringLiteral("saved_address_line_1"), text(record, "address_line_1")},
        {QStringLiteral("saved_address_line_2"), text(record, "address_line_2")},
        {QStringLiteral("saved_locality"), text(record, "locality")},
        {QStringLiteral("saved_city"), text(record, "city")},
        {QStringLiteral("saved_state"), text(record, "state")},
        {QStringLiteral("saved_district"), text(record, "district")},
        {QStringLiteral("saved_area"), text(record, "area")},
        {QStringLiteral("saved_pincode"), pincodeValue(wholeNumber(record, "pincode"))},
        {QStringLiteral("saved_phone_number"), wholeNumber(record, "phone_number")},
        {QStringLiteral("saved_attendee_name"), text(record, "attendee_name")},
    };
}

void writeAll(const QList<Write> &writes)
{
    for (const Write &write : writes) {
        // The type held by the QVariant picks the setter, so the builders must supply a real
        // double for a decimal: an int 0 for the latitude would be stored as a whole number.
        switch (write.value.typeId()) {
        case QMetaType::UnknownType: Preferences::remove(write.key); break;
        case QMetaType::Double: Preferences::setDouble(write.key, write.value.toDouble()); break;
        case QMetaType::LongLong:
        case QMetaType::Int: Preferences::setInt(write.key, write.value.toLongLong()); break;
        default: Preferences::setString(write.key, write.value.toString()); break;
        }
    }
}

} // namespace ChosenAddress
