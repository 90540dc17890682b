/*
 * Keeps one in-memory catalogue of product templates and serves it through four signed-in routes
 * that share it. A search finds a template, and its id then puts a product into the store's list.
 * A description makes a draft that the search does not see; an update that clears is_draft copies
 * its combinations into the searched list, where they can be added to the store like the others.
 * Refusals travel in the body of an HTTP 200 answer, so a client has to read the body's status.
 */
#include "demo/product_templates.h"
#include "demo/catalogue.h"
#include "demo/demo_common.h"
#include <QStringList>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {
constexpr int kPageSize = 10;

// Both arguments are percentages, not fractions: 2.5 means 2.5 %.
Json gst(double cgst, double igst) { return Json{{"cgst_percent", cgst}, {"igst_percent", igst}}; }

// The single shape of a catalogue entry. matches() reads the name and both categories,
// findTemplate() reads the id, and the create route copies the name, categories and picture into
// the store, so a key renamed here has to be renamed there too.
Json templateOf(const std::string &id, const std::string &name, const std::string &parent, const std::string &child,
                const Json &gstData)
{
    return Json{{"id", id},
                {"product_combination_template_name", name},
                {"img_url", nullptr},
                {"parent_category", parent},
                {"child_category", child},
                {"gst_data", gstData}};
}

// The state behind the four routes. A generated template lives in the map under its own id, while
// the list holds its combinations under theirs, and only once publish() has run.
struct Catalogue
{
    // The order here is the order of the search results. Adding an entry may move the others in
    // memory, so a pointer into this list must not be kept beyond the request that took it.
    std::vector<Json> templates;
    // Generated templates by "product_template_id", published or still a draft.
    std::map<std::string, Json> generated;
    // It only goes up, so an id such as "ait-1" is given out once.
    int generatedCount = 0;
};

std::vector<Json> catalogueTemplates()
{
    std::vector<Json> list;
    // The walk stops at the first number without a product, so the demo catalogue has to be
    // numbered p-1, p-2 and so on without a gap; products after a gap would not be listed.
    for (int n = 1;; ++n) {
        const std::optional<Json> product = demoCatalogueProduct(QStringLiteral("p-%1").arg(n));
        if (!product)
            break;
        const std::string category = product->value("child_category", std::string());
        // The product's child category, in lower case, becomes the template's parent category, and
        // the number carries over: p-4 becomes tpl-4.
        list.push_back(templateOf("tpl-" + std::to_string(n), product->value("product_name", std::string()),
                                  QString::fromStdString(category).toLower().toStdString(), "undefined",
                                  gst(2.5, 0)));
    }
    // What a grocer looks for beyond the counter's menu.
    list.push_back(templateOf("tpl-tea-1", "Assam Tea 250 g", "grocery", "tea", gst(2.5, 0)));
    list.push_back(templateOf("tpl-tea-2", "Darjeeling Tea 100 g", "grocery", "tea", gst(2.5, 0)));
    list.push_back(templateOf("tpl-tea-3", "Green Tea 25 Bags", "grocery", "tea", gst(0, 5)));
    list.push_back(templateOf("tpl-tea-4", "Masala Tea Premix 500 g", "grocery", "tea", gst(9, 0)));
    list.push_back(templateOf("tpl-tea-5", "Ginger Lemon Tea 20 Bags", "grocery", "undefined", gst(2.5, 0)));
    list.push_back(templateOf("tpl-home-1", "Electric Kettle 1.5 L", "home appliances", "undefined", gst(0, 18)));
    // This one carries an empty gst_data object, which is a different case from the zero
    // percentages of Toor Dal below: the keys themselves are absent.
    list.push_back(templateOf("tpl-home-2", "Tea Strainer Steel", "home appliances", "kitchen tools", Json::object()));
    // What the demo supplier invoice reads: rice and dal match by name, the oil is found by a search.
    list.push_back(templateOf("tpl-staple-1", "Basmati Rice 5kg", "grocery", "rice", gst(2.5, 0)));
    list.push_back(templateOf("tpl-staple-2", "Basmati Rice 5kg Premium", "grocery", "rice", gst(2.5, 0)));
    list.push_back(templateOf("tpl-staple-3", "Toor Dal 1kg", "grocery", "pulses", gst(0, 0)));
    list.push_back(templateOf("tpl-staple-4", "Sunflower Oil 5 L", "grocery", "oil", gst(2.5, 0)));
    return list;
}

// Every word has to occur somewhere in the name or the two categories, in any order and also
// inside a longer word: "tea grocery" finds Assam Tea 250 g. The words must already be in lower
// case. An empty list matches everything, which is why the search route tests for it first.
bool matches(const Json &templ, const QStringList &words)
{
    // The line break between the fields keeps a word from matching across the end of one and the
    // start of the next.
    const QString text = QStringList{jsonString(templ, "product_combination_template_name"),
                                     jsonString(templ, "parent_category"), jsonString(templ, "child_category")}
                             .join(QLatin1Char('\n'))
                             .toLower();
    return std::all_of(words.begin(), words.end(), [&](const QString &w) { return text.contains(w); });
}

// Ids are compared as text, and nullptr means that no template has this one. The result points
// into the catalogue's list, so use it before the list changes.
const Json *findTemplate(const Catalogue &catalogue, const Json &id)
{
    const QString wanted = jsonText(id);
    for (const Json &templ : catalogue.templates)
        if (jsonText(templ.value("id", Json())) == wanted)
            return &templ;
    return nullptr;
}

// The HTTP status stays 200 whatever the status argument is; that number goes into the body only.
FakeResponse refusal(int status, const char *message)
{
    return FakeResponse::json(200, Json{{"status", status}, {"message", message}});
}

// Also trims the text and reduces runs of spaces to one: " masala  tea 250 g" becomes "Masala Tea
// 250 g". Only the first letter of a word changes, so capitals further on stay.
QString capitalised(const QString &text)
{
    QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Units ("g", "L") keep their case.
    for (QString &word : words)
        if (word.size() > 1)
            word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// Whatever is not a letter or a digit becomes a hyphen, and runs of hyphens shrink to one: "Ginger
// Tea, 20 Bags" gives "ginger-tea-20-bags".
std::string slugOf(const QString &name)
{
    QString slug;
    for (const QChar c : name.toLower())
        slug += c.isLetterOrNumber() ? c : QLatin1Char('-');
    // One pass only halves a long run ("----" becomes "--"), so the replacement repeats until no
    // pair is left.
    while (slug.contains(QLatin1String("--")))
        slug.replace(QLatin1String("--"), QLatin1String("-"));
    return toStd(slug);
}

// The two sizes every generated template comes in.
Json combinationsOf(const std::string &templateId, const QString &name)
{
    // The ids depend on the template id and the position alone, for example "ait-1-c1" and
    // "ait-1-c2". They stay the same when the name changes, and publish() relies on that to find
    // its earlier entries.
    Json list = Json::array();
    int n = 0;
    for (const char *size : {"Small", "Large"})
        list.push_back(Json{{"combination_id", templateId + "-c" + std::to_string(++n)},
                            {"combination_name", toStd(name + QStringLiteral(" - ") + QLatin1String(size))}});
    return list;
}

// Builds a draft from the description by fixed rules and stores it for later updates. Nothing is
// added to the searched list here.
Json generate(Catalogue &catalogue, const QString &description)
{
    const QString name = capitalised(description);
    const QString lower = description.toLower();
    // This one test picks the code and both categories: "ginger tea" gives 0902, grocery and
    // beverages, while "clay pot" gives 9999, general and undefined.
    const bool drink = lower.contains(QLatin1String("tea")) || lower.contains(QLatin1String("coffee"));
    const std::string id = "ait-" + std::to_string(++catalogue.generatedCount);
    Json templ = Json{{"product_template_id", id},
                      {"product_name", toStd(name)},
                      {"brand", "Dormek Select"},
                      {"hsn_code", drink ? "0902" : "9999"},
                      {"parent_category", drink ? "grocery" : "general"},
                      {"child_category", drink ? "beverages" : "undefined"},
                      {"slug", slugOf(name)},
                      {"product_description", toStd(name + QStringLiteral(", described as \"") + description + "\".")},
                      {"combinations_generated", 2},
                      {"combinations", combinationsOf(id, name)},
                      {"ai_metadata", Json{{"model_used", "dormek-demo-model"}, {"variations_found", 2},
                                           {"total_combinations", 2}}},
                      {"is_draft", true}};
    // The map keeps its own copy, and the update route edits that one; the copy returned here only
    // goes into the answer.
    catalogue.generated[id] = templ;
    return templ;
}

// Which key of a generated template an editable field changes.
const char *keyOfField(const QString &field)
{
    // Two names differ between the request and the template: brand_name changes "brand", and
    // description changes "product_description". A field outside this table gives nullptr, and the
    // update route passes over it.
    static const std::map<QString, const char *> keys = {
        {QStringLiteral("product_name"), "product_name"},       {QStringLiteral("brand_name"), "brand"},
        {QStringLiteral("slug"), "slug"},                       {QStringLiteral("description"), "product_description"},
        {QStringLiteral("product_type"), "product_type"},       {QStringLiteral("parent_category"), "parent_category"},
        {QStringLiteral("child_category"), "child_category"},   {QStringLiteral("is_draft"), "is_draft"},
        {QStringLiteral("hsn_code"), "hsn_code"}};
    const auto it = keys.find(field);
    return it == keys.end() ? nullptr : it->second;
}

// A template out of draft: each of its combinations becomes a catalogue template (again, when
// published before).
void publish(Catalogue &catalogue, Json &templ)
{
    const std::string id = templ.value("product_template_id", std::string());
    const QString name = jsonString(templ, "product_name");
    // Rebuilt from the current name, so a rename reaches the combinations, with their ids
    // unchanged.
    templ["combinations"] = combinationsOf(id, name);
    for (const Json &combination : templ["combinations"]) {
        const Json entry = templateOf(combination.value("combination_id", std::string()),
                                      combination.value("combination_name", std::string()),
                                      templ.value("parent_category", std::string()),
                                      templ.value("child_category", std::string()), gst(9, 0));
        // Looking for the id first lets a second publishing replace the entry in place instead of
        // listing it twice. Products already added to the store hold copies and keep their old
        // values.
        const auto known = std::find_if(catalogue.templates.begin(), catalogue.templates.end(),
                                        [&](const Json &t) { return t.value("id", Json()) == entry["id"]; });
        if (known != catalogue.templates.end())
            *known = entry;
        else
            catalogue.templates.push_back(entry);
    }
}
} // namespace

void installDemoProductTemplates(FakeBackend &backend, const DemoStoreProducts &storeProducts)
{
    // The handlers share ownership, so the catalogue outlives this function, and each call of it
    // starts a fresh one.
    const auto catalogue = std::make_shared<Catalogue>();
    catalogue->templates = catalogueTemplates();

    onSignedIn(backend, "POST", QStringLiteral("/product-combinations-templates/"), [catalogue](const RecordedRequest &r) {
        const Json query = demoField(r, "query");
        const QString text = query.is_string() ? fromStd(query.get<std::string>()) : QString();
        const QStringList words = text.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Pointers are enough here, because the list does not change before the page has been
        // copied out of it.
        std::vector<const Json *> chosen;
        // A missing, blank or non-text query leaves no words and gives an empty page, not the
        // whole catalogue.
        for (const Json &templ : catalogue->templates)
            if (!words.isEmpty() && matches(templ, words))
                chosen.push_back(&templ);
        return demoPage(chosen.size(), [&](size_t i) { return *chosen[i]; }, r.json(), kPageSize,
                        QStringLiteral("Templates fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/create-from-template/"), [catalogue, storeProducts](const RecordedRequest &r) {
        const Json *templ = findTemplate(*catalogue, demoField(r, "product_combination_template_id"));
        if (!templ)
            return refusal(404, "Product template not found");
        const Json templateId = templ->value("id", Json());
        // A template can be in the store once: a product that already carries its id in
        // template_id makes the request fail with 400.
        const bool known = std::any_of(storeProducts->begin(), storeProducts->end(), [&](const Json &combination) {
            return combination.value("template_id", Json()) == templateId;
        });
        if (known)
            return refusal(400, "This product is already in your store");
        const std::string name = templ->value("product_combination_template_name", std::string());
        // Counted before the insert, so a store with five products gets "comb-6". The new product
        // starts without a price or stock, visible at the counter but not online.
        const std::string id = "comb-" + std::to_string(storeProducts->size() + 1);
        // The newest first, so the store's list shows it at once.
        storeProducts->insert(storeProducts->begin(), Json{{"id", id},
                                                           {"product_id", "prod-" + jsonText(templateId).toStdString()},
                                                           {"template_id", templateId},
                                                           {"product_name", name},
                                                           {"parent_category", templ->value("parent_category", Json())},
                                                           {"child_category", templ->value("child_category", Json())},
                                                           {"brand_name", "undefined"},
                                                           {"img_url", templ->value("img_url", Json())},
                                                           {"sale_price", nullptr},
                                                           {"is_accessible_pos", true},
                                                           {"is_accessible_online", false},
                                                           {"status", "active"},
                                                           {"total_left", 0},
                                                           {"total_sold", 0}});
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Product created from template"},
                                            {"response", Json{{"product_name", name}, {"product_combination_id", id}}}});
    });

    onSignedIn(backend, "POST", QStringLiteral("/create-product-template-from-ai/"), [catalogue](const RecordedRequest &r) {
        const Json description = demoField(r, "product_string");
        const QString text = description.is_string() ? fromStd(description.get<std::string>()).trimmed() : QString();
        if (text.isEmpty())
            return refusal(400, "product_string is required");
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Product template generated"},
                                            {"response", generate(*catalogue, text)}});
    });

    onSignedIn(backend, "PUT", QStringLiteral("/update-product-template/"), [catalogue](const RecordedRequest &r) {
        // Only generated templates can be updated; the id of a built-in one such as tpl-1 gets the
        // 404.
        const auto it = catalogue->generated.find(toStd(jsonText(demoField(r, "product_template_id"))));
        if (it == catalogue->generated.end())
            return refusal(404, "Product template not found");
        // A reference, so the edits below change the stored template and later updates build on
        // them.
        Json &templ = it->second;
        const Json editables = demoField(r, "editables");
        if (editables.is_array()) {
            for (const Json &editable : editables) {
                if (!editable.is_object())
                    continue;
                // An editable without a "value" sets the key to null.
                if (const char *key = keyOfField(jsonString(editable, "field")))
                    templ[key] = editable.value("value", Json());
            }
        }
        // This comes after all the edits, so the place of is_draft in the list does not matter. It
        // runs on each later update too while the template is out of draft, which carries a new
        // name or category into the catalogue. Without an editables list the stored is_draft still
        // decides.
        if (!jsonBool(templ, "is_draft", true))
            publish(*catalogue, templ);
        return FakeResponse::json(200, Json{{"status", 200}, {"message", "Product template updated"}, {"response", templ}});
    });
}
