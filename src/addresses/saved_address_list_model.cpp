/*
 * Reads the fields of a saved address out of its JSON record and filters the list by a search
 * text. The static readers are shared by the card painting, the screen and the filter, so each
 * field's fallback is decided in one place. The filter model sits on top of the list model and
 * asks matches() about each source row while a query is set.
 */
#include "addresses/saved_address_list_model.h"
#include "ui/theme/icons.h"
#include "addresses/address_lookup.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/tones.h"

QString SavedAddressListModel::id(const Json &record) { return jsonString(record, "id"); }

QString SavedAddressListModel::name(const Json &record) { return jsonString(record, "address_name", QStringLiteral("Address")); }

qint64 SavedAddressListModel::pincode(const Json &record) { return jsonInt(record, "pincode"); }

qint64 SavedAddressListModel::phoneNumber(const Json &record) { return jsonInt(record, "phone_number"); }

QString SavedAddressListModel::shortAddress(const Json &record)
{
    return joinNonEmpty({jsonString(record, "address_line_1"), jsonString(record, "area"), jsonString(record, "locality")});
}

QString SavedAddressListModel::fullAddress(const Json &record)
{
    const qint64 pin = pincode(record);
    // The pincode is passed as empty text when it is 0 or less, so joinNonEmpty() drops it instead
    // of printing a zero.
    return joinNonEmpty({jsonString(record, "address_line_1"), jsonString(record, "address_line_2"),
                         jsonString(record, "area"), jsonString(record, "locality"), jsonString(record, "district"),
                         jsonString(record, "city"), jsonString(record, "state"),
                         pin > 0 ? QString::number(pin) : QString()});
}

SavedAddressListModel::Kind SavedAddressListModel::kind(const Json &record)
{
    // The whole name has to match, whatever its case: "HOME" is Home, but "Home 2" is Other. A
    // record without a name reads as "Address" and is Other too.
    const QString lowered = name(record).toLower();
    if (lowered == QLatin1String("home"))
        return Kind::Home;
    if (lowered == QLatin1String("work"))
        return Kind::Work;
    if (lowered == QLatin1String("office"))
        return Kind::Office;
    if (lowered == QLatin1String("friends and family") || lowered == QLatin1String("friends") ||
        lowered == QLatin1String("family"))
        return Kind::People;
    return Kind::Other;
}

QStringView SavedAddressListModel::kindIcon(Kind kind)
{
    switch (kind) {
    case Kind::Home: return Icons::home;
    case Kind::Work: return Icons::work;
    case Kind::Office: return Icons::business;
    case Kind::People: return Icons::people;
    // Leaves the switch for the return below, which also serves as the fallback. With no default
    // label, compilers can warn about a Kind that was added but not handled.
    case Kind::Other: break;
    }
    return Icons::locationPin;
}

Kit::Tone SavedAddressListModel::kindColor(Kind kind)
{
    switch (kind) {
    case Kind::Home: return Kit::Tone(Kit::Role::positive, Kit::Shade::dark);
    case Kind::Work:
    case Kind::Office: return Kit::Role::accent;
    case Kind::People: return Kit::Tone(Kit::Role::warning, Kit::Shade::light);
    case Kind::Other: break;
    }
    return Kit::Role::accent;
}

bool SavedAddressListModel::matches(const Json &record, const QString &query)
{
    // The query has to lie within one field: text running from the area into the city finds
    // nothing. The second address line counts too, though a short address does not show it.
    const QString lowered = query.toLower();
    for (const char *key : {"address_name", "attendee_name", "address_line_1", "address_line_2", "locality", "city",
                            "state", "district", "area"})
        if (jsonString(record, key).toLower().contains(lowered))
            return true;
    // Matches any run of digits, so "1100" finds 110001.
    return QString::number(pincode(record)).contains(lowered);
}

QString SavedAddressListModel::displayText(const Json &record) const { return name(record).toUpper(); }

QString SavedAddressListModel::accessibleText(const Json &record) const
{
    const QString shortText = shortAddress(record);
    return joinNonEmpty({name(record), jsonString(record, "attendee_name"), shortText.isEmpty() ? fullAddress(record) : shortText});
}

void SavedAddressFilterModel::setQuery(const QString &query)
{
    m_query = query;
    // Makes the proxy test every row again; without it the rows shown would stay those of the old
    // query.
    invalidateFilter();
}

bool SavedAddressFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_query.isEmpty())
        return true;
    const Json *record = RecordListModel::recordAt(sourceModel()->index(sourceRow, 0, sourceParent));
    // A row without a record is hidden while a query is set.
    return record && SavedAddressListModel::matches(*record, m_query);
}
