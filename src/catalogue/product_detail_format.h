#pragma once
#include "core/json.h"
#include <QList>
#include <QRectF>
#include <QString>

// The value texts of the product detail: its cards, its stock batches and its reviews. A value that
// is "none" is an absent key or null; `valueOf` reads one so.
namespace ProductDetailFormat {

// The key's value; null when absent or when the record is no map.
const Json &valueOf(const Json &record, const char *key);
// The value's text form read as a decimal number; 0 when it is none or no number.
double parsed(const Json &value);

// "₹ 1250", "₹ 1250.50" (two decimals once there is a fraction), no grouping; none: "₹  0".
QString fmtMoney(const Json &value);
// Three decimals: "12.000"; none: "0".
QString fmtNum(const Json &value);
// Seconds since 1970 (UTC) as the local date "dd/MM/yyyy"; "—" for none, no number or out of range.
QString fmtTs(const Json &value);
// "18%", "2.5%"; none: "0%".
QString pct(const Json &value);
// Every space-separated word with its first letter upper-cased.
QString cap(const QString &text);
// A line break before every `every`-th character.
QString breakEvery(const QString &text, int every = 24);
// Empty, or "undefined" in any letter case.
bool isUndefined(const QString &text);

// A value shown as text: a text as it is, anything else in its plain form; none: empty.
QString text(const Json &value);

// The banner's category path: "Parent › Child" without undefined parts; empty when none is left.
QString categoryPath(const Json &record);
// The "Rating" row: "4.5 (12)"; "No ratings" when the count is 0 or absent.
QString ratingText(const Json &record);

enum class StatusTone { Green, Amber, Red, Slate };
// The banner chip's colour: the first of inactive, active, available, draft, discontinued it contains.
StatusTone bannerTone(const QString &status);
// The "Status" row's badge: green for active or available, amber for draft or inactive, else slate.
StatusTone badgeTone(const QString &status);

// A stock batch's "Left": the figure rounded to a whole number, and whether it is above 0.
QString leftText(const Json &batch);
bool hasLeft(const Json &batch);

// The barcode strip: the bars drawn for `text` across `width`, each from x to x + w. The same text
// always gives the same bars (a hash that does not change between runs); no text, no bars.
struct Bar
{
    double x = 0;
    double width = 0;
    bool operator==(const Bar &) const = default;
};
QList<Bar> barcodeBars(const QString &text, double width);

// ---- reviews ----
// The reviewer's name: customer_name, user_name, name, the first that is not empty; empty if none.
QString reviewerName(const Json &review);
// The avatar letter: the name's first character upper-cased; "?" without a name.
QString avatarLetter(const Json &review);
// Filled stars out of five: the rating rounded, halves up.
int filledStars(const Json &review);
// "05 Mar 2024": created_at (else timestamp), seconds or ISO text, in local time when it carries a
// zone; empty when there is none or it cannot be read.
QString reviewDate(const Json &review);
// The reviews chip: "1 review", "7 reviews".
QString reviewCount(int count);

} // namespace ProductDetailFormat
