/*
 * Shows the stock batches of one rack as a page: a banner with the search field, sort and quick
 * filters over a stack that holds the rack's list or the search hits. The screen keeps no list
 * data of its own; clicks, typing and scrolling are passed to a RackBatchesState, which loads and
 * then emits changed(). That signal runs sync(), which copies the state into the models, chips,
 * badge and panels, so data flows one way from state to widgets. Channel switches and the detail
 * sheet go through the same state, and its failure signals end as snack messages. Coroutines are
 * started with spawn(), and what can outlive the screen holds a QPointer.
 */
#include "stock/rack_details_screen.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "stock/stock_batch_cards.h"
#include "stock/batch_detail_sheet.h"
#include "stock/rack_batches_state.h"
#include "stock/stock_format.h"
#include "ui/kit/panel.h"
#include "ui/record_list_model.h"
#include "stock/stock_sheet_parts.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/page_follower.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/badge.h"
#include "ui/kit/choice_sheet.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The values are the pages' indexes in m_body, used both to insert the pages and to choose the
// current one. buildBody() must insert them in this order, because QStackedWidget appends a widget
// whose index lies past the end.
enum BodyPage { ListingPage, ResultsPage };

// Fills its whole rectangle with the accent fill tone; the chip row inside it is made see-through
// so that this colour carries on behind the chips.
class RackBanner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
    }
};

// Makes one chip of the banner's row, owned by `parent`. An empty `icon` leaves the chip with text
// only, as the quick filters use it. The caller still has to add it to a layout and connect it.
QPushButton *chip(const QString &text, QStringView icon, const QString &objectName, bool checkable, QWidget *parent)
{
    auto *button = new Kit::Chip(text, Kit::Role::accent, parent);
    button->setObjectName(objectName);
    button->setCheckable(checkable);
    if (!icon.isEmpty())
        button->setIcon(svgIconPixmap(icon, 16, Ink::title()));
    Kit::focusRing(button, Kit::Role::accent);
    return button;
}
} // namespace

// The order of the steps matters. `storeId` is copied into m_storeId first and moved into the
// state afterwards. The state has to exist before the banner and body are built, since both
// connect to it or follow its loads, and the grids exist only once buildBody() has run, so
// followPages() comes after it.
RackDetailsScreen::RackDetailsScreen(QString storeId, QString rackId, QString godownId, QString rackName,
                                     QWidget *parent)
    : Screen(parent), m_storeId(storeId), m_rackName(std::move(rackName))
{
    setObjectName(QStringLiteral("RackDetailsScreen"));
    setTitle(m_rackName);
    m_state = new RackBatchesState(std::move(storeId), std::move(rackId), std::move(godownId), this);
    // Both models share this test, so a batch found in the rack's list and among the hits counts
    // as updating in both. It asks the state at each call and stores nothing.
    const auto updating = [this](const Json &record) { return m_state->isUpdating(RackBatchesState::batchId(record)); };
    m_products = new StockBatchModel(updating, this);
    m_results = new StockBatchModel(updating, this);
    buildBanner();
    setContent(buildBody());
    // The next page near the end of what is shown; a failed one is asked again on the next approach.
    followPages(this, PageFeed{.canLoadMore = [this] { return m_state->canLoadMore(); }, .loadMore = [this] { m_state->approachEnd(); }},
                {.views = {m_listingGrid, m_searchGrid}, .fillsView = false});
    connect(m_state, &RackBatchesState::changed, this, &RackDetailsScreen::sync);
    connect(m_state, &RackBatchesState::accessFailed, this,
            [this](const QString &text) { showSnackMessage(this, text, SnackKind::Error); });
    // A further page that failed is told, never the list's end; Retry or the next scroll asks it again.
    connect(m_state, &RackBatchesState::furtherPageFailed, this, [this](const QString &words) {
        // The screen owns the state, and the message with its Retry may still be up when the
        // screen is gone, hence the guarded pointer. Retry asks for the next page of what is shown
        // at the moment of the click, which is the search's if the user has switched to it
        // meanwhile.
        QPointer<RackBatchesState> state = m_state;
        showSnackMessage(this, words, SnackKind::Error, QStringLiteral("Retry"), [state] {
            if (state)
                state->approachEnd();
        });
    });
    connect(m_state, &RackBatchesState::accessMaybeSaved, this,
            [this](const QString &text) { showMaybeSaved(this, text); });
    // Nothing has emitted changed() for this screen yet, so the widgets are brought in line by
    // hand before the first load starts.
    sync();
    spawn(m_state->reload());
}

RackDetailsScreen::~RackDetailsScreen() = default;

// Builds the header from top to bottom: title row, search row, chip row. Texts and checks that
// depend on the state stay blank here, and sync() fills them in.
void RackDetailsScreen::buildBanner()
{
    auto *banner = new RackBanner(this);
    banner->setObjectName(QStringLiteral("rackBanner"));
    auto *column = new QVBoxLayout(banner);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    m_back = new Kit::BackButton(Kit::Stand::banner, banner);
    connect(m_back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(m_back);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    auto *title = new QLabel(banner);
    title->setObjectName(QStringLiteral("rackTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    titleFont.setBold(true);
    title->setFont(titleFont);
    // The title is cut to 420 pixels with an ellipsis, measured in the bold font set just before;
    // the tooltip keeps the full name.
    title->setText(QFontMetrics(titleFont).elidedText(m_rackName, Qt::ElideRight, 420));
    title->setToolTip(m_rackName);
    titles->addWidget(title);
    m_count = new Kit::Badge(QString(), Kit::Tone(Kit::Role::accent), banner);
    m_count->setObjectName(QStringLiteral("itemCount"));
    titles->addWidget(m_count, 0, Qt::AlignLeft);
    row->addLayout(titles, 1);
    m_searchButton = Kit::roundButton(Kit::RoundKind::search, Kit::Stand::banner, QStringLiteral("Search"),
                                      QStringLiteral("searchButton"), nullptr);
    connect(m_searchButton, &QToolButton::clicked, this, &RackDetailsScreen::toggleSearch);
    row->addWidget(StockSheetParts::captioned(QStringLiteral("SEARCH"), m_searchButton, banner));
    auto *reload = Kit::roundButton(Kit::RoundKind::refresh, Kit::Stand::banner, QStringLiteral("Refresh"),
                                    QStringLiteral("refreshButton"), nullptr);
    connect(reload, &QToolButton::clicked, this, [this] { spawn(m_state->reload()); });
    row->addWidget(StockSheetParts::captioned(QStringLiteral("REFRESH"), reload, banner));
    column->addLayout(row);

    m_searchRow = new QFrame(banner);
    m_searchRow->setObjectName(QStringLiteral("batchSearchPill"));
    m_searchRow->setFixedHeight(44);
    Kit::outline(m_searchRow, Kit::Panel::pill);
    auto *searchLine = new QHBoxLayout(m_searchRow);
    searchLine->setContentsMargins(14, 0, 14, 0);
    searchLine->addWidget(iconLabel(Icons::search, 18, Ink::faint(), m_searchRow));
    m_field = new QLineEdit(m_searchRow);
    m_field->setObjectName(QStringLiteral("batchSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search items..."));
    m_field->setAccessibleName(QStringLiteral("Search items"));
    setStyleProperty(m_field, "variant", QStringLiteral("bare"));
    // textChanged also fires when the program changes the text, unlike textEdited, so the clear()
    // in toggleSearch() reaches the state too.
    connect(m_field, &QLineEdit::textChanged, m_state, &RackBatchesState::onSearchChanged);
    searchLine->addWidget(m_field, 1);
    m_searchRow->hide();
    column->addWidget(m_searchRow);

    // Sort, the filter note and the quick filters, scrolling sideways when narrow.
    auto *chips = new QWidget;
    // The layout belongs to `chips`, which has no parent until the scroll area takes it over in
    // setWidget() below.
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    auto *sort = chip(QStringLiteral("Sort"), Icons::tune, QStringLiteral("sortChip"), false, chips);
    connect(sort, &QPushButton::clicked, this, [this] { spawn(showSortOptions()); });
    chipRow->addWidget(sort);
    auto *filter = chip(QStringLiteral("Filter"), Icons::tune, QStringLiteral("filterChip"), false, chips);
    connect(filter, &QPushButton::clicked, this,
            [this] { showSnackMessage(this, QStringLiteral("Advanced filters coming soon!"), SnackKind::Plain); });
    chipRow->addWidget(filter);
    chipRow->addWidget(separatorLine(true, chips));
    using Filter = RackBatchesState::Filter;
    // Makes a checkable quick filter and ties it to one Filter value. The click flips the button
    // by itself and the state flips its own flag; sync() then sets the check from the state, which
    // has the last word.
    const auto toggle = [this, chips, chipRow](const QString &text, const QString &name, Filter which) {
        auto *button = chip(text, {}, name, true, chips);
        connect(button, &QPushButton::clicked, this, [this, which] { m_state->toggleFilter(which); });
        chipRow->addWidget(button);
        return button;
    };
    m_last7Days = toggle(QStringLiteral("7d"), QStringLiteral("filter7d"), Filter::Last7Days);
    m_available = toggle(QStringLiteral("Available"), QStringLiteral("filterAvailable"), Filter::Available);
    m_lowStock = toggle(QStringLiteral("Low Stock"), QStringLiteral("filterLowStock"), Filter::LowStock);
    chipRow->addStretch();
    auto *chipScroll = new QScrollArea(banner);
    chipScroll->setObjectName(QStringLiteral("chipRow"));
    chipScroll->setWidget(chips);
    chipScroll->setWidgetResizable(true);
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The height is read once the chips are in the row, because an empty row would give too small
    // a hint.
    chipScroll->setFixedHeight(chips->sizeHint().height() + 14);
    // The banner shows through the scroll area and the row in it.
    chipScroll->viewport()->setAutoFillBackground(false);
    // This has to follow setWidget(), which turns the background fill on for the widget it is
    // given.
    chips->setAutoFillBackground(false);
    column->addWidget(chipScroll);
    setHeader(banner);
}

// Makes a card grid over `model`, with the same card and switch handling for the rack's list and
// the hits. The grid is parented to m_body, so the stack must have been created before.
StockBatchGrid *RackDetailsScreen::buildGrid(StockBatchModel *model, const QString &objectName)
{
    auto *grid = new StockBatchGrid(m_body);
    grid->setObjectName(objectName);
    grid->setAccessibleName(QStringLiteral("Stock batches"));
    grid->setItemDelegate(new StockBatchDelegate(grid));
    grid->setModel(model);
    connect(grid, &CardGridView::cardActivated, this, [this](const QModelIndex &index) {
        if (const Json *record = RecordListModel::recordAt(index))
            spawn(BatchDetailSheet::open(this, m_state, *record));
    });
    // A switch sends both flags, so the one that was not touched is sent back as the record has
    // it. With web on and pos off, the web tile sends (false, false) and the pos tile sends (true,
    // true). Any other action sends nothing.
    connect(grid, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        const Json *record = RecordListModel::recordAt(index);
        if (!record)
            return;
        const bool web = StockFormat::flagOn(StockFormat::valueOf(*record, "is_accessible_online"));
        const bool pos = StockFormat::flagOn(StockFormat::valueOf(*record, "is_accessible_pos"));
        const QString id = RackBatchesState::batchId(*record);
        if (action == StockBatchDelegate::WebTile)
            spawn(m_state->updateAccess(id, !web, pos));
        else if (action == StockBatchDelegate::PosTile)
            spawn(m_state->updateAccess(id, web, !pos));
    });
    // A list loaded again from its first page starts at its top.
    connect(model, &QAbstractItemModel::modelReset, grid, &QAbstractItemView::scrollToTop);
    return grid;
}

// Fills the stack and returns it as the page's content. The rack's list goes in as a bare grid,
// because its loading, failure and empty states are shown by the page's own panel; the hits go in
// wrapped in a second panel.
QWidget *RackDetailsScreen::buildBody()
{
    // The rack's list is the page's load, in the page's panel; the search is a pane over it with its own.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("rackBody"));
    StatePanel *listing = statePanel();
    listing->setNames(QStringLiteral("batches"));
    m_listingGrid = buildGrid(m_products, QStringLiteral("batchGrid"));
    // Pulling down is accepted only while no first page loads, so a pull can't start a second
    // reload on top of a running one.
    PullToRefresh::install(
        m_listingGrid, [this] { return !m_state->isLoading(); }, [this] { spawn(m_state->reload()); });
    listing->setEmptyState({.title = QStringLiteral("Rack is Empty"),
                            .icon = Icons::inventory,
                            .objectName = QStringLiteral("batchesEmptyState")});
    // The title labels of both panels are collected so that sync() can reword them together. It
    // writes to each entry without testing it, so a label of this name must exist in the panel by
    // now.
    m_emptyTitles << listing->findChild<QLabel *>(QStringLiteral("emptyTitle"));
    m_body->insertWidget(ListingPage, m_listingGrid);

    auto *search = m_searchPanel = new StatePanel(m_body, QStringLiteral("batchSearch"));
    m_searchGrid = buildGrid(m_results, QStringLiteral("searchGrid"));
    PullToRefresh::install(
        m_searchGrid, [this] { return !m_state->isSearching(); }, [this] { spawn(m_state->runSearch()); });
    search->setContent(m_searchGrid);
    // The title is left blank because sync() writes it, depending on whether a text is typed.
    search->setEmptyState({.title = QString(),
                           .icon = Icons::inventory,
                           .objectName = QStringLiteral("batchSearchEmptyState")});
    // This is the starting point only; sync() may point the panel at the rack's load for a while
    // and back again.
    search->follow(m_state->searchState());
    m_emptyTitles << search->findChild<QLabel *>(QStringLiteral("emptyTitle"));
    m_body->insertWidget(ResultsPage, search);
    return m_body;
}

// Flips the search field. The state is told first, since it decides what is visible; the field's
// text is this screen's to clear when the search closes.
void RackDetailsScreen::toggleSearch()
{
    const bool visible = !m_state->isSearchVisible();
    m_state->setSearchVisible(visible);
    if (!visible) {
        m_field->clear();
    } else {
        // The row is shown here directly, so that the field is visible when it takes the focus,
        // whatever sync() does and when.
        m_searchRow->show();
        m_field->setFocus(Qt::OtherFocusReason);
    }
}

// Offers the sort keys in a sheet and applies the choice, which loads the list from its first page
// again. `options` is used again after the wait, and the answer is an index into it, so that list
// must keep its order meanwhile.
QCoro::Task<> RackDetailsScreen::showSortOptions()
{
    const QList<RackBatchesState::SortOption> &options = RackBatchesState::sortOptions();
    Kit::ChoiceSheet choice{.title = QStringLiteral("Sort By"), .titleStyle = AppTheme::TextStyle::TitleLarge};
    for (const RackBatchesState::SortOption &option : options) {
        // The label is not appended yet, so the current size is the index it will get: when the
        // third option matches, two labels are in and `chosen` becomes 2.
        if (option.key == m_state->sortKey())
            choice.chosen = int(choice.options.size());
        choice.options << option.label;
    }
    // The screen can be closed while the sheet is open, so `this` must not be touched after the
    // wait without this check. A sheet closed without a choice leaves the sort as it was.
    QPointer<RackDetailsScreen> self(this);
    const std::optional<int> chosen = co_await Kit::chooseInSheet(this, std::move(choice));
    if (self && chosen)
        self->m_state->setSort(options.at(*chosen).key);
}

// Copies the whole state into the widgets, and can run at any time and any number of times. It
// reads through a const reference, so it starts no load.
void RackDetailsScreen::sync()
{
    const RackBatchesState &s = *m_state;
    m_products->show(s.products());
    m_results->show(s.searchResults());
    // This is the back-end's total and not the number of cards: with 60 batches in the rack, 25
    // loaded and 4 passing the filters, it reads "60 ITEMS".
    m_count->setText(QStringLiteral("%1 ITEMS").arg(s.totalCount()));
    // No count before the rack's first page came (while it loads, or after it failed).
    m_count->setVisible(s.listingState()->hasContent() || s.listingState()->isEmpty());
    m_searchRow->setVisible(s.isSearchVisible());
    Kit::setRoundKind(m_searchButton, s.isSearchVisible() ? Kit::RoundKind::close : Kit::RoundKind::search);
    // setChecked() does not emit clicked(), so setting the chips here doesn't run toggleFilter()
    // again.
    m_last7Days->setChecked(s.filterOn(RackBatchesState::Filter::Last7Days));
    m_available->setChecked(s.filterOn(RackBatchesState::Filter::Available));
    m_lowStock->setChecked(s.filterOn(RackBatchesState::Filter::LowStock));
    m_listingGrid->setLoadingMore(s.isLoadingMore());
    m_searchGrid->setLoadingMore(s.isLoadingMoreSearch());

    // A text typed but blank still shows the rack's list, its empty text already the search's.
    const bool typed = s.isSearchVisible() && !s.fieldText().isEmpty();
    for (QLabel *title : std::as_const(m_emptyTitles))
        title->setText(typed ? QStringLiteral("No matching products found") : QStringLiteral("Rack is Empty"));
    // The state's search mode picks the page, not the open field: a field just opened and still
    // empty leaves the rack's list in view.
    m_body->setCurrentIndex(s.isInSearchMode() ? ResultsPage : ListingPage);
    // The rack's list's load while it shows; the search pane says its own.
    follow(s.isInSearchMode() ? nullptr : s.listingState());
    // REFRESH reloads the rack's list in search mode too: while that load runs, the search body shows it
    // (its progress over the hits, or the spinner), then the search's own state again.
    LoadState *shown = s.isInSearchMode() && s.isLoading() && !s.isSearching() ? s.listingState() : s.searchState();
    // The panel is pointed elsewhere only when its target differs, as sync() runs on each change.
    // After REFRESH in search mode it moves to the rack's load, stays there while that runs, and
    // returns to the search's state afterwards, or sooner if a search starts loading.
    if (m_searchPanel->state() != shown)
        m_searchPanel->follow(shown);
}
