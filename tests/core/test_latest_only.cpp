/*
 * Checks that of several overlapping loads only the latest may apply its answer, and that a reset
 * or the loader's destruction drops those still waiting. Each test spawns loads that stop at a
 * Gate, opens the gates in a chosen order, waits until answered shows that every load has resumed,
 * and only then looks at applied.
 */
#include "core/latest_only.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QObject>
#include <QTimer>
#include <QtTest>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

namespace test_latest_only {

namespace {
// An answer the test hands over when it chooses.
class Gate : public QObject
{
    Q_OBJECT
public:
    // A signal with no listener is lost, so open a gate only once its load has been spawned and is
    // waiting.
    void open(int value) { Q_EMIT opened(value); }
Q_SIGNALS:
    void opened(int value);
};

// A model with overlapping loads: each load waits for its own gate. answered counts the answers
// that came back, applied or not.
class Loader
{
public:
    QCoro::Task<> load(Gate *gate, QList<int> *applied, int *answered)
    {
        // Taken before the wait, so tickets follow the order of starting; taken after it, the late
        // answer would count as the latest.
        const auto ticket = m_latest.next();
        const int value = co_await qCoro(gate, &Gate::opened);
        // Counted ahead of the ticket check, so dropped answers end the tests' waits too.
        ++*answered;
        if (!ticket.isCurrent())
            co_return;
        applied->append(value);
    }
    void reset() { m_latest.drop(); }

private:
    LatestOnly m_latest;
};
} // namespace

class TestLatestOnly : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void olderAnswerAfterNewerIsDropped()
    {
        Loader loader;
        Gate first, second;
        QList<int> applied;
        int answered = 0;
        spawn(loader.load(&first, &applied, &answered));
        spawn(loader.load(&second, &applied, &answered));
        second.open(2);
        first.open(1);   // late: the older load's answer
        QTRY_COMPARE(answered, 2);
        QCOMPARE(applied, QList<int>{2});
    }

    void olderAnswerBeforeNewerIsDroppedToo()
    {
        Loader loader;
        Gate first, second;
        QList<int> applied;
        int answered = 0;
        spawn(loader.load(&first, &applied, &answered));
        spawn(loader.load(&second, &applied, &answered));
        first.open(1);
        second.open(2);
        QTRY_COMPARE(answered, 2);
        QCOMPARE(applied, QList<int>{2});
    }

    void dropStopsEveryLoadUnderWay()
    {
        Loader loader;
        Gate gate;
        QList<int> applied;
        int answered = 0;
        spawn(loader.load(&gate, &applied, &answered));
        loader.reset();
        gate.open(1);
        QTRY_COMPARE(answered, 1);
        QVERIFY(applied.isEmpty());
    }

    void closedOwnerDropsBoth()
    {
        auto loader = std::make_unique<Loader>();
        Gate first, second;
        QList<int> applied;
        int answered = 0;
        spawn(loader->load(&first, &applied, &answered));
        spawn(loader->load(&second, &applied, &answered));
        // Both loads are still suspended here and resume without their loader, so nothing after
        // the wait may touch its members before the ticket is checked.
        loader.reset();
        second.open(2);
        first.open(1);
        QTRY_COMPARE(answered, 2);
        QVERIFY(applied.isEmpty());
    }
};

DORMEK_TEST_GUILESS_MAIN(TestLatestOnly)
} // namespace test_latest_only

#include "test_latest_only.moc"
