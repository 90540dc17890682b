#include "pos/pos_product_grid.h"
#include "pos/pos_icons.h"
#include "pos/pos_product_list_model.h"
#include "ui/app_theme.h"
#include "ui/card_grid_navigation.h"
#include "ui/picture_cache.h"
#include "ui/spinner.h"
#include "ui/svg_icon.h"
#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    maxLines = qMax(1, qMin(maxLines, int(box.height() / metrics.lineSpacing())));
    QTextLayout layout(text, painter->font());
    layout.beginLayout();
    QStringList lines;
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        QString part = text.mid(line.textStart(), line.textLength());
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
    const QColor base = AppTheme::colors().surfaceVariant;
    const QColor ink = AppTheme::colors().shadow;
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
    : QStyledItemDelegate(view), m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

PosProductCardDelegate::~PosProductCardDelegate() = default;

QSize PosProductCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {220, m_textOnly ? 100 : 280};
}

QString PosProductCardDelegate::unavailableText(double rowWidth)
{
    if (rowWidth >= 80)
        return QStringLiteral("Not Available");
    if (rowWidth >= 60)
        return QStringLiteral("Unavail...");
    return QStringLiteral("N/A");
}

QPixmap PosProductCardDelegate::icon(QStringView path, int size, const QColor &color, qreal ratio) const
{
    const QString key = QStringLiteral("%1|%2|%3|%4").arg(quintptr(path.data())).arg(size).arg(color.rgba()).arg(ratio);
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    return *m_icons.insert(key, svgIconPixmap(path, size, color, ratio));
}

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

QRectF PosProductCardDelegate::minusRect(const QRectF &action)
{
    const double height = qMin(kStepperHeight, action.height());
    return {action.left(), action.center().y() - height / 2, height, height};
}

QRectF PosProductCardDelegate::plusRect(const QRectF &action)
{
    const double height = qMin(kStepperHeight, action.height());
    return {action.right() - height, action.center().y() - height / 2, height, height};
}

PosProductCardDelegate::Hit PosProductCardDelegate::hitTest(const QRectF &card, const QPointF &point,
                                                            const QModelIndex &index) const
{
    if (!card.contains(point) || !index.data(PosProductListModel::PricedRole).toBool())
        return Hit::Nothing;
    if (index.data(PosProductListModel::QuantityRole).toInt() != 0 && minusRect(actionRect(card)).contains(point))
        return Hit::Decrement;
    return Hit::Add;
}

void PosProductCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // A soft shadow under the card, mixed with the grid's background beforehand: a
    // translucent fill of every card's area would cost most of a frame.
    fillRounded(painter, card.translated(0, 1.5), kRadius, shadowColour());
    fillRounded(painter, card, kRadius, AppTheme::colors().background);
    if (m_textOnly)
        paintTextCard(painter, card, index);
    else
        paintImageCard(painter, card, index);
    const bool focused = option.state.testFlag(QStyle::State_HasFocus);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(focused ? QPen(AppTheme::colors().primary, 2) : QPen(AppTheme::extraColors().divider, 1));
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
    painter->save();
    painter->setClipPath(outline);
    paintPicture(painter, picture, index, priced, m.placeholderIconSize);
    painter->restore();
    painter->fillRect(QRectF(card.left(), picture.bottom(), card.width(), 1), AppTheme::extraColors().divider);

    if (priced) {
        const QFont font = pixelFont(AppTheme::TextStyle::LabelSmall, m.priceTagPointSize, QFont::Bold);
        const QFontMetricsF metrics(font);
        const QString text = index.data(PosProductListModel::PriceTextRole).toString();
        const QSizeF size(qMin(metrics.horizontalAdvance(text) + 12, picture.width() - 2 * kPriceTagInset),
                          metrics.height() + 4);
        const QRectF tag(picture.left() + kPriceTagInset, picture.bottom() - kPriceTagInset - size.height(), size.width(),
                         size.height());
        fillRounded(painter, tag, kBadgeRadius, AppTheme::extraColors().success);
        painter->setFont(font);
        painter->setPen(AppTheme::extraColors().onSuccess);
        painter->drawText(tag, Qt::AlignCenter, metrics.elidedText(text, Qt::ElideRight, tag.width() - 4));
    }

    const QRectF name(card.left() + m.sideMargin, picture.bottom() + 1 + m.verticalMargin,
                      card.width() - 2 * m.sideMargin, m.nameHeight);
    painter->setFont(pixelFont(AppTheme::TextStyle::BodyMedium, m.namePointSize, QFont::DemiBold));
    painter->setPen(priced ? AppTheme::colors().onSurface : AppTheme::colors().onSurfaceVariant);
    drawLines(painter, name, index.data(Qt::DisplayRole).toString(), 2, Qt::AlignLeft);

    paintAction(painter, actionRect(card), index);
}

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
    const QColor chipText = priced ? AppTheme::extraColors().success : AppTheme::extraColors().hintText;
    fillRounded(painter, chip, kBadgeRadius,
                priced ? AppTheme::withAlpha(AppTheme::extraColors().success, 28) : AppTheme::colors().surfaceVariant);
    painter->setFont(priceFont);
    painter->setPen(chipText);
    painter->drawText(chip, Qt::AlignCenter, priceMetrics.elidedText(price, Qt::ElideRight, chip.width() - 4));

    const QRectF name(inner.left(), inner.top(), inner.width(), qMax(0.0, chip.top() - m.gap - inner.top()));
    painter->setFont(pixelFont(AppTheme::TextStyle::BodyMedium, m.namePointSize, QFont::Bold));
    painter->setPen(priced ? AppTheme::colors().onSurface : AppTheme::colors().onSurfaceVariant);
    drawLines(painter, name, index.data(Qt::DisplayRole).toString(), 2, Qt::AlignLeft);

    paintAction(painter, action, index);
}

void PosProductCardDelegate::paintPicture(QPainter *painter, const QRectF &area, const QModelIndex &index, bool priced,
                                          double iconSize) const
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QString url = index.data(PosProductListModel::ImageUrlRole).toString();
    if (url.isEmpty()) {
        painter->fillRect(area, AppTheme::colors().surfaceVariant);
        const QRectF box(area.center().x() - iconSize / 2, area.center().y() - iconSize / 2, iconSize, iconSize);
        painter->drawPixmap(box.topLeft(), icon(PosIcons::inventory, int(iconSize), AppTheme::extraColors().hintText, ratio));
        return;
    }
    PictureCache::Status status = PictureCache::Status::Loading;
    const QSize pixels = (area.size() * ratio).toSize();
    const QPixmap cover =
        m_pictures->cover(url, pixels, &status, priced ? PictureCache::Look::Colour : PictureCache::Look::Grey);
    switch (status) {
    case PictureCache::Status::Ready:
        painter->save();
        if (!priced)
            painter->setOpacity(0.6);
        painter->drawPixmap(area, cover, QRectF(QPointF(0, 0), QSizeF(cover.size())));
        painter->restore();
        break;
    case PictureCache::Status::Loading:
        painter->fillRect(area, AppTheme::extraColors().pictureLoading);
        break;
    case PictureCache::Status::Failed:
        painter->fillRect(area, AppTheme::extraColors().pictureLoading);
        painter->drawPixmap(QPointF(area.center().x() - iconSize / 2, area.center().y() - iconSize / 2),
                            icon(IconPaths::brokenImage, int(iconSize), AppTheme::extraColors().onPictureLoading, ratio));
        break;
    }
}

void PosProductCardDelegate::paintAction(QPainter *painter, const QRectF &row, const QModelIndex &index) const
{
    const qreal ratio = painter->device()->devicePixelRatioF();
    const double height = qMin(kStepperHeight, row.height());
    const QRectF box(row.left(), row.center().y() - height / 2, row.width(), height);
    const QColor primary = AppTheme::colors().primary;

    if (!index.data(PosProductListModel::PricedRole).toBool()) {
        fillRounded(painter, box, kBadgeRadius, AppTheme::extraColors().divider);
        const QString text = unavailableText(box.width());
        QFont font = pixelFont(AppTheme::TextStyle::LabelSmall, 11, QFont::DemiBold);
        // Shrunk to fit.
        const double width = QFontMetricsF(font).horizontalAdvance(text);
        if (width > box.width() - 8 && width > 0)
            font.setPixelSize(qMax(6, int(font.pixelSize() * (box.width() - 8) / width)));
        painter->setFont(font);
        painter->setPen(AppTheme::colors().onSurfaceVariant);
        painter->drawText(box, Qt::AlignCenter, text);
        return;
    }

    const int quantity = index.data(PosProductListModel::QuantityRole).toInt();
    const int iconSize = int(qMin(18.0, height - 8));
    if (quantity != 0) {
        painter->setPen(QPen(primary, 1.2));
        painter->setBrush(AppTheme::withAlpha(primary, 20));
        painter->drawRoundedRect(box.adjusted(0.6, 0.6, -0.6, -0.6), kBadgeRadius, kBadgeRadius);
        const QRectF minus = minusRect(row);
        const QRectF plus = plusRect(row);
        painter->drawPixmap(QPointF(minus.center().x() - iconSize / 2.0, minus.center().y() - iconSize / 2.0),
                            icon(PosIcons::remove, iconSize, primary, ratio));
        painter->drawPixmap(QPointF(plus.center().x() - iconSize / 2.0, plus.center().y() - iconSize / 2.0),
                            icon(PosIcons::add, iconSize, primary, ratio));
        painter->setFont(pixelFont(AppTheme::TextStyle::LabelLarge, 14, QFont::Bold));
        painter->setPen(primary);
        painter->drawText(QRectF(minus.right(), box.top(), plus.left() - minus.right(), box.height()), Qt::AlignCenter,
                          QString::number(quantity));
        return;
    }

    fillRounded(painter, box, kBadgeRadius, primary);
    const QFont font = pixelFont(AppTheme::TextStyle::LabelLarge, 13, QFont::DemiBold);
    const QString text = QStringLiteral("Add");
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    const double total = iconSize + 4 + textWidth;
    const double left = box.center().x() - total / 2;
    painter->drawPixmap(QPointF(left, box.center().y() - iconSize / 2.0),
                        icon(PosIcons::add, iconSize, AppTheme::colors().onPrimary, ratio));
    painter->setFont(font);
    painter->setPen(AppTheme::colors().onPrimary);
    painter->drawText(QRectF(left + iconSize + 4, box.top(), textWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      text);
}

// ---- PosProductGridView ----

PosProductGridView::PosProductGridView(QWidget *parent) : QListView(parent)
{
    setObjectName(QStringLiteral("productGrid"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area always scrolls, also when its content is short.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    m_delegate = new PosProductCardDelegate(this);
    setItemDelegate(m_delegate);

    m_footerBox = new QWidget(viewport());
    m_footerBox->setObjectName(QStringLiteral("productGridFooter"));
    auto *footer = new QHBoxLayout(m_footerBox);
    footer->setContentsMargins(0, 0, 0, 0);
    m_footerSpinner = new Spinner(kFooterSpinnerSize, AppTheme::colors().primary, m_footerBox);
    m_footerSpinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
    footer->addWidget(m_footerSpinner, 0, Qt::AlignCenter);
    m_loadMore = new QPushButton(QStringLiteral("Load More Products"), m_footerBox);
    m_loadMore->setObjectName(QStringLiteral("loadMoreButton"));
    m_loadMore->setCursor(Qt::PointingHandCursor);
    m_loadMore->setIcon(QIcon(svgIconPixmap(PosIcons::arrowDownward, 18, AppTheme::colors().onPrimary, devicePixelRatioF())));
    connect(m_loadMore, &QPushButton::clicked, this, &PosProductGridView::loadMoreRequested);
    footer->addWidget(m_loadMore, 0, Qt::AlignCenter);
    m_noMore = new QLabel(QStringLiteral("No more products"), m_footerBox);
    m_noMore->setObjectName(QStringLiteral("noMoreProductsText"));
    m_noMore->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; }")
                                .arg(AppTheme::extraColors().hintText.name())
                                .arg(AppTheme::textStyle(AppTheme::TextStyle::BodySmall).pixelSize()));
    footer->addWidget(m_noMore, 0, Qt::AlignCenter);
    setFooter(Footer::None);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { Q_EMIT scrolled(value, verticalScrollBar()->maximum()); });
}

PosProductGridView::~PosProductGridView() = default;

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
    m_delegate->setTextOnly(textOnly);
    viewport()->update();
}

QSizeF PosProductGridView::cellSize() const
{
    if (m_geometry.columns < 1 || m_geometry.cellHeight <= 0)
        return {};
    return m_geometry.cellSizeForGridWidth(viewportSize().width());
}

void PosProductGridView::setFooter(Footer footer)
{
    m_footer = footer;
    m_footerSpinner->setVisible(footer == Footer::LoadingMore);
    m_loadMore->setVisible(footer == Footer::LoadMoreButton);
    m_noMore->setVisible(footer == Footer::NoMore);
    m_footerBox->setVisible(footer != Footer::None);
    updateGeometries();
}

void PosProductGridView::doItemsLayout() { QAbstractItemView::doItemsLayout(); }

void PosProductGridView::resizeEvent(QResizeEvent *event) { QAbstractItemView::resizeEvent(event); }

void PosProductGridView::scrollContentsBy(int dx, int dy)
{
    QAbstractItemView::scrollContentsBy(dx, dy);
    placeFooter();
}

int PosProductGridView::count() const { return model() ? model()->rowCount(rootIndex()) : 0; }

PosProductGridView::Layout PosProductGridView::layout() const
{
    const QSizeF cell = cellSize();
    return {qMax(1, m_geometry.columns), qMax(0.0, cell.width()), qMax(0.0, cell.height())};
}

QRectF PosProductGridView::cardRect(int row, const Layout &l) const
{
    const int line = row / l.columns;
    const int column = row % l.columns;
    return {PosGridGeometry::kPaddingLeft + column * (l.cellWidth + PosGridGeometry::kSpacing),
            PosGridGeometry::kPaddingTop + line * (l.cellHeight + PosGridGeometry::kSpacing), l.cellWidth, l.cellHeight};
}

int PosProductGridView::cardsBottom(const Layout &l) const
{
    const int rows = count();
    if (rows == 0)
        return int(PosGridGeometry::kPaddingTop);
    const int lines = (rows + l.columns - 1) / l.columns;
    return int(std::ceil(PosGridGeometry::kPaddingTop + lines * l.cellHeight + (lines - 1) * PosGridGeometry::kSpacing));
}

int PosProductGridView::contentHeight() const
{
    int height = cardsBottom(layout());
    if (m_footer != Footer::None)
        height += kFooterGap + kFooterHeight;
    return height + int(PosGridGeometry::kPaddingBottom);
}

bool PosProductGridView::rowsFillView() const { return contentHeight() > viewportSize().height(); }

QSize PosProductGridView::viewportSize() const
{
    // Known from the view's own size also before it was first shown.
    return maximumViewportSize();
}

std::pair<int, int> PosProductGridView::rowsBetween(int top, int bottom, const Layout &l) const
{
    const double stride = l.cellHeight + PosGridGeometry::kSpacing;
    if (stride <= 0)
        return {0, -1};
    const int firstLine = qMax(0, int((top - PosGridGeometry::kPaddingTop) / stride));
    const int lastLine = qMax(0, int((bottom - PosGridGeometry::kPaddingTop) / stride));
    return {firstLine * l.columns, qMin(count() - 1, (lastLine + 1) * l.columns - 1)};
}

QRect PosProductGridView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != model() || index.row() >= count())
        return {};
    return cardRect(index.row(), layout()).translated(0, -verticalOffset()).toAlignedRect();
}

QModelIndex PosProductGridView::indexAt(const QPoint &point) const
{
    const Layout l = layout();
    const QPointF content = QPointF(point) + QPointF(0, verticalOffset());
    if (l.cellHeight <= 0 || content.y() < PosGridGeometry::kPaddingTop || content.x() < PosGridGeometry::kPaddingLeft)
        return {};
    const int line = int((content.y() - PosGridGeometry::kPaddingTop) / (l.cellHeight + PosGridGeometry::kSpacing));
    const int column = qMin(l.columns - 1,
                            int((content.x() - PosGridGeometry::kPaddingLeft) / (l.cellWidth + PosGridGeometry::kSpacing)));
    const int row = line * l.columns + column;
    if (row >= count() || !cardRect(row, l).contains(content))
        return {};
    return model()->index(row, 0, rootIndex());
}

int PosProductGridView::verticalOffset() const { return verticalScrollBar()->value(); }

void PosProductGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || index.row() >= count())
        return;
    const QRect card = cardRect(index.row(), layout()).toAlignedRect();
    const int height = viewport()->height();
    const int margin = int(PosGridGeometry::kSpacing);
    const int value = CardGridNavigation::scrollValueFor(card, verticalOffset(), height, margin, hint);
    verticalScrollBar()->setValue(value);
}

QModelIndex PosProductGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const int rows = count();
    if (rows == 0)
        return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return model()->index(0, 0, rootIndex());
    const Layout l = layout();
    const int perPage = qMax(1, int(viewport()->height() / qMax(1.0, l.cellHeight + PosGridGeometry::kSpacing))) * l.columns;
    const int row = CardGridNavigation::movedRow(cursorAction, current.row(), rows, l.columns, perPage);
    return model()->index(row, 0, rootIndex());
}

void PosProductGridView::setSelection(const QRect &, QItemSelectionModel::SelectionFlags) {}

QRegion PosProductGridView::visualRegionForSelection(const QItemSelection &) const { return {}; }

void PosProductGridView::updateGeometries()
{
    // The scroll bar lies over the cards' right margin instead of narrowing them.
    const int bar = verticalScrollBar()->sizeHint().width();
    if (viewportMargins().right() != -bar) {
        setViewportMargins(0, 0, -bar, 0);
        if (QWidget *container = verticalScrollBar()->parentWidget())
            container->raise();
    }
    QAbstractItemView::updateGeometries();
    const int height = viewportSize().height();
    verticalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setRange(0, qMax(0, contentHeight() - height));
    placeFooter();
}

void PosProductGridView::placeFooter()
{
    if (!m_footerBox)
        return;
    const int top = cardsBottom(layout()) + kFooterGap - verticalOffset();
    m_footerBox->setGeometry(0, top, viewportSize().width(), kFooterHeight);
}

void PosProductGridView::paintEvent(QPaintEvent *event)
{
    const int rows = count();
    if (rows == 0)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const Layout l = layout();
    if (l.cellWidth <= 0 || l.cellHeight <= 0)
        return;
    const auto [first, last] = rowsBetween(area.top() + verticalOffset(), area.bottom() + verticalOffset(), l);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QStyle::State base = option.state;
    const QModelIndex current = currentIndex();
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model()->index(row, 0, rootIndex());
        option.rect = cardRect(row, l).translated(0, -verticalOffset()).toRect();
        if (!option.rect.intersects(area))
            continue;
        option.state = base;
        if (index == current && hasFocus())
            option.state |= QStyle::State_HasFocus;
        m_delegate->paint(&painter, option, index);
    }
}

void PosProductGridView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = QPersistentModelIndex();
    m_pressedHit = PosProductCardDelegate::Hit::Nothing;
    // Other buttons (the mouse's back button) belong to the frames around the grid.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        setCurrentIndex(index);
        m_pressed = index;
        m_pressedHit = m_delegate->hitTest(QRectF(visualRect(index)), event->position(), index);
    }
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void PosProductGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    const auto hit = index.isValid() && index == m_pressed
                         ? m_delegate->hitTest(QRectF(visualRect(index)), event->position(), index)
                         : PosProductCardDelegate::Hit::Nothing;
    // A tap counts where it was pressed and released on the same control.
    if (hit == m_pressedHit) {
        if (hit == PosProductCardDelegate::Hit::Add)
            Q_EMIT addRequested(index);
        else if (hit == PosProductCardDelegate::Hit::Decrement)
            Q_EMIT decrementRequested(index);
    }
    m_pressed = QPersistentModelIndex();
    m_pressedHit = PosProductCardDelegate::Hit::Nothing;
    event->accept();
}

void PosProductGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    const bool tappable = index.isValid()
                          && m_delegate->hitTest(QRectF(visualRect(index)), event->position(), index)
                                 != PosProductCardDelegate::Hit::Nothing;
    if (tappable)
        viewport()->setCursor(Qt::PointingHandCursor);
    else
        viewport()->unsetCursor();
    event->accept();
}

void PosProductGridView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The keyboard's tap on the current card.
        if (currentIndex().isValid()) {
            if (currentIndex().data(PosProductListModel::PricedRole).toBool())
                Q_EMIT addRequested(currentIndex());
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QAbstractItemView::keyPressEvent(event);
}

void PosProductGridView::wheelEvent(QWheelEvent *event)
{
    // Pulling down past the top of the grid refreshes it, as a pull-down gesture would.
    const int dy = event->angleDelta().y();
    if (dy > 0 && verticalScrollBar()->value() == verticalScrollBar()->minimum()) {
        m_pullDistance += dy;
        if (m_pullDistance >= kPullRefreshDistance) {
            m_pullDistance = 0;
            Q_EMIT pullRefreshRequested();
        }
    } else {
        m_pullDistance = 0;
    }
    QListView::wheelEvent(event);
}
