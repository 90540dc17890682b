#include "demo/tables.h"
#include "demo/demo_common.h"
#include <memory>

namespace {
Json demoTable(const char *id, const char *number, int seats, const char *section, bool active, bool reserved)
{
    return Json{{"id", id},
                {"table_number", number},
                {"additional_data", Json{{"seats", seats}, {"section", section}}},
                {"is_active", active},
                {"is_reserved", reserved}};
}

Json seededTables()
{
    return Json::array({demoTable("tb-1", "1", 2, "Main", true, false), demoTable("tb-2", "2", 4, "Main", true, false),
                        demoTable("tb-3", "3", 1, "Counter", true, true),
                        demoTable("tb-4", "4", 6, "Terrace", true, false),
                        demoTable("tb-5", "5", 4, "Terrace", false, false)});
}

bool onlyActive(const Json &body)
{
    const Json query = body.is_object() ? body.value("query", Json()) : Json();
    return query.is_object() && query.value("is_active", Json()) == Json(true);
}
} // namespace

void installDemoTables(FakeBackend &backend)
{
    auto tables = std::make_shared<Json>(seededTables());

    backend.onHandler("POST", "/store-table-operations/", [tables](const RecordedRequest &r) {
        if (!demoSignedIn(r))
            return demoUnauthorised();
        const Json body = r.json();
        if (body.is_object() && body.value("create", Json()) == Json(true))
            return FakeResponse::envelope(400, nullptr, QStringLiteral("Creating tables is not supported here"));
        Json listed = Json::array();
        for (const Json &table : *tables)
            if (!onlyActive(body) || table.value("is_active", Json()) == Json(true))
                listed.push_back(table);
        return FakeResponse::envelope(200, listed, QStringLiteral("Tables fetched"));
    });
}
