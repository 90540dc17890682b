#include "platform/web_engine_view.h"
#include "platform/url_launcher.h"
#include "platform/web_view.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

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
    GuardedPage(QWebEngineProfile *profile, QUrl homeOrigin, QObject *parent)
        : QWebEnginePage(profile, parent), m_home(std::move(homeOrigin))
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
            UrlLauncher::launch(url);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

    // A page that opens a window: the address goes to the external browser.
    QWebEnginePage *createWindow(WebWindowType) override
    {
        auto *catcher = new QWebEnginePage(profile(), this);
        connect(catcher, &QWebEnginePage::urlChanged, catcher, [catcher](const QUrl &url) {
            UrlLauncher::launch(url);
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
    QUrl m_home;
};

class WebEngineController : public WebViewController
{
public:
    WebEngineController(const WebViewSettings &settings, QWidget *parent)
    {
        // No storage name: off the record, nothing (cookies, cache, history) on disk.
        m_profile = new QWebEngineProfile(this);
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(QStringLiteral("webEngineView"));
        m_page = new GuardedPage(m_profile, settings.homeOrigin, m_view);
        // Until the page paints, what is behind the view shows (not a white sheet).
        m_page->setBackgroundColor(Qt::transparent);
        m_view->setPage(m_page);
        connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
            if (ok)
                Q_EMIT loadFinished();
            else
                Q_EMIT loadFailed(QStringLiteral("The page could not be loaded."));
        });
        connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                    if (status == QWebEnginePage::NormalTerminationStatus)
                        return;
                    qCWarning(lcWebView) << "The page's process ended, status" << status << "code" << code;
                    Q_EMIT loadFailed(QStringLiteral("The web engine's page process ended unexpectedly."));
                });
    }

    ~WebEngineController() override
    {
        // The page goes before its profile.
        delete m_view.data();
    }

    QWidget *widget() const override { return m_view; }
    void load(const QUrl &url) override { m_view->load(url); }
    void reload() override { m_view->reload(); }

    void runScript(const QString &script, ScriptDone done) override
    {
        QPointer<WebEngineController> self(this);
        m_page->runJavaScript(script, [self, done](const QVariant &result) {
            if (!self || !done)
                return;
            const QString text = result.toString();
            if (text.startsWith(QLatin1String("error:")))
                done(text.mid(6).trimmed());
            else
                done(std::nullopt);
        });
    }

private:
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
} // namespace

void installWebEngineViews()
{
    WebView::setFactory([](const WebViewSettings &settings, QWidget *parent) -> std::unique_ptr<WebViewController> {
        if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
            throw WebViewUnavailable("The web engine was not prepared when the application started.");
        if (!pageProcessFound())
            throw WebViewUnavailable("The web engine cannot start: its page process (QtWebEngineProcess) is missing.");
        return std::make_unique<WebEngineController>(settings, parent);
    });
}

QWebEngineProfile *webEngineProfileOf(QWidget *view)
{
    auto *engineView = qobject_cast<QWebEngineView *>(view);
    return engineView && engineView->page() ? engineView->page()->profile() : nullptr;
}
