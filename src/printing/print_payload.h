#pragma once
#include "core/json.h"
#include "printing/present_member.h"
#include <QString>

// Reading the print data of one order, as both print engines read it: a missing or null member takes
// its fallback; a member of the wrong type is print data of the wrong shape (PrintDataError).
namespace PrintPayload {

struct PrintDataError
{
    QString message;
};

[[noreturn]] inline void wrongShape(const char *key, const char *expected)
{
    throw PrintDataError{QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected))};
}

inline const Json &objectMember(const Json &parent, const char *key)
{
    static const Json empty = Json::object();
    const Json *v = presentMember(parent, key);
    if (!v)
        return empty;
    if (!v->is_object())
        wrongShape(key, "an object");
    return *v;
}

// A list of objects; a missing or null list is empty.
inline const Json &objectList(const Json &parent, const char *key)
{
    static const Json empty = Json::array();
    const Json *v = presentMember(parent, key);
    if (!v)
        return empty;
    if (!v->is_array())
        wrongShape(key, "a list");
    for (const Json &element : *v) {
        if (!element.is_object())
            wrongShape(key, "a list of objects");
    }
    return *v;
}

// A member read as text: a value of another type is print data of the wrong shape.
inline QString textMember(const Json &parent, const char *key, const QString &fallback = {})
{
    const Json *v = presentMember(parent, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        wrongShape(key, "a text");
    return fromStd(v->get<std::string>());
}

// A member read as any value, in the one value-to-text form.
inline QString valueText(const Json &parent, const char *key, const QString &fallback = {})
{
    return jsonString(parent, key, fallback);
}

} // namespace PrintPayload
