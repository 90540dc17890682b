#pragma once
#include "ui/scan_options.h"
#include "ui/navigation/screen.h"
#include <QString>
#include <chrono>

class CodeFrameSource;
struct CodeDetection;
class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;

// The full page that reads a barcode or QR code with the camera, opened by name
// (ScreenNames::QrScanner) from any area: the first code the options accept is its route's
// pop result (a QString) and the page closes, once; the camera stops first. Without a camera
// the page says so. The back arrow leaves with no result. The bar carries the torch and the
// camera switch; ScanOptions add a framed window with a moving scan line, a hint and another
// way to the answer (typing it).
class QRScannerScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kScanLinePeriod{2000};   // one way through the window
    static constexpr int kWindowSize = 260;

    // `source` null: the scanner's default source (the camera). Takes ownership.
    explicit QRScannerScreen(CodeFrameSource *source = nullptr, ScanOptions options = {}, QWidget *parent = nullptr);
    ~QRScannerScreen() override;

    CodeFrameSource *source() const { return m_source; }
    // The text shown when there is nothing to scan with; empty with a camera.
    QString unavailableText() const;
    bool isTorchOn() const { return m_torch; }
    // The scan line's place in the window, from its top (0) to its bottom (1).
    double scanLine() const;

    void handleDetection(const CodeDetection &detection);
    void toggleTorch();
    void switchCamera();
    // The options' other way to the answer (the bottom button).
    QCoro::Task<> useOtherWay();

Q_SIGNALS:
    void scanned(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void pass(const QString &answer);
    void updateTorchIcon();

    CodeFrameSource *m_source = nullptr;
    ScanOptions m_options;
    QLabel *m_unavailable = nullptr;
    QToolButton *m_torchButton = nullptr;
    QPushButton *m_otherWayButton = nullptr;
    QVariantAnimation *m_scanLine = nullptr;
    bool m_passed = false;     // an answer went out: later detections are ignored
    bool m_torch = false;
    bool m_otherWayOpen = false;
};
