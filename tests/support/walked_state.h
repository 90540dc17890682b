#pragma once
#include "core/loadable.h"
#include "support/test_gate.h"
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <memory>

// Walks a state through its loads the one way (Loadable::load): "begin" starts a load of `label`
// that waits for the test; "content", "empty" and "fail" answer the latest one; "reset" resets.
class WalkedState : public Loadable<bool>
{
public:
    explicit WalkedState(QObject *parent = nullptr) : Loadable<bool>(parent)
    {
        setEmptyWhen([](bool empty) { return empty; });
    }

    void begin(const QString &label = {})
    {
        auto gate = std::make_shared<TestGate>();
        auto verdict = std::make_shared<Verdict>();
        m_gate = gate;
        m_verdict = verdict;
        start(
            [gate, verdict]() -> QCoro::Task<bool> {
                co_await gate->wait();
                if (verdict->step == QLatin1String("fail"))
                    throw LoadFailure(verdict->kind, verdict->words);
                co_return verdict->step == QLatin1String("empty");
            },
            label);
    }
    // Answers the latest load: "content", "empty" or "fail".
    void answer(const QString &step)
    {
        if (step == QLatin1String("fail"))
            answerFailure(FailureKind::Network, QStringLiteral("Could not reach the server."));
        else
            settle({step, FailureKind::Other, {}});
    }
    void answerFailure(FailureKind kind, const QString &words) { settle({QStringLiteral("fail"), kind, words}); }
    void walk(const QStringList &steps)
    {
        for (const QString &step : steps) {
            if (step == QLatin1String("begin"))
                begin(QStringLiteral("asked"));
            else if (step == QLatin1String("reset"))
                reset();
            else
                answer(step);
        }
    }

private:
    struct Verdict
    {
        QString step;
        FailureKind kind = FailureKind::Other;
        QString words;
    };
    void settle(const Verdict &verdict)
    {
        if (!m_gate)
            return;
        *m_verdict = verdict;
        m_gate->release();
        // The load ends once the gate's wait has resumed.
        for (int turn = 0; turn < 3; ++turn)
            QCoreApplication::processEvents();
    }

    std::shared_ptr<TestGate> m_gate;
    std::shared_ptr<Verdict> m_verdict;
};
