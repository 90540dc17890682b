/*
 * Builds the JSON bodies of the stock calls and sends them through ApiCall. Each call pairs a
 * plain body function with a function that returns a task, so a body can be built without sending
 * anything. Saves go through ApiCall::write, which takes the caller's WritePass. The two batch
 * reads share batchPage, while the stock summary has its own stricter reading rules. Ids and texts
 * pass through toStd on their way into the JSON.
 */
#include "stock/stock_api.h"

namespace {
// The same words serve twice: "Failed to create rack" becomes the prefix "Failed to create rack: "
// for a failed request and, bare, the fallback for a refusal without a message.
ApiCall::Options saveOptions(const QString &words)
{
    return {.prefix = words + QStringLiteral(": "), .rules = {.statusOptional = true, .fallback = words}};
}

// Path, body and prefix are taken by value because the coroutine outlives the call that starts it;
// batches and searchBatches pass temporaries, which references would leave dangling after the
// first suspension.
QCoro::Task<Page> batchPage(QString path, Json body, QString prefix)
{
    const ApiCall::Options options{.prefix = prefix};   // kept out of the co_await (GCC 12)
    // Names the place in the answer where the count of matching records stands, apart from the
    // records themselves.
    const ApiCall::PageShape shape{.total = "/pagination/total_count"};
    const Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, path, std::move(body), options, shape);
    // A page without a list is raised as an error, so that it can't pass for an empty rack. The
    // prefix was copied into the options above, so it is still whole here and words this failure
    // like the others.
    if (!page.listed)
        throw GeneralException(prefix, std::make_exception_ptr(MalformedAnswer("FormatException: no list of records")));
    co_return page;
}
} // namespace

// Carries "create": true and no id; the update body has "godown_id" and no "create". Keep the
// remaining keys of the two in step.
Json StockApi::createGodownBody(const QString &storeId, const GodownFields &fields)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"create", true},
                         {"name", toStd(fields.name)},
                         {"description", toStd(fields.description)},
                         {"address", toStd(fields.address)},
                         {"is_active", fields.isActive},
                         {"is_primary", fields.isPrimary}});
}

// Sends the full set of fields, not just the changed ones, so the caller must fill in the
// unchanged values too.
Json StockApi::updateGodownBody(const QString &storeId, const QString &godownId, const GodownFields &fields)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"godown_id", toStd(godownId)},
                         {"name", toStd(fields.name)},
                         {"description", toStd(fields.description)},
                         {"address", toStd(fields.address)},
                         {"is_active", fields.isActive},
                         {"is_primary", fields.isPrimary}});
}

// The parent godown goes under "godown" here, not "godown_id" as in the godown update and the
// batch query. The level is sent as a number.
Json StockApi::createRackBody(const QString &storeId, const QString &godownId, const RackFields &fields)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"create", true},
                         {"godown", toStd(godownId)},
                         {"name", toStd(fields.name)},
                         {"level", fields.level},
                         {"description", toStd(fields.description)},
                         {"is_active", fields.isActive}});
}

// Not a coroutine itself: the body is built at once, and the task from ApiCall::write is handed
// straight to the caller.
QCoro::Task<ApiCall::WriteOutcome> StockApi::createGodown(const WritePass &pass, QString storeId, GodownFields fields)
{
    Json body = createGodownBody(storeId, fields);
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, kGodownsPath, std::move(body),
                          saveOptions(QStringLiteral("Failed to create godown")));
}

// Same path as createGodown; the Put verb and the id in the body make it an update.
QCoro::Task<ApiCall::WriteOutcome> StockApi::updateGodown(const WritePass &pass, QString storeId, QString godownId, GodownFields fields)
{
    Json body = updateGodownBody(storeId, godownId, fields);
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, kGodownsPath, std::move(body),
                          saveOptions(QStringLiteral("Failed to update godown")));
}

QCoro::Task<ApiCall::WriteOutcome> StockApi::createRack(const WritePass &pass, QString storeId, QString godownId, RackFields fields)
{
    Json body = createRackBody(storeId, godownId, fields);
    return ApiCall::write(pass, ApiCall::WriteVerb::Post, kRacksPath, std::move(body),
                          saveOptions(QStringLiteral("Failed to create rack")));
}

// "query" is an object of ids here, but plain text in batchSearchBody. The page number is sent as
// given, with 25 records asked per page.
Json StockApi::batchesBody(const QString &storeId, const QString &rackId, const QString &godownId, int page)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"query", Json::object({{"rack_id", toStd(rackId)}, {"godown_id", toStd(godownId)}})},
                         {"filters", Json::object()},
                         {"order_by", "-purchase_timestamp"},
                         {"page", page},
                         {"limit", kBatchPageSize}});
}

// A query of "  rice " is sent as "rice"; one of blanks alone is still sent, as an empty text.
Json StockApi::batchSearchBody(const QString &storeId, const QString &query, int page)
{
    return Json::object(
        {{"store_id", toStd(storeId)}, {"store_access", true}, {"query", toStd(query.trimmed())}, {"page", page}});
}

QCoro::Task<Page> StockApi::batches(QString storeId, QString rackId, QString godownId, int page)
{
    return batchPage(kInventoryPath, batchesBody(storeId, rackId, godownId, page),
                     QStringLiteral("Failed to fetch product inventory: "));
}

QCoro::Task<Page> StockApi::searchBatches(QString storeId, QString query, int page)
{
    return batchPage(kInventorySearchPath, batchSearchBody(storeId, query, page),
                     QStringLiteral("Failed to search product inventory: "));
}

// The two flags sit under "data", apart from the ids. To switch one channel, pass the other's
// present value along with it.
Json StockApi::accessBody(const QString &batchId, const QString &storeId, bool online, bool pos)
{
    return Json::object({{"product_inventory_id", toStd(batchId)},
                         {"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"data", Json::object({{"is_accessible_online", online}, {"is_accessible_pos", pos}})}});
}

// Unlike the saves above, this sets neither a prefix nor statusOptional, so saveOptions can't be
// used in its place without changing how failures read and which answers count as accepted.
QCoro::Task<ApiCall::WriteOutcome> StockApi::updateAccess(const WritePass &pass, QString batchId, QString storeId, bool online, bool pos)
{
    Json body = accessBody(batchId, storeId, online, pos);
    return ApiCall::write(pass, ApiCall::WriteVerb::Put, kInventoryPath, std::move(body),
                          {.rules = {.fallback = QStringLiteral("Backend returned error or failed")}});
}

Json StockApi::stockSummaryBody(const QString &storeId, const QString &financialYearId)
{
    return Json::object({{"store_id", toStd(storeId)}, {"financial_year_id", toStd(financialYearId)}});
}

QCoro::Task<Json> StockApi::stockSummary(QString storeId, QString financialYearId)
{
    // The report is read, never created: an envelope status of 201 is the back-end's refusal.
    const ApiCall::Options options{.rules = {.accept = ApiCall::Accept::OkOnly,
                                             .words = ApiCall::Words::MessageOnly,
                                             .fallback = QStringLiteral("Failed to load Stock Summary"),
                                             .wholeEnvelope = true}};
    const Json response = co_await ApiCall::read(ApiCall::ReadVerb::Post, kStockSummaryPath,
                                                 stockSummaryBody(storeId, financialYearId), options);
    // A null, a list or a bare value stops here, so callers may look up keys in the result without
    // checking its type first.
    if (!response.is_object())
        throw MalformedAnswer("FormatException: the stock summary is not a map");
    co_return response;
}
