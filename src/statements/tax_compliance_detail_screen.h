#pragma once
#include "ui/kit/report_hub.h"
#include "core/json.h"
#include "ui/navigation/screen.h"

// The statutory reports of one financial year: four report cards and one that is still to come,
// two to a row. Fetches nothing; the year is a "/financial-years/" row.
class TaxComplianceDetailScreen : public Screen
{
    Q_OBJECT
public:
    TaxComplianceDetailScreen(QString storeId, Json financialYear, QWidget *parent = nullptr);

    using ReportCard = ReportHub::Card;   // a card with no screen: "Coming Soon"
    static const QList<ReportCard> &cards();

private:
    void open(const ReportCard &card);

    QString m_storeId;
    Json m_year;
};
