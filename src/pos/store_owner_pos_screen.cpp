/*
 * Builds the counter screen and joins it to PosCatalogue in both directions. Signals from the
 * banner, category menu, grid and search overlay call the catalogue or open dialogs; the
 * catalogue's change signals run the show methods, which read its state again and push it into the
 * widgets. Positions are worked out by hand in relayout(), run on body resizes and on cart or
 * preference changes. The constructor's order matters: catalogue, widgets, connections, a first
 * fill by hand, then start(). The destructor cuts the same links in reverse before the widgets go.
 */
#include "pos/store_owner_pos_screen.h"
#include "core/spawn.h"
#include "pos/pos_banner.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_half.h"
#include "pos/pos_customer_capture.h"
#include "pos/pos_cart_views.h"
#include "pos/pos_catalogue.h"
#include "pos/pos_category_menu.h"
#include "pos/pos_checkout_views.h"
#include "pos/pos_floating_cart_button.h"
#include "ui/theme/icons.h"
#include "pos/pos_product_grid.h"
#include "pos/pos_product_list_model.h"
#include "pos/pos_search_overlay.h"
#include "pos/pos_tools_dialogs.h"
#include "pos/pos_view_preferences.h"
#include "ui/scan_code.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/print_dialog_service.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/desktop_action_controller.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/kit/page_follower.h"
#include "ui/record_list_model.h"
#include "ui/kit/state_panel.h"
#include "ui/theme/tones.h"
#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>


StoreOwnerPOSScreen::StoreOwnerPOSScreen(QString storeId, QString storeName, std::function<void()> onOpenDrawer,
                                         DesktopActionController *actionController, QWidget *parent)
    : Screen(parent),
      m_storeId(std::move(storeId)),
      m_storeName(std::move(storeName)),
      m_onOpenDrawer(std::move(onOpenDrawer)),
      m_actionController(actionController)
{
    setObjectName(QStringLiteral("StoreOwnerPOSScreen"));
    setTitle(QStringLiteral("Sales Panel (POS)"));
    // Reads the members because the parameters were moved from above. The catalogue comes before
    // the widgets since buildProductArea() already follows its load state.
    m_catalogue = new PosCatalogue(m_storeId, m_storeName, this);
    PosCart *cart = PosCartViews::install(m_catalogue, this);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("posBody"));
    // A plain child widget does not paint its palette's Window colour by itself; without this flag
    // the quiet ground set below would not show.
    m_body->setAutoFillBackground(true);
    QPalette background = m_body->palette();
    background.setColor(QPalette::Window, Ground::quiet());
    m_body->setPalette(background);
    // relayout() works from the body's size, and a Resize event arrives once the body already has
    // its new size, so the filter listens there and not on the screen.
    m_body->installEventFilter(this);

    m_banner = new PosBanner(m_storeName, m_body);
    m_categories = new PosCategoryMenu(m_body);
    buildProductArea();

    // The cart half's panel stands here in the wide layout.
    m_checkoutPanel = new QWidget(m_body);
    m_checkoutPanel->setObjectName(QStringLiteral("checkoutPanel"));
    m_checkoutPanel->setAutoFillBackground(true);
    QPalette panel = m_checkoutPanel->palette();
    panel.setColor(QPalette::Window, Ground::surface());
    m_checkoutPanel->setPalette(panel);

    m_cartButton = new PosFloatingCartButton(m_body);
    // A child that is not hidden explicitly appears together with its parent. From here on
    // relayout() alone in this class decides whether the button shows.
    m_cartButton->hide();
    // attach() gets the whole screen, so the checkout panel and the cart button its accessors
    // return have to exist by now.
    PosCheckoutViews::attach(this, cart);
    setContent(m_body);

    // The overlay is a child of the screen, not of the body, so relayout() does not place it;
    // resizeEvent() does.
    m_overlay = new PosSearchOverlay(this);

    // Input goes to the catalogue and the cart half; the tools' dialogs, the scanner and
    // the checkout panel come with their own views.
    connect(m_banner, &PosBanner::menuRequested, this, [this]() {
        // The callback defaults to an empty function, and calling an empty std::function throws.
        if (m_onOpenDrawer)
            m_onOpenDrawer();
    });
    connect(m_banner, &PosBanner::searchRequested, this, &StoreOwnerPOSScreen::focusSearch);
    connect(m_banner, &PosBanner::userRequested, this, [this]() { m_catalogue->cartHalf()->showCustomerProfileDialog(); });
    connect(m_banner, &PosBanner::workflowRequested, this,
            [this]() { m_catalogue->cartHalf()->showCustomerWorkflowDialog(); });
    // A signal's slot cannot await, so this and the next dialogs are started as coroutines through
    // spawn() and the slot returns.
    connect(m_banner, &PosBanner::printRequested, this, [this]() { spawn(PrintDialogService::openSettings(this)); });
    connect(m_banner, &PosBanner::layoutRequested, this, [this]() { spawn(PosLayoutSettingsDialog::open(this, m_catalogue)); });
    connect(m_banner, &PosBanner::menuSyncRequested, this, [this]() { spawn(openMenuSync()); });
    connect(m_banner, &PosBanner::toolsRequested, this, [this]() { spawn(openTools()); });
    connect(m_banner, &PosBanner::scanRequested, this, &StoreOwnerPOSScreen::openQRScanner);
    connect(m_categories, &PosCategoryMenu::categoryChosen, m_catalogue, &PosCatalogue::selectCategory);
    connect(m_categories, &PosCategoryMenu::retryRequested, m_catalogue, &PosCatalogue::retryCategories);
    // One half of a two-way link: typed text goes to the catalogue here, and searchTextChanged
    // below brings the catalogue's text back to the field.
    connect(m_overlay, &PosSearchOverlay::textEdited, m_catalogue, &PosCatalogue::onSearchChanged);
    connect(m_overlay, &PosSearchOverlay::dismissRequested, this, &StoreOwnerPOSScreen::hideDesktopSearchOverlay);

    connect(m_grid, &PosProductGridView::addRequested, this, [this](const QModelIndex &index) {
        // recordAt() answers with a pointer, and a null one, for an index without a record, drops
        // the request.
        if (const Json *product = RecordListModel::recordAt(index))
            m_catalogue->handleAddToCart(*product);
    });
    connect(m_grid, &PosProductGridView::decrementRequested, this, [this](const QModelIndex &index) {
        if (const Json *product = RecordListModel::recordAt(index))
            m_catalogue->decrementProduct(*product);
    });
    connect(m_grid, &PosProductGridView::loadMoreRequested, this, [this]() { spawn(m_catalogue->loadMoreProducts()); });
    connect(m_grid, &PosProductGridView::pullRefreshRequested, this, [this]() { spawn(m_catalogue->pullToRefresh()); });

    // The cards' quantities come from the live records and the cart's lines.
    const PosCatalogue *catalogue = m_catalogue;
    // The live record is used only when its row still holds the same product. If the list has
    // shrunk to 2 records while a card asks for row 3, the size test fails first, nothing is
    // indexed out of range, and the record handed in is counted instead.
    m_products->setQuantityOf([catalogue](int row, const Json &record) {
        const Json &live = catalogue->state().products;
        if (row < int(live.size()) && jsonString(live[size_t(row)], "id") == jsonString(record, "id"))
            return catalogue->productQuantityInCart(live[size_t(row)]);
        return catalogue->productQuantityInCart(record);
    });
    // The grid reads the catalogue's own list: thousands of matches are not copied at each keystroke.
    m_products->showRecords(&m_catalogue->state().products);
    // The model reads the catalogue's list in place, so it learns of new contents only through
    // this signal. The old scroll position means nothing in the new list, hence the jump to the
    // top.
    connect(m_catalogue, &PosCatalogue::productsReplaced, this, [this]() {
        m_products->recordsReplaced();
        m_grid->verticalScrollBar()->setValue(0);
    });
    // Only the count is passed on, because the model reads the records from the shared list: 20
    // new records become recordsAppended(20).
    connect(m_catalogue, &PosCatalogue::productsAppended, this,
            [this](const Json &records) { m_products->recordsAppended(int(records.size())); });
    connect(m_catalogue, &PosCatalogue::productChanged, m_products, &PosProductListModel::quantityChanged);
    connect(m_catalogue, &PosCatalogue::productsStatusChanged, this, &StoreOwnerPOSScreen::showProductsStatus);
    // The menu also listens to the product load: showCategories() keeps quiet about a category
    // failure while the grid reports one, so a change in the product load alone can alter what the
    // menu says.
    connect(m_catalogue, &PosCatalogue::productsStatusChanged, this, &StoreOwnerPOSScreen::showCategories);
    connect(m_catalogue, &PosCatalogue::categoriesChanged, this, &StoreOwnerPOSScreen::showCategories);
    connect(m_catalogue, &PosCatalogue::searchTextChanged, m_overlay, &PosSearchOverlay::setText);
    connect(m_catalogue, &PosCatalogue::viewPreferencesChanged, this, &StoreOwnerPOSScreen::applyViewPreferences);
    connect(m_catalogue, &PosCatalogue::cartChanged, this, &StoreOwnerPOSScreen::showCart);
    connect(m_catalogue, &PosCatalogue::customerChanged, this, &StoreOwnerPOSScreen::showCustomer);
    // The feed holds callbacks and no values, so each question is answered from the catalogue's
    // state at that moment. The endShown predicate is not evaluated here but moved on to the
    // catalogue.
    followPages(this,
                PageFeed{.canLoadMore = [this] { return m_catalogue->canLoadMore(); },
                         .lastPageFailed = [this] { return m_catalogue->nextPageFailed(); },
                         .loadMore = [this] { spawn(m_catalogue->loadMoreProducts()); },
                         .askWhileShort = [this](std::function<bool()> endShown) {
                             m_catalogue->setNeedsMore(std::move(endShown));
                         }},
                {.views = {m_grid}});

    // The signals above report changes only, so the starting state is pushed in once by hand.
    // showCart() and applyViewPreferences() also run relayout(), which needs all the widgets
    // created above.
    showCategories();
    showProductsStatus();
    showCart();
    showCustomer();
    applyViewPreferences();

    // The catalogue keeps no claim on the screen: a QPointer turns null when the screen is
    // destroyed, and a late call then does nothing.
    QPointer<StoreOwnerPOSScreen> self(this);
    m_catalogue->start(actionController, [self]() {
        if (self)
            self->focusSearch();
    });
    // After the first frame the workflow asks for the customer or loads the walk-in customer.
    QPointer<PosCart> cartGuard(cart);
    // The guard is on the cart and not on the screen, as the cart is what the callback touches.
    PosViewPreferences::loadCustomerPreferences(m_catalogue, [cartGuard](const QString &workflow) {
        if (cartGuard)
            cartGuard->customers()->afterFirstFrame(workflow);
    });
}

QCoro::Task<> StoreOwnerPOSScreen::openMenuSync()
{
    // The screen may be destroyed while the dialog is open, so after the co_await members are
    // reached through this guard and never through a bare `this`.
    QPointer<StoreOwnerPOSScreen> self(this);
    const bool synced = co_await MenuSyncDialog::open(this, m_catalogue->storeId());
    if (!synced || !self)
        co_return;
    // The synced products may sit in the category on show: both reload, neither awaited.
    PosCatalogue *catalogue = self->m_catalogue;
    // With no category selected, kAllCategoryId takes its place, so the product reload always has
    // a category to ask for.
    spawn(catalogue->fetchCategories());
    spawn(catalogue->fetchProductsByCategory(catalogue->state().selectedCategoryId.value_or(PosCatalogue::kAllCategoryId),
                                             true));
}

QCoro::Task<> StoreOwnerPOSScreen::openTools()
{
    QPointer<StoreOwnerPOSScreen> self(this);
    const std::optional<PosToolsSheet::Tool> tool = co_await PosToolsSheet::open(this);
    if (!tool || !self)
        co_return;
    // One check of self before the switch is enough: each case evaluates self before it suspends
    // and nothing uses it after the inner co_await. A new case that goes on working after an await
    // needs its own check.
    switch (*tool) {
    case PosToolsSheet::LayoutSettings:
        co_await PosLayoutSettingsDialog::open(self, self->m_catalogue);
        break;
    case PosToolsSheet::MenuSync:
        co_await self->openMenuSync();
        break;
    case PosToolsSheet::PrintSettings:
        co_await PrintDialogService::openSettings(self);
        break;
    case PosToolsSheet::CustomerWorkflow:
        self->m_catalogue->cartHalf()->showCustomerWorkflowDialog();
        break;
    }
}

void StoreOwnerPOSScreen::openQRScanner()
{
    Navigator *nav = navigator();
    if (!nav)
        return;
    // The lambda captures nothing on purpose. Its closure is a temporary that dies at the end of
    // this statement, while parameters are copied into the coroutine's frame and last through the
    // scan. The QPointer covers a screen closed meanwhile; a scan without a code ends quietly.
    spawn([](QPointer<PosCatalogue> catalogue, Navigator *nav) -> QCoro::Task<> {
        const std::optional<QString> code = co_await scanCode(nav);
        if (catalogue && code)
            co_await catalogue->searchScannedCode(*code);
    }(m_catalogue, nav));
}

StoreOwnerPOSScreen::~StoreOwnerPOSScreen()
{
    // The catalogue goes first: nothing it still hears may reach half-deleted widgets. The grid
    // stops reading its list before.
    disconnect(m_catalogue, nullptr, this, nullptr);
    // The model is a child of the screen and outlives the catalogue; null takes it off the list
    // that the delete below frees.
    m_products->showRecords(nullptr);
    // Left to the parent-child cleanup, the catalogue would go only in the base destructors, after
    // this class's own members are already destroyed.
    delete m_catalogue;
    m_catalogue = nullptr;
}

void StoreOwnerPOSScreen::buildProductArea()
{
    // The grid's first page (or the categories before it) loads, fails with Retry and finds nothing
    // through the catalogue's one state; local matches are content and stay usable under it.
    m_productArea = new StatePanel(m_body, QStringLiteral("products"));
    m_productArea->setObjectName(QStringLiteral("productArea"));
    m_productArea->setEmptyState(
        {.title = QStringLiteral("No products found"), .icon = Icons::inventory, .objectName = QStringLiteral("productsEmpty")});
    m_grid = new PosProductGridView(m_productArea);
    // A Qt view does not own its model, so the screen is made the parent that frees it.
    m_products = new PosProductListModel(this);
    m_grid->setModel(m_products);
    m_productArea->setContent(m_grid);
    m_productArea->follow(m_catalogue->productsLoad());
}

// Nothing is cached: the answer is worked out from the screen's width at each call, by the same
// forWidth() that relayout() calls with the body's width.
PosFrameLayout StoreOwnerPOSScreen::frameLayout() const
{
    return PosFrameLayout::forWidth(m_catalogue->state().view, width());
}

QString StoreOwnerPOSScreen::productAreaState() const
{
    switch (m_productArea->showing()) {
    case StatePanel::Showing::Loading:
        return QStringLiteral("loading");
    case StatePanel::Showing::Failure:
        return QStringLiteral("error");
    case StatePanel::Showing::Empty:
        return QStringLiteral("empty");
    // Content leaves the switch for the final return. With no default case, compilers can warn
    // here when StatePanel gains another state.
    case StatePanel::Showing::Content:
        break;
    }
    return QStringLiteral("grid");
}

void StoreOwnerPOSScreen::focusSearch()
{
    // isDesktopSearchShown() answers from this flag, not from the overlay, so the overlay has to
    // be closed through hideDesktopSearchOverlay() for the two to agree.
    m_showDesktopSearch = true;
    m_overlay->open();
}

// Runs on the overlay's dismissRequested. The controller is optional and held by a QPointer, so
// closing also works without one or after it has been destroyed.
void StoreOwnerPOSScreen::hideDesktopSearchOverlay()
{
    m_showDesktopSearch = false;
    m_overlay->hide();
    // The dashboard takes the keyboard back so that its shortcuts work again.
    if (m_actionController)
        m_actionController->refocus();
}

void StoreOwnerPOSScreen::refreshProducts() { m_catalogue->refreshProducts(); }

void StoreOwnerPOSScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    // A hidden overlay is left alone; an open one is stretched over the whole screen again, in the
    // screen's own coordinates.
    if (m_overlay->isVisible())
        m_overlay->setGeometry(rect());
}

bool StoreOwnerPOSScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize)
        relayout();
    // The resize is only observed. Passing the event to the base and returning its answer lets the
    // body still receive it; returning true would swallow it.
    return Screen::eventFilter(watched, event);
}

// Places the body's children from the top down; `top` and `left` mark where the free area starts.
// With a body of 1280 by 800, a banner 60 high, a sidebar of 200 and a panel of 360, the products
// get x 200, y 60, width 720 and height 740.
void StoreOwnerPOSScreen::relayout()
{
    const PosCounterState &state = m_catalogue->state();
    const int w = m_body->width();
    const int h = m_body->height();
    const PosFrameLayout frame = PosFrameLayout::forWidth(state.view, w);

    // The width is set before sizeHint() is read, so that the hint can take it into account.
    m_banner->setWindowWidth(w);
    const int bannerHeight = m_banner->sizeHint().height();
    m_banner->setGeometry(0, 0, w, bannerHeight);

    m_categories->setForm(frame.categorySidebar ? PosCategoryMenu::Form::Sidebar : PosCategoryMenu::Form::Chips);
    m_categories->setWide(frame.categoriesWide);
    int top = bannerHeight;
    int left = 0;
    if (frame.categorySidebar) {
        // Rounded, not truncated: 199.6 becomes 200. The product area starts at this same value,
        // so no gap or overlap appears between the two.
        left = int(std::lround(frame.sidebarWidth));
        m_categories->setGeometry(0, top, left, h - top);
    } else {
        m_categories->setGeometry(0, top, w, PosCategoryMenu::kChipStripHeight);
        // The chip strip takes the full width, so whatever follows, the checkout panel included,
        // starts below it.
        top += PosCategoryMenu::kChipStripHeight;
    }
    // Zero without a panel, which gives its width back to the products in the subtraction below.
    const int panelWidth = frame.checkoutPanel ? int(std::lround(state.view.checkoutPanelWidth)) : 0;
    m_checkoutPanel->setVisible(frame.checkoutPanel);
    if (frame.checkoutPanel)
        m_checkoutPanel->setGeometry(w - panelWidth, top, panelWidth, h - top);
    // Side areas wider than the body would give a negative width: 500 - 200 - 360 is -60, which
    // becomes 0.
    m_productArea->setGeometry(left, top, qMax(0, w - left - panelWidth), h - top);
    // The grid's geometry is chosen by the full body width, not by the width left for the product
    // area.
    m_grid->setGridGeometry(PosGridGeometry::forWindow(state.view, w));

    const bool cartButton = PosLayout::showsFloatingCartButton(state.totalProductsInCart, w);
    if (cartButton) {
        // The hint is read again on each pass, since the button shows the cart's count and total.
        // The position is counted back from the bottom right corner: width 800, margin 16 and a
        // button of 180 give x 604.
        const QSize size = m_cartButton->sizeHint();
        m_cartButton->setGeometry(w - PosFloatingCartButton::kMargin - size.width(),
                                  h - PosFloatingCartButton::kMargin - size.height(), size.width(), size.height());
        // The button overlaps the product area, its sibling, and must be stacked above it to be
        // seen and clicked.
        m_cartButton->raise();
    }
    m_cartButton->setVisible(cartButton);
}

void StoreOwnerPOSScreen::showCategories()
{
    const PosCounterState &state = m_catalogue->state();
    const LoadState *load = m_catalogue->categoriesLoad();
    // A failure of the categories is the grid's too, said there with its words and Retry: the menu
    // says it only when the grid does not (a newer product load took its place).
    const bool saidByGrid = m_catalogue->productsLoad()->hasFailed();
    // If the categories fail and the product load has failed too, the menu gets false and the grid
    // speaks for both. Once a newer product load has replaced that failure, the menu gets true and
    // reports it itself.
    m_categories->showCategories(state.categories, state.selectedCategoryId, load->isLoading(),
                                 load->hasFailed() && !saidByGrid);
}

void StoreOwnerPOSScreen::showProductsStatus()
{
    // The grid itself shows through m_productArea; here only its paging footer, which has nothing
    // to offer while a first page is on its way.
    const PosCounterState &state = m_catalogue->state();
    const bool hasProducts = !state.products.empty();
    using Footer = PosProductGridView::Footer;
    Footer footer = Footer::None;
    // During a first load the footer stays None. Otherwise a running next page wins over the
    // button, and an empty list also keeps None, so "no more" never stands under zero products.
    if (!m_catalogue->productsLoad()->isLoading()) {
        if (state.isLoadingMore)
            footer = Footer::LoadingMore;
        else if (hasProducts)
            footer = state.hasNextPage ? Footer::LoadMoreButton : Footer::NoMore;
    }
    m_grid->setFooter(footer);
}

void StoreOwnerPOSScreen::showCart()
{
    const PosCounterState &state = m_catalogue->state();
    // The button gets its new figures before relayout(), which measures it and decides by the same
    // product count whether it shows.
    m_cartButton->setCart(state.totalProductsInCart, state.grandTotal);
    m_products->quantitiesChanged();
    relayout();
}

void StoreOwnerPOSScreen::showCustomer() { m_banner->setCustomerChosen(m_catalogue->state().customerUserId.has_value()); }

void StoreOwnerPOSScreen::applyViewPreferences()
{
    const PosCounterState &state = m_catalogue->state();
    m_grid->setTextOnly(state.view.textOnlyMode);
    m_overlay->setUseOnscreenKeyboard(state.useOnscreenKeyboard);
    // Frame, panel width and grid geometry all derive from state.view, so changed preferences need
    // a new layout even when the size stays the same.
    relayout();
}
