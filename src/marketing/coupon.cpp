/*
 * Turns a coupon record into a Coupon and back, and words its figures for display. Reading goes
 * field by field through small helpers that each fall back to a default, so a bad field does not
 * affect the others. The text functions take the current time or the amount as arguments and keep
 * no state.
 */
#include "marketing/coupon.h"
#include "core/format.h"
#include <algorithm>
#include <cmath>

namespace {
// A text field: a text as it is, a number in its text form (an id sent as 7), anything else the default.
QString textOf(const Json &record, const char *key)
{
    if (!record.is_object())
        return {};
    const auto it = record.find(key);
    if (it == record.end() || !(it->is_string() || it->is_number()))
        return {};
    return jsonText(*it);
}

// Accepts a real JSON boolean only: 1 or "true" reads as false.
bool flagOf(const Json &record, const char *key)
{
    if (!record.is_object())
        return false;
    const auto it = record.find(key);
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

// A missing key and an unreadable amount both give 0, so the caller cannot tell them from a real
// zero.
double amountOf(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key))
        return 0;
    return Format::readAmount(record.at(key)).value_or(0);
}

// A figure without decimals when whole: 15 -> "15", 12.5 -> "12.5".
QString plainNumber(double value)
{
    // Twelve significant digits hide binary noise: 0.1 + 0.2 shows as "0.3".
    return value == std::trunc(value) ? Format::fixed(value, 0) : QString::number(value, 'g', 12);
}
} // namespace

Coupon Coupon::fromJson(const Json &record)
{
    Coupon c;
    c.id = textOf(record, "id");
    c.couponCode = textOf(record, "coupon_code");
    c.imgUrl = textOf(record, "img_url");
    c.isUniversal = flagOf(record, "is_universal");
    c.amount = amountOf(record, "amount");
    c.description = textOf(record, "description");
    // A missing timestamp becomes 0, the start of 1970, so such a coupon counts as expired.
    c.expiryTimestamp = jsonInt(record, "expiry_timestamp", 0);
    c.freeShipping = flagOf(record, "free_shipping");
    c.minimumAmount = amountOf(record, "minimum_amount");
    c.maximumDiscountAmountLimit = amountOf(record, "maximum_discount_amount_limit");
    c.maximumAmount = amountOf(record, "maximum_amount");
    // A whole number sent as 3.0 is the same limit as 3.
    c.limitUsageToXItems = jsonInt(record, "limit_usage_to_x_items", 0);
    c.isPercentDiscountType = flagOf(record, "is_percent_discount_type");
    return c;
}

Json Coupon::toJson() const
{
    return Json::object({{"id", toStd(id)},
                         {"coupon_code", toStd(couponCode)},
                         {"img_url", toStd(imgUrl)},
                         {"is_universal", isUniversal},
                         {"amount", toStd(Format::fixed(amount))},
                         {"description", toStd(description)},
                         {"expiry_timestamp", expiryTimestamp},
                         {"free_shipping", freeShipping},
                         {"minimum_amount", toStd(Format::fixed(minimumAmount))},
                         {"maximum_discount_amount_limit", toStd(Format::fixed(maximumDiscountAmountLimit))},
                         {"maximum_amount", toStd(Format::fixed(maximumAmount))},
                         {"limit_usage_to_x_items", limitUsageToXItems}});
}

QDateTime Coupon::expiry() const { return QDateTime::fromSecsSinceEpoch(expiryTimestamp).toLocalTime(); }

// The comparison is strict: at the exact second of expiry the coupon is still valid.
bool Coupon::isExpiredAt(const QDateTime &now) const { return expiry() < now; }

QString Coupon::discountText() const { return discountText(amount, isPercentDiscountType) + QStringLiteral(" OFF"); }

QString Coupon::discountText(double amount, bool percent)
{
    if (percent)
        return plainNumber(amount) + QLatin1Char('%');
    return QStringLiteral("₹") + Format::fixed(amount, 0);
}

QString Coupon::timeLeftText(const QDateTime &now, const QDateTime &expiry)
{
    // Integer division drops the part day, and a month counts as 30 days. So 30 days give "30d
    // left", 45 give "1m left", 365 give "12m left" and 366 give ">1y left". Past expiries come
    // out negative or 0 and are shown as "0d left".
    const qint64 days = now.secsTo(expiry) / 86400;
    if (days > 365)
        return QStringLiteral(">1y left");
    if (days > 30)
        return QStringLiteral("%1m left").arg(days / 30);
    return QStringLiteral("%1d left").arg(std::max<qint64>(days, 0));
}

QString Coupon::rupeesText(double amount)
{
    // The fraction is cut before formatting, because Format::fixed alone would round 99.9 up to
    // 100.
    return QStringLiteral("₹") + Format::fixed(std::trunc(amount), 0);
}
