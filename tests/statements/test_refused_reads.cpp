#include "statements/balance_sheet_screen.h"
#include "statements/cash_flow_screen.h"
#include "statements/eway_bill_screen.h"
#include "statements/gst_itc_ledger_screen.h"
#include "statements/income_tax_computation_screen.h"
#include "statements/outstanding_screen.h"
#include "statements/profit_loss_screen.h"
#include "statements/tds_report_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// Every statement and tax report over a back-end whose every read fails says the failure once, with
// Retry, and no figure it never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1"), fy = QStringLiteral("fy-1"), label = QStringLiteral("2024-25");
        return {
            // An answer with nothing to read is told in the report's own words.
            {"balance sheet", [] { return new BalanceSheetScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load Balance Sheet")},
            {"profit and loss", [] { return new ProfitLossScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load Profit & Loss")},
            {"cash flow", [] { return new CashFlowScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load Cash Flow")},
            {"outstanding", [] { return new OutstandingScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load Outstanding")},
            {"income tax", [] { return new IncomeTaxComputationScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load Tax Computation")},
            {"tds", [] { return new TdsReportScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load TDS Report")},
            {"gst credit ledger", [] { return new GstItcLedgerScreen(s, fy, label); }, kRefusal, 1,
             QStringLiteral("Failed to load GST ITC Ledger")},
            {"e-way bills", [] { return new EWayBillScreen(s, label); }, kRefusal, 1,
             QStringLiteral("Failed to load E-Way Bills")},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
