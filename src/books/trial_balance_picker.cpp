/*
 * Keeps the picked financial year as an index and a row, and passes the loader's changes on as its
 * own signal.
 */
#include "books/trial_balance_picker.h"
#include "books/year_list_loader.h"
#include "core/financial_year.h"

TrialBalancePicker::TrialBalancePicker(QString storeId, QObject *parent)
    : QObject(parent), m_years(new YearListLoader(std::move(storeId), this))
{
    connect(m_years, &YearListLoader::changed, this, &TrialBalancePicker::changed);
}

void TrialBalancePicker::choose(int row)
{
    // With 3 rows, 0 to 2 are taken; -1 or 3 keeps the earlier choice and emits nothing.
    if (row < 0 || row >= m_years->rows().size())
        return;
    m_chosen = row;
    m_row = m_years->rows().at(row);
    Q_EMIT changed();
}

QString TrialBalancePicker::yearId() const
{
    return FinancialYearRow::id(m_row);
}

QString TrialBalancePicker::yearLabel() const
{
    return FinancialYearRow::label(m_row);
}
