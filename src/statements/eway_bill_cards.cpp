/*
 * Draws e-way bills as list cards and supplies their status colours and their display and
 * accessible texts. The model and the delegate each parse the JSON record through
 * TaxReports::bill() when asked, so they share no parsed state. paint() works downwards with a
 * running y, while sizeHint() adds up the same heights on its own: a change to a font, gap or band
 * in one has to be carried into the other, or cards are cut off or spaced unevenly.
 */
#include "statements/eway_bill_cards.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QPainter>
#include <QStringList>

namespace {
// Used above and below the card only; the sides have their own insets in paint().
constexpr int kMargin = 6;
// Padding at the card's left and right; its top and bottom use 12.
constexpr int kPadding = 14;
constexpr int kHeadHeight = 40;
// Height of the vehicle and distance row without the rule above it; sizeHint() adds 20 for that
// rule and its gaps.
constexpr int kTravelHeight = 20;

QFont billFont(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}
} // namespace

// Colour of the badge's text and, faded, of its border. Other leaves the switch and takes the
// muted tone.
Kit::Tone billStatusColor(TaxReports::BillLook look)
{
    switch (look) {
    case TaxReports::BillLook::Active:
        return Kit::Tone(Kit::Role::positive, Kit::Shade::deep);
    case TaxReports::BillLook::Expired:
        return Kit::Tone(Kit::Role::negative);
    case TaxReports::BillLook::Cancelled:
        return Kit::Words::faint;
    case TaxReports::BillLook::Other:
        break;
    }
    return Kit::Words::muted;
}

// Has to tell apart the same looks as billStatusColor(), because paint() sets that colour's text
// on this fill.
Kit::Tone billStatusFill(TaxReports::BillLook look)
{
    switch (look) {
    case TaxReports::BillLook::Active:
        return Kit::Tone(Kit::Role::positive, Kit::Shade::fill);
    case TaxReports::BillLook::Expired:
        return Kit::Tone(Kit::Role::negative, Kit::Shade::fill);
    case TaxReports::BillLook::Cancelled:
        return Kit::Tone(Hue::slateFill);
    case TaxReports::BillLook::Other:
        break;
    }
    return Kit::Fill::page;
}

QString EWayBillModel::displayText(const Json &record) const { return TaxReports::bill(record).number; }

QString EWayBillModel::accessibleText(const Json &record) const
{
    const TaxReports::Bill bill = TaxReports::bill(record);
    QStringList parts{bill.number, bill.party, bill.status, QStringLiteral("AMOUNT ") + bill.amount,
                      QStringLiteral("VALID FROM ") + bill.validFrom, QStringLiteral("VALID UPTO ") + bill.validUpto};
    // Follows the same conditions as paint(), so the spoken text names the vehicle and distance
    // just when the card shows them.
    if (bill.travels) {
        parts << bill.vehicle;
        if (!bill.distance.isEmpty())
            parts << bill.distance;
    }
    return parts.join(QStringLiteral(", "));
}

void EWayBillDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An index without a record draws nothing. The return stands before save(), so the painter's
    // saved states stay balanced.
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const TaxReports::Bill bill = TaxReports::bill(*record);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half pixels let a one-pixel outline fall on whole pixels. In a row 400 wide starting at
    // 0, the card runs from 0.5 to 391.5, which leaves a strip free at the right.
    const QRectF card = QRectF(option.rect).adjusted(0.5, kMargin + 0.5, -8.5, -kMargin - 0.5);
    const bool focused = option.state & QStyle::State_HasFocus;
    painter->setPen(QPen(focused ? Kit::Tone(Kit::Role::accent).color() : Edge::line(), focused ? 2 : 1));
    painter->setBrush(Ground::surface());
    painter->drawRoundedRect(card, 12, 12);
    const QRectF inner = card.adjusted(kPadding, 12, -kPadding, -12);

    // Head: the lorry, the number over the party, the status badge at the right.
    const QRectF iconBox(inner.left(), inner.top(), kHeadHeight, kHeadHeight);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::withAlpha(Hue::of(Hue::orange), 28));
    painter->drawRoundedRect(iconBox, 10, 10);
    paintSvgIcon(*painter, iconBox.adjusted(9, 9, -9, -9), Icons::truck, Hue::of(Hue::orange));

    const QFont badgeFont = billFont(AppTheme::TextStyle::LabelSmall, QFont::Bold);
    const QFontMetrics badgeMetrics(badgeFont);
    // Stays 0 without a status, which gives the badge's room to the number and the party.
    qreal badgeWidth = 0;
    if (!bill.status.isEmpty()) {
        // Leaves 8 pixels on either side of the text: a status 60 wide makes a badge of 76.
        badgeWidth = badgeMetrics.horizontalAdvance(bill.status) + 16;
        // Centred in the head: with a font height of 14 the badge is 20 high and starts 10 below
        // the head's top.
        const QRectF badge(inner.right() - badgeWidth, inner.top() + (kHeadHeight - badgeMetrics.height() - 6) / 2,
                           badgeWidth, badgeMetrics.height() + 6);
        const Kit::Tone colour = billStatusColor(bill.look);
        painter->setPen(QPen(colour.faded(51).color(), 1));
        painter->setBrush(billStatusFill(bill.look).color());
        painter->drawRoundedRect(badge, 6, 6);
        painter->setFont(badgeFont);
        painter->setPen(colour.color());
        painter->drawText(badge, Qt::AlignCenter, bill.status);
    }
    const qreal textLeft = iconBox.right() + 12;
    // With an inner width of 360 and a badge of 76, the text starts 52 in and gets 360 - 52 - 76 -
    // 12 = 220 pixels; longer text is elided.
    const qreal textWidth = inner.right() - textLeft - badgeWidth - 12;
    const QFont numberFont = billFont(AppTheme::TextStyle::TitleSmall, QFont::Bold);
    const QFontMetrics numberMetrics(numberFont);
    const QFont smallFont = billFont(AppTheme::TextStyle::BodySmall);
    const QFontMetrics smallMetrics(smallFont);
    // Centres the two lines as one block: heights of 18 and 16 leave 6 of the 40 pixels, so the
    // block starts 3 down.
    const qreal textTop = inner.top() + (kHeadHeight - numberMetrics.height() - smallMetrics.height()) / 2;
    painter->setFont(numberFont);
    painter->setPen(Ink::title());
    painter->drawText(QRectF(textLeft, textTop, textWidth, numberMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      numberMetrics.elidedText(bill.number, Qt::ElideRight, int(textWidth)));
    painter->setFont(smallFont);
    painter->setPen(Ink::muted());
    painter->drawText(QRectF(textLeft, textTop + numberMetrics.height(), textWidth, smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, smallMetrics.elidedText(bill.party, Qt::ElideRight, int(textWidth)));

    // Amount and validity in three equal columns.
    qreal y = inner.top() + kHeadHeight + 10;
    painter->setPen(QPen(Edge::line(), 1));
    painter->drawLine(QPointF(inner.left(), y + 0.5), QPointF(inner.right(), y + 0.5));
    y += 10;
    const QFont labelFont = billFont(AppTheme::TextStyle::LabelSmall, QFont::Bold);
    const QFontMetrics labelMetrics(labelFont);
    const QFont valueFont = billFont(AppTheme::TextStyle::BodyMedium, QFont::DemiBold);
    const QFontMetrics valueMetrics(valueFont);
    // An inner width of 360 gives columns of 120. Texts use 112 of that, and the remaining 8 keep
    // neighbouring columns apart.
    const qreal columnWidth = inner.width() / 3;
    const QString labels[] = {QStringLiteral("AMOUNT"), QStringLiteral("VALID FROM"), QStringLiteral("VALID UPTO")};
    const QString values[] = {bill.amount, bill.validFrom, bill.validUpto};
    for (int i = 0; i < 3; ++i) {
        const qreal left = inner.left() + i * columnWidth;
        painter->setFont(labelFont);
        painter->setPen(Ink::faint());
        painter->drawText(QRectF(left, y, columnWidth - 8, labelMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          labels[i]);
        painter->setFont(valueFont);
        painter->setPen(Ink::title());
        painter->drawText(QRectF(left, y + labelMetrics.height() + 2, columnWidth - 8, valueMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          valueMetrics.elidedText(values[i], Qt::ElideRight, int(columnWidth - 8)));
    }
    // Moves y below the values, where the travel row starts.
    y += labelMetrics.height() + 2 + valueMetrics.height();

    // The vehicle and the distance, when the bill has either.
    if (bill.travels) {
        // This gap, the 10 after the rule and kTravelHeight make up the 40 pixels that sizeHint()
        // adds for such a bill.
        y += 10;
        painter->setPen(QPen(Edge::line(), 1));
        painter->drawLine(QPointF(inner.left(), y + 0.5), QPointF(inner.right(), y + 0.5));
        y += 10;
        painter->setFont(smallFont);
        qreal x = inner.left();
        // Captures x by reference and moves it on, so each call draws to the right of the one
        // before and the order of calls is the order on screen.
        const auto item = [&](QStringView icon, const QString &text) {
            paintSvgIcon(*painter, QRectF(x, y + 2, 16, 16), icon, Ink::muted());
            // 16 for the icon and 6 before its text.
            x += 22;
            // Capped at the room left before the inner right edge, so a long text is elided.
            const qreal width = std::min<qreal>(smallMetrics.horizontalAdvance(text) + 2, inner.right() - x);
            painter->setPen(Ink::body());
            painter->drawText(QRectF(x, y, width, kTravelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                              smallMetrics.elidedText(text, Qt::ElideRight, int(width)));
            x += width + 20;
        };
        item(Icons::car, bill.vehicle);
        if (!bill.distance.isEmpty())
            item(Icons::ruler, bill.distance);
    }
    painter->restore();
}

QSize EWayBillDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Measured on the first call and then reused for every row; only the travel row differs
    // between bills.
    static const int base = [] {
        const int label = QFontMetrics(billFont(AppTheme::TextStyle::LabelSmall, QFont::Bold)).height();
        const int value = QFontMetrics(billFont(AppTheme::TextStyle::BodyMedium, QFont::DemiBold)).height();
        // Margins, top padding, head, the rule with 10 on either side, label, gap, value and
        // bottom padding; the last 2 take up the card's half-pixel insets. Label and value heights
        // of 14 and 18 give 132.
        return 2 * kMargin + 12 + kHeadHeight + 20 + label + 2 + value + 12 + 2;
    }();
    const Json *record = RecordListModel::recordAt(index);
    const bool travels = record && TaxReports::bill(*record).travels;
    // With a base of 132, a bill that travels gets 132 + 20 + 20 = 172. A missing record gets the
    // base height.
    return {option.rect.width(), base + (travels ? 20 + kTravelHeight : 0)};
}
