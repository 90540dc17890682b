#include "books/account_group_detail_screen.h"
#include "books/account_groups_screen.h"
#include "books/account_ledger_screen.h"
#include "books/accounting_pro_screen.h"
#include "books/accounts_screen.h"
#include "books/carry_forward_dialog.h"
#include "books/day_book_screen.h"
#include "books/financial_years_screen.h"
#include "books/ob_trial_balance_screen.h"
#include "books/opening_balances_screen.h"
#include "books/parties_screen.h"
#include "books/party_detail_screen.h"
#include "support/refused_reads.h"
#include "support/test_main.h"

// Every page of the books over a back-end whose every read fails says the failure once, in plain words,
// with a way to try again, and no figure it never had; while nothing answers, no failure and no figure either.

namespace test_refused_reads {

class TestRefusedReads : public RefusedReadsTest
{
protected:
    QList<Opened> opened() const override
    {
        static const QString s = QStringLiteral("s-1"), fy = QStringLiteral("fy-1"), label = QStringLiteral("2024-25");
        static const Json year{{"id", "fy-1"}, {"label", "2024-25"}, {"start_date", "2024-04-01"}, {"end_date", "2025-03-31"}};
        return {
            {"day book", [] { return new DayBookScreen(s); }},
            {"accounting home", [] { return new AccountingProScreen(s, Json::array()); }},
            {"financial years", [] { return new FinancialYearsScreen(s); }},
            {"account groups", [] { return new AccountGroupsScreen(s, fy, label); }},
            {"account group", [] { return new AccountGroupDetailScreen(s, fy, QStringLiteral("g-1"), QStringLiteral("Assets")); }},
            {"accounts", [] { return new AccountsScreen(s, fy, label); }},
            {"account ledger", [] { return new AccountLedgerScreen(s, fy, QStringLiteral("a-1"), QStringLiteral("Cash")); }},
            {"parties", [] { return new PartiesScreen(s, fy, label); }},
            {"party", [] { return new PartyDetailScreen(s, fy, QStringLiteral("p-1"), QStringLiteral("Ravi")); }},
            {"opening balances", [] { return new OpeningBalancesScreen(s, Json::array({year}), fy, label); }},
            {"trial balance", [] { return new OBTrialBalanceScreen(s, fy, label); },
             QStringLiteral("Failed to load trial balance.")},
            {"carry forward", [] { return new CarryForwardDialog(s); }},
        };
    }
};

DORMEK_TEST_MAIN(TestRefusedReads)
} // namespace test_refused_reads
