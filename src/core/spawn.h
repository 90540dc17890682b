#pragma once
#include "core/log_text.h"
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

// Runs a task that nobody awaits. Any failure escaping it goes to the one
// uncaught-failure handler instead of vanishing with the task.
void spawn(QCoro::Task<> task);

// The guarded zone: where every failure that escapes asynchronous work ends.
using UncaughtHandler = std::function<void(const QString &errorText)>;
void setUncaughtHandler(UncaughtHandler handler);
void reportUncaught(const LogText &errorText);

// The text form of whatever was thrown, for the log.
LogText exceptionText(std::exception_ptr error);
