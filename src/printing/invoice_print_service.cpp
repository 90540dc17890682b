#include "printing/invoice_print_service.h"
#include "core/preferences.h"
#include "ui/theme/icons.h"
#include "printing/receipt_layout_config.h"
#include <cmath>

const QList<PaperSize> &InvoicePrintService::paperSizes()
{
    static const QList<PaperSize> sizes{
        {QStringLiteral("2 Inch (50.8mm)"), 50.8},
        {QStringLiteral("3 Inch (76.2mm)"), 76.2},
        {QStringLiteral("A4 Size"), 210.0},
    };
    return sizes;
}

QString InvoicePrintService::getPaperSizeLabel(double widthInMm)
{
    for (const PaperSize &size : paperSizes()) {
        if (size.widthInMm == widthInMm)
            return size.label;
    }
    return jsonText(Json(widthInMm)) + QStringLiteral("mm");
}

int InvoicePrintService::charsPerLineForWidth(double widthInMm)
{
    return widthInMm <= 50.8 ? 32 : 48;
}

void InvoicePrintService::saveDefaultPaperSize(double widthInMm)
{
    Preferences::setDouble(QLatin1String(kPaperSizeKey), widthInMm);
    const int chars = charsPerLineForWidth(widthInMm);
    for (const char *type : {ReceiptLayoutConfig::kReceiptType, ReceiptLayoutConfig::kKotType}) {
        ReceiptLayoutConfig layout = ReceiptLayoutConfig::load(QString::fromLatin1(type));
        layout.paperWidthChars = chars;
        layout.save();
    }
}

std::optional<double> InvoicePrintService::getSavedPaperSize()
{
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
    const Json record{{"name", toStd(name)}, {"url", toStd(url)}};
    Preferences::setString(QLatin1String(kDefaultPrinterKey), QString::fromUtf8(jsonBytes(record)));
}

std::optional<Json> InvoicePrintService::savedRecord(const QString &key)
{
    const std::optional<QString> text = Preferences::maybeString(key);
    if (!text)
        return std::nullopt;
    std::optional<Json> record = parseJson(text->toUtf8());
    if (!record || !record->is_object())
        return std::nullopt;
    return record;
}

std::optional<QString> InvoicePrintService::recordName(const std::optional<Json> &record)
{
    if (!record)
        return std::nullopt;
    const auto name = record->find("name");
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
    Preferences::remove(QLatin1String(kDefaultPrinterKey));
}

QByteArray InvoicePrintService::getAutoCutBytes(int feedLines)
{
    return QByteArray("\x1d\x56\x42", 3) + char(feedLines & 0xff);
}
