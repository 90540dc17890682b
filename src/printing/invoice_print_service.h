#pragma once
#include "core/json.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class PdfBillDocument;
class QImage;
class QWidget;

struct PaperSize
{
    QString label;
    double widthInMm = 0.0;
};

// The printer's paper width, connection type and chosen system printer, kept in the preference store.
// Every call reads or writes the store; nothing is cached.
class InvoicePrintService
{
public:
    InvoicePrintService() = delete;

    static constexpr const char *kPaperSizeKey = "default_pos_paper_size";
    static constexpr const char *kConnectionTypeKey = "pos_printer_connection_type";
    static constexpr const char *kDefaultPrinterKey = "default_pos_printer";

    // "2 Inch (50.8mm)", "3 Inch (76.2mm)", "A4 Size", in the order the size pickers list them.
    static const QList<PaperSize> &paperSizes();
    // The label of the size of exactly this width, else the width as a decimal followed by "mm" ("80.0mm").
    static QString getPaperSizeLabel(double widthInMm);

    // Stores the width and sets both stored layouts to 32 characters per line up to 50.8 mm, else 48.
    static void saveDefaultPaperSize(double widthInMm);
    static std::optional<double> getSavedPaperSize();
    static int charsPerLineForWidth(double widthInMm);

    // "bluetooth", "wifi" or "wired"; none while the printer is not set up.
    static void saveConnectionType(const QString &type);
    static std::optional<QString> getSavedConnectionType();
    static QString getConnectionTypeLabel(const std::optional<QString> &type);
    // Path data of its icon: Bluetooth, Wi-Fi, USB, else a printer.
    static QStringView getConnectionTypeIcon(const std::optional<QString> &type);

    // The system printer as the printing service lists it, stored as {"name", "url"}.
    static void saveDefaultPrinter(const QString &name, const QString &url);
    static std::optional<Json> getSavedPrinter();
    static std::optional<QString> getSavedPrinterName();
    static void clearDefaultPrinter();

    // A saved printer record under a key: none when absent, not JSON or not a JSON object.
    static std::optional<Json> savedRecord(const QString &key);
    // The "name" of a saved record, or none when the record or its name is missing or null.
    static std::optional<QString> recordName(const std::optional<Json> &record);

    // This is a desktop build: where an operation offers a desktop road, it takes it.
    static bool isDesktop() { return true; }

    // GS V 66 n: feed to the cutter plus n units, then cut partially.
    static QByteArray getAutoCutBytes(int feedLines);

    // ---- the system printer picker ----

    // Lets the user choose among the installed printers over `context` and saves the choice.
    // True when a printer was chosen and saved; false when cancelled, cleared or `context` went away.
    static QCoro::Task<bool> showPrinterPickerDialog(QWidget *context);

    // ---- PDF bills and tickets ----

    // The bound on fetching the store logo; without it in time the bill prints without a logo.
    static constexpr std::chrono::milliseconds kLogoTimeout{3000};
    static void setLogoTimeout(std::chrono::milliseconds bound);   // tests

    // Prints the print type ("quick", "ticket" or "invoice") of one placed order as a PDF document:
    // straight to the saved system printer (matched by address, then name) when it is installed,
    // else through the system print dialog over `context`. True only when the printer took the job
    // (or the user printed from the dialog); false when the data cannot be had, the document cannot
    // be made, the dialog is cancelled or the job refused. Never raises.
    static QCoro::Task<bool> printPosInvoice(QString orderId, QString printType, double widthInMm,
                                             QWidget *context = nullptr);
    // The document of a payload: the logo is fetched only when an invoice page follows.
    static QCoro::Task<std::optional<PdfBillDocument>> generateDocument(Json payload, QString printType,
                                                                        double widthInMm, QString *error = nullptr);
    // The same as finished PDF bytes; empty when the document cannot be made.
    static QCoro::Task<QByteArray> generatePdfBytes(Json payload, QString printType, double widthInMm);
    // Builds the document and hands it to the printing service; the answer is the service's.
    static QCoro::Task<bool> generateAndPrintPdf(Json payload, QString printType, double widthInMm,
                                                 QWidget *context = nullptr);
    // The picture at a store logo address: only http or https, within the logo bound; null otherwise.
    static QCoro::Task<QImage> fetchLogo(QString url);
};
