#pragma once
#include "core/json.h"
#include "marketing/marketing_api.h"
#include "ui/kit/tone.h"
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the sales overview computes itself, without a window: the period's dates, the five
// queries' bodies, the two totals, the cards' labels and the bars and rings it draws from the
// answers. Everything takes "today" from the caller, so a fixed clock tests it.
namespace SalesOverview {

enum class Period { Daily, Weekly, Monthly, Yearly, Custom };

// "Daily", "Weekly", "Monthly", "Yearly", "Custom": the drop-down's entries in order.
QStringList periodNames();
QString periodName(Period period);
std::optional<Period> periodFromName(const QString &name);

struct Dates
{
    QDate start;
    QDate end;
    bool operator==(const Dates &other) const { return start == other.start && end == other.end; }
};

// The dates a period covers on `today`; Custom keeps `current`. The week runs from its Sunday
// (today on a Sunday) to the Saturday.
Dates periodDates(Period period, QDate today, Dates current = {});

// The bodies of one fetch: revenue, order count and sentiment share `sales`; order and payment
// methods share `methods`. The month name follows `today`, not the period's dates.
struct Queries
{
    AnalyticsQuery sales;
    AnalyticsQuery methods;
};
Queries queries(const QString &storeId, Period period, Dates dates, QDate today);

// The five answers of one fetch, in the order they are asked.
struct Answers
{
    QList<Json> revenue;
    QList<Json> orderCount;
    QList<Json> paymentMethod;
    QList<Json> orderMethod;
    QList<Json> sentiment;
};

struct Totals
{
    double revenue = 0;
    qint64 orders = 0;
};
// Sums over every record; under Monthly the first record of today's month alone.
Totals totals(Period period, const Answers &answers, QDate today);

// The summary cards' labels: "Today", "This Week", "Dec Rev", "2026 Rev", "Revenue"; "Today" / "Orders".
QString revenueCardLabel(Period period, QDate start);
QString ordersCardLabel(Period period);

// A number of a record; missing or not a number counts 0.
double number(const Json &record, const char *key);

// One bar chart: a height and a bottom label per position (an empty label shows nothing).
struct Bars
{
    QList<double> values;
    QStringList labels;
    bool wide = false;     // one bar per year
    bool narrow = false;   // the 53 week slots
};
// Revenue ("revenue") and order volume ("order_count") bars for the period the answer was asked for.
Bars trendBars(Period period, const QList<Json> &records, const char *key);
// Customer sentiment bars (0 to 5).
Bars sentimentBars(Period period, const QList<Json> &records);
// The week number of a sentiment record: the part of "week" after its last "W", 0 when no number.
int weekNumber(const Json &record);

// One section of a ring chart.
struct Section
{
    QString name;
    double value = 0;
    Kit::Tone tone;
};
Kit::Tone orderChannelColor(const QString &name);
Kit::Tone paymentMethodColor(const QString &name);
QList<Section> orderChannelSections(const QList<Json> &records);
QList<Section> paymentMethodSections(const QList<Json> &records);

// Which way the page is laid out at an available width.
struct Layout
{
    bool cardsSideBySide = false;   // 600 and wider
    bool chartsSideBySide = false;  // 900 and wider
    QString paymentSubtitle;
    QString channelSubtitle;
    QString sentimentSubtitle;
};
Layout layoutFor(int availableWidth);

} // namespace SalesOverview
