#pragma once
#include "statements/report_screen.h"
#include "statements/tax_reports.h"

class TaxReportPage;

// The year's business-income computation, tax liability, MAT check and advance-tax schedule, as the
// back-end computed them. Opened by name ("IncomeTaxComputationScreen") from the tax and compliance hub.
class IncomeTaxComputationScreen : public ReportScreen
{
    Q_OBJECT
public:
    IncomeTaxComputationScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    TaxReportPage *page() const { return m_page; }
    // What the last report shows.
    const TaxReports::IncomeTax &view() const { return m_view; }

protected:
    void showReport(const Json &report) override;

private:
    void addHeading();
    void addComputationCard();
    void addTaxCard();
    void addMatCard();
    void addScheduleCard();

    TaxReportPage *m_page = nullptr;
    TaxReports::IncomeTax m_view;
};
