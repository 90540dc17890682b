/*
 * Builds one scrolling page of tabs, period card, filters and three tab pages, and keeps it in
 * step with a GstLedgerState. Clicks, typing and chosen periods go only to the state's setters;
 * the state answers with its changed signal, and showState then brings the widgets up to date. A
 * revision number per tab decides whether the totals, summary or parties are rebuilt, while the
 * ledger rows reach the list straight from the state's model. The list has no scrolling of its
 * own: its height follows the row count, and the page's scroll position decides when further rows
 * are needed.
 */
#include "gst/gst_ledger_screen.h"
#include "core/format.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/spawn.h"
#include "gst/gst_ledger_line_model.h"
#include "gst/gst_ledger_parts.h"
#include "gst/gst_party_pane.h"
#include "gst/gst_summary_pane.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/kit/card_list.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/kit/fitted_stack.h"
#include "ui/theme/icons.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/page_follower.h"
#include "ui/kit/pill_tabs.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/record_list_model.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QButtonGroup>
#include <algorithm>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>


namespace {
using Tab = GstLedgerState::Tab;

constexpr int kChipHeight = 32;
// Side in pixels of the square the arrow is painted in; it also sets how far from the right edge
// that square starts.
constexpr int kChipArrow = 18;

// A filter chip: a drop-down with round ends and its down arrow at the right, painted here since a
// drop-down whose box the look draws gets none from the style.
class FilterChip : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // The base class paints first, so the arrow lands on top of the box and its text.
    void paintEvent(QPaintEvent *event) override
    {
        QComboBox::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The arrow ends 10 pixels before the right edge and is centred in the height: a chip of
        // 140 by 40 puts it at x 112, y 11. Dividing by 2.0 keeps the half pixel of an odd height,
        // so 41 gives 11.5.
        const QRectF arrow(width() - kChipArrow - 10, (height() - kChipArrow) / 2.0, kChipArrow, kChipArrow);
        paintSvgIcon(painter, arrow, Icons::dropDown, Ink::muted());
    }
};

// Each option is a pair of value and label: the label is shown, and the value is kept as item data
// for the handlers to pass to the state. The first option added becomes the current one, so the
// order of the list also chooses what the chip shows at the start.
QComboBox *chip(const QString &name, const QString &accessible, const QList<QPair<QString, QString>> &options,
                QWidget *parent)
{
    auto *box = new FilterChip(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    for (const auto &[value, label] : options)
        box->addItem(label, value);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // A picker drawn as every field, at a field's own height: a lower one cuts its words.
    Kit::asField(box);
    return box;
}

// Puts a row of chips into a sideways scrolling strip, so a narrow window scrolls them instead of
// squeezing them. The scroll area takes ownership of the row.
QWidget *scrollRow(QWidget *row, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setWidget(row);
    // The row stretches to the strip's width while there is room; the horizontal bar comes only
    // when the chips need more than that.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is measured once, here, so the chips must already be in the row when this is
    // called. A row that asks for 40 pixels gives a strip of 54.
    area->setFixedHeight(row->sizeHint().height() + 14);
    return area;
}

// Indexed in the order of the tab pages: ledger, summary, parties.
const QString kEmptyTexts[3] = {QStringLiteral("No Entries Found"), QStringLiteral("No Summary Data"),
                                QStringLiteral("No Parties Found")};

} // namespace


// ---- the screen ----

GstLedgerScreen::GstLedgerScreen(QString storeId, GstLedgerState::Clock clock, QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("GstLedgerScreen"));
    setTitle(QStringLiteral("GST Ledger"));
    // Comes before the builders, because they connect their widgets to the state and take its line
    // model, loader and load states. The screen is its parent and so deletes it.
    m_state = new GstLedgerState(std::move(storeId), std::move(clock), this);
    setHeader(buildHeader());

    // Only the header stays put: the tabs, the period, the filters, the totals and the rows are one
    // scrolling page.
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("gstPage"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(10);
    layout->addWidget(buildTabs());
    m_period = new GstPeriodCard(body);
    // pickPeriod is a coroutine that waits for the user, so the handler only starts it and returns
    // at once.
    connect(m_period, &GstPeriodCard::pickRequested, this, [this]() { spawn(pickPeriod()); });
    connect(m_period, &GstPeriodCard::monthRequested, m_state, &GstLedgerState::setMonthFilter);
    layout->addWidget(m_period);
    m_ledgerFilters = buildLedgerFilters();
    layout->addWidget(m_ledgerFilters);
    m_partyFilters = buildPartyFilters();
    layout->addWidget(m_partyFilters);

    m_tabPages = new FittedStack(body);
    // The pages must be added in the order of the Tab values, since showState turns to a page by
    // int(tab). Building the ledger content also sets the list, delegate and table header that
    // updateLayout uses further down.
    m_tabPages->addWidget(tabPlace(Tab::Ledger, buildLedgerContent(), kEmptyTexts[0]));

    // This widget stays for the life of the screen; only what is in its layout is replaced, by
    // showSummary. The parties page below works the same way with showParties.
    auto *summary = new QWidget;
    summary->setObjectName(QStringLiteral("summaryContent"));
    m_summaryLayout = new QVBoxLayout(summary);
    m_summaryLayout->setContentsMargins(0, 0, 0, 0);
    m_summaryLayout->setSpacing(12);
    m_tabPages->addWidget(tabPlace(Tab::Summary, summary, kEmptyTexts[1]));

    auto *parties = new QWidget;
    parties->setObjectName(QStringLiteral("partiesContent"));
    m_partiesLayout = new QVBoxLayout(parties);
    m_partiesLayout->setContentsMargins(0, 0, 0, 0);
    m_partiesLayout->setSpacing(12);
    m_tabPages->addWidget(tabPlace(Tab::Parties, parties, kEmptyTexts[2]));
    layout->addWidget(m_tabPages);
    // Takes up the spare height, so a short tab keeps its content at the top of the page.
    layout->addStretch(1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("gstScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(body);
    setContent(m_scroll);
    PullToRefresh::install(m_scroll, []() { return true; }, [this]() { m_state->refreshActiveTab(); });
    followLedgerPages();

    connect(m_state, &GstLedgerState::changed, this, &GstLedgerScreen::showState);
    updateLayout();
    showState();
    // Comes last: the changed signal is connected and the widgets showState touches exist by now,
    // so a change raised while starting is shown as well.
    m_state->start();
}

GstLedgerScreen::~GstLedgerScreen() = default;

QWidget *GstLedgerScreen::buildHeader()
{
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("gstLedgerHeader"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(16, 12, 16, 8);
    layout->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::bar, header);
    // Removes the route of this very screen. Without a navigator the click does nothing.
    connect(back, &QToolButton::clicked, this, [this]() {
        if (Navigator *nav = navigator())
            nav->removeRouteOf(this);
    });
    layout->addWidget(back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(0);
    auto *title = GstParts::boldLabel(QStringLiteral("GST Ledger"), Kit::Words::text, 5, header);
    title->setObjectName(QStringLiteral("screenTitle"));
    titles->addWidget(title);
    titles->addWidget(GstParts::smallLabel(QStringLiteral("Reports & Analysis"), Kit::Words::muted, header));
    layout->addLayout(titles, 1);
    layout->addWidget(iconLabel(Icons::document, 40, Kit::Tone(Kit::Role::info, Kit::Shade::light).faded(40).color(), header));
    return header;
}

// The tabs are added in the order of the Tab values, because the id of a clicked button is cast
// straight to Tab and showState looks buttons up by the same number.
QWidget *GstLedgerScreen::buildTabs()
{
    auto *track = new Kit::PillTabs(QStringLiteral("gstTabTrack"), this);
    track->addTab(QStringLiteral("Ledger"), QStringLiteral("ledgerTab"));
    track->addTab(QStringLiteral("Summary"), QStringLiteral("summaryTab"));
    track->addTab(QStringLiteral("Party Report"), QStringLiteral("partiesTab"));
    m_tabs = track->group();
    // idClicked reports only real clicks. When showState checks a button itself, this handler does
    // not run and the tab is not selected a second time.
    connect(m_tabs, &QButtonGroup::idClicked, this, [this](int id) { m_state->selectTab(Tab(id)); });
    return track;
}

QWidget *GstLedgerScreen::buildLedgerFilters()
{
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("gstSearchField"));
    m_search->setPlaceholderText(QStringLiteral("Search by HSN or Description..."));
    m_search->setAccessibleName(QStringLiteral("Search by HSN or Description"));
    m_search->addAction(QIcon(svgIconPixmap(Icons::search, 18, Ink::hint(), 2.0)),
                        QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    // textEdited fires for the user's typing but not for setText, so filling the field from code
    // would not start a search.
    connect(m_search, &QLineEdit::textEdited, m_state, &GstLedgerState::setSearchText);
    layout->addWidget(m_search);

    auto *row = new QWidget;
    auto *chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    QComboBox *gst = chip(QStringLiteral("gstTypeChip"), QStringLiteral("GST type"),
                          {{QStringLiteral("all"), QStringLiteral("All GST")},
                           {QStringLiteral("input"), QStringLiteral("Input GST")},
                           {QStringLiteral("output"), QStringLiteral("Output GST")}},
                          row);
    // activated comes only from a choice by the user, even when the entry already shown is picked
    // again. The state receives the stored value, such as "input", and not the label "Input GST".
    // The other chips are wired the same way.
    connect(gst, &QComboBox::activated, this, [this, gst](int i) { m_state->setLedgerGstType(gst->itemData(i).toString()); });
    QComboBox *voucher = chip(QStringLiteral("voucherTypeChip"), QStringLiteral("Voucher type"),
                              {{QStringLiteral("all"), QStringLiteral("All Vouchers")},
                               {QStringLiteral("PURCHASE"), QStringLiteral("Purchase")},
                               {QStringLiteral("SALES"), QStringLiteral("Sales")},
                               {QStringLiteral("CREDIT_NOTE"), QStringLiteral("Credit Note")},
                               {QStringLiteral("DEBIT_NOTE"), QStringLiteral("Debit Note")}},
                              row);
    connect(voucher, &QComboBox::activated, this,
            [this, voucher](int i) { m_state->setVoucherType(voucher->itemData(i).toString()); });
    QComboBox *sort = chip(QStringLiteral("sortChip"), QStringLiteral("Sort"),
                           {{QStringLiteral("date"), QStringLiteral("Sort by Date")},
                            {QStringLiteral("amount"), QStringLiteral("Sort by Amount")},
                            {QStringLiteral("party_name"), QStringLiteral("Sort by Party")}},
                           row);
    connect(sort, &QComboBox::activated, this, [this, sort](int i) { m_state->setSortBy(sort->itemData(i).toString()); });
    chips->addWidget(gst);
    chips->addWidget(voucher);
    chips->addWidget(sort);
    chips->addStretch(1);
    // Wrapped only now that the three chips are in the row, since scrollRow fixes its height from
    // them.
    layout->addWidget(scrollRow(row, box));
    return box;
}

QWidget *GstLedgerScreen::buildPartyFilters()
{
    auto *row = new QWidget;
    auto *chips = new QHBoxLayout(row);
    chips->setContentsMargins(0, 0, 0, 0);
    QComboBox *party = chip(QStringLiteral("partyTypeChip"), QStringLiteral("Party GST type"),
                            {{QStringLiteral("all"), QStringLiteral("All Parties")},
                             {QStringLiteral("input"), QStringLiteral("Input (Creditors)")},
                             {QStringLiteral("output"), QStringLiteral("Output (Debtors)")}},
                            row);
    connect(party, &QComboBox::activated, this,
            [this, party](int i) { m_state->setPartyGstType(party->itemData(i).toString()); });
    chips->addWidget(party);
    chips->addStretch(1);
    return scrollRow(row, this);
}

// Stacks the totals cards, the table header, the rows and the line under them. The cards are left
// out here: showTotals fills the grid and sets the height of the area around it.
QWidget *GstLedgerScreen::buildLedgerContent()
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *totals = new QWidget;
    totals->setObjectName(QStringLiteral("ledgerTotals"));
    m_totals = new QGridLayout(totals);
    m_totals->setContentsMargins(0, 0, 0, 0);
    m_totals->setSpacing(8);
    auto *totalsScroll = m_totalsScroll = new QScrollArea(content);
    totalsScroll->setWidget(totals);
    totalsScroll->setWidgetResizable(true);
    totalsScroll->setFrameShape(QFrame::NoFrame);
    totalsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    layout->addWidget(totalsScroll);

    m_tableHeader = new QFrame(content);
    m_tableHeader->setObjectName(QStringLiteral("ledgerTableHeader"));
    Kit::asCard(m_tableHeader, Kit::Panel::chip, Kit::Fill::quiet);
    auto *header = new QHBoxLayout(m_tableHeader);
    header->setContentsMargins(12, 8, 12 + 14, 8);
    header->setSpacing(6);
    // Labels and weights come from the delegate that draws the rows, so a column changed there
    // changes here too.
    for (int c = 0; c < GstLedgerLineDelegate::columns().size(); ++c) {
        const auto &[label, weight] = GstLedgerLineDelegate::columns()[c];
        QLabel *cell = GstParts::boldLabel(label, Kit::Words::muted, -1, m_tableHeader);
        // Columns 0 to 3 are aligned left, those from 4 on right.
        cell->setAlignment((c >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        header->addWidget(cell, weight);
    }
    layout->addWidget(m_tableHeader);

    m_lines = new QListView(content);
    m_lines->setObjectName(QStringLiteral("ledgerLines"));
    m_lines->setAccessibleName(QStringLiteral("Ledger entries"));
    setUpCardList(m_lines, Ground::surface());
    // The rows are part of the page's one scroll: the list is as tall as its rows.
    m_lines->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lines->setModel(m_state->lines());
    m_delegate = new GstLedgerLineDelegate(m_lines);
    m_lines->setItemDelegate(m_delegate);
    // The list's height is fixed, so it must be set again whenever the number of rows changes.
    // Inserted rows, removed rows and a reset each lead to fitLines; without that, new rows would
    // be cut off, as the list shows no scroll bar.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_state->lines(), signal, this, &GstLedgerScreen::fitLines);
    connect(m_state->lines(), &QAbstractItemModel::modelReset, this, &GstLedgerScreen::fitLines);
    layout->addWidget(m_lines);

    m_showing = new QLabel(content);
    m_showing->setObjectName(QStringLiteral("ledgerShowing"));
    m_showing->setAlignment(Qt::AlignCenter);
    m_showing->setWordWrap(true);
    layout->addWidget(m_showing);
    return content;
}

// Wraps a tab's content in a panel that shows the content, the spinner, the failure or the empty
// text, following that tab's load state. The panel is also kept in m_places under the tab's
// number.
QWidget *GstLedgerScreen::tabPlace(Tab tab, QWidget *content, const QString &emptyText)
{
    auto *panel = m_places[int(tab)] = new StatePanel;
    panel->setObjectName(QStringLiteral("tabPlace%1").arg(int(tab)));
    panel->setContent(content);
    panel->setEmptyState({.title = emptyText,
                          .text = QString(),
                          .icon = Icons::document,
                          .actionLabel = QStringLiteral("Refresh"),
                          .action = [this]() { m_state->refreshActiveTab(); }});
    panel->follow(m_state->loadState(tab));
    // As tall as the page it shows: hidden content (rows of a period that failed) does not stretch the page.
    panel->setFitted(true);
    // The spinner, the failure and "nothing found" take a fixed place in the page; the content its own
    // height. Connected after follow(), so the panel has turned to its page first.
    const auto fit = [panel]() {
        // Content gets no minimum, so a single row leaves a short page; the other views get at
        // least kPanelHeight, 320 pixels.
        panel->setMinimumHeight(panel->showing() == StatePanel::Showing::Content ? 0 : kPanelHeight);
    };
    connect(m_state->loadState(tab), &LoadState::changed, panel, fit);
    // The signal reports only later changes, so the height for the present state is set by hand.
    fit();
    return panel;
}

// The limit itself is still narrow: 900 gives cards, 901 the table.
bool GstLedgerScreen::isWide() const { return width() > kWideAbove; }

// Works out the height from the row count alone, without asking the view. With rows of 60 and a
// frame of 1, three rows take 3 * 60 + 2 = 182 pixels; no rows leave just the frame. In the narrow
// layout each card counts with its gap, the last one too. The delegate's own flag is read, so it
// must be switched before this is called.
int GstLedgerScreen::linesHeight(int rows) const
{
    const int row = m_delegate->isWide() ? GstLedgerLineDelegate::kRowHeight
                                         : GstLedgerLineDelegate::kCardHeight + GstLedgerLineDelegate::kCardGap;
    return rows * row + 2 * m_lines->frameWidth();
}

void GstLedgerScreen::fitLines() { m_lines->setFixedHeight(linesHeight(m_state->lines()->rowCount())); }

// Tells whether the end of the rows has come into view. It is false while the list is hidden, as
// on another tab. Example: a list starting at 400 with 1200 pixels of rows ends at 1600; scrolled
// by 1000 that is 600, inside a viewport of 700, so more are needed. Scrolled by 800 the end is at
// 800, still below the view.
bool GstLedgerScreen::ledgerNeedsMoreRows() const
{
    if (!m_lines->isVisible() || !m_scroll->widget())
        return false;
    // Where the rows end on the page, counted from the rows held rather than the last layout: in view
    // where the page is scrolled to now.
    const int top = m_lines->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    const int end = top + linesHeight(m_state->lines()->rowCount()) - m_scroll->verticalScrollBar()->value();
    return end <= m_scroll->viewport()->height();
}

// The three tabs share one scroll area, so the paging is tied to the ledger being the active tab;
// scrolling through the summary or the parties must not ask for ledger pages.
void GstLedgerScreen::followLedgerPages()
{
    PageLoader *loader = m_state->ledgerLoader();
    // The whole page scrolls, the ledger's lines inside it; its own line under them tells a failed page.
    followPages(this, PageFeed::of(loader),
                {.page = m_scroll,
                 .endInView = [this] { return ledgerNeedsMoreRows(); },
                 .active = [this] { return m_state->activeTab() == Tab::Ledger; }});
    // A new list (another period, filter or search) starts from the top of the page.
    connect(loader, &PageLoader::firstPageLoaded, this, [this]() { m_scroll->verticalScrollBar()->setValue(0); });
}

Kit::Tone GstLedgerScreen::netColour(const Gst::NetLiabilityData &net) { return GstSummaryPane::netColour(net); }

void GstLedgerScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}

// Switches between table and cards. It runs on each resize but does work only when the limit is
// crossed: 1000 to 1200 changes nothing, 905 to 890 rebuilds.
void GstLedgerScreen::updateLayout()
{
    const bool wide = isWide();
    // Both flags are compared, because the screen and the delegate each keep their own; the
    // shortcut is taken only when both already match the width.
    if (wide == m_wide && m_delegate->isWide() == wide)
        return;
    m_wide = wide;
    // Must come before fitLines, which takes the row height from the delegate's mode.
    m_delegate->setWide(wide);
    m_tableHeader->setVisible(wide);
    m_lines->setSpacing(0);
    // Rows change height with the layout.
    m_lines->doItemsLayout();
    fitLines();
    // The parties are built for one layout, so they are built anew though their data and revision
    // are the same.
    showParties();
}

// Brings the whole page in line with the state and may be called at any time. The cheap parts are
// set on each call; the sections made of new widgets are rebuilt only when their data changed.
void GstLedgerScreen::showState()
{
    const Tab active = m_state->activeTab();
    if (m_tabs->checkedId() != int(active))
        m_tabs->button(int(active))->setChecked(true);
    m_period->setPeriod(m_state->period());
    m_ledgerFilters->setVisible(active == Tab::Ledger);
    m_partyFilters->setVisible(active == Tab::Parties);
    m_tabPages->setCurrentIndex(int(active));
    // exchange stores the current revision and returns the one shown before. With 3 on view and 4
    // in the state, 4 is stored and 3 != 4 rebuilds the cards; the next call compares 4 with 4 and
    // leaves them. The -1 at the start makes a first revision of 0 count as new.
    if (std::exchange(m_shown[0], m_state->ledgerRevision()) != m_state->ledgerRevision())
        showTotals();
    if (std::exchange(m_shown[1], m_state->summaryRevision()) != m_state->summaryRevision())
        showSummary();
    if (std::exchange(m_shown[2], m_state->partyRevision()) != m_state->partyRevision())
        showParties();
    // Not tied to a revision, since this line also depends on the rows held, on whether a next
    // page exists and on a failed page.
    showShowing();
}

void GstLedgerScreen::showTotals()
{
    GstParts::clearLayout(m_totals);
    // Without data the default totals stand in, so the five cards stay in place and show zero
    // amounts.
    const Gst::GstTotals totals = m_state->ledgerData() ? m_state->ledgerData()->totals : Gst::GstTotals();
    const struct
    {
        const char *name;
        QString label;
        double value;
        Kit::Tone colour;
    } cards[] = {{"totalTaxable", QStringLiteral("Total Taxable"), totals.totalTaxableValue(), Kit::Words::text},
                 {"totalCgst", QStringLiteral("Total CGST"), totals.totalCgstValue(), Kit::Tone(Kit::Role::info, Kit::Shade::light)},
                 {"totalSgst", QStringLiteral("Total SGST"), totals.totalSgstValue(), Kit::Tone(Kit::Role::positive, Kit::Shade::dark)},
                 {"totalIgst", QStringLiteral("Total IGST"), totals.totalIgstValue(), Kit::Tone(Kit::Role::warning, Kit::Shade::light)},
                 {"totalGst", QStringLiteral("Total GST"), totals.totalGstValue(), Kit::Tone(Hue::purple)}};
    int column = 0;
    int height = 0;
    for (const auto &card : cards) {
        QFrame *shown = GstParts::statCard(QLatin1String(card.name), card.label, Format::rupees(card.value), card.colour,
                                 m_totals->parentWidget());
        // The tallest card sets the height for all: hints of 64 and 70 give 70.
        height = std::max(height, shown->sizeHint().height());
        m_totals->addWidget(shown, 0, column);
        m_totals->setColumnStretch(column++, 1);
    }
    // As tall as the cards, with room for the scroll bar a narrow window shows under them.
    m_totalsScroll->setFixedHeight(height + m_totalsScroll->horizontalScrollBar()->sizeHint().height());
}

// Fills the line under the rows. A failed further page takes the whole line in the negative tone;
// otherwise it may hold the count and the note on skipped entries, one below the other.
void GstLedgerScreen::showShowing()
{
    const int held = m_state->lines()->rowCount();
    const qint64 count = m_state->ledgerData() ? m_state->ledgerData()->count : 0;
    const QString more = m_state->morePagesError();
    if (!more.isEmpty()) {
        m_showing->setText(more);
        Kit::words(m_showing, Kit::Tone(Kit::Role::negative));
    } else {
        QStringList lines;
        // The count appears only while pages are still to come: 50 rows held of 120 read "Showing
        // 50 of 120 entries", and the text goes once the last page is in.
        if (m_state->ledgerLoader()->hasNext())
            lines << QStringLiteral("Showing %1 of %2 entries").arg(held).arg(count);
        if (const QString skipped = skippedText(m_state->skipped(Tab::Ledger)); !skipped.isEmpty())
            lines << skipped;
        m_showing->setText(lines.join(QLatin1Char('\n')));
        Kit::words(m_showing, Kit::Words::muted);
    }
    // With nothing to say the label is hidden, so it leaves no gap in the layout.
    m_showing->setVisible(!m_showing->text().isEmpty());
}

// The old widgets are cleared even when there is no data, so figures of an earlier period do not
// stay behind.
void GstLedgerScreen::showSummary()
{
    GstParts::clearLayout(m_summaryLayout);
    if (m_state->summaryData())
        GstSummaryPane::fill(m_summaryLayout, *m_state->summaryData());
}

// Called for new data and for a change of layout, since m_wide chooses the form the parties are
// shown in.
void GstLedgerScreen::showParties()
{
    GstParts::clearLayout(m_partiesLayout);
    if (m_state->partyData())
        GstPartyPane::fill(m_partiesLayout, *m_state->partyData(), m_wide);
}


QCoro::Task<> GstLedgerScreen::pickPeriod()
{
    // The screen may be closed while the picker is open. The guarded pointer turns null then,
    // whereas this would dangle after the wait.
    QPointer<GstLedgerScreen> self(this);
    const DateRange initial = GstLedgerState::pickerStart(m_state->period());
    const std::optional<DateRange> picked =
        co_await pickDateRange(this, initial, GstLedgerState::kFirstPickable, GstLedgerState::kLastPickable,
                               QStringLiteral("Select date range"));
    // The screen is checked before m_state is touched. A picker closed without a choice gives no
    // range, and the period stays as it was.
    if (self && picked)
        self->m_state->setPeriod(*picked);
}
