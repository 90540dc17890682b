#pragma once
#include "statements/statement_screen.h"

// Opened by name ("CashFlowScreen") from the year's report hub with the store, the year's id and label.
class CashFlowScreen : public StatementScreen
{
    Q_OBJECT
public:
    CashFlowScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
};
