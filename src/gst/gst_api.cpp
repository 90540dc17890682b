#include "gst/gst_api.h"
#include "core/api_call.h"
#include "core/format.h"

namespace GstLedgerService {
namespace {

// The "response" map of an accepted answer; {} when the body is not JSON or holds none.
QCoro::Task<Json> readView(Json body, QString prefix, QString noBody)
{
    try {
        const ApiResult result = co_await ApiCall::send(ApiCall::Verb::Post, kPath, std::move(body));
        if (!result.data)
            throw GeneralException(noBody);
        const ApiCall::WriteOutcome outcome = ApiCall::judge(result, {.statusOptional = true});
        if (!outcome.accepted)
            throw ApiRefusal(outcome.message, outcome.data.value("status", Json()), outcome.worded);
        const Json &response = outcome.response();
        co_return response.is_object() ? response : Json::object();
    } catch (...) {
        ApiCall::raiseWithPrefix(prefix);
    }
}

} // namespace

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
    const Json response = co_await readView(ledgerBody(query, page), QStringLiteral("Failed to fetch GST ledger: "),
                                            QStringLiteral("Failed to load GST ledger data"));
    co_return Gst::GstLedgerData::fromJson(response);
}

QCoro::Task<Gst::GstSummaryData> getGstSummary(QString storeId, DateRange period)
{
    const Json response = co_await readView(summaryBody(storeId, period), QStringLiteral("Failed to fetch GST summary: "),
                                            QStringLiteral("Failed to load GST summary data"));
    co_return Gst::GstSummaryData::fromJson(response);
}

QCoro::Task<Gst::PartyWiseReportData> getPartyWiseReport(QString storeId, DateRange period, QString gstType)
{
    const Json response =
        co_await readView(partyWiseBody(storeId, period, gstType), QStringLiteral("Failed to fetch party wise report: "),
                          QStringLiteral("Failed to load party wise report data"));
    co_return Gst::PartyWiseReportData::fromJson(response);
}

} // namespace GstLedgerService

namespace GstService {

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
    try {
        const ApiResult result =
            co_await ApiCall::send(ApiCall::Verb::Post, kRatesPath, ratesBody(storeId, offset, search));
        if (!result.data)
            throw GeneralException(QStringLiteral("Failed to load GST rates"));
        // A refusal is a failed page with the back-end's words, never an empty list.
        const ApiCall::WriteOutcome outcome = ApiCall::judge(result, {.statusOptional = true});
        if (!outcome.accepted)
            throw ApiRefusal(outcome.message, outcome.data.value("status", Json()), outcome.worded);
        co_return Gst::GstResponse::fromJson(*result.data);
    } catch (...) {
        ApiCall::raiseWithPrefix(QStringLiteral("Error fetching GST rates: "));
    }
}

} // namespace GstService
