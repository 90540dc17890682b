/*
 * Shows orders page by page as cards under a banner with status chips, a date filter and a search.
 * Status and dates go into the loader's query and need a new request, while the search text
 * filters the rows already loaded, in a model between the orders and the view. The constructor
 * wires loader, models and widgets together; init() then takes over the store id and starts the
 * requests. The chips come from the back-end or, without its options, from the loaded orders.
 * Loader signals lead to updateBody(), which picks what is shown, and size changes lead to
 * updateLayout().
 */
#include "orders/orders_list_screen.h"
#include "ui/kit/shown_text.h"
#include "ui/kit/card_list.h"
#include "core/log.h"
#include "core/page_loader.h"
#include "core/spawn.h"
#include "ui/navigation/drawer_service.h"
#include "ui/theme/icons.h"
#include "orders/order_list_model.h"
#include "orders/order_widgets.h"
#include "orders/orders_api.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/date_picker_overlay.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/overlay_host.h"
#include "ui/kit/page_follower.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/box_look.h"
#include "ui/theme/tones.h"
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using OrderRules::DateRange;

namespace {
Q_LOGGING_CATEGORY(lcOrders, "Orders")

} // namespace

// The order of the steps matters. The loader must exist before askQuery() sets its query, and both
// m_statusLoad and the banner's chip layout before rebuildStatusRow() uses them. The store id
// stays in m_givenStoreId until init(), so m_storeId is still empty here.
OrdersListScreen::OrdersListScreen(std::optional<QString> storeId, std::function<void()> onOpenDrawer, QWidget *parent)
    : Screen(parent), m_givenStoreId(std::move(storeId)), m_onOpenDrawer(std::move(onOpenDrawer))
{
    setObjectName(QStringLiteral("OrdersListScreen"));
    setTitle(QStringLiteral("Orders"));

    // The rows pass from the loader into m_orders and through m_matches to the view. Code that
    // asks whether orders were loaded looks at m_orders; what the search leaves over is counted in
    // m_matches.
    m_orders = new OrderListModel(this);
    m_matches = new OrderSearchFilter(this);
    m_matches->setSourceModel(m_orders);
    m_loader = new PageLoader(
        [this](int page, const Json &query) {
            // Built before the await: the store as it stands when the page is asked.
            const std::optional<QString> store = m_storeId;
            return OrdersApi::fetchOrders(store, query, page);
        },
        this);
    m_orders->follow(m_loader);
    askQuery();
    // The page's load is the list's first page, asked with the chosen status and dates.
    setPageLoader(m_loader);
    m_statusLoad = new Loadable<Json>(this);
    connect(m_statusLoad, &LoadState::changed, this, &OrdersListScreen::statusOptionsLoaded);
    // After each page: options from the orders when none came from the back-end.
    connect(m_loader, &PageLoader::firstPageLoaded, this, [this]() { deriveStatusOptions(); updateBody(); });
    connect(m_loader, &PageLoader::pageLoaded, this, [this]() { deriveStatusOptions(); updateBody(); });
    // Whether "No matching orders" may be shown depends on a page being under way, so the body is
    // decided anew when loading starts or ends.
    connect(m_loader, &PageLoader::loadingChanged, this, [this]() { updateBody(); });
    connect(m_loader, &PageLoader::errorChanged, this, [this]() {
        if (m_loader->error())
            qCDebug(lcOrders).noquote() << QStringLiteral("Error fetching orders: ") + m_loader->errorText();
    });

    buildBanner();

    // The order of the two addWidget() calls on this stack fixes the page numbers updateBody()
    // uses: 0 is the "No orders found" page, 1 the list.
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("ordersBody"));
    auto *empty = new QWidget(m_body);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    auto *emptyIcon = new QLabel(empty);
    emptyIcon->setPixmap(svgIconPixmap(Icons::receiptLong, 64, Ink::hint(), devicePixelRatioF()));
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    auto *emptyText = new TranslatedText(QStringLiteral("No orders found"), empty);
    emptyText->setObjectName(QStringLiteral("noOrdersText"));
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignHCenter);
    emptyLayout->addStretch();
    m_body->addWidget(empty);

    auto *listPage = new QWidget(m_body);
    auto *listLayout = new QVBoxLayout(listPage);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_view = new QListView(listPage);
    m_view->setObjectName(QStringLiteral("ordersView"));
    m_view->setModel(m_matches);
    m_delegate = new OrderCardDelegate(m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setSpacing(OrderCardDelegate::kSpacing / 2);
    setUpCardList(m_view, Ground::page());
    m_view->verticalScrollBar()->setSingleStep(20);
    m_view->viewport()->setCursor(Qt::PointingHandCursor);
    onRowOpened(m_view, [this](const QModelIndex &index) {
        if (const Json *order = RecordListModel::recordAt(index))
            openOrder(*order);
    });
    // Orders were loaded but none matches the search text.
    listLayout->addWidget(withEmptyState(m_view, {.title = QStringLiteral("No matching orders"),
                                                  .text = QStringLiteral("No order's customer name, order number or phone "
                                                                         "matches the search."),
                                                  .icon = Icons::search,
                                                  .objectName = QStringLiteral("noMatchState")}),
                          1);
    // The viewport can change width while the screen keeps its size, for instance when a scroll
    // bar appears. eventFilter() then has the cards measured again.
    m_view->viewport()->installEventFilter(this);
    m_body->addWidget(listPage);
    setContent(m_body);

    // A new first page lands where the list is scrolled to: the orders kept under a failed filter
    // stay in place, and a reload at their end goes on to its next page.
    followPages(this, m_loader,
                {.views = {m_view},
                 .refresh = [this] { refresh(); },
                 .busy = [this] { return isLoading(); },
                 .spinnerUnder = listLayout,
                 .hasRows = [this] { return m_orders->rowCount() > 0; },
                 .failureText = [this](std::exception_ptr error) { return errorTextFor(std::move(error)); },
                 .fromTop = false});

    // A placed order and a changed status both reload the list. The QPointer makes a call that
    // comes after the screen is gone do nothing.
    const auto reloadOnEvent = [self = QPointer<OrdersListScreen>(this)]() {
        if (self)
            self->refresh();
    };
    m_orderPlacedSubscription = EventBus::instance().on<OrderPlacedEvent>([reloadOnEvent](const OrderPlacedEvent &) { reloadOnEvent(); });
    m_statusUpdatedSubscription =
        EventBus::instance().on<OrderStatusUpdatedEvent>([reloadOnEvent](const OrderStatusUpdatedEvent &) { reloadOnEvent(); });

    loadState()->expectLoad();
    QPointer<OrdersListScreen> self(this);
    // The zero timer runs init() from the event loop, after the constructor has finished. With the
    // screen as its context the call is dropped when the screen is destroyed first.
    QTimer::singleShot(0, this, [self]() {
        if (self)
            self->init();
    });
    rebuildStatusRow();
    updateDateButton();
}

OrdersListScreen::~OrdersListScreen() = default;

// Without a store neither its name nor its status options are asked for, but the orders still are,
// with a null store id. The id must be set before refresh(), because the loader's callback reads
// it when a page is asked.
void OrdersListScreen::init()
{
    m_storeId = m_givenStoreId;
    if (m_storeId) {
        spawn(fetchStoreName());
        fetchStatusOptions();
    }
    refresh();
}

QString OrdersListScreen::bannerTitle() const
{
    return OrderRules::titleCase(m_storeName.value_or(QStringLiteral("Store Orders")));
}

// Puts a caption over a button. The box has no parent until the caller adds it to a layout, and
// the button moves from the banner into the box. A caller whose caption changes later passes
// labelOut to keep hold of it, as the date control does for DATE and CLEAR.
QWidget *OrdersListScreen::bannerControl(const QString &label, QToolButton *button, TranslatedText **labelOut)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto *caption = new TranslatedText(label, box);
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    caption->setFont(font);
    caption->setAlignment(Qt::AlignHCenter);
    layout->addWidget(caption, 0, Qt::AlignHCenter);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    if (labelOut)
        *labelOut = caption;
    return box;
}

// The banner is in no layout of the screen. updateLayout() finds it by its object name, stretches
// it over the top edge and reserves its height as a margin, so a changed name here must be changed
// there too.
QWidget *OrdersListScreen::buildBanner()
{
    auto *banner = new QFrame(this);
    banner->setObjectName(QStringLiteral("ordersBanner"));
    Kit::asHeaderBar(banner);
    auto *column = new QVBoxLayout(banner);
    column->setContentsMargins(16, 12, 16, 10);
    column->setSpacing(10);

    auto *row = new QHBoxLayout;
    row->setSpacing(14);
    auto *menu = Kit::iconButton(Icons::menu, QStringLiteral("Menu"), QStringLiteral("menuButton"), banner,
                                 Kit::IconFrame::framed, Kit::Role::accent);
    connect(menu, &QToolButton::clicked, this, &OrdersListScreen::openMenu);
    row->addWidget(bannerControl(QStringLiteral("MENU"), menu));

    m_title = new QLabel(bannerTitle(), banner);
    m_title->setObjectName(QStringLiteral("ordersTitle"));
    // The title's width hint is ignored in titleBlock(), so without this minimum the controls
    // beside it could squeeze it down to nothing.
    m_title->setMinimumWidth(80);
    QVBoxLayout *titleBox = OrderWidgets::titleBlock(m_title, QStringLiteral("ORDER HISTORY"), banner);
    row->addLayout(titleBox, 1);

    m_dateButton = Kit::iconButton(Icons::calendar, QStringLiteral("Date"), QStringLiteral("dateButton"), banner,
                                   Kit::IconFrame::framed, Kit::Role::accent);
    // The button has two uses: while a range is set a click clears it, otherwise it opens the
    // picker. updateDateButton() keeps icon and caption in step with this.
    connect(m_dateButton, &QToolButton::clicked, this, [this]() {
        if (m_dateRange)
            applyDateRange(std::nullopt);
        else
            spawn(pickDateRange());
    });
    row->addWidget(bannerControl(QStringLiteral("DATE"), m_dateButton, &m_dateLabel));
    m_searchButton = Kit::iconButton(Icons::search, QStringLiteral("Search"), QStringLiteral("searchButton"), banner,
                                     Kit::IconFrame::framed, Kit::Role::accent);
    connect(m_searchButton, &QToolButton::clicked, this, &OrdersListScreen::toggleSearch);
    row->addWidget(bannerControl(QStringLiteral("SEARCH"), m_searchButton));
    // A desktop client has no pull-to-refresh: the refresh control is always there.
    auto *refreshButton = Kit::iconButton(Icons::refresh, QStringLiteral("Refresh"), QStringLiteral("refreshButton"),
                                         banner, Kit::IconFrame::framed, Kit::Role::accent);
    connect(refreshButton, &QToolButton::clicked, this, [this]() { refresh(); });
    row->addWidget(bannerControl(QStringLiteral("REFRESH"), refreshButton));
    column->addLayout(row);

    // The chips scroll sideways under the wheel and to the chip that takes the focus, with no bar.
    auto *scroll = new QScrollArea(banner);
    m_statusScroll = scroll;
    scroll->setObjectName(QStringLiteral("statusScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->installEventFilter(this);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedHeight(48);
    Kit::ground(scroll, Kit::Panel::band, Kit::Fill::clear);
    m_statusRow = new QWidget;
    m_statusRow->setObjectName(QStringLiteral("statusRow"));
    Kit::ground(m_statusRow, Kit::Panel::band, Kit::Fill::clear);
    m_statusLayout = new QHBoxLayout(m_statusRow);
    m_statusLayout->setContentsMargins(0, 2, 0, 2);
    m_statusLayout->setSpacing(8);
    scroll->setWidget(m_statusRow);
    column->addWidget(scroll);

    m_searchField = new QLineEdit(banner);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Search orders..."));
    m_searchField->setClearButtonEnabled(true);
    // A hidden field takes no room in the banner's size hint, so the banner stays low until
    // toggleSearch() shows it and lays out again.
    m_searchField->hide();
    connect(m_searchField, &QLineEdit::returnPressed, this, &OrdersListScreen::submitSearch);
    connect(m_searchField, &QLineEdit::textChanged, this, &OrdersListScreen::searchTextChanged);
    column->addWidget(m_searchField);
    return banner;
}

// Rebuilds the chips from scratch out of m_statusOptions and m_selectedStatus. While the options
// are loading the row holds only a spinner, even if options taken from the orders are already
// there.
void OrdersListScreen::rebuildStatusRow()
{
    // Deleting a layout item does not delete its widget, so the pills and the spinner are deleted
    // on their own. The loop clears what is left in the layout, such as the stretch.
    qDeleteAll(m_statusButtons);
    m_statusButtons.clear();
    while (QLayoutItem *item = m_statusLayout->takeAt(0))
        delete item;
    delete m_statusSpinner;
    m_statusSpinner = nullptr;
    if (m_statusLoad->isLoading()) {
        m_statusSpinner = new Spinner(18, Kit::Tone(Kit::Role::accent).color(), m_statusRow);
        m_statusLayout->addWidget(m_statusSpinner);
        m_statusLayout->addStretch();
        return;
    }
    for (const OrderRules::StatusButton &button : OrderRules::statusButtons(m_statusOptions)) {
        // QPushButton reads an "&" in its text as a shortcut mark, so the label goes through
        // shortcutFree() first.
        auto *pill = new Kit::Chip(shortcutFree(button.label), Kit::Role::accent, m_statusRow);
        pill->setObjectName(QStringLiteral("statusButton"));
        pill->setProperty("statusKey", button.id ? QVariant(*button.id) : QVariant());
        // Both sides are optional: with no status chosen, the button without an id is the checked
        // one.
        pill->setChecked(button.id == m_selectedStatus);
        const std::optional<QString> id = button.id;
        connect(pill, &QPushButton::clicked, this, [this, id, pill]() {
            // The click has already toggled the chip, so its mark is set back to the real choice.
            // For the chip already chosen this is the only correction, as selectStatus() returns
            // early. It has to come before selectStatus(), whose rebuild deletes this pill.
            pill->setChecked(id == m_selectedStatus);
            selectStatus(id);
        });
        m_statusLayout->addWidget(pill);
        m_statusButtons.append(pill);
    }
    m_statusLayout->addStretch();
}

// An empty status removes the filter. Choosing the present one again sends no request.
void OrdersListScreen::selectStatus(const std::optional<QString> &status)
{
    if (status == m_selectedStatus)
        return;
    m_selectedStatus = status;
    // The query is set before refresh(), which would otherwise ask for the orders under the old
    // filter.
    askQuery();
    rebuildStatusRow();
    refresh();
}

// An empty range removes the date filter, and an unchanged one does nothing. As with the status,
// the loader gets the new query before the reload.
void OrdersListScreen::applyDateRange(const std::optional<DateRange> &range)
{
    if (range == m_dateRange)
        return;
    m_dateRange = range;
    askQuery();
    updateDateButton();
    refresh();
}

void OrdersListScreen::updateDateButton()
{
    const bool set = m_dateRange.has_value();
    m_dateButton->setIcon(QIcon(svgIconPixmap(set ? Icons::close : Icons::calendar, 22,
                                              Kit::Tone(set ? Kit::Role::negative : Kit::Role::accent).color(), 2.0)));
    m_dateButton->setAccessibleName(set ? QStringLiteral("Clear date range") : QStringLiteral("Date"));
    if (m_dateLabel)
        m_dateLabel->setText(set ? QStringLiteral("CLEAR") : QStringLiteral("DATE"));
}

QCoro::Task<> OrdersListScreen::pickDateRange()
{
    QPointer<OrdersListScreen> self(this);
    // The leading :: is needed, as the member of the same name hides the free function. The last
    // argument is tomorrow's date: on 31 January it is 1 February.
    const std::optional<DateRange> picked = co_await ::pickDateRange(
        this, m_dateRange, kFirstPickableDate, QDateTime::currentDateTime().addDays(1).date());
    // The screen may have gone while the picker was open. An empty result keeps the present range;
    // clearing goes through the date button instead.
    if (self && picked)
        self->applyDateRange(*picked);
}

void OrdersListScreen::toggleSearch()
{
    m_showSearch = !m_showSearch;
    m_searchField->setVisible(m_showSearch);
    m_searchButton->setIcon(QIcon(svgIconPixmap(m_showSearch ? Icons::close : Icons::search, 22,
                                                Kit::Tone(Kit::Role::accent).color(), 2.0)));
    // Showing or hiding the field changes the banner's height, so its geometry and the margin
    // under it are computed again.
    updateLayout();
    if (m_showSearch) {
        m_searchField->setFocus();
        return;
    }
    // Clearing a filled field emits textChanged, which lifts the filter through
    // searchTextChanged(). An empty field emits nothing, but the reload below happens either way.
    m_searchField->clear();
    refresh();
}

// Return loads the orders again. The text itself is not part of the request: it is already applied
// to the rows by searchTextChanged().
void OrdersListScreen::submitSearch() { refresh(); }

void OrdersListScreen::searchTextChanged(const QString &text)
{
    m_matches->setSearchText(text);
    // The number of matches has changed, which can bring up or remove the "No matching orders"
    // state.
    updateBody();
}

// A callback given to the constructor takes the place of the drawer service. The service gets an
// empty id and the name "Store" where the screen has none.
void OrdersListScreen::openMenu()
{
    if (m_onOpenDrawer) {
        m_onOpenDrawer();
        return;
    }
    DrawerService::open(window(), m_storeId.value_or(QString()), m_storeName.value_or(QStringLiteral("Store")));
}

// Does nothing when the screen has no Navigator above it.
void OrdersListScreen::openOrder(const Json &order)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    ScreenArgs args;
    args.storeId = OrderRules::cardStoreId(order, m_storeId.value_or(QString()));
    args.orderId = OrderRules::cardOrderId(order);
    (void)navigator->push(ScreenRegistry::instance().build(ScreenNames::OrderDetails, args));
}

// Sets only the filters on the loader. The store id is added when a page is asked, and callers
// that change a filter call refresh() themselves.
void OrdersListScreen::askQuery() { m_loader->setQuery(OrderRules::listQuery(m_selectedStatus, m_dateRange)); }

const LoadState *OrdersListScreen::statusOptionsLoad() const { return m_statusLoad; }

// Runs after a page has loaded but only fills an empty list. Once the first page has given
// options, a status that first turns up on page 3 adds no chip. Options that came from the
// back-end are left as they are.
void OrdersListScreen::deriveStatusOptions()
{
    if (!m_statusOptions.empty() || m_orders->records().empty())
        return;
    m_statusOptions = OrderRules::statusOptionsFromOrders(m_orders->records());
    rebuildStatusRow();
}

void OrdersListScreen::updateBody()
{
    // This goes by the loaded orders, not by the matches: a search that hides them all stays on
    // the list page, where the no-match state belongs.
    m_body->setCurrentIndex(m_orders->rowCount() == 0 ? 0 : 1);
    // No match says so once no further page is on its way; until then the (empty) list stays
    // shown, so the scroll rule sees that it is not full and keeps asking.
    const bool morePagesComing = m_loader->isLoading() || (m_loader->hasNext() && !m_loader->error());
    // Say 50 orders are loaded, none matches and a next page exists: the state stays off while
    // pages follow. It comes on when the last page brings no match either, or when loading stops
    // on an error.
    setEmpty(m_orders->rowCount() > 0 && m_matches->rowCount() == 0 && !morePagesComing);
}

// Only a name that was found changes the title; otherwise the default stays and a failure is
// merely logged. The screen may be destroyed during the await, so members are used only after the
// check of self, and the catch uses none.
QCoro::Task<> OrdersListScreen::fetchStoreName()
{
    QPointer<OrdersListScreen> self(this);
    const QString storeId = m_storeId.value_or(QString());
    try {
        const std::optional<QString> name = co_await OrdersApi::fetchStoreName(storeId);
        if (self && name) {
            self->m_storeName = name;
            self->m_title->setText(self->bannerTitle());
        }
    } catch (...) {
        qCDebug(lcOrders).noquote() << QStringLiteral("❌ Error fetching store name: ") + exceptionText(std::current_exception());
    }
}

void OrdersListScreen::fetchStatusOptions()
{
    // The request carries its own copy of the store id and does not refer to the screen.
    auto ask = [storeId = m_storeId.value_or(QString())] { return OrdersApi::fetchStatusOptions(storeId); };
    m_statusLoad->start(std::move(ask));
}

// Handles each change of the options' load. While it is running only the row is redrawn, with its
// spinner; the options are taken over once it has ended.
void OrdersListScreen::statusOptionsLoaded()
{
    if (!m_statusLoad->isLoading()) {
        // Without the back-end's options the row offers what the orders themselves show.
        if (m_statusLoad->hasFailed())
            qCDebug(lcOrders).noquote() << QStringLiteral("❌ Error fetching status options: ") + m_statusLoad->failureText();
        // This replaces options that deriveStatusOptions() may have set in the meantime. A failed
        // or empty answer falls back to the loaded orders below, or to the next page that brings
        // some.
        m_statusOptions = m_statusLoad->hasFailed() ? Json::array() : m_statusLoad->value().value_or(Json::array());
        // The orders may have come first: what they show stays offered.
        if (m_statusOptions.empty() && !m_orders->records().empty())
            m_statusOptions = OrderRules::statusOptionsFromOrders(m_orders->records());
    }
    rebuildStatusRow();
}

void OrdersListScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    updateLayout();
}

// The filter is installed on the chip row's viewport before the list view is created, hence the
// null checks. The resize event is passed on after the cards are measured, while the wheel event
// ends here, so the scroll area does not handle it a second time.
bool OrdersListScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The cards follow the width the view really has.
    if (m_view && watched == m_view->viewport() && event->type() == QEvent::Resize)
        updateLayout();
    if (m_statusScroll && watched == m_statusScroll->viewport() && event->type() == QEvent::Wheel) {
        scrollSideways(m_statusScroll->horizontalScrollBar(), static_cast<QWheelEvent *>(event));
        return true;
    }
    return Screen::eventFilter(watched, event);
}

void OrdersListScreen::updateLayout()
{
    auto *banner = findChild<QFrame *>(QStringLiteral("ordersBanner"));
    if (!banner)
        return;
    // The size hint counts the search field only while it is shown. The same height becomes the
    // top margin, so the content starts right under the banner.
    const int bannerHeight = banner->sizeHint().height();
    banner->setGeometry(0, 0, width(), bannerHeight);
    banner->raise();
    setContentsMargins(0, bannerHeight, 0, 0);

    const int viewportWidth = m_view->viewport()->width();
    // Before the view has a width there is nothing to divide; a later resize calls this again.
    if (viewportWidth <= 0)
        return;
    // The screen's width decides between grid and list, but the cell size comes from the viewport,
    // which is what the cards really have.
    const bool grid = width() > kGridFrom;
    // Each card has half the spacing around it: cards stand a full spacing apart.
    const int spacing = OrderCardDelegate::kSpacing;
    int cellWidth = viewportWidth - spacing;
    if (grid) {
        // The division rounds up, so that no cell exceeds the maximum width. With a maximum of 400
        // and a spacing of 12, say, a viewport of 1000 gives (1000 + 411) / 412 = 3 columns.
        const int columns = std::max(1, (viewportWidth + OrderCardDelegate::kGridMaxCellWidth + spacing - 1)
                                            / (OrderCardDelegate::kGridMaxCellWidth + spacing));
        // In the same example this is 333 - 12 - 1 = 320. The pixel taken off keeps the row
        // narrower than the viewport, 3 * 332 = 996, so the last card is not pushed to the next
        // row.
        cellWidth = viewportWidth / columns - spacing - 1;
    }
    if (grid != m_grid) {
        m_grid = grid;
        m_view->setViewMode(grid ? QListView::IconMode : QListView::ListMode);
        m_view->setFlow(grid ? QListView::LeftToRight : QListView::TopToBottom);
        m_view->setWrapping(grid);
        m_view->setResizeMode(QListView::Adjust);
        // Icon mode by default lets the user drag items about; Static keeps the cards in their
        // places.
        m_view->setMovement(QListView::Static);
    }
    // Laying out all cards is costly, so it is skipped when mode and width already match.
    // m_layoutDone lets the first pass through even if the delegate's starting values happen to be
    // the same.
    if (grid == m_delegate->isGrid() && cellWidth == m_delegate->cellWidth() && m_layoutDone)
        return;
    m_layoutDone = true;
    // A card is at least 200 wide: a computed 150 is raised to 200, even if the viewport is
    // narrower.
    m_delegate->setGrid(grid, std::max(200, cellWidth));
    m_view->doItemsLayout();
}
