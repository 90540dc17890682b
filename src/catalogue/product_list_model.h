#pragma once
#include "ui/record_list_model.h"

// The store's product combinations, one card each, in page order.
class ProductListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

    // Follows `records` (the list shown now): a list that only grew gets the new records appended,
    // anything else replaces the rows, so a further page keeps the scroll position.
    void show(const Json &records);

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};
