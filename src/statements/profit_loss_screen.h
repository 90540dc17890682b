#pragma once
#include "statements/statement_screen.h"

// Opened by name ("ProfitLossScreen") from the year's report hub with the store, the year's id and label.
class ProfitLossScreen : public StatementScreen
{
    Q_OBJECT
public:
    ProfitLossScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
};
