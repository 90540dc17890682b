#pragma once
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_reset.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/navigation/screen_registry.h"
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>
#include <chrono>

// Points the API client at a fake back-end, with a short bound on each request.
inline void useFakeBackend(const FakeBackend &backend)
{
    qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
    ApiService::resetConfigurationForTests();
    ApiService::setTimeoutOverride(std::chrono::milliseconds(3000));
}

// Fresh services and one fake back-end for a whole test class, on any free port unless given; null
// when it cannot listen.
inline FakeBackend *startSharedBackend(QObject *owner, quint16 port = 0)
{
    resetAllForTests();
    auto *backend = new FakeBackend(owner);
    if (!backend->start(port))
        return nullptr;
    useFakeBackend(*backend);
    return backend;
}

// The text of the snack bar shown now; empty without one.
inline QString snackText(const OverlayHost *host)
{
    QWidget *snack = host ? host->currentSnackBar() : nullptr;
    const auto *label = snack ? snack->findChild<QLabel *>(QStringLiteral("snackBarText")) : nullptr;
    return label ? label->text() : QString();
}

// A picture of one colour, as PNG bytes, for the fake back-end to serve.
inline QByteArray solidPng(const QColor &color, QSize size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Before each test: fresh services (empty stores, an empty screen registry) pointed at an
// unscripted back-end.
inline void resetForNextTest(FakeBackend &backend)
{
    // A load the last test began as it ended reaches the back-end now, and what a reply aborted in
    // resetAllForTests had already sent is read by it now: neither is held or counted by the next test.
    spinEventLoop(20);
    resetAllForTests();
    spinEventLoop(20);
    useFakeBackend(backend);
    backend.clearScript();
    backend.clearRequests();
}

// A window laid out as the application's frame: the root navigator filling it and an
// overlay host over it.
struct ScreenFixture
{
    QWidget *window = nullptr;
    Navigator *navigator = nullptr;
    OverlayHost *host = nullptr;

    // Builds the window at `size`, not yet shown.
    void openWindow(QSize size)
    {
        window = new QWidget;
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(window);
        layout->addWidget(navigator);
        Navigator::setRoot(navigator);
        host = new OverlayHost(window);
        window->resize(size);
    }

    void showWindow()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void closeWindow()
    {
        delete window;
        window = nullptr;
        navigator = nullptr;
        host = nullptr;
        Navigator::setRoot(nullptr);
    }
};
