/*
 * Lays out and paints the rows of a chat: bubbles with a time for Mine and Other, centred pills
 * for the remaining kinds. layoutFor() computes the rectangles relative to a row at the origin,
 * and sizeHint(), bubbleRect() and paint() all take them from there, the latter two shifting them
 * to the row's position. Height and painting agree only while the row is painted at the width
 * sizeHint() measured with, since that width decides where the text wraps.
 */
#include "chat/chat_bubble_delegate.h"
#include "chat/chat_message_list_model.h"
#include "ui/kit/tone.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"
#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kRowMarginV = 4;
constexpr int kSideMargin = 12;
constexpr int kPadH = 12;
constexpr int kPadV = 8;
constexpr int kTimeGap = 2;
constexpr int kRadius = 16;
constexpr int kSharpRadius = 2;
constexpr int kPillRadius = 14;
constexpr int kPillSideMargin = 32;

ChatBubbleKind kindOf(const QModelIndex &index)
{
    return ChatBubbleKind(index.data(ChatMessageListModel::KindRole).toInt());
}

bool isBubble(ChatBubbleKind kind)
{
    return kind == ChatBubbleKind::Mine || kind == ChatBubbleKind::Other;
}

// Used for both measuring and painting; a different font in either place would make the text
// overflow or leave its box.
QFont textFont(ChatBubbleKind kind)
{
    QFont font = AppTheme::textStyle(isBubble(kind) ? AppTheme::TextStyle::BodyMedium : AppTheme::TextStyle::BodySmall);
    if (kind == ChatBubbleKind::System)
        font.setItalic(true);
    if (kind == ChatBubbleKind::Support)
        font.setWeight(QFont::DemiBold);
    return font;
}

QFont timeFont()
{
    return AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
}

// A rounded rectangle with one sharp bottom corner.
QPainterPath bubblePath(const QRectF &r, bool sharpBottomRight)
{
    // Each corner is an arc in a square of twice its radius, so 16 gives a 32 by 32 box. Qt counts
    // angles counter-clockwise from three o'clock; the sweeps of -90 therefore run clockwise, like
    // the path itself.
    const double big = kRadius;
    const double br = sharpBottomRight ? kSharpRadius : big;
    const double bl = sharpBottomRight ? big : kSharpRadius;
    QPainterPath path;
    path.moveTo(r.left() + big, r.top());
    path.lineTo(r.right() - big, r.top());
    path.arcTo(r.right() - 2 * big, r.top(), 2 * big, 2 * big, 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br, 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl, 270, -90);
    path.lineTo(r.left(), r.top() + big);
    path.arcTo(r.left(), r.top(), 2 * big, 2 * big, 180, -90);
    path.closeSubpath();
    return path;
}
} // namespace

ChatBubbleDelegate::ChatBubbleDelegate(QAbstractItemView *view) : QStyledItemDelegate(view), m_view(view) {}

int ChatBubbleDelegate::availableWidth(const QStyleOptionViewItem &option) const
{
    // The viewport's width comes first, so the height is measured for the width the rows can
    // really take; the option's rectangle serves only without a view.
    if (m_view)
        return m_view->viewport()->width();
    return option.rect.width();
}

ChatBubbleDelegate::Layout ChatBubbleDelegate::layoutFor(int width, const QModelIndex &index) const
{
    const ChatBubbleKind kind = kindOf(index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics fm(textFont(kind));
    Layout layout;
    if (isBubble(kind)) {
        // In a very narrow view the bubble may still be 80 wide, which leaves 80 - 24 = 56 for the
        // text.
        const int maxBubble = std::max(80, int(width * kMaxBubbleFraction));
        const int maxText = maxBubble - 2 * kPadH;
        // The height of 100000 is in effect no limit: only the width makes the text wrap.
        const QRect textBox = fm.boundingRect(QRect(0, 0, maxText, 100000), Qt::TextWordWrap, text);
        const QFontMetrics tfm(timeFont());
        const QString time = index.data(ChatMessageListModel::TimeRole).toString();
        const int timeW = tfm.horizontalAdvance(time);
        // The time can be wider than a short message: text 20 and time 40 give an inner width of
        // 40 and a bubble of 64. The cap at maxText holds for both.
        const int innerW = std::min(maxText, std::max(textBox.width(), timeW));
        const int bubbleW = innerW + 2 * kPadH;
        const int bubbleH = kPadV + textBox.height() + kTimeGap + tfm.height() + kPadV;
        // In a row 400 wide, a bubble of 64 starts at 400 - 12 - 64 = 324 for Mine and at 12 for
        // Other.
        const int x = kind == ChatBubbleKind::Mine ? width - kSideMargin - bubbleW : kSideMargin;
        layout.bubble = QRect(x, kRowMarginV, bubbleW, bubbleH);
        layout.text = QRect(x + kPadH, kRowMarginV + kPadV, innerW, textBox.height());
        // QRect::bottom() is top + height - 1, hence the + 1. A text at 12 with height 18 has
        // bottom 29, so the time starts at 32.
        layout.time = QRect(x + kPadH, layout.text.bottom() + 1 + kTimeGap, innerW, tfm.height());
    } else {
        // A row 320 wide leaves 320 - 64 - 24 = 232 for a pill's text; the floor of 60 keeps the
        // width positive in a tiny view.
        const int maxText = std::max(60, width - 2 * kPillSideMargin - 2 * kPadH);
        const QRect textBox =
            fm.boundingRect(QRect(0, 0, maxText, 100000), Qt::TextWordWrap | Qt::AlignHCenter, text);
        const int pillW = textBox.width() + 2 * kPadH;
        const int pillH = textBox.height() + 2 * kPadV;
        const int x = (width - pillW) / 2;
        // Pills start 2 lower than bubbles; sizeHint() adds the same 2 below them, which keeps the
        // row symmetrical.
        layout.bubble = QRect(x, kRowMarginV + 2, pillW, pillH);
        layout.text = QRect(x + kPadH, layout.bubble.top() + kPadV, textBox.width(), textBox.height());
    }
    return layout;
}

QSize ChatBubbleDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = availableWidth(option);
    const Layout layout = layoutFor(width, index);
    // A bubble 50 high ends at bottom 53, so its row is 53 + 1 + 4 = 58. A pill 34 high starts at
    // 6 and gives 39 + 1 + 4 + 2 = 46.
    return QSize(width, layout.bubble.bottom() + 1 + kRowMarginV + (isBubble(kindOf(index)) ? 0 : 2));
}

QRect ChatBubbleDelegate::bubbleRect(const QRect &row, const QModelIndex &index) const
{
    // The result is in the coordinates of the row passed in, and the row's width must be the
    // painted one for it to match what is on screen.
    return layoutFor(row.width(), index).bubble.translated(row.topLeft());
}

void ChatBubbleDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ChatBubbleKind kind = kindOf(index);
    const Layout layout = layoutFor(option.rect.width(), index);
    const QPoint origin = option.rect.topLeft();
    // The inset of half a pixel keeps the 1 wide outline, which is drawn centred on the path,
    // inside the bubble's rectangle.
    const QRectF bubble = QRectF(layout.bubble.translated(origin)).adjusted(0.5, 0.5, -0.5, -0.5);

    // Pen, brush, font and render hint change below; the painter is shared with other rows, so
    // restore() at the end must always be reached.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor textColor;
    switch (kind) {
    case ChatBubbleKind::Mine:
        painter->setPen(Qt::NoPen);
        painter->setBrush(Kit::Tone(Hue::orange).color());
        painter->drawPath(bubblePath(bubble, true));
        textColor = Ground::surface();
        break;
    case ChatBubbleKind::Other:
        painter->setPen(QPen(Edge::divider(), 1));
        painter->setBrush(Ground::surface());
        painter->drawPath(bubblePath(bubble, false));
        textColor = Ink::title();
        break;
    case ChatBubbleKind::System:
        painter->setPen(QPen(Edge::outline(), 1));
        painter->setBrush(Ground::quiet());
        painter->drawRoundedRect(bubble, kPillRadius, kPillRadius);
        textColor = Ink::muted();
        break;
    case ChatBubbleKind::Support: {
        const QColor negative = Kit::Tone(Kit::Role::negative).color();
        painter->setPen(QPen(negative, 1));
        painter->setBrush(AppTheme::withAlpha(negative, 24));
        painter->drawRoundedRect(bubble, kPillRadius, kPillRadius);
        textColor = negative.darker(130);
        break;
    }
    }

    painter->setFont(textFont(kind));
    painter->setPen(textColor);
    // The alignment and word wrap have to match those used for measuring in layoutFor(), or the
    // lines may break differently from the reserved height.
    const int align = isBubble(kind) ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop);
    painter->drawText(layout.text.translated(origin), align | Qt::TextWordWrap, index.data(Qt::DisplayRole).toString());

    if (isBubble(kind)) {
        painter->setFont(timeFont());
        painter->setPen(kind == ChatBubbleKind::Mine ? AppTheme::withAlpha(Ground::surface(), 200) : Ink::hint());
        // The time box is as wide as the inner bubble, so right alignment puts the time at the
        // bubble's right padding for both sides.
        painter->drawText(layout.time.translated(origin), Qt::AlignRight | Qt::AlignVCenter,
                          index.data(ChatMessageListModel::TimeRole).toString());
    }
    painter->restore();
}
