#pragma once
#include <QWidget>
#include <functional>

class CodeFrameSource;
struct CodeDetection;
class QLabel;

// The full page over the counter that reads a barcode or QR code with the camera: the first
// code with a text is handed to onScanned and the page closes, once. Without a camera the
// page says so. The back arrow leaves without handing anything on.
class QRScannerScreen : public QWidget
{
    Q_OBJECT
public:
    using OnScanned = std::function<void(const QString &code)>;

    // `source` null: the scanner's default source (the camera). Takes ownership.
    explicit QRScannerScreen(OnScanned onScanned, CodeFrameSource *source = nullptr, QWidget *parent = nullptr);
    ~QRScannerScreen() override;

    CodeFrameSource *source() const { return m_source; }
    // The text shown when there is nothing to scan with; empty with a camera.
    QString unavailableText() const;

    void handleDetection(const CodeDetection &detection);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    OnScanned m_onScanned;
    CodeFrameSource *m_source = nullptr;
    QLabel *m_unavailable = nullptr;
    bool m_passed = false;   // a code went out: later detections are ignored
};
