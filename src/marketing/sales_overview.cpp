/*
 * Turns a period and a day into dates and queries, and the answers to those queries into totals,
 * bars, ring sections and labels. The functions keep no state but a shared locale and take today
 * as an argument, so the same input gives the same result. periodDates() comes first, its dates go
 * into queries(), and the records that come back pass through totals(), trendBars(),
 * sentimentBars() and the section functions. Records are read leniently: a missing or unreadable
 * field becomes zero, an empty text or a skipped record instead of an error.
 */
#include "marketing/sales_overview.h"
#include "core/format.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QLocale>

namespace SalesOverview {

namespace {

// Fixed to English because month names are also sent in queries and compared with the names in
// records, which must not vary with the system language.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Lower case, as in "march", to match the lowered names in totals().
QString monthName(QDate date) { return english().monthName(date.month(), QLocale::LongFormat).toLower(); }

QStringList shortMonths()
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names.append(english().monthName(month, QLocale::ShortFormat));
    return names;
}

// The month slot (0 to 11) of a record's "month" name, none when it names no month.
std::optional<int> monthSlot(const Json &record)
{
    // Takes full names in any case: "March" gives 2, while "Mar" or an empty text gives none.
    const QString name = jsonString(record, "month").toLower();
    for (int month = 1; month <= 12; ++month) {
        if (name == english().monthName(month, QLocale::LongFormat).toLower())
            return month - 1;
    }
    return std::nullopt;
}

QString textOf(const Json &record, const char *key)
{
    // The checks must run in this order, since a key can only be looked up in an object and
    // reading a missing key of a const value is not allowed.
    if (!record.is_object() || !record.contains(key) || record[key].is_null())
        return {};
    return jsonText(record[key]);
}

// Callers must test isValid() before using the day or month.
QDate recordDate(const Json &record) { return Format::parseIsoDate(jsonString(record, "date")); }

// Padded to four digits, so 987 becomes "0987".
QString yearText(QDate date) { return QString::number(date.year()).rightJustified(4, QLatin1Char('0')); }

} // namespace

// The position of each name is its Period value; the drop-down and the two functions below depend
// on that.
QStringList periodNames()
{
    return {QStringLiteral("Daily"), QStringLiteral("Weekly"), QStringLiteral("Monthly"), QStringLiteral("Yearly"),
            QStringLiteral("Custom")};
}

// An index outside the list gives an empty text.
QString periodName(Period period) { return periodNames().value(int(period)); }

// The match is exact, so "daily" finds nothing.
std::optional<Period> periodFromName(const QString &name)
{
    const qsizetype index = periodNames().indexOf(name);
    if (index < 0)
        return std::nullopt;
    return Period(index);
}

Dates periodDates(Period period, QDate today, Dates current)
{
    switch (period) {
    case Period::Daily:
        return {today, today};
    case Period::Weekly: {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday, and the remainder turns Sunday into
        // 0. A Wednesday goes back 3 days and a Sunday stays put, so the week ends on Saturday.
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        return {sunday, sunday.addDays(6)};
    }
    case Period::Monthly: {
        const QDate first(today.year(), today.month(), 1);
        // One day before the next month's first gives the right end for any length, such as the
        // 29th in a leap-year February.
        return {first, first.addMonths(1).addDays(-1)};
    }
    case Period::Yearly:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case Period::Custom:
        // Custom has no dates of its own and keeps those passed in.
        break;
    }
    return current;
}

Queries queries(const QString &storeId, Period period, Dates dates, QDate today)
{
    const QString year = yearText(dates.start);
    // The order and payment methods always cover the dates shown.
    const AnalyticsQuery covered{storeId, QStringLiteral("custom"), Format::date(dates.start), Format::date(dates.end),
                                 year, std::nullopt, std::nullopt, std::nullopt};
    // Both queries start as the dated one. Monthly and Yearly replace only the sales query, with
    // blank dates and the year and month instead; the other periods keep it.
    Queries out{covered, covered};
    switch (period) {
    case Period::Monthly:
        out.sales = {storeId, QStringLiteral("monthly"), {}, {}, year, monthName(today), std::nullopt, std::nullopt};
        break;
    case Period::Yearly:
        out.sales = {storeId, QStringLiteral("yearly"), {}, {}, year, monthName(today), std::nullopt, std::nullopt};
        break;
    case Period::Daily:
    case Period::Weekly:
    case Period::Custom:
        break;
    }
    return out;
}

// Gives 0 for a record that is no object, a missing key or an amount that cannot be read, so sums
// need no checks of their own.
double number(const Json &record, const char *key)
{
    if (!record.is_object() || !record.contains(key))
        return 0;
    return Format::readAmount(record[key]).value_or(0.0);
}

Totals totals(Period period, const Answers &answers, QDate today)
{
    Totals out;
    // The monthly answer can hold other months too, so only today's counts. With 100 for January
    // and 300 for March, a day in March gives 300; without a match the total stays 0.
    if (period == Period::Monthly) {
        const QString month = monthName(today);
        for (const Json &record : answers.revenue) {
            if (jsonString(record, "month").toLower() == month) {
                out.revenue = number(record, "revenue");
                break;
            }
        }
        for (const Json &record : answers.orderCount) {
            if (jsonString(record, "month").toLower() == month) {
                out.orders = qint64(number(record, "order_count"));
                break;
            }
        }
        return out;
    }
    for (const Json &record : answers.revenue)
        out.revenue += number(record, "revenue");
    // Summed as a double and cut to a whole number once, so 1.5 and 1.5 give 3 and not 2.
    double orders = 0;
    for (const Json &record : answers.orderCount)
        orders += number(record, "order_count");
    out.orders = qint64(orders);
    return out;
}

QString revenueCardLabel(Period period, QDate start)
{
    switch (period) {
    case Period::Daily:
        return QStringLiteral("Today");
    case Period::Weekly:
        return QStringLiteral("This Week");
    case Period::Monthly:
        // A start in March gives "Mar Rev".
        return english().monthName(start.month(), QLocale::ShortFormat) + QStringLiteral(" Rev");
    case Period::Yearly:
        return yearText(start) + QStringLiteral(" Rev");
    case Period::Custom:
        break;
    }
    return QStringLiteral("Revenue");
}

QString ordersCardLabel(Period period) { return period == Period::Daily ? QStringLiteral("Today") : QStringLiteral("Orders"); }

// Labels and values keep the same length in each case, as they are paired by position.
Bars trendBars(Period period, const QList<Json> &records, const char *key)
{
    Bars bars;
    switch (period) {
    case Period::Weekly:
        for (const Json &record : records) {
            // The value is added even if the date cannot be read; the bar then just has a blank
            // label.
            bars.values.append(number(record, key));
            const QDate date = recordDate(record);
            bars.labels.append(date.isValid() ? english().dayName(date.dayOfWeek(), QLocale::ShortFormat) : QString());
        }
        return bars;
    case Period::Yearly:
        bars.wide = true;
        for (const Json &record : records) {
            bars.values.append(number(record, key));
            bars.labels.append(textOf(record, "year"));
        }
        return bars;
    case Period::Monthly:
        // Twelve slots exist from the start, so months without a record show as zero. If a month
        // comes twice, the later record replaces the earlier one.
        bars.values = QList<double>(12, 0.0);
        bars.labels = shortMonths();
        for (const Json &record : records) {
            if (const std::optional<int> slot = monthSlot(record))
                bars.values[*slot] = number(record, key);
        }
        return bars;
    case Period::Daily:
    case Period::Custom:
        break;
    }
    // Here records are added up by month: 40 and 60 dated in March give 100 at index 2. Records
    // without a readable date are left out.
    bars.values = QList<double>(12, 0.0);
    bars.labels = shortMonths();
    for (const Json &record : records) {
        const QDate date = recordDate(record);
        if (date.isValid())
            bars.values[date.month() - 1] += number(record, key);
    }
    return bars;
}

int weekNumber(const Json &record)
{
    const QString week = textOf(record, "week");
    // Reads the digits after the last capital W, so "W07" gives 7, and a bare "7" works as well.
    // Anything else gives 0, which lies outside the weeks sentimentBars() accepts.
    const qsizetype w = week.lastIndexOf(QLatin1Char('W'));
    bool ok = false;
    const int number = (w < 0 ? week : week.mid(w + 1)).trimmed().toInt(&ok);
    return ok ? number : 0;
}

Bars sentimentBars(Period period, const QList<Json> &records)
{
    Bars bars;
    const auto weekLabels = [](int count) {
        QStringList labels;
        // Only every fifth week is named, W1, W6, W11 and so on to W51, to leave room between the
        // labels.
        for (int i = 0; i < count; ++i)
            labels.append(i % 5 == 0 ? QStringLiteral("W%1").arg(i + 1) : QString());
        return labels;
    };
    switch (period) {
    case Period::Monthly: {
        bars.values = QList<double>(12, 0.0);
        bars.labels = shortMonths();
        // Marks slots already taken, because a value of 0 could not tell that. The first record of
        // a month wins, since averages cannot be added.
        QList<bool> filled(12, false);
        for (const Json &record : records) {
            const std::optional<int> slot = monthSlot(record);
            if (slot && !filled[*slot]) {
                filled[*slot] = true;
                bars.values[*slot] = number(record, "average_sentiment");
            }
        }
        return bars;
    }
    case Period::Weekly: {
        bars.narrow = true;
        // A year can have 53 numbered weeks. Week 1 goes to index 0 and week 53 to index 52.
        bars.values = QList<double>(53, 0.0);
        bars.labels = weekLabels(53);
        QList<bool> filled(53, false);
        for (const Json &record : records) {
            const int week = weekNumber(record);
            // The range must be tested before the slot is looked up, or a 0 from weekNumber()
            // would index -1.
            if (week >= 1 && week <= 53 && !filled[week - 1]) {
                filled[week - 1] = true;
                bars.values[week - 1] = number(record, "average_sentiment");
            }
        }
        return bars;
    }
    case Period::Yearly:
        for (const Json &record : records) {
            bars.values.append(number(record, "average_sentiment"));
            bars.labels.append(textOf(record, "year"));
        }
        return bars;
    case Period::Daily:
    case Period::Custom:
        break;
    }
    const QStringList months = shortMonths();
    for (qsizetype i = 0; i < records.size(); ++i) {
        bars.values.append(number(records[i], "average_sentiment"));
        // value() gives an empty label past the twelfth record instead of reading out of range.
        bars.labels.append(months.value(i));
    }
    return bars;
}

// The first match wins, whatever the case of the name: one with both "take" and "delivery" in it
// gets the colour for "take". Unknown names fall back to a faint tone.
Kit::Tone orderChannelColor(const QString &name)
{
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String("dine")))
        return Kit::Tone(Kit::Role::positive, Kit::Shade::bright);
    if (lower.contains(QLatin1String("take")))
        return Kit::Tone(Kit::Role::warning, Kit::Shade::bright);
    if (lower.contains(QLatin1String("delivery")))
        return Kit::Tone(Kit::Role::info, Kit::Shade::bright);
    return Kit::Words::faint;
}

Kit::Tone paymentMethodColor(const QString &name)
{
    return name.toLower().contains(QLatin1String("delivery")) ? Kit::Tone(Kit::Role::info, Kit::Shade::bright)
                                                              : Kit::Tone(Hue::violetBright);
}

namespace {
// Shared by both rings, which differ only in the name's key and the colour rule. A record without
// a name still gets a section, with an empty name and the rule's fallback colour.
QList<Section> sections(const QList<Json> &records, const char *nameKey, Kit::Tone (*tone)(const QString &))
{
    QList<Section> out;
    for (const Json &record : records) {
        const QString name = textOf(record, nameKey);
        out.append({name, number(record, "total_orders"), tone(name)});
    }
    return out;
}
} // namespace

QList<Section> orderChannelSections(const QList<Json> &records)
{
    return sections(records, "order_method_name", &orderChannelColor);
}

QList<Section> paymentMethodSections(const QList<Json> &records)
{
    return sections(records, "payment_method_name", &paymentMethodColor);
}

// Both limits are inclusive: 600 puts the stat cards side by side, and from 900 on the charts
// follow. The subtitles change at the chart limit only.
Layout layoutFor(int availableWidth)
{
    Layout layout;
    layout.cardsSideBySide = availableWidth >= 600;
    layout.chartsSideBySide = availableWidth >= 900;
    if (layout.chartsSideBySide) {
        layout.paymentSubtitle = QStringLiteral("Customer payment preferences.");
        layout.channelSubtitle = QStringLiteral("Source of your orders.");
        layout.sentimentSubtitle = QStringLiteral("Customer satisfaction feedback.");
    } else {
        layout.paymentSubtitle = QStringLiteral("How customers prefer to pay.");
        layout.channelSubtitle = QStringLiteral("Online vs Instore vs Mobile.");
        layout.sentimentSubtitle = QStringLiteral("Satisfaction scores (out of 5).");
    }
    return layout;
}

} // namespace SalesOverview
