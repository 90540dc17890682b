#pragma once
#include "core/json.h"
#include "marketing/coupon.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// What the create and edit sheets hold, without a window: the texts of the fields, the discount
// type, the switches and the expiry; the check of every field, the texts of the live preview, the
// create body and the update data.
class CouponForm
{
public:
    enum class Mode { Create, Edit };
    enum class Tab { General = 0, Rules = 1, Limits = 2 };
    // In the order a check meets them: tab by tab, top to bottom.
    enum class Field { Code, Description, Discount, MinOrder, MaxDiscount, MaxAmount, UsageLimit, PerUserLimit, ItemLimit };
    static constexpr int kFieldCount = 9;
    using Clock = std::function<QDateTime()>;

    struct Problem
    {
        Field field;
        QString message;   // "Required", "Enter a valid number", ...
    };

    // A new coupon of `storeId`: empty fields, the limits 1000, 5 and 3, a fixed discount, no date.
    static CouponForm forCreate(QString storeId, Clock clock = {});
    // `coupon` as held: its amounts unrounded, its own expiry and discount type.
    static CouponForm forEdit(const Coupon &coupon, Clock clock = {});

    Mode mode() const { return m_mode; }
    bool isEdit() const { return m_mode == Mode::Edit; }
    static Tab tabOf(Field field);
    // Whether the sheet shows and sends the field (the edit sheet has no usage limits).
    bool hasField(Field field) const;

    QString text(Field field) const { return m_texts[size_t(field)]; }
    void setText(Field field, const QString &text) { m_texts[size_t(field)] = text; }

    bool isPercent() const { return m_percent; }
    void setPercent(bool percent) { m_percent = percent; }
    bool freeShipping = false;
    bool universal = false;
    bool individualUse = false;

    // The expiry instant: the end of the chosen day, or the edited coupon's own until a day is chosen.
    std::optional<qint64> expirySeconds() const { return m_expiry; }
    std::optional<QDate> expiryDate() const;
    void chooseExpiryDate(const QDate &date);
    // "05 Jan 2026"; empty without a date.
    QString expiryDateText() const;
    bool expiryHasPassed() const;

    // The picker's range (today .. 1 Jan 2101) and the day it opens on, inside that range.
    QDate firstPickableDate() const;
    static QDate lastPickableDate() { return QDate(2101, 1, 1); }
    QDate pickerStartDate() const;

    // Every field whatever tab shows it; empty when all pass. The date is told apart (missingDate).
    QList<Problem> check() const;
    bool missingDate() const { return !m_expiry.has_value(); }

    // The live preview.
    QString previewCode() const;       // the code, or "NEW COUPON" / "CODE"
    QString previewDiscount() const;   // "₹100" or "15%"; an empty value shows 0
    QString previewMinimum() const;    // "Min ₹250"
    QString previewDate() const;       // "05 Jan 2026" or "Not set"
    QString previewStatus() const;     // "New", or "Expired" / "Active"
    QString discountLabel() const;     // "Amount (₹)" or "Percentage (%)"
    QString discountHint() const;      // "e.g. 100" or "e.g. 15"

    // The create request, in the back-end's order, stamped with the form's clock. Rupee amounts go
    // in paise, a percentage as typed.
    Json createBody() const;
    // The edit's "data": ten keys.
    Json updateData() const;
    QString couponId() const { return m_couponId; }
    QString storeId() const { return m_storeId; }

    // The image every new coupon carries (a build setting).
    static QString defaultImageUrl();

private:
    CouponForm(Mode mode, Clock clock);
    QDateTime now() const;
    double amount(Field field) const;
    qint64 whole(Field field) const;

    Mode m_mode;
    Clock m_clock;
    QString m_storeId;
    QString m_couponId;
    std::array<QString, kFieldCount> m_texts;
    bool m_percent = false;
    std::optional<qint64> m_expiry;
};
