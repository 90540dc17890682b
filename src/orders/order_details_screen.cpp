/*
 * Builds one order's page and keeps it in step with its model. The constructor makes the banners,
 * an empty host widget per section and the loading view, and starts the model last. Each changed()
 * signal then runs one refresh that reads the model again: first the banner and the bottom bar,
 * then, once there is an order, the sections. A section is rebuilt just when the data it was last
 * filled from differs, so repeated signals leave the widgets alone. The hosts outlive every refill
 * and are moved between a one-column and a two-column holder as the width crosses a limit. User
 * actions go out through the navigator, the launcher, the clipboard or the status sheet.
 */
#include "orders/order_details_screen.h"
#include "core/spawn.h"
#include "orders/order_detail_cards.h"
#include "orders/order_detail_parts.h"
#include "orders/order_details_model.h"
#include "orders/order_products_card.h"
#include "ui/theme/icons.h"
#include "orders/order_rules.h"
#include "orders/order_status_banner.h"
#include "orders/order_status_sheet.h"
#include "orders/order_widgets.h"
#include "platform/url_launcher.h"
#include "ui/navigation/app_bar.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/navigation/print_dialog_service.h"
#include "ui/kit/pull_to_refresh.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/shimmer.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/icon_button.h"
#include "ui/kit/round_button.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include "ui/kit/panel.h"
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace OrderRules;

namespace {
constexpr std::chrono::milliseconds kCopiedMessageDuration{2000};

// Section names, in the narrow order.
const char *const kStatus = "status";
// These names are the keys of both m_sections and m_filledWith and the tail of each host's object
// name ("section_info"), so a new section must also be added to the constructor's list and to both
// layouts in arrange().
const char *const kInfo = "info";
const char *const kProducts = "products";
const char *const kBilling = "billing";
const char *const kPayment = "payment";
const char *const kAdditional = "additional";
const char *const kPrice = "price";
const char *const kTransactions = "transactions";


// True only for an array with at least one element: a missing key, a value of another type and []
// all give false, so the section is hidden rather than shown as an empty card.
bool isNonEmptyList(const Json &order, const char *key)
{
    const Json *value = firstPresent(order, {key});
    return value && value->is_array() && !value->empty();
}

} // namespace

// The order of steps matters: the model must exist before follow() and before the signals are
// connected, and all widgets and section hosts must exist before onModelChanged() touches them.
OrderDetailsScreen::OrderDetailsScreen(QString orderId, QString storeId, QWidget *parent)
    : Screen(parent), m_orderId(std::move(orderId)), m_storeId(std::move(storeId))
{
    setObjectName(QStringLiteral("OrderDetailsScreen"));
    setTitle(QStringLiteral("Order Details"));
    // The page follows the order's load: its panel shows the loading, the failure with Retry, and a
    // failed reload above the order that stays.
    m_model = new OrderDetailsModel(m_orderId, m_storeId, this);
    follow(m_model->orderLoad());

    setAttribute(Qt::WA_StyledBackground);
    Kit::ground(this, Kit::Panel::band, Kit::Fill::page);
    // The banners stay while the order loads or failed to load: Back and the bottom bar's rules hold.
    setHeader(buildTopBanner());

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("orderView"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("orderContent"));
    // The hosts are made once and stay for the life of the screen. Refills replace what is inside
    // a host, and arrange() moves the host itself, so pointers in m_sections stay valid.
    for (const char *section : {kStatus, kInfo, kProducts, kBilling, kPayment, kAdditional, kPrice, kTransactions}) {
        auto *host = new QWidget(m_content);
        host->setObjectName(QStringLiteral("section_") + QLatin1String(section));
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        m_sections.insert(QLatin1String(section), host);
    }
    m_scroll->setWidget(m_content);
    // Pulling the order view reloads the order and its products, not the history.
    PullToRefresh::install(m_scroll, [this]() { return !m_model->isLoading(); }, [this]() { retry(); });
    statePanel()->setLoadingView(buildLoadingView());
    setContent(m_scroll);
    setFooter(buildBottomBar());

    connect(m_model, &OrderDetailsModel::changed, this, &OrderDetailsScreen::onModelChanged);
    // After a change that may have been made, no other goes until the order was read again.
    connect(m_model, &OrderDetailsModel::readAfterChangeFailed, this, [this](const QString &text) {
        // The message with its Retry can outlast the screen, and the model goes with the screen,
        // so the action holds a guarded pointer and does nothing once the model is gone.
        QPointer<OrderDetailsModel> model = m_model;
        showSnackMessage(this, text, SnackKind::Error, QStringLiteral("Retry"), [model] {
            if (model)
                model->retryReadAfterChange();
        });
    });
    // Called by hand so that the placeholder and the bottom bar are right before the first signal.
    // It has to come before start(), whose signals expect a page already set up.
    onModelChanged();
    m_model->start();
}

// The model is a child of the screen and is deleted only by the base destructors, after this
// class's members are gone. Stopping the timer here ends the polling while the screen is still
// whole.
OrderDetailsScreen::~OrderDetailsScreen() { m_model->stopStatusPolling(); }

QWidget *OrderDetailsScreen::buildTopBanner()
{
    auto *banner = new QFrame;
    banner->setObjectName(QStringLiteral("orderTopBanner"));
    Kit::ground(banner, Kit::Panel::band, Kit::Fill::page);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *back = new Kit::BackButton(Kit::Stand::page, banner);
    connect(back, &QToolButton::clicked, this, [this]() { AppBar::leavePage(this); });
    row->addWidget(back);
    m_customerName = OrderDetailParts::text(QString(), AppTheme::TextStyle::TitleLarge, Kit::Words::text, QFont::Bold, banner);
    m_customerName->setObjectName(QStringLiteral("customerName"));
    QVBoxLayout *names = OrderWidgets::titleBlock(m_customerName, QStringLiteral("ORDER DETAILS"), banner);
    // Stands in for the name until the order arrives.
    m_namePlaceholder = new ShimmerBox(6, banner);
    m_namePlaceholder->setObjectName(QStringLiteral("customerNamePlaceholder"));
    m_namePlaceholder->setFixedSize(180, 22);
    // Index 1 puts the placeholder inside the title block next to the name; refreshBanner() shows
    // at most one of the two.
    names->insertWidget(1, m_namePlaceholder);
    QFont nameFont = m_customerName->font();
    nameFont.setWeight(QFont::Bold);
    m_customerName->setFont(nameFont);
    row->addLayout(names, 1);
    m_chatButton = Kit::iconButton(Icons::chat, QStringLiteral("Chat"), QStringLiteral("chatButton"), banner,
                                   Kit::IconFrame::framed, Kit::Role::warning);
    connect(m_chatButton, &QToolButton::clicked, this, &OrderDetailsScreen::openChat);
    row->addWidget(m_chatButton);
    m_printButton = Kit::iconButton(Icons::print, QStringLiteral("Print"), QStringLiteral("printButton"), banner,
                                    Kit::IconFrame::framed, Kit::Role::accent);
    connect(m_printButton, &QToolButton::clicked, this, &OrderDetailsScreen::printOrder);
    row->addWidget(m_printButton);
    return banner;
}

QWidget *OrderDetailsScreen::buildLoadingView()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("orderLoadingView"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *blocks = new QWidget;
    auto *column = new QVBoxLayout(blocks);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    for (const int height : {120, 200, 150}) {
        auto *block = new ShimmerBox(16, blocks);
        block->setFixedHeight(height);
        column->addWidget(block);
    }
    column->addStretch();
    scroll->setWidget(blocks);
    return scroll;
}

QWidget *OrderDetailsScreen::buildBottomBar()
{
    m_bottomBar = new QFrame;
    m_bottomBar->setObjectName(QStringLiteral("orderBottomBar"));
    m_bottomBar->setProperty("role", QStringLiteral("bottomBar"));
    auto *row = new QHBoxLayout(m_bottomBar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    m_invoiceButton = new QPushButton(QStringLiteral("Download Invoice"), m_bottomBar);
    m_invoiceButton->setObjectName(QStringLiteral("invoiceButton"));
    m_invoiceButton->setIcon(QIcon(svgIconPixmap(Icons::download, 20, Kit::Tone(Kit::Role::accent).color(), 2.0)));
    m_invoiceButton->setMinimumHeight(48);
    Kit::asButton(m_invoiceButton, Kit::ButtonKind::secondary);
    // The result can be dropped here because launchInvoice() shows its own message when the
    // address cannot be opened.
    connect(m_invoiceButton, &QPushButton::clicked, this, [this]() { (void)launchInvoice(); });
    row->addWidget(m_invoiceButton, 1);
    m_statusButton = new QPushButton(QStringLiteral("Update Status"), m_bottomBar);
    m_statusButton->setObjectName(QStringLiteral("updateStatusButton"));
    m_statusButton->setMinimumHeight(48);
    Kit::asButton(m_statusButton, Kit::ButtonKind::primary);
    // The button stays enabled while its options load for the first time, so the click itself is
    // ignored until then; otherwise the sheet would open with no options known.
    connect(m_statusButton, &QPushButton::clicked, this, [this]() {
        if (!m_model->isLoadingStatusOptions())
            spawn(showUpdateStatusSheet());
    });
    // Both buttons have stretch 1, so they share the width equally, and one alone fills the bar
    // when the other is hidden.
    row->addWidget(m_statusButton, 1);
    return m_bottomBar;
}

void OrderDetailsScreen::onModelChanged()
{
    // A reload of the order brings the timeline back collapsed.
    if (m_model->isLoading() && !m_wasLoading)
        m_timelineExpanded = false;
    // Remembered so that only the step from idle to loading collapses the timeline. Without it,
    // each changed() during one reload would collapse it again and undo a tap made meanwhile.
    // Status polling does not count, as isLoading() looks at the order's load alone.
    m_wasLoading = m_model->isLoading();
    refreshBanner();
    refreshBottomBar();
    if (m_model->orderDetails())
        refreshSections();
}

// There are three states: with an order, the name and both buttons show; without one, the
// placeholder shows; without one after a failed load, name and placeholder are both hidden. A
// failed reload keeps the name, because the order is still there.
void OrderDetailsScreen::refreshBanner()
{
    const std::optional<Json> &order = m_model->orderDetails();
    m_customerName->setText(order ? customerName(*order) : QString());
    m_customerName->setVisible(order.has_value());
    // Only a load under way stands in for the name: after a failure nothing looks as if it still loads.
    m_namePlaceholder->setVisible(!order.has_value() && !m_model->orderLoad()->hasFailed());
    m_chatButton->setVisible(order.has_value());
    m_printButton->setVisible(order.has_value());
}

void OrderDetailsScreen::refreshBottomBar()
{
    const bool invoice = m_model->showsInvoiceButton();
    const bool status = m_model->showsStatusButton();
    m_invoiceButton->setVisible(invoice);
    m_statusButton->setVisible(status);
    m_bottomBar->setVisible(invoice || status);
    // True only for a load before any order was shown, so a later reload keeps the edit icon and
    // the button stays usable.
    const bool waiting = m_model->isLoadingStatusOptions();
    m_statusButton->setIcon(QIcon(waiting ? Spinner::pixmap(18, Ground::surface(), 0)
                                          : svgIconPixmap(Icons::edit, 18, Ground::surface(), 2.0)));
}

// The section must be one the constructor created: an unknown name gives a null widget and a
// crash. The cast holds because each host was given a QVBoxLayout there.
QVBoxLayout *OrderDetailsScreen::host(const QString &section)
{
    return static_cast<QVBoxLayout *>(m_sections.value(section)->layout());
}

// The serialized input is the section's fingerprint. Whatever the builder shows must be part of
// it, or a change in that value alone leaves the old widgets on screen.
void OrderDetailsScreen::fill(const QString &section, const Json &input, const std::function<void(QVBoxLayout *)> &build)
{
    const QByteArray key = jsonBytes(input);
    // value() returns an empty array for a section that was never filled, so contains() is needed
    // to tell that apart from one filled with empty bytes.
    if (m_filledWith.value(section) == key && m_filledWith.contains(section))
        return;
    m_filledWith.insert(section, key);
    QVBoxLayout *layout = host(section);
    while (QLayoutItem *item = layout->takeAt(0)) {
        // Deletion is deferred because a refill can start from a click inside the very widget
        // being replaced, as the timeline toggle does. Taking an item hands over the item but not
        // its widget, so both are disposed of. Only widgets added directly to the layout are
        // reached; those in a nested layout would stay on the host.
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    build(layout);
}

void OrderDetailsScreen::refreshSections()
{
    // A reference into the model's optional, so callers must check that there is an order first.
    // The builders below capture it by reference, which holds because fill() runs them before it
    // returns; a callback kept for later must read the model again, as callCustomer() does.
    const Json &order = *m_model->orderDetails();
    // The banner reads the model directly, so the key lists the history, its loading flag, its
    // error, the timeline's state and the shown id. A poll that brings the same history gives the
    // same key and rebuilds nothing.
    fill(QLatin1String(kStatus),
         Json::array({m_model->orderStatuses(), m_model->isLoadingStatuses(), m_model->statusesError().toStdString(),
                      m_timelineExpanded, shownOrderId(order, m_orderId).toStdString()}),
         [this](QVBoxLayout *l) {
             OrderStatusBanner::Actions actions;
             // Flipping the flag changes this section's key, so the refresh that follows rebuilds
             // the status section, while sections with unchanged input return early from fill().
             actions.toggleTimeline = [this]() {
                 m_timelineExpanded = !m_timelineExpanded;
                 refreshSections();
             };
             actions.copyOrderId = [this]() { copyOrderId(); };
             OrderStatusBanner::build(l, m_model, m_orderId, m_timelineExpanded, actions);
         });
    // The whole order is the key here, so a change in any of its fields rebuilds this card, even
    // one the card does not show.
    fill(QLatin1String(kInfo), order, [this, &order](QVBoxLayout *l) {
        OrderDetailCards::buildOrderInfoCard(l, order, [this]() { callCustomer(); });
    });
    fill(QLatin1String(kProducts),
         Json::array({m_model->orderedProducts(), m_model->isLoadingProducts(), m_model->productsError().toStdString()}),
         [this](QVBoxLayout *l) { OrderProductsCard::build(l, *m_model); });
    // These sections depend on the order's content. A hidden host takes no room in its column and
    // is not refilled; it keeps its old widgets and key until the data is back.
    const bool billing = firstPresent(order, {"billing_details"}) != nullptr;
    const bool payment = firstPresent(order, {"payment_details"}) != nullptr;
    const bool additional = isNonEmptyList(order, "order_additional_data");
    const bool transactions = isNonEmptyList(order, "transaction_history");
    m_sections.value(QLatin1String(kBilling))->setVisible(billing);
    m_sections.value(QLatin1String(kPayment))->setVisible(payment);
    m_sections.value(QLatin1String(kAdditional))->setVisible(additional);
    m_sections.value(QLatin1String(kTransactions))->setVisible(transactions);
    if (billing)
        fill(QLatin1String(kBilling), order, [&order](QVBoxLayout *l) { OrderDetailCards::buildBillingDetailsCard(l, order); });
    if (payment)
        fill(QLatin1String(kPayment), order, [&order](QVBoxLayout *l) { OrderDetailCards::buildPaymentDetailsCard(l, order); });
    if (additional)
        fill(QLatin1String(kAdditional), order, [&order](QVBoxLayout *l) { OrderDetailCards::buildAdditionalInfoCard(l, order); });
    fill(QLatin1String(kPrice), order, [&order](QVBoxLayout *l) { OrderDetailCards::buildPriceBreakdownCard(l, order); });
    if (transactions)
        fill(QLatin1String(kTransactions), order, [&order](QVBoxLayout *l) { OrderDetailCards::buildTransactionHistoryCard(l, order); });
    // Needed after the first fill, as nothing has placed the hosts in a column yet; on later
    // refreshes it returns at once unless the column count changed.
    arrange();
}

void OrderDetailsScreen::arrange()
{
    // Before the first layout the viewport may have no width, so the screen's own width stands in.
    // The limit is exclusive: 900 gives one column, 901 gives two.
    const int width = m_scroll->viewport()->width() > 0 ? m_scroll->viewport()->width() : this->width();
    const bool two = width > kTwoColumnsFrom;
    // m_twoColumns starts as false, so without m_arranged a first pass on a narrow screen would
    // look already done and the sections would never be laid out.
    if (m_arranged && two == m_twoColumns)
        return;
    m_arranged = true;
    m_twoColumns = two;
    // The old holder lives on until its deferred deletion, so it gives up its name now; otherwise
    // a search by name could find it instead of the new one.
    QWidget *old = m_content->findChild<QWidget *>(QStringLiteral("orderColumns"), Qt::FindDirectChildrenOnly);
    if (old)
        old->setObjectName(QString());
    // A widget can hold only one layout, so the old one must go before the next is set. Deleting a
    // layout leaves its widgets alive, and on the first pass this deletes null, which does
    // nothing.
    delete m_content->layout();
    auto *outer = new QHBoxLayout(m_content);
    outer->addStretch();
    const int margin = two ? 24 : 16;
    outer->setContentsMargins(margin, margin, margin, margin);
    auto *inner = new QWidget(m_content);
    inner->setObjectName(QStringLiteral("orderColumns"));
    inner->setMaximumWidth(two ? 1200 : 800);
    // The holder takes the width up to its maximum and the two stretches share the rest, which
    // centres it. With two columns in a 1448 wide viewport, the margins leave 1400, the holder
    // gets 1200 and each side 100.
    outer->addWidget(inner, 100);
    outer->addStretch();
    const auto sections = [this](std::initializer_list<const char *> names) {
        QList<QWidget *> list;
        for (const char *name : names)
            list.append(m_sections.value(QLatin1String(name)));
        return list;
    };
    // The column has no parent widget while it is being filled; addLayout() is what moves the
    // sections under the new holder. The closing stretch keeps a short column's cards at the top
    // beside a taller one.
    const auto stack = [](QBoxLayout *into, const QList<QWidget *> &widgets) {
        auto *column = new QVBoxLayout;
        column->setSpacing(16);
        for (QWidget *w : widgets)
            column->addWidget(w);
        column->addStretch();
        into->addLayout(column);
        return column;
    };
    if (two) {
        auto *columns = new QHBoxLayout(inner);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(24);
        auto *left = stack(columns, sections({kStatus, kInfo, kBilling, kPayment, kAdditional}));
        auto *right = stack(columns, sections({kProducts, kPrice, kTransactions}));
        // The columns share the width 4 to 6, as far as their minimum sizes allow: at 1200, less
        // the gap of 24, that is about 470 and 706.
        columns->setStretchFactor(left, 4);
        columns->setStretchFactor(right, 6);
    } else {
        auto *columns = new QVBoxLayout(inner);
        columns->setContentsMargins(0, 0, 0, 32);
        columns->setSpacing(16);
        for (QWidget *w : sections({kStatus, kInfo, kProducts, kBilling, kPayment, kAdditional, kPrice, kTransactions}))
            columns->addWidget(w);
        columns->addStretch();
    }
    // The sections have moved into the new columns; the old holder goes.
    if (old)
        old->deleteLater();
}

// Until an order is there the sections are empty and need no placing; refreshSections() calls
// arrange() when the first one comes. After that, a resize costs little unless it crosses the
// column limit.
void OrderDetailsScreen::resizeEvent(QResizeEvent *event)
{
    Screen::resizeEvent(event);
    if (m_model->orderDetails())
        arrange();
}

// Does nothing when the screen is not under a navigator. The chat gets the id the screen was
// opened with, not the one shown to the user.
void OrderDetailsScreen::openChat()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    ScreenArgs args;
    args.orderId = m_orderId;
    (void)navigator->push(ScreenRegistry::instance().build(ScreenNames::Chat, args));
}

// Reads the order at the time of the tap, so a reload since the card was built is respected. No
// order, a blank number and the text "N/A" all end here without a call.
void OrderDetailsScreen::callCustomer()
{
    const std::optional<Json> &record = m_model->orderDetails();
    const QString number = record ? orderPhone(*record).trimmed() : QString();
    if (number.isEmpty() || number == QLatin1String("N/A"))
        return;
    QDesktopServices::openUrl(QUrl(QStringLiteral("tel:") + number));
}

void OrderDetailsScreen::printOrder() { spawn(PrintDialogService::openForOrder(this, m_orderId)); }

// False has two meanings: without an order or an invoice address it returns silently, while an
// address that could not be launched also shows an error.
bool OrderDetailsScreen::launchInvoice()
{
    const std::optional<Json> &order = m_model->orderDetails();
    const Json *address = order ? firstPresent(*order, {"invoice_url"}) : nullptr;
    if (!address)
        return false;
    // Only web addresses are opened; anything else is refused with the same message as a failure.
    const QUrl url(jsonText(*address));
    if (UrlLauncher::launch(url))
        return true;
    showSnackMessage(this, QStringLiteral("Could not open invoice"), SnackKind::Error);
    return false;
}

// Copies the id as the status banner shows it, and falls back to the id the screen was opened with
// while no order has loaded.
void OrderDetailsScreen::copyOrderId()
{
    const std::optional<Json> &order = m_model->orderDetails();
    QApplication::clipboard()->setText(order ? shownOrderId(*order, m_orderId) : m_orderId);
    showSnackMessage(this, QStringLiteral("Order ID copied to clipboard"), SnackKind::Plain, kCopiedMessageDuration);
}

QCoro::Task<> OrderDetailsScreen::showUpdateStatusSheet()
{
    // The screen can be closed while the sheet is awaited, so the guard is taken before the wait
    // and checked before anything of the screen is used. A sheet that ends without an update shows
    // no message.
    QPointer<OrderDetailsScreen> self(this);
    const bool updated = co_await OrderStatusSheet::open(this, m_model);
    if (self && updated)
        showSnackMessage(self, QStringLiteral("Order status updated"), SnackKind::Success);
}

// refresh() comes from the base Screen. The pull gesture set up in the constructor runs through
// here too, so both ways of reloading stay the same.
void OrderDetailsScreen::retry() { refresh(); }
