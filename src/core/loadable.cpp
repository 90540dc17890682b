/*
 * Tracks the loading of one piece of data and emits changed() when what it reports moves. begin()
 * hands out a ticket and marks loading; succeed(), fail() or endQuietly() closes it. What is shown
 * is kept apart from the loading and failure flags, so earlier content can outlast a reload. While
 * a change is held, reads are voided and noted as owed, and the end of the last change asks for
 * them again.
 */
#include "core/loadable.h"
#include "core/write_once.h"
#include <QPointer>

LoadState::LoadState(QObject *parent) : QObject(parent) { ReadHold::add(this); }

LoadState::~LoadState() { ReadHold::remove(this); }

LoadState::Phase LoadState::phase() const
{
    // The order is the precedence: loading hides a failure, and a failure hides content that is
    // still kept.
    if (m_loading)
        return Phase::Loading;
    if (m_failed)
        return Phase::Failed;
    if (m_shown == Shown::Content)
        return Phase::Loaded;
    if (m_shown == Shown::Empty)
        return Phase::Empty;
    return Phase::Idle;
}

void LoadState::retry()
{
    if (m_retry)
        m_retry();
    else if (m_loadAgain)
        m_loadAgain();
}

LatestOnly::Ticket LoadState::begin(const QString &label)
{
    const LatestOnly::Ticket ticket = m_loads.next();
    ++m_begun;
    // What a read answers while a change runs may stand before it: that read is asked again after.
    if (m_changes > 0) {
        // Dropped after the ticket was taken, so the caller gets one that is already out of date
        // and its answer is ignored.
        m_loads.drop();
        m_readOwed = true;
    }
    // Becomes the shown label only in succeed(); until then, content on screen keeps the label it
    // was loaded under.
    m_askedLabel = label;
    m_loading = true;
    m_failed = false;
    m_failureText.clear();
    Q_EMIT changed();
    return ticket;
}

LoadState::Change LoadState::beginChange()
{
    holdChange();
    return Change(this);
}

void LoadState::holdChange()
{
    ++m_changes;
    if (m_loading) {
        m_loads.drop();
        m_readOwed = true;
    }
}

void LoadState::endChange()
{
    // The order of the tests matters: with two changes held, the first end goes from 2 to 1 and
    // returns with m_readOwed untouched; the second reaches 0 and consumes it.
    if (m_changes == 0 || --m_changes > 0 || !std::exchange(m_readOwed, false))
        return;
    const quint64 begun = m_begun;
    // retry() runs the owner's callback, which may delete this object; m_begun tells whether it
    // started a new read.
    QPointer<LoadState> self(this);
    retry();
    // An owner's Retry may stand back, its own reading seeming under way (a page loader's own read
    // again): the voided read is asked again all the same, or this state would show loading for good.
    if (!self || m_begun != begun || !m_loading)
        return;
    if (m_loadAgain)
        m_loadAgain();
    else
        endQuietly();
}

LoadState::Change &LoadState::Change::operator=(Change &&other) noexcept
{
    if (this != &other) {
        // Ends the change held so far before taking over the other, or its count would never go
        // down.
        end();
        m_state = std::exchange(other.m_state, nullptr);
    }
    return *this;
}

void LoadState::Change::end()
{
    // The pointer is cleared before the call, so a second end() does nothing and each hold is
    // released once.
    if (LoadState *state = std::exchange(m_state, nullptr))
        state->endChange();
}

void LoadState::succeed(bool empty)
{
    m_loading = false;
    m_failed = false;
    m_failureText.clear();
    m_shown = empty ? Shown::Empty : Shown::Content;
    m_shownLabel = m_askedLabel;
    Q_EMIT changed();
}

void LoadState::fail(std::exception_ptr failure)
{
    try {
        // Rethrown to find out its type: a LoadFailure brings its own kind and words. Needs a
        // non-null exception pointer.
        std::rethrow_exception(failure);
    } catch (const LoadFailure &own) {
        fail(own.kind, own.words);
        return;
    } catch (...) {
    }
    fail(::failureKind(failure), m_words ? m_words(failure) : ownerText(failure));
}

void LoadState::fail(FailureKind kind, const QString &words)
{
    m_loading = false;
    m_failed = true;
    m_failureKind = kind;
    m_failureText = words;
    // "Nothing found" belonged to another ask: after a failure it says nothing true.
    if (m_shown == Shown::Empty || !m_keepsStale) {
        m_shown = Shown::Nothing;
        m_shownLabel.clear();
    }
    Q_EMIT changed();
}

// The ticket is discarded, yet taking it still outdates the earlier ones.
void LoadState::expectLoad(const QString &label)
{
    (void)begin(label);
}

void LoadState::endQuietly()
{
    m_loading = false;
    Q_EMIT changed();
}

void LoadState::reset()
{
    // Answers under way become stale, and clearing m_readOwed keeps a running change from asking
    // again. m_changes stays, as those changes have yet to end.
    m_loads.drop();
    m_readOwed = false;
    m_loading = false;
    m_failed = false;
    m_failureText.clear();
    m_shown = Shown::Nothing;
    m_shownLabel.clear();
    m_askedLabel.clear();
    Q_EMIT changed();
}

void LoadState::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT changed();
}

void LoadState::clearFailure()
{
    if (!m_failed)
        return;
    m_failed = false;
    m_failureText.clear();
    Q_EMIT changed();
}

// Leaves the loading and failure flags alone, so phase() reports Loaded only when neither is set.
void LoadState::showContent(const QString &label)
{
    m_shown = Shown::Content;
    m_shownLabel = label;
    Q_EMIT changed();
}
