#pragma once
#include "core/json.h"
#include "core/page_loader.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The counter's back-end requests.
namespace PosApi {

inline constexpr int kProductPageSize = 500;   // most categories arrive in one page

// Whose cart the back-end reports product quantities for: the chosen customer, else the
// guest session. Empty means none.
struct ShopperKeys
{
    QString customerUserId;
    QString guestSessionId;
};

// Body of POST "/product/" for one page of a category ("all" for every product), keys in
// the order the back-end documents.
Json productPageBody(const QString &storeId, const QString &categoryId, int page, const ShopperKeys &shopper);

// Body of POST "/search-in-store/"; the query goes as typed, untrimmed.
Json storeSearchBody(const QString &storeId, const QString &query, int page, double lat, double lng,
                     const ShopperKeys &shopper);

// One page of products as the back-end answered it.
struct ProductPage
{
    // None when the answer carries no list under "response": the back-end found nothing.
    std::optional<Page> page;
};

// The requests themselves, with the bearer token. A refusal raises ApiRefusal.
// POST "/get-linked-product-categories/" with {"store_id"}: the answer's "response" (null without one).
QCoro::Task<Json> linkedCategories(QString storeId);
// POST "/product/" with productPageBody.
QCoro::Task<ProductPage> productPage(QString storeId, QString categoryId, int page, ShopperKeys shopper);
// POST "/search-in-store/" with storeSearchBody.
QCoro::Task<ProductPage> storeSearch(QString storeId, QString query, int page, double lat, double lng,
                                     ShopperKeys shopper);

} // namespace PosApi
