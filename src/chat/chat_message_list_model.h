#pragma once
#include "chat/chat_message.h"
#include <QAbstractListModel>
#include <QList>
#include <optional>

// How one message is shown, decided in this order: a system line, a support line, the store's
// own bubble, anyone else's bubble.
enum class ChatBubbleKind { Mine, System, Support, Other };
ChatBubbleKind classifyBubble(const ChatMessage &message, const std::optional<QString> &myUserId);
// The text a message shows: a support line reads "Dormek Support: " and the content.
QString bubbleText(const ChatMessage &message, ChatBubbleKind kind);
// The time under a bubble: "HH:mm" in local time.
QString bubbleTime(const ChatMessage &message);

// The messages of one chat, top to bottom.
class ChatMessageListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { KindRole = Qt::UserRole + 1, TimeRole };

    explicit ChatMessageListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    const QList<ChatMessage> &messages() const { return m_messages; }
    void replaceAll(QList<ChatMessage> messages);
    void append(const ChatMessage &message);

    // The id that marks the store's own messages; none: only "ME" does.
    void setMyUserId(const std::optional<QString> &id) { m_myUserId = id; }
    const std::optional<QString> &myUserId() const { return m_myUserId; }

private:
    QList<ChatMessage> m_messages;
    std::optional<QString> m_myUserId;
};
