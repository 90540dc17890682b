#pragma once
#include "statements/report_screen.h"
#include "statements/tax_reports.h"
#include "ui/kit/role.h"

class QLabel;
class QPushButton;
class ReportFilterChips;
class TaxReportPage;

// The year's tax deducted at source: totals, then section by section with the entries behind
// each. The type chips (both, deducted, receivable) ask again; the chosen one sends nothing.
// Opened by name ("TdsReportScreen") from the tax and compliance hub.
class TdsReportScreen : public ReportScreen
{
    Q_OBJECT
public:
    TdsReportScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    QString chosenType() const;
    TaxReportPage *page() const { return m_page; }
    const TaxReports::Tds &view() const { return m_view; }

protected:
    Json requestBody() const override;
    void showReport(const Json &report) override;

private:
    void addSummaryCard(const TaxReports::SummaryCard &card, QStringView icon, Kit::Role ground, bool highlighted);
    void addSection(const TaxReports::TdsSection &section);
    void addEmptyCard();

    TaxReportPage *m_page = nullptr;
    QLabel *m_period = nullptr;
    ReportFilterChips *m_chips = nullptr;
    TaxReports::Tds m_view;
};
