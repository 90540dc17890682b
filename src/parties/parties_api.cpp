/*
 * Builds the request for one page of a store's parties and describes where the answer keeps its
 * records, count and next-page flag. listPage() puts the body together through listBody() and
 * hands both to ApiCall::page(), which does the sending and reading.
 */
#include "parties/parties_api.h"

Json PartiesApi::listBody(const QString &storeId, const QString &filter, int page, const std::optional<QString> &search,
                          const PartyListOptions &options)
{
    // A date that is not set is sent as an explicit null, so its key is still in the body whenever
    // its report is asked for.
    const auto optionalText = [](const std::optional<QString> &s) { return s ? Json(toStd(*s)) : Json(nullptr); };
    Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", page},
                              {"page_size", options.pageSize}, {"sort_by", toStd(options.sortBy)},
                              {"sort_order", toStd(options.sortOrder)}, {"filter", toStd(filter)}});
    if (search && !search->isEmpty())
        body["search"] = toStd(*search);
    if (options.includeAgingReport) {
        body["include_aging_report"] = true;
        body["as_of_date"] = optionalText(options.asOfDate);
    }
    if (options.includeLedgerReport) {
        body["include_ledger_report"] = true;
        body["ledger_start_date"] = optionalText(options.ledgerStartDate);
        body["ledger_end_date"] = optionalText(options.ledgerEndDate);
    }
    return body;
}

QCoro::Task<Page> PartiesApi::listPage(QString storeId, QString filter, int page, std::optional<QString> search,
                                       PartyListOptions options, bool countAsText, RecordCheck readable)
{
    Json body = listBody(storeId, filter, page, search, options);
    const ApiCall::Options call{.prefix = QStringLiteral("Failed to fetch parties: "), .rules = {.wholeEnvelope = true}};
    // These are paths into the answer: "/body/pagination/has_next" means the "has_next" key inside
    // "pagination" inside "body".
    ApiCall::PageShape shape{.records = "/body/parties", .total = "/body/count", .totalAsText = countAsText,
                             .hasNext = "/body/pagination/has_next"};
    shape.readable = std::move(readable);
    return ApiCall::page(ApiCall::ReadVerb::Post, kListPath, std::move(body), call, std::move(shape));
}
