#pragma once
#include "sales/payment_records.h"
#include "sales/voucher_table_model.h"
#include <vector>

// The payments the register shows: VOUCHER, DATE, PARTY, ACCOUNT, AMOUNT, STATUS and the chevron.
class PaymentTableModel : public VoucherTableModel
{
    Q_OBJECT
public:
    enum Column { Voucher, Date, Party, Account, Amount, Status, Chevron, ColumnCount };

    explicit PaymentTableModel(QObject *parent = nullptr);
    void setPayments(std::vector<Payments::PaymentVoucher> payments);
    const Payments::PaymentVoucher &payment(int row) const { return m_payments[size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;

protected:
    VoucherRow voucherRow(int row) const override;

private:
    std::vector<Payments::PaymentVoucher> m_payments;
};
