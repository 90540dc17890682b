#pragma once
#include <chrono>
#include <qcoro/qcorotask.h>

class QNetworkReply;
struct RawAnswer;

// Waits for the whole answer of a started request, at most `bound` (an explicit
// timer that aborts the reply; Qt's own time-out only measures inactivity), and
// deletes the reply afterwards. Throws NetworkFailure; its type is
// "TimeoutException" when the bound ran out. The caller prepares the request
// (ApiService::prepareRequest).
QCoro::Task<RawAnswer> sendWithin(QNetworkReply *reply, std::chrono::milliseconds bound);

// The failure of a bound that ran out, and the answer of a finished reply (NetworkFailure when none came).
[[noreturn]] void throwTimeout(std::chrono::milliseconds bound);
RawAnswer readAnswer(QNetworkReply *reply);
