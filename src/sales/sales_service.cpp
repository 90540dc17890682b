#include "sales/sales_service.h"
#include "core/api_call.h"

Json SalesService::salesBody(const QString &storeId, int offset)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"filters", Json::object({{"voucher_type", "SALES"}})},
                         {"sort_by", "date"},
                         {"sort_order", "desc"},
                         {"limit", kPageSize},
                         {"offset", offset}});
}

QCoro::Task<Page> SalesService::fetchSales(QString storeId, int offset)
{
    Json body = salesBody(storeId, offset);
    // A refusal is a failure of its own inside the call's: "...: Exception: Failed to load sales: <words>".
    const ApiCall::Options options{.prefix = QStringLiteral("Error fetching sales data: "),
                                   .refusalPrefix = QStringLiteral("Failed to load sales: "),
                                   .rules = {.words = ApiCall::Words::MessageOnly, .absentIsRefusal = true}};
    // The page lies under the answer's body, which an accepted answer must hold.
    const ApiCall::PageShape shape{.records = "/body/vouchers", .total = "/body/count",
                                   .otherCounts = {"/body/returned"}};
    const ApiCall::RecordReader<Sales::Voucher> reader = [](const Json &record) {
        return std::optional<Sales::Voucher>(Sales::Voucher::fromJson(record));
    };
    Page page = co_await ApiCall::page(ApiCall::Verb::Post, kPath, std::move(body), options, shape, reader);
    // A page that brings nothing ends the paging even when the count promises more.
    const qint64 brought = qint64(page.records.size());
    page.hasNext = brought > 0 && offset + brought < page.total.value_or(0);
    co_return page;
}

Json SalesService::receiptsBody(const QString &storeId, int page, const QString &search)
{
    Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", page}});
    if (!search.isEmpty())
        body["search"] = toStd(search);
    return body;
}

QCoro::Task<Page> SalesService::receiptsPage(QString storeId, int page, QString search)
{
    Json body = receiptsBody(storeId, page, search);
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch receipts: ")};
    const ApiCall::PageShape shape{.total = "/pagination/total_items"};
    return ApiCall::page(ApiCall::Verb::Post, kReceiptsPath, std::move(body), options, shape);
}
