/*
 * Runs the purchase register, the partner-store and template searches, the supplier step and the
 * purchase detail's text helpers against a fake HTTP back-end on Qt Test. The tests that send
 * requests first stub an answer for a POST path, then wait for the task under test, then compare
 * both the outcome and the JSON bodies the back-end recorded. The others call static helpers or a
 * review object directly and need no stub. Most cases are tables: a slot named X_data fills the
 * rows, and Qt Test runs X once for each row. The fake back-end is shared by the whole run and
 * reset before each row, so a stub must be set inside the test that uses it.
 */
#include "core/api_exception.h"
#include "core/api_service.h"
#include "purchases/purchase_details_screen.h"
#include "purchases/purchase_register.h"
#include "purchases/purchases_api.h"
#include "purchases/supplier_review.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QtTest>
#include "ui/private/tones_of.h"

namespace test_purchase_intake_state {

namespace {
// Literals passed here must be valid JSON, since parse throws on malformed text instead of
// returning an empty value.
Json J(const char *text) { return Json::parse(text); }

const QString kEntries = QStringLiteral("/view-purchase-entry/");

// The number n also becomes the grand total, so voucher(7, "PAID") is "PUR-7" with a total of 7.
Json voucher(int n, const char *payment)
{
    return Json{{"voucher_number", "PUR-" + std::to_string(n)}, {"date", "2026-01-01"},
                {"payment_info", Json{{"payment_status", payment}}}, {"grand_total", n}};
}

// Pages of the body's limit out of `total` vouchers, by the body's offset.
FakeResponse entriesPage(const RecordedRequest &request, int total)
{
    // The page is cut from what the request asked for, so a wrong offset in the register shows up
    // as wrong rows. A body without these keys reads as offset 0 and limit 200.
    const Json body = request.json();
    const int offset = body.value("offset", 0);
    const int limit = body.value("limit", 200);
    Json rows = Json::array();
    // The upper bound stops at the total: with 450 vouchers, offset 400 and limit 200 the loop
    // runs from 400 to 449 and gives 50 rows. An offset at or past the total gives an empty list.
    for (int n = offset; n < std::min(total, offset + limit); ++n)
        rows.push_back(voucher(n, n % 3 == 0 ? "PAID" : (n % 3 == 1 ? "credit" : "PARTIAL")));
    // "count" is the size of the whole set while "returned" is the size of this page; the first
    // page of 450 carries 450 and 200.
    return FakeResponse::envelope(200, Json{{"vouchers", rows}, {"count", total}, {"returned", rows.size()}});
}
} // namespace

// Q_OBJECT in a .cpp file needs the .moc include at the end, after the class is complete; without
// it the meta-object code, through which Qt Test finds the private slots, is missing.
class TestPurchaseIntakeState : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Parses the recorded POST bodies for one path, so tests can check how many requests went out
    // and what each one carried. GET and other methods are not counted.
    QList<Json> bodies(const QString &path) const
    {
        QList<Json> sent;
        for (const RecordedRequest &r : backend->requestsTo("POST", path))
            sent << r.json();
        return sent;
    }

private Q_SLOTS:
    // Runs once before the first test. If the check on the backend fails, Qt Test skips the test
    // functions, so none of them meets the null pointer.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        // Tests read recorded requests by index from 0 and compare exact counts, so a request left
        // over from an earlier row would make them fail. The reset comes before the token is set,
        // so that each row begins from the same signed-in state.
        resetForNextTest(*backend);
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
    }

    // Bodies in the back-end's key order: no range, a range, the range cleared; an unchanged range is
    // no change.
    void registerBodies()
    {
        backend->onHandler("POST", kEntries, [](const RecordedRequest &r) { return entriesPage(r, 3); });
        PurchaseRegister reg(QStringLiteral("store-1"));
        QVERIFY(awaitTask(reg.loader()->reload()).ok());
        const DateRange range{QDate(2026, 1, 1), QDate(2026, 1, 31)};
        // setRange tells whether the range changed: true for the new range, false when the same
        // one is set again.
        QVERIFY(reg.setRange(range));
        QVERIFY(!reg.setRange(range));
        QVERIFY(awaitTask(reg.loader()->reload()).ok());
        QVERIFY(reg.setRange(std::nullopt));
        QVERIFY(awaitTask(reg.loader()->reload()).ok());
        const QList<Json> sent = bodies(kEntries);
        // Three reloads give three bodies, so neither the changes of range nor the repeated one
        // sent a request of its own.
        QCOMPARE(sent.size(), 3);
        // Comparing the dumped text instead of parsed values makes key order and number form part
        // of the check: swapping two keys in the request would fail here.
        QCOMPARE(fromStd(sent[0].dump()),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"filters":{},"sort_by":"date",)"
                                R"("sort_order":"desc","limit":200,"offset":0})"));
        QCOMPARE(fromStd(sent[1].dump()),
                 QStringLiteral(R"({"store_id":"store-1","store_access":true,"filters":{"start_date":"2026-01-01",)"
                                R"("end_date":"2026-01-31"},"sort_by":"date","sort_order":"desc","limit":200,"offset":0})"));
        // Clearing the range must leave an empty object, with no start_date or end_date left as
        // null or as empty text.
        QCOMPARE(fromStd(sent[2]["filters"].dump()), QStringLiteral("{}"));
    }

    // 450 vouchers come in three pages at offsets 0, 200, 400; then nothing more is asked. The chip
    // filters the loaded rows and leaves the counts alone.
    void pagesUntilCountAndChips()
    {
        backend->onHandler("POST", kEntries, [](const RecordedRequest &r) { return entriesPage(r, 450); });
        PurchaseRegister reg(QStringLiteral("store-1"));
        QVERIFY(awaitTask(reg.loader()->reload()).ok());
        // The model holds the first page while totalCount already gives the back-end's "count", so
        // the two differ until the last page is in.
        QCOMPARE(reg.model()->rowCount(), 200);
        QCOMPARE(reg.totalCount(), qint64(450));
        // The pages add up as 200 + 200 + 50, which reaches the count of 450 and ends the paging.
        QVERIFY(awaitTask(reg.loader()->loadMore()).ok());
        QVERIFY(awaitTask(reg.loader()->loadMore()).ok());
        QCOMPARE(reg.model()->rowCount(), 450);
        QVERIFY(!reg.loader()->hasNext());
        // Asking again past the end still succeeds; the list of offsets below proves that it sent
        // nothing.
        QVERIFY(awaitTask(reg.loader()->loadMore()).ok());
        QList<int> offsets;
        // The default of -1 stands for a body without an offset. It can't be mistaken for a real
        // first page at 0, so such a body fails the comparison.
        for (const Json &body : bodies(kEntries))
            offsets << body.value("offset", -1);
        QCOMPARE(offsets, (QList<int>{0, 200, 400}));

        // The fake gives statuses by n % 3, so vouchers 0 to 449 split evenly into 150 PAID, 150
        // credit and 150 PARTIAL.
        QCOMPARE(reg.countOf(QStringLiteral("PAID")), 150);
        QCOMPARE(reg.countOf(QStringLiteral("CREDIT")), 150);   // "credit" counts, upper-cased
        // The filter changes what rowCount and record see, but countOf and totalCount keep working
        // on everything loaded.
        reg.setPaymentFilter(QStringLiteral("CREDIT"));
        QCOMPARE(reg.model()->rowCount(), 150);
        QCOMPARE(reg.countOf(QStringLiteral("PAID")), 150);
        QCOMPARE(reg.totalCount(), qint64(450));
        // Record indexes refer to the filtered rows: PUR-0 is PAID and hidden, so row 0 is PUR-1,
        // the first voucher with n % 3 == 1.
        QCOMPARE(reg.model()->record(0).value("voucher_number", std::string()), std::string("PUR-1"));
        // No voucher is PENDING, so the model is empty. An empty result must not start a fetch,
        // and the number of requests stays at 3.
        reg.setPaymentFilter(QStringLiteral("PENDING"));
        QCOMPARE(reg.model()->rowCount(), 0);
        QCOMPARE(int(bodies(kEntries).size()), 3);
    }

    // A refused page raises with the back-end's words and keeps what was loaded; a malformed page raises
    // MalformedAnswer.
    void refusedAndMalformedPages_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        // The answers in this table are all served with HTTP 200. A refusal is recognised by the
        // status inside the envelope, here 403, and not by the HTTP code.
        QTest::newRow("refused") << QByteArray(R"({"status": 403, "message": "No access"})") << int(FailureKind::Refusal);
        QTest::newRow("vouchers not a list") << QByteArray(R"({"status": 200, "response": {"vouchers": {}, "count": 1}})")
                                             << int(FailureKind::Malformed);
        QTest::newRow("count as text") << QByteArray(R"({"status": 200, "response": {"vouchers": [], "count": "1"}})")
                                       << int(FailureKind::Malformed);
        QTest::newRow("response null") << QByteArray(R"({"status": 200, "response": null})") << int(FailureKind::Malformed);
        // "returned" is checked for its type as well, even though the list and the count in this
        // answer are well formed.
        QTest::newRow("returned as text")
            << QByteArray(R"({"status": 200, "response": {"vouchers": [], "count": 0, "returned": "0"}})")
            << int(FailureKind::Malformed);
    }
    void refusedAndMalformedPages()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        // A good load of 5 vouchers comes first, so there is something to lose when the second
        // load fails.
        backend->onHandler("POST", kEntries, [](const RecordedRequest &r) { return entriesPage(r, 5); });
        PurchaseRegister reg(QStringLiteral("store-1"));
        QVERIFY(awaitTask(reg.loader()->reload()).ok());
        // The same path gets a new answer here, which must replace the handler above for the
        // second reload.
        backend->on("POST", kEntries, FakeResponse::json(200, Json::parse(answer.toStdString())));
        const auto outcome = awaitTask(reg.loader()->reload());
        QVERIFY(!outcome.ok());
        QCOMPARE(int(failureKind(outcome.error)), kind);
        // Rows and count must survive the failed reload, so reload may not clear the old data
        // before the new page has been accepted.
        QCOMPARE(reg.model()->rowCount(), 5);
        QCOMPARE(reg.totalCount(), qint64(5));
    }

    // The partner-store search takes the maps under "response" of an accepted answer and raises a
    // refusal; the template search reads its list (or "response"."data") whatever the envelope status,
    // and an answer without a list is none.
    void searches_data()
    {
        QTest::addColumn<bool>("stores");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("read");   // the ids found, "none", or the failure's text
        // The HTTP code stays 200 and the envelope status varies. The message is present in
        // accepted answers too, so its words must appear in the result only for a refusal.
        const auto answer = [](int status, const char *response) {
            return FakeResponse::json(200, Json{{"status", status}, {"message", "Not allowed"}, {"response", J(response)}});
        };
        QTest::newRow("stores: found") << true << answer(200, R"([{"id":1},{"id":2}])") << "1,2";
        // A null response in an accepted answer means no stores and gives an empty text. An object
        // in its place, as in the "no list" row, is a failure.
        QTest::newRow("stores: none") << true << answer(200, "null") << "";
        QTest::newRow("stores: refused") << true << answer(400, "[]") << "Exception: Failed to search store: Not allowed";
        QTest::newRow("stores: no list") << true << answer(200, R"({"id":1})")
                                         << "Exception: Failed to search store: FormatException: the answer's response is not a list";
        // The text "x" between two maps is dropped without failing the search, which leaves 3 and
        // 4 in their order.
        QTest::newRow("templates: found, entries that are no map left out")
            << false << answer(200, R"([{"id":3},"x",{"id":4}])") << "3,4";
        QTest::newRow("templates: under data") << false << answer(201, R"({"data":[{"id":5}]})") << "5";
        QTest::newRow("templates: refused") << false << answer(400, "null")
                                            << "Exception: Failed to search products: Not allowed";
        // A failure at HTTP level is wrapped at each layer it passes, so the expected text holds
        // the status line, the network error around it and the search's own prefix.
        QTest::newRow("templates: HTTP 500") << false << FakeResponse::json(500, Json::object())
                                             << "Exception: Failed to search products: ApiException: Network error: "
                                                "ApiException: HTTP 500: Internal Server Error";
    }
    void searches()
    {
        QFETCH(bool, stores);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, read);
        const QString path = stores ? PurchasesApi::kStoreSearchPath : PurchasesApi::kTemplateSearchPath;
        backend->on("POST", path, answer);
        // Turns the ids into one text so that they fit the same column as the failure messages:
        // ids 1 and 2 become "1,2", and an empty list becomes an empty text.
        const auto ids = [](const QList<Json> &found) {
            QStringList list;
            for (const Json &record : found)
                list << jsonText(record["id"]);
            return list.join(QLatin1Char(','));
        };
        QString got;
        if (stores) {
            const auto found = awaitTask(PurchasesApi::searchStores(QStringLiteral("29AB")));
            got = found.ok() ? ids(*found.value) : found.errorText();
            // The body is checked for failing rows as well. value(0) gives a default Json when
            // nothing was sent, so a missing request fails the comparison instead of reading past
            // the end of the list.
            QCOMPARE(bodies(path).value(0), J(R"({"query":"29AB"})"));
        } else {
            const auto found = awaitTask(PurchasesApi::searchTemplates(QStringLiteral("milk"), QStringLiteral("12"), 2));
            // Three results are told apart: a failed task gives its error text, a task that
            // succeeded with an empty optional gives "none", and a list gives its ids.
            got = !found.ok() ? found.errorText() : *found.value ? ids(**found.value) : QStringLiteral("none");
            // The query, store id and page come from the call. The remaining fields are not passed
            // in and must still be sent with these fixed values.
            QCOMPARE(fromStd(bodies(path).value(0).dump()),
                     QStringLiteral(R"({"query":"milk","store_id":"12","store_access":true,"page":2,"lat":0,"lng":0,)"
                                    R"("is_store":false,"customer_user_id":""})"));
        }
        QCOMPARE(got, read);
    }

    // Below 1000 the number stays as it is, from 1000 it is given in k and at a million in M. One
    // decimal is kept while the scaled value is under 10. That choice is made before rounding:
    // 9999 is 9.999 thousand, so it becomes "10.0k" and not "10k".
    void shortCount_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << "0" << "0";
        QTest::newRow("999") << "999" << "999";
        QTest::newRow("1000") << "1000" << "1.0k";
        QTest::newRow("1234") << "1234" << "1.2k";
        QTest::newRow("9999") << "9999" << "10.0k";
        QTest::newRow("12345") << "12345" << "12k";
        QTest::newRow("1234567") << "1234567" << "1.2M";
        QTest::newRow("12345678") << "12345678" << "12M";
    }
    void shortCount()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QCOMPARE(PurchaseRegister::shortCount(value), text);
    }

    // A voucher's texts and colours: money as sent, statuses compared upper-cased for payment and exactly
    // for verification.
    void voucherTexts_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("mark");
        // The raw strings in this table run over several lines; the line breaks and spaces fall
        // between JSON tokens, where the parser ignores them.
        QTest::newRow("decimal") << QByteArray(R"({"grand_total": 1234.5, "payment_info": {"payment_status": "paid"},
                                                  "status": "VERIFIED"})")
                                 << "₹1234.5" << "paid" << Tones::positive().light << "Verified";
        // A voucher with no fields still gets a total of 0, the word UNKNOWN in the hint colour,
        // and no verification mark.
        QTest::newRow("absent") << QByteArray(R"({})") << "₹0" << "UNKNOWN" << Ink::hint() << "";
        // A total sent as text keeps its trailing zero, "99.90", because it is not turned into a
        // number on the way.
        QTest::newRow("text total") << QByteArray(R"({"grand_total": "99.90", "payment_info": {"payment_status": "PENDING"},
                                                     "status": "PENDING"})")
                                    << "₹99.90" << "PENDING" << Tones::warning().light << "Pending";
        // The lower-case "verified" gives no mark, while "paid" in the first row still gets the
        // colour of PAID.
        QTest::newRow("partial") << QByteArray(R"({"grand_total": 10, "payment_info": {"payment_status": "PARTIAL"},
                                                  "status": "verified"})")
                                 << "₹10" << "PARTIAL" << Tones::info().light << "";
        QTest::newRow("credit") << QByteArray(R"({"grand_total": 10.0, "payment_info": {"payment_status": "Credit"},
                                                 "status": "REJECTED"})")
                                << "₹10.0" << "Credit" << Tones::negative().light << "Rejected";
    }
    void voucherTexts()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, money);
        QFETCH(QString, payment);
        QFETCH(QColor, color);
        QFETCH(QString, mark);
        const Json v = Json::parse(row.toStdString());
        QCOMPARE(PurchaseRegister::money(v), money);
        QCOMPARE(PurchaseRegister::paymentStatusText(v), payment);
        // The colour is looked up from the status text, not from the voucher, so UNKNOWN must lead
        // to the hint colour as well.
        QCOMPARE(PurchaseRegister::paymentColor(payment).color(), color);
        // The mark is optional. Its absence is read as an empty text, which is how the rows with
        // "" expect it.
        const auto m = PurchaseRegister::verificationMark(v);
        QCOMPARE(m ? m->text : QString(), mark);
    }

    // ---- the supplier step ----

    void parseBool_data()
    {
        // Text counts as true when it spells "true" in any case, and a number when it is the
        // integer 1. The floating-point 1.0, other words, null and lists are false, and none of
        // them raises an error.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("result");
        QTest::newRow("absent") << QByteArray("null") << false;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("TRUE") << QByteArray(R"("TRUE")") << true;
        QTest::newRow("True") << QByteArray(R"("True")") << true;
        QTest::newRow("yes") << QByteArray(R"("yes")") << false;
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("1.0") << QByteArray("1.0") << false;
        QTest::newRow("list") << QByteArray("[1]") << false;
    }
    void parseBool()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, result);
        QCOMPARE(SupplierReview::parseBool(Json::parse(value.toStdString())), result);
    }

    // The store_id key wins over id even when id comes first in the record. An empty store_id is
    // passed over, so {"store_id": "", "id": 2} gives "2". Numbers come back as text.
    void extractStoreId_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("id");
        QTest::newRow("store_id first") << QByteArray(R"({"id": 2, "store_id": 7})") << "7";
        QTest::newRow("empty store_id") << QByteArray(R"({"store_id": "", "id": 2})") << "2";
        QTest::newRow("registered") << QByteArray(R"({"registered_store_id": "R-1"})") << "R-1";
        QTest::newRow("none") << QByteArray(R"({"name": "x"})") << "";
    }
    void extractStoreId()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, id);
        // A record without an id gives an empty optional, shown as "" in the table.
        QCOMPARE(SupplierReview::extractStoreId(Json::parse(record.toStdString())).value_or(QString()), id);
    }

    // The registration body, in core's key order, from the reading.
    void registrationBody_data()
    {
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("body");
        const QString head = QStringLiteral(R"({"store_id":"store-1","store_access":true,)");
        // With the reading complete, supplier_state fills both state and gst_registered_state, the
        // registration type is lower-cased from "Regular", and the GSTIN turns is_gst_enabled on.
        QTest::newRow("full") << QByteArray(R"({"supplier_name": "Kaveri", "supplier_legal_business_name": "Kaveri Pvt",
                                                "supplier_gst_in": "33AAGCK4821M1Z7", "supplier_gst_registration_type": "Regular",
                                                "supplier_address_details": {"supplier_city": "Chennai", "supplier_locality": "Teynampet",
                                                "supplier_state": "Tamil Nadu", "supplier_pincode": 600018}})")
                              << head + QStringLiteral(R"("store_name":"Kaveri","legal_name":"Kaveri Pvt","city":"Chennai",)"
                                                       R"("area":"Teynampet","state":"Tamil Nadu","pin":600018,"is_gst_enabled":true,)"
                                                       R"("gst_in":"33AAGCK4821M1Z7","gst_registered_state":"Tamil Nadu",)"
                                                       R"("gst_registration_type":"regular"})");
        // Shows the fallbacks: the legal name repeats the supplier name, and an empty GSTIN turns
        // is_gst_enabled off. The pincode "6000a8" becomes 0, not the 6000 that its leading digits
        // would give.
        QTest::newRow("sparse") << QByteArray(R"({"supplier_name": "Kaveri", "supplier_gst_in": "",
                                                  "supplier_address_details": {"supplier_pincode": "6000a8"}})")
                                << head + QStringLiteral(R"("store_name":"Kaveri","legal_name":"Kaveri","city":"","area":"",)"
                                                         R"("state":"","pin":0,"is_gst_enabled":false,"gst_in":"",)"
                                                         R"("gst_registered_state":"","gst_registration_type":"regular"})");
        // An empty reading still sends the full set of keys, with empty texts, 0, false and the
        // type "regular".
        QTest::newRow("nothing") << QByteArray(R"({})")
                                 << head + QStringLiteral(R"("store_name":"","legal_name":"","city":"","area":"","state":"",)"
                                                          R"("pin":0,"is_gst_enabled":false,"gst_in":"","gst_registered_state":"",)"
                                                          R"("gst_registration_type":"regular"})");
    }
    void registrationBody()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, body);
        backend->on("POST", QStringLiteral("/store-registration-by-store/"),
                    FakeResponse::json(201, Json{{"status", 201}, {"data", Json{{"store_id", 9}}}}));
        SupplierReview review(Json{{"response", Json{{"supplier_details", Json::parse(details.toStdString())}}}},
                              QStringLiteral("store-1"));
        // This holds for all three rows, including the one whose reading has a GSTIN.
        QVERIFY(!review.shouldLookUp());
        const auto outcome = awaitTask(review.createSupplier());
        QVERIFY(outcome.ok());
        QCOMPARE(fromStd(bodies(QStringLiteral("/store-registration-by-store/")).first().dump()), body);
    }

    // Envelope 200 or 201 succeed, the id under "response", "data" or the envelope itself; a refusal
    // carries the back-end's words.
    void registrationOutcome_data()
    {
        // The HTTP code and the envelope status are separate inputs, and the refused rows use HTTP
        // 200 with envelope 400. The text column means the new id for Closed, the message for
        // Refused and nothing for NoId.
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using O = SupplierReview::Outcome;
        QTest::newRow("200, response") << 200 << QByteArray(R"({"status": 200, "response": {"id": 501}})") << int(O::Closed) << "501";
        QTest::newRow("201, data") << 201 << QByteArray(R"({"status": 201, "data": {"store_id": "S-9"}})") << int(O::Closed) << "S-9";
        QTest::newRow("201, envelope") << 201 << QByteArray(R"({"status": 201, "new_store_id": 77})") << int(O::Closed) << "77";
        // The registration was accepted but names no store. The message "ok" must not be taken for
        // an id, so the text stays empty.
        QTest::newRow("200, no id") << 200 << QByteArray(R"({"status": 200, "message": "ok"})") << int(O::NoId) << "";
        QTest::newRow("refused") << 200 << QByteArray(R"({"status": 400, "message": "GSTIN taken"})") << int(O::Refused)
                                 << "GSTIN taken";
        QTest::newRow("refused, no words") << 200 << QByteArray(R"({"status": 400})") << int(O::Refused)
                                           << "Failed to create supplier";
    }
    void registrationOutcome()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        QFETCH(QString, text);
        backend->on("POST", QStringLiteral("/store-registration-by-store/"), FakeResponse::json(http, Json::parse(answer.toStdString())));
        SupplierReview review(Json{{"response", Json{{"supplier_details", Json{{"supplier_name", "K"}}}}}}, QStringLiteral("store-1"));
        const auto outcome = awaitTask(review.createSupplier());
        // A refusal by the back-end is a normal result with its own kind, not a failed task, so
        // ok() holds for all rows here.
        QVERIFY(outcome.ok());
        QCOMPARE(int(outcome.value->kind), kind);
        QCOMPARE(outcome.value->text, text);
        // NoId counts as created, because the back-end accepted the supplier even though it gave
        // no id. After a refusal the flag stays false.
        QCOMPARE(review.supplierCreated(), kind == int(SupplierReview::Outcome::Closed) || kind == int(SupplierReview::Outcome::NoId));
        // The busy flag must be cleared after a refusal too, not just after success.
        QCOMPARE(review.isCreating(), false);
    }

    // What the page shows of the reading.
    void readingTexts()
    {
        const Json data = J(R"({"response": {"invoice_id": "INV-1", "supplier_details": {
            "supplier_bank_details": {"account_number": "0", "ifsc": ""},
            "supplier_address_details": {"supplier_address_line_1": "14 Anna Salai", "supplier_address_line_2": "",
                                         "supplier_city": "Chennai", "supplier_pincode": 600018}},
            "extraction_reconciliation": {"is_reconciled": "true", "reconciliation_note": "Totals differ"}}})");
        SupplierReview review(data, QStringLiteral("store-1"));
        QCOMPARE(review.shown("supplier_name", QStringLiteral("Unknown Supplier")), QStringLiteral("Unknown Supplier"));
        QCOMPARE(review.address(), QStringLiteral("14 Anna Salai, Chennai, 600018"));
        // An account number of "0" counts as not read and is shown the same way as the empty ifsc.
        QCOMPARE(review.accountNumber(), QStringLiteral("N/A"));
        QCOMPARE(review.ifsc(), QStringLiteral("N/A"));
        QCOMPARE(review.invoiceText("invoice_id"), QStringLiteral("INV-1"));
        QCOMPARE(review.invoiceText("invoice_date"), QStringLiteral("N/A"));
        // Here the text "true" is not enough, unlike in parseBool: the warning goes away just for
        // the JSON boolean, as the second review shows, where the note "x" is held back.
        QCOMPARE(review.reconciliationWarning().value_or(QString()), QStringLiteral("Totals differ"));   // not exactly true
        SupplierReview reconciled(J(R"({"response": {"extraction_reconciliation": {"is_reconciled": true,
                                                                                   "reconciliation_note": "x"}}})"),
                                  QStringLiteral("store-1"));
        QVERIFY(!reconciled.reconciliationWarning());
    }

    // ---- the purchase detail ----

    void detailMoney_data()
    {
        // Amounts are rounded to two decimals and trailing zeros are dropped, so 1250.50 gives
        // "₹1250.5". Text that reads as a number is treated the same way, and "1250.0" gives
        // "₹1250", whereas the register's money keeps a total as sent.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << QByteArray("1250") << "₹1250";
        QTest::newRow("half") << QByteArray("1250.50") << "₹1250.5";
        QTest::newRow("cents") << QByteArray("99.99") << "₹99.99";
        QTest::newRow("zero") << QByteArray("0") << "₹0";
        QTest::newRow("absent") << QByteArray("null") << "₹0";
        QTest::newRow("text number") << QByteArray(R"("1250.0")") << "₹1250";
        // 0.125 is exact in binary, so this is a true tie: it must round away from zero to 0.13,
        // where rounding half to even would give 0.12.
        QTest::newRow("tie") << QByteArray("0.125") << "₹0.13";
        QTest::newRow("not a number") << QByteArray(R"("abc")") << "₹abc";
    }
    void detailMoney()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QCOMPARE(PurchaseDetailsScreen::formatCurrency(Json::parse(value.toStdString())), text);
    }

    void detailStatusColor_data()
    {
        // Statuses are matched whatever their case, as "paid" and "cancelled" show. One without a
        // tone of its own, such as VERIFIED, gets the normal text colour, and a null status gets
        // the hint colour.
        QTest::addColumn<QByteArray>("status");
        QTest::addColumn<QColor>("color");
        QTest::newRow("paid") << QByteArray(R"("paid")") << Tones::positive().light;
        QTest::newRow("COMPLETED") << QByteArray(R"("COMPLETED")") << Tones::positive().light;
        QTest::newRow("PENDING") << QByteArray(R"("PENDING")") << Tones::warning().light;
        QTest::newRow("PARTIAL") << QByteArray(R"("PARTIAL")") << Tones::info().light;
        QTest::newRow("CREDIT") << QByteArray(R"("CREDIT")") << Tones::negative().light;
        QTest::newRow("CANCELLED") << QByteArray(R"("cancelled")") << Tones::negative().light;
        QTest::newRow("VERIFIED") << QByteArray(R"("VERIFIED")") << Ink::text();
        QTest::newRow("absent") << QByteArray("null") << Ink::hint();
    }
    void detailStatusColor()
    {
        QFETCH(QByteArray, status);
        QFETCH(QColor, color);
        QCOMPARE(PurchaseDetailsScreen::statusColor(Json::parse(status.toStdString())).color(), color);
    }

    // The places are tried in a fixed order: the inventory's hsn_code, the product's hsn_code, the
    // product's hsn, then "N/A". With 713 and "1" in the same product the result is "713", the
    // number turned into text.
    void detailHsn_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("hsn");
        QTest::newRow("inventory") << QByteArray(R"({"inventory": {"hsn_code": "1006"}, "product": {"hsn_code": "9"}})") << "1006";
        QTest::newRow("product code") << QByteArray(R"({"product": {"hsn_code": 713, "hsn": "1"}})") << "713";
        QTest::newRow("product hsn") << QByteArray(R"({"product": {"hsn": "1512"}})") << "1512";
        QTest::newRow("none") << QByteArray(R"({})") << "N/A";
    }
    void detailHsn()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, hsn);
        QCOMPARE(PurchaseDetailsScreen::hsnOf(Json::parse(item.toStdString())), hsn);
    }
};

DORMEK_TEST_MAIN(TestPurchaseIntakeState)
} // namespace test_purchase_intake_state

#include "test_purchase_intake_state.moc"
