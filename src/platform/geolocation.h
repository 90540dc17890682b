#pragma once
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

// What the system allows the application to do with the device's position.
enum class LocationPermission { denied, deniedForever, whileInUse, always, unableToDetermine };

QString locationPermissionName(LocationPermission permission);

// The position permission of the platform. Qt 6.4 has no permission API; a
// desktop application is not asked and may use positioning as the system's own
// privacy settings allow, so the desktop platform answers "while in use" and
// its request shows no prompt.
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
    };

    static QCoro::Task<LocationPermission> checkPermission();
    static QCoro::Task<LocationPermission> requestPermission();

    // An empty pointer restores the desktop platform.
    static void setPlatform(std::shared_ptr<Platform> platform);
};

// A scripted platform for tests: a fixed status, a counted request, and an
// optional failure of the check.
class FakeGeolocationPlatform : public Geolocation::Platform
{
public:
    LocationPermission status = LocationPermission::denied;
    LocationPermission statusAfterRequest = LocationPermission::whileInUse;
    bool failCheck = false;
    int checkCount = 0;
    int requestCount = 0;

    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
};
