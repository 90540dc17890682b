/*
 * Reads loosely typed record values as text or numbers and writes amounts for display. The readers
 * go through has(), so a missing key, a null and a record that is no object all end in the same
 * fallback instead of an error.
 */
#include "parties/party_fields.h"
#include "core/format.h"
#include <cmath>

namespace PartyFields {

bool has(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && !it->is_null();
}

QString text(const Json &record, const char *key)
{
    if (!has(record, key))
        return {};
    // at() needs the key to exist, which has() has just made sure of.
    const Json &value = record.at(key);
    return value.is_string() ? fromStd(value.get<std::string>()) : jsonText(value);
}

QString textOr(const Json &record, const char *key, const QString &absent)
{
    const QString value = text(record, key);
    return value.isEmpty() ? absent : value;
}

double amount(const Json &value)
{
    if (value.is_null())
        return 0;
    const QString written = value.is_string() ? fromStd(value.get<std::string>()) : jsonText(value);
    bool ok = false;
    const double number = written.trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

double amount(const Json &record, const char *key) { return has(record, key) ? amount(record.at(key)) : 0; }

QString rupees(double value) { return Format::rupeesGrouped(value); }

QString withSide(double value)
{
    // The suffix stands in for the sign, so -1500 reads "₹1,500.00 Dr" with no minus.
    const QString digits = Format::rupeesGrouped(std::abs(value));
    if (value > 0)
        return digits + QStringLiteral(" Cr");
    if (value < 0)
        return digits + QStringLiteral(" Dr");
    return digits;
}

QString gstinTag(const Json &record)
{
    for (const char *key : {"gstin", "supplier_gst_in"}) {
        const QString value = text(record, key);
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("N/A");
}

QString avatarLetter(const QString &name)
{
    return name.isEmpty() ? QStringLiteral("S") : name.left(1).toUpper();
}

} // namespace PartyFields
