/*
 * Serves a PartyList to Qt views as a flat table of customers or suppliers. It keeps no rows of
 * its own: row counts and cell values are read from the list at the moment a view asks, and the
 * list's two signals are turned into model resets and insertions. The same data() call feeds two
 * presentations, with the standard Qt roles filling table cells by column and the PartyRoles
 * values describing a whole row as a card. The list's kind decides wording, colours and which
 * fields appear in both.
 */
#include "parties/party_table_model.h"
#include "parties/party_card_delegate.h"
#include "parties/party_colors.h"
#include "parties/party_fields.h"
#include "parties/party_list.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/icons.h"
#include "ui/theme/svg_icon.h"
#include "ui/kit/tone.h"
#include <QIcon>

using namespace PartyFields;

PartyTableModel::PartyTableModel(PartyList *list, QObject *parent) : QAbstractTableModel(parent), m_list(list)
{
    // Replaced rows have no mapping to the old ones, so the whole model is reset; views drop their
    // selection and persistent indexes with it.
    connect(list, &PartyList::rowsReplaced, this, [this]() {
        beginResetModel();
        endResetModel();
    });
    connect(list, &PartyList::rowsAppended, this, [this](int first, int count) {
        // An empty batch would give a last row before the first, which Qt does not accept. With
        // first 20 and count 10 the range announced is 20 to 29, both ends included.
        if (count <= 0)
            return;
        // The list has them already: the view is told afterwards, as one insertion.
        beginInsertRows({}, first, first + count - 1);
        endInsertRows();
    });
}

// Children of a valid index count as zero because a table has no nested rows.
int PartyTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_list->rowCount(); }
int PartyTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant PartyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    // Must come before the display-role check below, which turns away every other role.
    if (role == Qt::TextAlignmentRole && section == Outstanding)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    const bool customers = m_list->kind() == PartyList::Kind::Customers;
    switch (section) {
    case Party:
        return customers ? QStringLiteral("CUSTOMER") : QStringLiteral("SUPPLIER");
    case Contact:
        return QStringLiteral("CONTACT");
    case Location:
        return QStringLiteral("LOCATION");
    case Outstanding:
        return QStringLiteral("OUTSTANDING");
    default:
        return QString();
    }
}

// Customers get the debit tone whatever the balance. For suppliers the sign decides: 500 is
// credit, -500 is debit and 0 is settled.
Kit::Tone PartyTableModel::tableColor(bool customers, double balance)
{
    if (customers)
        return PartyColors::debit();
    return balance > 0 ? PartyColors::credit() : balance < 0 ? PartyColors::debit() : PartyColors::settled();
}

// Unlike the table, a supplier's card ignores the sign: 500 and -500 are both credit, and 0 takes
// the debit tone instead of settled.
Kit::Tone PartyTableModel::cardColor(bool customers, double balance)
{
    if (customers)
        return PartyColors::debit();
    return balance != 0 ? PartyColors::credit() : PartyColors::debit();
}

QVariant PartyTableModel::data(const QModelIndex &index, int role) const
{
    // The bound is taken from the list as it is now, so an index kept from a longer list yields an
    // empty value rather than a read past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Json &record = m_list->row(index.row());
    const bool customers = m_list->kind() == PartyList::Kind::Customers;
    const QString name = textOr(record, "name", QStringLiteral("Unknown"));
    // The key is tested before at() reads it, so a record without the flag simply counts as not a
    // user.
    const bool isUser = has(record, "is_user") && record.at("is_user") == Json(true);
    const double balance = amount(record, "total_outstanding");
    const QString money = customers ? rupees(balance) : withSide(balance);
    const QString phone = text(record, "phone_number");
    const QString email = text(record, "email");
    const QString city = text(record, "city");
    const QString state = text(record, "state");

    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case Party:
            if (customers)
                return isUser ? name + QStringLiteral("\nUSER") : name;
            return name + QStringLiteral("   ") + gstinTag(record);
        case Contact:
            // The dash stands in for the phone only; a party with just an email shows a dash with
            // the email on the second line.
            return (phone.isEmpty() ? QStringLiteral("-") : phone) + (email.isEmpty() ? QString() : QLatin1Char('\n') + email);
        case Location:
            return (city.isEmpty() ? QStringLiteral("-") : city)
                + (!customers && !state.isEmpty() ? QLatin1Char('\n') + state : QString());
        case Outstanding:
            return money;
        default:
            return {};
        }
    case Qt::ForegroundRole:
        if (index.column() == Outstanding)
            return tableColor(customers, balance).color();
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == Outstanding)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::DecorationRole:
        if (index.column() != Party)
            return {};
        if (customers)
            return QIcon(svgIconPixmap(Icons::person, 20, Kit::Tone(Kit::Role::accent).color(), 2.0));
        // The letter comes from the stored name, not from the "Unknown" fallback used for the
        // title.
        return QIcon(partyAvatar(avatarLetter(text(record, "name")), 28));
    // Ignores the column, so whichever cell has focus, the whole row is read out.
    case Qt::AccessibleTextRole:
        return QStringList{name, phone.isEmpty() ? QStringLiteral("-") : phone, city.isEmpty() ? QStringLiteral("-") : city,
                           QStringLiteral("Outstanding ") + money}
            .join(QStringLiteral(", "));
    case PartyRoles::CardTitle:
        return name;
    case PartyRoles::CardTag:
        return customers && isUser ? QStringLiteral("USER") : QString();
    case PartyRoles::NameTag:
        return customers ? QString() : gstinTag(record);
    case PartyRoles::Avatar:
        return customers ? QString() : avatarLetter(text(record, "name"));
    case PartyRoles::CardLines: {
        QStringList lines;
        if (customers) {
            for (const QString &line : {phone, email, city})
                if (!line.isEmpty())
                    lines << line;
        } else if (has(record, "city")) {
            // Suppliers get one joined line, such as "Pune, Maharashtra", where customers get a
            // line for each non-empty field.
            lines << (has(record, "state") ? city + QStringLiteral(", ") + state : city);
        }
        return lines;
    }
    // Each map is one row of the card with a left and a right half; colour keys are set only for
    // halves that need their own colour.
    case PartyRoles::CardRows: {
        const Kit::Tone amountColor = cardColor(customers, balance);
        QVariantList rows;
        if (customers) {
            rows << QVariantMap{{"leftCaption", QStringLiteral("OUTSTANDING")}, {"left", money}, {"leftColor", amountColor.color()},
                                {"rightCaption", QString()}, {"right", QStringLiteral("Details \u2192")},
                                {"rightColor", Kit::Tone(Kit::Role::accent).color()}};
        } else {
            // Without an email both the caption and the value on the right are empty, so no
            // placeholder dash appears there as it does for the phone.
            rows << QVariantMap{{"leftCaption", QStringLiteral("PHONE")}, {"left", phone.isEmpty() ? QStringLiteral("-") : phone},
                                {"rightCaption", email.isEmpty() ? QString() : QStringLiteral("EMAIL")}, {"right", email}};
            rows << QVariantMap{{"leftCaption", QStringLiteral("GSTIN")}, {"left", gstinTag(record)},
                                {"rightCaption", QStringLiteral("OUTSTANDING")}, {"right", money},
                                {"rightColor", amountColor.color()}};
        }
        return rows;
    }
    default:
        return {};
    }
}
