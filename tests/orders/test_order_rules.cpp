/*
 * Checks the OrderRules functions, which turn an order's JSON into card and detail texts, colours,
 * filter queries and request bodies, by comparing their results with literal expectations. Larger
 * topics come as two slots: the one ending in _data fills a table of named rows, and Qt Test runs
 * the slot of the same name once per row, where QFETCH reads the columns back by name. Smaller
 * topics hold their inputs and expectations inline. Orders are written as JSON text and parsed
 * first, so the rules meet numbers, texts and nulls as a parser delivers them. The slots share no
 * state except the process time zone, which is set before the first of them runs.
 */
#include "orders/order_rules.h"
#include "support/test_main.h"
#include <QtTest>
#include <ctime>

namespace test_order_rules {

using namespace OrderRules;

namespace {
// Unwraps the parse result at once, so the text has to be valid JSON. A literal with a typing
// error breaks the test itself, not the rule under test.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Flattens a product array into a list that QCOMPARE can match with a table column. Order and
// duplicates therefore count, and an empty array gives an empty list.
QStringList namesOf(const Json &products)
{
    QStringList names;
    for (const Json &product : products)
        names << productName(product);
    return names;
}
} // namespace

// Qt Test finds the tests through the meta-object, as private slots without arguments, and runs
// them in declaration order. A check placed outside the slots section would compile but not run.
class TestOrderRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot by its name, once, before the first test function.
    void initTestCase()
    {
        // Zoned times are shown in local time: a fixed local zone keeps the expectation fixed.
        qputenv("TZ", "Asia/Kolkata");
        // Makes the C library read TZ again; without it a zone taken up earlier in the process
        // could stay in force.
        tzset();
    }

    void cardFields_data()
    {
        // Each row below must stream its values in this order and with these types. Plain literals
        // become QString by themselves, while a product list has to be written as a QStringList.
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("statusLabel");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("products");
        QTest::addRow("fallbacks") << "{}" << "Guest Customer" << "No Address" << "UNKNOWN" << "₹0.00" << "Date Unknown"
                                   << QStringList{};
        // An ordered_products array that is present but empty still gives way to product_names.
        // That text splits at commas into "Tea - 2 pcs", " Coffee-1", a blank and an empty piece;
        // the count suffixes go and the last two pieces yield no name. The time has no zone, so
        // 14:07 is shown unshifted as 02:07 PM.
        QTest::addRow("names from product_names")
            << R"({"ordered_products": [], "product_names": "Tea - 2 pcs, Coffee-1, ,", "total": 150, "timestamp": "2024-03-05T14:07:00"})"
            << "Guest Customer" << "No Address" << "UNKNOWN" << "₹150.00" << "05 Mar 2024, 02:07 PM" << QStringList{"Tea", "Coffee"};
        // created_at stands in for a missing timestamp, and a text that is no date is shown as it
        // is instead of "Date Unknown".
        QTest::addRow("piece suffix in any case, grand_total as text")
            << R"({"product_names": "Masala Dosa - 1 PIECE", "grand_total": "99.5", "created_at": "yesterday"})"
            << "Guest Customer" << "No Address" << "UNKNOWN" << "₹99.50" << "yesterday" << QStringList{"Masala Dosa"};
        // The blank after the area belongs to the expectation: QString comparison is exact, so an
        // address without it fails this row.
        QTest::addRow("total not a number, billing name and area")
            << R"({"total": "abc", "billing_details": {"name": "Ravi", "area": "MG Road"}, "status": "ORDER_READY"})"
            << "Ravi" << "MG Road " << "ORDER_READY" << "₹0.00" << "Date Unknown" << QStringList{};
        // Precedence when several fields are present: customer_name beats user_first_name, and the
        // title beats the status key. Product entries may carry their name under either of two
        // keys.
        QTest::addRow("title upper-cased, name chain, ordered products")
            << R"({"customer_name": "Meena", "user_first_name": "M", "address": "12 Park St", "status": "order_placed",
                  "order_status_title": "Placed", "ordered_products": [{"name": "Idli"}, {"product_name": "Vada"}]})"
            << "Meena" << "12 Park St" << "PLACED" << "₹0.00" << "Date Unknown" << QStringList{"Idli", "Vada"};
        // 08:37 UTC plus the local offset of 5:30 is 14:07.
        QTest::addRow("zoned time in local time")
            << R"({"timestamp": "2024-03-05T08:37:00Z"})" << "Guest Customer" << "No Address" << "UNKNOWN" << "₹0.00"
            << "05 Mar 2024, 02:07 PM" << QStringList{};
        // 10:07 at +01:00 is 09:07 UTC, and 5:30 more gives 14:37. Dropping the offset, or reading
        // it with the wrong sign, would show another time.
        QTest::addRow("offset time in local time")
            << R"({"timestamp": "2024-03-05T10:07:00+01:00"})" << "Guest Customer" << "No Address" << "UNKNOWN" << "₹0.00"
            << "05 Mar 2024, 02:37 PM" << QStringList{};
    }

    // A failed QCOMPARE returns from the slot, so the first differing field hides the later ones
    // of that row; the other rows still run.
    void cardFields()
    {
        QFETCH(QString, order);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, statusLabel);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(QStringList, products);
        const Json record = parseJson(order.toUtf8()).value();
        QCOMPARE(customerName(record), name);
        QCOMPARE(cardAddress(record), address);
        QCOMPARE(cardStatusLabel(record), statusLabel);
        QCOMPARE(cardAmount(record), amount);
        QCOMPARE(cardDate(record), date);
        QCOMPARE(namesOf(cardProducts(record)), products);
    }

    // Keys are matched whatever their case, and a key without an entry gets the grey #9e9e9e.
    void cardColoursAreLowerCased_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("colour");
        QTest::addRow("placed") << "order_placed" << "#2196f3";
        QTest::addRow("ready upper case") << "ORDER_READY" << "#00bcd4";
        QTest::addRow("completed") << "order_completed" << "#4caf50";
        QTest::addRow("cancelled") << "Order_Cancelled" << "#f44336";
        QTest::addRow("returned") << "order_returned" << "#9c27b0";
        QTest::addRow("unknown") << "Unknown" << "#9e9e9e";
        // The card and the detail view keep separate colour rules: this key is grey here but
        // #ea580c in the detail table further down.
        QTest::addRow("partially paid is not listed") << "order_partially_paid" << "#9e9e9e";
    }

    void cardColoursAreLowerCased()
    {
        QFETCH(QString, key);
        QFETCH(QString, colour);
        // QColor::name() returns lower-case #rrggbb, so the expected colours have to be written in
        // lower case.
        QCOMPARE(cardStatusColor(key).color().name(), colour);
    }

    // The order's own store_id wins, and the store passed in by the caller is the fallback. A
    // missing item count reads as 0.
    void cardIdsAndCounts()
    {
        QCOMPARE(cardStoreId(J(R"({"id": "o1"})"), "list-store"), QStringLiteral("list-store"));
        QCOMPARE(cardStoreId(J(R"({"store_id": "s9"})"), "list-store"), QStringLiteral("s9"));
        QCOMPARE(cardItemCount(J(R"({"total_items": 4})")), 4);
        QCOMPARE(cardItemCount(J("{}")), 0);
        QCOMPARE(cardOrderId(J(R"({"id": "abc"})")), QStringLiteral("abc"));
    }

    // Four entries become five buttons: "All" is put in front, then placed, then completed, and
    // the rest keep their input order. An entry without a title shows its key as written, here
    // ORDER_PLACED.
    void statusButtonsRankPlacedThenCompleted()
    {
        const QList<StatusButton> buttons = statusButtons(J(R"([
            {"status": "order_cancelled", "status_title_for_seller": "Cancelled"},
            {"status": "order_completed", "status_title_for_seller": "Completed"},
            {"status": "ORDER_PLACED"},
            {"status_title_for_seller": "No key"}])"));
        QStringList labels;
        for (const StatusButton &b : buttons)
            labels << b.label;
        QCOMPARE(labels, (QStringList{"All", "ORDER_PLACED", "Completed", "Cancelled", "No key"}));
        // The indexes are in range because the label comparison above has already returned if the
        // list differs. "All" and the entry without a status both carry no id.
        QVERIFY(!buttons[0].id);
        QCOMPARE(*buttons[2].id, QStringLiteral("order_completed"));
        QVERIFY(!buttons[4].id);
    }

    // Builds one option per distinct status, in the order of first appearance. A later title for
    // the same status is ignored, an order without a status adds nothing, and a missing title
    // falls back to the key.
    void statusOptionsFromOrdersTakeFirstTitle()
    {
        const Json options = statusOptionsFromOrders(J(R"([
            {"status": "order_ready", "order_status_title": "Ready now"},
            {"order_status_title": "no key"},
            {"status": "order_ready", "order_status_title": "Other"},
            {"status": "order_placed"}])"));
        QCOMPARE(options, J(R"([{"status": "order_ready", "status_title_for_seller": "Ready now"},
                                {"status": "order_placed", "status_title_for_seller": "order_placed"}])"));
    }

    void listQueryHoldsOnlyChosenFilters()
    {
        // With no filter the query is an empty object, which is not equal to a JSON null. An unset
        // filter leaves its key out altogether.
        QCOMPARE(listQuery(std::nullopt, std::nullopt), Json::object());
        QCOMPARE(listQuery(QStringLiteral("order_ready"), std::nullopt), J(R"({"status": "order_ready"})"));
        // A single day still sends both ends of the range, with the same date twice.
        const DateRange oneDay{QDate(2026, 4, 1), QDate(2026, 4, 1)};
        QCOMPARE(listQuery(std::nullopt, oneDay), J(R"({"start_date": "2026-04-01", "end_date": "2026-04-01"})"));
        // Compared as text, so this also pins the key order: status, start_date, end_date. Sorted
        // keys would put end_date first and fail.
        QCOMPARE(QString::fromUtf8(jsonBytes(listQuery(QStringLiteral("order_placed"), DateRange{QDate(2026, 3, 30), QDate(2026, 4, 2)}))),
                 QStringLiteral(R"({"status":"order_placed","start_date":"2026-03-30","end_date":"2026-04-02"})"));
    }

    // The rest of each word is lowered as well, and the double blank survives, so splitting and
    // rejoining with single blanks would fail. Text already in title case comes back unchanged.
    void titleCaseEachWord()
    {
        QCOMPARE(titleCase(QStringLiteral("dORMEK  demo CAFE")), QStringLiteral("Dormek  Demo Cafe"));
        QCOMPARE(titleCase(QStringLiteral("Store Orders")), QStringLiteral("Store Orders"));
    }

    // The status change's rules read the key in lower case, so upper-case keys behave the same.
    void statusRules_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("account");
        QTest::addColumn<bool>("refund");
        QTest::addColumn<bool>("amount");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("partialReturn");
        QTest::addRow("completed") << "order_completed" << true << false << true << false << false;
        QTest::addRow("partially paid") << "order_partially_paid" << true << false << true << false << false;
        // The one row where account, refund and amount all apply, and the one that asks for the
        // partial return confirmation.
        QTest::addRow("partially returned") << "order_partially_returned" << true << true << true << false << true;
        // A full return needs an account to refund from but no typed amount, so needing an account
        // does not imply needing an amount.
        QTest::addRow("returned") << "order_returned" << true << true << false << false << false;
        QTest::addRow("cancelled") << "order_cancelled" << false << false << false << true << false;
        QTest::addRow("CANCELLED upper case") << "ORDER_CANCELLED" << false << false << false << true << false;
        QTest::addRow("COMPLETED upper case") << "ORDER_COMPLETED" << true << false << true << false << false;
        QTest::addRow("ready") << "order_ready" << false << false << false << false << false;
    }

    void statusRules()
    {
        QFETCH(QString, key);
        QFETCH(bool, account);
        QFETCH(bool, refund);
        QFETCH(bool, amount);
        QFETCH(bool, cancel);
        QFETCH(bool, partialReturn);
        QCOMPARE(needsAccount(key), account);
        QCOMPARE(isRefund(key), refund);
        QCOMPARE(needsAmount(key), amount);
        QCOMPARE(confirmsCancel(key), cancel);
        QCOMPARE(confirmsPartialReturn(key), partialReturn);
    }

    // checkAmount returns either the accepted amount or a refusal message. Each row fills both
    // columns, but the sign of the amount decides which one is compared. The order total is 250
    // throughout.
    void amountChecks_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount");   // -1: refused
        QTest::addColumn<QString>("message");
        QTest::addRow("completed total") << "order_completed" << "250.00" << 250.0 << "";
        // The total is a cap for the two partial statuses and not for completion: 300 passes here,
        // while 250.01 is refused for a partial payment below.
        QTest::addRow("completed above total is allowed") << "order_completed" << "300" << 300.0 << "";
        QTest::addRow("blanks around") << "order_partially_paid" << " 40.5 " << 40.5 << "";
        QTest::addRow("empty") << "order_completed" << "" << -1.0 << "Enter a valid amount";
        QTest::addRow("not a number") << "order_partially_paid" << "abc" << -1.0 << "Enter a valid amount";
        QTest::addRow("zero") << "order_completed" << "0" << -1.0 << "Enter an amount above 0";
        QTest::addRow("negative") << "order_partially_returned" << "-5" << -1.0 << "Enter an amount above 0";
        QTest::addRow("partial payment above total") << "order_partially_paid" << "250.01" << -1.0
                                                     << "The amount cannot be more than ₹250.00";
        QTest::addRow("partial return above total") << "ORDER_PARTIALLY_RETURNED" << "251" << -1.0
                                                    << "The amount cannot be more than ₹250.00";
        QTest::addRow("partial return at total") << "order_partially_returned" << "250" << 250.0 << "";
        // Checked and sent in paise, as the field shows it.
        QTest::addRow("three decimals go in paise") << "order_completed" << "100.456" << 100.46 << "";
        // 0.004 is 0.4 paise and rounds to 0, so rounding has to come before the test for an
        // amount above 0.
        QTest::addRow("under half a paisa is nothing") << "order_completed" << "0.004" << -1.0 << "Enter an amount above 0";
        // 250.004 is 25000.4 paise and rounds to 25000, which equals the cap. Comparing before
        // rounding would refuse it.
        QTest::addRow("a hair over the total is the total") << "order_partially_paid" << "250.004" << 250.0 << "";
        // Qt's number parsing accepts "inf" as a double, so a successful conversion alone does not
        // make the amount valid.
        QTest::addRow("infinity") << "order_completed" << "inf" << -1.0 << "Enter a valid amount";
    }

    void amountChecks()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(double, amount);
        QFETCH(QString, message);
        const auto checked = checkAmount(key, typed, 250.0);
        if (amount < 0) {
            // The alternative is verified first because std::get throws when the variant holds the
            // other type.
            QVERIFY(std::holds_alternative<QString>(checked));
            QCOMPARE(std::get<QString>(checked), message);
        } else {
            QVERIFY(std::holds_alternative<double>(checked));
            // QCOMPARE treats doubles as equal within a tiny relative tolerance, so binary tails
            // do not matter here, but a difference of one paisa does.
            QCOMPARE(std::get<double>(checked), amount);
        }
    }

    // The field starts at the total as shown; a total with a third decimal may be paid as shown.
    void theShownTotalMayBePaid()
    {
        // The typed 120.46 is larger than the raw total 120.456, so the cap must be rounded too:
        // 12045.6 paise becomes 12046 and both sides are equal.
        const std::variant<double, QString> checked =
            checkAmount(QStringLiteral("order_partially_paid"), QStringLiteral("120.46"), 120.456);
        QVERIFY(std::holds_alternative<double>(checked));
        QCOMPARE(std::get<double>(checked), 120.46);
    }

    // The hint's wording follows the status: "Total" for completion, "Max" where the total is a
    // cap. A total of zero still gives a hint.
    void hintsAndConfirmationQuoteTheAmount()
    {
        QCOMPARE(amountHint(QStringLiteral("order_completed"), 99.5), QStringLiteral("Total: ₹99.50"));
        QCOMPARE(amountHint(QStringLiteral("order_partially_paid"), 0), QStringLiteral("Max: ₹0.00"));
        QCOMPARE(partialReturnText(250), QStringLiteral("You are processing a partial return for ₹250.00. Do you want to proceed?"));
        // orderTotal keeps the third decimal; rounding to paise is left to the amount check and
        // the display. A null total reads as 0.
        QCOMPARE(orderTotal(J(R"({"grand_total": "120.456"})")), 120.456);
        QCOMPARE(orderTotal(J(R"({"grand_total": null})")), 0.0);
    }

    // The bodies are compared as text, so key order and number form count: 250.0 keeps its
    // decimal, account 7 stays a number and "b2" stays a quoted string. The status key decides
    // which optional fields go out, and whether the account is sent as a payment or a refund
    // method.
    void updateBodies_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("amount");   // < 0: none
        QTest::addColumn<QString>("account");  // JSON; "null": none
        QTest::addColumn<QString>("body");
        QTest::addRow("completed: amount and payment account")
            << "order_completed" << 250.0 << "7"
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1","amount_paid":250.0,"payment_method_store_bank_id":7})";
        QTest::addRow("returned: refund account, no amount")
            << "order_returned" << -1.0 << "\"b2\""
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1","refund_method_store_bank_id":"b2"})";
        QTest::addRow("partially returned: amount and refund account")
            << "order_partially_returned" << 250.0 << "3"
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1","amount_paid":250.0,"refund_method_store_bank_id":3})";
        QTest::addRow("ready: a chosen account is not sent")
            << "order_ready" << -1.0 << "7"
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1"})";
        // The amount and the account are both given and both dropped, so a value left over from an
        // earlier choice does not reach the request.
        QTest::addRow("cancelled: neither")
            << "ORDER_CANCELLED" << 12.0 << "7"
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1"})";
        // A null account leaves its field out; it is not sent as null.
        QTest::addRow("no accounts")
            << "order_completed" << 10.0 << "null"
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1","amount_paid":10.0})";
        // 8112.639999999999 rounds to 811264 paise and goes out as 8112.64. Without the rounding
        // the serialised text would show the long tail.
        QTest::addRow("a binary tail goes in paise")
            << "order_completed" << 8112.639999999999 << "null"
            << R"({"order_id":"o1","store_id":"s1","store_access":true,"order_status_id":"os-1","amount_paid":8112.64})";
    }

    void updateBodies()
    {
        QFETCH(QString, key);
        QFETCH(double, amount);
        QFETCH(QString, account);
        QFETCH(QString, body);
        // A negative table amount becomes an absent optional, while the text "null" parses to a
        // JSON null that stands for no account.
        const Json sent = updateStatusBody(QStringLiteral("o1"), QStringLiteral("s1"), key, Json("os-1"),
                                           amount < 0 ? std::nullopt : std::optional<double>(amount),
                                           parseJson(account.toUtf8()).value());
        QCOMPARE(QString::fromUtf8(jsonBytes(sent)), body);
    }

    // Icons go through the table as int, and the results are cast the same way, so both sides of
    // the comparison have one type.
    void detailColoursIconsAndGradients_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("gradientEnd");
        QTest::addRow("placed") << "order_placed" << "#2563eb" << int(StatusIcon::TickedCircle) << "#3b82f6";
        QTest::addRow("preparing") << "order_preparing" << "#ea580c" << int(StatusIcon::KitchenPot) << "#f97316";
        // Shares both colours with preparing and differs in the icon alone, so the icon cannot be
        // derived from the colour.
        QTest::addRow("partially paid") << "order_partially_paid" << "#ea580c" << int(StatusIcon::Wallet) << "#f97316";
        QTest::addRow("ready") << "order_ready" << "#059669" << int(StatusIcon::DoubleTick) << "#10b981";
        QTest::addRow("CANCELLED upper case") << "ORDER_CANCELLED" << "#dc2626" << int(StatusIcon::CrossedCircle) << "#ef4444";
        QTest::addRow("partially returned") << "order_partially_returned" << "#dc2626" << int(StatusIcon::ReturnArrow) << "#ef4444";
        // The key contains both "ready" and "return" and must get the look of ready, so swapping
        // the order of those two checks would change this row.
        QTest::addRow("ready before return") << "ready_return" << "#059669" << int(StatusIcon::DoubleTick) << "#10b981";
        QTest::addRow("unlisted") << "on_hold" << "#7c3aed" << int(StatusIcon::Information) << "#8b5cf6";
    }

    void detailColoursIconsAndGradients()
    {
        QFETCH(QString, key);
        QFETCH(QString, colour);
        QFETCH(int, icon);
        QFETCH(QString, gradientEnd);
        QCOMPARE(detailStatusColor(key).color().name(), colour);
        QCOMPARE(int(detailStatusIcon(key)), icon);
        // The gradient starts with the plain status colour, which is why the table has a column
        // for its end only.
        QCOMPARE(detailStatusGradient(key).first.color().name(), colour);
        QCOMPARE(detailStatusGradient(key).second.color().name(), gradientEnd);
    }

    void detailTexts()
    {
        // order_number is preferred to id, a numeric order_id is turned into text, and the id
        // passed by the caller is the last resort.
        QCOMPARE(shownOrderId(J(R"({"order_number": "ORD-7", "id": "x"})"), "screen"), QStringLiteral("ORD-7"));
        QCOMPARE(shownOrderId(J(R"({"order_id": 55})"), "screen"), QStringLiteral("55"));
        QCOMPARE(shownOrderId(J("{}"), "screen"), QStringLiteral("screen"));
        // The text is cut at the first blank only, so "09:30 AM" in the next check stays whole.
        // Without a blank the second line is empty, and a null gives two empty lines.
        QCOMPARE(timelineLines(Json("2026-12-15 09:30")), std::make_pair(QStringLiteral("2026-12-15"), QStringLiteral("09:30")));
        QCOMPARE(timelineLines(Json("2026-12-15 09:30 AM")), std::make_pair(QStringLiteral("2026-12-15"), QStringLiteral("09:30 AM")));
        QCOMPARE(timelineLines(Json("2026-12-15")), std::make_pair(QStringLiteral("2026-12-15"), QString()));
        QCOMPARE(timelineLines(Json()), std::make_pair(QString(), QString()));
        // Without a title the raw status key is shown, with its case unchanged.
        QCOMPARE(historyTitle(J(R"({"status": "order_ready"})")), QStringLiteral("order_ready"));
    }

    // The icon follows from words in the label, and a label without a known word gets the
    // information icon.
    void additionalInfoIcons()
    {
        QCOMPARE(additionalInfoIcon(QStringLiteral("Table No")), InfoIcon::Table);
        QCOMPARE(additionalInfoIcon(QStringLiteral("Bill Note")), InfoIcon::Receipt);
        QCOMPARE(additionalInfoIcon(QStringLiteral("Guest Count")), InfoIcon::People);
        QCOMPARE(additionalInfoIcon(QStringLiteral("Remarks")), InfoIcon::Information);
    }

    // What is cut is a closing dash followed by digits, with or without a piece word and blanks.
    // "Item - two" keeps its ending because no digits follow the dash, and "Soda 500ml" because it
    // has no dash.
    void productNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addRow("pcs") << "Paneer Tikka - 2 pcs" << "Paneer Tikka";
        QTest::addRow("number only") << "Water Bottle - 500" << "Water Bottle";
        QTest::addRow("PIECE") << "Cola - 1 PIECE" << "Cola";
        QTest::addRow("inner dash") << "T-Shirt - 2 pieces" << "T-Shirt";
        // Only the last dash group is removed, once: " - 3" goes and " - Large" stays.
        QTest::addRow("earlier dash stays") << "Combo - Large - 3" << "Combo - Large";
        QTest::addRow("no blanks") << "Gift Box-12pcs" << "Gift Box";
        QTest::addRow("no suffix") << "Soda 500ml" << "Soda 500ml";
        QTest::addRow("word") << "Item - two" << "Item - two";
    }

    void productNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The nested braces build an object with one key, not an array.
        QCOMPARE(displayProductName(Json{{"product_name", toStd(name)}}), shown);
    }

    // The unit price is the amount divided by the quantity: 250 / 2 = 125 and 60 / 0.5 = 120.
    // Numbers given as text work the same way.
    void productNumbers()
    {
        const Json two = J(R"({"quantity": 2, "amount_including_tax": 250})");
        QCOMPARE(unitPrice(two), 125.0);
        QCOMPARE(quantityText(two), QStringLiteral("2"));
        const Json half = J(R"({"quantity": "0.5", "amount_including_tax": "60"})");
        QCOMPARE(unitPrice(half), 120.0);
        QCOMPARE(quantityText(half), QStringLiteral("0.5"));
        // Without a quantity the price is 0, so there must be no division by the missing value.
        QCOMPARE(unitPrice(J(R"({"amount_including_tax": 60})")), 0.0);
        QCOMPARE(quantityText(J("{}")), QStringLiteral("0"));
        QCOMPARE(displayProductName(J("{}")), QStringLiteral("Unknown Product"));
        // A tax given as the text "0.00" counts as zero, so a mere check for presence would be
        // wrong.
        QVERIFY(!hasTax(J(R"({"cgst": 0, "sgst": "0.00"})")));
        QVERIFY(hasTax(J(R"({"igst": 1.5})")));
    }

    // Five entries give three rows: the fee with the value "abc" and the one without a value are
    // left out, so the indexes below refer to the remaining ones.
    void platformFeesAndDue()
    {
        const QList<FeeRow> fees = platformFees(J(R"({"platform_fees": [
            {"title": "Delivery Fee", "value": 40}, {"title": "Coupon Applied", "value": "-25"},
            {"title": "Packing", "value": "abc"}, {"title": "Service"}, {"title": "Coffee Offer", "value": 5}]})"));
        QCOMPARE(fees.size(), 3);
        QCOMPARE(money(fees[0].amount), QStringLiteral("₹40.00"));
        QVERIFY(!fees[0].saving);
        QCOMPARE(money(fees[1].amount), QStringLiteral("₹-25.00"));
        QVERIFY(fees[1].saving);
        // The value is +5, so a saving is recognised by its title and not by a negative sign
        // alone.
        QVERIFY(fees[2].saving);   // "off" in "Offer"
        // A due amount of zero or less counts as nothing due and gives an empty result, so callers
        // must test it before dereferencing.
        QVERIFY(!amountDue(J(R"({"amount_due": "0.00"})")));
        QVERIFY(!amountDue(J(R"({"amount_due": -3})")));
        QCOMPARE(*amountDue(J(R"({"amount_due": 12.5})")), 12.5);
        QVERIFY(isIncoming(J(R"({"voucher_type": "PAYMENT", "voucher_label": "Payment Received"})")));
        QVERIFY(isIncoming(J(R"({"voucher_type": "RECEIPT"})")));
        QVERIFY(!isIncoming(J("{}")));
    }
};

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it. That include stays outside the namespace because the generated code names the namespace
// itself.
DORMEK_TEST_GUILESS_MAIN(TestOrderRules)
} // namespace test_order_rules

#include "test_order_rules.moc"
