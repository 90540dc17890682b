// The web engine as the application meets it: this program links no part of it, the application
// is made as the application's is, and the plugin loads with the first web view. It needs an X
// display (Xvfb will do): DORMEK_WEB_ENGINE_DISPLAY names it; without it the test is skipped.
#include "demo/assistant.h"
#include "platform/web_engine_view.h"
#include "platform/web_view.h"
#include "support/fake_backend.h"
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

namespace {
bool engineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}
} // namespace

class TestWebEnginePlugin : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loadsWithTheFirstViewAndShowsThePage()
    {
        if (qEnvironmentVariableIsEmpty("DORMEK_WEB_ENGINE_DISPLAY"))
            QSKIP("The web engine needs a display: set DORMEK_WEB_ENGINE_DISPLAY to an X display (Xvfb) to run it.");
        FakeBackend backend;
        QVERIFY(backend.start());
        installDemoAssistant(backend);
        installWebEngineViews();
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!engineMapped());

        WebViewSettings settings;
        settings.homeOrigin = QUrl(backend.rootUrl());
        auto controller = WebView::create(settings, &window);
        QVERIFY(engineMapped());
        controller->widget()->resize(window.size());
        controller->widget()->show();
        QSignalSpy finished(controller.get(), &WebViewController::loadFinished);
        QSignalSpy failed(controller.get(), &WebViewController::loadFailed);
        controller->load(QUrl(backend.rootUrl() + QStringLiteral("/chat-window?store_id=st%2042&access_token=tok-SECRET")));
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty() || !failed.isEmpty(), 30000);
        QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));

        // The page's text, read by a script that fails with it unless it is the greeting.
        bool answered = false;
        std::optional<QString> error;
        controller->runScript(QStringLiteral("document.body.innerText.includes('Hello, store st 42!') "
                                             "? 'ok' : 'error: ' + document.body.innerText"),
                              [&](std::optional<QString> e) {
                                  answered = true;
                                  error = e;
                              });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 10000);
        QVERIFY2(!error, qPrintable(error.value_or(QString())));
        controller.reset();
    }
};

int main(int argc, char *argv[])
{
    const QByteArray display = qgetenv("DORMEK_WEB_ENGINE_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    TestWebEnginePlugin test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_web_engine_plugin.moc"
