/*
 * Reads typed values out of JSON records and throws when a value has the wrong kind. present()
 * turns a missing key and a null into one null pointer; each reader then returns its default or
 * checks the kind, and wrongKind() throws with the key's name. Returned pointers and references
 * point into the caller's record, which must outlive them.
 */
#include "sales/record_fields.h"
#include "core/api_exception.h"

namespace RecordFields {
namespace {
const Json *present(const Json &record, const char *key)
{
    const auto it = record.find(key);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

// Never returns, so the readers can use the value straight after their check.
[[noreturn]] void wrongKind(const char *key, const char *kind)
{
    throw MalformedAnswer(std::string("FormatException: \"") + key + "\" is not " + kind);
}
} // namespace

// Hands back the same reference, so a check can wrap the value where it is used.
const Json &object(const Json &value, const char *what)
{
    if (!value.is_object())
        throw MalformedAnswer(std::string("FormatException: ") + what + " is not a JSON object");
    return value;
}

QString text(const Json &record, const char *key, const QString &absent)
{
    const Json *value = present(record, key);
    if (!value)
        return absent;
    if (!value->is_string())
        wrongKind(key, "a text");
    return fromStd(value->get<std::string>());
}

// An empty string is a value here, not nullopt.
std::optional<QString> optionalText(const Json &record, const char *key)
{
    if (!present(record, key))
        return std::nullopt;
    return text(record, key);
}

double number(const Json &record, const char *key, double absent)
{
    const Json *value = present(record, key);
    if (!value)
        return absent;
    // Whole numbers pass too: 5 is read as 5.0, but the text "5" throws.
    if (!value->is_number())
        wrongKind(key, "a number");
    return value->get<double>();
}

qint64 integer(const Json &record, const char *key, qint64 absent)
{
    const Json *value = present(record, key);
    if (!value)
        return absent;
    // Goes by how the number is stored, so 5.0 throws although it is whole.
    if (!value->is_number_integer())
        wrongKind(key, "a whole number");
    return value->get<qint64>();
}

bool flag(const Json &record, const char *key, bool absent)
{
    const Json *value = present(record, key);
    if (!value)
        return absent;
    if (!value->is_boolean())
        wrongKind(key, "a boolean");
    return value->get<bool>();
}

const Json *child(const Json &record, const char *key)
{
    const Json *value = present(record, key);
    if (value && !value->is_object())
        wrongKind(key, "a JSON object");
    return value;
}

// An empty list gives a pointer to it, not nullptr.
const Json *list(const Json &record, const char *key)
{
    const Json *value = present(record, key);
    if (value && !value->is_array())
        wrongKind(key, "a list");
    return value;
}

// The result is dropped; only the possible throw matters.
void checkText(const Json &record, const char *key) { text(record, key); }
void checkNumber(const Json &record, const char *key) { number(record, key); }

} // namespace RecordFields
