/*
 * Holds the state of the coupon sheet while it is created or edited, checks it, words the live
 * preview and builds the JSON to send. Typed values stay as text until a body is built, so the
 * preview can show half-finished input. A form starts from forCreate or forEdit, and the mode then
 * decides which fields exist. Run check() before createBody() or updateData(): these do not
 * validate, and they turn unreadable numbers into 0. Expiry is kept apart from the text fields, as
 * optional Unix seconds.
 */
#include "marketing/coupon_form.h"
#include "core/format.h"
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <cmath>

#ifndef DORMEK_DEFAULT_COUPON_IMAGE_URL
// A build can define its own address. It must be a string literal, since defaultImageUrl() wraps
// it in QStringLiteral.
#define DORMEK_DEFAULT_COUPON_IMAGE_URL "https://images.dormek.in/coupons/default.png"
#endif

namespace {
using CouponField = CouponForm::Field;

// Together with isLimitField this decides how check() reads a field. A field in neither group only
// has to be non-empty, so a new numeric field must be added to one of them.
bool isAmountField(CouponField field)
{
    return field == CouponField::Discount || field == CouponField::MinOrder || field == CouponField::MaxDiscount
        || field == CouponField::MaxAmount;
}

bool isLimitField(CouponField field)
{
    return field == CouponField::UsageLimit || field == CouponField::PerUserLimit || field == CouponField::ItemLimit;
}

// The whole text must be a number: "12.5", "-1", an empty text and a value too large for 64 bits
// all give nothing, while "0" and " 7 " are accepted.
std::optional<qint64> readWhole(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> readNonNegative(const QString &text)
{
    const std::optional<double> value = Format::readAmount(text);
    return value && *value >= 0 ? value : std::nullopt;
}

// The value as held, so that an unchanged field reads back to the same number: 99.5, 500.
QString heldText(double value)
{
    // The 'f' format keeps exponents out of the input field, and the shortest form gives 99.5
    // without trailing zeros.
    return value == std::trunc(value) ? Format::fixed(value, 0) : QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// The last second of the day, so a coupon expiring today is still good today.
qint64 endOfDay(const QDate &date) { return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch(); }
} // namespace

CouponForm::CouponForm(Mode mode, Clock clock) : m_mode(mode), m_clock(std::move(clock)) {}

// Presets the three limits only. No expiry is chosen yet, so the preview says "Not set".
CouponForm CouponForm::forCreate(QString storeId, Clock clock)
{
    CouponForm form(Mode::Create, std::move(clock));
    form.m_storeId = std::move(storeId);
    form.setText(CouponField::UsageLimit, QStringLiteral("1000"));
    form.setText(CouponField::PerUserLimit, QStringLiteral("5"));
    form.setText(CouponField::ItemLimit, QStringLiteral("3"));
    return form;
}

// The two usage limits are not filled, as hasField() leaves them out in this mode. The expiry is
// always set here, even from a timestamp of 0, which then shows as a date in 1970 and the status
// "Expired".
CouponForm CouponForm::forEdit(const Coupon &coupon, Clock clock)
{
    CouponForm form(Mode::Edit, std::move(clock));
    form.m_couponId = coupon.id;
    form.setText(CouponField::Code, coupon.couponCode);
    form.setText(CouponField::Description, coupon.description);
    form.setText(CouponField::Discount, heldText(coupon.amount));
    form.setText(CouponField::MinOrder, heldText(coupon.minimumAmount));
    form.setText(CouponField::MaxDiscount, heldText(coupon.maximumDiscountAmountLimit));
    form.setText(CouponField::MaxAmount, heldText(coupon.maximumAmount));
    form.setText(CouponField::ItemLimit, QString::number(coupon.limitUsageToXItems));
    form.m_percent = coupon.isPercentDiscountType;
    form.freeShipping = coupon.freeShipping;
    form.universal = coupon.isUniversal;
    form.m_expiry = coupon.expiryTimestamp;
    return form;
}

// Each reading of the current time in this code goes through here, so a supplied clock controls
// the expiry status, the picker dates and the modified time alike. An empty clock falls back to
// the system time.
QDateTime CouponForm::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

// There is no default case, so a compiler can warn when a new field is not handled. The limit
// fields break out to the return at the end.
CouponForm::Tab CouponForm::tabOf(CouponField field)
{
    switch (field) {
    case CouponField::Code:
    case CouponField::Description:
        return Tab::General;
    case CouponField::Discount:
    case CouponField::MinOrder:
    case CouponField::MaxDiscount:
    case CouponField::MaxAmount:
        return Tab::Rules;
    case CouponField::UsageLimit:
    case CouponField::PerUserLimit:
    case CouponField::ItemLimit:
        break;
    }
    return Tab::Limits;
}

bool CouponForm::hasField(CouponField field) const
{
    // Neither the coupon record nor its update carries the usage limits.
    return !(isEdit() && (field == CouponField::UsageLimit || field == CouponField::PerUserLimit));
}

std::optional<QDate> CouponForm::expiryDate() const
{
    if (!m_expiry)
        return std::nullopt;
    // Converts to local time before taking the date, matching endOfDay(), which builds the instant
    // from a local date. A chosen day therefore reads back as the same day.
    return QDateTime::fromSecsSinceEpoch(*m_expiry).toLocalTime().date();
}

// An invalid date is ignored and the earlier choice stays.
void CouponForm::chooseExpiryDate(const QDate &date)
{
    if (date.isValid())
        m_expiry = endOfDay(date);
}

QString CouponForm::expiryDateText() const
{
    const std::optional<QDate> date = expiryDate();
    return date ? Format::englishDate(*date, QStringLiteral("dd MMM yyyy")) : QString();
}

// With no expiry chosen the answer is false. A coupon expiring today passes only after 23:59:59
// local time.
bool CouponForm::expiryHasPassed() const
{
    return m_expiry && QDateTime::fromSecsSinceEpoch(*m_expiry) < now();
}

QDate CouponForm::firstPickableDate() const { return now().date(); }

// Starts at the chosen date, or 30 days ahead when there is none, and is then pulled into the
// allowed range. On 10 June, no expiry gives 10 July, and one that ended on 1 May gives 10 June.
// std::clamp needs lastPickableDate() to be no earlier than the first date.
QDate CouponForm::pickerStartDate() const
{
    const QDate first = firstPickableDate();
    const QDate wanted = expiryDate().value_or(first.addDays(30));
    return std::clamp(wanted, first, lastPickableDate());
}

// Reports at most one problem per field, in the order of the enum. The loop casts indexes to
// fields, so the enum values must run from 0 to kFieldCount - 1 without gaps.
QList<CouponForm::Problem> CouponForm::check() const
{
    QList<Problem> problems;
    for (int i = 0; i < kFieldCount; ++i) {
        const auto field = CouponField(i);
        if (!hasField(field))
            continue;
        // Trimmed first, so a field holding only spaces counts as empty.
        const QString value = text(field).trimmed();
        if (value.isEmpty()) {
            problems.append({field, QStringLiteral("Required")});
            continue;
        }
        if (isAmountField(field)) {
            // Zero is fine for the other amounts but not for the discount. A rupee discount is
            // judged in paise, since that is what amount() sends: 0.001 is above 0 as typed but
            // comes to 0 paise and is refused. A percentage is judged as typed, so 100 passes and
            // 100.5 does not.
            const std::optional<double> number = readNonNegative(value);
            if (!number)
                problems.append({field, QStringLiteral("Enter a valid number")});
            else if (field == CouponField::Discount && (m_percent ? *number <= 0 : Format::paise(*number) <= 0))
                problems.append({field, QStringLiteral("Enter a value above 0")});
            else if (field == CouponField::Discount && m_percent && *number > 100)
                problems.append({field, QStringLiteral("A percentage cannot exceed 100")});
        } else if (isLimitField(field) && !readWhole(value)) {
            problems.append({field, QStringLiteral("Enter a valid number")});
        }
    }
    return problems;
}

// Shows the code exactly as typed, with a placeholder that depends on the mode while the field is
// empty.
QString CouponForm::previewCode() const
{
    const QString code = text(CouponField::Code);
    if (!code.isEmpty())
        return code;
    return isEdit() ? QStringLiteral("CODE") : QStringLiteral("NEW COUPON");
}

// Uses the raw text rather than the parsed number, so the preview follows each keystroke: "12."
// shows as "₹12." and an empty field as 0.
QString CouponForm::previewDiscount() const
{
    const QString value = text(CouponField::Discount).isEmpty() ? QStringLiteral("0") : text(CouponField::Discount);
    return m_percent ? value + QLatin1Char('%') : QStringLiteral("₹") + value;
}

QString CouponForm::previewMinimum() const
{
    const QString value = text(CouponField::MinOrder).isEmpty() ? QStringLiteral("0") : text(CouponField::MinOrder);
    return QStringLiteral("Min ₹") + value;
}

QString CouponForm::previewDate() const
{
    return m_expiry ? expiryDateText() : QStringLiteral("Not set");
}

QString CouponForm::previewStatus() const
{
    // A coupon being created is "New" whatever expiry has been picked.
    if (!isEdit())
        return QStringLiteral("New");
    return expiryHasPassed() ? QStringLiteral("Expired") : QStringLiteral("Active");
}

QString CouponForm::discountLabel() const
{
    return m_percent ? QStringLiteral("Percentage (%)") : QStringLiteral("Amount (₹)");
}

QString CouponForm::discountHint() const { return m_percent ? QStringLiteral("e.g. 15") : QStringLiteral("e.g. 100"); }

// Text that cannot be read, or is negative, becomes 0 without any notice, which is why check() has
// to come first.
double CouponForm::amount(CouponField field) const
{
    const double typed = readNonNegative(text(field)).value_or(0);
    // A percentage goes as typed; an amount of rupees goes in paise.
    return field == CouponField::Discount && m_percent ? typed : Format::money(typed);
}

qint64 CouponForm::whole(CouponField field) const { return readWhole(text(field)).value_or(0); }

// Amounts go out as JSON numbers here, unlike Coupon::toJson(), which writes them as text.
Json CouponForm::createBody() const
{
    Json body = Json::object();
    body["coupon_code"] = toStd(text(CouponField::Code));
    body["store_id"] = toStd(m_storeId);
    body["img_url"] = toStd(defaultImageUrl());
    body["is_universal"] = universal;
    body["amount"] = amount(CouponField::Discount);
    body["is_percent_discount_type"] = m_percent;
    // Derived from the same flag as the line above, so exactly one of the two discount types is
    // true.
    body["is_amount_discount_type"] = !m_percent;
    body["description"] = toStd(text(CouponField::Description));
    // No chosen expiry is sent as 0.
    body["expiry_timestamp"] = m_expiry.value_or(0);
    body["usage_count"] = 0;
    body["individual_use"] = individualUse;
    // The four lists are set explicitly, so they go out as empty arrays rather than being absent.
    body["product_ids"] = Json::array();
    body["excluded_product_ids"] = Json::array();
    body["product_categories"] = Json::array();
    body["excluded_product_categories"] = Json::array();
    body["usage_limit"] = whole(CouponField::UsageLimit);
    body["usage_limit_per_user"] = whole(CouponField::PerUserLimit);
    body["limit_usage_to_x_items"] = whole(CouponField::ItemLimit);
    body["free_shipping"] = freeShipping;
    body["minimum_amount"] = amount(CouponField::MinOrder);
    body["maximum_discount_amount_limit"] = amount(CouponField::MaxDiscount);
    body["maximum_amount"] = amount(CouponField::MaxAmount);
    // Adding 500 ms before the division rounds to the nearest second: 1499 ms gives 1 and 1500 ms
    // gives 2.
    body["modified_on_timestamp"] = (now().toMSecsSinceEpoch() + 500) / 1000;
    return body;
}

// Holds only the editable values. The coupon id is not among them, and neither is the discount
// type, though the type still decides how amount() treats the discount.
Json CouponForm::updateData() const
{
    Json data = Json::object();
    data["coupon_code"] = toStd(text(CouponField::Code));
    data["amount"] = amount(CouponField::Discount);
    data["description"] = toStd(text(CouponField::Description));
    data["expiry_timestamp"] = m_expiry.value_or(0);
    data["minimum_amount"] = amount(CouponField::MinOrder);
    data["maximum_discount_amount_limit"] = amount(CouponField::MaxDiscount);
    data["maximum_amount"] = amount(CouponField::MaxAmount);
    data["limit_usage_to_x_items"] = whole(CouponField::ItemLimit);
    data["free_shipping"] = freeShipping;
    data["is_universal"] = universal;
    return data;
}

QString CouponForm::defaultImageUrl() { return QStringLiteral(DORMEK_DEFAULT_COUPON_IMAGE_URL); }
