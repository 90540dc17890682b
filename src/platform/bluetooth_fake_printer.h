#pragma once
#include "platform/bluetooth_printer.h"
#include <QByteArray>
#include <QStringList>

// A scripted Bluetooth channel for tests and demos: an adapter that is there and on (or not),
// a list of bonded devices, devices that do not answer, and a printer that keeps what it took.
// Like the real one, it lists nothing without an adapter switched on, and cannot connect without one.
class FakeBluetoothPrinterChannel : public BluetoothPrinterChannel
{
public:
    FakeBluetoothPrinterChannel();

    std::optional<bool> available = true;
    std::optional<bool> on = true;
    bool failQueries = false;          // the three questions raise
    bool failBondedDevices = false;    // the device list raises
    QList<BluetoothDevice> bonded;
    QStringList unreachable;           // addresses whose connection fails

    // What was asked of it, in order: "connect <address>", "disconnect".
    QStringList calls;
    std::optional<QString> connectedAddress() const { return m_connected; }
    // Every byte the connections took, and whether they refuse.
    QByteArray printed() const { return m_printer->printed; }
    void setFailWrites(bool fail) { m_printer->failWrites = fail; }

    std::optional<bool> isAvailable() override;
    std::optional<bool> isOn() override;
    std::optional<bool> isConnected() override;
    QCoro::Task<QList<BluetoothDevice>> getBondedDevices() override;
    QCoro::Task<> connectDevice(BluetoothDevice device) override;
    QCoro::Task<> disconnectDevice() override;
    std::shared_ptr<PrinterChannel> connection() override;

private:
    struct Printer
    {
        QByteArray printed;
        bool failWrites = false;
    };
    std::optional<bool> answer(std::optional<bool> value) const;

    std::shared_ptr<Printer> m_printer;
    std::optional<QString> m_connected;
    std::shared_ptr<PrinterChannel> m_connection;
};
