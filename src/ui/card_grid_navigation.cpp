/*
 * Turns a keyboard action into the next card index, and a card's rectangle into a scroll position,
 * for grids laid out row by row; both functions are plain arithmetic and keep no state.
 */
#include "ui/card_grid_navigation.h"
#include <algorithm>

namespace CardGridNavigation {

int movedRow(CursorAction action, int row, int rows, int columns, int perPage)
{
    switch (action) {
    case Names::MoveUp:
        row = row >= columns ? row - columns : row;
        break;
    case Names::MoveDown:
        // With 10 cards in 4 columns, Down from 7 would reach 11, so the cursor stays at 7 rather
        // than jump to the last card.
        row = row + columns < rows ? row + columns : row;
        break;
    case Names::MoveLeft:
    case Names::MovePrevious:
        row -= 1;
        break;
    case Names::MoveRight:
    case Names::MoveNext:
        row += 1;
        break;
    case Names::MoveHome:
        row = 0;
        break;
    case Names::MoveEnd:
        row = rows - 1;
        break;
    case Names::MovePageUp:
        row -= perPage;
        break;
    case Names::MovePageDown:
        row += perPage;
        break;
    }
    return std::clamp(row, 0, rows - 1);
}

int scrollValueFor(const QRect &card, int current, int viewportHeight, int margin, QAbstractItemView::ScrollHint hint)
{
    switch (hint) {
    case QAbstractItemView::PositionAtTop:
        return card.top() - margin;
    case QAbstractItemView::PositionAtBottom:
        // bottom() is the last pixel inside the card, hence the + 1: bottom 149, margin 10 and
        // height 120 give 40, so pixels 40 to 159 show.
        return card.bottom() + margin - viewportHeight + 1;
    case QAbstractItemView::PositionAtCenter:
        return card.center().y() - viewportHeight / 2;
    case QAbstractItemView::EnsureVisible:
        if (card.top() < current)
            return card.top() - margin;
        if (card.bottom() >= current + viewportHeight)
            return card.bottom() + margin - viewportHeight + 1;
        return current;
    }
    return current;
}

} // namespace CardGridNavigation
