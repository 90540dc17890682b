/*
 * Shows the cart beside the catalogue as a resizable card: lines or an empty state, foldable order
 * options, the total and the order button. The panel keeps no copy of the cart; refresh() reads
 * the catalogue's state and rewrites the widgets from it. User actions go the other way, to the
 * cart, the placement or the catalogue, and their change signals lead back to a refresh. Only the
 * folded state and the width at the start of a drag are the panel's own. The free functions at the
 * top build or run pieces that do not depend on the panel.
 */
#include "pos/pos_checkout_panel.h"
#include "ui/kit/fitting_scroll_area.h"
#include "core/format.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_catalogue.h"
#include "ui/kit/panel.h"
#include "ui/theme/icons.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_order_option_views.h"
#include "pos/pos_order_placement.h"
#include "pos/pos_payment.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/badge.h"
#include "ui/kit/control_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

// Passes one action on a cart line to the matching cart operation. Discount, edit and delete take
// the refresh callback along; plus and minus do not use it, so a caller must not count on it being
// called for them. Without a cart nothing happens.
void runCartLineAction(PosCart *cart, const Json &line, PosCartLineDelegate::Action action,
                       std::function<void()> refresh)
{
    if (!cart)
        return;
    using Action = PosCartLineDelegate::Action;
    const QString combinationId = jsonString(line, "product_combination_id");
    const QString productId = jsonString(line, "product_id");
    // value() may only be asked of an object, hence the test. A line without pricing details
    // yields an empty object, and both percentages passed to the discount dialog then fall back to
    // 0.
    const Json pricing = line.is_object() ? line.value("pricing_details", Json::object()) : Json::object();
    switch (action) {
    case Action::Discount:
        cart->showDiscountDialog(jsonString(line, "product_in_cart_id"), std::move(refresh),
                                 jsonDouble(pricing, "max_discount_percent", 0), jsonDouble(pricing, "discount_percent", 0));
        break;
    case Action::Edit:
        cart->showEditCartItemDialog(line, std::move(refresh));
        break;
    case Action::Delete:
        // The lambda captures nothing and takes its values as parameters on purpose. Parameters
        // are copied into the coroutine's frame, while captures would live in the temporary
        // lambda, which is gone once this statement ends although the coroutine may still be
        // waiting for the confirmation. The line is likewise a copy, independent of the caller's
        // reference.
        spawn([](PosCart *cart, Json line, std::function<void()> refresh) -> QCoro::Task<> {
            co_await cart->confirmAndDeleteCartItem(std::move(line), std::move(refresh));
        }(cart, line, std::move(refresh)));
        break;
    case Action::Minus:
        spawn(cart->decrementCartItem(combinationId, productId));
        break;
    case Action::Plus:
        spawn(cart->incrementCartItem(combinationId, productId));
        break;
    }
}

// The parent must not be null, as its pixel ratio is read. The pixmap is rendered once, with the
// colour and ratio of this moment.
QLabel *posIconLabel(QStringView icon, int size, Kit::Tone color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(svgIconPixmap(icon, size, color.color(), parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// Only builds and styles the button; the click handler and the shortcut are the caller's to add.
// The parent must not be null, as its pixel ratio is read for the icon.
QPushButton *posPlaceOrderButton(const QString &objectName, int height, QWidget *parent)
{
    auto *button = new QPushButton(QStringLiteral("Place Order"), parent);
    button->setObjectName(objectName);
    button->setIcon(QIcon(svgIconPixmap(Icons::arrowForward, 18, Ground::surface(), parent->devicePixelRatioF())));
    button->setLayoutDirection(Qt::RightToLeft);   // the arrow after the text
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(height);
    Kit::asButton(button, Kit::ButtonKind::primary, AppTheme::Role::positive);
    return button;
}

// ---- drag handle ----

PosPanelDragHandle::PosPanelDragHandle(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("checkoutPanelDragHandle"));
    setFixedWidth(kWidth);
    setCursor(Qt::SizeHorCursor);
    setAccessibleName(QStringLiteral("Resize the order panel"));
}

void PosPanelDragHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Edge::outline());
    // The grip is 4 by 40 and centred: in a handle 600 high it runs from 280 to 320. The radius of
    // 2 is half its width, which makes the ends round.
    painter.drawRoundedRect(QRectF(width() / 2.0 - 2, height() / 2.0 - 20, 4, 40), 2, 2);
}

void PosPanelDragHandle::mousePressEvent(QMouseEvent *event)
{
    // Global coordinates are needed because the handle moves with the panel's edge as the width
    // changes; a position local to the handle would shift under a still pointer.
    m_startX = event->globalPosition().x();
    Q_EMIT dragStarted();
}

// Reports the whole distance since the press, not the step since the last move. The test uses
// buttons(), the buttons held down, because button() is always NoButton in a move event.
void PosPanelDragHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        Q_EMIT dragMoved(event->globalPosition().x() - m_startX);
}

// ---- panel ----

namespace {


// A small badge for the folded options header. Plain text keeps markup in a method or table name
// from being interpreted, and the explicit minimum of 12 lets the layout squeeze a tag below the
// width of its text.
QLabel *tag(const QString &text, AppTheme::Role role, QWidget *parent)
{
    auto *label = new Kit::Badge(text, role, parent);
    label->setObjectName(QStringLiteral("optionTag"));
    label->setMinimumWidth(12);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// What the body shows while the cart holds nothing.
QWidget *emptyCart(QWidget *parent)
{
    auto *empty = new QWidget(parent);
    empty->setObjectName(QStringLiteral("checkoutEmpty"));
    auto *emptyColumn = new QVBoxLayout(empty);
    // This stretch and the one at the end share the spare height, which keeps the icon and both
    // texts in the vertical middle.
    emptyColumn->addStretch();
    auto *circle = new QLabel(empty);
    circle->setFixedSize(72, 72);
    circle->setAlignment(Qt::AlignCenter);
    Kit::ground(circle, Kit::Panel::round, Kit::Fill::quiet);
    circle->setPixmap(svgIconPixmap(Icons::cart, 34, Ink::hint(), empty->devicePixelRatioF()));
    emptyColumn->addWidget(circle, 0, Qt::AlignHCenter);
    auto *emptyTitle = new TranslatedText(QStringLiteral("Your cart is empty"), empty);
    emptyTitle->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyTitle);
    auto *emptyHint = new TranslatedText(QStringLiteral("Add items to get started"), empty);
    emptyHint->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyHint);
    emptyColumn->addStretch();
    return empty;
}

} // namespace

// The handle sits on the panel's left edge, so moving left, a negative dx, widens it: a start of
// 340 with dx -40 asks for 380. The result is then held between the catalogue's two limits.
double PosCheckoutPanel::draggedWidth(double start, double dx)
{
    return std::clamp(start - dx, PosCatalogue::kMinCheckoutPanelWidth, PosCatalogue::kMaxCheckoutPanelWidth);
}

// Needs m_footer to exist, since the card is its child. It sets m_tags, m_arrow, m_optionsBody and
// m_options, which refreshOptionsHeader() uses, so it must run before the first refresh. The
// header is returned for the constructor to connect.
QPushButton *PosCheckoutPanel::buildOptionsCard(QVBoxLayout *footer, PosCart *cart)
{
    auto *optionsCard = new QFrame(m_footer);
    optionsCard->setObjectName(QStringLiteral("optionsCard"));
    Kit::outline(optionsCard, Kit::Panel::panel, Kit::Fill::clear);
    auto *optionsColumn = new QVBoxLayout(optionsCard);
    optionsColumn->setContentsMargins(10, 6, 10, 8);
    optionsColumn->setSpacing(6);
    auto *optionsHeader = new QPushButton(optionsCard);
    optionsHeader->setObjectName(QStringLiteral("orderOptionsHeader"));
    // The button has no text of its own, as the words are in a child label, so assistive
    // technology needs the name given here.
    optionsHeader->setAccessibleName(QStringLiteral("Order Options"));
    optionsHeader->setFlat(true);
    optionsHeader->setCursor(Qt::PointingHandCursor);
    // QPushButton takes its size hint from its own text and icon, not from a layout placed inside
    // it, so the height for the row is set by hand.
    optionsHeader->setMinimumHeight(32);
    optionsHeader->setProperty("variant", QStringLiteral("bare"));
    auto *headerRow = new QHBoxLayout(optionsHeader);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(6);
    headerRow->addWidget(posIconLabel(Icons::tune, 16, Kit::Words::muted, optionsHeader));
    auto *optionsTitle = new QLabel(QStringLiteral("Order Options"), optionsHeader);
    Kit::words(optionsTitle, Kit::Words::text, Kit::Size::same, Kit::Weight::bold);
    optionsTitle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);   // the tags give way first
    headerRow->addWidget(optionsTitle);
    headerRow->addStretch(1);
    // The tags have a container of their own so that they can be hidden, found and deleted without
    // touching the title or the arrow.
    m_tags = new QWidget(optionsHeader);
    auto *tagsRow = new QHBoxLayout(m_tags);
    tagsRow->setContentsMargins(0, 0, 0, 0);
    tagsRow->setSpacing(4);
    headerRow->addWidget(m_tags);
    m_arrow = new QLabel(optionsHeader);
    headerRow->addWidget(m_arrow);
    optionsColumn->addWidget(optionsHeader);
    m_optionsBody = new QWidget(optionsCard);
    auto *optionsBody = new QVBoxLayout(m_optionsBody);
    optionsBody->setContentsMargins(0, 0, 0, 0);
    auto *divider = dividerLine(m_optionsBody);
    optionsBody->addWidget(divider);
    // On a short window the open options scroll rather than push the lines out.
    auto *optionsScroll = new FittingScrollArea(m_optionsBody);
    m_options = new PosOrderOptionsView(cart, optionsScroll);
    optionsScroll->setWidget(m_options);
    optionsBody->addWidget(optionsScroll);
    optionsColumn->addWidget(m_optionsBody);
    footer->addWidget(optionsCard);
    return optionsHeader;
}

// The cart must not be null, because its catalogue, order methods and payment are connected here;
// the placement may be, and the order button then does nothing. Widgets are created before the
// signals are connected, and the closing refresh() relies on them all.
PosCheckoutPanel::PosCheckoutPanel(PosCart *cart, PosOrderPlacement *placement, QWidget *parent)
    : QWidget(parent), m_cart(cart), m_placement(placement)
{
    setObjectName(QStringLiteral("checkoutPanel"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, kCardMargin, kCardMargin, kCardMargin);
    row->setSpacing(0);
    m_handle = new PosPanelDragHandle(this);
    row->addWidget(m_handle);

    auto *card = new QFrame(this);
    card->setObjectName(QStringLiteral("checkoutCard"));
    Kit::outline(card, Kit::Panel::card);
    row->addWidget(card, 1);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);

    // Header.
    auto *header = new QHBoxLayout;
    auto *title = new TranslatedText(QStringLiteral("Order Summary"), card);
    Kit::words(title, Kit::Tone(), Kit::Size::sub, Kit::Weight::bold);
    header->addWidget(title, 1);
    auto *badge = new QWidget(card);
    badge->setObjectName(QStringLiteral("countBadge"));
    Kit::ground(badge, Kit::Panel::chip, Kit::Role::accent);
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(8, 3, 8, 3);
    badgeRow->setSpacing(4);
    badgeRow->addWidget(posIconLabel(Icons::shoppingBag, 14, Kit::Tone(Kit::Role::accent), badge));
    m_count = new QLabel(badge);
    m_count->setObjectName(QStringLiteral("cartCount"));
    Kit::words(m_count, Kit::Tone(Kit::Role::accent), Kit::Size::same, Kit::Weight::bold);
    badgeRow->addWidget(m_count);
    header->addWidget(badge);
    column->addLayout(header);

    // Body: the lines, or the empty state.
    m_body = new QStackedWidget(card);
    m_lines = new PosCartLineList(PosCartLineDelegate::Form::Panel, m_body);
    m_lines->setObjectName(QStringLiteral("checkoutLines"));
    m_lines->setMinimumHeight(96);   // one entry stays in view
    // The order of the pages matters: the lines are page 0 and the empty state is page 1, and
    // refresh() and showsEmptyState() use these numbers.
    m_body->addWidget(m_lines);
    auto *empty = emptyCart(m_body);
    m_body->addWidget(empty);
    column->addWidget(m_body, 1);

    // Footer: the options card, then the total and "Place Order".
    m_footer = new QWidget(card);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(10);
    QPushButton *optionsHeader = buildOptionsCard(footer, cart);

    auto *totalRow = new QHBoxLayout;
    auto *totals = new QVBoxLayout;
    totals->setSpacing(0);
    auto *totalCaption = new QLabel(QStringLiteral("Total Amount"), m_footer);
    Kit::words(totalCaption, Kit::Words::muted, Kit::Size::small);
    totals->addWidget(totalCaption);
    m_total = new QLabel(m_footer);
    m_total->setObjectName(QStringLiteral("checkoutTotal"));
    Kit::words(m_total, Kit::Tone(Kit::Role::accent), Kit::Size::title, Kit::Weight::heavy);
    totals->addWidget(m_total);
    totalRow->addLayout(totals, 1);
    m_placeOrder = posPlaceOrderButton(QStringLiteral("placeOrderButton"), 44, m_footer);
    // Qt fires a button's shortcut only while the button is visible and enabled, so it does
    // nothing with an empty cart, when the footer is hidden, or while an order is being placed.
    m_placeOrder->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    totalRow->addWidget(m_placeOrder);
    footer->addLayout(totalRow);
    column->addWidget(m_footer);

    // The width is remembered once per drag because dragMoved counts from the press. From 340,
    // moves of -10 and then -20 ask for 350 and then 360; measured against the current width, the
    // second would ask for 370.
    connect(m_handle, &PosPanelDragHandle::dragStarted, this,
            [this] { m_dragStartWidth = m_cart ? m_cart->catalogue()->state().view.checkoutPanelWidth : 340; });
    connect(m_handle, &PosPanelDragHandle::dragMoved, this, [this](double dx) {
        if (m_cart)
            m_cart->catalogue()->setCheckoutPanelWidth(draggedWidth(m_dragStartWidth, dx));
    });
    connect(optionsHeader, &QPushButton::clicked, this, [this] { setOptionsExpanded(!m_optionsExpanded); });
    connect(m_lines, &PosCartLineList::actionRequested, this,
            [this](const Json &line, PosCartLineDelegate::Action action) {
                // The callback is empty because the cart signals connected below already bring the
                // panel up to date.
                runCartLineAction(m_cart, line, action, [] {});
            });
    connect(m_placeOrder, &QPushButton::clicked, this, [this] {
        if (m_placement)
            spawn(m_placement->reviewOrder());
    });

    PosCatalogue *catalogue = cart->catalogue();
    connect(catalogue, &PosCatalogue::cartChanged, this, &PosCheckoutPanel::refresh);
    // The width drag fires this on every move: only the options' style follows it.
    connect(catalogue, &PosCatalogue::viewPreferencesChanged, this, [this] {
        if (m_cart)
            m_options->setStyle(PosOrderOptionsView::styleFor(m_cart->catalogue()->state().optionsLayout));
    });
    connect(cart, &PosCart::cartDetailsChanged, this, &PosCheckoutPanel::refresh);
    // A new method, table or payment alters only the tags, so the lines and the total are left
    // alone.
    connect(cart->orderMethods(), &PosOrderMethods::changed, this, &PosCheckoutPanel::refreshOptionsHeader);
    connect(cart->payment(), &PosPayment::changed, this, &PosCheckoutPanel::refreshOptionsHeader);
    if (placement)
        connect(placement, &PosOrderPlacement::placingChanged, this,
                [this](bool placing) { m_placeOrder->setEnabled(!placing); });
    // The signals report only later changes, so the first contents are filled in here.
    refresh();
}

void PosCheckoutPanel::setOptionsExpanded(bool expanded)
{
    m_optionsExpanded = expanded;
    refreshOptionsHeader();
}

// Rewrites everything shown from the current state, so it can be called at any time and
// repeatedly. Without a cart the last contents stay as they are.
void PosCheckoutPanel::refresh()
{
    if (!m_cart)
        return;
    const PosCounterState &state = m_cart->catalogue()->state();
    m_count->setText(QString::number(state.totalProductsInCart));
    m_lines->lineModel()->setLines(state.cartItems, m_cart->unavailableItems());
    // The model must have its new lines before its rows are counted. The page goes by the model,
    // which is also given the unavailable items, while the footer goes by cartItems alone, so the
    // two tests are not interchangeable.
    m_body->setCurrentIndex(m_lines->lineModel()->rowCount() > 0 ? 0 : 1);
    m_footer->setVisible(!state.cartItems.empty());
    m_total->setText(Format::rupees(state.grandTotal));
    // Worked out again from the placement, so that a cart change during placing does not enable
    // the button early.
    m_placeOrder->setEnabled(!m_placement || !m_placement->isPlacing());
    m_options->setStyle(PosOrderOptionsView::styleFor(state.optionsLayout));
    refreshOptionsHeader();
}

// Applies the folded state and rebuilds the tags. They sum up the choices only while the options
// are folded; when open, the old tags are deleted and none are made.
void PosCheckoutPanel::refreshOptionsHeader()
{
    if (!m_cart)
        return;
    m_optionsBody->setVisible(m_optionsExpanded);
    m_arrow->setPixmap(svgIconPixmap(m_optionsExpanded ? Icons::expandLess : Icons::expandMore, 20,
                                     Ink::muted(), devicePixelRatioF()));
    // Deleted at once rather than later, so that the layout and optionTags() never see old tags
    // next to new ones.
    qDeleteAll(m_tags->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly));
    m_tags->setVisible(!m_optionsExpanded);
    if (m_optionsExpanded)
        return;
    const AppTheme::Role primary = AppTheme::Role::accent;
    const QString method = jsonString(m_cart->selectedOrderMethod(), "order_method_name");
    // The tags come in a fixed order: method, table, payment. Method "Dine In" with table "4"
    // gives "Dine In", "T4" and the payment label; without a table the middle one is left out, and
    // without a method the first reads "Select Type".
    m_tags->layout()->addWidget(tag(method.isEmpty() ? QStringLiteral("Select Type") : method, primary, m_tags));
    const Json &table = m_cart->orderMethods()->selectedTable();
    if (!table.is_null())
        m_tags->layout()->addWidget(tag(QStringLiteral("T") + jsonString(table, "table_number"), primary, m_tags));
    const PosPayment *payment = m_cart->payment();
    m_tags->layout()->addWidget(tag(payment->paymentLabel(), payment->paymentRole(), m_tags));
}

QStringList PosCheckoutPanel::optionTags() const
{
    QStringList tags;
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
    // false while the window is not yet shown.
    if (m_tags->isHidden())
        return tags;
    for (const QLabel *label : m_tags->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
        tags << label->text();
    return tags;
}

QString PosCheckoutPanel::totalText() const { return m_total->text(); }

QString PosCheckoutPanel::countText() const { return m_count->text(); }

bool PosCheckoutPanel::showsEmptyState() const { return m_body->currentIndex() == 1; }

// Like optionTags(), this asks for the footer's own hidden flag, so the answer does not depend on
// the panel being on screen.
bool PosCheckoutPanel::showsFooter() const { return !m_footer->isHidden(); }
