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
} // namespace

void installDemoStore(FakeBackend &backend)
{
    backend.onHandler("POST", "/send-otp/", [](const RecordedRequest &r) {
        const std::string phone = jsonText(r.json().value("phone_number", Json(""))).toStdString();
        if (phone.size() < 10)
            return envelope(400, "Enter a valid phone number");
        return envelope(200, "OTP sent successfully");
    });

    backend.onHandler("POST", "/sign-up/", [](const RecordedRequest &r) {
        const Json body = r.json();
        if (jsonText(body.value("otp", Json(""))) != QLatin1String(kDemoCode))
            return envelope(400, "Invalid OTP. Please try again.");
        Json answer = Json::object();
        answer["status"] = 200;
        answer["message"] = "Login successful";
        answer["access_token"] = "demo-access-token";
        answer["csrf_token"] = "demo-csrf-token";
        answer["user_data"] = demoUser(jsonText(body.value("phone_number", Json(""))).toStdString());
        FakeResponse response = FakeResponse::json(200, answer);
        response.headers.append(qMakePair(QByteArray("Set-Cookie"),
                                          QByteArray("refresh_token=demo-refresh-token; HttpOnly; Path=/")));
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("csrftoken=demo-csrf-cookie; Path=/")));
        return response;
    });

    backend.onHandler("POST", "/auth/refresh/", [](const RecordedRequest &r) {
        if (jsonText(r.json().value("refresh_token", Json(""))) != QLatin1String("demo-refresh-token"))
            return FakeResponse::json(401, Json{{"detail", "Token is invalid or expired"}});
        return FakeResponse::json(200, Json{{"access", "demo-access-token"}});
    });

    backend.onHandler("POST", "/user-stores/", [](const RecordedRequest &r) {
        if (r.header("authorization") != "Bearer demo-access-token")
            return FakeResponse::json(401, Json{{"detail", "Authentication credentials were not provided."}});
        const Json stores = Json::array({Json{{"id", "st-1"},
                                              {"name", "Dormek Demo Cafe"},
                                              {"area", "Indiranagar"},
                                              {"city", "Bengaluru"},
                                              {"store_category_name", "Restaurant"},
                                              {"role_name", "admin"}}});
        return envelope(200, "Stores fetched", stores);
    });
}
