#pragma once
#include <QString>
#include <QVariant>
#include <QStringList>

// The key-value preferences (QSettings, organisation "dormek"). Tests switch
// to an in-memory store that keeps each value's type.
class Preferences
{
public:
    static QString getString(const QString &key, const QString &fallback = {});
    static std::optional<QString> maybeString(const QString &key);
    static qint64 getInt(const QString &key, qint64 fallback = 0);
    static std::optional<qint64> maybeInt(const QString &key);
    static double getDouble(const QString &key, double fallback = 0.0);
    static bool getBool(const QString &key, bool fallback = false);
    static QVariant value(const QString &key);
    static bool contains(const QString &key);
    static QStringList keys();

    static void setString(const QString &key, const QString &value);
    static void setInt(const QString &key, qint64 value);
    static void setDouble(const QString &key, double value);
    static void setBool(const QString &key, bool value);
    static void remove(const QString &key);
    static void clear();

    // Tests: keep everything in memory, starting empty.
    static void useInMemoryStore();

private:
    static void setValue(const QString &key, const QVariant &value);
};
