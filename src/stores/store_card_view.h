#pragma once
#include <QListView>
#include <QStyledItemDelegate>
#include <memory>

class PictureCache;

// The store cards as a grid of cells at most kGridMaxCellWidth wide, or as one column.
// Cards are painted by StoreCardDelegate and placed by arithmetic, with no widget per
// store, so thousands of stores lay out, filter and scroll at once. A click on a card,
// or Enter or Space on the current one, chooses it.
//
// The geometry is all its own; QListView is the base so that assistive technology
// reads the cards as list items (their Qt::AccessibleTextRole).
class StoreCardView : public QListView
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

    void doItemsLayout() override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

Q_SIGNALS:
    void cardChosen(const QModelIndex &index);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    // Where the cards stand for the viewport's width.
    struct Layout
    {
        int columns = 1;
        double cellWidth = 0;
        int cellHeight = 0;
        int spacingX = 0;
        int spacingY = 0;
        int left = 0;
        int top = 0;
    };
    Layout layout() const;
    int count() const;
    QRect cardRect(int row, const Layout &layout) const;   // in content coordinates
    int contentHeight() const;
    // The first and last row whose line meets the band [top, bottom] of the content.
    std::pair<int, int> rowsBetween(int top, int bottom, const Layout &layout) const;

    bool m_grid = false;
};

// Paints one store card: the picture part (logo or placeholder, shade, category badge)
// over the details (name, ACTIVE badge, location, role badge, arrow).
class StoreCardDelegate : public QStyledItemDelegate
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
    QPixmap icon(QStringView path, int size, const QColor &color, qreal ratio) const;

    bool m_grid = false;
    std::unique_ptr<PictureCache> m_logos;
    mutable QHash<QString, QPixmap> m_icons;
};
