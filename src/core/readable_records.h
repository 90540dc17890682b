#pragma once
#include "core/json.h"
#include <QString>
#include <functional>
#include <initializer_list>
#include <string>

// The entries of a list answer that a screen can read. An entry that is not a map, or lacks what the
// screen needs of it (`readable` says), is skipped and counted: the screen shows the rest and says how
// many it could not read, never a made-up "Unknown" or 0 in its place.
struct ReadableRecords
{
    Json records = Json::array();
    int skipped = 0;
};

using RecordCheck = std::function<bool(const Json &record)>;

// `list` must be a JSON list, and some entry of a list that has any must be readable; otherwise
// MalformedAnswer: a list of which not one entry could be read is no list at all. Without `readable`
// every map is.
ReadableRecords readableRecords(const Json &list, const RecordCheck &readable = {});
// The same for a list that may come out empty: anything but a list keeps nothing, and a list of which
// no entry could be read keeps none of them, counted; it never raises.
ReadableRecords keptRecords(const Json &list, const RecordCheck &readable);
// "Some entries could not be read (3 skipped)."; empty when none was skipped.
QString skippedText(int skipped);

// A view of an answer (a report, a section) must hold one of the members its answer may hold: one that
// holds none (or only nulls) could not be read, and is never shown as zeros; a member there of the wrong kind (a
// section that is no map, a list that is no list) neither. A view that holds only some (an empty
// period) is read. `values` lists the other members; `what` names the view in the failure.
void requireMembers(const Json &view, std::initializer_list<const char *> values,
                    std::initializer_list<const char *> maps = {}, std::initializer_list<const char *> lists = {},
                    const std::string &what = "answer");

// Checks of one field, for RecordCheck.
// Whether `key` holds a text or a number (the kinds an id or a name comes as).
bool holdsTextOrNumber(const Json &record, const char *key);
// A non-empty text or a whole number.
bool hasRecordId(const Json &record, const char *key = "id");
// A text that is not blank.
bool hasRecordName(const Json &record, const char *key = "name");
