// The plugin dormek-bluetooth: the printer channel over Qt Bluetooth (RFCOMM, serial port
// profile), loaded when printing first asks for it.
#include "platform/bluetooth_module.h"
#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QPointer>
#include <QTimer>
#include <QtPlugin>
#include <qcoro/qcorosignal.h>

namespace {
// One wait for whichever comes first: an outcome of the operation, or its time bound.
// Lives on the waiting coroutine's frame, so it outlasts every connection made to it.
class Settle : public QObject
{
    Q_OBJECT
public:
    explicit Settle(std::chrono::milliseconds bound)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this]() {
            m_timedOut = true;
            finish(false, QStringLiteral("timed out"));
        });
        m_timer.start(bound);
    }

    void finish(bool ok, const QString &error = {})
    {
        if (m_done)
            return;
        m_done = true;
        m_ok = ok;
        m_error = error;
        m_timer.stop();
        Q_EMIT settled();
    }

    QCoro::Task<> wait()
    {
        if (!m_done)
            co_await qCoro(this, &Settle::settled);
    }

    bool ok() const { return m_ok; }
    bool timedOut() const { return m_timedOut; }
    QString error() const { return m_error; }

Q_SIGNALS:
    void settled();

private:
    QTimer m_timer;
    bool m_done = false;
    bool m_ok = false;
    bool m_timedOut = false;
    QString m_error;
};

// The RFCOMM socket of a held connection as a byte channel. The socket belongs to the Bluetooth
// channel; once it is dropped, writes fail.
class SocketPrinterChannel : public PrinterChannel
{
public:
    SocketPrinterChannel(QBluetoothSocket *socket, std::chrono::milliseconds timeout)
        : m_socket(socket), m_timeout(timeout)
    {
    }

    QCoro::Task<bool> write(QByteArray bytes) override
    {
        m_error.clear();
        QPointer<QBluetoothSocket> socket = m_socket;
        if (!socket || socket->state() != QBluetoothSocket::SocketState::ConnectedState) {
            m_error = QStringLiteral("The Bluetooth printer is not connected");
            co_return false;
        }
        Settle done(m_timeout);
        QObject::connect(socket, &QBluetoothSocket::bytesWritten, &done, [&done, socket]() {
            if (socket && socket->bytesToWrite() == 0)
                done.finish(true);
        });
        QObject::connect(socket, &QBluetoothSocket::errorOccurred, &done,
                         [&done, socket]() { done.finish(false, socket ? socket->errorString() : QString()); });
        QObject::connect(socket, &QBluetoothSocket::disconnected, &done,
                         [&done]() { done.finish(false, QStringLiteral("the printer disconnected")); });
        QObject::connect(socket, &QObject::destroyed, &done,
                         [&done]() { done.finish(false, QStringLiteral("the connection was dropped")); });
        const qint64 taken = socket->write(bytes);
        if (taken != bytes.size())
            done.finish(false, socket->errorString());
        else if (socket->bytesToWrite() == 0)
            done.finish(true);
        co_await done.wait();
        if (!done.ok()) {
            m_error = QStringLiteral("Writing %1 bytes to the Bluetooth printer failed: %2").arg(bytes.size()).arg(done.error());
            co_return false;
        }
        co_return true;
    }

    QString errorString() const override { return m_error; }

private:
    QPointer<QBluetoothSocket> m_socket;
    std::chrono::milliseconds m_timeout;
    QString m_error;
};
} // namespace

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

QtBluetoothPrinterChannel::QtBluetoothPrinterChannel(QObject *parent) : QObject(parent) {}

QtBluetoothPrinterChannel::~QtBluetoothPrinterChannel() { dropSocket(); }

void QtBluetoothPrinterChannel::setTimeouts(std::chrono::milliseconds scan, std::chrono::milliseconds connect,
                                            std::chrono::milliseconds write)
{
    m_scanTime = scan;
    m_connectTimeout = connect;
    m_writeTimeout = write;
}

std::optional<bool> QtBluetoothPrinterChannel::isAvailable()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

std::optional<bool> QtBluetoothPrinterChannel::isOn()
{
    const QBluetoothLocalDevice local;
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

std::optional<bool> QtBluetoothPrinterChannel::isConnected()
{
    return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
}

QCoro::Task<QList<BluetoothDevice>> QtBluetoothPrinterChannel::getBondedDevices()
{
    // Without an adapter there is nothing to look for; with one switched off, nothing is found.
    if (!isAvailable().value_or(false) || !isOn().value_or(false))
        co_return {};
    QPointer<QtBluetoothPrinterChannel> self(this);
    const QString connectedAddress = isConnected().value_or(false) ? m_connectedAddress : QString();
    auto *agent = new QBluetoothDeviceDiscoveryAgent(this);
    Settle done(m_scanTime);
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, &done, [&done]() { done.finish(true); });
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::canceled, &done, [&done]() { done.finish(true); });
    QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, &done,
                     [&done, agent]() { done.finish(false, agent->errorString()); });
    QObject::connect(agent, &QObject::destroyed, &done,
                     [&done]() { done.finish(false, QStringLiteral("the search was dropped")); });
    agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    co_await done.wait();
    if (!self)
        throw BluetoothError("The Bluetooth channel was closed");
    // The bound ends the search: the bonded devices are reported first, at its start.
    if (!done.ok() && !done.timedOut()) {
        agent->deleteLater();
        throw BluetoothError(QStringLiteral("Looking for Bluetooth devices failed: %1").arg(done.error()).toStdString());
    }
    agent->stop();
    const QList<QBluetoothDeviceInfo> found = agent->discoveredDevices();
    agent->deleteLater();

    const QBluetoothLocalDevice local;
    QList<BluetoothDevice> bonded;
    for (const QBluetoothDeviceInfo &info : found) {
        if (local.pairingStatus(info.address()) == QBluetoothLocalDevice::Unpaired)
            continue;
        BluetoothDevice device;
        if (!info.name().isEmpty())
            device.name = info.name();
        device.address = info.address().toString();
        device.type = int(info.majorDeviceClass());
        device.connected = !connectedAddress.isEmpty() && device.address == connectedAddress;
        bonded.append(device);
    }
    co_return bonded;
}

QCoro::Task<> QtBluetoothPrinterChannel::connectDevice(BluetoothDevice device)
{
    if (!isAvailable().value_or(false))
        throw BluetoothError(kNoAdapter);
    const QBluetoothAddress address(device.address);
    if (address.isNull())
        throw BluetoothError(QStringLiteral("Not a Bluetooth address: \"%1\"").arg(device.address).toStdString());
    dropSocket();

    QPointer<QtBluetoothPrinterChannel> self(this);
    auto *socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
    m_socket = socket;
    Settle done(m_connectTimeout);
    QObject::connect(socket, &QBluetoothSocket::connected, &done, [&done]() { done.finish(true); });
    QObject::connect(socket, &QBluetoothSocket::errorOccurred, &done,
                     [&done, socket]() { done.finish(false, socket->errorString()); });
    QObject::connect(socket, &QObject::destroyed, &done,
                     [&done]() { done.finish(false, QStringLiteral("the connection was dropped")); });
    // Service lookup finds the printer's serial port channel, then the link opens. A failure may
    // be reported inside this call.
    socket->connectToService(address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
    co_await done.wait();
    if (!self)
        throw BluetoothError("The Bluetooth channel was closed");
    if (!done.ok()) {
        if (m_socket == socket)
            dropSocket();
        throw BluetoothError(QStringLiteral("Cannot connect to %1: %2").arg(device.address, done.error()).toStdString());
    }
    m_connectedAddress = device.address;
    m_connection = std::make_shared<SocketPrinterChannel>(socket, m_writeTimeout);
}

QCoro::Task<> QtBluetoothPrinterChannel::disconnectDevice()
{
    dropSocket();
    co_return;
}

std::shared_ptr<PrinterChannel> QtBluetoothPrinterChannel::connection()
{
    return isConnected().value_or(false) ? m_connection : nullptr;
}

void QtBluetoothPrinterChannel::dropSocket()
{
    m_connection.reset();
    m_connectedAddress.clear();
    if (QBluetoothSocket *socket = m_socket.data()) {
        m_socket = nullptr;
        socket->abort();
        // Its own signals may be running: it goes once they are done.
        socket->deleteLater();
    }
}

class BluetoothPlugin : public QObject, public BluetoothModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_BLUETOOTH_MODULE_IID)
    Q_INTERFACES(BluetoothModule)

public:
    std::shared_ptr<BluetoothPrinterChannel> createChannel() override
    {
        return std::make_shared<QtBluetoothPrinterChannel>();
    }
};

#include "bluetooth_plugin.moc"
