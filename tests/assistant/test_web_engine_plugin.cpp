// The web engine as the application meets it: this program links no part of it, the application
// is made as the application's is, and the plugin loads with the first web view; then the assistant
// on it, opened and closed again and again. It needs an X display (Xvfb will do):
// DORMEK_WEB_ENGINE_DISPLAY names it; without it the test is skipped.
#include "assistant/assistant_screen.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "demo/assistant.h"
#include "platform/microphone_permission.h"
#include "platform/web_engine_sanitizer.h"
#include "platform/web_engine_view.h"
#include "platform/web_view.h"
#include "support/fake_backend.h"
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <cstdio>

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

    // The assistant opened and closed twenty times as the dashboard does (stopAssistant, then the screen
    // deleted later): once its page has loaded, while the page is on its way, and at once; each opened
    // while the last one may still be hanging up. Every page goes, and nothing is touched after it went.
    // The last one is still open when the window goes, and the program ends within its second of hanging
    // up, as the application does when it is quit with the assistant open: main() checks that no page
    // outlived the engine.
    void theAssistantOpensAndClosesTwentyTimes()
    {
        if (qEnvironmentVariableIsEmpty("DORMEK_WEB_ENGINE_DISPLAY"))
            QSKIP("The web engine needs a display: set DORMEK_WEB_ENGINE_DISPLAY to an X display (Xvfb) to run it.");
        FakeBackend backend;
        QVERIFY(backend.start());
        installDemoAssistant(backend);
        installWebEngineViews();
        qputenv("DORMEK_ASSISTANT_URL", backend.rootUrl().toUtf8());
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        auto microphone = std::make_shared<FakeMicrophonePlatform>();
        microphone->current = MicrophoneStatus::granted;
        MicrophonePermission::setPlatform(microphone);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const auto views = [] {
            int count = 0;
            for (QWidget *widget : QApplication::allWidgets())
                count += widget->objectName() == QLatin1String("webEngineView");
            return count;
        };
        const auto open = [&window] {
            auto *screen = new AssistantScreen(QStringLiteral("st-1"), {}, &window);
            screen->setGeometry(window.rect());
            screen->show();
            return QPointer<AssistantScreen>(screen);
        };
        for (int round = 0; round < 19; ++round) {
            QPointer<AssistantScreen> screen = open();
            if (round % 3 == 0)
                QTRY_VERIFY_WITH_TIMEOUT(screen->state().isWebViewReady() || screen->state().hasError(), 30000);
            else if (round % 3 == 1)
                QTRY_VERIFY_WITH_TIMEOUT(screen->webViewController(), 10000);
            QVERIFY2(!screen->state().hasError(), qPrintable(screen->state().errorText()));
            QVERIFY(QMetaObject::invokeMethod(screen, "stopAssistant"));
            screen->hide();
            screen->deleteLater();
            QTRY_VERIFY(!screen);
        }
        // Each page hangs up within its second, and goes.
        QTRY_COMPARE_WITH_TIMEOUT(views(), 0, 10000);
        QPointer<AssistantScreen> last = open();
        QTRY_VERIFY_WITH_TIMEOUT(last->state().isWebViewReady() || last->state().hasError(), 30000);
        QVERIFY2(!last->state().hasError(), qPrintable(last->state().errorText()));
        qunsetenv("DORMEK_ASSISTANT_URL");
    }
};

namespace {
// The engine says so when a page outlives it, at the application's end.
bool g_pageOutlivedEngine = false;
QtMessageHandler g_handler = nullptr;

void watchForPagesLeft(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("WebEnginePage still not deleted")))
        g_pageOutlivedEngine = true;
    if (g_handler)
        g_handler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}
} // namespace

int main(int argc, char *argv[])
{
    const QByteArray display = qgetenv("DORMEK_WEB_ENGINE_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    g_handler = qInstallMessageHandler(watchForPagesLeft);
    int failed = 0;
    {
        QApplication app(argc, argv);
        TestWebEnginePlugin test;
        failed = QTest::qExec(&test, argc, argv);
    }
    if (g_pageOutlivedEngine) {
        std::fputs("FAIL!  : a web page outlived the web engine at the program's end\n", stderr);
        return 1;
    }
    return failed;
}

#include "test_web_engine_plugin.moc"
