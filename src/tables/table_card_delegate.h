#pragma once
#include <QStyledItemDelegate>

// Paints a table's card: the status badge and the settings button, "TABLE" over the number, the
// seats and the section, with a faint table in the corner; a click on the settings button asks for
// the edit dialog.
class TableCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kGap = 20;   // between cards and around the grid

    using QStyledItemDelegate::QStyledItemDelegate;

    // Every card fills one grid cell of this size.
    void setCellSize(const QSize &size) { m_cellSize = size; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // The card inside a grid cell, and its settings button.
    static QRect cardRect(const QRect &cell);
    static QRect settingsRect(const QRect &cell);

Q_SIGNALS:
    void editRequested(int row);

private:
    QSize m_cellSize{200, 235};
};
