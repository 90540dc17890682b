#pragma once
#include <QString>

// The texts of the sales, payment and receipt registers that are more than a format call.
namespace SalesText {

// An ISO 8601 date or date-time as "MMM d, y" (Mar 7, 2025); a zoned time in local time. A text
// that does not read is shown as it came.
QString shortDate(const QString &isoDate);
// A GST rate: whole without decimals ("9"), else its shortest decimal form ("2.5").
QString rate(double percent);
// "CGST: 2.5% (₹12.50)".
QString taxLine(const QString &name, double rate, double amount);
// The quantity badge: "2x", "1.5x"; nothing is cut.
QString quantityBadge(double quantity);

// Receipts: money as the register and the detail show it: none -> "₹0.00", a number or numeric
// text -> "₹1234.50", other text -> "₹" and the text.
QString receiptMoney(const QString &valueText, bool absent);
// Receipts: "yyyy-MM-dd" as "MMM d, yyyy"; unreadable text as it came.
QString receiptListDate(const QString &text);
// The receipt detail's date: "2024-03-05" -> "05 Mar, 2024", "2024-3-9" -> "9 Mar, 2024"; any
// other number of parts as it came.
QString receiptDetailDate(const QString &text);
// The receipt detail's financial year in full: "2024-03-31" -> "FY 2023-2024"; empty when it
// does not read.
QString receiptFinancialYear(const QString &text);

} // namespace SalesText
