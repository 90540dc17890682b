#include "core/write_once.h"
#include "core/log.h"
#include "core/spawn.h"

QString maybeSavedText(const QString &thing)
{
    return QStringLiteral("No answer in time: the %1 may have been saved. Check the list before trying again.").arg(thing);
}

WriteVerdict judgeWriteFailure(std::exception_ptr failure, const QString &thing)
{
    qCWarning(lcMain).noquote() << "Write of" << thing << "failed:" << exceptionText(failure);
    switch (failureKind(failure)) {
    case FailureKind::Timeout:
    case FailureKind::Malformed:
        return {WriteEnd::MaybeSaved, maybeSavedText(thing)};
    case FailureKind::Network:
        return {WriteEnd::NotSent,
                QStringLiteral("Could not reach the server: the %1 was not saved. Check the connection and try again.")
                    .arg(thing)};
    case FailureKind::Authentication:
        return {WriteEnd::NotSent, QStringLiteral("Your sign-in has ended: the %1 was not saved. Sign in again.").arg(thing)};
    case FailureKind::Refusal:
    case FailureKind::Other:
        break;
    }
    return {WriteEnd::Refused, ownerText(failure)};
}

WriteOnce::WriteOnce(QString thing, QObject *parent) : QObject(parent), m_thing(std::move(thing)) {}

void WriteOnce::reset()
{
    m_state->locked = false;
    Q_EMIT changed();
}

void WriteOnce::setBusy(bool busy)
{
    m_state->busy = busy;
    Q_EMIT changed();
}
