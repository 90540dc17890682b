#pragma once
#include "ui/kit/card_grid_view.h"
#include <memory>

class PictureCache;

// Paints a product card of the store's list in its cell: the picture panel at the left, then the
// title, the category and brand line, the badges and the stock and sales figures. The card has no
// controls of its own: a tap anywhere opens the product.
class ProductCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 168;
    static constexpr int kPictureWidth = 120;

    explicit ProductCardDelegate(QAbstractItemView *view);
    ~ProductCardDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // A card of the search's placeholder: the picture block and grey bars.
    static void paintSkeleton(QPainter *painter, const QRect &card);

private:
    std::unique_ptr<PictureCache> m_pictures;
};
