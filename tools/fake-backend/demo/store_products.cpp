#include "demo/store_products.h"
#include "demo/catalogue.h"
#include "demo/demo_common.h"
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
constexpr int kListPageSize = 10;
constexpr int kSearchPageSize = 10;

// One combination per product of the demo catalogue, with figures that differ from card to card.
std::vector<Json> combinationsOfCatalogue()
{
    std::vector<Json> list;
    for (int n = 1;; ++n) {
        const std::optional<Json> product = demoCatalogueProduct(QStringLiteral("p-%1").arg(n));
        if (!product)
            break;
        const std::string category = product->value("child_category", std::string());
        list.push_back(Json{{"id", "comb-" + std::to_string(n)},
                            {"product_id", product->value("id", std::string())},
                            {"product_name", product->value("product_name", std::string())},
                            {"parent_category", category},
                            {"child_category", "undefined"},
                            {"brand_name", n % 3 == 0 ? "Dormek Foods" : "undefined"},
                            {"img_url", nullptr},
                            {"sale_price", product->value("price_starts_from", Json())},
                            {"is_accessible_pos", true},
                            {"is_accessible_online", n % 2 == 0},
                            {"status", n % 7 == 0 ? "inactive" : "active"},
                            {"total_left", n % 5 == 0 ? 0 : n * 37},
                            {"total_sold", n * n * 113}});
    }
    return list;
}

bool matches(const Json &record, const QStringList &words)
{
    const QString text = QStringList{jsonString(record, "product_name"), jsonString(record, "parent_category"),
                                     jsonString(record, "brand_name")}
                             .join(QLatin1Char('\n'))
                             .toLower();
    return std::all_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w); });
}

FakeResponse pageOf(const std::vector<const Json *> &chosen, const Json &body, int size, const char *message)
{
    // The requests name their size as "limit" or not at all; demoPage reads "page" and "page_size".
    Json paging = Json{{"page", body.is_object() ? body.value("page", Json(1)) : Json(1)}, {"page_size", size}};
    return demoPage(chosen.size(), [&](size_t i) { return *chosen[i]; }, paging, size, QString::fromLatin1(message));
}
} // namespace

DemoStoreProducts installDemoStoreProducts(FakeBackend &backend)
{
    const auto store = std::make_shared<std::vector<Json>>(combinationsOfCatalogue());

    // The listing, or one combination when the body asks for its "id" under "query".
    onSignedIn(backend, "POST", QStringLiteral("/show-my-store-products-combinations/"), [store](const RecordedRequest &r) {
        const Json query = demoField(r, "query");
        const QString id = query.is_object() ? jsonString(query, "id") : QString();
        std::vector<const Json *> chosen;
        for (const Json &record : *store)
            if (id.isEmpty() || jsonString(record, "id") == id)
                chosen.push_back(&record);
        return pageOf(chosen, r.json(), kListPageSize, "Products fetched");
    });

    onSignedIn(backend, "POST", QStringLiteral("/search-product-combinations/"), [store](const RecordedRequest &r) {
        const Json query = demoField(r, "query");
        const QString text = query.is_string() ? fromStd(query.get<std::string>()) : QString();
        const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        std::vector<const Json *> chosen;
        for (const Json &record : *store)
            if (!words.isEmpty() && matches(record, words))
                chosen.push_back(&record);
        return pageOf(chosen, r.json(), kSearchPageSize, "Search results");
    });
    return store;
}
