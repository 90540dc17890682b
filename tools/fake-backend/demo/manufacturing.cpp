/*
 * Answers the recipe and production requests of the fake back-end from an in-memory list of BOMs
 * and the store's own product records. A BOM is built the same way whether it is seeded or posted,
 * then looked up by id for details, a feasibility check or a run. Both the check and the run first
 * turn it into rows of need against stock; the check reports those rows, while the run goes on to
 * change stock. The two handlers share one recipe list, and product records are edited in place,
 * so a later request sees what an earlier run left.
 */
#include "demo/manufacturing.h"
#include "demo/dashboard.h"
#include "demo/demo_common.h"
#include <QDateTime>
#include <cmath>
#include <memory>

namespace {

// State shared by the two request handlers for as long as either is registered; the counters
// advance together with the records they number.
struct Recipes
{
    Json boms = Json::array();   // full records: the list's keys plus "components"
    // Taken by bomOf for each new BOM, so the three seeded recipes get 1, 2 and 3 and the first
    // created one gets 4.
    int nextId = 1;
    int nextVoucher = 1;
};

// Reads a field as text without throwing: a body that is not an object, a missing key and a null
// all give an empty string, which callers treat as "not given".
QString textOf(const Json &body, const char *key)
{
    return body.is_object() && body.contains(key) && !body[key].is_null() ? jsonText(body[key]) : QString();
}

// Accepts a JSON number or a string holding one, so 2.5 and "2.5" read alike. Null, a boolean or
// text that does not parse gives the fallback, which is why callers can pass optional fields
// straight in.
double numberOf(const Json &value, double fallback = 0)
{
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double parsed = value.is_string() ? fromStd(value.get<std::string>()).toDouble(&ok) : 0;
    return ok ? parsed : fallback;
}

// Whole figures go out as whole numbers, as the back-end sends them.
Json figure(double value)
{
    // The size limit keeps the cast inside the range of qint64; larger values and fractions stay
    // doubles. So 4.0 goes out as 4 and 2.5 as 2.5.
    return value == std::trunc(value) && std::abs(value) < 1e15 ? Json(qint64(value)) : Json(value);
}

// Finds a product record by id with a linear search and returns a pointer into the shared store,
// so writing through it changes the stock other requests see. The pointer holds only while no
// record is added to or removed from that array. Null means no such product, and callers must
// check for it.
Json *combination(const DemoStoreProducts &store, const QString &id)
{
    for (Json &record : *store)
        if (jsonString(record, "id") == id)
            return &record;
    return nullptr;
}

// Ids are compared as text, not as JSON values, and a null id goes straight to the fallback
// instead of matching a unit.
QString unitCode(const Json &unitId, const QString &fallback)
{
    for (const Json &unit : demoUnits())
        if (!unitId.is_null() && jsonText(unit["id"]) == jsonText(unitId))
            return jsonString(unit, "code");
    return fallback;
}

// Gives a JSON null when the id is null or unknown, which is how a recipe tied to no order method
// appears in the answers.
Json orderMethodName(const Json &methodId)
{
    for (const Json &method : demoOrderMethods())
        if (!methodId.is_null() && jsonText(method["id"]) == jsonText(methodId))
            return method["order_method_name"];
    return nullptr;
}

// A component as the details dialog reads it, kept with the ids a run needs.
Json component(const DemoStoreProducts &store, const Json &raw)
{
    // An unknown id still yields a component, named "Unknown item", because the record is looked
    // up here only for its name; createRefusal is what turns such ids away for posted recipes.
    const QString id = textOf(raw, "raw_combination_id");
    const Json *record = combination(store, id);
    return Json{{"raw_combination_id", toStd(id)},
                {"raw_item", record ? (*record)["product_name"] : Json("Unknown item")},
                {"quantity", figure(numberOf(raw.value("quantity", Json(0))))},
                {"unit", toStd(unitCode(raw.value("unit_id", Json()), QStringLiteral("PCS")))},
                {"scrap_percentage", figure(numberOf(raw.value("scrap_percentage", Json(0))))},
                {"is_optional", raw.value("is_optional", Json(false)).is_boolean() && raw["is_optional"].get<bool>()}};
}

// Builds the stored form of a recipe from a request-shaped body, taking the next id as it goes. It
// does not add the result to the list; the caller must push it.
Json bomOf(Recipes &recipes, const DemoStoreProducts &store, const QString &finishedId, const Json &body)
{
    const Json *finished = combination(store, finishedId);
    const Json method = body.value("order_method_id", Json());
    // The version is one more than the number of recipes already held for the same product, so the
    // second recipe for comb-17 gets version 2. This counts correctly only if the new BOM is
    // pushed after this call.
    int version = 1;
    for (const Json &bom : recipes.boms)
        if (jsonString(bom, "finished_combination_id") == finishedId)
            ++version;
    Json components = Json::array();
    for (const Json &raw : body.value("components", Json::array()))
        components.push_back(component(store, raw));
    return Json{{"id", recipes.nextId++},
                {"version", version},
                {"finished_combination_id", toStd(finishedId)},
                {"finished_item", finished ? (*finished)["product_name"] : Json("Unknown item")},
                {"order_method_name", orderMethodName(method)},
                {"is_active", true},
                {"output_quantity", figure(numberOf(body.value("output_quantity", Json(1)), 1))},
                {"output_unit", toStd(unitCode(body.value("output_unit_id", Json()), QStringLiteral("PCS")))},
                {"components_count", components.size()},
                {"components", components}};
}

// The pointer goes stale once another BOM is pushed, since the array may reallocate. A null id
// never matches, so a request without one ends as "not found".
Json *bomById(Recipes &recipes, const Json &id)
{
    for (Json &bom : recipes.boms)
        if (!id.is_null() && jsonText(bom["id"]) == jsonText(id))
            return &bom;
    return nullptr;
}

// A missing record counts as no stock, which makes a component of an unknown product short as soon
// as some of it is needed.
double stockLeft(const Json *record)
{
    return record ? numberOf(record->value("total_left", Json(0))) : 0;
}

// What a run of `runs` times the BOM's output needs of each component, against the stock.
Json needs(const DemoStoreProducts &store, const Json &bom, double runs)
{
    Json rows = Json::array();
    for (const Json &c : bom["components"]) {
        const Json *record = combination(store, jsonString(c, "raw_combination_id"));
        // Scrap is added on top of the recipe quantity: 1 with 2.5 percent scrap over 3 runs needs
        // 1 * 1.025 * 3 = 3.075. Runs may be a fraction.
        const double required = numberOf(c["quantity"]) * (1 + numberOf(c["scrap_percentage"]) / 100) * runs;
        const double available = stockLeft(record);
        const double unitCost = record ? numberOf(record->value("cost_price", Json(0))) : 0;
        // Sufficiency is judged on the unrounded need, while the quantity shown is rounded to
        // three decimals and the cost to two. produce reads these rows back, so their keys serve
        // both as the answer and as the input of a run.
        rows.push_back(Json{{"raw_combination_id", c["raw_combination_id"]},
                            {"raw_item", c["raw_item"]},
                            {"required_quantity", figure(std::round(required * 1000) / 1000)},
                            {"available_quantity", figure(available)},
                            {"unit", c["unit"]},
                            {"is_optional", c["is_optional"]},
                            {"is_sufficient", available >= required},
                            {"total_cost", figure(std::round(required * unitCost * 100) / 100)}});
    }
    return rows;
}

// A short optional component does not block a run. A BOM without rows counts as covered.
bool covered(const Json &rows)
{
    for (const Json &row : rows)
        if (!row["is_sufficient"].get<bool>() && !row["is_optional"].get<bool>())
            return false;
    return true;
}

double costOf(const Json &rows)
{
    double total = 0;
    for (const Json &row : rows)
        total += numberOf(row["total_cost"]);
    // The rows are already rounded to two decimals; rounding the sum again removes the residue
    // that adding binary fractions leaves.
    return std::round(total * 100) / 100;
}

// How many whole runs the stock covers.
double maxRuns(const DemoStoreProducts &store, const Json &bom)
{
    // Starting value meaning "no limit found yet". If no required component has a positive need,
    // it survives the loop and the answer is 0 instead of a huge number.
    double most = 1e9;
    for (const Json &c : bom["components"]) {
        if (c["is_optional"].get<bool>())
            continue;
        const double per = numberOf(c["quantity"]) * (1 + numberOf(c["scrap_percentage"]) / 100);
        // Rounded down because a part of a run does not count: with 10 in stock and 1.025 needed
        // per run, 10 / 1.025 is about 9.76, giving 9.
        if (per > 0)
            most = std::min(most, std::floor(stockLeft(combination(store, jsonString(c, "raw_combination_id"))) / per));
    }
    return most == 1e9 ? 0 : most;
}

// Takes `quantity` out of a combination's total and its batches, oldest stock first.
void consume(Json &record, double quantity)
{
    // The total is held at zero or above, while the sold figure grows by the full quantity.
    record["total_left"] = figure(std::max(0.0, stockLeft(&record) - quantity));
    record["total_sold"] = figure(numberOf(record.value("total_sold", Json(0))) + quantity);
    // Batches are drained in array order, each giving what it has until the quantity is met. With
    // 3 and 5 left and 4 to take, the first drops to 0 and the second to 4; batches after that are
    // rewritten with the same figures.
    for (Json &batch : record["inventory"]) {
        const double left = numberOf(batch.value("total_stocks_left", Json(0)));
        const double taken = std::min(left, quantity);
        batch["total_stocks_left"] = figure(left - taken);
        batch["total_stocks_sold"] = figure(numberOf(batch.value("total_stocks_sold", Json(0))) + taken);
        quantity -= taken;
    }
}

// Run once, before the handlers are registered. The seeds go through bomOf as a posted recipe
// does, so ids, versions and component names come out by the same rules.
void seed(Recipes &recipes, const DemoStoreProducts &store)
{
    // Veg Biryani (comb-17): a universal recipe and a parcel one; Masala Dosa (comb-13) for dine-in.
    const auto raw = [](const char *id, double quantity, int unit, double scrap = 0, bool optional = false) {
        // Shaped like a component in a create request, with a unit id and not a code, because
        // bomOf translates it.
        return Json{{"raw_combination_id", id}, {"quantity", quantity}, {"unit_id", unit}, {"scrap_percentage", scrap},
                    {"is_optional", optional}};
    };
    // With no order_method_id the method name becomes null, which makes this the universal recipe.
    recipes.boms.push_back(bomOf(recipes, store, QStringLiteral("comb-17"),
                                 Json{{"output_quantity", 4}, {"output_unit_id", 1},
                                      {"components", Json::array({raw("comb-19", 1, 2, 2.5), raw("comb-21", 0.2, 3),
                                                                  raw("comb-23", 0.05, 2, 0, true)})}}));
    recipes.boms.push_back(bomOf(recipes, store, QStringLiteral("comb-17"),
                                 Json{{"output_quantity", 2}, {"output_unit_id", 1}, {"order_method_id", 2},
                                      {"components", Json::array({raw("comb-19", 0.5, 2), raw("comb-21", 0.1, 3)})}}));
    recipes.boms.push_back(bomOf(recipes, store, QStringLiteral("comb-13"),
                                 Json{{"output_quantity", 10}, {"output_unit_id", 1}, {"order_method_id", 1},
                                      {"components", Json::array({raw("comb-19", 1, 2), raw("comb-21", 0.25, 3),
                                                                  raw("comb-23", 0.02, 2)})}}));
}

// Works on a copy, so the stored BOM keeps its components for details and runs; the list entry
// still carries components_count.
Json listed(const Json &bom)
{
    Json entry = bom;
    entry.erase("components");
    return entry;
}

// Why a create body is refused; empty when it is accepted.
QString createRefusal(const DemoStoreProducts &store, const Json &body)
{
    // The checks run in order and the first failure is the one reported. The body must already be
    // an object, which the create flag ensures.
    if (!combination(store, textOf(body, "finished_combination_id")))
        return QStringLiteral("Finished combination not found");
    // A missing or unreadable quantity reads as 0 and is refused here, so bomOf's own default of 1
    // does not come into play for posted recipes.
    if (numberOf(body.value("output_quantity", Json(0))) <= 0)
        return QStringLiteral("Output quantity must be greater than 0");
    const Json components = body.value("components", Json());
    if (!components.is_array() || components.empty())
        return QStringLiteral("Add at least one component");
    for (const Json &c : components) {
        const QString id = textOf(c, "raw_combination_id");
        if (!combination(store, id))
            return QStringLiteral("Raw material %1 not found").arg(id);
        if (id == textOf(body, "finished_combination_id"))
            return QStringLiteral("A product cannot be its own raw material");
    }
    return {};
}

// Carries out a run in two stages: every check comes first and changes nothing, then stock is
// moved. Keep that order, or a refused run would leave the components partly used up.
FakeResponse produce(Recipes &recipes, const DemoStoreProducts &store, const Json &body)
{
    Json *bom = bomById(recipes, body.value("bom_id", Json()));
    if (!bom)
        return FakeResponse::envelope(404, Json{{"message", "BOM not found"}}, QStringLiteral("BOM not found"));
    if (textOf(body, "godown_id").isEmpty())
        return FakeResponse::envelope(400, Json{{"message", "Godown is required"}}, QStringLiteral("Godown is required"));
    const double runs = numberOf(body.value("quantity_multiplier", Json(1)), 1);
    const Json rows = needs(store, *bom, runs);
    if (!covered(rows)) {
        QString short_;
        // The loop does not stop at the first match, so the message names the last required
        // component that is short.
        for (const Json &row : rows)
            if (!row["is_sufficient"].get<bool>() && !row["is_optional"].get<bool>())
                short_ = jsonString(row, "raw_item");
        const QString message = QStringLiteral("Insufficient stock for %1").arg(short_);
        return FakeResponse::envelope(400, Json{{"message", toStd(message)}}, message);
    }
    int used = 0;
    for (const Json &row : rows) {
        Json *record = combination(store, jsonString(row, "raw_combination_id"));
        // A short optional component is left out entirely, not used in part, and is not counted in
        // components_consumed.
        if (!record || (!row["is_sufficient"].get<bool>()))
            continue;
        consume(*record, numberOf(row["required_quantity"]));
        ++used;
    }
    // Two runs of a BOM that yields 4 make 8 units.
    const double made = numberOf((*bom)["output_quantity"]) * runs;
    const double cost = costOf(rows);
    Json *finished = combination(store, jsonString(*bom, "finished_combination_id"));
    // The counter starts at 1, so the first voucher is PRD-1001. Refused runs return earlier and
    // use up no number.
    const std::string voucher = "PRD-" + std::to_string(1000 + recipes.nextVoucher++);
    if (finished) {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The run's cost is spread over the units made, so 100 over 8 gives 12.5 each; the guard
        // avoids dividing by zero. The new batch goes in at the front of the inventory with this
        // unit cost and expires after two days, and the product's totals rise by the same amount
        // to stay in step with it.
        const double perUnit = made > 0 ? std::round(cost / made * 100) / 100 : 0;
        (*finished)["inventory"].insert((*finished)["inventory"].begin(),
                                        Json{{"uni_barcode", voucher + "-" + std::to_string(now)},
                                             {"original_barcode", ""},
                                             {"total_stocks_purchased", figure(made)},
                                             {"total_stocks_sold", 0},
                                             {"total_stocks_left", figure(made)},
                                             {"cost_amount_including_tax", figure(perUnit)},
                                             {"cost_amount_excluding_tax", figure(perUnit)},
                                             {"selling_amount_including_tax", (*finished)["sale_price"]},
                                             {"mrp", (*finished)["mrp"]},
                                             {"cgst_percent", 0},
                                             {"sgst_percent", 0},
                                             {"igst_percent", 0},
                                             {"hsn_code", nullptr},
                                             {"purchase_timestamp", now},
                                             {"expiry_timestamp", now + 2 * 86400},
                                             {"state_code_of_purchase", "karnataka"}});
        (*finished)["total_left"] = figure(stockLeft(finished) + made);
        (*finished)["total_purchased"] = figure(numberOf(finished->value("total_purchased", Json(0))) + made);
    }
    return FakeResponse::envelope(200,
                                  Json{{"message", "Production recorded"},
                                       {"voucher_number", voucher},
                                       {"output_item", (*bom)["finished_item"]},
                                       {"output_quantity", figure(made)},
                                       {"components_consumed", used},
                                       {"total_cost", figure(cost)}},
                                  QStringLiteral("Production recorded"));
}
} // namespace

void installDemoManufacturing(FakeBackend &backend, DemoStoreProducts store)
{
    // Held by shared pointer because both handlers copy it and outlive this function; a recipe
    // created through one path can then be checked through the other.
    auto recipes = std::make_shared<Recipes>();
    seed(*recipes, store);

    // One path for the list, the details, a new BOM and a production run, told apart by the body.
    onSignedIn(backend, "POST", QStringLiteral("/bom-operations/"), [recipes, store](const RecordedRequest &r) {
        const Json body = r.json();
        // Only a JSON true counts, not 1 or "true". The branches are tried in order, so a body
        // with several flags set is handled by the first that matches.
        const auto flag = [&](const char *key) { return body.is_object() && body.value(key, Json()) == Json(true); };
        if (flag("list")) {
            const QString finished = textOf(body, "product_combination_id");
            Json boms = Json::array();
            for (const Json &bom : recipes->boms)
                if (jsonString(bom, "finished_combination_id") == finished && bom["is_active"].get<bool>())
                    boms.push_back(listed(bom));
            return FakeResponse::envelope(200, Json{{"boms", boms}}, QStringLiteral("BOMs fetched"));
        }
        if (flag("view_details")) {
            const Json *bom = bomById(*recipes, body.value("bom_id", Json()));
            if (!bom)
                return FakeResponse::envelope(404, Json{{"message", "BOM not found"}}, QStringLiteral("BOM not found"));
            return FakeResponse::envelope(200, Json{{"bom", *bom}}, QStringLiteral("BOM fetched"));
        }
        if (flag("create")) {
            const QString refusal = createRefusal(store, body);
            if (!refusal.isEmpty())
                return FakeResponse::envelope(400, Json{{"message", toStd(refusal)}}, refusal);
            // Pushed after bomOf has counted the existing versions; the answer then reads the id
            // back from the end of the list.
            recipes->boms.push_back(bomOf(*recipes, store, textOf(body, "finished_combination_id"), body));
            return FakeResponse::envelope(201,
                                          Json{{"message", "BOM created successfully."},
                                               {"bom_id", recipes->boms.back()["id"]}},
                                          QStringLiteral("BOM created"));
        }
        if (flag("produce"))
            return produce(*recipes, store, body);
        return FakeResponse::envelope(400, Json{{"message", "Unknown BOM operation"}}, QStringLiteral("Unknown BOM operation"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/validate-production-possibility/"), [recipes, store](const RecordedRequest &r) {
        const Json body = r.json();
        // A body that is not an object becomes a null id and ends in the 404 below, so the later
        // reads can rely on having an object.
        const Json *bom = bomById(*recipes, body.is_object() ? body.value("bom_id", Json()) : Json());
        if (!bom)
            return FakeResponse::envelope(404, Json(), QStringLiteral("BOM not found"));
        const double wanted = numberOf(body.value("quantity_to_produce", Json(0)));
        const double perRun = numberOf((*bom)["output_quantity"]);
        // The wanted quantity is turned into runs, whole or not: 6 units of a BOM yielding 4 is
        // 1.5 runs. Stock is read but not changed here.
        const Json rows = needs(store, *bom, perRun > 0 ? wanted / perRun : 0);
        // Warnings cover optional components too, so an answer can be feasible and still carry
        // warnings.
        Json warnings = Json::array();
        for (const Json &row : rows)
            if (!row["is_sufficient"].get<bool>())
                warnings.push_back(toStd(QStringLiteral("Short of %1: %2 %3 needed, %4 available")
                                             .arg(jsonString(row, "raw_item"), jsonText(row["required_quantity"]),
                                                  jsonString(row, "unit"), jsonText(row["available_quantity"]))));
        // The limit is whole runs times the yield: 9 runs of 4 give 36, whatever quantity was
        // asked for.
        return FakeResponse::envelope(200,
                                      Json{{"feasible", covered(rows)},
                                           {"output_item", (*bom)["finished_item"]},
                                           {"output_quantity", figure(wanted)},
                                           {"total_cost_estimate", figure(costOf(rows))},
                                           {"production_limit", Json{{"max_producible_quantity", figure(maxRuns(store, *bom) * perRun)}}},
                                           {"warnings", warnings},
                                           {"components", rows}},
                                      QStringLiteral("Feasibility checked"));
    });
}
