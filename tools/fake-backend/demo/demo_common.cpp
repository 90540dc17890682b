/*
 * Gives the demo areas their sign-in gate, their paging, their fixed records and a store for lists
 * that several areas change. A request to a route registered through onSignedIn reaches its
 * handler only with the demo token; otherwise the 401 answer is sent. Shared lists hang on the
 * back-end object as named children, so no global is needed to find them again.
 */
#include "demo/demo_common.h"

bool demoSignedIn(const RecordedRequest &request)
{
    // The whole header must be equal, including the capital B and the single space.
    return request.header("authorization") == QByteArray("Bearer ") + kDemoAccessToken;
}

FakeResponse demoUnauthorised()
{
    return FakeResponse::json(401, Json{{"detail", "Authentication credentials were not provided."}});
}

Json demoField(const RecordedRequest &request, const char *key)
{
    // value() needs an object, so other bodies give null here; a missing key gives null too, and
    // callers can't tell the two apart.
    const Json body = request.json();
    return body.is_object() ? body.value(key, Json()) : Json();
}

void onSignedIn(FakeBackend &backend, const QByteArray &method, const QString &path, FakeBackend::Handler handler)
{
    backend.onHandler(method, path, [handler = std::move(handler)](const RecordedRequest &r) {
        return demoSignedIn(r) ? handler(r) : demoUnauthorised();
    });
}

void onSignedInList(FakeBackend &backend, const QString &path, const QString &message, const Json &response)
{
    onSignedIn(backend, "POST", path,
               [message, response](const RecordedRequest &) { return FakeResponse::envelope(200, response, message); });
}

FakeResponse demoPage(size_t total, const std::function<Json(size_t)> &record, const Json &body, int defaultSize,
                      const QString &message)
{
    const auto positive = [&body](const char *key, qint64 fallback) {
        const qint64 value = body.is_object() ? jsonInt(body, key, fallback) : fallback;
        // Values below 1 fall back and larger ones stop at 100000, so a requested page times a
        // requested size stays within 10^10, which qint64 holds easily.
        return value >= 1 ? std::min<qint64>(value, 100000) : fallback;
    };
    const qint64 page = positive("page", 1);
    const qint64 size = positive("page_size", defaultSize);
    Json rows = Json::array();
    // With 45 records and a size of 20, page 3 runs from i = 40 to 44, total_pages is 64 / 20 = 3
    // and has_next is 60 < 45, false. A page past the end has no rows.
    for (qint64 i = (page - 1) * size; i < qint64(total) && i < page * size; ++i)
        rows.push_back(record(size_t(i)));
    Json reply = Json{{"status", 200}, {"message", toStd(message)}, {"response", std::move(rows)}};
    reply["pagination"] = Json{{"page", page},
                               {"page_size", size},
                               {"total", total},
                               {"total_pages", (qint64(total) + size - 1) / size},
                               {"has_next", page * size < qint64(total)}};
    return FakeResponse::json(200, reply);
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

namespace {
// Lives as long as its back-end, so each back-end (each test's) starts from the seed.
class DemoSharedState : public QObject
{
public:
    std::shared_ptr<Json> value;
};
} // namespace

// Looks among the back-end's children for the name and returns the list kept there; the seed is
// then ignored. Callers share a list only by passing the same name.
std::shared_ptr<Json> demoSharedState(FakeBackend &backend, const char *name, const std::function<Json()> &seed)
{
    // The class has no Q_OBJECT macro, so dynamic_cast picks out the state objects and the object
    // name tells them apart.
    const QString key = QString::fromLatin1(name);
    for (QObject *child : backend.children())
        if (auto *state = dynamic_cast<DemoSharedState *>(child); state && state->objectName() == key)
            return state->value;
    auto *state = new DemoSharedState;
    state->setObjectName(key);
    state->setParent(&backend);
    state->value = std::make_shared<Json>(seed());
    return state->value;
}
