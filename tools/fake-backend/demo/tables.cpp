/*
 * Answers "/store-table-operations/" from one in-memory JSON array that starts with five seeded
 * tables. The POST handler lists or adds and the PUT handler edits in place; both hold the same
 * array, so a change made through one shows in the next answer of the other. Both kinds of write
 * pass the same refusal check before they touch the array, so a refused request leaves it as it
 * was.
 */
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
    // Four of the five are active, so a listing of active tables leaves out tb-5. The ids run from
    // tb-1 without a gap, which the numbering of new tables builds on.
    return Json::array({demoTable("tb-1", "1", 2, "Main", true, false), demoTable("tb-2", "2", 4, "Main", true, false),
                        demoTable("tb-3", "3", 1, "Counter", true, true),
                        demoTable("tb-4", "4", 6, "Terrace", true, false),
                        demoTable("tb-5", "5", 4, "Terrace", false, false)});
}

bool onlyActive(const Json &body)
{
    // A body or query that is missing or not an object means no filter. The flag must be a JSON
    // true; the string "true" does not switch the filter on.
    const Json query = body.is_object() ? body.value("query", Json()) : Json();
    return query.is_object() && query.value("is_active", Json()) == Json(true);
}
// Why a create or update body is refused: a missing number, seats that are not a whole number of
// at least 1, or a number another table already has. Empty when it is accepted.
QString tableRefusal(const Json &tables, const Json &body, const QString &ownId)
{
    if (!body.is_object() || !body.contains("table_number") || !body["table_number"].is_string()
        || body["table_number"].get<std::string>().empty())
        return QStringLiteral("Table number is required");
    const Json extra = body.value("additional_data", Json());
    if (!extra.is_object() || !extra.value("seats", Json()).is_number_integer() || extra["seats"].get<long>() < 1)
        return QStringLiteral("Seats must be a whole number of at least 1");
    // A table does not clash with itself: a PUT on tb-2 may keep number "2", but "3" is refused
    // because tb-3 has it.
    for (const Json &table : tables)
        if (table["table_number"] == body["table_number"] && table["id"] != Json(toStd(ownId)))
            return QStringLiteral("Table number %1 already exists").arg(fromStd(body["table_number"].get<std::string>()));
    return {};
}
} // namespace

void installDemoTables(FakeBackend &backend)
{
    // Each handler keeps its own shared pointer, so the array outlives this function.
    auto tables = std::make_shared<Json>(seededTables());

    onSignedIn(backend, "POST", QStringLiteral("/store-table-operations/"), [tables](const RecordedRequest &r) {
        const Json body = r.json();
        if (body.is_object() && body.value("create", Json()) == Json(true)) {
            const QString refusal = tableRefusal(*tables, body, QString());
            if (!refusal.isEmpty())
                return FakeResponse::envelope(400, nullptr, refusal);
            // Nothing here removes a table, so the count plus one gives a free id: with five
            // tables the new one is tb-6.
            Json table = Json{{"id", "tb-" + std::to_string(tables->size() + 1)},
                              {"table_number", body["table_number"]},
                              {"additional_data", body["additional_data"]},
                              {"is_active", true},
                              {"is_reserved", false}};
            tables->push_back(table);
            // A created record answers 201, as the real service does.
            return FakeResponse::envelope(201, table, QStringLiteral("Table created"));
        }
        Json listed = Json::array();
        for (const Json &table : *tables)
            if (!onlyActive(body) || table.value("is_active", Json()) == Json(true))
                listed.push_back(table);
        return FakeResponse::envelope(200, listed, QStringLiteral("Tables fetched"));
    });

    onSignedIn(backend, "PUT", QStringLiteral("/store-table-operations/"), [tables](const RecordedRequest &r) {
        const Json body = r.json();
        const Json id = body.is_object() ? body.value("table_id", Json()) : Json();
        for (Json &table : *tables) {
            // The stored ids are strings, so a missing or non-string "table_id" matches none and
            // ends in the 404.
            if (table["id"] != id)
                continue;
            const QString refusal = tableRefusal(*tables, body, fromStd(id.get<std::string>()));
            if (!refusal.isEmpty())
                return FakeResponse::envelope(400, nullptr, refusal);
            table["table_number"] = body["table_number"];
            table["additional_data"] = body["additional_data"];
            // Flags left out fall back to these defaults, not to the stored values: a PUT on tb-3
            // without "is_reserved" ends its reservation.
            table["is_active"] = body.value("is_active", Json(true)) == Json(true);
            table["is_reserved"] = body.value("is_reserved", Json(false)) == Json(true);
            return FakeResponse::envelope(200, table, QStringLiteral("Table updated"));
        }
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Table not found"));
    });
}
