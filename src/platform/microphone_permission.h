#pragma once
#include <QString>
#include <memory>
#include <qcoro/qcorotask.h>

// What the system allows the application to do with the microphone.
enum class MicrophoneStatus { granted, denied, permanentlyDenied, restricted, limited };

QString microphoneStatusName(MicrophoneStatus status);

// The microphone permission. Qt 6.4 has no permission API: a desktop application is not asked
// and records as the system's own privacy settings allow, so the desktop platform answers
// "granted" and shows no prompt. What a web page may record is decided by the web view.
class MicrophonePermission
{
public:
    MicrophonePermission() = delete;

    class Platform
    {
    public:
        virtual ~Platform() = default;
        virtual QCoro::Task<MicrophoneStatus> status() = 0;
        // Shows the system prompt where there is one; answers the new status.
        virtual QCoro::Task<MicrophoneStatus> request() = 0;
        // Opens the system's page where the user allows the microphone; false when there is none.
        virtual bool openAppSettings() = 0;
    };

    static QCoro::Task<MicrophoneStatus> status();
    static QCoro::Task<MicrophoneStatus> request();
    static bool openAppSettings();

    // An empty pointer restores the desktop platform.
    static void setPlatform(std::shared_ptr<Platform> platform);
};

// A scripted platform for tests.
class FakeMicrophonePlatform : public MicrophonePermission::Platform
{
public:
    MicrophoneStatus current = MicrophoneStatus::denied;
    MicrophoneStatus afterRequest = MicrophoneStatus::granted;
    bool failStatus = false;
    bool failRequest = false;
    int statusCount = 0;
    int requestCount = 0;
    int settingsOpened = 0;

    QCoro::Task<MicrophoneStatus> status() override;
    QCoro::Task<MicrophoneStatus> request() override;
    bool openAppSettings() override;
};
