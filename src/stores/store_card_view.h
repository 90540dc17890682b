#pragma once
#include "ui/kit/card_grid_view.h"
#include <memory>

class PictureCache;

// The store cards as a grid of cells at most kGridMaxCellWidth wide, or as one column,
// painted by StoreCardDelegate. A click on a card, or Enter or Space on the current one,
// chooses it; a double click chooses it once.
class StoreCardView : public CardGridView
{
    Q_OBJECT
public:
    static constexpr int kGridMaxCellWidth = 450;
    static constexpr int kGridCellHeight = 350;
    static constexpr int kGridSpacing = 24;
    static constexpr int kGridMargin = 24;
    static constexpr int kColumnCardHeight = 320;
    static constexpr int kColumnSpacing = 24;
    static constexpr int kColumnSideMargin = 20;
    static constexpr int kColumnVerticalMargin = 24;
    static constexpr int kScrollStep = 20;

    explicit StoreCardView(QWidget *parent = nullptr);
    ~StoreCardView() override;

    void setGrid(bool grid);
    bool isGrid() const { return m_grid; }

Q_SIGNALS:
    void cardChosen(const QModelIndex &index);

protected:
    Layout cardLayout(int viewportWidth) const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_grid = false;
};

// Paints one store card: the picture part (logo or placeholder, shade, category badge)
// over the details (name, ACTIVE badge, location, role badge, arrow).
class StoreCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    static constexpr int kRadius = 16;
    // Parts of 100 of the card's height that the picture takes.
    static constexpr int kGridPictureShare = 68;
    static constexpr int kColumnPictureShare = 65;

    explicit StoreCardDelegate(QAbstractItemView *view);
    ~StoreCardDelegate() override;

    void setGrid(bool grid) { m_grid = grid; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintPicture(QPainter *painter, const QRect &area, const QModelIndex &index) const;
    void paintDetails(QPainter *painter, const QRect &area, const QModelIndex &index) const;

    bool m_grid = false;
    std::unique_ptr<PictureCache> m_logos;
};
