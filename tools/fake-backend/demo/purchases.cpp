#include "demo/purchases.h"
#include "demo/demo_common.h"

namespace {
Json partnerStores()
{
    return Json::array({Json{{"id", 401}, {"name", "Sharma Wholesale Traders"}, {"address", "12 Market Road"},
                             {"city", "Bengaluru"}, {"gst_in", "29ABCDE1234F1Z5"}, {"phone_number", "9845012345"}},
                        Json{{"id", 402}, {"name", "Fresh Farms Dairy"}, {"locality", "Koramangala"},
                             {"city", "Bengaluru"}, {"gst_in", ""}, {"phone_number", "9900112233"}},
                        Json{{"id", 403}, {"store_name", "Metro Spice Suppliers"}, {"city", "Chennai"},
                             {"phone_number", "9444098765"}}});
}

bool matches(const Json &store, const QString &query)
{
    for (const char *key : {"name", "store_name", "phone_number", "city"})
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
} // namespace

DemoPurchases installDemoPurchases(FakeBackend &backend)
{
    DemoPurchases demo{std::make_shared<DemoPartnerStores>(), std::make_shared<DemoPurchaseEntries>()};
    demo.partners->stores = partnerStores();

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
                   if (jsonString(body, "store_name").trimmed().isEmpty())
                       return FakeResponse::envelope(400, nullptr, QStringLiteral("Store name is required"));
                   const int id = partners->nextId++;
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

    const std::pair<const char *, Json> pins[] = {
        {"560001", postOffice("Bengaluru", "Karnataka")},
        {"600001", postOffice("Chennai", "TAMIL NADU")},
        {"110001", postOffice("Central Delhi", "Delhi")},
        {"400001", postOffice("Mumbai", "Maharashtra")},
    };
    for (const auto &[pin, answer] : pins)
        backend.on("GET", QStringLiteral("/pincode/") + QLatin1String(pin), FakeResponse::json(200, answer));

    onSignedIn(backend, "POST", QStringLiteral("/create-purchase-entry/"),
               [entries = demo.entries, partners = demo.partners](const RecordedRequest &r) {
                   Json entry = r.json();
                   if (!entry.is_object() || !entry.value("items", Json()).is_array() || entry["items"].empty())
                       return FakeResponse::envelope(400, nullptr, QStringLiteral("A purchase needs at least one item"));
                   double total = 0;
                   for (const Json &item : entry["items"]) {
                       const double cost = jsonDouble(item, item.contains("cost_amount_including_tax")
                                                                ? "cost_amount_including_tax"
                                                                : "cost_amount_excluding_tax");
                       total += cost * jsonDouble(item, "qty");
                   }
                   const int id = entries->nextId++;
                   entry["id"] = id;
                   entry["voucher_number"] = "PUR-" + std::to_string(id);
                   entry["total_amount"] = total;
                   for (const Json &store : partners->stores)
                       if (jsonText(store.value("id", Json())) == jsonText(entry.value("purchased_from_store_id", Json())))
                           entry["supplier_name"] = store.contains("name") ? store["name"] : store.value("store_name", Json(""));
                   entries->entries.push_back(entry);
                   return FakeResponse::json(201, Json{{"status", 201},
                                                       {"message", "Purchase entry created"},
                                                       {"response", Json{{"id", id},
                                                                         {"voucher_number", entry["voucher_number"]}}}});
               });
    return demo;
}
