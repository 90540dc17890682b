#include "core/write_once.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QRegularExpression>
#include <vector>

QString maybeSavedText(const QString &thing)
{
    return QStringLiteral("No answer in time: the %1 may have been saved. Check the list before trying again.").arg(thing);
}

QString ownerText(std::exception_ptr failure)
{
    switch (failureKind(failure)) {
    case FailureKind::Timeout:
        return QStringLiteral("No answer in time.");
    case FailureKind::Network:
        return QStringLiteral("Could not reach the server. Check the connection and try again.");
    case FailureKind::Malformed:
        return QStringLiteral("The answer could not be read.");
    case FailureKind::Authentication:
        return QStringLiteral("Your sign-in has ended. Sign in again.");
    case FailureKind::Refusal:
    case FailureKind::Gateway:
    case FailureKind::Other:
        break;
    }
    // The class names of the wrappings ("ApiException: ", "Exception: ") mean nothing to the owner.
    static const QRegularExpression className(QStringLiteral("\\b[A-Za-z]*Exception: "));
    QString text = ApiCall::failureText(failure);
    text.remove(className);
    // The request road wraps every failure as a network one; an answer that refused is not.
    static const QRegularExpression networkWrap(QStringLiteral("(?:Network error: )+(?=HTTP \\d)"));
    text.remove(networkWrap);
    return text.trimmed().isEmpty() ? QStringLiteral("Something went wrong.") : text;
}

WriteVerdict judgeWriteFailure(std::exception_ptr failure, const QString &thing)
{
    qCWarning(lcMain).noquote() << "Write of" << thing << "failed:" << exceptionText(failure);
    switch (failureKind(failure)) {
    case FailureKind::Timeout:
    case FailureKind::Malformed:
    case FailureKind::Gateway:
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

namespace {
// The states of the writes in flight; a write ends (and leaves this) even when its form is gone.
std::vector<const void *> &flights()
{
    static std::vector<const void *> states;
    return states;
}

bool holds(const QObject *from, const QObject *root)
{
    for (const QObject *at = from; at; at = at->parent())
        if (at == root)
            return true;
    return false;
}
} // namespace

WriteOnce::WriteOnce(QString thing, QObject *parent) : QObject(parent), m_thing(std::move(thing))
{
    m_state->write = this;
}

WriteOnce::Flight::Flight(WriteOnce *write) : m_state(write->m_state) { flights().push_back(m_state.get()); }

WriteOnce::Flight::~Flight() { std::erase(flights(), m_state.get()); }

bool WriteOnce::inFlightWithin(const QObject *root)
{
    if (!root)
        return false;
    for (const void *flight : flights()) {
        const auto *state = static_cast<const State *>(flight);
        if (holds(state->write, root) || holds(state->holder, root))
            return true;
    }
    return false;
}

void WriteOnce::setHolder(QObject *holder) { m_state->holder = holder; }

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
