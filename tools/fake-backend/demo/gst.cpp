/*
 * Serves a demo GST ledger, its summaries, a searchable rate table and downloadable reports, from
 * data built once when the routes are installed. The ledger lines are made by a fixed pattern but
 * dated back from the current day, and the ledger, summary, party and report answers all select
 * from them through inPeriod, then add up with Sums. Handlers share the lines as constant data, so
 * no request changes what another sees. A report answer stores no file: its link carries the type,
 * dates and format, and the file route builds the bytes from them.
 */
#include "demo/gst.h"
#include "demo/demo_common.h"
#include <QDate>
#include <QMap>
#include <QUrl>
#include <QUrlQuery>
#include <cmath>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct DemoParty
{
    const char *id;
    const char *name;
    const char *gstin;   // "29..." is the store's own state: CGST and SGST; any other state: IGST
    bool supplier;
};

// seededLines picks parties by position: 0 to 2 for inward vouchers and 3 to 5 for outward ones.
// Keep three suppliers first and three customers after them, or change that arithmetic together
// with the table.
const DemoParty kParties[] = {
    {"pt-1", "Sri Ganesh Traders", "29ABCDE1234F1Z5", true},
    {"pt-2", "Mumbai Electronics Wholesale", "27AAACM4567K1Z2", true},
    {"pt-3", "Chennai Pharma Distributors", "33AAGCC8910L1Z8", true},
    {"pt-4", "Asha Enterprises", "29AAFPA2345Q1Z1", false},
    {"pt-5", "Kiran Retail Pvt Ltd", "29AAKCK6789R1Z3", false},
    {"pt-6", "Deccan Foods Hyderabad", "36AADCD1122S1Z9", false},
};

struct DemoItem
{
    const char *name;
    const char *hsn;
    double rate;   // GST percent
};

// Positions count here as well: seededLines takes its item number modulo 5, so the table needs at
// least five entries. Each rate must stay above zero for lineJson to tell the tax kind.
const DemoItem kItems[] = {
    {"Laptop 14 inch", "8471", 18}, {"Smartphone", "8517", 18}, {"Paracetamol 500mg", "3004", 12},
    {"Biscuits Family Pack", "1905", 18}, {"Cotton T-Shirt", "6109", 5},
};

// One voucher line; party and item are indexes into kParties and kItems. Either cgst and sgst hold
// equal amounts and igst is zero, or igst holds the whole tax and the other two are zero.
struct DemoLine
{
    QDate date;
    std::string voucherType;
    std::string voucherNumber;
    int party;
    int item;
    double taxable;
    double cgst, sgst, igst;
};

std::string money(double value) { return toStd(QString::number(value, 'f', 2)); }

std::vector<DemoLine> seededLines()
{
    std::vector<DemoLine> lines;
    // Read once, so all lines count back from the same day: the first 60 lie 0 to 26 days before
    // it, the others 28 to 88.
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 120; ++i) {
        // Half in the last four weeks, half over the two months before them.
        const int daysBack = i < 60 ? (i * 27) / 60 : 28 + ((i - 60) * 62) / 60;
        const char *types[] = {"SALES", "PURCHASE", "SALES", "PURCHASE", "SALES", "CREDIT_NOTE", "SALES", "DEBIT_NOTE"};
        const std::string type = types[i % 8];
        const bool inward = type == "PURCHASE" || type == "DEBIT_NOTE";
        const int party = inward ? (i / 2) % 3 : 3 + (i / 2) % 3;
        const int item = (i * 7 + 3) % 5;
        const double taxable = 500.0 + double((i * 937) % 4800) + (i % 4) * 0.25;
        const double tax = taxable * kItems[item].rate / 100.0;
        const bool intra = QByteArray(kParties[party].gstin).startsWith("29");
        // The half is rounded once and used for both CGST and SGST, so the two stay equal; their
        // sum can differ from the rounded whole tax by a hundredth.
        const double half = std::round(tax / 2 * 100) / 100;
        const std::string prefix = type == "SALES" ? "INV" : type == "PURCHASE" ? "PUR" : type == "CREDIT_NOTE" ? "CN" : "DN";
        lines.push_back({today.addDays(-daysBack), type, prefix + "-" + std::to_string(1001 + i), party, item, taxable,
                         intra ? half : 0, intra ? half : 0, intra ? 0 : std::round(tax * 100) / 100});
    }
    return lines;
}

// Debit notes go with purchases on the input side; sales and credit notes are output. seededLines
// chooses the party by the same split, so the two tests must change together.
bool isInput(const DemoLine &line) { return line.voucherType == "PURCHASE" || line.voucherType == "DEBIT_NOTE"; }

// index is the line's place in the seeded ledger, not in the answer, so its ids stay the same
// under each filter, sort order and page.
Json lineJson(const DemoLine &line, size_t index)
{
    const DemoParty &party = kParties[line.party];
    const DemoItem &item = kItems[line.item];
    // Tells the tax kind from the amount. This holds because an interstate line carries at least
    // 500 * 5 / 100 = 25 of tax; a zero-rated item would be shown as CGST and SGST.
    const bool intra = line.igst == 0;
    return Json{{"id", "gl-" + std::to_string(index + 1)},
                {"date", toStd(line.date.toString(Qt::ISODate))},
                {"voucher_id", "v-" + std::to_string(index + 1)},
                {"voucher_number", line.voucherNumber},
                {"voucher_type", line.voucherType},
                {"party_name", party.name},
                {"party_id", party.id},
                {"item_name", item.name},
                {"hsn_code", item.hsn},
                {"taxable_value", money(line.taxable)},
                {"cgst_rate", intra ? money(item.rate / 2) : "0.00"},
                {"cgst_amount", money(line.cgst)},
                {"sgst_rate", intra ? money(item.rate / 2) : "0.00"},
                {"sgst_amount", money(line.sgst)},
                {"igst_rate", intra ? "0.00" : money(item.rate)},
                {"igst_amount", money(line.igst)},
                {"cess_rate", "0.00"},
                {"cess_amount", "0.00"},
                {"total_gst", money(line.cgst + line.sgst + line.igst)}};
}

struct Sums
{
    double taxable = 0, cgst = 0, sgst = 0, igst = 0;
    int count = 0;
    void add(const DemoLine &line)
    {
        taxable += line.taxable;
        cgst += line.cgst;
        sgst += line.sgst;
        igst += line.igst;
        ++count;
    }
    double gst() const { return cgst + sgst + igst; }
};

// A missing, non-text or unreadable date comes back invalid. inPeriod takes that as no limit on
// that side, while reportAnswer refuses it.
QDate dateOf(const Json &body, const char *key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_string() ? QDate::fromString(fromStd(value.get<std::string>()), Qt::ISODate) : QDate();
}

// The fallback stands in for a missing or non-text value only; an empty text sent by the caller is
// returned as it is.
std::string textOf(const Json &body, const char *key, const char *fallback = "")
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_string() ? value.get<std::string>() : fallback;
}

// The lines of the body's period and GST type, in their seeded order.
std::vector<size_t> inPeriod(const std::vector<DemoLine> &lines, const Json &body)
{
    const QDate start = dateOf(body, "start_date");
    const QDate end = dateOf(body, "end_date");
    const std::string gstType = textOf(body, "gst_type", "all");
    std::vector<size_t> chosen;
    for (size_t i = 0; i < lines.size(); ++i) {
        const DemoLine &line = lines[i];
        // Both end days count as inside the period.
        if ((start.isValid() && line.date < start) || (end.isValid() && line.date > end))
            continue;
        // A gst_type other than input or output, an empty one included, drops nothing.
        if ((gstType == "input" && !isInput(line)) || (gstType == "output" && isInput(line)))
            continue;
        chosen.push_back(i);
    }
    return chosen;
}

// Filters, sorts, totals, then cuts out the page, in that order: the totals and count cover the
// whole selection and not just the rows shown.
FakeResponse ledgerAnswer(const std::vector<DemoLine> &lines, const Json &body)
{
    constexpr int kPageSize = 50;
    const std::string voucherType = textOf(body, "voucher_type");
    // This text is also looked for in the item name, ignoring case: 84 finds the laptop by its
    // code 8471, and phone finds Smartphone.
    const QString search = fromStd(textOf(body, "hsn_code")).trimmed();
    std::vector<size_t> chosen;
    for (size_t i : inPeriod(lines, body)) {
        const DemoLine &line = lines[i];
        if (!voucherType.empty() && line.voucherType != voucherType)
            continue;
        if (!search.isEmpty() && !QString::fromLatin1(kItems[line.item].hsn).contains(search, Qt::CaseInsensitive)
            && !QString::fromLatin1(kItems[line.item].name).contains(search, Qt::CaseInsensitive))
            continue;
        chosen.push_back(i);
    }
    const std::string sortBy = textOf(body, "sort_by", "date");
    // The three orders all run downwards, party names from Z to A, and unknown values of sort_by
    // mean the date. Equal keys keep their seeded order because the sort is stable, so rows don't
    // shift between pages.
    std::stable_sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) {
        if (sortBy == "amount")
            return lines[a].taxable > lines[b].taxable;
        // One side is made a std::string so that the names are compared by their characters; two
        // char pointers would compare addresses.
        if (sortBy == "party_name")
            return std::string(kParties[lines[a].party].name) > kParties[lines[b].party].name;
        return lines[a].date > lines[b].date;
    });
    Sums sums;
    for (size_t i : chosen)
        sums.add(lines[i]);
    const int count = int(chosen.size());
    // An empty selection still has one page; all 120 lines give (120 + 49) / 50 = 3, the last with
    // 20 rows.
    const int totalPages = std::max(1, (count + kPageSize - 1) / kPageSize);
    const Json pageValue = body.is_object() ? body.value("page", Json(1)) : Json(1);
    const int page = pageValue.is_number_integer() ? std::max(1, pageValue.get<int>()) : 1;
    Json ledger = Json::array();
    for (int i = (page - 1) * kPageSize; i < std::min(count, page * kPageSize); ++i)
        ledger.push_back(lineJson(lines[chosen[size_t(i)]], chosen[size_t(i)]));
    Json response{{"count", count},
                  {"page", page},
                  {"page_size", kPageSize},
                  {"total_pages", totalPages},
                  {"totals",
                   {{"total_taxable", money(sums.taxable)},
                    {"total_cgst", money(sums.cgst)},
                    {"total_sgst", money(sums.sgst)},
                    {"total_igst", money(sums.igst)},
                    {"total_cess", "0.00"},
                    {"total_gst", money(sums.gst())}}},
                  {"ledger", std::move(ledger)}};
    return FakeResponse::envelope(200, response, QStringLiteral("GST ledger fetched"));
}

Json taxJson(const Sums &sums)
{
    return Json{{"taxable_value", money(sums.taxable)}, {"cgst", money(sums.cgst)}, {"sgst", money(sums.sgst)},
                {"igst", money(sums.igst)},            {"cess", "0.00"},           {"total", money(sums.gst())}};
}

FakeResponse summaryAnswer(const std::vector<DemoLine> &lines, const Json &body)
{
    // The summary needs both sides, so the caller's gst_type is removed from a copy before
    // filtering. Erasing by key needs an object, and other bodies pass through as they are.
    Json allTypes = body;
    if (allTypes.is_object())
        allTypes.erase("gst_type");
    Sums input, output;
    QMap<QString, Sums> byHsn;
    for (size_t i : inPeriod(lines, allTypes)) {
        (isInput(lines[i]) ? input : output).add(lines[i]);
        // Each line is added under its side and again under its HSN code, so the HSN rows mix
        // inward and outward lines. QMap gives them back in order of code.
        byHsn[QString::fromLatin1(kItems[lines[i].item].hsn)].add(lines[i]);
    }
    Json hsn = Json::array();
    for (auto it = byHsn.cbegin(); it != byHsn.cend(); ++it)
        hsn.push_back(Json{{"hsn_code", toStd(it.key())},
                           {"taxable_value", money(it->taxable)},
                           {"cgst", money(it->cgst)},
                           {"sgst", money(it->sgst)},
                           {"igst", money(it->igst)},
                           {"cess", "0.00"},
                           {"total_gst", money(it->gst())}});
    // net_liability is output less input for each tax by itself: 180 of output IGST against 100 of
    // input gives 80, payable, and the reverse gives -80.
    Json response{{"period", {{"start_date", textOf(body, "start_date")}, {"end_date", textOf(body, "end_date")}}},
                  {"input_gst", taxJson(input)},
                  {"output_gst", taxJson(output)},
                  {"net_liability",
                   {{"cgst", money(output.cgst - input.cgst)},
                    {"sgst", money(output.sgst - input.sgst)},
                    {"igst", money(output.igst - input.igst)},
                    {"cess", "0.00"},
                    {"total", money(output.gst() - input.gst())},
                    {"note", "Positive = Tax Payable, Negative = Refund/Carry Forward"}}},
                  {"hsn_summary", std::move(hsn)}};
    return FakeResponse::envelope(200, response, QStringLiteral("GST summary fetched"));
}

// Unlike the summary, this keeps the caller's gst_type filter, so asking for input lists suppliers
// alone. Parties come in the order of kParties, and those without lines are left out.
FakeResponse partyAnswer(const std::vector<DemoLine> &lines, const Json &body)
{
    std::vector<Sums> byParty(std::size(kParties));
    Sums all;
    for (size_t i : inPeriod(lines, body)) {
        byParty[size_t(lines[i].party)].add(lines[i]);
        all.add(lines[i]);
    }
    Json parties = Json::array();
    for (size_t p = 0; p < byParty.size(); ++p) {
        const Sums &sums = byParty[p];
        if (sums.count == 0)
            continue;
        parties.push_back(Json{{"party_id", kParties[p].id},
                               {"party_name", kParties[p].name},
                               {"gstin", kParties[p].gstin},
                               {"transaction_count", sums.count},
                               {"taxable_value", money(sums.taxable)},
                               {"cgst", money(sums.cgst)},
                               {"sgst", money(sums.sgst)},
                               {"igst", money(sums.igst)},
                               {"cess", "0.00"},
                               {"total_gst", money(sums.gst())}});
    }
    // party_count is read before parties is moved into the answer; a braced list is evaluated from
    // left to right, so keep the two in this order.
    Json response{{"period", {{"start_date", textOf(body, "start_date")}, {"end_date", textOf(body, "end_date")}}},
                  {"gst_type", textOf(body, "gst_type", "all")},
                  {"party_count", parties.size()},
                  {"totals",
                   {{"total_taxable", money(all.taxable)},
                    {"total_cgst", money(all.cgst)},
                    {"total_sgst", money(all.sgst)},
                    {"total_igst", money(all.igst)},
                    {"total_cess", "0.00"},
                    {"total_gst", money(all.gst())}}},
                  {"parties", std::move(parties)}};
    return FakeResponse::envelope(200, response, QStringLiteral("Party wise report fetched"));
}


// ---- rate master ----

struct DemoHeading
{
    const char *code;
    const char *description;
    double rate;   // GST percent: CGST and SGST half each, IGST whole
    double cess;
};

// The order is free for the codes, since seededRates sorts its rows. The ids, though, follow this
// order, so inserting a heading in the middle renumbers the later ones.
const DemoHeading kHeadings[] = {
    {"0401", "Milk and cream, not concentrated", 0, 0},
    {"0402", "Milk and cream, concentrated or sweetened", 5, 0},
    {"0405", "Butter and other fats derived from milk", 12, 0},
    {"0713", "Dried leguminous vegetables, shelled", 0, 0},
    {"0902", "Tea, whether or not flavoured", 5, 0},
    {"0901", "Coffee, roasted or decaffeinated", 5, 0},
    {"1006", "Rice", 5, 0},
    {"1101", "Wheat or meslin flour", 5, 0},
    {"1701", "Cane or beet sugar", 5, 0},
    {"1704", "Sugar confectionery without cocoa", 18, 0},
    {"1806", "Chocolate and food preparations with cocoa", 18, 0},
    {"1905", "Bread, pastry, cakes and biscuits", 18, 0},
    {"2106", "Food preparations not elsewhere specified", 18, 0},
    {"2202", "Waters with added sugar, aerated drinks", 28, 12},
    {"2402", "Cigars and cigarettes", 28, 36},
    {"3004", "Medicaments in measured doses", 12, 0},
    {"3304", "Beauty or make-up preparations", 18, 0},
    {"3305", "Preparations for use on the hair", 18, 0},
    {"3401", "Soap and organic surface-active products", 18, 0},
    {"3923", "Plastic articles for packing goods", 18, 0},
    {"4011", "New pneumatic tyres of rubber", 28, 0},
    {"4820", "Registers, account books, notebooks", 12, 0},
    {"4901", "Printed books, brochures and leaflets", 0, 0},
    {"6109", "T-shirts, singlets and vests, knitted", 5, 0},
    {"6203", "Men's suits, jackets and trousers", 12, 0},
    {"6403", "Footwear with leather uppers", 18, 0},
    {"7113", "Articles of jewellery of precious metal", 3, 0},
    {"8414", "Air or vacuum pumps, fans", 18, 0},
    {"8415", "Air conditioning machines", 28, 0},
    {"8418", "Refrigerators and freezers", 18, 0},
    {"8450", "Household washing machines", 18, 0},
    {"8471", "Automatic data processing machines (computers)", 18, 0},
    {"8504", "Electrical transformers and static converters", 18, 0},
    {"8507", "Electric accumulators (batteries)", 18, 0},
    {"8517", "Telephone sets, smartphones", 18, 0},
    {"8528", "Monitors, projectors and television receivers", 18, 0},
    {"8703", "Motor cars for the transport of persons", 28, 15},
    {"8711", "Motorcycles and cycles with auxiliary motor", 28, 3},
    {"9403", "Other furniture and parts thereof", 18, 0},
    {"9503", "Toys, puzzles and scale models", 12, 0},
};

// Each heading is crossed with all twelve endings, 40 * 12 = 480 rows; the empty one gives the
// four-digit heading itself.
const char *const kSubheadings[] = {"", "10", "11", "19", "20", "30", "40", "50", "60", "80", "90", "99"};

// The three key spellings take turns, as do texts ("9.00") and numbers (9, 2.5).
void putRate(Json &row, const char *name, int spelling, double percent)
{
    const std::string key = spelling == 0 ? std::string(name) + "_percent"
                            : spelling == 1 ? std::string(name) + "_rate"
                                            : std::string(name);
    // With 2.5 percent for cgst, spelling 0 writes cgst_percent as "2.50", 1 writes cgst_rate as
    // 2.5 and 2 writes cgst as 2.5. In the number spellings whole values become integers, so 9 is
    // sent and not 9.0.
    if (spelling == 0)
        row[key] = money(percent);
    else if (percent == std::floor(percent))
        row[key] = qint64(percent);
    else
        row[key] = percent;
}

std::vector<Json> seededRates()
{
    std::vector<Json> rows;
    // n counts the rows across headings and decides each one's id, key spelling and activity. Row
    // n = 3 is hsn-4 with code 040119: 3 % 7 == 3 makes it inactive, and 3 % 3 == 0 gives the text
    // spelling.
    int n = 0;
    for (const DemoHeading &heading : kHeadings) {
        for (const char *sub : kSubheadings) {
            const bool inactive = n % 7 == 3;
            Json row = Json::object();
            row["id"] = "hsn-" + std::to_string(n + 1);
            row["hsn_code"] = std::string(heading.code) + sub;
            row["hsn_description"] = std::string(heading.description) + (*sub ? std::string(" - other kinds ") + sub : "");
            const int spelling = n % 3;
            putRate(row, "cgst", spelling, heading.rate / 2);
            putRate(row, "sgst", spelling, heading.rate / 2);
            putRate(row, "igst", spelling, heading.rate);
            // A heading with cess has it on each row; the others carry an explicit zero on odd
            // rows and no cess key on even ones, so readers meet both cases.
            if (heading.cess > 0 || n % 2)
                putRate(row, "cess", spelling, heading.cess);
            row["effective_from"] = inactive ? "2017-07-01" : "2022-10-01";
            row["effective_to"] = inactive ? "2022-09-30" : "";
            row["is_active"] = !inactive;
            row["created_at"] = "2024-04-01T10:00:00Z";
            rows.push_back(std::move(row));
            ++n;
        }
    }
    // Codes compare as text, so a heading comes just before its subheadings: 0401, 040110, 040111.
    std::sort(rows.begin(), rows.end(),
              [](const Json &a, const Json &b) { return a["hsn_code"].get<std::string>() < b["hsn_code"].get<std::string>(); });
    return rows;
}

// The search text sits inside the nested query object, while limit and offset are read from the
// body itself. A blank search matches each row.
FakeResponse ratesAnswer(const std::vector<Json> &rates, const Json &body)
{
    const Json query = body.is_object() ? body.value("query", Json::object()) : Json::object();
    const QString search = query.is_object() ? fromStd(textOf(query, "search")).trimmed() : QString();
    std::vector<const Json *> matching;
    for (const Json &row : rates) {
        if (search.isEmpty() || fromStd(row["hsn_code"].get<std::string>()).contains(search, Qt::CaseInsensitive)
            || fromStd(row["hsn_description"].get<std::string>()).contains(search, Qt::CaseInsensitive))
            matching.push_back(&row);
    }
    const qint64 limit = std::clamp<qint64>(jsonInt(body, "limit", 50), 1, 1000);
    const qint64 offset = std::max<qint64>(jsonInt(body, "offset", 0), 0);
    Json page = Json::array();
    // The size test comes first, so offset + limit is not worked out for an offset past the end.
    // Such an offset gives an empty page, while count still tells all matches.
    for (qint64 i = offset; i < qint64(matching.size()) && i < offset + limit; ++i)
        page.push_back(*matching[size_t(i)]);
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", "GST rates fetched"},
                                        {"response", std::move(page)},
                                        {"count", matching.size()},
                                        {"limit", limit},
                                        {"offset", offset}});
}

// ---- returns ----

const QString kReportFilePath = QStringLiteral("/demo-media/gst-report/");

const std::pair<const char *, const char *> kReportTitles[] = {
    {"GSTR1", "GSTR-1 Outward Supplies"}, {"GSTR2A", "GSTR-2A Inward Supplies"},
    {"GSTR2B", "GSTR-2B Auto drafted ITC"}, {"GSTR3B", "GSTR-3B Monthly Return"},
    {"GSTR9", "GSTR-9 Annual Return"},     {"ITC", "ITC Register"},
    {"OUTPUT_TAX", "Output Tax Liability"}, {"HSN_SAC", "HSN/SAC Summary"},
    {"GST_LEDGER", "GST Ledger Summary"},
};

// The year starts in April: 2026-02-10 belongs to 2025-26 and 2026-04-01 to 2026-27. The modulo
// and padding give two digits, so 2099 is followed by 00.
QString financialYear(const QDate &date)
{
    const int first = date.month() >= 4 ? date.year() : date.year() - 1;
    return QStringLiteral("%1-%2").arg(first).arg((first + 1) % 100, 2, 10, QLatin1Char('0'));
}

// Unlike money, this keeps a number; rounding after the addition removes the small binary errors
// that the sums gather.
double cents(double value) { return std::round(value * 100) / 100; }

// The period's HSN rows and totals as numbers, as the back-end's reports carry them.
Json hsnSummary(const std::vector<DemoLine> &lines, const Json &body)
{
    QMap<QString, Sums> byHsn;
    Sums all;
    for (size_t i : inPeriod(lines, body)) {
        byHsn[QString::fromLatin1(kItems[lines[i].item].hsn)].add(lines[i]);
        all.add(lines[i]);
    }
    Json rows = Json::array();
    for (auto it = byHsn.cbegin(); it != byHsn.cend(); ++it)
        rows.push_back(Json{{"hsn_code", toStd(it.key())},
                            {"taxable_value", cents(it->taxable)},
                            {"total_tax", cents(it->gst())}});
    return Json{{"hsn_data", std::move(rows)},
                {"totals", {{"total_taxable_value", cents(all.taxable)}, {"total_tax", cents(all.gst())}}}};
}

QByteArray reportCsv(const std::vector<DemoLine> &lines, const Json &body)
{
    // Kept in a named variable because the loop below refers into it; looping over a part of the
    // temporary itself could leave a dangling reference.
    const Json summary = hsnSummary(lines, body);
    QByteArray csv = "HSN Code,Taxable Value,Total Tax\r\n";
    for (const Json &row : summary["hsn_data"])
        csv += QByteArray::fromStdString(row["hsn_code"].get<std::string>()) + ',' + jsonText(row["taxable_value"]).toLatin1()
               + ',' + jsonText(row["total_tax"]).toLatin1() + "\r\n";
    csv += "Total," + jsonText(summary["totals"]["total_taxable_value"]).toLatin1() + ','
           + jsonText(summary["totals"]["total_tax"]).toLatin1() + "\r\n";
    return csv;
}

// A one-page PDF of text lines, enough for a browser to show.
QByteArray textPdf(const QStringList &textLines)
{
    // Text starts at 50, 790 on a 595 by 842 page, and T* moves down 14 units after each line.
    // There are no page breaks, so a list much over 50 lines would run off the bottom.
    QByteArray content = "BT /F1 11 Tf 50 790 Td 14 TL\n";
    for (const QString &line : textLines) {
        QByteArray escaped = line.toLatin1();
        // The backslash has to be doubled first; done last, it would also double the ones just put
        // before the parentheses.
        escaped.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        content += '(' + escaped + ") Tj T*\n";
    }
    content += "ET\n";
    // An object's number is its position in this list plus one, and references such as 2 0 R rely
    // on it, so moving an entry means changing them. Length must be the byte count of the stream,
    // so content has to be complete by now.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // Offsets are taken before an object is written, in bytes from the start of the file; the
        // first is 9, the length of the header line.
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table opens with the free entry 0, hence the count of objects.size() + 1 = 6. Each entry
    // must be exactly 20 bytes, so the ten-digit padding and the space before the line break both
    // matter.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// Answers the links that reportAnswer makes. The type only names the file and heads the PDF; the
// HSN table inside is chosen by the dates.
FakeResponse reportFile(const std::vector<DemoLine> &lines, const RecordedRequest &request)
{
    const QUrlQuery query(request.query);
    const QString type = query.queryItemValue(QStringLiteral("type"));
    const QString format = query.queryItemValue(QStringLiteral("format"));
    const Json period{{"start_date", toStd(query.queryItemValue(QStringLiteral("from")))},
                      {"end_date", toStd(query.queryItemValue(QStringLiteral("to")))}};
    const QByteArray csv = reportCsv(lines, period);
    FakeResponse file;
    if (format == QLatin1String("json")) {
        file = FakeResponse::text(200, jsonBytes(hsnSummary(lines, period)), "application/json");
    } else if (format == QLatin1String("pdf")) {
        QStringList text{type + QStringLiteral(" for ") + query.queryItemValue(QStringLiteral("from"))
                         + QStringLiteral(" to ") + query.queryItemValue(QStringLiteral("to")), QString()};
        for (const QByteArray &line : csv.split('\n'))
            text << QString::fromLatin1(line.trimmed()).replace(QLatin1Char(','), QStringLiteral("    "));
        file = FakeResponse::text(200, textPdf(text), "application/pdf");
    } else {
        // The demo writes no spreadsheets: Excel asks get the same table as CSV.
        file = FakeResponse::text(200, csv, "text/csv; charset=utf-8");
    }
    // An xlsx ask gets the csv ending to fit its content: type GSTR3B gives gstr3b.csv, and with
    // json gstr3b.json.
    const QString name = type.toLower() + QLatin1Char('.') + (format == QLatin1String("xlsx") ? QStringLiteral("csv") : format);
    file.headers.append(qMakePair(QByteArray("Content-Disposition"), QByteArray("inline; filename=\"") + name.toLatin1() + '"'));
    return file;
}

// Checks the type, the dates, their order and the file type, each failure ending in a 400 answer,
// then returns the report together with the link to its file. For json the link is wrapped as
// {"response": url}; for pdf, xlsx and csv it is a plain text.
FakeResponse reportAnswer(const std::vector<DemoLine> &lines, const QString &root, const Json &body)
{
    const std::string type = textOf(body, "report_type");
    const char *title = nullptr;
    for (const auto &[id, name] : kReportTitles)
        if (type == id)
            title = name;
    if (!title)
        return FakeResponse::envelope(400, nullptr, QStringLiteral("Unknown report type"));
    const QDate start = dateOf(body, "start_date");
    const QDate end = dateOf(body, "end_date");
    if (!start.isValid() || !end.isValid())
        return FakeResponse::envelope(400, nullptr, QStringLiteral("start_date and end_date must be YYYY-MM-DD"));
    if (start > end)
        return FakeResponse::envelope(400, nullptr, QStringLiteral("start_date must not be after end_date"));
    const std::string fileType = textOf(body, "file_type", "pdf");
    if (fileType != "pdf" && fileType != "xlsx" && fileType != "csv" && fileType != "json")
        return FakeResponse::envelope(400, nullptr, QStringLiteral("Unknown file type"));
    // The link uses the short names from and to where the body has start_date and end_date;
    // reportFile must read the same names.
    QUrlQuery fileQuery;
    fileQuery.addQueryItem(QStringLiteral("type"), fromStd(type));
    fileQuery.addQueryItem(QStringLiteral("from"), fromStd(textOf(body, "start_date")));
    fileQuery.addQueryItem(QStringLiteral("to"), fromStd(textOf(body, "end_date")));
    fileQuery.addQueryItem(QStringLiteral("format"), fromStd(fileType));
    const QString url = root + kReportFilePath + QLatin1Char('?') + fileQuery.toString(QUrl::FullyEncoded);
    Json report{{"report_name", title},
                {"report_type", type},
                {"period", {{"from", textOf(body, "start_date")},
                            {"to", textOf(body, "end_date")},
                            {"financial_year", toStd(financialYear(start))}}},
                {"hsn_summary", hsnSummary(lines, body)}};
    // Every other answer gives the address as a text, to show both forms the back-end uses.
    Json fileUrl = fileType == "json" ? Json{{"response", toStd(url)}} : Json(toStd(url));
    return FakeResponse::json(200, Json{{"status", 200},
                                        {"message", "GST report generated"},
                                        {"report", std::move(report)},
                                        {"file", {{"file_type", fileType}, {"file_url", std::move(fileUrl)}}}});
}

} // namespace

void installDemoGst(FakeBackend &backend)
{
    // Built once and captured by the ledger, report and file handlers, which keep it alive. Its
    // dates count from the day of installation and don't move on while the back-end runs.
    auto lines = std::make_shared<const std::vector<DemoLine>>(seededLines());
    onSignedIn(backend, "POST", QStringLiteral("/gst-ledger-operations/"), [lines](const RecordedRequest &request) {
        const Json body = request.json();
        // The first flag set wins, in the order summary, party_wise, list, and only a JSON true
        // counts, not 1 or "true".
        if (demoField(request, "summary") == Json(true))
            return summaryAnswer(*lines, body);
        if (demoField(request, "party_wise") == Json(true))
            return partyAnswer(*lines, body);
        if (demoField(request, "list") == Json(true))
            return ledgerAnswer(*lines, body);
        return FakeResponse::envelope(400, nullptr, QStringLiteral("Choose list, summary or party_wise"));
    });
    auto rates = std::make_shared<const std::vector<Json>>(seededRates());
    onSignedIn(backend, "POST", QStringLiteral("/gst-rate-operations/"),
               [rates](const RecordedRequest &request) { return ratesAnswer(*rates, request.json()); });
    // Taken once and copied into the handler, so the back-end's address has to be settled before
    // the routes are installed.
    const QString root = backend.rootUrl();
    onSignedIn(backend, "POST", QStringLiteral("/gst-report/"),
               [lines, root](const RecordedRequest &request) { return reportAnswer(*lines, root, request.json()); });
    // The generated files are fetched by the browser, without the app's token.
    backend.onHandler("GET", kReportFilePath, [lines](const RecordedRequest &request) { return reportFile(*lines, request); });
}
