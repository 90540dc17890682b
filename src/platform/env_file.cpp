/*
 * Reads KEY=value settings from a text file into one process-wide map that the static getters
 * consult. load() replaces the whole map, and until it succeeds the lookups find nothing and get()
 * answers its fallback.
 */
#include "platform/env_file.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
struct EnvState
{
    bool loaded = false;
    QMap<QString, QString> values;
};
EnvState &state()
{
    static EnvState s;
    return s;
}
const QString kFileName = QStringLiteral(".env");
} // namespace

// The file beside the program wins. The path in the current folder is returned without checking
// that it exists; load() raises if it does not.
QString EnvFile::defaultPath()
{
    const QString besideProgram = QDir(QCoreApplication::applicationDirPath()).filePath(kFileName);
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    return QDir::current().filePath(kFileName);
}

QMap<QString, QString> EnvFile::parse(const QByteArray &text)
{
    QMap<QString, QString> out;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also removes the carriage return of Windows line endings.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QStringLiteral("export ")))
            line = line.mid(7).trimmed();
        // The first equals sign splits the line, so a value may contain more: export NAME="a=b"
        // gives the key NAME and the value a=b.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips lines with no equals sign (-1) and lines that start with one (0), which have no
        // key.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // The size check keeps a lone quote mark, which both starts and ends with itself, from
        // being taken as a pair.
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))))) {
            value = value.mid(1, value.size() - 2);
        }
        // A key that appears twice keeps its last value.
        if (!key.isEmpty())
            out.insert(key, value);
    }
    return out;
}

void EnvFile::load(const QString &path)
{
    // Cleared first, so a failed load leaves no values from an earlier file.
    state() = EnvState{};
    QFile file(path);
    if (!file.exists())
        throw LoadError(("Environment file not found: " + path).toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw LoadError(("Environment file could not be read: " + path).toStdString());
    QMap<QString, QString> values = parse(file.readAll());
    // A file holding only comments or unusable lines counts as empty too.
    if (values.isEmpty())
        throw LoadError(("Environment file is empty: " + path).toStdString());
    state().values = std::move(values);
    state().loaded = true;
}

bool EnvFile::isLoaded() { return state().loaded; }

std::optional<QString> EnvFile::value(const QString &key)
{
    auto it = state().values.constFind(key);
    if (it == state().values.constEnd())
        return std::nullopt;
    return *it;
}

// The fallback serves missing keys only; a key written with nothing after the equals sign gives an
// empty string.
QString EnvFile::get(const QString &key, const QString &fallback) { return value(key).value_or(fallback); }

int EnvFile::entryCount() { return int(state().values.size()); }

void EnvFile::clear() { state() = EnvState{}; }
