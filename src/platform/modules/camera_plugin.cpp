// The plugin dormek-camera: the camera on Qt Multimedia (code scanner frames, video recording,
// photos), loaded when a screen first asks for a camera.
#include "platform/camera_module.h"
#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaRecorder>
#include <QPainter>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <QWidget>
#include <QtPlugin>
#include <qcoro/qcorosignal.h>
#include <stdexcept>

namespace {
// Each limit bounds one wait for a signal, in start() and stopRecording(). When it runs out, the
// awaited value comes back empty and the caller throws.
constexpr std::chrono::milliseconds kStartLimit{15000};
constexpr std::chrono::milliseconds kStopLimit{15000};

// Builds the exception and leaves the throw to the caller. Qt's error text wins; an empty one
// gives way to the fixed wording, so the message is not blank.
std::runtime_error failure(const QString &text, const char *otherwise)
{
    return std::runtime_error(text.isEmpty() ? std::string(otherwise) : text.toStdString());
}

// The camera's frames painted to cover the widget. A plain painted widget, not a native video
// window, so that what a page lays over it (a scanner's frame) shows.
class CameraFrameView : public QWidget
{
public:
    // The sink is a child of the widget, so the pointer from sink() is good only as long as the
    // view lives.
    explicit CameraFrameView(QWidget *parent) : QWidget(parent), m_sink(new QVideoSink(this))
    {
        setObjectName(QStringLiteral("cameraFrameView"));
        // Qt no longer clears the background before a paint, so paintEvent must cover the whole
        // rectangle itself; the black fill does that, also before the first frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            m_frame = frame;
            // Repaints are merged by Qt: if several frames arrive before the next paint, just the
            // latest one is drawn.
            update();
        });
    }
    QVideoSink *sink() const { return m_sink; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (!m_frame.isValid())
            return;
        QVideoFrame::PaintOptions options;
        // Covering costs the edges: a 1280x720 frame in a 400x400 widget is scaled to about
        // 711x400, and some 155 pixels are lost on either side.
        options.aspectRatioMode = Qt::KeepAspectRatioByExpanding;
        p.setClipRect(rect());
        m_frame.paint(&p, QRectF(rect()), options);
    }

private:
    QVideoSink *m_sink;
    QVideoFrame m_frame;
};

// Feeds one camera's frames to a view and, at a slower pace, to a reader. The reader is served
// from the view's sink, so it gets nothing until createView() has been called.
class Feed : public QObject, public CameraFeed
{
public:
    explicit Feed(const QCameraDevice &device) : m_device(device)
    {
        m_camera = new QCamera(m_device, this);
        m_session.setCamera(m_camera);
    }
    ~Feed() override { stop(); }

    QWidget *createView(QWidget *parent) override
    {
        auto *view = new CameraFrameView(parent);
        m_session.setVideoSink(view->sink());
        // With the feed as context, the connection ends when either the sink or the feed is
        // destroyed, so the handler cannot run on a dead feed.
        connect(view->sink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            // The validity test lets the first frame through. After that, with an interval of 200
            // ms and frames every 33 ms, the frames up to 198 ms are skipped and the one at 231 ms
            // is read.
            if (!m_read || (m_sinceRead.isValid() && m_sinceRead.elapsed() < m_intervalMs))
                return;
            // Restarted before the read, so the time spent converting and reading counts towards
            // the interval. The costly conversion to an image is done just for frames that pass
            // the test.
            m_sinceRead.restart();
            m_read(frame.toImage());
        });
        return view;
    }

    // Takes effect from the next frame, before or after start(). An empty function turns reading
    // off.
    void readFrames(int intervalMs, std::function<void(const QImage &)> read) override
    {
        m_intervalMs = intervalMs;
        m_read = std::move(read);
    }

    void start() override
    {
        // Remembers that the camera is wanted, so that switchCamera() knows whether to start the
        // next one.
        m_running = true;
        m_camera->start();
    }

    void stop() override
    {
        m_running = false;
        m_camera->stop();
    }

    void setTorch(bool on) override
    {
        // The wish is kept even if this camera has no torch, so that it can be applied after a
        // switch to one that has.
        m_torch = on;
        const QCamera::TorchMode mode = on ? QCamera::TorchOn : QCamera::TorchOff;
        if (m_camera->isTorchModeSupported(mode))
            m_camera->setTorchMode(mode);
    }

    void switchCamera() override
    {
        const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
        if (cameras.size() < 2)
            return;
        // A camera that has been unplugged gives -1, and (-1 + 1) picks the first in the list.
        // With three cameras, index 2 leads to 3 % 3 = 0, back to the start.
        const qsizetype current = cameras.indexOf(m_device);
        m_device = cameras.at((current + 1) % cameras.size());
        QCamera *old = m_camera;
        m_camera = new QCamera(m_device, this);
        // The session takes the new camera before the old one is stopped and handed to the event
        // loop for deletion, so it does not point at a deleted camera. The sink stays attached,
        // and the view goes on with the new picture.
        m_session.setCamera(m_camera);
        old->stop();
        old->deleteLater();
        setTorch(m_torch);
        if (m_running)
            m_camera->start();
    }

private:
    QCameraDevice m_device;
    QCamera *m_camera = nullptr;
    QMediaCaptureSession m_session;
    std::function<void(const QImage &)> m_read;
    int m_intervalMs = 0;
    QElapsedTimer m_sinceRead;
    bool m_running = false;
    bool m_torch = false;
};

// A camera, a session without audio input and a recorder writing into the temporary folder.
class Recording : public QObject, public CameraRecording
{
public:
    explicit Recording(const QCameraDevice &device)
    {
        m_camera = new QCamera(device, this);
        m_recorder = new QMediaRecorder(this);
        m_recorder->setQuality(QMediaRecorder::HighQuality);
        m_session.setCamera(m_camera);
        m_session.setRecorder(m_recorder);
    }

    ~Recording() override { release(); }

    QCoro::Task<> start() override
    {
        // The object may be destroyed while the coroutine waits. This guarded local copy lives in
        // the coroutine's frame, so it can be tested afterwards without touching a member.
        QPointer<QCamera> camera = m_camera;
        if (!camera)
            throw std::runtime_error("The camera was released");
        camera->start();
        // A camera that became active within start() has already sent its signal; waiting for it
        // then would end in the time limit.
        if (!camera->isActive()) {
            const auto active = co_await qCoro(camera.data(), &QCamera::activeChanged, kStartLimit);
            // The camera's existence is tested first, since the later tests and the error text
            // need it. A change to inactive, as release() can cause, counts as a failure too.
            if (!camera || !active || !camera->isActive())
                throw failure(camera ? camera->errorString() : QString(), "The camera did not start");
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
            throw std::runtime_error("The camera was released");
        // A fresh identifier for each recording keeps one from overwriting another.
        m_path = QDir(QDir::tempPath()).filePath(QStringLiteral("face-%1.mp4").arg(QUuid::createUuid().toString(QUuid::Id128)));
        m_recorder->setOutputLocation(QUrl::fromLocalFile(m_path));
        m_recorder->record();
        // Catches what fails at once; an error that comes up during the recording is reported by
        // stopRecording().
        if (m_recorder->error() != QMediaRecorder::NoError)
            throw std::runtime_error(m_recorder->errorString().toStdString());
    }

    // On success the file is left to the caller, and release() will not remove it, as it deletes
    // only a recording still running. On failure after the stop, the file is removed before the
    // throw.
    QCoro::Task<QString> stopRecording() override
    {
        QPointer<QMediaRecorder> recorder = m_recorder;
        if (!recorder)
            throw std::runtime_error("The camera was released");
        const QString path = m_path;   // this recorder may be gone after the wait
        recorder->stop();
        if (recorder->recorderState() != QMediaRecorder::StoppedState) {
            const auto state = co_await qCoro(recorder.data(), &QMediaRecorder::recorderStateChanged, kStopLimit);
            if (!recorder || !state || *state != QMediaRecorder::StoppedState) {
                QFile::remove(path);
                throw std::runtime_error("The recording did not stop");
            }
        }
        if (recorder->error() != QMediaRecorder::NoError) {
            QFile::remove(path);
            throw std::runtime_error(recorder->errorString().toStdString());
        }
        // The recorder may have written somewhere other than asked, so its own answer is preferred
        // and the requested path is the fallback.
        const QUrl written = recorder->actualLocation();
        co_return written.isLocalFile() ? written.toLocalFile() : path;
    }

    void release() override
    {
        if (m_recorder && m_recorder->recorderState() != QMediaRecorder::StoppedState) {
            // The file is finished only after the stop; it goes once it is.
            QMediaRecorder *recorder = m_recorder;
            const QString path = m_path;
            // Without a parent the recorder outlives this object, which may be in its destructor,
            // and can finish the file. The handler holds its own copies and uses no member.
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
            // Called after the connection is made, since the state may change within stop()
            // itself.
            recorder->stop();
            // From here startRecording() and stopRecording() throw, and a second release() skips
            // this branch.
            m_recorder = nullptr;
        }
        if (m_camera)
            m_camera->stop();
    }

private:
    QMediaCaptureSession m_session;
    // Guarded pointers turn null when their object is deleted, which the methods test before use.
    QPointer<QCamera> m_camera;
    QPointer<QMediaRecorder> m_recorder;
    QString m_path;
};
} // namespace

// Keeps no state: each call asks Qt for the devices anew, so cameras plugged in or removed are
// noticed.
class CameraPlugin : public QObject, public CameraModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_CAMERA_MODULE_IID)
    Q_INTERFACES(CameraModule)

public:
    QList<CameraInfo> cameras() override
    {
        QList<CameraInfo> list;
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            list.append({device.id(), device.description(), device.position() == QCameraDevice::FrontFace});
        return list;
    }

    std::unique_ptr<CameraFeed> createFeed() override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return nullptr;
        return std::make_unique<Feed>(device);
    }

    // Expects an id as listed by cameras(); null means that no such camera is connected now.
    std::unique_ptr<CameraRecording> createRecording(const QByteArray &cameraId) override
    {
        for (const QCameraDevice &device : QMediaDevices::videoInputs())
            if (device.id() == cameraId)
                return std::make_unique<Recording>(device);
        return nullptr;
    }

    // The path is taken by value because the coroutine still needs it after its first wait. The
    // limit applies to each of the two waits, so the whole may take up to twice as long.
    QCoro::Task<QString> takePhoto(int quality, QString path, std::chrono::milliseconds limit) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            throw std::runtime_error("No camera was found on this computer");
        auto camera = std::make_unique<QCamera>(device);
        auto capture = std::make_unique<QImageCapture>();
        // Declared after the camera and the capture, so it is destroyed before the objects it
        // points to.
        QMediaCaptureSession session;
        session.setCamera(camera.get());
        session.setImageCapture(capture.get());
        // Just two steps are used: 85 gives high quality, 84 normal.
        capture->setQuality(quality >= 85 ? QImageCapture::HighQuality : QImageCapture::NormalQuality);
        capture->setFileFormat(QImageCapture::JPEG);
        camera->start();
        if (!capture->isReadyForCapture()) {
            const auto ready = co_await qCoro(capture.get(), &QImageCapture::readyForCaptureChanged, limit);
            if (!ready || !capture->isReadyForCapture())
                throw failure(camera->errorString(), "The camera did not start");
        }
        if (capture->captureToFile(path) < 0)
            throw std::runtime_error(capture->errorString().toStdString());
        const auto saved = co_await qCoro(capture.get(), &QImageCapture::imageSaved, limit);
        camera->stop();
        if (!saved)
            throw std::runtime_error("The camera gave no picture");
        // The signal carries the capture's id and the file name; the second is the file really
        // written.
        co_return std::get<1>(*saved);
    }
};

#include "camera_plugin.moc"
