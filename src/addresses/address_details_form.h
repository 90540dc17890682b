#pragma once
#include "core/json.h"
#include <QString>
#include <optional>

// The address sheet's rules without its widgets: reading the picked address line, checking
// the form, and the two results (the store-mode map, the user-mode request body).
namespace AddressDetailsForm {

// What the address line and the picker's parts give: every field present, empty when
// nothing was found; "country" is "India" or empty; "pincode" six digits or empty.
struct ParsedAddress
{
    QString pincode;
    QString state;
    QString country;
    QString city;
    QString area;
    QString locality;
    QString district;
};

// Splits the address line on ", " and reads the pincode (a six-digit word), known state and
// city names and "India" from its parts; the picker's non-empty parts then take precedence;
// area and locality fall back to the first and second part, district to the city. The picker's
// coordinates line ("Lat: …, Lng: …") gives no parts.
ParsedAddress parseAddressComponents(const QString &fullAddress, const Json &addressComponents);

// What the user typed. The six lower fields are shown in store mode, and in user mode when
// the address is entered by hand (no lookup found one).
struct Fields
{
    QString house;
    QString street;
    QString locality;
    QString city;
    QString district;
    QString state;
    QString pincode;
    QString country;
};

struct Errors
{
    std::optional<QString> house, street, locality, city, district, state, pincode, country;
    bool any() const { return house || street || locality || city || district || state || pincode || country; }
};

enum class Mode {
    Store,        // house, street and all six fields required
    User,         // house and street; the rest comes from the picked address
    UserByHand,   // house, street and the six fields; the pincode may be left empty
};

// Every field is checked, so every message shows at once. A field of blanks counts as empty.
Errors validate(const Fields &fields, Mode mode);

// The map the sheet closes with in store mode (keys in this order).
Json storeModeResult(const Fields &fields, double latitude, double longitude);

// Who is saving: the preferences sign-in wrote.
struct Signer
{
    QString phoneNumber;
    QString firstName;
    QString lastName;
};

// The body of POST "/add-user-address/". Without a six-digit pincode, "pincode" is null.
Json userAddressBody(const Fields &fields, const ParsedAddress &parsed, double latitude, double longitude,
                     const Signer &signer);
// The parts a hand-entered address gives the body in place of a parsed line.
ParsedAddress typedAddress(const Fields &fields);

} // namespace AddressDetailsForm
