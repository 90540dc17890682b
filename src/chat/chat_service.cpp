/*
 * Runs one shared Socket.IO connection to the chat's namespace and turns its events into Qt
 * signals. connect() reads the access token, takes the user's id from it, then opens a client
 * whose handlers report the state, join the room and pass events to onEvent. joinRoom and
 * sendMessage act only while that client is connected. m_latest lets a newer connect() or a
 * disconnect() overtake one that is still waiting for its token.
 */
#include "chat/chat_service.h"
#include "chat/chat_api.h"
#include "core/api_service.h"
#include "core/spawn.h"
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcChatService, "ChatService")

namespace {
const QString kNamespace = QStringLiteral("/chat");

QString payloadText(const Json &args)
{
    const Json &payload = args.is_array() && !args.empty() ? args[0] : args;
    return QString::fromUtf8(jsonBytes(payload));
}
} // namespace

ChatService::ChatService() = default;

ChatService &ChatService::instance()
{
    // Held by pointer and not deleted, so references to it stay valid while other statics are
    // destroyed at exit.
    static ChatService *service = new ChatService;
    return *service;
}

QString ChatService::socketBaseUrl()
{
    QString base = ChatApi::baseUrl();
    // Slashes go first, since they would hide the suffix: a base ending in "/api/v1//" loses two
    // slashes, then the 7 characters of "/api/v1".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (base.endsWith(QLatin1String("/api/v1")))
        base.chop(7);
    return base;
}

// Reads only the middle part of the token. No value, with the reason in error, means it could not
// be read; an empty string means it was read but names no user.
std::optional<QString> ChatService::userIdFromToken(const QString &token, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<QString> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() != 3)
        return fail(QStringLiteral("the token does not have three parts"));
    // Without the abort flag a character outside the alphabet would be skipped and the rest
    // decoded into a wrong payload.
    const auto decoded = QByteArray::fromBase64Encoding(
        parts[1].toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return fail(QStringLiteral("the payload is not base64url"));
    const auto payload = parseJson(*decoded);
    if (!payload || !payload->is_object())
        return fail(QStringLiteral("the payload is not a JSON map"));
    // "sub" wins; a null "sub" counts as absent and "user_id" is tried.
    for (const char *key : {"sub", "user_id"}) {
        const auto it = payload->find(key);
        if (it != payload->end() && !it->is_null())
            return jsonText(*it);
    }
    return QString();
}

QCoro::Task<> ChatService::connect(QString orderId)
{
    try {
        if (m_socket && m_socket->isConnected() && m_currentRoomId == orderId)
            co_return;
        // One live socket at most: the previous one is closed and detached, connected or not.
        if (m_socket)
            disconnect();
        // Taken after disconnect(), whose m_latest.drop() would make an earlier ticket stale at
        // once.
        const LatestOnly::Ticket ticket = m_latest.next();

        const std::optional<QString> token = co_await ApiService::getAccessToken();
        if (!ticket.isCurrent())
            co_return;   // a newer connect() or a disconnect() came while the token was read
        if (!token || token->isEmpty()) {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ❌ Cannot connect — no auth token");
            co_return;
        }

        QString why;
        // A token that cannot be decoded is still sent to the server; just the id is not updated.
        if (const auto id = userIdFromToken(*token, &why)) {
            m_myUserId = *id;
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 👤 My userId = ") + *id;
        } else {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ⚠️ JWT decode failed: ") + why;
        }

        const QString base = socketBaseUrl();
        qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 🔌 Connecting to ") + base + kNamespace
                                                 + QStringLiteral(" ...");
        SocketIoOptions options;
        options.nsp = kNamespace;
        options.auth = Json::object({{"token", toStd(*token)}});
        if (m_testDelay)
            options.reconnectionDelay = *m_testDelay;
        if (m_testDelayMax)
            options.reconnectionDelayMax = *m_testDelayMax;
        // Set before open(): the connected handler joins this room each time it runs, so a
        // reconnected socket enters it again.
        m_roomToJoin = orderId;
        auto *socket = new SocketIoClient(QUrl(base), std::move(options), this);
        m_socket = socket;

        QObject::connect(socket, &SocketIoClient::connected, this, [this] {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ✅ Socket connected!");
            Q_EMIT connectionChanged(true);
            joinRoom(m_roomToJoin);
        });
        QObject::connect(socket, &SocketIoClient::disconnected, this, [this](const QString &) {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 🔌 Socket disconnected");
            Q_EMIT connectionChanged(false);
        });
        QObject::connect(socket, &SocketIoClient::connectError, this, [this](const QString &error) {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ❌ Connect error → ") + error;
            Q_EMIT connectFailed(error);
        });
        QObject::connect(socket, &SocketIoClient::transportError, this, [](const QString &error) {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ❌ Socket error → ") + error;
        });
        QObject::connect(socket, &SocketIoClient::eventReceived, this,
                         [this](const QString &event, const Json &args, int) { onEvent(event, args); });
        // Opened last, when the handlers are in place and no early signal can be missed.
        socket->open();
    } catch (...) {
        // Exceptions stop here, so whoever awaits connect() carries on as if it had returned
        // normally.
        qCWarning(lcChatService).noquote() << QStringLiteral("ChatService: ❌ Exception during connect: ")
                                                    + exceptionText(std::current_exception());
    }
}

void ChatService::onEvent(const QString &event, const Json &args)
{
    // Socket.IO delivers arguments as an array; the first is the payload, and without one it is
    // null. A new_message with no payload therefore fails in fromJson and is logged.
    const Json payload = args.is_array() && !args.empty() ? args[0] : Json();
    if (event == QLatin1String("connected")) {
        qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 🤝 Server ack → ") + payloadText(args);
        Q_EMIT connectedAck(payload);
    } else if (event == QLatin1String("new_message")) {
        qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 💬 new_message → ") + payloadText(args);
        try {
            const ChatMessage message = ChatMessage::fromJson(Json(payload));
            Q_EMIT messageReceived(message);
        } catch (const std::exception &e) {
            qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ❌ parse error — ")
                                                     + QString::fromUtf8(e.what());
        }
    } else if (event == QLatin1String("room_joined")) {
        qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 📥 room_joined → ") + payloadText(args);
    } else if (event == QLatin1String("error")) {
        qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ⚠️ Server error event → ")
                                                 + payloadText(args);
    }
}

void ChatService::joinRoom(const QString &orderId)
{
    if (!m_socket || !m_socket->isConnected())
        return;
    qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 📥 Emitting join_room for ") + orderId;
    m_socket->emitEvent(QStringLiteral("join_room"), Json::array({Json::object({{"roomId", toStd(orderId)}})}));
    // Set on sending, without waiting for room_joined; connect() compares it to see whether the
    // room is already served.
    m_currentRoomId = orderId;
}

void ChatService::sendMessage(const QString &roomId, const QString &content)
{
    if (!m_socket || !m_socket->isConnected()) {
        qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: ⚠️ Cannot send — socket not connected");
        return;
    }
    qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 📤 Sending message to room ") + roomId;
    Json message = Json::object({{"roomId", toStd(roomId)}, {"content", toStd(content)}, {"messageType", "TEXT"}});
    m_socket->emitEvent(QStringLiteral("send_message"), Json::array({message}));
}

void ChatService::disconnect()
{
    qCInfo(lcChatService).noquote() << QStringLiteral("ChatService: 🔌 Disconnecting...");
    // Cancels a connect() still waiting for its token, which would otherwise open a socket after
    // this call.
    m_latest.drop();
    if (SocketIoClient *socket = m_socket) {
        // Cleared before close(), so a slot that runs on the closing signal finds no socket, and
        // joinRoom and sendMessage return early.
        m_socket = nullptr;
        // The client reports its own "disconnect" first; then it is detached and forgotten.
        socket->close();
        QObject::disconnect(socket, nullptr, this, nullptr);
        // Deleted later, since this call may come from one of the socket's own signals.
        socket->deleteLater();
    }
    m_currentRoomId.reset();
    // Sent even with no socket, so a listener may hear false twice.
    Q_EMIT connectionChanged(false);
}

void ChatService::setReconnectionDelaysForTests(std::chrono::milliseconds first, std::chrono::milliseconds max)
{
    // Read by the next connect(); a running socket keeps its delays.
    m_testDelay = first;
    m_testDelayMax = max;
}

void ChatService::resetForTests()
{
    if (m_socket) {
        // Detached before close(), unlike in disconnect(), so no closing signal reaches the
        // service's listeners.
        QObject::disconnect(m_socket, nullptr, this, nullptr);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    m_latest.drop();
    m_currentRoomId.reset();
    m_myUserId.reset();
    m_roomToJoin.clear();
    m_testDelay.reset();
    m_testDelayMax.reset();
}
