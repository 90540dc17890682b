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

QCoro::Task<> TapRoad::readAgainDone(QString line)
{
    const auto found = m_lines.find(line);
    if (found == m_lines.end() || !found->reading)
        co_return;
    const std::unique_ptr<Turn> turn = std::make_unique<Turn>();
    found->afterRead.push_back(turn.get());
    co_await qCoro(turn.get(), &Turn::decided);
}

QString TapRoad::maybeDoneText(const Tap &tap, FailureKind why)
{
    return QStringLiteral("%1: the %2 may have been %3. Check the cart before tapping again.")
        .arg(lostAnswerText(why), tap.thing, tap.done);
}

QCoro::Task<bool> TapRoad::takeLine(QString line)
{
    const auto found = m_lines.find(line);
    if (found == m_lines.end()) {
        m_lines.insert(line, Line{});
        co_return true;
    }
    // The turn lives in this frame, so it outlives every wait on it.
    const std::unique_ptr<Turn> turn = std::make_unique<Turn>();
    found->waiting.push_back(turn.get());
    const bool go = co_await qCoro(turn.get(), &Turn::decided);
    co_return go;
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
    spawn(readAgain(line));
}

QCoro::Task<> TapRoad::readAgain(QString line)
{
    const QPointer<TapRoad> self(this);
    // Taps made before the cart is shown again were made on what it held before: they are dropped,
    // and the cart read again after them too.
    for (;;) {
        if (m_readAgain)
            co_await m_readAgain();
        if (!self)
            co_return;
        Line &held = m_lines[line];
        if (held.waiting.empty())
            break;
        std::deque<QPointer<Turn>> dropped = std::move(held.waiting);
        held.waiting.clear();
        for (const QPointer<Turn> &turn : dropped)
            wake(turn, false);
    }
    const std::deque<QPointer<Turn>> readers = std::move(m_lines[line].afterRead);
    m_lines.remove(line);
    for (const QPointer<Turn> &turn : readers)
        wake(turn, true);
}
