#pragma once
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QImage;
class QWidget;

// One code found in a frame: its text, when the code carried one that could be read as text.
struct ScannedCode
{
    std::optional<QString> rawValue;
};

// The codes found in one frame, in the order the decoder found them.
struct CodeDetection
{
    QList<ScannedCode> codes;
};

// Reads every barcode and QR code in a picture (zxing-cpp, all formats it knows) through the plugin
// dormek-codes (platform/code_reader_module.h); without the plugin it finds none.
namespace CodeDecoder {
CodeDetection decode(const QImage &image);
}

// Where detections come from: the camera, or a scripted source in tests. A source starts
// when its page is shown and stops when the page goes.
class CodeFrameSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // False when there is nothing to scan with (no camera); unavailableText() says why.
    virtual bool isAvailable() const = 0;
    virtual QString unavailableText() const { return {}; }
    // The live view of what the source sees, filling its parent; null when it has none.
    virtual QWidget *createView(QWidget *parent) = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    // The torch and the choice of camera, where the source has them; by default there are none.
    virtual void setTorch(bool) {}
    virtual void switchCamera() {}

Q_SIGNALS:
    void detected(const CodeDetection &detection);
};

// The scanner the counter uses: the system's default camera, frames decoded a few times a
// second. Tests install their own source.
namespace CodeScanner {
using SourceFactory = std::function<CodeFrameSource *(QObject *parent)>;
CodeFrameSource *createSource(QObject *parent);
void setSourceFactoryForTests(SourceFactory factory);   // empty: the camera again
}

// The camera source: the default camera through the camera plugin (platform/camera_module.h),
// loaded when the first source is made; without the plugin or a camera it is unavailable.
class CameraCodeSource : public CodeFrameSource
{
    Q_OBJECT
public:
    static constexpr int kDecodeIntervalMs = 200;   // at most one frame decoded this often

    explicit CameraCodeSource(QObject *parent = nullptr);
    ~CameraCodeSource() override;

    bool isAvailable() const override;
    QString unavailableText() const override;
    QWidget *createView(QWidget *parent) override;
    void start() override;
    void stop() override;
    void setTorch(bool on) override;
    // The next of the system's cameras, in the system's order.
    void switchCamera() override;

private:
    struct Private;
    Private *d;
};
