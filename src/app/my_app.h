#pragma once
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class Navigator;
class NavigatorObserver;
class NavigationPerformanceObserver;
class OnscreenKeyboardHost;
class OverlayHost;

// The application frame: the one window with the navigator (home: the splash
// screen, the named routes, two observers), the overlay host above it and the
// on-screen keyboard host above everything.
class MyApp : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("dormek");

    // When the frame gets the on-screen keyboard and its home (the splash screen): at once, or
    // from showHome(), so that the application can show its window first and run its start-up
    // steps behind it.
    enum class Home { AtOnce, Later };

    explicit MyApp(QWidget *parent = nullptr, Home home = Home::AtOnce);
    ~MyApp() override;

    // Home::Later: adds the keyboard host and pushes the home screen; nothing after the first call.
    void showHome();

    Navigator *navigator() const { return m_navigator; }
    OverlayHost *overlayHost() const { return m_overlays; }
    // Null until showHome() when the home comes later.
    OnscreenKeyboardHost *keyboardHost() const { return m_keyboardHost; }

    std::optional<double> savedKeyboardWidth() const { return m_savedKeyboardWidth; }
    std::optional<QPointF> savedKeyboardPosition() const { return m_savedKeyboardPosition; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadKeyboardPrefs();

    Navigator *m_navigator = nullptr;
    OverlayHost *m_overlays = nullptr;
    OnscreenKeyboardHost *m_keyboardHost = nullptr;
    std::unique_ptr<NavigatorObserver> m_analyticsObserver;
    std::unique_ptr<NavigationPerformanceObserver> m_performanceObserver;
    std::optional<double> m_savedKeyboardWidth;
    std::optional<QPointF> m_savedKeyboardPosition;
    bool m_keyboardPrefsLoaded = false;
};
