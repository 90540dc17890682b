/*
 * Reads and writes preferences in one of two places, QSettings or a map in memory, chosen by a
 * flag shared across the process. The typed getters go through value() and the typed setters
 * through setValue(), so conversion and fallbacks work alike for both stores. Once the in-memory
 * store is on, nothing here switches it off again.
 */
#include "core/preferences.h"
#include <QSettings>
#include <QMap>

namespace {
struct Store
{
    bool inMemory = false;
    QMap<QString, QVariant> memory;
};

Store &store()
{
    static Store s;
    return s;
}

// Builds a fresh object for each access. QSettings cannot be copied, so this return relies on the
// object being constructed directly in the caller.
QSettings settings()
{
    return QSettings(QStringLiteral("dormek"), QStringLiteral("dormek"));
}
} // namespace

void Preferences::useInMemoryStore()
{
    store().inMemory = true;
    // Clears on each call, so a second test does not see the first one's values.
    store().memory.clear();
}

QVariant Preferences::value(const QString &key)
{
    if (store().inMemory)
        return store().memory.value(key);
    return settings().value(key);
}

bool Preferences::contains(const QString &key)
{
    if (store().inMemory)
        return store().memory.contains(key);
    return settings().contains(key);
}

QStringList Preferences::keys()
{
    if (store().inMemory)
        return store().memory.keys();
    return settings().allKeys();
}

QString Preferences::getString(const QString &key, const QString &fallback)
{
    return maybeString(key).value_or(fallback);
}

std::optional<QString> Preferences::maybeString(const QString &key)
{
    const QVariant v = value(key);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toString();
}

std::optional<qint64> Preferences::maybeInt(const QString &key)
{
    const QVariant v = value(key);
    if (!v.isValid())
        return std::nullopt;
    // A stored text is converted too: "12" gives 12, while "abc" fails and getInt() returns its
    // fallback.
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

qint64 Preferences::getInt(const QString &key, qint64 fallback)
{
    return maybeInt(key).value_or(fallback);
}

double Preferences::getDouble(const QString &key, double fallback)
{
    const QVariant v = value(key);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return (v.isValid() && ok) ? d : fallback;
}

bool Preferences::getBool(const QString &key, bool fallback)
{
    const QVariant v = value(key);
    if (!v.isValid())
        return fallback;
    // Settings kept as text can return a bool as "true" or "false". QVariant's own toBool() would
    // take a text such as "abc" as true, so here any other text, "1" included, gives the fallback.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s == QLatin1String("true")) return true;
        if (s == QLatin1String("false")) return false;
        return fallback;
    }
    return v.toBool();
}

void Preferences::setValue(const QString &key, const QVariant &value)
{
    if (store().inMemory) {
        store().memory.insert(key, value);
        return;
    }
    settings().setValue(key, value);
}

void Preferences::setString(const QString &key, const QString &v) { setValue(key, v); }
void Preferences::setInt(const QString &key, qint64 v) { setValue(key, QVariant::fromValue(v)); }
void Preferences::setDouble(const QString &key, double v) { setValue(key, v); }
void Preferences::setBool(const QString &key, bool v) { setValue(key, v); }

void Preferences::remove(const QString &key)
{
    if (store().inMemory) {
        store().memory.remove(key);
        return;
    }
    // QSettings also removes the keys below this one, such as "a/b" for "a"; the in-memory branch
    // removes only the exact key.
    settings().remove(key);
}

void Preferences::clear()
{
    if (store().inMemory) {
        store().memory.clear();
        return;
    }
    settings().clear();
}
