#pragma once
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemView;

// Paints the chat's rows: bubbles at most 75 % of the list's width (the store's own at the
// right, everyone else's at the left, each with its time), and centred pills for system and
// support lines.
class ChatBubbleDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr double kMaxBubbleFraction = 0.75;

    explicit ChatBubbleDelegate(QAbstractItemView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Where the row's bubble or pill sits inside `row`.
    QRect bubbleRect(const QRect &row, const QModelIndex &index) const;

private:
    struct Layout
    {
        QRect bubble;   // relative to the row's top left
        QRect text;
        QRect time;
    };
    Layout layoutFor(int width, const QModelIndex &index) const;
    int availableWidth(const QStyleOptionViewItem &option) const;

    QPointer<QAbstractItemView> m_view;
};
