/*
 * Reads and checks the address a user picks or types, and shapes it into the store-mode map or the
 * user-mode request body. A picked line goes through parseAddressComponents and a hand-entered one
 * through typedAddress; either ParsedAddress can feed userAddressBody, while storeModeResult works
 * from the typed fields alone. Those builders trim and normalise but report no mistakes, so
 * validate has to pass before their results are used. Nothing is kept from one call to the next.
 */
#include "addresses/address_details_form.h"
#include "addresses/address_lookup.h"
#include "core/log.h"
#include <QRegularExpression>
#include <QStringList>

namespace AddressDetailsForm {

namespace {
bool containsAny(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *word : words)
        if (text.contains(QLatin1String(word)))
            return true;
    return false;
}

// The text form of a part the picker found, when present and not empty.
std::optional<QString> pickerPart(const Json &components, const char *key)
{
    if (!components.is_object())
        return std::nullopt;
    const auto it = components.find(key);
    if (it == components.end() || it->is_null())
        return std::nullopt;
    // An empty text counts as not found, so it cannot overwrite what the address line gave.
    const QString text = jsonText(*it);
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool blank(const QString &text) { return text.trimmed().isEmpty(); }
} // namespace

// The order of the steps is the precedence: the line's parts first, then the picker's parts over
// them, then fallbacks for what is still unset. "12 MG Road, Indiranagar, Bangalore, Karnataka,
// 560038, India" without picker parts gives area "12 MG Road", locality "Indiranagar", city and
// district "Bangalore", state "Karnataka".
ParsedAddress parseAddressComponents(const QString &fullAddress, const Json &addressComponents)
{
    // The picker's coordinates line names no part of an address: it reads as no address at all.
    const QStringList parts = AddressLookup::isCoordinatesLine(fullAddress) ? QStringList{QString()}
                                                                            : fullAddress.split(QStringLiteral(", "));
    // The word bounds keep six digits inside a longer number from matching.
    static const QRegularExpression sixDigitWord(QStringLiteral("\\b\\d{6}\\b"));
    std::optional<QString> pincode, state, country, city, area, locality, district;
    // A later part overwrites an earlier match, so the last one wins. State and city keep the
    // whole part, not just the matched name; "New Delhi" sets both.
    for (const QString &part : parts) {
        if (const QRegularExpressionMatch m = sixDigitWord.match(part); m.hasMatch())
            pincode = m.captured(0);
        const QString key = part.toLower().trimmed();
        if (containsAny(key, {"assam", "delhi", "maharashtra", "gujarat", "karnataka", "tamil nadu"}))
            state = part.trimmed();
        if (key.contains(QLatin1String("india")))
            country = QStringLiteral("India");
        if (containsAny(key, {"delhi", "mumbai", "bangalore", "guwahati", "chennai", "kolkata"}))
            city = part.trimmed();
    }
    if (auto v = pickerPart(addressComponents, "adminLevel1"))
        state = v;
    if (auto v = pickerPart(addressComponents, "adminLevel2"))
        city = v;
    if (auto v = pickerPart(addressComponents, "adminLevel3"))
        district = v;
    if (auto v = pickerPart(addressComponents, "locality"))
        locality = v;
    if (auto v = pickerPart(addressComponents, "pincode"))
        pincode = v;
    if (auto v = pickerPart(addressComponents, "neighborhood"))
        area = v;
    // The list holds at least one part, since splitting an empty line still yields one empty
    // string, so first() has something to return.
    if (!area)
        area = parts.first().trimmed();
    // A line of one part gives the same text for area and locality.
    if (!locality)
        locality = (parts.size() >= 2 ? parts.at(1) : parts.first()).trimmed();
    // Has to follow the adminLevel2 step, or the district would copy the line's city instead of
    // the picker's.
    if (!district)
        district = city.value_or(QString());

    ParsedAddress parsed;
    // No "000000" stands in for a missing pincode: it is six digits or nothing.
    parsed.pincode = normalisedPincode(pincode.value_or(QString()));
    parsed.state = state.value_or(QString());
    parsed.country = country.value_or(QString());
    parsed.city = city.value_or(QString());
    // The fallbacks above have filled area, locality and district by now, which is why these three
    // are read without a default.
    parsed.area = *area;
    parsed.locality = *locality;
    parsed.district = *district;
    qCInfo(lcConsole).noquote() << "📍 Parsed address: area" << parsed.area << "| locality" << parsed.locality << "| city"
                                << parsed.city << "| district" << parsed.district << "| state" << parsed.state
                                << "| pincode" << (parsed.pincode.isEmpty() ? QStringLiteral("none") : parsed.pincode);
    return parsed;
}

Errors validate(const Fields &fields, Mode mode)
{
    Errors errors;
    if (blank(fields.house))
        errors.house = QStringLiteral("House/Flat/Floor number is required");
    if (blank(fields.street))
        errors.street = QStringLiteral("Apartment/Road/Area is recommended for better tracking");
    // The six lower fields are not shown in this mode, so an error on one of them would block the
    // save with nothing to correct.
    if (mode == Mode::User)
        return errors;
    if (blank(fields.locality))
        errors.locality = QStringLiteral("Locality is required");
    if (blank(fields.city))
        errors.city = QStringLiteral("City is required");
    if (blank(fields.state))
        errors.state = QStringLiteral("State is required");
    if (blank(fields.district))
        errors.district = QStringLiteral("District is required");
    // Only store mode insists on a pincode, but one that was typed must be valid in both remaining
    // modes: "560 038" passes, "5600" does not.
    if (blank(fields.pincode)) {
        if (mode == Mode::Store)
            errors.pincode = QStringLiteral("Pincode is required");
    } else if (normalisedPincode(fields.pincode).isEmpty()) {
        errors.pincode = QStringLiteral("Pincode must be 6 digits");
    }
    if (blank(fields.country))
        errors.country = QStringLiteral("Country is required");
    return errors;
}

// The pincode leaves as text here, with inner blanks removed, whereas userAddressBody sends a
// number.
Json storeModeResult(const Fields &fields, double latitude, double longitude)
{
    return Json{{"addressLine1", toStd(fields.house.trimmed())},
                {"addressLine2", toStd(fields.street.trimmed())},
                {"locality", toStd(fields.locality.trimmed())},
                {"city", toStd(fields.city.trimmed())},
                {"state", toStd(fields.state.trimmed())},
                {"district", toStd(fields.district.trimmed())},
                {"pincode", toStd(normalisedPincode(fields.pincode))},
                {"country", toStd(fields.country.trimmed())},
                {"lat", latitude},
                {"lng", longitude}};
}

// The area stays empty because no typed field matches it. House and street are left out since
// userAddressBody takes them from the fields directly.
ParsedAddress typedAddress(const Fields &fields)
{
    ParsedAddress typed;
    typed.pincode = normalisedPincode(fields.pincode);
    typed.state = fields.state.trimmed();
    typed.country = fields.country.trimmed();
    typed.city = fields.city.trimmed();
    typed.locality = fields.locality.trimmed();
    typed.district = fields.district.trimmed();
    return typed;
}

Json userAddressBody(const Fields &fields, const ParsedAddress &parsed, double latitude, double longitude,
                     const Signer &signer)
{
    bool phoneOk = false;
    // The whole text must be a number: "9876543210" converts, while an empty text or one with
    // inner spaces fails and is sent as 0.
    const qint64 phone = signer.phoneNumber.trimmed().toLongLong(&phoneOk);
    // Trimming after the join removes the stray space when one of the names is missing.
    QString attendee = (signer.firstName + QLatin1Char(' ') + signer.lastName).trimmed();
    if (attendee.isEmpty())
        attendee = QStringLiteral("User");
    Json body = Json::object();
    body["address_name"] = "Store Address";
    body["phone_number"] = phoneOk ? phone : 0;
    body["attendee_name"] = toStd(attendee);
    body["address_line_1"] = toStd(fields.house.trimmed());
    body["address_line_2"] = toStd(fields.street.trimmed());
    body["locality"] = toStd(parsed.locality);
    body["state"] = toStd(parsed.state);
    // A picked line sets the country only when it mentions India, so an empty one is common and
    // gets this default.
    body["country"] = toStd(parsed.country.isEmpty() ? QStringLiteral("India") : parsed.country);
    body["district"] = toStd(parsed.district);
    body["city"] = toStd(parsed.city);
    body["area"] = toStd(parsed.area);
    const QString pincode = normalisedPincode(parsed.pincode);
    body["pincode"] = pincode.isEmpty() ? Json() : Json(pincode.toLongLong());
    body["lat"] = latitude;
    body["lng"] = longitude;
    body["is_billing"] = true;
    body["is_shipping"] = true;
    return body;
}

} // namespace AddressDetailsForm
