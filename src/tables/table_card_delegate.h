#pragma once
#include "ui/kit/card_grid_view.h"

// Paints a table's card in its grid cell: the status badge and the settings button, "TABLE" over
// the number, the seats and the section, with a faint table in the corner. The settings button is
// the card's one control: it asks for the edit dialog.
class TableCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    static constexpr int kGap = 20;   // between cards and around the grid
    enum class Action { Edit };

    using CardDelegate::CardDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QList<CardControl> controls(const QRect &cell, const QModelIndex &index) const override;

    // The card inside a grid cell, and its settings button.
    static QRect cardRect(const QRect &cell);
    static QRect settingsRect(const QRect &cell);
};
