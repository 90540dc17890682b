#include "platform/code_scanner.h"
#include "platform/camera_capture.h"
#include <QCamera>
#include <QElapsedTimer>
#include <QImage>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QPainter>
#include <QWidget>
#include <ZXing/ReadBarcode.h>

namespace CodeDecoder {

CodeDetection decode(const QImage &image)
{
    CodeDetection detection;
    if (image.isNull())
        return detection;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, hints)) {
        ScannedCode code;
        if (result.isValid() && !result.text().empty())
            code.rawValue = QString::fromStdWString(result.text());
        detection.codes.append(code);
    }
    return detection;
}

} // namespace CodeDecoder

namespace CodeScanner {
namespace {
SourceFactory &factory()
{
    static SourceFactory f;
    return f;
}
} // namespace

CodeFrameSource *createSource(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return new CameraCodeSource(parent);
}

void setSourceFactoryForTests(SourceFactory f) { factory() = std::move(f); }

} // namespace CodeScanner

struct CameraCodeSource::Private
{
    QCameraDevice device;
    QCamera *camera = nullptr;
    QMediaCaptureSession session;
    QPointer<QWidget> view;
    QElapsedTimer sinceDecode;
    bool running = false;
    bool torch = false;
};

CameraCodeSource::CameraCodeSource(QObject *parent) : CodeFrameSource(parent), d(new Private)
{
    d->device = CameraDevices::defaultCamera();
    if (d->device.isNull())
        return;
    d->camera = new QCamera(d->device, this);
    d->session.setCamera(d->camera);
}

CameraCodeSource::~CameraCodeSource()
{
    stop();
    delete d;
}

bool CameraCodeSource::isAvailable() const { return d->camera != nullptr; }

QString CameraCodeSource::unavailableText() const
{
    return isAvailable() ? QString() : QStringLiteral("No camera was found on this computer, so codes cannot be scanned.");
}

namespace {
// The camera's frames painted to cover the widget. A plain painted widget, not a native video
// window, so that what a page lays over it (a scanner's frame) shows.
class CameraFrameView : public QWidget
{
public:
    explicit CameraFrameView(QWidget *parent) : QWidget(parent), m_sink(new QVideoSink(this))
    {
        setObjectName(QStringLiteral("cameraFrameView"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            m_frame = frame;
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
        options.aspectRatioMode = Qt::KeepAspectRatioByExpanding;
        p.setClipRect(rect());
        m_frame.paint(&p, QRectF(rect()), options);
    }

private:
    QVideoSink *m_sink;
    QVideoFrame m_frame;
};
} // namespace

QWidget *CameraCodeSource::createView(QWidget *parent)
{
    if (!isAvailable())
        return nullptr;
    auto *view = new CameraFrameView(parent);
    d->view = view;
    d->session.setVideoSink(view->sink());
    // The decoder reads the frames the view shows.
    connect(view->sink(), &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (d->sinceDecode.isValid() && d->sinceDecode.elapsed() < kDecodeIntervalMs)
            return;
        d->sinceDecode.restart();
        const CodeDetection detection = CodeDecoder::decode(frame.toImage());
        if (!detection.codes.isEmpty())
            Q_EMIT detected(detection);
    });
    return view;
}

void CameraCodeSource::start()
{
    d->running = true;
    if (d->camera)
        d->camera->start();
}

void CameraCodeSource::stop()
{
    d->running = false;
    if (d->camera)
        d->camera->stop();
}

void CameraCodeSource::setTorch(bool on)
{
    d->torch = on;
    const QCamera::TorchMode mode = on ? QCamera::TorchOn : QCamera::TorchOff;
    if (d->camera && d->camera->isTorchModeSupported(mode))
        d->camera->setTorchMode(mode);
}

void CameraCodeSource::switchCamera()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (!d->camera || cameras.size() < 2)
        return;
    const qsizetype current = cameras.indexOf(d->device);
    d->device = cameras.at((current + 1) % cameras.size());
    QCamera *old = d->camera;
    d->camera = new QCamera(d->device, this);
    d->session.setCamera(d->camera);
    old->stop();
    old->deleteLater();
    setTorch(d->torch);
    if (d->running)
        d->camera->start();
}
