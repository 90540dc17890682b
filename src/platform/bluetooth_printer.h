#pragma once
#include "platform/printer_channel.h"
#include <QList>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <qcoro/qcorotask.h>

// A device bonded (paired) with the computer, as the Bluetooth channel reports it.
struct BluetoothDevice
{
    std::optional<QString> name;   // none when the device reports no name
    QString address;               // "AA:BB:CC:DD:EE:FF"
    int type = 0;                  // the device's major class (6: imaging, where printers are)
    bool connected = false;
};

// A failure of the Bluetooth channel: no adapter, a device that does not answer, a lost link.
class BluetoothError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The Bluetooth serial (RFCOMM, serial port profile) channel to a thermal printer: the bonded
// devices, one held connection, and that connection as a byte channel. The queries answer true,
// false or nothing; any operation may raise BluetoothError.
class BluetoothPrinterChannel
{
public:
    virtual ~BluetoothPrinterChannel() = default;

    // Is there a Bluetooth adapter at all.
    virtual std::optional<bool> isAvailable() = 0;
    // Is it switched on.
    virtual std::optional<bool> isOn() = 0;
    // Is a connection held.
    virtual std::optional<bool> isConnected() = 0;
    virtual QCoro::Task<QList<BluetoothDevice>> getBondedDevices() = 0;
    // Ends once connected; raises when the device cannot be reached.
    virtual QCoro::Task<> connectDevice(BluetoothDevice device) = 0;
    virtual QCoro::Task<> disconnectDevice() = 0;
    // The held connection as a byte channel, or null when none is held.
    virtual std::shared_ptr<PrinterChannel> connection() = 0;

    // This computer's channel: Qt Bluetooth, through its plugin. Without the plugin the channel
    // has no adapter, and connecting raises why.
    static std::shared_ptr<BluetoothPrinterChannel> createDefault();
};
