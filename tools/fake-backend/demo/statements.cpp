#include "demo/statements.h"
#include "demo/demo_common.h"

namespace {

// The earlier demo year is the one whose books do not agree.
bool demoEarlierYear(const RecordedRequest &request)
{
    const Json year = demoField(request, "financial_year_id");
    return year == Json(1) || year == Json("1");
}

Json demoLineBlock(const char *total, Json groups = Json::array())
{
    return Json{{"total", total}, {"groups", std::move(groups)}};
}

Json demoGroup(const char *name, const char *total) { return Json{{"group", name}, {"total", total}}; }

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

Json demoProfitLoss(bool earlier)
{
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

Json demoCashEntry(const char *label, const char *amount) { return Json{{"label", label}, {"amount", amount}}; }

Json demoCashFlow(bool earlier)
{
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

struct DemoParty
{
    const char *name;
    const char *gstin;
    const char *type;   // RECEIVABLE or PAYABLE
    double balance;     // above zero owed to us, below zero we owe
    bool breached;
    const char *oldest;
};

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
    const double magnitude = balance;
    Json aging{{"0_30", magnitude * 0.4}, {"31_60", magnitude * 0.3}, {"61_90", magnitude * 0.2},
               {"91_120", magnitude * 0.1}, {"121_180", 0.0}, {"above_180", 0.0}};
    if (breached) {
        aging["91_120"] = 0.0;
        aging["121_180"] = magnitude * 0.05;
        aging["above_180"] = magnitude * 0.05;
    }
    for (auto &bucket : aging)
        bucket = QString::number(bucket.get<double>(), 'f', 2).toStdString();
    return aging;
}

Json demoOutstanding(const QString &type, bool earlier)
{
    Json parties = Json::array();
    double total = 0;
    Json summaryAging{{"0_30", 0.0}, {"31_60", 0.0}, {"61_90", 0.0}, {"91_120", 0.0}, {"121_180", 0.0},
                      {"above_180", 0.0}};
    for (const DemoParty &p : kDemoParties) {
        if (type != QStringLiteral("BOTH") && type != QLatin1String(p.type))
            continue;
        const double balance = earlier ? p.balance * 0.6 : p.balance;
        const Json aging = demoAging(balance, p.breached);
        for (auto it = aging.begin(); it != aging.end(); ++it)
            summaryAging[it.key()] = summaryAging[it.key()].get<double>() + std::stod(it.value().get<std::string>());
        total += balance;
        Json party{{"name", p.name},
                   {"closing_balance", QString::number(balance, 'f', 2).toStdString()},
                   {"credit_breached", p.breached},
                   {"aging", aging}};
        if (*p.gstin)
            party["gstin"] = p.gstin;
        if (*p.oldest)
            party["oldest_invoice_date"] = p.oldest;
        parties.push_back(std::move(party));
    }
    for (auto &bucket : summaryAging)
        bucket = QString::number(bucket.get<double>(), 'f', 2).toStdString();
    return Json{{"as_of", earlier ? "2026-03-31" : "2026-12-15"},
                {"summary", Json{{"total_parties", parties.size()},
                                 {"total_outstanding", QString::number(total, 'f', 2).toStdString()},
                                 {"aging", summaryAging}}},
                {"parties", parties}};
}

} // namespace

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
        const QString chosen = type.is_string() ? QString::fromStdString(type.get<std::string>()) : QStringLiteral("BOTH");
        return FakeResponse::envelope(200, demoOutstanding(chosen, demoEarlierYear(r)),
                                      QStringLiteral("Outstanding report generated"));
    });
}
