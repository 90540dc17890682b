#pragma once
#include "statements/statement_screen.h"

// Opened by name ("BalanceSheetScreen") from the year's report hub with the store, the year's id and label.
class BalanceSheetScreen : public StatementScreen
{
    Q_OBJECT
public:
    BalanceSheetScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
};
