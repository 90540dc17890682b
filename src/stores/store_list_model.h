#pragma once
#include "ui/record_list_model.h"
#include <QSortFilterProxyModel>

// The stores an account may manage, one card each. The display text is the card's
// title; the accessible text reads the whole card; the roles below carry what the
// card paints.
class StoreListModel : public RecordListModel
{
    Q_OBJECT
public:
    enum Role {
        LocationRole = Qt::UserRole + 1,   // "area, city"
        RoleNameRole,                      // the user's role, upper-cased
        SeniorRoleRole,                    // bool: the role names an admin or an owner
        CategoryRole,                      // upper-cased
        LogoUrlRole,                       // the logo's address; empty when there is none to show
    };

    using RecordListModel::RecordListModel;

    // The first of the keys that is present and not null.
    static const Json *firstPresent(const Json &store, std::initializer_list<const char *> keys);
    // "name", else "store_name", else "Store".
    static QString name(const Json &store);
    // "area, city", or the city alone when the area is empty.
    static QString locationLine(const Json &store);
    static QString roleName(const Json &store);
    static bool isSeniorRole(const QString &roleName);
    static QString category(const Json &store);
    // A non-empty text other than "undefined", else empty.
    static QString logoUrl(const Json &store);
    // Whether the lower-cased name, city or area contains `loweredQuery`.
    static bool matches(const Json &store, const QString &loweredQuery);

protected:
    QString displayText(const Json &store) const override;
    QString accessibleText(const Json &store) const override;
    QVariant recordData(const Json &store, int role) const override;
};

// The stores a search shows: the query is lower-cased and not trimmed; an empty one shows all.
class StoreFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setQuery(const QString &query);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_query;
};
