#pragma once
#include "core/json.h"
#include "ui/navigation/screen.h"
#include <QAbstractTableModel>
#include <QList>
#include <optional>

class QLabel;
class QTableView;

// What the opening balances show, without any widget.
namespace OpeningBook {
struct Line
{
    QString entity;                   // "–" when the record names none
    QString type;                     // "–" when none
    std::optional<QString> debit;     // none: the column shows "–"
    std::optional<QString> credit;
};
// The side rule: "balance_entry_type" (else the type) names the side that a lone "amount" goes to.
Line line(const Json &record);
// An amount without its sign, grouped; a text that is no number as it came.
QString unsigned_(const Json &value);
struct Summary
{
    QString totalDebit;     // "—" when the answer lacks it
    QString totalCredit;
    QString gap;
    bool balanced = false;  // only "is_balanced" exactly true
};
Summary summary(const Json &summaryMap);
} // namespace OpeningBook

// The records of a year: entity, type, debit, credit.
class OpeningBalancesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { EntityColumn, TypeColumn, DebitColumn, CreditColumn, ColumnCount };
    using QAbstractTableModel::QAbstractTableModel;
    void setRecords(const Json &records);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<OpeningBook::Line> m_lines;
};

// The opening balances of one year of the store, with a dialog to show another year.
class OpeningBalancesScreen : public Screen
{
    Q_OBJECT
public:
    OpeningBalancesScreen(QString storeId, Json financialYears, QString financialYearId, QString label,
                          QWidget *parent = nullptr);

    const QString &selectedYearId() const { return m_yearId; }
    const QString &selectedYearLabel() const { return m_yearLabel; }
    OpeningBalancesModel *model() const { return m_model; }
    QString headingText() const;
    // The year dialog; choosing the shown year sends nothing.
    QCoro::Task<> pickYear();
    // What the dialog does with a row: another year reloads.
    void chooseYear(const Json &row);

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    QString errorTextFor(std::exception_ptr error) const override;

private:
    void showYear();
    QString shownYear() const;   // the year whose figures show

    QString m_storeId;
    QList<Json> m_years;
    QString m_yearId;      // the year chosen: the next load asks for it
    QString m_yearLabel;
    OpeningBalancesModel *m_model;
    QLabel *m_subtitle = nullptr;
    QLabel *m_heading = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_totals[3] = {};
    QTableView *m_table = nullptr;
    QWidget *m_emptyCard = nullptr;
};
