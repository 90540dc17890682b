/*
 * Checks the data side of sales and payments: how records decode from JSON, how request bodies are
 * laid out, how failed calls are worded and classified, and how SalesRegister filters, sorts,
 * totals and pages its vouchers. Most tests are tables of rows run through one check function. The
 * register tests build a response with sale() and page(), hand it over with replace() or append(),
 * and call applyFilters() before they read the shown list. Requests are sent in failures() alone,
 * to a fake back-end that is reset before each row.
 */
#include "core/api_exception.h"
#include "core/json.h"
#include "core/private/failure_text.h"
#include "sales/payment_records.h"
#include "sales/sales_api.h"
#include "sales/sales_records.h"
#include "sales/sales_register.h"
#include "sales/sales_table_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/kit/register_views.h"
#include <QtTest>
#include <functional>

namespace test_sales_records {

namespace {
// Takes well-formed JSON only: the parse result is unwrapped without a fallback.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Tax is a tenth of the total, so a sale of 300 carries 30 and the expected tax sums can be read
// off the revenue. The customer defaults to one name, so tests that search by customer pass their
// own.
Json sale(const char *id, const char *number, const char *date, double total, bool posted = true,
          const char *customer = "Asha")
{
    Json record = Json::object({{"id", id},
                                {"voucher_number", number},
                                {"date", date},
                                {"grand_total", total},
                                {"tax_breakdown", Json::object({{"total_tax", total / 10}})},
                                {"is_posted", posted}});
    // A null customer leaves the key out, which decodes as no customer and not as one with an
    // empty name.
    if (customer)
        record["customer"] = Json::object({{"name", customer}});
    return record;
}

// Goes through the same decoding as a server's answer. The count is given apart from the vouchers
// and may exceed them, as on a page that is part of a longer list.
Sales::SalesResponse page(Json vouchers, qint64 count)
{
    return Sales::SalesResponse::fromJson(Json::object({{"count", count}, {"vouchers", std::move(vouchers)}}));
}

// The index given to shownSale() is a position in the shown order, after filtering and sorting,
// not in the order received.
QStringList shownNumbers(const SalesRegister &sales)
{
    QStringList numbers;
    for (int row = 0; row < int(sales.shown().size()); ++row)
        numbers << sales.shownSale(row).voucherNumber;
    return numbers;
}

using Decoder = std::function<QString(const Json &)>;
} // namespace

} // namespace test_sales_records
// This macro specializes a Qt template and has to stand at global scope, so the namespace is
// closed before it and reopened after it. Without it the decoders could not be stored in a test
// data column.
Q_DECLARE_METATYPE(test_sales_records::Decoder)
namespace test_sales_records {

class TestSalesRecords : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    // Runs before each data row too. failures() needs that, since it expects exactly one recorded
    // request per row.
    void init() { resetForNextTest(*backend); }

    // What each record makes of a key that is absent, null, or of another kind; "fails" when the
    // whole read must fail.
    void decodes_data()
    {
        QTest::addColumn<Decoder>("decode");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("read");

        // Each decoder boils one kind of record down to a line of text, so a single table and a
        // single comparison serve all five kinds.
        const Decoder voucher = [](const Json &json) {
            const Sales::Voucher v = Sales::Voucher::fromJson(json);
            // Keeps a missing customer apart from an empty one: null reads "no customer", while {}
            // reads "customer ''/''".
            QString customer = v.customer ? QStringLiteral("customer '%1'/'%2'").arg(v.customer->name, v.customer->partyType)
                                          : QStringLiteral("no customer");
            // The voucher number comes first, so a record without one gives a line that starts
            // with a space, as several expected texts below do.
            return QStringLiteral("%1 %2 %3 items=%4 %5")
                .arg(v.voucherNumber, customer, v.isPosted ? QStringLiteral("posted") : QStringLiteral("draft"))
                .arg(v.items.size())
                .arg(v.grandTotal);
        };
        // Name, tax and inventory may each be missing, and each has its own marker, so an unset
        // value is not mistaken for an empty text or a zero rate.
        const Decoder item = [](const Json &json) {
            const Sales::SalesItem i = Sales::SalesItem::fromJson(json);
            return QStringLiteral("%1 x%2 tax=%3 hsn=%4")
                .arg(i.name.value_or(QStringLiteral("<none>")))
                .arg(i.quantity)
                .arg(i.taxDetails ? QString::number(i.taxDetails->cgstRate) : QStringLiteral("none"))
                .arg(i.inventory ? i.inventory->hsnCode : QStringLiteral("none"));
        };
        const Decoder salesPage = [](const Json &json) {
            const Sales::SalesResponse p = Sales::SalesResponse::fromJson(json);
            return QStringLiteral("count=%1 vouchers=%2").arg(p.count).arg(p.vouchers.size());
        };
        // One fixed decimal shows that a whole number in the JSON is read as an amount: 1500
        // prints as 1500.0. The posted flag prints as 1 or 0.
        const Decoder payment = [](const Json &json) {
            const Payments::PaymentVoucher p = Payments::PaymentVoucher::fromJson(json);
            return QStringLiteral("%1 %2 %3 %4").arg(p.voucherId, p.partyName).arg(p.amount, 0, 'f', 1).arg(p.isPosted);
        };
        const Decoder detail = [](const Json &json) {
            const Payments::PaymentDetail d = Payments::PaymentDetail::fromJson(json);
            return QStringLiteral("%1 %2/%3 lines=%4 narration=%5")
                .arg(d.voucherType, d.party.name, d.party.type)
                .arg(d.ledgerEntries.size())
                .arg(d.narration.value_or(QStringLiteral("<none>")));
        };
        // A marker that decodes() looks for, not a decoded text. It cannot clash with one, because
        // the formats above put a space or an equals sign into each result.
        const QString fails = QStringLiteral("fails");
        QTest::newRow("sale: full") << voucher << R"({"id":"v1","voucher_number":"INV-1","customer":{"name":"Asha","party_type":"customer"},"grand_total":105,"is_posted":true,"items":[{}]})"
                                    << "INV-1 customer 'Asha'/'customer' posted items=1 105";
        // The id has no default and no conversion: 7 is not read as "7", and a voucher without an
        // id fails as well.
        QTest::newRow("sale: id a number") << voucher << R"({"id":7,"voucher_number":"INV-1"})" << fails;
        QTest::newRow("sale: no id") << voucher << R"({"voucher_number":"INV-1"})" << fails;
        // Numbers are strict here: the text "105" fails the voucher and is not parsed.
        QTest::newRow("sale: grand_total a string") << voucher << R"({"id":"v1","grand_total":"105"})" << fails;
        // Null counts as absent for the customer, the items and created_at, while a value of the
        // wrong kind fails the read.
        QTest::newRow("sale: customer null") << voucher << R"({"id":"v1","customer":null})" << " no customer draft items=0 0";
        QTest::newRow("sale: customer {}") << voucher << R"({"id":"v1","customer":{}})" << " customer ''/'' draft items=0 0";
        QTest::newRow("sale: customer a text") << voucher << R"({"id":"v1","customer":"Asha"})" << fails;
        QTest::newRow("sale: items null") << voucher << R"({"id":"v1","items":null})" << " no customer draft items=0 0";
        QTest::newRow("sale: items a map") << voucher << R"({"id":"v1","items":{}})" << fails;
        QTest::newRow("sale: is_posted absent") << voucher << R"({"id":"v1","voucher_number":"D-1"})" << "D-1 no customer draft items=0 0";
        // The decoder does not print the narration, so the only trace its wrong kind can leave is
        // the failure of the whole voucher.
        QTest::newRow("sale: dropped narration a number") << voucher << R"({"id":"v1","narration":5})" << fails;
        QTest::newRow("sale: dropped created_at null") << voucher << R"({"id":"v1","created_at":null})" << " no customer draft items=0 0";
        // A product without a name leaves the line's name unset, not empty.
        QTest::newRow("line: product without name") << item << R"({"quantity":1.5,"product":{}})" << "<none> x1.5 tax=none hsn=none";
        QTest::newRow("line: tax and inventory") << item << R"({"quantity":2,"product":{"name":"Tea"},"tax_details":{"cgst_rate":2.5},"inventory":{"hsn_code":"0902"}})"
                                                 << "Tea x2 tax=2.5 hsn=0902";
        QTest::newRow("line: dropped unit name a number") << item << R"({"unit":{"name":3}})" << fails;
        QTest::newRow("line: dropped cess_rate a text") << item << R"({"tax_details":{"cess_rate":"1"}})" << fails;
        // The count is taken as sent and not worked out from the vouchers: 12 stays 12 with none
        // on the page.
        QTest::newRow("page: no vouchers") << salesPage << R"({"count":12})" << "count=12 vouchers=0";
        QTest::newRow("page: empty body") << salesPage << R"({})" << "count=0 vouchers=0";
        // The first voucher is good, yet no partial page is returned: the numeric id of the second
        // fails the whole response.
        QTest::newRow("page: one bad voucher fails it all") << salesPage << R"({"count":2,"vouchers":[{"id":"a"},{"id":2}]})" << fails;
        QTest::newRow("payment: amount 1500 reads 1500.0") << payment << R"({"voucher_id":"p1","party_name":"Ravi","amount":1500,"is_posted":true})"
                                                         << "p1 Ravi 1500.0 1";
        // Payments fall back to "Unknown" for a missing party name and to zero for a missing
        // amount.
        QTest::newRow("payment: no party_name") << payment << R"({"voucher_id":"p1"})" << "p1 Unknown 0.0 0";
        QTest::newRow("payment: voucher_id a number") << payment << R"({"voucher_id":5})" << fails;
        QTest::newRow("payment: dropped financial_year a number") << payment << R"({"financial_year":2024})" << fails;
        QTest::newRow("detail: no party, no type") << detail << R"({"ledger_entries":[{"account":"Cash"}]})"
                                                   << "PAYMENT Unknown/Unknown lines=1 narration=<none>";
        QTest::newRow("detail: empty narration kept") << detail << R"({"narration":"","party":{"name":"Ravi"}})"
                                                      << "PAYMENT Ravi/Unknown lines=0 narration=";
        QTest::newRow("detail: ledger line not a map") << detail << R"({"ledger_entries":[3]})" << fails;
        // A detail must bring at least one of its own fields. An empty map, a map of foreign keys
        // and fields that are all null fail alike, while ledger_entries alone was enough above.
        QTest::newRow("detail: none of its fields") << detail << R"({})" << fails;
        QTest::newRow("detail: another record") << detail << R"({"id":"x","status":"ok"})" << fails;
        QTest::newRow("detail: its fields null") << detail << R"({"amount":null,"party":null,"ledger_entries":null})" << fails;
    }
    void decodes()
    {
        QFETCH(Decoder, decode);
        QFETCH(QString, json);
        QFETCH(QString, read);
        const Json value = J(json.toUtf8().constData());
        if (read == QStringLiteral("fails")) {
            // Whatever the decoder throws is caught and judged by its failure kind, so an
            // exception of another kind fails the test too. The exception is fetched inside the
            // handler, where std::current_exception() still refers to it.
            try {
                decode(value);
                QFAIL("the read did not fail");
            } catch (...) {
                QCOMPARE(failureKind(std::current_exception()), FailureKind::Malformed);
            }
            return;
        }
        QCOMPARE(decode(value), read);
    }

    // Comparing the dumped text makes the order of the keys count, which a comparison of JSON
    // values might not.
    void bodiesKeepTheirKeyOrder()
    {
        // Sales are paged by offset, counted in vouchers: with a limit of 200, an offset of 200
        // skips the first 200.
        QCOMPARE(fromStd(SalesApi::salesBody(QStringLiteral("s1"), 200).dump()),
                 QStringLiteral(R"({"store_id":"s1","store_access":true,"filters":{"voucher_type":"SALES"},)"
                                R"("sort_by":"date","sort_order":"desc","limit":200,"offset":200})"));
        // Payments are paged by number instead, with the page size in the body.
        QCOMPARE(fromStd(PaymentsApi::listBody(QStringLiteral("s1")).dump()),
                 QStringLiteral(R"({"store_id":"s1","store_access":true,"page":1,"page_size":100})"));
        QCOMPARE(fromStd(PaymentsApi::viewBody(QStringLiteral("s1"), QStringLiteral("p9")).dump()),
                 QStringLiteral(R"({"store_id":"s1","store_access":true,"voucher_id":"p9"})"));
    }

    // Each call's failure nests its own words around the cause; a 201 is accepted.
    void failures_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");   // empty: accepted
        QTest::addColumn<int>("kind");

        const QByteArray refused = R"({"status":500,"message":"Store closed"})";
        const int refusal = int(FailureKind::Refusal);
        // Adds the same four cases for each of the three calls, twelve rows in all; the cases
        // special to one call follow after the loop.
        for (const char *call : {"sales", "payments", "payment"}) {
            const QString c = QString::fromLatin1(call);
            // These words stand in front of every failure of the call, whatever caused it.
            const QString outer = c == QStringLiteral("sales")      ? QStringLiteral("Exception: Error fetching sales data: ")
                                  : c == QStringLiteral("payments") ? QStringLiteral("Exception: Error fetching payment data: ")
                                                                    : QStringLiteral("Exception: Error viewing payment: ");
            // These words are added when the envelope refuses. For sales the two nest as
            // "Exception: Error fetching sales data: Exception: Failed to load sales: Store
            // closed".
            const QString inner = c == QStringLiteral("sales")      ? QStringLiteral("Exception: Failed to load sales: ")
                                  : c == QStringLiteral("payments") ? QStringLiteral("Exception: Failed to load payments: ")
                                                                    : QStringLiteral("Exception: Failed to load payment details: ");
            // The three calls find their payload in different places: sales in a map under "body",
            // payments in a list under "response", and a payment's detail in a map under
            // "response".
            const QByteArray good = c == QStringLiteral("sales")      ? QByteArray(R"({"status":201,"body":{"count":0}})")
                                    : c == QStringLiteral("payments") ? QByteArray(R"({"status":201,"response":[]})")
                                                                      : QByteArray(R"({"status":201,"response":{"voucher_id":"p1"}})");
            // HTTP reports 200 here and the refusal is in the envelope alone, so a call that went
            // by the HTTP status would take this for a success.
            QTest::addRow("%s: envelope 500", call) << c << 200 << refused << outer + inner + QStringLiteral("Store closed") << refusal;
            // An HTTP failure skips the inner words and carries the ApiException text right after
            // the outer ones. It counts as a refusal all the same.
            QTest::addRow("%s: HTTP 500", call) << c << 500 << refused << outer + QStringLiteral("ApiException: Network error: ") << refusal;
            QTest::addRow("%s: 201 accepted", call) << c << 201 << good << QString() << 0;
            // Just the outer words are expected, since the rest is the text of the parse failure.
            QTest::addRow("%s: not JSON", call) << c << 200 << QByteArray("<html>") << outer << int(FailureKind::Malformed);
        }
        // A status of 200 without a body is still a refusal, and it carries the server's message.
        QTest::newRow("sales: no body") << "sales" << 200 << QByteArray(R"({"status":200,"message":"Nothing"})")
                                        << "Exception: Error fetching sales data: Exception: Failed to load sales: Nothing" << refusal;
        // An empty map is an answer that cannot be read, so it is malformed. A null response, in
        // the row below, counts as nothing delivered and is a refusal.
        QTest::newRow("payment: a detail of none of its fields")
            << "payment" << 200 << QByteArray(R"({"status":200,"response":{}})")
            << "Exception: Error viewing payment: FormatException: the payment's detail holds none of its members"
            << int(FailureKind::Malformed);
        QTest::newRow("payment: response null") << "payment" << 200 << QByteArray(R"({"status":200,"response":null})")
                                                << "Exception: Error viewing payment: Exception: Failed to load payment details: " << refusal;
    }
    void failures()
    {
        QFETCH(QString, call);
        QFETCH(int, http);
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        QFETCH(int, kind);
        // Awaited so that the token is in place before the call is made.
        awaitTask(ApiService::updateTokens(QStringLiteral("tok"), std::nullopt));
        const QString path = call == QStringLiteral("sales")      ? SalesApi::kPath
                             : call == QStringLiteral("payments") ? PaymentsApi::kListPath
                                                                  : PaymentsApi::kViewPath;
        backend->on("POST", path, FakeResponse::text(http, answer, "application/json"));
        // awaitTask() hands the exception back in its result instead of throwing it, so success
        // and failure are checked in one place below.
        std::exception_ptr error;
        if (call == QStringLiteral("sales"))
            error = awaitTask(SalesApi::fetchSales(QStringLiteral("s1"), 0)).error;
        else if (call == QStringLiteral("payments"))
            error = awaitTask(PaymentsApi::fetchPayments(QStringLiteral("s1"))).error;
        else
            error = awaitTask(PaymentsApi::viewPayment(QStringLiteral("s1"), QStringLiteral("p1"))).error;
        // Exactly one request, so a call that fails is not sent a second time.
        QCOMPARE(backend->countOf("POST", path), 1);
        // For an accepted answer the kind column is a filler and is not compared.
        if (text.isEmpty()) {
            QVERIFY2(!error, qPrintable(error ? failureTextForm(error) : QString()));
            return;
        }
        QVERIFY(error);
        // A prefix is enough: some rows leave out the end of the text, which comes from the parser
        // or the network layer.
        QVERIFY2(failureTextForm(error).startsWith(text), qPrintable(failureTextForm(error)));
        QCOMPARE(int(failureKind(error)), kind);
    }

    // Search, status and dates filter; figures never change with them.
    void filters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("shown");

        // An invalid date stands for no bound and is turned into an empty optional before it
        // reaches the register.
        const QDate none;
        // By date the order is March 7, 6 and 5, February 1 and January 2. X-1 has no readable
        // date and goes last.
        QTest::newRow("all, newest first, unreadable last")
            << "" << 0 << none << none << QStringList{"INV-12", "INV-9", "INV-10", "INV-120", "D-1", "X-1"};
        // The query matches anywhere in the voucher number, so "inv-12" finds INV-120 as well.
        QTest::newRow("search voucher, any case") << "inv-12" << 0 << none << none << QStringList{"INV-12", "INV-120"};
        QTest::newRow("search customer") << "ravi" << 0 << none << none << QStringList{"INV-9", "D-1"};
        // The leading space is part of the query, and no voucher number or customer name contains
        // " inv".
        QTest::newRow("search untrimmed") << " inv" << 0 << none << none << QStringList{};
        // The number is cast to SalesRegister::Status in filters(): 0 shows everything, 1 the
        // posted sales and 2 the drafts. Reordering that enum would change what these rows test.
        QTest::newRow("posted") << "" << 1 << none << none << QStringList{"INV-12", "INV-9", "INV-10", "INV-120", "X-1"};
        QTest::newRow("draft: is_posted false or absent") << "" << 2 << none << none << QStringList{"D-1"};
        // Whole local days: the from day is in, the day after "Date To" is out; unreadable passes.
        QTest::newRow("from..to, whole days")
            << "" << 0 << QDate(2024, 3, 5) << QDate(2024, 3, 6) << QStringList{"INV-9", "INV-10", "X-1"};
        // INV-10 carries March 5 without a time and is still in, while INV-9 of March 6 is out.
        QTest::newRow("to ends at its midnight") << "" << 0 << none << QDate(2024, 3, 5) << QStringList{"INV-10", "INV-120", "D-1", "X-1"};
        // A reversed range is not swapped: no day is both on or after March 7 and on or before
        // March 5, so just the unreadable date passes.
        QTest::newRow("from after to: none but unreadable")
            << "" << 0 << QDate(2024, 3, 7) << QDate(2024, 3, 5) << QStringList{"X-1"};
    }
    void filters()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, shown);

        SalesRegister sales;
        Json draft = sale("d1", "D-1", "2024-01-02", 50, false, "Ravi");
        // sale() writes is_posted in any case, so the key is removed here to get a voucher that
        // lacks it.
        draft.erase("is_posted");
        // The vouchers are handed over out of date order, so the expected lists cannot come from
        // the order of arrival.
        sales.replace(page(Json::array({sale("a", "INV-9", "2024-03-06T23:59:59", 300, true, "Ravi Kumar"),
                                        sale("b", "INV-10", "2024-03-05", 100),
                                        sale("c", "INV-12", "2024-03-07", 200),
                                        sale("e", "INV-120", "2024-02-01T10:00:00", 400), draft,
                                        sale("x", "X-1", "not a date", 10, true, nullptr)}),
                          900));
        sales.setQuery(query);
        sales.setStatus(SalesRegister::Status(status));
        sales.setDateFrom(from.isValid() ? std::optional<QDate>(from) : std::nullopt);
        sales.setDateTo(to.isValid() ? std::optional<QDate>(to) : std::nullopt);
        sales.applyFilters();
        QCOMPARE(shownNumbers(sales), shown);
        QCOMPARE(sales.held(), 6);
        QCOMPARE(sales.totalCount(), 900);
        // The figures cover all six held vouchers, the draft included, whatever the filter shows:
        // 300 + 100 + 200 + 400 + 50 + 10 = 1060, and a tenth of that in tax. The count of 900 is
        // the server's, not the number held.
        QCOMPARE(sales.totalRevenue(), 1060.0);
        QCOMPARE(sales.totalTax(), 106.0);
    }

    void sorts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("date") << int(SalesRegister::SortKey::Date) << QStringList{"INV-12", "INV-9", "INV-10", "X-1"};
        // The numbers are compared as text, character by character, so INV-10 and INV-12 come
        // before INV-9 because "1" sorts before "9". This key sorts upwards, while date and amount
        // sort downwards.
        QTest::newRow("voucher number by code units")
            << int(SalesRegister::SortKey::VoucherNumber) << QStringList{"INV-10", "INV-12", "INV-9", "X-1"};
        QTest::newRow("amount, largest first") << int(SalesRegister::SortKey::Amount) << QStringList{"INV-9", "INV-12", "INV-10", "X-1"};
    }
    void sorts()
    {
        QFETCH(int, key);
        QFETCH(QStringList, order);
        SalesRegister sales;
        // The order given here matches none of the expected ones, so each key has to sort for its
        // row to pass.
        sales.replace(page(Json::array({sale("a", "INV-9", "2024-03-06", 300), sale("x", "X-1", "", 10),
                                        sale("b", "INV-10", "2024-03-05", 100), sale("c", "INV-12", "2024-03-07", 200)}),
                           4));
        sales.setSortBy(SalesRegister::SortKey(key));
        sales.applyFilters();
        QCOMPARE(shownNumbers(sales), order);
    }

    // The table's DATE cell is the date text as received, a time in it too; only the narrow card writes
    // the day out.
    void tableDateIsTheTextReceived_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("card");
        QTest::newRow("date and time") << "2025-03-07T14:30:00" << "Mar 7, 2025";
        QTest::newRow("date and time with ms") << "2025-03-07T14:30:00.250" << "Mar 7, 2025";
        QTest::newRow("date alone") << "2025-03-07" << "Mar 7, 2025";
        // An empty card text means that the card is not checked for this row.
        QTest::newRow("not a date") << "next week" << QString();
    }
    void tableDateIsTheTextReceived()
    {
        QFETCH(QString, date);
        QFETCH(QString, card);
        SalesRegister sales;
        const QByteArray text = date.toUtf8();
        sales.replace(page(Json::array({sale("a", "INV-1", text.constData(), 100)}), 1));
        sales.applyFilters();
        // The model is given the register's address, so the register must outlive it; declared
        // later, the model is destroyed first. It is built after applyFilters(), when the shown
        // list is already filled.
        SalesTableModel model(&sales);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.index(0, SalesTableModel::Date).data().toString(), date);
        QCOMPARE(model.headerData(SalesTableModel::Date, Qt::Horizontal).toString(), QStringLiteral("DATE"));
        // The day is the second of the card's lines. value(1) gives an empty text if that line is
        // missing, so the comparison fails instead of reading past the end.
        if (!card.isEmpty())
            QCOMPARE(model.index(0, 0).data(RegisterRoles::CardLines).toStringList().value(1), card);
    }

    // Paging stops when the count is reached, and when a page brings nothing.
    void hasMore()
    {
        SalesRegister sales;
        // A register that has received nothing yet reports more, which lets the first page be
        // asked for.
        QVERIFY(sales.hasMore());
        sales.replace(page(Json::array(), 0));
        // A count of 0 is reached with nothing held.
        QVERIFY(!sales.hasMore());
        sales.replace(page(Json::array({sale("a", "A", "", 1)}), 2));
        QVERIFY(sales.hasMore());
        // One of two vouchers is held, so the count alone would go on asking. The empty page stops
        // it, or a count that is too high would keep the paging going without end.
        sales.append(page(Json::array(), 2));
        QVERIFY(!sales.hasMore());
        // replace() drops the vouchers held before, so held() is 2 at the end and not 3.
        sales.replace(page(Json::array({sale("a", "A", "", 1)}), 2));
        sales.append(page(Json::array({sale("b", "B", "", 1)}), 2));
        // Two held out of a count of two: the count is reached, although the last page did bring a
        // voucher.
        QVERIFY(!sales.hasMore());
        QCOMPARE(sales.held(), 2);
    }
};

DORMEK_TEST_MAIN(TestSalesRecords)
} // namespace test_sales_records

#include "test_sales_records.moc"
