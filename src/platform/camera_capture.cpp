#include "platform/camera_capture.h"
#include <QCamera>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QUuid>
#include <memory>
#include <qcoro/qcorosignal.h>

QCameraDevice CameraDevices::defaultCamera() { return QMediaDevices::defaultVideoInput(); }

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
    const QCameraDevice device = CameraDevices::defaultCamera();
    if (device.isNull())
        throw CameraCaptureError("No camera was found on this computer");
    auto camera = std::make_unique<QCamera>(device);
    auto capture = std::make_unique<QImageCapture>();
    QMediaCaptureSession session;
    session.setCamera(camera.get());
    session.setImageCapture(capture.get());
    capture->setQuality(quality >= 85 ? QImageCapture::HighQuality : QImageCapture::NormalQuality);
    capture->setFileFormat(QImageCapture::JPEG);
    camera->start();
    if (!capture->isReadyForCapture()) {
        const auto ready = co_await qCoro(capture.get(), &QImageCapture::readyForCaptureChanged, kTimeLimit);
        if (!ready || !capture->isReadyForCapture())
            throw CameraCaptureError(camera->errorString().isEmpty() ? "The camera did not start"
                                                                     : camera->errorString().toStdString());
    }
    const QString path = QDir::temp().filePath(QStringLiteral("invoice-%1.jpg").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const int id = capture->captureToFile(path);
    if (id < 0)
        throw CameraCaptureError(capture->errorString().toStdString());
    const auto saved = co_await qCoro(capture.get(), &QImageCapture::imageSaved, kTimeLimit);
    camera->stop();
    if (!saved)
        throw CameraCaptureError("The camera gave no picture");
    co_return std::get<1>(*saved);
}
} // namespace

QCoro::Task<std::optional<QString>> takePhoto(int quality)
{
    if (capturerForTests())
        co_return co_await capturerForTests()(quality);
    co_return co_await captureWithCamera(quality);
}

void setCapturerForTests(Capturer capturer) { capturerForTests() = std::move(capturer); }
} // namespace CameraCapture
