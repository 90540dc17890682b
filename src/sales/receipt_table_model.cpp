#include "sales/receipt_table_model.h"
#include "ui/kit/register_views.h"
#include "sales/sales_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

void ReceiptTableModel::replaceRecords(const Json &rows)
{
    beginResetModel();
    m_rows = Json::array();
    for (const Json &row : rows)
        if (row.is_object())
            m_rows.push_back(row);
    endResetModel();
}

void ReceiptTableModel::appendRecords(const Json &rows)
{
    Json added = Json::array();
    for (const Json &row : rows)
        if (row.is_object())
            added.push_back(row);
    if (added.empty())
        return;
    beginInsertRows({}, rowCount(), rowCount() + int(added.size()) - 1);
    for (Json &row : added)
        m_rows.push_back(std::move(row));
    endInsertRows();
}

int ReceiptTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }
int ReceiptTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ReceiptTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const titles[] = {"DATE", "VOUCHER", "PARTY NAME", "ACCOUNT", "AMOUNT", "STATUS", ""};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

QString ReceiptTableModel::textOf(const Json &row, const char *key, const QString &absent)
{
    const auto it = row.find(key);
    if (it == row.end() || it->is_null())
        return absent;
    return it->is_string() ? fromStd(it->get<std::string>()) : jsonText(*it);
}

QString ReceiptTableModel::money(const Json &row)
{
    const auto it = row.find("amount");
    const bool absent = it == row.end() || it->is_null();
    return SalesText::receiptMoney(absent ? QString() : textOf(row, "amount", QString()), absent);
}

bool ReceiptTableModel::isPosted(const Json &row)
{
    const auto it = row.find("is_posted");
    return it != row.end() && *it == Json(true);
}

QVariant ReceiptTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Json &row = record(index.row());
    const bool posted = isPosted(row);
    const QString status = posted ? QStringLiteral("Posted") : QStringLiteral("Unposted");
    const QString date = SalesText::receiptListDate(textOf(row, "date", QString()));
    const QString voucher = textOf(row, "voucher_number", QStringLiteral("N/A"));
    const QString party = textOf(row, "party_name", QStringLiteral("Unknown Party"));
    const QString account = textOf(row, "receipt_account", QString());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Date:
            return date;
        case Voucher:
            return voucher;
        case Party:
            return party;
        case Account:
            return account;
        case Amount:
            return money(row);
        case Status:
            return status;
        default:
            return {};
        }
    case Qt::AccessibleTextRole:
        return QStringLiteral("%1, %2, %3, %4, %5").arg(voucher, party, date, money(row), status);
    case RegisterRoles::Emphasis:
        return index.column() == Voucher;
    case RegisterRoles::BadgeText:
        return status;
    case RegisterRoles::BadgeColor:
        return posted ? Tones::positive().light : Tones::warning().light;
    case RegisterRoles::CardTitle:
        return party;
    case RegisterRoles::CardLines:
        return QStringList{date + QStringLiteral("   #") + voucher, account};
    case RegisterRoles::CardAmount:
        return money(row);
    case RegisterRoles::CardAmountColor:
        return Tones::positive().dark;   // money taken in, in dark green
    default:
        return {};
    }
}
