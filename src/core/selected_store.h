#pragma once
#include <QString>
#include <optional>

// The store the owner works in, remembered in the preferences across starts.
struct SelectedStore
{
    QString id;
    QString name;

    static inline const QString kIdKey = QStringLiteral("selected_store_id");
    static inline const QString kNameKey = QStringLiteral("selected_store_name");

    // The remembered store; none unless both its id and its name are remembered.
    static std::optional<SelectedStore> read();
    static void write(const QString &id, const QString &name);
    // Forgets it: the next start asks for a store again.
    static void clear();
};
