/*
 * Makes web views backed by the engine plugin. installWebEngineViews() only registers a factory;
 * each request for a view then settles the sandbox variable, loads or reuses the plugin, and
 * builds a WebEngineController around a new page. Calls go from the controller down to the page,
 * and the page's hooks come back as loadFinished and loadFailed signals. An unavailable plugin or
 * a page that cannot be made raises WebViewUnavailable.
 */
#include "platform/web_engine_view.h"
#include "core/failure_words.h"
#include "platform/plugin_modules.h"
#include "platform/url_launcher.h"
#include "platform/web_engine_module.h"
#include "platform/web_view.h"
#include <QLoggingCategory>
#include <QPointer>
#include <unistd.h>

namespace {
Q_LOGGING_CATEGORY(lcWebEngine, "WebView")

class WebEngineController : public WebViewController
{
public:
    WebEngineController(WebEngineModule *module, const WebViewSettings &settings, QWidget *parent)
    {
        // The hooks are handed over to the page, so they hold a QPointer: once the controller's
        // QObject part is destroyed it reads null, and a late call does nothing.
        QPointer<WebEngineController> self(this);
        WebEnginePage::Hooks hooks;
        hooks.homeOrigin = settings.homeOrigin;
        hooks.openExternally = [](const QUrl &url) { UrlLauncher::launch(url); };
        hooks.loadFinished = [self](bool ok) {
            if (!self)
                return;
            if (ok)
                Q_EMIT self->loadFinished();
            else
                Q_EMIT self->loadFailed(QStringLiteral("The page could not be loaded."));
        };
        hooks.processEnded = [self]() {
            if (self)
                Q_EMIT self->loadFailed(QStringLiteral("The web engine's page process ended unexpectedly."));
        };
        QString error;
        m_page = module->createPage(std::move(hooks), parent, &error);
        // Throwing here keeps m_page non-null in every constructed controller, which is why the
        // methods below use it unchecked.
        if (!m_page)
            throw WebViewUnavailable(error.toStdString());
    }

    QWidget *widget() const override { return m_page->widget(); }
    void load(const QUrl &url) override { m_page->load(url); }
    void reload() override { m_page->reload(); }

    void runScript(const QString &script, ScriptDone done) override
    {
        m_page->runScript(script, [done](const QString &text) {
            if (!done)
                return;
            // Only success or failure is passed on: "error: no such id" calls done with "no such
            // id", while any other text, even an empty one, is dropped and gives nullopt.
            if (text.startsWith(QLatin1String("error:")))
                done(text.mid(6).trimmed());
            else
                done(std::nullopt);
        });
    }

private:
    std::unique_ptr<WebEnginePage> m_page;
};

// The engine's sandbox refuses to run as root and would take the page process down with it; as
// root the engine starts without it. Read when the engine starts, so said before the plugin loads.
void allowEngineAsRoot()
{
    // A variable that is already set, to whatever value, is left alone; this also keeps later
    // views from repeating the warning.
    if (geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qCWarning(lcWebEngine) << "Running as root: the web engine starts without its sandbox.";
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}
} // namespace

void installWebEngineViews()
{
    WebView::setFactory([](const WebViewSettings &settings, QWidget *parent) -> std::unique_ptr<WebViewController> {
        allowEngineAsRoot();
        WebEngineModule *module = nullptr;
        try {
            module = PluginModules::load<WebEngineModule>(QStringLiteral("dormek-webengine"));
        } catch (const PluginUnavailable &) {
            throw WebViewUnavailable(
                ownerText(std::current_exception(), {.prefix = QStringLiteral("The web engine cannot start. ")})
                    .toStdString());
        }
        return std::make_unique<WebEngineController>(module, settings, parent);
    });
}
