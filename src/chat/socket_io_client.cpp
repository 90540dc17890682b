/*
 * Speaks Socket.IO over one WebSocket at a time: an attempt opens the transport, waits for the
 * Engine.IO open packet, sends the namespace's CONNECT and waits for its answer. Incoming text
 * passes from onTextMessage() to onEnginePacket() to onSocketPacket(), each taking off one layer.
 * m_active, m_engineOpen and m_connected record how far the connection has come, while three
 * timers bound the server's silence, the attempt and the pause before the next one. Losses of the
 * transport meet in onTransportLost(), which decides whether to retry; a disconnect or refusal
 * sent by the namespace ends the connection until open() is called again.
 */
#include "chat/socket_io_client.h"
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcSocketIo, "SocketIo")

namespace {
// Engine.IO packet types, as the first character of a text frame.
constexpr char16_t kEngineOpen = u'0';
constexpr char16_t kEngineClose = u'1';
constexpr char16_t kEnginePing = u'2';
constexpr char16_t kEnginePong = u'3';
constexpr char16_t kEngineMessage = u'4';
constexpr char16_t kEngineNoop = u'6';

// Socket.IO packet types.
enum SocketPacket {
    PacketConnect = 0,
    PacketDisconnect = 1,
    PacketEvent = 2,
    PacketAck = 3,
    PacketConnectError = 4,
    PacketBinaryEvent = 5,
    PacketBinaryAck = 6,
};

// Used until the open packet says otherwise.
constexpr int kDefaultPingIntervalMs = 25000;
constexpr int kDefaultPingTimeoutMs = 20000;

QString compact(const Json &value)
{
    return QString::fromUtf8(jsonBytes(value));
}
} // namespace

SocketIoClient::SocketIoClient(const QUrl &server, SocketIoOptions options, QObject *parent)
    : QObject(parent), m_server(server), m_options(std::move(options)), m_pingWatch(new QTimer(this)),
      m_reconnectTimer(new QTimer(this)), m_connectTimer(new QTimer(this))
{
    // "chat" becomes "/chat" and an empty name becomes "/". onSocketPacket() compares names
    // exactly, and a name it reads from a packet starts with a slash, so without this nothing
    // would match.
    if (m_options.nsp.isEmpty() || !m_options.nsp.startsWith(QLatin1Char('/')))
        m_options.nsp.prepend(QLatin1Char('/'));
    for (QTimer *timer : {m_pingWatch, m_reconnectTimer, m_connectTimer})
        timer->setSingleShot(true);
    connect(m_pingWatch, &QTimer::timeout, this, [this] { onTransportLost(QStringLiteral("ping timeout")); });
    connect(m_connectTimer, &QTimer::timeout, this, [this] { onTransportLost(QStringLiteral("timeout")); });
    connect(m_reconnectTimer, &QTimer::timeout, this, &SocketIoClient::startAttempt);
}

SocketIoClient::~SocketIoClient()
{
    if (m_socket) {
        // Detached before abort(), so that a signal raised while aborting cannot reach a client
        // that is being destroyed.
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
    }
}

QUrl SocketIoClient::endpoint() const
{
    QUrl url;
    url.setScheme(m_server.scheme() == QLatin1String("https") || m_server.scheme() == QLatin1String("wss")
                      ? QStringLiteral("wss")
                      : QStringLiteral("ws"));
    url.setHost(m_server.host());
    url.setPort(m_server.port());
    QString path = m_options.path;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("EIO"), QStringLiteral("4"));
    query.addQueryItem(QStringLiteral("transport"), QStringLiteral("websocket"));
    url.setQuery(query);
    return url;
}

void SocketIoClient::open()
{
    // Also true during the pause before a reconnection, so open() does not cut that pause short.
    if (m_active)
        return;
    m_active = true;
    m_attempts = 0;
    startAttempt();
}

void SocketIoClient::startAttempt()
{
    if (!m_active)
        return;
    dropTransport();
    m_engineOpen = false;
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    connect(m_socket, &QWebSocket::textMessageReceived, this, &SocketIoClient::onTextMessage);
    connect(m_socket, &QWebSocket::disconnected, this, [this] { onTransportLost(QStringLiteral("transport close")); });
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
        // The server closing the connection is a close, not a failure.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            onTransportLost(QStringLiteral("transport close"));
            return;
        }
        // The text is read before anything is emitted, because onTransportLost() lets go of the
        // socket. A listener of transportError() may delete this client, hence the guard; if it
        // calls close() instead, onTransportLost() finds nothing active and does not retry.
        const QString text = m_socket ? m_socket->errorString() : QString();
        QPointer<SocketIoClient> self(this);
        Q_EMIT transportError(text);
        if (self)
            onTransportLost(QStringLiteral("transport error"));
    });
    qCDebug(lcSocketIo) << "opening" << endpoint().toString();
    // Runs on past the Engine.IO handshake: the namespace's CONNECT answer or dropTransport()
    // stops it, so a server that opens the transport but never answers the namespace still times
    // out.
    m_connectTimer->start(m_options.connectTimeout);
    m_socket->open(endpoint());
}

void SocketIoClient::dropTransport()
{
    m_pingWatch->stop();
    m_connectTimer->stop();
    if (!m_socket)
        return;
    QWebSocket *old = m_socket;
    m_socket = nullptr;
    // Without this the old socket's late "disconnected" would land in onTransportLost() and be
    // taken for the loss of the connection that replaced it.
    disconnect(old, nullptr, this, nullptr);
    if (old->state() == QAbstractSocket::ConnectedState) {
        // Let what was written (the namespace's goodbye) reach the server before the socket goes.
        old->flush();
        // The closing handshake finishes later, so the socket deletes itself once it is
        // disconnected, or after the second below if the peer does not answer. deleteLater()
        // matters because this code can run inside one of the socket's own signals.
        connect(old, &QWebSocket::disconnected, old, &QObject::deleteLater);
        old->close();
        QTimer::singleShot(1000, old, &QObject::deleteLater);
    } else {
        old->abort();
        old->deleteLater();
    }
}

void SocketIoClient::close()
{
    // Remembered because the flags are cleared before the signal goes out: a listener of
    // disconnected() already sees isConnected() false. The goodbye must be sent before
    // m_engineOpen is cleared, as sendSocketPacket() refuses afterwards.
    const bool wasConnected = m_connected;
    m_active = false;
    m_reconnectTimer->stop();
    if (m_connected)
        sendSocketPacket(PacketDisconnect, QString());
    m_connected = false;
    m_engineOpen = false;
    // Callbacks still waiting for an answer are discarded without being run.
    m_acks.clear();
    dropTransport();
    if (wasConnected)
        Q_EMIT disconnected(QStringLiteral("io client disconnect"));
}

void SocketIoClient::onTextMessage(const QString &message)
{
    if (message.isEmpty())
        return;
    // Any packet shows the server is alive.
    if (m_engineOpen)
        m_pingWatch->start();
    onEnginePacket(message.at(0), QStringView(message).mid(1));
}

void SocketIoClient::onEnginePacket(QChar type, QStringView data)
{
    switch (type.unicode()) {
    case kEngineOpen: {
        const auto handshake = parseJson(data.toUtf8());
        int interval = kDefaultPingIntervalMs;
        int timeout = kDefaultPingTimeoutMs;
        if (handshake && handshake->is_object()) {
            interval = int(jsonInt(*handshake, "pingInterval", interval));
            timeout = int(jsonInt(*handshake, "pingTimeout", timeout));
        }
        m_engineOpen = true;
        // The server may stay silent for one ping interval plus the grace it announced: 25000 +
        // 20000 = 45000 ms with the defaults. onTextMessage() restarts the watch with this same
        // interval.
        m_pingWatch->setInterval(interval + timeout);
        m_pingWatch->start();
        // Carries the auth payload directly after the namespace: for "/chat" the frame is 40/chat,
        // followed by the JSON. Null auth sends no payload at all.
        sendSocketPacket(PacketConnect, m_options.auth.is_null() ? QString() : compact(m_options.auth));
        break;
    }
    case kEngineClose:
        onTransportLost(QStringLiteral("transport close"));
        break;
    case kEnginePing:
        if (m_socket)
            m_socket->sendTextMessage(QString(QChar(kEnginePong)) + data.toString());
        break;
    case kEngineMessage:
        onSocketPacket(data);
        break;
    case kEnginePong:
    case kEngineNoop:
        break;
    default:
        qCWarning(lcSocketIo) << "unknown Engine.IO packet type" << type;
    }
}

// Reads type, namespace, ack id and JSON in that order, the last three being optional. In
// 2/chat,7["typing",true] the type is 2, the namespace "/chat", the ack id 7 and the payload the
// list.
void SocketIoClient::onSocketPacket(QStringView packet)
{
    if (packet.isEmpty() || !packet.at(0).isDigit())
        return;
    const int type = packet.at(0).digitValue();
    qsizetype i = 1;
    if (type == PacketBinaryEvent || type == PacketBinaryAck) {
        qCWarning(lcSocketIo) << "binary packets are not supported; dropped";
        return;
    }
    QString nsp = QStringLiteral("/");
    if (i < packet.size() && packet.at(i) == QLatin1Char('/')) {
        const qsizetype comma = packet.indexOf(QLatin1Char(','), i);
        // Without a comma the name runs to the end of the packet, as in 0/chat, and neither id nor
        // payload follows.
        const qsizetype end = comma < 0 ? packet.size() : comma;
        nsp = packet.mid(i, end - i).toString();
        i = comma < 0 ? packet.size() : comma + 1;
    }
    if (nsp != m_options.nsp)
        return;
    int ackId = -1;
    const qsizetype digits = i;
    while (i < packet.size() && packet.at(i).isDigit())
        ++i;
    if (i > digits)
        ackId = packet.mid(digits, i - digits).toInt();
    std::optional<Json> payload;
    if (i < packet.size()) {
        payload = parseJson(packet.mid(i).toUtf8());
        if (!payload) {
            qCWarning(lcSocketIo) << "packet with unreadable data dropped";
            return;
        }
    }

    switch (type) {
    case PacketConnect:
        // A repeated CONNECT is ignored, so connected() is emitted once for each connection.
        if (m_connected)
            return;
        m_connectTimer->stop();
        m_connected = true;
        m_attempts = 0;
        Q_EMIT connected(payload.value_or(Json::object()));
        break;
    case PacketDisconnect: {
        // The server sent us away: no reconnection.
        const bool wasConnected = m_connected;
        // All state is settled before the signal, so a listener may call open() from its slot and
        // nothing here undoes it.
        m_active = false;
        m_connected = false;
        m_acks.clear();
        dropTransport();
        if (wasConnected)
            Q_EMIT disconnected(QStringLiteral("io server disconnect"));
        break;
    }
    case PacketEvent:
        if (!m_connected || !payload || !payload->is_array() || payload->empty() || !(*payload)[0].is_string())
            return;
        {
            const QString name = fromStd((*payload)[0].get<std::string>());
            Json args = Json::array();
            for (size_t k = 1; k < payload->size(); ++k)
                args.push_back((*payload)[k]);
            Q_EMIT eventReceived(name, args, ackId);
        }
        break;
    case PacketAck: {
        // take() removes the callback before it runs, so a second answer with the same id finds
        // nothing; an unknown id gives an empty callback and is ignored.
        AckCallback callback = m_acks.take(ackId);
        if (callback)
            callback(payload && payload->is_array() ? *payload : Json::array());
        break;
    }
    case PacketConnectError: {
        // The namespace refused us (a middleware's error): no reconnection.
        QString message = QStringLiteral("connect error");
        if (payload && payload->is_object())
            message = jsonString(*payload, "message", message);
        else if (payload && payload->is_string())
            message = fromStd(payload->get<std::string>());
        m_active = false;
        m_connected = false;
        dropTransport();
        Q_EMIT connectError(message);
        break;
    }
    default:
        break;
    }
}

void SocketIoClient::onTransportLost(const QString &reason)
{
    const bool wasConnected = m_connected;
    m_connected = false;
    m_engineOpen = false;
    m_acks.clear();
    dropTransport();
    // A listener may delete this client during the signal. It may also call close(), which is why
    // m_active is read again afterwards before a retry is scheduled.
    QPointer<SocketIoClient> self(this);
    if (wasConnected)
        Q_EMIT disconnected(reason);
    else if (m_active)
        Q_EMIT connectError(reason);
    if (!self)
        return;
    if (m_active && m_options.reconnection)
        scheduleReconnect();
    else
        m_active = false;
}

void SocketIoClient::scheduleReconnect()
{
    const auto delay = nextDelay();
    qCDebug(lcSocketIo) << "reconnecting in" << delay.count() << "ms";
    m_reconnectTimer->start(delay);
}

std::chrono::milliseconds SocketIoClient::nextDelay()
{
    // Doubling from the first delay up to the largest, each spread by the randomisation factor.
    const double base = double(m_options.reconnectionDelay.count());
    // With a base of 1000 ms the delays double as 1000, 2000, 4000; the exponent stops at 30,
    // however many attempts fail.
    double ms = base * std::pow(2.0, std::min(m_attempts, 30));
    ++m_attempts;
    if (m_options.randomizationFactor > 0) {
        const double rand = QRandomGenerator::global()->generateDouble();
        // The same random number sets the size and the direction of the spread. For 1000 ms and
        // factor 0.5, 0.75 gives 375 and an odd first decimal, so 1375 ms; 0.25 gives 125 and an
        // even one, so 875 ms.
        const double deviation = std::floor(rand * m_options.randomizationFactor * ms);
        ms = (int(std::floor(rand * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    // Capped after the spread, so the jitter cannot exceed the largest delay.
    ms = std::min(ms, double(m_options.reconnectionDelayMax.count()));
    return std::chrono::milliseconds(qint64(std::max(ms, 0.0)));
}

bool SocketIoClient::sendSocketPacket(int type, const QString &body)
{
    // Asks for the open Engine.IO layer, not for m_connected, because the CONNECT packet itself
    // passes through here before the namespace has accepted.
    if (!m_socket || !m_engineOpen)
        return false;
    QString text = QChar(kEngineMessage) + QString::number(type);
    if (m_options.nsp != QLatin1String("/"))
        text += m_options.nsp + QLatin1Char(',');
    text += body;
    m_socket->sendTextMessage(text);
    return true;
}

bool SocketIoClient::emitEvent(const QString &event, const Json &args, AckCallback ack)
{
    if (!m_connected)
        return false;
    Json packet = Json::array({toStd(event)});
    // A list is spread into separate arguments after the event name; anything else, null included,
    // becomes a single argument.
    if (args.is_array()) {
        for (const Json &arg : args)
            packet.push_back(arg);
    } else {
        packet.push_back(args);
    }
    QString body;
    if (ack) {
        // Ids keep counting across reconnections, so an id from an earlier connection is not
        // handed out again after m_acks was cleared.
        const int id = m_nextAckId++;
        m_acks.insert(id, std::move(ack));
        body = QString::number(id);
    }
    return sendSocketPacket(PacketEvent, body + compact(packet));
}

bool SocketIoClient::sendAck(int ackId, const Json &args)
{
    if (!m_connected || ackId < 0)
        return false;
    return sendSocketPacket(PacketAck, QString::number(ackId) + compact(args.is_array() ? args : Json::array({args})));
}
