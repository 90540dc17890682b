#pragma once
#include "gst/gst_ledger_state.h"
#include "ui/navigation/screen.h"
#include <QColor>
#include <QStyledItemDelegate>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class GstPeriodCard;

// One ledger line painted as a table row (wide) or as a card.
class GstLedgerLineDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kRowHeight = 58;
    static constexpr int kCardHeight = 196;
    static constexpr int kCardGap = 12;
    // The table's columns: their titles and their shares of the row's width.
    static const QList<QPair<QString, int>> &columns();

    using QStyledItemDelegate::QStyledItemDelegate;
    void setWide(bool wide) { m_wide = wide; }
    bool isWide() const { return m_wide; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
    void paintCard(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
    bool m_wide = true;
};

// The store's GST over a period in three tabs: the ledger lines under five totals cards, the
// summary of input and output GST with the net liability and the HSN summary, and the party-wise
// report. Wider than kWideAbove the ledger and the parties show tables, else cards.
class GstLedgerScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWideAbove = 900;
    static constexpr int kPanelHeight = 320;   // the spinner's and the failure's place in the page

    explicit GstLedgerScreen(QString storeId, GstLedgerState::Clock clock = {}, QWidget *parent = nullptr);
    ~GstLedgerScreen() override;

    GstLedgerState *state() const { return m_state; }
    bool isWide() const;
    QListView *ledgerList() const { return m_lines; }
    GstPeriodCard *periodCard() const { return m_period; }
    // The colour of the net liability section: green at 0 or more (unparsable counts as 0), red below.
    static QColor netColour(const Gst::NetLiabilityData &net);

    // Opens the range picker on the period; a chosen range becomes the period.
    QCoro::Task<> pickPeriod();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildTabs();
    QWidget *buildLedgerFilters();
    QWidget *buildPartyFilters();
    QWidget *buildLedgerContent();
    QWidget *tabPlace(GstLedgerState::Tab tab, QWidget *content, const QString &emptyText);
    void showState();
    void showTab(GstLedgerState::Tab tab);
    void showTotals();
    void showShowing();
    void showSummary();
    void showParties();
    void updateLayout();
    // The list is as tall as its rows; the page's scroll asks the further pages.
    int linesHeight(int rows) const;
    void fitLines();
    bool ledgerNeedsMoreRows() const;
    void followLedgerPages();

    GstLedgerState *m_state = nullptr;
    QScrollArea *m_scroll = nullptr;
    QButtonGroup *m_tabs = nullptr;
    GstPeriodCard *m_period = nullptr;
    QWidget *m_ledgerFilters = nullptr;
    QWidget *m_partyFilters = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    struct Place
    {
        QStackedWidget *stack = nullptr;
        QLabel *error = nullptr;
        QWidget *content = nullptr;
    };
    Place m_places[3];
    QGridLayout *m_totals = nullptr;
    QScrollArea *m_totalsScroll = nullptr;
    QWidget *m_tableHeader = nullptr;
    QListView *m_lines = nullptr;
    GstLedgerLineDelegate *m_delegate = nullptr;
    QLabel *m_showing = nullptr;
    QVBoxLayout *m_summaryLayout = nullptr;
    QVBoxLayout *m_partiesLayout = nullptr;
    bool m_wide = false;
    int m_shown[3] = {-1, -1, -1};   // the revision of each tab's data on view
};

// The date period: one row from kOneRowFrom wide, else a card that opens and closes under its header.
class GstPeriodCard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kOneRowFrom = 600;
    explicit GstPeriodCard(QWidget *parent = nullptr);
    void setPeriod(const DateRange &period);
    bool inOneRow() const { return m_oneRow; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

Q_SIGNALS:
    void pickRequested();
    void monthRequested(bool thisMonth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();
    bool m_oneRow = false;
    bool m_expanded = false;
    QWidget *m_title = nullptr;
    QPushButton *m_toggle = nullptr;
    QLabel *m_summary = nullptr;
    QWidget *m_fields = nullptr;
    QGridLayout *m_grid = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_end = nullptr;
    QLabel *m_to = nullptr;
    QPushButton *m_thisMonth = nullptr;
    QPushButton *m_lastMonth = nullptr;
};
