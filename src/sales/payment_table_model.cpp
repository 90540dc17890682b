#include "sales/payment_table_model.h"
#include "core/format.h"
#include "ui/kit/register_views.h"
#include "sales/sales_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

void PaymentTableModel::setPayments(std::vector<Payments::PaymentVoucher> payments)
{
    beginResetModel();
    m_payments = std::move(payments);
    endResetModel();
}

int PaymentTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_payments.size()); }
int PaymentTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PaymentTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"VOUCHER", "DATE", "PARTY", "ACCOUNT", "AMOUNT", "STATUS", ""};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

QVariant PaymentTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Payments::PaymentVoucher &p = payment(index.row());
    const QString status = p.isPosted ? QStringLiteral("Posted") : QStringLiteral("Draft");
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Voucher:
            return p.voucherNumber;
        case Date:
            return SalesText::shortDate(p.date);
        case Party:
            return p.partyName;
        case Account:
            return p.paymentAccount;
        case Amount:
            return Format::rupees(p.amount);
        case Status:
            return status;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2, %3, %4, %5")
            .arg(p.voucherNumber, p.partyName, SalesText::shortDate(p.date), Format::rupees(p.amount), status);
    case RegisterRoles::Emphasis:
        return index.column() == Voucher;
    case RegisterRoles::BadgeText:
        return status;
    case RegisterRoles::BadgeColor:
        return p.isPosted ? Tones::positive().light : Tones::warning().light;
    case RegisterRoles::CardTitle:
        return p.partyName;
    case RegisterRoles::CardLines:
        return QStringList{p.voucherNumber, SalesText::shortDate(p.date)};
    case RegisterRoles::CardAmount:
        return Format::rupees(p.amount);
    default:
        return {};
    }
}
