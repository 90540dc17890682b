#pragma once
#include <QTimer>
#include <chrono>
#include <qcoro/qcorotask.h>

class QNetworkReply;
struct RawAnswer;

// The explicit deadline of a started request: when `bound` runs out before the reply has finished,
// the reply is aborted and timedOut() turns true. Qt's own transfer time-out only measures
// inactivity. Keep it alive while the reply runs (on the awaiting coroutine's frame).
class ReplyDeadline
{
public:
    ReplyDeadline(QNetworkReply *reply, std::chrono::milliseconds bound);
    ReplyDeadline(const ReplyDeadline &) = delete;
    ReplyDeadline &operator=(const ReplyDeadline &) = delete;

    // The bounded part is over (the whole answer, or only its head): the reply is no longer aborted.
    void stop() { m_timer.stop(); }
    bool isRunning() const { return m_timer.isActive(); }
    bool timedOut() const { return m_timedOut; }
    // Raises the time-out failure when the bound ran out.
    void throwIfTimedOut() const;

private:
    QTimer m_timer;
    std::chrono::milliseconds m_bound;
    bool m_timedOut = false;
};

// Waits for the whole answer of a started request, at most `bound` (a ReplyDeadline), and deletes
// the reply afterwards. Throws NetworkFailure; its type is "TimeoutException" when the bound ran
// out. The caller prepares the request (ApiService::prepareRequest).
QCoro::Task<RawAnswer> sendWithin(QNetworkReply *reply, std::chrono::milliseconds bound);

// The failure of a bound that ran out, and the answer of a finished reply (NetworkFailure when none came).
[[noreturn]] void throwTimeout(std::chrono::milliseconds bound);
RawAnswer readAnswer(QNetworkReply *reply);
