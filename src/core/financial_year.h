#pragma once
#include "core/json.h"
#include <QDate>
#include <QString>

// A financial year of the store in its two shapes: the typed record of "/financial-year-operations/"
// and the plain row of "/financial-years/" that the accounting screens hand on.
struct FinancialYear
{
    QString id;
    QString store;
    QString storeName;
    QString startDate;   // "yyyy-MM-dd"
    QString endDate;
    bool isActive = false;
    bool isLocked = false;
    bool isCurrentFy = false;
    QString createdAt;

    // Tolerant: a number under a text key gives its text form, a flag counts only when it is true.
    static FinancialYear fromJson(const Json &json);
    // The ten keys in the back-end's order, the computed "label" last.
    Json toJson() const;

    // "FY 2024-25"; displayName() when a date does not parse.
    QString label() const;
    // "FY 2025" from the end date; "FY" when it does not parse.
    QString displayName() const;
    // Whole days from start to end ("364 days" for 1 Apr 2024 to 31 Mar 2025); empty when a date does
    // not parse.
    QString durationText() const;
};

// What the accounting screens read of a "/financial-years/" row.
namespace FinancialYearRow {
// "id" and "label" in their text forms; empty when absent or null.
QString id(const Json &row);
QString label(const Json &row);
// The label as a title: "FY Period" when the row has none.
QString title(const Json &row);
// Only the boolean true counts.
bool isActive(const Json &row);
bool isLocked(const Json &row);
// The two dates in `pattern` ("MMM yyyy", "dd MMM yyyy") joined by " – "; empty unless both parse.
QString period(const Json &row, const QString &pattern);
} // namespace FinancialYearRow
