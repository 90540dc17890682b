/*
 * Qt Test runs each slot of one class, and a slot with a matching _data function runs once for
 * each row that function adds. A row holds an input and the text, number or verdict it must give;
 * the slot fetches both by column name and compares them with what the stock code returns. The
 * slots share no state: each builds its own form, record or filters, so any of them can run alone.
 * Many inputs are loose Json, so a good part of the rows pin what a missing value, a number sent
 * as text or plain nonsense turns into.
 */
#include "stock/rack_batches_state.h"
#include "stock/stock_api.h"
#include "stock/stock_format.h"
#include "stock/stock_place_forms.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QDateTime>
#include <QLocale>
#include <QtTest>


// The stock area's rules without a window: the formats of batches and of the summary, the godown
// and rack forms, the quick filters, the sort, and the request bodies byte for byte.

namespace test_stock_rules {

// The class is declared in a .cpp file, so its moc output is included at the very end; without
// that include the meta-object that lists the slots is missing and the program does not link.
class TestStockRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void batchFormats_data()
    {
        // Column names and types must match the QFETCH calls in batchFormats(); a mismatch shows
        // up only when the test runs, not when it compiles.
        QTest::addColumn<QString>("format");
        QTest::addColumn<Json>("value");
        QTest::addColumn<QString>("text");
        // Indian grouping takes the last three digits and then pairs, so 123456.5 becomes
        // 1,23,456.50.
        QTest::newRow("currency grouped") << "currency" << Json(123456.5) << QString::fromUtf8("₹1,23,456.50");
        QTest::newRow("currency as text") << "currency" << Json("2500") << QString::fromUtf8("₹2,500.00");
        // A missing value and text that is no number both read as zero, so the formatted amount
        // does not tell "unknown" from a real 0.
        QTest::newRow("currency missing") << "currency" << Json() << QString::fromUtf8("₹0.00");
        QTest::newRow("currency no number") << "currency" << Json("abc") << QString::fromUtf8("₹0.00");
        // The same 12 gets one decimal on a card and two on a sheet, which is why the two formats
        // have separate functions.
        QTest::newRow("card figure 12") << "oneDecimal" << Json(12) << "12.0";
        QTest::newRow("sheet figure 12") << "plainNumber" << Json(12) << "12.00";
        QTest::newRow("sheet figure missing") << "plainNumber" << Json() << "0.00";
        // Dates are stricter than amounts: digits sent as text are accepted by currency ("2500")
        // but refused here, and so is a number with a fraction.
        QTest::newRow("date as text") << "date" << Json("1700000000") << "N/A";
        QTest::newRow("date decimal") << "date" << Json(1700000000.5) << "N/A";
        QTest::newRow("date missing") << "date" << Json() << "N/A";
        // QDateTime counts in milliseconds, so this many seconds cannot be held; the result has to
        // be N/A and not a wrapped date.
        QTest::newRow("date out of range") << "date" << Json(std::numeric_limits<qint64>::max()) << "N/A";
    }
    void batchFormats()
    {
        QFETCH(QString, format);
        QFETCH(Json, value);
        QFETCH(QString, text);
        // The format column chooses the function under test. The last branch takes every remaining
        // name as a date, so a new format needs its own branch before it.
        if (format == QLatin1String("currency"))
            QCOMPARE(StockFormat::currency(value), text);
        else if (format == QLatin1String("oneDecimal"))
            QCOMPARE(StockFormat::oneDecimal(value), text);
        else if (format == QLatin1String("plainNumber"))
            QCOMPARE(StockFormat::plainNumber(value), text);
        else
            QCOMPARE(StockFormat::date(value), text);
    }

    void wholeSecondsAreLocalDates()
    {
        const qint64 seconds = 1700000000;
        // The expected text goes through local time as well, so the test holds in every time zone:
        // 1700000000 is 14 Nov 2023 22:13 UTC, which is already 15 Nov further east. The C locale
        // keeps the month name in English.
        const QString expected =
            QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds).toLocalTime(), QStringLiteral("dd MMM yyyy"));
        QCOMPARE(StockFormat::date(Json(seconds)), expected);
    }

    void words_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("child");
        QTest::addColumn<QString>("path");
        // Each word gets a capital and the rest goes to lower case, whatever case came in; the
        // separator appears only when both parts are there.
        QTest::newRow("both") << "fresh produce" << "FRUITS" << "Fresh Produce / Fruits";
        QTest::newRow("child alone") << QString() << "FRUITS" << "Fruits";
        QTest::newRow("neither") << QString() << QString() << "N/A";
        // Two spaces between words must come out as two, so the words may not be split and joined
        // again with a single space.
        QTest::newRow("runs of spaces stay") << "dry  goods" << QString() << "Dry  Goods";
    }
    void words()
    {
        QFETCH(QString, parent);
        QFETCH(QString, child);
        QFETCH(QString, path);
        Json product = Json::object();
        // A null QString in a row means the key is left out of the product altogether; an empty
        // but non-null string would still be written as a key.
        if (!parent.isNull())
            product["parent_category"] = toStd(parent);
        if (!child.isNull())
            product["child_category"] = toStd(child);
        QCOMPARE(StockFormat::categoryPath(product), path);
    }

    void flags_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<bool>("on");
        // On are the boolean, the text "true" and the number 1. The text "1" is off, so numbers
        // sent as text are not converted here as they are for amounts.
        QTest::newRow("true") << Json(true) << true;
        QTest::newRow("text true") << Json("true") << true;
        QTest::newRow("one") << Json(1) << true;
        QTest::newRow("zero") << Json(0) << false;
        QTest::newRow("text 1") << Json("1") << false;
        QTest::newRow("missing") << Json() << false;
    }
    void flags()
    {
        QFETCH(Json, value);
        QFETCH(bool, on);
        QCOMPARE(StockFormat::flagOn(value), on);
    }

    // The summary's amounts and the appreciation's colour.
    void summaryFigures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fmt");
        QTest::addColumn<QString>("fmtRaw");
        QTest::addColumn<bool>("red");
        // The output uses the real minus sign U+2212, while the inputs carry the plain ASCII
        // hyphen.
        const QString minus = QStringLiteral("\u2212");
        QTest::newRow("-1500") << "-1500" << minus + "1,500.00" << minus + "1,500.00" << true;
        // The only difference between the two formatters in these rows: fmt drops a leading plus
        // and fmtRaw keeps it.
        QTest::newRow("+250.5") << "+250.5" << "250.50" << "+250.50" << false;
        QTest::newRow("250.5") << "250.5" << "250.50" << "250.50" << false;
        QTest::newRow("a word") << "pending" << "pending" << "pending" << false;
        // Text that is no number passes through both formatters unchanged, yet it still counts as
        // red: the leading minus decides, not a numeric value.
        QTest::newRow("a word with a minus") << "-n/a" << "-n/a" << "-n/a" << true;
        QTest::newRow("indian grouping") << "1234567.5" << "12,34,567.50" << "12,34,567.50" << false;
        // Exponents are understood: 1.5e-3 is 0.0015 and rounds to 0.00. The minus inside the
        // exponent must not turn the figure red.
        QTest::newRow("tiny stays tiny") << "1.5e-3" << "0.00" << "0.00" << false;
        QTest::newRow("missing appreciation") << "+0" << "0.00" << "+0.00" << false;
    }
    void summaryFigures()
    {
        QFETCH(QString, text);
        QFETCH(QString, fmt);
        QFETCH(QString, fmtRaw);
        QFETCH(bool, red);
        QCOMPARE(StockFormat::fmt(text), fmt);
        QCOMPARE(StockFormat::fmtRaw(text), fmtRaw);
        QCOMPARE(StockFormat::isConsumption(text), red);
    }

    void levels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("level");
        QTest::addColumn<QString>("preview");
        QTest::newRow("empty means 1") << "" << true << qint64(1) << "Level 1";
        // Only a wholly empty text is previewed as 1. Blanks are trimmed for the stored level but
        // shown as typed, so two blanks give "Level" followed by three spaces.
        QTest::newRow("blanks mean 1") << "  " << true << qint64(1) << "Level   ";
        QTest::newRow("blanks around") << " 3 " << true << qint64(3) << "Level  3 ";
        QTest::newRow("negative") << "-2" << true << qint64(-2) << "Level -2";
        // In the refused rows the level 0 is a filler, since levels() compares it only for valid
        // input.
        QTest::newRow("letters refused") << "abc" << false << qint64(0) << "Level abc";
        QTest::newRow("fraction refused") << "2.5" << false << qint64(0) << "Level 2.5";
        // One more than the largest qint64 must be refused and not wrap round; the next row shows
        // that the largest value itself still passes.
        QTest::newRow("2^63 refused") << "9223372036854775808" << false << qint64(0) << "Level 9223372036854775808";
        QTest::newRow("2^63-1") << "9223372036854775807" << true << std::numeric_limits<qint64>::max()
                                << "Level 9223372036854775807";
    }
    void levels()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(qint64, level);
        QFETCH(QString, preview);
        RackForm form;
        // A name is needed here because check() also refuses a nameless form, which would make
        // every row fail.
        form.name = QStringLiteral("A1");
        form.level = text;
        QCOMPARE(form.previewLevel(), preview);
        const std::optional<QString> problem = form.check();
        QCOMPARE(!problem.has_value(), valid);
        // fields() is read only once check() has passed. In the other branch the problem is known
        // to hold a value, because the comparison above would have left the test otherwise.
        if (valid)
            QCOMPARE(form.fields().level, level);
        else
            QCOMPARE(*problem, QStringLiteral("Level must be a whole number"));
    }

    void rackForm()
    {
        RackForm form;
        QCOMPARE(form.previewName(), QStringLiteral("Rack Name"));
        QCOMPARE(form.previewLevel(), QStringLiteral("Level 1"));
        form.name = QStringLiteral("   ");
        // With value_or a form that wrongly passes gives an empty string and a readable mismatch,
        // where reading an empty optional would be undefined.
        QCOMPARE(form.check().value_or(QString()), QStringLiteral("Rack Name is required"));
        form.name = QStringLiteral("  A1 ");
        form.description = QStringLiteral(" ");
        form.isActive = false;
        QVERIFY(!form.check());
        QCOMPARE(form.statusText(), QStringLiteral("Inactive"));
        const StockApi::RackFields fields = form.fields();
        QCOMPARE(fields.name, QStringLiteral("A1"));
        // A description of blanks is trimmed to nothing, just as the name loses its outer spaces.
        QCOMPARE(fields.description, QString());
        QVERIFY(!fields.isActive);
    }

    void godownForm()
    {
        // A default-built form creates a godown, and one built from a record edits it; isEdit()
        // tells the two apart.
        GodownForm create;
        QVERIFY(!create.isEdit());
        QVERIFY(create.isActive);
        QVERIFY(!create.isPrimary);
        QCOMPARE(create.previewName(), QStringLiteral("Godown Name"));
        QCOMPARE(create.previewAddress(), QStringLiteral("No Address set"));
        create.name = QStringLiteral(" \t ");
        QCOMPARE(create.check().value_or(QString()), QStringLiteral("Godown Name is required"));

        // Without "is_active" the godown starts active; a numeric id is kept as text.
        GodownForm edit(Json{{"id", 7}, {"name", "Main"}, {"address", "Back room"}});
        QVERIFY(edit.isEdit());
        QVERIFY(edit.isActive);
        QVERIFY(!edit.isPrimary);
        QCOMPARE(edit.godownId(), QStringLiteral("7"));
        edit.isActive = false;
        QCOMPARE(edit.statusBadge(), QStringLiteral("INACTIVE"));
        edit.name = QStringLiteral("  Main Godown ");
        // The preview shows the name as typed, spaces included; trimming happens only in fields(),
        // which supplies what is sent.
        QCOMPARE(edit.previewName(), QStringLiteral("  Main Godown "));
        QCOMPARE(edit.fields().name, QStringLiteral("Main Godown"));
    }

    void bodies()
    {
        // Bodies are compared as bytes, so the order of the keys counts as well as their names and
        // values. Fields not named in the initializer show their defaults: empty texts and an
        // active godown.
        QCOMPARE(jsonBytes(StockApi::updateGodownBody(QStringLiteral("s1"), QStringLiteral("7"),
                                                      {.name = QStringLiteral("Main"), .isPrimary = true})),
                 QByteArray(R"({"store_id":"s1","store_access":true,"godown_id":"7","name":"Main","description":"",)"
                            R"("address":"","is_active":true,"is_primary":true})"));
        // Creating sends "create":true where updating sends a godown_id; the rest of the two
        // bodies has the same keys.
        QCOMPARE(jsonBytes(StockApi::createGodownBody(QStringLiteral("s1"), {.name = QStringLiteral("Main")})),
                 QByteArray(R"({"store_id":"s1","store_access":true,"create":true,"name":"Main","description":"",)"
                            R"("address":"","is_active":true,"is_primary":false})"));
        // The godown's key is "godown" in this body but "godown_id" in the batches query below.
        QCOMPARE(jsonBytes(StockApi::createRackBody(QStringLiteral("s1"), QStringLiteral("1"),
                                                    {.name = QStringLiteral("A1"), .level = 2})),
                 QByteArray(R"({"store_id":"s1","store_access":true,"create":true,"godown":"1","name":"A1",)"
                            R"("level":2,"description":"","is_active":true})"));
        QCOMPARE(jsonBytes(StockApi::batchesBody(QStringLiteral("s1"), QStringLiteral("11"), QStringLiteral("1"), 2)),
                 QByteArray(R"({"store_id":"s1","store_access":true,"query":{"rack_id":"11","godown_id":"1"},)"
                            R"("filters":{},"order_by":"-purchase_timestamp","page":2,"limit":25})"));
        // The search text is trimmed before it is sent, and "query" is a plain string here, not
        // the object that the batches body uses.
        QCOMPARE(jsonBytes(StockApi::batchSearchBody(QStringLiteral("s1"), QStringLiteral("  tea "), 1)),
                 QByteArray(R"({"store_id":"s1","store_access":true,"query":"tea","page":1})"));
        // The two flags differ on purpose of the check: with equal values, swapped arguments would
        // go unnoticed.
        QCOMPARE(jsonBytes(StockApi::accessBody(QStringLiteral("42"), QStringLiteral("s1"), true, false)),
                 QByteArray(R"({"product_inventory_id":"42","store_id":"s1","store_access":true,)"
                            R"("data":{"is_accessible_online":true,"is_accessible_pos":false}})"));
        QCOMPARE(jsonBytes(StockApi::stockSummaryBody(QStringLiteral("s1"), QStringLiteral("2"))),
                 QByteArray(R"({"store_id":"s1","financial_year_id":"2"})"));
    }

    void quickFilters_data()
    {
        // quickFilters() passes the same number as a literal, so both places must change together.
        const qint64 cutoff = 1'000'000;
        QTest::addColumn<Json>("record");
        QTest::addColumn<bool>("last7Days");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("lowStock");
        QTest::addColumn<bool>("passes");
        // The cut-off itself still counts as recent; one second earlier does not. A record with no
        // usable timestamp fails while this filter is on.
        QTest::newRow("7d at the cut-off") << Json{{"purchase_timestamp", cutoff}} << true << false << false << true;
        QTest::newRow("7d a second early") << Json{{"purchase_timestamp", cutoff - 1}} << true << false << false << false;
        QTest::newRow("7d without timestamp") << Json::object() << true << false << false << false;
        QTest::newRow("7d text timestamp") << Json{{"purchase_timestamp", "yesterday"}} << true << false << false << false;
        // Low stock means more than 0 and at most 10, so 10 passes while 10.5 and 0 do not.
        QTest::newRow("low stock 10") << Json{{"total_stocks_left", 10}} << false << false << true << true;
        QTest::newRow("low stock 10.5") << Json{{"total_stocks_left", 10.5}} << false << false << true << false;
        QTest::newRow("low stock 0") << Json{{"total_stocks_left", 0}} << false << false << true << false;
        QTest::newRow("available 0") << Json{{"total_stocks_left", 0}} << false << true << false << false;
        QTest::newRow("available no number") << Json{{"total_stocks_left", "many"}} << false << true << false << false;
        QTest::newRow("available 10.5") << Json{{"total_stocks_left", 10.5}} << false << true << false << true;
        // Filters that are on must all pass. The stock "4" is text and still counts as a number.
        QTest::newRow("combined pass") << Json{{"purchase_timestamp", cutoff + 5}, {"total_stocks_left", "4"}} << true
                                       << true << true << true;
        QTest::newRow("combined fail on date") << Json{{"purchase_timestamp", cutoff - 5}, {"total_stocks_left", 4}}
                                               << true << true << true << false;
        QTest::newRow("none on") << Json::object() << false << false << false << true;
    }
    void quickFilters()
    {
        QFETCH(Json, record);
        QFETCH(bool, last7Days);
        QFETCH(bool, available);
        QFETCH(bool, lowStock);
        QFETCH(bool, passes);
        // The values go in by position and all three are bool, so a changed member order would
        // compile and mix up the filters. The cut-off is an argument, which keeps the result
        // independent of the clock.
        const RackBatchesState::QuickFilters filters{last7Days, available, lowStock};
        QCOMPARE(filters.passes(record, 1'000'000), passes);
    }

    void sortIsStable_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("order");
        // Records a and c both cost 20 and keep their input order, also when sorting downwards;
        // reversing the ascending result would give b,c,a,d instead. The price "30" of b is text
        // and sorts as a number.
        QTest::newRow("price low to high") << "selling_amount_excluding_tax" << "d,a,c,b";
        QTest::newRow("price high to low") << "-selling_amount_excluding_tax" << "b,a,c,d";
        QTest::newRow("oldest first") << "purchase_timestamp" << "b,c,a,d";
        // Record b has no stock and d has "x"; both count as 0 and stay in input order ahead of 5
        // and 7.
        QTest::newRow("stock low to high, missing with zeros") << "total_stocks_left" << "b,d,a,c";
    }
    void sortIsStable()
    {
        QFETCH(QString, key);
        QFETCH(QString, order);
        Json records = Json::array(
            {Json{{"id", "a"}, {"selling_amount_excluding_tax", 20}, {"purchase_timestamp", 300}, {"total_stocks_left", 5}},
             Json{{"id", "b"}, {"selling_amount_excluding_tax", "30"}, {"purchase_timestamp", 100}},
             Json{{"id", "c"}, {"selling_amount_excluding_tax", 20}, {"purchase_timestamp", "200"}, {"total_stocks_left", 7}},
             Json{{"id", "d"}, {"selling_amount_excluding_tax", 5}, {"purchase_timestamp", 400}, {"total_stocks_left", "x"}}});
        // The array is sorted in place, so the ids read afterwards show the new order.
        RackBatchesState::sortRecords(records, key);
        QStringList ids;
        for (const Json &record : records)
            ids << jsonString(record, "id");
        QCOMPARE(ids.join(QLatin1Char(',')), order);
    }
};

DORMEK_TEST_MAIN(TestStockRules)
} // namespace test_stock_rules

#include "test_stock_rules.moc"
