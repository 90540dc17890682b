#pragma once
#include "ui/kit/tone.h"
#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// A register of vouchers as a table: each row read once as a VoucherRow, shown in the columns the
// register names (their titles upper-cased, the chevron's empty), with the roles its table and
// cards ask: the voucher number stressed, the posted badge, the card's title, lines and amount.
class VoucherTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Field { Voucher, Date, Party, Account, Amount, Status, Chevron };
    struct VoucherRow
    {
        QString voucher;
        QString date;
        QString party;
        QString account;
        QString amount;
        bool posted = false;
        QString status;
        QStringList cardLines;
        Kit::Tone cardAmountTone;   // none: the cards' own
    };

    VoucherTableModel(QList<Field> columns, QStringList titles, QObject *parent = nullptr);

    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    virtual VoucherRow voucherRow(int row) const = 0;

private:
    QList<Field> m_columns;
    QStringList m_titles;
};
