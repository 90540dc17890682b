#pragma once
#include "core/json.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>

class QTimer;
class QWebSocket;

struct SocketIoOptions
{
    QString nsp = QStringLiteral("/");            // the namespace joined
    QString path = QStringLiteral("/socket.io");  // the Engine.IO path on the server
    Json auth;                                     // the CONNECT payload; null sends none
    bool reconnection = true;
    std::chrono::milliseconds reconnectionDelay{1000};
    std::chrono::milliseconds reconnectionDelayMax{5000};
    double randomizationFactor = 0.5;
    // One attempt's bound from opening the transport to the namespace's answer.
    std::chrono::milliseconds connectTimeout{20000};
};

// A Socket.IO 5 client over Engine.IO 4 on a WebSocket alone: the handshake, one namespace with
// its auth payload, the server's pings answered, events both ways with acknowledgements, and
// reconnection with growing, jittered delays after the connection is lost. Text packets only.
//
// The auth payload is sent only inside the CONNECT packet and is never logged.
class SocketIoClient : public QObject
{
    Q_OBJECT
public:
    using AckCallback = std::function<void(const Json &args)>;

    // `server` is the service's address (http or https); only its scheme, host and port are used.
    SocketIoClient(const QUrl &server, SocketIoOptions options, QObject *parent = nullptr);
    ~SocketIoClient() override;

    // Starts connecting (again, after close()); does nothing while connecting or connected.
    void open();
    // Leaves the namespace and closes the transport; reports disconnected("io client disconnect")
    // when it was connected. No reconnection follows.
    void close();

    bool isConnected() const { return m_connected; }
    bool isActive() const { return m_active; }
    const SocketIoOptions &options() const { return m_options; }
    // The WebSocket address of the Engine.IO endpoint.
    QUrl endpoint() const;

    // Sends an event with its arguments (a JSON list, or one value); `ack` runs with the server's
    // answer when given. Dropped (false) while not connected.
    bool emitEvent(const QString &event, const Json &args = Json::array(), AckCallback ack = {});
    // Answers an event of the server that asked for an acknowledgement.
    bool sendAck(int ackId, const Json &args = Json::array());

Q_SIGNALS:
    // The namespace accepted the connection; its payload (usually {"sid": ...}).
    void connected(const Json &payload);
    // The connection was up and is gone: "io client disconnect", "io server disconnect",
    // "transport close", "transport error", "ping timeout".
    void disconnected(const QString &reason);
    // An attempt failed: the namespace refused it (its message) or the transport did not open.
    void connectError(const QString &error);
    // The transport's own failure text.
    void transportError(const QString &error);
    // An event of the server: its name, its arguments as a list, and the ack id it asked for (-1: none).
    void eventReceived(const QString &event, const Json &args, int ackId);

private:
    void startAttempt();
    void dropTransport();
    void onTextMessage(const QString &message);
    void onEnginePacket(QChar type, QStringView data);
    void onSocketPacket(QStringView packet);
    void onTransportLost(const QString &reason);
    void scheduleReconnect();
    bool sendSocketPacket(int type, const QString &body);
    std::chrono::milliseconds nextDelay();

    QUrl m_server;
    SocketIoOptions m_options;
    QWebSocket *m_socket = nullptr;
    QTimer *m_pingWatch;
    QTimer *m_reconnectTimer;
    QTimer *m_connectTimer;
    bool m_active = false;      // the user wants a connection
    bool m_connected = false;   // the namespace accepted us
    bool m_engineOpen = false;  // Engine.IO's open packet arrived
    int m_attempts = 0;         // reconnection attempts since the last success
    int m_nextAckId = 0;
    QHash<int, AckCallback> m_acks;
};
