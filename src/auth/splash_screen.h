#pragma once
#include "ui/navigation/screen.h"
#include <QColor>
#include <QList>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

class QVariantAnimation;

// One beam of the splash's burst.
struct BeamStar
{
    double delay;   // in units of blast progress
    double angle;   // radians
    QColor color;
};

// The first screen: a logo animation while the configuration is made ready,
// the session is checked, the location permission asked for and the version
// checked; then store selection for a signed-in user, else the onboarding.
// Shown for at least three seconds.
class SplashScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMinimumDisplay{3000};
    static constexpr std::chrono::milliseconds kAnimationDuration{3200};
    static constexpr int kStarCount = 80;
    static constexpr quint32 kStarSeed = 333;

    // The version check the splash waits for; it may show an update dialog and
    // returns once that is closed.
    using VersionCheck = std::function<QCoro::Task<>(QWidget *context)>;
    // The wait for the minimum display time.
    using MinimumWait = std::function<QCoro::Task<>(std::chrono::milliseconds minimum)>;
    // Tests: stand-ins for the minimum wait and the version check (empty: the real ones).
    static void setMinimumWaitForTests(MinimumWait wait);
    static void setVersionCheckForTests(VersionCheck check);

    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;

    // The same 80 beams on every start.
    static QList<BeamStar> generateStars();
    const QList<BeamStar> &stars() const { return m_stars; }
    bool isSignedIn() const { return m_isSignedIn; }
    // The animation's value, 0 to 1.
    double animationValue() const;

    // A non-empty stored access token.
    static QCoro::Task<bool> checkUserSession();

Q_SIGNALS:
    // The start-up sequence has ended (navigated, or found the splash gone).
    void finished();

private:
    QCoro::Task<> initializeApp();
    static QCoro::Task<> initRemoteConfig();
    static QCoro::Task<> requestLocationPermission();
    void navigate();

    QList<BeamStar> m_stars;
    QVariantAnimation *m_controller;
    QWidget *m_canvas;
    bool m_isSignedIn = false;
};
