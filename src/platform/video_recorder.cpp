/*
 * Lists cameras and makes recorders from the camera plugin, turning its runtime errors into
 * VideoRecorderError. cameras() and create() ask the test platform first and otherwise load the
 * plugin; create() wraps the plugin's recording in a PluginVideoRecorder, which owns it and
 * forwards calls to it. An unavailable plugin means an empty list from cameras() but an exception
 * from create().
 */
#include "platform/video_recorder.h"
#include "core/failure_words.h"
#include "platform/plugin_modules.h"
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcVideoRecorder, "VideoRecorder")

CameraRecorders::Platform &platformForTests()
{
    static CameraRecorders::Platform p;
    return p;
}

CameraModule *cameraModule()
{
    return PluginModules::load<CameraModule>(QString::fromLatin1(CameraModule::kPluginName));
}

// A recording of the camera plugin; its failures become VideoRecorderError.
class PluginVideoRecorder : public VideoRecorder
{
public:
    explicit PluginVideoRecorder(std::unique_ptr<CameraRecording> recording) : m_recording(std::move(recording)) {}

    QCoro::Task<> start() override
    {
        try {
            // Awaited inside the try so that a failure arriving after a suspension is caught here
            // too; exceptions not derived from std::runtime_error pass through unchanged.
            co_await m_recording->start();
        } catch (const std::runtime_error &) {
            throw VideoRecorderError(ownerText(std::current_exception()).toStdString());
        }
    }

    bool isStarted() const override { return m_recording->isStarted(); }
    bool isRecording() const override { return m_recording->isRecording(); }
    QWidget *createPreview(QWidget *parent) override { return m_recording->createPreview(parent); }

    void startRecording() override
    {
        try {
            m_recording->startRecording();
        } catch (const std::runtime_error &) {
            throw VideoRecorderError(ownerText(std::current_exception()).toStdString());
        }
    }

    QCoro::Task<QString> stopRecording() override
    {
        try {
            co_return co_await m_recording->stopRecording();
        } catch (const std::runtime_error &) {
            throw VideoRecorderError(ownerText(std::current_exception()).toStdString());
        }
    }

    void release() override { m_recording->release(); }

private:
    std::unique_ptr<CameraRecording> m_recording;
};
} // namespace

namespace CameraRecorders {

QList<CameraInfo> cameras()
{
    // Each function of the test platform is checked on its own, so a test that sets only one still
    // reaches the plugin through the other.
    if (platformForTests().cameras)
        return platformForTests().cameras();
    try {
        return cameraModule()->cameras();
    } catch (const PluginUnavailable &e) {
        // The failed load is not remembered, so a later call looks for the plugin again.
        qCWarning(lcVideoRecorder) << e.what();
        return {};
    }
}

std::unique_ptr<VideoRecorder> create(const CameraInfo &camera)
{
    if (platformForTests().create)
        return platformForTests().create(camera);
    std::unique_ptr<CameraRecording> recording;
    try {
        recording = cameraModule()->createRecording(camera.id);
    } catch (const PluginUnavailable &) {
        throw VideoRecorderError(
            ownerText(std::current_exception(), {.prefix = QStringLiteral("The camera cannot be used. ")}).toStdString());
    }
    // A null recording is turned away here because PluginVideoRecorder dereferences its pointer
    // without checking.
    if (!recording)
        throw VideoRecorderError("The camera is no longer available");
    return std::make_unique<PluginVideoRecorder>(std::move(recording));
}

void setPlatformForTests(Platform platform) { platformForTests() = std::move(platform); }

} // namespace CameraRecorders
