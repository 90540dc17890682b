#pragma once
class FakeBackend;

// The books in the demo store: one set of financial years behind both "/financial-years/" (the
// rows the menu and the accounting home read) and "/financial-year-operations/" (the filtered list
// and the creation of a year); the voucher register of this month (about 60 vouchers of every
// type); account groups and accounts that keep what is created; and each account's ledger, whose
// running balances run from its opening through its entries ("Sales Account" has more than 100);
// parties on demo accounts with their outstanding and ledger; each year's opening balances and its
// kept opening-voucher number; a carry-forward that writes the source year's closing balances as
// the target's openings; and each year's trial balance from the ledgers (FY 2025-26 does not
// balance, later years post the difference to the suspense account and do).
void installDemoBooks(FakeBackend &backend);
