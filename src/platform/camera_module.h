#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QImage;
class QWidget;

// A camera the computer reports, and which way its lens faces.
struct CameraInfo
{
    QByteArray id;
    QString description;
    bool facesFront = false;
};

// The default camera's frames, for a live view and a reader of codes.
class CameraFeed
{
public:
    virtual ~CameraFeed() = default;
    // The frames painted to cover a widget in `parent` (what a page lays over it shows).
    virtual QWidget *createView(QWidget *parent) = 0;
    // `read` gets at most one frame of the view every `intervalMs`.
    virtual void readFrames(int intervalMs, std::function<void(const QImage &)> read) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setTorch(bool on) = 0;
    // The next of the system's cameras, in the system's order.
    virtual void switchCamera() = 0;
};

// One camera recording video at the high quality preset, without sound (platform/video_recorder.h).
// Failures raise std::runtime_error with the reason.
class CameraRecording
{
public:
    virtual ~CameraRecording() = default;
    virtual QCoro::Task<> start() = 0;
    virtual bool isStarted() const = 0;
    virtual bool isRecording() const = 0;
    virtual QWidget *createPreview(QWidget *parent) = 0;
    virtual void startRecording() = 0;
    // The recorded file's path.
    virtual QCoro::Task<QString> stopRecording() = 0;
    virtual void release() = 0;
};

// The camera on Qt Multimedia, in the plugin dormek-camera (platform/plugin_modules.h).
class CameraModule
{
public:
    static constexpr const char *kPluginName = "dormek-camera";

    virtual ~CameraModule() = default;
    virtual QList<CameraInfo> cameras() = 0;
    // The default camera; null when the computer has none.
    virtual std::unique_ptr<CameraFeed> createFeed() = 0;
    // A recorder for one camera, not started; null when that camera is gone.
    virtual std::unique_ptr<CameraRecording> createRecording(const QByteArray &cameraId) = 0;
    // One still of the default camera, as soon as it is ready, saved as a JPEG file at `path`;
    // answers the file written. Raises std::runtime_error when there is no camera, it fails, or
    // it is not ready or gives nothing within `limit` (each).
    virtual QCoro::Task<QString> takePhoto(int quality, QString path, std::chrono::milliseconds limit) = 0;
};

#define DORMEK_CAMERA_MODULE_IID "in.dormek.CameraModule/1"
Q_DECLARE_INTERFACE(CameraModule, DORMEK_CAMERA_MODULE_IID)
