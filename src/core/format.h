#pragma once
#include "core/json.h"
#include <QChar>
#include <QDate>
#include <QString>
#include <initializer_list>
#include <optional>

class QDateTime;

// Money, numbers, dates and financial years as every screen writes them.
// Every fixed-decimal text goes through fixed(): an exact tie rounds away from
// zero (0.125 -> 0.13), decided on the value's shortest round-trip decimal
// text, where printf and QString::number round ties to even.
namespace Format {

inline constexpr QChar kMinusSign{u'\u2212'};   // − as the reports write it
inline constexpr QChar kRupeeSign{u'\u20B9'};   // ₹

enum class Minus {
    Hyphen,   // "-"
    Sign,     // "−" (U+2212)
};

// Fixed decimals without grouping, "-" before a negative: 1234.5 -> "1234.50",
// -0.125 -> "-0.13", fixed(12.5, 0) -> "13". A value that rounds to zero has no sign.
QString fixed(double value, int decimals = 2);

// Indian grouping "#,##,##0.00" of the absolute value: 1234567.5 -> "12,34,567.50".
QString grouped(double value);

// Indian grouping with the sign before the digits: -1234.5 -> "−1,234.50"
// (reports), or "-1,234.50" with Minus::Hyphen.
QString signedGrouped(double value, Minus minus = Minus::Sign);

// "₹" and fixed(value): "₹1234.50", "₹-12.50" (the minus follows the rupee sign).
QString rupees(double value);

// Crore and lakh in short, two decimals without grouping: 12500000 -> "1.25Cr", 340000 -> "3.40L",
// 99999.5 -> "99999.50"; a negative value always takes the plain form (-250000 -> "-250000.00").
QString compactAmount(double value);

// "₹" with Indian grouping, the sign before the rupee sign: "₹1,23,45,678.90",
// "-₹12.50", or "−₹1,234.50" with Minus::Sign.
QString rupeesGrouped(double value, Minus minus = Minus::Hyphen);

// "₹" with the whole part grouped by threes, two decimals: "₹12,345.50", "₹1,234,567.00", "-₹5.00".
// Only the sales overview writes amounts this way; everything else groups the Indian way.
QString rupeesThousands(double value);

// An amount written as text: C locale whatever the system's, trimmed, a sign and an exponent
// allowed ("-1.5e3"); none for an empty, non-numeric or non-finite text ("n/a", "inf").
std::optional<double> readAmount(const QString &text);
// A back-end amount: a number as it is, a text read as above; none for anything else.
std::optional<double> readAmount(const Json &value);

// Amounts on the wire. An amount the owner sees and sends is rounded once to paise, the way fixed()
// rounds it for the screen (an exact tie of its decimal text away from zero), and goes as a double
// whose JSON text has at most two decimals: 8112.639999999999 -> 8112.64, 10.125 -> 10.13. What is
// shown is what is sent. Quantities and rates are no such amounts: they go as typed or read.
double money(double value);   // a value that is no finite number comes back as it is
// readAmount(text), then money(): " 100.456 " -> 100.46; none for a text that is no number ("1,234.50").
std::optional<double> readMoney(const QString &text);
// The same rounding in whole paise, for totals worked on integers: 8112.639999999999 -> 811264,
// -0.005 -> -1, NaN -> 0; saturates past the range of qint64.
qint64 paise(double value);
// 811264 -> 8112.64, a money() value.
double fromPaise(qint64 paise);
// A line's amount in paise: the product of the factors worked exactly on their decimal texts and
// rounded once, 12 × 4.35 -> 5220, 1.125 × 100.22 -> 11275 (112.7475). The last `percents` factors
// are percentages: productPaise({cost, quantity, 100 + gstPercent}, 1). A factor that is no finite
// number makes it 0.
qint64 productPaise(std::initializer_list<double> factors, int percents = 0);

// The report forms of a back-end amount: a number (or numeric text) grouped, a text that is no
// number shown as it came, an absent or null amount "0.00".
QString groupedText(const Json &value);
QString signedGroupedText(const Json &value, Minus minus = Minus::Sign);
// Whether a back-end amount is zero; one that is no number counts as zero.
bool isZeroAmount(const Json &value);

// "yyyy-MM-dd"; empty for an invalid date. A date-time that carries a zone
// (UTC, an offset, a time zone) is turned into local time first.
QString date(const QDate &date);
QString date(const QDateTime &dateTime);

// Reads "yyyy-MM-dd" exactly; an invalid QDate when the text is no such date.
QDate parseDate(const QString &text);

// Reads an ISO date, a time part allowed ("2024-04-01", "2024-04-01T10:30:00Z"); the date as
// written, an invalid QDate when the text is empty or no such date.
QDate parseIsoDate(const QString &text);

// A date in `pattern` ("dd MMM yyyy", "MMM yyyy", "MMM dd, yyyy", "MM/dd/yyyy") with English month
// names whatever the system's language; empty for an invalid date.
QString englishDate(const QDate &date, const QString &pattern);

// The financial year runs from 1 April to 31 March.
int financialYearStartYear(const QDate &date);   // 2026-03-31 -> 2025, 2026-04-01 -> 2026
QDate financialYearStart(const QDate &date);     // 1 April of date's financial year
QDate financialYearEnd(const QDate &date);       // 31 March that closes it

// "FY 2024-25": the start year, "-", the end year without its first two digits.
QString label(int startYear, int endYear);
// The label of the financial year that holds date.
QString label(const QDate &date);

} // namespace Format
