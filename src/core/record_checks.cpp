/*
 * Decides whether an entry has a usable id or name, and splits a list by a caller's check into
 * kept records and a count of the rest. Nothing here raises on a list of the wrong kind.
 */
#include "core/record_checks.h"

namespace RecordChecks {

bool hasId(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    if (it == record.end())
        return false;
    if (it->is_number_integer())
        return true;
    return it->is_string() && !it->get_ref<const std::string &>().empty();
}

bool hasName(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && it->is_string() && !fromStd(it->get_ref<const std::string &>()).trimmed().isEmpty();
}

Kept keep(const Json &list, const std::function<bool(const Json &)> &isRecord)
{
    Kept kept;
    if (!list.is_array())
        return kept;
    // The check sees entries of every kind, so it must itself turn away those that are not maps,
    // as hasId and hasName do.
    for (const Json &entry : list) {
        if (isRecord(entry))
            kept.records.push_back(entry);
        else
            ++kept.skipped;
    }
    return kept;
}

QString skippedText(int skipped)
{
    if (skipped <= 0)
        return {};
    return skipped == 1 ? QStringLiteral("1 entry could not be read.")
                        : QStringLiteral("%1 entries could not be read.").arg(skipped);
}

} // namespace RecordChecks
