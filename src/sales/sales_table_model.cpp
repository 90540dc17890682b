/*
 * Presents the register's shown sales to the views without keeping any of them: a row is a
 * position in shown(), and each value is read from the register when asked for. The register sends
 * no signals, so whoever changes it must call reset() afterwards. The table cells use the display
 * role by column, while the card roles describe the whole row and ignore the column.
 */
#include "sales/sales_table_model.h"
#include "core/format.h"
#include "ui/kit/register_views.h"
#include "ui/kit/tone.h"
#include "sales/sales_register.h"
#include "sales/sales_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

SalesTableModel::SalesTableModel(const SalesRegister *sales, QObject *parent) : QAbstractTableModel(parent), m_sales(sales)
{
}

// Nothing happens between the two calls because the register has already changed; the pair makes
// the views drop their old indexes and ask for the rows again.
void SalesTableModel::reset()
{
    beginResetModel();
    endResetModel();
}

// A valid parent has no rows, as Qt expects of a flat table.
int SalesTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_sales->shown().size());
}

int SalesTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SalesTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // One title for each column, in column order. The last is blank, and data() has no display
    // text for that column either.
    static const char *const titles[] = {"VOUCHER", "DATE", "CUSTOMER", "TAX", "AMOUNT", "STATUS", ""};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

QVariant SalesTableModel::data(const QModelIndex &index, int role) const
{
    // The row check matters because shownSale indexes the vector unchecked.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Sales::Voucher &sale = m_sales->shownSale(index.row());
    const QString status = sale.isPosted ? QStringLiteral("Posted") : QStringLiteral("Draft");
    const Kit::Tone statusTone(sale.isPosted ? Kit::Role::positive : Kit::Role::warning, Kit::Shade::light);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Voucher:
            return sale.voucherNumber;
        case Date:
            return sale.date;
        case Customer:
            return sale.customer ? sale.customer->name : QStringLiteral("Unknown");
        case Tax:
            return Format::rupees(sale.totalTax());
        case Amount:
            return Format::rupees(sale.grandTotal);
        case Status:
            return status;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        return index.column() == Date || index.column() == Customer ? data(index, Qt::DisplayRole) : QVariant();
    // The same sentence for every column, so any cell reads out the whole sale. The arg overload
    // with several strings fills all places in one pass, so a "%1" inside a customer's name is
    // left alone.
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2, %3, %4, %5")
            .arg(sale.voucherNumber, sale.customer ? sale.customer->name : QStringLiteral("Unknown"),
                 SalesText::shortDate(sale.date), Format::rupees(sale.grandTotal), status);
    case RegisterRoles::Emphasis:
        return index.column() == Voucher || index.column() == Amount;
    case RegisterRoles::BadgeText:
        return status;
    case RegisterRoles::BadgeColor:
        return statusTone.color();
    case RegisterRoles::CardTitle:
        return sale.customer ? sale.customer->name : QStringLiteral("Unknown Customer");
    case RegisterRoles::CardLines:
        return QStringList{QStringLiteral("Voucher Number: ") + sale.voucherNumber, SalesText::shortDate(sale.date)};
    case RegisterRoles::CardAmountNote:
        return QStringLiteral("Tax: ") + Format::rupees(sale.totalTax());
    case RegisterRoles::CardAmount:
        return Format::rupees(sale.grandTotal);
    default:
        return {};
    }
}
