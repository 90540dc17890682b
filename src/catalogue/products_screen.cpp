#include "catalogue/products_screen.h"
#include "catalogue/template_search_state.h"
#include "catalogue/add_product_dialog.h"
#include "catalogue/ai_product_sheet.h"
#include "catalogue/product_card_delegate.h"
#include "catalogue/product_card_text.h"
#include "catalogue/product_list_model.h"
#include "catalogue/product_list_state.h"
#include "core/spawn.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_grid_view.h"
#include "ui/theme/icons.h"
#include "ui/kit/banner.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include "ui/kit/page_follower.h"
#include "ui/kit/round_button.h"
#include "ui/kit/box_look.h"
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kMargin = 16;
constexpr int kSpacing = 16;
constexpr int kBottomMargin = 120;
constexpr int kFooterHeight = 40;
constexpr int kSkeletonHeight = 154;
constexpr int kSkeletonCards = 6;

enum BodyPage { ListingPage, SearchPage };

// The cell width of `columns` columns in a body `width` wide.
double cellWidthFor(int width, int columns)
{
    return std::max(60.0, double(width - 2 * kMargin - (columns - 1) * kSpacing) / columns);
}

// The cards in one to three columns by the body's width, with the paging footer under them: a small
// spinner while a further page loads, the count once the list has ended.
class ProductGrid : public CardGridView
{
public:
    explicit ProductGrid(QWidget *parent) : CardGridView(parent)
    {
        viewport()->setAutoFillBackground(false);
        setScrollStep(ProductCardDelegate::kCardHeight / 2);
        m_footer = new QWidget(viewport());
        m_footer->setObjectName(QStringLiteral("productListFooter"));
        auto *row = new QHBoxLayout(m_footer);
        row->setContentsMargins(0, 0, 0, 0);
        m_spinner = new Spinner(22, Kit::Tone(Kit::Role::accent).color(), m_footer);
        m_spinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
        row->addWidget(m_spinner, 0, Qt::AlignCenter);
        m_count = roleLabel(QString(), TextRole::Muted, m_footer);
        m_count->setObjectName(QStringLiteral("endOfListText"));
        row->addWidget(m_count, 0, Qt::AlignCenter);
        m_footer->hide();
    }

    // No footer, the spinner (loading) or the count text.
    void setFooter(bool shown, bool loading, const QString &text)
    {
        const bool changed = shown != m_shown;
        m_shown = shown;
        m_spinner->setVisible(shown && loading);
        m_count->setVisible(shown && !loading);
        m_count->setText(text);
        m_footer->setVisible(shown);
        if (changed)
            updateGeometries();
        placeFooter();
    }

    int columns() const { return ProductCardText::columnsFor(width()); }

protected:
    Layout cardLayout(int) const override
    {
        const int columns = this->columns();
        return {.columns = columns,
                .cellWidth = cellWidthFor(width(), columns),
                .cellHeight = double(ProductCardDelegate::kCardHeight),
                .spacingX = double(kSpacing),
                .spacingY = double(kSpacing),
                .left = double(kMargin),
                .top = double(kMargin),
                .bottom = double(kBottomMargin)};
    }

    int footerHeight() const override { return m_shown ? kSpacing + kFooterHeight : 0; }

    void updateGeometries() override
    {
        // The scroll bar lies over the right margin instead of narrowing the cards.
        const int bar = verticalScrollBar()->sizeHint().width();
        if (viewportMargins().right() != -bar) {
            setViewportMargins(0, 0, -bar, 0);
            if (QWidget *container = verticalScrollBar()->parentWidget())
                container->raise();
        }
        CardGridView::updateGeometries();
        placeFooter();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        CardGridView::scrollContentsBy(dx, dy);
        placeFooter();
    }

private:
    void placeFooter()
    {
        const int top = cardsBottom(currentLayout()) + kSpacing - verticalOffset();
        m_footer->setGeometry(kMargin, top, std::max(0, width() - 2 * kMargin), kFooterHeight);
    }

    QWidget *m_footer = nullptr;
    Spinner *m_spinner = nullptr;
    QLabel *m_count = nullptr;
    bool m_shown = false;
};

// Six placeholder cards in the list's columns while a search's first page is on its way.
class SearchSkeleton : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int columns = ProductCardText::columnsFor(width());
        const double cell = cellWidthFor(width(), columns);
        for (int i = 0; i < kSkeletonCards; ++i) {
            const int x = int(kMargin + (i % columns) * (cell + kSpacing));
            const int y = kMargin + (i / columns) * (kSkeletonHeight + kSpacing);
            ProductCardDelegate::paintSkeleton(&p, QRect(x, y, int(cell), kSkeletonHeight));
        }
    }
};
} // namespace

ProductsScreen::ProductsScreen(QString storeId, QWidget *parent) : Screen(parent), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("ProductsScreen"));
    setTitle(QStringLiteral("Products"));
    m_state = new ProductListState(m_storeId, this);
    m_products = new ProductListModel(this);
    m_results = new ProductListModel(this);

    // Under the banner, what could not be read of the list shown; its load or the search under it.
    m_skipped = roleLabel(QString(), TextRole::Error, this);
    m_skipped->setObjectName(QStringLiteral("skippedEntries"));
    m_skipped->setContentsMargins(16, 8, 16, 0);
    m_skipped->hide();
    setHeader(m_skipped);
    buildBanner();
    setContent(buildBody());

    // The next page within a few cards of the end; a failed one is asked again on the next approach.
    // Only the first page may fill the view by itself, with one page more.
    followPages(this,
                PageFeed{.canLoadMore = [this] { return m_state->canLoadMore(); },
                         .loadMore = [this] { m_state->approachEnd(); },
                         .askWhileShort = [this](std::function<bool()> endShown) {
                             m_state->setViewNeedsMore(std::move(endShown));
                         }},
                {.views = {m_listingGrid, m_searchGrid},
                 .distance = ProductListState::kLoadMoreDistance,
                 .fillsView = false});
    connect(m_state, &ProductListState::changed, this, &ProductsScreen::sync);
    // A further page that failed is told, never the list's end; Retry or the next scroll asks it again.
    connect(m_state, &ProductListState::furtherPageFailed, this, [this](const QString &words) {
        QPointer<ProductListState> state = m_state;
        showSnackMessage(this, words, SnackKind::Error, QStringLiteral("Retry"), [state] {
            if (state)
                state->approachEnd();
        });
    });
    sync();
    spawn(m_state->fetchProducts());
}

ProductsScreen::~ProductsScreen() = default;

int ProductsScreen::columnCount() const { return static_cast<const ProductGrid *>(m_listingGrid)->columns(); }

void ProductsScreen::buildBanner()
{
    // The banner's ground: a pale blue strip with a large faint inventory mark in its lower right corner.
    // Left of the round buttons, so that it does not sit behind them.
    const Kit::BannerWash::Mark mark{.icon = Icons::inventory, .size = 96, .fromRight = 282, .top = -16, .rise = 1,
                                         .alpha = 14};
    m_banner = new Kit::BannerWash(mark, this);
    m_banner->setObjectName(QStringLiteral("productsBanner"));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(16, 8 + 8, 16, 16);
    row->setSpacing(12);

    m_back = new Kit::BackButton(Kit::Stand::banner, m_banner);
    connect(m_back, &QToolButton::clicked, this, [this] { AppBar::leavePage(this); });
    row->addWidget(m_back);

    m_titleOrSearch = new QStackedWidget(m_banner);
    m_titleOrSearch->setObjectName(QStringLiteral("titleOrSearch"));

    auto *titleBlock = new QWidget(m_titleOrSearch);
    auto *titles = new QVBoxLayout(titleBlock);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    auto *title = new QLabel(QStringLiteral("Products"), titleBlock);
    title->setObjectName(QStringLiteral("productsTitle"));
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    m_chip = new QLabel(titleBlock);
    m_chip->setObjectName(QStringLiteral("productCount"));
    QFont chipFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    chipFont.setBold(true);
    m_chip->setFont(chipFont);
    Kit::asBadge(m_chip, AppTheme::Role::accent, Kit::BadgeGround::toned);
    titles->addWidget(m_chip, 0, Qt::AlignLeft);
    m_titleOrSearch->addWidget(titleBlock);

    // The inline search field: a pill with the search mark (a spinner while searching) and a clear button.
    auto *pill = new QFrame(m_titleOrSearch);
    pill->setObjectName(QStringLiteral("productSearchPill"));
    pill->setFixedHeight(48);
    Kit::asCard(pill, Kit::Panel::pill);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(16, 0, 8, 0);
    pillRow->setSpacing(8);
    m_fieldIcon = iconLabel(Icons::search, 20, Ink::faint(), pill);
    pillRow->addWidget(m_fieldIcon);
    m_fieldSpinner = new Spinner(18, Kit::Tone(Kit::Role::accent).color(), pill);
    m_fieldSpinner->setObjectName(QStringLiteral("searchSpinner"));
    pillRow->addWidget(m_fieldSpinner);
    m_field = new QLineEdit(pill);
    m_field->setObjectName(QStringLiteral("productSearchField"));
    m_field->setPlaceholderText(QStringLiteral("Search products..."));
    m_field->setAccessibleName(QStringLiteral("Search products"));
    setStyleProperty(m_field, "variant", QStringLiteral("bare"));
    connect(m_field, &QLineEdit::textChanged, m_state, &ProductListState::onSearchChanged);
    // After the state took the text: a search waiting for the pause shows as one under way.
    connect(m_field, &QLineEdit::textChanged, this, &ProductsScreen::sync);
    pillRow->addWidget(m_field, 1);
    m_clear = Kit::roundButton(Kit::RoundKind::clear, Kit::Stand::field, QStringLiteral("Clear search"),
                               QStringLiteral("clearSearchButton"), pill);
    // Emptying the field leaves search, as typing only spaces does.
    connect(m_clear, &QToolButton::clicked, m_field, &QLineEdit::clear);
    pillRow->addWidget(m_clear);
    m_titleOrSearch->addWidget(pill);
    row->addWidget(m_titleOrSearch, 1);

    m_listingButtons = new QWidget(m_banner);
    auto *buttons = new QHBoxLayout(m_listingButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    auto *search = Kit::roundButton(Kit::RoundKind::search, Kit::Stand::banner, QStringLiteral("Search products"),
                                    QStringLiteral("searchButton"), m_listingButtons);
    connect(search, &QToolButton::clicked, this, &ProductsScreen::enterSearch);
    buttons->addWidget(search);
    auto *add = Kit::roundButton(Kit::RoundKind::add, Kit::Stand::banner, QStringLiteral("Add product"),
                                 QStringLiteral("addProductButton"), m_listingButtons);
    connect(add, &QToolButton::clicked, this, &ProductsScreen::showAddDialog);
    buttons->addWidget(add);
    auto *reload = Kit::roundButton(Kit::RoundKind::refresh, Kit::Stand::banner, QStringLiteral("Refresh"),
                                    QStringLiteral("refreshButton"), m_listingButtons);
    connect(reload, &QToolButton::clicked, this, [this] { spawn(m_state->fetchProducts()); });
    buttons->addWidget(reload);
    row->addWidget(m_listingButtons);

    m_closeSearch = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::banner, QStringLiteral("Close search"),
                                     QStringLiteral("closeSearchButton"), m_banner);
    connect(m_closeSearch, &QToolButton::clicked, m_state, &ProductListState::exitSearchMode);
    row->addWidget(m_closeSearch);
    setHeader(m_banner);
}

CardGridView *ProductsScreen::buildGrid(ProductListModel *model, const QString &objectName, const QString &name)
{
    auto *grid = new ProductGrid(m_body);
    grid->setObjectName(objectName);
    grid->setAccessibleName(name);
    grid->setItemDelegate(new ProductCardDelegate(grid));
    grid->setModel(model);
    connect(grid, &CardGridView::cardActivated, this, [this](const QModelIndex &index) {
        if (const Json *record = RecordListModel::recordAt(index))
            spawn(openProduct(*record));
    });
    return grid;
}

QWidget *ProductsScreen::buildBody()
{
    // The listing is the page's load, in the page's panel; the search is a pane over it with its own.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("productsBody"));

    StatePanel *listing = statePanel();
    listing->setNames(QStringLiteral("products"));
    m_listingGrid = buildGrid(m_products, QStringLiteral("productGrid"), QStringLiteral("Products"));
    PullToRefresh::install(
        m_listingGrid, [this] { return !m_state->isLoading() && !m_state->isLoadingMore(); },
        [this] { spawn(m_state->fetchProducts()); });
    listing->setEmptyState({.title = QStringLiteral("No products found"),
                            .icon = Icons::inventory,
                            .objectName = QStringLiteral("productsEmptyState")});
    m_body->insertWidget(ListingPage, m_listingGrid);

    auto *search = new StatePanel(m_body, QStringLiteral("productSearch"));
    // While a search's first page is on its way, placeholder cards stand in the results' place.
    auto *skeleton = new SearchSkeleton(search);
    skeleton->setObjectName(QStringLiteral("searchSkeleton"));
    search->setLoadingView(skeleton);
    m_searchGrid = buildGrid(m_results, QStringLiteral("searchResultGrid"), QStringLiteral("Search results"));
    PullToRefresh::install(
        m_searchGrid, [this] { return !m_state->isSearching() && !m_state->activeQuery().isEmpty(); },
        [this] { spawn(m_state->runSearch(m_state->activeQuery(), true)); });
    search->setContent(m_searchGrid);
    search->setEmptyState({.title = QString(),
                           .text = QStringLiteral("Try a different keyword"),
                           .icon = Icons::searchOff,
                           .objectName = QStringLiteral("noResultsState")});
    search->follow(m_state->searchState());
    m_noResultsTitle = search->findChild<QLabel *>(QStringLiteral("emptyTitle"));
    m_body->insertWidget(SearchPage, search);
    return m_body;
}

void ProductsScreen::sync()
{
    const ProductListState &s = *m_state;
    m_products->show(s.products());
    m_results->show(s.searchResults());

    m_body->setCurrentIndex(s.searchMode() ? SearchPage : ListingPage);
    // The listing's load while it shows; the search pane says its own.
    follow(s.searchMode() ? nullptr : s.listingState());
    const QString skipped = s.skippedText();
    m_skipped->setText(skipped);
    m_skipped->setVisible(!skipped.isEmpty());
    m_noResultsTitle->setText(QStringLiteral("No results for \"%1\"").arg(s.activeQuery()));
    const bool listed = !s.searchMode() && s.listingState()->hasContent() && !s.products().empty();
    // The first cards to show take the keyboard from the page's Back button, where opening the page put it.
    if (listed && !m_cardsFocused && isVisible()) {
        m_cardsFocused = true;
        QWidget *focus = QApplication::focusWidget();
        if (!focus || focus == m_back || !isAncestorOf(focus)) {
            if (!m_listingGrid->currentIndex().isValid())
                m_listingGrid->setCurrentIndex(m_products->index(0));
            m_listingGrid->setFocus(Qt::OtherFocusReason);
        }
    }

    static_cast<ProductGrid *>(m_listingGrid)
        ->setFooter(!s.products().empty() && (s.isLoadingMore() || !s.hasMore()), s.isLoadingMore(),
                    ProductListState::endOfListText(int(s.products().size())));
    static_cast<ProductGrid *>(m_searchGrid)
        ->setFooter(!s.searchResults().empty() && (s.isLoadingMoreSearch() || !s.searchHasMore()),
                    s.isLoadingMoreSearch(),
                    ProductListState::endOfListText(int(s.searchResults().size()), QStringLiteral("result")));

    m_chip->setText(s.chipText());
    m_chip->setVisible(!m_chip->text().isEmpty());
    m_titleOrSearch->setCurrentIndex(s.searchMode() ? 1 : 0);
    m_listingButtons->setVisible(!s.searchMode());
    m_closeSearch->setVisible(s.searchMode());
    m_fieldSpinner->setVisible(s.isSearching());
    m_fieldIcon->setVisible(!s.isSearching());
    m_clear->setVisible(!m_field->text().isEmpty());
}

void ProductsScreen::enterSearch()
{
    m_state->enterSearchMode();
    m_field->setFocus(Qt::OtherFocusReason);
}

QCoro::Task<> ProductsScreen::openProduct(Json record)
{
    Navigator *navigator = this->navigator();
    if (!navigator)
        co_return;
    ScreenArgs args;
    args.storeId = m_storeId;
    args.combinationId = jsonString(record, "id");
    args.record = record;
    QPointer<ProductsScreen> self(this);
    (void)co_await navigator->push(ScreenRegistry::instance().build(ScreenNames::ProductDetail, args));
    // Whatever the detail did, the list shows the products as they are now.
    if (self)
        co_await self->m_state->fetchProducts();
}

void ProductsScreen::showAddDialog()
{
    AddProductDialog *dialog = AddProductDialog::open(this, m_storeId);
    if (!dialog)
        return;
    connect(dialog, &AddProductDialog::aiProductRequested, this, [this](const QString &text) { openAiSheet(text); });
    // A product added, or one that may have been, shows in the list behind the dialog.
    const auto reload = [this] { spawn(m_state->fetchProducts()); };
    connect(dialog->state(), &TemplateSearchState::succeeded, this, reload);
    connect(dialog->state(), &TemplateSearchState::maybeSaved, this, reload);
}

void ProductsScreen::openAiSheet(const QString &text)
{
    spawn([](QPointer<ProductsScreen> self, QString storeId, QString text) -> QCoro::Task<> {
        co_await AiProductBottomSheet::open(self, storeId, text);
        // The sheet may have added a product (or one may have been, without an answer to read).
        if (self)
            co_await self->m_state->fetchProducts();
    }(this, m_storeId, text));
}
