#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/tap_road.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QtTest>
#include <memory>
#include <vector>

namespace test_tap_road {

namespace {
// The back-end as the test drives it: each tap sent waits on a gate of its own, then answers as
// told or fails with the kind given.
struct Counter
{
    std::vector<std::unique_ptr<TestGate>> gates;
    QStringList sent;                  // the taps in the order they left
    std::optional<FailureKind> failure;   // how the next answer fails; none: it answers
    bool accepted = true;
    int reads = 0;                     // times the cart was read again
    QString unread;                    // why the next reads fail; empty: they succeed
    std::unique_ptr<TestGate> readGate = std::make_unique<TestGate>();

    auto send(QString name)
    {
        return [this, name](const WritePass &) -> QCoro::Task<ApiCall::WriteOutcome> {
            sent.append(name);
            gates.push_back(std::make_unique<TestGate>());
            TestGate *gate = gates.back().get();
            const std::optional<FailureKind> fails = failure;
            const bool yes = accepted;
            co_await gate->wait();
            if (fails)
                throw GeneralException(QStringLiteral("ApiException: Network error: TimeoutException: gone"), *fails);
            co_return ApiCall::WriteOutcome{.accepted = yes, .message = yes ? QString() : QStringLiteral("Out of stock")};
        };
    }
    TapRoad::ReadAgain readAgain()
    {
        return [this]() -> QCoro::Task<QString> {
            ++reads;
            co_await readGate->wait();
            co_return unread;
        };
    }
};

const TapRoad::Tap kLine{.line = QStringLiteral("line p1 c1"), .thing = QStringLiteral("item"),
                         .done = QStringLiteral("added")};
} // namespace

class TestTapRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A second tap on a line waits for the first's answer, then goes, unless the first's answer was
    // lost: then it is dropped and the cart read again, so nothing is sent on what the cart may not hold.
    void aTapWaitsForTheLinesAnswer_data()
    {
        QTest::addColumn<int>("failure");   // -1: answered
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secondSent");
        QTest::newRow("taken") << -1 << true << int(WriteEnd::Saved) << "" << true;
        QTest::newRow("refused") << -1 << false << int(WriteEnd::Refused) << "Out of stock" << true;
        QTest::newRow("no answer in time")
            << int(FailureKind::Timeout) << false << int(WriteEnd::MaybeSaved)
            << "No answer in time: the item may have been added. Check the cart before tapping again." << false;
        QTest::newRow("answer unreadable")
            << int(FailureKind::Malformed) << false << int(WriteEnd::MaybeSaved)
            << "The answer could not be read: the item may have been added. Check the cart before tapping again."
            << false;
        QTest::newRow("gateway failed")
            << int(FailureKind::Gateway) << false << int(WriteEnd::MaybeSaved)
            << "The server's gateway failed: the item may have been added. Check the cart before tapping again."
            << false;
        QTest::newRow("not sent") << int(FailureKind::Network) << false << int(WriteEnd::NotSent)
                                  << "Could not reach the server: the item was not saved. Check the connection and "
                                     "try again."
                                  << true;
    }
    void aTapWaitsForTheLinesAnswer()
    {
        QFETCH(int, failure);
        QFETCH(bool, accepted);
        QFETCH(int, end);
        QFETCH(QString, text);
        QFETCH(bool, secondSent);
        Counter counter;
        counter.readGate->release();
        TapRoad road(counter.readAgain());
        counter.failure = failure < 0 ? std::nullopt : std::optional(FailureKind(failure));
        counter.accepted = accepted;
        auto first = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("first"))));
        counter.failure.reset();
        counter.accepted = true;
        auto second = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("second"))));
        auto third = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("third"))));
        spinEventLoop(20);
        QCOMPARE(counter.sent, QStringList{QStringLiteral("first")});
        QVERIFY(road.busy(kLine.line));

        counter.gates[0]->release();
        QTRY_VERIFY(first->finished);
        QCOMPARE(int(first->value->end), end);
        QCOMPARE(first->value->text, text);
        QCOMPARE(counter.reads, secondSent ? 0 : 1);
        if (!secondSent) {
            awaitTask(road.readAgainDone(kLine.line));
            QTRY_VERIFY(second->finished && third->finished);
            QCOMPARE(int(second->value->end), int(WriteEnd::Ignored));
            QCOMPARE(int(third->value->end), int(WriteEnd::Ignored));
            // Dropped, and said.
            QCOMPARE(second->value->text, TapRoad::notSentText(kLine));
            QCOMPARE(counter.sent, QStringList{QStringLiteral("first")});
            QVERIFY(!road.busy(kLine.line));
            return;
        }
        // The waiting taps go in the order they were made, one at a time.
        QTRY_COMPARE(counter.sent, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
        counter.gates[1]->release();
        QTRY_COMPARE(counter.sent.size(), 3);
        QCOMPARE(counter.sent.last(), QStringLiteral("third"));
        counter.gates[2]->release();
        QTRY_VERIFY(second->finished && third->finished);
        QCOMPARE(int(third->value->end), int(WriteEnd::Saved));
        QVERIFY(!road.busy(kLine.line));
    }

    // Two lines do not wait for each other.
    void linesGoApart()
    {
        Counter counter;
        TapRoad road(counter.readAgain());
        TapRoad::Tap other = kLine;
        other.line = QStringLiteral("line p2 c1");
        auto first = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("p1"))));
        auto second = startTask(road.run<ApiCall::WriteOutcome>(other, counter.send(QStringLiteral("p2"))));
        QCOMPARE(counter.sent, (QStringList{QStringLiteral("p1"), QStringLiteral("p2")}));
        counter.gates[1]->release();
        QTRY_VERIFY(second->finished);
        QVERIFY(!first->finished);
        counter.gates[0]->release();
        QTRY_VERIFY(first->finished);
    }

    // A tap made while the cart is read again after a lost answer was made on the cart as it stood:
    // it is dropped too, and the cart read again after it.
    void aTapDuringTheReadAgainIsDropped()
    {
        Counter counter;
        TapRoad road(counter.readAgain());
        counter.failure = FailureKind::Timeout;
        auto lost = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("lost"))));
        counter.failure.reset();
        counter.gates[0]->release();
        QTRY_COMPARE(counter.reads, 1);
        // The lost tap's words come at once; the read goes on behind them.
        QTRY_VERIFY(lost->finished);
        QCOMPARE(int(lost->value->end), int(WriteEnd::MaybeSaved));
        auto read = startTask(road.readAgainDone(kLine.line));
        auto during = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("during"))));
        spinEventLoop(20);
        QVERIFY(!read->finished);
        counter.readGate->release();
        QTRY_VERIFY(during->finished && read->finished);
        QCOMPARE(int(during->value->end), int(WriteEnd::Ignored));
        QCOMPARE(counter.reads, 2);
        QCOMPARE(counter.sent, QStringList{QStringLiteral("lost")});
        QTRY_VERIFY(!road.busy(kLine.line));
        // Once the cart is shown again, a tap goes.
        auto after = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("after"))));
        QCOMPARE(counter.sent.last(), QStringLiteral("after"));
        counter.gates[1]->release();
        QTRY_VERIFY(after->finished);
        QCOMPARE(int(after->value->end), int(WriteEnd::Saved));
    }

    // A read again that fails too keeps the line held and says so; Retry reads it, and once it was
    // read the next tap goes.
    void aReadAgainThatFailsHoldsTheLine()
    {
        Counter counter;
        counter.readGate->release();
        counter.unread = QStringLiteral("No answer in time.");
        TapRoad road(counter.readAgain());
        QSignalSpy unread(&road, &TapRoad::cartUnread);
        counter.failure = FailureKind::Timeout;
        auto lost = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("lost"))));
        auto behind = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("behind"))));
        counter.failure.reset();
        counter.gates[0]->release();
        QTRY_VERIFY(lost->finished && behind->finished);
        QCOMPARE(int(behind->value->end), int(WriteEnd::Ignored));
        QCOMPARE(behind->value->text, TapRoad::notSentText(kLine));
        QCOMPARE(behind->value->text, QStringLiteral("The item was not sent: the one before it may have been added. "
                                                     "Check the cart before tapping again."));
        QTRY_COMPARE(unread.size(), 1);
        QCOMPARE(unread.first().first().toString(), QStringLiteral("Could not read the cart again: No answer in time."));
        // Not read: the line stays held, and whoever shows the cart hears it was not read.
        QVERIFY(road.busy(kLine.line));
        const auto done = awaitTask(road.readAgainDone(kLine.line));
        QVERIFY(done.ok() && !*done.value);

        counter.unread.clear();
        QVERIFY(awaitTask(road.retryReadAgain()).ok());
        QTRY_COMPARE(counter.reads, 2);
        QTRY_VERIFY(!road.busy(kLine.line));
        QCOMPARE(unread.size(), 1);
        const auto read = awaitTask(road.readAgainDone(kLine.line));
        QVERIFY(read.ok() && *read.value);
        auto after = startTask(road.run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("after"))));
        QCOMPARE(counter.sent.last(), QStringLiteral("after"));
        counter.gates.back()->release();
        QTRY_VERIFY(after->finished);
        QCOMPARE(int(after->value->end), int(WriteEnd::Saved));
    }

    // Taps waiting when the counter goes end without being sent.
    void roadGoneWhileTapsWait()
    {
        Counter counter;
        auto road = std::make_unique<TapRoad>(counter.readAgain());
        auto first = startTask(road->run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("first"))));
        auto waiting = startTask(road->run<ApiCall::WriteOutcome>(kLine, counter.send(QStringLiteral("waiting"))));
        road.reset();
        QTRY_VERIFY(waiting->finished);
        QCOMPARE(int(waiting->value->end), int(WriteEnd::Ignored));
        counter.gates[0]->release();
        QTRY_VERIFY(first->finished);
        QCOMPARE(counter.sent, QStringList{QStringLiteral("first")});
    }
};

DORMEK_TEST_GUILESS_MAIN(TestTapRoad)
} // namespace test_tap_road

#include "test_tap_road.moc"
