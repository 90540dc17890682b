#pragma once
#include "sales/payment_records.h"
#include <QAbstractTableModel>
#include <vector>

// The payments the register shows: VOUCHER, DATE, PARTY, ACCOUNT, AMOUNT, STATUS and the chevron.
class PaymentTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Voucher, Date, Party, Account, Amount, Status, Chevron, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    void setPayments(std::vector<Payments::PaymentVoucher> payments);
    const Payments::PaymentVoucher &payment(int row) const { return m_payments[size_t(row)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<Payments::PaymentVoucher> m_payments;
};
