/*
 * Draws a product card straight from its JSON record with QPainter. paint takes the record from
 * the model, gets its texts from ProductCardText and works down the card with a running y: title,
 * subtitle, badges, figures panel, and the frame last. The height given to a block does not depend
 * on how long its text is, so the blocks line up from card to card. Pictures come from a cache the
 * delegate owns. paintSkeleton needs neither a delegate nor a record; it shares the outline and
 * the paddings, but its bars stand at offsets of its own.
 */
#include "catalogue/product_card_delegate.h"
#include "catalogue/product_card_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/picture_cache.h"
#include "ui/record_list_model.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace {
constexpr int kRadius = 20;
constexpr int kPad = 12;
constexpr int kBadgeHeight = 20;
// Height of one figures row. The panel is 2 * 24 + 1 + 8 = 57 pixels high: two rows, the divider
// between them, and 4 pixels above and below.
constexpr int kStatRow = 24;

// The weight is set on every call, so it replaces the text style's own: without a second argument
// the font comes back Normal.
QFont styled(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}

Kit::Tone toneColor(ProductCardText::Tone tone)
{
    switch (tone) {
    case ProductCardText::Tone::Green:
        return {Kit::Role::positive, Kit::Shade::light};
    case ProductCardText::Tone::Blue:
        return {Kit::Role::info, Kit::Shade::light};
    case ProductCardText::Tone::Red:
        return {Kit::Role::negative, Kit::Shade::light};
    case ProductCardText::Tone::Orange:
        return {Kit::Role::warning, Kit::Shade::light};
    case ProductCardText::Tone::Grey:
        // Grey leaves the switch for the hint colour below, which also answers a value outside the
        // enum.
        break;
    }
    return Kit::Words::hint;
}

QPainterPath cardShape(const QRect &card)
{
    QPainterPath shape;
    // Inset by one pixel on each side because a pen straddles its path: the 2 pixel focus frame
    // reaches 1 pixel outwards and so ends on the card's edge.
    shape.addRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kRadius, kRadius);
    return shape;
}

// One line of the figures panel: icon, small upper-case label, the figure at the right end.
void paintStatRow(QPainter *painter, const QRect &row, QStringView icon, const QString &label, const QString &figure,
                  Kit::Tone tone)
{
    paintSvgIcon(*painter, QRectF(row.left(), row.center().y() - 7, 14, 14), icon, Ink::muted());
    painter->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::DemiBold));
    painter->setPen(Ink::muted());
    // The icon takes 14 pixels and the label starts at 20, which leaves a gap of 6.
    const int labelLeft = row.left() + 20;
    painter->drawText(QRect(labelLeft, row.top(), row.width() / 2, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      label);
    painter->setFont(styled(AppTheme::TextStyle::LabelLarge, QFont::Bold));
    painter->setPen(tone.color());
    // Room between the label and the right end, less a gap of 8. It can go negative on a narrow
    // row, so the call below raises it to at least 20 before eliding.
    const int figureWidth = row.right() - labelLeft - painter->fontMetrics().horizontalAdvance(label) - 8;
    painter->drawText(row, Qt::AlignRight | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(figure, Qt::ElideRight, std::max(20, figureWidth)));
}
} // namespace

ProductCardDelegate::ProductCardDelegate(QAbstractItemView *view)
    : CardDelegate(view), m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defaulted here and not in the header, where PictureCache is only declared: unique_ptr needs the
// complete type to delete it.
ProductCardDelegate::~ProductCardDelegate() = default;

void ProductCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Without a record nothing is drawn, not even the ground. This comes before the first save, so
    // the early return leaves no painter state to restore.
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    // The shadow stays inside the cell, so that nothing is left behind when a card repaints.
    const QRect card = option.rect.adjusted(0, 0, 0, -2);
    // In a cell 168 high the card is 166, and its shadow, the same shape 2 pixels lower, ends at
    // 168 with the cell.
    const QPainterPath shape = cardShape(card);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A faint shadow under the card.
    painter->fillPath(cardShape(card.translated(0, 2)), AppTheme::withAlpha(Ground::scrim(), 10));
    painter->fillPath(shape, option.state & QStyle::State_Sunken ? Ground::page() : Ground::surface());

    // The picture panel, as tall as the card.
    painter->save();
    // Rounds the left corners of the square picture panel. The nested save confines the clip to
    // this block: the restore after the divider lifts it, while the antialiasing set earlier stays
    // on.
    painter->setClipPath(shape);
    const QRect picture(card.left(), card.top(), kPictureWidth, card.height());
    painter->fillRect(picture, Ground::quiet());
    const QString url = ProductCardText::pictureUrl(*record);
    // The picture is asked for in device pixels, so that it stays sharp on a dense screen: a panel
    // of 120 by 166 at a ratio of 2 asks for 240 by 332, drawn back into the 120 by 166 rectangle.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap pixmap = url.isEmpty() ? QPixmap() : m_pictures->cover(url, picture.size() * ratio);
    if (!pixmap.isNull())
        painter->drawPixmap(picture, pixmap);
    else
        paintSvgIcon(*painter, QRectF(picture.center().x() - 20, picture.center().y() - 20, 40, 40), Icons::inventory,
                     Ink::hint());
    painter->fillRect(QRect(picture.right() + 1, card.top(), 1, card.height()), Edge::divider());
    painter->restore();

    // QRect::right() is the last pixel inside. With the card at 0 the picture covers 0 to 119, the
    // divider is at 120 and the text starts at 133.
    const int left = picture.right() + 2 + kPad;
    const int right = card.right() - kPad;
    const int width = right - left;
    int y = card.top() + kPad;

    // Title, at most two lines.
    painter->setFont(styled(AppTheme::TextStyle::TitleSmall, QFont::Bold));
    painter->setPen(Ink::text());
    const QFontMetrics titleMetrics = painter->fontMetrics();
    const int titleLine = titleMetrics.lineSpacing();
    const QString title = ProductCardText::title(*record);
    const QRect titleBox(left, y, width, titleLine * 2);
    // boundingRect may come out taller than the box it is given, and that is how a title needing a
    // third line is recognised.
    const QRect needed = titleMetrics.boundingRect(titleBox, Qt::TextWordWrap, title);
    if (needed.height() <= titleBox.height()) {
        painter->drawText(titleBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, title);
    } else {
        // The second line ends in an ellipsis.
        QTextLayout layout(title, painter->font());
        // Only the first line is laid out, to learn where the wrap falls. A title of 60 characters
        // whose first line takes 25 leaves 35 for the second, drawn as a single elided line.
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(width);
        layout.endLayout();
        const QString head = title.left(first.textLength());
        const QString rest = title.mid(first.textLength());
        painter->drawText(QRect(left, y, width, titleLine), Qt::AlignLeft | Qt::AlignTop, head);
        painter->drawText(QRect(left, y + titleLine, width, titleLine), Qt::AlignLeft | Qt::AlignTop,
                          titleMetrics.elidedText(rest, Qt::ElideRight, width));
    }
    // Two lines are reserved even for a title of one, so what follows does not move up.
    y += titleLine * 2 + 2;

    // Category path and brand.
    painter->setFont(styled(AppTheme::TextStyle::BodySmall));
    painter->setPen(Ink::muted());
    const int subtitleHeight = painter->fontMetrics().height();
    painter->drawText(QRect(left, y, width, subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(ProductCardText::subtitle(*record), Qt::ElideRight, width));
    y += subtitleHeight + 6;

    // Badges, on one line: the card is wide enough for the three that exist.
    painter->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
    int x = left;
    for (const ProductCardText::Badge &badge : ProductCardText::badges(*record)) {
        const Kit::Tone tone = toneColor(badge.tone);
        // Adds 7 pixels of padding on each side, then cuts to what is left of the line. A text 40
        // wide makes a badge of 54 and the next starts 58 further on; with only 30 left the badge
        // is 30 and its text is elided to 22.
        const int badgeWidth = std::min(painter->fontMetrics().horizontalAdvance(badge.text) + 14, right - x);
        // Too narrow to read: this badge and those after it are left out.
        if (badgeWidth < 24)
            break;
        const QRectF box(x, y, badgeWidth, kBadgeHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tone.faded(31).color());
        painter->drawRoundedRect(box, 6, 6);
        painter->setPen(tone.color());
        painter->drawText(box, Qt::AlignCenter,
                          painter->fontMetrics().elidedText(badge.text, Qt::ElideRight, badgeWidth - 8));
        x += badgeWidth + 4;
    }
    y += kBadgeHeight + 8;

    // Figures panel.
    const QRect panel(left, y, width, 2 * kStatRow + 1 + 8);
    painter->setPen(QPen(Edge::line(), 1));
    painter->setBrush(Ground::quiet());
    // The half pixel puts the 1 pixel line on pixel centres, so its straight sides are not smeared
    // over two pixels.
    painter->drawRoundedRect(QRectF(panel).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // Leaves 49 of the 57 pixels: the first row at 0, the divider at 24, the second row at 25.
    const QRect inner = panel.adjusted(10, 4, -10, -4);
    paintStatRow(painter, QRect(inner.left(), inner.top(), inner.width(), kStatRow), Icons::inventoryBox,
                 QStringLiteral("INVENTORY"), ProductCardText::leftText(*record),
                 ProductCardText::inStock(*record) ? Kit::Tone(Hue::tealVivid) : Kit::Tone(Kit::Role::negative, Kit::Shade::light));
    painter->fillRect(QRect(inner.left(), inner.top() + kStatRow, inner.width(), 1), Edge::divider());
    paintStatRow(painter, QRect(inner.left(), inner.top() + kStatRow + 1, inner.width(), kStatRow), Icons::barChart,
                 QStringLiteral("TOTAL SOLD"), ProductCardText::soldText(*record), Kit::Tone(Kit::Role::warning, Kit::Shade::light));

    // Frame: the card the keyboard is on in the primary colour.
    painter->setBrush(Qt::NoBrush);
    // Focus wins over hover: a card with both gets the accent frame.
    if (option.state & QStyle::State_HasFocus)
        painter->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
    else
        painter->setPen(QPen(option.state & QStyle::State_MouseOver ? Edge::field() : Edge::divider(), 1.5));
    // Stroked last, over the picture's edge. The brush was cleared first because the panel's is
    // still set, and drawPath would flood the card with it.
    painter->drawPath(shape);
    painter->restore();
}

void ProductCardDelegate::paintSkeleton(QPainter *painter, const QRect &card)
{
    const QPainterPath shape = cardShape(card);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(shape, Ground::surface());
    painter->setClipPath(shape);
    painter->fillRect(QRect(card.left(), card.top(), kPictureWidth, card.height()), Edge::divider());
    // The clip has to go before the frame is stroked, or the outer half of the line would be cut
    // away.
    painter->setClipping(false);
    painter->setPen(QPen(Edge::divider(), 1.5));
    painter->drawPath(shape);
    // The bars are plain fills; without this they would be outlined with the frame's pen.
    painter->setPen(Qt::NoPen);
    painter->setBrush(Edge::divider());
    const int left = card.left() + kPictureWidth + 2 + kPad;
    const int width = card.right() - kPad - left;
    int y = card.top() + 16;
    painter->drawRoundedRect(QRectF(left, y, width, 14), 4, 4);
    y += 24;
    painter->drawRoundedRect(QRectF(left, y, std::min(120, width), 11), 4, 4);
    y += 21;
    painter->drawRoundedRect(QRectF(left, y, 50, 20), 6, 6);
    // Starts after the first badge's 50 pixels and a gap of 8.
    painter->drawRoundedRect(QRectF(left + 58, y, 60, 20), 6, 6);
    painter->restore();
}
