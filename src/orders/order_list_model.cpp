/*
 * Turns order records into what the list shows: text for the model, a search filter, and a
 * hand-painted card. The fields are read through OrderRules, so the fallbacks for missing data
 * live there and not here. The filter and the delegate both fetch the record with
 * RecordListModel::recordAt and cope with a null result. For the card, sizeHint reserves the
 * height and paint fills it from the same constants, so a change to the layout has to be made in
 * both.
 */
#include "orders/order_list_model.h"
#include "ui/theme/icons.h"
#include "orders/order_rules.h"
#include "ui/theme/app_theme.h"
#include "ui/picture_cache.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>

using namespace OrderRules;

QString OrderListModel::displayText(const Json &order) const { return customerName(order); }

// Reads out every product, while the card draws only the first two or three.
QString OrderListModel::accessibleText(const Json &order) const
{
    QStringList parts{customerName(order), cardAddress(order), cardStatusLabel(order)};
    for (const Json &product : cardProducts(order))
        parts << productName(product);
    parts << cardDate(order) << cardAmount(order);
    // A missing, unreadable or zero count is left out, so the text never ends in "0 items".
    if (const qint64 items = cardItemCount(order); items > 0)
        parts << QStringLiteral("%1 items").arg(items);
    return parts.join(QStringLiteral(", "));
}

void OrderSearchFilter::setSearchText(const QString &text)
{
    // Setting the same text again costs nothing; otherwise the whole list would be filtered anew.
    if (text == m_text)
        return;
    m_text = text;
    invalidateFilter();
}

bool OrderSearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Without a search every row passes before its record is looked up. Once a search is on, a row
    // without a record is dropped.
    if (!isFiltering())
        return true;
    // The row number belongs to the source model, so the index has to be made by that model and
    // not by this proxy.
    const Json *order = RecordListModel::recordAt(sourceModel()->index(sourceRow, 0, sourceParent));
    return order && matchesSearch(*order, m_text);
}

namespace {
constexpr int kPad = 12;
constexpr int kStrip = 4;
constexpr int kPicture = 50;
constexpr int kChipHeight = 22;
constexpr int kGap = 10;
// The date line of 20 and the amount line of 26 in paint add up to this height.
constexpr int kFooterHeight = 46;
constexpr int kMoreLine = 20;
constexpr int kGridMoreLine = 14;

int productSide(bool grid) { return grid ? 28 : 32; }
// The grid's cells have one height: its product rows stand closer.
int productGap(bool grid) { return grid ? 3 : 6; }

// A width of 95 gives 9 dashes and a gap of (95 - 45) / 8 = 6.25, so the last dash starts at 90
// and ends exactly at the right edge. The painter is left without a pen and with the divider
// brush, so callers set their own before drawing on.
void paintDashedLine(QPainter *painter, int left, int right, int y)
{
    // As many 5-long dashes as the width holds tens, spread evenly.
    const int width = right - left;
    const int dashes = width / 10;
    if (dashes <= 0)
        return;
    // A single dash has no gap, and the test avoids a division by zero.
    const double gap = dashes > 1 ? double(width - dashes * 5) / (dashes - 1) : 0;
    painter->setPen(Qt::NoPen);
    painter->setBrush(Edge::divider());
    for (int i = 0; i < dashes; ++i)
        painter->drawRect(QRectF(left + i * (5 + gap), y, 5, 1));
}

// A negative weight keeps the weight that the text style brings.
QFont styled(AppTheme::TextStyle style, int weight = -1)
{
    QFont font = AppTheme::textStyle(style);
    if (weight >= 0)
        font.setWeight(QFont::Weight(weight));
    return font;
}
} // namespace

// The view is used at once for its viewport, so it must not be null. It also becomes the parent
// and deletes the delegate.
OrderCardDelegate::OrderCardDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view), m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined here because the header only declares PictureCache, and unique_ptr needs the full type
// to delete it.
OrderCardDelegate::~OrderCardDelegate() = default;

// Only stores the values for the next sizeHint and paint. The view is not told, so the caller has
// to get its items laid out again.
void OrderCardDelegate::setGrid(bool grid, int cellWidth)
{
    m_grid = grid;
    m_cellWidth = cellWidth;
}

// Adds up the same steps that paint walks down. Without products a card is 115 + 69 = 184 high;
// three rows of 38 and the "more" line of 20 make it 318.
int OrderCardDelegate::listCardHeight(int productRows, bool moreLine)
{
    int height = kPad + kPicture + kGap + 1 + kGap + kChipHeight + kGap;
    if (productRows > 0)
        height += productRows * (productSide(false) + productGap(false)) + (moreLine ? kMoreLine : 0);
    return height + 1 + kGap + kFooterHeight + kPad;
}

QSize OrderCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Grid cells need no record, as their height does not depend on the products.
    if (m_grid)
        return {m_cellWidth, kGridCellHeight};
    const Json *order = RecordListModel::recordAt(index);
    const int count = order ? int(cardProducts(*order).size()) : 0;
    Q_UNUSED(option);
    // Five products reserve three rows and the "more" line; exactly three reserve no such line.
    return {m_cellWidth, listCardHeight(std::min(count, kListProducts), count > kListProducts)};
}

void OrderCardDelegate::paintPicture(QPainter *painter, const QRect &box, const QString &url, QStringView placeholder) const
{
    QPainterPath clip;
    clip.addRoundedRect(box, 8, 8);
    painter->save();
    painter->setClipPath(clip);
    painter->fillRect(box, Edge::divider());
    // Asks for the picture in device pixels, so that it stays sharp: a box of 50 at a ratio of 2
    // requests 100 by 100.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap picture = url.isEmpty() ? QPixmap() : m_pictures->cover(url, box.size() * ratio);
    if (!picture.isNull())
        painter->drawPixmap(box, picture);
    else if (url.isEmpty() || !placeholder.isEmpty())
        paintSvgIcon(*painter, QRectF(box).adjusted(box.width() * 0.22, box.height() * 0.22, -box.width() * 0.22,
                                                    -box.height() * 0.22),
                     placeholder, Ink::muted());
    painter->restore();
}

void OrderCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *order = RecordListModel::recordAt(index);
    // Leaves before painter->save(), so the save and restore calls stay paired.
    if (!order)
        return;
    const QColor status = cardStatusColor(cardStatusKey(*order)).color();
    const QColor accent = Kit::Tone(Kit::Role::accent).color();
    const QRect card = option.rect;

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half pixel inset puts the 1 pixel outline on whole pixels and inside the card.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->fillPath(shape, Ground::surface());
    painter->setPen(QPen(option.state & QStyle::State_HasFocus ? accent : Edge::divider(), 1));
    painter->drawPath(shape);
    // Clipping to the outline lets the square strip follow the card's rounded corners.
    painter->setClipPath(shape);
    painter->fillRect(QRect(card.left(), card.top(), kStrip, card.height()), status);
    painter->setClipping(false);

    const int left = card.left() + kStrip + kPad;
    const int right = card.right() - kPad;
    int y = card.top() + kPad;

    // Header: picture, name, address.
    paintPicture(painter, QRect(left, y, kPicture, kPicture), cardPictureUrl(*order), Icons::person);
    const int textLeft = left + kPicture + 12;
    const int textWidth = right - textLeft;
    painter->setPen(Ink::text());
    painter->setFont(styled(AppTheme::TextStyle::TitleSmall, QFont::Bold));
    painter->drawText(QRect(textLeft, y + 4, textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(customerName(*order), Qt::ElideRight, textWidth));
    painter->setPen(Ink::muted());
    painter->setFont(styled(AppTheme::TextStyle::BodySmall));
    painter->drawText(QRect(textLeft, y + 26, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      painter->fontMetrics().elidedText(cardAddress(*order), Qt::ElideRight, textWidth));
    y += kPicture + kGap;
    paintDashedLine(painter, left, right, y);
    y += 1 + kGap;

    // Status chip.
    painter->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::DemiBold));
    const QString label = cardStatusLabel(*order);
    // The text gets 20 pixels of room, but the chip never grows past the card's inner width; a
    // longer label is elided.
    const int chipWidth = std::min(painter->fontMetrics().horizontalAdvance(label) + 20, right - left);
    const QRect chip(left, y, chipWidth, kChipHeight);
    painter->setPen(QPen(AppTheme::withAlpha(status, 51), 1));
    painter->setBrush(AppTheme::withAlpha(status, 26));
    painter->drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter->setPen(status);
    painter->drawText(chip, Qt::AlignCenter, painter->fontMetrics().elidedText(label, Qt::ElideRight, chipWidth - 8));
    y += kChipHeight + kGap;

    // Products.
    const Json products = cardProducts(*order);
    const int shown = m_grid ? kGridProducts : kListProducts;
    const int side = productSide(m_grid);
    // Measured up from the card's bottom and not from y, so the footers of a grid row line up
    // whatever the products take. In a 260 high cell this is 190 below the top.
    const int footerTop = card.bottom() - kPad - kFooterHeight - kGap - 1;
    if (products.empty()) {
        // In the list nothing is drawn here, because listCardHeight reserves no room for an empty
        // product area.
        if (m_grid) {
            painter->setPen(Ink::hint());
            painter->setFont(styled(AppTheme::TextStyle::BodySmall));
            painter->drawText(QRect(left, y, right - left, footerTop - y), Qt::AlignCenter, QStringLiteral("No Items"));
        }
    } else {
        painter->setFont(styled(AppTheme::TextStyle::BodyMedium));
        int row = 0;
        for (const Json &product : products) {
            if (row == shown)
                break;
            // The helper restores the painter, so the font set before the loop still holds for the
            // name.
            paintPicture(painter, QRect(left, y, side, side), productPictureUrl(product), Icons::box);
            painter->setPen(Ink::text());
            const int nameLeft = left + side + 10;
            painter->drawText(QRect(nameLeft, y, right - nameLeft, side), Qt::AlignLeft | Qt::AlignVCenter,
                              painter->fontMetrics().elidedText(productName(product), Qt::ElideRight, right - nameLeft));
            y += side + productGap(m_grid);
            ++row;
        }
        if (int(products.size()) > shown) {
            painter->setPen(accent);
            painter->setFont(styled(AppTheme::TextStyle::LabelMedium, QFont::DemiBold));
            painter->drawText(QRect(left, y, right - left, m_grid ? kGridMoreLine : kMoreLine), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("+ %1 more").arg(int(products.size()) - shown));
        }
    }

    // Footer.
    paintDashedLine(painter, left, right, footerTop);
    const int footer = footerTop + 1 + kGap;
    painter->setPen(Ink::muted());
    painter->setFont(styled(AppTheme::TextStyle::BodySmall));
    painter->drawText(QRect(left, footer, right - left, 20), Qt::AlignLeft | Qt::AlignVCenter, cardDate(*order));
    painter->setPen(Ink::text());
    painter->setFont(styled(AppTheme::TextStyle::TitleMedium, QFont::Bold));
    painter->drawText(QRect(left, footer + 20, right - left, 26), Qt::AlignLeft | Qt::AlignVCenter, cardAmount(*order));

    painter->setFont(styled(AppTheme::TextStyle::LabelMedium, QFont::DemiBold));
    const QString details = QStringLiteral("Details");
    const int detailsWidth = painter->fontMetrics().horizontalAdvance(details) + 24;
    // Placed from the right edge by its measured width; the item count is then placed to the left
    // of this box.
    const QRect detailsBox(right - detailsWidth, footer + 10, detailsWidth, 30);
    painter->setPen(QPen(accent, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(detailsBox).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter->drawText(detailsBox, Qt::AlignCenter, details);
    if (const qint64 items = cardItemCount(*order); items > 0) {
        // Reading a missing key through a const record is not allowed, but a count above 0 proves
        // that the key is there.
        const QString text = QStringLiteral("%1 items").arg(jsonText((*order)["total_items"]));
        const int width = painter->fontMetrics().horizontalAdvance(text) + 16;
        const QRect itemsBox(detailsBox.left() - 8 - width, footer + 13, width, 24);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
        painter->drawRoundedRect(itemsBox, 12, 12);
        painter->setPen(accent);
        painter->drawText(itemsBox, Qt::AlignCenter, text);
    }
    painter->restore();
}
