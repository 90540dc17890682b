/*
 * Chooses the Bluetooth channel for this computer: the plugin's own, or a substitute when the
 * plugin cannot be loaded. Callers get a usable object either way and learn the reason from the
 * error that connecting raises.
 */
#include "platform/bluetooth_printer.h"
#include "core/failure_words.h"
#include "platform/bluetooth_module.h"
#include "platform/plugin_modules.h"
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcBluetooth, "Bluetooth")

// The channel where Qt Bluetooth cannot be loaded: no adapter, and connecting says why.
class MissingBluetoothChannel : public BluetoothPrinterChannel
{
public:
    explicit MissingBluetoothChannel(std::string reason) : m_reason(std::move(reason)) {}

    std::optional<bool> isAvailable() override { return false; }
    std::optional<bool> isOn() override { return false; }
    std::optional<bool> isConnected() override { return false; }
    QCoro::Task<QList<BluetoothDevice>> getBondedDevices() override { co_return {}; }
    QCoro::Task<> connectDevice(BluetoothDevice) override
    {
        throw BluetoothError(m_reason);
        // Not reached, but it makes this function a coroutine, so the error is stored in the task
        // and raised to whoever awaits it.
        co_return;
    }
    QCoro::Task<> disconnectDevice() override { co_return; }
    std::shared_ptr<PrinterChannel> connection() override { return nullptr; }

private:
    std::string m_reason;
};
} // namespace

std::shared_ptr<BluetoothPrinterChannel> BluetoothPrinterChannel::createDefault()
{
    try {
        // Only PluginUnavailable leads to the substitute; any other exception passes on to the
        // caller.
        return PluginModules::load<BluetoothModule>(QString::fromLatin1(BluetoothModule::kPluginName))->createChannel();
    } catch (const PluginUnavailable &e) {
        qCWarning(lcBluetooth).noquote() << "No Bluetooth:" << e.what();
        // std::current_exception() is set only while the handler runs, so the text must be made
        // here.
        return std::make_shared<MissingBluetoothChannel>(ownerText(std::current_exception()).toStdString());
    }
}
