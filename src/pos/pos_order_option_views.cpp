/*
 * Draws the counter's order type, table and payment choices as chips and writes each tap back to
 * the cart's PosOrderMethods and PosPayment. Data runs in a circle: a tap calls a choose method,
 * the cart's objects change, and their signals reach rebuild or refresh, which read the cart
 * again. PosOrderOptionsView replaces its whole content on a rebuild, so only the style and the
 * open flags outlast one. PosOrderTypeBox keeps its widgets and changes just the page shown, the
 * words and the enabled state. Both hold the cart through a QPointer and leave their display as it
 * is once the cart is gone.
 */
#include "pos/pos_order_option_views.h"
#include "core/spawn.h"
#include "pos/pos_banner.h"
#include "pos/pos_cart.h"
#include "ui/kit/panel.h"
#include "ui/kit/shown_text.h"
#include "ui/theme/icons.h"
#include "pos/pos_checkout_panel.h"
#include "pos/pos_order_methods.h"
#include "pos/pos_payment.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/badge.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/translated_text.h"
#include "ui/kit/widgets.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kChipSpacing = 6;
constexpr int kSpinnerSize = 18;

// Order type and table share this tone; the payment row takes its tone from the current payment
// mode instead.
constexpr Kit::Tone kAccent(Kit::Role::accent);

} // namespace

// The caller connects the click. The selected flag is worked out from the cart by chips() at each
// rebuild, so the checked state a tap leaves on a chip lasts only until the next one.
QAbstractButton *posOptionChip(const QString &label, bool selected, AppTheme::Role role, const QString &objectName,
                               QWidget *parent)
{
    // Qt buttons read an ampersand in their text as a shortcut mark, and these labels hold names
    // the store typed, so the label goes through shortcutFree first.
    auto *chip = new Kit::Chip(shortcutFree(label), role, parent);
    chip->setObjectName(objectName);
    chip->setChecked(selected);
    return chip;
}

// ---- the options view ----

PosOrderOptionsView::Style PosOrderOptionsView::styleFor(const QString &optionsLayout)
{
    // The match is exact and case-sensitive: "inline" gives Inline, while "Inline" or an unknown
    // word falls to Dropdown.
    return optionsLayout == QLatin1String("inline") ? Style::Inline : Style::Dropdown;
}

QString PosOrderOptionsView::orderTypeValue(const Json &method)
{
    // A method with an empty name reads "Select" as well, so the row's value line is never blank.
    const QString name = jsonString(method, "order_method_name");
    return name.isEmpty() ? QStringLiteral("Select") : name;
}

// The rows read from three objects, so each one's change signal leads to rebuild. The layout has
// to exist before the first rebuild, which adds the content to it.
PosOrderOptionsView::PosOrderOptionsView(PosCart *cart, QWidget *parent) : QWidget(parent), m_cart(cart)
{
    setObjectName(QStringLiteral("orderOptions"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    connect(cart, &PosCart::cartDetailsChanged, this, &PosOrderOptionsView::rebuild);
    connect(cart->orderMethods(), &PosOrderMethods::changed, this, &PosOrderOptionsView::rebuild);
    connect(cart->payment(), &PosPayment::changed, this, &PosOrderOptionsView::rebuild);
    rebuild();
}

void PosOrderOptionsView::setStyle(Style style)
{
    // An unchanged style returns early, which spares replacing all the chips for nothing.
    if (m_style == style)
        return;
    m_style = style;
    rebuild();
}

bool PosOrderOptionsView::isOpen(Row row) const { return m_open[int(row)]; }

void PosOrderOptionsView::setOpen(Row row, bool open)
{
    // The array is indexed by the enum's value: OrderType 0, Table 1, Payment 2. A new Row needs a
    // larger m_open as well as a case in chips().
    m_open[int(row)] = open;
    rebuild();
}

void PosOrderOptionsView::chooseOrderMethod(const Json &method)
{
    if (m_cart)
        m_cart->orderMethods()->chooseOrderMethod(method);   // sets it and validates the cart
}

void PosOrderOptionsView::chooseTable(const Json &table)
{
    if (m_cart)
        m_cart->orderMethods()->setSelectedTable(table);
}

// The mode is one string with three kinds of value: kUnpaid, kMultiMode or the id of a store bank
// account. chips() compares against the same string to find the selected chip.
void PosOrderOptionsView::choosePaymentMode(const QString &mode)
{
    if (!m_cart)
        return;
    if (mode == PosPayment::kMultiMode) {
        // Split from the moment it is tapped, whatever the dialog does later.
        m_cart->payment()->setPaymentMode(mode);
        // The dialog is a task that is spawned, not awaited, so this function does not wait for
        // the cashier's answer.
        spawn(m_cart->payment()->showMultiModeDialog());
        return;
    }
    m_cart->payment()->setPaymentMode(mode);
}

// Builds the choices of one row from the cart as it stands now. The result has no parent yet; the
// layout the caller adds it to takes it over. The caller must have checked m_cart, as rebuild
// does. With closesRow a tap also folds the row, which the inline style does not want because its
// chips are always open.
QWidget *PosOrderOptionsView::chips(Row row, bool closesRow)
{
    auto *box = new QWidget;
    auto *flow = new FlowLayout(box, kChipSpacing);
    QPointer<PosOrderOptionsView> self(this);
    const auto add = [&](const QString &label, bool selected, AppTheme::Role role, std::function<void()> action,
                         const QString &name) {
        QAbstractButton *chip = posOptionChip(label, selected, role, name, box);
        flow->addWidget(chip);
        // The flag is written directly, not through setOpen, because setOpen would rebuild before
        // the action has run.
        connect(chip, &QAbstractButton::clicked, this, [self, row, closesRow, action = std::move(action)] {
            if (!self)
                return;
            // The tap closes its own row; a chip's action may open a dialog, so the row goes first.
            if (closesRow)
                self->m_open[int(row)] = false;
            action();
            // The action may have ended the view, so self is tested again. The rebuild is needed
            // even if the cart sends no signal, since the closed flag alone redraws nothing.
            if (self)
                self->rebuild();
        });
    };
    const PosOrderMethods *methods = m_cart->orderMethods();
    const PosPayment *payment = m_cart->payment();
    switch (row) {
    case Row::OrderType: {
        // Before any list: a spinner while it loads, and after a refusal a chip that asks again, never
        // an empty row.
        const LoadState *load = methods->orderMethodsLoad();
        // Only an empty list gives way to the spinner: a reload with methods already held keeps
        // their chips on screen.
        if (methods->orderMethods().empty() && load->isLoading()) {
            // No chip has been added at this point, so the empty box is deleted and the spinner
            // takes its place as the returned widget.
            delete box;
            return new Spinner(kSpinnerSize, kAccent.color());
        }
        if (methods->orderMethods().empty() && load->hasFailed()) {
            // Retry holds the cart by QPointer and looks up the load at tap time, so no pointer
            // into the cart outlives it.
            QPointer<PosCart> cart = m_cart;
            add(QStringLiteral("Not loaded: Retry"), false, AppTheme::Role::negative,
                [cart] {
                    if (cart)
                        cart->orderMethods()->orderMethodsLoad()->retry();
                },
                QStringLiteral("orderTypeRetryChip"));
            break;
        }
        const QString chosen = jsonString(m_cart->selectedOrderMethod(), "id");
        for (const Json &method : methods->orderMethods()) {
            // The id must be non-empty to count as chosen. Otherwise a method without an id would
            // match the empty id of a cart with no method and show as selected.
            const QString id = jsonString(method, "id");
            // The action uses self untested because the click handler above tests it just before
            // calling the action. The method is captured by value, so a list replaced later does
            // not pull it away.
            add(jsonString(method, "order_method_name"), !id.isEmpty() && id == chosen, AppTheme::Role::accent,
                [self, method] { self->chooseOrderMethod(method); }, QStringLiteral("orderTypeChip"));
        }
        break;
    }
    case Row::Table: {
        // Unlike the order types, a load of tables replaces the chips even when some tables are
        // already held.
        if (methods->isLoadingTables()) {
            delete box;
            return new Spinner(kSpinnerSize, kAccent.color());
        }
        const Json &chosen = methods->selectedTable();
        // A null selected table means "None". The table chips below also require a non-null
        // choice, so "None" is never selected together with one of them.
        add(QStringLiteral("None"), chosen.is_null(), AppTheme::Role::neutral,
            [self] { self->chooseTable(Json()); }, QStringLiteral("tableChipNone"));
        for (const Json &table : methods->tables())
            add(QStringLiteral("T") + jsonString(table, "table_number"),
                PosOrderMethods::tableChipSelected(chosen, table) && !chosen.is_null(), AppTheme::Role::accent,
                [self, table] { self->chooseTable(table); }, QStringLiteral("tableChip"));
        // Tables refused before any came: "None" stays a choice, and a chip asks again.
        if (methods->tables().empty() && methods->tablesLoad()->hasFailed()) {
            QPointer<PosCart> cart = m_cart;
            add(QStringLiteral("Tables not loaded: Retry"), false, AppTheme::Role::negative,
                [cart] {
                    if (cart)
                        cart->orderMethods()->tablesLoad()->retry();
                },
                QStringLiteral("tableRetryChip"));
        }
        break;
    }
    case Row::Payment: {
        // Exactly one kind of chip can match the mode: with an account's id as the mode, that
        // account's chip is selected and "Unpaid" and "Split" are not.
        const QString mode = payment->paymentMode();
        add(QStringLiteral("Unpaid"), mode == PosPayment::kUnpaid, PosPayment::paymentRoleOf(PosPayment::kUnpaid),
            [self] { self->choosePaymentMode(PosPayment::kUnpaid); }, QStringLiteral("paymentChipUnpaid"));
        add(QStringLiteral("Split"), mode == PosPayment::kMultiMode, PosPayment::paymentRoleOf(PosPayment::kMultiMode),
            [self] { self->choosePaymentMode(PosPayment::kMultiMode); }, QStringLiteral("paymentChipSplit"));
        for (const Json &account : payment->storeBankAccounts()) {
            const QString id = jsonString(account, "id");
            add(PosPayment::accountName(account), mode == id, PosPayment::paymentRoleOf(id),
                [self, id] { self->choosePaymentMode(id); }, QStringLiteral("paymentChipAccount"));
        }
        // The accounts' load before any came: a small spinner, or after a refusal a chip that asks again.
        const LoadState *accounts = payment->accountsLoad();
        // The spinner joins the row here instead of replacing it, because "Unpaid" and "Split"
        // need no accounts and stay usable during the load.
        if (payment->storeBankAccounts().empty() && accounts->isLoading()) {
            flow->addWidget(new Spinner(kSpinnerSize, kAccent.color(), box));
        } else if (payment->storeBankAccounts().empty() && accounts->hasFailed()) {
            QPointer<PosCart> cart = m_cart;
            add(QStringLiteral("Accounts not loaded: Retry"), false, AppTheme::Role::negative,
                [cart] {
                    if (cart)
                        cart->payment()->accountsLoad()->retry();
                },
                QStringLiteral("paymentAccountsRetryChip"));
        }
        break;
    }
    }
    return box;
}

// The header is one flat button with the icon, caption, value and arrow laid out inside it, so a
// tap anywhere on it toggles the row. The chips are built only for an open row; a closed one shows
// just its value.
QWidget *PosOrderOptionsView::collapsibleRow(Row row, QStringView icon, Kit::Tone tint, const QString &caption,
                                             const QString &value, Kit::Tone valueColor)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("optionRow"));
    Kit::outline(frame, Kit::Panel::tile);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(6);

    auto *header = new QPushButton(frame);
    header->setObjectName(QStringLiteral("optionRowHeader"));
    // The button has no text of its own, its words being child labels, so a screen reader gets
    // them joined here, as in "Payment: Unpaid".
    header->setAccessibleName(caption + QStringLiteral(": ") + value);
    header->setCursor(Qt::PointingHandCursor);
    header->setFlat(true);
    header->setProperty("variant", QStringLiteral("bare"));
    header->setMinimumHeight(36);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    auto *tile = new QLabel(header);
    tile->setFixedSize(28, 28);
    tile->setAlignment(Qt::AlignCenter);
    Kit::ground(tile, Kit::Panel::chip, tint.faded(26));
    // The icon is drawn for the screen's pixel ratio: at a ratio of 2, 16 logical pixels need 32
    // device pixels to stay sharp.
    tile->setPixmap(svgIconPixmap(icon, 16, tint.color(), devicePixelRatioF()));
    headerRow->addWidget(tile);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *captionLabel = new QLabel(caption, header);
    Kit::words(captionLabel, Kit::Words::hint, Kit::Size::fine);
    auto *valueLabel = new QLabel(value, header);
    valueLabel->setObjectName(QStringLiteral("optionRowValue"));
    // The value can be a name from the store's data; plain text keeps a QLabel from reading markup
    // in it.
    valueLabel->setTextFormat(Qt::PlainText);
    Kit::words(valueLabel, valueColor, Kit::Size::body, Kit::Weight::bold);
    texts->addWidget(captionLabel);
    texts->addWidget(valueLabel);
    headerRow->addLayout(texts, 1);
    headerRow->addWidget(posIconLabel(m_open[int(row)] ? Icons::expandLess : Icons::expandMore, 20,
                                   Kit::Words::muted, header));
    column->addWidget(header);
    QPointer<PosOrderOptionsView> self(this);
    // The toggle reads the flag at tap time. The rebuild it starts retires this very header, which
    // deleteLater in rebuild allows.
    connect(header, &QPushButton::clicked, this, [self, row] {
        if (self)
            self->setOpen(row, !self->isOpen(row));
    });
    if (m_open[int(row)]) {
        auto *line = dividerLine(frame);
        column->addWidget(line);
        column->addWidget(chips(row, true));
    }
    return frame;
}

QWidget *PosOrderOptionsView::sectionHeader(const QString &title, QStringView icon, Kit::Tone color)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(6);
    row->addWidget(posIconLabel(icon, 16, color, header));
    auto *label = new QLabel(title, header);
    Kit::words(label, Kit::Words::muted, Kit::Size::caption, Kit::Weight::semi);
    row->addWidget(label, 1);
    return header;
}

// Builds the content anew from the cart and the open flags. One tap can bring several rebuilds,
// one from a cart signal and one from the chip's handler, so it must bear being run repeatedly.
void PosOrderOptionsView::rebuild()
{
    if (!m_cart)
        return;
    // The chip that was tapped may be the one running this: the old content goes later.
    if (m_content) {
        // Hidden widgets take no room in a layout, so the old content leaves no gap while it waits
        // for the event loop to delete it.
        m_content->hide();
        m_content->deleteLater();
    }
    // m_content is overwritten at once, so a second rebuild before the deletion retires the new
    // content and not the old one again.
    m_content = new QWidget(this);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const PosPayment *payment = m_cart->payment();
    const Kit::Tone paymentColor = payment->paymentColor();
    if (m_style == Style::Dropdown) {
        column->addWidget(collapsibleRow(Row::OrderType, Icons::bell, kAccent,
                                         QStringLiteral("Order Type"), orderTypeValue(m_cart->selectedOrderMethod()),
                                         kAccent));
        column->addWidget(collapsibleRow(Row::Table, Icons::tableRestaurant, kAccent, QStringLiteral("Table"),
                                         PosOrderMethods::tableLabel(m_cart->orderMethods()->selectedTable()),
                                         kAccent));
        column->addWidget(collapsibleRow(Row::Payment, Icons::paymentCard, paymentColor, QStringLiteral("Payment"),
                                         payment->paymentLabel(), paymentColor));
    } else {
        column->addWidget(sectionHeader(QStringLiteral("Order Type"), Icons::bell, kAccent));
        column->addWidget(chips(Row::OrderType, false));
        column->addWidget(sectionHeader(QStringLiteral("Table"), Icons::tableRestaurant, kAccent));
        column->addWidget(chips(Row::Table, false));
        column->addWidget(sectionHeader(QStringLiteral("Payment"), Icons::paymentCard, paymentColor));
        column->addWidget(chips(Row::Payment, false));
    }
    m_layout->addWidget(m_content);
    updateGeometry();
}

// ---- the banner's order-type box ----

PosOrderTypeBox::PosOrderTypeBox(PosCart *cart, QWidget *parent) : QObject(parent), m_cart(cart)
{
    // Page order matters: the spinner is added first and becomes index 0, the selector index 1,
    // and refresh switches by these numbers.
    auto *content = new QWidget;
    m_stack = new QStackedLayout(content);
    auto *loading = new QWidget(content);
    loading->setFixedWidth(kLoadingWidth);
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    loadingRow->addWidget(new Spinner(16, Kit::Tone(Kit::Role::warning, Kit::Shade::light).color(), loading), 0, Qt::AlignCenter);
    m_stack->addWidget(loading);

    auto *selector = new QWidget(content);
    auto *row = new QHBoxLayout(selector);
    row->setContentsMargins(8, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(posIconLabel(Icons::bell, 18, Kit::Tone(Kit::Role::warning, Kit::Shade::light), selector));
    m_value = new TranslatedText(QString(), selector);
    m_value->setObjectName(QStringLiteral("orderTypeValue"));
    m_value->setMaxLines(1);
    m_value->setOverflow(Qt::ElideRight);
    Kit::words(m_value, Kit::Tone(), Kit::Size::same, Kit::Weight::bold);
    row->addWidget(m_value, 1);
    row->addWidget(posIconLabel(Icons::dropDown, 20, Kit::Words::muted, selector));
    m_stack->addWidget(selector);

    m_box = new PosActionBox(QStringLiteral("Order Type"), Kit::Tone(Kit::Role::warning, Kit::Shade::light), content,
                             parent);
    m_box->setObjectName(QStringLiteral("orderTypeBox"));
    // The click handler tests the cart through its own QPointer, so a tap after the cart is gone
    // opens nothing.
    QPointer<PosCart> guard(cart);
    connect(m_box, &QAbstractButton::clicked, this, [guard] {
        if (guard)
            spawn(guard->orderMethods()->showOrderMethodSelection());
    });
    connect(cart, &PosCart::cartDetailsChanged, this, &PosOrderTypeBox::refresh);
    connect(cart->orderMethods(), &PosOrderMethods::changed, this, &PosOrderTypeBox::refresh);
    // The first refresh comes last because it uses the stack, the value label and the box, which
    // must all exist by then.
    refresh();
}

QString PosOrderTypeBox::valueText() const { return m_value->text(); }

void PosOrderTypeBox::refresh()
{
    if (!m_cart)
        return;
    // While the methods load the box is disabled too, so a tap cannot open the sheet then.
    const bool loading = m_cart->orderMethods()->isLoadingOrderMethods();
    m_stack->setCurrentIndex(loading ? 0 : 1);
    m_box->setEnabled(!loading);
    const QString name = jsonString(m_cart->selectedOrderMethod(), "order_method_name");
    const QString text = name.isEmpty() ? QStringLiteral("Select Type") : name;
    m_value->setText(text);
    // The label is cut to one line with an ellipsis, so the tooltip carries the full name.
    m_value->setToolTip(text);
    m_box->setAccessibleName(QStringLiteral("Order Type: ") + text);
}
