/*
 * Checks how a financial year is read from JSON, worded for display and written back.
 * FinancialYear is the typed form, whose label, display name and duration are worked out from its
 * two date texts; FinancialYearRow reads the same facts straight from a raw JSON row. Both must
 * put up with missing or mistyped fields. The last test covers the English date texts under
 * another default locale.
 */
#include "core/financial_year.h"
#include "core/format.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QLocale>
#include <QtTest>

namespace test_financial_year {

namespace {
// For literals in the tests only: value() throws if the text does not parse, so a typing slip
// stops the test instead of passing as an empty row.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }
} // namespace

class TestFinancialYear : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void computedTexts_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("duration");
        // The label joins the start year with the last two digits of the end year, while the
        // display name uses the end year alone. The duration is the difference between the dates,
        // so the last day is not counted: 364, not 365.
        QTest::newRow("a year") << "2024-04-01" << "2025-03-31" << "FY 2024-25" << "FY 2025" << "364 days";
        QTest::newRow("across a century") << "2099-04-01" << "2100-03-31" << "FY 2099-00" << "FY 2100" << "364 days";
        // A start in another format counts as absent: the label falls back to the end year and the
        // duration is empty.
        QTest::newRow("a bad start") << "01/04/2024" << "2025-03-31" << "FY 2025" << "FY 2025" << "";
        // Without an end even a good start year is not shown; only the bare "FY" remains.
        QTest::newRow("no end") << "2024-04-01" << "" << "FY" << "FY" << "";
        QTest::newRow("a time part") << "2024-04-01T00:00:00Z" << "2025-03-31T23:59:59+05:30" << "FY 2024-25"
                                     << "FY 2025" << "364 days";
        // Reversed dates are not refused: the same rules give 2025-25 and a negative day count.
        QTest::newRow("end before start") << "2025-04-01" << "2025-03-31" << "FY 2025-25" << "FY 2025" << "-1 days";
    }
    void computedTexts()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        FinancialYear year;
        year.startDate = start;
        year.endDate = end;
        QTEST(year.label(), "label");
        QTEST(year.displayName(), "displayName");
        QTEST(year.durationText(), "duration");
    }

    // Odd fields are read as well as they can be: one never empties a list.
    void fromJsonTolerates()
    {
        const FinancialYear year = FinancialYear::fromJson(
            J(R"({"id":7,"store":"s-1","store_name":null,"start_date":"2024-04-01","end_date":"2025-03-31",
                  "is_active":1,"is_locked":"true","is_current_fy":true,"label":"ignored"})"));
        // A numeric id becomes text, and a null name becomes an empty string.
        QCOMPARE(year.id, QStringLiteral("7"));
        QCOMPARE(year.storeName, QString());
        // Only a JSON true sets a flag; the number 1 and the text "true" both read as false.
        QVERIFY(!year.isActive);
        QVERIFY(!year.isLocked);
        QVERIFY(year.isCurrentFy);
        // The incoming label "ignored" is dropped and worked out anew from the dates. Fields
        // absent from the input, such as created_at, are written as empty texts.
        QCOMPARE(jsonBytes(year.toJson()),
                 QByteArray(R"({"id":"7","store":"s-1","store_name":"","start_date":"2024-04-01",)"
                            R"("end_date":"2025-03-31","is_active":false,"is_locked":false,"is_current_fy":true,)"
                            R"("created_at":"","label":"FY 2024-25"})"));
        QCOMPARE(jsonBytes(FinancialYear::fromJson(Json::object()).toJson()["label"]), QByteArray(R"("FY")"));
    }

    void rowReaders_data()
    {
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("period");
        QTest::newRow("a full row") << J(R"({"id":"y1","label":"FY 2024-25","is_active":true,"start_date":"2024-04-01","end_date":"2025-03-31"})")
                                    << "y1" << "FY 2024-25" << true << QStringLiteral("Apr 2024 \u2013 Mar 2025");
        QTest::newRow("a numeric id, text flag") << J(R"({"id":7,"is_active":"true","start_date":"2024-04-01"})") << "7"
                                                 << "FY Period" << false << "";
        // An absent id gives an empty text, and one unreadable date empties the whole period
        // although the other date is good.
        QTest::newRow("null label, flag 1") << J(R"({"label":null,"is_active":1,"start_date":"x","end_date":"2025-03-31"})")
                                            << "" << "FY Period" << false << "";
    }
    void rowReaders()
    {
        QFETCH(Json, row);
        QTEST(FinancialYearRow::id(row), "id");
        QTEST(FinancialYearRow::title(row), "title");
        QTEST(FinancialYearRow::isActive(row), "active");
        QTEST(FinancialYearRow::period(row, QStringLiteral("MMM yyyy")), "period");
    }

    // Month names stay English whatever the system's language.
    void englishMonthsUnderAnotherLocale()
    {
        const QLocale before;
        // Hindi month names would show up below if the formatting followed the default locale.
        QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
        const QDate date(2024, 4, 1);
        QCOMPARE(Format::englishDate(date, QStringLiteral("dd MMM yyyy")), QStringLiteral("01 Apr 2024"));
        QCOMPARE(Format::englishDate(date, QStringLiteral("MMM dd, yyyy")), QStringLiteral("Apr 01, 2024"));
        QCOMPARE(Format::englishDate(date, QStringLiteral("MM/dd/yyyy")), QStringLiteral("04/01/2024"));
        // An invalid date gives an empty text, whatever the pattern.
        QCOMPARE(Format::englishDate(QDate(), QStringLiteral("MMM yyyy")), QString());
        QLocale::setDefault(before);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestFinancialYear)
} // namespace test_financial_year

#include "test_financial_year.moc"
