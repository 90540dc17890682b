// The real web engine, through its plugin, opened on the demo assistant page. It needs an X
// display (Xvfb will do): DORMEK_WEB_ENGINE_DISPLAY names it; without it the test is skipped.
#include "demo/assistant.h"
#include "platform/web_engine_sanitizer.h"
#include "platform/web_engine_view.h"
#include "platform/web_view.h"
#include "support/fake_backend.h"
#include <QApplication>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

class TestWebEngineView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Loads the demo page through the public controller, then reaches past it to Qt's own view and
    // page, to check things the controller does not offer: the profile and the rendered text.
    void opensTheDemoPageOffTheRecord()
    {
        if (qEnvironmentVariableIsEmpty("DORMEK_WEB_ENGINE_DISPLAY"))
            QSKIP("The web engine needs a display: set DORMEK_WEB_ENGINE_DISPLAY to an X display (Xvfb) to run it.");
        FakeBackend backend;
        QVERIFY(backend.start());
        installDemoAssistant(backend);
        installWebEngineViews();

        WebViewSettings settings;
        settings.homeOrigin = QUrl(backend.rootUrl());
        QWidget window;
        window.resize(800, 600);
        auto controller = WebView::create(settings, &window);
        controller->widget()->resize(window.size());
        window.show();
        QSignalSpy finished(controller.get(), &WebViewController::loadFinished);
        QSignalSpy failed(controller.get(), &WebViewController::loadFailed);
        // The query's "%20" must come out as a space, hence "store st 42" in the greeting below.
        // The token travels in the same address, and the test then checks that none of it reaches
        // the visible text.
        controller->load(QUrl(backend.rootUrl() + QStringLiteral("/chat-window?store_id=st%2042&access_token=tok-SECRET")));
        // Waiting for either signal ends the wait at once on a failed load, and the next check
        // then prints the reason instead of a bare timeout.
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 30000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));

        auto *view = qobject_cast<QWebEngineView *>(controller->widget());
        QVERIFY(view && view->page());
        QWebEngineProfile *profile = view->page()->profile();
        QVERIFY(profile);
        QVERIFY(profile->isOffTheRecord());
        QVERIFY(profile->storageName().isEmpty());

        QString text;
        // The text arrives later through a callback. An empty page is stored as a single space,
        // because the wait below takes an empty string to mean that no answer has come yet.
        view->page()->toPlainText([&text](const QString &t) { text = t.isEmpty() ? QStringLiteral(" ") : t; });
        QTRY_VERIFY_WITH_TIMEOUT(!text.isEmpty(), 10000);
        QVERIFY2(text.contains(QStringLiteral("Hello, store st 42!")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("You are signed in.")));
        QVERIFY(!text.contains(QStringLiteral("SECRET")));

        // The disconnect script runs in the page.
        bool answered = false;
        std::optional<QString> error;
        controller->runScript(QStringLiteral("window.dispatchEvent(new Event('assistant-disconnect')); 'ok'"),
                              [&](std::optional<QString> e) {
                                  answered = true;
                                  error = e;
                              });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY(!error);
        // Dropped here while the window and the back-end still stand, not left to the order in
        // which the locals are destroyed.
        controller.reset();
    }
};

int main(int argc, char *argv[])
{
    const QByteArray display = qgetenv("DORMEK_WEB_ENGINE_DISPLAY");
    if (!display.isEmpty()) {
        // Qt reads both variables while QApplication is constructed, so they have to be set before
        // it.
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // As the application starts: without Qt::AA_ShareOpenGLContexts (the engine's plugin makes its
    // context when it loads).
    QApplication app(argc, argv);
    TestWebEngineView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_engine_view.moc"
