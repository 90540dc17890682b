#include "support/test_gate.h"
#include <QPointer>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotimer.h>

QCoro::Task<> TestGate::wait()
{
    QPointer<TestGate> self(this);
    ++m_waiting;
    if (m_released) {
        // As a timer would, an open gate still ends from the event loop, never inside its caller.
        QTimer turn;
        turn.setSingleShot(true);
        turn.start(0);
        co_await qCoro(turn).waitForTimeout();
    } else {
        co_await qCoro(this, &TestGate::released);
    }
    if (self)
        --m_waiting;
}

void TestGate::release()
{
    m_released = true;
    Q_EMIT released();
}
