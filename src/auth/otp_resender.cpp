#include "auth/otp_resender.h"
#include "auth/auth_widgets.h"
#include "auth/resend_countdown.h"
#include "auth/sign_in_service.h"
#include "ui/snack_bar_helper.h"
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
    m_resending = true;
    Q_EMIT changed();
    QPointer<OtpResender> self(this);
    const SignInService::OtpRequest request = co_await SignInService::requestOtp(phoneNumber);
    if (!self)
        co_return;
    m_resending = false;
    if (request.outcome == SignInService::OtpRequest::Failed) {
        Q_EMIT changed();
        showSnackMessage(m_screen, m_messages.failed, SnackKind::Error, m_messages.duration);
        co_return;
    }
    if (request.outcome == SignInService::OtpRequest::Sent) {
        showSnackMessage(m_screen, m_messages.sent, m_messages.sentKind, m_messages.duration);
        m_countdown->start();
    } else {
        showSnackMessage(m_screen, m_messages.refused, SnackKind::Error, m_messages.duration);
    }
    Q_EMIT changed();
}
