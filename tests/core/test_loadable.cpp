#include "core/api_call.h"
#include "core/loadable.h"
#include "core/private/refusal_made.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QObject>
#include <QtTest>
#include <qcoro/qcorosignal.h>

namespace test_loadable {

namespace {
// One answer, handed over when the test chooses: "refuse", "fail", "" (nothing found) or a record.
class Gate : public QObject
{
    Q_OBJECT
public:
    void open(const QString &answer) { Q_EMIT opened(answer); }
Q_SIGNALS:
    void opened(const QString &answer);
};

QCoro::Task<QStringList> answerOf(Gate *gate, int *answered)
{
    const QString answer = co_await qCoro(gate, &Gate::opened);
    ++*answered;
    if (answer == QLatin1String("refuse"))
        throw RefusalMade::make(QStringLiteral("Not your store"), Json(403));
    if (answer == QLatin1String("fail"))
        throw ApiException(QStringLiteral("Network error"), FailureKind::Network);
    co_return answer.isEmpty() ? QStringList() : QStringList{answer};
}

struct Rig
{
    Loadable<QStringList> state;
    int answered = 0;
    Rig() { state.setEmptyWhen([](const QStringList &rows) { return rows.isEmpty(); }); }

    // Starts a load of `label` that waits for `gate`.
    void start(Gate *gate, const QString &label)
    {
        auto fetch = [gate, answered = &answered] { return answerOf(gate, answered); };
        state.start(std::move(fetch), label);
    }
    // Runs loads one after the other, each answered before the next starts; the i-th is labelled "L<i>".
    void runAll(const QStringList &answers)
    {
        for (int i = 0; i < answers.size(); ++i) {
            Gate gate;
            start(&gate, QStringLiteral("L%1").arg(i + 1));
            gate.open(answers.at(i));
            QTRY_COMPARE(answered, i + 1);
        }
    }
};
} // namespace

class TestLoadable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Where a series of loads ends: a refusal is a failure (never "nothing found"), and a failure
    // after content keeps that content only as stale, still named as what it is.
    void outcomes_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<LoadState::Phase>("phase");
        QTest::addColumn<bool>("stale");
        QTest::addColumn<QString>("shown");       // shownLabel(): what the content or "nothing found" is of
        QTest::addColumn<QStringList>("value");
        QTest::addColumn<FailureKind>("kind");
        using P = LoadState::Phase;
        const QStringList a{QStringLiteral("a")};
        QTest::newRow("loaded") << QStringList{"a"} << P::Loaded << false << "L1" << a << FailureKind::Other;
        QTest::newRow("nothing found") << QStringList{""} << P::Empty << false << "L1" << QStringList() << FailureKind::Other;
        QTest::newRow("refused") << QStringList{"refuse"} << P::Failed << false << "" << QStringList()
                                 << FailureKind::Refusal;
        QTest::newRow("refused after nothing found")
            << QStringList{"", "refuse"} << P::Failed << false << "" << QStringList() << FailureKind::Refusal;
        QTest::newRow("failed after content")
            << QStringList{"a", "fail"} << P::Failed << true << "L1" << a << FailureKind::Network;
        QTest::newRow("refused after content")
            << QStringList{"a", "refuse"} << P::Failed << true << "L1" << a << FailureKind::Refusal;
        QTest::newRow("loaded after a failure")
            << QStringList{"a", "fail", "b"} << P::Loaded << false << "L3" << QStringList{"b"} << FailureKind::Other;
    }
    void outcomes()
    {
        QFETCH(QStringList, answers);
        QFETCH(LoadState::Phase, phase);
        QFETCH(bool, stale);
        QFETCH(QString, shown);
        QFETCH(QStringList, value);
        QFETCH(FailureKind, kind);
        Rig rig;
        rig.runAll(answers);
        QCOMPARE(rig.state.phase(), phase);
        QCOMPARE(rig.state.isStale(), stale);
        QCOMPARE(rig.state.hasContent(), phase == LoadState::Phase::Loaded || stale);
        QCOMPARE(rig.state.isEmpty(), phase == LoadState::Phase::Empty);
        QCOMPARE(rig.state.shownLabel(), shown);
        QCOMPARE(rig.state.askedLabel(), QStringLiteral("L%1").arg(answers.size()));
        QCOMPARE(rig.state.value().value_or(QStringList()), value);
        QCOMPARE(rig.state.hasFailed(), phase == LoadState::Phase::Failed);
        if (rig.state.hasFailed()) {
            QCOMPARE(rig.state.failureKind(), kind);
            QVERIFY(!rig.state.failureText().isEmpty());
        }
    }

    // A load shows loading the moment it starts, whatever the one before it ended with.
    void loadingAtOnce_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::newRow("first load") << QStringList();
        QTest::newRow("after nothing found") << QStringList{""};
        QTest::newRow("after content") << QStringList{"a"};
        QTest::newRow("after a failure") << QStringList{"fail"};
    }
    void loadingAtOnce()
    {
        QFETCH(QStringList, before);
        Rig rig;
        rig.runAll(before);
        int changes = 0;
        connect(&rig.state, &LoadState::changed, this, [&changes] { ++changes; });
        Gate gate;
        rig.start(&gate, QStringLiteral("next"));
        QCOMPARE(rig.state.phase(), LoadState::Phase::Loading);
        QVERIFY(!rig.state.hasFailed());
        QCOMPARE(changes, 1);
        gate.open(QStringLiteral("b"));
        QTRY_COMPARE(rig.state.phase(), LoadState::Phase::Loaded);
        QCOMPARE(rig.state.shownLabel(), QStringLiteral("next"));
    }

    // Two loads overlap: the latest one's answer shows, whichever order the answers come in.
    void latestWins_data()
    {
        QTest::addColumn<bool>("olderFirst");
        QTest::addColumn<QString>("olderAnswer");
        QTest::newRow("older answers first") << true << "a";
        QTest::newRow("older answers last") << false << "a";
        QTest::newRow("older fails last") << false << "fail";
    }
    void latestWins()
    {
        QFETCH(bool, olderFirst);
        QFETCH(QString, olderAnswer);
        Rig rig;
        Gate older, newer;
        rig.start(&older, QStringLiteral("May"));
        rig.start(&newer, QStringLiteral("June"));
        if (olderFirst)
            older.open(olderAnswer);
        newer.open(QStringLiteral("b"));
        if (!olderFirst)
            older.open(olderAnswer);
        QTRY_COMPARE(rig.answered, 2);
        QCOMPARE(rig.state.phase(), LoadState::Phase::Loaded);
        QCOMPARE(rig.state.shownLabel(), QStringLiteral("June"));
        QCOMPARE(*rig.state.value(), QStringList{QStringLiteral("b")});
    }

    // The owner goes while its load runs: the answer touches nothing (the sanitizer run watches).
    void ownerGoneMidLoad_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("answer") << "a";
        QTest::newRow("failure") << "fail";
    }
    void ownerGoneMidLoad()
    {
        QFETCH(QString, answer);
        auto rig = std::make_unique<Rig>();
        int answered = 0;
        Gate gate;
        auto fetch = [&gate, &answered] { return answerOf(&gate, &answered); };
        rig->state.start(std::move(fetch));
        rig.reset();
        gate.open(answer);
        QTRY_COMPARE(answered, 1);
    }

    // Retry asks the latest load again, with its label.
    void retryLoadsAgain()
    {
        Rig rig;
        QVERIFY(!rig.state.canRetry());
        Gate gate;
        rig.start(&gate, QStringLiteral("June"));
        gate.open(QStringLiteral("fail"));
        QTRY_COMPARE(rig.answered, 1);
        QVERIFY(rig.state.canRetry());
        rig.state.retry();
        QCOMPARE(rig.state.phase(), LoadState::Phase::Loading);
        gate.open(QStringLiteral("a"));
        QTRY_COMPARE(rig.state.phase(), LoadState::Phase::Loaded);
        QCOMPARE(rig.state.shownLabel(), QStringLiteral("June"));
    }

    // A change the owner makes (a switch flipped) is never undone by a read that began before it or
    // while it ran: that read's answer is dropped, loading goes on, and once the last change has its
    // answer the same read is asked again and shown. Without a read under way nothing is asked. An
    // owner's Retry that stands back (its own reading seems under way) still gets the read asked again,
    // not a state left loading for good.
    void aChangeHoldsBackAnOlderRead_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<int>("changes");
        QTest::addColumn<bool>("retryStandsBack");
        QTest::newRow("read under way, then the change") << "read, change" << 1 << false;
        QTest::newRow("change, then a read") << "change, read" << 1 << false;
        QTest::newRow("two changes: read again after the last") << "read, change" << 2 << false;
        QTest::newRow("no read") << "change" << 1 << false;
        QTest::newRow("owner's retry stands back") << "read, change" << 1 << true;
    }
    void aChangeHoldsBackAnOlderRead()
    {
        QFETCH(QString, order);
        QFETCH(int, changes);
        QFETCH(bool, retryStandsBack);
        Rig rig;
        if (retryStandsBack)
            rig.state.setRetry([] {});
        rig.runAll({QStringLiteral("before")});
        Gate gate;
        std::vector<LoadState::Change> held;
        for (const QString &step : order.split(QStringLiteral(", "))) {
            if (step == QLatin1String("read"))
                rig.start(&gate, QStringLiteral("again"));
            else
                for (int i = 0; i < changes; ++i)
                    held.push_back(rig.state.beginChange());
        }
        const bool read = order.contains(QLatin1String("read"));
        if (read) {
            gate.open(QStringLiteral("older"));
            QTRY_COMPARE(rig.answered, 2);
            QVERIFY(rig.state.isLoading());
        }
        QCOMPARE(rig.state.value(), std::optional<QStringList>(QStringList{"before"}));
        while (!held.empty()) {
            QVERIFY(rig.state.hasChangesHeld());
            held.back().end();
            held.pop_back();
            // Asked again only once no change is held.
            spinEventLoop(5);
            QCOMPARE(rig.answered, read ? 2 : 1);
        }
        QVERIFY(!rig.state.hasChangesHeld());
        if (!read) {
            QCOMPARE(rig.state.phase(), LoadState::Phase::Loaded);
            return;
        }
        QVERIFY(rig.state.isLoading());
        gate.open(QStringLiteral("after"));
        QTRY_COMPARE(rig.answered, 3);
        QTRY_COMPARE(rig.state.phase(), LoadState::Phase::Loaded);
        QCOMPARE(rig.state.value(), std::optional<QStringList>(QStringList{"after"}));
        QCOMPARE(rig.state.shownLabel(), QStringLiteral("again"));
    }

    // Content that must not be used after a failed reload goes with the failure.
    void staleDroppedWhenNotKept()
    {
        Rig rig;
        rig.state.setKeepsStale(false);
        rig.runAll({QStringLiteral("a"), QStringLiteral("fail")});
        QCOMPARE(rig.state.phase(), LoadState::Phase::Failed);
        QVERIFY(!rig.state.hasContent());
        QVERIFY(!rig.state.isStale());
    }
};

DORMEK_TEST_GUILESS_MAIN(TestLoadable)
} // namespace test_loadable

#include "test_loadable.moc"
