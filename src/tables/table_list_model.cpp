#include "tables/table_list_model.h"
#include "tables/table_rules.h"

QString TableListModel::displayText(const Json &record) const
{
    return TableRules::numberText(record);
}

QString TableListModel::accessibleText(const Json &record) const
{
    return QStringLiteral("Table %1, %2 seats, section %3, %4")
        .arg(TableRules::numberText(record), TableRules::seatsText(record), TableRules::sectionText(record),
             TableRules::statusWord(TableRules::statusOf(record)));
}
