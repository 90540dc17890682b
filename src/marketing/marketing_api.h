#pragma once
#include "core/write_pass.h"
#include "core/json.h"
#include "core/page_loader.h"
#include <QList>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The five sales analytics queries of one store over one period. The back-end does the counting
// and summing; the client sends the period and reads the lists.
struct AnalyticsQuery
{
    QString storeId;
    QString type;        // "custom", "weekly", "monthly" or "yearly"
    QString startDate;   // "yyyy-MM-dd" or empty
    QString endDate;
    QString year;        // sent as an integer when it is a whole number
    std::optional<QString> month;
    std::optional<int> week;   // order and payment methods only
    std::optional<int> day;
};

namespace StoreAnalyticsService {

inline constexpr char kRevenuePath[] = "/store-analytics-revenue/";
inline constexpr char kOrderCountPath[] = "/store-analytics-order-count/";
inline constexpr char kSentimentPath[] = "/store-analytics-sentiment/";
inline constexpr char kOrderMethodPath[] = "/store-analytics-order-method/";
inline constexpr char kPaymentMethodPath[] = "/store-analytics-payment-method/";

// Revenue, order count and sentiment: placed orders only; the month goes as text.
Json salesBody(const AnalyticsQuery &query);
// Order and payment methods: no order status; the month goes as an integer when whole, and the
// week and day when given.
Json methodBody(const AnalyticsQuery &query);

// Each gives the records under "response"; a refusal, a failed request or a "response" that is no
// list raises under the query's own prefix ("Failed to fetch revenue analytics: ...").
QCoro::Task<QList<Json>> getRevenueAnalytics(AnalyticsQuery query);
QCoro::Task<QList<Json>> getOrderCountAnalytics(AnalyticsQuery query);
QCoro::Task<QList<Json>> getSentimentAnalytics(AnalyticsQuery query);
QCoro::Task<QList<Json>> getOrderMethodAnalytics(AnalyticsQuery query);
QCoro::Task<QList<Json>> getPaymentMethodAnalytics(AnalyticsQuery query);

} // namespace StoreAnalyticsService

// The store's coupons.
namespace CouponsApi {
inline const QString kPath = QStringLiteral("/coupons/");
inline const QString kCreatePath = QStringLiteral("/add-coupon/");

// One page, newest expiry first; an answer that is no whole envelope, or whose "response" is there and
// no list, could not be read (never "no coupons"); one without "response" holds none. Failures are
// raised under "Failed to fetch coupons: ".
QCoro::Task<Page> couponsPage(int page, Json query, QString storeId);
// The body is the caller's map; "modified_on_timestamp" is added to it when it lacks one, before the
// call returns, so the caller sees the stamp sent. Whether the back-end accepted it.
QCoro::Task<bool> createCoupon(const WritePass &pass, Json &coupon);
QCoro::Task<bool> updateCoupon(const WritePass &pass, Json couponId, Json data);
} // namespace CouponsApi
