/*
 * Loads a picture from the web and shows it in a widget, with a shimmering box while it waits and
 * a broken-picture icon if it fails. The constructor sets up the animations and then spawns
 * load(), which awaits fetchImage() and moves the state on to loaded or failed. setState() starts
 * the cross-fade, and the animations ask for repaints as they tick. paintEvent() draws from the
 * state and the animations' current values. The network manager with its disk cache and the
 * durations set for tests are shared by all these widgets.
 */
#include "ui/kit/cached_network_image.h"
#include "core/api_service.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include "core/web_url.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QDir>
#include <QEasingCurve>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QVariantAnimation>
#include <cmath>

namespace {
constexpr int kIconSize = 24;

// An empty field means the built-in constant, filled in with value_or where the duration is used.
struct Durations
{
    std::optional<std::chrono::milliseconds> placeholderFadeOut;
    std::optional<std::chrono::milliseconds> imageFadeIn;
    std::optional<std::chrono::milliseconds> loadTimeout;
};
Durations &durations()
{
    static Durations d;
    return d;
}

QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// The two points are the control points of a curve from (0, 0) to (1, 1), as in a CSS
// cubic-bezier: 0.42, 0, 0.58, 1 eases in and out.
QEasingCurve cubic(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

std::optional<int> boxSide(std::optional<double> side)
{
    // A side that is missing, infinite, not a number or negative is left to the layout. Otherwise
    // it is rounded: 119.6 fixes the side at 120, and 0 fixes it at 0.
    if (!side || !std::isfinite(*side) || *side < 0)
        return std::nullopt;
    return int(std::lround(*side));
}
} // namespace

CustomCachedNetworkImage::CustomCachedNetworkImage(QString imageUrl, std::optional<double> height,
                                                   std::optional<double> width, double borderRadius,
                                                   Qt::AspectRatioMode fit, QWidget *parent)
    : QWidget(parent), m_imageUrl(std::move(imageUrl)), m_borderRadius(borderRadius), m_fit(fit)
{
    setObjectName(QStringLiteral("cachedNetworkImage"));
    if (auto h = boxSide(height))
        setFixedHeight(*h);
    if (auto w = boxSide(width))
        setFixedWidth(*w);

    // The shimmer runs for the widget's whole life; it is only seen while loading.
    m_shimmerController = new QVariantAnimation(this);
    m_shimmerController->setStartValue(-2.0);
    m_shimmerController->setEndValue(2.0);
    m_shimmerController->setDuration(int(kShimmerPeriod.count()));
    m_shimmerController->setEasingCurve(cubic(0.42, 0.0, 0.58, 1.0));
    m_shimmerController->setLoopCount(-1);
    // Ticks lead to a repaint only while the placeholder can be seen, alone or fading out. The
    // fade is tested for null because it is created after the shimmer starts.
    connect(m_shimmerController, &QVariantAnimation::valueChanged, this, [this] {
        if (m_state == State::loading || (m_placeholderFade && m_placeholderFade->state() == QAbstractAnimation::Running))
            update();
    });
    m_shimmerController->start();

    m_placeholderFade = new QVariantAnimation(this);
    m_placeholderFade->setStartValue(1.0);
    m_placeholderFade->setEndValue(0.0);
    m_placeholderFade->setEasingCurve(cubic(0.0, 0.0, 0.58, 1.0));
    m_imageFade = new QVariantAnimation(this);
    m_imageFade->setStartValue(0.0);
    m_imageFade->setEndValue(1.0);
    m_imageFade->setEasingCurve(cubic(0.42, 0.0, 1.0, 1.0));
    connect(m_placeholderFade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Once the loading box can no longer be seen, its shimmer need not tick (a grid holds many pictures).
    connect(m_placeholderFade, &QVariantAnimation::finished, m_shimmerController, &QVariantAnimation::stop);
    connect(m_imageFade, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    // Must stay last: a URL that is refused at once can take load() straight to setState(), which
    // uses the animations made above.
    spawn(load());
}

CustomCachedNetworkImage::~CustomCachedNetworkImage() = default;

double CustomCachedNetworkImage::shimmerValue() const { return m_shimmerController->currentValue().toDouble(); }

QSize CustomCachedNetworkImage::sizeHint() const
{
    // Once loaded, the picture's pixel size is the hint, so a side that was not fixed can follow
    // it.
    if (!m_image.isNull())
        return m_image.size();
    return QWidget::sizeHint();
}

QNetworkAccessManager *CustomCachedNetworkImage::network()
{
    // The pointer clears itself if the manager is deleted, and the next call then builds a new one
    // with its cache.
    static QPointer<QNetworkAccessManager> nam;
    if (!nam) {
        nam = ApiService::createNetwork(QCoreApplication::instance());
        auto *cache = new QNetworkDiskCache(nam);
        cache->setCacheDirectory(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                                     .filePath(QStringLiteral("images")));
        nam->setCache(cache);
    }
    return nam;
}

void CustomCachedNetworkImage::setDurationsForTests(std::optional<std::chrono::milliseconds> placeholderFadeOut,
                                                    std::optional<std::chrono::milliseconds> imageFadeIn,
                                                    std::optional<std::chrono::milliseconds> loadTimeout)
{
    // Replaces all three at once, so an argument left empty goes back to the built-in value. Fades
    // already running keep their duration.
    durations() = Durations{placeholderFadeOut, imageFadeIn, loadTimeout};
}

void CustomCachedNetworkImage::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    // Only failure stops the shimmer here. After a load it still shows through the fading
    // placeholder, and the end of that fade stops it.
    if (state == State::failed)
        m_shimmerController->stop();
    if (state == State::loaded) {
        // The size hint has just changed to the picture's, so m_image must be set before the state
        // becomes loaded.
        updateGeometry();
        m_placeholderFade->setDuration(int(durations().placeholderFadeOut.value_or(kPlaceholderFadeOut).count()));
        m_imageFade->setDuration(int(durations().imageFadeIn.value_or(kImageFadeIn).count()));
        m_placeholderFade->start();
        m_imageFade->start();
    }
    update();
    // Emitted last, so a listener already finds the new state and the fades started.
    Q_EMIT stateChanged(state);
}

// Both parameters are taken by value, so they live on in the coroutine while it waits. Every
// failure comes back as a null image: a refused URL, a timeout, another status or an exception.
QCoro::Task<QImage> CustomCachedNetworkImage::fetchImage(QString imageUrl, Progress progress)
{
    const QUrl url(imageUrl.trimmed());
    if (!isWebUrl(url))
        co_return QImage();
    try {
        QNetworkRequest request(url);
        ApiService::prepareRequest(request);
        // The cache decides by its own rules whether a held copy is still good.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
        QNetworkReply *reply = network()->get(request);
        // Connected before the wait begins, with the reply as context, so the callback ends with
        // the reply.
        if (progress)
            QObject::connect(reply, &QNetworkReply::downloadProgress, reply, progress);
        const RawAnswer answer = co_await sendWithin(reply, durations().loadTimeout.value_or(kLoadTimeout));
        // Bytes that cannot be decoded also give a null image, so a page of text sent with status
        // 200 counts as a failure.
        if (answer.status == 200)
            co_return QImage::fromData(answer.body);
    } catch (...) {
        // No message and no retry: the caller shows the failure.
    }
    co_return QImage();
}

QCoro::Task<> CustomCachedNetworkImage::load()
{
    // The widget may be deleted during the download. This pointer lives in the coroutine and is
    // checked after the wait, before any member is touched.
    QPointer<CustomCachedNetworkImage> self(this);
    QCoro::Task<QImage> fetch = fetchImage(m_imageUrl);
    QImage image = co_await std::move(fetch);
    if (!self)
        co_return;
    if (image.isNull()) {
        setState(State::failed);
        co_return;
    }
    m_image = std::move(image);
    setState(State::loaded);
}

void CustomCachedNetworkImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set ahead of the switch, so the placeholder, the error box and the picture all get the same
    // round corners.
    if (m_borderRadius > 0) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_borderRadius, m_borderRadius);
        painter.setClipPath(clip);
    }
    switch (m_state) {
    case State::loading:
        paintShimmerPlaceholder(painter, 1.0);
        break;
    case State::failed:
        paintErrorWidget(painter);
        break;
    case State::loaded: {
        // A fade that is not running counts as finished: no placeholder and a fully opaque
        // picture.
        const qreal placeholder = m_placeholderFade->state() == QAbstractAnimation::Running
                                      ? m_placeholderFade->currentValue().toReal() : 0.0;
        const qreal picture = m_imageFade->state() == QAbstractAnimation::Running
                                  ? m_imageFade->currentValue().toReal() : 1.0;
        // The placeholder goes underneath, so the picture appears over it as it fades in.
        if (placeholder > 0)
            paintShimmerPlaceholder(painter, placeholder);
        paintPicture(painter, picture);
        break;
    }
    }
}

void CustomCachedNetworkImage::paintShimmerPlaceholder(QPainter &painter, qreal opacity)
{
    const QRectF box(rect());
    const double a = shimmerValue();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0.0, withOpacity(Ground::quiet(), 0.3));
    // The brighter stop sways about the middle: a shimmer value of -2 puts it at 0.3, 0 at 0.5 and
    // 2 at 0.7. The clamp holds it within the 0 to 1 that a gradient accepts, should the range be
    // widened.
    gradient.setColorAt(std::clamp(0.5 + 0.1 * a, 0.0, 1.0), withOpacity(Ground::quiet(), 0.5));
    gradient.setColorAt(1.0, withOpacity(Ground::quiet(), 0.3));
    // Saved and restored so that the fading opacity does not carry over to the picture painted
    // next.
    painter.save();
    painter.setOpacity(opacity);
    painter.fillRect(box, gradient);
    const QRectF icon(box.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0), QSizeF(kIconSize, kIconSize));
    paintSvgIcon(painter, icon, Icons::image, withOpacity(Ink::muted(), 0.5));
    painter.restore();
}

void CustomCachedNetworkImage::paintErrorWidget(QPainter &painter)
{
    const QRectF box(rect());
    painter.fillRect(box, withOpacity(Ground::quiet(), 0.3));
    const QRectF icon(box.center() - QPointF(kIconSize / 2.0, kIconSize / 2.0), QSizeF(kIconSize, kIconSize));
    paintSvgIcon(painter, icon, Icons::brokenImage, withOpacity(Ink::muted(), 0.5));
}

void CustomCachedNetworkImage::paintPicture(QPainter &painter, qreal opacity)
{
    // An empty box or picture has no proportions to scale by.
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    const QSizeF box = size();
    const QSizeF picture = m_image.size();
    // These starting values stretch the whole picture over the box, which is what any fit other
    // than the two below gets.
    QRectF source(QPointF(0, 0), picture);
    QRectF target(rect());
    if (m_fit == Qt::KeepAspectRatioByExpanding) {
        // Cover: the largest centred part of the picture with the box's proportions.
        const QSizeF part = box.scaled(picture, Qt::KeepAspectRatio);
        // For a 100 by 100 box and a 400 by 200 picture the part is 200 by 200, taken from x =
        // 100, y = 0, so 100 pixels are cut from either side.
        source = QRectF(QPointF((picture.width() - part.width()) / 2, (picture.height() - part.height()) / 2), part);
    } else if (m_fit == Qt::KeepAspectRatio) {
        // The whole picture is shown, centred, with the rest of the box left unpainted: 400 by 200
        // in a 100 by 100 box becomes 100 by 50, starting at y = 25.
        const QSizeF shown = picture.scaled(box, Qt::KeepAspectRatio);
        target = QRectF(QPointF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2), shown);
    }
    painter.save();
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image, source);
    painter.restore();
}
