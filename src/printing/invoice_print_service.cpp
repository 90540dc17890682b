/*
 * Prints orders as PDF documents and keeps the printer settings those prints depend on.
 * printPosInvoice() fetches the order's data and passes the payload to generateAndPrintPdf(),
 * which has generateDocument() build the pages, with a logo where one applies, and then picks the
 * saved printer or the system dialog. The settings half stores paper width, connection type and
 * printer record as preferences, and reads unusable values as none. The printing functions are
 * coroutines, so their arguments are taken by value and widgets are watched for deletion while
 * they wait.
 */
#include "printing/invoice_print_service.h"
#include "core/api_service.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/preferences.h"
#include "core/send_within.h"
#include "core/spawn.h"
#include "core/web_url.h"
#include "platform/system_printing.h"
#include "printing/pdf_bill_document.h"
#include "printing/print_payload.h"
#include "printing/printing_api.h"
#include "printing/receipt_layout_config.h"
#include "printing/system_printer_picker.h"
#include "printing/thermal_receipt_engine.h"
#include "ui/theme/icons.h"
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace {
void logConsole(const QString &line)
{
    qCWarning(lcConsole).noquote() << line;
}

void logConsole(const LogText &line)
{
    qCWarning(lcConsole).noquote() << line;
}

// Holds one bound for the whole process, set to the default on first use. Returning a reference
// lets setLogoTimeout() change it for later fetches.
std::chrono::milliseconds &logoTimeout()
{
    static std::chrono::milliseconds bound = InvoicePrintService::kLogoTimeout;
    return bound;
}

const QString kJobName = QStringLiteral("Document");
} // namespace

void InvoicePrintService::setLogoTimeout(std::chrono::milliseconds bound)
{
    logoTimeout() = bound;
}

QCoro::Task<QImage> InvoicePrintService::fetchLogo(QString url)
{
    const QUrl address(url.trimmed());
    // Tested before any request is made, so an address with another scheme, such as a local file,
    // is never opened.
    if (!isWebUrl(address)) {
        logConsole(QStringLiteral("Error loading logo image: not an http or https address: ") + url);
        co_return QImage();
    }
    // A failure is carried out of the handler, logged and turned into a null image, so a broken
    // logo does not stop the bill.
    std::exception_ptr failure;
    try {
        QNetworkRequest request(address);
        ApiService::prepareRequest(request);
        QNetworkReply *reply = ApiService::network()->get(request);
        const RawAnswer answer = co_await sendWithin(reply, logoTimeout());
        // An error answer may carry a body of its own, so it is turned away before decoding.
        if (answer.status >= 400) {
            logConsole(QStringLiteral("Error loading logo image: HTTP %1").arg(answer.status));
            co_return QImage();
        }
        // Bytes that cannot be decoded give a null image, which is logged and returned like the
        // other failures.
        QImage image = QImage::fromData(answer.body);
        if (image.isNull())
            logConsole(QStringLiteral("Error loading logo image: the answer is not an image"));
        co_return image;
    } catch (...) {
        failure = std::current_exception();
    }
    logConsole(QStringLiteral("Error loading logo image: ") + exceptionText(failure));
    co_return QImage();
}

// The error pointer is used after a possible wait, so it must stay valid until the task has
// finished. generateAndPrintPdf() meets this with a local that lives in its own coroutine frame.
QCoro::Task<std::optional<PdfBillDocument>> InvoicePrintService::generateDocument(Json payload, QString printType,
                                                                                  double widthInMm, QString *error)
{
    QImage logo;
    const bool invoicePage = printType == QLatin1String(ThermalReceiptEngine::kQuick)
                             || printType == QLatin1String(ThermalReceiptEngine::kInvoice);
    const Json *logoUrl = presentMember(payload, "store_logo_img_url");
    // A ticket skips the download and its delay. A member that is missing, not a string or empty
    // leaves the logo null, and the document is built without it.
    if (invoicePage && logoUrl && logoUrl->is_string() && !logoUrl->get<std::string>().empty())
        logo = co_await fetchLogo(fromStd(logoUrl->get<std::string>()));
    co_return PdfBillDocument::build(printType, payload, widthInMm, logo, QDateTime::currentDateTime(), error);
}

QCoro::Task<QByteArray> InvoicePrintService::generatePdfBytes(Json payload, QString printType, double widthInMm)
{
    // No error pointer is passed, so a caller sees empty bytes but not the reason.
    const std::optional<PdfBillDocument> document = co_await generateDocument(std::move(payload), printType, widthInMm);
    co_return document ? document->toPdf() : QByteArray();
}

// Exceptions from building or printing are not caught here, apart from those of listing the
// printers; printPosInvoice() catches them for its callers.
QCoro::Task<bool> InvoicePrintService::generateAndPrintPdf(Json payload, QString printType, double widthInMm,
                                                           QWidget *context)
{
    // The widget may be destroyed while the document is built or the printers are listed. The
    // guarded pointer then turns null instead of dangling.
    QPointer<QWidget> view(context);
    QString error;
    const std::optional<PdfBillDocument> built =
        co_await generateDocument(std::move(payload), printType, widthInMm, &error);
    if (!built) {
        logConsole(QStringLiteral("Error printing POS invoice: ") + error);
        co_return false;
    }
    // Shared, so the paint routine stays valid for as long as the printing service holds it.
    const auto document = std::make_shared<const PdfBillDocument>(*built);
    const SystemPrinting::PaintDocument paint = [document](QPagedPaintDevice *device) {
        return document->paint(device);
    };
    const QPageLayout format = document->pageLayout();
    SystemPrinting &printing = SystemPrinting::instance();

    // Without a saved record the whole direct path is skipped and the dialog opens.
    if (const std::optional<Json> saved = getSavedPrinter()) {
        std::optional<SystemPrinter> target;
        QString directFailure;
        QList<SystemPrinter> printers;
        try {
            printers = co_await printing.listPrinters();
        } catch (...) {
            // Failing to list the printers is not fatal: the reason is kept, no target is chosen,
            // and the dialog takes over below.
            directFailure = ownerText(std::current_exception());
        }
        if (directFailure.isEmpty()) {
            const QString url = jsonString(*saved, "url");
            const QString name = jsonString(*saved, "name");
            // All printers are tried by address before any is tried by name, so a renamed printer
            // is still found. If the record says name "Bar" with address U2, and the list holds
            // "Kitchen" at U2 and "Bar" at U3, "Kitchen" is chosen. An empty saved address matches
            // nothing.
            for (const SystemPrinter &printer : printers) {
                if (!url.isEmpty() && printer.url == url) {
                    target = printer;
                    break;
                }
            }
            // The !target condition skips this pass after an address match and also stops it at
            // the first matching name.
            for (int i = 0; !target && i < printers.size(); ++i) {
                if (printers[i].name == name)
                    target = printers[i];
            }
            if (!target)
                directFailure = QStringLiteral("Saved printer not found");
        }
        // Once a printer is found its answer is final: a refused job returns false and does not
        // open the dialog. The fallback is for a printer that could not be listed or found.
        if (target) {
            const bool accepted = co_await printing.printDirect(*target, format, kJobName, paint);
            if (!accepted)
                logConsole(QStringLiteral("Error printing POS invoice: the printer ") + target->name
                           + QStringLiteral(" refused the job"));
            co_return accepted;
        }
        logConsole(QStringLiteral("Direct print failed, falling back to dialog: ") + directFailure);
    }
    const bool printed = co_await printing.printWithDialog(view, format, kJobName, paint);
    if (!printed)
        logConsole(QStringLiteral("Error printing POS invoice: the print dialog was cancelled or the job refused"));
    co_return printed;
}

QCoro::Task<bool> InvoicePrintService::printPosInvoice(QString orderId, QString printType, double widthInMm,
                                                       QWidget *context)
{
    QPointer<QWidget> view(context);
    std::exception_ptr failure;
    try {
        const PrintData::Extraction data = co_await PrintingApi::getPrintData(orderId, widthInMm);
        // Only Payload leaves the switch and goes on to print; the other outcomes log their reason
        // and return false.
        switch (data.outcome) {
        case PrintData::Outcome::Payload:
            break;
        case PrintData::Outcome::RequestFailed:
            logConsole(data.failure);
            co_return false;
        case PrintData::Outcome::NoPayload:
            logConsole(QStringLiteral("Failed to find invoice data payload in response: ") + data.failure);
            co_return false;
        case PrintData::Outcome::Raised:
        case PrintData::Outcome::Malformed:
            logConsole(QStringLiteral("Error printing POS invoice: ") + data.failure);
            co_return false;
        }
        // Awaited inside the try block, so that an exception raised while building or printing
        // also ends as a logged false.
        co_return co_await generateAndPrintPdf(data.payload, printType, widthInMm, view);
    } catch (...) {
        failure = std::current_exception();
    }
    logConsole(QStringLiteral("Error printing POS invoice: ") + exceptionText(failure));
    co_return false;
}

const QList<PaperSize> &InvoicePrintService::paperSizes()
{
    // Built on first use and kept for the life of the program, so the returned reference stays
    // valid.
    static const QList<PaperSize> sizes{
        {QStringLiteral("2 Inch (50.8mm)"), 50.8},
        {QStringLiteral("3 Inch (76.2mm)"), 76.2},
        {QStringLiteral("A4 Size"), 210.0},
    };
    return sizes;
}

QString InvoicePrintService::getPaperSizeLabel(double widthInMm)
{
    // Exact comparison works for widths taken from paperSizes() itself. A width such as 50.81
    // matches none and is shown as a number.
    for (const PaperSize &size : paperSizes()) {
        if (size.widthInMm == widthInMm)
            return size.label;
    }
    return jsonText(Json(widthInMm)) + QStringLiteral("mm");
}

int InvoicePrintService::charsPerLineForWidth(double widthInMm)
{
    // The bound is inclusive: 50.8 gives 32, while 76.2 and 210.0 give 48.
    return widthInMm <= 50.8 ? 32 : 48;
}

void InvoicePrintService::saveDefaultPaperSize(double widthInMm)
{
    Preferences::setDouble(QLatin1String(kPaperSizeKey), widthInMm);
    const int chars = charsPerLineForWidth(widthInMm);
    // Both layouts are loaded, changed in one field and saved back, so their other settings carry
    // over.
    for (const char *type : {ReceiptLayoutConfig::kReceiptType, ReceiptLayoutConfig::kKotType}) {
        ReceiptLayoutConfig layout = ReceiptLayoutConfig::load(QString::fromLatin1(type));
        layout.paperWidthChars = chars;
        layout.save();
    }
}

std::optional<double> InvoicePrintService::getSavedPaperSize()
{
    // A value that was never stored, is null or does not convert to a number counts as no saved
    // size. The finite check is separate because infinity and NaN do convert. Zero and negative
    // widths are not filtered out.
    const QVariant v = Preferences::value(QLatin1String(kPaperSizeKey));
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const double width = v.toDouble(&ok);
    return (ok && std::isfinite(width)) ? std::optional<double>(width) : std::nullopt;
}

void InvoicePrintService::saveConnectionType(const QString &type)
{
    Preferences::setString(QLatin1String(kConnectionTypeKey), type);
}

std::optional<QString> InvoicePrintService::getSavedConnectionType()
{
    return Preferences::maybeString(QLatin1String(kConnectionTypeKey));
}

// An empty optional equals none of the strings and so ends at "Unknown", as does a type in
// different letter case.
QString InvoicePrintService::getConnectionTypeLabel(const std::optional<QString> &type)
{
    if (type == QLatin1String("bluetooth"))
        return QStringLiteral("Bluetooth");
    if (type == QLatin1String("wifi"))
        return QStringLiteral("WiFi / Network");
    if (type == QLatin1String("wired"))
        return QStringLiteral("Wired (USB)");
    return QStringLiteral("Unknown");
}

QStringView InvoicePrintService::getConnectionTypeIcon(const std::optional<QString> &type)
{
    if (type == QLatin1String("bluetooth"))
        return Icons::bluetooth;
    if (type == QLatin1String("wifi"))
        return Icons::wifi;
    if (type == QLatin1String("wired"))
        return Icons::usb;
    return Icons::print;
}

void InvoicePrintService::saveDefaultPrinter(const QString &name, const QString &url)
{
    // Name and address are stored together as one value, so saving replaces both at once and they
    // cannot come from different printers.
    const Json record{{"name", toStd(name)}, {"url", toStd(url)}};
    Preferences::setString(QLatin1String(kDefaultPrinterKey), QString::fromUtf8(jsonBytes(record)));
}

std::optional<Json> InvoicePrintService::savedRecord(const QString &key)
{
    const std::optional<QString> text = Preferences::maybeString(key);
    if (!text)
        return std::nullopt;
    std::optional<Json> record = parseJson(text->toUtf8());
    // An array or a bare number is valid JSON but not a record; turning it away here lets callers
    // look up members directly.
    if (!record || !record->is_object())
        return std::nullopt;
    return record;
}

std::optional<QString> InvoicePrintService::recordName(const std::optional<Json> &record)
{
    if (!record)
        return std::nullopt;
    const auto name = record->find("name");
    // Only a missing or null name counts as none, so an empty name is still returned as a name.
    if (name == record->end() || name->is_null())
        return std::nullopt;
    return jsonText(*name);
}

std::optional<Json> InvoicePrintService::getSavedPrinter()
{
    return savedRecord(QLatin1String(kDefaultPrinterKey));
}

std::optional<QString> InvoicePrintService::getSavedPrinterName()
{
    return recordName(getSavedPrinter());
}

void InvoicePrintService::clearDefaultPrinter()
{
    // With the record gone, the next generateAndPrintPdf() goes straight to the dialog.
    Preferences::remove(QLatin1String(kDefaultPrinterKey));
}

QByteArray InvoicePrintService::getAutoCutBytes(int feedLines)
{
    // The count has to fit one byte, so only its low eight bits are sent: 3 stays 3, but 256
    // becomes 0.
    return QByteArray("\x1d\x56\x42", 3) + char(feedLines & 0xff);
}

QCoro::Task<bool> InvoicePrintService::showPrinterPickerDialog(QWidget *context)
{
    return pickSystemPrinter(context);
}
