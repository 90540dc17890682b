#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <initializer_list>
#include <optional>

// How the manual purchase entry reads its records, shared by its steps.
namespace PurchaseRead {
// A key's value as text when present and not null; none otherwise.
std::optional<QString> presentText(const Json &record, const char *key);
// The first of `keys` that is present; `fallback` when none is.
QString firstText(const Json &record, std::initializer_list<const char *> keys, const QString &fallback);
// A finite number, with `value` set to it.
bool parsesAsNumber(const QString &text, double *value);
} // namespace PurchaseRead

// The lists the entry loads at its start, read by its steps.
struct PurchaseStartLists
{
    QList<Json> units, godowns, racks, bankAccounts;
    std::optional<QString> defaultUnitId;
};
