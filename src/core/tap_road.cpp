#include "core/tap_road.h"
#include "core/spawn.h"
#include <QMetaObject>

TapRoad::TapRoad(ReadAgain readAgain, QObject *parent) : QObject(parent), m_readAgain(std::move(readAgain)) {}

TapRoad::~TapRoad()
{
    // Taps still waiting end without being sent; a wait for a read ends too.
    for (Line &line : m_lines) {
        for (const QPointer<Turn> &turn : line.waiting)
            wake(turn, false);
        for (const QPointer<Turn> &turn : line.afterRead)
            wake(turn, false);
    }
}

void TapRoad::wake(const QPointer<Turn> &turn, bool go)
{
    // From the event loop: whoever wakes it finishes first.
    if (turn)
        QMetaObject::invokeMethod(
            turn.data(), [turn, go] { if (turn) Q_EMIT turn->decided(go); }, Qt::QueuedConnection);
}

QCoro::Task<bool> TapRoad::readAgainDone(QString line)
{
    const auto found = m_lines.find(line);
    if (found == m_lines.end())
        co_return true;
    if (!found->reading)
        co_return found->unread.isEmpty();
    const std::unique_ptr<Turn> turn = std::make_unique<Turn>();
    found->afterRead.push_back(turn.get());
    const bool read = co_await qCoro(turn.get(), &Turn::decided);
    co_return read;
}

QString TapRoad::maybeDoneText(const Tap &tap, FailureKind why)
{
    return QStringLiteral("%1: the %2 may have been %3. Check the cart before tapping again.")
        .arg(lostAnswerText(why), tap.thing, tap.done);
}

QString TapRoad::notSentText(const Tap &tap, bool cartUnread)
{
    if (cartUnread)
        return QStringLiteral("The %1 was not sent: the cart is read again first. Check it, then try again.")
            .arg(tap.thing);
    return QStringLiteral("The %1 was not sent: the one before it may have been %2. Check the cart before tapping again.")
        .arg(tap.thing, tap.done);
}

QString TapRoad::unreadText(const QString &why) { return QStringLiteral("Could not read the cart again: ") + why; }

QCoro::Task<TapRoad::Take> TapRoad::takeLine(QString line)
{
    const auto found = m_lines.find(line);
    if (found == m_lines.end()) {
        m_lines.insert(line, Line{});
        co_return Take::Go;
    }
    if (!found->reading && !found->unread.isEmpty()) {
        // The cart was not read after a lost answer of the line: nothing goes on it, and it is read again.
        found->unread.clear();
        found->reading = true;
        spawn(readAgain({line}));
        co_return Take::Unread;
    }
    // The turn lives in this frame, so it outlives every wait on it.
    const std::unique_ptr<Turn> turn = std::make_unique<Turn>();
    found->waiting.push_back(turn.get());
    const bool go = co_await qCoro(turn.get(), &Turn::decided);
    co_return go ? Take::Go : Take::Dropped;
}

void TapRoad::passLine(const QString &line, bool drop)
{
    const auto found = m_lines.find(line);
    if (found == m_lines.end())
        return;
    std::deque<QPointer<Turn>> waiting = std::move(found->waiting);
    found->waiting.clear();
    QPointer<Turn> next;
    while (!drop && !waiting.empty() && !next) {
        next = waiting.front();
        waiting.pop_front();
    }
    if (next) {
        // The rest wait behind it.
        found->waiting = std::move(waiting);
        wake(next, true);
        return;
    }
    m_lines.erase(found);
    for (const QPointer<Turn> &turn : waiting)
        wake(turn, false);
}

void TapRoad::startReadAgain(const QString &line)
{
    passLine(line, true);
    m_lines[line].reading = true;
    spawn(readAgain({line}));
}

QCoro::Task<> TapRoad::retryReadAgain()
{
    QStringList lines;
    for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
        if (it->reading || it->unread.isEmpty())
            continue;
        it->unread.clear();
        it->reading = true;
        lines << it.key();
    }
    if (!lines.isEmpty())
        co_await readAgain(lines);
}

QCoro::Task<> TapRoad::readAgain(QStringList lines)
{
    const QPointer<TapRoad> self(this);
    // The frame's own copy: the road may be gone when the read answers.
    const ReadAgain read = m_readAgain;
    QString unread;
    // Taps made before the cart is shown again were made on what it held before: they are dropped,
    // and the cart read again after them too.
    for (;;) {
        unread.clear();
        if (read) {
            QCoro::Task<QString> reading = read();
            unread = co_await std::move(reading);
        }
        if (!self)
            co_return;
        bool dropped = false;
        for (const QString &line : std::as_const(lines)) {
            Line &held = m_lines[line];
            std::deque<QPointer<Turn>> waiting = std::move(held.waiting);
            held.waiting.clear();
            dropped = dropped || !waiting.empty();
            for (const QPointer<Turn> &turn : waiting)
                wake(turn, false);
        }
        if (!dropped || !unread.isEmpty())
            break;
    }
    // Not read: the lines stay held, and a tap on one of them asks for the cart again.
    const bool wasRead = unread.isEmpty();
    for (const QString &line : std::as_const(lines)) {
        Line &held = m_lines[line];
        const std::deque<QPointer<Turn>> readers = std::move(held.afterRead);
        held.afterRead.clear();
        if (wasRead) {
            m_lines.remove(line);
        } else {
            held.reading = false;
            held.unread = unread;
        }
        for (const QPointer<Turn> &turn : readers)
            wake(turn, wasRead);
    }
    if (!wasRead)
        Q_EMIT cartUnread(unreadText(unread));
}
