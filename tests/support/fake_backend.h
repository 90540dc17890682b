#pragma once
#include "core/json.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class QTcpServer;
class QTcpSocket;

// One scripted answer.
struct FakeResponse
{
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    bool noAnswer = false;   // hold the connection open and never reply

    static FakeResponse json(int status, const Json &body);
    // The back-end's usual envelope: {"status": ..., "message": ..., "response": ...}.
    static FakeResponse envelope(int status, const Json &response, const QString &message = {});
    static FakeResponse text(int status, const QByteArray &body, const QByteArray &contentType = "text/plain");
    static FakeResponse hang();
};

// One request as it arrived.
struct RecordedRequest
{
    QByteArray method;
    QString target;    // path and query as sent, e.g. /api/v1/stores/?a=1
    QString path;      // target without the query and without the /api/v1 prefix
    QString query;
    QMap<QByteArray, QByteArray> headers;   // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    Json json() const;
};

// A real HTTP/1.1 server on 127.0.0.1 at a random port, answering from a script.
class FakeBackend : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest &)>;

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    bool start(quint16 port = 0);
    quint16 port() const;
    QString rootUrl() const;   // http://127.0.0.1:PORT
    QString baseUrl() const;   // http://127.0.0.1:PORT/api/v1

    // Paths are matched without the /api/v1 prefix; a path with a query matches before one without.
    void on(const QByteArray &method, const QString &path, FakeResponse response);
    void onSequence(const QByteArray &method, const QString &path, QList<FakeResponse> responses);
    void onHandler(const QByteArray &method, const QString &path, Handler handler);
    void clearScript();
    // Asked before the script: an answer for any request, or none to go on to the script.
    using Override = std::function<std::optional<FakeResponse>(const RecordedRequest &)>;
    void setOverride(Override answer) { m_override = std::move(answer); }
    // The script's answer to a request, the override left out (an override that changes how it is sent).
    FakeResponse scriptedAnswer(const RecordedRequest &request);

    // The test decides the order of answers: while a route is held, its answers are made when the
    // request arrives but sent only when the test releases them (oldest or newest first).
    // clearScript() ends every hold and drops what was held.
    enum class Which { Oldest, Newest };
    void hold(const QByteArray &method, const QString &path);
    bool release(const QByteArray &method, const QString &path, Which which = Which::Oldest);
    void releaseAll(const QByteArray &method, const QString &path);
    int heldCount(const QByteArray &method, const QString &path) const;

    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    int countOf(const QByteArray &method, const QString &path) const { return int(requestsTo(method, path).size()); }
    void clearRequests() { m_requests.clear(); }

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

private:
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const RecordedRequest &request);
    FakeResponse answerFor(const RecordedRequest &request);

    struct Route
    {
        QList<FakeResponse> sequence;
        Handler handler;
    };
    QTcpServer *m_server = nullptr;
    QMap<QString, Route> m_routes;   // "METHOD path"
    Override m_override;
    struct Held
    {
        QPointer<QTcpSocket> socket;
        QByteArray answer;
    };
    QMap<QString, QList<Held>> m_held;   // "METHOD path" of every held route, its waiting answers
    QList<RecordedRequest> m_requests;
    QMap<QTcpSocket *, QByteArray> m_buffers;
};
