/*
 * Starts tasks that nobody awaits and leads their failures, turned into text, to one replaceable
 * handler, or to the warning log while none is set.
 */
#include "core/spawn.h"
#include "core/api_exception.h"
#include "core/log.h"
#include "core/private/failure_text.h"

namespace {
UncaughtHandler &handler()
{
    static UncaughtHandler h;
    return h;
}

// Taking the task by value keeps it alive in this coroutine's frame until it ends.
QCoro::Task<> guarded(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        reportUncaught(exceptionText(std::current_exception()));
    }
}
} // namespace

void spawn(QCoro::Task<> task)
{
    // The guarded task runs eagerly and frees itself when done.
    (void)guarded(std::move(task));
}

void setUncaughtHandler(UncaughtHandler h) { handler() = std::move(h); }

void reportUncaught(const LogText &errorText)
{
    if (handler())
        handler()(LogTextReader::text(errorText));
    else
        qCWarning(lcCrashlytics).noquote() << errorText;
}

LogText exceptionText(std::exception_ptr error) { return LogText(failureTextForm(error)); }

LogText LogText::masked(const QString &secret) const
{
    QString text = m_text;
    // Replacing an empty string would insert the stars around every character, so an empty secret
    // leaves the text as it is.
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("***"));
    return LogText(text);
}

// Rethrowing is the way to reach the type behind the pointer, which must not be null.
QString failureTextForm(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.toString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
