#pragma once
#include <QMap>
#include <QString>
#include <optional>
#include <stdexcept>

// The application's environment file: KEY=VALUE lines installed beside the
// program (the map service key lives here). Values are secrets as far as the
// log is concerned: only the number of entries is ever reported.
class EnvFile
{
public:
    // Why a load gave nothing: the file is missing, unreadable or holds no entry.
    class LoadError : public std::runtime_error
    {
    public:
        using std::runtime_error::runtime_error;
    };

    // Beside the program, else in the working directory.
    static QString defaultPath();
    // Replaces what was loaded. Throws LoadError when nothing could be loaded.
    static void load(const QString &path);
    static void loadDefault() { load(defaultPath()); }

    static bool isLoaded();
    static std::optional<QString> value(const QString &key);
    static QString get(const QString &key, const QString &fallback = {});
    static int entryCount();

    // Blank lines and # comments are skipped; "export " is allowed; quotes around a value are removed.
    static QMap<QString, QString> parse(const QByteArray &text);

    // Tests: forget what was loaded.
    static void clear();
};
