#include "catalogue/catalogue_api.h"

namespace {
// The listing reads an envelope that refuses as "no list", like one without records.
// An answer without a numeric status, or whose records are no list, could not be read: it is no
// "nothing here".
const ApiCall::Options kReadOptions{.rules = {.wholeEnvelope = true}};
const ApiCall::PageShape kListed{.absentIsNothingFound = true};

std::optional<Page> listed(Page page)
{
    if (!page.listed)
        return std::nullopt;
    return page;
}

QCoro::Task<std::optional<Page>> listingPage(Json body)
{
    Page page;
    try {
        page = co_await ApiCall::page(ApiCall::Verb::Post, CatalogueApi::kListPath, std::move(body), kReadOptions,
                                      kListed);
    } catch (const ApiRefusal &) {
        co_return std::nullopt;
    }
    co_return listed(std::move(page));
}

QCoro::Task<std::optional<Page>> searchPage(Json body)
{
    Page page = co_await ApiCall::page(ApiCall::Verb::Post, CatalogueApi::kSearchPath, std::move(body), kReadOptions,
                                       kListed);
    co_return listed(std::move(page));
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

Json CatalogueApi::templateSearchBody(const QString &storeId, const QString &query, int page)
{
    return Json::object({{"query", toStd(query)},
                         {"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"page", page},
                         {"lat", 0},
                         {"lng", 0},
                         {"is_store", false},
                         {"customer_user_id", ""}});
}

Json CatalogueApi::fromTemplateBody(const QString &storeId, const Json &templateId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"product_combination_template_id", templateId},
                         {"is_inventory_management_required", false}});
}

QCoro::Task<Page> CatalogueApi::searchTemplates(QString storeId, QString query, int page)
{
    Json body = templateSearchBody(storeId, query, page);
    return ApiCall::page(ApiCall::Verb::Post, kTemplateSearchPath, std::move(body),
                         {.prefix = QStringLiteral("Failed to search products: ")});
}

QCoro::Task<Page> CatalogueApi::reviewsPage(int page, QString productId, QString storeId)
{
    Json body = Json::object({{"page", page}, {"query", Json::object({{"product_id", toStd(productId)}})},
                              {"store_access", true}, {"store_id", toStd(storeId)}});
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch product reviews: ")};
    return ApiCall::page(ApiCall::Verb::Post, kReviewsPath, std::move(body), options);
}

QCoro::Task<ApiCall::WriteOutcome> CatalogueApi::addFromTemplate(QString storeId, Json templateId)
{
    Json body = fromTemplateBody(storeId, templateId);
    return ApiCall::write(ApiCall::Verb::Post, kFromTemplatePath, std::move(body),
                          {.prefix = QStringLiteral("Failed to create product from template: ")});
}

Json CatalogueApi::detailBody(const QString &storeId, const QString &combinationId)
{
    return Json::object({{"store_id", toStd(storeId)},
                         {"query", Json::object({{"id", toStd(combinationId)}})},
                         {"page", 1},
                         {"limit", kListPageSize},
                         {"store_access", true}});
}

Json CatalogueApi::updateBody(const QString &storeId, const QString &combinationId, Json data)
{
    return Json::object({{"products_combinations_id", toStd(combinationId)},
                         {"store_id", toStd(storeId)},
                         {"store_access", true},
                         {"data", std::move(data)}});
}

QCoro::Task<CatalogueApi::DetailAnswer> CatalogueApi::fetchProduct(QString storeId, QString combinationId)
{
    using Outcome = DetailAnswer::Outcome;
    Json envelope;
    try {
        // Without a body there is no status to judge: that answer is "no data", told apart below.
        envelope = co_await ApiCall::readEnvelope(ApiCall::Verb::Post, kListPath, detailBody(storeId, combinationId),
                                                  {.rules = {.statusOptional = true}});
    } catch (const ApiRefusal &) {
        co_return DetailAnswer{Outcome::NotFound, {}};
    }
    if (envelope.empty())
        co_return DetailAnswer{Outcome::NoData, {}};
    // A detail whose answer holds no list of records is one the back-end did not find.
    std::optional<Page> page;
    try {
        page = listed(ApiCall::readPage(envelope));
    } catch (const MalformedAnswer &) {
    }
    if (!envelope.contains("status") || !page || page->records.empty() || !page->records.front().is_object())
        co_return DetailAnswer{Outcome::NotFound, {}};
    co_return DetailAnswer{Outcome::Found, page->records.front()};
}

QCoro::Task<ApiCall::WriteOutcome> CatalogueApi::updateProduct(QString storeId, QString combinationId, Json data)
{
    Json body = updateBody(storeId, combinationId, std::move(data));
    return ApiCall::write(ApiCall::Verb::Put, kUpdatePath, std::move(body),
                          {.rules = {.accept = ApiCall::Accept::OkCreatedOrSuccessWord}});
}

Json CatalogueApi::bomListBody(const QString &storeId, const QString &combinationId)
{
    return Json::object({{"list", true}, {"store_id", toStd(storeId)}, {"is_active", true},
                         {"product_combination_id", toStd(combinationId)}});
}

QCoro::Task<Json> CatalogueApi::bomList(QString storeId, QString combinationId)
{
    Json body = bomListBody(storeId, combinationId);
    return ApiCall::read(ApiCall::Verb::Post, kBomPath, std::move(body));
}

Json CatalogueApi::bomDetailsBody(const QString &bomId)
{
    return Json::object({{"view_details", true}, {"bom_id", toStd(bomId)}});
}

QCoro::Task<Json> CatalogueApi::bomDetails(QString bomId)
{
    Json body = bomDetailsBody(bomId);
    return ApiCall::read(ApiCall::Verb::Post, kBomPath, std::move(body));
}
