/*
 * Writes amounts as rounded, grouped text, reads them back from text or JSON, and handles dates
 * and financial years. An amount is first taken apart into the decimal digits it reads as, then
 * rounded on those digits into a sign, a whole part and a fraction. The public amount functions
 * mostly differ in how they group and prefix these pieces. Whole paise come from the same rounded
 * digits, so integer totals agree with the text on screen.
 */
#include "core/format.h"
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// A value rounded to a number of decimals, as digit texts.
struct Rounded
{
    bool negative = false;
    QString whole;      // digits, or "inf" / "nan"
    QString fraction;   // exactly the asked number of digits
};

// A finite value as a decimal: ±digits × 10^scale, no leading zeros (zero is "0").
struct Decimal
{
    bool negative = false;
    std::string digits = "1";
    int scale = 0;
};

// The value's shortest round-trip decimal digits, so 1.005 is the decimal it reads as, not the
// binary 1.00499999...
Decimal decimalOf(double value)
{
    // Shortest round-trip form in scientific notation: "-1.2345e+07".
    char buffer[64];
    // Needs a finite value: the parsing below relies on an exponent part, which inf and nan lack,
    // so roundHalfAway() and productPaise() filter those out first. The buffer is ample, as the
    // shortest form of a double takes at most 24 characters.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, size_t(result.ptr - buffer));
    Decimal out;
    if (!text.empty() && text.front() == '-') {
        out.negative = true;
        text.remove_prefix(1);
    }
    const size_t e = text.find('e');
    out.digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.')
            out.digits.push_back(c);
    std::string_view exponentText = text.substr(e + 1);
    const bool exponentNegative = exponentText.front() == '-';
    exponentText.remove_prefix(1);   // the sign is always written
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    if (exponentNegative)
        exponent = -exponent;
    // Dropping the point shifts the scale by the digits that followed it: 1.005 is written
    // 1.005e+00, so the digits are 1005 and the scale is 0 - 3 = -3.
    out.scale = exponent - (int(out.digits.size()) - 1);
    return out;
}

// The exact product, digit by digit: no binary rounding between the factors.
Decimal times(const Decimal &a, const Decimal &b)
{
    // A product of n and m digits has at most n + m digits, so the top cell can take the last
    // carry. The cells collect plain sums first; the carries follow from right to left.
    std::vector<int> sum(a.digits.size() + b.digits.size(), 0);
    for (size_t i = a.digits.size(); i-- > 0;)
        for (size_t j = b.digits.size(); j-- > 0;)
            sum[i + j + 1] += (a.digits[i] - '0') * (b.digits[j] - '0');
    for (size_t k = sum.size(); k-- > 1;) {
        sum[k - 1] += sum[k] / 10;
        sum[k] %= 10;
    }
    Decimal out;
    out.negative = a.negative != b.negative;
    out.scale = a.scale + b.scale;
    out.digits.clear();
    for (int d : sum)
        if (!out.digits.empty() || d != 0)
            out.digits.push_back(char('0' + d));
    if (out.digits.empty())
        out.digits = "0";
    return out;
}

// The one rounding helper: a decimal to a number of decimals, an exact tie away from zero.
Rounded roundDecimal(const Decimal &value, int decimals)
{
    decimals = std::max(0, decimals);
    Rounded out;
    out.negative = value.negative;
    const std::string &digits = value.digits;

    // Split at the decimal point: `pointAt` digits stand before it.
    const int digitCount = int(digits.size());
    // 0.005 has the digit 5 and scale -3, so pointAt is -2 and the fraction is padded to 005;
    // 9.995 has pointAt 1 and splits into 9 and 995.
    const int pointAt = digitCount + value.scale;
    std::string whole;
    std::string fraction;
    if (pointAt <= 0) {
        whole = "0";
        fraction = std::string(size_t(-pointAt), '0') + digits;
    } else if (pointAt >= digitCount) {
        whole = digits + std::string(size_t(pointAt - digitCount), '0');
    } else {
        whole = digits.substr(0, size_t(pointAt));
        fraction = digits.substr(size_t(pointAt));
    }

    // Decided before resize() cuts the digit off. The first dropped digit settles it: 5 or more
    // means half or above. The size test keeps the index in range when there is nothing to drop.
    const bool roundUp = int(fraction.size()) > decimals && fraction[size_t(decimals)] >= '5';
    fraction.resize(size_t(decimals), '0');
    if (roundUp) {
        std::string all = whole + fraction;
        int i = int(all.size()) - 1;
        // The carry runs through trailing nines: 9.995 at two decimals gives 999, which turns into
        // 000 and gains a leading 1. The split then counts from the right, as the whole part may
        // have grown: 10 and 00.
        while (i >= 0 && all[size_t(i)] == '9')
            all[size_t(i--)] = '0';
        if (i < 0)
            all.insert(all.begin(), '1');
        else
            ++all[size_t(i)];
        whole = all.substr(0, all.size() - size_t(decimals));
        fraction = all.substr(all.size() - size_t(decimals));
    }

    // No "-0.00": a value that rounds to zero carries no sign.
    if (whole.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos)
        out.negative = false;
    out.whole = QString::fromLatin1(whole.data(), qsizetype(whole.size()));
    out.fraction = QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    return out;
}

Rounded roundHalfAway(double value, int decimals)
{
    if (!std::isfinite(value)) {
        Rounded out;
        out.negative = std::isinf(value) && value < 0;
        out.whole = std::isnan(value) ? QStringLiteral("nan") : QStringLiteral("inf");
        return out;
    }
    return roundDecimal(decimalOf(value), decimals);
}

// Whole paise of a value rounded to two decimals; past the range of qint64 it saturates.
qint64 paiseOf(const Rounded &r)
{
    bool ok = false;
    // With exactly two decimals the joined digits are the paise: 8112 and 64 read as 811264. The
    // word inf does not convert either, so infinities saturate by their sign; nan would too, which
    // is why paise() catches it beforehand.
    const qint64 magnitude = (r.whole + r.fraction).toLongLong(&ok);
    if (!ok)
        return r.negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return r.negative ? -magnitude : magnitude;
}

QString joined(const QString &whole, const QString &fraction)
{
    return fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
}

// Indian grouping, as QLocale(English, India) groups: the last three digits,
// then pairs (1,23,45,678). Done on the digit text so no size is out of range.
QString indianGrouping(const QString &digits)
{
    if (digits.size() <= 3 || !digits.front().isDigit())
        return digits;
    // Works from right to left: 12345678 starts with 678, then takes 45, 23 and the lone 1.
    QString out = digits.right(3);
    qsizetype end = digits.size() - 3;
    while (end > 0) {
        const qsizetype start = std::max<qsizetype>(0, end - 2);
        out.prepend(digits.mid(start, end - start) + QLatin1Char(','));
        end = start;
    }
    return out;
}

// Groups of three from the right (1,234,567), for the one screen that writes amounts that way.
QString thousandsGrouping(const QString &digits)
{
    if (digits.size() <= 3 || !digits.front().isDigit())
        return digits;
    QString out;
    // The first group takes the remainder, or a full three when there is none: 1234567 starts with
    // 1, 123456 with 123, so no comma stands in front.
    const qsizetype first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out = digits.left(first);
    for (qsizetype i = first; i < digits.size(); i += 3)
        out += QLatin1Char(',') + digits.mid(i, 3);
    return out;
}

QString minusText(Format::Minus minus)
{
    return minus == Format::Minus::Sign ? QString(Format::kMinusSign) : QStringLiteral("-");
}

} // namespace

namespace Format {

QString fixed(double value, int decimals)
{
    const Rounded r = roundHalfAway(value, decimals);
    return (r.negative ? QStringLiteral("-") : QString()) + joined(r.whole, r.fraction);
}

QString grouped(double value)
{
    const Rounded r = roundHalfAway(value, 2);
    return joined(indianGrouping(r.whole), r.fraction);
}

// The sign comes from the rounded value, not from the input, so -0.004 gives 0.00 without a minus.
QString signedGrouped(double value, Minus minus)
{
    const Rounded r = roundHalfAway(value, 2);
    return (r.negative ? minusText(minus) : QString()) + joined(indianGrouping(r.whole), r.fraction);
}

std::optional<double> readAmount(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);   // QString::toDouble reads the C locale
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> readAmount(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return readAmount(QString::fromStdString(value.get<std::string>()));
    return std::nullopt;
}

// Going through the text yields the double nearest to the two-decimal value, whose shortest form
// then has no stray digits.
double money(double value)
{
    if (!std::isfinite(value))
        return value;
    return fixed(value, 2).toDouble();
}

std::optional<double> readMoney(const QString &text)
{
    const std::optional<double> amount = readAmount(text);
    return amount ? std::optional<double>(money(*amount)) : std::nullopt;
}

qint64 paise(double value)
{
    if (std::isnan(value))
        return 0;
    return paiseOf(roundHalfAway(value, 2));
}

// The division gives the same double as money() while the paise fit a double exactly, up to 2^53.
double fromPaise(qint64 paise) { return double(paise) / 100.0; }

qint64 productPaise(std::initializer_list<double> factors, int percents)
{
    Decimal product;
    for (double factor : factors) {
        if (!std::isfinite(factor))
            return 0;
        product = times(product, decimalOf(factor));
    }
    // Dividing by 100 is just a shift of the scale by two, so it stays exact: {100, 2, 118} with
    // one percentage has the product 23600, which becomes 236.00, or 23600 paise.
    product.scale -= 2 * std::max(0, percents);
    return paiseOf(roundDecimal(product, 2));
}

namespace {
QString amountText(const Json &value, const std::function<QString(double)> &form)
{
    // Null has to be tested first: readAmount() gives none for it, and jsonText() would then write
    // the word null.
    if (value.is_null())
        return QStringLiteral("0.00");
    if (const std::optional<double> amount = readAmount(value))
        return form(*amount);
    return jsonText(value);
}
} // namespace

QString groupedText(const Json &value)
{
    return amountText(value, [](double amount) { return grouped(amount); });
}

QString signedGroupedText(const Json &value, Minus minus)
{
    return amountText(value, [minus](double amount) { return signedGrouped(amount, minus); });
}

// Compares the unrounded value: 0.001 is not zero here, although groupedText() writes it as 0.00.
bool isZeroAmount(const Json &value)
{
    return readAmount(value).value_or(0.0) == 0.0;
}

QString rupees(double value)
{
    return kRupeeSign + fixed(value, 2);
}

// The unit is chosen before rounding, so 9999999 stays in lakh and reads 100.00L.
QString compactAmount(double value)
{
    if (value >= 1e7)
        return fixed(value / 1e7, 2) + QStringLiteral("Cr");
    if (value >= 1e5)
        return fixed(value / 1e5, 2) + QStringLiteral("L");
    return fixed(value, 2);
}

QString rupeesGrouped(double value, Minus minus)
{
    const Rounded r = roundHalfAway(value, 2);
    return (r.negative ? minusText(minus) : QString()) + kRupeeSign + joined(indianGrouping(r.whole), r.fraction);
}

QString rupeesThousands(double value)
{
    const Rounded r = roundHalfAway(value, 2);
    return (r.negative ? QStringLiteral("-") : QString()) + kRupeeSign + joined(thousandsGrouping(r.whole), r.fraction);
}

QString date(const QDate &date)
{
    return date.isValid() ? date.toString(kDateFormat) : QString();
}

// The day can change on the way to local time: 20:00 UTC on 31 March is already 1 April in India.
QString date(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return {};
    return date(dateTime.toLocalTime().date());
}

QDate parseDate(const QString &text)
{
    return QDate::fromString(text, kDateFormat);
}

QDate parseIsoDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The date part alone: a time after it (with or without a zone) does not move the day.
    const qsizetype cut = trimmed.indexOf(QRegularExpression(QStringLiteral("[T ]")));
    return QDate::fromString(cut < 0 ? trimmed : trimmed.left(cut), kDateFormat);
}

QString englishDate(const QDate &date, const QString &pattern)
{
    if (!date.isValid())
        return {};
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(date, pattern);
}

// January to March belong to the year before. Needs a valid date: QDate gives 0 for the year and
// month of an invalid one, which would come out as -1, so the callers below check first.
int financialYearStartYear(const QDate &date)
{
    return date.month() >= 4 ? date.year() : date.year() - 1;
}

QDate financialYearStart(const QDate &date)
{
    return date.isValid() ? QDate(financialYearStartYear(date), 4, 1) : QDate();
}

QDate financialYearEnd(const QDate &date)
{
    return date.isValid() ? QDate(financialYearStartYear(date) + 1, 3, 31) : QDate();
}

// Expects four-digit years: 1999 and 2000 give FY 1999-00.
QString label(int startYear, int endYear)
{
    return QStringLiteral("FY %1-%2").arg(startYear).arg(QString::number(endYear).mid(2));
}

QString label(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int start = financialYearStartYear(date);
    return label(start, start + 1);
}

} // namespace Format
