/*
 * Checks the coupon record, its card texts, the card grid's layout and the coupon form by calling
 * them directly, without creating a widget. The form tests start from filledCreate(), a valid new
 * coupon, or heldCoupon(), one as the back-end sends it, change a little, and look at check(),
 * createBody() or updateData(). The form takes its time from a clock passed in, so expiry, picker
 * dates and timestamps come out the same on whatever day the tests run. JSON bodies are mostly
 * compared as text, which makes key order and number format part of what is checked.
 */
#include "marketing/coupon.h"
#include "marketing/coupon_form.h"
#include "marketing/coupons_screen.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QUrl>
#include <QtTest>

namespace test_coupon_record {

namespace {
using Field = CouponForm::Field;

Json J(const char *text) { return Json::parse(text); }

// A fixed "now": 10 March 2026, 10:00 local time.
QDateTime fixedNow() { return QDateTime(QDate(2026, 3, 10), QTime(10, 0)); }
// The form is given a function to ask for the time, not a date, so the tests decide what "now" is.
CouponForm::Clock fixedClock() { return [] { return fixedNow(); }; }

// The last second of the day in local time, as epoch seconds. fixedNow() is local as well, so the
// two can be compared in whatever time zone the tests run.
qint64 endOf(const QDate &date) { return QDateTime(date, QTime(23, 59, 59)).toSecsSinceEpoch(); }

// Every field set here passes check() in both kinds, so a test that spoils one field gets a
// problem for that field alone. The usage limits are left untouched, which lets createBody() see
// the form's own defaults.
CouponForm filledCreate(bool percent)
{
    CouponForm form = CouponForm::forCreate(QStringLiteral("12"), fixedClock());
    form.setText(Field::Code, QStringLiteral("diwali 15"));
    form.setText(Field::Description, QStringLiteral("Festive offer"));
    form.setText(Field::Discount, percent ? QStringLiteral("15") : QStringLiteral("100"));
    form.setText(Field::MinOrder, QStringLiteral("12.5"));
    form.setText(Field::MaxDiscount, QStringLiteral("200"));
    form.setText(Field::MaxAmount, QStringLiteral("0"));
    form.setPercent(percent);
    form.universal = true;
    form.individualUse = true;
    form.chooseExpiryDate(QDate(2026, 4, 1));
    return form;
}

// The numbers come in mixed forms on purpose: a real, a text, whole numbers and 3.0 for a count.
// There is no percent flag, so it is a fixed discount, and its expiry lies before fixedNow().
Coupon heldCoupon()
{
    return Coupon::fromJson(J(R"({"id":"cp-7","coupon_code":"SAVE","img_url":"","is_universal":true,"amount":99.5,
        "description":"Half off","expiry_timestamp":1700000000,"free_shipping":true,"minimum_amount":"250.75",
        "maximum_discount_amount_limit":80,"maximum_amount":500,"limit_usage_to_x_items":3.0})"));
}
} // namespace

// The coupon record, its texts on a card, and the form behind both sheets.
class TestCouponRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Wrongly typed fields take their default; amounts and the item limit read their text form.
    void fromJsonReadsLeniently_data()
    {
        QTest::addColumn<Json>("record");
        QTest::addColumn<QString>("id");
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("items");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<bool>("universal");
        QTest::newRow("numbers") << J(R"({"id":"a","amount":150,"limit_usage_to_x_items":3})") << "a" << 150.0
                                 << qint64(3) << false << false;
        QTest::newRow("texts") << J(R"({"id":"a","amount":"150","limit_usage_to_x_items":"3"})") << "a" << 150.0
                               << qint64(3) << false << false;
        // A count sent as 3.0 is still read as 3. The record has no id, which gives an empty text.
        QTest::newRow("whole real item limit") << J(R"({"amount":"12.5","limit_usage_to_x_items":3.0})") << ""
                                               << 12.5 << qint64(3) << false << false;
        QTest::newRow("unreadable amount") << J(R"({"amount":"abc","limit_usage_to_x_items":"x"})") << "" << 0.0
                                           << qint64(0) << false << false;
        // A number is accepted as an id and becomes its text, whereas the map in the "wrong types
        // default" row gives an empty id.
        QTest::newRow("numeric id") << J(R"({"id":7})") << "7" << 0.0 << qint64(0) << false << false;
        QTest::newRow("percent flag") << J(R"({"is_percent_discount_type":true,"is_universal":true})") << "" << 0.0
                                      << qint64(0) << true << true;
        // Flags must be real booleans: neither "yes" nor 1 counts as true. In the same way, true
        // is not read as an amount of 1.
        QTest::newRow("wrong types default")
            << J(R"({"id":{"x":1},"is_universal":"yes","is_percent_discount_type":1,"amount":true})") << "" << 0.0
            << qint64(0) << false << false;
        // A record that is not a map yields a default coupon instead of failing.
        QTest::newRow("not a map") << J("[1,2]") << "" << 0.0 << qint64(0) << false << false;
    }
    void fromJsonReadsLeniently()
    {
        QFETCH(Json, record);
        const Coupon coupon = Coupon::fromJson(record);
        QTEST(coupon.id, "id");
        QTEST(coupon.amount, "amount");
        QTEST(coupon.limitUsageToXItems, "items");
        QTEST(coupon.isPercentDiscountType, "percent");
        QTEST(coupon.isUniversal, "universal");
    }

    // Amounts are written as texts with two decimals, while the expiry and the item limit stay
    // numbers. fromJson() reads such texts back, as its "texts" row shows. The percent flag is not
    // among the twelve keys.
    void toJsonWritesTwelveKeysWithTwoDecimalAmounts()
    {
        const Json written = heldCoupon().toJson();
        QCOMPARE(written.size(), size_t(12));
        QCOMPARE(QString::fromStdString(written.dump()),
                 QStringLiteral(R"({"id":"cp-7","coupon_code":"SAVE","img_url":"","is_universal":true,"amount":"99.50",)"
                                R"("description":"Half off","expiry_timestamp":1700000000,"free_shipping":true,)"
                                R"("minimum_amount":"250.75","maximum_discount_amount_limit":"80.00",)"
                                R"("maximum_amount":"500.00","limit_usage_to_x_items":3})"));
        QCOMPARE(Coupon::fromJson(J(R"({"amount":150})")).toJson()["amount"], Json("150.00"));
    }

    void timeLeft_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // Days are counted whole, so half a day is 0.
        QTest::newRow("12 hours") << qint64(12 * 3600) << "0d left";
        QTest::newRow("30 days") << qint64(30 * 86400) << "30d left";
        // From 31 days on the text changes to months of 30 days, rounded down: 31 / 30 gives 1, 60
        // / 30 gives 2 and 365 / 30 gives 12.
        QTest::newRow("31 days") << qint64(31 * 86400) << "1m left";
        QTest::newRow("60 days") << qint64(60 * 86400) << "2m left";
        QTest::newRow("365 days") << qint64(365 * 86400) << "12m left";
        QTest::newRow("400 days") << qint64(400 * 86400) << ">1y left";
    }
    void timeLeft()
    {
        QFETCH(qint64, seconds);
        QTEST(Coupon::timeLeftText(fixedNow(), fixedNow().addSecs(seconds)), "text");
    }

    void cardFigures()
    {
        // Whole rupees: the discount to the nearest one, the minimum and the limit with the fraction dropped.
        Coupon coupon = Coupon::fromJson(J(R"({"amount":99.5,"minimum_amount":99.9})"));
        // 99.5 rounds up to 100 here, while the minimum of 99.9 on the next line is cut to 99.
        QCOMPARE(coupon.discountText(), QStringLiteral("₹100 OFF"));
        QCOMPARE(Coupon::rupeesText(coupon.minimumAmount), QStringLiteral("₹99"));
        QCOMPARE(Coupon::rupeesText(40), QStringLiteral("₹40"));
        QCOMPARE(Coupon::rupeesText(10.004), QStringLiteral("₹10"));
        QCOMPARE(Coupon::fromJson(J(R"({"amount":250})")).discountText(), QStringLiteral("₹250 OFF"));
        QCOMPARE(Coupon::fromJson(J(R"({"amount":15,"is_percent_discount_type":true})")).discountText(),
                 QStringLiteral("15% OFF"));
        // Expired once the instant has passed, not at the start of its day.
        coupon.expiryTimestamp = fixedNow().toSecsSinceEpoch() - 1;
        QVERIFY(coupon.isExpiredAt(fixedNow()));
        // Moves the expiry from one second before now to one second after it.
        coupon.expiryTimestamp += 2;
        QVERIFY(!coupon.isExpiredAt(fixedNow()));
    }

    // Above 600 the columns are at most 400 wide (one fewer and centred rather than too narrow for a
    // card); at 600 and below one column fills the list.
    void gridAboveSixHundred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cellWidth");
        // The full column is the width less 32, so 16 is left on either side.
        QTest::newRow("600 is one full column") << 600 << 1 << 568.0;
        // One pixel more and the cap of 400 applies, so the single column is centred with about
        // 100 free on each side.
        QTest::newRow("601 is a grid column") << 601 << 1 << 400.0;
        QTest::newRow("1366") << 1366 << 3 << 400.0;
        // Four columns of 380 take 1520, leaving 80 for the three gaps and the two margins.
        QTest::newRow("1600") << 1600 << 4 << 380.0;
    }
    void gridAboveSixHundred()
    {
        QFETCH(int, width);
        const CardGridView::Layout layout = CouponGridView::layoutForWidth(width);
        QTEST(layout.columns, "columns");
        QTEST(layout.cellWidth, "cellWidth");
        QCOMPARE(layout.cellHeight, double(CouponGridView::kCardHeight));
        // Centred: the same room either side.
        const double right = width - layout.left - layout.columns * layout.cellWidth
                           - (layout.columns - 1) * layout.spacingX;
        QVERIFY(qAbs(right - layout.left) < 1);
    }

    // The create body: every key in the back-end's order, stamped by the form's clock.
    void createBody_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::newRow("fixed") << false;
        QTest::newRow("percentage") << true;
    }
    void createBody()
    {
        QFETCH(bool, percent);
        const CouponForm form = filledCreate(percent);
        QVERIFY(form.check().isEmpty());
        Json expected = Json::object();
        // The code goes out as typed, with its space and small letters.
        expected["coupon_code"] = "diwali 15";
        expected["store_id"] = "12";
        expected["img_url"] = toStd(CouponForm::defaultImageUrl());
        expected["is_universal"] = true;
        // Written as reals because the comparison is on text, where 15.0 and 15 differ.
        expected["amount"] = percent ? 15.0 : 100.0;
        // The two type flags are always opposites, and both are sent.
        expected["is_percent_discount_type"] = percent;
        expected["is_amount_discount_type"] = !percent;
        expected["description"] = "Festive offer";
        expected["expiry_timestamp"] = endOf(QDate(2026, 4, 1));
        expected["usage_count"] = 0;
        expected["individual_use"] = true;
        expected["product_ids"] = Json::array();
        expected["excluded_product_ids"] = Json::array();
        expected["product_categories"] = Json::array();
        expected["excluded_product_categories"] = Json::array();
        // filledCreate() sets none of the three limits, so 1000, 5 and 3 are what a new form
        // starts with.
        expected["usage_limit"] = 1000;
        expected["usage_limit_per_user"] = 5;
        expected["limit_usage_to_x_items"] = 3;
        expected["free_shipping"] = false;
        expected["minimum_amount"] = 12.5;
        expected["maximum_discount_amount_limit"] = 200.0;
        expected["maximum_amount"] = 0.0;
        // Comes from the form's clock; with the real time this value could not be predicted.
        expected["modified_on_timestamp"] = fixedNow().toSecsSinceEpoch();
        const Json body = form.createBody();
        QCOMPARE(body.size(), size_t(23));
        // Comparing the dumped texts also checks the order of the keys and whether a number is
        // whole or real.
        QCOMPARE(QString::fromStdString(body.dump()), QString::fromStdString(expected.dump()));
        // compare() returns 0 for equal texts, so the negation means that the scheme is https.
        QVERIFY(!QUrl(CouponForm::defaultImageUrl()).scheme().compare(QStringLiteral("https")));
    }

    // Rupee amounts go in paise, as the preview shows them; a percentage goes as typed. A rupee
    // discount that rounds to nothing is no discount.
    void amountsGoInPaise_data()
    {
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QByteArray>("sent");   // amount, minimum, maximum discount, maximum
        // Each rupee amount is rounded to two decimals: 10.125 to 10.13, 99.455 to 99.46, 0.005 to
        // 0.01 and 999.999 to 1000.0.
        QTest::newRow("rupees") << false << "10.125" << "" << QByteArray("[10.13,99.46,0.01,1000.0]");
        // The percentage keeps its third decimal, while the other three amounts are rupees in
        // either kind and are still rounded.
        QTest::newRow("percentage") << true << "12.125" << "" << QByteArray("[12.125,99.46,0.01,1000.0]");
        // 0.004 rounds to 0.00, so it is refused with the same message as a typed 0.
        QTest::newRow("under half a paisa") << false << "0.004" << "Enter a value above 0" << QByteArray();
    }
    void amountsGoInPaise()
    {
        QFETCH(bool, percent);
        QFETCH(QString, discount);
        QFETCH(QString, problem);
        QFETCH(QByteArray, sent);
        CouponForm created = filledCreate(percent);
        CouponForm edited = CouponForm::forEdit(heldCoupon(), fixedClock());
        edited.setPercent(percent);
        edited.chooseExpiryDate(QDate(2026, 4, 1));
        // The create and edit forms get the same texts, and must agree both on the problem and on
        // the amounts sent.
        for (CouponForm *form : {&created, &edited}) {
            form->setText(Field::Discount, discount);
            form->setText(Field::MinOrder, QStringLiteral("99.455"));
            form->setText(Field::MaxDiscount, QStringLiteral("0.005"));
            form->setText(Field::MaxAmount, QStringLiteral("999.999"));
            const QList<CouponForm::Problem> problems = form->check();
            QCOMPARE(problems.isEmpty() ? QString() : problems.first().message, problem);
        }
        // A refused discount has no body to compare.
        if (!problem.isEmpty())
            return;
        for (const Json &body : {created.createBody(), edited.updateData()}) {
            // The two bodies have different keys, so the four amounts are picked out by name into
            // one list in the order of the "sent" column.
            const Json amounts = Json::array({body["amount"], body["minimum_amount"],
                                              body["maximum_discount_amount_limit"], body["maximum_amount"]});
            QCOMPARE(jsonBytes(amounts), sent);
        }
    }

    // Numbers are read strictly and the discount must be a real discount.
    void fieldChecks_data()
    {
        // The field travels through the data table as an int and is cast back to Field in the
        // test.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("problem");
        QTest::newRow("empty code") << int(Field::Code) << "" << false << "Required";
        // Spaces alone count as empty.
        QTest::newRow("blank description") << int(Field::Description) << "  " << false << "Required";
        QTest::newRow("empty max amount") << int(Field::MaxAmount) << "" << false << "Required";
        QTest::newRow("letters in an amount") << int(Field::MinOrder) << "abc" << false << "Enter a valid number";
        QTest::newRow("negative amount") << int(Field::MaxDiscount) << "-5" << false << "Enter a valid number";
        QTest::newRow("letters in a limit") << int(Field::UsageLimit) << "abc" << false << "Enter a valid number";
        // The limits are counts, so a fraction is refused there, while an amount may have one, as
        // the "decimal amount pass" row shows.
        QTest::newRow("fraction in a limit") << int(Field::ItemLimit) << "2.5" << false << "Enter a valid number";
        QTest::newRow("zero discount") << int(Field::Discount) << "0" << false << "Enter a value above 0";
        // The upper bound belongs to percentages only: the next row passes the same 150 as rupees.
        QTest::newRow("150 percent") << int(Field::Discount) << "150" << true << "A percentage cannot exceed 100";
        QTest::newRow("150 rupees pass") << int(Field::Discount) << "150" << false << "";
        QTest::newRow("100 percent pass") << int(Field::Discount) << "100" << true << "";
        QTest::newRow("decimal amount pass") << int(Field::MinOrder) << "12.5" << false << "";
    }
    void fieldChecks()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(bool, percent);
        QFETCH(QString, problem);
        CouponForm form = filledCreate(percent);
        form.setText(Field(field), text);
        const QList<CouponForm::Problem> problems = form.check();
        if (problem.isEmpty()) {
            QVERIFY(problems.isEmpty());
            return;
        }
        // Exactly one problem, so the spoiled field does not bring another one with it.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(int(problems.first().field), field);
        QCOMPARE(problems.first().message, problem);
    }

    // A coupon expiring today is still good today: the expiry is the last second of the day.
    void expiryIsTheEndOfTheChosenDay()
    {
        CouponForm form = CouponForm::forCreate(QStringLiteral("12"), fixedClock());
        QVERIFY(form.missingDate());
        QCOMPARE(form.previewDate(), QStringLiteral("Not set"));
        // With no date chosen the picker starts 30 days from now: 10 March plus 30 days is 9
        // April.
        QCOMPARE(form.pickerStartDate(), QDate(2026, 4, 9));
        form.chooseExpiryDate(QDate(2026, 3, 10));
        // The value may be absent, and is taken without a check because a date has just been
        // chosen.
        QCOMPARE(*form.expirySeconds(), endOf(QDate(2026, 3, 10)));
        // The clock stands at 10:00 and the expiry at 23:59:59 of the same day, so almost 14 hours
        // remain.
        QVERIFY(!form.expiryHasPassed());
        QCOMPARE(form.previewDate(), QStringLiteral("10 Mar 2026"));
        QCOMPARE(form.pickerStartDate(), QDate(2026, 3, 10));
    }

    void previewTexts()
    {
        CouponForm create = CouponForm::forCreate(QStringLiteral("12"), fixedClock());
        QCOMPARE(create.previewCode(), QStringLiteral("NEW COUPON"));
        QCOMPARE(create.previewStatus(), QStringLiteral("New"));
        // An empty discount is previewed as zero, even though check() refuses a zero discount.
        QCOMPARE(create.previewDiscount(), QStringLiteral("₹0"));
        QCOMPARE(create.previewMinimum(), QStringLiteral("Min ₹0"));
        create.setPercent(true);
        create.setText(Field::Discount, QStringLiteral("15"));
        QCOMPARE(create.previewDiscount(), QStringLiteral("15%"));
        QCOMPARE(create.discountLabel(), QStringLiteral("Percentage (%)"));
        CouponForm edit = CouponForm::forEdit(Coupon(), fixedClock());
        QCOMPARE(edit.previewCode(), QStringLiteral("CODE"));
    }

    // The edit sheet starts from the coupon as held, its type included.
    void editFill_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("code") << int(Field::Code) << "SAVE";
        QTest::newRow("description") << int(Field::Description) << "Half off";
        // The form shows the exact amount, whereas a card would round 99.5 to 100. Saving without
        // a change therefore does not alter the discount.
        QTest::newRow("amount unrounded") << int(Field::Discount) << "99.5";
        QTest::newRow("minimum unrounded") << int(Field::MinOrder) << "250.75";
        QTest::newRow("max discount") << int(Field::MaxDiscount) << "80";
        QTest::newRow("max amount") << int(Field::MaxAmount) << "500";
        QTest::newRow("whole real item limit") << int(Field::ItemLimit) << "3";
    }
    void editFill()
    {
        QFETCH(int, field);
        const CouponForm form = CouponForm::forEdit(heldCoupon(), fixedClock());
        QTEST(form.text(Field(field)), "text");
        QVERIFY(form.freeShipping);
        QVERIFY(form.universal);
        QVERIFY(!form.isPercent());
        // The edit form has no fields for the two usage limits, and updateData() sends no keys for
        // them.
        QVERIFY(!form.hasField(Field::UsageLimit));
        QVERIFY(!form.hasField(Field::PerUserLimit));
        // The held coupon has already expired and still passes: check() does not report a past
        // expiry, which is asked for through expiryHasPassed().
        QVERIFY(form.check().isEmpty());
        Coupon percent = heldCoupon();
        percent.isPercentDiscountType = true;
        QVERIFY(CouponForm::forEdit(percent, fixedClock()).isPercent());
    }

    // Unchanged, the update sends what the coupon holds; a new date is the end of its day.
    void updateData()
    {
        CouponForm form = CouponForm::forEdit(heldCoupon(), fixedClock());
        QCOMPARE(form.previewStatus(), QStringLiteral("Expired"));
        QVERIFY(form.expiryHasPassed());
        // An expired coupon's picker opens on today, the first day it may choose.
        QCOMPARE(form.pickerStartDate(), fixedNow().date());
        // Amounts go as numbers here, unlike the texts of Coupon::toJson(). The minimum, received
        // as "250.75", is sent as 250.75. Neither the id nor the discount type is among the keys.
        QCOMPARE(QString::fromStdString(form.updateData().dump()),
                 QStringLiteral(R"({"coupon_code":"SAVE","amount":99.5,"description":"Half off",)"
                                R"("expiry_timestamp":1700000000,"minimum_amount":250.75,)"
                                R"("maximum_discount_amount_limit":80.0,"maximum_amount":500.0,)"
                                R"("limit_usage_to_x_items":3,"free_shipping":true,"is_universal":true})"));
        form.chooseExpiryDate(QDate(2026, 5, 1));
        // The status follows the newly chosen date at once, without the coupon being saved first.
        QCOMPARE(form.previewStatus(), QStringLiteral("Active"));
        QCOMPARE(form.updateData()["expiry_timestamp"], Json(endOf(QDate(2026, 5, 1))));
        QCOMPARE(form.updateData().size(), size_t(10));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestCouponRecord)
} // namespace test_coupon_record

#include "test_coupon_record.moc"
