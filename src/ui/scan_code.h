#pragma once
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class Navigator;

// Opens the code scanner (ScreenNames::QrScanner) on `navigator` and answers the scanned text;
// none when the page was left without a code or there is no navigator.
QCoro::Task<std::optional<QString>> scanCode(Navigator *navigator);
