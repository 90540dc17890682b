/*
 * Lays out the store cards and paints them by hand, with no widget per card. StoreCardView picks
 * the grid or the single column and hands the same choice to its StoreCardDelegate, which splits a
 * card's height accordingly. For each card the delegate fetches the texts and the logo address
 * through the roles of StoreListModel, paints the picture part first, then the details, and
 * strokes the outline last. Both parts share the badge helpers at the top.
 */
#include "stores/store_card_view.h"
#include "stores/store_list_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include "ui/picture_cache.h"
#include "ui/theme/icons.h"
#include "ui/theme/tones.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <cmath>

namespace {
// The role badge's two tones.
constexpr Kit::Tone kIndigoText(Hue::indigoDeep);
constexpr Kit::Tone kIndigoBack(Hue::indigoFill);
constexpr Kit::Tone kFuchsiaText(Hue::fuchsia);
constexpr Kit::Tone kFuchsiaBack(Hue::fuchsiaFill);
// The picture part of a store without a usable logo: light grey-blue with a storefront.
const QColor kPlaceholderTop = Hue::of(Hue::pictureTop);
const QColor kPlaceholderBottom = Hue::of(Hue::pictureBottom);
const QColor kStorefront = Ink::faint();

constexpr int kBadgeFontPixels = 11;
constexpr int kBadgeRadius = 6;
constexpr int kBadgePaddingX = 8;
constexpr int kBadgePaddingY = 3;
constexpr int kArrowSize = 28;
constexpr int kPinSize = 14;

QFont badgeFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setPixelSize(kBadgeFontPixels);
    font.setWeight(QFont::Bold);
    return font;
}

// Padding goes on both sides: a text 60 wide and 14 high needs a badge of 76 by 20.
QSizeF badgeSize(const QFontMetricsF &metrics, const QString &text)
{
    return {metrics.horizontalAdvance(text) + 2 * kBadgePaddingX, metrics.height() + 2 * kBadgePaddingY};
}

// Draws with the font the painter already has, so the caller must set the one that badgeSize()
// measured with. The painter's pen and brush are left changed.
void paintBadge(QPainter *painter, const QRectF &box, const QString &text, Kit::Tone fg, Kit::Tone bg)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(bg.color());
    painter->drawRoundedRect(box, kBadgeRadius, kBadgeRadius);
    painter->setPen(fg.color());
    painter->drawText(box, Qt::AlignCenter, text);
}
} // namespace

// ---- StoreCardView ----

StoreCardView::StoreCardView(QWidget *parent) : CardGridView(parent)
{
    setObjectName(QStringLiteral("storeList"));
    setScrollStep(kScrollStep);
    viewport()->setBackgroundRole(QPalette::Window);
    setItemDelegate(new StoreCardDelegate(this));
    connect(this, &CardGridView::cardActivated, this, &StoreCardView::cardChosen);
}

StoreCardView::~StoreCardView() = default;

void StoreCardView::setGrid(bool grid)
{
    if (grid == m_grid)
        return;
    m_grid = grid;
    // The delegate keeps its own copy of the mode for its picture share and size hint, so it must
    // change before the cards are laid out again.
    if (auto *delegate = qobject_cast<StoreCardDelegate *>(itemDelegate()))
        delegate->setGrid(grid);
    scheduleDelayedItemsLayout();
}

CardGridView::Layout StoreCardView::cardLayout(int width) const
{
    if (m_grid)
        return columnsForWidth(width, kGridMaxCellWidth, kGridCellHeight, kGridSpacing, kGridMargin);
    // One column between the side margins: a width of 400 gives cards 360 wide. A width under 40
    // gives 0 rather than a negative width.
    return {1, double(qMax(0, width - 2 * kColumnSideMargin)), kColumnCardHeight, 0, kColumnSpacing,
            kColumnSideMargin, kColumnVerticalMargin, kColumnVerticalMargin};
}

void StoreCardView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first click chose the store already.
    event->accept();
}

// ---- StoreCardDelegate ----

StoreCardDelegate::StoreCardDelegate(QAbstractItemView *view)
    : CardDelegate(view), m_logos(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined here, where PictureCache is a complete type, as unique_ptr needs for deleting it.
StoreCardDelegate::~StoreCardDelegate() = default;

QSize StoreCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return m_grid ? QSize(StoreCardView::kGridMaxCellWidth, StoreCardView::kGridCellHeight)
                  : QSize(StoreCardView::kGridMaxCellWidth, StoreCardView::kColumnCardHeight);
}

void StoreCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel outline on whole pixels, which keeps it sharp under
    // antialiasing.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(card, kRadius, kRadius);
    painter->fillPath(outline, Ground::surface());

    const QRect inner = option.rect.adjusted(1, 1, -1, -1);
    const int share = m_grid ? kGridPictureShare : kColumnPictureShare;
    // The product is divided last, in whole numbers: a grid card 350 high has 348 inside, and 348
    // * 68 / 100 gives a picture of 236 rows, leaving 112 for the details.
    const QRect picture(inner.topLeft(), QSize(inner.width(), inner.height() * share / 100));
    painter->save();
    // The clip rounds the picture's upper corners like the card's; the restore below lifts it
    // before the details are painted.
    painter->setClipPath(outline);
    paintPicture(painter, picture, index);
    painter->restore();
    // QRect's bottom() is the last row inside, so the details start one below it.
    paintDetails(painter, QRect(QPoint(inner.left(), picture.bottom() + 1), inner.bottomRight()), index);

    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(focused ? QPen(Kit::Tone(Kit::Role::accent).color(), 2) : QPen(AppTheme::withAlpha(Ground::scrim(), 26), 1));
    painter->drawPath(outline);
    painter->restore();
}

void StoreCardDelegate::paintPicture(QPainter *painter, const QRect &area, const QModelIndex &index) const
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString url = index.data(StoreListModel::LogoUrlRole).toString();
    // The size is asked for in device pixels: an area of 400 by 236 at ratio 2 wants 800 by 472.
    // An empty address skips the cache, and a null pixmap from either way leads to the
    // placeholder.
    const QPixmap logo = url.isEmpty() ? QPixmap() : m_logos->cover(url, area.size() * ratio);
    if (!logo.isNull()) {
        painter->drawPixmap(area, logo);
    } else {
        QLinearGradient gradient(area.topLeft(), area.bottomRight());
        gradient.setColorAt(0, kPlaceholderTop);
        gradient.setColorAt(1, kPlaceholderBottom);
        painter->fillRect(area, gradient);
        // Two fifths of the height, at most 64: a picture 236 high gives 94 and so 64, one 100
        // high gives 40.
        const int size = qMin(64, int(area.height() * 0.4));
        painter->drawPixmap(QRect(area.center() - QPoint(size / 2, size / 2), QSize(size, size)),
                            icon(Icons::storefront, size, kStorefront, ratio));
    }
    // A shade darkens the lower half, under the category badge.
    const QRect lower(area.left(), area.top() + area.height() / 2, area.width(), area.height() - area.height() / 2);
    QLinearGradient shade(lower.topLeft(), lower.bottomLeft());
    shade.setColorAt(0, AppTheme::withAlpha(Ground::scrim(), 0));
    shade.setColorAt(1, AppTheme::withAlpha(Ground::scrim(), 110));
    painter->fillRect(lower, shade);

    const QFont font = badgeFont();
    painter->setFont(font);
    const QString category = index.data(StoreListModel::CategoryRole).toString();
    const QSizeF size = badgeSize(QFontMetricsF(font), category);
    // Adding 1 to right() and bottom() gives the true edge of the QRect, from which the badge
    // keeps 12 pixels in both directions.
    const QRectF badge(QPointF(area.right() + 1 - 12 - size.width(), area.bottom() + 1 - 12 - size.height()), size);
    paintBadge(painter, badge, category, Kit::Words::onColour, Kit::Tone(Kit::Fill::scrim).faded(120));
}

void StoreCardDelegate::paintDetails(QPainter *painter, const QRect &area, const QModelIndex &index) const
{
    const QRect box = area.adjusted(16, 10, -16, -12);
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QFont small = badgeFont();
    const QFontMetricsF smallMetrics(small);

    // Name, cut with an ellipsis, beside the ACTIVE badge (shown whatever the store's state).
    const QString active = QStringLiteral("● ACTIVE");
    const QSizeF activeSize = badgeSize(smallMetrics, active);
    QFont title = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    title.setWeight(QFont::Bold);
    const QFontMetricsF titleMetrics(title);
    // The taller of the two sets the row, so that name and badge share one centre line.
    const qreal titleHeight = qMax(titleMetrics.height(), activeSize.height());
    const QRectF titleRow(box.left(), box.top(), box.width(), titleHeight);
    // The badge and a gap of 6 are taken off first: a row 300 wide with a badge of 70 leaves 224
    // for the name. In a narrow card the box shrinks to 0, not below.
    const QRectF nameBox(titleRow.left(), titleRow.top(), qMax(0.0, titleRow.width() - activeSize.width() - 6),
                         titleHeight);
    painter->setFont(title);
    painter->setPen(Ink::text());
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameBox.width()));
    painter->setFont(small);
    paintBadge(painter,
               QRectF(QPointF(titleRow.right() - activeSize.width(), titleRow.center().y() - activeSize.height() / 2),
                      activeSize),
               active, Kit::Tone(Kit::Role::positive, Kit::Shade::dark),
               Kit::Tone(Kit::Role::positive, Kit::Shade::light).faded(40));

    // Pin and location line.
    const QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
    const QFontMetricsF bodyMetrics(body);
    const QRectF locationRow(box.left(), titleRow.bottom() + 4, box.width(), qMax<qreal>(bodyMetrics.height(), kPinSize));
    const QColor muted = Ink::muted();
    painter->drawPixmap(QPointF(locationRow.left(), locationRow.center().y() - kPinSize / 2.0),
                        icon(Icons::locationPin, kPinSize, muted, ratio));
    const QRectF locationBox = locationRow.adjusted(kPinSize + 4, 0, 0, 0);
    painter->setFont(body);
    painter->setPen(muted);
    painter->drawText(locationBox, Qt::AlignLeft | Qt::AlignVCenter,
                      bodyMetrics.elidedText(index.data(StoreListModel::LocationRole).toString(), Qt::ElideRight,
                                             locationBox.width()));

    // Role badge and the arrow, along the bottom.
    const QRectF bottomRow(box.left(), box.bottom() + 1 - kArrowSize, box.width(), kArrowSize);
    const QString role = index.data(StoreListModel::RoleNameRole).toString();
    // The model judges the role; here it just picks indigo for a senior role and fuchsia for
    // others.
    const bool senior = index.data(StoreListModel::SeniorRoleRole).toBool();
    const QSizeF roleSize = badgeSize(smallMetrics, role);
    painter->setFont(small);
    paintBadge(painter,
               QRectF(QPointF(bottomRow.left(), bottomRow.center().y() - roleSize.height() / 2), roleSize), role,
               senior ? kIndigoText : kFuchsiaText, senior ? kIndigoBack : kFuchsiaBack);
    // The row hangs from the bottom of the box, so the circle keeps its place whatever the text
    // above measures. Its icon of 16 is centred by stepping back 8.
    const QRectF arrow(bottomRow.right() - kArrowSize, bottomRow.top(), kArrowSize, kArrowSize);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Ground::dark());
    painter->drawEllipse(arrow);
    painter->drawPixmap(QPointF(arrow.center().x() - 8, arrow.center().y() - 8),
                        icon(Icons::arrowForward, 16, Ground::surface(), ratio));
}
