#pragma once
#include "core/json.h"
#include "platform/bluetooth_printer.h"
#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The Bluetooth thermal printer: the chosen printer's record, the connection to it, the picker
// among the bonded devices, and printing one placed order on it. Also the application's
// top-right notification. Every operation reads the preference store afresh.
class BluetoothPrintService
{
public:
    BluetoothPrintService() = delete;

    static constexpr const char *kSavedPrinterKey = "default_bt_printer";
    // The pause after connecting before the connection is asked about again.
    static constexpr std::chrono::milliseconds kConnectPause{1000};
    // How long the picker's warnings stay.
    static constexpr std::chrono::milliseconds kPickerWarningDuration{5000};

    // ---- the saved printer ----

    // Stores {"name", "address", "type"} (name null when the device has none).
    static void savePrinter(const BluetoothDevice &device);
    // The saved record: none when absent, not JSON or not a JSON object.
    static std::optional<Json> getSavedPrinter();
    static std::optional<QString> getSavedPrinterName();
    static bool hasDefaultPrinter();
    static void clearDefaultPrinter();

    // ---- the channel and the connection ----

    // The channel, taken at first use and kept for the run.
    static std::shared_ptr<BluetoothPrinterChannel> channel();
    // Tests and demos: another channel; null goes back to the computer's own at next use.
    static void setChannel(std::shared_ptr<BluetoothPrinterChannel> channel);
    static void setConnectPause(std::chrono::milliseconds pause);

    // True only when the channel says Bluetooth is there and switched on; false on any failure.
    static bool isBluetoothAvailable();
    static bool isConnected();
    // The bonded devices in the channel's order; empty on failure.
    static QCoro::Task<QList<BluetoothDevice>> getPairedDevices();
    // Drops any held connection, connects, waits the pause and answers whether it is connected.
    static QCoro::Task<bool> connectToDevice(BluetoothDevice device);
    // Connects to the bonded device with the saved address; false without trying when there is none.
    static QCoro::Task<bool> connectToSavedPrinter();

    // ---- the picker ----

    // Lower-case fragments of the names printers go by.
    static const QStringList &printerNameKeywords();
    // A device whose lower-cased name contains any keyword (no name: not a printer).
    static bool isPrinterDevice(const BluetoothDevice &device);
    // Lets the user choose among the bonded devices over `context`; true when one was chosen (it is
    // then saved and a connection tried, whatever came of it), false in every other case.
    static QCoro::Task<bool> showPrinterPickerDialog(QWidget *context);

    // ---- printing ----

    // Prints the print type ("quick", "ticket" or "invoice") of one placed order on the saved
    // printer: print data, then the connection, then the print-outs. True only once the printer has
    // taken every byte; false when the type is unknown, the data cannot be had, the printer does not
    // connect or a write fails. Never raises.
    static QCoro::Task<bool> printPosInvoice(QString orderId, QString printType, double widthInMm);

};
