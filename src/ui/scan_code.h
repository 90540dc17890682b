#pragma once
#include "ui/scan_options.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class Navigator;

// Opens the code scanner (ScreenNames::QrScanner) on `navigator` and answers the scanned text (or
// what `options` make of it); none when the page was left without one or there is no navigator.
QCoro::Task<std::optional<QString>> scanCode(Navigator *navigator, ScanOptions options = {});
