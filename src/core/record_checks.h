#pragma once
#include "core/json.h"
#include <QString>
#include <functional>

// A list's records as far as they are records. An entry whose required fields are missing or of
// another type is not shown under invented words ("Unknown", 0): it is left out and counted, and the
// screen says how many could not be read.
namespace RecordChecks {

// A non-empty text or a whole number.
bool hasId(const Json &record, const char *key = "id");
// A text that is not blank.
bool hasName(const Json &record, const char *key = "name");

struct Kept
{
    Json records = Json::array();
    int skipped = 0;
};
// The entries of `list` (anything but a list keeps nothing) that `isRecord` accepts, in order.
Kept keep(const Json &list, const std::function<bool(const Json &)> &isRecord);

// "1 entry could not be read." / "3 entries could not be read."; empty for none.
QString skippedText(int skipped);

} // namespace RecordChecks
