#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>

// A party as a card (the lists' narrow layout), painted from PartyRoles: the avatar or person
// tile, the name and its tag, the lines under it, a divider and the caption rows.
class PartyCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The party column of the lists' table: the icon or avatar, the name in bold on one line cut with an
// ellipsis, and its tag (PartyRoles): a customer's "USER" under the name, a supplier's GSTIN after it.
class PartyNameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// A letter in a filled circle: a supplier's avatar.
QPixmap partyAvatar(const QString &letter, int size);
