/*
 * Serves the demo store's categories, paged product lists and store search, and hands single
 * products to other demo modules by id. The catalogue is loaded once, on first use, from the
 * built-in rows or a tab-separated file, and is read-only from then on. The list and search
 * handlers collect pointers to matching products, and pageOf copies out one page and gives each
 * copy its picture address. Sign-in checks come from the caller and run before any data is read.
 */
#include "demo/catalogue.h"
#include "demo/pictures.h"
#include "support/fake_backend.h"
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

// The demo store's catalogue: the counter's categories, its product pages and the store search.
// A small built-in catalogue by default; DORMEK_DEMO_CATALOGUE=10k serves the 10,000 products
// of tests/data/products-10k.tsv (run from the checkout's root), and any other value is read as
// the path of such a file.

namespace {

constexpr int kSearchPageSize = 50;

// Index i means the same product in the three vectors, and byId holds that index, so products may
// be added only through addProduct and must not be reordered or removed.
struct Catalogue
{
    Json categories = Json::array();   // {"id", "category_name"}
    std::vector<Json> products;
    std::vector<std::string> categoryOf;   // parallel to products: the category's id
    // Prepared once so that a search over thousands of products need not lower-case each one
    // again.
    std::vector<QString> searchText;       // parallel: name, code, barcode, category, lower-cased
    QHash<QString, size_t> byId;
};

// Derives the category id from its name: "Hot & Cold" becomes "cat-hot-cold". Names that differ
// only in case or punctuation get the same id and so share one category.
std::string slug(const QString &name)
{
    QString s;
    for (const QChar c : name.toLower())
        s += c.isLetterOrNumber() ? c : QLatin1Char('-');
    // A single pass is not enough, since replacing pairs turns four dashes into two; the loop runs
    // until no pair is left.
    while (s.contains(QLatin1String("--")))
        s.replace(QLatin1String("--"), QLatin1String("-"));
    return "cat-" + s.toStdString();
}

void addProduct(Catalogue &c, const QString &id, const QString &name, const QString &category, const Json &price,
                const QString &barcode, const Json &extra = Json::object())
{
    const std::string categoryId = slug(category);
    // The first product of a category creates it, so categories appear in the order of the rows
    // and keep the first spelling of the name.
    if (std::none_of(c.categories.begin(), c.categories.end(),
                     [&](const Json &known) { return known["id"] == categoryId; }))
        c.categories.push_back(Json{{"id", categoryId}, {"category_name", toStd(category)}});
    Json product = Json{{"id", toStd(id)},
                        {"product_name", toStd(name)},
                        {"description", ""},
                        {"child_category", toStd(category)},
                        {"product_code", toStd(QStringLiteral("SKU-") + id)},
                        {"barcode", toStd(barcode)},
                        {"lowest_available_price", price},
                        {"price_starts_from", price},
                        {"img_url", nullptr}};
    // Extra values come last and overwrite a standard key of the same name.
    for (const auto &[key, value] : extra.items())
        product[key] = value;
    // The index must be taken before the product is appended, while the size still equals its
    // future position. For a repeated id the later product wins the lookup, though both stay in
    // the lists.
    c.byId.insert(id, c.products.size());
    // The line breaks between fields keep the end of one and the start of the next from running
    // together into a false match.
    c.searchText.push_back(QStringList{name, QStringLiteral("SKU-") + id, barcode, category}.join(QLatin1Char('\n')).toLower());
    c.products.push_back(std::move(product));
    c.categoryOf.push_back(categoryId);
}

Catalogue builtIn()
{
    struct Row
    {
        const char *category;
        const char *name;
        double price;   // 0: not on sale
    };
    static const Row rows[] = {
        {"Beverages", "Masala Chai", 20},          {"Beverages", "Filter Coffee", 30},
        {"Beverages", "Sweet Lassi", 45},          {"Beverages", "Fresh Lime Soda", 40},
        {"Beverages", "Mango Shake", 70},          {"Beverages", "Badam Milk", 55},
        {"Snacks", "Samosa", 15},                  {"Snacks", "Veg Sandwich", 60},
        {"Snacks", "Pav Bhaji", 90},               {"Snacks", "Vada Pav", 25},
        {"Snacks", "Onion Pakoda", 40},            {"Snacks", "Paneer Tikka", 180},
        {"Meals", "Masala Dosa", 90},              {"Meals", "Veg Thali", 150},
        {"Meals", "Rajma Chawal", 120},            {"Meals", "Chole Bhature", 110},
        {"Meals", "Veg Biryani", 160},             {"Meals", "Paneer Butter Masala", 190},
        {"Grocery", "Basmati Rice 1 kg", 145.5},   {"Grocery", "Toor Dal 1 kg", 168},
        {"Grocery", "Sunflower Oil 1 L", 155},     {"Grocery", "Whole Wheat Atta 5 kg", 265},
        {"Grocery", "Turmeric Powder 200 g", 58},  {"Grocery", "Jaggery 500 g", 0},
        {"Sweets", "Gulab Jamun", 50},             {"Sweets", "Rasgulla", 50},
        {"Sweets", "Kaju Katli 250 g", 260},       {"Sweets", "Motichoor Ladoo", 0},
    };
    Catalogue c;
    int n = 0;
    for (const Row &row : rows) {
        ++n;
        // Ids and barcodes follow the row's position, so "Filter Coffee" is "p-2"; inserting a row
        // in the middle renumbers all the rows after it.
        const QString id = QStringLiteral("p-%1").arg(n);
        // A price of 0 is stored as null, which the cart takes as not on sale.
        addProduct(c, id, QString::fromUtf8(row.name), QString::fromUtf8(row.category),
                   row.price > 0 ? Json(row.price) : Json(), QStringLiteral("89010000%1").arg(n, 5, 10, QLatin1Char('0')));
    }
    return c;
}

// id, name, category, price, gst_rate, barcode, stock, tab-separated, with a header line.
std::optional<Catalogue> fromTsv(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    Catalogue c;
    QTextStream in(&file);
    // Drops the header line, which would otherwise become a product.
    in.readLine();
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(QLatin1Char('\t'));
        // Short or blank lines are skipped without a message, so the product count printed at
        // start-up can be lower than the file's line count.
        if (f.size() < 7)
            continue;
        // Text that is not a number converts to 0, and a price of 0 counts as not on sale in the
        // cart.
        addProduct(c, f[0], f[1], f[2], Json(f[3].toDouble()), f[5],
                   Json{{"gst_rate", f[4].toDouble()}, {"stock", f[6].toLongLong()}});
    }
    return c;
}

const Catalogue &catalogue()
{
    // Initialised on the first call only, so a later change of the environment variable has no
    // effect. The object lasts until the program ends, which lets handlers hold references and
    // pointers into it.
    static const Catalogue c = [] {
        const QString wanted = qEnvironmentVariable("DORMEK_DEMO_CATALOGUE");
        if (wanted.isEmpty())
            return builtIn();
        const QString path = wanted == QLatin1String("10k") ? QStringLiteral("tests/data/products-10k.tsv") : wanted;
        // An unreadable file is not fatal: the message below is printed and the built-in rows are
        // served.
        if (auto loaded = fromTsv(path)) {
            std::fprintf(stderr, "fake-backend: demo catalogue of %zu products from %s\n", loaded->products.size(),
                         qPrintable(path));
            return std::move(*loaded);
        }
        std::fprintf(stderr, "fake-backend: cannot read %s; serving the small demo catalogue\n", qPrintable(path));
        return builtIn();
    }();
    return c;
}

// Sends the body as it stands, for replies that need paging keys beside "response".
FakeResponse envelope(Json body) { return FakeResponse::json(200, body); }

Json bodyOf(const RecordedRequest &r)
{
    Json body = r.json();
    return body.is_object() ? body : Json::object();
}

// Reads a page number or size: missing, 0 and negative values give the fallback, and large ones
// are capped at 100000 before narrowing to int.
int positive(const Json &body, const char *key, int fallback)
{
    const qint64 value = jsonInt(body, key, fallback);
    return value >= 1 ? int(std::min<qint64>(value, 100000)) : fallback;
}

// A product as served: its picture is the demo's tile, at this back-end's address.
Json withPicture(Json product, const QString &rootUrl)
{
    // The product was passed by value, so the address is written to a copy and the shared
    // catalogue keeps its own "img_url".
    product["img_url"] = demoProductPictureUrl(rootUrl, jsonString(product, "product_name"), jsonString(product, "child_category"));
    return product;
}

// One page of the chosen records: (records, has_next, total_pages).
std::tuple<Json, bool, int> pageOf(const std::vector<const Json *> &chosen, int page, int pageSize, const QString &rootUrl)
{
    Json records = Json::array();
    // The page must be at least 1, which positive() ensures, or the subtraction would wrap.
    // Widening before multiplying matters because 100000 * 100000 does not fit an int.
    const size_t from = size_t(page - 1) * size_t(pageSize);
    for (size_t i = from; i < chosen.size() && i < from + size_t(pageSize); ++i)
        records.push_back(withPicture(*chosen[i], rootUrl));
    // Rounds up: 28 products at 10 a page make 3 pages, the last with 8 records and no next page.
    // A page past the end is empty, and an empty list has 0 pages.
    const int totalPages = int((chosen.size() + size_t(pageSize) - 1) / size_t(pageSize));
    return {records, size_t(page) * size_t(pageSize) < chosen.size(), totalPages};
}

} // namespace

void installDemoCatalogue(FakeBackend &backend, const std::function<bool(const RecordedRequest &)> &signedIn,
                          const std::function<FakeResponse()> &unauthorised)
{
    // Read once at install and copied into the handlers, so picture addresses keep using this
    // value.
    const QString root = backend.rootUrl();
    backend.onHandler("POST", "/get-linked-product-categories/", [=](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        return FakeResponse::envelope(200, catalogue().categories, QStringLiteral("Categories fetched"));
    });

    // Paged like the real service: page, page_size, an optional parent_category_id, paging under "pagination".
    backend.onHandler("POST", "/product/", [=](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        const Json body = bodyOf(r);
        const Json query = body.value("query", Json::object());
        // A missing filter, or a "query" that is no object, lists every product; an unknown
        // category id gives an empty page.
        const std::string category = query.is_object() ? jsonString(query, "parent_category_id").toStdString() : "";
        const Catalogue &c = catalogue();
        std::vector<const Json *> chosen;
        for (size_t i = 0; i < c.products.size(); ++i)
            if (category.empty() || c.categoryOf[i] == category)
                chosen.push_back(&c.products[i]);
        const int page = positive(body, "page", 1);
        const auto [records, hasNext, totalPages] = pageOf(chosen, page, positive(body, "page_size", 500), root);
        return envelope(Json{{"status", 200},
                             {"message", "Products fetched"},
                             {"response", records},
                             {"pagination",
                              {{"has_next", hasNext},
                               {"current_page", page},
                               {"total_pages", totalPages},
                               {"total_count", chosen.size()}}}});
    });

    // Every word of the query in the name, code, barcode or category; has_next beside the status.
    backend.onHandler("POST", "/search-in-store/", [=](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        const Json body = bodyOf(r);
        const QStringList words = jsonString(body, "query").toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const Catalogue &c = catalogue();
        std::vector<const Json *> chosen;
        // The check for no words is needed because all_of is true for an empty list, and a blank
        // query would otherwise return the whole catalogue. Words may match in different fields:
        // "veg snacks" finds "Veg Sandwich" by name and category.
        for (size_t i = 0; !words.isEmpty() && i < c.products.size(); ++i)
            if (std::all_of(words.begin(), words.end(), [&](const QString &w) { return c.searchText[i].contains(w); }))
                chosen.push_back(&c.products[i]);
        const auto [records, hasNext, totalPages] = pageOf(chosen, positive(body, "page", 1), kSearchPageSize, root);
        Q_UNUSED(totalPages);
        return envelope(Json{{"status", 200}, {"message", "Search results"}, {"response", records}, {"has_next", hasNext}});
    });
}

std::optional<Json> demoCatalogueProduct(const QString &productId)
{
    const Catalogue &c = catalogue();
    const auto it = c.byId.constFind(productId);
    if (it == c.byId.constEnd())
        return std::nullopt;
    // Returns a copy, so callers may change it freely; its "img_url" is the stored value, without
    // the picture address added for served pages.
    return c.products[*it];
}
