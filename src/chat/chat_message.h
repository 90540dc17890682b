#pragma once
#include "core/json.h"
#include <QDateTime>
#include <QString>

// One message of an order's chat, from the socket or the history.
struct ChatMessage
{
    QString id;
    QString roomId;
    QString senderId;
    QString senderRole = QStringLiteral("UNKNOWN");
    QString content;
    QString messageType = QStringLiteral("TEXT");
    QDateTime createdAt;   // local time

    // Absent keys take their defaults (createdAt: now). A present key that holds anything but
    // text, or a createdAt that is not an ISO 8601 date, throws std::invalid_argument.
    static ChatMessage fromJson(const Json &json);
};
