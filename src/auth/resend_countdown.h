#pragma once
#include <QObject>
#include <chrono>

class QTimer;

// The one-time-password resend countdown: from 60 down to 0 one second at a
// time; the tick that finds 0 allows a resend and stops, so a resend is
// offered 61 seconds after the start.
class ResendCountdown : public QObject
{
    Q_OBJECT
public:
    static constexpr int kStartSeconds = 60;
    static constexpr std::chrono::milliseconds kTickInterval{1000};
    // Tests: a shorter tick.
    static void setTickIntervalForTests(std::chrono::milliseconds interval);
    static std::chrono::milliseconds tickInterval();

    explicit ResendCountdown(QObject *parent = nullptr);

    int secondsLeft() const { return m_seconds; }
    bool canResend() const { return m_canResend; }
    bool isRunning() const;

    // Back to 60, resend not allowed, ticking.
    void start();
    void stop();

Q_SIGNALS:
    void changed();

private:
    void tick();

    QTimer *m_timer;
    int m_seconds = kStartSeconds;
    bool m_canResend = false;
};
