#pragma once
#include <nlohmann/json.hpp>
#include <QString>
#include <QByteArray>
#include <optional>

// Back-end data keeps key order and whole-versus-decimal apart, so it is never
// routed through QJsonObject.
using Json = nlohmann::ordered_json;

// A raw value as it is shown or put into a text: 7, 12.0, 0.1, null, true, a string's own text,
// a map as "{key: value, key2: value2}" in received order, a list as "[a, b]".
QString jsonText(const Json &value);

// Compact JSON text of a value, as it goes on the wire.
QByteArray jsonBytes(const Json &value);

// Parses JSON text; std::nullopt when it is not JSON, or nested deeper than any answer is (512 levels,
// whose copies would recurse past the stack). Top-level scalars are accepted.
std::optional<Json> parseJson(const QByteArray &text);

inline std::string toStd(const QString &s) { return s.toStdString(); }
inline QString fromStd(const std::string &s) { return QString::fromStdString(s); }

// Tolerant readers for records that may miss fields or carry the wrong type.
QString jsonString(const Json &object, const char *key, const QString &fallback = {});
double jsonDouble(const Json &object, const char *key, double fallback = 0.0);
qint64 jsonInt(const Json &object, const char *key, qint64 fallback = 0);
bool jsonBool(const Json &object, const char *key, bool fallback = false);
