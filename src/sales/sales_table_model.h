#pragma once
#include <QAbstractTableModel>

class SalesRegister;

// The sales the register shows, one row each: VOUCHER, DATE, CUSTOMER, TAX, AMOUNT, STATUS and the
// chevron's column. Reset after every change of the register.
class SalesTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Voucher, Date, Customer, Tax, Amount, Status, Chevron, ColumnCount };

    explicit SalesTableModel(const SalesRegister *sales, QObject *parent = nullptr);
    void reset();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const SalesRegister *m_sales;
};
