#pragma once
#include "platform/bluetooth_printer.h"
#include <QObject>
#include <memory>

// The Bluetooth printer channel on Qt Bluetooth, in the plugin dormek-bluetooth
// (platform/plugin_modules.h): Qt Bluetooth is loaded when printing first asks for the channel.
class BluetoothModule
{
public:
    static constexpr const char *kPluginName = "dormek-bluetooth";

    virtual ~BluetoothModule() = default;
    virtual std::shared_ptr<BluetoothPrinterChannel> createChannel() = 0;
};

#define DORMEK_BLUETOOTH_MODULE_IID "in.dormek.BluetoothModule/1"
Q_DECLARE_INTERFACE(BluetoothModule, DORMEK_BLUETOOTH_MODULE_IID)
