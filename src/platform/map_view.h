#pragma once
#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;
class QVariantAnimation;

// A point on the map. The latitude is clamped into -90..90 and the longitude wrapped
// into -180 up to, but not including, 180.
struct LatLng
{
    LatLng() = default;
    LatLng(double latitude, double longitude);

    double latitude = 0;
    double longitude = 0;

    bool operator==(const LatLng &other) const = default;
};

// Where the camera looks: the point at the centre of the map's padded area, the zoom
// level, and the bearing and tilt (kept, but this map view draws neither).
struct CameraPosition
{
    LatLng target;
    double zoom = 0;
    double bearing = 0;
    double tilt = 0;

    bool operator==(const CameraPosition &other) const = default;
};

struct MapMarker
{
    QString id;
    LatLng position;
    QString title;
};

// What a screen asks of the map view once it exists.
class MapController
{
public:
    virtual ~MapController() = default;
    // Moves the camera there (zoom clamped to the view's range); ends when the camera has come to rest,
    // or when another move took over.
    virtual QCoro::Task<> animateCamera(CameraPosition position) = 0;
    // The map style as JSON text (a list of rules); raises MapStyleError for text that is not one.
    virtual QCoro::Task<> setMapStyle(QString style) = 0;
    virtual CameraPosition cameraPosition() const = 0;
};

class MapStyleError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The options a map view is built with. Options a platform map offers and this view has no
// use for on the desktop (traffic, buildings, indoor, toolbar, compass, lite mode, tilt) are
// kept so the builder states them, and stay off.
struct MapViewOptions
{
    CameraPosition initialCameraPosition;
    QList<MapMarker> markers;
    std::function<void()> onCameraIdle;
    std::function<void(const CameraPosition &)> onCameraMove;
    std::function<void(MapController *)> onMapCreated;
    // The camera target stands at the centre of the view less these insets.
    QMargins insets;
    double minZoom = 2;
    double maxZoom = 20;
    bool scrollGestures = true;
    bool zoomGestures = true;
    bool rotateGestures = true;    // no rotation on the desktop: kept for the record
    bool tiltGestures = false;
    bool zoomControls = false;
    bool compass = false;
    bool mapToolbar = false;
    bool liteMode = false;
    bool myLocationLayer = false;  // no device-position layer here: the screen draws its own pin
    bool myLocationButton = false;
    bool indoorView = false;
    bool trafficLayer = false;
    bool buildings = false;
};

// Where map tiles come from: a URL template with {z}, {x} and {y}, and the credit shown
// while tiles are drawn. DORMEK_MAP_TILE_URL and DORMEK_MAP_TILE_ATTRIBUTION override the
// built-in defaults; an empty tile URL means no tiles (the plain grid).
namespace MapTileSettings {
QString urlTemplate();
QString attribution();
// The address of one tile; empty when the template is empty or not an http(s) address.
QString tileUrl(const QString &urlTemplate, int z, int x, int y);
} // namespace MapTileSettings

// Web Mercator pixel arithmetic of 256-pixel tiles.
namespace MapProjection {
inline constexpr int kTileSize = 256;
inline constexpr double kMaxLatitude = 85.0511287798066;
double worldSize(double zoom);
QPointF project(const LatLng &point, double zoom);
LatLng unproject(const QPointF &pixel, double zoom);
} // namespace MapProjection

// A slippy map of our own: raster tiles from the tile setting, a plain grid where no tile
// can be had (no setting, no network), markers, and the camera moved by dragging, the
// wheel, the keyboard or the screen. It reports every step of a move and the camera's rest
// afterwards. Colours come from the widget's palette.
class MapView : public QWidget, public MapController
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAnimationDuration{450};
    // The wheel and the keys move in steps: the camera rests once no step followed for this long.
    static constexpr std::chrono::milliseconds kStepRestDelay{300};
    static constexpr std::chrono::milliseconds kTileTimeout{10000};
    static constexpr std::chrono::milliseconds kTileRetryAfter{30000};
    static constexpr int kMaxTilesInFlight = 6;
    static constexpr int kMaxTileZoom = 19;
    static constexpr int kTileCacheSize = 256;
    static constexpr int kKeyPanStep = 64;

    explicit MapView(MapViewOptions options, QWidget *parent = nullptr);
    ~MapView() override;

    const MapViewOptions &options() const { return m_options; }
    QCoro::Task<> animateCamera(CameraPosition position) override;
    QCoro::Task<> setMapStyle(QString style) override;
    CameraPosition cameraPosition() const override { return m_camera; }
    QString mapStyle() const { return m_style; }

    void setMarkers(QList<MapMarker> markers);
    void setPadding(const QMargins &padding);

    // Where a point stands in the view, and the point under a spot of the view.
    QPointF pointFor(const LatLng &point) const;
    LatLng pointAt(const QPointF &spot) const;
    // The spot the camera target stands on: the centre of the padded area.
    QPointF targetSpot() const;

    // A user's gesture, as the mouse, wheel and keys make it: moves the camera (reported as
    // a move) and, with `rest`, reports the camera's rest at once.
    void panBy(const QPointF &delta, bool rest);
    void zoomBy(double steps, bool rest);

    // Tests: shorter waits.
    void setAnimationDuration(std::chrono::milliseconds duration) { m_animationDuration = duration; }
    void setStepRestDelay(std::chrono::milliseconds delay) { m_stepRest.setInterval(delay); }

    // Tiles drawn at the last paint, and tiles that could not be had (the grid shows).
    int tilesDrawn() const { return m_tilesDrawn; }
    int tilesMissing() const { return m_tilesMissing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // Every camera change goes through here: clamps the zoom, repaints, reports the move.
    void setCamera(CameraPosition position);
    void reportIdle();
    void stopAnimation();

private:
    void paintTiles(QPainter &painter);
    void paintGrid(QPainter &painter, const QRectF &tile, double scale);
    void paintMarkers(QPainter &painter);
    void requestTile(const QString &key, const QString &url);
    void startQueuedTiles();
    QCoro::Task<> fetchTile(QString key, QString url);
    double clampZoom(double zoom) const;

    MapViewOptions m_options;
    CameraPosition m_camera;
    QString m_style;
    bool m_created = false;
    std::chrono::milliseconds m_animationDuration = kAnimationDuration;

    // Dragging.
    std::optional<QPointF> m_dragFrom;
    bool m_dragged = false;
    QTimer m_stepRest;

    // The running camera animation and the wait of whoever asked for it.
    QVariantAnimation *m_animation = nullptr;
    QPointer<QTimer> m_animationDone;

    // Tiles.
    QString m_tileTemplate;
    QString m_attribution;
    QNetworkAccessManager *m_network = nullptr;
    QCache<QString, QPixmap> m_tiles;
    QSet<QString> m_loading;
    QHash<QString, qint64> m_failedAt;   // ms on m_clock
    QList<QPair<QString, QString>> m_queue;   // key, url
    QElapsedTimer m_clock;
    int m_tilesDrawn = 0;
    int m_tilesMissing = 0;
    bool m_tilesUnavailable = false;
};

// A map view for tests: camera moves made by the screen are recorded and either rest at once
// or wait until the test lets them end; gestures are simulated with the base's panBy and
// zoomBy, or by the two calls below.
class FakeMapView : public MapView
{
    Q_OBJECT
public:
    using MapView::MapView;

    QList<CameraPosition> animations;
    QStringList styles;
    // While held, animateCamera waits for releaseAnimations().
    bool holdAnimations = false;

    QCoro::Task<> animateCamera(CameraPosition position) override;
    QCoro::Task<> setMapStyle(QString style) override;
    void releaseAnimations();

    // The camera moves there in one step (reported as a move), then rests when asked.
    void simulateMove(const CameraPosition &position) { setCamera(position); }
    void simulateIdle() { reportIdle(); }

Q_SIGNALS:
    void animationsReleased();
};

// Builds the map views of the location picker, always with the same light set of options,
// and gives the first map created in the process a style that hides point-of-interest and
// transit labels. One instance per process.
class GoogleMapsService
{
public:
    static GoogleMapsService &instance();

    static constexpr double kMinZoom = 8;
    static constexpr double kMaxZoom = 20;
    // Rules hiding the labels of points of interest and of transit.
    static const char *mapStyle();

    MapView *createOptimizedMap(CameraPosition initialCameraPosition, QList<MapMarker> markers,
                                std::function<void()> onCameraIdle,
                                std::function<void(const CameraPosition &)> onCameraMove,
                                std::function<void(MapController *)> onMapCreated, QMargins padding,
                                QWidget *parent = nullptr);
    // Keeps the first controller of the process and styles it; later ones are left alone.
    void onMapCreated(MapController *controller);
    bool hasController() const { return m_hasController; }

    // Tests: build views of their own kind (a FakeMapView), and forget the first controller.
    using ViewFactory = std::function<MapView *(MapViewOptions options, QWidget *parent)>;
    void setViewFactoryForTests(ViewFactory factory) { m_factory = std::move(factory); }
    void resetForTests();

private:
    GoogleMapsService() = default;
    void applyOptimizations(MapController *controller);

    bool m_hasController = false;
    ViewFactory m_factory;
};

// Taken by a screen that shows a map: holds the service and builds the map through it.
class OptimizedGoogleMapsMixin
{
protected:
    MapView *buildOptimizedMap(CameraPosition initialCameraPosition, QList<MapMarker> markers,
                               std::function<void()> onCameraIdle,
                               std::function<void(const CameraPosition &)> onCameraMove,
                               std::function<void(MapController *)> onMapCreated, QMargins padding,
                               QWidget *parent);

    GoogleMapsService &m_mapsService = GoogleMapsService::instance();
};
