/*
 * Declares a report screen whose layout is decided by the builder function it is given, so
 * different statements need no subclass of their own.
 */
#pragma once
#include "statements/report_screen.h"
#include "statements/statement_rows.h"

class StatementView;
class StatementRowModel;

// A statement laid out as painted rows from its widget-free builder.
class StatementScreen : public ReportScreen
{
    Q_OBJECT
public:
    using Builder = QList<StatementRow> (*)(const Json &report, const QString &label);

    StatementScreen(Shape shape, Builder builder, QString storeId, QString financialYearId, QString label,
                    QWidget *parent = nullptr);

    StatementView *view() const { return m_view; }
    StatementRowModel *rows() const;

protected:
    void showReport(const Json &report) override;

private:
    // Called without a test for each report shown, so it must not be null.
    Builder m_builder;
    StatementView *m_view = nullptr;
};
