#pragma once
#include "core/json.h"
#include "ui/scan_options.h"
#include <QMap>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class QWidget;

// The constructor values screens of one area receive from another. Every
// value is optional: a field left empty is "not given" (a named route that
// builds a list without a store id, a register opened without a menu opener).
struct ScreenArgs
{
    std::optional<QString> storeId;
    std::optional<QString> storeName;
    std::optional<QString> ownerName;
    std::optional<QString> phoneNumber;
    std::optional<bool> forStoreCreation;
    std::optional<QString> orderId;           // the order a detail or chat screen opens on
    std::optional<QString> combinationId;     // the product combination a detail screen opens on
    std::optional<Json> record;               // the opener's copy of that record, shown at once
    std::optional<QString> initialText;       // a search's text a sheet starts from
    std::optional<Json> financialYears;       // a JSON list of records
    std::optional<QString> financialYearId;   // the year a report or master screen shows ("" when none)
    std::optional<QString> label;             // that year's label ("" when none)
    std::function<void()> onOpenDrawer;
    std::function<void()> onClose;
    std::optional<ScanOptions> scan;          // how the code scanner reads
    // Anything a pair of screens agrees on beyond these (objects go in as QObject*).
    QVariantMap extra;
};

using ScreenFactory = std::function<QWidget *(const ScreenArgs &)>;

// Builds screens by name, so the menu, the dashboard and the routes include
// no area's screens. The application fills it at start-up; a screen whose
// area is not built yet is a placeholder page with its title.
class ScreenRegistry
{
public:
    static ScreenRegistry &instance();

    // Replaces any earlier entry of the name.
    void registerScreen(const QString &name, const QString &title, ScreenFactory factory);
    void registerPlaceholder(const QString &name, const QString &title);

    bool contains(const QString &name) const { return m_entries.contains(name); }
    bool isPlaceholder(const QString &name) const;
    QString title(const QString &name) const;
    QStringList names() const { return m_entries.keys(); }

    // A new screen (the caller takes ownership). An unknown name gives a
    // placeholder titled with the name, so a missing entry never crashes a menu.
    QWidget *build(const QString &name, const ScreenArgs &args = {}) const;

    // Tests: start from an empty registry.
    void clear() { m_entries.clear(); }

private:
    ScreenRegistry() = default;
    struct Entry
    {
        QString title;
        ScreenFactory factory;   // empty: placeholder
    };
    QMap<QString, Entry> m_entries;
};
