#pragma once
#include <QAbstractTableModel>
#include "ui/kit/tone.h"

class PartyList;

// Roles of a party card (the narrow layout), painted by PartyCardDelegate.
namespace PartyRoles {
enum Role {
    CardTitle = Qt::UserRole + 200,   // QString
    CardTag,                          // QString beside the title ("USER"); none when empty
    CardLines,                        // QStringList under the title
    CardRows,                         // QVariantList of QVariantMap {leftCaption, left, leftColor, rightCaption, right, rightColor}
    Avatar,                           // QString: a letter drawn in a circle, else the person icon; none: no tile
    CardTagColor,                     // QColor of the tag
    NameTag,                          // QString after the name in the table (a supplier's GSTIN); none when empty
};
}

// The rows a PartyList shows, as the table's columns (name, contact, location, outstanding and the
// chevron) and as the cards' roles.
class PartyTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Party, Contact, Location, Outstanding, Chevron, ColumnCount };

    explicit PartyTableModel(PartyList *list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A balance's colour: customers green; suppliers in the table by side, on a card red unless 0.
    static Kit::Tone tableColor(bool customers, double balance);
    static Kit::Tone cardColor(bool customers, double balance);

private:
    PartyList *m_list;
};
