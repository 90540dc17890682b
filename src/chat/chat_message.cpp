/*
 * Builds a ChatMessage from a JSON object by passing each key through textOf, which tells an
 * absent key from one of the wrong type. The first wrong value throws, so a caller gets a whole
 * message or none.
 */
#include "chat/chat_message.h"
#include <stdexcept>

namespace {
// The text under `key`; `fallback` when absent; throws for any other kind of value.
QString textOf(const Json &json, const char *key, const QString &fallback)
{
    const auto it = json.find(key);
    if (it == json.end())
        return fallback;
    // A null counts as present, so "content": null throws instead of giving an empty text.
    if (!it->is_string())
        throw std::invalid_argument(std::string("chat message: '") + key + "' is not text");
    return fromStd(it->get<std::string>());
}
} // namespace

ChatMessage ChatMessage::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("chat message: not a map");
    ChatMessage m;
    m.id = textOf(json, "_id", QString());
    m.roomId = textOf(json, "roomId", QString());
    m.senderId = textOf(json, "senderId", QString());
    m.senderRole = textOf(json, "senderRole", QStringLiteral("UNKNOWN"));
    m.content = textOf(json, "content", QString());
    m.messageType = textOf(json, "messageType", QStringLiteral("TEXT"));
    if (json.contains("createdAt")) {
        const QString text = textOf(json, "createdAt", QString());
        QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!at.isValid())
            throw std::invalid_argument("chat message: 'createdAt' is not an ISO 8601 date");
        // 10:00:00Z becomes 12:00 on a machine at UTC+2; a text without an offset is already read
        // as local time.
        m.createdAt = at.toLocalTime();
    } else {
        m.createdAt = QDateTime::currentDateTime();
    }
    return m;
}
