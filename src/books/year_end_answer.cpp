/*
 * Keeps an in-memory list of year-end writes whose result is unknown and words the messages about
 * them. An entry is identified by kind, store id and year id together; the label is carried only
 * for display. One list serves the whole process, so every dialog sees the same entries until they
 * are settled or cleared.
 */
#include "books/year_end_answer.h"
#include <algorithm>

namespace YearEndUnknown {
namespace {
struct Entry
{
    Kind kind;
    QString storeId;
    Year year;
};

QList<Entry> &entries()
{
    // Created on first use and kept until the program ends; all the functions below work on this
    // one list.
    static QList<Entry> kept;
    return kept;
}

QString named(const QString &label) { return label.isEmpty() ? QStringLiteral("the chosen year") : label; }
} // namespace

void remember(Kind kind, const QString &storeId, const Year &year)
{
    // Dropping the earlier entry first keeps one per kind, store and year, and moves a repeated
    // write to the end, which years() relies on for its order.
    settle(kind, storeId, year.id);
    entries().append({kind, storeId, year});
}

void settle(Kind kind, const QString &storeId, const QString &yearId)
{
    entries().removeIf([&](const Entry &e) { return e.kind == kind && e.storeId == storeId && e.year.id == yearId; });
}

void settleYear(const QString &storeId, const QString &yearId)
{
    // The kind is not compared: a carry-forward and a voucher entry of the year both go.
    entries().removeIf([&](const Entry &e) { return e.storeId == storeId && e.year.id == yearId; });
}

void clear() { entries().clear(); }

bool isUnknown(Kind kind, const QString &storeId, const QString &yearId)
{
    return std::any_of(entries().cbegin(), entries().cend(), [&](const Entry &e) {
        return e.kind == kind && e.storeId == storeId && e.year.id == yearId;
    });
}

QList<Year> years(Kind kind, const QString &storeId)
{
    QList<Year> found;
    for (const Entry &e : entries())
        if (e.kind == kind && e.storeId == storeId)
            found << e.year;
    return found;
}

QString headline() { return QStringLiteral("Result unknown"); }

QString text(Kind kind, const QString &yearLabel)
{
    const QString year = named(yearLabel);
    const QString what = kind == Kind::CarryForward
                             ? QStringLiteral("the balances may have been carried forward into %1").arg(year)
                             : QStringLiteral("the opening-balance voucher of %1 may have been generated").arg(year);
    // Both places are filled in one pass, so a "%2" inside a year's label is not itself replaced.
    return QStringLiteral("No answer that could be read came back: %1. Check the opening balances of %2 before "
                          "trying again.")
        .arg(what, year);
}

QString note(Kind kind, const QString &yearLabel)
{
    const QString year = named(yearLabel);
    const QString what = kind == Kind::CarryForward ? QStringLiteral("The last carry-forward into %1").arg(year)
                                                    : QStringLiteral("The last opening-balance voucher of %1").arg(year);
    return QStringLiteral("%1 has an unknown result. Check the opening balances of %2 before trying again.")
        .arg(what, year);
}
} // namespace YearEndUnknown
