#pragma once
#include "gst/gst_ledger_line_delegate.h"
#include "gst/gst_ledger_state.h"
#include "gst/gst_period_card.h"
#include "ui/kit/tone.h"
#include "ui/navigation/screen.h"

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
class StatePanel;

// The store's GST over a period in three tabs: the ledger lines under five totals cards, the
// summary of input and output GST with the net liability and the HSN summary, and the party-wise
// report. Wider than kWideAbove the ledger and the parties show tables, else cards.
class GstLedgerScreen : public Screen
{
    Q_OBJECT
public:
    static constexpr int kWideAbove = 900;
    static constexpr int kPanelHeight = 320;   // the place of the spinner, the failure and "nothing found" in the page

    explicit GstLedgerScreen(QString storeId, GstLedgerState::Clock clock = {}, QWidget *parent = nullptr);
    ~GstLedgerScreen() override;

    GstLedgerState *state() const { return m_state; }
    bool isWide() const;
    QListView *ledgerList() const { return m_lines; }
    GstPeriodCard *periodCard() const { return m_period; }
    // The colour of the net liability section: green at 0 or more (unparsable counts as 0), red below.
    static Kit::Tone netColour(const Gst::NetLiabilityData &net);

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
    StatePanel *m_places[3] = {nullptr, nullptr, nullptr};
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
