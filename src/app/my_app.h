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

    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    Navigator *navigator() const { return m_navigator; }
    OverlayHost *overlayHost() const { return m_overlays; }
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
};
