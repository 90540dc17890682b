#pragma once
#include <QString>
#include <functional>
#include <qcoro/qcorotask.h>

// Runs a task that nobody awaits. Any failure escaping it goes to the one
// uncaught-failure handler instead of vanishing with the task.
void spawn(QCoro::Task<> task);

// The guarded zone: where every failure that escapes asynchronous work ends.
using UncaughtHandler = std::function<void(const QString &errorText)>;
void setUncaughtHandler(UncaughtHandler handler);
void reportUncaught(const QString &errorText);

// The text form of whatever was thrown.
QString exceptionText(std::exception_ptr error);
// A failure's text as the screens show it that drop a leading "Exception: " (the word a plain
// failure's text form starts with).
QString withoutExceptionWord(const QString &text);
