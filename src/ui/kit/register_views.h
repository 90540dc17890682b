#pragma once
#include <QColor>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QList>
#include <QRectF>

class QAbstractItemModel;
class QListView;
class QTableView;

// What the three registers' table models give beside their columns: a row's card for the narrow
// layout and its status badge. The table's last column (no title) holds the row's chevron.
namespace RegisterRoles {
enum Role {
    CardTitle = Qt::UserRole + 100,   // QString
    CardLines,                        // QStringList under the title
    CardAmount,                       // QString at the right
    BadgeText,                        // QString: the status badge
    BadgeColor,                       // QColor of the badge
    Emphasis,                         // bool: a bold cell
    CardAmountColor,                  // QColor of the card's amount; the accent colour when none
    CardAmountNote,                   // QString over the card's amount; with it the badge and the
                                      // amount stand in a footer under a divider
};
}

// The status badge in the table's status column and the chevron in its last column.
class RegisterRowDelegate : public QStyledItemDelegate
{
public:
    RegisterRowDelegate(int badgeColumn, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_badgeColumn;
};

// One register row as a card (the narrow layout), painted from the RegisterRoles.
class RegisterCardDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kHeight = 112;   // a card without an amount note

    // Where a card's parts stand inside its row.
    struct Layout
    {
        QRectF card;
        QRectF title;
        QRectF amount;
        QList<QRectF> lines;
        qreal dividerY = -1;   // the footer's divider; -1 without a footer
        QRectF note;           // empty without a footer
        QRectF badge;
        int height = kHeight;  // the row's height
    };
    static Layout layout(const QRect &row, const QModelIndex &index);

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A register's rows as a table (wide) or as cards (narrow) over one table model. The table's
// columns share its width as `shares` say; its last column is 40 pixels for the chevron unless a
// register asks another width.
class RegisterViews : public QStackedWidget
{
    Q_OBJECT
public:
    static constexpr int kChevronWidth = 40;
    RegisterViews(QAbstractItemModel *model, QList<int> shares, int badgeColumn, QWidget *parent = nullptr);

    void setWide(bool wide);
    void setChevronWidth(int width);
    bool isWide() const { return currentIndex() == 0; }
    QTableView *table() const { return m_table; }
    QListView *cards() const { return m_cards; }
    // The view shown now.
    QAbstractItemView *currentView() const;

Q_SIGNALS:
    // A row clicked, or Return on the current row: once per press.
    void rowOpened(int row);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_table = nullptr;
    QListView *m_cards = nullptr;
    QList<int> m_shares;
    int m_chevronWidth = kChevronWidth;
};
