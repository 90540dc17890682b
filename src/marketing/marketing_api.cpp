#include "marketing/marketing_api.h"
#include "core/api_call.h"
#include <QDateTime>

namespace StoreAnalyticsService {

namespace {

// A whole number goes as an integer, anything else as the text it is.
Json wholeOrText(const QString &text)
{
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    return ok ? Json(number) : Json(toStd(text));
}

Json commonHead(const AnalyticsQuery &query)
{
    return Json{{"store_id", toStd(query.storeId)}, {"store_access", true}, {"type", toStd(query.type)}};
}

void addPeriod(Json &body, const AnalyticsQuery &query)
{
    body["start_date"] = toStd(query.startDate);
    body["end_date"] = toStd(query.endDate);
    body["year"] = wholeOrText(query.year);
}

// Envelope status 200 or 201 is an answer (its list, none when absent); anything else is a refusal
// shown as a failure, never an empty chart. The call's task is handed back, not awaited here: GCC 12
// destroys a braced temporary held across a co_await twice.
QCoro::Task<QList<Json>> fetchList(const char *path, Json body, const char *prefix)
{
    return ApiCall::list(ApiCall::ReadVerb::Post, QString::fromLatin1(path), std::move(body),
                         {.prefix = QString::fromLatin1(prefix)});
}

} // namespace

Json salesBody(const AnalyticsQuery &query)
{
    Json body = commonHead(query);
    body["order_status"] = "order_placed";
    addPeriod(body, query);
    if (query.month)
        body["month"] = toStd(*query.month);
    return body;
}

Json methodBody(const AnalyticsQuery &query)
{
    Json body = commonHead(query);
    addPeriod(body, query);
    if (query.month)
        body["month"] = wholeOrText(*query.month);
    if (query.week)
        body["week"] = *query.week;
    if (query.day)
        body["day"] = *query.day;
    return body;
}

QCoro::Task<QList<Json>> getRevenueAnalytics(AnalyticsQuery query)
{
    return fetchList(kRevenuePath, salesBody(query), "Failed to fetch revenue analytics: ");
}

QCoro::Task<QList<Json>> getOrderCountAnalytics(AnalyticsQuery query)
{
    return fetchList(kOrderCountPath, salesBody(query), "Failed to fetch order count analytics: ");
}

QCoro::Task<QList<Json>> getSentimentAnalytics(AnalyticsQuery query)
{
    return fetchList(kSentimentPath, salesBody(query), "Failed to fetch sentiment analytics: ");
}

QCoro::Task<QList<Json>> getOrderMethodAnalytics(AnalyticsQuery query)
{
    return fetchList(kOrderMethodPath, methodBody(query), "Failed to fetch order method analytics: ");
}

QCoro::Task<QList<Json>> getPaymentMethodAnalytics(AnalyticsQuery query)
{
    return fetchList(kPaymentMethodPath, methodBody(query), "Failed to fetch payment method analytics: ");
}

} // namespace StoreAnalyticsService

QCoro::Task<Page> CouponsApi::couponsPage(int page, Json query, QString storeId)
{
    Json body = Json::object({{"store_id", toStd(storeId)}, {"query", std::move(query)},
                              {"order_by", "-expiry_timestamp"}, {"page", page}});
    const ApiCall::Options options{.prefix = QStringLiteral("Failed to fetch coupons: "), .rules = {.wholeEnvelope = true}};
    // A page without "response" holds no coupons.
    const ApiCall::PageShape shape{.absentIsNothingFound = true};
    return ApiCall::page(ApiCall::ReadVerb::Post, kPath, std::move(body), options, shape);
}

QCoro::Task<bool> CouponsApi::createCoupon(const WritePass &pass, Json &coupon)
{
    // Stamped in the caller's own map, which reads it afterwards; the request sends a copy.
    if (coupon.is_object() && !coupon.contains("modified_on_timestamp"))
        coupon["modified_on_timestamp"] = (QDateTime::currentMSecsSinceEpoch() + 500) / 1000;
    return ApiCall::writeAccepted(pass, ApiCall::WriteVerb::Post, kCreatePath, coupon,
                                  {.prefix = QStringLiteral("Failed to create coupon: ")});
}

QCoro::Task<bool> CouponsApi::updateCoupon(const WritePass &pass, Json couponId, Json data)
{
    Json body = Json::object({{"coupon_id", std::move(couponId)}, {"data", std::move(data)}});
    return ApiCall::writeAccepted(pass, ApiCall::WriteVerb::Put, kPath, std::move(body),
                                  {.prefix = QStringLiteral("Failed to update coupon: ")});
}
