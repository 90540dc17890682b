#pragma once
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

class QNetworkReply;
struct RawAnswer;

// Starts a request and waits for its whole answer, at most `bound` (an explicit
// timer that aborts the reply; Qt's own time-out only measures inactivity).
// Throws NetworkFailure; its type is "TimeoutException" when the bound ran out.
// The caller prepares the request (ApiService::prepareRequest).
QCoro::Task<RawAnswer> sendWithin(std::function<QNetworkReply *()> start, std::chrono::milliseconds bound);
