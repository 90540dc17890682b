/*
 * Builds the short strings shown for dates, rates, quantities, taxes and receipt money. The
 * functions keep no state between calls. Text that does not parse comes back as it was, except
 * that money gains a rupee sign and the financial year becomes empty, so a caller needs no error
 * path. The tax line and the quantity badge both take their number from rate().
 */
#include "sales/sales_text.h"
#include "core/format.h"
#include "sales/sales_register.h"
#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace SalesText {

QString shortDate(const QString &isoDate)
{
    const QDateTime when = saleDateTime(isoDate);
    if (!when.isValid())
        return isoDate;
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when.date(), QStringLiteral("MMM d, yyyy"));
}

QString rate(double percent)
{
    // The bound keeps the cast within qint64; infinity equals its own floor but fails the bound.
    // So 18.0 gives "18", while 2.5 takes the decimal form below.
    if (std::floor(percent) == percent && std::abs(percent) < 1e15)
        return QString::number(qint64(percent));
    return QString::number(percent, 'f', QLocale::FloatingPointShortest);
}

QString taxLine(const QString &name, double percent, double amount)
{
    return QStringLiteral("%1: %2% (%3)").arg(name, rate(percent), Format::rupees(amount));
}

QString quantityBadge(double quantity) { return rate(quantity) + QLatin1Char('x'); }

QString receiptMoney(const QString &valueText, bool absent)
{
    if (absent)
        return QStringLiteral("₹0.00");
    bool ok = false;
    const double value = valueText.trimmed().toDouble(&ok);
    return ok ? Format::rupees(value) : QStringLiteral("₹") + valueText;
}

QString receiptListDate(const QString &text)
{
    const QDateTime when = saleDateTime(text);
    if (!when.isValid())
        return text;
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(when.date(), QStringLiteral("MMM d, yyyy"));
}

QString receiptDetailDate(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return text;
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    bool ok = false;
    const int month = parts[1].toInt(&ok);
    // A month outside 1 to 12 stays as typed: "2024-13-05" gives "05 13, 2024".
    const QString monthText = ok && month >= 1 && month <= 12 ? QString::fromLatin1(months[month - 1]) : parts[1];
    return QStringLiteral("%1 %2, %3").arg(parts[2], monthText, parts[0]);
}

QString receiptFinancialYear(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() < 2)
        return {};
    bool yearOk = false;
    bool monthOk = false;
    const int year = parts[0].toInt(&yearOk);
    const int month = parts[1].toInt(&monthOk);
    if (!yearOk || !monthOk)
        return {};
    // The year starts in April: 2024-03 gives 2023, 2024-04 gives 2024.
    const int start = month < 4 ? year - 1 : year;
    return QStringLiteral("FY %1-%2").arg(start).arg(start + 1);
}

} // namespace SalesText
