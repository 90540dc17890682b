/*
 * Makes a card grid exactly as tall as its cards, so that the scroll area around it does the
 * scrolling: updateGeometries fixes the height, wheel events pass to the parent, and scrollTo
 * moves the outer area.
 */
#include "settings/fitted_card_view.h"
#include <QScrollArea>
#include <QWheelEvent>

FittedCardView::FittedCardView(QWidget *parent) : CardGridView(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void FittedCardView::updateGeometries()
{
    CardGridView::updateGeometries();
    const int height = contentHeight() + 2 * frameWidth();
    // A new fixed height can make the view lay itself out again and come back here; the comparison
    // ends that round.
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void FittedCardView::wheelEvent(QWheelEvent *event) { event->ignore(); }

void FittedCardView::scrollTo(const QModelIndex &index, ScrollHint)
{
    const QRect card = visualRect(index);
    if (card.isEmpty())
        return;
    for (QWidget *above = parentWidget(); above; above = above->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(above);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = viewport()->mapTo(area->widget(), card.center());
        // The margins reach from the card's centre to 8 pixels past its edges: a card 200 wide
        // asks for 108 on both sides.
        area->ensureVisible(centre.x(), centre.y(), card.width() / 2 + 8, card.height() / 2 + 8);
        return;
    }
}
