#pragma once
class FakeBackend;

// The year's statements in the demo store: the balance sheet, profit and loss and cash flow of each
// demo year (FY 2026-27 balanced, in profit and reconciled; FY 2025-26 off by a difference, at a
// loss and not reconciled), the outstanding analysis of a dozen parties, filtered by "type", and the
// tax and compliance reports: the income-tax computation with MAT and its advance-tax schedule, the
// TDS report by "tds_type", the GST credit ledger and the e-way bills in every status, by "status".
void installDemoStatements(FakeBackend &backend);
