#pragma once
#include "core/json.h"
#include <QString>

// How the stock screens read and write the values of a batch record and of the stock summary.
// A value that is "none" is an absent key or null.
namespace StockFormat {

// The key's value; null when absent or when the record is no map.
const Json &valueOf(const Json &record, const char *key);

// A sale-channel flag is on for the boolean true, the text "true" or the number 1.
bool flagOn(const Json &value);
// The value's text form read as a decimal number; 0 when it is none or no number.
double number(const Json &value);
// A whole number as it is; any other value's text form read as an integer; 0 when none or no integer.
qint64 wholeNumber(const Json &value);

// "₹1,23,456.50" (Indian grouping, two decimals); none: "₹0.00".
QString currency(const Json &value);
// "12.00", no grouping; none: "0.00".
QString plainNumber(const Json &value);
// One decimal, as the card's figures read: 12 -> "12.0".
QString oneDecimal(const Json &value);
// Only a whole number is a moment (seconds since 1970): the local date "dd MMM yyyy"; else "N/A".
QString date(const Json &value);
// Every piece between single spaces with its first letter upper-cased and the rest lower-cased;
// runs of spaces stay.
QString capitalizeFirstLetter(const QString &text);
// "Fresh Produce / Fruits": the product's parent and child categories that have a value; "N/A" when none has.
QString categoryPath(const Json &productData);
// The batch's "state_code_of_purchase" capitalised; "N/A" when that is empty.
QString stateCode(const Json &batch);

// ---- the stock summary ----
// Amounts: every "+" removed and the rest read as a number: "12,34,567.50", a negative "−1,500.00";
// text that is no number as it came.
QString fmt(const QString &text);
// A signed amount: only a leading "+" or "-" is taken off and put back ("+250.50", "−1,500.00"),
// so "1.5e-3" stays a tiny number; text that is no number as it came.
QString fmtRaw(const QString &text);
// The appreciation reads as a loss (red) only when its text begins with "-".
bool isConsumption(const QString &text);

} // namespace StockFormat
