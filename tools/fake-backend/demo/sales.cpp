/*
 * Answers the sales, payment and receipt requests with records worked out from an index, so
 * nothing is stored and no request changes what the next one sees. Each builder turns n into one
 * record, n = 0 being the newest. The handlers turn the offset or page they are given into a range
 * of n and call the builder for each row. Dates are counted back from today, so the same n gives
 * the same amounts and numbers on another day but a different date. The payment detail is built
 * from the list row, which keeps the two in step.
 */
#include "demo/sales.h"
#include "demo/demo_common.h"
#include <QDate>
#include <cmath>

namespace {
// The sale count also sets the spread of dates and the voucher numbers in demoSale, so changing it
// moves both.
constexpr int kSales = 450;
constexpr int kPayments = 130;
constexpr int kReceipts = 60;
constexpr int kReceiptPage = 20;

// Indexed with n % 7 by sales and receipts; the 7 is written out there, so a name added or removed
// here needs those places changed too.
const char *const kCustomers[] = {"Asha Verma", "Ravi Kumar", "Meena Iyer", "Walk-in Customer", "Farhan Sheikh",
                                  "Lakshmi Traders", "Priya Nair"};
// Indexed with n % 6. Position 2 is the one that demoPayment marks as an expense, so the order
// matters.
const char *const kParties[] = {"Sri Balaji Distributors", "Kaveri Dairy", "City Power Ltd", "Landlord - R. Rao",
                                "Fresh Farms Co-op", "Office Supplies Mart"};
// The first four are dishes and the rest packed goods. demoSale tells them apart by index (product
// < 4) when it picks the unit, the tax rate and the HSN code, so a new dish has to go before the
// goods and move that bound.
const char *const kProducts[] = {"Masala Dosa", "Filter Coffee", "Idli (2 pcs)", "Paneer Butter Masala", "Basmati Rice 5kg",
                                 "Toor Dal 1kg", "Sunflower Oil 1L"};

// Rounds to two decimals. Amounts and tax halves are rounded line by line before they are summed,
// so that the totals agree with the printed lines.
double money(double value) { return std::round(value * 100) / 100; }

// The local date that many days back, as yyyy-MM-dd; 0 is today.
std::string isoDay(int daysAgo) { return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate).toStdString(); }

// The n-th sale, newest first: a little under two sales a day over the last year.
Json demoSale(int n)
{
    Json items = Json::array();
    double taxable = 0;
    double tax = 0;
    // One to three lines. The products on a sale are 3 apart modulo 7, so three lines never repeat
    // a product.
    const int lines = 1 + n % 3;
    for (int line = 0; line < lines; ++line) {
        const int product = (n + line * 3) % 7;
        // Every fifth value of n + line gives a fractional quantity, the others a whole number
        // from 1 to 4.
        const double quantity = (n + line) % 5 == 0 ? 1.5 : double(1 + (n + line) % 4);
        const double rate = 40.0 + product * 35;
        const double amount = money(quantity * rate);
        // The rate of one half of the tax: CGST and SGST each take it, so dishes bear 5 percent in
        // all and goods 18.
        const double gst = product < 4 ? 2.5 : 9;
        // One half is rounded and then counted twice, so CGST and SGST are equal on each line. For
        // n = 1: 2 x 75 = 150 with halves of 3.75, and 3 x 180 = 540 with halves of 48.60, which
        // gives 690 taxable, 104.70 tax and 794.70 in all.
        const double half = money(amount * gst / 100);
        taxable += amount;
        tax += 2 * half;
        items.push_back(Json{{"quantity", quantity},
                             {"unit", Json{{"name", product < 4 ? "Plate" : "Pack"}}},
                             {"rate", rate},
                             {"amount", amount},
                             {"product", Json{{"name", kProducts[product]}}},
                             {"tax_details", Json{{"hsn_code", product < 4 ? "996331" : "1006"},
                                                  {"taxable_value", amount},
                                                  {"cgst_rate", gst},
                                                  {"cgst_amount", half},
                                                  {"sgst_rate", gst},
                                                  {"sgst_amount", half},
                                                  {"igst_rate", 0},
                                                  {"igst_amount", 0}}},
                             {"inventory", Json{{"mrp", rate * 1.1}, {"hsn_code", product < 4 ? "996331" : "1006"}}}});
    }
    // Every fourth sale has a full timestamp with an offset and the others a bare date, so a
    // reader has to take both forms. Such an n is even, so the hour is 10, 12, 14, 16 or 18. The
    // day is n * 365 / 450 in whole numbers: 0 for the first sale, 364 for the last.
    const std::string date = n % 4 == 0 ? isoDay(n * 365 / kSales) + "T1" + std::to_string(n % 10) + ":30:00+05:30"
                                        : isoDay(n * 365 / kSales);
    // The id rises with n while the voucher number falls: n = 0 is sale-1 and INV-450, n = 449 is
    // sale-450 and INV-1. One sale in nine is a draft, and a sale without a narration carries
    // null.
    return Json{{"id", "sale-" + std::to_string(n + 1)},
                {"voucher_number", "INV-" + std::to_string(kSales - n)},
                {"voucher_type", "SALES"},
                {"date", date},
                {"customer", Json{{"id", "c-" + std::to_string(n % 7)}, {"name", kCustomers[n % 7]}, {"party_type", "customer"}}},
                {"total_amount", money(taxable)},
                {"tax_breakdown", Json{{"total_cgst", money(tax / 2)},
                                       {"total_sgst", money(tax / 2)},
                                       {"total_igst", 0},
                                       {"total_cess", 0},
                                       {"total_tax", money(tax)}}},
                {"grand_total", money(taxable + tax)},
                {"is_posted", n % 9 != 4},
                {"narration", n % 5 == 0 ? Json("Counter sale") : Json()},
                {"items", items},
                {"created_at", isoDay(n * 365 / kSales) + "T09:00:00Z"}};
}

// One payment every two days, numbered from PAY-1130 at n = 0 down to PAY-1001. Amounts run from
// 500 to 4537.50, and one payment in seven is not posted.
Json demoPayment(int n)
{
    return Json{{"voucher_id", "pay-" + std::to_string(n + 1)},
                {"voucher_number", "PAY-" + std::to_string(1000 + kPayments - n)},
                {"date", isoDay(n * 2)},
                {"party_name", kParties[n % 6]},
                {"party_type", n % 6 == 2 ? "expense" : "supplier"},
                {"amount", 500.0 * (1 + n % 9) + (n % 4) * 12.5},
                {"payment_account", n % 3 == 0 ? "Cash in Hand" : "HDFC Current A/c"},
                {"is_posted", n % 7 != 3},
                {"narration", n % 4 == 0 ? Json("Paid against bill " + std::to_string(200 + n)) : Json()},
                {"financial_year", "2025-2026"}};
}

// Takes its shared values from the list row, so both views show the same voucher. The party is
// debited and the paying account credited with the same amount, which is what makes is_balanced
// true. For n divisible by 8 the narration is null here though the row has one.
Json demoPaymentDetail(int n)
{
    const Json row = demoPayment(n);
    const double amount = row["amount"].get<double>();
    return Json{{"voucher_id", row["voucher_id"]},
                {"voucher_number", row["voucher_number"]},
                {"voucher_type", "PAYMENT"},
                {"date", row["date"]},
                {"is_posted", row["is_posted"]},
                {"narration", n % 8 == 0 ? Json() : row["narration"]},
                {"party", Json{{"id", "party-" + std::to_string(n % 6)}, {"name", row["party_name"]}, {"type", row["party_type"]}}},
                {"amount", amount},
                {"ledger_entries", Json::array({Json{{"account", row["party_name"]}, {"debit", amount}, {"credit", 0}},
                                                Json{{"account", row["payment_account"]}, {"debit", 0}, {"credit", amount}}})},
                {"total_debit", amount},
                {"total_credit", amount},
                {"is_balanced", true},
                {"financial_year", "FY 2025-2026"}};
}

// One receipt every three days, with the amount in two forms: n = 0 gives the string "250.5", n =
// 1 the number 500.
Json demoReceipt(int n)
{
    Json receipt{{"voucher_id", "rec-" + std::to_string(n + 1)},
                 {"voucher_number", "RCT-" + std::to_string(500 + kReceipts - n)},
                 {"date", isoDay(n * 3)},
                 {"party_name", kCustomers[n % 7]},
                 {"receipt_account", n % 2 ? "Cash in Hand" : "UPI Collections"},
                 {"amount", n % 5 == 0 ? Json(std::to_string(250 * (n + 1)) + ".5") : Json(250.0 * (n + 1))},
                 {"is_posted", n % 6 != 1}};
    // Without a narration the key is left out, where sales and payments send null.
    if (n % 3 == 0)
        receipt["narration"] = "Received against invoice INV-" + std::to_string(400 - n);
    return receipt;
}
} // namespace

void installDemoSales(FakeBackend &backend)
{
    onSignedIn(backend, "POST", QStringLiteral("/view-sales-entry/"), [](const RecordedRequest &r) {
        const Json body = r.json();
        // The defaults apply when the body is no object or the key is absent. A negative offset
        // becomes 0 and the limit is held between 1 and 500.
        const int offset = body.is_object() ? std::max(0, body.value("offset", 0)) : 0;
        const int limit = body.is_object() ? std::clamp(body.value("limit", 200), 1, 500) : 200;
        Json vouchers = Json::array();
        // The test against kSales comes first, so an offset past the end gives an empty list and
        // offset + limit is not even computed.
        for (int n = offset; n < kSales && n < offset + limit; ++n)
            vouchers.push_back(demoSale(n));
        const size_t returned = vouchers.size();
        // "count" is the number of all sales and "returned" the number in this answer, so a caller
        // can tell whether to ask again.
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Sales fetched"},
                                            {"body", Json{{"count", kSales}, {"returned", returned}, {"vouchers", vouchers}}}});
    });

    onSignedIn(backend, "POST", QStringLiteral("/list-payments/"), [](const RecordedRequest &r) {
        const Json body = r.json();
        const int page = body.is_object() ? std::max(1, body.value("page", 1)) : 1;
        const int size = body.is_object() ? std::clamp(body.value("page_size", 100), 1, 500) : 100;
        Json rows = Json::array();
        // Pages count from 1: page 2 of 100 covers n = 100 to 129. A page past the last one is
        // empty, not an error.
        for (int n = (page - 1) * size; n < kPayments && n < page * size; ++n)
            rows.push_back(demoPayment(n));
        // The page count is rounded up: 130 payments at 100 a page give 229 / 100 = 2.
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Payments fetched"},
                                            {"response", rows},
                                            {"pagination", Json{{"total_items", kPayments},
                                                                {"total_pages", (kPayments + size - 1) / size},
                                                                {"current_page", page}}}});
    });

    onSignedIn(backend, "POST", QStringLiteral("/view-payment/"), [](const RecordedRequest &r) {
        const Json id = demoField(r, "voucher_id");
        // Finds the index by building each row and comparing ids, so the id format stays in
        // demoPayment alone.
        for (int n = 0; n < kPayments; ++n)
            if (id == demoPayment(n)["voucher_id"])
                return FakeResponse::json(200, Json{{"status", 200}, {"message", "Payment fetched"}, {"response", demoPaymentDetail(n)}});
        return FakeResponse::envelope(404, nullptr, QStringLiteral("Payment voucher not found"));
    });

    onSignedIn(backend, "POST", QStringLiteral("/list-receipts/"), [](const RecordedRequest &r) {
        const Json body = r.json();
        const int page = body.is_object() ? std::max(1, body.value("page", 1)) : 1;
        const Json search = demoField(r, "search");
        const QString query = search.is_string() ? fromStd(search.get<std::string>()).trimmed() : QString();
        Json matching = Json::array();
        for (int n = 0; n < kReceipts; ++n) {
            Json receipt = demoReceipt(n);
            // The filter runs before the paging, so the totals below count the matches. "rct-55"
            // finds RCT-550 to RCT-559: ten receipts on one page.
            if (query.isEmpty() || fromStd(receipt["voucher_number"].get<std::string>()).contains(query, Qt::CaseInsensitive))
                matching.push_back(std::move(receipt));
        }
        const int total = int(matching.size());
        Json rows = Json::array();
        for (int i = (page - 1) * kReceiptPage; i < total && i < page * kReceiptPage; ++i)
            rows.push_back(matching[size_t(i)]);
        // With no match total_pages is 0, as 19 / 20 is 0 in whole numbers, and has_next is false.
        return FakeResponse::json(200, Json{{"status", 200},
                                            {"message", "Receipts fetched"},
                                            {"response", rows},
                                            {"pagination", Json{{"current_page", page},
                                                                {"total_pages", (total + kReceiptPage - 1) / kReceiptPage},
                                                                {"total_items", total},
                                                                {"has_next", page * kReceiptPage < total}}}});
    });
}
