/*
 * Turns the rows of a loaded page into rate records and takes the page's counts from the values
 * beside them. GstResponse::fromPage converts each row through GstRate::fromJson, which reads the
 * percentages through _parseRate, so a rate stays text and a missing one becomes "0.00".
 */
#include "gst/gst_rate_records.h"
#include <limits>

namespace Gst {
namespace {

int wholeNumber(const Json &map, const char *key, int fallback)
{
    // Read as 64 bits so that a value too big for int gives the fallback instead of a wrong
    // number: a limit of 3000000000 becomes 50.
    const qint64 value = jsonInt(map, key, fallback);
    return value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max() ? fallback : int(value);
}

} // namespace

QString GstRate::_parseRate(const Json &row, std::initializer_list<const char *> keys)
{
    if (row.is_object()) {
        // The first key that is present and not null wins: with cgst_percent null and cgst_rate 9,
        // the 9 is taken.
        for (const char *key : keys) {
            const auto it = row.find(key);
            if (it != row.end() && !it->is_null())
                return jsonText(*it);
        }
    }
    return QStringLiteral("0.00");
}

GstRate GstRate::fromJson(const Json &row)
{
    GstRate rate;
    rate.hsnCode = jsonString(row, "hsn_code");
    rate.hsnDescription = jsonString(row, "hsn_description");
    rate.cgstPercent = _parseRate(row, {"cgst_percent", "cgst_rate", "cgst"});
    rate.sgstPercent = _parseRate(row, {"sgst_percent", "sgst_rate", "sgst"});
    rate.igstPercent = _parseRate(row, {"igst_percent", "igst_rate", "igst"});
    rate.cessPercent = _parseRate(row, {"cess_percent", "cess_rate", "cess"});
    rate.effectiveFrom = jsonString(row, "effective_from");
    rate.effectiveTo = jsonString(row, "effective_to");
    // Only a real boolean true is active: "true" as text or 1 is not trusted.
    const auto active = row.is_object() ? row.find("is_active") : row.end();
    rate.isActive = row.is_object() && active != row.end() && active->is_boolean() && active->get<bool>();
    return rate;
}

GstResponse GstResponse::fromPage(const Page &read)
{
    GstResponse page;
    Json counts = Json::object();
    for (const char *key : {"count", "limit", "offset"})
        if (const Json *value = read.beside.find(std::string("/") + key))
            counts[key] = *value;
    page.count = wholeNumber(counts, "count", 0);
    page.limit = wholeNumber(counts, "limit", 50);
    page.offset = wholeNumber(counts, "offset", 0);
    for (const Json &row : read.records) {
        page.rows << GstRate::fromJson(row);
        // The unconverted row is kept at the same index as its GstRate.
        page.rawRows.push_back(row);
    }
    page.skipped = read.skipped;
    return page;
}

} // namespace Gst
