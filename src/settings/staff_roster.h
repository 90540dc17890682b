#pragma once
#include "core/json.h"
#include <QList>
#include <QString>
#include <optional>

// How the staff screen reads its records: a member ("id", "user_first_name", "role_name",
// "user_phone_number", "user_email") and a role ("id", "role_name", "description"). Role names are
// the keys: a member's current role is the role of the same name.
namespace StaffRoster {

// The text form of "user_first_name"; empty when absent.
QString firstName(const Json &member);
// The first name's first character in capitals, or "U".
QString initial(const Json &member);
// "role_name", or "Staff" when absent.
QString roleShown(const Json &member);
QString phone(const Json &member);
// A card shows its contact strip when the phone number or the e-mail says something.
bool hasContactStrip(const Json &member);
// "Select a new role for " and the first name, or "this user".
QString pickerPrompt(const Json &member);
// A role tile's name: "role_name", or `fallback` when absent.
QString roleName(const Json &role, const QString &fallback);
QString roleDescription(const Json &role);
// The member's current role: the same "role_name"; a member without one matches only a role without
// one (the "Staff" shown in its place is never matched).
bool isCurrentRole(const Json &member, const Json &role);
// The id of the first role of that name; none when no role has the name or it has no id.
std::optional<Json> roleIdForName(const QList<Json> &roles, const QString &name);
// {"role_id": id}, the change a role update sends.
Json roleChange(const Json &roleId);

} // namespace StaffRoster
