/*
 * Joins a row builder to a scrolling view: each report map shown replaces the rows in the view's
 * model, and pulling down refreshes the report unless a load is running.
 */
#include "statements/statement_screen.h"
#include "statements/statement_view.h"
#include "ui/kit/pull_to_refresh.h"

StatementScreen::StatementScreen(Shape shape, Builder builder, QString storeId, QString financialYearId,
                                 QString label, QWidget *parent)
    : ReportScreen(std::move(shape), std::move(storeId), std::move(financialYearId), std::move(label), parent),
      m_builder(builder)
{
    // The accent is read from the base class, because the parameter `shape` has been moved from by
    // now.
    m_view = new StatementView(Kit::Tone(this->shape().accent), this);
    PullToRefresh::install(
        m_view, [this] { return !isLoading(); }, [this] { refresh(); });
    setReportContent(m_view);
}

StatementRowModel *StatementScreen::rows() const { return m_view->rowModel(); }

void StatementScreen::showReport(const Json &report) { m_view->rowModel()->setRows(m_builder(report, label())); }
