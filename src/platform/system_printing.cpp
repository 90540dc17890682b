#include "platform/system_printing.h"
#include "core/log.h"
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <qcoro/qcorosignal.h>
#include <cups/cups.h>

namespace {
// The printer's address as CUPS gives it: its IPP URI, else the device it prints to.
QString cupsPrinterUrl(const QString &name)
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString url;
    if (cups_dest_t *dest = cupsGetDest(name.toUtf8().constData(), nullptr, count, dests)) {
        const char *uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        if (!uri)
            uri = cupsGetOption("device-uri", dest->num_options, dest->options);
        if (uri)
            url = QString::fromUtf8(uri);
    }
    cupsFreeDests(count, dests);
    return url;
}

bool paintOnto(QPrinter &printer, const SystemPrinting::PaintDocument &paint)
{
    // The document lays itself out with its own margins on the whole page, as in its PDF form, in
    // points: at 72 dots per inch one unit is one point, and text keeps the advances it was measured
    // with (a scaled-down font at a high resolution rounds its advances and spreads the letters).
    printer.setFullPage(true);
    printer.setResolution(72);
    if (!paint(&printer))
        return false;
    return printer.printerState() != QPrinter::Error && printer.printerState() != QPrinter::Aborted;
}

class ComputerPrinting : public SystemPrinting
{
public:
    QList<SystemPrinter> listPrinters() override
    {
        QList<SystemPrinter> printers;
        for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
            printers.append({info.printerName(), cupsPrinterUrl(info.printerName()), info.isDefault()});
        return printers;
    }

    QCoro::Task<bool> printDirect(SystemPrinter target, QPageLayout format, QString jobName,
                                  PaintDocument paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(target.name);
        if (printer.printerName() != target.name)
            co_return false;
        printer.setDocName(jobName);
        printer.setPageLayout(format);
        co_return paintOnto(printer, paint);
    }

    QCoro::Task<bool> printWithDialog(QWidget *context, QPageLayout format, QString jobName,
                                      PaintDocument paint) override
    {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(jobName);
        printer->setPageLayout(format);
        // A window of its own, awaited without a nested event loop.
        QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), context ? context->window() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
        const int result = co_await qCoro(dialog.data(), &QDialog::finished);
        co_return result == QDialog::Accepted && paintOnto(*printer, paint);
    }
};

std::shared_ptr<SystemPrinting> &current()
{
    static std::shared_ptr<SystemPrinting> printing;
    return printing;
}
} // namespace

SystemPrinting &SystemPrinting::instance()
{
    if (!current())
        current() = std::make_shared<ComputerPrinting>();
    return *current();
}

void SystemPrinting::setInstance(std::shared_ptr<SystemPrinting> printing)
{
    current() = std::move(printing);
}
