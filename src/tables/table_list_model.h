#pragma once
#include "ui/record_list_model.h"

// The store's tables, one card each, in the order the back-end sent them.
class TableListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};
