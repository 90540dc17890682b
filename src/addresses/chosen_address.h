#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <QVariant>

// The chosen-address preferences: written after a user address was saved, and when a saved
// address is chosen. Every value is converted first and only then are all of them written, so
// a value that cannot be converted leaves the preferences as they were.
namespace ChosenAddress {

// One preference: a text, a whole number or a decimal; no value removes the key (a missing
// pincode leaves no pincode of an earlier address behind).
struct Write
{
    QString key;
    QVariant value;
};

// From the body the address sheet sent.
QList<Write> fromUserAddressBody(const Json &body);
// From a saved-address record; raises a failure for a value of an unexpected type.
QList<Write> fromSavedAddress(const Json &record);

// "address_subtitle" of a saved address: its lines, then the area (or else the locality) when it
// differs from the city, then the city; "Selected address" when nothing is left.
QString savedAddressSubtitle(const Json &record);

void writeAll(const QList<Write> &writes);

} // namespace ChosenAddress
