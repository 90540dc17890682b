#pragma once
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// Raised when no web view could be made: none in this build, or the engine could not start.
class WebViewUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What a web view is made with.
struct WebViewSettings
{
    // The origin of the page the view is for (scheme, host, port): only it may capture audio,
    // and a link that leaves it opens in the external browser instead of the view.
    QUrl homeOrigin;
};

// A page's web view: the widget and what a screen asks of it. Load outcomes come as signals.
class WebViewController : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The view's widget; the controller makes it and deletes it with itself.
    virtual QWidget *widget() const = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    // Runs a script in the page; `done` gets the failure's text, or none when it ran. Never
    // called after the controller is gone.
    using ScriptDone = std::function<void(std::optional<QString> error)>;
    virtual void runScript(const QString &script, ScriptDone done) = 0;

Q_SIGNALS:
    void loadFinished();
    // The page could not be loaded or its process ended; the text says why.
    void loadFailed(const QString &reason);
};

// Makes web views. A build without a web engine makes none: every creation raises.
class WebView
{
public:
    WebView() = delete;

    using Factory = std::function<std::unique_ptr<WebViewController>(const WebViewSettings &, QWidget *parent)>;

    // Raises WebViewUnavailable with the reason when none can be made.
    static std::unique_ptr<WebViewController> create(const WebViewSettings &settings, QWidget *parent);
    // An empty factory leaves the application without web views.
    static void setFactory(Factory factory);
    static bool hasFactory();
};

// A scripted web view for tests: records what was asked and answers as told.
class FakeWebViewController : public WebViewController
{
    Q_OBJECT
public:
    explicit FakeWebViewController(QWidget *parent);
    ~FakeWebViewController() override;

    QWidget *widget() const override { return m_widget; }
    void load(const QUrl &url) override;
    void reload() override;
    void runScript(const QString &script, ScriptDone done) override;

    // Raised by load and reload when set.
    std::optional<QString> loadError;
    std::optional<QString> reloadError;
    // How scripts answer: none held (answered at once with `scriptError`), or held until answerScripts().
    bool holdScripts = false;
    std::optional<QString> scriptError;
    void answerScripts();

    QList<QUrl> loads;
    int reloads = 0;
    QStringList scripts;

    // Every fake made by fakeFactory(), oldest first; gone ones are null.
    static QList<QPointer<FakeWebViewController>> &made();

private:
    QPointer<QWidget> m_widget;
    QList<ScriptDone> m_held;
};

// A factory of fakes for WebView::setFactory; `failure` set: every creation raises it.
WebView::Factory fakeWebViewFactory(std::shared_ptr<std::optional<QString>> failure = {},
                                    std::shared_ptr<QList<WebViewSettings>> settingsSeen = {});
