#pragma once
#include <QObject>
#include <qcoro/qcorotask.h>

// A wait that ends when the test releases it. It stands in for a timer or a slow answer,
// so a test decides the order of events instead of racing the clock.
class TestGate : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Ends on the next turn of the event loop when already released.
    QCoro::Task<> wait();
    void release();
    bool isReleased() const { return m_released; }
    // Waits begun and not yet ended.
    int waiting() const { return m_waiting; }

Q_SIGNALS:
    void released();

private:
    bool m_released = false;
    int m_waiting = 0;
};
