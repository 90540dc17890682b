#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <memory>

class QLabel;
class QScrollArea;
class QTableView;

// The trial balance as the back-end computed it: one row per account in the order received (or the
// "— No accounts —" row), then the grand total row. Amounts are the back-end's texts, never reformatted.
class TrialBalanceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { AccountColumn, OpeningDr, OpeningCr, PeriodDr, PeriodCr, ClosingDr, ClosingCr, ColumnCount };
    enum Role { PaleRole = Qt::UserRole + 1, KindRole, SecondLineRole, ShadedRole };
    enum RowKind { AccountRow, EmptyRow, TotalRow };

    // 210 for the account, 112 per amount (room for "1,23,45,678.90") and a 1-wide line before each group.
    static int columnWidth(int column);
    static int tableWidth();

    explicit TrialBalanceModel(QObject *parent = nullptr);
    // The answer's "response" map: its "accounts" (no list: none) and "totals" (no map: empty). The
    // shared form keeps the answer as it is: thousands of accounts are not copied.
    void setAnswer(const Json &response);
    void setAnswer(std::shared_ptr<const Json> response);
    const Json &totals() const { return *m_totals; }
    int accountCount() const { return int(m_accounts->size()); }
    // Only the boolean true.
    bool isBalanced() const;

    // An account's amount: the value's text form, "0.00" when absent.
    static QString amountText(const Json &record, const char *key);
    // A grand total: its text form, "—" when the answer lacks it.
    static QString totalText(const Json &totals, const char *key);
    // Drawn pale: exactly "0.00", "0" or "—".
    static bool isPale(const QString &text);
    static const char *amountKey(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const Json> m_answer;
    const Json *m_accounts;
    const Json *m_totals;
};

// Paints the cells: shading, the group lines, pale and dark amounts, the total row's double underline.
class TrialBalanceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The table with its three-group header above it; the two scroll sideways together.
class TrialBalanceTable : public QWidget
{
    Q_OBJECT
public:
    explicit TrialBalanceTable(TrialBalanceModel *model, QWidget *parent = nullptr);
    QTableView *view() const { return m_view; }

private:
    QScrollArea *m_header = nullptr;
    QTableView *m_view = nullptr;
};

// The trial balance of one year.
class OBTrialBalanceScreen : public Screen
{
    Q_OBJECT
public:
    OBTrialBalanceScreen(QString storeId, QString financialYearId, QString label, QWidget *parent = nullptr);

    TrialBalanceModel *model() const { return m_model; }
    QTableView *table() const { return m_table->view(); }
    QString badgeText() const;

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;

private:
    QString m_storeId;
    QString m_financialYearId;
    TrialBalanceModel *m_model;
    TrialBalanceTable *m_table = nullptr;
    QLabel *m_badge = nullptr;
};
