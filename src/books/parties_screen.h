#pragma once
#include "core/json.h"
#include "ui/record_list_model.h"
#include "ui/navigation/screen.h"
#include <QColor>
#include <QList>
#include <QStyledItemDelegate>

class QLabel;
class QListView;
class QPushButton;
class QVBoxLayout;

// What the parties master and the party detail show, without any widget.
namespace PartyBook {
struct Row
{
    QString name;
    QString accountName;
    bool customer = false;     // only "is_customer" exactly true
    QString kind;              // "CUSTOMER" or "VENDOR"
    QString gstin;             // "–" when empty
    QString creditLimit;       // grouped with its sign, a text that is no number as it came
    QString partyId;
};
Row row(const Json &party);
// The credit limit: "0.00" when absent, a number grouped with "-" before a negative.
QString signedAmount(const Json &value);
// Every amount of the detail: the absolute value grouped ("0.00" when absent); the side is told in words.
QString absoluteAmount(const Json &value);

struct LedgerLine
{
    QString date;
    QString voucher;
    QString type;       // upper-cased; empty when none
    QString debit;      // empty for a zero
    QString credit;
    QString running;    // amount, a blank and the side as sent
    bool runningCredit = false;
};
struct Detail
{
    QString name;
    QString aboutLine;          // "GSTIN: X  •  TYPE"
    QString closing;            // "15,000.00 cr"
    bool closingCredit = false; // red
    QString outstanding;
    QString direction;          // upper-cased
    bool payable = false;       // red
    QString accountId;
    QList<LedgerLine> ledger;
};
// The detail map (null: nothing to show); `partyName` stands in for a missing name.
Detail detail(const Json &response, const QString &partyName);
} // namespace PartyBook

// The parties, in the order the back-end sent them.
class PartyListModel : public RecordListModel
{
    Q_OBJECT
public:
    using RecordListModel::RecordListModel;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// A party row: name and account name, the kind badge, the GSTIN and the credit limit.
class PartyRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    static constexpr int kTypeWidth = 110;
    static constexpr int kGstinWidth = 160;
    static constexpr int kCreditWidth = 130;
};

// The parties master of the store.
class PartiesScreen : public Screen
{
    Q_OBJECT
public:
    PartiesScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);
    PartyListModel *model() const { return m_model; }
    QListView *view() const { return m_view; }
    // Opens the detail of a row; a row without a party id does nothing.
    void openRow(int row);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    QString m_storeId;
    QString m_financialYearId;
    PartyListModel *m_model;
    QListView *m_view = nullptr;
};
