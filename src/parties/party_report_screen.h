#pragma once
#include "parties/party_report.h"
#include "ui/navigation/screen.h"
#include <QDateTime>
#include <QElapsedTimer>

class LedgerTableModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QStackedWidget;
class QTabBar;
class QTableView;
class QToolButton;

// A party's report: its profile, the ledger of the last 30 days (searched, filtered and sorted on
// the client) and the aging as of today. CustomerDetailsScreen and SupplierReportScreen are its two
// sides.
class PartyReportScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWideAbove = 900;          // wider: the table and the one-row profile
    static constexpr int kTilesOneRowAbove = 600;   // the summary tiles' own measure

    ~PartyReportScreen() override;

    PartyReport &report() { return m_report; }
    LedgerTableModel *ledgerModel() const { return m_ledgerModel; }
    QTabBar *tabs() const { return m_tabs; }
    QLineEdit *searchField() const { return m_search; }
    QComboBox *typeBox() const { return m_typeBox; }
    QComboBox *sortBox() const { return m_sortBox; }
    QToolButton *directionButton() const { return m_direction; }
    bool isWide() const { return width() > kWideAbove; }
    // A fixed "today" for the aging's as-of date, for tests; by default each load takes the day it runs.
    void setToday(QDate today) { m_today = today; }

    void setSearch(const QString &query);
    void setVoucherType(const QString &type);
    void setSortBy(const QString &option);
    void flipDirection();

protected:
    PartyReportScreen(PartyReport::Side side, QString storeId, Json party, QDateTime now, QWidget *parent);

    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildLedger(QWidget *parent);
    void showProfile();
    void showLedger();
    void showAging();
    void updateLayout();
    void arrangeTiles();

    PartyReport m_report;
    QDate m_today;              // invalid: the day of each load, on the clock that started at opening
    QDateTime m_opened;         // the moment the screen was made
    QElapsedTimer m_sinceOpened;
    LedgerTableModel *m_ledgerModel = nullptr;
    QGridLayout *m_profileGrid = nullptr;
    QWidget *m_contactCard = nullptr;
    QWidget *m_outstandingCard = nullptr;
    QWidget *m_taxCard = nullptr;
    QLabel *m_outstandingValue = nullptr;
    QLabel *m_contactText = nullptr;
    QLabel *m_taxText = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    QStackedWidget *m_ledgerPlace = nullptr;   // the ledger, or "No ledger data found"
    QGridLayout *m_filterGrid = nullptr;
    QLineEdit *m_search = nullptr;
    QComboBox *m_typeBox = nullptr;
    QComboBox *m_sortBox = nullptr;
    QToolButton *m_direction = nullptr;
    QWidget *m_tilesPanel = nullptr;
    QGridLayout *m_tilesGrid = nullptr;
    QList<QLabel *> m_tileValues;
    QList<QWidget *> m_tiles;
    QStackedWidget *m_linesPlace = nullptr;
    QTableView *m_table = nullptr;
    QListView *m_cards = nullptr;
    QLabel *m_noLines = nullptr;
    QLabel *m_skippedLines = nullptr;   // "2 entries could not be read."
    QStackedWidget *m_agingPlace = nullptr;
    QGridLayout *m_agingGrid = nullptr;
    QList<QWidget *> m_agingCards;
    QList<QLabel *> m_agingValues;
    int m_layout = -1;
    int m_tilesLayout = -1;
};

class CustomerDetailsScreen : public PartyReportScreen
{
    Q_OBJECT
public:
    CustomerDetailsScreen(QString storeId, Json party, QDateTime now = QDateTime::currentDateTime(),
                          QWidget *parent = nullptr);
};

class SupplierReportScreen : public PartyReportScreen
{
    Q_OBJECT
public:
    SupplierReportScreen(QString storeId, Json party, QDateTime now = QDateTime::currentDateTime(),
                         QWidget *parent = nullptr);
};
