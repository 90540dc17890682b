// The plugin dormek-printing: the computer's printers through Qt Print Support and CUPS, loaded
// when printing is first asked.
#include "platform/printing_module.h"
#include <QFuture>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPromise>
#include <QThreadPool>
#include <QWidget>
#include <QtPlugin>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>
#include <cups/cups.h>

namespace {
// Every destination the service lists, in one request: named as Qt names them ("name/instance"),
// with its address (its IPP URI, else the device it prints to). libcups keeps its connection per
// thread, so this may run on any thread.
QList<SystemPrinter> readDestinations()
{
    cups_dest_t *dests = nullptr;
    // A service that cannot be reached lists nothing, as Qt's own printer list does.
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QList<SystemPrinter> printers;
    for (int i = 0; i < count; ++i) {
        const cups_dest_t &dest = dests[i];
        QString name = QString::fromLocal8Bit(dest.name);
        if (dest.instance)
            name += QLatin1Char('/') + QString::fromLocal8Bit(dest.instance);
        const char *uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
        if (!uri)
            uri = cupsGetOption("device-uri", dest.num_options, dest.options);
        printers.append({name, uri ? QString::fromUtf8(uri) : QString(), dest.is_default != 0});
    }
    cupsFreeDests(count, dests);
    return printers;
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
    QCoro::Task<QList<SystemPrinter>> listPrinters() override
    {
        // Off the GUI thread: the print server may be slow or far away.
        auto promise = std::make_shared<QPromise<QList<SystemPrinter>>>();
        QFuture<QList<SystemPrinter>> listed = promise->future();
        promise->start();
        QThreadPool::globalInstance()->start([promise] {
            try {
                promise->addResult(readDestinations());
            } catch (...) {
                promise->setException(std::current_exception());
            }
            promise->finish();
        });
        co_return co_await listed;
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

} // namespace

class PrintingPlugin : public QObject, public PrintingModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID DORMEK_PRINTING_MODULE_IID)
    Q_INTERFACES(PrintingModule)

public:
    std::shared_ptr<SystemPrinting> create() override { return std::make_shared<ComputerPrinting>(); }
};

#include "printing_plugin.moc"
