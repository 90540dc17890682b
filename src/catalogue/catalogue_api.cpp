#include "catalogue/catalogue_api.h"

namespace {
// The listing reads an envelope that refuses as "no list", like one without records.
QCoro::Task<std::optional<Page>> listingPage(Json body)
{
    Json envelope;
    try {
        envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Post, CatalogueApi::kListPath, std::move(body));
    } catch (const ApiRefusal &) {
        co_return std::nullopt;
    }
    co_return ApiCall::pageOf(envelope);
}

QCoro::Task<std::optional<Page>> searchPage(Json body)
{
    const Json envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Post, CatalogueApi::kSearchPath, std::move(body));
    co_return ApiCall::pageOf(envelope);
}
} // namespace

Json CatalogueApi::listBody(const QString &storeId, int page)
{
    return Json::object(
        {{"store_id", toStd(storeId)}, {"store_access", true}, {"page", page}, {"limit", kListPageSize}});
}

Json CatalogueApi::searchBody(const QString &storeId, const QString &query, int page)
{
    return Json::object(
        {{"store_id", toStd(storeId)}, {"store_access", true}, {"query", toStd(query.trimmed())}, {"page", page}});
}

QCoro::Task<std::optional<Page>> CatalogueApi::listProducts(QString storeId, int page)
{
    return listingPage(listBody(storeId, page));
}

QCoro::Task<std::optional<Page>> CatalogueApi::searchProducts(QString storeId, QString query, int page)
{
    return searchPage(searchBody(storeId, query, page));
}
