/*
 * Serves fixed demo answers for eight POST report endpoints covering the financial statements,
 * outstanding balances, tax, TDS, input tax credit and e-way bills. A signed-in request reaches a
 * handler in installDemoStatements, which reads its choices from the request, passes them to one
 * builder and wraps the returned Json in a 200 envelope. Seven of the reports come in two
 * versions, picked by demoEarlierYear, while the e-way bill list depends on a status instead. Most
 * amounts are literal text that agrees across reports, so changing one figure usually means
 * changing its totals and its copies elsewhere. The tables are constant and the handlers keep
 * nothing between requests, so the reports can be asked for in any order.
 */
#include "demo/statements.h"
#include "demo/demo_common.h"

namespace {

// The earlier demo year is the one whose books do not agree.
bool demoEarlierYear(const RecordedRequest &request)
{
    // The id is accepted as the number 1 or the text "1", since a Json number and a Json string
    // never compare equal. Any other value, such as 2 or "01", selects the current year, so an
    // unknown id gets a report and not an error.
    const Json year = demoField(request, "financial_year_id");
    return year == Json(1) || year == Json("1");
}

// The default is an empty array and not a default-built Json, which would be null. A heading
// without groups therefore still carries "groups" as a list that can be looped over.
Json demoLineBlock(const char *total, Json groups = Json::array())
{
    // Both values are stored as given: the total is not added up from the groups, so a caller has
    // to pass figures that agree. The groups parameter is the function's own copy, which is why it
    // can be moved from.
    return Json{{"total", total}, {"groups", std::move(groups)}};
}

Json demoGroup(const char *name, const char *total) { return Json{{"group", name}, {"total", total}}; }

// Nothing is summed here; every total is typed in. For the earlier year 458000.00 + 75000.00 +
// 75000.00 gives 608000.00 on the liabilities side, and "difference" holds the 4500.00 missing
// against assets of 612500.00. For the current year 686250.50 + 75000.00 + 84500.00 gives
// 845750.50, equal to the assets. Editing a line means carrying the change up through its group,
// its section and the grand total.
Json demoBalanceSheet(bool earlier)
{
    const char *assets = earlier ? "612500.00" : "845750.50";
    return Json{
        {"store_name", "Demo Store"},
        {"as_of", earlier ? "2026-03-31" : "2026-12-15"},
        {"fy_label", earlier ? "FY 2025-26" : "FY 2026-27"},
        {"is_balanced", !earlier},
        {"difference", earlier ? "4500.00" : "0.00"},
        {"equity_and_liabilities",
         Json{{"shareholders_funds",
               Json{{"share_capital", Json{{"total", "500000.00"}}},
                    {"reserves_and_surplus",
                     Json{{"total", earlier ? "-42000.00" : "186250.50"},
                          {"net_profit_for_period", earlier ? "-42000.00" : "186250.50"}}},
                    {"total", earlier ? "458000.00" : "686250.50"}}},
              {"non_current_liabilities",
               Json{{"long_term_borrowings",
                     demoLineBlock("75000.00", Json::array({demoGroup("Secured Loans", "75000.00")}))},
                    {"deferred_tax_liabilities", demoLineBlock("0.00")},
                    {"other_long_term_liabilities", demoLineBlock("0.00")},
                    {"total", "75000.00"}}},
              {"current_liabilities",
               Json{{"short_term_borrowings", demoLineBlock("0.00")},
                    {"trade_payables",
                     demoLineBlock(earlier ? "52000.00" : "61500.00",
                                   Json::array({demoGroup("Sundry Creditors", earlier ? "52000.00" : "61500.00")}))},
                    {"duties_and_taxes",
                     demoLineBlock("23000.00", Json::array({demoGroup("GST Payable", "21500.00"),
                                                            demoGroup("TDS Payable", "1500.00")}))},
                    {"provisions", demoLineBlock("0.00")},
                    {"other_current_liabilities", demoLineBlock("0.00")},
                    {"total", earlier ? "75000.00" : "84500.00"}}},
              {"total_equity_liabilities", earlier ? "608000.00" : "845750.50"}}},
        {"assets",
         Json{{"non_current_assets",
               Json{{"tangible_fixed_assets",
                     demoLineBlock("210000.00", Json::array({demoGroup("Furniture & Fixtures", "85000.00"),
                                                             demoGroup("Computers", "125000.00")}))},
                    {"intangible_assets", demoLineBlock("0.00")},
                    {"capital_work_in_progress", demoLineBlock("0.00")},
                    {"non_current_investments", demoLineBlock("0.00")},
                    {"long_term_loans_and_advances", demoLineBlock("0.00")},
                    {"other_non_current_assets", demoLineBlock("0.00")},
                    {"total", "210000.00"}}},
              {"current_assets",
               Json{{"inventories", Json{{"total", earlier ? "148250.00" : "196420.25"},
                                         {"closing_stock", earlier ? "148250.00" : "196420.25"}}},
                    {"trade_receivables",
                     demoLineBlock(earlier ? "96000.00" : "142830.25",
                                   Json::array({demoGroup("Sundry Debtors", earlier ? "96000.00" : "142830.25")}))},
                    {"cash_and_cash_equivalents",
                     demoLineBlock(earlier ? "158250.00" : "296500.00",
                                   Json::array({demoGroup("Cash-in-Hand", earlier ? "18250.00" : "42500.00"),
                                                demoGroup("Bank Accounts", earlier ? "140000.00" : "254000.00")}))},
                    {"short_term_loans_and_advances", demoLineBlock("0.00")},
                    {"other_current_assets", demoLineBlock("0.00")},
                    {"total", earlier ? "402500.00" : "635750.50"}}},
              {"total_assets", assets}}},
        {"audit_metadata", Json{{"generated_at", earlier ? "2026-04-02 10:15" : "2026-12-15 18:40"},
                                {"created_by", "Demo Owner"},
                                {"vouchers_considered", earlier ? 412 : 1268},
                                {"accounting_standard", "Schedule III (Companies Act, 2013)"}}}};
}

// The chain is total revenue less total expenses gives "pbt", less "tax" gives "pat". For the
// current year 1498100.00 - 1250429.75 = 247670.25, and less 61419.75 that is 186250.50. The
// earlier year makes a loss, 816200.00 - 858200.00 = -42000.00, so its tax is 0.00 and "is_profit"
// is false.
Json demoProfitLoss(bool earlier)
{
    // The inventory change is negative because stock grew, which lowers the expenses: -48170.25 is
    // the 148250.00 of earlier closing stock less the 196420.25 of the current one, both taken
    // from demoBalanceSheet.
    return Json{{"store_name", "Demo Store"},
                {"period", earlier ? "2025-04-01 to 2026-03-31" : "2026-04-01 to 2026-12-15"},
                {"fy_label", earlier ? "FY 2025-26" : "FY 2026-27"},
                {"is_profit", !earlier},
                {"revenue", Json{{"revenue_from_operations", earlier ? "812000.00" : "1485600.00"},
                                 {"other_income", earlier ? "4200.00" : "12500.00"},
                                 {"total_revenue", earlier ? "816200.00" : "1498100.00"}}},
                {"expenses", Json{{"purchases", earlier ? "640000.00" : "985000.00"},
                                  {"changes_in_inventory", earlier ? "-18250.00" : "-48170.25"},
                                  {"employee_benefit", earlier ? "144000.00" : "216000.00"},
                                  {"finance_costs", earlier ? "9800.00" : "7350.00"},
                                  {"depreciation", earlier ? "21000.00" : "15750.00"},
                                  {"other_expenses", earlier ? "61650.00" : "74500.00"},
                                  {"total_expenses", earlier ? "858200.00" : "1250429.75"}}},
                {"pbt", earlier ? "-42000.00" : "247670.25"},
                {"tax", earlier ? "0.00" : "61419.75"},
                {"pat", earlier ? "-42000.00" : "186250.50"}};
}

// Amounts carry their own sign: money going out is passed with a leading minus, so the entries of
// a section can simply be added up.
Json demoCashEntry(const char *label, const char *amount) { return Json{{"label", label}, {"amount", amount}}; }

Json demoCashFlow(bool earlier)
{
    // "is_reconciled" follows the chosen year and is not worked out from the amounts, so editing a
    // figure does not change the flag. The working capital lines of the current year are
    // differences between the two balance sheets, for example trade payables 61500.00 - 52000.00 =
    // 9500.00.
    return Json{
        {"store_name", "Demo Store"},
        {"period", earlier ? "2025-04-01 to 2026-03-31" : "2026-04-01 to 2026-12-15"},
        {"fy_label", earlier ? "FY 2025-26" : "FY 2026-27"},
        {"is_reconciled", !earlier},
        {"operating_activities",
         Json{{"net_profit_before_tax", earlier ? "-42000.00" : "247670.25"},
              {"adjustments", Json::array({demoCashEntry("Depreciation", earlier ? "21000.00" : "15750.00"),
                                           demoCashEntry("Finance Costs", earlier ? "9800.00" : "7350.00")})},
              {"working_capital_changes",
               Json::array({demoCashEntry("Increase in Inventories", earlier ? "-18250.00" : "-48170.25"),
                            demoCashEntry("Increase in Trade Receivables", earlier ? "-26000.00" : "-46830.25"),
                            demoCashEntry("Increase in Trade Payables", earlier ? "12000.00" : "9500.00")})},
              {"cash_generated_from_operations", earlier ? "-43450.00" : "185269.75"},
              {"taxes_paid", earlier ? "0.00" : "-61419.75"},
              {"net_cash_from_operations", earlier ? "-43450.00" : "123850.00"}}},
        {"investing_activities",
         Json{{"items", Json::array({demoCashEntry("Purchase of Computers", earlier ? "-60000.00" : "-20000.00")})},
              {"net_cash_from_investing", earlier ? "-60000.00" : "-20000.00"}}},
        {"financing_activities",
         Json{{"items", Json::array({demoCashEntry("Loan Repayment", earlier ? "-15000.00" : "-25000.00"),
                                     demoCashEntry("Interest Paid", earlier ? "-9800.00" : "-7350.00")})},
              {"net_cash_from_financing", earlier ? "-24800.00" : "-32350.00"}}},
        {"net_change_in_cash", earlier ? "-128250.00" : "71500.00"},
        {"opening_cash_balance", earlier ? "286500.00" : "225000.00"},
        {"closing_cash_balance", earlier ? "158250.00" : "296500.00"}};
}

// One row of the outstanding report before the year's scaling. The text fields are plain pointers
// whose first character gets read, so a missing value has to be "" and not a null pointer.
struct DemoParty
{
    const char *name;
    // Empty for a party without one; demoOutstanding then leaves the "gstin" key out of the
    // answer.
    const char *gstin;
    const char *type;   // RECEIVABLE or PAYABLE
    double balance;     // above zero owed to us, below zero we owe
    // Sent as "credit_breached", and also changes how demoAging spreads the balance.
    bool breached;
    // Empty when there is no date to show, in which case "oldest_invoice_date" is left out.
    const char *oldest;
};

// The type and the sign of the balance must agree in every row, because the type decides which
// rows are listed while the sign decides how they add up. Receivables come to 225381.25 and
// payables to -91390.75. The rows also cover the optional cases: no gstin, no oldest date, and one
// party over its limit.
constexpr DemoParty kDemoParties[] = {
    {"Sharma Kirana Stores", "27AAPFS1234K1Z5", "RECEIVABLE", 125000.00, true, "2026-05-12"},
    {"Gupta Traders", "27AABCG5678L1Z2", "RECEIVABLE", 48250.50, false, "2026-08-03"},
    {"Mehta Caterers", "", "RECEIVABLE", 22400.00, false, "2026-10-21"},
    {"Iyer Sweets", "33AAKFI9012M1Z8", "RECEIVABLE", 15780.00, false, "2026-11-02"},
    {"Khan Hotel Supplies", "27AAGCK3456N1Z4", "RECEIVABLE", 9600.00, false, ""},
    {"Patel Mart", "24AAHFP7890P1Z6", "RECEIVABLE", 4350.75, false, "2026-12-01"},
    {"Verma Dairy Farm", "09AAIFV2345Q1Z3", "PAYABLE", -38500.00, false, "2026-09-14"},
    {"Reddy Spices Wholesale", "36AAJCR6789R1Z1", "PAYABLE", -27640.00, false, "2026-07-28"},
    {"Singh Packaging", "03AAKFS1357S1Z9", "PAYABLE", -12800.00, false, "2026-11-19"},
    {"Nair Coconut Oils", "32AALCN2468T1Z7", "PAYABLE", -8450.25, false, ""},
    {"Das Transport Co.", "", "PAYABLE", -2500.50, false, "2026-12-08"},
    {"Joshi Flour Mills", "27AAMFJ3691U1Z5", "PAYABLE", -1500.00, false, "2026-12-10"},
};

// A balance spread over the buckets, the oldest first for the party over its limit.
Json demoAging(double balance, bool breached)
{
    // The sign is kept, so a payable gets negative buckets: -38500.00 puts -15400.00 into "0_30".
    // The shares 0.4, 0.3, 0.2 and 0.1 add up to 1, so the buckets together make the balance
    // again.
    const double magnitude = balance;
    Json aging{{"0_30", magnitude * 0.4}, {"31_60", magnitude * 0.3}, {"61_90", magnitude * 0.2},
               {"91_120", magnitude * 0.1}, {"121_180", 0.0}, {"above_180", 0.0}};
    // The tenth in "91_120" is cleared and split equally over the two oldest buckets, which keeps
    // the sum unchanged. A balance of 125000.00 becomes 50000.00, 37500.00, 25000.00, 0.00,
    // 6250.00 and 6250.00.
    if (breached) {
        aging["91_120"] = 0.0;
        aging["121_180"] = magnitude * 0.05;
        aging["above_180"] = magnitude * 0.05;
    }
    // Replaces each number by text with two decimals, in place through the reference. The
    // arithmetic has to be finished by now, and whoever adds these buckets up later must parse
    // them first.
    for (auto &bucket : aging)
        bucket = QString::number(bucket.get<double>(), 'f', 2).toStdString();
    return aging;
}

// Filters the party table, scales the balances for the year and collects the totals in the same
// pass. With "BOTH", receivables and payables are netted and not added as sizes: 225381.25 -
// 91390.75 gives a "total_outstanding" of 133990.50 for the current year.
Json demoOutstanding(const QString &type, bool earlier)
{
    Json parties = Json::array();
    double total = 0;
    // The keys must be the same six as in demoAging, since the loop below adds to the entry of the
    // same name and reads it as a number first.
    Json summaryAging{{"0_30", 0.0}, {"31_60", 0.0}, {"61_90", 0.0}, {"91_120", 0.0}, {"121_180", 0.0},
                      {"above_180", 0.0}};
    for (const DemoParty &p : kDemoParties) {
        // The comparison is exact and case-sensitive. A type other than "BOTH", "RECEIVABLE" or
        // "PAYABLE" matches no row and yields an empty list with totals of 0.00, not an error.
        if (type != QStringLiteral("BOTH") && type != QLatin1String(p.type))
            continue;
        // The earlier year shows 60 per cent of each balance, so 125000.00 becomes 75000.00.
        // Scaling before the call to demoAging keeps the buckets in step with the balance.
        const double balance = earlier ? p.balance * 0.6 : p.balance;
        const Json aging = demoAging(balance, p.breached);
        // demoAging returns text, so each bucket is parsed back before it is added. The summary is
        // thus the sum of the amounts as printed, already rounded to two decimals, while the total
        // below adds the unrounded balances.
        for (auto it = aging.begin(); it != aging.end(); ++it)
            summaryAging[it.key()] = summaryAging[it.key()].get<double>() + std::stod(it.value().get<std::string>());
        total += balance;
        Json party{{"name", p.name},
                   {"closing_balance", QString::number(balance, 'f', 2).toStdString()},
                   {"credit_breached", p.breached},
                   {"aging", aging}};
        // Tests the first character, so an empty string leaves the key out altogether; a client
        // has to cope with a party that lacks it.
        if (*p.gstin)
            party["gstin"] = p.gstin;
        if (*p.oldest)
            party["oldest_invoice_date"] = p.oldest;
        parties.push_back(std::move(party));
    }
    // Has to wait until the party loop is done: the additions there read the running sums as
    // doubles, which text would not allow.
    for (auto &bucket : summaryAging)
        bucket = QString::number(bucket.get<double>(), 'f', 2).toStdString();
    return Json{{"as_of", earlier ? "2026-03-31" : "2026-12-15"},
                {"summary", Json{{"total_parties", parties.size()},
                                 {"total_outstanding", QString::number(total, 'f', 2).toStdString()},
                                 {"aging", summaryAging}}},
                {"parties", parties}};
}

// ---- tax and compliance ----

QString demoChoice(const RecordedRequest &request, const char *key, const char *fallback)
{
    // Only a string counts as a choice; a number or another kind of value gives the fallback. The
    // text is not checked against the known options, so an unknown word reaches the builder, which
    // decides what it means.
    const Json value = demoField(request, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromLatin1(fallback);
}

// Follows the profit down to the tax. For the current year 186250.50 + 37850.00 - 33700.00 =
// 190400.50, rounded to 190400.00; 30% of that is 57120.00, and 4% cess adds 2284.80 for a total
// of 59404.80. The earlier year ends below zero (-4150.00 - 33700.00), so its taxable income and
// its tax are given as 0.00.
Json demoTaxComputation(bool earlier)
{
    const char *year = earlier ? "FY 2025-26" : "FY 2026-27";
    const char *assessment = earlier ? "2026-27" : "2027-28";
    // The instalments are cumulative shares of the total tax, not separate parts: 15% of 59404.80
    // is 8910.72, 45% is 26732.16, and the last equals the whole amount. The first three give
    // their share as text under "percentage", the fourth as the number 100 under "percent".
    return Json{
        {"fy_label", year},
        {"assessment_year", assessment},
        {"entity_type", "Partnership Firm"},
        {"tax_regime", "New"},
        {"computation",
         Json{{"net_profit_as_per_pnl", earlier ? "-42000.00" : "186250.50"},
              {"add_backs", Json{{"depreciation_books", "28500.00"},
                                 {"personal_expenses", "6200.00"},
                                 {"provision_dbt", "0.00"},
                                 {"other", "3150.00"},
                                 {"total_add_backs", "37850.00"}}},
              {"gross_total_income", earlier ? "-4150.00" : "224100.50"},
              {"deductions", Json{{"depreciation_it_act", "31200.00"},
                                  {"section_80ic", "0.00"},
                                  {"other_deductions", "2500.00"},
                                  {"total_deductions", "33700.00"}}},
              {"net_taxable_income", earlier ? "0.00" : "190400.50"},
              {"rounded_taxable_income", earlier ? "0.00" : "190400.00"}}},
        {"tax_calculation", Json{{"basic_tax_rate", "30%"},
                                 {"basic_tax", earlier ? "0.00" : "57120.00"},
                                 {"surcharge_rate", "0%"},
                                 {"surcharge", "0.00"},
                                 {"health_education_cess", "4%"},
                                 {"cess_amount", earlier ? "0.00" : "2284.80"},
                                 {"total_tax", earlier ? "0.00" : "59404.80"},
                                 {"effective_rate", earlier ? "0.00%" : "31.20%"}}},
        {"mat_check", Json{{"mat_rate", "15%"},
                           {"book_profit", earlier ? "-42000.00" : "186250.50"},
                           {"mat_tax", earlier ? "0.00" : "27937.58"},
                           {"normal_tax", earlier ? "0.00" : "59404.80"},
                           {"mat_applicable", !earlier},
                           {"note", earlier ? "No book profit: MAT does not arise this year."
                                            : "MAT is applicable on book profit; the higher of MAT and normal tax is "
                                              "payable, and the MAT paid can be carried forward as credit."}}},
        {"advance_tax_schedule",
         Json::array({Json{{"instalment", "1st Instalment"}, {"due_date", "15-Jun"}, {"percentage", "15"},
                           {"amount", earlier ? "0.00" : "8910.72"}},
                      Json{{"instalment", "2nd Instalment"}, {"due_date", "15-Sep"}, {"percentage", "45"},
                           {"amount", earlier ? "0.00" : "26732.16"}},
                      Json{{"instalment", "3rd Instalment"}, {"due_date", "15-Dec"}, {"percentage", "75"},
                           {"amount", earlier ? "0.00" : "44553.60"}},
                      Json{{"instalment", "4th Instalment"}, {"due_date", "15-Mar"}, {"percent", 100},
                           {"amount", earlier ? "0.00" : "59404.80"}}})}};
}

Json demoTdsEntry(const char *ledger, const char *amount, const char *tds)
{
    return Json{{"ledger_name", ledger}, {"amount", amount}, {"tds", tds}};
}

// Deductions by the store come under DEDUCTED, those made by its customers under RECEIVABLE.
Json demoTdsReport(const QString &type, bool earlier)
{
    // Each flag is switched off only by the opposite type, so "BOTH" and any unknown text turn
    // both on. At least one flag is therefore set for every input.
    const bool deducted = type != QStringLiteral("RECEIVABLE");
    const bool receivable = type != QStringLiteral("DEDUCTED");
    Json sections = Json::array();
    // The section totals are literals that must match the entries added below: 1700.00 + 450.00 =
    // 2150.00 deducted, and 1200.00 receivable.
    Json contractors{{"section", "194C"},
                     {"description", "Payments to Contractors"},
                     {"tds_deducted", deducted ? "2150.00" : "0.00"},
                     {"tds_receivable", receivable ? "1200.00" : "0.00"}};
    Json entries = Json::array();
    if (deducted) {
        entries.push_back(demoTdsEntry("Das Transport Co.", "85000.00", "1700.00"));
        entries.push_back(demoTdsEntry("Singh Packaging", "45000.00", "450.00"));
    }
    if (receivable)
        entries.push_back(demoTdsEntry("Gupta Traders", "60000.00", "1200.00"));
    // Set before the section is appended, because push_back stores a copy here and later changes
    // to contractors would not reach the list.
    contractors["entries"] = entries;
    sections.push_back(contractors);
    Json professional{{"section", "194J"},
                      {"description", "Fees for Professional or Technical Services"},
                      {"tds_deducted", deducted ? "6500.00" : "0.00"},
                      {"tds_receivable", "0.00"}};
    // The two entries add up to the section's 6500.00. The second names its ledger under "name"
    // where demoTdsEntry uses "ledger_name", so the list holds two shapes of entry.
    if (deducted)
        professional["entries"] = Json::array({demoTdsEntry("CA Mehta & Associates", "50000.00", "5000.00"),
                                               Json{{"name", "Web Design Retainer"}, {"amount", "15000.00"},
                                                    {"tds", "1500.00"}}});
    // This section holds deductions only, so a "RECEIVABLE" report leaves it out and returns a
    // single section.
    if (deducted)
        sections.push_back(professional);
    // These totals are typed in and not collected from the sections: 8650.00 is 2150.00 + 6500.00.
    // A new entry means changing its section's figure and this one.
    const double totalDeducted = deducted ? 8650.00 : 0.0;
    const double totalReceivable = receivable ? 1200.00 : 0.0;
    // Applied to the three summary figures. With "BOTH" the current year shows 8650.00, 1200.00
    // and a net 7450.00, the earlier one 5190.00, 720.00 and 4470.00. With "RECEIVABLE" the net is
    // negative, as nothing is deducted.
    const double scale = earlier ? 0.6 : 1.0;
    return Json{
        {"fy_label", earlier ? "FY 2025-26" : "FY 2026-27"},
        {"period", earlier ? "01 Apr 2025 - 31 Mar 2026" : "01 Apr 2026 - 31 Mar 2027"},
        {"summary", Json{{"total_tds_deducted", QString::number(totalDeducted * scale, 'f', 2).toStdString()},
                         {"total_tds_receivable", QString::number(totalReceivable * scale, 'f', 2).toStdString()},
                         {"net_tds_liability",
                          QString::number((totalDeducted - totalReceivable) * scale, 'f', 2).toStdString()}}},
        {"sections", sections},
        {"disclaimer", "TDS figures are taken from ledger entries posted to TDS accounts. Reconcile with Form 26AS "
                       "and the TRACES statements before filing your returns."}};
}

// The year changes only the period text and "net_payable"; the ledger and the output tax are the
// same for both years.
Json demoItcLedger(bool earlier)
{
    // The closing figure is passed in, not computed, and should equal opening plus credits less
    // utilized: 12500.00 + 48250.00 - 52100.00 = 8650.00. The closing amounts of the four heads
    // add up to "total_closing_itc", 20491.00.
    const auto head = [](const char *opening, const char *credits, const char *utilized, const char *closing) {
        return Json{{"opening", opening}, {"credits", credits}, {"utilized", utilized}, {"closing", closing}};
    };
    return Json{
        {"period", earlier ? "Apr 2025 - Mar 2026" : "Apr 2026 - Dec 2026"},
        {"itc_ledger", Json{{"igst", head("12500.00", "48250.00", "52100.00", "8650.00")},
                            {"cgst", head("4200.00", "31840.50", "30120.00", "5920.50")},
                            {"sgst", head("4200.00", "31840.50", "30120.00", "5920.50")},
                            {"cess", head("0.00", "0.00", "0.00", "0.00")},
                            {"total_closing_itc", "20491.00"}}},
        {"output_tax_liability", Json{{"igst", "55600.00"},
                                      {"cgst", "38410.25"},
                                      {"sgst", "38410.25"},
                                      {"cess", "0.00"},
                                      {"total", "132420.50"}}},
        {"net_payable", Json{{"total", earlier ? "9850.00" : "20060.50"}}}};
}

struct DemoEWayBill
{
    const char *number;
    const char *status;
    const char *party;
    // Json and not a C string, so that a row can hold a number such as 148500.5 or text such as
    // "86250.00". The value goes out in the form the row gives it, and a client has to read both.
    Json amount;
    const char *from;
    const char *upto;
    // Empty when no vehicle is known; "vehicle_no" is then left out of the bill.
    const char *vehicle;
    // A null Json marks an unknown distance and drops the key, which keeps it apart from a real
    // distance of 0.
    Json distance;
};

// Const and not constexpr like kDemoParties, because the Json members are built at run time. The
// start and end values also come in two forms, a plain date and a date with a time.
const DemoEWayBill kDemoEWayBills[] = {
    {"331009876543", "ACTIVE", "Gupta Traders", 148500.5, "2026-12-14", "2026-12-17", "MH12AB4521", 240},
    {"331009876544", "ACTIVE", "Iyer Sweets", "86250.00", "2026-12-15T09:30:00", "2026-12-18T23:59:00",
     "TN09CD7788", 610},
    {"331009876410", "EXPIRED", "Mehta Caterers", 62000, "2026-11-02", "2026-11-04", "MH04EF1290", 120},
    {"331009876388", "EXPIRED", "Patel Mart", "51250.75", "2026-10-21", "2026-10-23", "", Json()},
    {"331009876301", "CANCELLED", "Khan Hotel Supplies", "73400.00", "2026-09-30", "2026-10-02", "", Json()},
};

Json demoEWayBills(const QString &status)
{
    Json bills = Json::array();
    int active = 0, expired = 0, cancelled = 0;
    for (const DemoEWayBill &b : kDemoEWayBills) {
        const QString billStatus = QString::fromLatin1(b.status);
        // Counted before the filter below, so the summary describes the whole table whatever
        // status was asked for: 2 active, 2 expired and 1 cancelled. The comparison yields a bool,
        // which adds 0 or 1.
        active += billStatus == QStringLiteral("ACTIVE");
        expired += billStatus == QStringLiteral("EXPIRED");
        cancelled += billStatus == QStringLiteral("CANCELLED");
        // The match is exact, so "active" in lower case or an unknown status lists nothing, while
        // the summary stays filled.
        if (status != QStringLiteral("ALL") && status != billStatus)
            continue;
        Json bill{{"ewb_no", b.number},   {"status", b.status},   {"party_name", b.party},
                  {"total_value", b.amount}, {"valid_from", b.from}, {"valid_upto", b.upto}};
        if (*b.vehicle)
            bill["vehicle_no"] = b.vehicle;
        if (!b.distance.is_null())
            bill["distance"] = b.distance;
        bills.push_back(std::move(bill));
    }
    // A bill just raised, with the back-end's older field names and no vehicle yet.
    if (status == QStringLiteral("ALL"))
        bills.push_back(Json{{"eway_bill_number", "331009876550"}, {"status", "generated"},
                             {"buyer_name", "Reddy Spices Wholesale"}, {"amount", "12800.00"},
                             {"generated_date", "2026-12-16"}, {"distance", 35}});
    // "total" counts the bills listed, while "total_eway_bills" is the five table rows plus the
    // one just raised. "ALL" gives 6 and 6, "ACTIVE" gives 2 and 6. The raised bill belongs to
    // none of the three status counts, which therefore add up to 5.
    return Json{{"total", bills.size()},
                {"summary", Json{{"total_eway_bills", std::size(kDemoEWayBills) + 1},
                                 {"active", active},
                                 {"expired", expired},
                                 {"cancelled", cancelled}}},
                {"eway_bills", bills}};
}

} // namespace

// The handlers capture nothing, so they depend on neither this call's locals nor one another, and
// each request builds its answer afresh.
void installDemoStatements(FakeBackend &backend)
{
    onSignedIn(backend, "POST", QStringLiteral("/reports/balance-sheet/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoBalanceSheet(demoEarlierYear(r)), QStringLiteral("Balance sheet generated"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/reports/profit-loss/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoProfitLoss(demoEarlierYear(r)), QStringLiteral("Profit & loss generated"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/reports/cash-flow/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoCashFlow(demoEarlierYear(r)), QStringLiteral("Cash flow generated"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/reports/outstanding/"), [](const RecordedRequest &r) {
        const Json type = demoField(r, "type");
        // A type that is not a string falls back to "BOTH", the same rule as demoChoice; a string
        // is passed on unchecked.
        const QString chosen = type.is_string() ? QString::fromStdString(type.get<std::string>()) : QStringLiteral("BOTH");
        return FakeResponse::envelope(200, demoOutstanding(chosen, demoEarlierYear(r)),
                                      QStringLiteral("Outstanding report generated"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/reports/tax-computation/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoTaxComputation(demoEarlierYear(r)),
                                      QStringLiteral("Tax computation generated"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/reports/tds-report/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoTdsReport(demoChoice(r, "tds_type", "BOTH"), demoEarlierYear(r)),
                                      QStringLiteral("TDS report generated"));
    });
    onSignedIn(backend, "POST", QStringLiteral("/reports/gst-itc-ledger/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoItcLedger(demoEarlierYear(r)), QStringLiteral("ITC ledger generated"));
    });
    // The one report here that does not look at the financial year: the same bills are listed
    // whichever year is sent.
    onSignedIn(backend, "POST", QStringLiteral("/reports/eway-bills/"), [](const RecordedRequest &r) {
        return FakeResponse::envelope(200, demoEWayBills(demoChoice(r, "status", "ALL")),
                                      QStringLiteral("E-way bills fetched"));
    });
}
