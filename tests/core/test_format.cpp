/*
 * Pins down how Format turns amounts, dates and financial years into text and back. The
 * table-driven slots take rows from their _data partners, each giving an input and its exact
 * expected form. Amounts follow one rule throughout: the shortest decimal text is rounded, ties
 * away from zero, and only then grouped, signed or counted in paise, so what is shown and what is
 * sent agree. initTestCase() has to set the time zone before the date rows run, since they expect
 * Indian calendar days.
 */
#include "core/format.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/test_main.h"
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QtTest>
#include <limits>
#include <time.h>

namespace test_format {

class TestFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        // India Standard Time, written as a POSIX rule so no zone database is needed.
        qputenv("TZ", "IST-5:30");
        // POSIX offsets count westwards, so -5:30 means five and a half hours ahead of UTC.
        // tzset() makes the C library read TZ again; without it a zone read earlier could stay in
        // force.
        tzset();
    }

    void fixedDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");

        // Ties as their shortest decimal text reads, away from zero.
        QTest::newRow("tie up") << 0.125 << 2 << "0.13";
        QTest::newRow("negative tie") << -0.125 << 2 << "-0.13";
        // The double nearest 1.005 is about 1.00499999999999989, so rounding the binary value
        // would give 1.00. Rounding the text "1.005" gives 1.01.
        QTest::newRow("1.005 binary below the tie") << 1.005 << 2 << "1.01";
        QTest::newRow("2.675 binary below the tie") << 2.675 << 2 << "2.68";
        QTest::newRow("1.015 binary above the tie") << 1.015 << 2 << "1.02";
        // The text is rounded in one step: going to 1.005 first and then to two decimals would
        // wrongly give 1.01.
        QTest::newRow("just under a tie") << 1.0049999 << 2 << "1.00";
        QTest::newRow("0.045") << 0.045 << 2 << "0.05";
        QTest::newRow("three decimals") << 1.0005 << 3 << "1.001";
        // Half-to-even rounding would give 12 here, -2 in the next row and 0 for 0.5; these rows
        // rule it out.
        QTest::newRow("whole rupees half") << 12.5 << 0 << "13";
        QTest::newRow("whole rupees negative half") << -2.5 << 0 << "-3";
        QTest::newRow("whole rupees negative") << -3.2 << 0 << "-3";
        QTest::newRow("half rounds to one") << 0.5 << 0 << "1";
        // Carries ripple through nines into a new digit.
        QTest::newRow("carry") << 9.995 << 2 << "10.00";
        // The digits 99.99 turn into 100.00, one digit longer, and the minus stays in front.
        QTest::newRow("carry negative") << -99.995 << 2 << "-100.00";
        // Zero and whatever rounds to it never carries a sign.
        QTest::newRow("zero") << 0.0 << 2 << "0.00";
        QTest::newRow("negative zero") << -0.0 << 2 << "0.00";
        // Whether a minus is shown depends on the rounded digits, not on the input's sign: -0.004
        // loses it, while -0.005 rounds to a full hundredth and keeps it.
        QTest::newRow("negative rounding to zero") << -0.004 << 2 << "0.00";
        QTest::newRow("negative rounding to zero, no decimals") << -0.4 << 0 << "0";
        QTest::newRow("negative tie to a cent") << -0.005 << 2 << "-0.01";
        // Small and huge magnitudes (the shortest text is in exponent form).
        QTest::newRow("tiny") << 1e-7 << 2 << "0.00";
        // The smallest positive double: its shortest text has the exponent -324, far beyond the
        // decimals kept.
        QTest::newRow("denormal") << 5e-324 << 2 << "0.00";
        QTest::newRow("pads decimals") << 1234.5 << 2 << "1234.50";
        // Too large for a 64-bit integer, so rounding by way of one would fail here.
        QTest::newRow("1e20") << 1e20 << 2 << "100000000000000000000.00";
        // The shortest text has 17 digits and the exponent 308, which makes 309 digits before the
        // point: those 17, then 292 zeros. The exact binary value would show other digits in place
        // of the zeros.
        QTest::newRow("largest double digits")
            << 1.7976931348623157e308 << 0 << QString(QStringLiteral("17976931348623157") + QString(292, QLatin1Char('0')));
        QTest::newRow("negative decimals count as none") << 2.5 << -1 << "3";
        // Values that are not finite have no digits to round; they pass as words and the number of
        // decimals is ignored.
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << "inf";
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << 2 << "-inf";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 2 << "nan";
    }

    void fixedDecimals()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(Format::fixed(value, decimals), expected);
    }

    // One value in seven forms. They differ in where the sign goes: rupees puts it after the
    // symbol ("₹-0.13"), the grouped rupee forms put it before ("-₹0.13"), and plain grouping
    // drops it altogether.
    void amountForms_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("plain");          // fixed(value)
        QTest::addColumn<QString>("grouped");        // absolute, Indian grouping
        QTest::addColumn<QString>("report");         // "−" before the grouped value
        QTest::addColumn<QString>("hyphen");         // "-" before the grouped value
        QTest::addColumn<QString>("rupees");         // "₹" + plain
        QTest::addColumn<QString>("rupeesGrouped");  // "-₹" + grouped
        QTest::addColumn<QString>("rupeesReport");   // "−₹" + grouped

        QTest::newRow("zero") << 0.0 << "0.00" << "0.00" << "0.00" << "0.00" << "₹0.00" << "₹0.00" << "₹0.00";
        QTest::newRow("negative zero") << -0.0 << "0.00" << "0.00" << "0.00" << "0.00" << "₹0.00" << "₹0.00" << "₹0.00";
        // The input is negative, yet no form shows a minus, because the rounded digits are all
        // zero.
        QTest::newRow("rounds to zero") << -0.001 << "0.00" << "0.00" << "0.00" << "0.00" << "₹0.00" << "₹0.00" << "₹0.00";
        QTest::newRow("small") << 0.5 << "0.50" << "0.50" << "0.50" << "0.50" << "₹0.50" << "₹0.50" << "₹0.50";
        QTest::newRow("negative tie") << -0.125 << "-0.13" << "0.13" << "−0.13" << "-0.13" << "₹-0.13" << "-₹0.13" << "−₹0.13";
        QTest::newRow("hundreds") << 999.0 << "999.00" << "999.00" << "999.00" << "999.00" << "₹999.00" << "₹999.00" << "₹999.00";
        // Rounding comes before grouping: 999.995 becomes 1000.00 and only then gets its comma.
        // Grouping first would miss the fourth digit.
        QTest::newRow("rounds into thousands")
            << 999.995 << "1000.00" << "1,000.00" << "1,000.00" << "1,000.00" << "₹1000.00" << "₹1,000.00" << "₹1,000.00";
        QTest::newRow("negative thousands")
            << -1234.5 << "-1234.50" << "1,234.50" << "−1,234.50" << "-1,234.50" << "₹-1234.50" << "-₹1,234.50" << "−₹1,234.50";
        // Indian grouping takes the last three digits, then pairs: 100000 is split into 1, 00 and
        // 000.
        QTest::newRow("one lakh")
            << 100000.0 << "100000.00" << "1,00,000.00" << "1,00,000.00" << "1,00,000.00" << "₹100000.00" << "₹1,00,000.00"
            << "₹1,00,000.00";
        QTest::newRow("lakhs")
            << 123456.5 << "123456.50" << "1,23,456.50" << "1,23,456.50" << "1,23,456.50" << "₹123456.50" << "₹1,23,456.50"
            << "₹1,23,456.50";
        QTest::newRow("ten lakhs, rounded down")
            << 1234567.891 << "1234567.89" << "12,34,567.89" << "12,34,567.89" << "12,34,567.89" << "₹1234567.89"
            << "₹12,34,567.89" << "₹12,34,567.89";
        QTest::newRow("negative ten lakhs")
            << -1234567.891 << "-1234567.89" << "12,34,567.89" << "−12,34,567.89" << "-12,34,567.89" << "₹-1234567.89"
            << "-₹12,34,567.89" << "−₹12,34,567.89";
        QTest::newRow("crore")
            << 12345678.9 << "12345678.90" << "1,23,45,678.90" << "1,23,45,678.90" << "1,23,45,678.90" << "₹12345678.90"
            << "₹1,23,45,678.90" << "₹1,23,45,678.90";
        // A tie at eight digits before the point still rounds by its text, up to .01.
        QTest::newRow("crore tie")
            << 10000000.005 << "10000000.01" << "1,00,00,000.01" << "1,00,00,000.01" << "1,00,00,000.01" << "₹10000000.01"
            << "₹1,00,00,000.01" << "₹1,00,00,000.01";
        // The pairs go on without end, with no larger group after the crore.
        QTest::newRow("huge")
            << -1e20 << "-100000000000000000000.00" << "10,00,00,00,00,00,00,00,00,000.00"
            << "−10,00,00,00,00,00,00,00,00,000.00" << "-10,00,00,00,00,00,00,00,00,000.00"
            << "₹-100000000000000000000.00" << "-₹10,00,00,00,00,00,00,00,00,000.00"
            << "−₹10,00,00,00,00,00,00,00,00,000.00";
    }

    void amountForms()
    {
        QFETCH(double, value);
        QFETCH(QString, plain);
        QFETCH(QString, grouped);
        QFETCH(QString, report);
        QFETCH(QString, hyphen);
        QFETCH(QString, rupees);
        QFETCH(QString, rupeesGrouped);
        QFETCH(QString, rupeesReport);

        QCOMPARE(Format::fixed(value), plain);
        QCOMPARE(Format::grouped(value), grouped);
        // The two defaults differ: signedGrouped() uses the true minus sign unless told otherwise,
        // while rupeesGrouped() below uses the hyphen. Callers that need one look in both must
        // pass the style.
        QCOMPARE(Format::signedGrouped(value), report);
        QCOMPARE(Format::signedGrouped(value, Format::Minus::Hyphen), hyphen);
        QCOMPARE(Format::rupees(value), rupees);
        QCOMPARE(Format::rupeesGrouped(value), rupeesGrouped);
        QCOMPARE(Format::rupeesGrouped(value, Format::Minus::Sign), rupeesReport);
    }

    void minusSignIsU2212()
    {
        // The minus sign and the hyphen look nearly alike in many fonts, so the code points are
        // checked by number.
        QCOMPARE(Format::kMinusSign.unicode(), char16_t(0x2212));
        QCOMPARE(Format::signedGrouped(-4500).front(), QChar(0x2212));
        QCOMPARE(Format::kRupeeSign.unicode(), char16_t(0x20B9));
    }

    // The grouping is the Indian locale's, at every width a double holds exactly.
    void groupingMatchesIndianLocale()
    {
        // English digits with Indian grouping, taken from Qt as an independent reference.
        const QLocale india(QLocale::English, QLocale::India);
        qint64 n = 7;
        // Adds one digit each round: 7, 72, 723 and so on up to 723456789012345. The width goes up
        // before n is extended, and fifteen digits stay below 2^53, so the cast to double loses
        // nothing.
        for (int width = 1; width <= 15; ++width, n = n * 10 + width % 10) {
            // The locale formats an integer, which has no decimals, so the two zeros are added by
            // hand.
            QCOMPARE(Format::grouped(double(n)), india.toString(n) + QStringLiteral(".00"));
            QCOMPARE(Format::signedGrouped(double(-n), Format::Minus::Hyphen), india.toString(-n) + QStringLiteral(".00"));
        }
    }

    // The money rule: an amount read or computed, rounded once to paise, and the JSON text it goes
    // on the wire with; an empty wire text means the text is refused as no number.
    void moneyOnTheWire_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<qint64>("paise");

        // The sum should be 8112.64 but carries a binary tail; rounding to paise removes it from
        // both the wire text and the count.
        QTest::newRow("binary tail of a sum") << "8112.639999999999" << QByteArray("8112.64") << qint64(811264);
        QTest::newRow("binary tail of a product") << "52.199999999999996" << QByteArray("52.2") << qint64(5220);
        QTest::newRow("three decimals, a tie") << "10.125" << QByteArray("10.13") << qint64(1013);
        QTest::newRow("half a paisa") << "0.005" << QByteArray("0.01") << qint64(1);
        QTest::newRow("three decimals typed") << "100.456" << QByteArray("100.46") << qint64(10046);
        QTest::newRow("negative half a paisa") << "-0.005" << QByteArray("-0.01") << qint64(-1);
        // Rounded to plain zero: a negative zero would go out as "-0.0".
        QTest::newRow("negative under half a paisa, no sign") << "-0.004" << QByteArray("0.0") << qint64(0);
        QTest::newRow("tiny") << "1e-9" << QByteArray("0.0") << qint64(0);
        // The tie carries through all the nines to 100000000.00, which is 10000000000 paise, more
        // than a 32-bit integer holds.
        QTest::newRow("carry into a new digit") << "99999999.995" << QByteArray("100000000.0") << qint64(10000000000);
        // A double is written to JSON with at least one decimal, hence "1500.0" for a whole
        // amount.
        QTest::newRow("whole rupees") << "1500" << QByteArray("1500.0") << qint64(150000);
        QTest::newRow("blanks around") << " \t8112.639 " << QByteArray("8112.64") << qint64(811264);
        // Refused outright rather than read up to the comma, which would turn 1,234.50 into 1.
        QTest::newRow("grouping comma refused") << "1,234.50" << QByteArray() << qint64(0);
        QTest::newRow("decimal comma refused") << "8112,64" << QByteArray() << qint64(0);
        QTest::newRow("blank inside refused") << "1 234" << QByteArray() << qint64(0);
        QTest::newRow("empty refused") << "" << QByteArray() << qint64(0);
        QTest::newRow("infinity refused") << "inf" << QByteArray() << qint64(0);
    }

    void moneyOnTheWire()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, wire);
        const std::optional<double> amount = Format::readMoney(text);
        // A refused row ends here: there is no amount to look at, and the row's paise value is
        // only a filler.
        if (wire.isEmpty()) {
            QVERIFY(!amount);
            return;
        }
        QVERIFY(amount);
        // The strictest check of the amount: the JSON text shows a binary tail that QCOMPARE,
        // which allows doubles a tiny relative difference, would let pass.
        QCOMPARE(jsonBytes(Json(*amount)), wire);
        const double read = *Format::readAmount(text);
        QTEST(Format::paise(read), "paise");
        // Reaches the same amount by a second way, through the whole count of paise: "10.125"
        // gives 1013, and that gives 10.13.
        QCOMPARE(Format::fromPaise(Format::paise(read)), *amount);
        // Rounded once: the rule again changes nothing, and what is sent is what fixed() shows.
        QCOMPARE(Format::money(*amount), *amount);
        QCOMPARE(Format::fixed(*amount), Format::fixed(read));
    }

    // Amounts summed or multiplied in binary carry a tail; the rule sends what the screen shows.
    void computedAmountsGoAsShown()
    {
        const double sum = 10 * 420 + 20 * 135.5 + 12 * 100.22;
        // Makes sure the sum really has a tail (4200 + 2710 + 1202.64 should be 8112.64); without
        // one the next checks would prove nothing.
        QCOMPARE(jsonBytes(Json(sum)), QByteArray("8112.639999999999"));
        QCOMPARE(jsonBytes(Json(Format::money(sum))), QByteArray("8112.64"));
        QCOMPARE(Format::fixed(sum), QStringLiteral("8112.64"));
        QCOMPARE(jsonBytes(Json(Format::money(12 * 4.35))), QByteArray("52.2"));
        // Every paisa up to a crore goes with at most two decimals.
        for (qint64 p = 0; p <= 1000000000; p += 99991) {
            const QByteArray text = jsonBytes(Json(Format::fromPaise(p)));
            // Counts the point and what follows it: "8112.64" gives 3, "52.2" gives 2, and a
            // binary tail would give far more.
            QVERIFY2(text.size() - text.indexOf('.') <= 3, text.constData());
        }
    }

    // A line's amount worked exactly on the decimal texts, rounded once: a tie that binary
    // multiplication puts a hair below still rounds away from zero.
    void productPaise_data()
    {
        QTest::addColumn<QList<double>>("factors");
        QTest::addColumn<int>("percents");
        QTest::addColumn<qint64>("paise");
        QTest::newRow("12 x 4.35") << QList<double>{12, 4.35} << 0 << qint64(5220);
        QTest::newRow("1.125 x 100.22") << QList<double>{1.125, 100.22} << 0 << qint64(11275);
        // Exactly 3.015, so 301.5 paise, which rounds to 302. The binary product lies just under
        // the tie and would give 301.
        QTest::newRow("2.01 x 1.5, binary 3.0149999") << QList<double>{2.01, 1.5} << 0 << qint64(302);
        QTest::newRow("1.15 x 0.7, binary 0.8049999") << QList<double>{1.15, 0.7} << 0 << qint64(81);
        // Ties go away from zero on this side too: -80.5 paise becomes -81.
        QTest::newRow("negative") << QList<double>{-1.15, 0.7} << 0 << qint64(-81);
        // With percents at 1 the product is divided by 100, so a rate is passed as 100 plus the
        // tax: 100 x 2 x 118 / 100 is 236 rupees.
        QTest::newRow("GST 18% on 2 x 100") << QList<double>{100, 2, 118} << 1 << qint64(23600);
        // 0.25 x 1.18 is 0.295, or 29.5 paise, rounded up to 30. Rounding happens once, on the
        // final product.
        QTest::newRow("GST 18% on 0.25, a tie") << QList<double>{0.25, 1, 118} << 1 << qint64(30);
        // 4.35 x 12 x 1.125 is 58.725, a tie at 5872.5 paise; the percentage itself may have
        // decimals.
        QTest::newRow("GST 12.5% on 12 x 4.35") << QList<double>{4.35, 12, 112.5} << 1 << qint64(5873);
        QTest::newRow("zero") << QList<double>{0, 4.35} << 0 << qint64(0);
        // A product that is not finite counts as 0 paise rather than being converted to an
        // integer.
        QTest::newRow("no finite number") << QList<double>{std::numeric_limits<double>::infinity(), 2} << 0
                                          << qint64(0);
    }

    void productPaise()
    {
        QFETCH(QList<double>, factors);
        QFETCH(int, percents);
        qint64 got = 0;
        // Each call spells out its factors in braces, so every supported row length needs its own
        // case. Any other length fails the row instead of comparing the starting 0.
        switch (factors.size()) {
        case 2: got = Format::productPaise({factors[0], factors[1]}, percents); break;
        case 3: got = Format::productPaise({factors[0], factors[1], factors[2]}, percents); break;
        default: QFAIL("two or three factors");
        }
        QTEST(got, "paise");
    }

    // Back-end amounts in the report forms: numbers and numeric texts formatted, other texts as they
    // came, absent "0.00"; a text that is no number counts as zero.
    void amountTexts_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("grouped");
        QTest::addColumn<QString>("signedGrouped");
        QTest::addColumn<bool>("zero");

        QTest::newRow("number") << QByteArray("-1234567.891") << "12,34,567.89" << "\u221212,34,567.89" << false;
        QTest::newRow("text") << QByteArray("\"1234567.891\"") << "12,34,567.89" << "12,34,567.89" << false;
        // The text is read as a number first, blanks and exponent included, so it is shown as
        // 1,500.00 and not as it came.
        QTest::newRow("text with sign, blanks, exponent") << QByteArray("\" -1.5e3 \"") << "1,500.00"
                                                          << "\u22121,500.00" << false;
        QTest::newRow("not a number") << QByteArray("\"n/a\"") << "n/a" << "n/a" << true;
        // The comma keeps this text from being read. It is shown unchanged but counts as zero, so
        // isZeroAmount() can be true for a text that looks like an amount.
        QTest::newRow("grouped text is not read") << QByteArray("\"1,234.50\"") << "1,234.50" << "1,234.50" << true;
        QTest::newRow("infinity is not a number") << QByteArray("\"inf\"") << "inf" << "inf" << true;
        QTest::newRow("absent") << QByteArray("null") << "0.00" << "0.00" << true;
        QTest::newRow("zero text") << QByteArray("\"0.00\"") << "0.00" << "0.00" << true;
        // A boolean is handled like a text that is no number: shown as its JSON word and counted
        // as zero.
        QTest::newRow("boolean") << QByteArray("true") << "true" << "true" << true;
    }

    void amountTexts()
    {
        QFETCH(QByteArray, json);
        const std::optional<Json> value = parseJson(json);
        QVERIFY(value.has_value());
        // The system's language never changes how a text is read.
        const QLocale before;
        // The default locale applies to the whole process, so it is changed only around the three
        // calls below and then put back.
        QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
        QTEST(Format::groupedText(*value), "grouped");
        QTEST(Format::signedGroupedText(*value), "signedGrouped");
        QTEST(Format::isZeroAmount(*value), "zero");
        QLocale::setDefault(before);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("dateTime");
        QTest::addColumn<QString>("expected");

        const QDate lastOfMarch(2025, 3, 31);
        const QDate firstOfApril(2025, 4, 1);
        // Half past midnight in India is still 31 March in UTC, so a detour through UTC would give
        // the wrong day.
        QTest::newRow("local") << QDateTime(firstOfApril, QTime(0, 30)) << "2025-04-01";
        // 20:00 UTC is 01:30 the next day in India.
        QTest::newRow("utc crosses midnight") << QDateTime(lastOfMarch, QTime(20, 0), Qt::UTC) << "2025-04-01";
        // 10:00 UTC is 15:30 in India, so the day stays the same.
        QTest::newRow("utc same day") << QDateTime(lastOfMarch, QTime(10, 0), Qt::UTC) << "2025-03-31";
        // 02:00 at UTC+10 is 21:30 the day before in India.
        QTest::newRow("zone ahead") << QDateTime(firstOfApril, QTime(2, 0), QTimeZone(10 * 3600)) << "2025-03-31";
        // 22:00 at UTC-5 is 08:30 the next day in India.
        QTest::newRow("zone behind") << QDateTime(lastOfMarch, QTime(22, 0), QTimeZone(-5 * 3600)) << "2025-04-01";
        QTest::newRow("invalid") << QDateTime() << "";
    }

    void dates()
    {
        QFETCH(QDateTime, dateTime);
        QFETCH(QString, expected);
        QCOMPARE(Format::date(dateTime), expected);
    }

    void parseDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");   // invalid: refused

        QTest::newRow("date") << "2024-03-09" << QDate(2024, 3, 9);
        QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "2023-02-29" << QDate();
        QTest::newRow("no such day") << "2024-04-31" << QDate();
        // Months and days need two digits. Together with the refusals below, this means the whole
        // text must be a bare year-month-day date.
        QTest::newRow("no leading zeros") << "2024-3-9" << QDate();
        QTest::newRow("with a time") << "2024-03-09T10:00:00" << QDate();
        QTest::newRow("blank around") << " 2024-03-09" << QDate();
        QTest::newRow("other order") << "09-03-2024" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }

    void parseDates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const QDate parsed = Format::parseDate(text);
        QCOMPARE(parsed, expected);
        // An accepted text must come back unchanged, and a refused one gives an invalid date,
        // which formats as empty.
        QCOMPARE(Format::date(parsed), expected.isValid() ? text : QString());
    }

    void financialYears_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("startYear");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QString>("label");

        // The year runs from 1 April to 31 March, so this day still belongs to the one begun in
        // 2025, and the next row, a day later, starts a new one.
        QTest::newRow("last day") << QDate(2026, 3, 31) << 2025 << QDate(2025, 4, 1) << QDate(2026, 3, 31) << "FY 2025-26";
        QTest::newRow("first day") << QDate(2026, 4, 1) << 2026 << QDate(2026, 4, 1) << QDate(2027, 3, 31) << "FY 2026-27";
        // January to March fall in the financial year named after the calendar year before.
        QTest::newRow("new year's day") << QDate(2026, 1, 1) << 2025 << QDate(2025, 4, 1) << QDate(2026, 3, 31) << "FY 2025-26";
        QTest::newRow("new year's eve") << QDate(2025, 12, 31) << 2025 << QDate(2025, 4, 1) << QDate(2026, 3, 31) << "FY 2025-26";
        QTest::newRow("leap day") << QDate(2024, 2, 29) << 2023 << QDate(2023, 4, 1) << QDate(2024, 3, 31) << "FY 2023-24";
        // The end year is cut to two digits, so 2100 shows as "00".
        QTest::newRow("century") << QDate(2099, 4, 1) << 2099 << QDate(2099, 4, 1) << QDate(2100, 3, 31) << "FY 2099-00";
    }

    void financialYears()
    {
        QFETCH(QDate, date);
        QFETCH(int, startYear);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QString, label);

        QCOMPARE(Format::financialYearStartYear(date), startYear);
        QCOMPARE(Format::financialYearStart(date), start);
        QCOMPARE(Format::financialYearEnd(date), end);
        QCOMPARE(Format::label(date), label);
        // The label built from the two years must match the one built from the date.
        QCOMPARE(Format::label(start.year(), end.year()), label);
    }

    void financialYearOfNoDate()
    {
        // No date gives no bounds and an empty label, rather than a year worked out from an
        // invalid date.
        QVERIFY(!Format::financialYearStart(QDate()).isValid());
        QVERIFY(!Format::financialYearEnd(QDate()).isValid());
        QCOMPARE(Format::label(QDate()), QString());
        // A year that spans more than twelve months keeps both years.
        QCOMPARE(Format::label(2024, 2026), QStringLiteral("FY 2024-26"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestFormat)
} // namespace test_format

#include "test_format.moc"
