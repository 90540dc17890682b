/*
 * Reads member and role records as loose JSON and turns them into display texts, matches and the
 * body of a role change. One private reader gives an empty text for a missing or null value; the
 * other keeps a missing role name apart from an empty one. Matching and id lookup use the second,
 * so they compare the raw name and not a display fallback.
 */
#include "settings/staff_roster.h"

namespace StaffRoster {
namespace {
// A key's text form; empty when absent or null.
QString textAt(const Json &map, const char *key)
{
    if (!map.is_object())
        return {};
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? QString() : jsonText(*it);
}

std::optional<QString> nameOf(const Json &map)
{
    if (!map.is_object())
        return std::nullopt;
    const auto it = map.find("role_name");
    if (it == map.end() || it->is_null())
        return std::nullopt;
    return jsonText(*it);
}
} // namespace

QString firstName(const Json &member) { return textAt(member, "user_first_name"); }

QString initial(const Json &member)
{
    const QString name = firstName(member);
    return name.isEmpty() ? QStringLiteral("U") : name.left(1).toUpper();
}

QString roleShown(const Json &member) { return nameOf(member).value_or(QStringLiteral("Staff")); }

QString phone(const Json &member) { return textAt(member, "user_phone_number"); }

bool hasContactStrip(const Json &member) { return !phone(member).isEmpty() || !textAt(member, "user_email").isEmpty(); }

QString pickerPrompt(const Json &member)
{
    // contains() has to come first: operator[] on a const Json must not be given a missing key.
    const bool named = member.is_object() && member.contains("user_first_name") && !member["user_first_name"].is_null();
    return QStringLiteral("Select a new role for ") + (named ? firstName(member) : QStringLiteral("this user"));
}

QString roleName(const Json &role, const QString &fallback) { return nameOf(role).value_or(fallback); }

QString roleDescription(const Json &role) { return textAt(role, "description"); }

bool isCurrentRole(const Json &member, const Json &role) { return nameOf(member) == nameOf(role); }

std::optional<Json> roleIdForName(const QList<Json> &roles, const QString &name)
{
    for (const Json &role : roles) {
        // An empty optional differs from every text, so a role without a name is skipped even when
        // `name` is empty.
        if (nameOf(role) != name)
            continue;
        const auto id = role.find("id");
        // The first role of that name decides: when it has no id, a later one of the same name is
        // not tried.
        if (id == role.end() || id->is_null())
            return std::nullopt;
        return *id;
    }
    return std::nullopt;
}

Json roleChange(const Json &roleId) { return Json{{"role_id", roleId}}; }

} // namespace StaffRoster
