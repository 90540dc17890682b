/*
 * Builds a read-only sheet for one voucher, entirely in the constructor: a fixed header on top and
 * a scrolling body below. Type, status, amounts and rows are read from the voucher through
 * DayBookState, and the type's colour is used for both the header's circle and the grand total.
 * Party and narration appear only when they have text, while addRows draws the tax and info panels
 * at the end. The voucher is not kept, so showing another one needs a new sheet.
 */
#include "books/voucher_detail_sheet.h"
#include "books/day_book_look.h"
#include "books/day_book_state.h"
#include "core/format.h"
#include "ui/kit/widgets.h"
#include "ui/overlays/overlay_host.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/badge.h"
#include "ui/kit/box_look.h"
#include "ui/kit/panel.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A captioned panel of key/value rows; "Total GST" stands out, `monoFirst` sets the first value in monospace.
void addRows(QVBoxLayout *sections, QWidget *body, const QString &captionText, const QString &name,
             const QList<QPair<QString, QString>> &rows, bool monoFirst)
{
    // Caption and box are added whatever the number of rows: an empty list still gives a
    // captioned, empty panel.
    sections->addWidget(DayBookLook::caption(captionText, body));
    QFrame *box = DayBookLook::panel(name, body);
    auto *lines = new QVBoxLayout(box);
    lines->setContentsMargins(14, 6, 14, 6);
    lines->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 6, 0, 6);
        auto *key = roleLabel(rows[i].first, TextRole::Muted, box);
        auto *value = new QLabel(rows[i].second, box);
        // The index makes each value findable by name: the first row of "voucherTax" is
        // "voucherTaxValue0". Inserting a row shifts the names of those after it.
        value->setObjectName(name + QStringLiteral("Value") + QString::number(i));
        // Voucher data is shown literally; with QLabel's automatic format, a value that looks like
        // markup would be rendered as rich text.
        value->setTextFormat(Qt::PlainText);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The row is recognised by its exact caption, so this must stay equal to the text that
        // DayBookState::taxRows gives it, or the emphasis is lost.
        if (rows[i].first == QStringLiteral("Total GST")) {
            QFont strong = value->font();
            strong.setBold(true);
            key->setFont(strong);
            value->setFont(strong);
            Kit::words(key, Kit::Role::info);
            Kit::words(value, Kit::Role::info);
        }
        if (monoFirst && i == 0) {
            // A new font, not a changed copy: it replaces whatever the value had, including the
            // bold if the first row were "Total GST".
            QFont mono(QStringLiteral("monospace"));
            mono.setStyleHint(QFont::Monospace);
            value->setFont(mono);
        }
        row->addWidget(key);
        row->addWidget(value, 1);
        lines->addLayout(row);
        // Lines go between rows only: three rows get two dividers, a single row none.
        if (i + 1 < rows.size())
            lines->addWidget(dividerLine(box));
    }
    sections->addWidget(box);
    sections->addSpacing(8);
}
} // namespace

VoucherDetailSheet::VoucherDetailSheet(const Json &voucher, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("voucherSheet"));
    // A voucher without the key passes an empty Json on, so colour and label are still asked for.
    const Json type = voucher.value("voucher_type", Json());
    const Kit::Tone colour = DayBookState::typeColour(type);
    const QString label = DayBookState::typeLabel(type);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    column->addWidget(sheetGrip(this), 0, Qt::AlignHCenter);

    // Header: the type's circle, the title and date, the status and the close button.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(20, 12, 12, 12);
    header->setSpacing(12);
    // The circle's letters come from the displayed label, not from the raw type, so they follow
    // any change of the label.
    auto *circle = new QLabel(DayBookState::abbreviation(label), this);
    circle->setFixedSize(44, 44);
    circle->setAlignment(Qt::AlignCenter);
    QFont bold = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    bold.setBold(true);
    circle->setFont(bold);
    Kit::asMark(circle, colour);
    header->addWidget(circle);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto *title = new QLabel(DayBookState::sheetTitle(voucher), this);
    title->setObjectName(QStringLiteral("voucherSheetTitle"));
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    auto *date = roleLabel(DayBookState::formatDate(voucher.value("date", Json())), TextRole::Muted, this);
    date->setObjectName(QStringLiteral("voucherSheetDate"));
    titles->addWidget(date);
    header->addLayout(titles, 1);
    const DayBookState::Status status = DayBookState::status(voucher);
    // Cancelled and posted have their own colours; a status that is neither falls through to
    // neutral.
    const Kit::Role statusTone = status == DayBookState::Status::Cancelled ? Kit::Role::negative
                                 : status == DayBookState::Status::Posted  ? Kit::Role::positive
                                                                           : Kit::Role::neutral;
    auto *badge = new Kit::Badge(DayBookState::statusText(status), statusTone, this);
    badge->setObjectName(QStringLiteral("voucherStatus"));
    header->addWidget(badge, 0, Qt::AlignVCenter);
    auto *close = new QToolButton(this);
    close->setObjectName(QStringLiteral("voucherSheetClose"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setToolTip(QStringLiteral("Close"));
    close->setIcon(QIcon(svgIconPixmap(Icons::close, 20, Ink::text())));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, [this] { OverlayHost::close(this); });
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(dividerLine(this));

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("voucherSheetScroll"));
    // The body follows the viewport's width, which lets the wrapped party and narration labels
    // break their lines instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *sections = new QVBoxLayout(body);
    sections->setContentsMargins(20, 16, 20, 20);
    sections->setSpacing(8);

    // The whole section, caption included, is left out without a name. The id is looked up only
    // inside it, so a voucher with a party id but no name shows neither.
    if (const QString party = DayBookState::partyName(voucher); !party.isEmpty()) {
        sections->addWidget(DayBookLook::caption(QStringLiteral("PARTY"), body));
        auto *row = new QHBoxLayout;
        row->addWidget(iconLabel(Icons::person, 18, Ink::muted(), body));
        auto *names = new QVBoxLayout;
        auto *name = new QLabel(party, body);
        name->setObjectName(QStringLiteral("voucherParty"));
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        names->addWidget(name);
        if (const QString id = DayBookState::partyId(voucher); !id.isEmpty()) {
            auto *idLabel = roleLabel(id, TextRole::Hint, body);
            idLabel->setObjectName(QStringLiteral("voucherPartyId"));
            QFont mono = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
            mono.setFamily(QStringLiteral("monospace"));
            // The hint lets Qt choose another fixed-width font where no family called "monospace"
            // exists; the size stays that of LabelSmall.
            mono.setStyleHint(QFont::Monospace);
            idLabel->setFont(mono);
            idLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
            names->addWidget(idLabel);
        }
        row->addLayout(names, 1);
        sections->addLayout(row);
        sections->addSpacing(8);
    }
    if (const QString narration = DayBookState::narration(voucher); !narration.isEmpty()) {
        sections->addWidget(DayBookLook::caption(QStringLiteral("NARRATION"), body));
        auto *text = new QLabel(narration, body);
        text->setObjectName(QStringLiteral("voucherNarration"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        sections->addWidget(text);
        sections->addSpacing(8);
    }

    // The grand total in the type's colour.
    auto *total = new QFrame(body);
    total->setObjectName(QStringLiteral("voucherGrandTotal"));
    Kit::ground(total, Kit::Panel::panel, colour.faded(22));
    auto *totalRow = new QHBoxLayout(total);
    totalRow->setContentsMargins(16, 14, 16, 14);
    QFont totalFont = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    totalFont.setBold(true);
    // Caption and amount share one loop for their font and colour. The comparison with the
    // caption's text sets the side: "Grand Total" goes left, the amount right. Changing the
    // caption means changing both places.
    for (const QString &text : {QStringLiteral("Grand Total"),
                                Format::rupees(DayBookState::amount(voucher.value("totals", Json::object()),
                                                                    "grand_total"))}) {
        auto *l = new QLabel(text, total);
        l->setFont(totalFont);
        Kit::words(l, colour);
        totalRow->addWidget(l, 0, text == QStringLiteral("Grand Total") ? Qt::AlignLeft : Qt::AlignRight);
    }
    // findChildren lists the labels in the order they were created, so the last one is the amount.
    // A label added to this frame after the loop would take the name instead.
    total->findChildren<QLabel *>().constLast()->setObjectName(QStringLiteral("voucherGrandTotalValue"));
    sections->addWidget(total);
    sections->addSpacing(8);

    // The names given here are also the prefixes of the value labels' names. Only the info panel
    // asks for a monospace first value.
    addRows(sections, body, QStringLiteral("TAX BREAKDOWN"), QStringLiteral("voucherTax"), DayBookState::taxRows(voucher), false);
    addRows(sections, body, QStringLiteral("VOUCHER INFO"), QStringLiteral("voucherInfo"), DayBookState::infoRows(voucher), true);
    // Takes the spare height when the voucher is short, so the sections stay together at the top.
    sections->addStretch();
    // Handed over once its layout is filled: QScrollArea expects the widget's layout to be set
    // before this call.
    scroll->setWidget(body);
    // The stretch gives the scroll area all the height the header leaves, so the close button
    // stays in view while the body scrolls.
    column->addWidget(scroll, 1);
    setFocusPolicy(Qt::TabFocus);
    // Focus given to the sheet lands on the close button, so the keyboard can dismiss it at once.
    setFocusProxy(close);
}
