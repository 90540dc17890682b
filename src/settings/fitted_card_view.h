#pragma once
#include "ui/kit/card_grid_view.h"

// Painted cards that are part of a page's one scroll (the settings' column, the QR page): the view
// is as tall as its cards, the wheel scrolls the page around it, and a card the keyboard moves to is
// scrolled into view there. Only the cards in sight are painted, however many there are.
class FittedCardView : public CardGridView
{
    Q_OBJECT
public:
    explicit FittedCardView(QWidget *parent = nullptr);
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void updateGeometries() override;
    void wheelEvent(QWheelEvent *event) override;
};
