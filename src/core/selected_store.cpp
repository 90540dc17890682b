/*
 * Keeps the chosen store as two separate preference entries that are written and removed together;
 * a read that finds just one of them answers none, so a half-stored pair counts as no store.
 */
#include "core/selected_store.h"
#include "core/preferences.h"

std::optional<SelectedStore> SelectedStore::read()
{
    const std::optional<QString> id = Preferences::maybeString(kIdKey);
    const std::optional<QString> name = Preferences::maybeString(kNameKey);
    if (!id || !name)
        return std::nullopt;
    return SelectedStore{*id, *name};
}

void SelectedStore::write(const QString &id, const QString &name)
{
    Preferences::setString(kIdKey, id);
    Preferences::setString(kNameKey, name);
}

void SelectedStore::clear()
{
    Preferences::remove(kIdKey);
    Preferences::remove(kNameKey);
}
