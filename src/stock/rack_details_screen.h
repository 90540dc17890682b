#pragma once
#include "ui/navigation/screen.h"
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class StockBatchGrid;
class StockBatchModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class StatePanel;
class QToolButton;
class RackBatchesState;
namespace Kit { class Badge; }

// The stock batches of one rack: a banner with the rack's name and batch count, the store-wide
// search, the sort and the quick filters, and the batch cards, whose "Web" and "POS" tiles switch
// a batch's sale channels at once. A card opens the batch's detail sheet.
class RackDetailsScreen : public Screen
{
    Q_OBJECT
public:
    RackDetailsScreen(QString storeId, QString rackId, QString godownId, QString rackName, QWidget *parent = nullptr);
    ~RackDetailsScreen() override;

    RackBatchesState *state() const { return m_state; }
    // The grid of the list shown now, and its columns.
    StockBatchGrid *listingGrid() const { return m_listingGrid; }
    StockBatchGrid *searchGrid() const { return m_searchGrid; }

    // The sort sheet: "Sort By" and its six options.
    QCoro::Task<> showSortOptions();

private:
    void buildBanner();
    QWidget *buildBody();
    StockBatchGrid *buildGrid(StockBatchModel *model, const QString &objectName);
    void toggleSearch();
    void sync();

    QString m_storeId;
    QString m_rackName;
    RackBatchesState *m_state = nullptr;
    StockBatchModel *m_products = nullptr;
    StockBatchModel *m_results = nullptr;

    QToolButton *m_back = nullptr;
    Kit::Badge *m_count = nullptr;
    QToolButton *m_searchButton = nullptr;
    QWidget *m_searchRow = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_last7Days = nullptr;
    QPushButton *m_available = nullptr;
    QPushButton *m_lowStock = nullptr;

    QStackedWidget *m_body = nullptr;
    StatePanel *m_searchPanel = nullptr;
    QList<QLabel *> m_emptyTitles;   // the list's and the search's, worded alike
    StockBatchGrid *m_listingGrid = nullptr;
    StockBatchGrid *m_searchGrid = nullptr;
};
