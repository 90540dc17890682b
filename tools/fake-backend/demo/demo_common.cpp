#include "demo/demo_common.h"

bool demoSignedIn(const RecordedRequest &request)
{
    return request.header("authorization") == QByteArray("Bearer ") + kDemoAccessToken;
}

FakeResponse demoUnauthorised()
{
    return FakeResponse::json(401, Json{{"detail", "Authentication credentials were not provided."}});
}

Json demoField(const RecordedRequest &request, const char *key)
{
    const Json body = request.json();
    return body.is_object() ? body.value(key, Json()) : Json();
}

void onSignedInList(FakeBackend &backend, const QString &path, const QString &message, const Json &response)
{
    backend.onHandler("POST", path, [message, response](const RecordedRequest &r) {
        return demoSignedIn(r) ? FakeResponse::envelope(200, response, message) : demoUnauthorised();
    });
}

Json demoUser(const std::string &phoneNumber)
{
    return Json{{"id", "u-1001"},          {"first_name", "Asha"},      {"last_name", "Verma"},
                {"phone_number", phoneNumber}, {"email", "asha@example.in"}, {"img_url", nullptr},
                {"gender", "female"},      {"address_line_1", "12 MG Road"}, {"address_line_2", "Indiranagar"},
                {"city", "Bengaluru"},     {"state", "Karnataka"},      {"pincode", 560038},
                {"lat", "12.9784"},        {"lng", "77.6408"}};
}

Json demoStores()
{
    return Json::array({Json{{"id", "st-1"},
                             {"name", "Dormek Demo Cafe"},
                             {"area", "Indiranagar"},
                             {"city", "Bengaluru"},
                             {"store_category_name", "Restaurant"},
                             {"role_name", "admin"}}});
}

Json demoFinancialYears()
{
    return Json::array({Json{{"id", 2}, {"label", "FY 2026-27"}, {"start_date", "2026-04-01"},
                             {"end_date", "2027-03-31"}, {"is_active", true}},
                        Json{{"id", 1}, {"label", "FY 2025-26"}, {"start_date", "2025-04-01"},
                             {"end_date", "2026-03-31"}, {"is_active", false}}});
}
