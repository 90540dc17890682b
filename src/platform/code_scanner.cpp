/*
 * Turns camera frames into detected codes. A CameraCodeSource takes a feed from the camera plugin,
 * and createView hooks a reader onto that feed; each frame it gets goes through
 * CodeDecoder::decode, and a result with codes is emitted as detected. Missing plugins do not
 * raise here: the decoder answers with no codes, and the source stays without a feed and keeps a
 * text saying why.
 */
#include "platform/code_scanner.h"
#include "core/failure_words.h"
#include "platform/camera_module.h"
#include "platform/code_reader_module.h"
#include "platform/plugin_modules.h"
#include <QImage>
#include <QLoggingCategory>
#include <QPointer>

namespace {
Q_LOGGING_CATEGORY(lcCodeScanner, "CodeScanner")
} // namespace

namespace CodeDecoder {

CodeDetection decode(const QImage &image)
{
    // A null picture is answered before the reader plugin is asked for.
    if (image.isNull())
        return {};
    try {
        return PluginModules::load<CodeReaderModule>(QString::fromLatin1(CodeReaderModule::kPluginName))->decode(image);
    } catch (const PluginUnavailable &e) {
        // Without the reader no code is found; the log says why.
        qCWarning(lcCodeScanner).noquote() << "Cannot read codes:" << e.what();
        return {};
    }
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

// A test's factory, when set, decides which source is made; otherwise the camera source is created
// as a child of parent, which then deletes it.
CodeFrameSource *createSource(QObject *parent)
{
    if (factory())
        return factory()(parent);
    return new CameraCodeSource(parent);
}

void setSourceFactoryForTests(SourceFactory f) { factory() = std::move(f); }

} // namespace CodeScanner

// The constructor fills unavailable in the cases where it leaves feed null: no camera found, or no
// plugin.
struct CameraCodeSource::Private
{
    std::unique_ptr<CameraFeed> feed;
    QString unavailable;
};

CameraCodeSource::CameraCodeSource(QObject *parent) : CodeFrameSource(parent), d(new Private)
{
    try {
        d->feed = PluginModules::load<CameraModule>(QString::fromLatin1(CameraModule::kPluginName))->createFeed();
        if (!d->feed)
            d->unavailable = QStringLiteral("No camera was found on this computer, so codes cannot be scanned.");
    } catch (const PluginUnavailable &e) {
        qCWarning(lcCodeScanner) << e.what();
        d->unavailable = ownerText(std::current_exception(),
                                   {.prefix = QStringLiteral("The camera cannot be used, so codes cannot be scanned. ")});
    }
}

CameraCodeSource::~CameraCodeSource()
{
    // Must come before the delete, since stop() reaches the feed through d.
    stop();
    delete d;
}

bool CameraCodeSource::isAvailable() const { return d->feed != nullptr; }

QString CameraCodeSource::unavailableText() const { return d->unavailable; }

QWidget *CameraCodeSource::createView(QWidget *parent)
{
    if (!isAvailable())
        return nullptr;
    QWidget *view = d->feed->createView(parent);
    // The decoder reads the frames the view shows.
    QPointer<CameraCodeSource> self(this);
    // The feed keeps this callback, so it checks on each frame that the source still exists. At
    // 200 ms between frames, at most five a second are decoded.
    d->feed->readFrames(kDecodeIntervalMs, [self](const QImage &frame) {
        if (!self)
            return;
        const CodeDetection detection = CodeDecoder::decode(frame);
        // Frames without codes are dropped, so a receiver gets at least one code per signal,
        // though its rawValue may be none.
        if (!detection.codes.isEmpty())
            Q_EMIT self->detected(detection);
    });
    return view;
}

void CameraCodeSource::start()
{
    // Without a feed this does nothing, so a page may call it on an unavailable source; stop,
    // setTorch and switchCamera do the same.
    if (d->feed)
        d->feed->start();
}

void CameraCodeSource::stop()
{
    if (d->feed)
        d->feed->stop();
}

void CameraCodeSource::setTorch(bool on)
{
    if (d->feed)
        d->feed->setTorch(on);
}

void CameraCodeSource::switchCamera()
{
    if (d->feed)
        d->feed->switchCamera();
}
