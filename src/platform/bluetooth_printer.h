#pragma once
#include "platform/printer_channel.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <qcoro/qcorotask.h>

class QBluetoothSocket;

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

    // This computer's channel: Qt Bluetooth.
    static std::shared_ptr<BluetoothPrinterChannel> createDefault();
};

// The channel over Qt Bluetooth. Where the computer has no adapter it says so at once: no
// devices, no connection, and connecting raises "No Bluetooth adapter on this computer".
class QtBluetoothPrinterChannel : public QObject, public BluetoothPrinterChannel
{
    Q_OBJECT
public:
    // How long the bonded devices are looked for (the adapter reports the known ones first).
    static constexpr std::chrono::milliseconds kBondedScanTime{4000};
    // How long a connection may take: service lookup plus the RFCOMM link.
    static constexpr std::chrono::milliseconds kConnectTimeout{10000};
    // How long the printer may take to accept one print job's bytes.
    static constexpr std::chrono::milliseconds kWriteTimeout{15000};
    static constexpr const char *kNoAdapter = "No Bluetooth adapter on this computer";

    explicit QtBluetoothPrinterChannel(QObject *parent = nullptr);
    ~QtBluetoothPrinterChannel() override;

    std::optional<bool> isAvailable() override;
    std::optional<bool> isOn() override;
    std::optional<bool> isConnected() override;
    QCoro::Task<QList<BluetoothDevice>> getBondedDevices() override;
    QCoro::Task<> connectDevice(BluetoothDevice device) override;
    QCoro::Task<> disconnectDevice() override;
    std::shared_ptr<PrinterChannel> connection() override;

    void setTimeouts(std::chrono::milliseconds scan, std::chrono::milliseconds connect,
                     std::chrono::milliseconds write);

private:
    void dropSocket();

    QPointer<QBluetoothSocket> m_socket;
    std::shared_ptr<PrinterChannel> m_connection;
    QString m_connectedAddress;
    std::chrono::milliseconds m_scanTime = kBondedScanTime;
    std::chrono::milliseconds m_connectTimeout = kConnectTimeout;
    std::chrono::milliseconds m_writeTimeout = kWriteTimeout;
};
