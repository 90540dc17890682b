#include "core/send_within.h"
#include "core/api_service.h"
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <qcoro/qcoronetworkreply.h>

QCoro::Task<RawAnswer> sendWithin(QNetworkReply *reply, std::chrono::milliseconds bound)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    timer.start(bound);
    co_await reply;
    timer.stop();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });

    if (timedOut)
        throwTimeout(bound);
    co_return readAnswer(reply);
}

void throwTimeout(std::chrono::milliseconds bound)
{
    throw NetworkFailure(QStringLiteral("TimeoutException"),
                         QStringLiteral("TimeoutException: No answer within %1 seconds").arg(bound.count() / 1000.0));
}

RawAnswer readAnswer(QNetworkReply *reply)
{
    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttr.isValid())
        throw NetworkFailure(QStringLiteral("ClientException"), QStringLiteral("ClientException: ") + reply->errorString());
    RawAnswer answer;
    answer.status = statusAttr.toInt();
    for (const auto &pair : reply->rawHeaderPairs())
        answer.headers.insert(QString::fromLatin1(pair.first).toLower(), QString::fromUtf8(pair.second));
    answer.body = reply->readAll();
    return answer;
}
