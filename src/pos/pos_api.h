#pragma once
#include "core/json.h"
#include <QString>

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

} // namespace PosApi
