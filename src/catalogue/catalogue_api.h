#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The store's own product combinations: the listing and the server search.
namespace CatalogueApi {
inline const QString kListPath = QStringLiteral("/show-my-store-products-combinations/");
inline const QString kSearchPath = QStringLiteral("/search-product-combinations/");
inline constexpr int kListPageSize = 10;

Json listBody(const QString &storeId, int page);
// The search names no page size: the back-end's default applies.
Json searchBody(const QString &storeId, const QString &query, int page);

// One page of the store's combinations; none when the back-end's envelope refuses or holds no list
// of records (its "nothing here", told apart from an empty page). An answer that is no envelope
// raises MalformedAnswer, a failed request (an HTTP error among them) the request road's ApiException.
QCoro::Task<std::optional<Page>> listProducts(QString storeId, int page);
// One page of the combinations matching query (trimmed here); none when the accepted envelope holds
// no list of records. A search is a failure when refused: the envelope's refusal raises ApiRefusal.
QCoro::Task<std::optional<Page>> searchProducts(QString storeId, QString query, int page);
} // namespace CatalogueApi
