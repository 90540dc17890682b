#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include <QString>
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

// The requests themselves, with the bearer token; the caller reads the answer.
// POST "/get-linked-product-categories/" with {"store_id"}.
QCoro::Task<ApiResult> postLinkedCategories(QString storeId);
// POST "/product/" with productPageBody.
QCoro::Task<ApiResult> postProductPage(QString storeId, QString categoryId, int page, ShopperKeys shopper);
// POST "/search-in-store/" with storeSearchBody.
QCoro::Task<ApiResult> postStoreSearch(QString storeId, QString query, int page, double lat, double lng,
                                       ShopperKeys shopper);

} // namespace PosApi
