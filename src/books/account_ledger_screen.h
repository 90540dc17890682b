#pragma once
#include "core/json.h"
#include "ui/kit/tone.h"
#include "ui/navigation/screen.h"
#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

class QLabel;
class QScrollArea;
class QTableView;
class QVBoxLayout;

// The entries of an account's ledger as a table: date, voucher, debit, credit and running balance.
class AccountLedgerModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DateColumn, VoucherColumn, DebitColumn, CreditColumn, RunningColumn, ColumnCount };
    enum Role { VoucherTypeRole = Qt::UserRole + 1, NarrationRole };

    explicit AccountLedgerModel(QObject *parent = nullptr);
    void setEntries(Json entries);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "05 Apr 2024"; "–" for an empty date; a text that is no ISO date as it came.
    static QString dateText(const QString &date);
    // The chip of a voucher type (upper-cased): text colour and background.
    static QPair<Kit::Tone, Kit::Tone> voucherColours(const QString &type);

private:
    Json m_entries = Json::array();
};

// The voucher cell: the number, the type's chip and the narration.
class LedgerVoucherDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// One ledger account for one year: its group and nature, opening balance, the year's movement,
// closing balance and its entries (at most 100) with the running balance.
class AccountLedgerScreen : public Screen
{
    Q_OBJECT
public:
    AccountLedgerScreen(QString storeId, QString financialYearId, QString accountId, QString accountName,
                        QWidget *parent = nullptr);

    AccountLedgerModel *model() const { return m_model; }
    QTableView *table() const { return m_table; }

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_storeId;
    QString m_financialYearId;
    QString m_accountId;
    QString m_accountName;
    AccountLedgerModel *m_model;
    QWidget *m_content = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_about = nullptr;
    QLabel *m_closing = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_debit = nullptr;
    QLabel *m_credit = nullptr;
    QTableView *m_table = nullptr;
    QWidget *m_emptyCard = nullptr;
    QLabel *m_limitLine = nullptr;
};
