#include "platform/geolocation.h"
#include <stdexcept>

namespace {
class DesktopGeolocation : public Geolocation::Platform
{
public:
    QCoro::Task<LocationPermission> checkPermission() override { co_return LocationPermission::whileInUse; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::whileInUse; }
};

std::shared_ptr<Geolocation::Platform> &platform()
{
    static std::shared_ptr<Geolocation::Platform> current = std::make_shared<DesktopGeolocation>();
    return current;
}
} // namespace

QString locationPermissionName(LocationPermission permission)
{
    switch (permission) {
    case LocationPermission::denied: return QStringLiteral("denied");
    case LocationPermission::deniedForever: return QStringLiteral("deniedForever");
    case LocationPermission::whileInUse: return QStringLiteral("whileInUse");
    case LocationPermission::always: return QStringLiteral("always");
    case LocationPermission::unableToDetermine: return QStringLiteral("unableToDetermine");
    }
    return QStringLiteral("unableToDetermine");
}

QCoro::Task<LocationPermission> Geolocation::checkPermission()
{
    auto current = platform();   // kept alive for the whole call
    co_return co_await current->checkPermission();
}

QCoro::Task<LocationPermission> Geolocation::requestPermission()
{
    auto current = platform();
    co_return co_await current->requestPermission();
}

void Geolocation::setPlatform(std::shared_ptr<Platform> replacement)
{
    platform() = replacement ? std::move(replacement) : std::make_shared<DesktopGeolocation>();
}

QCoro::Task<LocationPermission> FakeGeolocationPlatform::checkPermission()
{
    ++checkCount;
    if (failCheck)
        throw std::runtime_error("Location services are not available");
    co_return status;
}

QCoro::Task<LocationPermission> FakeGeolocationPlatform::requestPermission()
{
    ++requestCount;
    status = statusAfterRequest;
    co_return status;
}
