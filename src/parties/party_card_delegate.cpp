/*
 * Paints parties, and other rows that answer the same PartyRoles, as cards, and the name column of
 * the wide table. The card's paint() moves a running y down through title, tag, lines, divider and
 * caption rows, and sizeHint() adds up the same steps without painting. The two must change
 * together, or cards get clipped or leave gaps. Tags in both delegates go through paintTag(), and
 * a supplier's round avatar comes from partyAvatar().
 */
#include "parties/party_card_delegate.h"
#include "parties/party_table_model.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <algorithm>

namespace {
constexpr int kMargin = 8;        // half the 16 pixels between cards
constexpr int kPadding = 16;
constexpr int kTile = 40;
constexpr int kRowHeight = 40;
constexpr Kit::Tone kAccent(Kit::Role::accent);
constexpr Kit::Tone kAccentFill(Kit::Role::accent, Kit::Shade::fill);

// Sizes the box from the bold text plus 12 pixels across and 4 down, and fills it with a faint
// wash of the text's own colour. Font, pen and brush stay changed afterwards, so callers set their
// own again before drawing more.
void paintTag(QPainter *painter, QPointF at, const QString &text, const QColor &color)
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    painter->setFont(font);
    const QFontMetrics metrics(font);
    const QRectF box(at.x(), at.y(), metrics.horizontalAdvance(text) + 12, metrics.height() + 4);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::withAlpha(color, 36));
    painter->drawRoundedRect(box, 4, 4);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, text);
}
} // namespace

QPixmap partyAvatar(const QString &letter, int size)
{
    // The pixmap is made in device pixels but painted in logical ones: size 40 at ratio 2 gives 80
    // by 80 real pixels, while the drawing below still counts to 40. This keeps the letter sharp
    // on dense screens.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined, so the corners outside the circle must be cleared
    // first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kAccentFill.color());
    painter.drawEllipse(QRectF(0, 0, size, size));
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(kAccent.color());
    painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
    return pixmap;
}

void PartyCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The card is drawn inside the item's rectangle; the 8 pixels left free above and below add up
    // to the 16 between two cards.
    const QRectF card = QRectF(option.rect).adjusted(12, kMargin, -12, -kMargin);
    painter->setPen(QPen((option.state & QStyle::State_HasFocus) ? kAccent.color() : Edge::divider(), 1));
    painter->setBrush((option.state & QStyle::State_MouseOver) ? Ground::page() : Ground::surface());
    painter->drawRoundedRect(card, 12, 12);
    const QRectF inner = card.adjusted(kPadding, 12, -kPadding, -12);

    // The tile: a supplier's letter, else the person icon; a card without the role has none.
    const QVariant avatar = index.data(PartyRoles::Avatar);
    // Without an avatar the tile is 12 pixels wide to the negative side, which cancels the 12
    // added for textLeft, so the text starts at inner.left(). Its height of 0 keeps it out of the
    // max() that places the divider. With an avatar the text starts 40 + 12 = 52 pixels in.
    const QRectF tile(inner.left(), inner.top(), avatar.isValid() ? kTile : -12, avatar.isValid() ? kTile : 0);
    const QString letter = avatar.toString();
    // An invalid value means no tile at all and paints nothing; a valid but empty one means the
    // person icon.
    if (!avatar.isValid()) {
    } else if (!letter.isEmpty()) {
        painter->drawPixmap(tile.topLeft(), partyAvatar(letter, kTile));
    } else {
        painter->setPen(Qt::NoPen);
        painter->setBrush(kAccentFill.color());
        painter->drawRoundedRect(tile, 10, 10);
        paintSvgIcon(*painter, tile.adjusted(9, 9, -9, -9), Icons::person, kAccent.color());
    }

    const qreal textLeft = tile.right() + 12;
    const qreal textWidth = inner.right() - textLeft;
    QFont title = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    title.setWeight(QFont::Bold);
    painter->setFont(title);
    painter->setPen(Ink::text());
    const QFontMetrics titleMetrics(title);
    qreal y = inner.top();
    painter->drawText(QRectF(textLeft, y, textWidth, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(PartyRoles::CardTitle).toString(), Qt::ElideRight, int(textWidth)));
    y += titleMetrics.height() + 2;
    const QString tag = index.data(PartyRoles::CardTag).toString();
    if (!tag.isEmpty()) {
        const QColor tagColor = index.data(PartyRoles::CardTagColor).value<QColor>();
        paintTag(painter, QPointF(textLeft, y), tag, tagColor.isValid() ? tagColor : kAccent.color());
        // The label height plus 6 covers the tag's own 4 pixels of padding and a gap of 2.
        // sizeHint() uses the same sum.
        y += QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall)).height() + 6;
    }
    QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    // Set again here because paintTag() leaves its own font and pen behind.
    painter->setFont(body);
    painter->setPen(Ink::muted());
    const QFontMetrics bodyMetrics(body);
    for (const QString &line : index.data(PartyRoles::CardLines).toStringList()) {
        painter->drawText(QRectF(textLeft, y, textWidth, bodyMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          bodyMetrics.elidedText(line, Qt::ElideRight, int(textWidth)));
        y += bodyMetrics.height() + 2;
    }
    // The divider goes below the taller of text and tile. The 8 pixels before it and the 8 after
    // are the 16 that sizeHint() adds to the head.
    y = std::max(y, tile.bottom()) + 8;
    painter->setPen(QPen(Edge::divider(), 1));
    painter->drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
    y += 8;

    QFont caption = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    const QFontMetrics captionMetrics(caption);
    QFont value = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    value.setWeight(QFont::DemiBold);
    const QFontMetrics valueMetrics(value);
    const qreal half = inner.width() / 2;
    for (const QVariant &entry : index.data(PartyRoles::CardRows).toList()) {
        const QVariantMap row = entry.toMap();
        for (const bool right : {false, true}) {
            // The side's name is also the key of its value, and with "Caption" or "Color" added
            // the key of those. A half missing from the map yields empty texts, so nothing shows
            // there.
            const QString side = right ? QStringLiteral("right") : QStringLiteral("left");
            const QRectF box(right ? inner.left() + half : inner.left(), y, half, kRowHeight);
            const Qt::Alignment align = (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QString captionText = row.value(side + QStringLiteral("Caption")).toString();
            qreal valueTop = box.top();
            if (!captionText.isEmpty()) {
                painter->setFont(caption);
                painter->setPen(Ink::hint());
                painter->drawText(QRectF(box.left(), box.top(), box.width(), captionMetrics.height()), align, captionText);
                valueTop += captionMetrics.height() + 2;
            } else {
                // Without a caption the value is centred in the row: a font 18 pixels high starts
                // (40 - 18) / 2 = 11 pixels down.
                valueTop += (kRowHeight - valueMetrics.height()) / 2.0;
            }
            const QColor color = row.value(side + QStringLiteral("Color")).value<QColor>();
            painter->setFont(value);
            // A missing colour reads as an invalid QColor, which falls back to the normal text
            // ink.
            painter->setPen(color.isValid() ? color : Ink::text());
            painter->drawText(QRectF(box.left(), valueTop, box.width() - 4, valueMetrics.height()), align,
                              valueMetrics.elidedText(row.value(side).toString(), Qt::ElideRight, int(box.width() - 4)));
        }
        y += kRowHeight + 4;
    }
    painter->restore();
}

// Splits the cell's width between the name and the tag after it, then centres the name, with any
// tag under it, as one block. The base class is not called, so the selection background has to be
// painted here as well.
void PartyNameDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, kAccentFill.color());
    const QRect cell = option.rect.adjusted(8, 0, -4, 0);
    const QSize iconSize = option.decorationSize.isValid() ? option.decorationSize : QSize(28, 28);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    qreal left = cell.left();
    if (!icon.isNull()) {
        icon.paint(painter, QRect(QPoint(cell.left(), cell.center().y() - iconSize.height() / 2), iconSize));
        left += iconSize.width() + 10;
    }
    const qreal width = cell.right() - left;
    QFont name = option.font;
    name.setWeight(QFont::Bold);
    const QFontMetrics nameMetrics(name);
    QFont tagFont = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    tagFont.setWeight(QFont::Bold);
    const QFontMetrics tagMetrics(tagFont);
    const int tagHeight = tagMetrics.height() + 4;
    const QString title = index.data(PartyRoles::CardTitle).toString();
    const QString under = index.data(PartyRoles::CardTag).toString();
    const QString after = index.data(PartyRoles::NameTag).toString();
    // The 12 is paintTag()'s side padding. The tag may take at most half the width so that the
    // name keeps room: with 200 pixels and a tag wanting 162, it gets 100, and the name 200 - 108
    // = 92 after the gap of 8.
    const qreal afterWidth = after.isEmpty() ? 0 : std::min<qreal>(tagMetrics.horizontalAdvance(after) + 12, width / 2);
    const qreal nameWidth = width - (afterWidth > 0 ? afterWidth + 8 : 0);
    const qreal blockHeight = nameMetrics.height() + (under.isEmpty() ? 0 : tagHeight + 2);
    const qreal top = cell.center().y() - blockHeight / 2;
    painter->setFont(name);
    painter->setPen(Ink::text());
    const QString shown = nameMetrics.elidedText(title, Qt::ElideRight, int(nameWidth));
    painter->drawText(QRectF(left, top, nameWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (!after.isEmpty()) {
        // The tag follows the name as it shows, whole names and cut ones alike.
        const qreal x = left + nameMetrics.horizontalAdvance(shown) + 8;
        // The padding comes off before cutting, since paintTag() adds it back; a tag of 100 pixels
        // leaves 88 for its text.
        const QString tag = tagMetrics.elidedText(after, Qt::ElideRight, int(afterWidth) - 12);
        paintTag(painter, QPointF(x, top + (nameMetrics.height() - tagHeight) / 2.0), tag, kAccent.color());
    }
    if (!under.isEmpty())
        paintTag(painter, QPointF(left, top + nameMetrics.height() + 2), under, kAccent.color());
    painter->restore();
}

QSize PartyCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QFontMetrics titleMetrics(AppTheme::textStyle(AppTheme::TextStyle::TitleSmall));
    const QFontMetrics bodyMetrics(AppTheme::textStyle(AppTheme::TextStyle::BodySmall));
    qreal top = titleMetrics.height() + 2;
    if (!index.data(PartyRoles::CardTag).toString().isEmpty())
        top += QFontMetrics(AppTheme::textStyle(AppTheme::TextStyle::LabelSmall)).height() + 6;
    top += index.data(PartyRoles::CardLines).toStringList().size() * (bodyMetrics.height() + 2);
    // The head is never lower than the tile, so a short text next to an avatar still gets 40
    // pixels before the 16 around the divider.
    const qreal head = std::max<qreal>(top, index.data(PartyRoles::Avatar).isValid() ? kTile : 0) + 16;
    const int rows = int(index.data(PartyRoles::CardRows).toList().size());
    // The 24 is the card's inner space of 12 above and below. For a title 20 pixels high, no tag,
    // lines or avatar, and three rows: 22 + 16 + 3 * 44 + 24 + 16 = 210.
    return {option.rect.width(), int(head + rows * (kRowHeight + 4)) + 24 + 2 * kMargin};
}
