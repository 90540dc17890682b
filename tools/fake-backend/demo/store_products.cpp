/*
 * Builds one combination record per product of the demo catalogue when installed and keeps them in
 * a shared vector. The listing and the search choose records by pointer and hand them to pageOf,
 * which copies those of the asked page into the answer. Updates write straight into the stored
 * record, so later listings and searches show them. Reviews are not stored: they are computed from
 * the product id and an index on each request. The vector is also returned to the caller, and
 * records added to it appear in the same answers.
 */
#include "demo/store_products.h"
#include "demo/catalogue.h"
#include "demo/demo_common.h"
#include "demo/pictures.h"
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace {
// Page sizes here are fixed: pageOf passes them on as "page_size", so a "limit" in the request has
// no effect.
constexpr int kListPageSize = 10;
constexpr int kSearchPageSize = 10;

constexpr int kReviewPageSize = 10;
constexpr int kReviewsPerProduct = 14;   // two pages

// A product's stock batches: one, or two for every other product, the older one sold out.
Json batchesOf(int n, int left)
{
    Json batches = Json::array();
    // Counted from a fixed moment, one day later per product, so that the dates are the same on
    // each run.
    const qint64 purchased = 1700000000 + qint64(n) * 86400;
    // An odd n gives two batches and an even n one. The current batch comes first and the older
    // one second.
    for (int b = 0; b < 1 + n % 2; ++b) {
        const bool older = b == 1;
        // The number in the barcode is 100000 + n * 10 + b, unique while a product has fewer than
        // ten batches: product 3 has 100030 and 100031. Purchased is sold plus left in both cases
        // (left + 20 against 20, or 50 against 50). Every fourth product has a null HSN code
        // instead of a text.
        batches.push_back(Json{{"uni_barcode", "DMK" + std::to_string(100000 + n * 10 + b) + "2024IN29KA0001EXTRA"},
                               {"original_barcode", b == 0 ? "890" + std::to_string(1000000 + n) : ""},
                               {"total_stocks_purchased", older ? 50 : left + 20},
                               {"total_stocks_sold", older ? 50 : 20},
                               {"total_stocks_left", older ? 0 : left},
                               {"cost_amount_including_tax", 42.5 + n},
                               {"cost_amount_excluding_tax", 40 + n},
                               {"selling_amount_including_tax", 60 + n},
                               {"mrp", 65 + n},
                               {"cgst_percent", 9},
                               {"sgst_percent", 9},
                               {"igst_percent", 0},
                               {"hsn_code", n % 4 == 0 ? Json() : Json("0902")},
                               {"purchase_timestamp", purchased - (older ? 30 * 86400 : 0)},
                               {"expiry_timestamp", purchased + 180 * 86400},
                               {"state_code_of_purchase", "karnataka"}});
    }
    return batches;
}

// The result depends only on the product id and the index, so the same review comes back whichever
// page or request asks for it.
Json reviewOf(const std::string &productId, size_t i)
{
    static const char *const names[] = {"Asha", "Ravi", "", "Meera", "Kabir"};
    static const char *const comments[] = {"Fresh and well packed.", "Good value for the price.", "",
                                           "Tastes just like home. Will order again for the whole family.",
                                           "Delivery was quick."};
    // Both tables must keep five entries for this index. Entry 2 is the anonymous case: no comment
    // and no customer name, with "guest" as the user name instead.
    const size_t k = i % 5;
    // Ratings run in half steps from 2.5 to 5: i = 0 gives 2.5 and i = 5 gives 5. Each review is
    // three days older than the one before it, so the list is already newest first.
    return Json{{"id", productId + "-r" + std::to_string(i + 1)},
                {"rating", 2.5 + double((i * 7) % 6) / 2},
                {"comment", comments[k]},
                {"customer_name", names[k]},
                {"user_name", k == 2 ? "guest" : ""},
                {"created_at", 1710000000 - qint64(i) * 86400 * 3}};
}

// One combination per product of the demo catalogue, with figures that differ from card to card.
std::vector<Json> combinationsOfCatalogue(const QString &rootUrl)
{
    std::vector<Json> list;
    // The catalogue is read by asking for p-1, p-2 and so on until one is missing. The ids must
    // therefore run without a gap, as products after a gap would be left out.
    for (int n = 1;; ++n) {
        const std::optional<Json> product = demoCatalogueProduct(QStringLiteral("p-%1").arg(n));
        if (!product)
            break;
        const std::string category = product->value("child_category", std::string());
        // A product may have a price that is no number. It counts as 0 for the MRP and cost worked
        // out below, while "sale_price" passes on the catalogue's own value, or null if there is
        // none.
        const double price = product->value("price_starts_from", Json(0)).is_number()
                                 ? product->value("price_starts_from", Json(0)).get<double>()
                                 : 0.0;
        // Every fifth product is out of stock. The same figure goes to batchesOf, so the first
        // batch holds exactly the total shown on the card.
        const int left = n % 5 == 0 ? 0 : n * 37;
        // The catalogue's child category goes into "parent_category", which is the field the
        // search reads, and "undefined" is sent as plain text. Purchased is the sum of left and
        // sold: for n = 3, 111 left and 1017 sold give 1128. The different divisors of n spread
        // the states, so that inactive, offline and unbranded products turn up in different mixes.
        list.push_back(Json{{"id", "comb-" + std::to_string(n)},
                            {"product_id", product->value("id", std::string())},
                            {"product_name", product->value("product_name", std::string())},
                            {"parent_category", category},
                            {"child_category", "undefined"},
                            {"brand_name", n % 3 == 0 ? "Dormek Foods" : "undefined"},
                            {"img_url", demoProductPictureUrl(rootUrl, jsonString(*product, "product_name"),
                                                              QString::fromStdString(category))},
                            {"sale_price", product->value("price_starts_from", Json())},
                            {"is_accessible_pos", true},
                            {"is_accessible_online", n % 2 == 0},
                            {"status", n % 7 == 0 ? "inactive" : "active"},
                            {"total_left", left},
                            {"total_sold", n * n * 113},
                            {"total_purchased", left + n * n * 113},
                            {"mrp", price + 10},
                            {"cost_price", price * 0.6},
                            {"max_discount_percent", n % 4 == 0 ? 12.5 : 5},
                            {"product_type", n % 2 == 0 ? "packaged" : "fresh"},
                            {"food_class", n % 3 == 0 ? "non_veg" : "veg"},
                            {"rating_count", n % 6 == 0 ? 0 : 14},
                            {"average_rating", 4.2},
                            {"auto_produce", false},
                            {"is_inventory_management_required", n % 3 != 0},
                            {"inventory", batchesOf(n, left)}});
    }
    return list;
}

// The words must already be in lower case, since only the record's text is lowered here. An empty
// word list matches any record, so the caller has to rule it out.
bool matches(const Json &record, const QStringList &words)
{
    // The line break between the fields stops a word from matching across the end of one field and
    // the start of the next.
    const QString text = QStringList{jsonString(record, "product_name"), jsonString(record, "parent_category"),
                                     jsonString(record, "brand_name")}
                             .join(QLatin1Char('\n'))
                             .toLower();
    // Every word has to occur somewhere, though not in the same field, so a brand and a product
    // name can be combined. Parts of words count too: "tea" also finds "steamed".
    return std::all_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w); });
}

// The pointers lead into the shared vector and stay valid only while nothing is added to it, so
// they are gathered anew for each request and not kept.
FakeResponse pageOf(const std::vector<const Json *> &chosen, const Json &body, int size, const char *message)
{
    // The requests name their size as "limit" or not at all; demoPage reads "page" and "page_size".
    Json paging = Json{{"page", body.is_object() ? body.value("page", Json(1)) : Json(1)}, {"page_size", size}};
    return demoPage(chosen.size(), [&](size_t i) { return *chosen[i]; }, paging, size, QString::fromLatin1(message));
}
} // namespace

DemoStoreProducts installDemoStoreProducts(FakeBackend &backend)
{
    const auto store = std::make_shared<std::vector<Json>>(combinationsOfCatalogue(backend.rootUrl()));

    // The listing, or one combination when the body asks for its "id" under "query".
    onSignedIn(backend, "POST", QStringLiteral("/show-my-store-products-combinations/"), [store](const RecordedRequest &r) {
        // Without an id under "query" the whole store is listed. An unknown id gives an empty
        // page, not a 404.
        const Json query = demoField(r, "query");
        const QString id = query.is_object() ? jsonString(query, "id") : QString();
        std::vector<const Json *> chosen;
        for (const Json &record : *store)
            if (id.isEmpty() || jsonString(record, "id") == id)
                chosen.push_back(&record);
        return pageOf(chosen, r.json(), kListPageSize, "Products fetched");
    });

    // Prices and switches: the keys under "data" change the stored combination.
    onSignedIn(backend, "PUT", QStringLiteral("/product-combinations/"), [store](const RecordedRequest &r) {
        // An id that is not text is treated as empty instead of raising an error on the
        // conversion.
        const QString id = fromStd(demoField(r, "products_combinations_id").is_string()
                                       ? demoField(r, "products_combinations_id").get<std::string>()
                                       : std::string());
        const Json data = demoField(r, "data");
        for (Json &record : *store) {
            // A body whose "data" is not an object skips every record and so ends in the same 404
            // as an unknown id.
            if (jsonString(record, "id") != id || !data.is_object())
                continue;
            // Keys are copied without a fixed list: existing ones are overwritten and new ones
            // added, while those not sent keep their values.
            for (auto it = data.begin(); it != data.end(); ++it)
                record[it.key()] = it.value();
            return FakeResponse::envelope(200, record, QStringLiteral("Product updated"));
        }
        return FakeResponse::envelope(404, Json(), QStringLiteral("Product not found"));
    });

    // Every product has two pages of reviews.
    onSignedIn(backend, "POST", QStringLiteral("/product-reviews/"), [](const RecordedRequest &r) {
        const Json query = demoField(r, "query");
        const Json id = query.is_object() ? query.value("product_id", Json()) : Json();
        const std::string productId = id.is_string() ? id.get<std::string>() : std::string();
        // Without a product id in text form there are no reviews. Any other id gets 14, whether or
        // not the store has the product: ten on the first page and four on the second.
        const size_t total = productId.empty() ? 0 : kReviewsPerProduct;
        Json paging = Json{{"page", r.json().is_object() ? r.json().value("page", Json(1)) : Json(1)},
                           {"page_size", kReviewPageSize}};
        return demoPage(total, [&](size_t i) { return reviewOf(productId, i); }, paging, kReviewPageSize,
                        QStringLiteral("Reviews fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/search-product-combinations/"), [store](const RecordedRequest &r) {
        const Json query = demoField(r, "query");
        const QString text = query.is_string() ? fromStd(query.get<std::string>()) : QString();
        // Lowered here because matches expects it. Skipping empty parts means that extra spaces
        // add no words and a query of spaces alone gives none.
        const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // With no words the result stays empty, unlike the listing, which shows everything when
        // nothing is asked for.
        std::vector<const Json *> chosen;
        for (const Json &record : *store)
            if (!words.isEmpty() && matches(record, words))
                chosen.push_back(&record);
        return pageOf(chosen, r.json(), kSearchPageSize, "Search results");
    });
    // The same vector the handlers hold, not a copy, so whatever the caller adds is listed and
    // searched from the next request on.
    return store;
}
