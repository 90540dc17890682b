/*
 * Answers a view's questions about a list of vouchers from one record per row. A subclass supplies
 * the row count and voucherRow(); data() fetches the record, finds the field that stands in the
 * asked column and picks the value for the role. Column order and titles are fixed at
 * construction.
 */
#include "sales/voucher_table_model.h"
#include "ui/kit/register_views.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

VoucherTableModel::VoucherTableModel(QList<Field> columns, QStringList titles, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_titles(std::move(titles))
{
}

// A flat table: a cell has no children, so a valid parent has no columns.
int VoucherTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant VoucherTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section >= 0 && section < m_titles.size() ? m_titles.at(section) : QVariant();
}

QVariant VoucherTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The record is fetched on each call, even for a role not handled below, so voucherRow()
    // should stay cheap.
    const VoucherRow v = voucherRow(index.row());
    // A column past the list counts as the chevron, which displays nothing.
    const Field field = m_columns.value(index.column(), Field::Chevron);
    switch (role) {
    case Qt::DisplayRole:
        switch (field) {
        case Field::Voucher:
            return v.voucher;
        case Field::Date:
            return v.date;
        case Field::Party:
            return v.party;
        case Field::Account:
            return v.account;
        case Field::Amount:
            return v.amount;
        case Field::Status:
            return v.status;
        case Field::Chevron:
            break;
        }
        return {};
    case Qt::AccessibleTextRole:
        // The same sentence for the whole row, whichever column is asked.
        return QStringLiteral("%1, %2, %3, %4, %5").arg(v.voucher, v.party, v.date, v.amount, v.status);
    case RegisterRoles::Emphasis:
        return field == Field::Voucher;
    case RegisterRoles::BadgeText:
        return v.status;
    case RegisterRoles::BadgeColor:
        return Kit::Tone(v.posted ? Kit::Role::positive : Kit::Role::warning, Kit::Shade::light).color();
    case RegisterRoles::CardTitle:
        return v.party;
    case RegisterRoles::CardLines:
        return v.cardLines;
    case RegisterRoles::CardAmount:
        return v.amount;
    case RegisterRoles::CardAmountColor:
        return v.cardAmountTone.isNone() ? QVariant() : QVariant(v.cardAmountTone.color());
    default:
        return {};
    }
}
