#pragma once
#include "statements/tax_reports.h"
#include "ui/kit/tone.h"
#include "ui/record_list_model.h"
#include <QStyledItemDelegate>

// The bills of the e-way register, in the order the back-end sent them.
class EWayBillModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// A bill as a card: the number, party and status badge, then amount and validity in three columns,
// and the vehicle and distance when the bill has either. Not tappable.
class EWayBillDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A status's text colour and fill.
Kit::Tone billStatusColor(TaxReports::BillLook look);
Kit::Tone billStatusFill(TaxReports::BillLook look);
