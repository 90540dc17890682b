#include "platform/geolocation.h"
#include <QDesktopServices>
#include <QGeoPositionInfoSource>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>
#include <qcoro/qcorosignal.h>

namespace {
Q_LOGGING_CATEGORY(lcGeolocation, "Geolocation")

// A source may answer a little after its own time limit; past this it counts as silent.
constexpr std::chrono::milliseconds kSourceGrace{500};

class DesktopGeolocation : public Geolocation::Platform
{
public:
    explicit DesktopGeolocation(Geolocation::SourceMaker makeSource) : m_makeSource(std::move(makeSource)) {}

    QCoro::Task<LocationPermission> checkPermission() override { co_return LocationPermission::whileInUse; }
    QCoro::Task<LocationPermission> requestPermission() override { co_return LocationPermission::whileInUse; }

    // A desktop has no location switch to turn on: the service counts as on, and a machine
    // without a position source fails the fix instead, which callers take as "no position".
    QCoro::Task<bool> isLocationServiceEnabled() override { co_return true; }

    QCoro::Task<DevicePosition> getCurrentPosition(LocationSettings settings) override
    {
        std::unique_ptr<QGeoPositionInfoSource> source(m_makeSource ? m_makeSource()
                                                                    : QGeoPositionInfoSource::createDefaultSource(nullptr));
        if (!source)
            throw LocationUnavailable("No position source on this device");
        // A source that can position by no method never answers: the time limit is a bound, not a
        // wait, so the fix fails at once, in the words the wait would have ended with.
        if (source->supportedPositioningMethods() == QGeoPositionInfoSource::NoPositioningMethods) {
            if (source->error() == QGeoPositionInfoSource::AccessError)
                throw LocationUnavailable("Location access is not allowed on this device");
            throw LocationUnavailable("No position within the time limit");
        }
        source->setPreferredPositioningMethods(settings.accuracy == LocationAccuracy::high
                                                   ? QGeoPositionInfoSource::SatellitePositioningMethods
                                                   : QGeoPositionInfoSource::AllPositioningMethods);
        // One timer ends the wait: the source's answer or error restarts it at zero, else its
        // bound runs out. Whatever the source does, the wait is over by then.
        QTimer done;
        done.setSingleShot(true);
        std::optional<QGeoPositionInfo> fix;
        std::optional<QGeoPositionInfoSource::Error> error;
        QObject::connect(source.get(), &QGeoPositionInfoSource::positionUpdated, &done,
                         [&](const QGeoPositionInfo &info) {
                             fix = info;
                             done.start(0);
                         });
        QObject::connect(source.get(), &QGeoPositionInfoSource::errorOccurred, &done,
                         [&](QGeoPositionInfoSource::Error e) {
                             error = e;
                             done.start(0);
                         });
        done.start(settings.timeLimit + kSourceGrace);
        source->requestUpdate(int(settings.timeLimit.count()));
        co_await qCoro(&done, &QTimer::timeout);
        source->disconnect(&done);
        if (!fix || !fix->isValid() || !fix->coordinate().isValid()) {
            // A source that times out says so as an error; the counter shows this text to the user.
            if (error && *error == QGeoPositionInfoSource::AccessError)
                throw LocationUnavailable("Location access is not allowed on this device");
            if (error && *error != QGeoPositionInfoSource::UpdateTimeoutError && *error != QGeoPositionInfoSource::NoError)
                throw LocationUnavailable("The position source is not working");
            throw LocationUnavailable("No position within the time limit");
        }
        DevicePosition position;
        position.latitude = fix->coordinate().latitude();
        position.longitude = fix->coordinate().longitude();
        if (fix->hasAttribute(QGeoPositionInfo::HorizontalAccuracy))
            position.accuracy = fix->attribute(QGeoPositionInfo::HorizontalAccuracy);
        co_return position;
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
    if (!co_await isLocationServiceEnabled())
        co_return std::nullopt;
    LocationPermission permission = co_await checkPermission();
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
    const int attempt = int(positionRequests.size());
    positionRequests.append(settings);
    if (beforePosition)
        co_await beforePosition();
    if (attempt >= positions.size() || !positions.at(attempt))
        throw LocationUnavailable("No position within the time limit");
    co_return *positions.at(attempt);
}

bool FakeGeolocationPlatform::openAppSettings()
{
    settingsOpened = true;
    return true;
}
