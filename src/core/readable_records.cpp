#include "core/readable_records.h"
#include "core/api_exception.h"

ReadableRecords readableRecords(const Json &list, const RecordCheck &readable)
{
    if (!list.is_array())
        throw MalformedAnswer("FormatException: the answer's list is not a list");
    ReadableRecords read;
    for (const Json &entry : list) {
        if (entry.is_object() && (!readable || readable(entry)))
            read.records.push_back(entry);
        else
            ++read.skipped;
    }
    if (read.records.empty() && read.skipped > 0)
        throw MalformedAnswer("FormatException: no entry of the answer's list could be read");
    return read;
}

QString skippedText(int skipped)
{
    if (skipped <= 0)
        return {};
    return QStringLiteral("Some entries could not be read (%1 skipped).").arg(skipped);
}

bool holdsTextOrNumber(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && (it->is_string() || it->is_number());
}
