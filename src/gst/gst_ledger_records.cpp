/*
 * Reads the JSON of the GST views into plain records and formats their dates and taxes for
 * display. Amounts are kept as text, and amountValue turns such a text into a number. The helpers
 * text, mapAt and listAt put a default in place of a missing or wrong member, so these parsers do
 * not report a broken answer; a caller that must tell it from an empty one has to check the
 * members first.
 */
#include "gst/gst_ledger_records.h"
#include "core/format.h"
#include <cmath>

namespace Gst {
namespace {

// A text key: a text as it is, a number in its text form; null, absent or any other kind the default.
QString text(const Json &record, const char *key, const QString &fallback = {})
{
    if (!record.is_object())
        return fallback;
    const auto it = record.find(key);
    if (it == record.end() || !(it->is_string() || it->is_number()))
        return fallback;
    return jsonText(*it);
}

// The result refers into record or to one shared empty map, so it must not outlive record. A
// missing section reads as a map without keys, and its fields then take their defaults.
const Json &mapAt(const Json &record, const char *key)
{
    static const Json empty = Json::object();
    if (!record.is_object())
        return empty;
    const auto it = record.find(key);
    return it != record.end() && it->is_object() ? *it : empty;
}

// The maps of a list member; the entries that are no map are counted in `skipped`.
template<typename T>
QList<T> listAt(const Json &record, const char *key, int &skipped)
{
    // skipped is added to and not reset, so the caller brings the starting count. Three entries of
    // which one is null give two items and add 1.
    QList<T> items;
    if (!record.is_object())
        return items;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_array())
        return items;
    for (const Json &entry : *it) {
        if (entry.is_object())
            items.append(T::fromJson(entry));
        else
            ++skipped;
    }
    return items;
}

const QString kZero = QStringLiteral("0.00");

} // namespace

double amountValue(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

GstTotals GstTotals::fromJson(const Json &json)
{
    GstTotals totals;
    totals.totalTaxable = text(json, "total_taxable", kZero);
    totals.totalCgst = text(json, "total_cgst", kZero);
    totals.totalSgst = text(json, "total_sgst", kZero);
    totals.totalIgst = text(json, "total_igst", kZero);
    totals.totalGst = text(json, "total_gst", kZero);
    return totals;
}

LedgerEntry LedgerEntry::fromJson(const Json &json)
{
    LedgerEntry entry;
    entry.date = text(json, "date");
    entry.voucherNumber = text(json, "voucher_number");
    entry.voucherType = text(json, "voucher_type");
    entry.partyName = text(json, "party_name");
    entry.itemName = text(json, "item_name");
    entry.hsnCode = text(json, "hsn_code");
    entry.taxableValue = text(json, "taxable_value", kZero);
    entry.cgstAmount = text(json, "cgst_amount", kZero);
    entry.sgstAmount = text(json, "sgst_amount", kZero);
    entry.igstAmount = text(json, "igst_amount", kZero);
    return entry;
}

// The lines stay raw JSON here and become LedgerEntry when the line model reads them. Lines that
// are no map are counted, so the ledger can be shorter than the list received.
GstLedgerData GstLedgerData::fromJson(const Json &json)
{
    GstLedgerData data;
    data.count = jsonInt(json, "count", 0);
    data.page = jsonInt(json, "page", 1);
    data.totalPages = jsonInt(json, "total_pages", 1);
    data.totals = GstTotals::fromJson(mapAt(json, "totals"));
    if (json.is_object())
        if (const auto it = json.find("ledger"); it != json.end() && it->is_array())
            for (const Json &line : *it) {
                if (line.is_object())
                    data.ledger.push_back(line);
                else
                    ++data.skipped;
            }
    return data;
}

TaxData TaxData::fromJson(const Json &json)
{
    TaxData tax;
    tax.taxableValue = text(json, "taxable_value", kZero);
    tax.cgst = text(json, "cgst", kZero);
    tax.sgst = text(json, "sgst", kZero);
    tax.igst = text(json, "igst", kZero);
    tax.cess = text(json, "cess", kZero);
    tax.total = text(json, "total", kZero);
    return tax;
}

NetLiabilityData NetLiabilityData::fromJson(const Json &json)
{
    NetLiabilityData net;
    net.cgst = text(json, "cgst", kZero);
    net.sgst = text(json, "sgst", kZero);
    net.igst = text(json, "igst", kZero);
    net.total = text(json, "total", kZero);
    return net;
}

HsnSummaryItem HsnSummaryItem::fromJson(const Json &json)
{
    HsnSummaryItem item;
    item.hsnCode = text(json, "hsn_code");
    item.taxableValue = text(json, "taxable_value", kZero);
    item.totalGst = text(json, "total_gst", kZero);
    return item;
}

GstSummaryData GstSummaryData::fromJson(const Json &json)
{
    GstSummaryData data;
    data.inputGst = TaxData::fromJson(mapAt(json, "input_gst"));
    data.outputGst = TaxData::fromJson(mapAt(json, "output_gst"));
    data.netLiability = NetLiabilityData::fromJson(mapAt(json, "net_liability"));
    data.hsnSummary = listAt<HsnSummaryItem>(json, "hsn_summary", data.skipped);
    return data;
}

PartyItem PartyItem::fromJson(const Json &json)
{
    PartyItem party;
    party.partyName = text(json, "party_name");
    // "N/A" stands in when the member is absent, null or of the wrong kind; an empty text stays
    // empty.
    party.gstin = text(json, "gstin", QStringLiteral("N/A"));
    party.transactionCount = jsonInt(json, "transaction_count", 0);
    party.taxableValue = text(json, "taxable_value", kZero);
    party.totalGst = text(json, "total_gst", kZero);
    return party;
}

PartyWiseReportData PartyWiseReportData::fromJson(const Json &json)
{
    PartyWiseReportData data;
    data.partyCount = jsonInt(json, "party_count", 0);
    data.totalTaxable = text(mapAt(json, "totals"), "total_taxable", kZero);
    data.parties = listAt<PartyItem>(json, "parties", data.skipped);
    return data;
}

// Only an exact zero gives the dash; other amounts are shown without decimals, 90 as "₹90".
QString taxText(double amount)
{
    if (amount == 0)
        return QStringLiteral("-");
    return Format::kRupeeSign + Format::fixed(amount, 0);
}

// "2025-04-07" gives "07 Apr". A text that cannot be read as a date is shown as it came, an empty
// one as a dash.
QString lineDayMonth(const QString &date)
{
    if (date.isEmpty())
        return QStringLiteral("\u2014");
    const QDate parsed = Format::parseIsoDate(date);
    return parsed.isValid() ? Format::englishDate(parsed, QStringLiteral("dd MMM")) : date;
}

// Empty for a date that cannot be read, so in the table the text from lineDayMonth then stands
// without a year below it.
QString lineYear(const QString &date)
{
    const QDate parsed = Format::parseIsoDate(date);
    return parsed.isValid() ? Format::englishDate(parsed, QStringLiteral("yyyy")) : QString();
}

} // namespace Gst
