#pragma once
#include "ui/screen.h"
#include <QString>

class CodeFrameSource;
struct CodeDetection;
class QLabel;

// The full page that reads a barcode or QR code with the camera, opened by name
// (ScreenNames::QrScanner) from any area: the first code with a text is its route's
// pop result (a QString) and the page closes, once. Without a camera the page says so.
// The back arrow leaves with no result.
class QRScannerScreen : public Screen
{
    Q_OBJECT
public:
    // `source` null: the scanner's default source (the camera). Takes ownership.
    explicit QRScannerScreen(CodeFrameSource *source = nullptr, QWidget *parent = nullptr);
    ~QRScannerScreen() override;

    CodeFrameSource *source() const { return m_source; }
    // The text shown when there is nothing to scan with; empty with a camera.
    QString unavailableText() const;

    void handleDetection(const CodeDetection &detection);

Q_SIGNALS:
    void scanned(const QString &code);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    CodeFrameSource *m_source = nullptr;
    QLabel *m_unavailable = nullptr;
    bool m_passed = false;   // a code went out: later detections are ignored
};
