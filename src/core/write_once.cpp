/*
 * Turns the end of a write into words and a next step, and tracks the writes in flight. A caught
 * failure is judged by its kind into an end and a text; settleWrite later hands such a text to the
 * form's matching callback. A running write holds a Flight that lists its state, and
 * inFlightWithin climbs the parent chains from the listed states to find those inside a given
 * root.
 */
#include "core/write_once.h"
#include "core/log.h"
#include "core/spawn.h"
#include <vector>

QString lostAnswerText(FailureKind why)
{
    return why == FailureKind::Malformed ? QStringLiteral("The answer could not be read")
           : why == FailureKind::Gateway ? QStringLiteral("The server's gateway failed")
                                         : QStringLiteral("No answer in time");
}

QString maybeSavedText(const QString &thing, FailureKind why, const QString &check)
{
    // The multi-argument arg fills all places in one pass, so a "%1" inside the thing's name is
    // not filled in turn.
    return QStringLiteral("%1: the %2 may have been saved. %3")
        .arg(lostAnswerText(why), thing,
             check.isEmpty() ? QStringLiteral("Check the list before trying again.") : check);
}

bool settleWrite(WriteEnd end, const QString &text, const WriteEnds &ends)
{
    switch (end) {
    case WriteEnd::Saved:
        return true;
    case WriteEnd::MaybeSaved:
        if (ends.maybeSaved)
            ends.maybeSaved(text);
        return true;
    case WriteEnd::Refused:
    case WriteEnd::NotSent:
        if (ends.unsaved)
            ends.unsaved(text);
        return false;
    case WriteEnd::Ignored:
        break;
    }
    return false;
}

WriteVerdict judgeWriteFailure(std::exception_ptr failure, const QString &thing, const WriteSubject &subject)
{
    qCWarning(lcMain).noquote() << "Write of" << thing << "failed:" << exceptionText(failure);
    // Refusal and Other keep this end and set only the text.
    WriteVerdict verdict{WriteEnd::Refused, {}};
    switch (failureKind(failure)) {
    case FailureKind::Timeout:
    case FailureKind::Malformed:
    case FailureKind::Gateway:
        verdict = {WriteEnd::MaybeSaved, maybeSavedText(thing, failureKind(failure), subject.check)};
        break;
    case FailureKind::Network:
        verdict = {WriteEnd::NotSent,
                   QStringLiteral("Could not reach the server: the %1 was not saved. Check the connection and try again.")
                       .arg(thing)};
        break;
    case FailureKind::Authentication:
        verdict = {WriteEnd::NotSent, QStringLiteral("Your sign-in has ended: the %1 was not saved. Sign in again.").arg(thing)};
        break;
    case FailureKind::Refusal:
    case FailureKind::Other:
        verdict.text = ownerText(failure);
        break;
    }
    // With the lead "Error: ", a timeout on "godown" reads "Error: No answer in time: the godown
    // may have been saved. Check the list before trying again."
    verdict.text.prepend(subject.lead);
    return verdict;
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

// The list holds a raw pointer; the Flight's own share of the state keeps it valid until the
// destructor has removed it, even when the WriteOnce goes first.
WriteOnce::Flight::Flight(WriteOnce *write) : m_state(write->m_state) { flights().push_back(m_state.get()); }

WriteOnce::Flight::~Flight() { std::erase(flights(), m_state.get()); }

bool WriteOnce::inFlightWithin(const QObject *root)
{
    if (!root)
        return false;
    for (const void *flight : flights()) {
        const auto *state = static_cast<const State *>(flight);
        // Both are QPointers, null once their object is destroyed, and a null start is inside no
        // root.
        if (holds(state->write, root) || holds(state->holder, root))
            return true;
    }
    return false;
}

void WriteOnce::setHolder(QObject *holder) { m_state->holder = holder; }

void WriteOnce::reset()
{
    // Only the lock is lifted: a write still running stays busy, so run() goes on answering
    // Ignored until it ends.
    m_state->locked = false;
    Q_EMIT changed();
}

void WriteOnce::setBusy(bool busy)
{
    m_state->busy = busy;
    Q_EMIT changed();
}
