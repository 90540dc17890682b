#pragma once
#include "ui/kit/tone.h"
#include "ui/record_list_model.h"
#include <QSortFilterProxyModel>
#include <QStringView>

// The signed-in user's saved addresses, one card each, in the order the back-end sent them.
class SavedAddressListModel : public RecordListModel
{
    Q_OBJECT
public:
    // What the name says the address is: it picks the card's icon and colour.
    enum class Kind { Home, Work, Office, People, Other };

    using RecordListModel::RecordListModel;

    // "id" as text; records without one share the empty id.
    static QString id(const Json &record);
    // "address_name", else "Address".
    static QString name(const Json &record);
    static qint64 pincode(const Json &record);
    static qint64 phoneNumber(const Json &record);
    // The line, area and locality that are not empty, joined by ", ".
    static QString shortAddress(const Json &record);
    // Both lines, area, locality, district, city, state and a pincode above 0.
    static QString fullAddress(const Json &record);
    static Kind kind(const Json &record);
    static QStringView kindIcon(Kind kind);
    static Kit::Tone kindColor(Kind kind);
    // Whether the lower-cased query (not trimmed) is in a text field, or in the pincode's digits.
    static bool matches(const Json &record, const QString &query);

protected:
    QString displayText(const Json &record) const override;
    QString accessibleText(const Json &record) const override;
};

// The addresses a search shows; an empty query shows all, in the list's order.
class SavedAddressFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void setQuery(const QString &query);
    QString query() const { return m_query; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QString m_query;
};
