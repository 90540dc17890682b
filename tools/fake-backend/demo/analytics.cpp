/*
 * Answers sales analytics queries from a year of invented daily figures that is built once, when
 * the routes are installed. Each request is first checked by validPeriod, then handed to a
 * function that picks the days asked about, sums them and builds the JSON records. Those functions
 * rely on that check and do not test the dates again. The days are stored oldest first in a shared
 * constant vector, so the routes can share it without changing it.
 */
#include "demo/analytics.h"
#include "demo/demo_common.h"
#include <QDate>
#include <QLocale>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace demo_analytics {

// Counts today, so the oldest day lies 364 days back.
constexpr int kDays = 365;

// One day's figures. Both arrays add up to orders, because seededYear gives one slot in each
// whatever the others leave.
struct DaySales
{
    QDate date;
    double revenue = 0;
    int orders = 0;
    std::array<int, 3> byMethod{};    // dine in, takeaway, delivery
    std::array<int, 4> byPayment{};   // UPI, cash, card, cash on delivery
    double sentiment = 0;             // 0 to 5
};

// The names go by position with DaySales::byMethod and byPayment, so reordering either side alone
// would label the counts wrongly.
const std::array<const char *, 3> kMethods{"Dine In", "Takeaway", "Delivery"};
const std::array<const char *, 4> kPayments{"UPI", "Cash", "Card", "Cash on Delivery"};

// A steady spread of numbers from the day alone, so the demo shows the same year every run.
quint32 mix(qint64 day, quint32 salt)
{
    // The product is taken in 64 bits and cut to its low 32, where unsigned wrap-around is well
    // defined. The salt gives each figure of the same day its own number, so orders and sentiment
    // do not rise and fall together.
    quint32 x = quint32(day * 2654435761u) ^ (salt * 40503u);
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return x;
}

// Builds the days oldest first. A date gets the same figures whatever day the year is built on,
// since they depend on its Julian day number alone.
std::vector<DaySales> seededYear(QDate today)
{
    std::vector<DaySales> days;
    for (int back = kDays - 1; back >= 0; --back) {
        DaySales sale;
        sale.date = today.addDays(-back);
        const qint64 day = sale.date.toJulianDay();
        const bool weekend = sale.date.dayOfWeek() >= 6;
        // Gives 18 to 39 orders on a weekday and 30 to 51 on a Saturday or Sunday, which Qt
        // numbers 6 and 7.
        sale.orders = 18 + int(mix(day, 1) % 22) + (weekend ? 12 : 0);
        // Shares are whole percentages rounded down, and delivery takes the rest so that no order
        // is lost. With 30 orders, 45% and 30%, dine in gets 13, takeaway 9 and delivery 8.
        const int dine = sale.orders * (40 + int(mix(day, 2) % 15)) / 100;
        const int take = sale.orders * (25 + int(mix(day, 3) % 10)) / 100;
        sale.byMethod = {dine, take, sale.orders - dine - take};
        const int upi = sale.orders * (45 + int(mix(day, 4) % 15)) / 100;
        const int cash = sale.orders * (20 + int(mix(day, 5) % 10)) / 100;
        // Cash on delivery cannot exceed the deliveries, nor a tenth of the orders. Card takes the
        // rest and stays at zero or above, as the other three reach at most 59, 29 and 10 percent.
        const int onDelivery = std::min(sale.byMethod[2], sale.orders / 10);
        sale.byPayment = {upi, cash, sale.orders - upi - cash - onDelivery, onDelivery};
        const double ticket = 210 + double(mix(day, 6) % 140);
        sale.revenue = std::round(sale.orders * ticket * 2) / 2;
        // Ranges from 3.2 to 4.79.
        sale.sentiment = 3.2 + double(mix(day, 7) % 160) / 100.0;
        days.push_back(sale);
    }
    return days;
}

// Reads a field sent either as a string or as a number. A missing field, another type or a body
// that is no object gives an empty string, so callers need no checks of their own.
QString text(const Json &body, const char *key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_string() ? fromStd(value.get<std::string>()) : value.is_number() ? jsonText(value) : QString();
}

// Gives 0 when the field is missing or is no whole number; spanOf turns a year of 0 into invalid
// dates, as QDate has no year 0.
int integer(const Json &body, const char *key)
{
    return text(body, key).toInt();
}

// Fixed to English so that month names in requests and answers do not follow the machine's locale.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Accepts "3" as well as "march" and gives 0 for an unknown name. Numbers are passed on without a
// range check: 13 makes an invalid QDate in spanOf, which validPeriod then refuses.
int monthNumber(const QString &name)
{
    bool ok = false;
    const int number = name.toInt(&ok);
    if (ok)
        return number;
    for (int month = 1; month <= 12; ++month)
        if (english().monthName(month).compare(name, Qt::CaseInsensitive) == 0)
            return month;
    return 0;
}

// The days a query asks about: its dates for "custom", else the asked year (and for order and
// payment methods, the asked month, week or day).
struct Span
{
    // Both ends belong to the span, and either may be an invalid date when the query was
    // malformed.
    QDate first;
    QDate last;
};

// The flag lets month, week and day narrow the span. Without it "monthly" and "weekly" cover the
// whole asked year.
Span spanOf(const Json &body, bool methods)
{
    const QString type = text(body, "type");
    const int year = integer(body, "year");
    if (type == QLatin1String("custom"))
        return {QDate::fromString(text(body, "start_date"), Qt::ISODate),
                QDate::fromString(text(body, "end_date"), Qt::ISODate)};
    if (methods) {
        const int month = monthNumber(text(body, "month"));
        if (type == QLatin1String("weekly") && month > 0) {
            // A missing day, or one below 1, counts as the first of the month.
            const QDate day(year, month, std::max(1, integer(body, "day")));
            // Weeks run from Sunday to Saturday. Qt numbers Sunday 7, which the remainder turns
            // into 0 steps back; Thursday 1 January 2026 goes back 4 days, so its week runs from
            // 28 December 2025 to 3 January 2026.
            const QDate sunday = day.addDays(-(day.dayOfWeek() % 7));
            return {sunday, sunday.addDays(6)};
        }
        if (type == QLatin1String("monthly") && month > 0) {
            // Stepping to the next month and back one day finds the last day without a table of
            // month lengths, leap years included.
            const QDate first(year, month, 1);
            return {first, first.addMonths(1).addDays(-1)};
        }
    }
    // Also reached by "monthly" and "weekly" when the month is missing or unknown.
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

FakeResponse answer(Json records)
{
    return FakeResponse::json(200, Json{{"status", 200}, {"message", "Analytics fetched"}, {"response", records}});
}

// The HTTP status stays 200 and the refusal is in the body's own status, so a client must read
// that field.
FakeResponse refused(const char *message)
{
    return FakeResponse::json(200, Json{{"status", 400}, {"message", message}});
}

// Runs ahead of the record functions. It uses the narrower span with month and day, so a bad month
// is refused even for queries that ignore it. A custom range that ends before it starts passes and
// matches no day.
bool validPeriod(const Json &body)
{
    const QString type = text(body, "type");
    if (type != QLatin1String("custom") && type != QLatin1String("weekly") && type != QLatin1String("monthly") &&
        type != QLatin1String("yearly"))
        return false;
    const Span span = spanOf(body, true);
    return span.first.isValid() && span.last.isValid();
}

// Revenue or order count: a record per day for "custom", per month for "monthly", per year for
// "yearly".
Json salesRecords(const std::vector<DaySales> &days, const Json &body, bool revenue)
{
    const QString type = text(body, "type");
    // Order counts are summed as doubles like revenue but sent as integers.
    const auto value = [revenue](double sum) { return revenue ? Json(sum) : Json(qint64(sum)); };
    const char *key = revenue ? "revenue" : "order_count";
    Json records = Json::array();
    if (type == QLatin1String("yearly")) {
        // The map keeps the years in ascending order. The asked year is not applied here: each
        // year that has seeded days gets a record.
        std::map<int, double> byYear;
        for (const DaySales &day : days)
            byYear[day.date.year()] += revenue ? day.revenue : day.orders;
        for (const auto &[year, sum] : byYear)
            records.push_back(Json{{"year", year}, {key, value(sum)}});
        return records;
    }
    if (type == QLatin1String("monthly")) {
        const int year = integer(body, "year");
        // Months without seeded days get no record, so a year the data covers in part gives fewer
        // than twelve.
        std::map<int, double> byMonth;
        for (const DaySales &day : days)
            if (day.date.year() == year)
                byMonth[day.date.month()] += revenue ? day.revenue : day.orders;
        for (const auto &[month, sum] : byMonth)
            records.push_back(Json{{"month", toStd(english().monthName(month))}, {"year", year}, {key, value(sum)}});
        return records;
    }
    // Reached by "custom" and also by "weekly", which without the month flag lists the days of the
    // whole asked year.
    const Span span = spanOf(body, false);
    for (const DaySales &day : days) {
        if (day.date < span.first || day.date > span.last)
            continue;
        records.push_back(Json{{"date", toStd(day.date.toString(Qt::ISODate))},
                               {"month", toStd(english().monthName(day.date.month()))},
                               {"year", day.date.year()},
                               {key, value(revenue ? day.revenue : day.orders)}});
    }
    return records;
}

// Sentiment: a record per week for "custom", per month for "monthly", per year for "yearly".
Json sentimentRecords(const std::vector<DaySales> &days, const Json &body)
{
    const QString type = text(body, "type");
    // Maps a group to its sum and day count. The key is the year with 0, the month or the week
    // behind it, so walking the map gives the records in date order.
    std::map<std::pair<int, int>, std::pair<double, int>> groups;
    const int year = integer(body, "year");
    const Span span = spanOf(body, false);
    for (const DaySales &day : days) {
        std::pair<int, int> group;
        if (type == QLatin1String("yearly")) {
            group = {day.date.year(), 0};
        } else if (type == QLatin1String("monthly")) {
            if (day.date.year() != year)
                continue;
            group = {year, day.date.month()};
        } else {
            if (day.date < span.first || day.date > span.last)
                continue;
            // The ISO week can belong to another year than the date: 1 January 2027 falls in week
            // 53 of 2026. Keying by the week's own year keeps such days with the rest of their
            // week.
            int weekYear = 0;
            const int week = day.date.weekNumber(&weekYear);
            group = {weekYear, week};
        }
        groups[group].first += day.sentiment;
        groups[group].second += 1;
    }
    Json records = Json::array();
    for (const auto &[group, sum] : groups) {
        // A group exists only once a day was added, so the count is at least 1. The average is
        // rounded to two decimals: 28.9 over 7 days gives 4.13.
        const double average = std::round(sum.first / sum.second * 100) / 100;
        if (type == QLatin1String("yearly"))
            records.push_back(Json{{"year", group.first}, {"average_sentiment", average}});
        else if (type == QLatin1String("monthly"))
            records.push_back(Json{{"month", toStd(english().monthName(group.second).toLower())},
                                   {"year", group.first},
                                   {"average_sentiment", average}});
        else
            records.push_back(Json{{"week", "W" + std::to_string(group.second)},
                                   {"year", group.first},
                                   {"average_sentiment", average}});
    }
    return records;
}

// Orders by order method or payment method over the asked span; methods without orders are left out.
template<size_t N>
Json methodRecords(const std::vector<DaySales> &days, const Json &body, const std::array<const char *, N> &names,
                   std::array<int, N> DaySales::*counts, const char *nameKey)
{
    // The member pointer chooses which counts to add up. Names and counts share the size N, so a
    // list of the wrong length does not compile.
    const Span span = spanOf(body, true);
    std::array<int, N> totals{};
    for (const DaySales &day : days) {
        if (day.date < span.first || day.date > span.last)
            continue;
        for (size_t i = 0; i < N; ++i)
            totals[i] += (day.*counts)[i];
    }
    Json records = Json::array();
    for (size_t i = 0; i < N; ++i)
        if (totals[i] > 0)
            records.push_back(Json{{nameKey, names[i]}, {"total_orders", totals[i]}});
    return records;
}

// Today's date is read once here, so the seeded year does not move on while the program runs.
void install(FakeBackend &backend)
{
    const auto days = std::make_shared<const std::vector<DaySales>>(seededYear(QDate::currentDate()));
    // The reference to the backend is used only while this function runs; the stored handler
    // copies just the record function, which holds its own share of the days.
    const auto route = [&backend](const char *path, std::function<Json(const Json &)> records) {
        onSignedIn(backend, "POST", QString::fromLatin1(path), [records](const RecordedRequest &request) {
            const Json body = request.json();
            if (!validPeriod(body))
                return refused("Invalid period");
            return answer(records(body));
        });
    };
    route("/store-analytics-revenue/", [days](const Json &body) { return salesRecords(*days, body, true); });
    route("/store-analytics-order-count/", [days](const Json &body) { return salesRecords(*days, body, false); });
    route("/store-analytics-sentiment/", [days](const Json &body) { return sentimentRecords(*days, body); });
    route("/store-analytics-order-method/", [days](const Json &body) {
        return methodRecords(*days, body, kMethods, &DaySales::byMethod, "order_method_name");
    });
    route("/store-analytics-payment-method/", [days](const Json &body) {
        return methodRecords(*days, body, kPayments, &DaySales::byPayment, "payment_method_name");
    });
}

} // namespace demo_analytics

void installDemoAnalytics(FakeBackend &backend) { demo_analytics::install(backend); }
