#include "auth/resend_countdown.h"
#include <QTimer>

namespace {
std::chrono::milliseconds &tickOverride()
{
    static std::chrono::milliseconds interval = ResendCountdown::kTickInterval;
    return interval;
}
} // namespace

void ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds interval) { tickOverride() = interval; }

std::chrono::milliseconds ResendCountdown::tickInterval() { return tickOverride(); }

ResendCountdown::ResendCountdown(QObject *parent) : QObject(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ResendCountdown::tick);
}

bool ResendCountdown::isRunning() const { return m_timer->isActive(); }

void ResendCountdown::start()
{
    m_seconds = kStartSeconds;
    m_canResend = false;
    m_timer->stop();
    m_timer->start(tickInterval());
    Q_EMIT changed();
}

void ResendCountdown::stop() { m_timer->stop(); }

void ResendCountdown::tick()
{
    if (m_seconds > 0) {
        --m_seconds;
    } else {
        m_canResend = true;
        m_timer->stop();
    }
    Q_EMIT changed();
}
