#pragma once
#include "core/json.h"
#include <QString>

// How the customer and supplier screens read a party record and write its amounts. Records stay
// JSON maps as the back-end sent them; amounts may come as numbers or as decimal text.
namespace PartyFields {

// Whether the key is there with a value (null counts as absent).
bool has(const Json &record, const char *key);
// The value's text: a text as it is, a number as jsonText writes it; empty when absent.
QString text(const Json &record, const char *key);
// The text, or `absent` when the key is missing or its text is empty.
QString textOr(const Json &record, const char *key, const QString &absent);
// The value read as a decimal number from its text; 0 when absent or not a number.
double amount(const Json &value);
double amount(const Json &record, const char *key);

// "₹1,23,456.50", "-₹1,500.00".
QString rupees(double value);
// The absolute amount with its side: "₹1,500.00 Cr" above 0, "₹1,500.00 Dr" below, "₹0.00".
QString withSide(double value);

// A supplier's GSTIN tag: the first non-empty of "gstin" and "supplier_gst_in", else "N/A".
QString gstinTag(const Json &record);
// The avatar's letter: the name's first character in capitals; "S" for an empty name.
QString avatarLetter(const QString &name);

} // namespace PartyFields
