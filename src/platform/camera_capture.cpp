/*
 * Takes one photo through the camera plugin, or through a capturer installed by tests, and answers
 * the path of the file. Failures to load the plugin and runtime errors from the camera both become
 * CameraCaptureError with text for the user.
 */
#include "platform/camera_capture.h"
#include "core/failure_words.h"
#include "platform/camera_module.h"
#include "platform/plugin_modules.h"
#include <QDir>
#include <QUuid>

namespace CameraCapture {
namespace {
Capturer &capturerForTests()
{
    static Capturer c;
    return c;
}

// Starts the camera, takes one still as soon as it is ready and saves it in the temporary folder.
QCoro::Task<std::optional<QString>> captureWithCamera(int quality)
{
    CameraModule *camera = nullptr;
    try {
        camera = PluginModules::load<CameraModule>(QString::fromLatin1(CameraModule::kPluginName));
    } catch (const PluginUnavailable &) {
        throw CameraCaptureError(
            ownerText(std::current_exception(), {.prefix = QStringLiteral("The camera cannot be used. ")}).toStdString());
    }
    // A fresh UUID in each name keeps one photo from overwriting another.
    const QString path = QDir::temp().filePath(QStringLiteral("invoice-%1.jpg").arg(QUuid::createUuid().toString(QUuid::Id128)));
    try {
        // Awaited inside the try: returning the task unawaited would let its failure escape the
        // handler below.
        co_return co_await camera->takePhoto(quality, path, kTimeLimit);
    } catch (const std::runtime_error &) {
        throw CameraCaptureError(ownerText(std::current_exception()).toStdString());
    }
}
} // namespace

QCoro::Task<std::optional<QString>> takePhoto(int quality)
{
    // An empty std::function tests as false, so the real camera is used until a capturer is set.
    if (capturerForTests())
        co_return co_await capturerForTests()(quality);
    co_return co_await captureWithCamera(quality);
}

void setCapturerForTests(Capturer capturer) { capturerForTests() = std::move(capturer); }
} // namespace CameraCapture
