#pragma once
#include "auth/otp_flow.h"
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;
class ResendCountdown;

// The offer of a new code: the countdown that makes it, and one resend at a time.
// How a resend went shows in the snack bar of the screen it belongs to.
class OtpResender : public QObject
{
    Q_OBJECT
public:
    // What a resend shows: `sent` (as `sentKind`), or an error for a refusal or a failed request.
    struct Messages
    {
        QString sent;
        SnackKind sentKind;
        OtpRequestMessages notSent;
    };

    // `screen` owns the resender and shows its messages.
    OtpResender(Messages messages, QWidget *screen);

    ResendCountdown *countdown() const { return m_countdown; }
    bool isResending() const { return m_resending; }

    // Sends the code to `phoneNumber` again when the countdown offers it and no resend is
    // on its way; once sent, the countdown starts again.
    QCoro::Task<> resend(QString phoneNumber);

Q_SIGNALS:
    // The countdown moved, or a resend started or ended.
    void changed();

private:
    QWidget *m_screen;
    Messages m_messages;
    ResendCountdown *m_countdown;
    bool m_resending = false;
};
