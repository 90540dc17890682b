#pragma once
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>

class QWidget;

// The web engine's side of a web view, in the plugin dormek-webengine (platform/web_engine_view.h
// turns it into a WebViewController).
class WebEnginePage
{
public:
    // What the page reports; called on the GUI thread, never after the page is gone.
    struct Hooks
    {
        // Only this origin may capture audio; a link that leaves it opens outside.
        QUrl homeOrigin;
        std::function<void(const QUrl &)> openExternally;
        std::function<void(bool ok)> loadFinished;
        // The page's process ended abnormally.
        std::function<void()> processEnded;
    };

    virtual ~WebEnginePage() = default;
    // The view; deleted with the page.
    virtual QWidget *widget() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    // `done` gets the script's result as text.
    virtual void runScript(const QString &script, std::function<void(const QString &result)> done) = 0;
};

class WebEngineModule
{
public:
    virtual ~WebEngineModule() = default;
    // A page in an off-the-record profile (nothing kept on disk); null with `error` set when the
    // engine cannot start.
    virtual std::unique_ptr<WebEnginePage> createPage(WebEnginePage::Hooks hooks, QWidget *parent, QString *error) = 0;
};

#define DORMEK_WEB_ENGINE_MODULE_IID "in.dormek.WebEngineModule/1"
Q_DECLARE_INTERFACE(WebEngineModule, DORMEK_WEB_ENGINE_MODULE_IID)
