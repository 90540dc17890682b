/*
 * Keeps the receipt rows as JSON and turns each into the texts and tone that the table and the
 * cards show. replaceRecords starts the list over and appendRecords adds to its end; both drop
 * entries that aren't objects, so the key lookups can rely on an object. voucherRow builds its
 * result anew on each call through the static helpers, which the receipt's detail page uses too.
 */
#include "sales/receipt_table_model.h"
#include "sales/sales_text.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

// The fields and the headings are parallel lists and must keep the order of the Column enum, which
// callers use to name a column.
ReceiptTableModel::ReceiptTableModel(QObject *parent)
    : VoucherTableModel({Field::Date, Field::Voucher, Field::Party, Field::Account, Field::Amount, Field::Status,
                         Field::Chevron},
                        {QStringLiteral("DATE"), QStringLiteral("VOUCHER"), QStringLiteral("PARTY NAME"),
                         QStringLiteral("ACCOUNT"), QStringLiteral("AMOUNT"), QStringLiteral("STATUS"), QString()},
                        parent)
{
}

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
    // The rows are filtered before the views are told, because beginInsertRows needs the exact
    // range. With 20 rows held and 5 kept, it announces 20 to 24; with none kept, there is no
    // valid range.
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

// The list is flat, so a valid parent has no children.
int ReceiptTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

// An empty string counts as present and is returned as it is; only a missing key or a null gives
// the absent text.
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
    // The flag lets receiptMoney tell a missing amount from an empty text.
    return SalesText::receiptMoney(absent ? QString() : textOf(row, "amount", QString()), absent);
}

// The number 1 or the text "true" doesn't count as posted.
bool ReceiptTableModel::isPosted(const Json &row)
{
    const auto it = row.find("is_posted");
    return it != row.end() && *it == Json(true);
}

VoucherTableModel::VoucherRow ReceiptTableModel::voucherRow(int index) const
{
    const Json &row = record(index);
    const bool posted = isPosted(row);
    const QString date = SalesText::receiptListDate(textOf(row, "date", QString()));
    const QString voucher = textOf(row, "voucher_number", QStringLiteral("N/A"));
    const QString account = textOf(row, "receipt_account", QString());
    return {.voucher = voucher,
            .date = date,
            .party = textOf(row, "party_name", QStringLiteral("Unknown Party")),
            .account = account,
            .amount = money(row),
            .posted = posted,
            .status = posted ? QStringLiteral("Posted") : QStringLiteral("Unposted"),
            .cardLines = {date + QStringLiteral("   #") + voucher, account},
            .cardAmountTone = Kit::Tone(Kit::Role::positive, Kit::Shade::dark)};   // money taken in, in dark green
}
