/*
 * Seeds an in-memory set of godowns, racks and stock batches and answers the requests that list,
 * create, edit and search them. The handlers share one StockPlaces through a shared pointer, so a
 * change made by one request shows in the next and is lost when the backend goes away. Batches are
 * generated from a small product table by index arithmetic, which gives the same mix on each run,
 * with dates counted back from the moment of installing. Ids arrive as numbers or text and pass
 * through idValue before they are compared. The stock summary is worked out from the product table
 * alone, so batch edits do not change it.
 */
#include "demo/stock.h"
#include "demo/demo_common.h"
#include <QDateTime>
#include <memory>

namespace {
// Used when a list body names no "limit". The 62 batches of rack 11 then make pages of 25, 25 and
// 12.
constexpr int kBatchPageSize = 25;
constexpr qint64 kDay = 86400;

// Racks point to their godown by the "godown" id, and batches carry both "rack_id" and
// "godown_id". Nothing enforces these links, so seeded data has to keep them consistent by hand.
struct StockPlaces {
    Json godowns = Json::array(
        {Json{{"id", 1}, {"name", "Main Godown"}, {"address", "Back room"}, {"description", "Dry goods"},
              {"is_active", true}, {"is_primary", true}},
         Json{{"id", 2}, {"name", "Cold Store"}, {"address", "Basement"}, {"description", "Dairy and frozen"},
              {"is_active", true}, {"is_primary", false}}});
    Json racks = Json::array(
        {Json{{"id", 11}, {"name", "A1"}, {"godown", 1}, {"level", 1}, {"description", "Spices"}, {"is_active", true}},
         Json{{"id", 12}, {"name", "A2"}, {"godown", 1}, {"level", 2}, {"description", "Tea and coffee"},
              {"is_active", true}},
         Json{{"id", 21}, {"name", "C1"}, {"godown", 2}, {"level", 1}, {"description", "Milk"}, {"is_active", true}}});
    Json batches = Json::array();
    // The counters start above the seeded ids (godowns 1 and 2, racks 11, 12 and 21) and only go
    // up, so a created entry never takes an id already in use.
    int nextGodown = 3;
    int nextRack = 30;
};

struct DemoProduct {
    const char *name;
    const char *variation;
    const char *parent;
    const char *child;
    double mrp;
};

// The order matters: summaryFor gives the row at index 9, the milk, its unit by position, and
// addBatches picks rows by index. A new row belongs at the end unless both are adjusted.
const DemoProduct kProducts[] = {
    {"Turmeric Powder", "200 g", "spices", "POWDERS", 60},    {"Red Chilli Powder", "100 g", "spices", "POWDERS", 45},
    {"Cumin Seeds", "250 g", "spices", "WHOLE SPICES", 120}, {"Black Pepper", "100 g", "spices", "WHOLE SPICES", 95},
    {"Garam Masala", "100 g", "spices", "BLENDS", 80},        {"Assam Tea", "500 g", "beverages", "TEA", 240},
    {"Filter Coffee", "250 g", "beverages", "COFFEE", 180},   {"Basmati Rice", "1 kg", "grains", "RICE", 150},
    {"Toor Dal", "1 kg", "grains", "PULSES", 160},            {"Full Cream Milk", "1 l", "dairy", "MILK", 68},
};

// The batches of one rack: rack 11 fills three pages with a mix of stock, channels and dates.
void addBatches(Json &batches, int rackId, int godownId, int count, int firstId)
{
    // Dates hang on the current time so that the stock looks recent whenever the demo starts. A
    // purchase is at most 39 days old and expiry comes 300 days after it, so dated batches have at
    // least 261 days left at that moment.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 0; i < count; ++i) {
        // The rack id shifts the starting row so racks do not all open with the same product: rack
        // 11 starts at index 1 (11 % 10), rack 12 at index 2.
        const DemoProduct &p = kProducts[(i + rackId) % std::size(kProducts)];
        // Ranges from 20 to 79. It must stay at 1 or more, because the next line uses it as a
        // divisor.
        const double purchased = 20 + (i * 7) % 60;
        // The remainder keeps sold below purchased, so the difference is positive. For i = 3, 41
        // are purchased and 15 sold, which leaves 26.
        const double sold = (i * 5) % int(purchased);
        // Rows divisible by 9 are sold out, other rows divisible by 4 are low on stock with 4, 6
        // or 8 left, and the rest keep the plain difference. The first two cases are set for
        // display and need not add up: i = 4 has 48 purchased and 20 sold, but 8 left.
        const double left = i % 9 == 0 ? 0 : (i % 4 == 0 ? 4 + i % 6 : purchased - sold);
        const double cost = p.mrp * 0.7;
        // The age in days wraps at 40, so the rows are not in date order: i = 13 is 39 days old
        // and i = 14 only 2. The inventory list therefore sorts them itself.
        const qint64 bought = now - kDay * ((i * 3) % 40);
        Json batch{{"id", firstId + i},
                   {"product_combination_data",
                    Json{{"product_name", p.name},
                         {"variation_value", p.variation},
                         {"img_url", ""},
                         {"product_type", "physical"},
                         {"parent_category", p.parent},
                         {"child_category", p.child}}},
                   {"is_accessible_online", i % 3 != 1},
                   {"is_accessible_pos", i % 5 != 2},
                   {"purchase_timestamp", bought},
                   {"created_timestamp", bought + 600},
                   {"manufactured_on_timestamp", bought - 20 * kDay},
                   {"total_stocks_purchased", purchased},
                   {"total_stocks_sold", sold},
                   {"total_stocks_returned", i % 7 == 0 ? 1 : 0},
                   {"total_stocks_left", left},
                   {"mrp", p.mrp},
                   {"cost_amount_excluding_tax", cost},
                   {"cost_amount_including_tax", cost * 1.05},
                   {"selling_amount_excluding_tax", p.mrp * 0.9 - (i % 5)},
                   {"state_code_of_purchase", "karnataka"},
                   {"category_name", p.child},
                   {"hsn_code", "0910"},
                   {"rack_id", rackId},
                   {"godown_id", godownId}};
        // Rows 3, 9, 15 and so on have no expiry key at all, rather than a null one, so that
        // readers meet a batch without an expiry date.
        if (i % 6 != 3)
            batch["expiry_timestamp"] = bought + 300 * kDay;
        batches.push_back(std::move(batch));
    }
}

// A number when the text is one, so that ids given as text match the demo's numeric ids.
Json idValue(const Json &value)
{
    // Numbers, null and other non-text values pass through unchanged, so a missing id stays null
    // and matches no numeric id.
    if (!value.is_string())
        return value;
    // toLongLong returns 0 for text that is no number, so the flag is what tells "0" from "abc".
    // "12" becomes 12, while "abc" stays text and matches no numeric id.
    bool ok = false;
    const qint64 number = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
    return ok ? Json(number) : value;
}

// The racks a list body asks for: all, or those of one godown ("query": {"godown"}, its id as a
// number or its text).
Json racksAsked(const Json &racks, const Json &body)
{
    const Json query = body.is_object() ? body.value("query", Json()) : Json();
    // Without a godown filter the whole list goes back, inactive racks included. The filtered
    // branch below keeps active racks only.
    if (!query.is_object() || !query.contains("godown"))
        return racks;
    Json picked = Json::array();
    for (const Json &rack : racks)
        if (rack["godown"] == idValue(query["godown"]) && rack.value("is_active", true))
            picked.push_back(rack);
    return picked;
}

// One page of batches with "pagination"."total_count", as the inventory lists answer.
FakeResponse batchPage(const Json &all, const Json &body, const QString &message)
{
    // A page below 1 is read as page 1, which keeps the start index from going negative.
    const int page = std::max(1, body.is_object() ? body.value("page", 1) : 1);
    const int limit = body.is_object() ? body.value("limit", kBatchPageSize) : kBatchPageSize;
    Json records = Json::array();
    // Page 3 with a limit of 25 starts at index 50 and, with 62 batches, stops after 12 records. A
    // page past the end gives an empty list, still with status 200.
    for (size_t i = size_t((page - 1) * limit); i < all.size() && records.size() < size_t(limit); ++i)
        records.push_back(all[i]);
    // Compares the end of this page with the total: for 62 batches page 2 ends at 50 and has a
    // next page, page 3 ends at 75 and has none.
    const bool hasNext = size_t(page * limit) < all.size();
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", toStd(message)},
                                        {"response", records},
                                        {"pagination", Json{{"page", page},
                                                            {"total_count", all.size()},
                                                            {"has_next", hasNext}}}});
}

// The year picks the label and nothing else; quantities, rates and values are the same for any
// year.
Json summaryFor(const Json &yearId)
{
    Json items = Json::array();
    double closing = 0;
    for (size_t i = 0; i < std::size(kProducts); ++i) {
        const DemoProduct &p = kProducts[i];
        const double quantity = 12.0 + double(i) * 3.5;
        const double rate = p.mrp * 0.7;
        closing += quantity * rate;
        // Purchased less sold equals the quantity held, as the sold figure of 10 is added back to
        // purchased. The first row holds 12 at a rate of 42, a total value of 504.
        items.push_back(Json{{"product_name", p.name},
                             {"unit", i == 9 ? "l" : "pcs"},
                             {"quantity", quantity},
                             {"avg_rate", rate},
                             {"total_value", quantity * rate},
                             {"movement", Json{{"purchased", quantity + 10}, {"sold", 10}}}});
    }
    // A fixed figure, not the closing value of another year. The rows add up to about 25037.60, so
    // the change comes out as "-23212.90".
    const double opening = 48250.5;
    const double change = closing - opening;
    // The id may be the number 1 or the text "1" for FY 2025-26; anything else, null included, is
    // labelled FY 2026-27. The plus sign is added by hand because QString::number writes a sign
    // for negative values only.
    return Json{{"store_name", "Demo Store"},
                {"fy_label", yearId == Json(1) || yearId == Json("1") ? "FY 2025-26" : "FY 2026-27"},
                {"as_of", "2026-12-15"},
                {"summary", Json{{"total_items", items.size()},
                                 {"opening_stock_value", opening},
                                 {"closing_stock_value", closing},
                                 {"stock_appreciation",
                                  (change >= 0 ? "+" : "") + QString::number(change, 'f', 2).toStdString()}}},
                {"items", items}};
}
} // namespace

void installDemoStock(FakeBackend &backend)
{
    // Each handler that needs the places captures this pointer by value, which keeps them alive
    // after this function returns.
    auto places = std::make_shared<StockPlaces>();
    // The first ids are spaced so that the ranges do not overlap: 1001 to 1062, 2001 to 2004 and
    // 3001 to 3003. The godown passed here must be the rack's own, since the inventory list
    // matches both ids.
    addBatches(places->batches, 11, 1, 62, 1001);
    addBatches(places->batches, 12, 1, 4, 2001);
    addBatches(places->batches, 21, 2, 3, 3001);

    onSignedIn(backend, "POST", QStringLiteral("/godowns/"), [places](const RecordedRequest &r) {
        const Json body = r.json();
        // One route both lists and creates. Only the JSON value true creates; a 1 or the text
        // "true" falls through to the listing.
        if (demoField(r, "create") == Json(true)) {
            Json godown{{"id", places->nextGodown++},
                        {"name", body.value("name", "")},
                        {"address", body.value("address", "")},
                        {"description", body.value("description", "")},
                        {"is_active", body.value("is_active", true)},
                        {"is_primary", body.value("is_primary", false)}};
            places->godowns.push_back(godown);
            return FakeResponse::envelope(201, godown, QStringLiteral("Godown created"));
        }
        return FakeResponse::envelope(200, places->godowns, QStringLiteral("Godowns fetched"));
    });
    onSignedIn(backend, "PUT", QStringLiteral("/godowns/"), [places](const RecordedRequest &r) {
        const Json body = r.json();
        // A missing id becomes null, matches no godown and ends in the 404 below.
        const Json id = idValue(body.value("godown_id", Json()));
        for (Json &godown : places->godowns)
            if (godown["id"] == id) {
                // Only these keys can change, and only when the body has them, so a partial update
                // leaves the other values alone and the id stays fixed.
                for (const char *key : {"name", "address", "description", "is_active", "is_primary"})
                    if (body.contains(key))
                        godown[key] = body[key];
                return FakeResponse::envelope(200, godown, QStringLiteral("Godown updated"));
            }
        return FakeResponse::envelope(404, Json(), QStringLiteral("Godown not found"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/racks/"), [places](const RecordedRequest &r) {
        const Json body = r.json();
        if (demoField(r, "create") == Json(true)) {
            // The godown id is turned into a number before it is stored, because racksAsked
            // converts only the asked id and compares it with the stored one as it stands.
            Json rack{{"id", places->nextRack++},
                      {"name", body.value("name", "")},
                      {"godown", idValue(body.value("godown", Json()))},
                      {"level", body.value("level", Json(1))},
                      {"description", body.value("description", "")},
                      {"is_active", body.value("is_active", true)}};
            places->racks.push_back(rack);
            // The list comes ordered by name.
            std::stable_sort(places->racks.begin(), places->racks.end(), [](const Json &a, const Json &b) {
                // Names compare character by character, so "A10" comes before "A2". Racks of the
                // same name keep the order in which they were added.
                return a.value("name", "") < b.value("name", "");
            });
            return FakeResponse::envelope(201, rack, QStringLiteral("Rack created"));
        }
        return FakeResponse::envelope(200, racksAsked(places->racks, body), QStringLiteral("Racks fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/product-inventory/"), [places](const RecordedRequest &r) {
        const Json body = r.json();
        const Json query = body.value("query", Json::object());
        // Both ids have to match. If either is missing it is null, no batch fits and the answer is
        // an empty page.
        const Json rackId = idValue(query.value("rack_id", Json()));
        const Json godownId = idValue(query.value("godown_id", Json()));
        Json mine = Json::array();
        for (const Json &batch : places->batches)
            if (batch["rack_id"] == rackId && batch["godown_id"] == godownId)
                mine.push_back(batch);
        // Newest purchase first, as "-purchase_timestamp" asks.
        std::stable_sort(mine.begin(), mine.end(), [](const Json &a, const Json &b) {
            // The 0LL default makes value() read the timestamps as 64-bit numbers; a plain 0 would
            // read them as int. Equal times keep their stored order, as with batches 1001 and
            // 1041, both bought on day 0.
            return a.value("purchase_timestamp", 0LL) > b.value("purchase_timestamp", 0LL);
        });
        return batchPage(mine, body, QStringLiteral("Inventory fetched"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/product-inventory-search/"), [places](const RecordedRequest &r) {
        const Json body = r.json();
        // An empty or absent query is contained in any name, so it lists every batch. Hits span
        // the racks and stay in stored order, without the sorting of the rack listing.
        const QString query = QString::fromStdString(body.value("query", "")).trimmed();
        Json hits = Json::array();
        for (const Json &batch : places->batches) {
            const QString name = QString::fromStdString(batch["product_combination_data"].value("product_name", ""));
            if (name.contains(query, Qt::CaseInsensitive))
                hits.push_back(batch);
        }
        return batchPage(hits, body, QStringLiteral("Search results"));
    });
    onSignedIn(backend, "PUT", QStringLiteral("/product-inventory/"), [places](const RecordedRequest &r) {
        const Json body = r.json();
        const Json id = idValue(body.value("product_inventory_id", Json()));
        const Json data = body.value("data", Json::object());
        for (Json &batch : places->batches)
            if (batch["id"] == id) {
                // Only the two sale channels can be changed here. Other keys under "data" are
                // ignored and the answer is still a success with the batch as it stands.
                for (const char *key : {"is_accessible_online", "is_accessible_pos"})
                    if (data.contains(key))
                        batch[key] = data[key];
                return FakeResponse::envelope(200, batch, QStringLiteral("Inventory updated"));
            }
        return FakeResponse::envelope(404, Json(), QStringLiteral("Batch not found"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/reports/stock-summary/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, summaryFor(demoField(r, "financial_year_id")),
                                      QStringLiteral("Stock summary generated"));
    });
}
