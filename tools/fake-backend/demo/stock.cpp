#include "demo/stock.h"
#include "demo/demo_common.h"
#include <memory>

namespace {
struct StockPlaces {
    Json godowns = Json::array(
        {Json{{"id", 1}, {"name", "Main Godown"}, {"address", "Back room"}, {"description", "Dry goods"},
              {"is_active", true}, {"is_primary", true}},
         Json{{"id", 2}, {"name", "Cold Store"}, {"address", "Basement"}, {"description", "Dairy and frozen"},
              {"is_active", true}, {"is_primary", false}}});
    Json racks = Json::array(
        {Json{{"id", 11}, {"name", "A1"}, {"godown", 1}, {"level", 1}, {"description", "Spices"}, {"is_active", true}},
         Json{{"id", 12}, {"name", "A2"}, {"godown", 1}, {"level", 2}, {"description", "Tea and coffee"},
              {"is_active", true}},
         Json{{"id", 21}, {"name", "C1"}, {"godown", 2}, {"level", 1}, {"description", "Milk"}, {"is_active", true}}});
};

// The racks a list body asks for: all, or those of one godown ("query": {"godown"}, its id as a
// number or its text).
Json racksAsked(const Json &racks, const Json &body)
{
    const Json query = body.is_object() ? body.value("query", Json()) : Json();
    if (!query.is_object() || !query.contains("godown"))
        return racks;
    Json picked = Json::array();
    for (const Json &rack : racks)
        if (jsonText(rack["godown"]) == jsonText(query["godown"]) && rack.value("is_active", true))
            picked.push_back(rack);
    return picked;
}
} // namespace

void installDemoStock(FakeBackend &backend)
{
    auto places = std::make_shared<StockPlaces>();
    onSignedIn(backend, "POST", QStringLiteral("/godowns/"), [places](const RecordedRequest &) {
        return FakeResponse::envelope(200, places->godowns, QStringLiteral("Godowns fetched"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/racks/"), [places](const RecordedRequest &r) {
        return FakeResponse::envelope(200, racksAsked(places->racks, r.json()), QStringLiteral("Racks fetched"));
    });
}
