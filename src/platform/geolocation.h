#pragma once
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <qcoro/qcorotask.h>

class QGeoPositionInfoSource;

// What the system allows the application to do with the device's position.
enum class LocationPermission { denied, deniedForever, whileInUse, always, unableToDetermine };

QString locationPermissionName(LocationPermission permission);

// How precise a position fix is asked to be.
enum class LocationAccuracy { high, medium };

// One request for the device's position: a fix of this accuracy within the time limit.
struct LocationSettings
{
    LocationAccuracy accuracy = LocationAccuracy::high;
    int distanceFilter = 0;   // metres; 0: every fix
    std::chrono::milliseconds timeLimit{15000};
};

// A position fix of the device.
struct DevicePosition
{
    double latitude = 0;
    double longitude = 0;
    double accuracy = 0;   // metres; 0 when the source does not say
};

// Raised when no fix came: the time limit passed, the source failed or there is none.
class LocationUnavailable : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The device's position and the permission to read it. Qt 6.4 has no permission API;
// a desktop application is not asked and may use positioning as the system's own
// privacy settings allow, so the desktop platform answers "while in use" and its
// request shows no prompt. Positions come from Qt Positioning's default source.
class Geolocation
{
public:
    Geolocation() = delete;

    // The platform side; tests install a fake.
    class Platform
    {
    public:
        virtual ~Platform() = default;
        virtual QCoro::Task<LocationPermission> checkPermission() = 0;
        // Shows the system prompt where there is one; answers the new status.
        virtual QCoro::Task<LocationPermission> requestPermission() = 0;
        // Whether the device has a position source that is switched on.
        virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
        // One fix; raises LocationUnavailable when none came within the time limit.
        virtual QCoro::Task<DevicePosition> getCurrentPosition(LocationSettings settings) = 0;
        // Opens the system's page where the user allows positioning; false when there is none.
        virtual bool openAppSettings() = 0;
    };

    static QCoro::Task<LocationPermission> checkPermission();
    static QCoro::Task<LocationPermission> requestPermission();
    static QCoro::Task<bool> isLocationServiceEnabled();
    static QCoro::Task<DevicePosition> getCurrentPosition(LocationSettings settings);
    static bool openAppSettings();
    // The position when the location service is on and positioning is allowed (asked for once when
    // denied); none otherwise. Raises what the platform raises (LocationUnavailable without a fix).
    static QCoro::Task<std::optional<DevicePosition>> positionIfAllowed(LocationSettings settings);

    // An empty pointer restores the desktop platform.
    static void setPlatform(std::shared_ptr<Platform> platform);

    // Makes the position source of one fix (owned by the caller); may answer null.
    using SourceMaker = std::function<QGeoPositionInfoSource *()>;
    // The desktop platform over Qt Positioning; without a maker it asks for the default source.
    static std::shared_ptr<Platform> desktopPlatform(SourceMaker makeSource = {});
};

// A scripted platform for tests: a fixed status, a counted request, an optional failure
// of the check, the service switch, and one scripted answer per position attempt.
class FakeGeolocationPlatform : public Geolocation::Platform
{
public:
    LocationPermission status = LocationPermission::denied;
    LocationPermission statusAfterRequest = LocationPermission::whileInUse;
    bool failCheck = false;
    bool failRequest = false;
    bool serviceEnabled = true;
    bool failServiceQuestion = false;
    // Answers of the position attempts in turn; an empty entry (or none left) fails that attempt.
    QList<std::optional<DevicePosition>> positions;
    // When set, each attempt waits for this before answering.
    std::function<QCoro::Task<>()> beforePosition;
    bool settingsOpened = false;

    int checkCount = 0;
    int requestCount = 0;
    int serviceQuestions = 0;
    QList<LocationSettings> positionRequests;

    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<DevicePosition> getCurrentPosition(LocationSettings settings) override;
    bool openAppSettings() override;
};
