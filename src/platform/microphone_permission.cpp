/*
 * Forwards the static permission calls to one shared platform object, created on first use as the
 * desktop one and replaceable through setPlatform. The scripted platform at the end counts its
 * calls and answers from its public fields.
 */
#include "platform/microphone_permission.h"
#include <QDesktopServices>
#include <QLoggingCategory>
#include <QUrl>
#include <stdexcept>

namespace {
Q_LOGGING_CATEGORY(lcMicrophone, "MicrophonePermission")

class DesktopMicrophone : public MicrophonePermission::Platform
{
public:
    QCoro::Task<MicrophoneStatus> status() override { co_return MicrophoneStatus::granted; }
    QCoro::Task<MicrophoneStatus> request() override { co_return MicrophoneStatus::granted; }
    bool openAppSettings() override
    {
#ifdef Q_OS_WIN
        return QDesktopServices::openUrl(QUrl(QStringLiteral("ms-settings:privacy-microphone")));
#else
        qCInfo(lcMicrophone) << "No microphone settings page to open on this system";
        return false;
#endif
    }
};

// Returns a reference to the shared pointer itself, so setPlatform can swap the object by
// assigning through it.
std::shared_ptr<MicrophonePermission::Platform> &platform()
{
    static std::shared_ptr<MicrophonePermission::Platform> p = std::make_shared<DesktopMicrophone>();
    return p;
}
} // namespace

QString microphoneStatusName(MicrophoneStatus status)
{
    switch (status) {
    case MicrophoneStatus::granted:
        return QStringLiteral("PermissionStatus.granted");
    case MicrophoneStatus::denied:
        return QStringLiteral("PermissionStatus.denied");
    case MicrophoneStatus::permanentlyDenied:
        return QStringLiteral("PermissionStatus.permanentlyDenied");
    case MicrophoneStatus::restricted:
        return QStringLiteral("PermissionStatus.restricted");
    case MicrophoneStatus::limited:
        return QStringLiteral("PermissionStatus.limited");
    }
    // Reached for a value outside the enumerators; the result is then a null string.
    return QString();
}

QCoro::Task<MicrophoneStatus> MicrophonePermission::status()
{
    // This copy lives in the coroutine frame and keeps the platform alive if setPlatform replaces
    // it during the await.
    auto keep = platform();
    co_return co_await keep->status();
}

QCoro::Task<MicrophoneStatus> MicrophonePermission::request()
{
    auto keep = platform();
    co_return co_await keep->request();
}

bool MicrophonePermission::openAppSettings() { return platform()->openAppSettings(); }

void MicrophonePermission::setPlatform(std::shared_ptr<Platform> replacement)
{
    platform() = replacement ? std::move(replacement) : std::make_shared<DesktopMicrophone>();
}

QCoro::Task<MicrophoneStatus> FakeMicrophonePlatform::status()
{
    // Counted before the throw, so failed calls count too.
    ++statusCount;
    if (failStatus)
        throw std::runtime_error("microphone service failed");
    co_return current;
}

QCoro::Task<MicrophoneStatus> FakeMicrophonePlatform::request()
{
    ++requestCount;
    if (failRequest)
        throw std::runtime_error("microphone request failed");
    // The answer sticks: with the default fields, status() gives denied before a request and
    // granted after it. A failed request leaves current unchanged.
    current = afterRequest;
    co_return current;
}

bool FakeMicrophonePlatform::openAppSettings()
{
    ++settingsOpened;
    return true;
}
