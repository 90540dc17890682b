/*
 * Draws a pannable, zoomable map from square picture tiles in the Web Mercator projection, and
 * builds maps with the application's usual options. After construction, gestures, keys and
 * animations change the camera through setCamera(), which limits it, repaints and reports the
 * move; reportIdle() follows when the movement ends. A repaint draws the cached tiles in view,
 * shows a grid for the others and queues them. fetchTile() stores what arrives and repaints, which
 * in turn starts the next queued tiles.
 */
#include "platform/map_view.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include "core/web_url.h"
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <cmath>
#include <qcoro/qcorosignal.h>

namespace {
Q_LOGGING_CATEGORY(lcMapView, "MapView")

constexpr double kPi = 3.14159265358979323846;

const QString kDefaultTileUrl = QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
const QString kDefaultAttribution = QStringLiteral("© OpenStreetMap contributors");

// std::clamp passes NaN through, so values that are not finite have to be replaced before
// clamping.
double finiteOr(double value, double fallback) { return std::isfinite(value) ? value : fallback; }

// One manager for every map's tiles, living as long as the application: a reply never
// outlives the manager that made it, whichever view asked for it.
QNetworkAccessManager *tileNetwork()
{
    // The pointer turns null when the manager is destroyed, so the next call makes a new one
    // instead of using a dangling pointer.
    static QPointer<QNetworkAccessManager> network;
    if (!network)
        network = ApiService::createNetwork(QCoreApplication::instance());
    return network;
}
} // namespace

LatLng::LatLng(double lat, double lng)
{
    latitude = std::clamp(finiteOr(lat, 0), -90.0, 90.0);
    lng = finiteOr(lng, 0);
    // Wraps into [-180, 180): 190 becomes 370, then 10, and ends as -170. The second fmod is
    // needed because the first keeps the sign: -190 gives -10, then 350, and ends as 170.
    if (lng < -180 || lng >= 180)
        lng = std::fmod(std::fmod(lng + 180, 360) + 360, 360) - 180;
    longitude = lng;
}

// ---------------------------------------------------------------------------------------------

QString MapTileSettings::urlTemplate()
{
    // Set but empty: no tiles at all.
    if (qEnvironmentVariableIsSet("DORMEK_MAP_TILE_URL"))
        return qEnvironmentVariable("DORMEK_MAP_TILE_URL").trimmed();
    return kDefaultTileUrl;
}

QString MapTileSettings::attribution()
{
    if (qEnvironmentVariableIsSet("DORMEK_MAP_TILE_ATTRIBUTION"))
        return qEnvironmentVariable("DORMEK_MAP_TILE_ATTRIBUTION");
    // A replaced tile source without a credit of its own shows none, since the default credit
    // belongs to the default source.
    return qEnvironmentVariableIsSet("DORMEK_MAP_TILE_URL") ? QString() : kDefaultAttribution;
}

QString MapTileSettings::tileUrl(const QString &urlTemplate, int z, int x, int y)
{
    if (urlTemplate.isEmpty())
        return {};
    QString url = urlTemplate;
    url.replace(QLatin1String("{z}"), QString::number(z));
    url.replace(QLatin1String("{x}"), QString::number(x));
    url.replace(QLatin1String("{y}"), QString::number(y));
    // An empty answer means "do not ask": paintTiles() then leaves the grid in place. An address
    // that isWebUrl() refuses ends the same way.
    return isWebUrl(url) ? url : QString();
}

// The side of the whole world in pixels, doubling with each zoom level; fractional zooms work too.
double MapProjection::worldSize(double zoom) { return kTileSize * std::pow(2.0, zoom); }

QPointF MapProjection::project(const LatLng &point, double zoom)
{
    const double size = worldSize(zoom);
    // At a pole sinLat would be 1 or -1 and the logarithm below would have no finite value, so the
    // latitude stops at the projection's limit.
    const double lat = std::clamp(point.latitude, -kMaxLatitude, kMaxLatitude);
    const double sinLat = std::sin(lat * kPi / 180);
    const double x = (point.longitude + 180) / 360 * size;
    // At the equator the logarithm is 0 and y is half the size; northern points get a smaller y,
    // as pixels count downwards.
    const double y = (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * kPi)) * size;
    return {x, y};
}

LatLng MapProjection::unproject(const QPointF &pixel, double zoom)
{
    const double size = worldSize(zoom);
    // Spots above or below the world answer its edge. x needs no limit because LatLng wraps it: a
    // quarter world past the right edge gives 270 degrees, which becomes -90.
    const double y = std::clamp(pixel.y(), 0.0, size);
    const double n = kPi - 2 * kPi * y / size;
    const double lat = 180 / kPi * std::atan(std::sinh(n));
    return LatLng(lat, pixel.x() / size * 360 - 180);
}

// ---------------------------------------------------------------------------------------------

MapView::MapView(MapViewOptions options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_tiles(kTileCacheSize)
{
    setObjectName(QStringLiteral("mapView"));
    setAccessibleName(QStringLiteral("Map"));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Set directly and not through setCamera(), so the starting position is not reported as a
    // move.
    m_camera = m_options.initialCameraPosition;
    m_camera.zoom = clampZoom(m_camera.zoom);
    // Read once per view: a later change of the environment does not reach a map that already
    // exists.
    m_tileTemplate = MapTileSettings::urlTemplate();
    m_attribution = MapTileSettings::attribution();
    m_clock.start();
    // Every wheel or key step restarts this timer, so a run of quick steps is reported idle once,
    // after the last.
    m_stepRest.setSingleShot(true);
    m_stepRest.setInterval(kStepRestDelay);
    connect(&m_stepRest, &QTimer::timeout, this, &MapView::reportIdle);
    // As a platform map does, the view says it exists once the caller has placed it.
    QPointer<MapView> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || self->m_created)
            return;
        self->m_created = true;
        if (self->m_options.onMapCreated)
            self->m_options.onMapCreated(self);
    });
}

// Also releases a caller still waiting in animateCamera(), who would otherwise never be resumed.
MapView::~MapView() { stopAnimation(); }

double MapView::clampZoom(double zoom) const
{
    return std::clamp(finiteOr(zoom, m_options.minZoom), m_options.minZoom, m_options.maxZoom);
}

void MapView::setMarkers(QList<MapMarker> markers)
{
    m_options.markers = std::move(markers);
    update();
}

void MapView::setPadding(const QMargins &padding)
{
    // The camera keeps its target but the target's place on the widget shifts, so the picture
    // moves without a move being reported.
    m_options.insets = padding;
    update();
}

QPointF MapView::targetSpot() const
{
    const QMargins &p = m_options.insets;
    // Insets larger than the widget count as no room rather than a negative size. With a width of
    // 400 and a left inset of 100, w is 300 and the target sits at x 250.
    const double w = std::max(0, width() - p.left() - p.right());
    const double h = std::max(0, height() - p.top() - p.bottom());
    return {p.left() + w / 2, p.top() + h / 2};
}

QPointF MapView::pointFor(const LatLng &point) const
{
    const double size = MapProjection::worldSize(m_camera.zoom);
    const QPointF target = MapProjection::project(m_camera.target, m_camera.zoom);
    // From a target at longitude 179 to a point at -179 the plain difference is almost a whole
    // world to the left; adding one world size puts the point 2 degrees to the right.
    QPointF delta = MapProjection::project(point, m_camera.zoom) - target;
    // The nearer copy of the world.
    if (delta.x() > size / 2)
        delta.rx() -= size;
    else if (delta.x() < -size / 2)
        delta.rx() += size;
    return targetSpot() + delta;
}

LatLng MapView::pointAt(const QPointF &spot) const
{
    const QPointF target = MapProjection::project(m_camera.target, m_camera.zoom);
    // The reverse of pointFor() at the current zoom, with spots in widget coordinates.
    return MapProjection::unproject(target + (spot - targetSpot()), m_camera.zoom);
}

void MapView::setCamera(CameraPosition position)
{
    position.zoom = clampZoom(position.zoom);
    // Keeps the target where the projection can show it, so project() does not have to cut it and
    // pans start from the stored latitude.
    position.target = LatLng(std::clamp(position.target.latitude, -MapProjection::kMaxLatitude, MapProjection::kMaxLatitude),
                             position.target.longitude);
    // Stored before the callback runs, so a callback that asks the view for a position gets the
    // new one.
    m_camera = position;
    update();
    if (m_options.onCameraMove)
        m_options.onCameraMove(m_camera);
}

void MapView::reportIdle()
{
    // An idle reported directly must not be followed by a second one from an earlier wheel or key
    // step.
    m_stepRest.stop();
    if (m_options.onCameraIdle)
        m_options.onCameraIdle();
}

void MapView::panBy(const QPointF &delta, bool rest)
{
    // A running animation would overwrite the new position with its next frame.
    stopAnimation();
    CameraPosition next = m_camera;
    // The point lying delta pixels from the target spot becomes the target: (80, 0) looks further
    // east, and the picture slides left.
    next.target = pointAt(targetSpot() + delta);
    setCamera(next);
    rest ? reportIdle() : m_stepRest.start();
}

void MapView::zoomBy(double steps, bool rest)
{
    stopAnimation();
    CameraPosition next = m_camera;
    next.zoom = clampZoom(m_camera.zoom + steps);
    // At a zoom limit the camera stays as it is, yet the move and the idle are still reported.
    setCamera(next);
    rest ? reportIdle() : m_stepRest.start();
}

QCoro::Task<> MapView::animateCamera(CameraPosition to)
{
    // An earlier animation gives way where it stands, and its waiting caller is released.
    stopAnimation();
    to.zoom = clampZoom(to.zoom);
    const CameraPosition from = m_camera;
    // Takes the short way round: from 170 to -170 the difference is -340, which becomes 20. Steps
    // past 180 are wrapped by LatLng, so 185 turns into -175.
    double dLng = to.target.longitude - from.target.longitude;
    if (dLng > 180)
        dLng -= 360;
    else if (dLng < -180)
        dLng += 360;

    // The caller waits on a timer of its own frame, so a view that goes away first only
    // releases it and is never touched again by the waiting caller.
    QTimer done;
    done.setSingleShot(true);
    m_animationDone = &done;
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(int(m_animationDuration.count()));
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, from, to, dLng](const QVariant &value) {
        const double t = value.toDouble();
        CameraPosition step = to;
        step.target = LatLng(from.target.latitude + (to.target.latitude - from.target.latitude) * t,
                             from.target.longitude + dLng * t);
        step.zoom = from.zoom + (to.zoom - from.zoom) * t;
        // The last frame uses the requested position itself, so the camera does not end on a
        // rounded interpolation.
        setCamera(t >= 1 ? to : step);
    });
    connect(animation, &QVariantAnimation::finished, this, [this, animation] {
        // The members are cleared before the idle report because its callback may start another
        // animation, which sets them again. The local pointer still means this animation's caller.
        QPointer<QTimer> waiter = m_animationDone;
        m_animationDone = nullptr;
        m_animation = nullptr;
        animation->deleteLater();
        reportIdle();
        // Fires from the event loop, so the caller resumes after this handler has returned.
        if (waiter)
            waiter->start(0);
    });
    // Stored before start(): an animation without duration can end inside that call, and its
    // handler must be the last to clear the pointer. The timer it sets fires later, so the wait
    // below still sees it.
    m_animation = animation;
    animation->start();
    co_await qCoro(&done, &QTimer::timeout);
}

void MapView::stopAnimation()
{
    if (m_animation) {
        // Disconnected first, so no further frame or end reaches the view. No idle is reported
        // here; the pan, zoom, drag or new animation that interrupts reports its own.
        m_animation->disconnect(this);
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    if (m_animationDone) {
        // The waiting caller resumes normally, without an error, although the camera may have
        // stopped halfway.
        m_animationDone->start(0);
        m_animationDone = nullptr;
    }
}

QCoro::Task<> MapView::setMapStyle(QString style)
{
    const std::optional<Json> rules = parseJson(style.toUtf8());
    // Only the outer form is checked. On anything but a JSON array the previous style stays.
    if (!rules || !rules->is_array())
        throw MapStyleError("The map style is not a list of rules");
    m_style = style;
    update();
    co_return;
}

// ---------------------------------------------------------------------------------------------

void MapView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    update();
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    paintTiles(painter);
    paintMarkers(painter);
    // Relies on paintTiles() having just counted: a view showing only the grid carries no credit.
    if (m_tilesDrawn > 0 && !m_attribution.isEmpty()) {
        QFont font = painter.font();
        // A font sized in pixels answers -1 here, so the lower limit covers that case as well as
        // small fonts.
        font.setPointSizeF(std::max(6.0, font.pointSizeF() * 0.8));
        painter.setFont(font);
        const QRect area = rect().marginsRemoved(m_options.insets);
        QRect box = painter.fontMetrics().boundingRect(m_attribution).adjusted(-4, -2, 4, 2);
        box.moveBottomRight(area.bottomRight());
        QColor shade = palette().color(QPalette::Base);
        shade.setAlpha(200);
        painter.fillRect(box, shade);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(box, Qt::AlignCenter, m_attribution);
    }
}

void MapView::paintTiles(QPainter &painter)
{
    m_tilesDrawn = 0;
    m_tilesMissing = 0;
    m_queue.clear();   // only what is in view now is worth asking for
    // Tiles exist for whole levels only, so the level below is drawn enlarged: zoom 3.5 uses level
    // 3, with 8 tiles per side, at about 1.41 times their size. Beyond kMaxTileZoom the
    // enlargement keeps growing.
    const int tileZoom = std::clamp(int(std::floor(m_camera.zoom)), 0, kMaxTileZoom);
    const double scale = std::pow(2.0, m_camera.zoom - tileZoom);
    const double tilePx = MapProjection::kTileSize * scale;
    const int tilesPerSide = 1 << tileZoom;
    // The world pixel at the widget's top left corner; it is negative when the view reaches past
    // the world's left or top edge.
    const QPointF origin = MapProjection::project(m_camera.target, m_camera.zoom) - targetSpot();
    const int x0 = int(std::floor(origin.x() / tilePx));
    const int x1 = int(std::floor((origin.x() + width()) / tilePx));
    // Rows end at the world's top and bottom, while columns run on because the world repeats
    // sideways.
    const int y0 = std::max(0, int(std::floor(origin.y() / tilePx)));
    const int y1 = std::min(tilesPerSide - 1, int(std::floor((origin.y() + height()) / tilePx)));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int j = y0; j <= y1; ++j) {
        for (int i = x0; i <= x1; ++i) {
            const QRectF box(i * tilePx - origin.x(), j * tilePx - origin.y(), tilePx, tilePx);
            // Brings a column of a repeated world back into range: with 8 tiles per side, -1
            // becomes 7. Adding tilesPerSide is needed because % keeps the minus sign. The key
            // uses the result, so all copies share one cached tile.
            const int x = ((i % tilesPerSide) + tilesPerSide) % tilesPerSide;
            const QString key = QStringLiteral("%1/%2/%3").arg(tileZoom).arg(x).arg(j);
            if (const QPixmap *tile = m_tiles.object(key)) {
                painter.drawPixmap(box, *tile, QRectF(tile->rect()));
                ++m_tilesDrawn;
                continue;
            }
            paintGrid(painter, box, scale);
            ++m_tilesMissing;
            const QString url = MapTileSettings::tileUrl(m_tileTemplate, tileZoom, x, j);
            if (!url.isEmpty())
                requestTile(key, url);
        }
    }
    // Started once the whole view has been queued, in rows from the top.
    startQueuedTiles();
}

void MapView::paintGrid(QPainter &painter, const QRectF &tile, double scale)
{
    painter.fillRect(tile, palette().color(QPalette::Base));
    // Finer lines inside the tile, so that a move shows on the plain grid too.
    QPen fine(palette().color(QPalette::Midlight));
    fine.setCosmetic(true);
    painter.setPen(fine);
    // Enlarged tiles get twice the divisions, which keeps the spacing of the lines similar while
    // zooming between two levels.
    const int parts = scale >= 1.5 ? 8 : 4;
    for (int k = 1; k < parts; ++k) {
        const double dx = tile.width() * k / parts;
        const double dy = tile.height() * k / parts;
        painter.drawLine(QPointF(tile.left() + dx, tile.top()), QPointF(tile.left() + dx, tile.bottom()));
        painter.drawLine(QPointF(tile.left(), tile.top() + dy), QPointF(tile.right(), tile.top() + dy));
    }
    QPen edge(palette().color(QPalette::Mid));
    edge.setCosmetic(true);
    painter.setPen(edge);
    // Only the top and left edges are drawn; the neighbours to the right and below draw the shared
    // ones.
    painter.drawLine(tile.topLeft(), tile.topRight());
    painter.drawLine(tile.topLeft(), tile.bottomLeft());
}

void MapView::paintMarkers(QPainter &painter)
{
    if (m_options.markers.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = palette().color(QPalette::Highlight);
    for (const MapMarker &marker : m_options.markers) {
        const QPointF tip = pointFor(marker.position);
        // The pin reaches 35 pixels above its tip and 11 to each side, so a tip slightly outside
        // the widget can still have a visible head.
        if (!rect().adjusted(-40, -40, 40, 40).contains(tip.toPoint()))
            continue;
        QPainterPath pin;
        pin.moveTo(tip);
        // One curve rises from the tip to the left side of the head, a half circle of radius 11
        // passes over the top, and a mirrored curve returns to the tip.
        pin.cubicTo(tip + QPointF(-4, -10), tip + QPointF(-11, -16), tip + QPointF(-11, -24));
        pin.arcTo(QRectF(tip.x() - 11, tip.y() - 35, 22, 22), 180, -180);
        pin.cubicTo(tip + QPointF(11, -16), tip + QPointF(4, -10), tip);
        painter.setPen(QPen(palette().color(QPalette::Base), 1.5));
        painter.setBrush(fill);
        painter.drawPath(pin);
        painter.setBrush(palette().color(QPalette::Base));
        painter.drawEllipse(tip + QPointF(0, -24), 4, 4);
    }
}

void MapView::requestTile(const QString &key, const QString &url)
{
    // Every repaint asks again for each tile it misses, so those already on their way must be
    // passed over.
    if (m_tiles.contains(key) || m_loading.contains(key))
        return;
    // fetchTile() repaints after a failure too; without this pause the same tile would be asked
    // for again at once, over and over. No timer retries it: the first repaint after the pause
    // does.
    if (auto failed = m_failedAt.constFind(key);
        failed != m_failedAt.constEnd() && m_clock.elapsed() - *failed < kTileRetryAfter.count())
        return;
    m_queue.append({key, url});
}

void MapView::startQueuedTiles()
{
    while (m_loading.size() < kMaxTilesInFlight && !m_queue.isEmpty()) {
        const auto [key, url] = m_queue.takeFirst();
        // Entered before the fetch starts, so fetchTile() finds the key to remove however early it
        // ends, and the loop counts it against the limit.
        m_loading.insert(key);
        spawn(fetchTile(key, url));
    }
}

// Key and address are taken by value because the coroutine outlives the loop variables it was
// called with.
QCoro::Task<> MapView::fetchTile(QString key, QString url)
{
    QPointer<MapView> self(this);
    QPixmap tile;
    LogText failure;
    try {
        QNetworkRequest request{QUrl(url)};
        ApiService::prepareRequest(request);
        request.setRawHeader("User-Agent", QByteArrayLiteral("dormek/" DORMEK_VERSION));
        const RawAnswer answer = co_await sendWithin(tileNetwork()->get(request), kTileTimeout);
        if (answer.status != 200)
            failure = LogText(QStringLiteral("HTTP %1").arg(answer.status));
        else if (!tile.loadFromData(answer.body))
            failure = LogText(QStringLiteral("not a picture"));
    } catch (...) {
        // Whatever was raised becomes text, so the code below still runs and the key leaves
        // m_loading.
        failure = exceptionText(std::current_exception());
    }
    // The view may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self)
        co_return;
    m_loading.remove(key);
    if (tile.isNull()) {
        m_failedAt.insert(key, m_clock.elapsed());
        // Said once while tiles stay away, not once per tile.
        if (!m_tilesUnavailable)
            qCInfo(lcMapView).noquote() << "🗺️ Map tiles unavailable (" + failure + "): the plain grid shows";
        m_tilesUnavailable = true;
    } else {
        m_failedAt.remove(key);
        // The cache owns the picture and may drop older ones to make room; a dropped tile is
        // fetched again when it comes back into view.
        m_tiles.insert(key, new QPixmap(std::move(tile)));
        // One loaded tile ends the outage, so the next failure is logged again.
        m_tilesUnavailable = false;
    }
    // Shows the new tile and rebuilds the queue, which fills the slot this fetch has freed.
    update();
}

// ---------------------------------------------------------------------------------------------

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_dragFrom = event->position();
    m_dragged = false;
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom || !(event->buttons() & Qt::LeftButton) || !m_options.scrollGestures)
        return QWidget::mouseMoveEvent(event);
    // Old spot minus new: moving the mouse 10 pixels right gives -10, the target goes west and the
    // map follows the hand.
    const QPointF delta = *m_dragFrom - event->position();
    m_dragFrom = event->position();
    if (delta.isNull())
        return;
    // Waits for the first real movement, so a plain click does not interrupt an animation.
    if (!m_dragged)
        stopAnimation();
    m_dragged = true;
    // A pending wheel or key step must not report idle in the middle of a drag.
    m_stepRest.stop();
    CameraPosition next = m_camera;
    next.target = pointAt(targetSpot() + delta);
    setCamera(next);
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool dragged = m_dragged;
    m_dragFrom.reset();
    m_dragged = false;
    // A click that moved nothing reports nothing.
    if (dragged)
        reportIdle();
}

void MapView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt sends this event in place of the second press, so no drag begins and the release that
    // follows reports nothing more.
    if (event->button() == Qt::LeftButton && m_options.zoomGestures)
        zoomBy(1, true);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    if (!m_options.zoomGestures || event->angleDelta().y() == 0)
        return QWidget::wheelEvent(event);
    // A usual wheel notch is 120, one zoom level; finer wheels send less, so 60 zooms by half a
    // level.
    zoomBy(event->angleDelta().y() / 120.0, false);
    event->accept();
}

void MapView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Plus:
    // On many keyboards plus shares its key with the equals sign, so zooming in works without
    // Shift.
    case Qt::Key_Equal:
        if (m_options.zoomGestures)
            zoomBy(1, false);
        return;
    case Qt::Key_Minus:
        if (m_options.zoomGestures)
            zoomBy(-1, false);
        return;
    case Qt::Key_Left: panBy(QPointF(-kKeyPanStep, 0), false); return;
    case Qt::Key_Right: panBy(QPointF(kKeyPanStep, 0), false); return;
    case Qt::Key_Up: panBy(QPointF(0, -kKeyPanStep), false); return;
    case Qt::Key_Down: panBy(QPointF(0, kKeyPanStep), false); return;
    default: QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------

QCoro::Task<> FakeMapView::animateCamera(CameraPosition position)
{
    // Noted before the wait, so a test can see the request while it is held.
    animations.append(position);
    QPointer<FakeMapView> self(this);
    if (holdAnimations)
        co_await qCoro(this, &FakeMapView::animationsReleased);
    if (!self)
        co_return;
    // Jumps to the end in one step, giving a single move and then the idle report.
    setCamera(position);
    reportIdle();
}

QCoro::Task<> FakeMapView::setMapStyle(QString style)
{
    // Noted before the check, so a refused style is listed too.
    styles.append(style);
    co_await MapView::setMapStyle(style);
}

void FakeMapView::releaseAnimations()
{
    // Cleared before the signal, so an animation requested by a resumed caller is not held again.
    holdAnimations = false;
    Q_EMIT animationsReleased();
}

// ---------------------------------------------------------------------------------------------

GoogleMapsService &GoogleMapsService::instance()
{
    static GoogleMapsService service;
    return service;
}

const char *GoogleMapsService::mapStyle()
{
    // The two pieces join into a single JSON array, so the first has to end with the comma.
    return R"([{"featureType":"poi","elementType":"labels","stylers":[{"visibility":"off"}]},)"
           R"({"featureType":"transit","elementType":"labels","stylers":[{"visibility":"off"}]}])";
}

MapView *GoogleMapsService::createOptimizedMap(CameraPosition initialCameraPosition, QList<MapMarker> markers,
                                               std::function<void()> onCameraIdle,
                                               std::function<void(const CameraPosition &)> onCameraMove,
                                               std::function<void(MapController *)> onMapCreated, QMargins padding,
                                               QWidget *parent)
{
    MapViewOptions options;
    options.initialCameraPosition = initialCameraPosition;
    options.markers = std::move(markers);
    options.onCameraIdle = std::move(onCameraIdle);
    options.onCameraMove = std::move(onCameraMove);
    // The service gets the controller before the caller's own callback, so a style the caller sets
    // there comes after the standard one.
    options.onMapCreated = [callback = std::move(onMapCreated)](MapController *controller) {
        GoogleMapsService::instance().onMapCreated(controller);
        if (callback)
            callback(controller);
    };
    options.insets = padding;
    options.minZoom = kMinZoom;
    options.maxZoom = kMaxZoom;
    options.scrollGestures = true;
    options.zoomGestures = true;
    options.rotateGestures = true;
    options.tiltGestures = false;
    options.zoomControls = false;
    options.compass = false;
    options.mapToolbar = false;
    options.liteMode = false;
    options.myLocationLayer = true;
    options.myLocationButton = false;
    options.indoorView = false;
    options.trafficLayer = false;
    options.buildings = false;
    // A factory, when set, makes the view from the same options and parent.
    return m_factory ? m_factory(std::move(options), parent) : new MapView(std::move(options), parent);
}

void GoogleMapsService::onMapCreated(MapController *controller)
{
    if (m_hasController || !controller)
        return;
    m_hasController = true;
    applyOptimizations(controller);
}

void GoogleMapsService::applyOptimizations(MapController *controller)
{
    // Not awaited: a map that refuses the style stays usable, and the refusal is only logged.
    spawn(controller->setMapStyle(QString::fromLatin1(mapStyle())));
}

void GoogleMapsService::resetForTests()
{
    // Lets the next map created count as the first again, so it is given the style.
    m_hasController = false;
    m_factory = {};
}

MapView *OptimizedGoogleMapsMixin::buildOptimizedMap(CameraPosition initialCameraPosition, QList<MapMarker> markers,
                                                     std::function<void()> onCameraIdle,
                                                     std::function<void(const CameraPosition &)> onCameraMove,
                                                     std::function<void(MapController *)> onMapCreated,
                                                     QMargins padding, QWidget *parent)
{
    return m_mapsService.createOptimizedMap(initialCameraPosition, std::move(markers), std::move(onCameraIdle),
                                            std::move(onCameraMove), std::move(onMapCreated), padding, parent);
}
