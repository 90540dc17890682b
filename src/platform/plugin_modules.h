#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <stdexcept>

// Raised when a plugin library cannot be loaded; the text says which and why.
class PluginUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The heavy capabilities (web engine, charts, camera) live in plugin libraries that are loaded
// the first time a screen needs one, so that starting the application maps none of them. A
// plugin implements one small interface of platform/ (Q_DECLARE_INTERFACE) and links only Qt.
namespace PluginModules {

// The environment variable naming the one folder to search instead of the usual ones.
inline constexpr const char *kFolderVariable = "DORMEK_PLUGIN_DIR";

// Where plugins are looked for, in order: the folder in DORMEK_PLUGIN_DIR alone when it is set;
// else plugins/ beside the program and one folder up (the build tree: the application, its
// tests, tools and benchmarks) and the installed folder relative to the program.
QStringList searchFolders();

// The root object of the plugin `name` ("dormek-webengine"), loaded on the first call and kept
// until the end; raises PluginUnavailable when it cannot be found or loaded.
QObject *load(const QString &name);

// The plugin's interface; raises PluginUnavailable when the plugin lacks it.
template <typename Interface>
Interface *load(const QString &name)
{
    auto *module = qobject_cast<Interface *>(load(name));
    if (!module)
        throw PluginUnavailable("The plugin " + name.toStdString() + " is not the one this build expects.");
    return module;
}

} // namespace PluginModules
