#pragma once
#include "core/json.h"

// A member that is there and not null; none when the key is missing, its value is null, or the
// holder is not an object. Print data and stored layouts treat a null member as a missing one.
inline const Json *presentMember(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return (it == object.end() || it->is_null()) ? nullptr : &*it;
}
