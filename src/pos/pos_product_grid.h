#pragma once
#include "pos/pos_grid_geometry.h"
#include "ui/kit/card_grid_view.h"
#include <memory>

class PictureCache;
class QLabel;
class QPushButton;
class Spinner;

// Paints one product card of PosProductListModel: the picture card (picture, price tag,
// name, action row) or the text-only tile (name, price chip, action row). The action row
// is the "Add" button, the quantity stepper, or the grey "Not Available" badge.
class PosProductCardDelegate : public CardDelegate
{
    Q_OBJECT
public:
    static constexpr double kRadius = 12;
    static constexpr double kStepperHeight = 32;

    // What a card's controls do: "Add" and the stepper's plus add one, its minus lowers the quantity.
    enum Action { Add, Decrement };

    explicit PosProductCardDelegate(QAbstractItemView *view);
    ~PosProductCardDelegate() override;

    void setTextOnly(bool textOnly) { m_textOnly = textOnly; }
    bool isTextOnly() const { return m_textOnly; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // A priced card's "Add" button, or its stepper's minus and plus (keys - and +); a card
    // without a price has none.
    QList<CardControl> controls(const QRect &card, const QModelIndex &index) const override;

    // The action row's box inside a card.
    QRectF actionRect(const QRectF &card) const;
    // The "Add" button (or the stepper round the quantity) inside an action row.
    static QRectF buttonRect(const QRectF &action);
    // The stepper's minus control inside an action row.
    static QRectF minusRect(const QRectF &action);
    static QRectF plusRect(const QRectF &action);

    // The badge text that fits a row this wide: "Not Available", "Unavail..." or "N/A".
    static QString unavailableText(double rowWidth);

private:
    void paintImageCard(QPainter *painter, const QRectF &card, const QModelIndex &index) const;
    void paintTextCard(QPainter *painter, const QRectF &card, const QModelIndex &index) const;
    void paintAction(QPainter *painter, const QRectF &row, const QModelIndex &index) const;
    void paintPicture(QPainter *painter, const QRectF &area, const QModelIndex &index, bool priced, double iconSize) const;

    bool m_textOnly = false;
    std::unique_ptr<PictureCache> m_pictures;
};

// The product grid: cards placed by arithmetic (columns and cell ratio from
// PosGridGeometry, the width from the view), painted by PosProductCardDelegate, with no
// widget per product. A tap on a priced card adds one (on the stepper's minus: takes one
// away); a card without a price ignores taps. Below the cards, the paging footer: a small
// spinner while a next page loads, the "Load More Products" button, or "No more products".
class PosProductGridView : public CardGridView
{
    Q_OBJECT
public:
    static constexpr int kScrollStep = 24;
    static constexpr int kFooterGap = 8;
    static constexpr int kFooterHeight = 48;
    // How far the wheel must pull down at the top of the grid to refresh it.
    static constexpr int kPullRefreshDistance = 240;

    enum class Footer { None, LoadingMore, LoadMoreButton, NoMore };

    explicit PosProductGridView(QWidget *parent = nullptr);
    ~PosProductGridView() override;

    // Columns and the cell's width to height ratio; the cells fill the view's width.
    void setGridGeometry(const PosGridGeometry &geometry);
    const PosGridGeometry &gridGeometry() const { return m_geometry; }
    void setTextOnly(bool textOnly);
    int columns() const { return m_geometry.columns; }
    // The size every card gets at the view's current width.
    QSizeF cellSize() const;

    void setFooter(Footer footer);
    Footer footer() const { return m_footer; }
    QPushButton *loadMoreButton() const { return m_loadMore; }

    PosProductCardDelegate *cardDelegate() const { return m_delegate; }

Q_SIGNALS:
    void addRequested(const QModelIndex &index);
    void decrementRequested(const QModelIndex &index);
    void loadMoreRequested();
    void pullRefreshRequested();

protected:
    Layout cardLayout(int viewportWidth) const override;
    int footerHeight() const override;
    bool isCardActivatable(const QModelIndex &index) const override;
    QSize viewportSize() const override;
    void updateGeometries() override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void placeFooter();

    PosGridGeometry m_geometry;
    PosProductCardDelegate *m_delegate = nullptr;
    Footer m_footer = Footer::None;
    QWidget *m_footerBox = nullptr;
    Spinner *m_footerSpinner = nullptr;
    QPushButton *m_loadMore = nullptr;
    QLabel *m_noMore = nullptr;
    int m_pullDistance = 0;
};
