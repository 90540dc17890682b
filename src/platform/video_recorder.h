#pragma once
#include "platform/camera_module.h"
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <qcoro/qcorotask.h>

class QWidget;

// Raised when the camera or the recording fails, with the reason.
class VideoRecorderError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One camera recording video at the high quality preset, without sound. Tests install a stand-in
// (platform/fake_video_recorder.h).
class VideoRecorder : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts the camera; raises VideoRecorderError when it does not start.
    virtual QCoro::Task<> start() = 0;
    virtual bool isStarted() const = 0;
    virtual bool isRecording() const = 0;
    // The live picture, filling its parent.
    virtual QWidget *createPreview(QWidget *parent) = 0;
    // Raises VideoRecorderError when the recording does not start.
    virtual void startRecording() = 0;
    // Ends the recording and answers the recorded file's path, which the caller then owns; raises
    // VideoRecorderError, the file dropped.
    virtual QCoro::Task<QString> stopRecording() = 0;
    // Lets the camera go; a recording still running is dropped with its file.
    virtual void release() = 0;
};

// The real recorders come from the camera plugin (platform/camera_module.h), loaded with the first
// question; without it there are no cameras.
namespace CameraRecorders {
// The cameras in the platform's order.
QList<CameraInfo> cameras();
// A recorder for one camera; not started.
std::unique_ptr<VideoRecorder> create(const CameraInfo &camera);

struct Platform
{
    std::function<QList<CameraInfo>()> cameras;
    std::function<std::unique_ptr<VideoRecorder>(const CameraInfo &)> create;
};
void setPlatformForTests(Platform platform);   // empty: the camera plugin again
} // namespace CameraRecorders
