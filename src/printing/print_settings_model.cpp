/*
 * Keeps an in-memory copy of the stored print settings and turns it into row texts and icons.
 * load() refills the whole copy through readSaved() and emits changed(). The auto-print and copies
 * setters store, update the copy and emit by themselves, whereas saveConnectionType() and
 * savePaperSize() only store, so the getters give the old value until the next load().
 */
#include "printing/print_settings_model.h"
#include "core/loadable.h"
#include "printing/bluetooth_print_service.h"
#include "printing/invoice_print_service.h"
#include "ui/theme/icons.h"
#include "printing/print_settings_service.h"

namespace {
const QString kNotSet = QStringLiteral("Not set");
const QString kBluetooth = QStringLiteral("bluetooth");
} // namespace

PrintSettingsModel::PrintSettingsModel(QObject *parent) : QObject(parent), m_state(new Loadable<bool>(this))
{
    // Enters the loading state before any load has started, so a view that follows loadState()
    // never presents the initial values as stored ones.
    m_state->expectLoad();
}

bool PrintSettingsModel::isLoading() const { return m_state->isLoading(); }

void PrintSettingsModel::load()
{
    // The values are read here and now; the load only marks them read.
    auto read = []() -> QCoro::Task<bool> { co_return true; };
    Loadable<bool>::Ends ends;
    ends.answered = [this](bool) { readSaved(); };
    // start() comes before changed(), because listeners read the getters as soon as the signal
    // arrives and need the values readSaved() has put there.
    m_state->start(std::move(read), {}, std::move(ends));
    Q_EMIT changed();
}

void PrintSettingsModel::readSaved()
{
    m_connectionType = InvoicePrintService::getSavedConnectionType();
    m_printerName = InvoicePrintService::getSavedPrinterName();
    m_paperSize = InvoicePrintService::getSavedPaperSize();
    if (m_connectionType == kBluetooth) {
        // For Bluetooth the general printer name does not count, so it is dropped first. If
        // Bluetooth is unavailable the row reads "Not set"; a saved "P1" without a connection
        // reads "P1 (Disconnected)". The suffix exists only in this copy and is not stored.
        m_printerName.reset();
        if (BluetoothPrintService::isBluetoothAvailable()) {
            const bool connected = BluetoothPrintService::isConnected();
            m_printerName = BluetoothPrintService::getSavedPrinterName();
            if (m_printerName && !connected)
                *m_printerName += QStringLiteral(" (Disconnected)");
        }
    }
    m_autoPrintMode = PrintSettingsService::getAutoPrintMode();
    m_copiesKitchen = PrintSettingsService::getCopiesKitchen();
    m_copiesReceipt = PrintSettingsService::getCopiesReceipt();
}

QString PrintSettingsModel::connectionText() const
{
    return m_connectionType ? InvoicePrintService::getConnectionTypeLabel(m_connectionType) : kNotSet;
}

QStringView PrintSettingsModel::connectionIcon() const
{
    return m_connectionType ? InvoicePrintService::getConnectionTypeIcon(m_connectionType) : Icons::ethernetSettings;
}

QString PrintSettingsModel::printerText() const { return m_printerName.value_or(kNotSet); }

QString PrintSettingsModel::paperSizeText() const
{
    return m_paperSize ? InvoicePrintService::getPaperSizeLabel(*m_paperSize) : kNotSet;
}

const QList<PrintSettingsModel::ConnectionOption> &PrintSettingsModel::connectionOptions()
{
    static const QList<ConnectionOption> options{
        {kBluetooth, QStringLiteral("Bluetooth"), Icons::bluetooth},
        {QStringLiteral("wifi"), QStringLiteral("WiFi / Network"), Icons::wifi},
        {QStringLiteral("wired"), QStringLiteral("Wired (USB)"), Icons::usb},
    };
    return options;
}

const QList<PrintSettingsModel::AutoPrintChoice> &PrintSettingsModel::autoPrintChoices()
{
    // The dialog builds its chips in this order and matches them by index. Being static, the list
    // can be handed out by reference.
    static const QList<AutoPrintChoice> choices{
        {QStringLiteral("Always"), QStringLiteral("always")},
        {QStringLiteral("Ask"), QStringLiteral("ask")},
        {QStringLiteral("Never"), QStringLiteral("never")},
    };
    return choices;
}

void PrintSettingsModel::setAutoPrintMode(const QString &mode)
{
    PrintSettingsService::setAutoPrintMode(mode);
    m_autoPrintMode = mode;
    Q_EMIT changed();
}

void PrintSettingsModel::stepCopies(Copies which, int delta)
{
    // A reference to the member, so the assignment after the store updates the right count.
    int &count = which == Copies::Kitchen ? m_copiesKitchen : m_copiesReceipt;
    // Limits apply only in the direction of the step: 5 refuses +1 but accepts -1, and 0 does the
    // reverse. A refused step neither stores nor emits.
    if ((delta < 0 && !canLower(count)) || (delta > 0 && !canRaise(count)) || delta == 0)
        return;
    // Only the sign of delta matters: -3 applied to 4 gives 3, not 1.
    const int next = count + (delta < 0 ? -1 : 1);
    if (which == Copies::Kitchen)
        PrintSettingsService::setCopiesKitchen(next);
    else
        PrintSettingsService::setCopiesReceipt(next);
    count = next;
    Q_EMIT changed();
}

void PrintSettingsModel::saveConnectionType(const QString &type)
{
    InvoicePrintService::saveConnectionType(type);
}

void PrintSettingsModel::savePaperSize(double widthInMm)
{
    InvoicePrintService::saveDefaultPaperSize(widthInMm);
    // The print settings keep their own record of the width as well.
    PrintSettingsService::setPaperSize(widthInMm);
}

PrintSettingsModel::PrinterRowAction PrintSettingsModel::printerRowAction() const
{
    // Depends on the type last read, not on the store, so a newly saved type counts only after
    // load().
    return m_connectionType ? PrinterRowAction::PickSystemPrinter : PrinterRowAction::SetUpPrinter;
}
