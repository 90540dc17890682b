/*
 * Drives a real map widget through its public calls and synthetic mouse events, and checks the
 * camera it ends at and the callbacks it fires. Each widget test builds its view with makeView(),
 * which wires the callbacks into a Recorder, so a test compares counts of moves and rests as well
 * as positions. The point and projection tests need no widget. The tile tests point an environment
 * variable at the shared fake backend and count the requests that arrive there. Callbacks and
 * frames partly come from the event loop, so some checks hold at once and others have to wait.
 */
#include "platform/map_view.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>
#include <cmath>

namespace test_map_view {

class TestMapView : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Holds what the view's callbacks report. The callbacks keep a reference to it, so a test
    // declares it before the view, and reverse destruction then ends the view first.
    struct Recorder
    {
        QList<CameraPosition> moves;
        int idles = 0;
        int created = 0;
    };

    // Builds a 600 by 400 view that is not yet shown, with zoom limited to 8 to 20. The animation
    // lasts 60 ms and the rest after a zoom step comes after 40 ms, which keeps the tests quick
    // while leaving a gap in which "not yet at rest" can be observed.
    std::unique_ptr<MapView> makeView(Recorder &r, CameraPosition start = {LatLng(28.6139, 77.209), 14, 0, 0})
    {
        MapViewOptions options;
        options.initialCameraPosition = start;
        options.minZoom = 8;
        options.maxZoom = 20;
        options.onCameraMove = [&r](const CameraPosition &p) { r.moves.append(p); };
        options.onCameraIdle = [&r] { ++r.idles; };
        options.onMapCreated = [&r](MapController *) { ++r.created; };
        auto view = std::make_unique<MapView>(options);
        view->resize(600, 400);
        view->setAnimationDuration(std::chrono::milliseconds(60));
        view->setStepRestDelay(std::chrono::milliseconds(40));
        return view;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }

    void init()
    {
        resetForNextTest(*backend);
        // QtTest calls init() before every test function and data row, so a tile address set by
        // one test does not reach the next.
        qputenv("DORMEK_MAP_TILE_URL", "");
    }

    void cleanupTestCase() { qunsetenv("DORMEK_MAP_TILE_URL"); }

    void pointsAreClampedAndWrapped_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<double>("wantLat");
        QTest::addColumn<double>("wantLng");
        QTest::newRow("inside") << 12.5 << 77.0 << 12.5 << 77.0;
        QTest::newRow("north of the pole") << 95.0 << 10.0 << 90.0 << 10.0;
        QTest::newRow("south of the pole") << -95.0 << 10.0 << -90.0 << 10.0;
        // Longitudes live in a half-open range: -180 belongs to it and 180 does not. So 190
        // becomes 190 - 360 = -170, and 540 becomes 540 - 720 = -180. Latitudes are cut at the
        // poles instead of wrapped.
        QTest::newRow("180 is -180") << 0.0 << 180.0 << 0.0 << -180.0;
        QTest::newRow("east beyond") << 0.0 << 190.0 << 0.0 << -170.0;
        QTest::newRow("west beyond") << 0.0 << -190.0 << 0.0 << 170.0;
        QTest::newRow("more than a turn") << 0.0 << 540.0 << 0.0 << -180.0;
        // A NaN would compare unequal to everything later on, so each coordinate falls back to 0.
        QTest::newRow("not a number") << std::nan("") << std::nan("") << 0.0 << 0.0;
    }

    void pointsAreClampedAndWrapped()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(double, wantLat);
        QFETCH(double, wantLng);
        const LatLng point(lat, lng);
        QCOMPARE(point.latitude, wantLat);
        QCOMPARE(point.longitude, wantLng);
    }

    void projectionRoundTrips()
    {
        for (const LatLng &point : {LatLng(28.6139, 77.209), LatLng(-33.86, 151.2), LatLng(0, -179.5)}) {
            const LatLng back = MapProjection::unproject(MapProjection::project(point, 14), 14);
            QVERIFY(std::abs(back.latitude - point.latitude) < 1e-9);
            QVERIFY(std::abs(back.longitude - point.longitude) < 1e-9);
        }
        // At zoom 0 the whole world is one tile of 256 pixels, so latitude 0 and longitude 0 fall
        // in its middle.
        QCOMPARE(MapProjection::project(LatLng(0, 0), 0), QPointF(128, 128));
    }

    void theCameraStandsInThePaddedCentre()
    {
        Recorder r;
        auto view = makeView(r);
        view->setPadding(QMargins(0, 70, 0, 130));
        // The padding leaves 400 - 70 - 130 = 200 pixels of height. Half of that below the top
        // margin gives y = 170, while x stays at 600 / 2 = 300 because the sides have no padding.
        QCOMPARE(view->targetSpot(), QPointF(300, 70 + 100));
        const LatLng target = view->cameraPosition().target;
        QCOMPARE(view->pointFor(target), view->targetSpot());
        const LatLng under = view->pointAt(view->targetSpot());
        QVERIFY(std::abs(under.latitude - target.latitude) < 1e-9);
    }

    void zoomStaysInItsRange()
    {
        Recorder r;
        // The start zoom of 30 is above the limit, so the options themselves are clamped and not
        // just later moves.
        auto view = makeView(r, {LatLng(10, 10), 30, 0, 0});
        QCOMPARE(view->cameraPosition().zoom, 20.0);
        // 20 - 40 = -20 is cut to 8. With true as the second argument the rest is reported at
        // once, which is why the idle count is checked without waiting.
        view->zoomBy(-40, true);
        QCOMPARE(view->cameraPosition().zoom, 8.0);
        QCOMPARE(r.moves.last().zoom, 8.0);
        QCOMPARE(r.idles, 1);
    }

    void aDragMovesAndThenRestsOnce()
    {
        Recorder r;
        auto view = makeView(r);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        const double startLng = view->cameraPosition().target.longitude;
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(300, 200));
        // Runs through 290, 280, 270, 260 and 250: five events, hence the five moves expected
        // below.
        for (int x = 290; x >= 250; x -= 10) {
            // A move event names no button as its cause, but lists the left one as held down,
            // which is what marks it as part of a drag.
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 200), view->mapToGlobal(QPointF(x, 200)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(view.get(), &move);
        }
        // The drag has moved the camera but the button is still down, so no rest may be reported
        // before the release.
        QCOMPARE(r.idles, 0);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(250, 200));
        QCOMPARE(r.moves.size(), 5);
        QCOMPARE(r.idles, 1);
        // Dragging the map left brings what was east of the centre under it.
        QVERIFY(view->cameraPosition().target.longitude > startLng);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(10, 10));   // a click is no move
        QCOMPARE(r.idles, 1);
    }

    void wheelStepsRestAfterTheLastOne()
    {
        Recorder r;
        auto view = makeView(r);
        // With false as the second argument the rest is delayed. Both steps report a move straight
        // away, 14 to 15 and 15 to 16, but share a single rest that comes once the 40 ms have
        // passed.
        view->zoomBy(1, false);
        view->zoomBy(1, false);
        QCOMPARE(r.moves.size(), 2);
        QCOMPARE(r.idles, 0);
        QTRY_COMPARE(r.idles, 1);
        QCOMPARE(view->cameraPosition().zoom, 16.0);
    }

    void anAnimationEndsAtItsTargetAndRests()
    {
        Recorder r;
        auto view = makeView(r);
        // Zoom 25 is above the limit, so the animation has to end at 20 while still reaching the
        // target point exactly.
        const CameraPosition to{LatLng(19.07, 72.87), 25, 0, 0};
        const auto done = awaitTask(view->animateCamera(to), 5000);
        QVERIFY(done.ok());
        QCOMPARE(view->cameraPosition().target, to.target);
        QCOMPARE(view->cameraPosition().zoom, 20.0);
        // At least one position on the way must be reported besides the final one, or the camera
        // would simply have jumped.
        QVERIFY(r.moves.size() >= 2);
        QCOMPARE(r.idles, 1);
    }

    void aNewMoveEndsTheWaitOfTheOldOne()
    {
        Recorder r;
        auto view = makeView(r);
        // Long enough that the animation is still under way when the pan interrupts it.
        view->setAnimationDuration(std::chrono::milliseconds(5000));
        auto first = startTask(view->animateCamera({LatLng(1, 1), 10, 0, 0}));
        view->panBy(QPointF(10, 0), true);   // the user takes over
        QTRY_VERIFY(first->finished);
        QCOMPARE(r.idles, 1);   // the gesture's rest, not the animation's
        // A view that goes away ends the wait of an animation too.
        auto second = startTask(view->animateCamera({LatLng(2, 2), 10, 0, 0}));
        // Destroys the view in mid-animation. The waiting task has to finish all the same, or its
        // awaiter would hang.
        view.reset();
        QTRY_VERIFY(second->finished);
    }

    void theStyleMustBeAListOfRules()
    {
        Recorder r;
        auto view = makeView(r);
        QVERIFY(awaitTask(view->setMapStyle(QString::fromLatin1(GoogleMapsService::mapStyle()))).ok());
        QCOMPARE(view->mapStyle(), QString::fromLatin1(GoogleMapsService::mapStyle()));
        // This is valid JSON, but an object and not an array, so it must be refused for its shape
        // and not for its syntax.
        const auto refused = awaitTask(view->setMapStyle(QStringLiteral("{\"featureType\":1}")));
        QVERIFY(refused.error);
    }

    void theMapSaysOnceThatItExists()
    {
        Recorder r;
        auto view = makeView(r);
        QCOMPARE(r.created, 0);
        // Creation is announced from the event loop and not from the constructor, so the count is
        // still 0 right after makeView().
        QTRY_COMPARE(r.created, 1);
        // No second word follows.
        spinEventLoop(20);
        QCOMPARE(r.created, 1);
    }

    void tilesComeFromTheTileSetting()
    {
        const QByteArray png = solidPng(Qt::darkGreen, QSize(256, 256));
        qputenv("DORMEK_MAP_TILE_URL", (backend->rootUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")).toUtf8());
        // Every tile of zoom 14 near the camera answers with the picture.
        Recorder r;
        auto view = makeView(r);
        // project() gives pixels in the whole world at zoom 14, and dividing by the tile size of
        // 256 turns them into tile coordinates. For longitude 77.209 that is about 11705.87, so
        // the centre lies in column 11705.
        const QPointF centre = MapProjection::project(view->cameraPosition().target, 14) / 256;
        const int tx = int(centre.x());
        const int ty = int(centre.y());
        // Registers 7 by 7 = 49 tiles. A view of 600 by 400 touches at most 4 columns and 3 rows,
        // so three tiles to each side are enough.
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                backend->on("GET", QStringLiteral("/tiles/14/%1/%2.png").arg(tx + dx).arg(ty + dy),
                            FakeResponse::text(200, png, "image/png"));
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QTRY_VERIFY(backend->requests().size() >= 4);
        QVERIFY(backend->requests().size() <= 49);   // only what is in view
        QVERIFY(backend->requests().first().path.startsWith(QLatin1String("/tiles/14/")));
        QTRY_VERIFY(view->tilesDrawn() > 0 && view->tilesMissing() == 0);
    }

    void withoutTilesTheGridShows()
    {
        Recorder r;
        auto view = makeView(r);   // the setting is empty
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // Painted without a tile setting: no tile is asked for, now or a moment later.
        spinEventLoop(100);
        QVERIFY(backend->requests().isEmpty());
        QCOMPARE(view->tilesDrawn(), 0);
        QVERIFY(view->tilesMissing() > 0);

        qputenv("DORMEK_MAP_TILE_URL", (backend->rootUrl() + QStringLiteral("/tiles/{z}/{x}/{y}.png")).toUtf8());
        // No answer is registered for tile paths in this test, so the requests of this view bring
        // no picture.
        auto failing = makeView(r);   // a tile server that has nothing
        failing->show();
        QVERIFY(QTest::qWaitForWindowExposed(failing.get()));
        QTRY_VERIFY(!backend->requests().isEmpty());
        // The tiles' own network has no hook for a test: give the refusals a moment to land, then paint.
        spinEventLoop(200);
        failing->update();
        spinEventLoop(50);
        QCOMPARE(failing->tilesDrawn(), 0);
        QVERIFY(failing->tilesMissing() > 0);
        const int asked = int(backend->requests().size());
        failing->repaint();
        QCOMPARE(int(backend->requests().size()), asked);   // a failed tile is not asked again at once
    }
};

DORMEK_TEST_MAIN(TestMapView)
} // namespace test_map_view

#include "test_map_view.moc"
