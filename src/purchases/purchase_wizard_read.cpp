/*
 * Reads text out of JSON records, treating a non-object, a missing key and a null alike as absent,
 * and checks typed numbers.
 */
#include "purchases/purchase_wizard_read.h"
#include <cmath>

namespace PurchaseRead {

std::optional<QString> presentText(const Json &record, const char *key)
{
    if (!record.is_object())
        return std::nullopt;
    const auto it = record.find(key);
    if (it == record.end() || it->is_null())
        return std::nullopt;
    return jsonText(*it);
}

QString firstText(const Json &record, std::initializer_list<const char *> keys, const QString &fallback)
{
    for (const char *key : keys)
        if (std::optional<QString> text = presentText(record, key))
            return *text;
    return fallback;
}

bool parsesAsNumber(const QString &text, double *value)
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (ok && value)
        *value = parsed;
    return ok && std::isfinite(parsed);
}

} // namespace PurchaseRead
