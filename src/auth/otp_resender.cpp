#include "auth/otp_resender.h"
#include "auth/resend_countdown.h"
#include <QPointer>

OtpResender::OtpResender(Messages messages, QWidget *screen)
    : QObject(screen), m_screen(screen), m_messages(std::move(messages)), m_countdown(new ResendCountdown(this))
{
    connect(m_countdown, &ResendCountdown::changed, this, &OtpResender::changed);
}

QCoro::Task<> OtpResender::resend(QString phoneNumber)
{
    if (!m_countdown->canResend() || m_resending)
        co_return;
    // The resender belongs to the screen: while the screen is there, so is this.
    const auto showBusy = [this](bool busy) {
        m_resending = busy;
        Q_EMIT changed();
    };
    const auto request = co_await requestOtpFor(m_screen, phoneNumber, m_messages.notSent, showBusy);
    if (!request || request->outcome != SignInService::OtpRequest::Sent)
        co_return;
    showSnackMessage(m_screen, m_messages.sent, m_messages.sentKind, m_messages.notSent.duration);
    m_countdown->start();
}
