#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class QPagedPaintDevice;
class QWidget;

// An installed printer as the system printing service lists it.
struct SystemPrinter
{
    QString name;
    QString url;            // the printer's address in the service
    bool isDefault = false; // the system's default printer
};

// The computer's printing service: list the installed printers, print a document straight to one,
// or through the system print dialog (a window of its own). A document is handed over as the
// routine that paints its pages onto the printer (QPrinter is a paint device, not a file sink).
class SystemPrinting
{
public:
    virtual ~SystemPrinting() = default;

    // Paints every page (newPage() between pages); false when it could not.
    using PaintDocument = std::function<bool(QPagedPaintDevice *device)>;

    // The installed printers, read once per call off the GUI thread (the service may be slow or far
    // away). Raises when the service cannot be asked.
    virtual QCoro::Task<QList<SystemPrinter>> listPrinters() = 0;
    // Whether the printer took the job.
    virtual QCoro::Task<bool> printDirect(SystemPrinter printer, QPageLayout format, QString jobName,
                                          PaintDocument paint) = 0;
    // Whether the user printed (false when the dialog was cancelled or the job refused).
    virtual QCoro::Task<bool> printWithDialog(QWidget *context, QPageLayout format, QString jobName,
                                              PaintDocument paint) = 0;

    // The service in use: the computer's own unless a test put another in (null: the computer's again).
    static SystemPrinting &instance();
    static void setInstance(std::shared_ptr<SystemPrinting> printing);
};
