/*
 * Turns the lines of a PartyReport into table cells and, for the narrow layout, into the values of
 * a card. refresh() takes the lines into m_lines, and rowCount() and data() read them from there,
 * while the report is still asked for its side and for the date and balance texts. The side picks
 * the badge colours and the shape of the card: a customer's card shows debit next to credit, a
 * supplier's shows one amount with its side.
 */
#include "parties/ledger_table_model.h"
#include "parties/party_colors.h"
#include "parties/party_fields.h"
#include "parties/party_report.h"
#include "parties/party_table_model.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"

using namespace PartyFields;

// The report is borrowed: it must be set and outlive the model, since refresh() and data() go
// through the pointer. No lines are taken here, so the model has no rows until the first
// refresh().
LedgerTableModel::LedgerTableModel(const PartyReport *report, QObject *parent)
    : QAbstractTableModel(parent), m_report(report)
{
}

void LedgerTableModel::refresh()
{
    // The lines change between the two reset calls so that views drop their old indexes, which
    // could now mean another line or one past the end.
    beginResetModel();
    m_lines = m_report->lines();
    endResetModel();
}

int LedgerTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }
int LedgerTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant LedgerTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Indexed by the Column enum, so a new column needs its title at the same place.
    static const char *const titles[] = {"Date", "Voucher", "Type", "Debit", "Credit", "Balance"};
    return section >= 0 && section < ColumnCount ? QString::fromLatin1(titles[section]) : QVariant();
}

QString LedgerTableModel::typeText(const Json &line) { return textOr(line, "voucher_type", QStringLiteral("UNKNOWN")); }

Kit::Tone LedgerTableModel::typeColor(const Json &line) const
{
    // Reads the raw text, not typeText(), and compares it exactly: "sales" or a missing type gets
    // the muted tone. The sides know different types, so RECEIPT is positive for a customer but
    // muted for a supplier.
    const QString type = text(line, "voucher_type");
    if (m_report->side() == PartyReport::Side::Customer) {
        if (type == QStringLiteral("SALES"))
            return Kit::Tone(Kit::Role::info);
        if (type == QStringLiteral("RECEIPT"))
            return Kit::Tone(Kit::Role::positive);
        if (type == QStringLiteral("CN") || type == QStringLiteral("PAYMENT"))
            return Kit::Tone(Hue::violet);
        return PartyColors::settled();
    }
    if (type == QStringLiteral("PURCHASE"))
        return Kit::Tone(Kit::Role::info);
    if (type == QStringLiteral("PAYMENT"))
        return Kit::Tone(Hue::violet);
    return PartyColors::settled();
}

QString LedgerTableModel::sideCell(const Json &line, const char *key)
{
    if (!has(line, key))
        return QStringLiteral("\u20B90.00");
    // The dash needs the exact text "0.00"; the text "0" does not match and is written as an
    // amount.
    return text(line, key) == QStringLiteral("0.00") ? QStringLiteral("-") : rupees(amount(line, key));
}

QVariant LedgerTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Json &line = m_lines[size_t(index.row())];
    const bool customer = m_report->side() == PartyReport::Side::Customer;
    const QString date = PartyReport::shownDate(line);
    const QString voucher = textOr(line, "voucher_number", QStringLiteral("-"));
    const QString balance = PartyReport::money(line, "running_balance");
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Date:
            return date;
        case Voucher:
            return voucher;
        case Type:
            return typeText(line);
        case Debit:
            return sideCell(line, "debit");
        case Credit:
            return sideCell(line, "credit");
        case Balance:
            return balance;
        default:
            return {};
        }
    case Qt::ForegroundRole:
        // The tones cross over: the Debit column takes credit(), the negative role, and the Credit
        // column debit(), the positive one. The card rows below pair them the same way, so keep
        // both in step.
        if (index.column() == Debit)
            return PartyColors::credit().color();
        if (index.column() == Credit)
            return PartyColors::debit().color();
        return {};
    case Qt::FontRole:
        if (index.column() == Balance) {
            QFont font = AppTheme::textStyle(AppTheme::TextStyle::BodyMedium);
            font.setWeight(QFont::DemiBold);
            return font;
        }
        return {};
    case BadgeColor:
        return typeColor(line).color();
    case Qt::AccessibleTextRole:
        // Describes the whole line whatever the column, so every cell of a row gives a screen
        // reader the same text.
        return QStringList{date, voucher, typeText(line), QStringLiteral("Debit ") + sideCell(line, "debit"),
                           QStringLiteral("Credit ") + sideCell(line, "credit"), QStringLiteral("Balance ") + balance}
            .join(QStringLiteral(", "));
    case PartyRoles::CardTitle:
        return date;
    case PartyRoles::CardTag:
        return typeText(line);
    case PartyRoles::CardTagColor:
        return typeColor(line).color();
    case PartyRoles::CardRows: {
        // PartyCardDelegate reads these maps by key: "left" or "right", alone or with "Caption" or
        // "Color" added. A colour left out falls back to the text ink.
        QVariantList rows;
        const Kit::Tone grey = Kit::Words::hint;
        if (customer) {
            rows << QVariantMap{{"leftCaption", QStringLiteral("Voucher No")}, {"left", voucher}};
            // A side that is "0.00" or missing reads "-" in grey on a card.
            const auto side = [&line, grey](const char *key, Kit::Tone tone) {
                const bool empty = !has(line, key) || text(line, key) == QStringLiteral("0.00");
                return std::pair<QString, Kit::Tone>(empty ? QStringLiteral("-") : rupees(amount(line, key)), empty ? grey : tone);
            };
            const auto [debit, debitColor] = side("debit", PartyColors::credit());
            const auto [credit, creditColor] = side("credit", PartyColors::debit());
            rows << QVariantMap{{"leftCaption", QStringLiteral("Debit")}, {"left", debit}, {"leftColor", debitColor.color()},
                                {"rightCaption", QStringLiteral("Credit")}, {"right", credit}, {"rightColor", creditColor.color()}};
            rows << QVariantMap{{"leftCaption", QStringLiteral("Balance")}, {"left", balance}};
        } else {
            // A supplier's line has one amount, so caption, suffix and colour all follow this
            // flag: a credit line of 1500 reads "₹1,500.00 Cr" under "Credit".
            const bool credit = m_report->isCreditLine(line);
            const QString amountText = PartyFields::rupees(m_report->lineAmount(line))
                + (credit ? QStringLiteral(" Cr") : QStringLiteral(" Dr"));
            rows << QVariantMap{{"leftCaption", QStringLiteral("Voucher No")}, {"left", voucher},
                                {"rightCaption", credit ? QStringLiteral("Credit") : QStringLiteral("Debit")},
                                {"right", amountText},
                                {"rightColor", (credit ? PartyColors::debit() : PartyColors::credit()).color()}};
            rows << QVariantMap{{"rightCaption", QStringLiteral("Balance")}, {"right", balance}};
        }
        return rows;
    }
    default:
        return {};
    }
}
