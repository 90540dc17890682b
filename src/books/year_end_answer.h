#pragma once
#include "core/json.h"
#include <QList>
#include <QString>

// The year-end writes whose result is unknown (no answer in time, or one that could not be read),
// kept per store and year for the session. Where they land is the year's opening balances: reading
// them settles the question, as does a later write of the same kind into that year that was saved.
namespace YearEndUnknown {
enum class Kind { CarryForward, Voucher };

struct Year
{
    QString id;
    QString label;
};

void remember(Kind kind, const QString &storeId, const Year &year);
void settle(Kind kind, const QString &storeId, const QString &yearId);
// The opening balances of the year were read again.
void settleYear(const QString &storeId, const QString &yearId);
bool isUnknown(Kind kind, const QString &storeId, const QString &yearId);
// Forgets every one (tests start afresh).
void clear();
// The store's years whose last write of this kind has an unknown result, oldest first.
QList<Year> years(Kind kind, const QString &storeId);

// "Result unknown"
QString headline();
// What the dialog says when its write's result is unknown, naming where to look.
QString text(Kind kind, const QString &yearLabel);
// What a dialog opened later says before offering the write again.
QString note(Kind kind, const QString &yearLabel);
} // namespace YearEndUnknown
