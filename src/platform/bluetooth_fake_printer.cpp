/*
 * Plays a Bluetooth printer in memory, steered by the public fields a test sets. A successful
 * connect creates a byte channel whose writes end up in one shared Printer record, which lets
 * printed() show the bytes after the connection is gone. The queries and the device list read the
 * same fields and raise BluetoothError when told to fail.
 */
#include "platform/bluetooth_fake_printer.h"

namespace {
class FakePrinterConnection : public PrinterChannel
{
public:
    using Take = std::function<bool(const QByteArray &)>;
    explicit FakePrinterConnection(Take take) : m_take(std::move(take)) {}

    QCoro::Task<bool> write(QByteArray bytes) override
    {
        // Cleared on each write, so errorString() speaks of the latest write only.
        m_error.clear();
        if (!m_take(bytes)) {
            m_error = QStringLiteral("The printer refused %1 bytes").arg(bytes.size());
            co_return false;
        }
        co_return true;
    }
    QString errorString() const override { return m_error; }

private:
    Take m_take;
    QString m_error;
};
} // namespace

// One Printer serves every connection, so printed bytes add up across reconnects.
FakeBluetoothPrinterChannel::FakeBluetoothPrinterChannel() : m_printer(std::make_shared<Printer>()) {}

std::optional<bool> FakeBluetoothPrinterChannel::answer(std::optional<bool> value) const
{
    if (failQueries)
        throw BluetoothError("The Bluetooth service is not answering");
    return value;
}

std::optional<bool> FakeBluetoothPrinterChannel::isAvailable() { return answer(available); }

std::optional<bool> FakeBluetoothPrinterChannel::isOn() { return answer(on); }

std::optional<bool> FakeBluetoothPrinterChannel::isConnected() { return answer(m_connected.has_value()); }

QCoro::Task<QList<BluetoothDevice>> FakeBluetoothPrinterChannel::getBondedDevices()
{
    if (failBondedDevices)
        throw BluetoothError("Looking for Bluetooth devices failed");
    // As the real channel: no adapter, or one switched off, finds nothing.
    if (available != true || on != true)
        co_return {};
    QList<BluetoothDevice> devices = bonded;
    // Only the copy is marked, leaving the scripted list as the test set it. With no connection
    // m_connected is empty and equals no address, so every device reads as not connected.
    for (BluetoothDevice &device : devices)
        device.connected = m_connected == device.address;
    co_return devices;
}

QCoro::Task<> FakeBluetoothPrinterChannel::connectDevice(BluetoothDevice device)
{
    if (available != true)
        throw BluetoothError("No Bluetooth adapter on this computer");
    // Logged before the reachability check, so a failed attempt is recorded too; one made without
    // an adapter is not.
    calls.append(QStringLiteral("connect ") + device.address);
    // Raising here leaves an earlier connection and its address as they were.
    if (unreachable.contains(device.address))
        throw BluetoothError(QStringLiteral("Cannot connect to %1: no answer").arg(device.address).toStdString());
    m_connected = device.address;
    // A weak pointer, so a connection that outlives this channel does not keep the printer alive;
    // its writes are then refused.
    std::weak_ptr<Printer> printer = m_printer;
    m_connection = std::make_shared<FakePrinterConnection>([printer](const QByteArray &bytes) {
        const std::shared_ptr<Printer> p = printer.lock();
        if (!p || p->failWrites)
            return false;
        p->printed += bytes;
        return true;
    });
    co_return;
}

QCoro::Task<> FakeBluetoothPrinterChannel::disconnectDevice()
{
    calls.append(QStringLiteral("disconnect"));
    m_connected.reset();
    m_connection.reset();
    co_return;
}

std::shared_ptr<PrinterChannel> FakeBluetoothPrinterChannel::connection() { return m_connection; }
