/*
 * Answers for the device's position and the permission to read it through one replaceable platform
 * object. The static calls fetch the current platform and forward to it, and positionIfAllowed()
 * chains them: service, permission, one request when denied, then the fix. The desktop platform
 * grants permission without asking and takes its fix from the positioning plugin, while the fake
 * one plays back scripted answers and counts what it was asked.
 */
#include "platform/geolocation.h"
#include "platform/plugin_modules.h"
#include "platform/positioning_module.h"
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>

namespace {
Q_LOGGING_CATEGORY(lcGeolocation, "Geolocation")

class DesktopGeolocation : public Geolocation::Platform
{
public:
    explicit DesktopGeolocation(Geolocation::SourceMaker makeSource) : m_makeSource(std::move(makeSource)) {}

    QCoro::Task<LocationPermission> checkPermission() override { co_return LocationPermission::whileInUse; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::whileInUse; }

    // A desktop has no location switch to turn on: the service counts as on, and a machine
    // without a position source fails the fix instead, which callers take as "no position".
    QCoro::Task<bool> isLocationServiceEnabled() override { co_return true; }

    // The fix comes from Qt Positioning, loaded with its plugin on the first request; without the
    // plugin there is no position source.
    QCoro::Task<DevicePosition> getCurrentPosition(LocationSettings settings) override
    {
        // The try covers the loading alone, so a failure of the fix itself reaches the caller as
        // it was raised.
        PositioningModule *module = nullptr;
        try {
            module = PluginModules::load<PositioningModule>(QString::fromLatin1(PositioningModule::kPluginName));
        } catch (const PluginUnavailable &e) {
            qCWarning(lcGeolocation).noquote() << "No positioning:" << e.what();
            // Turned into the failure callers already expect when no fix comes, so they need not
            // know about plugins.
            throw LocationUnavailable("No position source on this device");
        }
        co_return co_await module->currentPosition(settings, m_makeSource);
    }

    bool openAppSettings() override
    {
#ifdef Q_OS_WIN
        return QDesktopServices::openUrl(QUrl(QStringLiteral("ms-settings:privacy-location")));
#else
        qCInfo(lcGeolocation) << "No location settings page to open on this system";
        return false;
#endif
    }

private:
    Geolocation::SourceMaker m_makeSource;
};

std::shared_ptr<Geolocation::Platform> &platform()
{
    // Built on first use and returned by reference, which lets setPlatform() assign through it.
    static std::shared_ptr<Geolocation::Platform> current = Geolocation::desktopPlatform();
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
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new enumerator is not handled.
    return QStringLiteral("unableToDetermine");
}

// Each call keeps the platform it started on alive until it ends, even when a test replaces it.
QCoro::Task<LocationPermission> Geolocation::checkPermission()
{
    auto current = platform();
    co_return co_await current->checkPermission();
}

QCoro::Task<LocationPermission> Geolocation::requestPermission()
{
    auto current = platform();
    co_return co_await current->requestPermission();
}

QCoro::Task<bool> Geolocation::isLocationServiceEnabled()
{
    auto current = platform();
    co_return co_await current->isLocationServiceEnabled();
}

QCoro::Task<std::optional<DevicePosition>> Geolocation::positionIfAllowed(LocationSettings settings)
{
    // Each step looks up the platform anew, so a platform replaced between two steps answers the
    // next one.
    if (!co_await isLocationServiceEnabled())
        co_return std::nullopt;
    LocationPermission permission = co_await checkPermission();
    // Only a plain denial is worth a request: deniedForever and unableToDetermine go straight to
    // the empty answer. With denied and then whileInUse from the request, the fix is fetched.
    if (permission == LocationPermission::denied)
        permission = co_await requestPermission();
    if (permission != LocationPermission::whileInUse && permission != LocationPermission::always)
        co_return std::nullopt;
    co_return co_await getCurrentPosition(settings);
}

QCoro::Task<DevicePosition> Geolocation::getCurrentPosition(LocationSettings settings)
{
    auto current = platform();
    co_return co_await current->getCurrentPosition(settings);
}

bool Geolocation::openAppSettings() { return platform()->openAppSettings(); }

void Geolocation::setPlatform(std::shared_ptr<Platform> replacement)
{
    platform() = replacement ? std::move(replacement) : desktopPlatform();
}

std::shared_ptr<Geolocation::Platform> Geolocation::desktopPlatform(SourceMaker makeSource)
{
    return std::make_shared<DesktopGeolocation>(std::move(makeSource));
}

QCoro::Task<LocationPermission> FakeGeolocationPlatform::checkPermission()
{
    // Counted before the scripted failure, so a failed check shows in the count too.
    ++checkCount;
    if (failCheck)
        throw std::runtime_error("Location services are not available");
    co_return status;
}

QCoro::Task<LocationPermission> FakeGeolocationPlatform::requestPermission()
{
    ++requestCount;
    if (failRequest)
        throw std::runtime_error("The permission request failed");
    // Kept as the new status, so a later checkPermission() agrees with this answer.
    status = statusAfterRequest;
    co_return status;
}

QCoro::Task<bool> FakeGeolocationPlatform::isLocationServiceEnabled()
{
    ++serviceQuestions;
    if (failServiceQuestion)
        throw std::runtime_error("The location service could not be asked");
    co_return serviceEnabled;
}

QCoro::Task<DevicePosition> FakeGeolocationPlatform::getCurrentPosition(LocationSettings settings)
{
    // The index is taken before the request is appended and before any wait, so overlapping
    // attempts keep their own answers. With positions {empty, fix}, attempt 0 raises and attempt 1
    // answers the fix.
    const int attempt = int(positionRequests.size());
    positionRequests.append(settings);
    if (beforePosition)
        co_await beforePosition();
    // Read after the wait, so a test can still fill in the answer while the attempt is held.
    if (attempt >= positions.size() || !positions.at(attempt))
        throw LocationUnavailable("No position within the time limit");
    co_return *positions.at(attempt);
}

bool FakeGeolocationPlatform::openAppSettings()
{
    settingsOpened = true;
    return true;
}
