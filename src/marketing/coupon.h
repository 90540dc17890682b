#pragma once
#include "core/json.h"
#include <QDateTime>
#include <QString>

// One coupon of the store as the coupon list reads it and the edit sheet starts from. Read
// leniently: a field of the wrong type takes its default, so one odd record never fails a page.
struct Coupon
{
    QString id;
    QString couponCode;
    QString imgUrl;
    bool isUniversal = false;
    double amount = 0;
    QString description;
    qint64 expiryTimestamp = 0;   // Unix seconds
    bool freeShipping = false;
    double minimumAmount = 0;
    double maximumDiscountAmountLimit = 0;
    double maximumAmount = 0;
    qint64 limitUsageToXItems = 0;
    bool isPercentDiscountType = false;   // fixed when absent

    static Coupon fromJson(const Json &record);
    // The twelve keys of the record, the amounts as texts with two decimals ("150.00").
    Json toJson() const;

    // The expiry instant in local time.
    QDateTime expiry() const;
    bool isExpiredAt(const QDateTime &now) const;
    // "₹250 OFF", "₹100 OFF" for 99.5 (the nearest whole rupee) or "15% OFF".
    QString discountText() const;

    // What is left until `expiry`: ">1y left", "<m>m left" (31 days on), "<d>d left" (whole days).
    static QString timeLeftText(const QDateTime &now, const QDateTime &expiry);
    // "₹" and the whole rupees, the fraction dropped: 99.9 -> "₹99" (a card's minimum and limit).
    static QString rupeesText(double amount);
    // The discount figure: "₹" and the nearest whole rupee, the value as typed for a percentage.
    static QString discountText(double amount, bool percent);
};
