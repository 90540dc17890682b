#pragma once
#include "ui/navigation/screen.h"
#include <QString>

class QLabel;
class QListView;
class QWidget;
class StockSummaryItemModel;
namespace Kit { class Badge; }

// The stock summary of one financial year as the back-end values it (weighted average cost): the
// closing value, the appreciation or consumption over the year, the opening and closing stock, and
// one card per item. Opened by name ("StockSummaryScreen") with the store, the year's id and label.
class StockSummaryScreen : public Screen
{
    Q_OBJECT
public:
    StockSummaryScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
    ~StockSummaryScreen() override;

    StockSummaryItemModel *items() const { return m_items; }
    QListView *itemList() const { return m_list; }

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    // A refusal shows the back-end's message; any other failure its whole text form.

private:
    void buildTopBar();
    QWidget *buildContent();
    QWidget *statCard(const QString &caption, QLabel **figure, const QString &objectName, QWidget *parent);

    QString m_storeId;
    QString m_financialYearId;
    QString m_label;
    StockSummaryItemModel *m_items = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_storeLine = nullptr;
    Kit::Badge *m_yearChip = nullptr;
    QLabel *m_asOf = nullptr;
    QWidget *m_chipRow = nullptr;
    QLabel *m_closingValue = nullptr;
    QLabel *m_appreciation = nullptr;
    QLabel *m_itemCount = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_closing = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_skipped = nullptr;   // how many items could not be read
};
