/*
 * Serves the customer and supplier lists from records worked out by number, so the same ones come
 * back on every start. The lists are built once, and one handler picks between them by `filter`,
 * adding the partner stores to the suppliers. The request is then searched, sorted and cut to a
 * page, in that order, so counts and pages refer to the search result. Ledger and aging come last,
 * on copies of the page's records, and leave the shared lists unchanged.
 */
#include "demo/parties.h"
#include "demo/demo_common.h"
#include "demo/purchases.h"
#include <QDate>
#include <algorithm>
#include <cmath>

namespace {
// The makers below index these tables with their lengths written out (15, 8, 8 and 6). A shorter
// table would be read past its end and added entries would go unused unless the modulus changes
// too.
const char *const kFirstNames[] = {"Aarav", "Priya", "Rohan", "Ananya", "Vikram", "Meera", "Arjun", "Kavya",
                                   "Siddharth", "Ishita", "Rahul", "Neha", "Karan", "Divya", "Aditya"};
const char *const kLastNames[] = {"Sharma", "Iyer", "Reddy", "Nair", "Gupta", "Menon", "Patel", "Rao"};
const char *const kTrades[] = {"Wholesale", "Traders", "Agencies", "Distributors", "Foods", "Dairy", "Spices",
                               "Packaging"};
const char *const kCities[][2] = {{"Bengaluru", "Karnataka"}, {"Chennai", "Tamil Nadu"}, {"Mumbai", "Maharashtra"},
                                  {"Hyderabad", "Telangana"},  {"Kochi", "Kerala"},      {"Pune", "Maharashtra"}};

std::string twoDecimals(double value)
{
    return QString::number(value, 'f', 2).toStdString();
}

// A balance above, below or at 0 by turns, so every list shows all three.
double balanceOf(int n)
{
    // For example 4 gives 0, 1 gives 2231.25, 2 gives -715 and 3 gives 28703.5.
    switch (n % 4) {
    case 0:
        return 0;
    case 1:
        return 1500.0 + n * 731.25;
    case 2:
        return -(400.0 + n * 157.5);
    default:
        return 25000.0 + n * 1234.5;
    }
}

// Customers 0 and 15 share a first name but take last names 0 and 5, so all 60 names differ.
// `created` is 1000 + (n * 7) % 60: mixed in order, yet without a repeat, as 7 and 60 share no
// factor. The balance is text here, while suppliers carry a number.
Json customer(int n)
{
    const char *const *city = kCities[n % 6];
    Json record{{"id", 1001 + n},
                {"name", std::string(kFirstNames[n % 15]) + " " + kLastNames[(n / 3) % 8]},
                {"is_user", n % 5 == 0},
                {"phone_number", "98450" + std::to_string(10000 + n * 37)},
                {"city", city[0]},
                {"state", city[1]},
                {"gstin", n % 3 == 0 ? "29AABCU" + std::to_string(1000 + n) + "R1Z" + std::to_string(n % 10) : ""},
                {"state_code", n % 3 == 0 ? "29" : ""},
                {"total_outstanding", twoDecimals(balanceOf(n))},
                {"created", 1000 + n * 7 % 60}};
    if (n % 2 == 0)
        record["email"] = "customer" + std::to_string(n) + "@example.com";
    return record;
}

// Names repeat after 16 suppliers (0 and 16 are alike), so sorting by name meets equal keys. The
// balance takes n + 1, so supplier 0 starts at 2231.25 instead of 0.
Json supplier(int n)
{
    const char *const *city = kCities[(n + 2) % 6];
    Json record{{"id", 2001 + n},
                {"name", std::string(kLastNames[n % 8]) + " " + kTrades[(n / 2) % 8]},
                {"is_user", false},
                {"phone_number", "99001" + std::to_string(20000 + n * 53)},
                {"city", city[0]},
                {"state", city[1]},
                {"total_outstanding", balanceOf(n + 1)},
                {"created", 2000 + n * 11 % 40}};
    // The tax number sits under one of two keys, so a reader of these records must look in both,
    // as matches() does.
    if (n % 3 != 2)
        record["gstin"] = "33AAFCS" + std::to_string(2000 + n) + "K1Z" + std::to_string(n % 10);
    else
        record["supplier_gst_in"] = "27AAECM" + std::to_string(3000 + n) + "Q1ZP";
    if (n % 2 == 1)
        record["email"] = "accounts" + std::to_string(n) + "@supplier.example";
    return record;
}

// A registered partner store as the supplier list shows it: nothing owed yet.
Json partnerAsSupplier(const Json &store)
{
    // `name` falls back to `store_name`, and the store's `gst_in` becomes the list's `gstin`.
    // Adding 9000 to the id sorts partners after the made suppliers by `created`, whose values end
    // at 2039.
    Json record{{"id", store.value("id", Json())},
                {"name", store.contains("name") ? store["name"] : store.value("store_name", Json(""))},
                {"is_user", false},
                {"phone_number", store.value("phone_number", Json(""))},
                {"city", store.value("city", Json(""))},
                {"state", store.value("state", Json(""))},
                {"gstin", store.value("gst_in", Json(""))},
                {"total_outstanding", 0},
                {"created", 9000 + jsonDouble(store, "id")}};
    return record;
}

// 30 days of ledger lines ending `end`, a line every third day, and the aging of the balance.
void addReports(Json &party, bool customer, const QDate &end)
{
    // The id seeds the opening balance, voucher types and amounts, so a party gets the same
    // figures on each request while the dates move with `end`.
    const int seed = int(jsonDouble(party, "id"));
    double running = 1000.0 + (seed % 7) * 250;
    Json lines = Json::array();
    double totalDebit = 0;
    double totalCredit = 0;
    const double opening = running;
    const char *const customerTypes[] = {"SALES", "RECEIPT", "SALES", "CN", "SALES", "RECEIPT"};
    const char *const supplierTypes[] = {"PURCHASE", "PAYMENT", "PURCHASE", "CONTRA", "PURCHASE", "purchase"};
    for (int k = 0; k < 10; ++k) {
        // The ten lines run from 29 days before `end` to 2 days before it. For id 1001 the first
        // is a receipt of 1312.50, which takes the opening 1000.00 to -312.50.
        const QDate day = end.addDays(-29 + k * 3);
        const char *type = customer ? customerTypes[(k + seed) % 6] : supplierTypes[(k + seed) % 6];
        const double value = 500.0 + ((seed * 13 + k * 29) % 40) * 62.5;
        // A customer's sales are debits; a supplier's debits are PAYMENT lines, so CONTRA and both
        // spellings of purchase are credits. Closing is therefore opening plus total debit less
        // total credit.
        const bool debitSide = customer ? (std::string(type) == "SALES") : (std::string(type) == "PAYMENT");
        Json line{{"date", day.toString(Qt::ISODate).toStdString()},
                  {"voucher_number", std::string(customer ? "SV-" : "PV-") + std::to_string(seed * 100 + k)},
                  {"voucher_type", type},
                  {"debit", debitSide ? twoDecimals(value) : "0.00"},
                  {"credit", debitSide ? "0.00" : twoDecimals(value)}};
        if (debitSide) {
            running += value;
            totalDebit += value;
        } else {
            running -= value;
            totalCredit += value;
        }
        line["running_balance"] = twoDecimals(running);
        lines.push_back(line);
    }
    party["ledger_report"] = Json{{"transactions", lines},
                                  {"opening_balance", twoDecimals(opening)},
                                  {"closing_balance", twoDecimals(running)},
                                  {"total_debit", twoDecimals(totalDebit)},
                                  {"total_credit", twoDecimals(totalCredit)}};
    // The aging splits the size of the balance without its sign. The shares must add up to 1: a
    // total of 715 gives 286.00 in the first bucket and 28.60 in the last.
    const double total = std::abs(jsonDouble(party, "total_outstanding"));
    const double shares[] = {0.4, 0.25, 0.15, 0.1, 0.06, 0.04};
    const char *const keys[] = {"0_30", "31_60", "61_90", "91_120", "121_180", "above_180"};
    Json aging{{"total_outstanding", twoDecimals(total)}};
    for (int i = 0; i < 6; ++i)
        aging[keys[i]] = twoDecimals(total * shares[i]);
    party["aging_report"] = aging;
}

bool matches(const Json &party, const QString &query)
{
    if (query.isEmpty())
        return true;
    // An id has to match in full, while the fields below match on a part.
    if (jsonText(party.value("id", Json())) == query)
        return true;
    // Every text contains the empty text, so without the check on the trimmed query a search for
    // blanks would find everyone; with it, nobody.
    for (const char *key : {"name", "gstin", "supplier_gst_in", "phone_number", "city"})
        if (jsonString(party, key).contains(query.trimmed(), Qt::CaseInsensitive) && !query.trimmed().isEmpty())
            return true;
    return false;
}

FakeResponse answer(const RecordedRequest &request, Json parties)
{
    const Json body = request.json();
    if (!body.is_object())
        return FakeResponse::envelope(400, nullptr, QStringLiteral("A JSON body is required"));
    const QString search = jsonText(body.value("search", Json("")));
    const QString sortBy = jsonString(body, "sort_by", QStringLiteral("name"));
    const bool descending = jsonString(body, "sort_order", QStringLiteral("desc")) == QStringLiteral("desc");
    const bool customers = jsonString(body, "filter") == QStringLiteral("customers");

    std::vector<Json> found;
    for (const Json &party : parties)
        if (matches(party, search))
            found.push_back(party);
    // Descending needs its own strict comparison: `!less` would put equal records before each
    // other, which std::stable_sort does not allow. Equal keys keep the list's order either way.
    // Balances are compared as numbers, and an unknown `sort_by` falls back to the name.
    std::stable_sort(found.begin(), found.end(), [&sortBy, descending](const Json &a, const Json &b) {
        bool less = false;
        bool more = false;
        if (sortBy == QStringLiteral("total_outstanding") || sortBy == QStringLiteral("created")) {
            const char *key = sortBy == QStringLiteral("created") ? "created" : "total_outstanding";
            const double left = jsonText(a.value(key, Json(0))).toDouble();
            const double right = jsonText(b.value(key, Json(0))).toDouble();
            less = left < right;
            more = left > right;
        } else {
            const QString left = jsonString(a, "name").toLower();
            const QString right = jsonString(b, "name").toLower();
            less = left < right;
            more = left > right;
        }
        return descending ? more : less;
    });

    const int page = std::max(1, int(jsonDouble(body, "page", 1)));
    const int pageSize = std::clamp(int(jsonDouble(body, "page_size", 25)), 1, 100);
    // With 60 customers and 25 a page, page 3 starts at 50, holds 10 and has no next, as 75 is not
    // below 60. A page past the end is empty.
    const size_t from = size_t(page - 1) * size_t(pageSize);
    Json records = Json::array();
    const QDate end = QDate::fromString(jsonString(body, "ledger_end_date"), Qt::ISODate);
    const bool reports = body.value("include_ledger_report", Json(false)) == Json(true);
    for (size_t i = from; i < std::min(found.size(), from + size_t(pageSize)); ++i) {
        Json party = found[i];
        if (reports)
            addReports(party, customers, end.isValid() ? end : QDate::currentDate());
        records.push_back(party);
    }
    const bool more = from + size_t(pageSize) < found.size();
    // Customers' counts come as text, as the real service writes them.
    const Json count = customers ? Json(std::to_string(found.size())) : Json(found.size());
    const Json returned = customers ? Json(std::to_string(records.size())) : Json(records.size());
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", "Parties fetched"},
                                        {"body", Json{{"parties", records},
                                                      {"pagination", Json{{"page", page}, {"has_next", more}}},
                                                      {"count", count},
                                                      {"returned", returned}}}});
}
} // namespace

void installDemoParties(FakeBackend &backend, std::shared_ptr<DemoPartnerStores> partners)
{
    auto customers = std::make_shared<Json>(Json::array());
    auto suppliers = std::make_shared<Json>(Json::array());
    for (int n = 0; n < 60; ++n)
        customers->push_back(customer(n));
    for (int n = 0; n < 40; ++n)
        suppliers->push_back(supplier(n));
    onSignedIn(backend, "POST", QStringLiteral("/party-list/"), [customers, suppliers, partners](const RecordedRequest &r) {
        if (jsonString(r.json(), "filter") == QStringLiteral("customers"))
            return answer(r, *customers);
        // A fresh copy for each request, so stores registered since the last call show up and none
        // is added twice.
        Json all = *suppliers;
        // The partner stores, registered ones included, are suppliers with nothing owed yet.
        if (partners)
            for (const Json &store : partners->stores)
                all.push_back(partnerAsSupplier(store));
        return answer(r, all);
    });
}
