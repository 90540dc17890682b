/*
 * Paints a statement's rows in a scrolling list, on rounded cards that each span several rows. The
 * view creates the model and the delegate, and the delegate reads StatementRow straight from the
 * model instead of through roles, so it works only with a StatementRowModel. For each row sizeHint
 * gives the height, then paint draws that row's slice of the card and its content; the two repeat
 * the same paddings and insets and have to be changed together. Where a card begins and ends is
 * not stored but worked out from the card numbers of neighbouring rows.
 */
#include "statements/statement_view.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include "ui/kit/box_look.h"
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>


namespace {
constexpr int kStatementSideMargin = 16;   // between the view's edge and a card
constexpr int kStatementCardPadding = 16;  // inside a card, above its first row and below its last
constexpr int kStatementAmountInset = 24;  // the amounts' right edge inside the card
// The key's text gets 8 less than this, which leaves a gap before the value; sizeHint and paintRow
// both take it off.
constexpr int kStatementAuditKeyWidth = 140;
constexpr int kStatementBannerIcon = 20;
// Added to the last row's height and taken off again when its card is drawn, so it stays outside
// the card.
constexpr int kStatementBottomSpace = 24;

// Measuring and painting both get their fonts here, so the heights fit the text drawn. The weight
// is passed separately because a row's label and amount may differ in it.
QFont statementFont(const StatementRow &row, StatementRow::Weight weight)
{
    QFont font(AppTheme::fontFamily());
    // Whole pixels: a row size of 13.5 becomes 14.
    font.setPixelSize(qRound(row.size));
    switch (weight) {
    case StatementRow::Weight::Normal:
        font.setWeight(QFont::Normal);
        break;
    case StatementRow::Weight::SemiBold:
        font.setWeight(QFont::DemiBold);
        break;
    case StatementRow::Weight::Bold:
        font.setWeight(QFont::Bold);
        break;
    case StatementRow::Weight::Heavy:
        font.setWeight(QFont::ExtraBold);
        break;
    }
    // The spacing is part of the font, so widths measured with it already include the extra pixel
    // per letter.
    if (row.kind == StatementRow::Kind::SmallHeading || row.kind == StatementRow::Kind::Columns)
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    return font;
}

// The height of a wrapping text in `width`.
int statementWrappedHeight(const QFont &font, const QString &text, int width)
{
    // The floor of 40 keeps the width positive when the view has none yet: a viewport of 0 gives a
    // card width of -32 and a subtitle width of -80. The height of 100000 is there only so as not
    // to limit the text.
    return QFontMetrics(font).boundingRect(QRect(0, 0, std::max(width, 40), 100000), Qt::TextWordWrap, text).height();
}
} // namespace

// ---- model ----

void StatementRowModel::setRows(QList<StatementRow> rows)
{
    // The whole list is exchanged, so a reset is announced and views drop their old indexes; the
    // rows may change only between these two calls.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

// For rows with the cards 0, 0, -1, 1, 1, rows 0 and 3 open a card and rows 1 and 4 close one; the
// gap at -1 does neither. The index is not checked and must be that of an existing row.
bool StatementRowModel::opensCard(int index) const
{
    return m_rows[index].card >= 0 && (index == 0 || m_rows[index - 1].card != m_rows[index].card);
}

// The end of the list is tested before the next row is read. A card of a single row both opens and
// closes on it.
bool StatementRowModel::closesCard(int index) const
{
    return m_rows[index].card >= 0 && (index + 1 == m_rows.size() || m_rows[index + 1].card != m_rows[index].card);
}

// A flat list: no row has children, so a valid parent has none to count.
int StatementRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant StatementRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const StatementRow &row = m_rows[index.row()];
    // The delegate does not use this text; it serves other readers of the model, such as screen
    // readers. A row with both parts reads like "Other Income: 1,200.00", and a subtotal, which
    // has no label, reads as its amount alone.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (row.amount.isEmpty())
            return row.label;
        return row.label.isEmpty() ? row.amount : row.label + QStringLiteral(": ") + row.amount;
    }
    return {};
}

// ---- delegate ----

StatementRowDelegate::StatementRowDelegate(Kit::Tone accent, QListView *view)
    : QStyledItemDelegate(view), m_accent(accent), m_view(view)
{
}

QRectF StatementRowDelegate::cardRect(const QRect &rowRect) const
{
    const int available = rowRect.width() - 2 * kStatementSideMargin;
    const int width = std::min(available, kMaxWidth);
    const qreal left = rowRect.left() + (rowRect.width() - width) / 2.0;
    return QRectF(left, rowRect.top(), width, rowRect.height());
}

// Rows name a meaning and not a colour, which is looked up here at each painting. Accent is the
// one tone that depends on the screen, through the value given to the constructor.
Kit::Tone StatementRowDelegate::toneColor(StatementRow::Tone tone) const
{
    switch (tone) {
    case StatementRow::Tone::Ink:
        return Kit::Words::title;
    case StatementRow::Tone::Muted:
        return Kit::Words::muted;
    case StatementRow::Tone::Loss:
        return Kit::Tone(Kit::Role::negative);
    case StatementRow::Tone::Gain:
        return Kit::Tone(Kit::Role::positive, Kit::Shade::deep);
    case StatementRow::Tone::Highlight:
        return Kit::Tone(Hue::cyan);
    case StatementRow::Tone::Accent:
        return m_accent;
    }
    // Reached only by a value outside the enum. There is no default case, so a compiler can warn
    // when a new tone is not handled.
    return Kit::Words::title;
}

// Starts from one line of text or a wrapped height, adds the space paintRow uses for that kind,
// and then the extras for the ends of a card and of the list.
QSize StatementRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const auto *model = static_cast<const StatementRowModel *>(index.model());
    const StatementRow &row = model->row(index.row());
    // Taken from the viewport and not from the option, because the height of a wrapping text
    // depends on the width it will really get.
    const int cardWidth = int(cardRect(QRect(0, 0, m_view->viewport()->width(), 1)).width());
    const QFont font = statementFont(row, row.weight);
    // Measured in the label's font; the amount has the same size and differs at most in weight.
    const int line = QFontMetrics(font).height();
    int height = line + 12;
    switch (row.kind) {
    case StatementRow::Kind::Title:
        height = line + 8;
        break;
    case StatementRow::Kind::Subtitle:
        // The 48 is the 24 that paintRow keeps free on either side of the text.
        height = statementWrappedHeight(font, row.label, cardWidth - 48) + 8;
        break;
    case StatementRow::Kind::YearChip:
        // The chip is 8 taller than its text and starts 5 down, so 18 leaves another 5 below it.
        height = line + 18;
        break;
    case StatementRow::Kind::Columns:
        height = line + 24;
        break;
    case StatementRow::Kind::Rule:
        height = 14;
        break;
    case StatementRow::Kind::SideHeading:
        height = line + 20;
        break;
    case StatementRow::Kind::SmallHeading:
        height = line + 16;
        break;
    case StatementRow::Kind::Line:
        height = line + 10;
        break;
    case StatementRow::Kind::Subtotal:
        height = line + 18;
        break;
    case StatementRow::Kind::TotalBox:
        // The box stands 6 in from the top and the bottom, so 16 of the 28 is left inside it
        // around the text.
        height = line + 28;
        break;
    case StatementRow::Kind::GrandTotal:
    case StatementRow::Kind::Closing:
        // More than a TotalBox needs, because a rule is drawn beneath the amount.
        height = line + 34;
        break;
    case StatementRow::Kind::ResultPanel:
        height = line + 40;
        break;
    case StatementRow::Kind::Banner:
        // Measured at the card's width less 100, while paintRow loses 32 outside the box and 54
        // inside it, 86 in all. The text is thus drawn 14 wider than measured, and the height errs
        // on the tall side. Of the height added, 20 lies outside the box and 24 inside.
        height = statementWrappedHeight(font, row.label, cardWidth - 48 - 32 - kStatementBannerIcon) + 24 + 20;
        break;
    case StatementRow::Kind::Gap:
        height = 16;
        break;
    case StatementRow::Kind::AuditHeading:
        height = line + 16;
        break;
    case StatementRow::Kind::AuditRow:
        // Key and value wrap independently, so the taller of the two sets the height. The widths
        // here are those of the two columns in paintRow.
        height = std::max(statementWrappedHeight(font, row.label, kStatementAuditKeyWidth - 8),
                          statementWrappedHeight(font, row.amount, cardWidth - 48 - kStatementAuditKeyWidth)) +
                 10;
        break;
    }
    // Room under the last card.
    if (index.row() + 1 == model->rowCount())
        height += kStatementBottomSpace;
    // The three extras are independent of one another: a card of one row at the end of the list
    // gets 24 + 16 + 16 = 56 on top of its own height.
    if (model->opensCard(index.row()))
        height += kStatementCardPadding;
    if (model->closesCard(index.row()))
        height += kStatementCardPadding;
    return {m_view->viewport()->width(), height};
}

// Draws the slice of the card first and the content over it. Of the option only the rectangle is
// used, so hover, focus and selection leave no mark on a row.
void StatementRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = static_cast<const StatementRowModel *>(index.model());
    const StatementRow &row = model->row(index.row());
    const bool opens = model->opensCard(index.row());
    const bool closes = model->closesCard(index.row());
    const bool last = index.row() + 1 == model->rowCount();
    // The painter is shared by the rows of the view, so pen, brush, font and hints are put back at
    // the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect(option.rect);

    // The card: a rounded outline drawn past the row's ends where the card goes on, clipped to the row.
    if (row.card >= 0) {
        // A second save, so that the clip ends with the card and does not cut the content drawn
        // afterwards.
        painter->save();
        painter->setClipRect(option.rect);
        // The half pixels put the 1-wide outline on the pixel grid. Where the card goes on, its
        // end is pushed 20 past the row, more than the corner radius of 14, so the clip cuts the
        // rounding away and the sides meet those of the next row. On the last row the lower edge
        // is pulled up by the bottom space.
        const QRectF outline = card.adjusted(0.5, opens ? 0.5 : -20, -0.5,
                                             closes ? -0.5 - (last ? kStatementBottomSpace : 0) : 20);
        painter->setPen(QPen(Edge::line(), 1));
        painter->setBrush(Ground::surface());
        painter->drawRoundedRect(outline, 14, 14);
        painter->restore();
    }
    // Takes off just what sizeHint added, so a kind is laid out in the same height whether or not
    // it stands at the end of a card.
    const QRectF body = card.adjusted(0, opens ? kStatementCardPadding : 0, 0,
                                      (closes ? -kStatementCardPadding : 0) - (last ? kStatementBottomSpace : 0));
    paintRow(painter, row, body);
    painter->restore();
}

// Lays out one row by its kind inside `body`, which is already free of card padding. It leaves
// pen, brush and font changed; paint restores them.
void StatementRowDelegate::paintRow(QPainter *painter, const StatementRow &row, const QRectF &body) const
{
    // Boxed rows reach the same edge another way, 12 to the box and 12 more inside it, so boxed
    // and plain amounts line up in one column.
    const qreal right = body.right() - kStatementAmountInset;
    const QFont labelFont = statementFont(row, row.weight);
    const QFont amountFont = statementFont(row, row.amountWeight);
    const QColor labelColor = toneColor(row.tone).color();
    const QColor amountColor = toneColor(row.amountTone).color();
    const QFontMetrics labelMetrics(labelFont);

    // A label on the left from its inset and an amount on the right, on one line of `box`.
    const auto labelAndAmount = [&](const QRectF &box, qreal left, qreal amountRight) {
        // The amount comes first because its width decides what is left for the label: the amount
        // is kept whole and the label is cut with an ellipsis. With left at 24, amountRight at 344
        // and an amount 80 wide, the label gets 344 - 80 - 16 - 24 = 224.
        painter->setFont(amountFont);
        const QFontMetrics amountMetrics(amountFont);
        const qreal amountWidth = amountMetrics.horizontalAdvance(row.amount);
        painter->setPen(amountColor);
        painter->drawText(QRectF(amountRight - amountWidth - 2, box.top(), amountWidth + 2, box.height()),
                          Qt::AlignRight | Qt::AlignVCenter, row.amount);
        painter->setFont(labelFont);
        painter->setPen(labelColor);
        // Falls below zero in a narrow view or beside a very long amount, hence the clamps to 0
        // below.
        const int labelWidth = int(amountRight - amountWidth - 16 - left);
        painter->drawText(QRectF(left, box.top(), std::max(labelWidth, 0), box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                          labelMetrics.elidedText(row.label, Qt::ElideRight, std::max(labelWidth, 0)));
    };

    switch (row.kind) {
    case StatementRow::Kind::Title:
    case StatementRow::Kind::Subtitle:
        painter->setFont(labelFont);
        painter->setPen(labelColor);
        // A wrapping subtitle gets the card's width less 48, the width its height was measured
        // for.
        painter->drawText(body.adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap, row.label);
        break;
    case StatementRow::Kind::YearChip: {
        painter->setFont(labelFont);
        // Leaves 10 on either side of the text; a corner radius of half the height gives the chip
        // its round ends.
        const qreal width = labelMetrics.horizontalAdvance(row.label) + 20;
        const QRectF chip(body.center().x() - width / 2, body.top() + 5, width, labelMetrics.height() + 8);
        painter->setPen(QPen(m_accent.faded(64).color(), 1));
        painter->setBrush(m_accent.faded(24).color());
        painter->drawRoundedRect(chip, chip.height() / 2, chip.height() / 2);
        painter->setPen(labelColor);
        painter->drawText(chip, Qt::AlignCenter, row.label);
        break;
    }
    case StatementRow::Kind::Columns: {
        painter->setPen(QPen(Edge::line(), 1));
        // The two rules run across the whole card, and the texts are centred between them.
        painter->drawLine(QPointF(body.left(), body.top() + 4.5), QPointF(body.right(), body.top() + 4.5));
        painter->drawLine(QPointF(body.left(), body.bottom() - 4.5), QPointF(body.right(), body.bottom() - 4.5));
        labelAndAmount(body, body.left() + row.inset, right);
        break;
    }
    case StatementRow::Kind::Rule:
        painter->setPen(QPen(Edge::line(), 1));
        painter->drawLine(QPointF(body.left() + 16, body.center().y()), QPointF(body.right() - 16, body.center().y()));
        break;
    case StatementRow::Kind::SideHeading:
    case StatementRow::Kind::SmallHeading:
        painter->setFont(labelFont);
        painter->setPen(labelColor);
        // Taking 4 off the top moves the centred text down by 2, a little nearer to the rows it
        // introduces.
        painter->drawText(body.adjusted(row.inset, 0, -24, 0).adjusted(0, 4, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          labelMetrics.elidedText(row.label, Qt::ElideRight, int(body.width()) - row.inset - 24));
        break;
    case StatementRow::Kind::Line:
        labelAndAmount(body, body.left() + row.inset, right);
        break;
    case StatementRow::Kind::Subtotal: {
        painter->setPen(QPen(Edge::line(), 1));
        // A rule 120 long that ends where the amount ends. The amount's box starts 8 lower to stay
        // clear of it.
        painter->drawLine(QPointF(right - 120, body.top() + 5.5), QPointF(right, body.top() + 5.5));
        labelAndAmount(body.adjusted(0, 8, 0, 0), body.left() + row.inset, right);
        break;
    }
    case StatementRow::Kind::TotalBox:
    case StatementRow::Kind::GrandTotal: {
        // With 12 at the sides and 12 more inside, the label starts 24 into the card, level with
        // rows at the default inset.
        const QRectF box = body.adjusted(12, 6, -12, -6);
        painter->setPen(QPen(Edge::line(), 1));
        painter->setBrush(Ground::page());
        painter->drawRoundedRect(box, 8, 8);
        labelAndAmount(box, box.left() + 12, box.right() - 12);
        if (row.kind == StatementRow::Kind::GrandTotal) {
            const qreal width = QFontMetrics(amountFont).horizontalAdvance(row.amount);
            // The amount is centred in the box, so half the font's height below the centre is its
            // lower edge, and the rule lies 2 under that: a centre at 40 and a height of 18 give
            // 51.
            const qreal y = box.center().y() + QFontMetrics(amountFont).height() / 2.0 + 2;
            painter->setPen(QPen(amountColor, 1.5));
            painter->drawLine(QPointF(box.right() - 12 - width, y), QPointF(box.right() - 12, y));
        }
        break;
    }
    case StatementRow::Kind::Closing: {
        labelAndAmount(body, body.left() + row.inset, right);
        const qreal width = QFontMetrics(amountFont).horizontalAdvance(row.amount);
        const qreal y = body.center().y() + QFontMetrics(amountFont).height() / 2.0 + 2;
        // Drawn in the title's ink even when the amount is in the loss colour; the rule of a grand
        // total takes the amount's colour instead.
        painter->setPen(QPen(Ink::title(), 1.5));
        painter->drawLine(QPointF(right - width, y), QPointF(right, y));
        break;
    }
    case StatementRow::Kind::ResultPanel: {
        const QRectF box = body.adjusted(12, 6, -12, -6);
        // The tint follows `good`, while the texts follow the row's own tones; profitLoss sets
        // them to match.
        const Kit::Tone hue = row.good ? Kit::Tone(Kit::Role::positive, Kit::Shade::bright) : Kit::Tone(Kit::Role::negative);
        painter->setPen(QPen(hue.faded(64).color(), 1));
        painter->setBrush(hue.faded(20).color());
        painter->drawRoundedRect(box, 10, 10);
        labelAndAmount(box, box.left() + 12, box.right() - 12);
        const qreal width = QFontMetrics(amountFont).horizontalAdvance(row.amount);
        const qreal y = box.center().y() + QFontMetrics(amountFont).height() / 2.0 + 2;
        painter->setPen(QPen(amountColor, 1.5));
        painter->drawLine(QPointF(box.right() - 12 - width, y), QPointF(box.right() - 12, y));
        break;
    }
    case StatementRow::Kind::Banner: {
        const QRectF box = body.adjusted(16, 10, -16, -10);
        const Kit::Role role = row.good ? Kit::Role::positive : Kit::Role::negative;
        // Icon and text take their colour from `good` and not from the row's tone.
        const QColor hue = Kit::Tone(role).color();
        painter->setPen(QPen(Kit::Tone(role).faded(64).color(), 1));
        painter->setBrush(Kit::Tone(role, Kit::Shade::fill).color());
        painter->drawRoundedRect(box, 10, 10);
        // Centred on the box, so beside a text of several lines the icon stands at the middle.
        const QRectF icon(box.left() + 12, box.center().y() - kStatementBannerIcon / 2.0, kStatementBannerIcon, kStatementBannerIcon);
        paintSvgIcon(*painter, icon, row.good ? Icons::checkCircle : Icons::reportProblem, hue);
        painter->setFont(labelFont);
        painter->setPen(hue);
        // The text starts 12 + 20 + 10 = 42 into the box, past the icon, and stops 12 short of its
        // right edge.
        painter->drawText(box.adjusted(12 + kStatementBannerIcon + 10, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                          row.label);
        break;
    }
    // Nothing is drawn, so the page shows between the two cards.
    case StatementRow::Kind::Gap:
        break;
    case StatementRow::Kind::AuditHeading: {
        // The icon takes up 24 to 44 and the text starts at 52, which leaves 8 between them.
        const QRectF icon(body.left() + 24, body.center().y() - 10, 20, 20);
        paintSvgIcon(*painter, icon, Icons::shieldTick, Ink::muted());
        painter->setFont(labelFont);
        painter->setPen(labelColor);
        painter->drawText(body.adjusted(24 + 28, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter, row.label);
        break;
    }
    case StatementRow::Kind::AuditRow: {
        painter->setFont(labelFont);
        // The colours are fixed here whatever the row's tones say, and both columns use the
        // label's font, the one sizeHint measured them with.
        painter->setPen(Ink::muted());
        // The key runs from 24 to 156 and the value starts at 164. Both are aligned to the top, so
        // a short key stays level with the first line of a long value.
        const QRectF key(body.left() + 24, body.top() + 5, kStatementAuditKeyWidth - 8, body.height() - 5);
        painter->drawText(key, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.label);
        painter->setPen(Ink::title());
        painter->drawText(QRectF(body.left() + 24 + kStatementAuditKeyWidth, body.top() + 5, body.width() - 48 - kStatementAuditKeyWidth,
                                 body.height() - 5),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.amount);
        break;
    }
    }
}

// ---- view ----

StatementView::StatementView(Kit::Tone accent, QWidget *parent) : QListView(parent), m_model(new StatementRowModel(this))
{
    setObjectName(QStringLiteral("statementRows"));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Rows differ in height, so scrolling by whole rows would move in uneven jumps; an arrow key
    // moves 24 pixels instead.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalScrollBar()->setSingleStep(24);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again after a resize; otherwise wrapping texts would keep the heights
    // measured for the former width.
    setResizeMode(QListView::Adjust);
    setMouseTracking(false);
    // Focus by Tab or click is what lets keyPressEvent receive the reading keys.
    setFocusPolicy(Qt::StrongFocus);
    // A frame that shows where the keyboard is, there all along so the rows never move.
    Kit::asFocusFrame(this, Kit::Fill::page);
    // setItemDelegate does not take ownership; the delegate, like the model, is deleted as a child
    // of this view.
    setItemDelegate(new StatementRowDelegate(accent, this));
    setModel(m_model);
}

// Uses the bar's own actions, so step sizes and limits are those set on the bar. The result tells
// the caller whether the key was used. Only the key is looked at, not its modifiers, so Shift with
// Space also pages down.
bool scrollByReadingKey(QScrollBar *bar, int key)
{
    switch (key) {
    case Qt::Key_Down:
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    case Qt::Key_Up:
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_Home:
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return true;
    case Qt::Key_End:
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return true;
    default:
        return false;
    }
}

// The rows are read, not chosen: the keys scroll the statement.
void StatementView::keyPressEvent(QKeyEvent *event)
{
    // The list's own handling of arrows would move a current row instead of scrolling, so it gets
    // only the keys not used here.
    if (scrollByReadingKey(verticalScrollBar(), event->key()))
        event->accept();
    else
        QListView::keyPressEvent(event);
}
