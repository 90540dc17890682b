/*
 * Gives the chat tests a token maker and two Socket.IO peers. One peer is a child Node process
 * whose standard output is collected line by line and whose address is read from the line it
 * prints once it listens. The other lives inside the test process: a TCP server accepts each
 * connection, peeks at the request head, then either hands the socket to a WebSocket server or
 * answers it from a table of scripted replies. Both peers depend on the test's event loop, so a
 * test must wait with the loop turning before it reads what was recorded.
 */
#pragma once
#include "core/json.h"
#include "support/test_helpers.h"
#include <QProcess>
#include <QStandardPaths>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>
#include <memory>

// A JSON Web Token with the given payload (unsigned: the client never checks the signature).
inline QString testToken(const Json &payload)
{
    // JWT parts are base64url without padding; plain base64 could put '+', '/' or '=' into the
    // token.
    const QByteArray header = QByteArray(R"({"alg":"none","typ":"JWT"})").toBase64(QByteArray::Base64UrlEncoding |
                                                                                  QByteArray::OmitTrailingEquals);
    const QByteArray body = jsonBytes(payload).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(header + '.' + body + ".c2lnbmF0dXJl");
}

// The real chat server (tools/chat-server, the npm socket.io package) on 127.0.0.1. Its packages
// come from the lock file through scripts/chat-server-deps.sh, which caches them outside the clone.
class RealChatServer
{
public:
    // Ends the child process even when a failed check leaves the test early.
    ~RealChatServer() { stop(); }

    // Empty when the server can run here; else why not.
    static QString unavailableReason()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty())
            return QStringLiteral("Node.js is not installed: the Socket.IO client is not tested against the real "
                                  "socket.io server");
        if (QStandardPaths::findExecutable(QStringLiteral("npm")).isEmpty())
            return QStringLiteral("npm is not installed: the chat server's packages cannot be installed");
        return {};
    }

    // Installs the packages once per test run; the failure text when that did not work.
    static QString prepare()
    {
        // Both outcomes last for the whole process: once either text is set, later calls return at
        // once. After a success `failure` is still empty, so an empty result means the packages
        // are ready.
        static QString modules;
        static QString failure;
        if (!modules.isEmpty() || !failure.isEmpty())
            return failure;
        const QString script = QFINDTESTDATA("../../scripts/chat-server-deps.sh");
        QProcess deps;
        deps.start(QStringLiteral("bash"), {script});
        // A script that cannot start, runs longer than 300000 ms (five minutes) or exits with a
        // non-zero code counts as failed.
        if (!deps.waitForFinished(300000) || deps.exitCode() != 0) {
            failure = QStringLiteral("installing the chat server's packages failed: ")
                      + QString::fromUtf8(deps.readAllStandardError());
            return failure;
        }
        // The whole standard output is taken as the module path, so the script may print nothing
        // else there; trimming drops the final newline. The copy in nodeModules() is what start()
        // hands to Node.
        modules = QString::fromUtf8(deps.readAllStandardOutput()).trimmed();
        nodeModules() = modules;
        return failure;
    }

    // Starts the server (on `port`, or a free one) and waits until it listens.
    bool start(quint16 port = 0)
    {
        // Ends a server started earlier by this object, so its port is free again before the new
        // one asks for it.
        stop();
        m_process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Node also looks in NODE_PATH for modules it does not find near the script, which lets
        // server.js load packages kept elsewhere. The path is empty until prepare() has succeeded,
        // so that call comes first.
        env.insert(QStringLiteral("NODE_PATH"), nodeModules());
        m_process->setProcessEnvironment(env);
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        // One signal can bring several lines or only part of one. The loop takes the complete
        // lines and leaves an unfinished one in the process buffer until its newline comes.
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, [this] {
            while (m_process->canReadLine())
                m_lines.append(QString::fromUtf8(m_process->readLine()).trimmed());
        });
        const QString script = QFINDTESTDATA("../../tools/chat-server/server.js");
        m_process->start(QStringLiteral("node"),
                         {script, QStringLiteral("--host"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                          QString::number(port)});
        if (!m_process->waitForStarted(10000))
            return false;
        // A started process is not yet a listening one, so success waits for the server's own
        // word, for up to 20 seconds.
        if (!waitForLine(QStringLiteral("listening "), 20000))
            return false;
        for (const QString &line : std::as_const(m_lines))
            if (line.startsWith(QLatin1String("listening ")))
                m_url = line.mid(10);
        m_port = quint16(QUrl(m_url).port());
        return true;
    }

    // Asks the process to end, and kills it if it has not done so within five seconds. The last
    // wait collects a killed process before the QProcess is destroyed. Without a process it does
    // nothing, so calling it twice does no harm.
    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(5000))
            m_process->kill();
        m_process->waitForFinished(2000);
        m_process.reset();
    }

    QString url() const { return m_url; }
    quint16 port() const { return m_port; }
    QStringList lines() const { return m_lines; }
    // Counts whole lines that are equal, while waitForLine() matches the beginning of a line.
    int countOf(const QString &line) const { return int(m_lines.count(line)); }
    void clearLines() { m_lines.clear(); }

    // Looks at the lines already collected before it waits, so an older line satisfies it; call
    // clearLines() first to wait for a new one. qWait() keeps the event loop turning, without
    // which no output would be read and the list could not grow.
    bool waitForLine(const QString &prefix, int ms = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms) {
            for (const QString &line : std::as_const(m_lines))
                if (line.startsWith(prefix))
                    return true;
            QTest::qWait(20);
        }
        return false;
    }

private:
    // A static inside a function needs no definition outside the header. All instances share the
    // path.
    static QString &nodeModules()
    {
        static QString path;
        return path;
    }

    std::unique_ptr<QProcess> m_process;
    QStringList m_lines;
    QString m_url;
    quint16 m_port = 0;
};

// Skips the test when the real server cannot run here; fails when it should run and does not.
#define REQUIRE_REAL_CHAT_SERVER(server)                                                                             \
    do {                                                                                                             \
        const QString why = RealChatServer::unavailableReason();                                                     \
        if (!why.isEmpty())                                                                                          \
            QSKIP(qPrintable(why));                                                                                  \
        const QString failed = RealChatServer::prepare();                                                            \
        QVERIFY2(failed.isEmpty(), qPrintable(failed));                                                              \
        QVERIFY2((server).start(), "the chat server did not start");                                                 \
    } while (false)

// A Socket.IO server of our own on a QWebSocketServer, for the faults a real server will not
// commit: it answers the handshake and the namespace as told, and records every frame. Plain HTTP
// requests to the same address (the chat service's REST calls) are answered from a script.
class FakeSocketIoServer : public QObject
{
public:
    // These settings are read when a client connects or joins the namespace, so set them before
    // that. The two times are in milliseconds and are only announced to the client; no timer here
    // sends pings.
    int pingInterval = 25000;
    int pingTimeout = 20000;
    bool acceptNamespace = true;
    Json connectedAck = Json{{"userId", "u-1"}};   // the "connected" event after the namespace; null: none

    struct HttpAnswer
    {
        int status = 200;
        QByteArray body;
    };
    // `target` keeps the query, and `authorization` holds the header's value with its scheme.
    struct HttpRequest
    {
        QByteArray method;
        QByteArray target;
        QByteArray authorization;
        QByteArray body;
    };

    // The WebSocket server does not listen itself. m_front owns the port and passes upgraded
    // sockets on, so one address serves both the socket and the REST calls.
    FakeSocketIoServer() : m_server(QStringLiteral("fake"), QWebSocketServer::NonSecureMode)
    {
        QObject::connect(&m_front, &QTcpServer::newConnection, this, [this] {
            // route() runs again with every batch of bytes, since a request may arrive in pieces.
            while (QTcpSocket *socket = m_front.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { route(socket); });
        });
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);   // goes with this server at the latest
                m_clients.append(socket);
                ++m_connections;
                m_paths.append(socket->requestUrl().path() + QLatin1Char('?') + socket->requestUrl().query());
                QObject::connect(socket, &QWebSocket::textMessageReceived, this,
                                 [this, socket](const QString &text) { onText(socket, text); });
                QObject::connect(socket, &QWebSocket::disconnected, this, [this, socket] {
                    m_clients.removeAll(socket);
                    ++m_closed;
                    socket->deleteLater();
                });
                // The Engine.IO open packet (type 0) has to be the first frame. The connection
                // count makes the session ids differ: "s1", then "s2" after a reconnection.
                socket->sendTextMessage(QStringLiteral(R"(0{"sid":"s%1","upgrades":[],"pingInterval":%2,"pingTimeout":%3,"maxPayload":1000000})")
                                            .arg(m_connections)
                                            .arg(pingInterval)
                                            .arg(pingTimeout));
            }
        });
    }

    ~FakeSocketIoServer() override
    {
        // Nothing a closing socket reports may reach this half-destroyed server.
        for (QWebSocket *client : std::as_const(m_clients)) {
            // Cut off before abort(), which can report the closing at once; that handler edits
            // m_clients, the list being walked here.
            QObject::disconnect(client, nullptr, this, nullptr);
            client->abort();
        }
        m_clients.clear();
        QObject::disconnect(&m_server, nullptr, this, nullptr);
        QObject::disconnect(&m_front, nullptr, this, nullptr);
        m_front.close();
    }

    // Port 0 takes a free one, and passing an earlier port brings the server back at the same
    // address.
    bool listen(quint16 port = 0) { return m_front.listen(QHostAddress::LocalHost, port); }
    // Stops new connections only; clients already connected stay. port() gives 0 afterwards, so
    // read it before closing.
    void close() { m_front.close(); }
    quint16 port() const { return m_front.serverPort(); }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

    // Answers for plain HTTP requests, by method and path (without the query).
    void onHttp(const QByteArray &method, const QByteArray &path, HttpAnswer answer)
    {
        // A second answer for the same route replaces the first, for requests that arrive from
        // then on.
        m_http.insert(method + ' ' + path, answer);
    }
    // The test decides when an answer goes out, as with FakeBackend: while a route is held its
    // answers wait until released, oldest first.
    void hold(const QByteArray &method, const QByteArray &path) { m_held[method + ' ' + path]; }
    // Sends one waiting answer and keeps the route held. False means that the route is not held or
    // that no request has reached it yet, so wait for heldCount() first.
    bool release(const QByteArray &method, const QByteArray &path)
    {
        auto it = m_held.find(method + ' ' + path);
        if (it == m_held.end() || it->isEmpty())
            return false;
        const auto [target, out] = it->takeFirst();
        sendHttp(target, out);
        return true;
    }
    int heldCount(const QByteArray &method, const QByteArray &path) const
    {
        return int(m_held.value(method + ' ' + path).size());
    }
    QList<HttpRequest> httpRequests(const QByteArray &method, const QByteArray &path) const
    {
        QList<HttpRequest> out;
        for (const HttpRequest &r : m_httpRequests)
            if (r.method == method && r.target.split('?').first() == path)
                out.append(r);
        return out;
    }

    // Every text frame a client sent, and the events of one name among them.
    QStringList received() const { return m_received; }
    // The closing quote in the prefix keeps "join" from matching "join_room". An event that asks
    // for an acknowledgement has an id before the bracket and is not found.
    QStringList eventsNamed(const QString &name) const
    {
        QStringList out;
        const QString prefix = QStringLiteral("42/chat,[\"") + name + QLatin1Char('"');
        for (const QString &frame : m_received)
            if (frame.startsWith(prefix))
                out.append(frame);
        return out;
    }
    int connections() const { return m_connections; }
    int closed() const { return m_closed; }
    int openClients() const { return int(m_clients.size()); }
    QStringList paths() const { return m_paths; }

    // The frame goes out exactly as given, so a test can send broken ones too.
    void sendToAll(const QString &frame)
    {
        for (QWebSocket *client : std::as_const(m_clients))
            client->sendTextMessage(frame);
    }
    void emitEvent(const QString &name, const Json &payload)
    {
        sendToAll(QStringLiteral("42/chat,") + QString::fromUtf8(jsonBytes(Json::array({toStd(name), payload}))));
    }
    void dropAll()
    {
        for (QWebSocket *client : m_clients)
            client->abort();
    }
    // Forgets the frames only; HTTP requests, paths and counters stay.
    void clear() { m_received.clear(); }

private:
    // A WebSocket upgrade goes to the WebSocket server; anything else is answered from the script.
    void route(QTcpSocket *socket)
    {
        // Peeks instead of reading, because the WebSocket server must still find the whole
        // handshake in the socket. An incomplete head is left there too and looked at again when
        // more bytes come.
        const QByteArray head = socket->peek(65536);
        const qsizetype end = head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray headers = head.left(end).toLower();
        if (headers.contains("upgrade: websocket")) {
            // From here on the bytes are WebSocket frames, which route() must not see.
            QObject::disconnect(socket, nullptr, this, nullptr);
            m_server.handleConnection(socket);
            return;
        }
        qsizetype length = 0;
        for (const QByteArray &line : head.left(end).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        // The 4 is the blank line after the headers: a head of 100 bytes with a body of 20 needs
        // 124 before it is read. Without a Content-Length the body counts as empty.
        if (head.size() < end + 4 + length)
            return;
        const QByteArray all = socket->read(end + 4 + length);
        const QList<QByteArray> first = all.left(all.indexOf("\r\n")).split(' ');
        HttpRequest request;
        request.method = first.value(0);
        request.target = first.value(1);
        request.body = all.mid(end + 4);
        // Taken from the original bytes, not the lower-cased copy, because a token is
        // case-sensitive.
        for (const QByteArray &line : all.left(end).split('\n'))
            if (line.toLower().startsWith("authorization:"))
                request.authorization = line.mid(14).trimmed();
        // Recorded before the answer goes out, so a held request is already visible to the test.
        m_httpRequests.append(request);
        const QByteArray route = request.method + ' ' + request.target.split('?').first();
        // The answer is fixed now, even if it is held; a later onHttp() does not change it. A
        // route without a script gets a 404.
        const HttpAnswer answer = m_http.value(route, HttpAnswer{404, "{\"message\":\"not found\"}"});
        const QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status)
                               + " X\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                               + QByteArray::number(answer.body.size()) + "\r\n\r\n" + answer.body;
        // The mere presence of the key means held, even with an empty list. The QPointer turns
        // null if the client goes away before the release, and sendHttp() then writes nothing.
        if (auto held = m_held.find(route); held != m_held.end())
            held->append({QPointer<QTcpSocket>(socket), out});
        else
            sendHttp(socket, out);
    }

    static void sendHttp(QPointer<QTcpSocket> target, const QByteArray &out)
    {
        if (!target)
            return;
        target->write(out);
        // Closes only after the pending bytes are written, as "Connection: close" announced.
        target->disconnectFromHost();
    }

    void onText(QWebSocket *socket, const QString &text)
    {
        m_received.append(text);
        // Only the request to join the namespace gets a reply, and it may carry data after the
        // name, hence the prefix test. Other frames are just recorded; a test sends any further
        // reply itself.
        if (text.startsWith(QLatin1String("40/chat"))) {
            socket->sendTextMessage(acceptNamespace ? QStringLiteral(R"(40/chat,{"sid":"n1"})")
                                                    : QStringLiteral(R"(44/chat,{"message":"unauthorized"})"));
            if (acceptNamespace && !connectedAck.is_null())
                socket->sendTextMessage(QStringLiteral("42/chat,")
                                        + QString::fromUtf8(jsonBytes(Json::array({"connected", connectedAck}))));
        }
    }

    QTcpServer m_front;
    QWebSocketServer m_server;
    QList<QWebSocket *> m_clients;
    QStringList m_received;
    QStringList m_paths;
    QMap<QByteArray, HttpAnswer> m_http;
    QMap<QByteArray, QList<QPair<QPointer<QTcpSocket>, QByteArray>>> m_held;   // "METHOD path": waiting answers
    QList<HttpRequest> m_httpRequests;
    int m_connections = 0;
    int m_closed = 0;
};
