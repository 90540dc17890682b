/*
 * Turns a store's JSON record into the texts a card shows, and filters the cards by a search.
 * StoreListModel reads the fields through static helpers that supply a fallback where a field is
 * missing, and recordData() hands the results out by role. StoreFilterModel sits on top and asks
 * matches() about the source rows with its lower-cased query.
 */
#include "stores/store_list_model.h"

// The result points into `store` and holds only as long as that does. An empty text counts as
// present: {"name": "", "store_name": "A"} gives the empty name.
const Json *StoreListModel::firstPresent(const Json &store, std::initializer_list<const char *> keys)
{
    if (!store.is_object())
        return nullptr;
    for (const char *key : keys) {
        auto it = store.find(key);
        if (it != store.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QString StoreListModel::name(const Json &store)
{
    const Json *value = firstPresent(store, {"name", "store_name"});
    return value ? jsonText(*value) : QStringLiteral("Store");
}

QString StoreListModel::locationLine(const Json &store)
{
    const QString city = jsonString(store, "city", QStringLiteral("City N/A"));
    const QString area = jsonString(store, "area", QStringLiteral("Area"));
    return area.isEmpty() ? city : area + QStringLiteral(", ") + city;
}

QString StoreListModel::roleName(const Json &store)
{
    return jsonString(store, "role_name", QStringLiteral("ADMIN")).toUpper();
}

bool StoreListModel::isSeniorRole(const QString &roleName)
{
    // Searches for capitals, so the name must be upper-cased first, as roleName() does. A part of
    // the name is enough: "STORE ADMIN" is senior too.
    return roleName.contains(QLatin1String("ADMIN")) || roleName.contains(QLatin1String("OWNER"));
}

QString StoreListModel::category(const Json &store)
{
    return jsonString(store, "store_category_name", QStringLiteral("Retail")).toUpper();
}

QString StoreListModel::logoUrl(const Json &store)
{
    if (!store.is_object())
        return {};
    auto it = store.find("store_logo_img_url");
    if (it == store.end() || !it->is_string())
        return {};
    const QString url = jsonText(*it);
    return url == QLatin1String("undefined") ? QString() : url;
}

bool StoreListModel::matches(const Json &store, const QString &loweredQuery)
{
    if (loweredQuery.isEmpty())
        return true;
    const auto has = [&loweredQuery](const QString &text) {
        return text.contains(loweredQuery, Qt::CaseSensitive);
    };
    // The raw field is read instead of calling name(), so the fallback title "Store" is not
    // searched.
    const Json *name = firstPresent(store, {"name", "store_name"});
    return has(name ? jsonText(*name).toLower() : QString())
           || has(jsonString(store, "city").toLower()) || has(jsonString(store, "area").toLower());
}

QString StoreListModel::displayText(const Json &store) const { return name(store); }

QString StoreListModel::accessibleText(const Json &store) const
{
    return QStringList{name(store), QStringLiteral("ACTIVE"), locationLine(store), roleName(store), category(store)}
        .join(QStringLiteral(", "));
}

QVariant StoreListModel::recordData(const Json &store, int role) const
{
    switch (role) {
    case LocationRole:
        return locationLine(store);
    case RoleNameRole:
        return roleName(store);
    case SeniorRoleRole:
        return isSeniorRole(roleName(store));
    case CategoryRole:
        return category(store);
    case LogoUrlRole:
        return logoUrl(store);
    default:
        return {};
    }
}

void StoreFilterModel::setQuery(const QString &query)
{
    const QString lowered = query.toLower();
    // A change of case alone, such as "Ab" to "aB", filters nothing anew.
    if (lowered == m_query)
        return;
    m_query = lowered;
    invalidateRowsFilter();
}

bool StoreFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const Json *store = RecordListModel::recordAt(sourceModel()->index(sourceRow, 0, sourceParent));
    // A row without a record stays hidden even under an empty query.
    return store && StoreListModel::matches(*store, m_query);
}
