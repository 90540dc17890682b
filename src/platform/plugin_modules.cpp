/*
 * Finds plugin libraries on disk and hands out their root objects, keeping those already loaded.
 * load() answers from a hash of earlier successes, or else walks searchFolders() in order and
 * stores what it loads. A failure leaves the hash unchanged, so the next call searches again. The
 * hash has no lock, so calls must not overlap across threads.
 */
#include "platform/plugin_modules.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPluginLoader>

namespace {
Q_LOGGING_CATEGORY(lcPlugins, "Plugins")

QHash<QString, QObject *> &loaded()
{
    static QHash<QString, QObject *> modules;
    return modules;
}
} // namespace

QStringList PluginModules::searchFolders()
{
    const QString named = qEnvironmentVariable(kFolderVariable);
    if (!named.isEmpty())
        return {named};
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("plugins")), program.filePath(QStringLiteral("../plugins")),
            program.filePath(QStringLiteral(DORMEK_PLUGIN_INSTALL_DIR))};
}

QObject *PluginModules::load(const QString &name)
{
    if (QObject *module = loaded().value(name))
        return module;
    const QString file = name + QStringLiteral(".so");
    QStringList tried;
    for (const QString &folder : searchFolders()) {
        // For dormek-printing and a program in /opt/app/bin, the second folder gives
        // /opt/app/bin/../plugins/dormek-printing.so, cleaned to
        // /opt/app/plugins/dormek-printing.so.
        const QString path = QDir::cleanPath(QDir(folder).filePath(file));
        tried << path;
        // Only absence moves on to the next folder; a file that exists but will not load ends the
        // search with an error.
        if (!QFileInfo::exists(path))
            continue;
        // Never unloaded: objects it made may live until the application ends.
        QPluginLoader loader(path);
        QObject *module = loader.instance();
        if (!module) {
            qCWarning(lcPlugins).noquote() << "Cannot load" << path << ":" << loader.errorString();
            throw PluginUnavailable("The plugin " + file.toStdString()
                                    + " could not be loaded: " + loader.errorString().toStdString());
        }
        qCInfo(lcPlugins).noquote() << "Loaded" << path;
        loaded().insert(name, module);
        return module;
    }
    qCWarning(lcPlugins).noquote() << "Not found:" << tried.join(QStringLiteral(", "));
    throw PluginUnavailable("The plugin " + file.toStdString() + " is missing from this installation.");
}
