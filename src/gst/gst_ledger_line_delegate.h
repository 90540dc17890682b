#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStyledItemDelegate>

// One ledger line painted as a table row (wide) or as a card.
class GstLedgerLineDelegate : public QStyledItemDelegate
{
public:
    static constexpr int kRowHeight = 58;
    static constexpr int kCardHeight = 196;
    static constexpr int kCardGap = 12;
    // The table's columns: their titles and their shares of the row's width.
    static const QList<QPair<QString, int>> &columns();

    using QStyledItemDelegate::QStyledItemDelegate;
    void setWide(bool wide) { m_wide = wide; }
    bool isWide() const { return m_wide; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    void paintRow(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
    void paintCard(QPainter *painter, const QRect &rect, const QModelIndex &index) const;
    bool m_wide = true;
};
