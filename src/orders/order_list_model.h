#pragma once
#include "ui/record_list_model.h"
#include <QSortFilterProxyModel>
#include <QStyledItemDelegate>
#include <memory>

class PictureCache;

// The loaded orders, one card each, in the order the back-end sent them. The display text is
// the customer's name; the accessible text reads the whole card.
class OrderListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &order) const override;
    QString accessibleText(const Json &order) const override;
};

// The loaded orders that match the search text, in their order; all of them while it is empty.
class OrderSearchFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setSearchText(const QString &text);
    QString searchText() const { return m_text; }
    bool isFiltering() const { return !m_text.trimmed().isEmpty(); }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_text;
};

// Paints one order card: the status strip, the customer, the status chip, the first products,
// the date, the amount, the item count and "Details". In the grid every card has one height; in
// the list a card grows with its products (at most three shown).
class OrderCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kGridMaxCellWidth = 400;
    static constexpr int kGridCellHeight = 260;
    static constexpr int kSpacing = 16;
    static constexpr int kListProducts = 3;
    static constexpr int kGridProducts = 2;

    explicit OrderCardDelegate(QAbstractItemView *view);
    ~OrderCardDelegate() override;

    void setGrid(bool grid, int cellWidth);
    bool isGrid() const { return m_grid; }
    int cellWidth() const { return m_cellWidth; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The height of a list card showing `productRows` rows and, when set, the "+ N more" line.
    static int listCardHeight(int productRows, bool moreLine);

private:
    void paintPicture(QPainter *painter, const QRect &box, const QString &url, QStringView placeholder) const;

    bool m_grid = false;
    int m_cellWidth = kGridMaxCellWidth;
    std::unique_ptr<PictureCache> m_pictures;
};
