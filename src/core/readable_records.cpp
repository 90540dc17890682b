/*
 * Sorts the entries of a list answer into those a screen can use and a count of the rest, and
 * checks single fields and whole views. readableRecords raises MalformedAnswer when nothing could
 * be read, while keptRecords reports the same case through its count. requireMembers builds on
 * readableRecords to test the lists inside a view.
 */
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
    // An empty list passes with nothing skipped; a list of three entries that are all unreadable
    // raises.
    if (read.records.empty() && read.skipped > 0)
        throw MalformedAnswer("FormatException: no entry of the answer's list could be read");
    return read;
}

ReadableRecords keptRecords(const Json &list, const RecordCheck &readable)
{
    ReadableRecords kept;
    if (!list.is_array())
        return kept;
    // The check is called without a test for being set or for the entry being a map, so it must be
    // given and must cope with entries of any kind.
    for (const Json &entry : list) {
        if (readable(entry))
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
    return QStringLiteral("Some entries could not be read (%1 skipped).").arg(skipped);
}

bool holdsTextOrNumber(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && (it->is_string() || it->is_number());
}

bool hasRecordId(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    if (it == record.end())
        return false;
    // 5 is an id, 5.0 is not: a decimal number is no integer to the JSON library.
    if (it->is_number_integer())
        return true;
    return it->is_string() && !it->get_ref<const std::string &>().empty();
}

bool hasRecordName(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && it->is_string() && !fromStd(it->get_ref<const std::string &>()).trimmed().isEmpty();
}

void requireMembers(const Json &view, std::initializer_list<const char *> values,
                    std::initializer_list<const char *> maps, std::initializer_list<const char *> lists,
                    const std::string &what)
{
    if (!view.is_object())
        throw MalformedAnswer("FormatException: the " + what + " is not a JSON object");
    // A member that is null holds nothing: a view of nulls alone is one that holds none.
    bool holdsAny = false;
    // A missing member reads as null through the default, so both count as holding nothing.
    for (const auto *known : {&values, &maps, &lists})
        for (const char *key : *known)
            holdsAny = holdsAny || !view.value(key, Json()).is_null();
    if (!holdsAny)
        throw MalformedAnswer("FormatException: the " + what + " holds none of its members");
    for (const char *key : maps)
        if (const Json value = view.value(key, Json()); !value.is_null() && !value.is_object())
            throw MalformedAnswer("FormatException: the " + what + "'s " + key + " is not a JSON object");
    // Called for its exceptions alone. An empty list passes; one with entries but no map among
    // them raises.
    for (const char *key : lists)
        if (const Json value = view.value(key, Json()); !value.is_null())
            (void)readableRecords(value);
}
