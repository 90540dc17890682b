/*
 * Remembers one Bluetooth printer in the preferences and prints orders on it through a single
 * channel shared by the whole process. Picking a printer saves it and tries a connection; printing
 * fetches the order's data, uses the open connection or reconnects to the saved device, and hands
 * that connection to ThermalReceiptEngine. The functions are static and share the channel and the
 * connect pause kept in state(). Exceptions from the awaited channel and print calls are caught
 * and logged, and turn into false or an empty list.
 */
#include "printing/bluetooth_print_service.h"
#include "ui/overlays/notice.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "platform/printer_channel.h"
#include "printing/bluetooth_printer_picker.h"
#include "printing/invoice_print_service.h"
#include "ui/theme/icons.h"
#include "printing/printing_api.h"
#include "printing/thermal_receipt_engine.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotimer.h>

namespace {
struct ServiceState
{
    // Null means not made yet: channel() creates the default one when it finds null here.
    std::shared_ptr<BluetoothPrinterChannel> channel;
    std::chrono::milliseconds connectPause = BluetoothPrintService::kConnectPause;
};

ServiceState &state()
{
    // A local static is built at the first call, so it does not depend on the order in which other
    // files' globals are initialised.
    static ServiceState s;
    return s;
}

void logConsole(const QString &line) { qCWarning(lcConsole).noquote() << line; }
void logConsole(const LogText &line) { qCWarning(lcConsole).noquote() << line; }

// Whether a channel question answered exactly true; a raise counts as no.
bool exactlyTrue(std::optional<bool> (BluetoothPrinterChannel::*question)())
{
    try {
        // Comparing the optional with true makes an empty answer count as no, the same as false.
        // channel() is called inside the try, so a failure to create the channel is a no as well.
        return (BluetoothPrintService::channel().get()->*question)() == true;
    } catch (...) {
        return false;
    }
}

QString deviceName(const BluetoothDevice &device) { return device.name.value_or(QStringLiteral("Unknown")); }
} // namespace

// ---- the saved printer ----

void BluetoothPrintService::savePrinter(const BluetoothDevice &device)
{
    Json record = Json::object();
    record["name"] = device.name ? Json(toStd(*device.name)) : Json(nullptr);
    record["address"] = toStd(device.address);
    record["type"] = device.type;
    // There is one key for one printer, so saving replaces the earlier choice.
    Preferences::setString(QLatin1String(kSavedPrinterKey), QString::fromUtf8(jsonBytes(record)));
}

std::optional<Json> BluetoothPrintService::getSavedPrinter()
{
    return InvoicePrintService::savedRecord(QLatin1String(kSavedPrinterKey));
}

std::optional<QString> BluetoothPrintService::getSavedPrinterName()
{
    return InvoicePrintService::recordName(getSavedPrinter());
}

bool BluetoothPrintService::hasDefaultPrinter() { return getSavedPrinter().has_value(); }

void BluetoothPrintService::clearDefaultPrinter() { Preferences::remove(QLatin1String(kSavedPrinterKey)); }

// ---- the channel and the connection ----

std::shared_ptr<BluetoothPrinterChannel> BluetoothPrintService::channel()
{
    if (!state().channel)
        state().channel = BluetoothPrinterChannel::createDefault();
    // Callers get a shared_ptr by value, so a coroutine holding one keeps its channel alive even
    // when setChannel() swaps it during an await.
    return state().channel;
}

void BluetoothPrintService::setChannel(std::shared_ptr<BluetoothPrinterChannel> channel)
{
    state().channel = std::move(channel);
}

void BluetoothPrintService::setConnectPause(std::chrono::milliseconds pause) { state().connectPause = pause; }

bool BluetoothPrintService::isBluetoothAvailable()
{
    // The second question is put only when the first is answered with true.
    return exactlyTrue(&BluetoothPrinterChannel::isAvailable) && exactlyTrue(&BluetoothPrinterChannel::isOn);
}

bool BluetoothPrintService::isConnected() { return exactlyTrue(&BluetoothPrinterChannel::isConnected); }

QCoro::Task<QList<BluetoothDevice>> BluetoothPrintService::getPairedDevices()
{
    const std::shared_ptr<BluetoothPrinterChannel> bluetooth = channel();
    std::exception_ptr failure;
    try {
        // Awaiting inside the try is what brings a failure of the task into the catch below.
        co_return co_await bluetooth->getBondedDevices();
    } catch (...) {
        failure = std::current_exception();
    }
    logConsole(QStringLiteral("Error getting Bluetooth devices: ") + exceptionText(failure));
    co_return {};
}

// The device is taken by value: the copy lives in the coroutine's frame, whereas a reference could
// dangle once the caller moves on during an await.
QCoro::Task<bool> BluetoothPrintService::connectToDevice(BluetoothDevice device)
{
    const std::shared_ptr<BluetoothPrinterChannel> bluetooth = channel();
    std::exception_ptr failure;
    try {
        if (isConnected())
            co_await bluetooth->disconnectDevice();
        co_await bluetooth->connectDevice(device);
        // The return of connectDevice() is not taken as success. After the pause the channel is
        // asked again, and that answer is the result, so a link that drops within the pause counts
        // as not connected.
        co_await QCoro::sleepFor(state().connectPause);
        co_return isConnected();
    } catch (...) {
        failure = std::current_exception();
    }
    logConsole(QStringLiteral("Error connecting to Bluetooth device: ") + exceptionText(failure));
    co_return false;
}

QCoro::Task<bool> BluetoothPrintService::connectToSavedPrinter()
{
    const std::optional<Json> saved = getSavedPrinter();
    if (!saved)
        co_return false;
    const QString address = jsonString(*saved, "address");
    const QList<BluetoothDevice> devices = co_await getPairedDevices();
    for (const BluetoothDevice &device : devices) {
        // Matched by address, not by name, as names can be missing or shared. A saved printer that
        // is no longer bonded matches nothing, and no connection is tried.
        if (device.address == address)
            co_return co_await connectToDevice(device);
    }
    co_return false;
}

// ---- the picker ----

const QStringList &BluetoothPrintService::printerNameKeywords()
{
    static const QStringList keywords{
        QStringLiteral("printer"), QStringLiteral("thermal"), QStringLiteral("pos"),     QStringLiteral("spp"),
        QStringLiteral("rpp"),     QStringLiteral("pt-"),     QStringLiteral("bp-"),     QStringLiteral("print"),
        QStringLiteral("receipt"), QStringLiteral("label"),   QStringLiteral("seznik"),  QStringLiteral("epson"),
        QStringLiteral("star"),    QStringLiteral("bixolon"), QStringLiteral("zebra"),   QStringLiteral("tsc"),
        QStringLiteral("xprinter"), QStringLiteral("munbyn"),
    };
    return keywords;
}

bool BluetoothPrintService::isPrinterDevice(const BluetoothDevice &device)
{
    // Only the device name is lowered, so the keywords must be lower case themselves: "RPP02N"
    // becomes "rpp02n" and matches "rpp". A missing name becomes an empty string, which contains
    // none of them.
    const QString name = device.name.value_or(QString()).toLower();
    for (const QString &keyword : printerNameKeywords()) {
        if (name.contains(keyword))
            return true;
    }
    return false;
}

QCoro::Task<bool> BluetoothPrintService::showPrinterPickerDialog(QWidget *context)
{
    // The widget may be destroyed during any of the awaits below; the QPointer then reads as null.
    QPointer<QWidget> view(context);
    // A channel that raises instead of answering is as good as no Bluetooth.
    if (!exactlyTrue(&BluetoothPrinterChannel::isAvailable)) {
        showNotice(view, NoticeKind::Failure, Icons::bluetoothDisabled, QStringLiteral("Bluetooth Unavailable"),
                   QStringLiteral("This device does not support Bluetooth."), kPickerWarningDuration);
        co_return false;
    }
    if (!exactlyTrue(&BluetoothPrinterChannel::isOn)) {
        showNotice(view, NoticeKind::Failure, Icons::bluetoothDisabled, QStringLiteral("Bluetooth is Turned Off"),
                   QStringLiteral("Please turn on Bluetooth to scan for your printer."), kPickerWarningDuration);
        co_return false;
    }
    // The checks run from general to specific, support, switched on, bonded devices, so the user
    // is told about the first obstacle only.
    const QList<BluetoothDevice> devices = co_await getPairedDevices();
    if (devices.isEmpty()) {
        showNotice(view, NoticeKind::Warning, Icons::reportProblem, QStringLiteral("No Devices Found"),
                   QStringLiteral("Pair your thermal printer in Settings > Bluetooth first."), kPickerWarningDuration);
        co_return false;
    }
    std::optional<QString> savedAddress;
    // A record without an address leaves savedAddress empty, so the picker is not given an empty
    // string as if it were an address.
    if (const std::optional<Json> saved = getSavedPrinter(); saved && saved->contains("address"))
        savedAddress = jsonString(*saved, "address");
    if (!view)
        co_return false;
    OverlayHost *host = OverlayHost::of(view);
    if (!host)
        co_return false;

    auto *picker = new BluetoothPrinterPicker(new BluetoothPrinterPickerModel(devices, savedAddress));
    DialogOptions options;
    options.objectName = QStringLiteral("bluetoothPrinterPickerDialog");
    const std::optional<int> chosen = co_await host->showDialogFor<int>(picker, options);
    // No value means the dialog closed without a choice. The range test guards the indexing below,
    // since the answer is a position in `devices`.
    if (!chosen || *chosen < 0 || *chosen >= devices.size())
        co_return false;

    const BluetoothDevice device = devices[*chosen];
    // Saved before connecting, so the choice survives a printer that is switched off and
    // printPosInvoice() can try it again later.
    savePrinter(device);
    const bool connected = co_await connectToDevice(device);
    if (connected) {
        showNotice(view, NoticeKind::Success, Icons::checkCircle,
                   QStringLiteral("Connected to %1 ✓").arg(deviceName(device)));
    } else {
        showNotice(view, NoticeKind::Warning, Icons::reportProblem,
                   QStringLiteral("Could not connect to ") + deviceName(device),
                   QStringLiteral("Printer may be off or out of range. Will retry when printing."));
    }
    // True reports that a printer was chosen, not that it is connected; the notices above tell the
    // user which.
    co_return true;
}

// ---- printing ----

QCoro::Task<bool> BluetoothPrintService::printPosInvoice(QString orderId, QString printType, double widthInMm)
{
    std::exception_ptr failure;
    try {
        // Nothing is asked of the back-end or the printer for a type that prints nothing.
        if (!ThermalReceiptEngine::isKnownPrintType(printType)) {
            logConsole(QStringLiteral("Error Bluetooth printing: Unknown print type: ") + printType);
            co_return false;
        }
        const PrintData::Extraction data = co_await PrintingApi::getPrintData(orderId, widthInMm);
        if (data.outcome != PrintData::Outcome::Payload) {
            const bool failedAnswer = data.outcome == PrintData::Outcome::RequestFailed
                                      || data.outcome == PrintData::Outcome::NoPayload;
            // For a failed request or an answer without payload the failure text is logged as it
            // is; other outcomes get the printing prefix in front.
            logConsole(failedAnswer ? data.failure : QStringLiteral("Error Bluetooth printing: ") + data.failure);
            co_return false;
        }
        // An open connection is used as it stands; the saved printer is looked up only when there
        // is none. Both come after the data fetch, so an order without data never touches the
        // printer.
        bool connected = isConnected();
        if (!connected)
            connected = co_await connectToSavedPrinter();
        if (!connected) {
            logConsole(QStringLiteral("Cannot connect to Bluetooth printer"));
            co_return false;
        }
        // Held here, so the connection outlives the print even if another job reconnects meanwhile.
        const std::shared_ptr<PrinterChannel> printer = channel()->connection();
        // The connection is fetched separately from the isConnected() answer, so it can still be
        // null, for instance when the link drops in between.
        if (!printer) {
            logConsole(QStringLiteral("Cannot connect to Bluetooth printer"));
            co_return false;
        }
        // Awaited here and not passed on as a task, so `printer` stays alive until the last write
        // and an exception from printing reaches the catch below.
        co_return co_await ThermalReceiptEngine::print(*printer, printType, data.payload);
    } catch (...) {
        failure = std::current_exception();
    }
    logConsole(QStringLiteral("Error Bluetooth printing: ") + exceptionText(failure));
    co_return false;
}
