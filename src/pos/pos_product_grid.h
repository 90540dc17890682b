#pragma once
#include "pos/pos_grid_geometry.h"
#include <QListView>
#include <QStyledItemDelegate>
#include <memory>

class PictureCache;
class QLabel;
class QPushButton;
class Spinner;

// Paints one product card of PosProductListModel: the picture card (picture, price tag,
// name, action row) or the text-only tile (name, price chip, action row). The action row
// is the "Add" button, the quantity stepper, or the grey "Not Available" badge.
class PosProductCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr double kRadius = 12;
    static constexpr double kStepperHeight = 32;

    // What a press on a card means.
    enum class Hit { Nothing, Add, Decrement };

    explicit PosProductCardDelegate(QAbstractItemView *view);
    ~PosProductCardDelegate() override;

    void setTextOnly(bool textOnly) { m_textOnly = textOnly; }
    bool isTextOnly() const { return m_textOnly; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The minus control lowers the quantity; anywhere else on a priced card adds one;
    // a card without a price ignores presses.
    Hit hitTest(const QRectF &card, const QPointF &point, const QModelIndex &index) const;

    // The action row's box inside a card.
    QRectF actionRect(const QRectF &card) const;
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
    QPixmap icon(QStringView path, int size, const QColor &color, qreal ratio) const;

    bool m_textOnly = false;
    std::unique_ptr<PictureCache> m_pictures;
    mutable QHash<QString, QPixmap> m_icons;
};

// The product grid: cards placed by arithmetic (columns and cell ratio from
// PosGridGeometry, the width from the view), painted by PosProductCardDelegate, with no
// widget per product. Below the cards, the paging footer: a small spinner while a next
// page loads, the "Load More Products" button, or "No more products".
//
// QListView is the base so that assistive technology reads the cards as list items
// (their Qt::AccessibleTextRole).
class PosProductGridView : public QListView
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

    // Whether the cards reach past the bottom of the view (it can scroll through them).
    bool rowsFillView() const;

    PosProductCardDelegate *cardDelegate() const { return m_delegate; }

    void doItemsLayout() override;
    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

Q_SIGNALS:
    void addRequested(const QModelIndex &index);
    void decrementRequested(const QModelIndex &index);
    void loadMoreRequested();
    // Scrolled to `value` of a range up to `maximum`.
    void scrolled(int value, int maximum);
    void pullRefreshRequested();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Layout
    {
        int columns = 1;
        double cellWidth = 0;
        double cellHeight = 0;
    };
    Layout layout() const;
    QSize viewportSize() const;
    int count() const;
    QRectF cardRect(int row, const Layout &layout) const;   // in content coordinates
    int cardsBottom(const Layout &layout) const;             // content y below the last card
    int contentHeight() const;
    std::pair<int, int> rowsBetween(int top, int bottom, const Layout &layout) const;
    void placeFooter();

    PosGridGeometry m_geometry;
    PosProductCardDelegate *m_delegate = nullptr;
    Footer m_footer = Footer::None;
    QWidget *m_footerBox = nullptr;
    Spinner *m_footerSpinner = nullptr;
    QPushButton *m_loadMore = nullptr;
    QLabel *m_noMore = nullptr;
    QPersistentModelIndex m_pressed;
    PosProductCardDelegate::Hit m_pressedHit = PosProductCardDelegate::Hit::Nothing;
    int m_pullDistance = 0;
};
