/*
 * Wraps event delivery in a catch-all that reports the exception's text and answers false.
 */
#include "app/guarded_application.h"
#include "core/spawn.h"

bool GuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportUncaught(exceptionText(std::current_exception()));
        return false;
    }
}
