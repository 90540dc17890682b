/*
 * Holds the fixed lists behind the GST report form and turns the back-end's JSON answer into what
 * the screen does next. readAnswer judges the status first, then chooses between the summary, a
 * file address and a message. For the summary, reportView picks title, period and totals out of
 * the same answer. Both look keys up through member(), so an answer of unexpected shape finds
 * nothing there instead of throwing.
 */
#include "gst/gst_reports.h"
#include "core/web_url.h"

namespace GstReports {

// Built on first use and shared by reference. The screen's icon table must know each icon name, or
// the card gets the document icon.
const QList<ReportType> &catalogue()
{
    static const QList<ReportType> types{
        {QStringLiteral("GSTR1"), QStringLiteral("GSTR-1"), QStringLiteral("Outward Supplies"), QStringLiteral("outbox"),
         QStringLiteral("2196F3")},
        {QStringLiteral("GSTR2A"), QStringLiteral("GSTR-2A"), QStringLiteral("Inward Supplies"),
         QStringLiteral("move_to_inbox"), QStringLiteral("4CAF50")},
        {QStringLiteral("GSTR2B"), QStringLiteral("GSTR-2B"), QStringLiteral("Auto drafted ITC"),
         QStringLiteral("description"), QStringLiteral("009688")},
        {QStringLiteral("GSTR3B"), QStringLiteral("GSTR-3B"), QStringLiteral("Monthly Return"), QStringLiteral("summarize"),
         QStringLiteral("FF9800")},
        {QStringLiteral("GSTR9"), QStringLiteral("GSTR-9"), QStringLiteral("Annual Return"), QStringLiteral("event_repeat"),
         QStringLiteral("9C27B0")},
        {QStringLiteral("ITC"), QStringLiteral("ITC Register"), QStringLiteral("Input Tax Credit"),
         QStringLiteral("account_balance_wallet"), QStringLiteral("673AB7")},
        {QStringLiteral("OUTPUT_TAX"), QStringLiteral("Output Tax"), QStringLiteral("Liability Report"),
         QStringLiteral("monetization_on"), QStringLiteral("F44336")},
        {QStringLiteral("HSN_SAC"), QStringLiteral("HSN/SAC"), QStringLiteral("Summary Report"), QStringLiteral("grid_on"),
         QStringLiteral("607D8B")},
        {QStringLiteral("GST_LEDGER"), QStringLiteral("GST Ledger"), QStringLiteral("Ledger Summary"), QStringLiteral("book"),
         QStringLiteral("795548")},
    };
    return types;
}

// "View" asks for the same file type as "PDF"; only its flag sends readAnswer() another way.
const QList<Output> &outputs()
{
    static const QList<Output> list{
        {QStringLiteral("View"), QStringLiteral("pdf"), true},
        {QStringLiteral("PDF"), QStringLiteral("pdf"), false},
        {QStringLiteral("Excel"), QStringLiteral("xlsx"), false},
        {QStringLiteral("CSV"), QStringLiteral("csv"), false},
        {QStringLiteral("JSON"), QStringLiteral("json"), false},
    };
    return list;
}

// The limit itself is excluded: 900 gives 2 and 901 gives 4.
int gridColumns(int width) { return width > 900 ? 4 : 2; }

QString rawPreview(const Json &answer)
{
    const QString text = jsonText(answer);
    // The dots come on top of the limit, so 600 characters come out as 503, while 500 stay whole.
    return text.size() <= kPreviewLength ? text : text.left(kPreviewLength) + QStringLiteral("...");
}

namespace {

// Null means no such key or no map at all; a key holding JSON null gives a pointer to that null.
// The pointer leads into the map and is good only while that map lives unchanged.
const Json *member(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

QString textOf(const Json &map, const char *key)
{
    const Json *value = member(map, key);
    return value ? jsonText(*value) : QStringLiteral("null");
}

} // namespace

ReportView reportView(const Json &answer)
{
    ReportView view;
    const Json *report = member(answer, "report");
    // Takes the place of a "report" that is missing or no map, so the lookups below need no check
    // of their own. It is a named variable because `shown` refers to it.
    const Json empty = Json::object();
    const Json &shown = report && report->is_object() ? *report : empty;
    const Json *name = member(shown, "report_name");
    view.title = name && !name->is_null() ? jsonText(*name) : QStringLiteral("GST Report");
    // The key's presence is enough: with only "from" given as X, the line reads "Period: X to
    // null".
    if (const Json *period = member(shown, "period")) {
        view.hasPeriod = true;
        view.periodLine = QStringLiteral("Period: ") + textOf(*period, "from") + QStringLiteral(" to ") + textOf(*period, "to");
        view.yearLine = QStringLiteral("FY: ") + textOf(*period, "financial_year");
    }
    if (const Json *hsn = member(shown, "hsn_summary")) {
        if (const Json *totals = member(*hsn, "totals")) {
            view.summary = {{QStringLiteral("Total Taxable Value"), textOf(*totals, "total_taxable_value")},
                            {QStringLiteral("Total Tax"), textOf(*totals, "total_tax")}};
        }
    }
    view.preview = rawPreview(answer);
    return view;
}

Outcome readAnswer(const Json &answer, bool view)
{
    Outcome outcome;
    const Json *status = member(answer, "status");
    // Only a numeric status counts, so "200" sent as text is refused like a missing one.
    const bool accepted = status && status->is_number() && (*status == 200 || *status == 201);
    if (!accepted) {
        outcome.message = QStringLiteral("Failed: Unknown Error");
        outcome.failure = true;
        return outcome;
    }
    if (view) {
        outcome.kind = Outcome::Kind::ShowView;
        return outcome;
    }
    const Json *file = member(answer, "file");
    const Json *fileUrl = file ? member(*file, "file_url") : nullptr;
    // The status was accepted, so `failure` stays false and the screen tells this as a plain
    // message.
    if (!fileUrl) {
        outcome.message = QStringLiteral("No file generated");
        return outcome;
    }
    // The address, or a map holding it under "response".
    const Json address = fileUrl->is_object() ? fileUrl->value("response", Json()) : *fileUrl;
    // Only a web address from the back-end is opened: file:, javascript: and the like are refused.
    if (address.is_string()) {
        // StrictMode leaves a malformed address invalid, where Qt's default mode would try to mend
        // it.
        const QUrl url(QString::fromStdString(address.get<std::string>()), QUrl::StrictMode);
        if (isWebUrl(url)) {
            outcome.kind = Outcome::Kind::OpenFile;
            outcome.url = url;
            return outcome;
        }
    }
    // Reached by an address that is no text as well as by one that isWebUrl() turned down.
    outcome.message = kCouldNotLaunch;
    return outcome;
}

} // namespace GstReports
