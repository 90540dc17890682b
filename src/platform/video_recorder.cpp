#include "platform/video_recorder.h"
#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QFile>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaRecorder>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QVideoWidget>
#include <chrono>
#include <qcoro/qcorosignal.h>

namespace {
constexpr std::chrono::milliseconds kStartLimit{15000};
constexpr std::chrono::milliseconds kStopLimit{15000};

CameraRecorders::Platform &platformForTests()
{
    static CameraRecorders::Platform p;
    return p;
}

// Qt Multimedia: a camera, a session without audio input and a recorder writing into the temporary folder.
class QtVideoRecorder : public VideoRecorder
{
public:
    explicit QtVideoRecorder(const QCameraDevice &device)
    {
        m_camera = new QCamera(device, this);
        m_recorder = new QMediaRecorder(this);
        m_recorder->setQuality(QMediaRecorder::HighQuality);
        m_session.setCamera(m_camera);
        m_session.setRecorder(m_recorder);
    }

    ~QtVideoRecorder() override { release(); }

    QCoro::Task<> start() override
    {
        QPointer<QCamera> camera = m_camera;
        if (!camera)
            throw VideoRecorderError("The camera was released");
        camera->start();
        if (!camera->isActive()) {
            const auto active = co_await qCoro(camera.data(), &QCamera::activeChanged, kStartLimit);
            if (!camera || !active || !camera->isActive())
                throw VideoRecorderError(camera && !camera->errorString().isEmpty() ? camera->errorString().toStdString()
                                                                                     : "The camera did not start");
        }
    }

    bool isStarted() const override { return m_camera && m_camera->isActive(); }

    bool isRecording() const override
    {
        return m_recorder && m_recorder->recorderState() == QMediaRecorder::RecordingState;
    }

    QWidget *createPreview(QWidget *parent) override
    {
        auto *view = new QVideoWidget(parent);
        view->setAspectRatioMode(Qt::KeepAspectRatio);
        m_session.setVideoOutput(view);
        return view;
    }

    void startRecording() override
    {
        if (!m_recorder)
            throw VideoRecorderError("The camera was released");
        m_path = QDir(QDir::tempPath()).filePath(QStringLiteral("face-%1.mp4").arg(QUuid::createUuid().toString(QUuid::Id128)));
        m_recorder->setOutputLocation(QUrl::fromLocalFile(m_path));
        m_recorder->record();
        if (m_recorder->error() != QMediaRecorder::NoError)
            throw VideoRecorderError(m_recorder->errorString().toStdString());
    }

    QCoro::Task<QString> stopRecording() override
    {
        QPointer<QMediaRecorder> recorder = m_recorder;
        if (!recorder)
            throw VideoRecorderError("The camera was released");
        const QString path = m_path;   // this recorder may be gone after the wait
        recorder->stop();
        if (recorder->recorderState() != QMediaRecorder::StoppedState) {
            const auto state = co_await qCoro(recorder.data(), &QMediaRecorder::recorderStateChanged, kStopLimit);
            if (!recorder || !state || *state != QMediaRecorder::StoppedState) {
                QFile::remove(path);
                throw VideoRecorderError("The recording did not stop");
            }
        }
        if (recorder->error() != QMediaRecorder::NoError) {
            QFile::remove(path);
            throw VideoRecorderError(recorder->errorString().toStdString());
        }
        const QUrl written = recorder->actualLocation();
        co_return written.isLocalFile() ? written.toLocalFile() : path;
    }

    void release() override
    {
        if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState) {
            // The file is finished only after the stop; it goes once it is.
            QMediaRecorder *recorder = m_recorder;
            const QString path = m_path;
            recorder->setParent(nullptr);
            QObject::connect(recorder, &QMediaRecorder::recorderStateChanged, recorder,
                             [recorder, path](QMediaRecorder::RecorderState state) {
                                 if (state != QMediaRecorder::StoppedState)
                                     return;
                                 QFile::remove(recorder->actualLocation().isLocalFile()
                                                   ? recorder->actualLocation().toLocalFile()
                                                   : path);
                                 recorder->deleteLater();
                             });
            recorder->stop();
            m_recorder = nullptr;
        }
        if (m_camera)
            m_camera->stop();
    }

private:
    QMediaCaptureSession m_session;
    QPointer<QCamera> m_camera;
    QPointer<QMediaRecorder> m_recorder;
    QString m_path;
};
} // namespace

namespace CameraRecorders {

QList<CameraInfo> cameras()
{
    if (platformForTests().cameras)
        return platformForTests().cameras();
    QList<CameraInfo> list;
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        list.append({device.id(), device.description(), device.position() == QCameraDevice::FrontFace});
    return list;
}

std::unique_ptr<VideoRecorder> create(const CameraInfo &camera)
{
    if (platformForTests().create)
        return platformForTests().create(camera);
    for (const QCameraDevice &device : QMediaDevices::videoInputs())
        if (device.id() == camera.id)
            return std::make_unique<QtVideoRecorder>(device);
    throw VideoRecorderError("The camera is no longer available");
}

void setPlatformForTests(Platform platform) { platformForTests() = std::move(platform); }

} // namespace CameraRecorders
