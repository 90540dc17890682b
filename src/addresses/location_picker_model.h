#pragma once
#include "addresses/address_lookup.h"
#include "core/json.h"
#include "core/latest_only.h"
#include "platform/geolocation.h"
#include "platform/map_view.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// What the location picker hands the address sheet when the user confirms.
struct AddressSheetInput
{
    QString displayName;
    QString fullAddress;
    double latitude = 0;
    double longitude = 0;
    Json addressComponents = Json::object();
    bool forStoreCreation = false;
    // No lookup found an address here: the user types its parts.
    bool enteredByHand = false;
};

// The location picker's state and rules, without widgets: the permission and position road,
// the reverse geocoding of the point under the pin, the place search and the choice of a
// place. The screen shows the state, forwards input and answers the two dialogs.
class LocationPickerModel : public QObject
{
    Q_OBJECT
public:
    static constexpr double kDefaultLatitude = 28.6139;
    static constexpr double kDefaultLongitude = 77.209;
    static constexpr double kDefaultZoom = 14;
    static constexpr double kPositionZoom = 16;
    static constexpr std::chrono::milliseconds kFallbackLookupDelay{500};
    static constexpr std::chrono::milliseconds kSearchDebounce{500};
    static constexpr std::chrono::milliseconds kHighAccuracyLimit{15000};
    static constexpr std::chrono::milliseconds kMediumAccuracyLimit{10000};

    enum class DialogChoice { Dismissed, UseDefault, Retry, OpenSettings };
    using DialogPresenter = std::function<QCoro::Task<DialogChoice>()>;

    explicit LocationPickerModel(bool forStoreCreation, QObject *parent = nullptr);
    ~LocationPickerModel() override;

    // The screen answers the two dialogs; without a presenter a dialog counts as dismissed.
    void setLocationServicesDialog(DialogPresenter presenter) { m_servicesDialog = std::move(presenter); }
    void setPermissionDeniedDialog(DialogPresenter presenter) { m_permissionDialog = std::move(presenter); }

    // Tests: shorter waits.
    void setFallbackLookupDelay(std::chrono::milliseconds delay) { m_fallbackDelay = delay; }
    void setSearchDebounce(std::chrono::milliseconds delay) { m_debounce.setInterval(delay); }

    // State.
    bool forStoreCreation() const { return m_forStoreCreation; }
    QString addressTitle() const { return m_addressTitle; }
    QString addressSubtitle() const { return m_addressSubtitle; }
    // What the place card shows for them.
    QString cardTitle() const;
    QString cardSubtitle() const;
    CameraPosition cameraPosition() const { return m_cameraPosition; }
    bool isGeocoding() const { return m_isGeocoding; }
    bool isLocating() const { return m_isLocating; }
    std::optional<DevicePosition> currentPosition() const { return m_currentPosition; }
    const AddressComponents &components() const { return m_components; }
    const QList<Json> &searchResults() const { return m_searchResults; }
    bool isSearching() const { return m_isSearching; }
    bool showSearchResults() const { return m_showSearchResults; }
    QString searchText() const { return m_searchText; }
    bool isSearchPending() const { return m_debounce.isActive(); }
    bool hasMapController() const { return m_mapController != nullptr && m_mapObject; }

    // Confirm is enabled: a lookup found at least a state or a city for the point under the pin.
    bool hasValidLocationData() const;
    // No address could be looked up here (no key, no network, nothing found): the user may type it.
    bool canEnterByHand() const;
    AddressSheetInput sheetInput() const;
    AddressSheetInput handEntryInput() const;

    // The permission and position road (on opening, "Retry", "Use Current Location" before a fix).
    QCoro::Task<> requestLocationPermissionAndGetLocation();
    // "Use Current Location".
    void useCurrentLocation();
    void setFallbackLocation();

    // The map's callbacks.
    void onMapCreated(MapController *controller);
    void onCameraMove(const CameraPosition &position);
    void onCameraIdle();

    // Reverse geocoding of a point; only the answer of the latest lookup is applied.
    QCoro::Task<> getAddressFromCoordinates(LatLng point);

    // The search field.
    void searchTextChanged(const QString &text);
    void submitSearch();
    void clearSearch();
    void searchFieldTapped();
    // A tap on the map outside the controls.
    void hideSearchResults();
    QCoro::Task<> searchPlaces(QString text);
    void selectPlace(const Json &record);

Q_SIGNALS:
    // One state change: the screen shows the state again.
    void changed();
    // The model put a text into the search field (a chosen place's name).
    void searchTextReplaced(const QString &text);

private:
    QCoro::Task<> showLocationServicesDialog();
    QCoro::Task<> showPermissionDeniedDialog();
    QCoro::Task<> runRoad();
    QCoro::Task<> animateCamera(CameraPosition position);
    void setFallbackAddress(const LatLng &point);
    void storeAddressComponents(const AddressComponents &components);
    void setCard(const QString &title, const QString &subtitle);

    bool m_forStoreCreation;
    QString m_addressTitle = QStringLiteral("Locating...");
    QString m_addressSubtitle = QStringLiteral("Getting address...");
    QString m_searchText;
    MapController *m_mapController = nullptr;
    QPointer<QObject> m_mapObject;   // the controller's object, so a closed map is not used
    CameraPosition m_cameraPosition{LatLng(kDefaultLatitude, kDefaultLongitude), kDefaultZoom, 0, 0};
    bool m_isGeocoding = false;
    bool m_isLocating = true;
    bool m_roadRunning = false;
    std::optional<DevicePosition> m_currentPosition;
    AddressComponents m_components;
    QList<Json> m_searchResults;
    bool m_isSearching = false;
    bool m_showSearchResults = false;
    QTimer m_debounce;
    std::chrono::milliseconds m_fallbackDelay = kFallbackLookupDelay;
    LatestOnly m_lookups;
    LatestOnly m_searches;
    DialogPresenter m_servicesDialog;
    DialogPresenter m_permissionDialog;
};
