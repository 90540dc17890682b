#pragma once
#include "chat/chat_message.h"
#include "ui/navigation/screen.h"
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class ChatBubbleDelegate;
class ChatMessageListModel;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QToolButton;
class QVariantAnimation;

// The live chat of one order with its customer, which support can join: the earlier messages
// from the history (a failed load shows its reason and Retry above the list), new ones as they
// arrive, the store's replies, whether the connection is up (and plainly when the chat service
// cannot be reached), and a button that calls support in.
class ChatScreen : public Screen
{
    Q_OBJECT
public:
    // The wait before the list scrolls to its end, and the scroll itself.
    static constexpr std::chrono::milliseconds kScrollDelay{100};
    static constexpr std::chrono::milliseconds kScrollDuration{300};

    explicit ChatScreen(QString orderId, QWidget *parent = nullptr);
    ~ChatScreen() override;

    QString orderId() const { return m_orderId; }
    bool isConnected() const { return m_isConnected; }
    std::optional<QString> myUserId() const { return m_myUserId; }
    ChatMessageListModel *messages() const { return m_messages; }
    QListView *messageView() const { return m_view; }
    QLineEdit *replyField() const { return m_replyField; }
    QLabel *statusLabel() const { return m_statusText; }
    QLabel *unreachableBanner() const { return m_unreachable; }

    // The send button and submitting the reply field.
    void sendMessage();
    // The warning button: a support ticket for the order.
    QCoro::Task<> callSupport();

protected:
    QCoro::Task<Json> fetch() override;
    void apply(Json data) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> initChat();
    void onMessage(const ChatMessage &message);
    void setConnected(bool connected);
    void showUnreachable(const QString &text);
    void scrollToBottom();
    void layoutBars();

    QString m_orderId;
    std::optional<QString> m_myUserId;
    bool m_isConnected = false;
    ChatMessageListModel *m_messages = nullptr;
    ChatBubbleDelegate *m_delegate = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_composer = nullptr;
    QLabel *m_statusDot = nullptr;
    QLabel *m_statusText = nullptr;
    QLabel *m_unreachable = nullptr;
    QListView *m_view = nullptr;
    QLineEdit *m_replyField = nullptr;
    QToolButton *m_sendButton = nullptr;
    QToolButton *m_supportButton = nullptr;
    QVariantAnimation *m_scroll = nullptr;
};
