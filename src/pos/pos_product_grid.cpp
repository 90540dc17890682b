/*
 * Paints the counter's product cards and runs the scrolling grid that holds them. The delegate
 * computes the action row's rectangles once for both painting and hit areas, so what is drawn and
 * what can be tapped agree; price and quantity from the model decide whether a card offers
 * nothing, one add button or a stepper. The view takes its columns and cell size from the geometry
 * handed to it, turns card taps and controls into add and decrement signals, and positions a
 * footer by hand below the last card. It also reads wheel movement at the top as a request to
 * refresh.
 */
#include "pos/pos_product_grid.h"
#include "ui/theme/icons.h"
#include "pos/pos_product_list_model.h"
#include "ui/theme/app_theme.h"
#include "ui/picture_cache.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QWheelEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kFooterSpinnerSize = 22;
constexpr double kPriceTagInset = 4;
constexpr double kBadgeRadius = 6;

// Takes the family and style from the theme but sizes the font in whole pixels. The floor of 1 is
// needed because QFont does not accept a pixel size of 0 or less.
QFont pixelFont(AppTheme::TextStyle style, double pixels, QFont::Weight weight)
{
    QFont font = AppTheme::textStyle(style);
    font.setPixelSize(qMax(1, int(std::lround(pixels))));
    font.setWeight(weight);
    return font;
}

// The text broken into at most `maxLines` lines of `box`'s width, the last one cut with
// an ellipsis when the text goes on; drawn from the box's top.
void drawLines(QPainter *painter, const QRectF &box, const QString &text, int maxLines, Qt::Alignment horizontal)
{
    const QFontMetricsF metrics(painter->font());
    // Limits the count to the lines that fit in the box: a height of 30 with a line spacing of 17
    // gives one. A box too low for a single line still gets one, which then reaches below it.
    maxLines = qMax(1, qMin(maxLines, int(box.height() / metrics.lineSpacing())));
    QTextLayout layout(text, painter->font());
    layout.beginLayout();
    QStringList lines;
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textStart() and textLength() are read, since it decides
        // where the line breaks.
        line.setLineWidth(box.width());
        QString part = text.mid(line.textStart(), line.textLength());
        // On the last permitted line the whole remaining text is elided, not just the part that
        // fitted, so the ellipsis shows that more follows. simplified() turns line breaks in the
        // remainder into spaces, which keeps it on one line.
        if (n == maxLines - 1 && line.textStart() + line.textLength() < text.size())
            part = metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, box.width());
        lines << part.trimmed();
    }
    layout.endLayout();
    double y = box.top();
    for (const QString &line : lines) {
        painter->drawText(QRectF(box.left(), y, box.width(), metrics.lineSpacing()), horizontal | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}

// The shadow's tone over the counter's background.
QColor shadowColour()
{
    const QColor base = Ground::quiet();
    const QColor ink = Ground::scrim();
    // About 5.5 percent of the way from the background to the scrim: a channel that is 1.0 in the
    // base and 0.0 in the ink becomes roughly 0.945.
    constexpr double share = 14 / 255.0;
    return QColor::fromRgbF(float(base.redF() + (ink.redF() - base.redF()) * share),
                            float(base.greenF() + (ink.greenF() - base.greenF()) * share),
                            float(base.blueF() + (ink.blueF() - base.blueF()) * share));
}

void fillRounded(QPainter *painter, const QRectF &box, double radius, const QColor &fill)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawRoundedRect(box, radius, radius);
}

} // namespace

// ---- PosProductCardDelegate ----

PosProductCardDelegate::PosProductCardDelegate(QAbstractItemView *view)
    : CardDelegate(view), m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined here, where the include makes PictureCache a complete type, as the unique_ptr needs in
// order to delete it.
PosProductCardDelegate::~PosProductCardDelegate() = default;

QSize PosProductCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {220, m_textOnly ? 100 : 280};
}

// Picks the longest wording for the given width: 72 is below 80 but not below 60, so it gives
// "Unavail...". paintAction() still shrinks the font if the chosen text is too wide.
QString PosProductCardDelegate::unavailableText(double rowWidth)
{
    if (rowWidth >= 80)
        return QStringLiteral("Not Available");
    if (rowWidth >= 60)
        return QStringLiteral("Unavail...");
    return QStringLiteral("N/A");
}

// The row hangs from the card's bottom edge, with metrics chosen by the text-only mode. A card 200
// wide with a side margin of 8 gets a row 184 wide. Painting and controls() both start from this
// rectangle, so a change here moves the drawing and the hit areas together.
QRectF PosProductCardDelegate::actionRect(const QRectF &card) const
{
    const QSizeF cell = card.size();
    if (m_textOnly) {
        const PosTextCardMetrics m = PosTextCardMetrics::forCell(cell);
        return {card.left() + m.margin, card.bottom() - m.margin - m.actionHeight, card.width() - 2 * m.margin,
                m.actionHeight};
    }
    const PosImageCardMetrics m = PosImageCardMetrics::forCell(cell);
    return {card.left() + m.sideMargin, card.bottom() - m.verticalMargin - m.actionHeight,
            card.width() - 2 * m.sideMargin, m.actionHeight};
}

// A square at the row's left end, centred vertically. In a row lower than kStepperHeight the
// square shrinks to the row's height.
QRectF PosProductCardDelegate::minusRect(const QRectF &action)
{
    const double height = qMin(kStepperHeight, action.height());
    return {action.left(), action.center().y() - height / 2, height, height};
}

// The same square at the right end; QRectF::right() is left plus width, so subtracting the side
// puts it flush with the row's edge.
QRectF PosProductCardDelegate::plusRect(const QRectF &action)
{
    const double height = qMin(kStepperHeight, action.height());
    return {action.right() - height, action.center().y() - height / 2, height, height};
}

QRectF PosProductCardDelegate::buttonRect(const QRectF &action)
{
    const double height = qMin(kStepperHeight, action.height());
    return {action.left(), action.center().y() - height / 2, action.width(), height};
}

QList<CardControl> PosProductCardDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    // A product without a price offers no control, which matches the disabled box that
    // paintAction() draws for it.
    if (!index.data(PosProductListModel::PricedRole).toBool())
        return {};
    // The same half-pixel inset as in paint(). Without it the hit areas would be computed from a
    // slightly larger card than the one drawn.
    const QRectF row = actionRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5));
    // At quantity 0 the full-width button is the one control; otherwise the two squares replace it
    // and the number between them is not a control. Add is the action in both states, so the view
    // handles them alike.
    if (index.data(PosProductListModel::QuantityRole).toInt() == 0)
        return {{Add, QStringLiteral("Add"), buttonRect(row), Qt::Key_Plus}};
    return {{Decrement, QStringLiteral("Decrease quantity"), minusRect(row), Qt::Key_Minus},
            {Add, QStringLiteral("Increase quantity"), plusRect(row), Qt::Key_Plus}};
}

void PosProductCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Moves the edges to pixel centres, so that at a device ratio of 1 the 1-pixel border covers
    // whole pixels instead of blurring over two. A 200 by 280 cell gives a card of 199 by 279.
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // A soft shadow under the card, mixed with the grid's background beforehand: a
    // translucent fill of every card's area would cost most of a frame.
    fillRounded(painter, card.translated(0, 1.5), kRadius, shadowColour());
    fillRounded(painter, card, kRadius, Ground::surface());
    if (m_textOnly)
        paintTextCard(painter, card, index);
    else
        paintImageCard(painter, card, index);
    // The border comes last because the picture reaches the card's edges and would otherwise paint
    // over it. Focus is shown by a thicker accent border.
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(focused ? QPen(Kit::Tone(Kit::Role::accent).color(), 2) : QPen(Edge::divider(), 1));
    painter->drawRoundedRect(card, kRadius, kRadius);
    painter->restore();
}

void PosProductCardDelegate::paintImageCard(QPainter *painter, const QRectF &card, const QModelIndex &index) const
{
    const PosImageCardMetrics m = PosImageCardMetrics::forCell(card.size());
    const bool priced = index.data(PosProductListModel::PricedRole).toBool();

    const QRectF picture(card.left(), card.top(), card.width(), m.pictureHeight);
    QPainterPath outline;
    outline.addRoundedRect(card, kRadius, kRadius);
    // The picture fills the card's full width, so it is clipped to the rounded outline to keep the
    // top corners round. The restore lifts the clip again before the divider, tag and text are
    // drawn.
    painter->save();
    painter->setClipPath(outline);
    paintPicture(painter, picture, index, priced, m.placeholderIconSize);
    painter->restore();
    painter->fillRect(QRectF(card.left(), picture.bottom(), card.width(), 1), Edge::divider());

    if (priced) {
        const QFont font = pixelFont(AppTheme::TextStyle::LabelSmall, m.priceTagPointSize, QFont::Bold);
        const QFontMetricsF metrics(font);
        const QString text = index.data(PosProductListModel::PriceTextRole).toString();
        // Text width plus 12, capped so that the tag keeps its inset on both sides: in a picture
        // 200 wide, a text of 50 gives a tag of 62 and the cap is 192.
        const QSizeF size(qMin(metrics.horizontalAdvance(text) + 12, picture.width() - 2 * kPriceTagInset),
                          metrics.height() + 4);
        const QRectF tag(picture.left() + kPriceTagInset, picture.bottom() - kPriceTagInset - size.height(), size.width(),
                         size.height());
        fillRounded(painter, tag, kBadgeRadius, Kit::Tone(Kit::Role::positive, Kit::Shade::dark).color());
        painter->setFont(font);
        painter->setPen(Ground::surface());
        // The text may use the tag's width less 4. An uncapped tag has 12 to spare, so the
        // ellipsis appears just when the cap has made the tag too narrow.
        painter->drawText(tag, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, tag.width() - 4));
    }

    // The extra 1 leaves room for the divider under the picture.
    const QRectF name(card.left() + m.sideMargin, picture.bottom() + 1 + m.verticalMargin,
                      card.width() - 2 * m.sideMargin, m.nameHeight);
    painter->setFont(pixelFont(AppTheme::TextStyle::BodyMedium, m.namePointSize, QFont::DemiBold));
    painter->setPen(priced ? Ink::text() : Ink::muted());
    drawLines(painter, name, index.data(Qt::DisplayRole).toString(), 2, Qt::AlignLeft);

    paintAction(painter, actionRect(card), index);
}

// Laid out from the bottom up: the action row is fixed to the lower edge, the price chip sits one
// gap above it, and the name gets the height that remains.
void PosProductCardDelegate::paintTextCard(QPainter *painter, const QRectF &card, const QModelIndex &index) const
{
    const PosTextCardMetrics m = PosTextCardMetrics::forCell(card.size());
    const bool priced = index.data(PosProductListModel::PricedRole).toBool();
    const QRectF inner = card.adjusted(m.margin, m.margin, -m.margin, -m.margin);
    const QRectF action = actionRect(card);

    const QFont priceFont = pixelFont(AppTheme::TextStyle::LabelSmall, m.pricePointSize, QFont::Bold);
    const QFontMetricsF priceMetrics(priceFont);
    const QString price = priced ? index.data(PosProductListModel::PriceTextRole).toString() : QStringLiteral("Unavailable");
    const double chipHeight = priceMetrics.height() + 4;
    const QRectF chip(inner.left(), action.top() - m.gap - chipHeight,
                      qMin(priceMetrics.horizontalAdvance(price) + 12, inner.width()), chipHeight);
    const Kit::Tone positive(Kit::Role::positive, Kit::Shade::dark);
    const QColor chipText = priced ? positive.color() : Ink::hint();
    fillRounded(painter, chip, kBadgeRadius, priced ? positive.faded(28).color() : Ground::quiet());
    painter->setFont(priceFont);
    painter->setPen(chipText);
    painter->drawText(chip, Qt::AlignCenter, priceMetrics.elidedText(price, Qt::ElideRight, chip.width() - 4));

    // On a very low card the chip can reach above the top margin, which would make this height
    // negative. It is held at 0, and drawLines() still draws one line.
    const QRectF name(inner.left(), inner.top(), inner.width(), qMax(0.0, chip.top() - m.gap - inner.top()));
    painter->setFont(pixelFont(AppTheme::TextStyle::BodyMedium, m.namePointSize, QFont::Bold));
    painter->setPen(priced ? Ink::text() : Ink::muted());
    drawLines(painter, name, index.data(Qt::DisplayRole).toString(), 2, Qt::AlignLeft);

    paintAction(painter, action, index);
}

void PosProductCardDelegate::paintPicture(QPainter *painter, const QRectF &area, const QModelIndex &index, bool priced,
                                          double iconSize) const
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString url = index.data(PosProductListModel::ImageUrlRole).toString();
    // Without an address the cache is not asked, and the icon here differs from the broken-image
    // one used for a failed load.
    if (url.isEmpty()) {
        painter->fillRect(area, Ground::quiet());
        const QRectF box(area.center().x() - iconSize / 2, area.center().y() - iconSize / 2, iconSize, iconSize);
        painter->drawPixmap(box.topLeft(), icon(Icons::inventory, int(iconSize), Ink::hint(), ratio));
        return;
    }
    PictureCache::Status status = PictureCache::Status::Loading;
    // The cover is requested in device pixels so that it stays sharp on dense screens: an area of
    // 200 by 150 at a ratio of 1.5 asks for 300 by 225.
    const QSize pixels = (area.size() * ratio).toSize();
    const QPixmap cover =
        m_pictures->cover(url, pixels, &status, priced ? PictureCache::Look::Colour : PictureCache::Look::Grey);
    switch (status) {
    case PictureCache::Status::Ready:
        painter->save();
        // An unpriced product is dimmed as well as grey. The save and restore around the drawing
        // keep the opacity from reaching what is painted next.
        if (!priced)
            painter->setOpacity(0.6);
        // The source rectangle is in the pixmap's own pixels and the target in painter units, so a
        // cover of 300 by 225 fills an area of 200 by 150.
        painter->drawPixmap(area, cover, QRectF(QPointF(0, 0), QSizeF(cover.size())));
        painter->restore();
        break;
    // A plain block without an icon, so that a picture still on its way does not look like a
    // failed one.
    case PictureCache::Status::Loading:
        painter->fillRect(area, Edge::divider());
        break;
    case PictureCache::Status::Failed:
        painter->fillRect(area, Edge::divider());
        painter->drawPixmap(QPointF(area.center().x() - iconSize / 2, area.center().y() - iconSize / 2),
                            icon(Icons::brokenImage, int(iconSize), Ink::text(), ratio));
        break;
    }
}

// Draws one of three states by the same tests as controls(): unavailable without a price, a
// stepper for a quantity other than 0, else the add button. The tests in both methods have to
// change together.
void PosProductCardDelegate::paintAction(QPainter *painter, const QRectF &row, const QModelIndex &index) const
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    const double height = qMin(kStepperHeight, row.height());
    const QRectF box = buttonRect(row);
    const QColor primary = Kit::Tone(Kit::Role::accent).color();

    if (!index.data(PosProductListModel::PricedRole).toBool()) {
        fillRounded(painter, box, kBadgeRadius, Edge::divider());
        const QString text = unavailableText(box.width());
        QFont font = pixelFont(AppTheme::TextStyle::LabelSmall, 11, QFont::DemiBold);
        // Shrunk to fit.
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        // Scales the font to leave 4 pixels on each side: a text 65 wide in a box of 60 gives 11 *
        // 52 / 65 = 8.8, cut to 8. The floor of 6 also covers boxes narrower than 8, where the
        // factor is negative, and the test on width prevents a division by zero.
        if (width > box.width() - 8 && width > 0)
            font.setPixelSize(qMax(6, int(font.pixelSize() * (box.width() - 8) / width)));
        painter->setFont(font);
        painter->setPen(Ink::muted());
        painter->drawText(box, Qt::AlignCenter, text);
        return;
    }

    const int quantity = index.data(PosProductListModel::QuantityRole).toInt();
    // Leaves 4 pixels above and below the icon until it reaches 18: a height of 24 gives 16, a
    // height of 32 gives 18.
    const int iconSize = int(qMin(18.0, height - 8));
    if (quantity != 0) {
        painter->setPen(QPen(primary, 1.2));
        painter->setBrush(AppTheme::withAlpha(primary, 20));
        // The inset of 0.6 is half the pen's width, which keeps the outline inside the box.
        painter->drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), kBadgeRadius, kBadgeRadius);
        const QRectF minus = minusRect(row);
        const QRectF plus = plusRect(row);
        painter->drawPixmap(QPointF(minus.center().x() - iconSize / 2.0, minus.center().y() - iconSize / 2.0),
                            icon(Icons::remove, iconSize, primary, ratio));
        painter->drawPixmap(QPointF(plus.center().x() - iconSize / 2.0, plus.center().y() - iconSize / 2.0),
                            icon(Icons::add, iconSize, primary, ratio));
        painter->setFont(pixelFont(AppTheme::TextStyle::LabelLarge, 14, QFont::Bold));
        painter->setPen(primary);
        // The number is centred between the two squares rather than in the whole row, so it does
        // not run under the icons while it fits there.
        painter->drawText(QRectF(minus.right(), box.top(), plus.left() - minus.right(), box.height()), Qt::AlignCenter,
                          QString::number(quantity));
        return;
    }

    fillRounded(painter, box, kBadgeRadius, primary);
    const QFont font = pixelFont(AppTheme::TextStyle::LabelLarge, 13, QFont::DemiBold);
    const QString text = QStringLiteral("Add");
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // Icon, gap and text are centred as one group: with a centre at 100, an icon of 18 and a text
    // of 26, the total is 48, the icon starts at 76 and the text at 98.
    const double total = iconSize + 4 + textWidth;
    const double left = box.center().x() - total / 2;
    painter->drawPixmap(QPointF(left, box.center().y() - iconSize / 2.0),
                        icon(Icons::add, iconSize, Ground::surface(), ratio));
    painter->setFont(font);
    painter->setPen(Ground::surface());
    painter->drawText(QRectF(left + iconSize + 4, box.top(), textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
}

// ---- PosProductGridView ----

PosProductGridView::PosProductGridView(QWidget *parent) : CardGridView(parent)
{
    setObjectName(QStringLiteral("productGrid"));
    // The area always scrolls, also when its content is short.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setScrollStep(kScrollStep);
    // What lies behind the view shows between the cards. The shadow colour is mixed with
    // Ground::quiet() in advance, so it blends in when that is the colour behind.
    viewport()->setAutoFillBackground(false);
    m_delegate = new PosProductCardDelegate(this);
    setItemDelegate(m_delegate);

    // A child of the viewport and not a row of the model; placeFooter() moves it along with the
    // cards.
    m_footerBox = new QWidget(viewport());
    m_footerBox->setObjectName(QStringLiteral("productGridFooter"));
    auto *footer = new QHBoxLayout(m_footerBox);
    footer->setContentsMargins(0, 0, 0, 0);
    m_footerSpinner = new Spinner(kFooterSpinnerSize, Kit::Tone(Kit::Role::accent).color(), m_footerBox);
    m_footerSpinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
    footer->addWidget(m_footerSpinner, 0, Qt::AlignCenter);
    m_loadMore = new QPushButton(QStringLiteral("Load More Products"), m_footerBox);
    m_loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    m_loadMore->setCursor(Qt::PointingHandCursor);
    m_loadMore->setIcon(QIcon(svgIconPixmap(Icons::arrowDownward, 18, Ground::surface(), devicePixelRatioF())));
    connect(m_loadMore, &QPushButton::clicked, this, &PosProductGridView::loadMoreRequested);
    footer->addWidget(m_loadMore, 0, Qt::AlignCenter);
    m_noMore = new QLabel(QStringLiteral("No more products"), m_footerBox);
    m_noMore->setObjectName(QStringLiteral("noMoreProductsText"));
    Kit::words(m_noMore, Kit::Words::hint, Kit::Size::caption);
    footer->addWidget(m_noMore, 0, Qt::AlignCenter);
    // Called after the spinner, button and label have been made, because it sets the visibility of
    // all three.
    setFooter(Footer::None);

    // A tap on the card itself adds the product, just as the add control does; isCardActivatable()
    // limits this to priced products.
    connect(this, &CardGridView::cardActivated, this, &PosProductGridView::addRequested);
    connect(this, &CardGridView::controlTriggered, this, [this](const QModelIndex &index, int action) {
        if (action == PosProductCardDelegate::Decrement)
            Q_EMIT decrementRequested(index);
        else
            Q_EMIT addRequested(index);
    });
}

PosProductGridView::~PosProductGridView() = default;

// New columns or heights move the cards, change the scroll range and shift the footer, hence a new
// layout, new geometries and a repaint.
void PosProductGridView::setGridGeometry(const PosGridGeometry &geometry)
{
    m_geometry = geometry;
    scheduleDelayedItemsLayout();
    updateGeometries();
    viewport()->update();
}

void PosProductGridView::setTextOnly(bool textOnly)
{
    if (m_delegate->isTextOnly() == textOnly)
        return;
    // Switches the drawing but leaves the cell size alone. A caller that wants other card heights
    // for this mode has to pass them through setGridGeometry().
    m_delegate->setTextOnly(textOnly);
    viewport()->update();
}

QSizeF PosProductGridView::cellSize() const
{
    // Until a usable geometry has been set the result is the default QSizeF, whose sides are -1;
    // cardLayout() raises them to 0.
    if (m_geometry.columns < 1 || m_geometry.cellHeight <= 0)
        return {};
    return m_geometry.cellSizeForGridWidth(viewportSize().width());
}

// Shows the one widget that belongs to the state. The geometries are updated because
// footerHeight() changes between None and the other states, and the box may need placing.
void PosProductGridView::setFooter(Footer footer)
{
    m_footer = footer;
    m_footerSpinner->setVisible(footer == Footer::LoadingMore);
    m_loadMore->setVisible(footer == Footer::LoadMoreButton);
    m_noMore->setVisible(footer == Footer::NoMore);
    m_footerBox->setVisible(footer != Footer::None);
    updateGeometries();
}

CardGridView::Layout PosProductGridView::cardLayout(int) const
{
    const QSizeF cell = cellSize();
    // Keeps the layout usable before a geometry is set: at least one column and no negative cell
    // sides.
    return {qMax(1, m_geometry.columns), qMax(0.0, cell.width()), qMax(0.0, cell.height()), PosGridGeometry::kSpacing,
            PosGridGeometry::kSpacing, PosGridGeometry::kPaddingLeft, PosGridGeometry::kPaddingTop,
            PosGridGeometry::kPaddingBottom};
}

int PosProductGridView::footerHeight() const { return m_footer == Footer::None ? 0 : kFooterGap + kFooterHeight; }

bool PosProductGridView::isCardActivatable(const QModelIndex &index) const
{
    return index.data(PosProductListModel::PricedRole).toBool();
}

QSize PosProductGridView::viewportSize() const
{
    // Known from the view's own size also before it was first shown.
    return maximumViewportSize();
}

void PosProductGridView::scrollContentsBy(int dx, int dy)
{
    CardGridView::scrollContentsBy(dx, dy);
    // The position is computed afresh from the scroll offset after the base class has scrolled, so
    // errors from single steps cannot add up.
    placeFooter();
}

void PosProductGridView::updateGeometries()
{
    // The scroll bar lies over the cards' right margin instead of narrowing them.
    const int bar = verticalScrollBar()->sizeHint().width();
    // An always-on bar takes its width from the viewport, and a right margin of minus that width
    // gives it back: for a frameless view of 800 and a bar of 12, 800 - 12 + 12 = 800. The test
    // matters because new margins resize the viewport, which updates the geometries again.
    if (viewportMargins().right() != -bar) {
        setViewportMargins(0, 0, -bar, 0);
        // The widened viewport now reaches under the bar, so the bar's container is raised to stay
        // visible and take the mouse.
        if (QWidget *container = verticalScrollBar()->parentWidget())
            container->raise();
    }
    CardGridView::updateGeometries();
    placeFooter();
}

void PosProductGridView::placeFooter()
{
    if (!m_footerBox)
        return;
    // Converts the cards' end from content to viewport coordinates: cards ending at 1000 with the
    // view scrolled by 600 put the footer at 400 plus the gap.
    const int top = cardsBottom(currentLayout()) + kFooterGap - verticalOffset();
    m_footerBox->setGeometry(0, top, viewportSize().width(), kFooterHeight);
}

void PosProductGridView::wheelEvent(QWheelEvent *event)
{
    // Pulling down past the top of the grid refreshes it, as a pull-down gesture would.
    const int dy = event->angleDelta().y();
    // Movement adds up over several events as long as the bar rests at its minimum. An event in
    // the other direction, without vertical movement or away from the top starts the count again,
    // so ordinary scrolling up to the top does not refresh by itself.
    if (dy > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum()) {
        m_pullDistance += dy;
        if (m_pullDistance >= kPullRefreshDistance) {
            // Cleared before the signal, so that a pull that goes on has to cover the full
            // distance again before the next request.
            m_pullDistance = 0;
            Q_EMIT pullRefreshRequested();
        }
    } else {
        m_pullDistance = 0;
    }
    CardGridView::wheelEvent(event);
}
