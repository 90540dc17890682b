#pragma once
#include "chat/chat_message.h"
#include "chat/socket_io_client.h"
#include "core/json.h"
#include "core/latest_only.h"
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The one live connection to the chat service: the Socket.IO namespace "/chat", authenticated
// with the signed-in user's access token and joined to the room of one order. What arrives is
// passed on through the signals below; each listener hears every event from the moment it connects.
//
// At most one socket lives at a time: connecting again first closes and detaches the previous one,
// so no other order's messages reach a chat.
class ChatService : public QObject
{
    Q_OBJECT
public:
    static ChatService &instance();

    // Starts connecting to the room of `orderId`; returns once the connection has been started
    // (at once when that room is already joined, or when no access token is stored).
    QCoro::Task<> connect(QString orderId);
    // Emits one text message; dropped (logged) while not connected.
    void sendMessage(const QString &roomId, const QString &content);
    // Closes the connection; connectionChanged(false) in every case.
    void disconnect();

    // The signed-in user's id read from the access token; survives disconnect().
    std::optional<QString> myUserId() const { return m_myUserId; }
    std::optional<QString> currentRoomId() const { return m_currentRoomId; }
    bool isConnected() const { return m_socket && m_socket->isConnected(); }
    // The chat service's own address: the chat base URL without its "/api/v1".
    static QString socketBaseUrl();
    // The user id a JSON Web Token carries (`sub`, else `user_id`, as text; empty with neither);
    // std::nullopt with the reason in `error` when its payload cannot be read.
    static std::optional<QString> userIdFromToken(const QString &token, QString *error = nullptr);

    // Tests: the live socket, shorter reconnection delays, and a fresh service.
    SocketIoClient *socketForTests() const { return m_socket; }
    void setReconnectionDelaysForTests(std::chrono::milliseconds first, std::chrono::milliseconds max);
    void resetForTests();

Q_SIGNALS:
    // True on every "connect"; false on every "disconnect" and on every disconnect().
    void connectionChanged(bool connected);
    // The payload of the server's "connected" event (it carries `userId`).
    void connectedAck(const Json &payload);
    // One readable "new_message".
    void messageReceived(const ChatMessage &message);
    // An attempt to reach the service failed (refused, unreachable, timed out).
    void connectFailed(const QString &error);

private:
    ChatService();
    void joinRoom(const QString &orderId);
    void onEvent(const QString &event, const Json &args);

    QPointer<SocketIoClient> m_socket;
    std::optional<QString> m_currentRoomId;
    std::optional<QString> m_myUserId;
    QString m_roomToJoin;      // the order given to the latest connect()
    LatestOnly m_latest;       // a connect() overtaken by a newer connect() or disconnect() stops
    std::optional<std::chrono::milliseconds> m_testDelay;
    std::optional<std::chrono::milliseconds> m_testDelayMax;
};
