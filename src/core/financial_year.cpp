/*
 * Converts financial years between JSON and the typed record, and derives display texts from
 * either the record or a raw row. Dates stay strings and are parsed anew whenever a text is built,
 * so an unreadable date survives loading and only changes the wording. Both shapes read their keys
 * through the same two tolerant helpers.
 */
#include "core/financial_year.h"
#include "core/format.h"

namespace {
// The contains() test must come first: operator[] on a const Json requires the key to exist.
// Absent, null and non-object input all give an empty string.
QString textOf(const Json &json, const char *key)
{
    if (!json.is_object() || !json.contains(key) || json[key].is_null())
        return {};
    return jsonText(json[key]);
}

// The number 1 and the string "true" both read as false, since only a JSON boolean is accepted.
bool flagOf(const Json &json, const char *key)
{
    return json.is_object() && json.contains(key) && json[key].is_boolean() && json[key].get<bool>();
}
} // namespace

FinancialYear FinancialYear::fromJson(const Json &json)
{
    FinancialYear year;
    year.id = textOf(json, "id");
    year.store = textOf(json, "store");
    year.storeName = textOf(json, "store_name");
    year.startDate = textOf(json, "start_date");
    year.endDate = textOf(json, "end_date");
    year.isActive = flagOf(json, "is_active");
    year.isLocked = flagOf(json, "is_locked");
    year.isCurrentFy = flagOf(json, "is_current_fy");
    year.createdAt = textOf(json, "created_at");
    return year;
}

Json FinancialYear::toJson() const
{
    // Fields that were absent or null on reading are written as empty strings. The label is
    // computed afresh, and fromJson() does not read it back.
    return Json::object({{"id", toStd(id)},
                         {"store", toStd(store)},
                         {"store_name", toStd(storeName)},
                         {"start_date", toStd(startDate)},
                         {"end_date", toStd(endDate)},
                         {"is_active", isActive},
                         {"is_locked", isLocked},
                         {"is_current_fy", isCurrentFy},
                         {"created_at", toStd(createdAt)},
                         {"label", toStd(label())}});
}

QString FinancialYear::label() const
{
    const QDate start = Format::parseIsoDate(startDate);
    const QDate end = Format::parseIsoDate(endDate);
    if (!start.isValid() || !end.isValid())
        return displayName();
    // The end year loses its first two digits: 2024-04-01 to 2025-03-31 gives "FY 2024-25".
    // Cutting the text keeps a leading zero, so 2005 gives "05".
    return QStringLiteral("FY %1-%2").arg(start.year()).arg(QString::number(end.year()).mid(2));
}

QString FinancialYear::displayName() const
{
    const QDate end = Format::parseIsoDate(endDate);
    return end.isValid() ? QStringLiteral("FY %1").arg(end.year()) : QStringLiteral("FY");
}

QString FinancialYear::durationText() const
{
    const QDate start = Format::parseIsoDate(startDate);
    const QDate end = Format::parseIsoDate(endDate);
    if (!start.isValid() || !end.isValid())
        return {};
    // daysTo() counts the steps between the dates, so equal dates give "0 days".
    return QStringLiteral("%1 days").arg(start.daysTo(end));
}

QString FinancialYearRow::id(const Json &row) { return textOf(row, "id"); }

QString FinancialYearRow::label(const Json &row) { return textOf(row, "label"); }

QString FinancialYearRow::title(const Json &row)
{
    // Only an absent or null label is replaced; an empty string is returned as it is.
    return row.is_object() && row.contains("label") && !row["label"].is_null() ? jsonText(row["label"])
                                                                              : QStringLiteral("FY Period");
}

bool FinancialYearRow::isActive(const Json &row) { return flagOf(row, "is_active"); }

bool FinancialYearRow::isLocked(const Json &row) { return flagOf(row, "is_locked"); }

QString FinancialYearRow::period(const Json &row, const QString &pattern)
{
    // textOf() turns a missing date into an empty string, which then fails the validity test below
    // like any unreadable date.
    const QDate start = Format::parseIsoDate(textOf(row, "start_date"));
    const QDate end = Format::parseIsoDate(textOf(row, "end_date"));
    if (!start.isValid() || !end.isValid())
        return {};
    return Format::englishDate(start, pattern) + QStringLiteral(" \u2013 ") + Format::englishDate(end, pattern);
}
