/*
 * Plays the opening animation while the app starts up, then hands over to the next screen. One
 * animation value from 0 to 1 drives SplashCanvas, which derives the whole picture from it.
 * Independently, initializeApp() runs the minimum wait, the configuration, the session check and
 * the location permission side by side, then the version check, and ends in navigate(). The two do
 * not wait for each other: the minimum is 3 s and the animation takes 3.2 s, so a quick start
 * leaves before the last frames. Errors in the start-up steps are caught, so they do not stop the
 * sequence.
 */
#include "auth/splash_screen.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/dormek_logo.h"
#include "auth/auth_widgets.h"
#include "auth/onboarding_screen.h"
#include "auth/session_record.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/secure_storage.h"
#include "core/spawn.h"
#include "core/version_check_service.h"
#include "platform/geolocation.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/theme/tones.h"
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>
#include <random>
#include <qcoro/qcorotimer.h>

namespace {
const QColor kAccentBlue = Hue::of(Hue::brand);
constexpr std::chrono::milliseconds kEnterTransition{300};

// Returned by reference so that the test setter can assign to it. An empty function means the real
// wait.
SplashScreen::MinimumWait &minimumWaitOverride()
{
    static SplashScreen::MinimumWait wait;
    return wait;
}

SplashScreen::VersionCheck &versionCheckOverride()
{
    static SplashScreen::VersionCheck check;
    return check;
}

// A wait that never ends early (a coarse timer may fire a little before its time).
QCoro::Task<> preciseDelay(std::chrono::milliseconds duration)
{
    // The timer lives in the coroutine frame. A QCoro task starts running when it is called, so
    // the time counts from the call and not from a later co_await.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await qCoro(timer).waitForTimeout();
}

// A cubic Bézier easing from (0,0) to (1,1) through (x1,y1) and (x2,y2).
struct Cubic
{
    double x1, y1, x2, y2;

    // One coordinate of the curve at parameter m. The end points are 0 and 1, so the first term
    // vanishes and the last is m cubed: a = 0, b = 0.58, m = 0.5 gives 0.2175 + 0.125 = 0.3425.
    static double bezier(double a, double b, double m)
    {
        return 3 * a * (1 - m) * (1 - m) * m + 3 * b * (1 - m) * m * m + m * m * m;
    }
    // Time is the curve's x, so the parameter with x = t is searched for first and its y returned.
    // With kEaseOut and t = 0.3425 the first midpoint, 0.5, already matches, and the result is y =
    // 0.5.
    double transform(double t) const
    {
        if (t <= 0)
            return 0;
        if (t >= 1)
            return 1;
        double start = 0, end = 1;
        // Halving works because x rises with the parameter, which holds while x1 and x2 lie
        // between 0 and 1. Forty rounds narrow the range to about 1e-12.
        for (int i = 0; i < 40; ++i) {
            const double mid = (start + end) / 2;
            const double x = bezier(x1, x2, mid);
            if (std::abs(t - x) < 1e-6)
                return bezier(y1, y2, mid);
            if (x < t)
                start = mid;
            else
                end = mid;
        }
        return bezier(y1, y2, (start + end) / 2);
    }
};
constexpr Cubic kEaseOut{0.0, 0.0, 0.58, 1.0};
constexpr Cubic kEaseOutCubic{0.215, 0.61, 0.355, 1.0};
// The 1.275 lifts the curve above 1 before it settles, so the bar briefly grows wider than its
// 220.
constexpr Cubic kEaseOutBack{0.175, 0.885, 0.32, 1.275};
constexpr Cubic kEaseInOutCubic{0.645, 0.045, 0.355, 1.0};
constexpr Cubic kEaseInOutQuad{0.455, 0.03, 0.515, 0.955};
// The negative y1 makes the curve dip below 0 first, so the logo swells a little before it
// collapses.
constexpr Cubic kEaseInBack{0.6, -0.28, 0.735, 0.045};

// The controller's value mapped through an interval of it and a curve.
double interval(double v, double begin, double end, const Cubic &curve)
{
    // Clamping keeps a phase at its start before the interval and at its end after it. For 0.4 to
    // 0.55, v = 0.475 hands 0.5 to the curve. begin and end must differ.
    return curve.transform(qBound(0.0, (v - begin) / (end - begin), 1.0));
}

// The picture of the splash at controller value v.
class SplashCanvas : public QWidget
{
public:
    // The list is borrowed and not copied, so it has to stay in place for as long as the canvas
    // paints.
    SplashCanvas(const QList<BeamStar> *stars, QWidget *parent) : QWidget(parent), m_stars(stars)
    {
        setObjectName(QStringLiteral("splashCanvas"));
        // Qt then skips clearing the background, so paintEvent() has to cover the whole widget
        // itself; its white fill does that.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAccessibleName(QStringLiteral("dormek"));
    }
    void setValue(double v)
    {
        m_value = v;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), Qt::white);
        const double v = m_value;
        const double W = width();
        const double H = height();
        const QPointF centre(W / 2, H / 2);

        // The phases overlap or follow each other on the one value v; over 3.2 s, 0.25 is 0.8 s.
        // Moving one bound means checking its neighbours, such as the logo's end and the bar's
        // start, both at 0.32.
        const double logoScale = 0.8 + 0.2 * interval(v, 0.0, 0.2, kEaseOutCubic);
        const double logoOpacity = interval(v, 0.0, 0.15, kEaseOut);
        const double lineReveal = interval(v, 0.32, 0.4, kEaseOutBack);
        const double fillProgress = interval(v, 0.4, 0.55, kEaseInOutCubic);
        const double blastOpen = interval(v, 0.55, 0.9, kEaseInOutQuad);
        const QColor activeColor = kAccentBlue;   // the tween runs from the blue to the same blue

        // The logo, squashed flat between 0.8 s and 1.024 s.
        double squash = 1;
        if (v > 0.32)
            squash = 0;
        else if (v >= 0.25)
            squash = 1 - kEaseInBack.transform((v - 0.25) / 0.07);
        if (squash > 0.001) {
            // The height shrinks with the cube, so the logo flattens faster than it narrows: at
            // squash 0.5 half the width but an eighth of the height is left.
            const double sx = qMax(0.0, logoScale * squash);
            const double sy = qMax(0.0, logoScale * squash * squash * squash);
            painter.save();
            painter.setOpacity(qBound(0.0, logoOpacity, 1.0));
            painter.translate(centre);
            painter.scale(sx, sy);
            paintDormekLogo(painter, QRectF(-125, -125, 250, 250), kAccentBlue, false, kAccentBlue);
            painter.restore();
        }

        // The bar, which bursts open over the whole screen.
        if (lineReveal > 0.01) {
            double barWidth = 220 * lineReveal;
            double barHeight = 4;
            double radius = 2;
            double fill = fillProgress;
            // From here the size no longer depends on lineReveal. In an 800 by 600 window a full
            // blast gives 3420 by 2404, well past every edge.
            if (blastOpen > 0) {
                fill = 1;
                barWidth = 220 + 4 * W * blastOpen;
                barHeight = 4 + 4 * H * blastOpen;
                if (blastOpen > 0.01)
                    radius = 0;
            }
            QRectF bar(0, 0, barWidth, barHeight);
            bar.moveCenter(centre);
            QPainterPath track;
            track.addRoundedRect(bar, radius, radius);
            painter.fillPath(track, Ground::hover());
            painter.save();
            // The clip makes the fill, a plain rectangle growing from the left, follow the bar's
            // rounded ends.
            painter.setClipPath(track);
            painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * qBound(0.0, fill, 1.0), bar.height()),
                             activeColor);
            painter.restore();
        }

        // The beams, on their own layer.
        if (blastOpen > 0.01 && blastOpen <= 0.95) {
            const double maxDistance = std::hypot(W, H) / 1.5;
            for (const BeamStar &star : *m_stars) {
                // Each beam lives for 0.45 of the blast after its delay. The last of the 80 starts
                // at 0.49375 and ends at 0.94375, just inside the 0.95 limit above.
                const double t = blastOpen - star.delay;
                if (t < 0 || t > 0.45)
                    continue;
                const double u = t / 0.45;
                // Squaring u makes the beam speed up, lengthen and thicken on its way out. At u =
                // 0.5 the head is at 0.625 of maxDistance and the tail 140 behind; early on the
                // tail is held at the centre.
                const double head = 2.5 * maxDistance * u * u;
                const double tail = qMax(0.0, head - (400 * u * u + 40));
                const QPointF direction(std::cos(star.angle), std::sin(star.angle));
                QColor color = star.color;
                color.setAlphaF(u < 0.3 ? u / 0.3 : 1.0);
                QPen pen(color, 15 * u * u + 3);
                pen.setCapStyle(Qt::RoundCap);
                painter.setPen(pen);
                painter.drawLine(centre + direction * tail, centre + direction * head);
            }
        }
    }

private:
    const QList<BeamStar> *m_stars;
    double m_value = 0;
};
} // namespace

void SplashScreen::setMinimumWaitForTests(MinimumWait wait) { minimumWaitOverride() = std::move(wait); }

void SplashScreen::setVersionCheckForTests(VersionCheck check) { versionCheckOverride() = std::move(check); }

// The generator's sequence is fixed by the C++ standard, while the library's distributions may
// differ between implementations, so its raw numbers are scaled by hand. Each star draws its angle
// first and its colour second; swapping the draws changes the whole picture.
QList<BeamStar> SplashScreen::generateStars()
{
    std::mt19937 generator(kStarSeed);
    const QColor colors[6] = {Qt::white, Qt::white, Qt::white, kAccentBlue, Hue::of(Hue::brandCyan),
                              Hue::of(Hue::brandViolet)};
    QList<BeamStar> stars;
    stars.reserve(kStarCount);
    for (int i = 0; i < kStarCount; ++i) {
        const double angle = double(generator()) / 4294967296.0 * 2 * std::numbers::pi;
        const QColor color = colors[generator() % 6];
        stars.append(BeamStar{double(i) / kStarCount * 0.5, angle, color});
    }
    return stars;
}

SplashScreen::SplashScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setProperty("screenName", QStringLiteral("SplashScreen"));
    qCInfo(lcSplash) << "🚀 Cinematic Clear Splash: Initializing";

    // Filled before the canvas gets its address.
    m_stars = generateStars();
    auto *canvas = new SplashCanvas(&m_stars, this);
    m_canvas = canvas;
    setContent(canvas);

    m_controller = new QVariantAnimation(this);
    m_controller->setStartValue(0.0);
    m_controller->setEndValue(1.0);
    m_controller->setDuration(int(kAnimationDuration.count()));
    connect(m_controller, &QVariantAnimation::valueChanged, this,
            [canvas](const QVariant &value) { canvas->setValue(value.toReal()); });
    m_controller->start();

    // Comes last because initializeApp() runs inside this call until it first suspends.
    spawn(initializeApp());
}

SplashScreen::~SplashScreen() = default;

double SplashScreen::animationValue() const { return m_controller->currentValue().toReal(); }

QCoro::Task<> SplashScreen::initRemoteConfig()
{
    try {
        // Building the report fills an empty configuration cache with the built-in defaults.
        (void)ApiService::getCurrentConfiguration();
    } catch (...) {
    }
    co_return;
}

// Tests only that a token is stored. A missing token, an empty one and a failed read all count as
// signed out.
QCoro::Task<bool> SplashScreen::checkUserSession()
{
    try {
        const std::optional<QString> token = co_await SecureStorage::read(QString::fromLatin1(SessionRecord::kAccessToken));
        if (token && !token->isEmpty()) {
            qCInfo(lcSplash) << "✅ User session valid - access token verified";
            co_return true;
        }
        qCInfo(lcSplash) << "❌ No access token found - user not logged in";
        co_return false;
    } catch (...) {
        qCWarning(lcSplash).noquote() << "❌ Error checking user session: " + exceptionText(std::current_exception());
        co_return false;
    }
}

QCoro::Task<> SplashScreen::requestLocationPermission()
{
    try {
        const LocationPermission permission = co_await Geolocation::checkPermission();
        // Other answers, a grant among them, go on without a prompt.
        if (permission == LocationPermission::denied)
            (void)co_await Geolocation::requestPermission();
    } catch (...) {
        qCWarning(lcSplash).noquote() << "Error requesting location permission: " + exceptionText(std::current_exception());
    }
}

QCoro::Task<> SplashScreen::initializeApp()
{
    // The splash can be destroyed while this coroutine is suspended. The pointer then turns null,
    // so it is tested after the waits and before a member is used.
    QPointer<SplashScreen> self(this);
    // Started together; each is awaited below in its turn.
    QCoro::Task<> delay = minimumWaitOverride() ? minimumWaitOverride()(kMinimumDisplay) : preciseDelay(kMinimumDisplay);
    // These tasks already run while the permission is awaited, so the total is about the longest
    // of them and not their sum.
    QCoro::Task<> config = initRemoteConfig();
    QCoro::Task<bool> session = checkUserSession();
    co_await requestLocationPermission();
    co_await std::move(delay);
    co_await std::move(config);
    const bool signedIn = co_await std::move(session);
    if (!self)
        co_return;
    self->m_isSignedIn = signedIn;

    // While an update dialog is open the splash stays.
    try {
        if (versionCheckOverride())
            co_await versionCheckOverride()(self);
        else
            (void)co_await WindowsVersionCheckService::checkForUpdates(self);
    } catch (...) {
    }
    // Tested again, since the version check may have suspended for as long as a dialog was open.
    if (!self)
        co_return;
    self->navigate();
}

void SplashScreen::navigate()
{
    Navigator *navigator = this->navigator();
    if (!navigator) {
        Q_EMIT finished();
        return;
    }
    // Grabbed while the splash is still in place, as the picture fadeIn() starts from; a hidden
    // splash gives an empty one.
    const QPixmap before = isVisible() ? grab() : QPixmap();
    QWidget *next = m_isSignedIn ? ScreenRegistry::instance().build(QString::fromLatin1(ScreenNames::StoreSelection))
                                 : new OnboardingScreen;
    // Listeners hear this before the route is replaced. From here on only local variables and no
    // members are used, so nothing depends on the splash outliving the replacement.
    Q_EMIT finished();
    (void)navigator->pushReplacement(next);
    fadeIn(next, before, kEnterTransition);
}
