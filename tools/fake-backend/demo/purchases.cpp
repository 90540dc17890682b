/*
 * Plays the purchasing side of the back-end: units, supplier search and registration, postal
 * codes, posted purchases, invoice reading and the voucher list. The routes meet in two shared
 * lists, the partner stores and the posted entries, which the caller also receives. Registering a
 * supplier makes it searchable, lets a later purchase carry its name, and can change what the
 * invoice reading says about it. A posted purchase then shows up at the head of the voucher list,
 * before a generated year of older ones.
 */
#include "demo/purchases.h"
#include "demo/dashboard.h"
#include "demo/demo_common.h"
#include <QDate>

namespace {
// The three records differ in shape on purpose of the data's users: one has an address, one a
// locality and a blank gst_in, and one uses store_name in place of name and has no gst_in. Code
// that reads this list has to cope with each.
Json partnerStores()
{
    return Json::array({Json{{"id", 401}, {"name", "Sharma Wholesale Traders"}, {"address", "12 Market Road"},
                             {"city", "Bengaluru"}, {"gst_in", "29ABCDE1234F1Z5"}, {"phone_number", "9845012345"}},
                        Json{{"id", 402}, {"name", "Fresh Farms Dairy"}, {"locality", "Koramangala"},
                             {"city", "Bengaluru"}, {"gst_in", ""}, {"phone_number", "9900112233"}},
                        Json{{"id", 403}, {"store_name", "Metro Spice Suppliers"}, {"city", "Chennai"},
                             {"phone_number", "9444098765"}}});
}

// One matching field is enough, and part of it will do: "metro" or "chennai" finds store 403. An
// empty query is contained in every text, so it lists all the stores.
bool matches(const Json &store, const QString &query)
{
    for (const char *key : {"name", "store_name", "phone_number", "city", "gst_in"})
        if (jsonString(store, key).contains(query, Qt::CaseInsensitive))
            return true;
    return false;
}

// The postal service's answer for one post office.
Json postOffice(const char *district, const char *state)
{
    return Json::array({Json{{"Message", "Number of pincode(s) found:1"},
                             {"Status", "Success"},
                             {"PostOffice", Json::array({Json{{"Name", district}, {"District", district},
                                                              {"State", state}, {"Country", "India"}}})}}});
}
// About 450 purchase vouchers over the last year, newest first, in every payment and verification status.
Json demoVouchers()
{
    // The tables are walked with remainders: supplier and status both by n % 5, so a supplier
    // keeps one status, and payment by n % 6. The lower-case "paid" gives clients a second
    // spelling to handle.
    static const char *const suppliers[] = {"Sharma Wholesale Traders", "Fresh Farms Dairy", "Metro Spice Suppliers",
                                            "Annapurna Grains", "Kaveri Oils"};
    static const char *const payments[] = {"PAID", "PAID", "PARTIAL", "CREDIT", "PENDING", "paid"};
    static const char *const statuses[] = {"VERIFIED", "PENDING", "VERIFIED", "REJECTED", "DRAFT"};
    Json vouchers = Json::array();
    const QDate today = QDate::currentDate();
    for (int n = 0; n < 450; ++n) {
        // Whole-number division spreads 450 vouchers over 365 days, newest first: n = 0 is today,
        // n = 100 is 81 days ago and n = 449 is 364 days ago. Some days get two.
        const QDate date = today.addDays(-(n * 365 / 450));
        // Between 500 and 24,500, and fixed for each n. Every fourth voucher gets an extra half: n
        // = 8 gives 500 + 1096 + 0.5 = 1596.5.
        const double total = 500 + (n * 137 % 24000) + (n % 4 == 0 ? 0.5 : 0.0);
        const std::string payment = payments[n % 6];
        // A partial payment is half the total, rounded down: voucher 8 has 798 paid and 798.5 due.
        // CREDIT and PENDING have nothing paid, and both spellings of paid fall through to the
        // full total.
        const double paid = payment == "PARTIAL" ? std::floor(total / 2) : (payment == "CREDIT" || payment == "PENDING" ? 0 : total);
        // Five percent of the grand total, rounded to two decimals. It is taken out of the total,
        // not put on top: for n = 1, 637 gives a tax of 31.85 and a total_amount of 605.15.
        const double tax = std::round(total * 0.05 * 100) / 100;
        // One to three items, with amounts of 240, 390 and 560 that are worked out apart from the
        // voucher's total. The third has an empty unit name.
        Json items = Json::array();
        for (int i = 0; i < 1 + n % 3; ++i)
            items.push_back(Json{{"product", Json{{"name", i == 0 ? "Basmati Rice 5kg" : (i == 1 ? "Toor Dal 1kg" : "Sunflower Oil 1L")},
                                                  {"hsn_code", i == 0 ? "1006" : "0713"}}},
                                 {"quantity", 2 + i},
                                 {"rate", 120 + 10 * i},
                                 {"unit", Json{{"name", i == 2 ? "" : "pcs"}}},
                                 {"amount", (2 + i) * (120 + 10 * i)}});
        // Ids rise while voucher numbers fall, so the newest voucher has the highest number: 7000
        // goes with PUR-24000 and 7449 with PUR-23551.
        vouchers.push_back(Json{{"id", 7000 + n},
                                {"voucher_number", "PUR-" + std::to_string(24000 - n)},
                                {"supplier_invoice_number", "INV-" + std::to_string(880 + n)},
                                {"date", toStd(date.toString(QStringLiteral("yyyy-MM-dd")))},
                                {"supplier", Json{{"name", suppliers[n % 5]}}},
                                {"status", statuses[n % 5]},
                                {"is_posted", n % 3 != 0},
                                {"items", items},
                                {"total_amount", total - tax},
                                {"tax_breakdown", Json{{"total_tax", tax}, {"total_cgst", tax / 2}, {"total_sgst", tax / 2},
                                                       {"total_igst", 0}, {"total_cess", 0}}},
                                {"grand_total", total},
                                {"payment_info", Json{{"payment_status", payment}, {"amount_paid", paid},
                                                      {"amount_due", total - paid}}},
                                {"narration", n % 7 == 0 ? "Monthly restock" : ""}});
    }
    return vouchers;
}

// The supplier every demo invoice comes from; it is a new supplier until it is registered.
constexpr char kInvoiceGstin[] = "33AAGCK4821M1Z7";

// What the AI reads from the demo invoice: the supplier and three lines.
Json demoReading(bool supplierExists)
{
    // The phone number is a JSON number here, unlike the text in the partner stores. It is too
    // large for a 32-bit int, hence the LL.
    Json supplier{{"supplier_name", "Kaveri Fresh Foods"},
                  {"supplier_legal_business_name", "Kaveri Fresh Foods Private Limited"},
                  {"supplier_gst_in", kInvoiceGstin},
                  {"supplier_gst_registration_type", "Regular"},
                  {"supplier_phone_number", 9840012345LL},
                  {"supplier_already_exists", supplierExists},
                  {"supplier_address_details", Json{{"supplier_address_line_1", "14 Anna Salai"},
                                                    {"supplier_address_line_2", ""},
                                                    {"supplier_locality", "Teynampet"},
                                                    {"supplier_city", "Chennai"},
                                                    {"supplier_state", "Tamil Nadu"},
                                                    {"supplier_pincode", "600018"},
                                                    {"supplier_country", "India"}}},
                  {"supplier_bank_details", Json{{"account_number", "50200012345678"}, {"ifsc", "HDFC0001234"}}}};
    Json lines = Json::array(
        {Json{{"product_name", "Basmati Rice 5kg"}, {"quantity", 10}, {"rate", 420.0}, {"mrp", 520}, {"hsn_sac_code", "1006"}},
         Json{{"product_name", "Toor Dal 1kg"}, {"quantity", 20}, {"rate", 135.5}, {"mrp", 160}, {"hsn_sac_code", "0713"}},
         Json{{"product_name", "Sunflower Oil 1L"}, {"quantity", 12}, {"rate", 148}, {"mrp", 175}, {"hsn_sac_code", "1512"}}});
    return Json{{"supplier_details", supplier},
                {"invoice_id", "KFF/2026/0412"},
                {"invoice_date", "2026-04-12"},
                {"extraction_reconciliation", Json{{"is_reconciled", false},
                                                   {"reconciliation_note", "Line totals add up to 8,086.00 while the invoice "
                                                                           "total reads 8,100.00 (round-off)."}}},
                {"product_data", lines}};
}

// The whole number has to agree, but upper and lower case count as the same. The answer becomes
// supplier_already_exists in the invoice reading.
bool hasGstin(const DemoPartnerStores &partners, const QString &gstin)
{
    for (const Json &store : partners.stores)
        if (jsonString(store, "gst_in").compare(gstin, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A voucher row for an entry posted by the manual wizard or the scan road.
Json voucherOf(const Json &entry)
{
    // Renames a posted entry's keys to those of the voucher list, where supplier_invoice_id
    // becomes supplier_invoice_number. The entry's one total fills both total_amount and
    // grand_total, and the amount due is what is left: 1000 with 400 paid gives 600. The defaults
    // stand in for absent keys only. These rows carry no items or tax breakdown, unlike the
    // generated ones.
    return Json{{"id", entry.value("id", Json())},
                {"voucher_number", entry.value("voucher_number", Json())},
                {"supplier_invoice_number", entry.value("supplier_invoice_id", Json(""))},
                {"date", entry.value("date", Json(""))},
                {"supplier", Json{{"name", entry.value("supplier_name", Json("Unknown Supplier"))}}},
                {"status", "PENDING"},
                {"is_posted", true},
                {"total_amount", entry.value("total_amount", Json(0))},
                {"grand_total", entry.value("total_amount", Json(0))},
                {"payment_info", Json{{"payment_status", entry.value("payment_status", Json("UNPAID"))},
                                      {"amount_paid", entry.value("amount_paid", Json(0))},
                                      {"amount_due", jsonDouble(entry, "total_amount") - jsonDouble(entry, "amount_paid")}}}};
}
} // namespace

Json demoUnits()
{
    // Kilogram comes first: the invoice road's default unit is found by its name, not its place.
    return Json::array({Json{{"id", 2}, {"name", "Kilogram"}, {"short_name", "kg"}, {"code", "KG"}, {"description", "Kilogram"}},
                        Json{{"id", 1}, {"name", "Pieces"}, {"short_name", "pc"}, {"code", "PC"}, {"description", "Pieces"}},
                        Json{{"id", 3}, {"name", "Box"}, {"short_name", "box"}, {"code", "BOX"}, {"description", "Box"}}});
}

DemoPurchases installDemoPurchases(FakeBackend &backend)
{
    onSignedInList(backend, QStringLiteral("/units/"), QStringLiteral("Fetched"), demoUnits());
    // The handlers below and the returned value hold the same two lists, so a change made on
    // either side is seen by the other.
    DemoPurchases demo{std::make_shared<DemoPartnerStores>(), std::make_shared<DemoPurchaseEntries>()};
    demo.partners->stores = partnerStores();

    // Searches the list as it is at the time of the request, so a supplier registered a moment ago
    // is found.
    onSignedIn(backend, "POST", QStringLiteral("/search-store/"), [partners = demo.partners](const RecordedRequest &r) {
        const QString query = jsonText(demoField(r, "query")).trimmed();
        Json found = Json::array();
        for (const Json &store : partners->stores)
            if (matches(store, query))
                found.push_back(store);
        return FakeResponse::envelope(200, found, QStringLiteral("Stores found"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/store-registration-by-store/"),
               [partners = demo.partners](const RecordedRequest &r) {
                   const Json body = r.json();
                   // The name is the only field required; the others become empty text when they
                   // are left out.
                   if (jsonString(body, "store_name").trimmed().isEmpty())
                       return FakeResponse::envelope(400, nullptr, QStringLiteral("Store name is required"));
                   const int id = partners->nextId++;
                   // Stored under the keys of the built-in stores (store_name becomes name, area
                   // becomes address), so the search, the purchase route and hasGstin() treat a
                   // new supplier like the rest.
                   Json store{{"id", id},
                              {"name", body.value("store_name", Json(""))},
                              {"address", body.value("area", Json(""))},
                              {"city", body.value("city", Json(""))},
                              {"state", body.value("state", Json(""))},
                              {"gst_in", body.value("gst_in", Json(""))},
                              {"phone_number", body.value("phone_number", Json(""))}};
                   partners->stores.push_back(store);
                   return FakeResponse::json(201, Json{{"status", 201},
                                                       {"message", "Store registered"},
                                                       {"data", Json{{"store_id", id},
                                                                     {"store_name", store["name"]},
                                                                     {"gst_in", store["gst_in"]},
                                                                     {"city", store["city"]}}}});
               });

    // One state is in capitals, while the invoice reading says "Tamil Nadu", so a client that
    // matches the two has to ignore case.
    const std::pair<const char *, Json> pins[] = {
        {"560001", postOffice("Bengaluru", "Karnataka")},
        {"600001", postOffice("Chennai", "TAMIL NADU")},
        {"110001", postOffice("Central Delhi", "Delhi")},
        {"400001", postOffice("Mumbai", "Maharashtra")},
    };
    // Registered with on() and a fixed answer, not through onSignedIn() as the other routes are,
    // and for these four codes only.
    for (const auto &[pin, answer] : pins)
        backend.on("GET", QStringLiteral("/pincode/") + QLatin1String(pin), FakeResponse::json(200, answer));

    onSignedIn(backend, "POST", QStringLiteral("/create-purchase-entry/"),
               [entries = demo.entries, partners = demo.partners](const RecordedRequest &r) {
                   Json entry = r.json();
                   // The order of the tests matters: value() throws on anything but an object, and
                   // the items are looked at only once they are known to be an array.
                   if (!entry.is_object() || !entry.value("items", Json()).is_array() || entry["items"].empty())
                       return FakeResponse::envelope(400, nullptr, QStringLiteral("A purchase needs at least one item"));
                   double total = 0;
                   for (const Json &item : entry["items"]) {
                       // Chosen for each item by whether the key is present, so a tax-inclusive
                       // cost of zero is still used. Two at 100 and three at 50 make a total of
                       // 350.
                       const double cost = jsonDouble(item, item.contains("cost_amount_including_tax")
                                                                ? "cost_amount_including_tax"
                                                                : "cost_amount_excluding_tax");
                       total += cost * jsonDouble(item, "qty");
                   }
                   const int id = entries->nextId++;
                   // The id, the voucher number and the total are set here, over whatever the
                   // request sent under those keys. Id 12 gives PUR-12.
                   entry["id"] = id;
                   entry["voucher_number"] = "PUR-" + std::to_string(id);
                   entry["total_amount"] = total;
                   // Takes the supplier's name from the partner list, falling back to store_name
                   // for a record such as 403. When no store matches, the entry keeps the name it
                   // came with, or has none and is listed as "Unknown Supplier".
                   for (const Json &store : partners->stores)
                       if (jsonText(store.value("id", Json())) == jsonText(entry.value("purchased_from_store_id", Json())))
                           entry["supplier_name"] = store.contains("name") ? store["name"] : store.value("store_name", Json(""));
                   // Added at the end; the voucher list reads the entries backwards to show the
                   // latest first.
                   entries->entries.push_back(entry);
                   return FakeResponse::json(201, Json{{"status", 201},
                                                       {"message", "Purchase entry created"},
                                                       {"response", Json{{"id", id},
                                                                         {"voucher_number", entry["voucher_number"]}}}});
               });
    // The invoice reading: the upload answers a job, whose status is pending twice and then done.
    constexpr int kDemoJobs = 50;
    auto jobs = std::make_shared<int>(0);
    onSignedIn(backend, "POST", QStringLiteral("/purchase-entry-intelligence/"), [jobs](const RecordedRequest &) {
        // Job numbers run from 1 to 50 and then start again, so the 51st upload gets demo-job-1.
        // They must stay within kDemoJobs, because the loop below registers a status route for
        // just those numbers.
        const int job = (*jobs)++ % kDemoJobs + 1;
        return FakeResponse::json(202, Json{{"status", 202}, {"job_id", "demo-job-" + std::to_string(job)},
                                            {"message", "Invoice accepted for reading"}});
    });
    for (int job = 1; job <= kDemoJobs; ++job) {
        // Each job counts its own polls, so readings that run side by side do not advance one
        // another.
        auto polls = std::make_shared<int>(0);
        onSignedIn(backend, "GET", QStringLiteral("/purchase-entry-intelligence/status/demo-job-%1/").arg(job),
                   [polls, partners = demo.partners](const RecordedRequest &) {
                       // Polls go round in threes: pending, pending, done. A job number handed out
                       // again therefore starts as pending, provided its last reading was polled
                       // to the end.
                       if ((*polls)++ % 3 < 2)
                           return FakeResponse::json(200, Json{{"status", 200}, {"job_status", "pending"}});
                       // The supplier is looked up when the reading is answered, not at the
                       // upload, so one registered while the job was pending already counts as
                       // existing.
                       return FakeResponse::json(200, Json{{"status", 200},
                                                           {"job_status", "done"},
                                                           {"response", demoReading(hasGstin(*partners, QLatin1String(kInvoiceGstin)))}});
                   });
    }

    // The generated vouchers are built once, at installation, and their dates count back from that
    // day. Posted entries are read afresh on each request.
    onSignedIn(backend, "POST", QStringLiteral("/view-purchase-entry/"),
               [entries = demo.entries, vouchers = std::make_shared<Json>(demoVouchers())](const RecordedRequest &r) {
                   const Json body = r.json();
                   const Json filters = body.value("filters", Json::object());
                   const QString start = jsonString(filters, "start_date");
                   const QString end = jsonString(filters, "end_date");
                   Json matching = Json::array();
                   const auto take = [&](const Json &voucher) {
                       const QString date = jsonString(voucher, "date");
                       // Comparing text works because yyyy-MM-dd sorts in date order. Both ends
                       // are included, and an empty bound is open. A row with an empty date drops
                       // out as soon as a start date is given.
                       if ((start.isEmpty() || date >= start) && (end.isEmpty() || date <= end))
                           matching.push_back(voucher);
                   };
                   // Posted entries come first, latest first, whatever their dates; the rows are
                   // not sorted by date afterwards.
                   for (auto it = entries->entries.rbegin(); it != entries->entries.rend(); ++it)
                       take(voucherOf(*it));
                   for (const Json &voucher : *vouchers)
                       take(voucher);
                   // A negative offset counts as 0 and a limit below 1 as 1, so a page past the
                   // end is empty rather than an error. With 450 rows, offset 400 and limit 200
                   // give the last 50.
                   const qint64 offset = std::max<qint64>(0, jsonInt(body, "offset"));
                   const qint64 limit = std::max<qint64>(1, jsonInt(body, "limit", 200));
                   Json page = Json::array();
                   for (qint64 i = offset; i < qint64(matching.size()) && i < offset + limit; ++i)
                       page.push_back(matching[size_t(i)]);
                   // Taken before the page is moved into the answer, since its size can't be
                   // relied on afterwards. The count beside it covers all the rows within the
                   // dates, not just this page.
                   const auto returned = page.size();
                   return FakeResponse::envelope(200, Json{{"vouchers", std::move(page)},
                                                           {"count", matching.size()},
                                                           {"returned", returned}},
                                                 QStringLiteral("Purchase entries"));
               });
    return demo;
}
