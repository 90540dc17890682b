/*
 * Reads loosely typed JSON values and turns them into the texts a stock screen shows. valueOf()
 * fetches a value, number() and wholeNumber() reduce it to a figure with 0 as the fallback, and
 * the formatters build on those two or on the value's text. fmt() and fmtRaw() start from text
 * instead and hand it back unchanged when it does not parse. The one thing shared between calls is
 * a constant null.
 */
#include "stock/stock_format.h"
#include "core/format.h"
#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace {
const Json kNone;

bool isNone(const Json &value) { return value.is_null(); }
} // namespace

// The result is a reference into the record, or to the shared null, so the record must outlive it;
// a temporary record would leave it dangling.
const Json &StockFormat::valueOf(const Json &record, const char *key)
{
    if (!record.is_object())
        return kNone;
    const auto it = record.find(key);
    return it == record.end() ? kNone : *it;
}

bool StockFormat::flagOn(const Json &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string())
        return value.get<std::string>() == "true";
    if (value.is_number())
        return value.get<double>() == 1.0;
    return false;
}

double StockFormat::number(const Json &value)
{
    if (isNone(value))
        return 0;
    bool ok = false;
    const double parsed = jsonText(value).toDouble(&ok);
    return ok ? parsed : 0;
}

qint64 StockFormat::wholeNumber(const Json &value)
{
    // Integers skip the text step. is_number_integer() is true for unsigned values too, so the
    // stored kind is checked before the value is read.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? qint64(value.get<quint64>()) : value.get<qint64>();
    if (isNone(value))
        return 0;
    bool ok = false;
    const qint64 parsed = jsonText(value).trimmed().toLongLong(&ok);
    return ok ? parsed : 0;
}

QString StockFormat::currency(const Json &value)
{
    return Format::rupeesGrouped(number(value));
}

QString StockFormat::plainNumber(const Json &value)
{
    return Format::fixed(number(value), 2);
}

QString StockFormat::oneDecimal(const Json &value)
{
    return Format::fixed(number(value), 1);
}

QString StockFormat::date(const Json &value)
{
    // Tested before wholeNumber() is called, since that would turn null into 0 and so into a day
    // at the 1970 epoch.
    if (!value.is_number_integer())
        return QStringLiteral("N/A");
    const qint64 seconds = wholeNumber(value);
    // Beyond what a date holds (about ±292 billion years in milliseconds): no date.
    constexpr qint64 kLimit = 8'000'000'000'000LL;
    if (seconds > kLimit || seconds < -kLimit)
        return QStringLiteral("N/A");
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    if (!moment.isValid())
        return QStringLiteral("N/A");
    return QLocale::c().toString(moment, QStringLiteral("dd MMM yyyy"));
}

QString StockFormat::capitalizeFirstLetter(const QString &text)
{
    // split() keeps the empty pieces between neighbouring spaces, so join() restores them; the
    // loop passes over them.
    QStringList pieces = text.split(QLatin1Char(' '));
    for (QString &piece : pieces)
        if (!piece.isEmpty())
            piece = piece.left(1).toUpper() + piece.mid(1).toLower();
    return pieces.join(QLatin1Char(' '));
}

QString StockFormat::categoryPath(const Json &productData)
{
    QStringList parts;
    for (const char *key : {"parent_category", "child_category"}) {
        const Json &value = valueOf(productData, key);
        const QString text = isNone(value) ? QString() : capitalizeFirstLetter(jsonText(value));
        if (!text.isEmpty())
            parts << text;
    }
    return parts.isEmpty() ? QStringLiteral("N/A") : parts.join(QStringLiteral(" / "));
}

QString StockFormat::stateCode(const Json &batch)
{
    const Json &value = valueOf(batch, "state_code_of_purchase");
    const QString text = isNone(value) ? QString() : capitalizeFirstLetter(jsonText(value));
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

QString StockFormat::fmt(const QString &text)
{
    QString digits = text;
    digits.remove(QLatin1Char('+'));
    bool ok = false;
    const double value = digits.toDouble(&ok);
    if (!ok)
        return text;
    return Format::signedGrouped(value, Format::Minus::Sign);
}

QString StockFormat::fmtRaw(const QString &text)
{
    const bool minus = text.startsWith(QLatin1Char('-'));
    const bool plus = text.startsWith(QLatin1Char('+'));
    bool ok = false;
    // Parsed without its sign, "-1500" gives 1500; the sign goes back in front after grouping, as
    // Format::kMinusSign instead of the hyphen.
    const double value = text.mid(minus || plus ? 1 : 0).toDouble(&ok);
    if (!ok)
        return text;
    const QString sign = minus ? QString(Format::kMinusSign) : plus ? QStringLiteral("+") : QString();
    return sign + Format::grouped(value);
}

// Expects the raw text, because fmtRaw() replaces the hyphen looked for here.
bool StockFormat::isConsumption(const QString &text)
{
    return text.startsWith(QLatin1Char('-'));
}
