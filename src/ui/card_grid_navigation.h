#pragma once
#include <QAbstractItemView>
#include <QRect>

// Keyboard movement and scrolling shared by the painted card grids (stores, products):
// the cards sit in rows of `columns`, row-major.
namespace CardGridNavigation {

// The cursor actions are protected in QAbstractItemView; this only names them.
struct Names : QAbstractItemView
{
    using QAbstractItemView::CursorAction;
    using QAbstractItemView::MoveUp, QAbstractItemView::MoveDown, QAbstractItemView::MoveLeft,
        QAbstractItemView::MoveRight, QAbstractItemView::MovePrevious, QAbstractItemView::MoveNext,
        QAbstractItemView::MoveHome, QAbstractItemView::MoveEnd, QAbstractItemView::MovePageUp,
        QAbstractItemView::MovePageDown;
};
using CursorAction = Names::CursorAction;

// The row a cursor action moves to from `row`, kept within 0..rows-1; rows > 0.
int movedRow(CursorAction action, int row, int rows, int columns, int perPage);

// The scroll value that shows `card` (content coordinates) as `hint` asks, `margin` clear of the edge.
int scrollValueFor(const QRect &card, int current, int viewportHeight, int margin, QAbstractItemView::ScrollHint hint);

} // namespace CardGridNavigation
