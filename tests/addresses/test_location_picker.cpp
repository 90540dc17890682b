/*
 * Drives the location picker through its widgets and its model, with the map, the device position
 * and the web services answered by fakes held in one shared fixture. A test scripts the answers it
 * needs before it calls openPicker, because the picker sets out for a position as soon as it is
 * up. Input then goes in as clicks, keys or simulated camera moves, and outcomes are read from the
 * card, the model, the recorded requests and the value the pushed route hands back. Much of this
 * arrives through the event loop, so a test waits on one condition that marks the end of a step
 * before it compares the rest directly.
 */
#include "address_test_fixture.h"
#include "addresses/address_details_bottom_sheet.h"
#include "addresses/location_selection_screen.h"
#include "core/api_service.h"
#include "core/preferences.h"
#include "support/test_gate.h"
#include "support/test_metatypes.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/translated_text.h"
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

namespace test_location_picker {

using Choice = LocationPickerModel::DialogChoice;

// One object runs all the tests, so its members outlive each of them. The fixture is reset around
// every test, while picker and pickerResult keep their old values until the next openPicker
// replaces them.
class TestLocationPicker : public QObject
{
    Q_OBJECT
    AddressTestFixture f;
    // Turns null when the screen is destroyed, which is how tests wait for a closed picker to be
    // really gone.
    QPointer<LocationSelectionScreen> picker;
    // Stays empty while the picker is open and also after a plain back; it holds a value only once
    // the route has ended with one. It is shared with the awaiting coroutine, so an earlier
    // coroutine writes to its own slot and not to that of a later picker.
    std::shared_ptr<std::optional<QVariant>> pickerResult;

    // Opens the picker on top of a page of its own (the saved addresses, the wizard), or alone.
    void openPicker(bool forStoreCreation, bool overAPage = true)
    {
        // The page beneath decides where the picker leads. With it, back and a store confirmation
        // return to "Opener"; without it the picker is the only page, and back leads to sign-in.
        if (overAPage)
            (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Opener"), QStringLiteral("Opener"), {}));
        picker = new LocationSelectionScreen(forStoreCreation);
        // Both delays are set before the push, so they hold from the picker's first step. Other
        // tests lean on these numbers: the 100 ms and 300 ms waits below prove that nothing
        // happened only while they stay longer than the 20 ms and 150 ms set here.
        picker->model()->setFallbackLookupDelay(std::chrono::milliseconds(20));
        picker->model()->setSearchDebounce(std::chrono::milliseconds(150));
        pickerResult = std::make_shared<std::optional<QVariant>>();
        // The route ends only when the picker closes, so it is awaited in a coroutine of its own
        // and this helper can go on while the picker is open.
        spawn(awaitResult(f.navigator->push(picker), pickerResult));
        // The first wait can be met by the map of an earlier picker in the same test. The second
        // asks this picker's own model, and only then do simulated moves reach it.
        QTRY_VERIFY(map());
        QTRY_VERIFY(picker->model()->hasMapController());
    }

    // The parameters are taken by value and the function is static: the coroutine outlives the
    // call to openPicker, and so must own its route and its slot and not lean on locals of the
    // caller.
    static QCoro::Task<> awaitResult(RouteResult route, std::shared_ptr<std::optional<QVariant>> out)
    {
        *out = co_await std::move(route);
    }

    // The newest map is the one of the latest picker, since each picker adds its own. Null until
    // the first map exists.
    FakeMapView *map() const { return f.maps.isEmpty() ? nullptr : f.maps.last().data(); }
    // This accessor and the widget finders below go through picker unchecked, so they may be
    // called only while the screen lives. After a wait for !picker, only the fixture and
    // pickerResult may be used.
    LocationPickerModel *model() const { return picker->model(); }
    QPushButton *button(const char *name) const { return picker->findChild<QPushButton *>(QLatin1String(name)); }
    QLineEdit *searchField() const { return picker->findChild<QLineEdit *>(QStringLiteral("locationSearchField")); }
    QString cardTitle() const { return picker->findChild<QLabel *>(QStringLiteral("placeTitle"))->text(); }
    QString cardSubtitle() const { return picker->findChild<TranslatedText *>(QStringLiteral("placeSubtitle"))->text(); }
    int geocodeRequests() const { return f.backend->countOf("GET", "/maps/api/geocode/json"); }
    int searchRequests() const { return f.backend->countOf("GET", "/maps/api/place/textsearch/json"); }

    // A fix for the road, and the road run to its end with a looked-up address.
    void reachAddress(const Json &answer = delhiAnswer())
    {
        // Key, answer and position must all be in place before the picker opens, because the fix
        // starts the lookup by itself. Without the key no request would go out and the address
        // would never become valid.
        f.loadKey();
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::json(200, answer));
        f.geolocation->positions = {DevicePosition{28.63, 77.22, 5}};
        openPicker(false);
        // The latest lookup has ended: no answer is still on its way.
        QTRY_VERIFY(model()->hasValidLocationData() && !model()->isGeocoding());
    }

private Q_SLOTS:
    // The backend is started once for the whole run, while setUp and tearDown go around every test
    // and every data row. If it does not start, QtTest runs none of the tests.
    void initTestCase() { QVERIFY(f.startBackend(this)); }
    void init() { f.setUp(); }
    void cleanup() { f.tearDown(); }

    // The plain good case: one high-accuracy fix is enough, so no second attempt follows. The same
    // point, 28.63 and 77.22, must turn up both as the camera's target and in the latlng of the
    // lookup.
    void aFixGoesToTheCameraAndIsLookedUp()
    {
        reachAddress();
        QCOMPARE(cardTitle(), QStringLiteral("Janpath"));
        QCOMPARE(cardSubtitle(), QStringLiteral("Connaught Place, Central Delhi, Delhi"));
        // The first animation is the one the fix caused.
        QCOMPARE(map()->animations.first().target, LatLng(28.63, 77.22));
        QCOMPARE(map()->animations.first().zoom, 16.0);
        QCOMPARE(f.geolocation->positionRequests.size(), 1);
        QCOMPARE(f.geolocation->positionRequests.first().accuracy, LocationAccuracy::high);
        QVERIFY(button("confirmLocationButton")->isEnabled());
        QVERIFY(!button("enterByHandButton")->isVisible());
        const RecordedRequest request = f.backend->requestsTo("GET", "/maps/api/geocode/json").last();
        QCOMPARE(request.query, QStringLiteral("latlng=28.63,77.22&key=test-key"));
    }

    void theFirstMapGetsTheStyleAndTheZoomStaysInItsRange()
    {
        openPicker(false);
        QCOMPARE(map()->styles, QStringList{QString::fromLatin1(GoogleMapsService::mapStyle())});
        QCOMPARE(map()->options().minZoom, 8.0);
        QCOMPARE(map()->options().maxZoom, 20.0);
        // The fake hands over a camera outside the range given in the map options, so the model
        // has to bound it itself: 25 comes back as 20, and 3 as 8.
        map()->simulateMove(CameraPosition{LatLng(10, 10), 25, 0, 0});
        QCOMPARE(model()->cameraPosition().zoom, 20.0);
        map()->simulateMove(CameraPosition{LatLng(10, 10), 3, 0, 0});
        QCOMPARE(model()->cameraPosition().zoom, 8.0);
        // A second picker's map is told it exists, but gets no style.
        picker->goBack();
        // No new opener is pushed, as the one from the first opening is still beneath. The style
        // list read next belongs to the second map, because map() gives the newest.
        openPicker(false, false);
        QVERIFY(map()->styles.isEmpty());
    }

    void theHighAccuracyAttemptFailsAndTheMediumOneServes()
    {
        // Positions are used up in order, one for each attempt: the empty one fails the
        // high-accuracy attempt, the next serves the medium one.
        f.geolocation->positions = {std::nullopt, DevicePosition{19.07, 72.87, 40}};
        openPicker(false);
        QTRY_COMPARE(f.geolocation->positionRequests.size(), 2);
        QCOMPARE(f.geolocation->positionRequests.at(0).accuracy, LocationAccuracy::high);
        // The limits are compared as recorded arguments only; the test does not sit through 15 or
        // 10 seconds.
        QCOMPARE(f.geolocation->positionRequests.at(0).timeLimit, std::chrono::milliseconds(15000));
        QCOMPARE(f.geolocation->positionRequests.at(1).accuracy, LocationAccuracy::medium);
        QCOMPARE(f.geolocation->positionRequests.at(1).timeLimit, std::chrono::milliseconds(10000));
        QTRY_COMPARE(model()->cameraPosition().target, LatLng(19.07, 72.87));
        QCOMPARE(model()->cameraPosition().zoom, 16.0);
        QCOMPARE(model()->currentPosition()->latitude, 19.07);
    }

    void bothAttemptsFailAndTheDefaultPointServes()
    {
        // Two empty positions use up both attempts, so the default point has to serve. The card
        // prints four decimals, which is why 77.209 reads 77.2090.
        f.geolocation->positions = {std::nullopt, std::nullopt};
        openPicker(false);
        QTRY_COMPARE(cardTitle(), QStringLiteral("Location Found"));   // no key: the point's coordinates
        QCOMPARE(cardSubtitle(), QStringLiteral("Lat: 28.6139, Lng: 77.2090"));
        QCOMPARE(model()->cameraPosition().target, LatLng(28.6139, 77.209));
        QCOMPARE(geocodeRequests(), 0);
    }

    void withoutAKeyNothingIsAskedAndTheAddressIsTypedByHand()
    {
        f.geolocation->positions = {DevicePosition{12.97, 77.59, 5}};
        openPicker(false);
        QTRY_COMPARE(cardTitle(), QStringLiteral("Location Found"));
        QCOMPARE(cardSubtitle(), QStringLiteral("Lat: 12.9700, Lng: 77.5900"));
        QCOMPARE(geocodeRequests(), 0);
        // Coordinates alone are no address: without looked-up parts confirm stays off and the
        // hand-entry link takes its place.
        QVERIFY(!button("confirmLocationButton")->isEnabled());
        QPushButton *byHand = button("enterByHandButton");
        QVERIFY(byHand->isVisible());
        QTest::mouseClick(byHand, Qt::LeftButton);
        // The sheet comes up through the event loop, so its type is awaited before the pointer is
        // taken.
        QTRY_VERIFY(qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent());
        QCOMPARE(sheet->mode(), AddressDetailsForm::Mode::UserByHand);
        QVERIFY(sheet->findChild<QLineEdit *>(QStringLiteral("cityField")));
    }

    // Both rows start from the same dialog and differ in the button pressed: one goes on to the
    // default point, the other opens the settings and stops there.
    void deniedForeverShowsItsDialogWithoutAPositionAttempt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("settingsOpened");
        QTest::newRow("use default") << "useDefaultButton" << true << false;
        QTest::newRow("open settings") << "openSettingsButton" << false << true;
    }

    void deniedForeverShowsItsDialogWithoutAPositionAttempt()
    {
        // This local hides the button() accessor inside this test. The dialog's buttons lie in the
        // overlay, not in the picker, so they are found through the fixture anyway.
        QFETCH(QString, button);
        QFETCH(bool, fallback);
        QFETCH(bool, settingsOpened);
        f.geolocation->status = LocationPermission::deniedForever;
        openPicker(false);
        QTRY_VERIFY(f.overlayButton(button));
        // Asked for in both rows, so the "open settings" row also proves that the default was on
        // offer.
        QVERIFY(f.overlayButton(QStringLiteral("useDefaultButton")));
        QVERIFY(!model()->isLocating());
        QTest::mouseClick(f.overlayButton(button), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QTRY_COMPARE(f.geolocation->settingsOpened, settingsOpened);
        if (fallback) {
            QTRY_COMPARE(cardTitle(), QStringLiteral("Location Found"));
            // The camera goes to the default point the card speaks of.
            QCOMPARE(map()->animations.last().target, LatLng(28.6139, 77.209));
        } else {
            // No fallback follows the trip to the settings.
            spinEventLoop(100);
            // The 100 ms are five times the fallback delay set in openPicker, so a fallback would
            // have had time to change the card and move the camera.
            QCOMPARE(cardTitle(), QStringLiteral("Requesting location access..."));
            QVERIFY(map()->animations.isEmpty());
        }
        QVERIFY(f.geolocation->positionRequests.isEmpty());
    }

    void aDisabledServiceOffersRetry()
    {
        f.geolocation->serviceEnabled = false;
        openPicker(false);
        QTRY_VERIFY(f.overlayButton(QStringLiteral("retryLocationButton")));
        // The service and the position are put right before the click, because retry asks about
        // the service again and then goes straight on to a fix. The two questions counted below
        // are the opening and the retry.
        f.geolocation->serviceEnabled = true;
        f.geolocation->positions = {DevicePosition{22.57, 88.36, 5}};
        clickWhenPlaced(f.overlayButton(QStringLiteral("retryLocationButton")));
        QTRY_COMPARE(model()->cameraPosition().target, LatLng(22.57, 88.36));
        QCOMPARE(f.geolocation->serviceQuestions, 2);
    }

    void aRefusedRequestFallsBackWithoutADialog()
    {
        // The first value is what the picker finds, the second what it gets after asking. A plain
        // refusal is asked about once and then leads silently to the default point, unlike a
        // permanent one, which brings a dialog.
        f.geolocation->status = LocationPermission::denied;
        f.geolocation->statusAfterRequest = LocationPermission::denied;
        openPicker(false);
        QTRY_COMPARE(cardTitle(), QStringLiteral("Location Found"));
        QCOMPARE(f.geolocation->requestCount, 1);
        QCOMPARE(f.host->modalCount(), 0);
        QVERIFY(f.geolocation->positionRequests.isEmpty());
    }

    void useCurrentLocationBeforeAnyFixRunsTheRoadAgain()
    {
        f.geolocation->status = LocationPermission::denied;
        f.geolocation->statusAfterRequest = LocationPermission::denied;
        openPicker(false);
        QTRY_COMPARE(cardTitle(), QStringLiteral("Location Found"));
        // The second request is granted this time. The count of two at the end shows that the
        // button starts over at the permission request and does not settle for the default point.
        f.geolocation->statusAfterRequest = LocationPermission::whileInUse;
        f.geolocation->positions = {DevicePosition{26.14, 91.73, 5}};
        QTest::mouseClick(button("useCurrentLocationButton"), Qt::LeftButton);
        QTRY_COMPARE(model()->cameraPosition().target, LatLng(26.14, 91.73));
        QCOMPARE(f.geolocation->requestCount, 2);
    }

    // The confirm panel, its tallest (with the hand-entry link), stands whole inside the window.
    void theBottomPanelIsWhole_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1280x800") << QSize(1280, 800);
    }

    void theBottomPanelIsWhole()
    {
        QFETCH(QSize, window);
        // Resized before the picker opens, so the panel is laid out at this size from the start.
        f.window->resize(window);
        // A refused permission is the shortest way to the tallest panel: it shows the hand-entry
        // link without a dialog over it.
        f.geolocation->status = LocationPermission::denied;
        f.geolocation->statusAfterRequest = LocationPermission::denied;
        openPicker(true);
        QTRY_VERIFY(button("enterByHandButton")->isVisible());
        // A layout that needs more room can push the window larger, and the containment checks
        // below would then pass for the wrong size.
        QCOMPARE(f.window->size(), window);
        // The widgets have different parents, so each rectangle is moved into window coordinates
        // before any two are compared.
        const auto inWindow = [this](const QWidget *w) { return QRect(w->mapTo(f.window, QPoint(0, 0)), w->size()); };
        QWidget *panel = picker->findChild<QWidget *>(QStringLiteral("confirmPanel"));
        QVERIFY(f.window->rect().contains(inWindow(panel)));
        for (const char *name : {"confirmLocationButton", "enterByHandButton"}) {
            QPushButton *b = button(name);
            QVERIFY2(inWindow(panel).contains(inWindow(b)), name);
            // A button squeezed flat would still lie inside the panel, so its height is checked as
            // well.
            QVERIFY2(b->height() >= b->minimumSizeHint().height(), name);
        }
        // QRect's bottom is the last row inside the rectangle, so touching is allowed and overlap
        // is not: a button ending at row 499 passes over a panel starting at 500.
        QVERIFY(inWindow(button("useCurrentLocationButton")).bottom() < inWindow(panel).top());
    }

    void aFailedLookupClearsTheParts()
    {
        reachAddress();
        // The failure is told by the status in the body, as the HTTP code is still 200. Setting it
        // after reachAddress leaves the parts of a good address in the model to be cleared.
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::json(200, Json{{"status", "ZERO_RESULTS"}}));
        // A move followed by an idle gives one lookup for the new point.
        map()->simulateMove(CameraPosition{LatLng(0.5, 0.5), 14, 0, 0});
        map()->simulateIdle();
        QTRY_COMPARE(cardTitle(), QStringLiteral("Location Found"));
        // Parts left from the earlier address would let it be confirmed for a point it does not
        // belong to.
        QVERIFY(model()->components() == AddressComponents());
        QVERIFY(!button("confirmLocationButton")->isEnabled());
        QVERIFY(button("enterByHandButton")->isVisible());
    }

    void onlyTheLatestLookupIsApplied()
    {
        reachAddress();
        // The first of two rests is answered last.
        const QString path = QStringLiteral("/maps/api/geocode/json");
        // Answers go out in the order the requests arrive: the first rest gets "Old Town" in Goa,
        // the second gets the Delhi address.
        f.backend->onSequence("GET", path,
                              {FakeResponse::json(200, geocodeAnswer(Json::array({addressPart("Old Town", "locality"),
                                                                                 addressPart("Goa", "administrative_area_level_1")}))),
                               FakeResponse::json(200, delhiAnswer())});
        f.backend->hold("GET", path);
        map()->simulateMove(CameraPosition{LatLng(15.5, 73.8), 14, 0, 0});
        map()->simulateIdle();
        // The first request must have arrived before the camera moves on, or the two answers could
        // not be told apart by their order.
        QTRY_COMPARE(f.backend->heldCount("GET", path), 1);
        map()->simulateMove(CameraPosition{LatLng(28.6, 77.2), 14, 0, 0});
        map()->simulateIdle();
        QTRY_COMPARE(f.backend->heldCount("GET", path), 2);
        QVERIFY(f.backend->release("GET", path, FakeBackend::Which::Newest));
        QTRY_COMPARE(cardTitle(), QStringLiteral("Janpath"));
        // Made before the release, so that the older answer is counted when it comes. Without this
        // count the checks below could run before it arrived and prove nothing.
        AnswersTaken taken(path);
        QVERIFY(f.backend->release("GET", path));
        QTRY_COMPARE(taken.count(), 1);   // the older answer arrives and is dropped
        QCOMPARE(cardTitle(), QStringLiteral("Janpath"));
        // The parts are checked besides the title: had the older answer been applied, this would
        // read Goa.
        QCOMPARE(model()->components().adminLevel1, QStringLiteral("Delhi"));
    }

    void whileALookupRunsConfirmWaits()
    {
        reachAddress();
        // A request that is never answered keeps the lookup running, so the state in between can
        // be looked at. Confirm must go off although the previous address was valid.
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::hang());
        map()->simulateIdle();
        QTRY_COMPARE(cardTitle(), QStringLiteral("Selecting Location..."));
        QCOMPARE(cardSubtitle(), QStringLiteral("Fetching precise location..."));
        QVERIFY(!button("confirmLocationButton")->isEnabled());
    }

    void theSearchWaitsForTheLastKeystroke()
    {
        f.loadKey();
        f.backend->on("GET", "/maps/api/place/textsearch/json", FakeResponse::json(200, Json{{"status", "OK"}, {"results", Json::array()}}));
        openPicker(false);
        QTest::keyClicks(searchField(), QStringLiteral("tea"));
        QVERIFY(model()->isSearchPending());
        // Read straight after the keys, within the 150 ms wait. The single request that follows
        // carries "tea", so "t" and "te" were not searched for.
        QCOMPARE(searchRequests(), 0);
        QTRY_COMPARE(searchRequests(), 1);
        QCOMPARE(f.backend->requestsTo("GET", "/maps/api/place/textsearch/json").first().query,
                 QStringLiteral("query=tea&key=test-key"));
    }

    void submittingSearchesAtOnceAndCancelsTheWait()
    {
        f.loadKey();
        f.backend->on("GET", "/maps/api/place/textsearch/json", FakeResponse::json(200, Json{{"status", "OK"}, {"results", Json::array()}}));
        openPicker(false);
        QTest::keyClicks(searchField(), QStringLiteral("park"));
        // Return must do two things: send the search now and stop the wait begun by the keys. If
        // the wait went on, "park" would be searched for twice.
        QTest::keyClick(searchField(), Qt::Key_Return);
        QVERIFY(!model()->isSearchPending());
        QTRY_COMPARE(searchRequests(), 1);
        // The cancelled wait sends no second search once its time has passed.
        spinEventLoop(300);
        QCOMPARE(searchRequests(), 1);
    }

    void searchAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("shown");
        Json eight = Json::array();
        for (int i = 0; i < 8; ++i)
            eight.push_back(Json{{"name", "Place " + std::to_string(i)},
                                 {"geometry", Json{{"location", Json{{"lat", 10 + i}, {"lng", 70}}}}}});
        QTest::newRow("eight results show five") << jsonBytes(Json{{"status", "OK"}, {"results", eight}}) << 5;
        // The same eight results come with a refusing status, so it is the status that decides and
        // not whether results are present.
        QTest::newRow("a refusal hides the list") << jsonBytes(Json{{"status", "OVER_QUERY_LIMIT"}, {"results", eight}}) << 0;
    }

    void searchAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, shown);
        f.loadKey();
        f.backend->on("GET", "/maps/api/place/textsearch/json", FakeResponse::text(200, answer, "application/json"));
        openPicker(false);
        QTest::keyClicks(searchField(), QStringLiteral("place"));
        QTest::keyClick(searchField(), Qt::Key_Return);
        // The request is awaited first, so that "not searching" means the search has ended and not
        // that it has yet to begin.
        QTRY_COMPARE(searchRequests(), 1);
        QTRY_VERIFY(!model()->isSearching());
        auto *list = picker->findChild<QListWidget *>(QStringLiteral("placeResults"));
        QTRY_COMPARE(list->isVisible(), shown > 0);
        // Rows are counted only when the list shows; for a refusal it is enough that the list is
        // hidden.
        QCOMPARE(shown > 0 ? list->count() : 0, shown);
        // A refused search is silent: the list goes away and no message is raised.
        QVERIFY(snackText(f.host).isEmpty());
    }

    void choosingAPlaceMovesTheCamera()
    {
        f.loadKey();
        const Json results = Json::array(
            {Json{{"name", "India Gate"}, {"formatted_address", "Rajpath, New Delhi"},
                  {"geometry", Json{{"location", Json{{"lat", 28.6129}, {"lng", 77.2295}}}}}},
             Json{{"name", "No geometry"}, {"formatted_address", "Nowhere"}}});
        f.backend->on("GET", "/maps/api/place/textsearch/json", FakeResponse::json(200, Json{{"status", "OK"}, {"results", results}}));
        // The lookup is never answered, so no looked-up address can replace the name and address
        // of the chosen place on the card.
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::hang());
        openPicker(false);
        QTest::keyClicks(searchField(), QStringLiteral("gate"));
        QTest::keyClick(searchField(), Qt::Key_Return);
        auto *list = picker->findChild<QListWidget *>(QStringLiteral("placeResults"));
        // The place without geometry is listed too, so it can be clicked and has to be handled at
        // the click.
        QTRY_COMPARE(list->count(), 2);
        QTRY_VERIFY(list->isVisible());

        // A place without a location does nothing.
        const int movesBefore = int(map()->animations.size());
        // The rectangle of an item is given in the coordinates of the viewport, which is also the
        // widget that takes the mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(int(map()->animations.size()), movesBefore);
        QVERIFY(list->isVisible());

        // Held so that the card can be read between the choice and the arrival of the camera.
        map()->holdAnimations = true;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(searchField()->text(), QStringLiteral("India Gate"));
        QVERIFY(!list->isVisible());
        QCOMPARE(cardTitle(), QStringLiteral("India Gate"));
        QCOMPARE(cardSubtitle(), QStringLiteral("Rajpath, New Delhi"));
        QCOMPARE(map()->animations.last(), (CameraPosition{LatLng(28.6129, 77.2295), 16, 0, 0}));
        QVERIFY(!model()->isSearchPending());   // putting the name in the field starts no search
    }

    void typedCoordinatesNeedNoService()
    {
        openPicker(false);   // no key
        // A pair of numbers is read as a point on the spot and offered as a single result, so the
        // search works without a key and sends no request.
        QTest::keyClicks(searchField(), QStringLiteral("12.9716, 77.5946"));
        QTest::keyClick(searchField(), Qt::Key_Return);
        auto *list = picker->findChild<QListWidget *>(QStringLiteral("placeResults"));
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->count(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(map()->animations.last().target, LatLng(12.9716, 77.5946));
        QCOMPARE(searchRequests(), 0);
    }

    void clearingEmptiesTheFieldAndTheList()
    {
        openPicker(false);
        QTest::keyClicks(searchField(), QStringLiteral("12, 77"));
        QTest::keyClick(searchField(), Qt::Key_Return);
        auto *list = picker->findChild<QListWidget *>(QStringLiteral("placeResults"));
        QTRY_VERIFY(list->isVisible());
        auto *clear = picker->findChild<QToolButton *>(QStringLiteral("clearSearchButton"));
        QVERIFY(clear->isVisible());
        // The added space changes the text and starts a new wait while the old result is still
        // shown, so clearing has three things to undo: the text, the list and the pending search.
        QTest::keyClicks(searchField(), QStringLiteral(" "));   // a search now waits
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(searchField()->text(), QString());
        QVERIFY(!list->isVisible());
        QVERIFY(!model()->isSearchPending());
        QVERIFY(model()->searchResults().isEmpty());
    }

    void confirmInStoreModeClosesWithTheSheetsMap()
    {
        f.loadKey();
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::json(200, delhiAnswer()));
        f.geolocation->positions = {DevicePosition{28.63, 77.22, 5}};
        openPicker(true);
        // Confirm goes on only when the lookup has ended with a valid address, so this wait stands
        // for the whole road to it.
        QTRY_VERIFY(button("confirmLocationButton")->isEnabled());
        QCOMPARE(button("confirmLocationButton")->text(), QStringLiteral("Confirm Store Location"));
        const AddressSheetInput input = model()->sheetInput();
        QCOMPARE(input.displayName, QStringLiteral("Janpath"));
        QCOMPARE(input.fullAddress, QStringLiteral("Connaught Place, Central Delhi, Delhi"));
        QCOMPARE(input.latitude, 28.63);
        QCOMPARE(input.longitude, 77.22);
        // Compared as text, so the order of the keys counts too. A part the lookup did not give,
        // here adminLevel3, is kept as an empty string and not left out.
        QCOMPARE(QString::fromUtf8(jsonBytes(input.addressComponents)),
                 QStringLiteral(R"({"neighborhood":"Connaught Place","locality":"New Delhi","adminLevel1":"Delhi","adminLevel2":"Central Delhi","adminLevel3":"","pincode":"110001"})"));

        QTest::mouseClick(button("confirmLocationButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent()));
        auto *sheet = qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent());
        // The city is filled from adminLevel2, "Central Delhi", and not from the locality, which
        // is "New Delhi".
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("cityField"))->text(), QStringLiteral("Central Delhi"));
        QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("pincodeField"))->text(), QStringLiteral("110001"));
        sheet->findChild<QLineEdit *>(QStringLiteral("houseField"))->setText(QStringLiteral("Shop 3"));
        sheet->findChild<QLineEdit *>(QStringLiteral("streetField"))->setText(QStringLiteral("Janpath Lane"));
        sheet->findChild<QLineEdit *>(QStringLiteral("districtField"))->setText(QStringLiteral("New Delhi"));
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton")), Qt::LeftButton);

        // One save closes both layers: the sheet hands its map to the picker, and the picker ends
        // its route with it, which is what fills this slot.
        QTRY_VERIFY(pickerResult->has_value());
        QCOMPARE(f.topScreenName(), QStringLiteral("Opener"));
        const Json address = pickerResult->value().value<Json>();
        // The typed fields, the looked-up parts and the picked point are joined in one map. The
        // pincode stays text, while lat and lng are numbers.
        QCOMPARE(QString::fromUtf8(jsonBytes(address)),
                 QStringLiteral(R"({"addressLine1":"Shop 3","addressLine2":"Janpath Lane","locality":"New Delhi","city":"Central Delhi","state":"Delhi","district":"New Delhi","pincode":"110001","country":"India","lat":28.63,"lng":77.22})"));
    }

    void aSheetClosedWithoutAMapKeepsThePicker()
    {
        reachAddress();
        QTest::mouseClick(button("confirmLocationButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent()));
        QTest::mouseClick(f.host->topModalContent()->findChild<QToolButton *>(QStringLiteral("sheetBackButton")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
        QVERIFY(picker);
        QCOMPARE(f.navigator->currentPage(), picker.data());
        // Awaited, as the picker takes up again only after the sheet has ended. The looked-up
        // address has survived, so it can be confirmed once more without a new lookup.
        QTRY_VERIFY(button("confirmLocationButton")->isEnabled());
    }

    // After a sign-in without an address the picker is the only page: a first address whose answer was
    // lost has no list beneath to be checked in. The save reads the owner's addresses itself, and only
    // then may the address be sent again: one there goes on to store selection; none, or a read that
    // fails, is said in words of this screen and the sheet stays.
    void aLostFirstSaveIsCheckedOverTheOnlyPage_data()
    {
        QTest::addColumn<bool>("late");              // held past the time-out
        QTest::addColumn<FakeResponse>("added");     // otherwise answered so
        QTest::addColumn<FakeResponse>("addresses"); // the owner's addresses, read again
        QTest::addColumn<QString>("words");          // none: store selection is reached
        const FakeResponse one = FakeResponse::envelope(200, Json::array({Json{{"id", "a-1"}}}));
        const FakeResponse none = FakeResponse::envelope(200, Json::array());
        // In the late rows the held answer is let go only after all the checks, so its content
        // does not matter.
        const FakeResponse unused = FakeResponse::envelope(200, nullptr);
        QTest::newRow("late, one there") << true << unused << one << "";
        QTest::newRow("504, one there") << false << FakeResponse::json(504, Json::object()) << one << "";
        QTest::newRow("late, none there")
            << true << unused << none
            << "No answer in time, and your address is not among your saved addresses: it was not saved. "
               "Please save it again.";
        // A 2xx with an empty body does not count as saved; the addresses are read just as after a
        // time-out.
        QTest::newRow("2xx without words, none there")
            << false << FakeResponse::text(200, "") << none
            << "The answer could not be read, and your address is not among your saved addresses: it was not "
               "saved. Please save it again.";
        // The words are put together from what happened to the save, why the read failed, with the
        // server's own message, and what to do next. As nothing could be checked, they say "may
        // have been saved".
        QTest::newRow("502, the read fails")
            << false << FakeResponse::json(502, Json::object())
            << FakeResponse::json(500, Json{{"status", 500}, {"message", "Addresses are down"}})
            << "The server's gateway failed: your address may have been saved, but it could not be checked. "
               "Could not load your saved addresses: Addresses are down Wait a moment, then save again.";
    }

    void aLostFirstSaveIsCheckedOverTheOnlyPage()
    {
        QFETCH(bool, late);
        QFETCH(FakeResponse, added);
        QFETCH(FakeResponse, addresses);
        QFETCH(QString, words);
        f.loadKey();
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::json(200, delhiAnswer()));
        f.geolocation->positions = {DevicePosition{28.63, 77.22, 5}};
        openPicker(false, false);
        QCOMPARE(f.navigator->depth(), 1);
        QTRY_VERIFY(model()->hasValidLocationData() && !model()->isGeocoding());
        f.backend->on("POST", "/add-user-address/", added);
        if (late) {
            // Set only after the picker has its address, so the short limit does not bear on the
            // opening. The held save then runs into it after 300 ms.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            f.backend->hold("POST", "/add-user-address/");
        }
        f.backend->on("POST", "/user-address/", addresses);
        // Holding the read as well makes the moment between the lost save and its check stand
        // still, so the saving state can be examined.
        f.backend->hold("POST", "/user-address/");

        QTest::mouseClick(button("confirmLocationButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent()));
        // On success the sheet goes away with the picker, so it is watched by a guarded pointer
        // and used again only in the branch where it stays.
        QPointer<AddressDetailsBottomSheet> sheet = qobject_cast<AddressDetailsBottomSheet *>(f.host->topModalContent());
        sheet->findChild<QLineEdit *>(QStringLiteral("houseField"))->setText(QStringLiteral("Flat 4B"));
        sheet->findChild<QLineEdit *>(QStringLiteral("streetField"))->setText(QStringLiteral("Barakhamba Road"));
        auto *save = sheet->findChild<QPushButton *>(QStringLiteral("addressSaveButton"));
        QTest::mouseClick(save, Qt::LeftButton);

        // While the addresses are read the sheet is still saving: nothing goes out again.
        QTRY_COMPARE(f.backend->heldCount("POST", "/user-address/"), 1);
        QVERIFY(sheet->isSaving());
        QVERIFY(!save->isEnabled());
        // Both ways to save are tried during the check, the button and Return in a field. The
        // count of one at the end proves that neither sent the address again.
        QTest::mouseClick(save, Qt::LeftButton);
        QTest::keyClick(sheet->findChild<QLineEdit *>(QStringLiteral("streetField")), Qt::Key_Return);
        QVERIFY(f.backend->release("POST", "/user-address/"));
        if (words.isEmpty()) {
            QTRY_COMPARE(f.topScreenName(), QString::fromLatin1(ScreenNames::StoreSelection));
            // Store selection takes the place of the picker and is not laid over it, so there is
            // no way back to a finished form.
            QCOMPARE(f.navigator->depth(), 1);
            QCOMPARE(snackText(f.host), QStringLiteral("Address saved successfully!"));
            QCOMPARE(Preferences::getString("address_title"), QStringLiteral("STORE ADDRESS"));
        } else {
            QTRY_VERIFY(!sheet->isSaving());
            QCOMPARE(snackText(f.host), words);
            QVERIFY(!snackText(f.host).contains(QStringLiteral("Check the list")));
            // The same sheet must still be on top with its typed text, so that the user can save
            // again without filling it in anew.
            QCOMPARE(f.host->topModalContent(), sheet.data());
            QVERIFY(save->isEnabled());
            QCOMPARE(sheet->findChild<QLineEdit *>(QStringLiteral("houseField"))->text(), QStringLiteral("Flat 4B"));
            QCOMPARE(f.navigator->currentPage(), picker.data());
            // An address not known to be saved must leave no trace in the preferences.
            QVERIFY(!Preferences::contains("address_details"));
        }
        QCOMPARE(f.backend->countOf("POST", "/add-user-address/"), 1);
        QCOMPARE(f.backend->countOf("POST", "/user-address/"), 1);
        // Lets the held save go, so that no request stays open past the end of the row.
        if (late)
            f.backend->releaseAll("POST", "/add-user-address/");
    }

    void backPopsToThePageBeneath()
    {
        openPicker(true);
        QTest::mouseClick(picker->findChild<QToolButton *>(QStringLiteral("pickerBackButton")), Qt::LeftButton);
        QTRY_COMPARE(f.topScreenName(), QStringLiteral("Opener"));
        QCOMPARE(f.navigator->depth(), 1);
        // The page leaves the navigator before the screen itself is destroyed, so its end is
        // awaited separately. The route then gives no value, which leaves the slot empty.
        QTRY_VERIFY(!picker);
        QVERIFY(!pickerResult->has_value());
    }

    void backFromTheOnlyPageOpensSignIn()
    {
        openPicker(false, false);
        QTest::mouseClick(picker->findChild<QToolButton *>(QStringLiteral("pickerBackButton")), Qt::LeftButton);
        // With no page beneath to pop to, sign-in replaces the picker, so the depth stays at one.
        QTRY_COMPARE(f.topScreenName(), QString::fromLatin1(ScreenNames::Login));
        QCOMPARE(f.navigator->depth(), 1);
    }

    void aLookupEndingAfterTheScreenClosedChangesNothing()
    {
        f.loadKey();
        f.backend->on("GET", "/maps/api/geocode/json", FakeResponse::json(200, delhiAnswer()));
        // Held before the opening, so that the first lookup is already caught and cannot be
        // answered while the picker lives.
        f.backend->hold("GET", "/maps/api/geocode/json");
        f.geolocation->positions = {DevicePosition{28.63, 77.22, 5}};
        openPicker(false);
        QTRY_VERIFY(f.backend->heldCount("GET", "/maps/api/geocode/json") >= 1);
        picker->goBack();
        QTRY_VERIFY(!picker);
        // The answer comes to a closed picker; a reply still on its way when the test ends would be torn
        // down with the application.
        AnswersTaken taken(QStringLiteral("/maps/api/geocode/json"));
        // Taken before the release, which lets all held answers go. The opening may have sent more
        // than one lookup, so the number is read and not assumed.
        const int held = f.backend->heldCount("GET", "/maps/api/geocode/json");
        f.backend->releaseAll("GET", "/maps/api/geocode/json");
        QTRY_COMPARE(taken.count(), held);
    }
};

// Stands inside the namespace, so the class can be named without a qualifier. The moc file is
// included after it because the Q_OBJECT class is declared in a source file and not in a header.
DORMEK_TEST_MAIN(TestLocationPicker)
} // namespace test_location_picker

#include "test_location_picker.moc"
