/*
 * Shows one model either as a table or as a list of painted cards, stacked so that one of them is
 * visible at a time. The row delegate draws the table's badge and chevron and leaves ordinary
 * cells to Qt; the card delegate computes its geometry in layout() and uses it both for painting
 * and for the row's height. RegisterViews builds the two views over the same model, reports an
 * opened row from either by its row number, and refits the table's columns when the table is
 * resized or shown, the layout is switched or the chevron's width changes.
 */
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/card_list.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/table_columns.h"
#include "ui/theme/tones.h"
#include "ui/private/tones_of.h"
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

namespace {
QFont badgeFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::LabelSmall);
    font.setWeight(QFont::Bold);
    return font;
}

QFont cardTitleFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleSmall);
    font.setWeight(QFont::Bold);
    return font;
}

QFont cardAmountFont()
{
    QFont font = AppTheme::textStyle(AppTheme::TextStyle::TitleMedium);
    font.setWeight(QFont::Bold);
    return font;
}

QFont cardBodyFont() { return AppTheme::textStyle(AppTheme::TextStyle::BodySmall); }

// The badge's pill, centred on `cell`'s height at its left or right.
QRect badgeRect(const QRect &cell, const QString &text, Qt::Alignment align)
{
    // Measured in the font that paintBadge() draws with; the two must stay the same or the text no
    // longer fits its pill.
    const QFontMetrics metrics(badgeFont());
    // Eight pixels are left at each side of the text and three above and below: a text 40 wide
    // gives a pill 56 wide.
    const int width = metrics.horizontalAdvance(text) + 16;
    const int height = metrics.height() + 6;
    const int x = align & Qt::AlignRight ? cell.right() - width : cell.left();
    return {x, cell.center().y() - height / 2, width, height};
}

void paintBadge(QPainter *painter, const QRectF &badge, const QString &text, const QColor &color)
{
    painter->setFont(badgeFont());
    QColor fill = color;
    // An alpha of 36 out of 255 leaves a faint wash of the badge's colour, on which the text in
    // the full colour stays readable.
    fill.setAlpha(36);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    // A radius of half the height makes both ends full half circles.
    painter->drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
    painter->setPen(color);
    painter->drawText(badge, Qt::AlignCenter, text);
}
} // namespace

RegisterRowDelegate::RegisterRowDelegate(int badgeColumn, QObject *parent)
    : QStyledItemDelegate(parent), m_badgeColumn(badgeColumn)
{
}

void RegisterRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The chevron's column is found from the model and not stored: with six columns it is column
    // 5.
    const int lastColumn = index.model()->columnCount() - 1;
    // A chosen row is tinted, its text kept as it is.
    if (option.state & QStyle::State_Selected)
        painter->fillRect(option.rect, Tones::accent().fill);
    if (index.column() != m_badgeColumn && index.column() != lastColumn) {
        // Qt paints from a copy without the selected and focus states, otherwise its own
        // highlight, text colour and focus frame would be drawn over the tint above.
        QStyleOptionViewItem cell = option;
        cell.state &= ~QStyle::State_Selected;
        cell.state &= ~QStyle::State_HasFocus;
        // The left inset of 8 is the one the badge gets below and the header gets from its style
        // sheet, so a column's title and contents start on one line.
        cell.rect.adjust(8, 0, -4, 0);
        if (index.data(RegisterRoles::Emphasis).toBool())
            cell.font.setWeight(QFont::Bold);
        QStyledItemDelegate::paint(painter, cell, index);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.column() == lastColumn) {
        // An 18 pixel square around the cell's centre, hence 9 back from it in both directions.
        const QRectF icon(option.rect.center().x() - 9, option.rect.center().y() - 9, 18, 18);
        paintSvgIcon(*painter, icon, Icons::chevronRight, Ink::hint());
    } else {
        const QString text = index.data(RegisterRoles::BadgeText).toString();
        paintBadge(painter, badgeRect(option.rect.adjusted(8, 0, 0, 0), text, Qt::AlignLeft), text,
                   index.data(RegisterRoles::BadgeColor).value<QColor>());
    }
    painter->restore();
}

QSize RegisterRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Rows are at least 48 high; the zero width leaves the width that Qt worked out untouched.
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(0, 48));
}

// Places a card's parts from top to bottom, in the coordinates of `row`. An amount note selects
// the form with a footer; without one the amount shares the title's line and the badge stands at
// the bottom of the card. paint() and sizeHint() both rely on this method, so a change to the
// geometry belongs here and reaches both.
RegisterCardDelegate::Layout RegisterCardDelegate::layout(const QRect &row, const QModelIndex &index)
{
    Layout at;
    // Six pixels above and below each card leave 12 between neighbours. A row 400 wide gives a
    // card 376 wide and, after the padding of 16 at each side, 344 for its contents.
    at.card = QRectF(row).adjusted(12, 6, -12, -6);
    const QRectF inner = at.card.adjusted(16, 12, -16, -12);
    const int titleHeight = QFontMetrics(cardTitleFont()).height();
    const QFontMetrics amountMetrics(cardAmountFont());
    const QFontMetrics bodyMetrics(cardBodyFont());
    const int amountWidth = amountMetrics.horizontalAdvance(index.data(RegisterRoles::CardAmount).toString());
    const QString note = index.data(RegisterRoles::CardAmountNote).toString();
    // Upper-cased as paint() does it, because capitals are wider and the pill has to fit the text
    // that is drawn.
    const QString badge = index.data(RegisterRoles::BadgeText).toString().toUpper();
    const bool footer = !note.isEmpty();

    // With a footer the amount leaves the title's line for the footer's right side.
    at.title = QRectF(inner.left(), inner.top(), inner.width() - (footer ? 0 : amountWidth + 12), titleHeight);
    qreal y = at.title.bottom() + 4;
    for (int i = 0, n = int(index.data(RegisterRoles::CardLines).toStringList().size()); i < n; ++i) {
        at.lines << QRectF(inner.left(), y, inner.width(), bodyMetrics.height());
        y += bodyMetrics.height() + 2;
    }
    // In this form `height` keeps its default kHeight, and the badge is centred in the lowest 22
    // pixels of the contents.
    if (!footer) {
        at.amount = QRectF(inner.right() - amountWidth, inner.top(), amountWidth, titleHeight);
        at.badge = badgeRect(QRect(int(inner.left()), int(inner.bottom()) - 22, int(inner.width()), 22), badge,
                             Qt::AlignLeft);
        return at;
    }
    // `y` already lies below the last text line, or below the title when there are no lines, so
    // the footer moves down with the number of lines.
    at.dividerY = y + 6;
    const qreal footerTop = at.dividerY + 8;
    const int noteWidth = bodyMetrics.horizontalAdvance(note);
    at.note = QRectF(inner.right() - noteWidth, footerTop, noteWidth, bodyMetrics.height());
    at.amount = QRectF(inner.right() - amountWidth, at.note.bottom(), amountWidth, amountMetrics.height());
    // The footer spans the note and the amount under it, so the badge is centred against both
    // together.
    const QRectF footerRect(inner.left(), footerTop, inner.width(), at.amount.bottom() - footerTop);
    at.badge = badgeRect(footerRect.toAlignedRect(), badge, Qt::AlignLeft);
    // Adds the card's lower padding of 12 and the row's margin of 6, then makes the result
    // relative to the row: an amount ending at 150 in a row starting at 0 gives 168. Rounding up
    // keeps a fraction of a pixel from being cut off.
    at.height = int(std::ceil(at.amount.bottom() + 12 + 6 - row.top()));
    return at;
}

void RegisterCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Computed afresh from the model's data on each paint, so no geometry is cached that a data
    // change would have to clear.
    const Layout at = layout(option.rect, index);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen((option.state & QStyle::State_HasFocus) ? Tones::accent().ink : Edge::divider(), 1));
    painter->setBrush((option.state & QStyle::State_MouseOver) ? Ground::page() : Ground::surface());
    painter->drawRoundedRect(at.card, 12, 12);

    const QFont title = cardTitleFont();
    painter->setFont(title);
    painter->setPen(Ink::text());
    painter->drawText(at.title, Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(title).elidedText(index.data(RegisterRoles::CardTitle).toString(), Qt::ElideRight,
                                                     int(at.title.width())));

    const QFont body = cardBodyFont();
    const QFontMetrics bodyMetrics(body);
    painter->setFont(body);
    painter->setPen(Ink::muted());
    const QStringList lines = index.data(RegisterRoles::CardLines).toStringList();
    // layout() made one rectangle for each entry of this same role, so the index fits both lists.
    for (int i = 0; i < int(at.lines.size()); ++i)
        painter->drawText(at.lines[i], Qt::AlignLeft | Qt::AlignVCenter,
                          bodyMetrics.elidedText(lines[i], Qt::ElideRight, int(at.lines[i].width())));
    if (at.dividerY >= 0) {
        painter->setPen(QPen(Edge::divider(), 1));
        painter->drawLine(QPointF(at.lines.isEmpty() ? at.title.left() : at.lines.first().left(), at.dividerY),
                          QPointF(at.card.right() - 16, at.dividerY));
        painter->setPen(Ink::muted());
        painter->drawText(at.note, Qt::AlignRight | Qt::AlignVCenter, index.data(RegisterRoles::CardAmountNote).toString());
    }

    painter->setFont(cardAmountFont());
    const QVariant amountColor = index.data(RegisterRoles::CardAmountColor);
    painter->setPen(amountColor.isValid() ? amountColor.value<QColor>() : Tones::accent().ink);
    painter->drawText(at.amount, Qt::AlignRight | Qt::AlignVCenter, index.data(RegisterRoles::CardAmount).toString());

    paintBadge(painter, at.badge, index.data(RegisterRoles::BadgeText).toString().toUpper(),
               index.data(RegisterRoles::BadgeColor).value<QColor>());
    painter->restore();
}

QSize RegisterCardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The height is not known yet, so layout() gets a row of kHeight. That is enough: with a
    // footer the height is built up from the top alone, and without one it is kHeight itself.
    return {option.rect.width(), layout(QRect(0, 0, option.rect.width(), kHeight), index).height};
}

RegisterViews::RegisterViews(QAbstractItemModel *model, QList<int> shares, int badgeColumn, QWidget *parent)
    : QStackedWidget(parent), m_shares(std::move(shares))
{
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("registerTable"));
    m_table->setModel(model);
    m_table->setItemDelegate(new RegisterRowDelegate(badgeColumn, m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows, not cells: Tab leaves the table for the next control.
    m_table->setTabKeyNavigation(false);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(false);
    m_table->verticalHeader()->hide();
    // Fixed sections take the default size set next, the same 48 that the row delegate asks for as
    // its minimum.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(48);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Scrolling by pixel makes the single step below count pixels; by item, a step of 20 would
    // mean 20 rows.
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalScrollBar()->setSingleStep(20);
    m_table->viewport()->setCursor(Qt::PointingHandCursor);
    m_table->setStyleSheet(QStringLiteral("QTableView { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                          "QHeaderView::section { background: %3; color: %4; border: none;"
                                          " padding: 10px 8px; font-weight: 700; }")
                               .arg(Ground::surface().name(), Edge::divider().name(),
                                    Ground::page().name(), Ink::muted().name()));
    m_table->installEventFilter(this);
    // The table must be added before the cards, because setWide() and isWide() take index 0 to be
    // the table.
    addWidget(m_table);

    m_cards = new QListView(this);
    m_cards->setObjectName(QStringLiteral("registerCards"));
    m_cards->setModel(model);
    m_cards->setItemDelegate(new RegisterCardDelegate(m_cards));
    setUpCardList(m_cards, Ground::page());
    m_cards->verticalScrollBar()->setSingleStep(20);
    m_cards->viewport()->setCursor(Qt::PointingHandCursor);
    addWidget(m_cards);

    // The casts give the braced list one element type, as the two views are of different classes.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(m_table), static_cast<QAbstractItemView *>(m_cards)}) {
        // Both views show the same model, so the row number means the same whichever view it comes
        // from.
        onRowOpened(view, [this](const QModelIndex &index) { Q_EMIT rowOpened(index.row()); });
        view->installEventFilter(this);
    }
}

bool RegisterViews::eventFilter(QObject *watched, QEvent *event)
{
    // The column widths are computed from the table's width and go stale when it changes. The
    // event is passed on afterwards, so the table still handles it.
    if (watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fitColumnShares(m_table, m_shares, m_chevronWidth);
    return QStackedWidget::eventFilter(watched, event);
}

QAbstractItemView *RegisterViews::currentView() const
{
    return isWide() ? static_cast<QAbstractItemView *>(m_table) : static_cast<QAbstractItemView *>(m_cards);
}

void RegisterViews::setWide(bool wide)
{
    setCurrentIndex(wide ? 0 : 1);
    fitColumnShares(m_table, m_shares, m_chevronWidth);
}

void RegisterViews::setChevronWidth(int width)
{
    // Stored as well as applied, so that later refits on resize or switching keep the new width.
    m_chevronWidth = width;
    fitColumnShares(m_table, m_shares, m_chevronWidth);
}
