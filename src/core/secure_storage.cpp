/*
 * Stores, reads and deletes secrets through qtkeychain jobs, each awaited under a time limit, and
 * switches the whole process to an in-memory map once the key store proves unreachable. The switch
 * is one flag in a shared state that nothing here clears, so later calls skip the key store. A
 * read or write that meets the failure carries on with the map in the same call, so the written
 * value is still kept for the session.
 */
#include "core/secure_storage.h"
#include "core/log.h"
#include <QMap>
#include <QTimer>
#include <qt6keychain/keychain.h>
#include <qcoro/qcorosignal.h>

namespace {
const QString kService = QStringLiteral("dormek");

struct State
{
    bool memoryOnly = false;
    QMap<QString, QString> memory;
    std::chrono::milliseconds memoryDelay{0};
};

// Built on first use and returned by reference, so each function here works on the same flag, map
// and delay.
State &state()
{
    static State s;
    return s;
}

// Only the first reason is logged: several jobs can be waiting when the store fails, and the later
// ones return early.
void fallBackToMemory(const QString &why)
{
    if (state().memoryOnly)
        return;
    state().memoryOnly = true;
    qCWarning(lcSecureStorage).noquote()
        << "⚠️ No secure key store is reachable; sign-in is kept in memory for this session only:" << why;
}

// OtherError has to be in this list, because remove() also uses it to stand for a time-out.
bool storeUnreachable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented
        || error == QKeychain::OtherError;
}

// Runs a job, bounded in time; false when it never finished.
QCoro::Task<bool> runJob(QKeychain::Job *job)
{
    // A job normally deletes itself after finishing; here the callers still read its error and
    // text after the await, so they call deleteLater themselves.
    job->setAutoDelete(false);
    QTimer timer;
    timer.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&timer, &QTimer::timeout, job, [&timedOut, job] {
        timedOut = true;
        // Emitting the job's own signal wakes the single co_await below for a time-out as well;
        // timedOut tells the two endings apart.
        Q_EMIT job->finished(job);
    });
    timer.start(SecureStorage::kJobTimeout);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return !timedOut;
}
} // namespace

bool SecureStorage::isMemoryOnly() { return state().memoryOnly; }

void SecureStorage::useMemoryOnly()
{
    state().memoryOnly = true;
    state().memory.clear();
    state().memoryDelay = std::chrono::milliseconds(0);
}

void SecureStorage::setMemoryDelayForTests(std::chrono::milliseconds delay) { state().memoryDelay = delay; }

namespace {
QCoro::Task<> memoryDelay()
{
    if (state().memoryDelay.count() > 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(state().memoryDelay);
        co_await qCoro(&timer, &QTimer::timeout);
    }
}
} // namespace

QCoro::Task<std::optional<QString>> SecureStorage::read(QString key)
{
    if (!state().memoryOnly) {
        auto *job = new QKeychain::ReadPasswordJob(kService);
        job->setKey(key);
        const bool finished = co_await runJob(job);
        if (!finished) {
            job->deleteLater();
            fallBackToMemory(QStringLiteral("time-out"));
        } else {
            const auto error = job->error();
            const QString text = job->textData();
            const QString errorText = job->errorString();
            // The results are copied out first, so none of the returns below has to care for the
            // job.
            job->deleteLater();
            if (error == QKeychain::NoError)
                co_return text;
            if (error == QKeychain::EntryNotFound)
                co_return std::nullopt;
            // Other failures, such as a denied access, read as a missing entry and leave the key
            // store in use for the next call.
            if (!storeUnreachable(error))
                co_return std::nullopt;
            fallBackToMemory(errorText);
        }
    }
    co_await memoryDelay();
    auto it = state().memory.constFind(key);
    if (it == state().memory.constEnd())
        co_return std::nullopt;
    co_return *it;
}

QCoro::Task<> SecureStorage::write(QString key, QString value)
{
    if (!state().memoryOnly) {
        auto *job = new QKeychain::WritePasswordJob(kService);
        job->setKey(key);
        job->setTextData(value);
        const bool finished = co_await runJob(job);
        const auto error = finished ? job->error() : QKeychain::OtherError;
        const QString errorText = finished ? job->errorString() : QStringLiteral("time-out");
        job->deleteLater();
        if (error == QKeychain::NoError)
            co_return;
        // Unlike read(), a write falls back on every error, since the value would otherwise be
        // lost.
        fallBackToMemory(errorText);
    }
    co_await memoryDelay();
    state().memory.insert(key, value);
}

QCoro::Task<> SecureStorage::remove(QString key)
{
    if (state().memoryOnly) {
        co_await memoryDelay();
        state().memory.remove(key);
        co_return;
    }
    // Dropped before the await, so a value that another write puts into the map while the job runs
    // is left alone.
    state().memory.remove(key);
    auto *job = new QKeychain::DeletePasswordJob(kService);
    job->setKey(key);
    const bool finished = co_await runJob(job);
    const auto error = finished ? job->error() : QKeychain::OtherError;
    const QString errorText = finished ? job->errorString() : QStringLiteral("time-out");
    job->deleteLater();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound && storeUnreachable(error))
        fallBackToMemory(errorText);
}
