#pragma once
#include "statements/report_screen.h"

class EWayBillModel;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class ReportFilterChips;

// The store's e-way bills with their counts by status; the status chips ask again, the chosen one
// sends nothing. The register is asked for no year: the year's label is only shown. Opened by name
// ("EWayBillScreen") from the tax and compliance hub.
class EWayBillScreen : public ReportScreen
{
    Q_OBJECT
public:
    EWayBillScreen(QString storeId, QString label, QWidget *parent = nullptr);

    QString chosenStatus() const;
    EWayBillModel *bills() const { return m_bills; }
    QListView *billList() const { return m_list; }

protected:
    Json requestBody() const override;
    void showReport(const Json &report) override;

private:
    QWidget *buildContent();

    EWayBillModel *m_bills = nullptr;
    QListView *m_list = nullptr;
    QStackedWidget *m_listPlace = nullptr;
    QLabel *m_countLine = nullptr;
    QLabel *m_emptyText = nullptr;
    QLabel *m_skipped = nullptr;
    QList<QLabel *> m_counts;
    ReportFilterChips *m_chips = nullptr;
};
