/*
 * Keeps the location picker's state in step with device position, map camera and web service, and
 * emits changed() when the screen should redraw. A position found, a camera at rest or the default
 * point leads to getAddressFromCoordinates(), which fills the card and the address components that
 * decide whether Confirm is enabled. The search side runs beside it and ends in selectPlace(),
 * which moves the camera. The slow steps are coroutines: after a wait they test a QPointer or a
 * ticket before touching members, since the model may be gone or a newer request may have taken
 * over.
 */
#include "addresses/location_picker_model.h"
#include "addresses/maps_web_service.h"
#include "core/spawn.h"
#include "core/translation_service.h"
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcLocation, "LocationSelection")

const QString kLocating = QStringLiteral("Locating...");
const QString kGettingAddress = QStringLiteral("Getting address...");
const QString kRequesting = QStringLiteral("Requesting location access...");
const QString kPleaseAllow = QStringLiteral("Please allow location access");
const QString kGettingLocation = QStringLiteral("Getting your location...");
const QString kFewSeconds = QStringLiteral("This may take a few seconds");

LatLng defaultPoint() { return LatLng(LocationPickerModel::kDefaultLatitude, LocationPickerModel::kDefaultLongitude); }

QString pointText(const LatLng &point)
{
    return MapsWebService::coordinateText(point.latitude) + QStringLiteral(", ") +
           MapsWebService::coordinateText(point.longitude);
}
} // namespace

LocationPickerModel::LocationPickerModel(bool forStoreCreation, QObject *parent)
    : QObject(parent), m_forStoreCreation(forStoreCreation)
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kSearchDebounce);
    // start() on a running timer begins the wait again, so quick typing ends in one search, and
    // m_searchText is read when the timer fires, giving the latest text.
    connect(&m_debounce, &QTimer::timeout, this, [this] { spawn(searchPlaces(m_searchText)); });
}

LocationPickerModel::~LocationPickerModel() = default;

QString LocationPickerModel::cardTitle() const
{
    // The stored title keeps its marker text, since hasValidLocationData() compares against it;
    // just the shown text is swapped.
    return m_addressTitle.isEmpty() || m_addressTitle == kLocating ? QStringLiteral("Selecting Location...") : m_addressTitle;
}

QString LocationPickerModel::cardSubtitle() const
{
    return m_addressSubtitle.isEmpty() || m_addressSubtitle == kGettingAddress ? QStringLiteral("Fetching precise location...")
                                                                                : m_addressSubtitle;
}

void LocationPickerModel::setCard(const QString &title, const QString &subtitle)
{
    m_addressTitle = title;
    m_addressSubtitle = subtitle;
}

bool LocationPickerModel::hasValidLocationData() const
{
    if (m_isLocating || m_isGeocoding)
        return false;
    // The flags alone do not suffice. runRoad() clears m_isLocating once it has a position, and
    // the dialogs clear it while they are open, yet the card still holds a waiting text and
    // m_components may belong to an earlier point; these texts keep Confirm off in that gap.
    if (m_addressTitle == kLocating || m_addressTitle == kGettingLocation || m_addressTitle == kRequesting)
        return false;
    if (m_addressSubtitle == kGettingAddress || m_addressSubtitle == kFewSeconds || m_addressSubtitle == kPleaseAllow)
        return false;
    if (m_addressTitle.isEmpty() || m_addressSubtitle.isEmpty())
        return false;
    return !m_components.adminLevel1.isEmpty() || !m_components.adminLevel2.isEmpty();
}

// Becomes true after setFallbackAddress(), for instance: it clears m_isGeocoding and empties the
// components, so once locating is over there is no valid data left.
bool LocationPickerModel::canEnterByHand() const { return !m_isLocating && !m_isGeocoding && !hasValidLocationData(); }

AddressSheetInput LocationPickerModel::sheetInput() const
{
    AddressSheetInput input;
    input.displayName = m_addressTitle;
    input.fullAddress = m_addressSubtitle;
    // The camera target is the point under the pin, which may differ from the device's position
    // once the map has been dragged.
    input.latitude = m_cameraPosition.target.latitude;
    input.longitude = m_cameraPosition.target.longitude;
    input.addressComponents = m_components.toJson();
    input.forStoreCreation = m_forStoreCreation;
    return input;
}

AddressSheetInput LocationPickerModel::handEntryInput() const
{
    AddressSheetInput input = sheetInput();
    // The card's texts say only where the pin stands; nothing of them is read as an address.
    input.addressComponents = AddressComponents().toJson();
    input.enteredByHand = true;
    return input;
}

// ---- the permission and position road ----

QCoro::Task<> LocationPickerModel::requestLocationPermissionAndGetLocation()
{
    // One road at a time: a second press while it runs would only ask the same twice.
    if (m_roadRunning)
        co_return;
    // Set before the first wait and cleared once runRoad() has ended, by success or by exception.
    // It stays set while a dialog is open, because runRoad() awaits the dialog.
    m_roadRunning = true;
    QPointer<LocationPickerModel> self(this);
    try {
        co_await runRoad();
    } catch (...) {
        qCWarning(lcLocation).noquote() << "❌ Location road failed: " + exceptionText(std::current_exception());
        if (self)
            setFallbackLocation();
    }
    if (self)
        m_roadRunning = false;
}

QCoro::Task<> LocationPickerModel::runRoad()
{
    QPointer<LocationPickerModel> self(this);
    m_isLocating = true;
    setCard(kRequesting, kPleaseAllow);
    Q_EMIT changed();
    qCInfo(lcLocation) << "📍 Requesting location access";

    // Starts as false, so a query that throws is handled like a disabled service and leads to the
    // dialog.
    bool serviceEnabled = false;
    try {
        serviceEnabled = co_await Geolocation::isLocationServiceEnabled();
    } catch (...) {
        qCWarning(lcLocation).noquote() << "⚠️ Could not ask for the location service: " +
                                               exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    if (!serviceEnabled) {
        qCInfo(lcLocation) << "⚠️ Location service disabled";
        co_await showLocationServicesDialog();
        co_return;
    }

    LocationPermission permission = LocationPermission::denied;
    try {
        permission = co_await Geolocation::checkPermission();
        // Just a plain denied is asked about. deniedForever, whether from the check or from the
        // request, passes this block and gets its dialog below.
        if (self && permission == LocationPermission::denied) {
            permission = co_await Geolocation::requestPermission();
            if (self && permission == LocationPermission::denied) {
                qCInfo(lcLocation) << "⚠️ Location permission refused";
                setFallbackLocation();
                co_return;
            }
        }
    } catch (...) {
        qCWarning(lcLocation).noquote() << "❌ Permission check failed: " + exceptionText(std::current_exception());
        if (self)
            setFallbackLocation();
        co_return;
    }
    if (!self)
        co_return;
    if (permission == LocationPermission::deniedForever) {
        qCInfo(lcLocation) << "⚠️ Location permission denied forever";
        co_await showPermissionDeniedDialog();
        co_return;
    }

    setCard(kGettingLocation, kFewSeconds);
    Q_EMIT changed();
    std::optional<DevicePosition> fix;
    try {
        const LocationSettings high{LocationAccuracy::high, 0, kHighAccuracyLimit};
        fix = co_await Geolocation::getCurrentPosition(high);
    } catch (...) {
        qCInfo(lcLocation).noquote() << "⚠️ High-accuracy position failed: " + exceptionText(std::current_exception());
    }
    if (!self)
        co_return;
    // C++ allows no co_await inside a catch handler, so an empty fix carries the failure out here,
    // where the second try can wait. The settings carry a limit of 15000 ms for high accuracy and
    // 10000 ms for medium.
    if (!fix) {
        try {
            const LocationSettings medium{LocationAccuracy::medium, 0, kMediumAccuracyLimit};
            fix = co_await Geolocation::getCurrentPosition(medium);
        } catch (...) {
            qCInfo(lcLocation).noquote() << "⚠️ Medium-accuracy position failed: " + exceptionText(std::current_exception());
        }
        if (!self)
            co_return;
        if (!fix) {
            setFallbackLocation();
            co_return;
        }
    }

    // Kept for later: onMapCreated() centres on it and useCurrentLocation() reuses it without
    // running the road again.
    m_currentPosition = fix;
    const LatLng point(fix->latitude, fix->longitude);
    qCInfo(lcLocation).noquote() << "✅ Position: " + pointText(point);
    m_cameraPosition = CameraPosition{point, kPositionZoom, 0, 0};
    m_isLocating = false;
    Q_EMIT changed();
    if (hasMapController())
        co_await animateCamera(m_cameraPosition);
    if (!self)
        co_return;
    // Spawned, not awaited, so m_roadRunning is released without waiting for the web service. If
    // the camera's rest has already begun a lookup, this one takes the newer ticket.
    spawn(getAddressFromCoordinates(point));
}

QCoro::Task<> LocationPickerModel::showLocationServicesDialog()
{
    QPointer<LocationPickerModel> self(this);
    m_isLocating = false;
    Q_EMIT changed();
    const DialogChoice choice = m_servicesDialog ? co_await m_servicesDialog() : DialogChoice::Dismissed;
    if (!self)
        co_return;
    if (choice == DialogChoice::UseDefault) {
        setFallbackLocation();
    } else if (choice == DialogChoice::Retry) {
        // The road that showed the dialog ends first; the new one starts after it.
        QTimer::singleShot(0, this, [this] { spawn(requestLocationPermissionAndGetLocation()); });
    }
}

QCoro::Task<> LocationPickerModel::showPermissionDeniedDialog()
{
    QPointer<LocationPickerModel> self(this);
    m_isLocating = false;
    Q_EMIT changed();
    const DialogChoice choice = m_permissionDialog ? co_await m_permissionDialog() : DialogChoice::Dismissed;
    if (!self)
        co_return;
    if (choice == DialogChoice::UseDefault)
        setFallbackLocation();
    else if (choice == DialogChoice::OpenSettings && !Geolocation::openAppSettings())
        qCInfo(lcLocation) << "⚠️ No settings page could be opened";
}

void LocationPickerModel::setFallbackLocation()
{
    qCInfo(lcLocation) << "📍 Using the default location";
    m_cameraPosition = CameraPosition{defaultPoint(), kDefaultZoom, 0, 0};
    setCard(QStringLiteral("Default Location"), QStringLiteral("Location access denied - using default location"));
    m_isLocating = false;
    Q_EMIT changed();
    // The pin stands where the card says: the camera goes to the default point, and its rest
    // looks the point up. Before the map exists, the lookup follows after a short wait.
    if (hasMapController()) {
        spawn(animateCamera(m_cameraPosition));
        return;
    }
    QPointer<LocationPickerModel> self(this);
    QTimer::singleShot(m_fallbackDelay, this, [self] {
        if (self)
            spawn(self->getAddressFromCoordinates(defaultPoint()));
    });
}

// The position is taken by value: the coroutine keeps its own copy while onCameraMove() overwrites
// m_cameraPosition during the animation. A failed move is logged and swallowed, so callers carry
// on.
QCoro::Task<> LocationPickerModel::animateCamera(CameraPosition position)
{
    if (!hasMapController())
        co_return;
    try {
        co_await m_mapController->animateCamera(position);
    } catch (...) {
        qCWarning(lcLocation).noquote() << "⚠️ Camera move failed: " + exceptionText(std::current_exception());
    }
}

void LocationPickerModel::useCurrentLocation()
{
    // With no position yet the whole road runs, unless it is already running. Otherwise the stored
    // position is reused; no new reading is taken.
    if (!m_currentPosition) {
        spawn(requestLocationPermissionAndGetLocation());
        return;
    }
    const LatLng point(m_currentPosition->latitude, m_currentPosition->longitude);
    m_cameraPosition = CameraPosition{point, kPositionZoom, 0, 0};
    Q_EMIT changed();
    spawn(animateCamera(m_cameraPosition));
    spawn(getAddressFromCoordinates(point));
}

// ---- the map ----

void LocationPickerModel::onMapCreated(MapController *controller)
{
    m_mapController = controller;
    // The interface pointer cannot tell when the map is destroyed; the QPointer turns null then,
    // which makes hasMapController() false. A controller that is no QObject gives null here and so
    // counts as no map.
    m_mapObject = dynamic_cast<QObject *>(controller);
    if (m_currentPosition)
        spawn(animateCamera(CameraPosition{LatLng(m_currentPosition->latitude, m_currentPosition->longitude),
                                           kPositionZoom, 0, 0}));
}

void LocationPickerModel::onCameraMove(const CameraPosition &position)
{
    m_cameraPosition = position;
    Q_EMIT changed();
}

void LocationPickerModel::onCameraIdle() { spawn(getAddressFromCoordinates(m_cameraPosition.target)); }

// ---- reverse geocoding ----

QCoro::Task<> LocationPickerModel::getAddressFromCoordinates(LatLng point)
{
    // Taken before the key check, so even a lookup that ends in the coordinates outdates one still
    // waiting for its answer.
    const LatestOnly::Ticket lookup = m_lookups.next();
    m_isGeocoding = true;
    setCard(kLocating, kGettingAddress);
    Q_EMIT changed();

    const std::optional<QString> key = MapsWebService::apiKey();
    if (!key) {
        qCInfo(lcLocation) << "⚠️ No map service key: showing the coordinates";
        setFallbackAddress(point);
        co_return;
    }
    const QUrl url = MapsWebService::reverseGeocodeUrl(MapsWebService::baseUrl(), point, *key);
    qCInfo(lcLocation).noquote() << "🌐 Reverse geocoding " + pointText(point);
    const MapsAnswer answer = co_await MapsWebService::get(url);
    // An outdated lookup leaves m_isGeocoding set: the newer one set it too and will clear it
    // itself.
    if (!lookup.isCurrent())
        co_return;   // closed, or a newer lookup took over
    qCInfo(lcLocation).noquote() << "📨 Reverse geocoding answer: " + QString::fromUtf8(jsonBytes(answer.results));
    // The empty test also guards front() below; a successful answer may hold no results.
    if (!answer.ok || answer.results.empty()) {
        qCInfo(lcLocation).noquote() << "⚠️ No address: " + (answer.ok ? LogText(QStringLiteral("no results")) : answer.failure);
        setFallbackAddress(point);
        co_return;
    }
    const GeocodedAddress address = AddressLookup::reduceReverseGeocode(answer.results.front());
    QString subtitle = address.subtitle;
    try {
        subtitle = co_await EnhancedTranslationService::instance().translateText(address.subtitle);
    } catch (...) {
        subtitle = address.subtitle;
    }
    // Translating is a second wait, so the ticket is tested again. From here to changed() nothing
    // waits, so title, subtitle and components change together.
    if (!lookup.isCurrent())
        co_return;
    m_isGeocoding = false;
    setCard(address.title, subtitle);
    storeAddressComponents(address.components);
    qCInfo(lcLocation).noquote() << "✅ Address: " + address.title + " | " + subtitle;
    Q_EMIT changed();
}

void LocationPickerModel::setFallbackAddress(const LatLng &point)
{
    setCard(QStringLiteral("Location Found"), AddressLookup::coordinatesLine(point));
    m_isGeocoding = false;
    // The parts of an earlier point must not travel with this one.
    storeAddressComponents(AddressComponents());
    Q_EMIT changed();
}

void LocationPickerModel::storeAddressComponents(const AddressComponents &components) { m_components = components; }

// ---- place search ----

void LocationPickerModel::searchTextChanged(const QString &text)
{
    m_searchText = text;
    // Emptied text takes this way too: searchPlaces() then clears the list after the debounce.
    m_debounce.start();
    Q_EMIT changed();
}

void LocationPickerModel::submitSearch()
{
    m_debounce.stop();
    if (!m_searchText.isEmpty())
        spawn(searchPlaces(m_searchText));
}

void LocationPickerModel::clearSearch()
{
    // A search still waiting would bring the list back: it goes too.
    m_debounce.stop();
    // Voids a search already sent, whose late answer would otherwise fill the list again.
    m_searches.drop();
    m_searchText.clear();
    m_searchResults.clear();
    m_showSearchResults = false;
    m_isSearching = false;
    Q_EMIT searchTextReplaced(QString());
    Q_EMIT changed();
}

void LocationPickerModel::searchFieldTapped()
{
    // Brings back the list that hideSearchResults() hid, which keeps the results; no new search is
    // made.
    if (!m_searchText.isEmpty() && !m_searchResults.isEmpty() && !m_showSearchResults) {
        m_showSearchResults = true;
        Q_EMIT changed();
    }
}

void LocationPickerModel::hideSearchResults()
{
    if (!m_showSearchResults)
        return;
    m_showSearchResults = false;
    Q_EMIT changed();
}

QCoro::Task<> LocationPickerModel::searchPlaces(QString text)
{
    // The ticket comes before the branches, so an emptied field or a typed position also outdates
    // a search still under way.
    const LatestOnly::Ticket search = m_searches.next();
    if (text.isEmpty()) {
        m_searchResults.clear();
        m_isSearching = false;
        m_showSearchResults = false;
        Q_EMIT changed();
        co_return;
    }
    // A typed position needs no service.
    if (const std::optional<LatLng> point = AddressLookup::parseCoordinates(text)) {
        // "28.6139, 77.209" ends here with one record and no request; "95, 77.209" is out of
        // range, so it goes to the service as ordinary text.
        m_searchResults = {AddressLookup::coordinatesRecord(*point)};
        m_isSearching = false;
        m_showSearchResults = true;
        Q_EMIT changed();
        co_return;
    }
    m_isSearching = true;
    Q_EMIT changed();
    const std::optional<QString> key = MapsWebService::apiKey();
    if (!key) {
        qCInfo(lcLocation) << "⚠️ No map service key: no place search";
        m_isSearching = false;
        m_showSearchResults = false;
        Q_EMIT changed();
        co_return;
    }
    qCInfo(lcLocation).noquote() << "🔍 Searching places: " + text;
    const MapsAnswer answer = co_await MapsWebService::get(MapsWebService::textSearchUrl(MapsWebService::baseUrl(), text, *key));
    // m_isSearching is left alone here, as whatever outdated this search, be it a newer one,
    // clearSearch() or selectPlace(), has already set it.
    if (!search.isCurrent())
        co_return;
    m_isSearching = false;
    if (answer.ok) {
        m_searchResults = AddressLookup::placeRecords(answer.results);
        m_showSearchResults = !m_searchResults.isEmpty();
        qCInfo(lcLocation) << "✅ Places found:" << m_searchResults.size();
    } else {
        m_showSearchResults = false;
        qCInfo(lcLocation).noquote() << "⚠️ Place search failed: " + answer.failure;
    }
    Q_EMIT changed();
}

void LocationPickerModel::selectPlace(const Json &record)
{
    // A record without a usable location changes nothing, not even the search text.
    const std::optional<LatLng> point = AddressLookup::placeLocation(record);
    if (!point)
        return;
    // Both the waiting and the sent search are voided, or their results would reopen the list over
    // the chosen place.
    m_debounce.stop();
    m_searches.drop();
    const QString name = jsonString(record, "name");
    m_searchText = name;
    Q_EMIT searchTextReplaced(name);
    m_searchResults.clear();
    m_showSearchResults = false;
    m_isSearching = false;
    setCard(name, jsonString(record, "formatted_address"));
    m_cameraPosition = CameraPosition{*point, kPositionZoom, 0, 0};
    qCInfo(lcLocation).noquote() << "📍 Place chosen: " + name;
    Q_EMIT changed();
    // No lookup is started here; the address parts come from the one onCameraIdle() starts when
    // the camera rests on the place.
    spawn(animateCamera(m_cameraPosition));
}
