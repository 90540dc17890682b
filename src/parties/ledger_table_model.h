#pragma once
#include "core/json.h"
#include <QAbstractTableModel>
#include "ui/kit/tone.h"
#include <vector>

class PartyReport;

// A report's ledger lines as shown: the table's columns (date, voucher, type, debit, credit,
// balance) and, for the narrow layout, the PartyRoles of a card.
class LedgerTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Date, Voucher, Type, Debit, Credit, Balance, ColumnCount };
    enum Role { BadgeColor = Qt::UserRole + 300 };

    explicit LedgerTableModel(const PartyReport *report, QObject *parent = nullptr);
    // Takes the report's lines again (after a search, filter, sort or answer).
    void refresh();
    const std::vector<Json> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The type badge's text ("UNKNOWN" without a type) and colour, by the exact text.
    static QString typeText(const Json &line);
    Kit::Tone typeColor(const Json &line) const;
    // A debit or credit cell: "-" for the text "0.00", "₹0.00" when missing, else the amount.
    static QString sideCell(const Json &line, const char *key);

private:
    const PartyReport *m_report;
    std::vector<Json> m_lines;
};
