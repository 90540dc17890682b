/*
 * Builds the cart's bottom sheet and keeps it in step with the cart. The constructor makes the
 * fixed widgets and connects the signals; refresh() then fills them from the catalogue's state and
 * runs again when the cart, its details or the view preferences change. The option rows and the
 * summary's content are thrown away and built anew each time, the rows also when the order methods
 * or the payment change. Clicks on lines and option rows only call into the cart, and its signals
 * bring the result back. The height is a share of the host's area, set by dragging the handle and
 * applied through sizeHint().
 */
#include "pos/pos_cart_sheet.h"
#include "core/format.h"
#include "core/spawn.h"
#include "pos/pos_cart.h"
#include "pos/pos_cart_line_list.h"
#include "pos/pos_catalogue.h"
#include "ui/kit/panel.h"
#include "ui/theme/icons.h"
#include "pos/pos_checkout_panel.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_order_option_views.h"
#include "pos/pos_order_placement.h"
#include "pos/pos_payment.h"
#include "ui/theme/app_theme.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/round_button.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {


// A plain-text label; the caller gives its words' look.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // QLabel would otherwise guess the format, and a back-end text that looks like markup would be
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A box that runs an action when it is clicked, and sizes itself by its rows.
class TapFrame : public QFrame
{
public:
    TapFrame(std::function<void()> onTap, QWidget *parent) : QFrame(parent), m_onTap(std::move(onTap))
    {
        setAccessibleName(QStringLiteral("Order Summary"));
        // Reached with Tab only; a click toggles the box without taking the keyboard focus.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The position is in the frame's own coordinates, so a press that is dragged off the box
        // and released outside does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onTap();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return is the main key and Enter the keypad's. Other keys go to the base class, which
        // ignores them so that they travel on to the parent widgets.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_onTap();
        else
            QFrame::keyPressEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

// Returns null, with nothing built, when there is no screen, no overlay host for it or no cart.
// The placement may be null.
PosCartSheet *PosCartSheet::open(PosCart *cart, PosOrderPlacement *placement, QWidget *screen)
{
    OverlayHost *host = screen ? OverlayHost::of(screen) : nullptr;
    if (!host || !cart)
        return nullptr;
    auto *sheet = new PosCartSheet(cart, placement);
    // Set before the sheet is shown, because sizeHint() needs the host's area to turn the height
    // fraction into pixels.
    sheet->m_host = host;
    BottomSheetOptions options;
    options.maxHeightFraction = kMaxHeight;
    options.maxWidth = kMaxWidth;
    options.objectName = QStringLiteral("cartBottomSheet");
    // The lambda captures nothing on purpose: its closure is a temporary that ends with this
    // statement, while the coroutine may still be waiting. Parameters are copied into the
    // coroutine's frame and stay valid. The host is checked again, as it may be gone when the body
    // runs.
    spawn([](QPointer<OverlayHost> host, PosCartSheet *sheet, BottomSheetOptions options) -> QCoro::Task<> {
        if (host)
            co_await host->showBottomSheet(sheet, options);
    }(host, sheet, options));
    return sheet;
}

// The mode is one of two fixed constants or else the id of a bank account. With mode "7" and an
// account whose id is "7" and bank_name is "HDFC" the row reads "HDFC"; if that account has no
// bank name, or no account matches, it reads "Paid".
QString PosCartSheet::paymentRowValue(const QString &paymentMode, const Json &accounts)
{
    if (paymentMode == PosPayment::kUnpaid)
        return QStringLiteral("Unpaid");
    if (paymentMode == PosPayment::kMultiMode)
        return QStringLiteral("Split Payment");
    if (accounts.is_array())
        for (const Json &account : accounts)
            if (jsonString(account, "id") == paymentMode) {
                const QString bank = jsonString(account, "bank_name");
                return bank.isEmpty() ? QStringLiteral("Paid") : bank;
            }
    return QStringLiteral("Paid");
}

// `cart` must not be null, since the chips and the connections use it straight away; `placement`
// may be. The closing refresh() touches nearly every widget made here, so it has to stay last.
PosCartSheet::PosCartSheet(PosCart *cart, PosOrderPlacement *placement, QWidget *parent)
    : QWidget(parent), m_cart(cart), m_placement(placement)
{
    setObjectName(QStringLiteral("cartSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(10);

    m_handle = new QWidget(this);
    m_handle->setObjectName(QStringLiteral("cartSheetHandle"));
    m_handle->setFixedHeight(18);
    m_handle->setCursor(Qt::SizeVerCursor);
    auto *handleRow = new QHBoxLayout(m_handle);
    handleRow->setContentsMargins(0, 0, 0, 0);
    auto *grip = sheetGrip(m_handle);
    handleRow->addWidget(grip, 0, Qt::AlignCenter);
    // The handle is a plain QWidget without a class of its own, so its mouse events are taken in
    // eventFilter().
    m_handle->installEventFilter(this);
    column->addWidget(m_handle);

    // Header.
    auto *header = new QHBoxLayout;
    auto *title = new TranslatedText(QStringLiteral("Shopping Cart"), this);
    Kit::words(title, Kit::Tone(), Kit::Size::title, Kit::Weight::bold);
    title->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    header->addWidget(title, 0);
    m_count = plainLabel(QString(), this);
    m_count->setObjectName(QStringLiteral("cartSheetCount"));
    Kit::asBadge(m_count, AppTheme::Role::accent, Kit::BadgeGround::toned);
    header->addWidget(m_count);
    header->addStretch();
    QToolButton *closeButton = Kit::roundButton(Kit::RoundKind::close, Kit::Stand::bar, QStringLiteral("Close"),
                                                QStringLiteral("cartSheetClose"), this);
    header->addWidget(closeButton);
    column->addLayout(header);

    // Body.
    m_body = new QStackedWidget(this);
    m_lines = new PosCartLineList(PosCartLineDelegate::Form::Sheet, m_body);
    m_lines->setObjectName(QStringLiteral("cartSheetLines"));
    m_body->addWidget(m_lines);
    auto *empty = new QWidget(m_body);
    auto *emptyColumn = new QVBoxLayout(empty);
    emptyColumn->addStretch();
    emptyColumn->addWidget(posIconLabel(Icons::cart, 72, Kit::Words::hint, empty), 0, Qt::AlignHCenter);
    auto *emptyText = new TranslatedText(QStringLiteral("Your cart is empty"), empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch();
    // The second page. refresh() and showsEmptyState() rely on the order of adding: 0 is the list,
    // 1 the empty state.
    m_body->addWidget(empty);
    column->addWidget(m_body, 1);

    // Footer: options, summary, "Place Order".
    m_footer = new QWidget(this);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->setSpacing(10);
    m_rows = new QFrame(m_footer);
    m_rows->setObjectName(QStringLiteral("cartSheetOptionRows"));
    Kit::outline(m_rows, Kit::Panel::panel, Kit::Fill::clear);
    // A layout built with a widget as its parent installs itself there; rebuildOptionRows() later
    // finds it through m_rows->layout().
    new QVBoxLayout(m_rows);
    m_rows->layout()->setContentsMargins(6, 4, 6, 4);
    m_rows->layout()->setSpacing(0);
    footer->addWidget(m_rows);
    m_chips = new PosOrderOptionsView(cart, m_footer);
    m_chips->setStyle(PosOrderOptionsView::Style::Inline);
    footer->addWidget(m_chips);

    // The whole box is the toggle. rebuildSummary() makes the rows inside transparent to the
    // mouse, so that clicks on them land here.
    m_summary = new TapFrame([this] { setSummaryOpen(!m_summaryOpen); }, m_footer);
    m_summary->setObjectName(QStringLiteral("orderSummaryBox"));
    m_summary->setCursor(Qt::PointingHandCursor);
    Kit::outline(m_summary, Kit::Panel::panel);
    m_summaryLayout = new QVBoxLayout(m_summary);
    m_summaryLayout->setContentsMargins(12, 8, 12, 8);
    m_summaryLayout->setSpacing(6);
    footer->addWidget(m_summary);

    m_placeOrder = posPlaceOrderButton(QStringLiteral("cartSheetPlaceOrder"), 48, m_footer);
    footer->addWidget(m_placeOrder);
    column->addWidget(m_footer);

    connect(closeButton, &QToolButton::clicked, this, &PosCartSheet::close);
    // The action may finish after the sheet has been closed and deleted, so the callback holds the
    // sheet through a QPointer and refreshes it only if it is still there.
    connect(m_lines, &PosCartLineList::actionRequested, this,
            [this](const Json &line, PosCartLineDelegate::Action action) {
                QPointer<PosCartSheet> self(this);
                runCartLineAction(m_cart, line, action, [self] {
                    if (self)
                        self->refresh();
                });
            });
    connect(m_placeOrder, &QPushButton::clicked, this, [this] {
        // The review's dialogs show over the counter, not over the sheet.
        QPointer<PosOrderPlacement> placement = m_placement;
        // Closing may end the sheet's life, which is why the placement was copied to a local
        // first. Nothing after this call may use `this`.
        close();
        if (placement)
            spawn(placement->reviewOrder());
    });
    PosCatalogue *catalogue = cart->catalogue();
    connect(catalogue, &PosCatalogue::cartChanged, this, &PosCartSheet::refresh);
    connect(catalogue, &PosCatalogue::viewPreferencesChanged, this, &PosCartSheet::refresh);
    connect(cart, &PosCart::cartDetailsChanged, this, &PosCartSheet::refresh);
    // These two affect only the option rows, so the line list is not reset for them.
    connect(cart->orderMethods(), &PosOrderMethods::changed, this, &PosCartSheet::rebuildOptionRows);
    connect(cart->payment(), &PosPayment::changed, this, &PosCartSheet::rebuildOptionRows);
    // Blocks a second press while an order is being placed. refresh() sets the same state for a
    // placing that was already running when the sheet was built.
    if (placement)
        connect(placement, &PosOrderPlacement::placingChanged, this,
                [this](bool placing) { m_placeOrder->setEnabled(!placing); });
    refresh();
}

// With an area 1000 px high and the fraction at 0.85 the hint is 850 px. Without a host, as during
// construction, the layout's own height stands.
QSize PosCartSheet::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    if (m_host && m_host->area())
        hint.setHeight(int(m_host->area()->height() * m_heightFraction));
    return hint;
}

// Falls back to hiding when the host reports that it did not close the sheet. This hides
// QWidget::close(), which is not virtual: a call through a QWidget pointer gets Qt's version
// instead.
void PosCartSheet::close()
{
    if (!OverlayHost::close(this))
        hide();
}

void PosCartSheet::dragHeightTo(double fraction)
{
    // The lower limit itself closes: 0.5 closes the sheet, 0.51 is kept as a height. On closing,
    // the last height stays in m_heightFraction.
    if (fraction <= kMinHeight) {
        close();
        return;
    }
    m_heightFraction = std::min(fraction, kMaxHeight);
    // Tells the surrounding layout that sizeHint() has changed; without it the new fraction would
    // not be picked up.
    updateGeometry();
}

// Turns press, move and release on the handle into height changes. Other events, and those of
// other objects, go to the base class.
bool PosCartSheet::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched != m_handle ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int areaHeight = m_host && m_host->area() ? m_host->area()->height() : 0;
    // Global coordinates, because the handle moves along with the sheet's top edge during the drag
    // and its local coordinates would shift under the pointer.
    const int y = int(mouse->globalPosition().y());
    if (type == QEvent::MouseButtonPress)
        m_dragY = y;
    else if (type == QEvent::MouseMove && m_dragY >= 0 && areaHeight > 0) {
        // Screen y grows downwards, so moving up enlarges the sheet: from 0.85 in a 1000 px area,
        // y going from 300 to 250 gives 0.85 + 50/1000 = 0.90. Each step counts from the previous
        // move and not from the press, so after pushing past the upper limit the sheet shrinks as
        // soon as the pointer turns back.
        const double fraction = m_heightFraction - double(y - m_dragY) / areaHeight;
        m_dragY = y;
        dragHeightTo(fraction);
    } else if (type == QEvent::MouseButtonRelease)
        m_dragY = -1;
    return true;
}

void PosCartSheet::setSummaryOpen(bool open)
{
    m_summaryOpen = open;
    rebuildSummary();
}

// Builds one row but neither adds it to the layout nor connects its click; the caller does both.
// The result must remain a QPushButton, as callers cast it back to one. An empty caption marks a
// row with nothing chosen yet: the value stands alone in the hint look, and is the whole
// accessible name ("Select Table" as against "Table: 12").
QWidget *PosCartSheet::optionRow(const QString &objectName, QStringView icon, const QString &caption,
                                 const QString &value, bool accent, bool clearable)
{
    const Kit::Tone primary(Kit::Role::accent);
    auto *row = new QPushButton(m_rows);
    row->setObjectName(objectName);
    row->setAccessibleName(caption.isEmpty() ? value : caption + QStringLiteral(": ") + value);
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    // A QPushButton takes its size from its own text and icon, not from a layout placed inside it,
    // so the height has to be given.
    row->setMinimumHeight(46);
    row->setProperty("variant", QStringLiteral("bare"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(6, 4, 6, 4);
    line->setSpacing(10);
    line->addWidget(posIconLabel(icon, 20, accent ? primary : Kit::Tone(Kit::Words::muted), row));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    if (!caption.isEmpty()) {
        QLabel *captionLabel = plainLabel(caption, row);
        Kit::words(captionLabel, Kit::Words::hint, Kit::Size::fine);
        texts->addWidget(captionLabel);
    }
    QLabel *valueLabel = plainLabel(value, row);
    Kit::words(valueLabel, caption.isEmpty() ? Kit::Words::hint : Kit::Words::text, Kit::Size::same,
               caption.isEmpty() ? Kit::Weight::medium : Kit::Weight::bold);
    valueLabel->setObjectName(QStringLiteral("optionRowValue"));
    texts->addWidget(valueLabel);
    line->addLayout(texts, 1);
    if (clearable) {
        // A button of its own inside the row: it takes its clicks itself, so clearing the table
        // does not open the table sheet as well.
        auto *clear = new QToolButton(row);
        clear->setObjectName(QStringLiteral("clearTableButton"));
        clear->setAccessibleName(QStringLiteral("Clear table"));
        clear->setIcon(QIcon(svgIconPixmap(Icons::close, 16, Ink::muted(), devicePixelRatioF())));
        clear->setAutoRaise(true);
        QPointer<PosCart> cart = m_cart;
        // A null table is how "none selected" is stored; rebuildOptionRows() tests for it to
        // choose between the two forms of the table row.
        connect(clear, &QToolButton::clicked, this, [cart] {
            if (cart)
                cart->orderMethods()->setSelectedTable(Json());
        });
        line->addWidget(clear);
    } else {
        line->addWidget(posIconLabel(Icons::chevronRight, 20, Kit::Words::muted, row));
    }
    return row;
}

void PosCartSheet::rebuildOptionRows()
{
    if (!m_cart)
        return;
    QLayout *layout = m_rows->layout();
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Taken out of the layout, the widget is still a visible child of m_rows until the
            // event loop deletes it, and would show among the new rows. Deletion is deferred
            // because a rebuild may be set off from within the click of one of these very buttons.
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the layout item to the caller; deleting it does not delete its widget.
        delete item;
    }
    QPointer<PosCart> cart = m_cart;
    const QString method = jsonString(m_cart->selectedOrderMethod(), "order_method_name");
    QWidget *orderType = optionRow(QStringLiteral("orderTypeRow"), Icons::bell,
                                   QStringLiteral("Order Type"),
                                   method.isEmpty() ? QStringLiteral("Select Type") : method, false, false);
    connect(static_cast<QPushButton *>(orderType), &QPushButton::clicked, this, [cart] {
        if (cart)
            spawn(cart->orderMethods()->showOrderMethodSelection());
    });
    layout->addWidget(orderType);

    const Json &table = m_cart->orderMethods()->selectedTable();
    QWidget *tableRow =
        table.is_null()
            ? optionRow(QStringLiteral("tableRow"), Icons::tableRestaurant, QString(), QStringLiteral("Select Table"),
                        false, false)
            : optionRow(QStringLiteral("tableRow"), Icons::tableRestaurant, QStringLiteral("Table"),
                        jsonString(table, "table_number"), true, true);
    connect(static_cast<QPushButton *>(tableRow), &QPushButton::clicked, this, [cart] {
        if (cart)
            spawn(cart->orderMethods()->showTableSelectionSheet());
    });
    layout->addWidget(tableRow);

    const PosPayment *payment = m_cart->payment();
    QWidget *paymentRow =
        optionRow(QStringLiteral("paymentRow"), Icons::paymentCard, QStringLiteral("Payment"),
                  paymentRowValue(payment->paymentMode(), payment->storeBankAccounts()), false, false);
    connect(static_cast<QPushButton *>(paymentRow), &QPushButton::clicked, this, [cart] {
        if (cart)
            spawn(cart->payment()->showPaymentModeSelector());
    });
    layout->addWidget(paymentRow);
}

// Rebuilds the box for its present open or closed state and records the shown texts in
// m_summaryTexts on the way, for summaryTexts().
void PosCartSheet::rebuildSummary()
{
    if (!m_cart)
        return;
    while (QLayoutItem *item = m_summaryLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const Json &validated = m_cart->validatedCart();
    // A validated cart that is no object counts like one without cart_total: the box is hidden
    // and, as the texts were cleared, summaryTexts() is empty.
    const Json rows = validated.is_object() ? validated.value("cart_total", Json()) : Json();
    m_summaryTexts.clear();
    m_summary->setVisible(!rows.is_null());
    if (rows.is_null())
        return;
    auto *head = new QWidget(m_summary);
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(0, 0, 0, 0);
    auto *title = new TranslatedText(QStringLiteral("Order Summary"), head);
    headRow->addWidget(title);
    headRow->addWidget(posIconLabel(m_summaryOpen ? Icons::expandLess : Icons::expandMore, 18, Kit::Words::muted, head));
    headRow->addStretch();
    // Closed, the head carries the grand total from the catalogue's state, not from the cart_total
    // rows. Open, the rows below take its place.
    if (!m_summaryOpen) {
        QLabel *total = plainLabel(Format::rupees(m_cart->catalogue()->state().grandTotal), head);
        Kit::words(total, Kit::Role::accent, Kit::Size::figure, Kit::Weight::heavy);
        m_summaryTexts << total->text();
        headRow->addWidget(total);
    }
    m_summaryLayout->addWidget(head);
    // A cart_total that is neither null nor an array still leaves the head visible, just without
    // rows.
    if (!m_summaryOpen || !rows.is_array())
        return;
    auto *divider = dividerLine(m_summary);
    m_summaryLayout->addWidget(divider);
    for (const Json &entry : rows) {
        auto *line = new QWidget(m_summary);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 0, 0, 0);
        auto *titleText = new TranslatedText(jsonString(entry, "title"), line);
        lineRow->addWidget(titleText, 1);
        // A missing or null value becomes "₹0.0", so the row still shows its title beside an
        // amount.
        const bool hasValue = entry.is_object() && entry.contains("value") && !entry["value"].is_null();
        const QString value = hasValue ? jsonText(entry["value"]) : QStringLiteral("0.0");
        // A value the back-end already wrote as an amount keeps its one rupee sign.
        auto *amount = new TranslatedText(value.startsWith(QStringLiteral("₹")) ? value : QStringLiteral("₹") + value, line);
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // `+` binds tighter than `<<`, so title, bar and amount go in as a single entry.
        m_summaryTexts << titleText->text() + QLatin1Char('|') + amount->text();
        lineRow->addWidget(amount);
        m_summaryLayout->addWidget(line);
    }
}

// Copies the present state into the widgets. It can be called at any time after construction and
// does nothing once the cart is gone. The summary keeps its open or closed state.
void PosCartSheet::refresh()
{
    if (!m_cart)
        return;
    const PosCounterState &state = m_cart->catalogue()->state();
    m_count->setText(QString::number(state.totalProductsInCart) + QStringLiteral(" Items"));
    m_lines->lineModel()->setLines(state.cartItems, m_cart->unavailableItems());
    m_body->setCurrentIndex(m_lines->lineModel()->rowCount() > 0 ? 0 : 1);
    // Only available lines count here. A cart holding nothing but unavailable lines shows the list
    // without the footer, and so offers no "Place Order".
    m_footer->setVisible(!state.cartItems.empty());
    // Any value other than "dropdown" gives the chips. The rows are rebuilt below even while
    // hidden, so they are current when the preference changes.
    const bool rows = state.optionsLayout == QLatin1String("dropdown");
    m_rows->setVisible(rows);
    m_chips->setVisible(!rows);
    m_placeOrder->setEnabled(!m_placement || !m_placement->isPlacing());
    rebuildOptionRows();
    rebuildSummary();
}

QString PosCartSheet::countText() const { return m_count->text(); }

bool PosCartSheet::showsEmptyState() const { return m_body->currentIndex() == 1; }

// isHidden() reports what refresh() set on the widget itself; isVisible() would also be false
// whenever the sheet is not on screen.
bool PosCartSheet::showsFooter() const { return !m_footer->isHidden(); }

// Tells which form of the options is chosen, and stays true when the footer around the rows is
// hidden.
bool PosCartSheet::showsOptionRows() const { return !m_rows->isHidden(); }

QStringList PosCartSheet::summaryTexts() const { return m_summaryTexts; }
