#pragma once
#include "core/json.h"
#include "sales/voucher_table_model.h"

// The receipt rows as the back-end sends them (maps, in its order): DATE, VOUCHER, PARTY NAME,
// ACCOUNT, AMOUNT, STATUS and the chevron. Follows a PageLoader's pages.
class ReceiptTableModel : public VoucherTableModel
{
    Q_OBJECT
public:
    enum Column { Date, Voucher, Party, Account, Amount, Status, Chevron, ColumnCount };

    explicit ReceiptTableModel(QObject *parent = nullptr);
    void replaceRecords(const Json &rows);
    void appendRecords(const Json &rows);
    const Json &record(int row) const { return m_rows[size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;

    // A row's texts, for the table, the cards and the detail.
    static QString money(const Json &row);
    static QString textOf(const Json &row, const char *key, const QString &absent);
    static bool isPosted(const Json &row);

protected:
    VoucherRow voucherRow(int row) const override;

private:
    Json m_rows = Json::array();
};
