#pragma once
#include "ui/kit/report_hub.h"
#include "core/json.h"
#include "ui/navigation/screen.h"

// The report hub of one financial year: its title, period and status, and five report cards that
// open the year's reports by name. Fetches nothing; everything comes from the row it is given (a
// "/financial-years/" row or FinancialYear::toJson()).
class FinancialYearDetailScreen : public Screen
{
    Q_OBJECT
public:
    FinancialYearDetailScreen(QString storeId, Json financialYear, QWidget *parent = nullptr);

    using ReportCard = ReportHub::Card;
    static const QList<ReportCard> &cards();

private:
    QString m_storeId;
    Json m_year;
};
