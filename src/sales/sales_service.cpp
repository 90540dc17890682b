#include "sales/sales_service.h"
#include "core/api_call.h"
#include "sales/envelope_words.h"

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

QCoro::Task<Sales::SalesResponse> SalesService::fetchSales(QString storeId, int offset)
{
    const QString refused = QStringLiteral("Failed to load sales: ");
    try {
        const Json envelope = co_await EnvelopeWords::readOrRefuse(kPath, salesBody(storeId, offset), refused);
        const Json *page = EnvelopeWords::payload(envelope, "body");
        if (!page)
            EnvelopeWords::refuse(envelope, refused);
        co_return Sales::SalesResponse::fromJson(*page);
    } catch (...) {
        ApiCall::raiseWithPrefix(QStringLiteral("Error fetching sales data: "));
    }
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
