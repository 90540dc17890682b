#pragma once
#include "core/api_service.h"
#include "support/fake_backend.h"
#include "ui/navigator.h"
#include "ui/overlay_host.h"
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
