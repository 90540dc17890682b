/*
 * Awaits a started network reply under a total time limit and turns its end into a RawAnswer or a
 * thrown NetworkFailure. The deadline aborts the reply, which makes it finish and wakes the
 * waiting coroutine; only then is a time-out told from a real answer.
 */
#include "core/send_within.h"
#include "core/api_service.h"
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

ReplyDeadline::ReplyDeadline(QNetworkReply *reply, std::chrono::milliseconds bound) : m_bound(bound)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    // With the reply as context object, the connection ends with it, so the abort never reaches a
    // deleted reply.
    QObject::connect(&m_timer, &QTimer::timeout, reply, [this, reply] {
        m_timedOut = true;
        reply->abort();
    });
    m_timer.start(bound);
}

void ReplyDeadline::throwIfTimedOut() const
{
    if (m_timedOut)
        throwTimeout(m_bound);
}

QCoro::Task<RawAnswer> sendWithin(QNetworkReply *reply, std::chrono::milliseconds bound)
{
    ReplyDeadline deadline(reply, bound);
    co_await reply;
    deadline.stop();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });
    // Must come before readAnswer(), which would report an aborted reply without a status as a
    // Network failure instead of a Timeout.
    deadline.throwIfTimedOut();
    co_return readAnswer(reply);
}

void throwTimeout(std::chrono::milliseconds bound)
{
    // The bound is shown in seconds: 1500 ms gives "within 1.5 seconds".
    throw NetworkFailure(QStringLiteral("TimeoutException"),
                         QStringLiteral("TimeoutException: No answer within %1 seconds").arg(bound.count() / 1000.0),
                         FailureKind::Timeout);
}

RawAnswer readAnswer(QNetworkReply *reply)
{
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Only a missing status is a failure here; a 404 or 500 is returned as an ordinary answer.
    if (!statusAttr.isValid()) {
        // A connection the server closed before answering took the request first: like a time-out, the
        // request may have been carried out.
        const FailureKind kind = reply->error() == QNetworkReply::RemoteHostClosedError ? FailureKind::Timeout
                                                                                        : FailureKind::Network;
        throw NetworkFailure(QStringLiteral("ClientException"), QStringLiteral("ClientException: ") + reply->errorString(),
                             kind);
    }
    RawAnswer answer;
    answer.status = statusAttr.toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        answer.headers.insert(QString::fromLatin1(pair.first).toLower(), QString::fromUtf8(pair.second));
    answer.body = reply->readAll();
    return answer;
}
