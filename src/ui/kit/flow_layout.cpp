/*
 * Wraps items into rows with a single routine, place, which either measures or also moves them.
 * The width from the last setGeometry is remembered so that sizeHint can report the height of the
 * wrapped rows.
 */
#include "ui/kit/flow_layout.h"
#include <QPointer>
#include <QTimer>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

// A layout owns its items but not their widgets, which belong to the parent widget.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

int FlowLayout::count() const { return int(m_items.size()); }

// value() gives null past the end, which is how Qt's loops over a layout know to stop.
QLayoutItem *FlowLayout::itemAt(int index) const { return m_items.value(index); }

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

int FlowLayout::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
    // Layouts above that do not ask for a height for the width get the rows' height through the
    // size hint, once the width is known.
    if (rect.width() != m_width) {
        // Doing this only for a new width keeps the update from triggering itself endlessly; the
        // zero timer lets the current layout pass finish first.
        m_width = rect.width();
        QPointer<QWidget> owner(parentWidget());
        QTimer::singleShot(0, owner, [owner] {
            if (owner)
                owner->updateGeometry();
        });
    }
}

QSize FlowLayout::sizeHint() const
{
    const QSize least = minimumSize();
    return m_width > 0 ? QSize(least.width(), heightForWidth(m_width)) : least;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

int FlowLayout::place(const QRect &rect, bool apply) const
{
    int x = rect.x();
    int y = rect.y();
    int lineHeight = 0;
    for (QLayoutItem *item : m_items) {
        const QSize hint = item->sizeHint();
        const int width = qMin(hint.width(), rect.width());
        // The first item of a row never wraps, so no row is empty. With width 100, gap 6 and items
        // 40, 40 and 30 wide, the third would start at 92 and end at 122, so it moves down; at 20
        // high each, the total is 20 + 6 + 20 = 46. The + 1 is there because QRect::right() is one
        // less than x plus width.
        if (x > rect.x() && x + width > rect.right() + 1) {
            x = rect.x();
            y += lineHeight + m_gap;
            lineHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), QSize(width, hint.height())));
        x += width + m_gap;
        lineHeight = qMax(lineHeight, hint.height());
    }
    return y + lineHeight - rect.y();
}
