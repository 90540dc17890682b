/*
 * Shows stock batches as a grid of painted cards with two switch tiles on each. The model takes a
 * whole list through show() and works out the smallest change to its rows; the delegate paints a
 * row's record, and the grid sets the columns and places the loading spinner. Painting and the
 * reported controls both take their rectangles from partsOf, so the tiles drawn and the tiles
 * offered as controls stay in the same place. Whether a batch is being updated is not part of its
 * record: the model asks a callback for it, and the delegate reads it through UpdatingRole.
 */
#include "stock/stock_batch_cards.h"
#include "stock/rack_batches_state.h"
#include "stock/stock_format.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/picture_cache.h"
#include "ui/kit/spinner.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/tone.h"
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStringList>

using StockFormat::valueOf;

namespace {
// These sizes are pixels and add up down the card: padding 14, picture 72, a gap of 13, tiles 44,
// a gap of 14 and figures 64 end 221 below the top. Keep the sum within
// StockBatchDelegate::kCardHeight, which is 260.
constexpr int kPad = 14;
constexpr int kPicture = 72;
constexpr int kTileHeight = 44;
constexpr int kStatsHeight = 64;
constexpr int kFooter = 48;

struct CardParts
{
    QRect picture;
    QRect text;
    QRect web;
    QRect pos;
    QRect stats;
};

// Reads the card's left, top and width but not its height, so the slightly shortened card in
// paint() gives the same tiles as the full one. For a card 400 wide the inner width is 372, each
// tile is 181 and the gap between them 10.
CardParts partsOf(const QRect &card)
{
    CardParts parts;
    const int left = card.left() + kPad;
    const int width = card.width() - 2 * kPad;
    parts.picture = QRect(left, card.top() + kPad, kPicture, kPicture);
    parts.text = QRect(left + kPicture + 12, card.top() + kPad, width - kPicture - 12, kPicture);
    // QRect::bottom() is the last row inside the rectangle, so adding 14 leaves 13 free rows.
    const int tilesTop = parts.picture.bottom() + 14;
    const int tileWidth = (width - 10) / 2;
    parts.web = QRect(left, tilesTop, tileWidth, kTileHeight);
    // Placed from the right edge, so an odd inner width widens the gap by a pixel and the tile
    // still ends flush with the figures below.
    parts.pos = QRect(left + width - tileWidth, tilesTop, tileWidth, kTileHeight);
    parts.stats = QRect(left, tilesTop + kTileHeight + 14, width, kStatsHeight);
    return parts;
}

QFont styled(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}

bool webOn(const Json &batch) { return StockFormat::flagOn(valueOf(batch, "is_accessible_online")); }
bool posOn(const Json &batch) { return StockFormat::flagOn(valueOf(batch, "is_accessible_pos")); }

// A missing or non-object "product_combination_data" is read as an empty object, which leads to
// "Unknown Item" instead of a failed lookup.
QString productName(const Json &batch)
{
    const Json &data = valueOf(batch, "product_combination_data");
    return jsonString(data.is_object() ? data : Json::object(), "product_name", QStringLiteral("Unknown Item"));
}

// Draws one channel tile: frame, icon, label and a small switch. The accent colours it when on and
// the muted tone when off; a tile that can't be used now is drawn at half strength.
void paintTile(QPainter *p, const QRect &tile, QStringView icon, const QString &label, bool on, Kit::Tone accent,
               bool enabled)
{
    const QColor tone = (on ? accent : Kit::Tone(Kit::Words::muted)).color();
    p->save();
    // Multiplied, not set, so that dimming already on the painter is kept.
    p->setOpacity(p->opacity() * (enabled ? 1.0 : 0.5));
    p->setPen(QPen(on ? accent.faded(90).color() : Edge::line(), 1));
    p->setBrush(on ? accent.faded(26).color() : Ground::page());
    // The half-pixel inset puts the one-pixel outline on whole pixels inside the tile.
    p->drawRoundedRect(QRectF(tile).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    paintSvgIcon(*p, QRectF(tile.left() + 10, tile.center().y() - 9, 18, 18), icon, tone);
    p->setFont(styled(AppTheme::TextStyle::LabelLarge, QFont::Bold));
    p->setPen(tone);
    // The label starts at 34 and is 80 narrower than the tile, so it ends before the switch: in a
    // tile 181 wide it stops at 135, and the switch starts at 140.
    p->drawText(QRect(tile.left() + 34, tile.top(), tile.width() - 80, tile.height()), Qt::AlignLeft | Qt::AlignVCenter,
                label);
    // A small switch at the right end.
    const QRectF track(tile.right() - 40, tile.center().y() - 8, 30, 16);
    p->setPen(Qt::NoPen);
    p->setBrush(on ? accent.color() : Edge::field());
    p->drawRoundedRect(track, 8, 8);
    p->setBrush(Ground::surface());
    // The knob is 12 wide in a track of 30, so both positions leave 2 pixels at its end: on starts
    // it at 16, off at 2.
    const double knobX = on ? track.right() - 14 : track.left() + 2;
    p->drawEllipse(QRectF(knobX, track.top() + 2, 12, 12));
    p->restore();
}
} // namespace

// The callback is kept and asked again at each read of UpdatingRole, so whatever it refers to must
// live as long as the model.
StockBatchModel::StockBatchModel(std::function<bool(const Json &)> updating, QObject *parent)
    : RecordListModel(parent), m_updating(std::move(updating))
{
}

// Compares the new list with the rows held and picks append, update in place or replace. An append
// or an update leaves the existing rows standing; a replacement is the fallback, also for input
// that isn't an array.
void StockBatchModel::show(const Json &records)
{
    const Json &shown = this->records();
    const size_t count = shown.size();
    // Full records are compared, not just ids. With 25 rows shown and 50 given, rows 25 to 49 are
    // appended if the first 25 are equal; if one of those changed, the list is replaced. An empty
    // model matches trivially, so a first page is appended.
    if (records.is_array() && records.size() > count && std::equal(shown.begin(), shown.end(), records.begin())) {
        appendRecords(Json(records.begin() + std::ptrdiff_t(count), records.end()));
        return;
    }
    // The same batches in the same order: a channel switch changed some in place.
    const bool sameBatches = records.is_array() && records.size() == count &&
                             std::equal(shown.begin(), shown.end(), records.begin(), [](const Json &a, const Json &b) {
                                 return RackBatchesState::batchId(a) == RackBatchesState::batchId(b);
                             });
    if (!sameBatches) {
        replaceRecords(records);
        return;
    }
    // Unchanged rows are announced as well, because a batch's updating state comes from the
    // callback: it can change while the record stays equal, and the tiles would otherwise keep
    // their old look.
    for (size_t row = 0; row < count; ++row)
        if (shown[row] != records[row])
            setRecord(int(row), records[row]);
        else
            Q_EMIT dataChanged(index(int(row)), index(int(row)));
}

QString StockBatchModel::displayText(const Json &record) const { return productName(record); }

// Puts what the card shows into one line of text, in the order name, OFFLINE, MRP, channels,
// figures. OFFLINE is added when both channels are off, the same test paint() uses.
QString StockBatchModel::accessibleText(const Json &record) const
{
    QStringList parts{productName(record)};
    if (!webOn(record) && !posOn(record))
        parts << QStringLiteral("OFFLINE");
    parts << QStringLiteral("MRP: ") + StockFormat::currency(valueOf(record, "mrp"))
          << QStringLiteral("Web %1").arg(webOn(record) ? QStringLiteral("on") : QStringLiteral("off"))
          << QStringLiteral("POS %1").arg(posOn(record) ? QStringLiteral("on") : QStringLiteral("off"))
          << QStringLiteral("Purchased %1").arg(StockFormat::oneDecimal(valueOf(record, "total_stocks_purchased")))
          << QStringLiteral("Sold %1").arg(StockFormat::oneDecimal(valueOf(record, "total_stocks_sold")))
          << QStringLiteral("Returned %1").arg(StockFormat::oneDecimal(valueOf(record, "total_stocks_returned")));
    return parts.join(QStringLiteral(", "));
}

// Without a callback no batch counts as updating. Other roles get an invalid QVariant.
QVariant StockBatchModel::recordData(const Json &record, int role) const
{
    if (role == UpdatingRole)
        return m_updating && m_updating(record);
    return {};
}

StockBatchDelegate::StockBatchDelegate(QAbstractItemView *view)
    : CardDelegate(view), m_pictures(std::make_unique<PictureCache>(view->viewport()))
{
}

// Defined here, where PictureCache is a complete type; the header merely declares it, and
// unique_ptr needs the full type to delete it.
StockBatchDelegate::~StockBatchDelegate() = default;

// Reports the two tiles as controls, with names that carry their present state, such as "Web on".
// Both are disabled while the batch updates, since one update sends both flags. An index without a
// record has no controls.
QList<CardControl> StockBatchDelegate::controls(const QRect &card, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return {};
    const bool enabled = !index.data(StockBatchModel::UpdatingRole).toBool();
    const CardParts parts = partsOf(card);
    return {CardControl{.action = WebTile,
                        .name = QStringLiteral("Web %1").arg(webOn(*record) ? QStringLiteral("on") : QStringLiteral("off")),
                        .rect = parts.web,
                        .enabled = enabled},
            CardControl{.action = PosTile,
                        .name = QStringLiteral("POS %1").arg(posOn(*record) ? QStringLiteral("on") : QStringLiteral("off")),
                        .rect = parts.pos,
                        .enabled = enabled}};
}

// Paints in layers: ground, picture, texts, tiles, figures, and the outline last. Sections that
// change the opacity are wrapped in save and restore, so the dimming of an offline batch reaches
// the picture, name, MRP and figures but not the badge or the tiles.
void StockBatchDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const QRect card = option.rect.adjusted(0, 0, 0, -2);
    const CardParts parts = partsOf(card);
    const bool web = webOn(*record);
    const bool pos = posOn(*record);
    const bool offline = !web && !pos;
    const bool enabled = !index.data(StockBatchModel::UpdatingRole).toBool();
    // Null when the widget is not a CardGridView; focusedControl then stays -1 and focus is shown
    // on the whole card.
    const auto *view = qobject_cast<const CardGridView *>(option.widget);
    // The tile the keyboard is on, when it is on one of this card's tiles (-1: none).
    int focusedControl = -1;
    if (view && view->currentIndex() == index && (option.state & QStyle::State_HasFocus))
        focusedControl = view->focusedControl().value_or(-1);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 18, 18);
    painter->fillPath(shape, option.state & QStyle::State_Sunken ? Ground::page() : Ground::surface());

    // Picture.
    painter->save();
    painter->setOpacity(offline ? 0.4 : 1.0);
    QPainterPath pictureShape;
    pictureShape.addRoundedRect(QRectF(parts.picture), 12, 12);
    painter->fillPath(pictureShape, Ground::quiet());
    const Json &data = valueOf(*record, "product_combination_data");
    const QString url = jsonString(data.is_object() ? data : Json::object(), "img_url");
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    PictureCache::Status status = PictureCache::Status::Failed;
    // The cache is asked for device pixels: at a ratio of 1.5 the 72-pixel picture is requested at
    // 108. Without a URL it isn't asked at all, and the status stays Failed.
    const QPixmap pixmap = url.isEmpty() ? QPixmap() : m_pictures->cover(url, parts.picture.size() * ratio, &status);
    if (!pixmap.isNull()) {
        painter->setClipPath(pictureShape);
        painter->drawPixmap(parts.picture, pixmap);
    } else {
        const QStringView icon = url.isEmpty() ? Icons::image : Icons::brokenImage;
        // No URL gives the plain image icon and a failed load the broken one. With a URL and
        // another status, such as a picture still on its way, the quiet ground alone is left.
        if (url.isEmpty() || status == PictureCache::Status::Failed)
            paintSvgIcon(*painter, QRectF(parts.picture.center().x() - 16, parts.picture.center().y() - 16, 32, 32),
                         icon, Ink::muted());
    }
    painter->restore();

    // Name (two lines), the OFFLINE badge and the MRP.
    painter->save();
    painter->setOpacity(offline ? 0.5 : 1.0);
    painter->setFont(styled(AppTheme::TextStyle::TitleSmall, QFont::Bold));
    painter->setPen(Ink::title());
    const QFontMetrics nameMetrics = painter->fontMetrics();
    const int line = nameMetrics.lineSpacing();
    QString name = productName(*record);
    const QRect nameBox(parts.text.left(), parts.text.top(), parts.text.width(), line * 2);
    // A name that wraps past two lines is cut to twice the text width less 20, which leaves room
    // for what word wrapping loses at the end of a line. On a card 400 wide the text is 288 wide,
    // so the name is cut to 556.
    if (nameMetrics.boundingRect(nameBox, Qt::TextWordWrap, name).height() > nameBox.height())
        name = nameMetrics.elidedText(name, Qt::ElideRight, parts.text.width() * 2 - 20);
    painter->drawText(nameBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, name);
    // Measured from the two-line box, not from the name's own height, so the MRP stands at the
    // same height under short and long names.
    int y = nameBox.bottom() + 6;
    painter->setFont(styled(AppTheme::TextStyle::BodySmall, QFont::DemiBold));
    painter->setPen(Ink::muted());
    const QString mrp = QStringLiteral("MRP: ") + StockFormat::currency(valueOf(*record, "mrp"));
    painter->drawText(QRect(parts.text.left(), y, parts.text.width(), painter->fontMetrics().height()),
                      Qt::AlignLeft | Qt::AlignVCenter, mrp);
    painter->restore();
    if (offline) {
        painter->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
        const QString badge = QStringLiteral("OFFLINE");
        const int badgeWidth = painter->fontMetrics().horizontalAdvance(badge) + 12;
        // Right-aligned and 20 below the MRP's top, with the 12 extra pixels of width split
        // between both sides of the word.
        const QRectF box(parts.text.right() - badgeWidth, y + 20, badgeWidth, 18);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Kit::Tone(Kit::Role::negative, Kit::Shade::bright).faded(30).color());
        painter->drawRoundedRect(box, 5, 5);
        painter->setPen(Kit::Tone(Kit::Role::negative, Kit::Shade::bright).color());
        painter->drawText(box, Qt::AlignCenter, badge);
    }

    // The two channel tiles.
    // The grid rings the tile the keyboard is on.
    paintTile(painter, parts.web, Icons::storefront, QStringLiteral("Web"), web, Kit::Tone(Kit::Role::warning, Kit::Shade::bright), enabled);
    paintTile(painter, parts.pos, Icons::pointOfSale, QStringLiteral("POS"), pos, Kit::Tone(Kit::Role::info), enabled);

    // Stock figures.
    painter->save();
    painter->setOpacity(offline ? 0.6 : 1.0);
    painter->setPen(QPen(Edge::line(), 1));
    painter->setBrush(Ground::page());
    painter->drawRoundedRect(QRectF(parts.stats).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    const struct
    {
        const char *key;
        const char *caption;
        Kit::Tone tone;
    } figures[] = {{"total_stocks_purchased", "Purchased", Kit::Tone(Kit::Role::info)},
                   {"total_stocks_sold", "Sold", Kit::Tone(Hue::orangeWarm)},
                   {"total_stocks_returned", "Returned", Kit::Words::muted}};
    // Whole-number division: a width of 372 gives cells of 124, and a remainder of one or two
    // pixels stays empty at the right.
    const int third = parts.stats.width() / 3;
    for (int i = 0; i < 3; ++i) {
        const QRect cell(parts.stats.left() + i * third, parts.stats.top(), third, parts.stats.height());
        // A divider stands at the left edge of the second and third cells, 12 short of the box at
        // top and bottom.
        if (i > 0)
            painter->fillRect(QRect(cell.left(), cell.top() + 12, 1, cell.height() - 24), Edge::line());
        painter->setFont(styled(AppTheme::TextStyle::TitleMedium, QFont::Bold));
        painter->setPen(figures[i].tone.color());
        painter->drawText(cell.adjusted(0, 8, 0, -cell.height() / 2), Qt::AlignHCenter | Qt::AlignBottom,
                          StockFormat::oneDecimal(valueOf(*record, figures[i].key)));
        painter->setFont(styled(AppTheme::TextStyle::LabelSmall));
        painter->setPen(Ink::muted());
        painter->drawText(cell.adjusted(0, cell.height() / 2 + 2, 0, -6), Qt::AlignHCenter | Qt::AlignTop,
                          QString::fromLatin1(figures[i].caption));
    }
    painter->restore();

    // drawPath also fills with the current brush, and the badge leaves its red one set; without
    // this reset an offline card would be tinted over its finished content.
    painter->setBrush(Qt::NoBrush);
    // The card gets the focus ring when the keyboard is on the card itself; when it is on a tile,
    // the card keeps its ordinary outline.
    if (option.state & QStyle::State_HasFocus && focusedControl < 0)
        painter->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
    else
        painter->setPen(QPen(offline ? Edge::field() : Edge::line(), 1.5));
    painter->drawPath(shape);
    painter->restore();
}

// The spinner is a child of the viewport, so it lies over the cards, is placed in viewport
// coordinates and is deleted with it. The scroll step is half a card, 130 pixels.
StockBatchGrid::StockBatchGrid(QWidget *parent) : CardGridView(parent)
{
    viewport()->setAutoFillBackground(false);
    setScrollStep(StockBatchDelegate::kCardHeight / 2);
    m_spinner = new Spinner(24, Kit::Tone(Kit::Role::accent).color(), viewport());
    m_spinner->setObjectName(QStringLiteral("loadingMoreSpinner"));
    m_spinner->hide();
}

// The limits themselves belong to the smaller count: 1200 gives two columns, 1201 three, and 700
// one.
int StockBatchGrid::columnsFor(int width)
{
    if (width > 1200)
        return 3;
    if (width > 700)
        return 2;
    return 1;
}

// The flag must be set before updateGeometries(), because footerHeight() reads it to reserve or
// release the space under the cards. A repeated value returns early and causes no new layout.
void StockBatchGrid::setLoadingMore(bool loading)
{
    if (loading == m_loadingMore)
        return;
    m_loadingMore = loading;
    m_spinner->setVisible(loading);
    updateGeometries();
}

CardGridView::Layout StockBatchGrid::cardLayout(int width) const
{
    const int columns = columnsFor(width);
    // Margins and gaps come off first, then the rest is shared: 800 wide gives two cells of (800 -
    // 48 - 16) / 2 = 368. The floor of 120 takes effect in views narrower than 168, where the card
    // becomes wider than the space left.
    const double cell = std::max(120.0, double(width - 2 * kMargin - (columns - 1) * kSpacing) / columns);
    return {.columns = columns,
            .cellWidth = cell,
            .cellHeight = double(StockBatchDelegate::kCardHeight),
            .spacingX = double(kSpacing),
            .spacingY = double(kSpacing),
            .left = double(kMargin),
            .top = double(kMargin),
            .bottom = double(kMargin)};
}

int StockBatchGrid::footerHeight() const { return m_loadingMore ? kFooter : 0; }

void StockBatchGrid::updateGeometries()
{
    CardGridView::updateGeometries();
    placeFooter();
}

// The base class scrolls first, so that placeFooter() works with the new offset and the spinner
// stays under the last cards.
void StockBatchGrid::scrollContentsBy(int dx, int dy)
{
    CardGridView::scrollContentsBy(dx, dy);
    placeFooter();
}

// Turns the cards' lower edge from content into viewport coordinates: a bottom of 2000 at a scroll
// offset of 1500 puts the spinner at 512. It is moved while hidden too, so it is in place when
// shown.
void StockBatchGrid::placeFooter()
{
    const int top = cardsBottom(currentLayout()) + 12 - verticalOffset();
    m_spinner->move((viewport()->width() - m_spinner->width()) / 2, top);
}
