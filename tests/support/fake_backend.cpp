/*
 * Listens on the loopback address, parses HTTP requests by hand and answers them from scripted
 * routes. Bytes from a socket gather in a buffer until onReadyRead finds a whole request, which is
 * recorded, announced by signal and passed to respond. The answer comes from the override first,
 * then from the route table, and is written at once, after a delay, or when the test releases a
 * held route. Routes and holds share one key form: the method, a space and the path.
 */
#include "support/fake_backend.h"
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QScopeGuard>

FakeResponse FakeResponse::json(int status, const Json &body)
{
    FakeResponse r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    r.body = jsonBytes(body);
    return r;
}

// The given status goes only into the body, so envelope(403, ...) arrives as HTTP 200 with 403
// inside.
FakeResponse FakeResponse::envelope(int status, const Json &response, const QString &message)
{
    Json body = Json::object();
    body["status"] = status;
    body["message"] = message.toStdString();
    body["response"] = response;
    return json(200, body);
}

FakeResponse FakeResponse::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    FakeResponse r;
    r.status = status;
    if (!contentType.isEmpty())
        r.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    r.body = body;
    return r;
}

FakeResponse FakeResponse::hang()
{
    FakeResponse r;
    r.noAnswer = true;
    return r;
}

Json RecordedRequest::json() const
{
    return parseJson(body).value_or(Json());
}

FakeBackend::FakeBackend(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            // The socket is still inside its own signal here, hence deleteLater. Its buffer goes
            // at once, so a later socket at the same address cannot inherit the bytes.
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

FakeBackend::~FakeBackend() = default;

bool FakeBackend::start(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }
quint16 FakeBackend::port() const { return m_server->serverPort(); }
QString FakeBackend::rootUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
QString FakeBackend::baseUrl() const { return rootUrl() + QStringLiteral("/api/v1"); }

// A single answer is a sequence of one, which is never used up, so it repeats for every matching
// request. Setting a route again replaces the earlier one.
void FakeBackend::on(const QByteArray &method, const QString &path, FakeResponse response)
{
    m_routes[QString::fromLatin1(method) + QLatin1Char(' ') + path] = Route{{std::move(response)}, {}};
}

void FakeBackend::onSequence(const QByteArray &method, const QString &path, QList<FakeResponse> responses)
{
    m_routes[QString::fromLatin1(method) + QLatin1Char(' ') + path] = Route{std::move(responses), {}};
}

void FakeBackend::onHandler(const QByteArray &method, const QString &path, Handler handler)
{
    m_routes[QString::fromLatin1(method) + QLatin1Char(' ') + path] = Route{{}, std::move(handler)};
}

void FakeBackend::clearScript()
{
    m_routes.clear();
    m_held.clear();
}

namespace {
QString routeKey(const QByteArray &method, const QString &path)
{
    return QString::fromLatin1(method) + QLatin1Char(' ') + path;
}

// The client may have gone while the answer waited, which leaves the pointer null.
// disconnectFromHost closes only after the pending bytes are written.
void sendAnswer(const QPointer<QTcpSocket> &target, const QByteArray &answer)
{
    if (!target)
        return;
    target->write(answer);
    target->flush();
    target->disconnectFromHost();
}
} // namespace

// The lookup itself inserts an empty list, and the key's presence marks the route as held. A
// second hold keeps the answers already waiting.
void FakeBackend::hold(const QByteArray &method, const QString &path) { m_held[routeKey(method, path)]; }

// Sends one waiting answer and leaves the route held, so later requests wait too. False means
// nothing was waiting, which is what ends releaseAll.
bool FakeBackend::release(const QByteArray &method, const QString &path, Which which)
{
    auto it = m_held.find(routeKey(method, path));
    if (it == m_held.end() || it->isEmpty())
        return false;
    const Held held = which == Which::Oldest ? it->takeFirst() : it->takeLast();
    sendAnswer(held.socket, held.answer);
    return true;
}

void FakeBackend::releaseAll(const QByteArray &method, const QString &path)
{
    while (release(method, path)) {
    }
}

int FakeBackend::heldCount(const QByteArray &method, const QString &path) const
{
    // Unlike the index operator, value() does not insert, so asking does not start a hold.
    return int(m_held.value(routeKey(method, path)).size());
}

// A path given without a query matches requests with any query; /stores/?a=1 matches only that
// one.
QList<RecordedRequest> FakeBackend::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> out;
    for (const auto &r : m_requests)
        if (r.method == method && (r.path == path || r.path + QLatin1Char('?') + r.query == path))
            out.append(r);
    return out;
}

FakeResponse FakeBackend::answerFor(const RecordedRequest &request)
{
    if (m_override)
        if (std::optional<FakeResponse> answer = m_override(request))
            return *answer;
    return scriptedAnswer(request);
}

// For /stores/?a=1 the key with the query is tried first, then the plain path. A sequence gives up
// its answers until one is left, and that one repeats: A, B, C serves four requests as A, B, C, C.
// An empty sequence falls through to the next key or to the 404.
FakeResponse FakeBackend::scriptedAnswer(const RecordedRequest &request)
{
    const QString method = QString::fromLatin1(request.method) + QLatin1Char(' ');
    QStringList keys;
    if (!request.query.isEmpty())
        keys << method + request.path + QLatin1Char('?') + request.query;
    keys << method + request.path;
    for (const QString &key : keys) {
        auto it = m_routes.find(key);
        if (it == m_routes.end())
            continue;
        if (it->handler)
            return it->handler(request);
        if (it->sequence.size() > 1)
            return it->sequence.takeFirst();
        if (!it->sequence.isEmpty())
            return it->sequence.first();
    }
    return FakeResponse::json(404, Json{{"detail", "Not found."}});
}

void FakeBackend::onReadyRead(QTcpSocket *socket)
{
    // Answering may close the socket and drop its entry, so work on a copy.
    QPointer<QTcpSocket> alive(socket);
    QByteArray buffer = m_buffers.take(socket) + socket->readAll();
    // While a request is incomplete the function just returns: the guard puts the bytes back, and
    // the next readyRead parses them from the start again. Nothing is stored for a socket that is
    // no longer connected.
    const auto keepRest = qScopeGuard([&] {
        if (alive && alive->state() == QAbstractSocket::ConnectedState && !buffer.isEmpty())
            m_buffers.insert(socket, buffer);
    });
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = QString::fromUtf8(requestLine.value(1));
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const int colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
        }
        qsizetype consumed = headerEnd + 4;
        if (request.headers.value("transfer-encoding").toLower() == "chunked") {
            QByteArray body;
            qsizetype pos = consumed;
            for (;;) {
                const qsizetype lineEnd = buffer.indexOf("\r\n", pos);
                if (lineEnd < 0)
                    return;
                bool ok = false;
                const qsizetype size = buffer.mid(pos, lineEnd - pos).trimmed().toLongLong(&ok, 16);
                if (!ok)
                    return;
                // The chunk's data and the CRLF after it must both be here. For "5", CRLF,
                // "hello", CRLF the size line ends at 1, the data starts at 3 and the next chunk
                // at 10, so ten bytes are needed.
                if (buffer.size() < lineEnd + 2 + size + 2)
                    return;
                if (size == 0) {
                    pos = lineEnd + 4;
                    break;
                }
                body += buffer.mid(lineEnd + 2, size);
                pos = lineEnd + 2 + size + 2;
            }
            request.body = body;
            consumed = pos;
        } else {
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            if (buffer.size() < consumed + length)
                return;
            request.body = buffer.mid(consumed, length);
            consumed += length;
        }
        buffer.remove(0, consumed);

        QString path = request.target;
        const int q = path.indexOf(QLatin1Char('?'));
        if (q >= 0) {
            request.query = path.mid(q + 1);
            path = path.left(q);
        }
        // Only seven characters go, so the slash stays: /api/v1/stores/ becomes /stores/.
        if (path.startsWith(QLatin1String("/api/v1/")))
            path = path.mid(7);
        request.path = path;
        // Recorded before it is answered, so hung and held requests count too.
        m_requests.append(request);
        Q_EMIT requestReceived(request);
        respond(socket, request);
        if (!alive)
            return;
    }
}

void FakeBackend::respond(QTcpSocket *socket, const RecordedRequest &request)
{
    // The answer is made on arrival even for a held route, so a sequence is used up in arrival
    // order, not release order.
    const FakeResponse response = answerFor(request);
    if (response.noAnswer)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + " Scripted\r\n";
    bool hasLength = false;
    for (const auto &h : response.headers) {
        out += h.first + ": " + h.second + "\r\n";
        if (h.first.toLower() == "content-length")
            hasLength = true;
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += response.body;
    QPointer<QTcpSocket> target(socket);
    // Holds are looked up without the query, so one hold covers the path with whatever query
    // arrives. A held answer ignores delayMs.
    if (auto held = m_held.find(routeKey(request.method, request.path)); held != m_held.end()) {
        held->append(Held{target, out});
        return;
    }
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, [target, out] { sendAnswer(target, out); });
    else
        sendAnswer(target, out);
}
