#pragma once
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

    struct ReportCard
    {
        const char *id;
        QString title;
        QString description;
        QStringView icon;
        const char *screen;
    };
    static const QList<ReportCard> &cards();

private:
    void openReport(const char *screen);

    QString m_storeId;
    Json m_year;
};
