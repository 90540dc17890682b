/*
 * Registers an upload route and a status route that share one poll counter. Both handlers capture
 * the same shared_ptr, so the counter outlives the install call, and an upload in one handler is
 * seen by the other. There is a single fixed job id, so a new upload restarts that job rather than
 * adding a second one.
 */
#include "demo/menu_sync.h"
#include "support/fake_backend.h"
#include <memory>

namespace {
const char kJobId[] = "demo-menu-job";

Json parsedItems()
{
    const char *names[] = {"Masala Dosa", "Idli Sambar", "Filter Coffee", "Paneer Tikka", "Veg Biryani", "Gulab Jamun",
                           "Lassi", "Samosa", "Chole Bhature", "Rava Upma", "Medu Vada", "Mango Shake"};
    Json items = Json::array();
    int i = 0;
    // Of the twelve names, indexes 0, 3, 6 and 9 become "already_linked" and the other eight
    // "added".
    for (const char *name : names)
        items.push_back(Json{{"product_name", name}, {"store_action", i++ % 3 == 0 ? "already_linked" : "added"}});
    return items;
}
} // namespace

void installDemoMenuSync(FakeBackend &backend, const std::function<bool(const RecordedRequest &)> &signedIn,
                         const std::function<FakeResponse()> &unauthorised)
{
    // Polls answered since the last upload; the first one still says "processing".
    auto polls = std::make_shared<int>(-1);

    backend.onHandler("POST", "/sync-menu-intelligence/", [=](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        *polls = 0;
        return FakeResponse::json(202, Json{{"job_id", kJobId}, {"message", "Menu received"}});
    });

    backend.onHandler("GET", QStringLiteral("/sync-menu-intelligence/status/%1/").arg(QLatin1String(kJobId)),
                      [=](const RecordedRequest &r) {
        if (!signedIn(r))
            return unauthorised();
        // The counter is still -1 until the first upload, so the job does not exist yet.
        if (*polls < 0)
            return FakeResponse::json(404, Json{{"detail", "Not found"}});
        // The test reads the old value: 0 answers "processing" and leaves 1, so the next poll goes
        // on to "done".
        if ((*polls)++ == 0)
            return FakeResponse::json(200, Json{{"job_status", "processing"}});
        const Json items = parsedItems();
        return FakeResponse::json(200, Json{{"job_status", "done"},
                                            {"response", Json{{"total_items_parsed", items.size()}, {"items", items}}}});
    });
}
