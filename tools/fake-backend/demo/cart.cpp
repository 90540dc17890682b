/*
 * Answers the counter's cart requests from memory, with one cart per store and shopper held in a
 * single DemoCart. installDemoCart binds each path to a method; the method finds the cart through
 * cartKey, looks the product up in the demo catalogue, and changes lines or refuses with a
 * message. A line stores ids, a quantity and a discount percent but no price, so each validation
 * prices the lines afresh from the catalogue. The caller gets back a checkout function that works
 * on the same carts, validating first and then removing the cart.
 */
#include "demo/cart.h"
#include "core/format.h"
#include "demo/catalogue.h"
#include "demo/demo_common.h"
#include "support/fake_backend.h"
#include <QMap>
#include <algorithm>
#include <cmath>
#include <memory>
#include <variant>
#include <vector>

// Money is kept in paise and rounded half away from zero at each step: the unit price after
// the discount, the line's taxable amount, the line's GST.

namespace {

constexpr qint64 kMaxLineQuantity = 9999;
// Both defaults are percentages, used when the catalogue record lacks the key; the built-in
// catalogue sets neither key, so its products fall back to them.
constexpr double kDefaultGstRate = 5;
constexpr double kDefaultMaxDiscount = 20;

// Ids must be unique across all groups of a product, because resolveChoices and lineRecord match a
// choice by id alone, without naming its group.
struct Choice
{
    std::string id;
    std::string name;
    // May be negative: a Small Filter Coffee at -500 brings 3000 paise down to 2500.
    qint64 extraPaise = 0;   // over the product's price
};

struct Variation
{
    std::string name;
    // An optional group may be left out, but either kind takes at most one value.
    bool isRequired = true;
    std::vector<Choice> values;
};

// The variations of a few products of the small catalogue, by product name.
std::vector<Variation> variationsOf(const Json &product)
{
    // Matching is by exact name, so a product renamed in the catalogue loses its variations, and
    // variations() then puts it into the cart at once.
    const std::string name = product.value("product_name", std::string());
    if (name == "Filter Coffee")
        return {{"size", true, {{"v-cof-s", "Small", -500}, {"v-cof-r", "Regular", 0}, {"v-cof-l", "Large", 1500}}},
                {"sugar", false, {{"v-cof-ns", "No sugar", 0}, {"v-cof-ls", "Less sugar", 0}}}};
    if (name == "Veg Sandwich")
        return {{"bread", true, {{"v-san-w", "White", 0}, {"v-san-b", "Brown", 1000}}},
                {"add-on", false, {{"v-san-c", "Extra cheese", 2500}, {"v-san-j", "Jalapeno", 1250}}}};
    return {};
}

// Rounding matters here: 0.29 * 100 lies just under 29 in binary floating point, and truncation
// would give 28. It also lets validated() turn rupees back into the same paise.
qint64 toPaise(double rupees) { return std::llround(rupees * 100); }
double toRupees(qint64 paise) { return double(paise) / 100; }

// a * b / c rounded half away from zero, for non-negative a, b and positive c.
qint64 mulDivRound(qint64 a, qint64 b, qint64 c) { return (a * b * 2 + c) / (c * 2); }

// The combination id is a line's identity within its cart: the same product with the same choices
// adds to the quantity, while other choices open a second line.
struct Line
{
    qint64 id = 0;   // product_in_cart_id
    std::string productId;
    std::string combinationId;
    std::vector<std::string> choiceIds;   // in the product's group order
    qint64 quantity = 0;
    // Set by applyDiscount alone, and kept when the quantity changes.
    double discountPercent = 0;
};

struct Cart
{
    std::vector<Line> lines;
};

struct Shop
{
    QMap<QString, Cart> carts;   // "store|customer:..." or "store|guest:..."
    // One counter serves all carts, so an id names one line in the whole shop, which applyDiscount
    // relies on. Ids are not reused after a line or cart is gone.
    qint64 nextLineId = 1;
};

Json bodyOf(const RecordedRequest &r)
{
    // Handlers call value() and find keys on the result, and value() throws on anything but an
    // object; an empty object makes a malformed body look like one with missing keys.
    Json body = r.json();
    return body.is_object() ? body : Json::object();
}

// The shared envelope; a reply without a response of its own carries its message there too.
FakeResponse answer(int status, const std::string &message, const Json &response = nullptr)
{
    return FakeResponse::envelope(status, response.is_null() ? Json(message) : response,
                                  QString::fromStdString(message));
}

// Whose cart: the customer when one is sent, else the guest session.
QString cartKey(const Json &body)
{
    // Store "7" with customer "12" gives "7|customer:12". The prefix keeps a customer and a guest
    // session with the same id in separate carts, and naming a customer later selects another cart
    // without moving the guest's lines.
    const QString store = jsonString(body, "store_id");
    const QString customer = jsonString(body, "customer_user_id");
    if (!customer.isEmpty())
        return store + QStringLiteral("|customer:") + customer;
    return store + QStringLiteral("|guest:") + jsonString(body, "guest_session_id");
}

std::optional<qint64> unitPaise(const Json &product)
{
    // No price, a null price and a price of 0 or less all mean "not on sale", so callers need only
    // test for an empty result.
    const auto price = product.find("lowest_available_price");
    if (price == product.end() || !price->is_number() || price->get<double>() <= 0)
        return std::nullopt;
    return toPaise(price->get<double>());
}

double gstRateOf(const Json &product) { return jsonDouble(product, "gst_rate", kDefaultGstRate); }

// The chosen values in the product's group order; a message when a required group has none
// or a value is not the product's.
std::variant<std::vector<const Choice *>, std::string> resolveChoices(const std::vector<Variation> &variations,
                                                                      const Json &chosenIds)
{
    std::vector<std::string> ids;
    // Anything but an array counts as no choice made, which is accepted only when no group is
    // required.
    if (chosenIds.is_array())
        for (const Json &id : chosenIds)
            ids.push_back(jsonText(id).toStdString());
    // Walking the groups rather than the sent ids makes the result independent of the order sent:
    // "v-san-c", "v-san-b" comes out as "v-san-b", "v-san-c", so both orders lead to the same
    // combination id.
    std::vector<const Choice *> chosen;
    size_t matched = 0;
    for (const Variation &variation : variations) {
        const Choice *pick = nullptr;
        for (const Choice &choice : variation.values)
            if (std::find(ids.begin(), ids.end(), choice.id) != ids.end()) {
                // A second hit in the same group is refused rather than letting the later value
                // win.
                if (pick)
                    return "Choose one " + variation.name;
                pick = &choice;
            }
        if (!pick && variation.isRequired)
            return "Choose a " + variation.name;
        if (pick) {
            chosen.push_back(pick);
            ++matched;
        }
    }
    // Each pick accounts for one sent id, so a foreign or repeated id leaves the counts unequal:
    // "v-san-b" with an unknown id is 1 matched against 2 sent.
    if (matched != ids.size())
        return std::string("Unknown option");
    return chosen;
}

// A Large Filter Coffee with less sugar, product "p-2", becomes "comb-p-2-v-cof-l-v-cof-ls";
// without choices it is just "comb-p-2". The choices must come in group order, as resolveChoices
// returns them, or equal selections would get different ids.
std::string combinationIdOf(const std::string &productId, const std::vector<const Choice *> &choices)
{
    std::string id = "comb-" + productId;
    for (const Choice *choice : choices)
        id += "-" + choice->id;
    return id;
}

class DemoCart
{
public:
    // Has two outcomes: a product with variations returns its groups and leaves the cart alone,
    // while one without them is added straight away and the reply says so in "additional_data".
    FakeResponse variations(const Json &body)
    {
        // The product id sits under "query" here, whereas cartKey reads the store and shopper from
        // the top level of the same body.
        const Json query = body.value("query", Json::object());
        const QString productId = jsonString(query, "product_id");
        const std::optional<Json> product = demoCatalogueProduct(productId);
        if (!product)
            return answer(404, "Product not found");
        const std::vector<Variation> variations = variationsOf(*product);
        if (!variations.empty()) {
            Json groups = Json::array();
            for (const Variation &variation : variations) {
                // The values carry no price; the counter learns the price of a selection from
                // availability().
                Json values = Json::array();
                for (const Choice &choice : variation.values)
                    values.push_back(Json{{"id", choice.id}, {"variation_value_name", choice.name}});
                groups.push_back(Json{{"variation_name", variation.name},
                                      {"is_required", variation.isRequired},
                                      {"variation_value", values}});
            }
            return answer(200, "Variations fetched", groups);
        }
        // A product without variations goes into the cart at once, one unit.
        if (!unitPaise(*product))
            return answer(400, "This product is not on sale");
        addUnits(cartKey(body), *product, {}, 1);
        // Put together by hand because answer() has no place for "additional_data".
        Json reply = Json{{"status", 200}, {"message", "Product added to cart"}, {"response", Json::array()}};
        reply["additional_data"] = Json{{"is_product_added_to_cart_successfully", true}};
        return FakeResponse::json(200, reply);
    }

    // Prices one unit of a selection without touching the cart. Apart from an unknown product,
    // every refusal is a 200 with "is_available" false, so a missing required choice, a missing
    // price and a quantity out of range look alike to the client.
    FakeResponse availability(const Json &body)
    {
        const std::optional<Json> product = demoCatalogueProduct(jsonString(body, "product_id"));
        if (!product)
            return answer(404, "Product not found");
        // The choices point into the variations: they must outlive them.
        const std::vector<Variation> variations = variationsOf(*product);
        const auto choices = resolveChoices(variations, body.value("variations", Json::array()));
        const std::optional<qint64> unit = unitPaise(*product);
        const bool chosen = std::holds_alternative<std::vector<const Choice *>>(choices);
        const qint64 quantity = jsonInt(body, "quantity", 0);
        if (!chosen || !unit || quantity < 1 || quantity > kMaxLineQuantity)
            return answer(200, "Not available", Json{{"is_available", false}});
        // The quantity is only checked, not multiplied in. A Veg Sandwich on brown bread is 6000 +
        // 1000 = 7000 paise, plus 5 % = 350, so the reply shows 70 and 73.5.
        qint64 excl = *unit;
        for (const Choice *choice : std::get<std::vector<const Choice *>>(choices))
            excl += choice->extraPaise;
        const qint64 incl = excl + std::llround(double(excl) * gstRateOf(*product) / 100);
        return answer(200, "Available",
                      Json{{"is_available", true},
                           {"pricing_details",
                            {{"selling_amount_excluding_tax", toRupees(excl)},
                             {"selling_amount_including_tax", toRupees(incl)}}}});
    }

    // Checks product, price, choices and quantity in that order, so the first problem decides the
    // message, and the cart is reached only after all four pass.
    FakeResponse addProduct(const Json &body)
    {
        const std::optional<Json> product = demoCatalogueProduct(jsonString(body, "product_id"));
        if (!product)
            return answer(404, "Product not found");
        if (!unitPaise(*product))
            return answer(400, "This product is not on sale");
        // The choices point into the variations: they must outlive them.
        const std::vector<Variation> variations = variationsOf(*product);
        const auto choices = resolveChoices(variations, body.value("variations", Json::array()));
        if (const auto *message = std::get_if<std::string>(&choices))
            return answer(400, *message);
        // A body without a quantity reads as 0 and is refused below, not taken as one unit.
        const qint64 quantity = jsonInt(body, "quantity", 0);
        if (quantity < 1)
            return answer(400, "Quantity must be at least 1");
        if (!addUnits(cartKey(body), *product, std::get<std::vector<const Choice *>>(choices), quantity))
            return answer(400, "At most 9999 of one item");
        return answer(200, "Product added to cart");
    }

    // Serves both the increment and the decrement path, with a delta of 1 or -1.
    FakeResponse step(const Json &body, int delta)
    {
        // Indexing creates an empty cart for a shopper not seen before, so the lookup below simply
        // finds no line.
        Cart &cart = m_shop.carts[cartKey(body)];
        Line *line = find(cart, body);
        if (!line)
            return answer(404, "Item not in cart");
        if (line->quantity + delta > kMaxLineQuantity)
            return answer(400, "At most 9999 of one item");
        line->quantity += delta;
        // Decrementing a line of one unit leaves 0, and this removes it. The erase can invalidate
        // the line pointer, so nothing may use it afterwards.
        dropEmpty(cart);
        return answer(200, delta > 0 ? "Quantity increased" : "Quantity decreased");
    }

    // Replaces the quantity instead of adding to it; 0 is allowed and removes the line.
    FakeResponse setQuantity(const Json &body)
    {
        const auto quantity = body.find("quantity");
        // Only a JSON integer passes: 2.0 and "2" are refused rather than converted.
        if (quantity == body.end() || !quantity->is_number_integer() || quantity->get<qint64>() < 0)
            return answer(400, "Quantity must be a whole number of 0 or more");
        if (quantity->get<qint64>() > kMaxLineQuantity)
            return answer(400, "At most 9999 of one item");
        Cart &cart = m_shop.carts[cartKey(body)];
        Line *line = find(cart, body);
        if (!line)
            return answer(404, "Item not in cart");
        line->quantity = quantity->get<qint64>();
        dropEmpty(cart);
        return answer(200, "Quantity updated");
    }

    // Finds the line by its id across all carts, so the body needs no store or shopper.
    FakeResponse applyDiscount(const Json &body)
    {
        // Line ids start at 1, so the fallback of -1 matches nothing and ends in the 404 below.
        const qint64 lineId = jsonInt(body, "product_in_cart_id", -1);
        const auto percent = body.find("discount_percent");
        if (percent == body.end() || !percent->is_number())
            return answer(400, "discount_percent must be a number");
        for (Cart &cart : m_shop.carts) {
            for (Line &line : cart.lines) {
                if (line.id != lineId)
                    continue;
                const std::optional<Json> product = demoCatalogueProduct(QString::fromStdString(line.productId));
                // With the product gone from the catalogue the limit is 0, and only a discount of
                // 0 is accepted.
                const double max = product ? maxDiscountOf(*product) : 0;
                const double value = percent->get<double>();
                if (value < 0 || value > max)
                    return answer(400, "Discount must be between 0 and " + Format::fixed(max, 0).toStdString() + "%");
                line.discountPercent = value;
                return answer(200, "Discount applied");
            }
        }
        return answer(404, "Item not in cart");
    }

    FakeResponse validate(const Json &body) { return answer(200, "Cart validated", validated(body)); }

    // A placed order takes the shopper's cart as a validation shows it and leaves the cart empty.
    Json checkout(const Json &body)
    {
        // The record must be built before the removal, since validated() reads the lines that
        // remove() deletes. Lines listed as unavailable go with the cart too.
        Json cart = validated(body);
        m_shop.carts.remove(cartKey(body));
        return cart;
    }

private:
    // Splits the lines into available and unavailable ones and sums only the former. The totals
    // are added up from the rounded figures in each line's record, so they agree with the lines
    // shown.
    Json validated(const Json &body)
    {
        const Cart &cart = m_shop.carts[cartKey(body)];
        Json available = Json::array();
        Json unavailable = Json::array();
        Json inCart = Json::array();
        qint64 itemTotal = 0, discount = 0, gst = 0;
        for (const Line &line : cart.lines) {
            const std::optional<Json> product = demoCatalogueProduct(QString::fromStdString(line.productId));
            const std::optional<qint64> unit = product ? unitPaise(*product) : std::nullopt;
            if (!product || !unit) {
                unavailable.push_back(Json{{"product_id", line.productId},
                                           {"product_combination_id", line.combinationId},
                                           {"id", line.productId},
                                           {"product_in_cart_id", line.id},
                                           {"product_name", product ? product->value("product_name", "") : "Unknown"},
                                           {"enquired_quantity", line.quantity}});
                // An unavailable line stays in the cart and is listed, but adds nothing to the
                // totals or to "product_in_cart".
                continue;
            }
            Json record = lineRecord(line, *product, *unit);
            // This refers into the record, so the amounts must be read before the record is moved
            // into the list below.
            const Json &pricing = record["pricing_details"];
            // The undiscounted unit price times the quantity; the discount is summed separately
            // and taken off in the grand total.
            itemTotal += toPaise(pricing["original_sale_price_excl_tax"].get<double>()) * line.quantity;
            discount += toPaise(pricing["line_discount"].get<double>());
            gst += toPaise(pricing["gst_amount"].get<double>());
            inCart.push_back(Json{{"product_id", line.productId}, {"quantity", line.quantity}});
            available.push_back(std::move(record));
        }
        // Equals the sum of the lines' "item_total". Two Large Filter Coffees at 12.5 % off give
        // 9000 - 1124 + 394 = 8270 paise.
        const qint64 grand = itemTotal - discount + gst;
        const Json totals =
            Json::array({Json{{"title", "Item Total"}, {"value", Format::rupees(toRupees(itemTotal)).toStdString()}},
                         Json{{"title", "Discount"}, {"value", Format::rupees(toRupees(-discount)).toStdString()}},
                         Json{{"title", "GST"}, {"value", Format::rupees(toRupees(gst)).toStdString()}},
                         Json{{"title", "Grand Total"}, {"value", Format::rupees(toRupees(grand)).toStdString()}}});
        return Json{{"total_products_in_cart", available.size() + unavailable.size()},
                    {"items_available", available},
                    {"items_unavailable", unavailable},
                    {"cart_total", totals},
                    {"grand_total", toRupees(grand)},
                    {"product_in_cart", inCart}};
    }

    static double maxDiscountOf(const Json &product)
    {
        return jsonDouble(product, "max_discount_percent", kDefaultMaxDiscount);
    }

    // Adds units to the line of this combination, or a new line; false past the line limit.
    bool addUnits(const QString &key, const Json &product, const std::vector<const Choice *> &choices, qint64 quantity)
    {
        // The first addition for a shopper creates the cart here.
        Cart &cart = m_shop.carts[key];
        const std::string productId = jsonString(product, "id").toStdString();
        const std::string combinationId = combinationIdOf(productId, choices);
        for (Line &line : cart.lines) {
            if (line.combinationId != combinationId)
                continue;
            // Checked before anything changes, so a refused addition leaves the line as it was
            // instead of filling it up to the limit.
            if (line.quantity + quantity > kMaxLineQuantity)
                return false;
            line.quantity += quantity;
            return true;
        }
        Line line;
        line.id = m_shop.nextLineId++;
        line.productId = productId;
        line.combinationId = combinationId;
        // Ids are copied because the choices point into a variation list that lives only as long
        // as the caller's request.
        for (const Choice *choice : choices)
            line.choiceIds.push_back(choice->id);
        line.quantity = quantity;
        cart.lines.push_back(line);
        return true;
    }

    // The line of the sent combination; without one, the product's only line.
    static Line *find(Cart &cart, const Json &body)
    {
        // An exact combination match is tried first; the fallback by product works only when it is
        // unambiguous.
        const std::string combinationId = jsonString(body, "product_combination_id").toStdString();
        const std::string productId = jsonString(body, "product_id").toStdString();
        for (Line &line : cart.lines)
            if (!combinationId.empty() && line.combinationId == combinationId)
                return &line;
        Line *only = nullptr;
        for (Line &line : cart.lines) {
            if (line.productId != productId)
                continue;
            // Two lines of the same product, such as a Small and a Large coffee, cannot be told
            // apart by product id, so neither is returned.
            if (only)
                return nullptr;
            only = &line;
        }
        // A combination id equal to the product id is treated as none sent. Any other id that
        // matched no line means not found, even if the product has a single line.
        return combinationId.empty() || combinationId == productId ? only : nullptr;
    }

    static void dropEmpty(Cart &cart)
    {
        cart.lines.erase(
            std::remove_if(cart.lines.begin(), cart.lines.end(), [](const Line &l) { return l.quantity <= 0; }),
            cart.lines.end());
    }

    // Works out one line for display, starting from the catalogue price in paise: add the extras,
    // discount the unit, multiply by the quantity, then take GST on the result.
    static Json lineRecord(const Line &line, const Json &product, qint64 basePaise)
    {
        qint64 unit = basePaise;
        Json attributes = Json::array();
        // The line keeps only choice ids, so names and extra prices are looked up again here;
        // walking the groups also lists the attributes in group order.
        for (const Variation &variation : variationsOf(product))
            for (const Choice &choice : variation.values)
                if (std::find(line.choiceIds.begin(), line.choiceIds.end(), choice.id) != line.choiceIds.end()) {
                    unit += choice.extraPaise;
                    attributes.push_back(Json{{"name", variation.name}, {"value", choice.name}});
                }
        // The discount in hundredths of a percent, so 12.5 % stays exact.
        const qint64 hundredths = std::llround(line.discountPercent * 100);
        // For a Large Filter Coffee, 4500 paise at 12.5 % off is 4500 * 8750 / 10000 = 3937.5,
        // rounded to 3938. Rounding the unit before multiplying makes the line an exact multiple
        // of the price shown.
        const qint64 discounted = mulDivRound(unit, 10000 - hundredths, 10000);
        const qint64 taxable = discounted * line.quantity;
        const double rate = gstRateOf(product);
        // GST is rounded once on the whole line: two such coffees are 7876 paise taxable, and 5 %
        // of that, 393.8, becomes 394.
        const qint64 gst = mulDivRound(taxable, std::llround(rate * 100), 10000);
        // For display of a single unit only. Multiplying it by the quantity can differ from the
        // line total: at 1250 paise and 5 %, two units give 2 * 1313 = 2626, while the line is
        // 2500 + 125 = 2625.
        const qint64 unitIncl = discounted + mulDivRound(discounted, std::llround(rate * 100), 10000);
        return Json{{"product_id", line.productId},
                    {"product_combination_id", line.combinationId},
                    {"id", line.productId},
                    {"product_in_cart_id", line.id},
                    {"product_name", product.value("product_name", "")},
                    {"enquired_quantity", line.quantity},
                    {"product_image", product.value("img_url", Json())},
                    {"variant_info", {{"attributes", attributes}}},
                    {"pricing_details",
                     {{"original_sale_price_excl_tax", toRupees(unit)},
                      {"sale_price_excl_tax", toRupees(unit)},
                      {"selling_amount_excluding_tax", toRupees(discounted)},
                      {"selling_amount_including_tax", toRupees(unitIncl)},
                      {"discount_percent", line.discountPercent},
                      {"max_discount_percent", maxDiscountOf(product)},
                      {"line_discount", toRupees((unit - discounted) * line.quantity)},
                      {"gst_rate", rate},
                      {"gst_amount", toRupees(gst)},
                      {"item_total", toRupees(taxable + gst)}}}};
    }

    Shop m_shop;
};

} // namespace

DemoCartCheckout installDemoCart(FakeBackend &backend)
{
    // Shared by the route handlers and the returned checkout function, so the carts live as long
    // as any of them. Each install starts with carts of its own.
    auto cart = std::make_shared<DemoCart>();
    // Registers one signed-in POST path; the method gets the body already reduced to an object by
    // bodyOf.
    const auto route = [&backend, cart](const char *path, std::function<FakeResponse(DemoCart &, const Json &)> act) {
        onSignedIn(backend, "POST", QString::fromLatin1(path),
                   [cart, act](const RecordedRequest &r) { return act(*cart, bodyOf(r)); });
    };
    route("/product-variation-value/", [](DemoCart &c, const Json &b) { return c.variations(b); });
    route("/validate-product-availability/", [](DemoCart &c, const Json &b) { return c.availability(b); });
    route("/add-product-in-cart/", [](DemoCart &c, const Json &b) { return c.addProduct(b); });
    route("/increment-product-in-cart/", [](DemoCart &c, const Json &b) { return c.step(b, 1); });
    route("/decrement-product-in-cart/", [](DemoCart &c, const Json &b) { return c.step(b, -1); });
    route("/set-cart-item-quantity/", [](DemoCart &c, const Json &b) { return c.setQuantity(b); });
    route("/apply-product-discount/", [](DemoCart &c, const Json &b) { return c.applyDiscount(b); });
    route("/auto-validate-cart/", [](DemoCart &c, const Json &b) { return c.validate(b); });
    return [cart](const Json &body) { return cart->checkout(body); };
}
