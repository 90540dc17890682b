#pragma once
#include "core/json.h"
#include <QString>
#include <optional>

// Strict reading of the typed sales and payment records: an absent key or a JSON null takes the
// default, a value of another kind raises MalformedAnswer, so one wrong field fails the whole page
// instead of showing a made-up value.
namespace RecordFields {

// The record itself must be a JSON object.
const Json &object(const Json &value, const char *what);

QString text(const Json &record, const char *key, const QString &absent = {});
std::optional<QString> optionalText(const Json &record, const char *key);
double number(const Json &record, const char *key, double absent = 0);
qint64 integer(const Json &record, const char *key, qint64 absent = 0);
bool flag(const Json &record, const char *key, bool absent = false);
// The object under key; nullptr when absent or null.
const Json *child(const Json &record, const char *key);
// The list under key; nullptr when absent or null.
const Json *list(const Json &record, const char *key);

// Keys that are read and dropped must still be of their kind.
void checkText(const Json &record, const char *key);
void checkNumber(const Json &record, const char *key);

} // namespace RecordFields
