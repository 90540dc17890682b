#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// How the code scanner (ScreenNames::QrScanner) reads for one opener. The defaults are the plain
// scanner: any code with a text answers that text.
struct ScanOptions
{
    QString title;   // empty: "Scan QR Code"
    // The answer a code's text gives; none passes the code over and scanning goes on. Unset: the text.
    std::function<std::optional<QString>(const QString &)> accept;
    // A veil with a square window, its corner brackets and a scan line moving through it.
    bool framed = false;
    QString hint;    // a line under the window; empty: none
    // Another way to the answer, on a button along the bottom (typing it in): while it runs the
    // camera pauses; what it answers closes the scanner with that answer, none scans on.
    QString otherWayLabel;
    std::function<QCoro::Task<std::optional<QString>>(QWidget *page)> otherWay;
};
