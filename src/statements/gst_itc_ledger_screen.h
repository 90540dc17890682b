#pragma once
#include "statements/report_screen.h"
#include "statements/tax_reports.h"

class TaxReportPage;

// The year's electronic credit ledger: the credit per tax head, the closing credit, the output tax
// and the cash payable after the set-off. Opened by name ("GstItcLedgerScreen") from the tax and
// compliance hub.
class GstItcLedgerScreen : public ReportScreen
{
    Q_OBJECT
public:
    GstItcLedgerScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    TaxReportPage *page() const { return m_page; }
    const TaxReports::CreditLedger &view() const { return m_view; }

protected:
    void showReport(const Json &report) override;

private:
    void addCreditTable();
    void addClosingBand();
    void addOutputCard();
    void addNetPayableCard();

    TaxReportPage *m_page = nullptr;
    TaxReports::CreditLedger m_view;
};
