#include "pos/pos_api.h"
#include "core/api_call.h"

namespace PosApi {

namespace {

// customer_user_id always ("" without a customer) is written by the caller in its place;
// guest_session_id only without a customer and with a session.
void appendGuestSession(Json &body, const ShopperKeys &shopper)
{
    if (shopper.customerUserId.isEmpty() && !shopper.guestSessionId.isEmpty())
        body["guest_session_id"] = toStd(shopper.guestSessionId);
}

// The counter's reads show the back-end's own "message" only; without one, the counter's own text.
const ApiCall::Options kOwnWords{.rules = {.words = ApiCall::Words::MessageOnly}};

// An answer without a list of records is told apart from an empty page: nothing found is shown as such.
QCoro::Task<ProductPage> askPage(QString path, Json body)
{
    const ApiCall::PageShape shape{.pages = "/pagination/total_pages"};
    Page page = co_await ApiCall::page(ApiCall::ReadVerb::Post, std::move(path), std::move(body), kOwnWords, shape);
    if (!page.listed)
        co_return ProductPage{};
    co_return ProductPage{std::move(page)};
}

} // namespace

Json productPageBody(const QString &storeId, const QString &categoryId, int page, const ShopperKeys &shopper)
{
    const Json query = categoryId == QLatin1String("all")
                           ? Json::object()
                           : Json::object({{"parent_category_id", toStd(categoryId)}});
    Json body = Json::object({{"store_id", toStd(storeId)},
                              {"query", query},
                              {"page", page},
                              {"page_size", kProductPageSize},
                              {"store_access", true},
                              {"customer_user_id", toStd(shopper.customerUserId)}});
    appendGuestSession(body, shopper);
    return body;
}

Json storeSearchBody(const QString &storeId, const QString &query, int page, double lat, double lng,
                     const ShopperKeys &shopper)
{
    Json body = Json::object({{"customer_user_id", toStd(shopper.customerUserId)},
                              {"is_store", false},
                              {"lat", lat},
                              {"lng", lng},
                              {"page", page},
                              {"query", toStd(query)},
                              {"store_access", true},
                              {"store_id", toStd(storeId)}});
    appendGuestSession(body, shopper);
    return body;
}

QCoro::Task<Json> linkedCategories(QString storeId)
{
    return ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/get-linked-product-categories/"),
                         Json::object({{"store_id", toStd(storeId)}}), kOwnWords);
}

QCoro::Task<ProductPage> productPage(QString storeId, QString categoryId, int page, ShopperKeys shopper)
{
    return askPage(QStringLiteral("/product/"), productPageBody(storeId, categoryId, page, shopper));
}

QCoro::Task<ProductPage> storeSearch(QString storeId, QString query, int page, double lat, double lng,
                                     ShopperKeys shopper)
{
    return askPage(QStringLiteral("/search-in-store/"), storeSearchBody(storeId, query, page, lat, lng, shopper));
}

} // namespace PosApi
