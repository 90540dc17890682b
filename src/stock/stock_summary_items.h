#pragma once
#include "ui/record_list_model.h"
#include <QStyledItemDelegate>

// The items of a stock summary, one card each, in the order the back-end sent them.
class StockSummaryItemModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

    // A card's texts, as the delegate paints them and assistive technology reads them.
    struct Texts
    {
        QString name;
        QString purchased;   // "+ 12.00 In"
        QString sold;        // "- 3.00 Out"
        QString avgRate;
        QString quantity;    // "9.00 kg"
        QString value;
    };
    static Texts textsOf(const Json &item);

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// Paints one item: the name and its movement in and out, then "Avg Rate", "Closing Qty" and
// "Total Value" sharing the width 2 : 3 : 3.
class StockSummaryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 112;
    static constexpr int kGap = 10;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
