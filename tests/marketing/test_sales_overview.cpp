/*
 * Checks the calculations behind the sales overview as plain functions: records go in, and dates,
 * totals, bars, ring sections or layout choices come out. Nothing here needs a back-end or a
 * widget, and today's date is always an argument, so the results don't depend on the day of the
 * run. Functions ending in _data supply rows, and the test of the same name runs once for each
 * row. The tests share no state and can run in any order.
 */
#include "core/format.h"
#include "ui/theme/tones.h"
#include "marketing/sales_overview.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_sales_overview {

using namespace SalesOverview;

namespace {
// Turns a braced list of Json objects into the QList form in which the functions under test take
// an answer.
QList<Json> records(std::initializer_list<Json> list) { return QList<Json>(list); }
using Values = QList<double>;
} // namespace

// The overview's own arithmetic: periods, totals, labels, bars, rings and the layout by width.
class TestSalesOverview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodDates_data()
    {
        // The period travels as an int and is cast back to Period in the test, here and in the
        // other tables.
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("daily") << int(Period::Daily) << QDate(2026, 12, 13) << QDate(2026, 12, 13) << QDate(2026, 12, 13);
        // Weeks run from Sunday to Saturday. 13 December 2026 is a Sunday and so starts its own
        // week, while Saturday the 19th, in the next row, must go back six days to the same start.
        QTest::newRow("weekly on a Sunday") << int(Period::Weekly) << QDate(2026, 12, 13) << QDate(2026, 12, 13)
                                            << QDate(2026, 12, 19);
        QTest::newRow("weekly on a Saturday") << int(Period::Weekly) << QDate(2026, 12, 19) << QDate(2026, 12, 13)
                                              << QDate(2026, 12, 19);
        // 1 January 2027 is a Friday: five days back is Sunday 27 December 2026, and the week ends
        // on Saturday 2 January, so start and end lie in different years.
        QTest::newRow("weekly across the new year") << int(Period::Weekly) << QDate(2027, 1, 1) << QDate(2026, 12, 27)
                                                    << QDate(2027, 1, 2);
        // 2028 is a leap year, so the month must end on the 29th, which is also today in this row.
        QTest::newRow("leap February") << int(Period::Monthly) << QDate(2028, 2, 29) << QDate(2028, 2, 1)
                                       << QDate(2028, 2, 29);
        QTest::newRow("December") << int(Period::Monthly) << QDate(2026, 12, 13) << QDate(2026, 12, 1)
                                  << QDate(2026, 12, 31);
        QTest::newRow("yearly") << int(Period::Yearly) << QDate(2026, 6, 3) << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        // The expected dates are those of current in the test below; today, in another year, must
        // have no influence.
        QTest::newRow("custom keeps its dates") << int(Period::Custom) << QDate(2026, 12, 13) << QDate(2025, 1, 5)
                                                << QDate(2025, 2, 6);
    }
    void periodDates()
    {
        QFETCH(int, period);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // The dates chosen so far. Only the custom row expects them back; in the other rows they
        // must be ignored.
        const Dates current{QDate(2025, 1, 5), QDate(2025, 2, 6)};
        QCOMPARE(SalesOverview::periodDates(Period(period), today, current), (Dates{start, end}));
    }

    // Sums over every record (a missing number counts 0); under Monthly the first record of
    // today's month, whatever its case.
    void totals()
    {
        // The first list holds the revenue records and the second the order counts; the other
        // three answers play no part in the totals. December occurs twice in different case, march
        // has no revenue, and the last count record is empty.
        const Answers answers{records({Json{{"month", "December"}, {"revenue", 100.5}},
                                       Json{{"month", "november"}, {"revenue", 40}},
                                       Json{{"month", "DECEMBER"}, {"revenue", 999}}, Json{{"month", "march"}}}),
                              records({Json{{"month", "november"}, {"order_count", 4}},
                                       Json{{"month", "december"}, {"order_count", 7}}, Json::object()}),
                              {},
                              {},
                              {}};
        // December's first record gives 100.5, not 999 and not the sum of both. Its order count is
        // 7, although the november record stands before it.
        const Totals monthly = SalesOverview::totals(Period::Monthly, answers, QDate(2026, 12, 13));
        QCOMPARE(monthly.revenue, 100.5);
        QCOMPARE(monthly.orders, qint64(7));
        // Outside Monthly the months don't matter: 100.5 + 40 + 999 + 0 = 1139.5 for revenue, and
        // 4 + 7 + 0 = 11 orders.
        const Totals other = SalesOverview::totals(Period::Weekly, answers, QDate(2026, 12, 13));
        QCOMPARE(other.revenue, 1139.5);
        QCOMPARE(other.orders, qint64(11));
        // Neither list has a January record, so both totals are zero; they must not fall back to
        // the sum over all records.
        const Totals noneThisMonth = SalesOverview::totals(Period::Monthly, answers, QDate(2026, 1, 13));
        QCOMPARE(noneThisMonth.revenue, 0.0);
        QCOMPARE(noneThisMonth.orders, qint64(0));
    }

    void cardLabels_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("revenue");
        QTest::addColumn<QString>("orders");
        // The expected texts belong to 1 December 2026, the date the test passes in: the month
        // gives "Dec Rev" and the year "2026 Rev". The orders label takes no date and differs only
        // for Daily.
        QTest::newRow("daily") << int(Period::Daily) << "Today" << "Today";
        QTest::newRow("weekly") << int(Period::Weekly) << "This Week" << "Orders";
        QTest::newRow("monthly") << int(Period::Monthly) << "Dec Rev" << "Orders";
        QTest::newRow("yearly") << int(Period::Yearly) << "2026 Rev" << "Orders";
        QTest::newRow("custom") << int(Period::Custom) << "Revenue" << "Orders";
    }
    void cardLabels()
    {
        QFETCH(int, period);
        QFETCH(QString, revenue);
        QFETCH(QString, orders);
        QCOMPARE(revenueCardLabel(Period(period), QDate(2026, 12, 1)), revenue);
        QCOMPARE(ordersCardLabel(Period(period)), orders);
    }

    // The revenue card groups by threes, two decimals, ties away from zero.
    void revenueCardAmount_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands") << 12345.5 << QStringLiteral("₹12,345.50");
        QTest::newRow("millions") << 1234567.0 << QStringLiteral("₹1,234,567.00");
        // Rounding has to come before grouping: 999.999 becomes 1000.00 and only then needs a
        // separator.
        QTest::newRow("small") << 999.999 << QStringLiteral("₹1,000.00");
        QTest::newRow("zero") << 0.0 << QStringLiteral("₹0.00");
        // 0.125 has an exact binary form, so this is a true tie; rounding half to even would give
        // 0.12 instead.
        QTest::newRow("tie") << 0.125 << QStringLiteral("₹0.13");
        // Six digits tell grouping by threes from the Indian grouping, which would write
        // 1,23,456.00.
        QTest::newRow("six digits") << 123456.0 << QStringLiteral("₹123,456.00");
    }
    void revenueCardAmount()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(Format::rupeesThousands(value), text);
    }

    void trendBars_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<Json>>("answer");
        QTest::addColumn<Values>("values");
        QTest::addColumn<QStringList>("labels");

        const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
        // Each record keeps its bar and its place. A missing revenue draws 0, while a bad or
        // missing date only empties the label: the values 3 and 4 are still drawn.
        QTest::newRow("weekly: weekday of each record")
            << int(Period::Weekly)
            << records({Json{{"date", "2026-12-13"}, {"revenue", 10}}, Json{{"date", "2026-12-14"}},
                        Json{{"date", "not a date"}, {"revenue", 3}}, Json{{"revenue", 4}}})
            << Values{10, 0, 3, 4} << QStringList{"Sun", "Mon", "", ""};
        // The year may arrive as a number or as text, and both give the same kind of label.
        QTest::newRow("yearly: one bar per year")
            << int(Period::Yearly) << records({Json{{"year", 2025}, {"revenue", 7}}, Json{{"year", "2026"}, {"revenue", 9}}})
            << Values{7, 9} << QStringList{"2025", "2026"};
        // Monthly bars have twelve fixed slots with the month number less one as index: January is
        // 0 and December 11. Months without a record stay 0.
        Values monthly(12, 0.0);
        monthly[11] = 30;
        monthly[0] = 5;
        // December comes as 20 and then 30, and the bar shows 30, neither the first value nor the
        // sum of 50. This is the opposite of totals, where the first record of the month counts.
        // "Smarch" matches no month and adds nothing.
        QTest::newRow("monthly: a later record of a month replaces the earlier")
            << int(Period::Monthly)
            << records({Json{{"month", "December"}, {"revenue", 20}}, Json{{"month", "january"}, {"revenue", 5}},
                        Json{{"month", "december"}, {"revenue", 30}}, Json{{"month", "Smarch"}, {"revenue", 1}}})
            << monthly << months;
        // The slot comes from the record's date, so even a single day is drawn on the twelve-month
        // axis, with 250 at index 11.
        Values december(12, 0.0);
        december[11] = 250;
        QTest::newRow("daily: a December record draws one bar in December")
            << int(Period::Daily) << records({Json{{"date", "2026-12-13"}, {"revenue", 250}}}) << december << months;
        // The two March dates add up to 10 + 5 = 15 at index 2. The month 13 and the record
        // without a date are skipped with their 100 each, and the April record has no revenue, so
        // its slot stays 0.
        Values summed(12, 0.0);
        summed[2] = 15;
        QTest::newRow("custom: dates summed into months, bad dates skipped")
            << int(Period::Custom)
            << records({Json{{"date", "2026-03-01"}, {"revenue", 10}}, Json{{"date", "2026-03-31"}, {"revenue", 5}},
                        Json{{"date", "2026-13-01"}, {"revenue", 100}}, Json{{"revenue", 100}},
                        Json{{"date", "2026-04-01"}}})
            << summed << months;
    }
    void trendBars()
    {
        QFETCH(int, period);
        QFETCH(QList<Json>, answer);
        QFETCH(Values, values);
        QFETCH(QStringList, labels);
        const Bars revenue = SalesOverview::trendBars(Period(period), answer, "revenue");
        QCOMPARE(revenue.values, values);
        QCOMPARE(revenue.labels, labels);
        // Of the five periods only Yearly asks for wide bars.
        QCOMPARE(revenue.wide, Period(period) == Period::Yearly);

        // Order volume reads "order_count" the same way.
        QList<Json> counts;
        // The loop copies each record, so renaming its key leaves the answer itself untouched. A
        // record without revenue gets no order_count either, which repeats the missing-number case
        // for the second key.
        for (Json record : answer) {
            if (record.contains("revenue")) {
                record["order_count"] = record["revenue"];
                record.erase("revenue");
            }
            counts.append(record);
        }
        const Bars volume = SalesOverview::trendBars(Period(period), counts, "order_count");
        QCOMPARE(volume.values, values);
        QCOMPARE(volume.labels, labels);
    }

    // Weekly: 53 slots by the number after the last "W"; the first record of a week wins.
    void weeklySentiment()
    {
        // The index is the week less one: "W3" goes to 2, "7" without a W is read whole and goes
        // to 6, and "2026-W9" goes to 8 with 0 for its missing score. The numeric 7 repeats a week
        // already filled and is ignored, and "Wx" has no number, so its 2 is dropped.
        const Bars bars = sentimentBars(Period::Weekly, records({Json{{"week", "W3"}, {"average_sentiment", 4.5}},
                                                                 Json{{"week", "7"}, {"average_sentiment", 3}},
                                                                 Json{{"week", 7}, {"average_sentiment", 1}},
                                                                 Json{{"week", "2026-W9"}},
                                                                 Json{{"week", "Wx"}, {"average_sentiment", 2}}}));
        // A year can reach into a 53rd week, so 52 slots would not be enough.
        QCOMPARE(bars.values.size(), 53);
        QVERIFY(bars.narrow);
        QCOMPARE(bars.values[2], 4.5);
        QCOMPARE(bars.values[6], 3.0);
        QCOMPARE(bars.values[8], 0.0);
        // 4.5 + 3 = 7.5 proves that the ignored 1 and the dropped 2 did not land in some other
        // slot.
        double sum = 0;
        for (double value : bars.values)
            sum += value;
        QCOMPARE(sum, 7.5);
        // Labels are checked at slots 0, 5 and 50, which fit a step of five weeks; slot 1 between
        // them must stay blank.
        QCOMPARE(bars.labels[0], QStringLiteral("W1"));
        QCOMPARE(bars.labels[5], QStringLiteral("W6"));
        QCOMPARE(bars.labels[50], QStringLiteral("W51"));
        QVERIFY(bars.labels[1].isEmpty());
    }

    // Monthly: the first record of each month; other periods one bar per record.
    void otherSentiment()
    {
        // March comes twice in different case, and may has no score.
        const QList<Json> answer = records({Json{{"month", "March"}, {"average_sentiment", 4}},
                                            Json{{"month", "march"}, {"average_sentiment", 1}},
                                            Json{{"month", "may"}}});
        // The first March score, 4, stays at index 2 and the later 1 is ignored; May at index 4
        // shows 0.
        const Bars monthly = sentimentBars(Period::Monthly, answer);
        QCOMPARE(monthly.values.size(), 12);
        QCOMPARE(monthly.values[2], 4.0);
        QCOMPARE(monthly.values[4], 0.0);
        QCOMPARE(monthly.labels[2], QStringLiteral("Mar"));
        // The same answer under Daily is not merged by month: both March records keep their own
        // bar, and the record without a score draws 0.
        const Bars daily = sentimentBars(Period::Daily, answer);
        QCOMPARE(daily.values, (Values{4, 1, 0}));
    }

    void ringColours_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("channel");
        QTest::addColumn<QColor>("payment");
        QTest::newRow("dine") << "Dine In" << QColor("#10B981") << QColor("#8B5CF6");
        // This name contains both words. For channels "dine" is decided before "delivery", while
        // payments look at the delivery part only, so the two colours differ.
        QTest::newRow("dine and delivery") << "Dine-in delivery" << QColor("#10B981") << QColor("#3B82F6");
        // Upper case shows that the match ignores case. For payments this name is like any other
        // without "delivery" and gets the common colour.
        QTest::newRow("take") << "TAKEAWAY" << QColor("#F59E0B") << QColor("#8B5CF6");
        QTest::newRow("delivery") << "Home Delivery" << QColor("#3B82F6") << QColor("#3B82F6");
        QTest::newRow("other") << "Online" << Ink::faint() << QColor("#8B5CF6");
        QTest::newRow("empty") << "" << Ink::faint() << QColor("#8B5CF6");
    }
    void ringColours()
    {
        QFETCH(QString, name);
        QFETCH(QColor, channel);
        QFETCH(QColor, payment);
        QCOMPARE(orderChannelColor(name).color(), channel);
        QCOMPARE(paymentMethodColor(name).color(), payment);
    }

    // One section per record in answer order; a missing count is 0 and a missing name empty.
    void ringSections()
    {
        // The second record has its count as the text "3", which must be read as 3, and no name,
        // which gives the fallback colour. The third has no count but still keeps its section with
        // the value 0.
        const QList<Section> channels = orderChannelSections(
            records({Json{{"order_method_name", "Dine In"}, {"total_orders", 12}}, Json{{"total_orders", "3"}},
                     Json{{"order_method_name", "Delivery"}}}));
        QCOMPARE(channels.size(), 3);
        QCOMPARE(channels[0].name, QStringLiteral("Dine In"));
        QCOMPARE(channels[0].value, 12.0);
        QCOMPARE(channels[1].name, QString());
        QCOMPARE(channels[1].value, 3.0);
        QCOMPARE(channels[1].tone.color(), Ink::faint());
        QCOMPARE(channels[2].value, 0.0);
        const QList<Section> payments =
            paymentMethodSections(records({Json{{"payment_method_name", "UPI"}, {"total_orders", 5}}}));
        // UPI contains no "delivery", so it takes the common payment colour.
        QCOMPARE(payments[0].name, QStringLiteral("UPI"));
        QCOMPARE(payments[0].tone.color(), QColor("#8B5CF6"));
    }

    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cardsSide");
        QTest::addColumn<bool>("chartsSide");
        QTest::addColumn<QString>("payment");
        // The rows lie on both sides of the two limits, which are inclusive: the cards move side
        // by side at 600, the charts at 900. The subtitles change together with the charts, not
        // with the cards.
        QTest::newRow("599") << 599 << false << false << "How customers prefer to pay.";
        QTest::newRow("600") << 600 << true << false << "How customers prefer to pay.";
        QTest::newRow("899") << 899 << true << false << "How customers prefer to pay.";
        QTest::newRow("900") << 900 << true << true << "Customer payment preferences.";
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, cardsSide);
        QFETCH(bool, chartsSide);
        QFETCH(QString, payment);
        const Layout layout = layoutFor(width);
        QCOMPARE(layout.cardsSideBySide, cardsSide);
        QCOMPARE(layout.chartsSideBySide, chartsSide);
        QCOMPARE(layout.paymentSubtitle, payment);
        // These two subtitles switch at the same width as the charts, so their texts follow from
        // chartsSide and need no columns of their own.
        QCOMPARE(layout.channelSubtitle, chartsSide ? QStringLiteral("Source of your orders.")
                                                    : QStringLiteral("Online vs Instore vs Mobile."));
        QCOMPARE(layout.sentimentSubtitle, chartsSide ? QStringLiteral("Customer satisfaction feedback.")
                                                      : QStringLiteral("Satisfaction scores (out of 5)."));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestSalesOverview)

} // namespace test_sales_overview

#include "test_sales_overview.moc"
