#include "demo/books.h"
#include "demo/demo_common.h"
#include <QDate>
#include <algorithm>
#include <memory>

namespace {
// "FY 2026-27" from the two dates, as the back-end composes a row's label.
std::string labelOf(const std::string &start, const std::string &end)
{
    return "FY " + start.substr(0, 4) + "-" + end.substr(2, 2);
}

Json operationsRecord(const Json &year)
{
    Json record = year;
    record.erase("label");
    record["store"] = "store-1";
    record["store_name"] = "Dormek Demo Cafe";
    record["is_locked"] = year.value("is_locked", false);
    record["is_current_fy"] = year.value("is_active", false);
    return record;
}

bool matches(const Json &year, const Json &query)
{
    if (!query.is_object())
        return true;
    for (auto it = query.begin(); it != query.end(); ++it)
        // A flag the year does not carry is false.
        if (year.value(it.key(), it.value().is_boolean() ? Json(false) : Json()) != it.value())
            return false;
    return true;
}
} // namespace

void installDemoBooks(FakeBackend &backend)
{
    auto years = std::make_shared<std::vector<Json>>();
    for (Json year : demoFinancialYears()) {
        year["created_at"] = year["start_date"].get<std::string>() + "T09:00:00Z";
        years->push_back(year);
    }

    onSignedIn(backend, "POST", QStringLiteral("/financial-years/"), [years](const RecordedRequest &) {
        Json rows = Json::array();
        for (const Json &year : *years) {
            Json row = year;
            row.erase("created_at");
            rows.push_back(row);
        }
        return FakeResponse::envelope(200, rows, QStringLiteral("Financial years fetched"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/financial-year-operations/"), [years](const RecordedRequest &r) {
        const Json body = r.json();
        if (body.is_object() && body.value("create", Json()) == Json(true)) {
            const QDate start = QDate::fromString(jsonString(body, "start_date"), QStringLiteral("yyyy-MM-dd"));
            const QDate end = QDate::fromString(jsonString(body, "end_date"), QStringLiteral("yyyy-MM-dd"));
            if (!start.isValid() || !end.isValid() || end < start)
                return FakeResponse::envelope(400, nullptr, QStringLiteral("Enter a valid start and end date"));
            for (const Json &year : *years) {
                const QDate s = QDate::fromString(jsonString(year, "start_date"), QStringLiteral("yyyy-MM-dd"));
                const QDate e = QDate::fromString(jsonString(year, "end_date"), QStringLiteral("yyyy-MM-dd"));
                if (start <= e && s <= end)
                    return FakeResponse::envelope(400, nullptr,
                                                  QStringLiteral("Overlaps %1").arg(jsonString(year, "label")));
            }
            int next = 1;
            for (const Json &year : *years)
                next = std::max(next, year.value("id", 0) + 1);
            const std::string startText = body["start_date"].get<std::string>();
            const std::string endText = body["end_date"].get<std::string>();
            Json year{{"id", next},
                      {"label", labelOf(startText, endText)},
                      {"start_date", startText},
                      {"end_date", endText},
                      {"is_active", body.value("is_active", false)},
                      {"is_locked", body.value("is_locked", false)},
                      {"created_at", QDate::currentDate().toString(Qt::ISODate).toStdString() + "T09:00:00Z"}};
            years->push_back(year);
            return FakeResponse::envelope(201, operationsRecord(year), QStringLiteral("Financial year created"));
        }
        // Newest start first, as the screen asks ("-start_date").
        std::vector<Json> chosen;
        for (const Json &year : *years)
            if (matches(year, body.is_object() ? body.value("query", Json()) : Json()))
                chosen.push_back(year);
        std::sort(chosen.begin(), chosen.end(), [](const Json &a, const Json &b) {
            return a["start_date"].get<std::string>() > b["start_date"].get<std::string>();
        });
        Json rows = Json::array();
        for (const Json &year : chosen)
            if (rows.size() < size_t(body.is_object() ? body.value("limit", 50) : 50))
                rows.push_back(operationsRecord(year));
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Financial years fetched"},
                                            {"response", rows},
                                            {"count", chosen.size()}});
    });
}
