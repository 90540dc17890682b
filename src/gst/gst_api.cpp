/*
 * Builds the JSON bodies for the GST requests, posts them and turns the answers into typed
 * records. The three ledger views share one path and are told apart by a flag in the body (list,
 * summary or party_wise). Each sends its body through readView, checks the members it needs with
 * requireMembers and only then parses with fromJson. The rate list goes through ApiCall::page
 * instead, and the report hands its answer on unparsed.
 */
#include "gst/gst_api.h"
#include "core/api_call.h"
#include "core/format.h"
#include "core/readable_records.h"

namespace GstLedgerService {
namespace {

// The map an accepted answer holds. The envelope's "status" may be absent (it reads as 200), but an
// answer that is no JSON map, holds no map, or says its status in words cannot be read: it fails as
// such, never as an empty view.
QCoro::Task<Json> readView(Json body, QString prefix, QString noBody)
{
    const ApiCall::Options options{.prefix = prefix,
                                   .rules = {.statusOptional = true, .mapRequired = true, .emptyWords = noBody}};
    const Json view = co_await ApiCall::read(ApiCall::ReadVerb::Post, kPath, std::move(body), options);
    // The callers look members up by name, so a view of any other kind ends here. The
    // MalformedAnswer is wrapped under the prefix by hand, because this check runs after
    // ApiCall::read has already returned.
    if (!view.is_object())
        throw GeneralException(prefix, std::make_exception_ptr(
                                           MalformedAnswer("FormatException: the answer's response is not a JSON object")));
    co_return view;
}

} // namespace

// The flag "list" picks this view. gst_type is sent even when it is "all", while voucher_type and
// hsn_code are left out altogether when they filter nothing.
Json ledgerBody(const LedgerQuery &query, int page)
{
    Json body = Json::object();
    body["list"] = true;
    body["store_id"] = toStd(query.storeId);
    body["start_date"] = toStd(Format::date(query.period.start));
    body["end_date"] = toStd(Format::date(query.period.end));
    body["gst_type"] = toStd(query.gstType);
    body["sort_by"] = toStd(query.sortBy);
    body["sort_order"] = "desc";
    body["page"] = page;
    if (query.voucherType != QLatin1String("all"))
        body["voucher_type"] = toStd(query.voucherType);
    if (!query.hsnCode.isEmpty())
        body["hsn_code"] = toStd(query.hsnCode);
    return body;
}

// Takes no filter beyond store and period. The dates go through Format::date as in the other two
// ledger bodies, so a change of the date form there reaches all three.
Json summaryBody(const QString &storeId, const DateRange &period)
{
    Json body = Json::object();
    body["summary"] = true;
    body["store_id"] = toStd(storeId);
    body["start_date"] = toStd(Format::date(period.start));
    body["end_date"] = toStd(Format::date(period.end));
    return body;
}

Json partyWiseBody(const QString &storeId, const DateRange &period, const QString &gstType)
{
    Json body = Json::object();
    body["party_wise"] = true;
    body["store_id"] = toStd(storeId);
    body["start_date"] = toStd(Format::date(period.start));
    body["end_date"] = toStd(Format::date(period.end));
    body["gst_type"] = toStd(gstType);
    return body;
}

QCoro::Task<Gst::GstLedgerData> getGstLedger(LedgerQuery query, int page)
{
    const QString prefix = QStringLiteral("Failed to fetch GST ledger: ");
    const Json response = co_await readView(ledgerBody(query, page), prefix, QStringLiteral("Failed to load GST ledger data"));
    try {
        // page_size and filters_applied must be present although GstLedgerData::fromJson does not
        // read them. The check has to come before the parse: fromJson puts defaults in place of
        // missing members, so a broken answer would otherwise show as an empty ledger with zero
        // totals.
        requireMembers(response, {"count", "page", "page_size", "total_pages", "filters_applied"}, {"totals"}, {"ledger"});
    } catch (...) {
        // raiseWithPrefix is given only the prefix, so it has to run inside the handler, where the
        // caught exception is still the current one.
        ApiCall::raiseWithPrefix(prefix);
    }
    co_return Gst::GstLedgerData::fromJson(response);
}

QCoro::Task<Gst::GstSummaryData> getGstSummary(QString storeId, DateRange period)
{
    const QString prefix = QStringLiteral("Failed to fetch GST summary: ");
    const Json response = co_await readView(summaryBody(storeId, period), prefix, QStringLiteral("Failed to load GST summary data"));
    try {
        // The three tax sections are checked here, since mapAt would quietly read a missing one as
        // zeros.
        requireMembers(response, {"period"}, {"input_gst", "output_gst", "net_liability"}, {"hsn_summary"});
    } catch (...) {
        ApiCall::raiseWithPrefix(prefix);
    }
    co_return Gst::GstSummaryData::fromJson(response);
}

QCoro::Task<Gst::PartyWiseReportData> getPartyWiseReport(QString storeId, DateRange period, QString gstType)
{
    const QString prefix = QStringLiteral("Failed to fetch party wise report: ");
    const Json response =
        co_await readView(partyWiseBody(storeId, period, gstType), prefix, QStringLiteral("Failed to load party wise report data"));
    try {
        requireMembers(response, {"period", "gst_type", "party_count"}, {"totals"}, {"parties"});
    } catch (...) {
        ApiCall::raiseWithPrefix(prefix);
    }
    co_return Gst::PartyWiseReportData::fromJson(response);
}

} // namespace GstLedgerService

namespace GstService {

// offset counts rows, not pages: with kRatesPageSize at 200 the third page is asked for with
// offset 400. An empty search still sends "query", as an empty map.
Json ratesBody(const QString &storeId, int offset, const QString &search)
{
    Json body = Json::object();
    body["store_id"] = toStd(storeId);
    body["store_access"] = true;
    body["create"] = false;
    body["query"] = search.isEmpty() ? Json::object() : Json::object({{"search", toStd(search)}});
    body["order_by"] = "hsn_code";
    body["limit"] = kRatesPageSize;
    body["offset"] = offset;
    return body;
}

QCoro::Task<Gst::GstResponse> fetchGstRates(QString storeId, int offset, QString search)
{
    Json body = ratesBody(storeId, offset, search);
    // A refusal is a failed page with the back-end's words, never an empty list.
    const ApiCall::Options options{.prefix = QStringLiteral("Error fetching GST rates: "),
                                   .rules = {.statusOptional = true, .mapRequired = true,
                                             .emptyWords = QStringLiteral("Failed to load GST rates")}};
    // The rows must be a list: an answer without one is no page of rates.
    ApiCall::PageShape shape{.listRequired = true, .beside = {"/count", "/limit", "/offset"}};
    // Says yes to whatever it is given, so no row is turned away by this test.
    shape.readable = [](const Json &) { return true; };
    const Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, kRatesPath, std::move(body), options, shape);
    co_return Gst::GstResponse::fromPage(page);
}

// All five parameters are QString and the end date comes before the start date, so swapped
// arguments still compile. The dates go out as the caller wrote them, without Format::date. This
// is a plain function, not a coroutine: it returns the task of readShownWhole directly.
QCoro::Task<Json> generateReport(QString endDate, QString fileType, QString reportType, QString startDate,
                                 QString storeId)
{
    Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"report_type", toStd(reportType)},
                              {"start_date", toStd(startDate)}, {"end_date", toStd(endDate)},
                              {"file_type", toStd(fileType)}});
    // The report's view shows the answer as it came, so it is kept whole.
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to generate GST report: ")};
    return ApiCall::readShownWhole(ApiCall::ReadVerb::Post, kReportPath, std::move(body), options);
}

} // namespace GstService
