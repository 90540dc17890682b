/*
 * Lays out one sale as a dialog: a coloured header over a scrolling body with the customer, the
 * lines, an optional tax box and the summary. The constructor builds everything once from its own
 * copy of the voucher, header first, and the widgets are not filled again afterwards. What changes
 * later is the tax box, which opens and closes through toggleTax(), reached from its button's
 * click and from the event filter on the box around it. The tax members stay null when the voucher
 * has no breakdown, so code that uses them has to allow for that.
 */
#include "sales/sales_details_dialog.h"
#include "core/format.h"
#include "sales/sales_text.h"
#include "sales/voucher_dialog_parts.h"
#include "ui/kit/badge_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/box_look.h"
#include "ui/kit/tone.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/widgets.h"
#include "ui/kit/control_look.h"
#include "ui/theme/tones.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The weight is changed on a copy of the style's font, so the style itself stays as the theme
// gives it.
QLabel *boldLabel(const QString &text, QWidget *parent, AppTheme::TextStyle style = AppTheme::TextStyle::BodyLarge)
{
    auto *label = new QLabel(text, parent);
    QFont font = AppTheme::textStyle(style);
    font.setWeight(QFont::Bold);
    label->setFont(font);
    return label;
}
} // namespace

// m_voucher is filled in the initializer list because buildHeader() and buildBody() read it, not
// the parameter, which has been moved from by then.
SalesDetailsDialog::SalesDetailsDialog(Sales::Voucher voucher, QWidget *parent) : QWidget(parent), m_voucher(std::move(voucher))
{
    setObjectName(QStringLiteral("salesDetailsDialog"));
    auto *layout = VoucherDialogParts::frame(this, {kMaxWidth, kMaxHeight}, 360);
    m_header = buildHeader();
    layout->addWidget(m_header);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("salesDetailsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The body follows the viewport's width, which lets its wrapping labels break their lines
    // anew. With the horizontal bar off, content wider than the viewport could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body = buildBody();
    // The body is built without a parent; setWidget makes the scroll area its owner.
    scroll->setWidget(m_body);
    // The stretch gives spare height to the scroll area, so the header keeps its own height.
    layout->addWidget(scroll, 1);
}

QWidget *SalesDetailsDialog::buildHeader()
{
    const VoucherDialogParts::Head head =
        VoucherDialogParts::head(this, QStringLiteral("salesDetailsHeader"), QStringLiteral("saleStatus"), QStringLiteral("saleTotal"), 6);
    QFrame *header = head.frame;
    // Both ends of the gradient depend on the posted flag, so a draft is told apart by colour as
    // well as by the word in the header.
    const Kit::Tone start = m_voucher.isPosted ? Kit::Tone(Kit::Role::info) : Kit::Tone(Hue::urgentEnd);
    const Kit::Tone end = m_voucher.isPosted ? Kit::Tone(Kit::Role::info, Kit::Shade::bright)
                                             : Kit::Tone(Kit::Role::warning, Kit::Shade::light);
    header->setProperty("posted", m_voucher.isPosted);
    Kit::asGradientHead(header, start, end);
    QVBoxLayout *layout = head.column;
    head.status->setText(m_voucher.isPosted ? QStringLiteral("POSTED") : QStringLiteral("DRAFT"));
    head.total->setText(Format::rupees(m_voucher.grandTotal));
    auto *chips = new QHBoxLayout;
    // This stretch and the one after the loop centre the chips, but for the 10 pixels of spacing
    // that also follow the last chip.
    chips->addStretch();
    // Both tuples must deduce to the same type for the braced list to compile, so a further chip
    // needs an icon, a QString and a plain literal in this order.
    for (const auto &[icon, text, name] : {std::tuple{Icons::calendar, SalesText::shortDate(m_voucher.date), "saleDate"},
                                           std::tuple{Icons::ticket, m_voucher.voucherNumber, "saleVoucher"}}) {
        auto *chip = new QLabel(text, header);
        chip->setObjectName(QString::fromLatin1(name));
        chip->setFont(AppTheme::textStyle(AppTheme::TextStyle::LabelMedium));
        Kit::asBadgeOnColour(chip);
        chips->addWidget(iconLabel(icon, 16, Ground::surface(), header));
        chips->addWidget(chip);
        chips->addSpacing(10);
    }
    chips->addStretch();
    layout->addLayout(chips);
    return header;
}

QWidget *SalesDetailsDialog::buildBody()
{
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("salesDetailsBody"));
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(20, 16, 20, 20);
    layout->setSpacing(10);

    layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("CUSTOMER DETAILS"), body));
    // The fallbacks serve a sale without a customer; a customer whose name is empty is shown with
    // that empty name.
    auto *name = boldLabel(m_voucher.customer ? m_voucher.customer->name : QStringLiteral("Unknown"), body);
    name->setObjectName(QStringLiteral("customerName"));
    layout->addLayout(VoucherDialogParts::partyRow(
        name, m_voucher.customer ? m_voucher.customer->partyType : QStringLiteral("Customer"), QStringLiteral("customerType"), 36, body));

    layout->addSpacing(6);
    layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("ITEMS PURCHASED"), body));
    auto *items = new QFrame(body);
    items->setObjectName(QStringLiteral("itemsBox"));
    Kit::outline(items, Kit::Panel::panel, Kit::Fill::clear);
    auto *itemsLayout = new QVBoxLayout(items);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->setSpacing(0);
    // The line goes before each entry but the first, so three items get two dividers and none at
    // the edges. The entries come without a parent and get one when added to the layout.
    for (size_t i = 0; i < m_voucher.items.size(); ++i) {
        if (i > 0)
            itemsLayout->addWidget(dividerLine(items));
        itemsLayout->addWidget(itemEntry(m_voucher.items[i]));
    }
    layout->addWidget(items);

    // taxBreakdown() reads the optional without testing it, so this check has to come first.
    if (m_voucher.taxBreakdown) {
        layout->addSpacing(6);
        layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("TAX BREAKDOWN"), body));
        layout->addWidget(taxBreakdown());
    }

    layout->addSpacing(6);
    layout->addWidget(VoucherDialogParts::sectionCaption(QStringLiteral("PAYMENT SUMMARY"), body));
    auto *summary = new QGridLayout;
    summary->setVerticalSpacing(6);
    // The row number is passed in because the divider takes row 2 of the same grid, between the
    // tax and the grand total. With `grand` set, both labels are bold and the amount takes the
    // accent.
    const auto summaryRow = [&](int row, const QString &label, double value, const char *objectName, bool grand) {
        auto *left = grand ? boldLabel(label, body, AppTheme::TextStyle::TitleMedium) : new QLabel(label, body);
        auto *right = grand ? boldLabel(Format::rupees(value), body, AppTheme::TextStyle::TitleMedium)
                            : new QLabel(Format::rupees(value), body);
        right->setObjectName(QString::fromLatin1(objectName));
        if (grand)
            Kit::words(right, Kit::Tone(Kit::Role::accent));
        summary->addWidget(left, row, 0);
        summary->addWidget(right, row, 1, Qt::AlignRight);
    };
    // The amounts are the voucher's own figures, not sums over the lines shown above, so the two
    // can differ if the back-end's do.
    summaryRow(0, QStringLiteral("Subtotal"), m_voucher.totalAmount, "subtotalValue", false);
    // Without a breakdown totalTax() is 0, and the row stays with that amount.
    summaryRow(1, QStringLiteral("Tax (GST)"), m_voucher.totalTax(), "taxValue", false);
    summary->addWidget(dividerLine(body), 2, 0, 1, 2);
    summaryRow(3, QStringLiteral("Grand Total"), m_voucher.grandTotal, "grandTotalValue", true);
    layout->addLayout(summary);
    // Takes the height left over when the body is shorter than the viewport, so the sections stay
    // together at the top.
    layout->addStretch();
    return body;
}

QWidget *SalesDetailsDialog::itemEntry(const Sales::SalesItem &item)
{
    auto *entry = new QWidget;
    entry->setObjectName(QStringLiteral("itemEntry"));
    auto *column = new QVBoxLayout(entry);
    // The outer column has no margins so that the tax strip can reach the edges of the items box;
    // the row above it brings its own.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *badge = boldLabel(SalesText::quantityBadge(item.quantity), entry, AppTheme::TextStyle::LabelLarge);
    badge->setObjectName(QStringLiteral("quantityBadge"));
    badge->setAlignment(Qt::AlignCenter);
    // Short quantities share this width, so the names beside them start at the same place; a
    // longer quantity may still widen its badge.
    badge->setMinimumWidth(40);
    Kit::asBadge(badge, Kit::Role::accent, Kit::BadgeGround::fill);
    row->addWidget(badge, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The name is empty when the line has no product or the product no name.
    auto *name = boldLabel(item.name.value_or(QStringLiteral("Item")), entry, AppTheme::TextStyle::BodyMedium);
    name->setObjectName(QStringLiteral("itemName"));
    // Together with the stretch on the texts' column, wrapping makes a long name grow downwards
    // instead of pushing the amount aside.
    name->setWordWrap(true);
    texts->addWidget(name);
    texts->addWidget(roleLabel(QStringLiteral("Unit Price: ") + Format::rupees(item.rate), TextRole::Muted, entry));
    if (item.inventory) {
        auto *hsn = roleLabel(QStringLiteral("HSN: ") + item.inventory->hsnCode, TextRole::Muted, entry);
        hsn->setObjectName(QStringLiteral("itemHsn"));
        texts->addWidget(hsn);
    }
    row->addLayout(texts, 1);
    auto *amount = boldLabel(Format::rupees(item.amount), entry, AppTheme::TextStyle::BodyLarge);
    amount->setObjectName(QStringLiteral("itemAmount"));
    row->addWidget(amount, 0, Qt::AlignTop);
    column->addLayout(row);
    if (item.taxDetails) {
        auto *strip = new QFrame(entry);
        strip->setObjectName(QStringLiteral("taxStrip"));
        Kit::ground(strip, Kit::Panel::band, Kit::Fill::quiet);
        auto *stripLayout = new QHBoxLayout(strip);
        stripLayout->setContentsMargins(12, 6, 12, 6);
        const Sales::TaxDetails &tax = *item.taxDetails;
        auto *line = new QLabel(SalesText::taxLine(QStringLiteral("CGST"), tax.cgstRate, tax.cgstAmount)
                                    + QStringLiteral("   ") + SalesText::taxLine(QStringLiteral("SGST"), tax.sgstRate, tax.sgstAmount)
                                    + QStringLiteral("   ") + SalesText::taxLine(QStringLiteral("IGST"), tax.igstRate, tax.igstAmount),
                                strip);
        line->setObjectName(QStringLiteral("taxLine"));
        line->setWordWrap(true);
        line->setFont(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
        stripLayout->addWidget(line);
        column->addWidget(strip);
    }
    return entry;
}

// Needs a voucher with a breakdown. Builds the row that is always seen and the four amounts under
// it, and sets the members toggleTax() and eventFilter() work on. The box has no parent until
// buildBody() adds it to its layout.
QWidget *SalesDetailsDialog::taxBreakdown()
{
    const Sales::TaxBreakdown &tax = *m_voucher.taxBreakdown;
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("taxBreakdownBox"));
    Kit::outline(box, Kit::Panel::panel, Kit::Fill::clear);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_taxToggle = new QToolButton(box);
    m_taxToggle->setObjectName(QStringLiteral("taxToggle"));
    m_taxToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_taxToggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_taxToggle->setFocusPolicy(Qt::StrongFocus);
    // A click flips the checked state before clicked is emitted; toggleTax() then sets it from
    // m_taxExpanded, which gives the same value as long as the two start out equal.
    m_taxToggle->setCheckable(true);
    m_taxToggle->setIcon(QIcon(svgIconPixmap(Icons::percent, 20, Kit::Tone(Kit::Role::accent).color(), 2.0)));
    m_taxToggle->setText(QStringLiteral("Total Tax    ") + Format::rupees(tax.totalTax));
    Kit::asListRow(m_taxToggle);
    // The visible text sets its amount apart with four spaces; the accessible name has the same
    // words with one.
    m_taxToggle->setAccessibleName(QStringLiteral("Total Tax ") + Format::rupees(tax.totalTax));
    // The button accepts its own mouse events, so they do not go on to the box and one click does
    // not toggle twice.
    connect(m_taxToggle, &QToolButton::clicked, this, &SalesDetailsDialog::toggleTax);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 12, 0);
    top->addWidget(m_taxToggle, 1);
    auto *arrow = iconLabel(Icons::expandMore, 22, Ink::muted(), box);
    // toggleTax() finds the arrow by this name, so the two strings must stay the same.
    arrow->setObjectName(QStringLiteral("taxArrow"));
    top->addWidget(arrow);
    layout->addLayout(top);

    m_taxBoxes = new QWidget(box);
    m_taxBoxes->setObjectName(QStringLiteral("taxBoxes"));
    auto *grid = new QGridLayout(m_taxBoxes);
    grid->setContentsMargins(12, 8, 12, 12);
    const std::tuple<const char *, double, Kit::Tone> boxes[] = {
        {"CGST", tax.totalCgst, Kit::Tone(Kit::Role::info, Kit::Shade::light)},
        {"SGST", tax.totalSgst, Kit::Tone(Kit::Role::positive, Kit::Shade::light)},
        {"IGST", tax.totalIgst, Kit::Tone(Hue::purple)},
        {"CESS", tax.totalCess, Kit::Tone(Kit::Role::warning, Kit::Shade::light)}};
    int index = 0;
    for (const auto &[label, value, tone] : boxes) {
        auto *cell = new QWidget(m_taxBoxes);
        auto *cellLayout = new QVBoxLayout(cell);
        cellLayout->setContentsMargins(8, 4, 8, 4);
        auto *caption = new QLabel(QStringLiteral("● ") + QString::fromLatin1(label), cell);
        Kit::words(caption, tone);
        cellLayout->addWidget(caption);
        auto *amount = boldLabel(Format::rupees(value), cell, AppTheme::TextStyle::BodyMedium);
        // "CGST" gives the object name "cgstTotal".
        amount->setObjectName(QString::fromLatin1(label).toLower() + QStringLiteral("Total"));
        cellLayout->addWidget(amount);
        // Fills two columns row by row: index 1 (SGST) goes to row 0, column 1, and index 2 (IGST)
        // to row 1, column 0.
        grid->addWidget(cell, index / 2, index % 2);
        ++index;
    }
    layout->addWidget(dividerLine(box));
    layout->addWidget(m_taxBoxes);
    // Matches m_taxExpanded, which starts false; starting visible would put the first toggle out
    // of step.
    m_taxBoxes->hide();
    // A click anywhere on the box toggles it, as the top row's button does from the keyboard.
    box->installEventFilter(this);
    box->setCursor(Qt::PointingHandCursor);
    // Until this is set the filter finds no match and lets the box's events through, such as the
    // one the cursor change sends.
    m_taxBox = box;
    return box;
}

QSize SalesDetailsDialog::sizeHint() const
{
    // A header of 120 and a body of 500 give 628; with a body of 900 the sum of 1028 is cut to 800
    // and the body scrolls. A layout leaves hidden widgets out, so the tax amounts count only
    // while open.
    const int height = m_header->sizeHint().height() + m_body->sizeHint().height() + 8;
    return {kMaxWidth, std::min(height, kMaxHeight)};
}

void SalesDetailsDialog::toggleTax()
{
    // No breakdown, no box: the call then changes nothing, not even the flag.
    if (!m_taxBoxes)
        return;
    // The flag is turned first, and the amounts, the button and the arrow are all set from it, so
    // they agree whichever way the call came.
    m_taxExpanded = !m_taxExpanded;
    m_taxBoxes->setVisible(m_taxExpanded);
    // setChecked does not emit clicked, so this does not call toggleTax() again. It is needed for
    // clicks on the box, which leave the button untouched.
    m_taxToggle->setChecked(m_taxExpanded);
    if (auto *arrow = findChild<QLabel *>(QStringLiteral("taxArrow")))
        arrow->setPixmap(svgIconPixmap(m_taxExpanded ? Icons::expandLess : Icons::expandMore, 22,
                                       Ink::muted(), devicePixelRatioF()));
}

// Mouse events that the labels inside the box ignore go up to their parent, so a click on them
// arrives here as well, with its position in the box's coordinates.
bool SalesDetailsDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (watched == m_taxBox && m_taxBox && (press || event->type() == QEvent::MouseButtonRelease)) {
        // The cast holds because the test above lets through only presses and releases, which are
        // mouse events.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The toggle waits for the release, and only one inside the box counts: pressing, dragging
        // out and letting go changes nothing. Other buttons fall through to the base class.
        if (mouse->button() == Qt::LeftButton) {
            // The press is taken here, so that its release comes back.
            if (!press && m_taxBox->rect().contains(mouse->position().toPoint()))
                toggleTax();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
