// The plugin dormek-webengine: web views on Qt WebEngine, loaded when the first one is made.
#include "platform/web_engine_module.h"
#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtGui/private/qopenglcontext_p.h>
#include <QtPlugin>

namespace {
Q_LOGGING_CATEGORY(lcWebView, "WebView")

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(a.scheme() == QLatin1String("https") ? 443 : 80) == b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

// The page: audio capture for its own origin only, foreign links to the browser, console lines
// without their source address (it carries the page's query).
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(QWebEngineProfile *profile, QUrl homeOrigin, std::function<void(const QUrl &)> openExternally,
                QObject *parent)
        : QWebEnginePage(profile, parent), m_home(std::move(homeOrigin)), m_openExternally(std::move(openExternally))
    {
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, QWebEnginePage::Feature feature) {
                    const bool allowed = feature == QWebEnginePage::MediaAudioCapture && sameOrigin(origin, m_home);
                    setFeaturePermission(origin, feature,
                                         allowed ? QWebEnginePage::PermissionGrantedByUser
                                                 : QWebEnginePage::PermissionDeniedByUser);
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (isMainFrame && type == NavigationTypeLinkClicked && !sameOrigin(url, m_home)) {
            openExternally(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // A page that opens a window: the address goes to the external browser.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *catcher = new QWebEnginePage(profile(), this);
        QPointer<GuardedPage> self(this);
        connect(catcher, &QWebEnginePage::urlChanged, catcher, [self, catcher](const QUrl &url) {
            if (self)
                self->openExternally(url);
            catcher->deleteLater();
        });
        return catcher;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        if (level == ErrorMessageLevel)
            qCWarning(lcWebView).noquote() << "console (line" << line << "):" << message;
        else
            qCDebug(lcWebView).noquote() << "console (line" << line << "):" << message;
    }

private:
    void openExternally(const QUrl &url)
    {
        if (m_openExternally)
            m_openExternally(url);
    }

    QUrl m_home;
    std::function<void(const QUrl &)> m_openExternally;
};

class EnginePage : public QObject, public WebEnginePage
{
public:
    EnginePage(Hooks hooks, QWidget *parent) : m_hooks(std::move(hooks))
    {
        // No storage name: off the record, nothing (cookies, cache, history) on disk.
        m_profile = new QWebEngineProfile(this);
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(QStringLiteral("webEngineView"));
        m_page = new GuardedPage(m_profile, m_hooks.homeOrigin, m_hooks.openExternally, m_view);
        // Until the page paints, what is behind the view shows (not a white sheet).
        m_page->setBackgroundColor(Qt::transparent);
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (!m_ending && m_hooks.loadFinished)
                m_hooks.loadFinished(ok);
        });
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                    if (m_ending || status == QWebEnginePage::NormalTerminationStatus)
                        return;
                    qCWarning(lcWebView) << "The page's process ended, status" << status << "code" << code;
                    if (m_hooks.processEnded)
                        m_hooks.processEnded();
                });
    }

    ~EnginePage() override
    {
        // The page answers what it still owes (a script's result) as it goes; nobody hears it, for
        // whoever asked may be going too (a controller part way through its destruction).
        m_ending = true;
        // The page goes before its profile.
        delete m_view.data();
    }

    QWidget *widget() const override { return m_view; }
    void load(const QUrl &url) override { m_view->load(url); }
    void reload() override { m_view->reload(); }

    void runScript(const QString &script, std::function<void(const QString &)> done) override
    {
        QPointer<EnginePage> self(this);
        m_page->runJavaScript(script, [self, done](const QVariant &result) {
            if (self && !self->m_ending && done)
                done(result.toString());
        });
    }

private:
    Hooks m_hooks;
    bool m_ending = false;
    QWebEngineProfile *m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
    QPointer<GuardedPage> m_page;
};

// The engine ends the whole application when its page process is missing; look first, where it looks.
bool pageProcessFound()
{
    const QString named = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!named.isEmpty())
        return QFileInfo(named).isExecutable();
    const QString name = QStringLiteral("QtWebEngineProcess");
    for (const QString &dir : {QCoreApplication::applicationDirPath(),
                               QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath)}) {
        if (QFileInfo(QDir(dir).filePath(name)).isExecutable())
            return true;
    }
    return false;
}
QOpenGLContext *&sharedContext()
{
    static QOpenGLContext *context = nullptr;
    return context;
}

void deleteSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete sharedContext();
    sharedContext() = nullptr;
}

// The engine draws with OpenGL through Qt Quick, in a context shared with the application's
// windows. Linked into a program it makes that context when the application is made; loaded
// later, as here, it only warns, so the context is made now, once, as it would have made it.
bool prepareOpenGl()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGLRhi);
    if (qt_gl_global_share_context())
        return qt_gl_global_share_context()->isValid();
    sharedContext() = new QOpenGLContext;
    if (!sharedContext()->create()) {
        delete sharedContext();
        sharedContext() = nullptr;
        return false;
    }
    qt_gl_set_global_share_context(sharedContext());
    qAddPostRoutine(deleteSharedContext);
    // What the widgets that draw with OpenGL look for.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}
} // namespace

class WebEnginePlugin : public QObject, public WebEngineModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_WEB_ENGINE_MODULE_IID)
    Q_INTERFACES(WebEngineModule)

public:
    std::unique_ptr<WebEnginePage> createPage(WebEnginePage::Hooks hooks, QWidget *parent, QString *error) override
    {
        if (!pageProcessFound()) {
            *error = QStringLiteral("The web engine cannot start: its page process (QtWebEngineProcess) is missing.");
            return nullptr;
        }
        if (!prepareOpenGl()) {
            *error = QStringLiteral("The web engine cannot start: OpenGL is not available on this display.");
            return nullptr;
        }
        return std::make_unique<EnginePage>(std::move(hooks), parent);
    }
};

#include "web_engine_plugin.moc"
