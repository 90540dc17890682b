/*
 * Supplies the template cards' texts to the view and paints them, each with an action area that
 * shows how far adding the template has come. That progress is not in the records: model and
 * delegate both ask the shared TemplateSearchState through markOf, so the painted card, its spoken
 * text and its control agree. After the state changes, marksChanged has to run for the views to
 * ask again. Painting and the control take the action's place from the same actionRect.
 */
#include "catalogue/template_card_delegate.h"
#include "catalogue/template_search_state.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/picture_cache.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <QTextLayout>

namespace {
// Serves both as the inset from the card's edges and as the gap between picture, text and action.
constexpr int kPad = 12;
constexpr int kRadius = 10;
constexpr int kImageRadius = 8;
constexpr int kActionHeight = 34;
constexpr int kActionRadius = 8;
constexpr int kBadgeRadius = 6;

// None stands for a template that can still be offered; the other three marks each replace the add
// button with a look of their own.
enum class Mark { None, Adding, Added, MaybeAdded };

// The order of the questions settles overlaps: added wins over perhaps added, and both win over an
// add still running. Without a state or an id there is nothing to look up, and the mark is None.
Mark markOf(const TemplateSearchState *state, const QString &id)
{
    if (!state || id.isEmpty())
        return Mark::None;
    if (state->isAdded(id))
        return Mark::Added;
    // An add with no answer to read may have made the product: it is not offered again.
    if (state->mayHaveBeenAdded(id))
        return Mark::MaybeAdded;
    return state->isAdding(id) ? Mark::Adding : Mark::None;
}

// Shared by the spoken text, the painted action and the control's name, so that the three cannot
// drift apart.
QString maybeAddedWord() { return QStringLiteral("May be added"); }

QFont styled(AppTheme::TextStyle style, bool bold)
{
    // With bold false the style keeps its own weight; it is not reset to normal.
    QFont font = AppTheme::textStyle(style);
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

// The text on at most two lines of `width`, the second cut with an ellipsis.
QStringList twoLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    if (!first.isValid()) {
        layout.endLayout();
        return {};
    }
    // Setting the width is what breaks the line, so textLength() has to be read after it. If 20 of
    // 32 characters fit, the first 20 make the first line and the other 12 go to elidedText, with
    // the space at the break trimmed away.
    first.setLineWidth(width);
    layout.endLayout();
    const int cut = first.textLength();
    QStringList lines{text.left(cut).trimmed()};
    const QString rest = text.mid(cut).trimmed();
    if (!rest.isEmpty())
        lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
    return lines;
}
} // namespace

// ---- TemplateListModel ----

TemplateListModel::TemplateListModel(const TemplateSearchState *state, QObject *parent)
    : RecordListModel(parent), m_state(state)
{
}

void TemplateListModel::marksChanged()
{
    // An empty list has no last row to name, so nothing is emitted. Otherwise the whole range is
    // reported, since the call does not say which template's mark changed.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

QString TemplateListModel::displayText(const Json &record) const { return TemplateCardText::name(record); }

QString TemplateListModel::accessibleText(const Json &record) const
{
    // The name comes first, then the parts that are not empty, then the mark. A template with only
    // the name "Lamp" that is being added reads "Lamp, Adding".
    QStringList parts{TemplateCardText::name(record)};
    for (const QString &part : {TemplateCardText::categoryLine(record), TemplateCardText::gstBadge(record)})
        if (!part.isEmpty())
            parts << part;
    switch (markOf(m_state, TemplateCardText::id(record))) {
    case Mark::Added:
        parts << QStringLiteral("Added");
        break;
    case Mark::Adding:
        parts << QStringLiteral("Adding");
        break;
    case Mark::MaybeAdded:
        parts << maybeAddedWord();
        break;
    // Nothing is said of a template not yet added; the control's name makes the offer.
    case Mark::None:
        break;
    }
    return parts.join(QStringLiteral(", "));
}

// ---- TemplateCardDelegate ----

TemplateCardDelegate::TemplateCardDelegate(const TemplateSearchState *state, std::function<qreal()> angle,
                                           QAbstractItemView *view)
    : CardDelegate(view), m_state(state), m_angle(std::move(angle)),
      m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined where PictureCache is a complete type, which the unique_ptr needs to delete it.
TemplateCardDelegate::~TemplateCardDelegate() = default;

QRect TemplateCardDelegate::imageRect(const QRect &card)
{
    return QRect(card.left() + kPad, card.center().y() - kImageSize / 2, kImageSize, kImageSize);
}

QRect TemplateCardDelegate::actionRect(const QRect &card)
{
    // QRect::right() is the last pixel inside, hence the + 1. In a card 400 wide from x 0, right()
    // is 399 and the action's last pixel is 387, which leaves 12 free pixels.
    return QRect(card.right() - kPad - kActionWidth + 1, card.center().y() - kActionHeight / 2, kActionWidth,
                 kActionHeight);
}

void TemplateCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const QRect card = option.rect;
    const QString id = TemplateCardText::id(*record);
    // Only this mark changes the card's ground and border; the others show in the action area
    // alone.
    const bool added = markOf(m_state, id) == Mark::Added;
    const qreal ratio = painter->device()->devicePixelRatioF();

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel border on whole pixels; on the bare edge it would
    // blur over two and spill out of the card.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->fillPath(shape, added ? Kit::Tone(Kit::Role::positive, Kit::Shade::light).faded(24).color() : Ground::quiet());
    // Focus wins over the added border, so a focused card that was added keeps its positive ground
    // but gets the accent outline.
    if (option.state & QStyle::State_HasFocus)
        painter->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
    else
        painter->setPen(QPen(added ? Kit::Tone(Kit::Role::positive, Kit::Shade::light).color() : Edge::divider(), 1));
    // drawPath also fills with the current brush, which would cover the ground painted above.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(shape);

    // The picture, or a package on grey.
    const QRect image = imageRect(card);
    QPainterPath imageShape;
    imageShape.addRoundedRect(QRectF(image), kImageRadius, kImageRadius);
    const QString url = TemplateCardText::imageUrl(*record);
    // Asked for in device pixels: at a ratio of 2 the picture is twice kImageSize each way, so it
    // stays sharp. An empty address skips the cache and leads to the package below.
    const QPixmap picture = url.isEmpty() ? QPixmap() : m_pictures->cover(url, image.size() * ratio);
    if (!picture.isNull()) {
        // This inner save keeps the clip to the picture; without its restore the texts and the
        // action would be cut to the image's shape.
        painter->save();
        painter->setClipPath(imageShape);
        painter->drawPixmap(image, picture);
        painter->restore();
    } else {
        painter->fillPath(imageShape, Edge::divider());
        // The inset of 14 on each side leaves kImageSize - 28, the very size the icon is asked
        // for.
        painter->drawPixmap(image.adjusted(14, 14, -14, -14), icon(Icons::inventoryBox, kImageSize - 28,
                                                                   Ink::muted(), ratio));
    }

    // Name, category line and GST badge.
    const QRect action = actionRect(card);
    // The text column takes what is left between picture and action, with kPad on both sides. A
    // picture whose last pixel is at x 75 puts the text at 75 + 1 + 12 = 88.
    const QRectF text(image.right() + 1 + kPad, card.top() + kPad, action.left() - kPad - (image.right() + 1 + kPad),
                      card.height() - 2 * kPad);
    const QFont nameFont = styled(AppTheme::TextStyle::TitleSmall, true);
    const QFontMetricsF nameMetrics(nameFont);
    const QFont smallFont = styled(AppTheme::TextStyle::BodySmall, false);
    const QFontMetricsF smallMetrics(smallFont);
    const QFont badgeFont = styled(AppTheme::TextStyle::LabelSmall, true);
    const QFontMetricsF badgeMetrics(badgeFont);
    const QStringList nameLines = twoLines(TemplateCardText::name(*record), nameFont, text.width());
    const QString category = TemplateCardText::categoryLine(*record);
    const QString gst = TemplateCardText::gstBadge(*record);
    const qreal badgeHeight = badgeMetrics.height() + 4;
    // The block is measured before it is drawn, to be centred as a whole. The gaps of 2 and 4
    // added here must match those added to y below, or the block sits off centre.
    qreal height = nameLines.size() * nameMetrics.height();
    if (!category.isEmpty())
        height += 2 + smallMetrics.height();
    if (!gst.isEmpty())
        height += 4 + badgeHeight;
    // A block of 60 in a column of 76 starts 8 down. One taller than the column starts at its top
    // instead of above it.
    qreal y = text.top() + qMax<qreal>(0, (text.height() - height) / 2);
    painter->setFont(nameFont);
    painter->setPen(Ink::text());
    for (const QString &line : nameLines) {
        painter->drawText(QRectF(text.left(), y, text.width(), nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          line);
        y += nameMetrics.height();
    }
    if (!category.isEmpty()) {
        y += 2;
        painter->setFont(smallFont);
        painter->setPen(Ink::muted());
        painter->drawText(QRectF(text.left(), y, text.width(), smallMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          smallMetrics.elidedText(category, Qt::ElideRight, text.width()));
        y += smallMetrics.height();
    }
    if (!gst.isEmpty()) {
        y += 4;
        // The 12 extra pixels leave 6 on each side of the centred text, and badgeHeight leaves 2
        // above and below.
        const QRectF badge(text.left(), y, badgeMetrics.horizontalAdvance(gst) + 12, badgeHeight);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Kit::Tone(Kit::Role::warning, Kit::Shade::light).faded(36).color());
        painter->drawRoundedRect(badge, kBadgeRadius, kBadgeRadius);
        painter->setFont(badgeFont);
        painter->setPen(Ink::body());
        painter->drawText(badge, Qt::AlignCenter, gst);
    }

    paintAction(painter, card, id);
    painter->restore();
}

// Looks the mark up again and paints its look into actionRect. It changes font, pen and brush
// without putting them back, so it relies on the save and restore around it in paint, and on the
// antialiasing set there.
void TemplateCardDelegate::paintAction(QPainter *painter, const QRect &card, const QString &id) const
{
    const QRectF action = QRectF(actionRect(card));
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QFont font = styled(AppTheme::TextStyle::LabelMedium, true);
    const QFontMetricsF metrics(font);
    painter->setFont(font);
    switch (markOf(m_state, id)) {
    case Mark::Added: {
        const QString word = QStringLiteral("Added");
        constexpr int kCheck = 16;
        // Check mark, gap and word are centred as one group. A word 40 wide makes 16 + 4 + 40 =
        // 60, so the mark starts 30 left of the centre and the word 20 further on.
        const qreal width = kCheck + 4 + metrics.horizontalAdvance(word);
        const qreal left = action.center().x() - width / 2;
        const QColor ink = Kit::Tone(Kit::Role::positive, Kit::Shade::dark).color();
        painter->drawPixmap(QPointF(left, action.center().y() - kCheck / 2.0), icon(Icons::check, kCheck, ink, ratio));
        painter->setPen(ink);
        painter->drawText(QRectF(left + kCheck + 4, action.top(), width, action.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, word);
        break;
    }
    case Mark::Adding: {
        painter->setPen(Qt::NoPen);
        painter->setBrush(Ground::hover());
        painter->drawRoundedRect(action, kActionRadius, kActionRadius);
        constexpr qreal kRing = 18;
        // The turn is read from the callback at each paint, so the ring moves only as the card is
        // repainted; without a callback it stands at 0.
        Spinner::paint(*painter, QRectF(action.center().x() - kRing / 2, action.center().y() - kRing / 2, kRing, kRing),
                       Ink::muted(), m_angle ? m_angle() : 0);
        break;
    }
    case Mark::MaybeAdded:
        // No ground is drawn, so this does not look like a button, and the words may wrap within
        // the action's width.
        painter->setPen(Kit::Tone(Kit::Role::warning, Kit::Shade::dark).color());
        painter->drawText(action, Qt::AlignCenter | Qt::TextWordWrap, maybeAddedWord());
        break;
    case Mark::None:
        painter->setPen(Qt::NoPen);
        painter->setBrush(Kit::Tone(Kit::Role::accent).color());
        painter->drawRoundedRect(action, kActionRadius, kActionRadius);
        painter->setPen(Ground::surface());
        painter->drawText(action, Qt::AlignCenter, QStringLiteral("Add to Store"));
        break;
    }
}

QList<CardControl> TemplateCardDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    // A row without a record gets no control, just as paint leaves it empty.
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return {};
    const Mark mark = markOf(m_state, TemplateCardText::id(*record));
    // The name follows the mark, so the control still says what happened once it can no longer
    // add. Its last value is true for Mark::None alone, which keeps a template from being offered
    // again while its add runs or after it.
    const QString name = mark == Mark::Added        ? QStringLiteral("Added")
                         : mark == Mark::Adding     ? QStringLiteral("Adding to Store")
                         : mark == Mark::MaybeAdded ? maybeAddedWord()
                                                    : QStringLiteral("Add to Store");
    // The pixels a click hit before: a QRect holds its right and bottom edge, a QRectF one more.
    return {{int(Action::Add), name, QRectF(actionRect(card)).adjusted(0, 0, -0.5, -0.5), 0, mark == Mark::None}};
}
