#include "demo_store.h"
#include "support/fake_backend.h"

namespace {
const char *kDemoCode = "1234";

Json demoUser(const std::string &phone)
{
    return Json{{"id", "u-1001"},         {"first_name", "Asha"},     {"last_name", "Verma"},
                {"phone_number", phone},  {"email", "asha@example.in"}, {"img_url", nullptr},
                {"gender", "female"},     {"address_line_1", "12 MG Road"}, {"address_line_2", "Indiranagar"},
                {"city", "Bengaluru"},    {"state", "Karnataka"},     {"pincode", 560038},
                {"lat", "12.9784"},       {"lng", "77.6408"}};
}

FakeResponse envelope(int status, const std::string &message, const Json &response = nullptr)
{
    Json body = Json::object();
    body["status"] = status;
    body["message"] = message;
    if (!response.is_null())
        body["response"] = response;
    return FakeResponse::json(200, body);
}

Json demoCategories()
{
    return Json::array({Json{{"id", "cat-bev"}, {"category_name", "Beverages"}},
                        Json{{"id", "cat-snk"}, {"category_name", "Snacks"}},
                        Json{{"id", "cat-mls"}, {"category_name", "Meals"}}});
}

Json demoProducts()
{
    const auto product = [](const char *id, const char *name, const char *category, const char *code, double price) {
        return Json{{"id", id},
                    {"product_name", name},
                    {"description", ""},
                    {"child_category", category},
                    {"product_code", code},
                    {"barcode", std::string("890100000") + code},
                    {"lowest_available_price", price},
                    {"price_starts_from", price},
                    {"img_url", nullptr},
                    {"quantity", 0}};
    };
    return Json::array({product("p-1", "Masala Chai", "cat-bev", "1001", 20.0),
                        product("p-2", "Filter Coffee", "cat-bev", "1002", 30.0),
                        product("p-3", "Samosa", "cat-snk", "2001", 15.0),
                        product("p-4", "Veg Sandwich", "cat-snk", "2002", 60.0),
                        product("p-5", "Masala Dosa", "cat-mls", "3001", 90.0),
                        product("p-6", "Veg Thali", "cat-mls", "3002", 150.0)});
}

// A field of the request's JSON body; null when the body is not a JSON object.
Json field(const RecordedRequest &r, const char *key)
{
    const Json body = r.json();
    return body.is_object() ? body.value(key, Json()) : Json();
}

// Signed-in requests carry the demo token; anything else is refused as the real service would.
bool signedIn(const RecordedRequest &r) { return r.header("authorization") == "Bearer demo-access-token"; }

FakeResponse unauthorised()
{
    return FakeResponse::json(401, Json{{"detail", "Authentication credentials were not provided."}});
}
} // namespace

void installDemoStore(FakeBackend &backend)
{
    backend.onHandler("POST", "/send-otp/", [](const RecordedRequest &r) {
        const std::string phone = jsonText(field(r, "phone_number")).toStdString();
        if (phone.size() < 10)
            return envelope(400, "Enter a valid phone number");
        return envelope(200, "OTP sent successfully");
    });

    backend.onHandler("POST", "/sign-up/", [](const RecordedRequest &r) {
        if (jsonText(field(r, "otp")) != QLatin1String(kDemoCode))
            return envelope(400, "Invalid OTP. Please try again.");
        Json answer = Json::object();
        answer["status"] = 200;
        answer["message"] = "Login successful";
        answer["access_token"] = "demo-access-token";
        answer["csrf_token"] = "demo-csrf-token";
        answer["user_data"] = demoUser(jsonText(field(r, "phone_number")).toStdString());
        FakeResponse response = FakeResponse::json(200, answer);
        response.headers.append(qMakePair(QByteArray("Set-Cookie"),
                                          QByteArray("refresh_token=demo-refresh-token; HttpOnly; Path=/")));
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("csrftoken=demo-csrf-cookie; Path=/")));
        return response;
    });

    backend.onHandler("POST", "/auth/refresh/", [](const RecordedRequest &r) {
        if (jsonText(field(r, "refresh_token")) != QLatin1String("demo-refresh-token"))
            return FakeResponse::json(401, Json{{"detail", "Token is invalid or expired"}});
        return FakeResponse::json(200, Json{{"access", "demo-access-token"}});
    });

    backend.onHandler("POST", "/user-stores/", [](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        const Json stores = Json::array({Json{{"id", "st-1"},
                                              {"name", "Dormek Demo Cafe"},
                                              {"area", "Indiranagar"},
                                              {"city", "Bengaluru"},
                                              {"store_category_name", "Restaurant"},
                                              {"role_name", "admin"}}});
        return envelope(200, "Stores fetched", stores);
    });

    backend.onHandler("POST", "/get-linked-product-categories/", [](const RecordedRequest &r) {
        return signedIn(r) ? envelope(200, "Categories fetched", demoCategories()) : unauthorised();
    });

    backend.onHandler("POST", "/product/", [](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        const Json query = field(r, "query");
        const std::string category = query.is_object() ? query.value("parent_category_id", std::string()) : "";
        Json products = Json::array();
        for (const Json &p : demoProducts())
            if (category.empty() || p["child_category"] == category)
                products.push_back(p);
        FakeResponse response = envelope(200, "Products fetched", products);
        Json answer = parseJson(response.body).value();
        answer["pagination"] = Json{{"has_next", false}, {"current_page", 1}, {"total_pages", 1}};
        return FakeResponse::json(200, answer);
    });

    backend.onHandler("POST", "/financial-years/", [](const RecordedRequest &r) {
        const Json years = Json::array({Json{{"id", 2}, {"label", "FY 2026-27"}, {"start_date", "2026-04-01"},
                                             {"end_date", "2027-03-31"}, {"is_active", true}},
                                        Json{{"id", 1}, {"label", "FY 2025-26"}, {"start_date", "2025-04-01"},
                                             {"end_date", "2026-03-31"}, {"is_active", false}}});
        return signedIn(r) ? envelope(200, "Financial years fetched", years) : unauthorised();
    });

    // A few typed store reads answer with small lists so that their screens show something.
    const QList<QPair<QString, Json>> lists{
        {"/godowns/", Json::array({Json{{"id", 1}, {"name", "Main Godown"}, {"address", "Back room"}}})},
        {"/units/", Json::array({Json{{"id", 1}, {"name", "Piece"}, {"short_name", "pcs"}},
                                 Json{{"id", 2}, {"name", "Kilogram"}, {"short_name", "kg"}}})},
        {"/order-method/", Json::array({Json{{"id", 1}, {"order_method_name", "Dine in"}},
                                        Json{{"id", 2}, {"order_method_name", "Parcel"}}})},
        {"/coupons/", Json::array()},
        {"/store-staff/", Json::array()},
    };
    for (const auto &[path, list] : lists) {
        backend.onHandler("POST", path, [list = list](const RecordedRequest &r) {
            return signedIn(r) ? envelope(200, "Fetched", list) : unauthorised();
        });
    }
}
