#include "demo/gst.h"
#include "demo/demo_common.h"
#include <QDate>
#include <QMap>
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

const DemoItem kItems[] = {
    {"Laptop 14 inch", "8471", 18}, {"Smartphone", "8517", 18}, {"Paracetamol 500mg", "3004", 12},
    {"Biscuits Family Pack", "1905", 18}, {"Cotton T-Shirt", "6109", 5},
};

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
        const double half = std::round(tax / 2 * 100) / 100;
        const std::string prefix = type == "SALES" ? "INV" : type == "PURCHASE" ? "PUR" : type == "CREDIT_NOTE" ? "CN" : "DN";
        lines.push_back({today.addDays(-daysBack), type, prefix + "-" + std::to_string(1001 + i), party, item, taxable,
                         intra ? half : 0, intra ? half : 0, intra ? 0 : std::round(tax * 100) / 100});
    }
    return lines;
}

bool isInput(const DemoLine &line) { return line.voucherType == "PURCHASE" || line.voucherType == "DEBIT_NOTE"; }

Json lineJson(const DemoLine &line, size_t index)
{
    const DemoParty &party = kParties[line.party];
    const DemoItem &item = kItems[line.item];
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

QDate dateOf(const Json &body, const char *key)
{
    const Json value = body.is_object() ? body.value(key, Json()) : Json();
    return value.is_string() ? QDate::fromString(fromStd(value.get<std::string>()), Qt::ISODate) : QDate();
}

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
        if ((start.isValid() && line.date < start) || (end.isValid() && line.date > end))
            continue;
        if ((gstType == "input" && !isInput(line)) || (gstType == "output" && isInput(line)))
            continue;
        chosen.push_back(i);
    }
    return chosen;
}

FakeResponse ledgerAnswer(const std::vector<DemoLine> &lines, const Json &body)
{
    constexpr int kPageSize = 50;
    const std::string voucherType = textOf(body, "voucher_type");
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
    std::stable_sort(chosen.begin(), chosen.end(), [&](size_t a, size_t b) {
        if (sortBy == "amount")
            return lines[a].taxable > lines[b].taxable;
        if (sortBy == "party_name")
            return std::string(kParties[lines[a].party].name) > kParties[lines[b].party].name;
        return lines[a].date > lines[b].date;
    });
    Sums sums;
    for (size_t i : chosen)
        sums.add(lines[i]);
    const int count = int(chosen.size());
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
    Json allTypes = body;
    if (allTypes.is_object())
        allTypes.erase("gst_type");
    Sums input, output;
    QMap<QString, Sums> byHsn;
    for (size_t i : inPeriod(lines, allTypes)) {
        (isInput(lines[i]) ? input : output).add(lines[i]);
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

} // namespace

void installDemoGst(FakeBackend &backend)
{
    auto lines = std::make_shared<const std::vector<DemoLine>>(seededLines());
    onSignedIn(backend, "POST", QStringLiteral("/gst-ledger-operations/"), [lines](const RecordedRequest &request) {
        const Json body = request.json();
        if (demoField(request, "summary") == Json(true))
            return summaryAnswer(*lines, body);
        if (demoField(request, "party_wise") == Json(true))
            return partyAnswer(*lines, body);
        if (demoField(request, "list") == Json(true))
            return ledgerAnswer(*lines, body);
        return FakeResponse::envelope(400, nullptr, QStringLiteral("Choose list, summary or party_wise"));
    });
}
