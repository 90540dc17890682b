/*
 * Supplies the order methods and templates the demo starts with and answers the counter's query
 * for them. The seed function runs only when the shared state is first asked for; from then on the
 * kept list is what counts, so edits go to that list and not to the seed.
 */
#include "demo/dashboard.h"
#include "demo/demo_common.h"

Json demoOrderMethods()
{
    const auto method = [](int id, const char *name, const char *templateId, double basePrice, double maxOrder,
                           double range) {
        return Json{{"id", id},
                    {"order_method_name", name},
                    {"order_method_template_id", templateId},
                    {"is_enabled", true},
                    {"base_price", basePrice},
                    {"charges_per_km", 0},
                    {"charges_per_min", 0},
                    {"min_order_value", 0},
                    {"max_order_value", maxOrder},
                    {"max_delivery_range_in_km", range}};
    };
    // Template ids must match those in demoOrderMethodTemplates; the names need not, as Parcel is
    // made from Takeaway.
    return Json::array({method(1, "Dine in", "omt-dine-in", 0, 5000, 0), method(2, "Parcel", "omt-takeaway", 10, 2000, 0)});
}

Json demoOrderMethodTemplates()
{
    return Json::array({Json{{"id", "omt-dine-in"}, {"order_method_name", "Dine in"}},
                        Json{{"id", "omt-takeaway"}, {"order_method_name", "Takeaway"}},
                        Json{{"id", "omt-delivery"}, {"order_method_name", "Delivery"}}});
}

std::shared_ptr<Json> demoOrderMethodState(FakeBackend &backend)
{
    return demoSharedState(backend, "orderMethods", demoOrderMethods);
}

void installDemoDashboard(FakeBackend &backend)
{
    // The counter's order methods are the ones the store settings keep.
    const std::shared_ptr<Json> methods = demoOrderMethodState(backend);
    // The handler reads through the shared pointer at each request, so a change made elsewhere
    // shows in the next answer.
    onSignedIn(backend, "POST", QStringLiteral("/order-method/"), [methods](const RecordedRequest &) {
        return FakeResponse::envelope(200, *methods, QStringLiteral("Fetched"));
    });
}
