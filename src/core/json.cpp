/*
 * Parses JSON text, writes it back as wire bytes or readable text, and reads single fields out of
 * records. Parsing reports failure as an empty optional and not as an exception. The field readers
 * share one pattern: a value that is no object, a missing key or an unusable type gives the
 * caller's fallback, and numbers written as text are converted where a number is asked for.
 */
#include "core/json.h"
#include <QStringList>
#include <cmath>
#include <limits>

QString jsonText(const Json &value)
{
    // Strings return early without quotes or escapes. The recursion below passes through here too,
    // so strings inside maps and lists are also unquoted, and the result is not meant to be parsed
    // again.
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    if (value.is_discarded())
        return QStringLiteral("null");
    // Maps and lists read as the user sees them: "{key: value, key2: [a, b]}", keys in received order.
    if (value.is_object()) {
        QStringList entries;
        for (auto it = value.begin(); it != value.end(); ++it)
            entries << QString::fromStdString(it.key()) + QStringLiteral(": ") + jsonText(it.value());
        return QLatin1Char('{') + entries.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    if (value.is_array()) {
        QStringList elements;
        for (const Json &element : value)
            elements << jsonText(element);
        return QLatin1Char('[') + elements.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    // nlohmann prints floats in shortest round-trip form and keeps ".0" on whole values.
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QByteArray jsonBytes(const Json &value)
{
    // dump() is strict by default and throws when a string is not valid UTF-8.
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

namespace {
// Deeper than any answer the back-end means to give: copying or printing such a tree recurses once
// per level, so a hostile answer nested thousands deep would end the process on its stack.
constexpr int kMaxJsonDepth = 512;

// Counts open brackets in one pass without recursion, so it can run ahead of the parser: 512
// levels pass, the 513th stops the scan. Whether brackets pair up is left to the parser.
bool nestedTooDeep(const QByteArray &text)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '{' || c == '[') {
            if (++depth > kMaxJsonDepth)
                return true;
        } else if (c == '}' || c == ']')
            --depth;
    }
    return false;
}
} // namespace

std::optional<Json> parseJson(const QByteArray &text)
{
    if (nestedTooDeep(text))
        return std::nullopt;
    // The last argument turns exceptions off: bad or empty text yields a discarded value, tested
    // next.
    Json parsed = Json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (parsed.is_discarded())
        return std::nullopt;
    return parsed;
}

QString jsonString(const Json &object, const char *key, const QString &fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return fallback;
    // Other types are accepted as text: the number 7 gives "7".
    return jsonText(*it);
}

double jsonDouble(const Json &object, const char *key, double fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        bool ok = false;
        const double d = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        return ok ? d : fallback;
    }
    return fallback;
}

qint64 jsonInt(const Json &object, const char *key, qint64 fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    // Values outside qint64 would wrap or be undefined: they count as unreadable.
    if (it->is_number_unsigned()) {
        const auto n = it->get<std::uint64_t>();
        return n <= std::uint64_t(std::numeric_limits<qint64>::max()) ? qint64(n) : fallback;
    }
    if (it->is_number_integer())
        return it->get<qint64>();
    if (it->is_number_float()) {
        const double d = std::trunc(it->get<double>());
        // The bounds are -2^63 and 2^63. The upper one is excluded because it is one past the
        // largest qint64; NaN fails both comparisons. Fractions are cut towards zero: -7.9 gives
        // -7.
        return (d >= -9223372036854775808.0 && d < 9223372036854775808.0) ? qint64(d) : fallback;
    }
    if (it->is_string()) {
        bool ok = false;
        // Text must be a whole number: "7.9" gives the fallback, although the number 7.9 gives 7.
        const qint64 v = QString::fromStdString(it->get<std::string>()).trimmed().toLongLong(&ok);
        return ok ? v : fallback;
    }
    return fallback;
}

bool jsonBool(const Json &object, const char *key, bool fallback)
{
    if (!object.is_object())
        return fallback;
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (it->is_boolean())
        return it->get<bool>();
    if (it->is_string()) {
        // The match is exact, so "True" or "1" as text ends at the fallback, while the integer 1
        // counts as true.
        const std::string s = it->get<std::string>();
        if (s == "true") return true;
        if (s == "false") return false;
    }
    if (it->is_number_integer())
        return it->get<qint64>() != 0;
    return fallback;
}
