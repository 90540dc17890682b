/*
 * Keeps a chat's messages in list order and answers the view's roles from them. The kind of a
 * bubble is worked out by classifyBubble on each read, not stored, so rows already listed follow a
 * later change of the store's id. That kind then decides the text, the accessible wording and
 * whether a time is given.
 */
#include "chat/chat_message_list_model.h"

namespace {
const QString kMe = QStringLiteral("ME");
} // namespace

ChatBubbleKind classifyBubble(const ChatMessage &message, const std::optional<QString> &myUserId)
{
    // A system or support line stays one when it carries the store's own id.
    if (message.messageType == QLatin1String("SYSTEM_EVENT") || message.senderId == QLatin1String("SYSTEM"))
        return ChatBubbleKind::System;
    if (message.senderRole == QLatin1String("ADMIN") || message.senderRole == QLatin1String("SUPPORT"))
        return ChatBubbleKind::Support;
    // "ME" counts as the store's even once an id is known, so replies added before the id arrived
    // stay on its side.
    if (message.senderId == kMe || (myUserId && message.senderId == *myUserId))
        return ChatBubbleKind::Mine;
    return ChatBubbleKind::Other;
}

QString bubbleText(const ChatMessage &message, ChatBubbleKind kind)
{
    return kind == ChatBubbleKind::Support ? QStringLiteral("Dormek Support: ") + message.content : message.content;
}

QString bubbleTime(const ChatMessage &message)
{
    return message.createdAt.toLocalTime().toString(QStringLiteral("HH:mm"));
}

ChatMessageListModel::ChatMessageListModel(QObject *parent) : QAbstractListModel(parent) {}

int ChatMessageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_messages.size());
}

QVariant ChatMessageListModel::data(const QModelIndex &index, int role) const
{
    // An index kept from a longer list gives an empty value instead of reading past the end.
    if (!index.isValid() || index.row() >= m_messages.size())
        return {};
    const ChatMessage &message = m_messages.at(index.row());
    const ChatBubbleKind kind = classifyBubble(message, m_myUserId);
    switch (role) {
    case Qt::DisplayRole:
        return bubbleText(message, kind);
    case Qt::AccessibleTextRole:
        switch (kind) {
        case ChatBubbleKind::Mine:
            return QStringLiteral("You at %1: %2").arg(bubbleTime(message), message.content);
        case ChatBubbleKind::Other:
            return QStringLiteral("Customer at %1: %2").arg(bubbleTime(message), message.content);
        default:
            return bubbleText(message, kind);
        }
    case KindRole:
        return int(kind);
    case TimeRole:
        // System and support lines get an empty time, not a missing value.
        return kind == ChatBubbleKind::Mine || kind == ChatBubbleKind::Other ? bubbleTime(message) : QString();
    default:
        return {};
    }
}

void ChatMessageListModel::replaceAll(QList<ChatMessage> messages)
{
    beginResetModel();
    m_messages = std::move(messages);
    endResetModel();
}

void ChatMessageListModel::append(const ChatMessage &message)
{
    // The new row's number is the size before the append: with three messages it is row 3. The
    // view must hear of it before the list grows.
    const int row = int(m_messages.size());
    beginInsertRows({}, row, row);
    m_messages.append(message);
    endInsertRows();
}
