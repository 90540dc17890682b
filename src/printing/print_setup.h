#pragma once
#include "ui/kit/tone.h"
#include <QString>

// What the printer set-up dialogs (print settings, print options) say and show alike.
namespace PrintSetup {

// The note shown after choosing "Bluetooth" on the desktop, before the system printer picker.
QString bluetoothOnDesktopText();
// The accent of a connection choice: blue for Bluetooth, green for WiFi, amber for wired.
Kit::Tone connectionAccent(const QString &value);
// The line under a connection choice.
QString connectionSubtitle(const QString &value);

} // namespace PrintSetup
