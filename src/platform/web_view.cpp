/*
 * Creates web views through a replaceable factory and supplies a fake controller for tests.
 * create() passes on what the factory throws and turns a missing factory or a null result into
 * WebViewUnavailable, so callers get a non-null controller or an exception. The fake records what
 * it is asked to do and fails on demand.
 */
#include "platform/web_view.h"
#include <QWidget>

namespace {
WebView::Factory &factory()
{
    static WebView::Factory f;
    return f;
}
} // namespace

std::unique_ptr<WebViewController> WebView::create(const WebViewSettings &settings, QWidget *parent)
{
    if (!factory())
        throw WebViewUnavailable("This build of the application has no web view.");
    auto controller = factory()(settings, parent);
    if (!controller)
        throw WebViewUnavailable("The web view could not be created.");
    return controller;
}

void WebView::setFactory(Factory f) { factory() = std::move(f); }

bool WebView::hasFactory() { return bool(factory()); }

FakeWebViewController::FakeWebViewController(QWidget *parent) : m_widget(new QWidget(parent))
{
    m_widget->setObjectName(QStringLiteral("fakeWebView"));
}

// The parent may have deleted the widget first; the guarded pointer is then null, and deleting
// null does nothing.
FakeWebViewController::~FakeWebViewController() { delete m_widget.data(); }

void FakeWebViewController::load(const QUrl &url)
{
    if (loadError)
        throw std::runtime_error(loadError->toStdString());
    loads.append(url);
}

void FakeWebViewController::reload()
{
    if (reloadError)
        throw std::runtime_error(reloadError->toStdString());
    ++reloads;
}

void FakeWebViewController::runScript(const QString &script, ScriptDone done)
{
    scripts.append(script);
    if (holdScripts)
        m_held.append(std::move(done));
    else if (done)
        done(scriptError);
}

void FakeWebViewController::answerScripts()
{
    // The list is emptied before the callbacks run, so a callback that calls runScript() while
    // scripts are held adds to a fresh list instead of the one being walked.
    const auto held = std::exchange(m_held, {});
    for (const ScriptDone &done : held) {
        if (done)
            done(scriptError);
    }
}

QList<QPointer<FakeWebViewController>> &FakeWebViewController::made()
{
    static QList<QPointer<FakeWebViewController>> list;
    return list;
}

WebView::Factory fakeWebViewFactory(std::shared_ptr<std::optional<QString>> failure,
                                    std::shared_ptr<QList<WebViewSettings>> settingsSeen)
{
    return [failure, settingsSeen](const WebViewSettings &settings, QWidget *parent) {
        if (settingsSeen)
            settingsSeen->append(settings);
        // The shared failure is read at each call, so a test can change it after installing the
        // factory; the settings above are recorded even when the call then fails.
        if (failure && *failure)
            throw WebViewUnavailable(failure->value().toStdString());
        auto controller = std::make_unique<FakeWebViewController>(parent);
        FakeWebViewController::made().append(controller.get());
        return std::unique_ptr<WebViewController>(std::move(controller));
    };
}
