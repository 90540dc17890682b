/*
 * Keeps the demo store's coupons in memory and serves their listing, editing and creation. The
 * three handlers share one array, so an edit or a new coupon shows up in the next listing. Listing
 * filters and sorts a copy before cutting a page from it, which leaves the stored order alone.
 */
#include "demo/marketing.h"
#include "demo/demo_common.h"
#include <QDateTime>
#include <algorithm>
#include <memory>

namespace {
constexpr qint64 kDay = 86400;
constexpr int kPageSize = 10;

// The two discount-type flags are derived from one argument, so a seeded coupon is exactly one of
// percent or amount.
Json demoCoupon(int number, const char *code, double amount, bool percent, const char *description, qint64 expiry,
                bool universal, bool freeShipping, double minimum, double maximumDiscount)
{
    return Json{{"id", "cp-" + std::to_string(number)},
                {"coupon_code", code},
                {"img_url", ""},
                {"is_universal", universal},
                {"amount", amount},
                {"is_percent_discount_type", percent},
                {"is_amount_discount_type", !percent},
                {"description", description},
                {"expiry_timestamp", expiry},
                {"free_shipping", freeShipping},
                {"minimum_amount", minimum},
                {"maximum_discount_amount_limit", maximumDiscount},
                {"maximum_amount", 0},
                {"limit_usage_to_x_items", 3}};
}

// Expiry times are relative to the moment of seeding, so the first coupon has already expired at
// start and the others are still running.
Json seededCoupons()
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    Json coupons = Json::array({
        demoCoupon(1, "WELCOME50", 50, false, "Flat ₹50 off your first order", now - 10 * kDay, false, false, 299, 50),
        demoCoupon(2, "FESTIVE20", 20, true, "20% off during the festive week", now + 45 * kDay, false, false, 499, 200),
        demoCoupon(3, "FREESHIP", 40, false, "Free delivery on every product", now + 200 * kDay, true, true, 0, 40),
    });
    // Enough plain coupons for a second page.
    for (int i = 1; i <= 9; ++i) {
        const std::string code = "SAVE" + std::to_string(i * 10);
        coupons.push_back(demoCoupon(3 + i, code.c_str(), i * 10, false, "", now + (i * 20 + 5) * kDay, false, false,
                                     i * 100, i * 10));
    }
    return coupons;
}

// Anything but a string reads as empty, so a missing or null code in a query means no filter.
QString text(const Json &value) { return value.is_string() ? fromStd(value.get<std::string>()) : QString(); }

// The query's code matches any coupon whose code holds it, whatever the case.
Json listed(const Json &coupons, const Json &body)
{
    const Json query = body.is_object() ? body.value("query", Json::object()) : Json::object();
    const QString code = query.is_object() ? text(query.value("coupon_code", Json())) : QString();
    Json found = Json::array();
    for (const Json &coupon : coupons)
        if (code.isEmpty() || text(coupon.value("coupon_code", Json())).contains(code, Qt::CaseInsensitive))
            found.push_back(coupon);
    // Latest expiry first, with a missing expiry counted as 0. The stable sort keeps ties in
    // stored order: FESTIVE20 and SAVE20 both end 45 days out, and FESTIVE20 stays ahead, so pages
    // do not shuffle between requests.
    std::stable_sort(found.begin(), found.end(), [](const Json &a, const Json &b) {
        return jsonInt(a, "expiry_timestamp", 0) > jsonInt(b, "expiry_timestamp", 0);
    });
    return found;
}
} // namespace

void installDemoMarketing(FakeBackend &backend)
{
    auto coupons = std::make_shared<Json>(seededCoupons());
    // Starts one past the seeds, so the first added coupon is cp-13.
    auto nextId = std::make_shared<int>(int(coupons->size()) + 1);

    onSignedIn(backend, "POST", QStringLiteral("/coupons/"), [coupons](const RecordedRequest &r) {
        const Json body = r.json();
        const Json found = listed(*coupons, body);
        return demoPage(found.size(), [&found](size_t i) { return found[i]; }, body, kPageSize,
                        QStringLiteral("Coupons fetched"));
    });

    onSignedIn(backend, "PUT", QStringLiteral("/coupons/"), [coupons](const RecordedRequest &r) {
        const Json body = r.json();
        const Json id = body.is_object() ? body.value("coupon_id", Json()) : Json();
        const Json data = body.is_object() ? body.value("data", Json()) : Json();
        // Also catches a body that is not an object, since data is then null.
        if (!data.is_object())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("data is required"));
        for (Json &coupon : *coupons) {
            // Compared as JSON values, so the id must match in type as well as text.
            if (coupon["id"] != id)
                continue;
            // Keys in data replace those of the coupon and the rest stay. The merge is shallow: a
            // nested value is replaced whole.
            for (auto it = data.begin(); it != data.end(); ++it)
                coupon[it.key()] = it.value();
            return FakeResponse::envelope(200, coupon, QStringLiteral("Coupon updated"));
        }
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Coupon not found"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/add-coupon/"), [coupons, nextId](const RecordedRequest &r) {
        Json coupon = r.json();
        // A code made only of spaces is refused too. The id counter moves only after this check,
        // so a refused request uses up no number.
        if (!coupon.is_object() || text(coupon.value("coupon_code", Json())).trimmed().isEmpty())
            return FakeResponse::envelope(400, nullptr, QStringLiteral("coupon_code is required"));
        Json stored = Json{{"id", "cp-" + std::to_string((*nextId)++)}};
        for (auto it = coupon.begin(); it != coupon.end(); ++it)
            stored[it.key()] = it.value();
        coupons->push_back(stored);
        return FakeResponse::envelope(200, stored, QStringLiteral("Coupon created"));
    });
}
