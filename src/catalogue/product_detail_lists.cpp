/*
 * Lays out and paints the stock batch cards and the review cards as single-column lists, and gives
 * their models the display and accessible texts. A view's cardHeight passes the record to its
 * delegate's heightFor, and the delegate's paint later fills a rectangle of that height. Measuring
 * and painting are separate code that share the constants and helpers below, so a change to a
 * card's layout has to be made in both. CardColumnView adds a fitted mode, in which the list grows
 * to its full content and leaves scrolling to the page around it. ReviewListView also keeps a
 * button below its last card, which it repositions itself on layout and scroll.
 */
#include "catalogue/product_detail_lists.h"
#include "catalogue/product_detail_format.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/busy_button.h"
#include "ui/theme/icons.h"
#include "ui/kit/tone.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStringList>
#include <QWheelEvent>
#include <cmath>

namespace {
namespace F = ProductDetailFormat;

constexpr int kMargin = 16;
// Serves both as the space between cards and as spacing inside them, so changing it alters the
// card heights as well.
constexpr int kGap = 12;
constexpr int kPad = 16;
constexpr int kRadius = 16;

// Batch card parts.
constexpr int kStrip = 48;
constexpr int kBarcodeLine = 16;
// Room kept under the barcode box for the "Original:" line; the text itself is drawn 4 less than
// this in height, the rest being the space above it.
constexpr int kOriginalLine = 18;
constexpr int kTiles = 72;
// Holds a 16 high label and a 20 high value, leaving 4 before the next row.
constexpr int kCellHeight = 40;
constexpr int kMinCellWidth = 90;
constexpr int kPrintWidth = 84;
constexpr int kPrintHeight = 30;

// Review card parts.
constexpr int kAvatar = 40;
constexpr int kStar = 16;
constexpr int kFooter = 48;

QFont styled(AppTheme::TextStyle style, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppTheme::textStyle(style);
    font.setWeight(weight);
    return font;
}

QFont monospaced()
{
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    const QFont body = AppTheme::textStyle(AppTheme::TextStyle::BodySmall);
    // A QFont is sized either in pixels or in points, and pixelSize() is -1 for the latter, so the
    // size is copied in whichever unit the theme used.
    if (body.pixelSize() > 0)
        font.setPixelSize(body.pixelSize());
    else
        font.setPointSizeF(body.pointSizeF());
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    return font;
}

QString barcodeText(const Json &batch) { return F::text(F::valueOf(batch, "uni_barcode")); }
QString originalText(const Json &batch) { return F::text(F::valueOf(batch, "original_barcode")); }

int barcodeLines(const Json &batch)
{
    const QString text = barcodeText(batch);
    // Lines are one more than the breaks, so 30 characters make 2; an empty text needs its own
    // case, or it would take up one line.
    return text.isEmpty() ? 0 : int(F::breakEvery(text).count(QLatin1Char('\n'))) + 1;
}

int blockHeight(const Json &batch)
{
    // A one-line barcode gives a box of 8 + 48 + 6 + 16 + 8 = 86 and, without an original barcode,
    // a block of 12 + 30 + 6 + 86 + 12 = 146. paint computes the box height again with the same
    // sum, so the two must stay equal.
    const int box = 8 + kStrip + 6 + barcodeLines(batch) * kBarcodeLine + 8;
    return kGap + kPrintHeight + 6 + box + (originalText(batch).isEmpty() ? 0 : kOriginalLine) + kGap;
}

struct Cell
{
    QString label;
    QString value;
};

// The order here is the order on the card and in the accessible text. heightFor counts on exactly
// 11 entries, so adding or removing one means changing the number there.
QList<Cell> financialCells(const Json &b)
{
    return {{QStringLiteral("Cost (incl. tax)"), F::fmtMoney(F::valueOf(b, "cost_amount_including_tax"))},
            {QStringLiteral("Cost (excl. tax)"), F::fmtMoney(F::valueOf(b, "cost_amount_excluding_tax"))},
            {QStringLiteral("Sale (incl. tax)"), F::fmtMoney(F::valueOf(b, "selling_amount_including_tax"))},
            {QStringLiteral("MRP"), F::fmtMoney(F::valueOf(b, "mrp"))},
            {QStringLiteral("CGST"), F::pct(F::valueOf(b, "cgst_percent"))},
            {QStringLiteral("SGST"), F::pct(F::valueOf(b, "sgst_percent"))},
            {QStringLiteral("IGST"), F::pct(F::valueOf(b, "igst_percent"))},
            {QStringLiteral("HSN Code"), F::valueOf(b, "hsn_code").is_null() ? QStringLiteral("\u2014")
                                                                             : F::text(F::valueOf(b, "hsn_code"))},
            {QStringLiteral("Purchased On"), F::fmtTs(F::valueOf(b, "purchase_timestamp"))},
            {QStringLiteral("Expires"), F::fmtTs(F::valueOf(b, "expiry_timestamp"))},
            {QStringLiteral("State of Purchase"), F::cap(F::text(F::valueOf(b, "state_code_of_purchase")))}};
}

// A third of the window less 64, whatever the card's own width.
int cellWidthFor(int windowWidth) { return std::max(kMinCellWidth, windowWidth / 3 - 64); }

// At least one, so callers can divide by it. With a grid 700 wide in a window 1200 wide, cells are
// 336 wide and two fit.
int cellsPerRow(int gridWidth, int windowWidth) { return std::max(1, gridWidth / cellWidthFor(windowWidth)); }

struct Tile
{
    QString label;
    QString value;
    Kit::Tone tone;
};

// Three entries, matching the division by three that sets the tile width in paint.
QList<Tile> stockTiles(const Json &b)
{
    return {{QStringLiteral("PURCHASED"), F::fmtNum(F::valueOf(b, "total_stocks_purchased")), Kit::Tone(Kit::Role::info)},
            {QStringLiteral("SOLD"), F::fmtNum(F::valueOf(b, "total_stocks_sold")), Kit::Tone(Hue::orangeWarm)},
            {QStringLiteral("LEFT"), F::leftText(b), F::hasLeft(b) ? Kit::Tone(Kit::Role::positive) : Kit::Words::muted}};
}

// A card's rounded ground and outline, and the focus ring when the keyboard is on it.
void paintCardGround(QPainter *p, const QStyleOptionViewItem &option)
{
    // Changes the painter's hint, pen and possibly brush without restoring them; both callers wrap
    // it in save and restore.
    const QRect card = option.rect;
    p->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset puts the middle of the 1 wide outline on pixel centres, so its straight
    // edges stay sharp under antialiasing.
    shape.addRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p->fillPath(shape, Ground::surface());
    p->setPen(QPen(Edge::line(), 1));
    p->drawPath(shape);
    if (option.state & QStyle::State_HasFocus) {
        p->setPen(QPen(Kit::Tone(Kit::Role::accent).color(), 2));
        p->setBrush(Qt::NoBrush);
        p->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), kRadius, kRadius);
    }
}

QRect printRect(const QRect &card)
{
    // Used both for drawing the button and for its control rectangle, so what is seen and what can
    // be pressed stay together. The offsets place it in the top right corner of the barcode block,
    // inside that block's own spacing.
    return QRect(card.right() - kPad - kGap - kPrintWidth, card.top() + kPad + kGap, kPrintWidth, kPrintHeight);
}

int reviewCommentHeight(const QString &comment, int width)
{
    if (comment.isEmpty())
        return 0;
    const QFontMetrics metrics(styled(AppTheme::TextStyle::BodyMedium));
    // The great height leaves the text free to wrap to as many lines as it needs. The font and
    // wrap flag must match those in ReviewCardDelegate::paint, or comments would be cut off or
    // leave a hole.
    return metrics.boundingRect(QRect(0, 0, std::max(40, width), 100000), Qt::TextWordWrap, comment).height();
}

// Measuring and painting both take the window width from here, so they agree on the number of
// cells in a row.
int windowWidthOf(const QWidget *w) { return w->window() ? w->window()->width() : w->width(); }
} // namespace

// ---- models ----

QString BatchListModel::displayText(const Json &batch) const { return barcodeText(batch); }

QString BatchListModel::accessibleText(const Json &batch) const
{
    QStringList parts;
    const QString code = barcodeText(batch);
    parts << (code.isEmpty() ? QStringLiteral("Batch") : QStringLiteral("Barcode %1").arg(code));
    if (!originalText(batch).isEmpty())
        parts << QStringLiteral("Original: %1").arg(originalText(batch));
    // Turns the upper-case tile labels into ordinary words, as in "Purchased 12.000".
    for (const Tile &tile : stockTiles(batch))
        parts << tile.label.left(1) + tile.label.mid(1).toLower() + QLatin1Char(' ') + tile.value;
    for (const Cell &cell : financialCells(batch))
        parts << cell.label + QLatin1Char(' ') + cell.value;
    return parts.join(QStringLiteral(", "));
}

void ReviewListModel::show(const Json &records)
{
    // The parameter hides the method of the same name, hence the explicit this.
    const Json &shown = this->records();
    const size_t count = shown.size();
    // True when the new list begins with the records already held, as when a further page was
    // loaded. The size test must come before std::equal, which reads as many new records as there
    // are held ones.
    const bool grew = records.is_array() && records.size() >= count && std::equal(shown.begin(), shown.end(), records.begin());
    if (!grew) {
        replaceRecords(records);
        return;
    }
    // With 10 records held and 15 given, the last 5 are appended and the existing rows stay; an
    // equal list changes nothing. A changed or removed record among the held ones leads to the
    // full replacement above.
    if (records.size() > count)
        appendRecords(Json(records.begin() + std::ptrdiff_t(count), records.end()));
}

QString ReviewListModel::displayText(const Json &review) const
{
    const QString name = F::reviewerName(review);
    return name.isEmpty() ? QStringLiteral("Anonymous") : name;
}

QString ReviewListModel::accessibleText(const Json &review) const
{
    QStringList parts{displayText(review)};
    if (const QString date = F::reviewDate(review); !date.isEmpty())
        parts << date;
    // The stars are drawn as icons, so their count is put into words here.
    parts << QStringLiteral("%1 of 5 stars").arg(F::filledStars(review));
    if (const QString comment = F::text(F::valueOf(review, "comment")); !comment.isEmpty())
        parts << comment;
    return parts.join(QStringLiteral(", "));
}

// ---- the column ----

CardColumnView::CardColumnView(QWidget *parent) : CardGridView(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setScrollStep(40);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void CardColumnView::setFitted(bool fitted)
{
    if (m_fitted == fitted)
        return;
    // Set before the steps below, because updateGeometries reads it when the layout runs.
    m_fitted = fitted;
    setVerticalScrollBarPolicy(fitted ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    if (fitted) {
        fitHeight();
    } else {
        // fitHeight fixed both the minimum and the maximum, so both have to be released for the
        // list to take its height from its surroundings again.
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    doItemsLayout();
}

CardGridView::Layout CardColumnView::cardLayout(int width) const
{
    return {.columns = 1,
            .cellWidth = double(std::max(60, width - 2 * kMargin)),
            .spacingY = double(kGap),
            .left = double(kMargin),
            .top = double(kMargin),
            .bottom = double(kMargin),
            .varying = true};
}

void CardColumnView::updateGeometries()
{
    // The base runs first, so that the height is fitted after its update.
    CardGridView::updateGeometries();
    if (m_fitted)
        fitHeight();
}

void CardColumnView::fitHeight()
{
    const int height = contentHeight() + 2 * frameWidth();
    // Setting a fixed height resizes the view, which can bring on another updateGeometries; doing
    // nothing when the height already matches lets that chain end.
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void CardColumnView::wheelEvent(QWheelEvent *event)
{
    // Fitted, the page around the cards scrolls.
    if (m_fitted) {
        // An ignored wheel event is passed on to the parent widget.
        event->ignore();
        return;
    }
    CardGridView::wheelEvent(event);
}

// ---- batches ----

int BatchCardDelegate::heightFor(const Json &batch, int width, int windowWidth)
{
    const int inner = width - 2 * kPad;
    // Division rounded up: 11 cells at 3 in a row take (11 + 2) / 3 = 4 rows. A card 600 wide in a
    // window 1200 wide has 568 inside and one 336 wide cell per row, so 11 rows of 40; with a
    // block of 146 the whole card is 727 high. The terms of the sum below follow paint from top to
    // bottom.
    const int rows = (11 + cellsPerRow(inner, windowWidth) - 1) / cellsPerRow(inner, windowWidth);
    return kPad + blockHeight(batch) + kGap + kTiles + kGap + 1 + kGap + rows * kCellHeight + kPad;
}

QList<CardControl> BatchCardDelegate::controls(const QRect &card, const QModelIndex &) const
{
    return {CardControl{.action = PrintAction, .name = QStringLiteral("Print barcode"), .rect = printRect(card)}};
}

void BatchCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const Json &b = *record;
    const QRect card = option.rect;
    p->save();
    paintCardGround(p, option);

    const int left = card.left() + kPad;
    const int width = card.width() - 2 * kPad;
    // Runs down the card as the top of the next section; its steps have to add up to the sum in
    // heightFor.
    int y = card.top() + kPad;

    // The barcode block.
    const QRect block(left, y, width, blockHeight(b));
    p->setPen(Qt::NoPen);
    p->setBrush(Ground::quiet());
    p->drawRoundedRect(block, 12, 12);
    p->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
    p->setPen(Ink::muted());
    p->drawText(QRect(block.left() + kGap, block.top() + kGap, width / 2, kPrintHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("BARCODE"));
    // "PRINT", blue on pale blue.
    const QRect print = printRect(card);
    p->setBrush(Kit::Tone(Kit::Role::accent, Kit::Shade::fill).color());
    p->drawRoundedRect(print, 8, 8);
    const QColor printInk = Kit::Tone(Kit::Role::info).color();
    paintSvgIcon(*p, QRectF(print.left() + 10, print.center().y() - 8, 16, 16), Icons::print, printInk);
    p->setPen(printInk);
    p->setFont(styled(AppTheme::TextStyle::LabelMedium, QFont::Bold));
    p->drawText(print.adjusted(30, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PRINT"));

    const int boxTop = block.top() + kGap + kPrintHeight + 6;
    // The same sum as in blockHeight.
    const int boxHeight = 8 + kStrip + 6 + barcodeLines(b) * kBarcodeLine + 8;
    const QRect box(block.left() + kGap, boxTop, block.width() - 2 * kGap, boxHeight);
    p->setBrush(Ground::surface());
    p->setPen(QPen(Edge::line(), 1));
    p->drawRoundedRect(box, 8, 8);
    const QRectF strip(box.left() + 10, box.top() + 8, box.width() - 20, kStrip);
    p->setPen(Qt::NoPen);
    p->setBrush(Ink::title());
    // The last bar may run past the strip, so its width is cut at the right edge.
    for (const F::Bar &bar : F::barcodeBars(barcodeText(b), strip.width()))
        p->drawRect(QRectF(strip.left() + bar.x, strip.top(), std::min(bar.width, strip.width() - bar.x), strip.height()));
    if (!barcodeText(b).isEmpty()) {
        p->setPen(Ink::title());
        p->setFont(monospaced());
        p->drawText(QRect(box.left() + 10, int(strip.bottom()) + 6, box.width() - 20, barcodeLines(b) * kBarcodeLine),
                    Qt::AlignHCenter | Qt::AlignTop, F::breakEvery(barcodeText(b)));
    }
    if (!originalText(b).isEmpty()) {
        p->setPen(Ink::muted());
        p->setFont(styled(AppTheme::TextStyle::LabelSmall));
        p->drawText(QRect(box.left(), box.bottom() + 4, box.width(), kOriginalLine - 4), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Original: ") + originalText(b));
    }
    // QRect::bottom() is the last row inside the rectangle, so the 1 moves to the first row below
    // it.
    y = block.bottom() + 1 + kGap;

    // The three stock tiles.
    const QList<Tile> tiles = stockTiles(b);
    // Three tiles with two gaps of 8: an inner width of 568 gives (568 - 16) / 3 = 184 each.
    const int tileWidth = (width - 2 * 8) / 3;
    for (int i = 0; i < tiles.size(); ++i) {
        const QRect tile(left + i * (tileWidth + 8), y, tileWidth, kTiles);
        p->setBrush(tiles[i].tone.faded(10).color());
        p->setPen(QPen(tiles[i].tone.faded(38).color(), 1));
        p->drawRoundedRect(tile, 10, 10);
        p->setPen(tiles[i].tone.color());
        p->setFont(styled(AppTheme::TextStyle::LabelSmall, QFont::Bold));
        p->drawText(tile.adjusted(8, 10, -8, 0), Qt::AlignHCenter | Qt::AlignTop, tiles[i].label);
        p->setFont(styled(AppTheme::TextStyle::TitleLarge, QFont::Black));
        p->drawText(tile.adjusted(8, 0, -8, -10), Qt::AlignHCenter | Qt::AlignBottom,
                    QFontMetrics(p->font()).elidedText(tiles[i].value, Qt::ElideRight, tile.width() - 16));
    }
    y += kTiles + kGap;
    p->fillRect(QRect(left, y, width, 1), Edge::line());
    y += 1 + kGap;

    // The figures, in rows that wrap.
    const int windowWidth = option.widget ? windowWidthOf(option.widget) : card.width();
    const int cellWidth = cellWidthFor(windowWidth);
    const int perRow = cellsPerRow(width, windowWidth);
    const QList<Cell> cells = financialCells(b);
    for (int i = 0; i < cells.size(); ++i) {
        // Cells fill row by row: with 3 in a row, index 5 lands in the third column of the second
        // row. The 8 taken off the width separates neighbouring columns.
        const QRect cell(left + (i % perRow) * cellWidth, y + (i / perRow) * kCellHeight, cellWidth - 8, kCellHeight);
        p->setPen(Ink::muted());
        p->setFont(styled(AppTheme::TextStyle::LabelSmall));
        p->drawText(QRect(cell.left(), cell.top(), cell.width(), 16), Qt::AlignLeft | Qt::AlignVCenter, cells[i].label);
        p->setPen(Ink::title());
        p->setFont(styled(AppTheme::TextStyle::BodyMedium, QFont::Bold));
        p->drawText(QRect(cell.left(), cell.top() + 16, cell.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(p->font()).elidedText(cells[i].value, Qt::ElideRight, cell.width()));
    }
    p->restore();
}

BatchListView::BatchListView(QWidget *parent) : CardColumnView(parent)
{
    setHandCursor(false);
    // A view does not take ownership of its delegate; the parent passed here is what deletes it.
    setItemDelegate(new BatchCardDelegate(this));
}

int BatchListView::cardHeight(int row, int width) const
{
    const auto *records = qobject_cast<const RecordListModel *>(model());
    // Without a record model, or for a row past its end, the card gets no height and no record is
    // read.
    if (!records || row >= records->rowCount())
        return 0;
    return BatchCardDelegate::heightFor(records->record(row), width, windowWidthOf(this));
}

// ---- reviews ----

int ReviewCardDelegate::heightFor(const Json &review, int width)
{
    const int comment = reviewCommentHeight(F::text(F::valueOf(review, "comment")), width - 2 * kPad);
    // Without a comment the card is 16 + 40 + 16 = 72 high; a comment 40 high adds itself and the
    // gap above it, making 124.
    return kPad + kAvatar + (comment > 0 ? kGap + comment : 0) + kPad;
}

void ReviewCardDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Json *record = RecordListModel::recordAt(index);
    if (!record)
        return;
    const Json &r = *record;
    const QRect card = option.rect;
    p->save();
    paintCardGround(p, option);
    const int left = card.left() + kPad;
    const int top = card.top() + kPad;

    const QRect avatar(left, top, kAvatar, kAvatar);
    p->setPen(Qt::NoPen);
    const Kit::Tone avatarInk(Kit::Role::info);
    p->setBrush(avatarInk.faded(30).color());
    p->drawEllipse(avatar);
    p->setPen(avatarInk.color());
    p->setFont(styled(AppTheme::TextStyle::TitleMedium, QFont::Bold));
    p->drawText(avatar, Qt::AlignCenter, F::avatarLetter(r));

    const int starsWidth = 5 * kStar + 4 * 2;
    const int textLeft = avatar.right() + 1 + kGap;
    // What is left between the avatar and the stars. In a card 400 wide starting at 0, the text
    // begins at 68 and gets 399 - 16 - 88 - 12 - 68 = 215.
    const int textWidth = card.right() - kPad - starsWidth - kGap - textLeft;
    const QString name = F::reviewerName(r).isEmpty() ? QStringLiteral("Anonymous") : F::reviewerName(r);
    const QString date = F::reviewDate(r);
    p->setPen(Ink::title());
    p->setFont(styled(AppTheme::TextStyle::TitleSmall, QFont::Bold));
    // With a date, the name takes the upper half beside the avatar and the date the lower; alone,
    // it is centred on the full height.
    const QRect nameRect(textLeft, top, textWidth, date.isEmpty() ? kAvatar : kAvatar / 2);
    p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(p->font()).elidedText(name, Qt::ElideRight, textWidth));
    if (!date.isEmpty()) {
        p->setPen(Ink::muted());
        p->setFont(styled(AppTheme::TextStyle::LabelSmall));
        p->drawText(QRect(textLeft, top + kAvatar / 2, textWidth, kAvatar / 2), Qt::AlignLeft | Qt::AlignVCenter, date);
    }
    const int filled = F::filledStars(r);
    for (int i = 0; i < 5; ++i) {
        // Stars are placed from the right edge and centred on the avatar's height, 12 below its
        // top.
        const QRectF star(card.right() - kPad - starsWidth + i * (kStar + 2), top + (kAvatar - kStar) / 2.0, kStar, kStar);
        paintSvgIcon(*p, star, i < filled ? Icons::star : Icons::starBorder, i < filled ? Kit::Tone(Kit::Role::warning, Kit::Shade::bright).color() : Edge::field());
    }
    const QString comment = F::text(F::valueOf(r, "comment"));
    if (!comment.isEmpty()) {
        p->setPen(Ink::title());
        p->setFont(styled(AppTheme::TextStyle::BodyMedium));
        // The width is the one heightFor measured with, so the text wraps to the height reserved
        // for it.
        p->drawText(QRect(left, top + kAvatar + kGap, card.width() - 2 * kPad, card.bottom() - top - kAvatar - kGap),
                    Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, comment);
    }
    p->restore();
}

ReviewListView::ReviewListView(QWidget *parent) : CardColumnView(parent)
{
    setHandCursor(false);
    setItemDelegate(new ReviewCardDelegate(this));
    // As a child of the viewport, the button shares the cards' coordinates and is clipped with
    // them. It stays hidden until setLoadMore shows it.
    m_loadMore = new BusyButton(QStringLiteral("Load More"), viewport());
    m_loadMore->setObjectName(QStringLiteral("loadMoreReviews"));
    m_loadMore->hide();
}

void ReviewListView::setLoadMore(bool shown, bool loading)
{
    m_loadMore->setBusy(loading);
    m_loadMore->setEnabled(!loading);
    if (shown != m_footerShown) {
        // Has to be set before updateGeometries, since footerHeight reads it. Only a change of
        // visibility alters that height; a change of the loading state alone needs no new layout.
        m_footerShown = shown;
        m_loadMore->setVisible(shown);
        updateGeometries();
    }
    placeFooter();
}

int ReviewListView::cardHeight(int row, int width) const
{
    const auto *records = qobject_cast<const RecordListModel *>(model());
    if (!records || row >= records->rowCount())
        return 0;
    return ReviewCardDelegate::heightFor(records->record(row), width);
}

// The gap above the button plus the button itself, 60 in all, or nothing while it is hidden.
int ReviewListView::footerHeight() const { return m_footerShown ? kGap + kFooter : 0; }

void ReviewListView::updateGeometries()
{
    CardColumnView::updateGeometries();
    placeFooter();
}

void ReviewListView::scrollContentsBy(int dx, int dy)
{
    // The button is a widget, not an item of the list, so it has to be moved along after each
    // scroll.
    CardColumnView::scrollContentsBy(dx, dy);
    placeFooter();
}

void ReviewListView::placeFooter()
{
    // Turns the end of the cards from content into viewport coordinates: cards ending at 900,
    // scrolled by 500, put the button at 900 + 12 - 500 = 412. The position is computed afresh
    // rather than shifted, so repeated calls do no harm.
    const int top = cardsBottom(currentLayout()) + kGap - verticalOffset();
    m_loadMore->setGeometry(kMargin, top, std::max(0, viewport()->width() - 2 * kMargin), kFooter);
}
