/*
 * Runs the product page: one set of panes that is moved between a narrow page with a single scroll
 * and a wide page of two columns as the width crosses kWideAbove. ProductDetailState holds the
 * record and the chosen tab; the tab controls report to it, and its changed signal leads back to
 * sync(), which refreshes the widgets from the state. Both pages are built once, before
 * applyLayout() first places the panes in one of them. Loading the reviews is queued on a zero
 * timer, so it starts after the layout work has returned.
 */
#include "catalogue/product_detail_screen.h"
#include "catalogue/manufacturing_state.h"
#include "catalogue/product_detail_cards.h"
#include "catalogue/product_detail_format.h"
#include "catalogue/product_detail_parts.h"
#include "catalogue/product_detail_state.h"
#include "catalogue/product_inventory_pane.h"
#include "catalogue/product_manufacturing_pane.h"
#include "catalogue/product_reviews_pane.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/kit/state_panel.h"
#include "ui/kit/widgets.h"
#include "ui/kit/write_button.h"
#include "ui/kit/round_button.h"
#include "ui/navigation/app_bar.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/kit/control_look.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
namespace F = ProductDetailFormat;
using ProductDetailParts::kHeaderHeight;
using ProductDetailParts::kPinnedHeight;
using ProductDetailParts::kSheetOverlap;
using ProductDetailParts::kHeaderFade;
using ProductDetailParts::kLeftColumnWidth;
using ProductDetailParts::kLeftColumnBottom;
using ProductDetailParts::kPad;
using ProductDetailParts::kWidePlaceholderHeight;
using ProductDetailParts::kWideImageAspect;
using ProductDetailParts::kTabNames;
using ProductDetailParts::label;
using ProductDetailParts::HeaderFade;
using ProductDetailParts::NarrowPage;
} // namespace

// The order matters: the state comes first because three of the widgets take it, both pages must
// exist before applyLayout() can move panes into their layouts, and the signals are connected
// before start() so that nothing it emits is missed.
ProductDetailScreen::ProductDetailScreen(QString storeId, QString combinationId, Json product, QWidget *parent)
    : Screen(parent), m_storeId(std::move(storeId)), m_combinationId(std::move(combinationId))
{
    setObjectName(QStringLiteral("ProductDetailScreen"));
    setTitle(QStringLiteral("Product Detail"));
    m_state = new ProductDetailState(m_storeId, m_combinationId, std::move(product), this);

    m_hero = new ProductHeroBanner(this);
    m_details = new ProductDetailCards(m_state, this);
    m_inventoryPane = new ProductInventoryPane(this);
    m_reviewsPane = new ProductReviewsPane(m_state, this);
    m_manufacturingPane = new ProductManufacturingPane(m_state, m_storeId, m_combinationId, this);
    // The BOM cards scroll on their own on the wide page; the narrow page scrolls as a whole.
    m_manufacturingScroll = new QScrollArea(this);
    m_manufacturingScroll->setObjectName(QStringLiteral("manufacturingScroll"));
    m_manufacturingScroll->setWidgetResizable(true);
    m_manufacturingScroll->setFrameShape(QFrame::NoFrame);
    m_manufacturingScroll->hide();

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("detailPages"));
    m_pages->addWidget(buildNarrowPage());
    m_pages->addWidget(buildWidePage());
    setContent(m_pages);
    // The record's load: a spinner or its failure with "Retry" before a record shows, and over the
    // record when a reload fails. Until a record shows, a bar with Back stands above.
    m_stateBar = new AppBar(QString(), AppBar::Tone::Surface, this);
    m_stateBar->setObjectName(QStringLiteral("detailStateBar"));
    m_stateBar->setBackButton(this);
    setHeader(m_stateBar);
    follow(m_state->detailState());
    // A production run held after an unknown result is offered again once the record was read
    // again (a failed reload shows with Retry, which reads it).
    connect(m_state->detailState(), &LoadState::changed, this, [this] {
        const LoadState *detail = m_state->detailState();
        ManufacturingState *manufacturing = m_manufacturingPane->manufacturing();
        // The hold is lifted only when a load has ended without failure. While a reload runs, or
        // after it fails, the run stays held, since the record on screen may not yet show what
        // that run did.
        if (manufacturing->isProductionHeld() && !detail->isLoading() && !detail->hasFailed())
            manufacturing->setProductionHeld(false);
    });

    connect(m_state, &ProductDetailState::changed, this, &ProductDetailScreen::sync);
    connect(m_state, &ProductDetailState::changed, this, [this] {
        const int tab = m_state->tabIndex();
        // m_shownTab keeps the tab from the previous signal, so shown() is called on entering the
        // tab and not on each later change while it stays open. This handler is connected after
        // the one for sync(), so the widgets have already been refreshed when it runs.
        if (tab == ProductDetailState::ManufacturingTab && m_shownTab != tab)
            m_manufacturingPane->shown();
        m_shownTab = tab;
    });
    connect(m_state, &ProductDetailState::notice, this, [this](const QString &text, bool success) {
        showSnackMessage(this, text, success ? SnackKind::Success : SnackKind::Error, kNoticeDuration);
    });
    connect(m_state, &ProductDetailState::maybeSaved, this,
            [this](const QString &text) { showMaybeSaved(this, text); });
    // The width here is only a first guess; resizeEvent() applies the other layout if the real
    // size falls on the other side of the limit.
    applyLayout(width() > kWideAbove);
    sync();
    m_state->start();
}

ProductDetailScreen::~ProductDetailScreen() = default;

// ---- pages ----

QWidget *ProductDetailScreen::buildNarrowPage()
{
    auto *page = new NarrowPage(this);
    page->setObjectName(QStringLiteral("narrowLayout"));
    m_narrowPage = page;

    m_narrowScroll = new QScrollArea(page);
    m_narrowScroll->setObjectName(QStringLiteral("narrowScroll"));
    m_narrowScroll->setWidgetResizable(true);
    m_narrowScroll->setFrameShape(QFrame::NoFrame);
    m_narrowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("narrowContent"));
    Kit::ground(content, Kit::Panel::band, Kit::Fill::page);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Leaves 380 - 32 = 348 pixels free, so the sheet covers the lowest 32 pixels of the picture.
    column->addSpacing(kHeaderHeight - kSheetOverlap);

    // The header picture lies behind the sheet's rounded top, which overlaps it.
    auto *header = new QWidget(content);
    m_headerImage = new ImageSlot(Kit::Panel::band, 96, header);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->addWidget(m_headerImage);
    auto *fade = new HeaderFade(header);
    fade->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->lower();

    auto *sheet = new QFrame(content);
    sheet->setObjectName(QStringLiteral("detailSheet"));
    Kit::asSheet(sheet, Kit::Fill::page);
    m_sheet = new QVBoxLayout(sheet);
    m_sheet->setContentsMargins(kPad, 24, kPad, 40);
    m_sheet->setSpacing(16);

    auto *pills = new QWidget(sheet);
    auto *pillRow = new QHBoxLayout(pills);
    pillRow->setContentsMargins(0, 0, 0, 0);
    pillRow->setSpacing(8);
    for (int i = 0; i < kTabNames.size(); ++i) {
        auto *pill = new QPushButton(kTabNames[i], pills);
        pill->setObjectName(QStringLiteral("tabPill%1").arg(i));
        // No button group keeps the pills exclusive; syncTabs() checks the one whose index is the
        // state's tab and unchecks the rest.
        pill->setCheckable(true);
        pill->setCursor(Qt::PointingHandCursor);
        Kit::asChip(pill);
        // Room for the chosen pill's bold text.
        QFont bold = pill->font();
        bold.setBold(true);
        pill->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(kTabNames[i]) + 40);
        connect(pill, &QPushButton::clicked, this, [this, i] { m_state->onTabChanged(i); });
        pillRow->addWidget(pill);
        m_pills << pill;
    }
    pillRow->addStretch();
    m_sheet->addWidget(pills);   // the banner and cards go above it, the tab below
    column->addWidget(sheet);
    column->addStretch();
    m_narrowScroll->setWidget(content);

    page->scroll = m_narrowScroll;
    page->header = header;
    page->content = content;

    m_pinnedBar = new QWidget(page);
    m_pinnedBar->setObjectName(QStringLiteral("pinnedBar"));
    m_pinnedBar->setAttribute(Qt::WA_StyledBackground);
    Kit::asHeaderBar(m_pinnedBar, Kit::Fill::page);
    auto *barRow = new QHBoxLayout(m_pinnedBar);
    // The left margin of 64 keeps the title clear of the back button, which stands at x = 12 over
    // the bar.
    barRow->setContentsMargins(64, 0, kPad, 0);
    auto *barTitle = label(QString(), AppTheme::TextStyle::TitleMedium, QFont::Bold, Kit::Words::title, m_pinnedBar);
    barTitle->setObjectName(QStringLiteral("pinnedTitle"));
    barRow->addWidget(barTitle, 1);
    // Shown once the scroll value passes 380 - 56 = 324, where only a bar's height of the picture
    // is left: 324 keeps it hidden, 325 shows it.
    m_pinnedBar->hide();
    page->pinned = m_pinnedBar;

    // Created after the scroll area and the pinned bar, so it stacks above both and can still be
    // clicked when the bar appears.
    page->back = new Kit::BackButton(Kit::Stand::picture, page);
    connect(page->back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });

    // The header collapses under the pinned bar once scrolled past.
    connect(m_narrowScroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { m_pinnedBar->setVisible(value > kHeaderHeight - kPinnedHeight); });
    PullToRefresh::install(
        m_narrowScroll, [this] { return !m_state->isLoading(); }, [this] { spawn(m_state->fetchDetail()); });
    // The header's size follows the content's width.
    struct Placer : QObject
    {
        NarrowPage *page;
        HeaderFade *fade;
        Placer(NarrowPage *p, HeaderFade *f) : QObject(p), page(p), fade(f) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Watching the content is needed besides NarrowPage::resizeEvent(), because the
            // content's width can change while the page's stays the same, as when a scroll bar
            // appears.
            if (event->type() == QEvent::Resize) {
                // place() can lead back here by resizing the scroll area and so its content. This
                // ends by itself, because setting an unchanged geometry raises no further resize.
                page->place();
                // Covers the last 120 pixels of the picture, from 380 - 120 = 260 down to 380.
                fade->setGeometry(0, kHeaderHeight - kHeaderFade, page->content->width(), kHeaderFade);
                fade->raise();
            }
            return false;
        }
    };
    content->installEventFilter(new Placer(page, fade));
    return page;
}

QWidget *ProductDetailScreen::buildWidePage()
{
    m_widePage = new QWidget(this);
    m_widePage->setObjectName(QStringLiteral("wideLayout"));
    m_widePage->setAttribute(Qt::WA_StyledBackground);
    Kit::ground(m_widePage, Kit::Panel::band, Kit::Fill::page);
    auto *column = new QVBoxLayout(m_widePage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new AppBar(QStringLiteral("Product Detail"), AppBar::Tone::Surface, m_widePage);
    bar->setObjectName(QStringLiteral("wideAppBar"));
    bar->setBackButton(this);
    column->addWidget(bar);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    auto *leftScroll = new QScrollArea(m_widePage);
    leftScroll->setObjectName(QStringLiteral("wideLeftColumn"));
    leftScroll->setFixedWidth(kLeftColumnWidth);
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *left = new QWidget;
    left->setObjectName(QStringLiteral("wideLeftContent"));
    Kit::ground(left, Kit::Panel::band, Kit::Fill::page);
    m_leftColumn = new QVBoxLayout(left);
    m_leftColumn->setContentsMargins(kPad, kPad, kPad, kLeftColumnBottom);
    m_leftColumn->setSpacing(16);
    m_wideImage = new ImageSlot(Kit::Panel::large, 96, left);
    m_leftColumn->addWidget(m_wideImage);
    m_leftColumn->addStretch();
    leftScroll->setWidget(left);
    row->addWidget(leftScroll);
    row->addWidget(separatorLine(true, m_widePage));

    auto *right = new QWidget(m_widePage);
    // What the tabs need never holds the window above the width at which the page turns narrow.
    right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    m_tabBar = new QTabBar(right);
    m_tabBar->setObjectName(QStringLiteral("wideTabBar"));
    m_tabBar->setExpanding(true);
    m_tabBar->setUsesScrollButtons(true);
    m_tabBar->setDrawBase(false);
    for (const QString &name : kTabNames)
        m_tabBar->addTab(name);
    // Kept as a sheet: the tabs are sub-controls of the bar (QTabBar::tab).
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar { background: %1; } QTabBar::tab { background: %1; color: %2; "
                                           "padding: 12px 16px; border: none; border-bottom: 3px solid transparent; } "
                                           "QTabBar::tab:selected { color: %3; font-weight: bold; "
                                           "border-bottom: 3px solid %3; }")
                                .arg(AppTheme::css(Ground::surface()), AppTheme::css(Ink::muted()), AppTheme::css(Ink::title())));
    // Connected after the tabs are added: QTabBar emits currentChanged when the first tab goes in,
    // which would otherwise reach the state as if the user had chosen it.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) { m_state->onTabChanged(index); });
    rightColumn->addWidget(m_tabBar);
    m_wideTabs = new QStackedWidget(right);
    m_wideTabs->setObjectName(QStringLiteral("wideTabs"));
    rightColumn->addWidget(m_wideTabs, 1);
    row->addWidget(right, 1);
    column->addLayout(row, 1);
    return m_widePage;
}
// ---- the two layouts ----

void ProductDetailScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // A width equal to kWideAbove still counts as narrow.
    const bool wide = event->size().width() > kWideAbove;
    if (wide != m_wide || !m_layoutApplied)
        applyLayout(wide);
    // The batches' figures are sized by the window.
    m_inventoryPane->relayout();
}

// Moves the shared panes into one page's layouts. It first takes them out of every place either
// layout could have put them, so it works from any starting point, including the first call, when
// they are in none; removing a widget that a layout does not hold does nothing.
void ProductDetailScreen::applyLayout(bool wide)
{
    m_wide = wide;
    m_layoutApplied = true;
    QWidget *tabs[] = {m_inventoryPane, m_reviewsPane, m_manufacturingPane};
    for (QWidget *tab : tabs) {
        m_wideTabs->removeWidget(tab);
        m_sheet->removeWidget(tab);
    }
    m_wideTabs->removeWidget(m_manufacturingScroll);
    // takeWidget() gives the pane back without deleting it, whereas setting another widget on the
    // scroll area would delete the old one.
    if (m_manufacturingScroll->widget())
        m_manufacturingScroll->takeWidget();
    m_leftColumn->removeWidget(m_hero);
    m_leftColumn->removeWidget(m_details);
    m_sheet->removeWidget(m_hero);
    m_sheet->removeWidget(m_details);
    if (wide) {
        m_leftColumn->insertWidget(1, m_hero);
        m_leftColumn->insertWidget(2, m_details);
        // Added in tab order, because syncTabs() uses the tab index as the stack index;
        // manufacturing goes in third, inside its scroll area.
        m_wideTabs->addWidget(m_inventoryPane);
        m_wideTabs->addWidget(m_reviewsPane);
        m_manufacturingScroll->setWidget(m_manufacturingPane);
        // On the narrow page syncTabs() hides this pane while another tab is chosen. The stack
        // only shows the scroll area around it, so the pane has to be shown itself.
        m_manufacturingPane->show();
        m_wideTabs->addWidget(m_manufacturingScroll);
    } else {
        // The pills stood at index 0; these two inserts push them to 2, and the panes appended
        // next follow at 3 to 5.
        m_sheet->insertWidget(0, m_hero);
        m_sheet->insertWidget(1, m_details);
        for (QWidget *tab : tabs)
            m_sheet->addWidget(tab);
    }
    m_inventoryPane->setFitted(!wide);
    m_reviewsPane->setFitted(!wide);
    sync();
    if (wide) {
        scheduleReviews();
        // The wide page shows the third tab's content at once.
        QTimer::singleShot(0, m_manufacturingPane->manufacturing(), &ManufacturingState::ensureLoaded);
    }
}

// ---- showing the state ----

void ProductDetailScreen::sync()
{
    const ProductDetailState &s = *m_state;
    m_stateBar->setVisible(!s.hasProduct());
    // Everything below reads the record, so without one only the state bar is switched and the
    // pages stay as they were.
    if (!s.hasProduct())
        return;
    m_pages->setCurrentWidget(m_wide ? m_widePage : m_narrowPage);
    syncHero();
    m_details->sync();
    m_inventoryPane->showBatches(s.inventory());
    syncTabs();
    m_reviewsPane->sync();
}

// Sets the pictures of both pages, also the one not on show, so a change of layout finds them up
// to date.
void ProductDetailScreen::syncHero()
{
    // Trimmed, so a URL made of blanks counts as no picture and gives the placeholder.
    const QString url = F::text(F::valueOf(m_state->product(), "img_url")).trimmed();
    m_headerImage->setUrl(url);
    m_wideImage->setUrl(url);
    // With a picture the height is (440 - 2 * 16) / 1.2 = 340; the placeholder takes 300.
    m_wideImage->setFixedHeight(url.isEmpty() ? kWidePlaceholderHeight
                                              : int((kLeftColumnWidth - 2 * kPad) / kWideImageAspect));
    m_hero->showProduct(*m_state);
    if (auto *pinned = m_pinnedBar->findChild<QLabel *>(QStringLiteral("pinnedTitle")))
        pinned->setText(m_hero->title());
}

// Makes the pills, the tab bar and the visible pane follow the state's tab index. Both tab
// selectors are set in either layout, so the hidden one is right when its page appears.
void ProductDetailScreen::syncTabs()
{
    const int tab = m_state->tabIndex();
    for (int i = 0; i < m_pills.size(); ++i)
        m_pills[i]->setChecked(i == tab);
    {
        // Without the blocker, setCurrentIndex() would emit currentChanged and call onTabChanged()
        // again from inside the refresh that the state's own change started.
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->setCurrentIndex(tab);
    }
    QWidget *tabs[] = {m_inventoryPane, m_reviewsPane, m_manufacturingPane};
    if (m_wide) {
        m_wideTabs->setCurrentIndex(tab);
    } else {
        // The narrow page has no stack: the panes are neighbours in the sheet, and hiding all but
        // the chosen one leaves the page only as tall as the open tab needs.
        for (int i = 0; i < 3; ++i)
            tabs[i]->setVisible(i == tab);
        if (tab == ProductDetailState::ReviewsTab)
            scheduleReviews();
    }
}

// Queues the request for the next turn of the event loop, which keeps ensureReviews() out of the
// sync() or applyLayout() still running. The condition is tested when the timer fires, not when it
// is set: on the narrow page, a user who has left Reviews by then causes no request. Several calls
// can be queued at once, so ensureReviews() may be called repeatedly.
void ProductDetailScreen::scheduleReviews()
{
    QTimer::singleShot(0, this, [this] {
        if (m_wide || m_state->tabIndex() == ProductDetailState::ReviewsTab)
            m_state->ensureReviews();
    });
}
