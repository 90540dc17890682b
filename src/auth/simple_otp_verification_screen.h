#pragma once
#include "ui/navigation/screen.h"
#include <QPointer>
#include <qcoro/qcorotask.h>

class BusyButton;
class OTPInputSection;
class OtpResender;
class ResendCountdown;
class ResendRow;

// Takes the four-digit code sent to a phone number, signs the user in (or up)
// and writes the session.
class SimpleOTPVerificationScreen : public Screen
{
    Q_OBJECT
public:
    // `phoneNumber`: the dial code's digits followed by the ten digits typed.
    explicit SimpleOTPVerificationScreen(QString phoneNumber, QWidget *parent = nullptr);
    ~SimpleOTPVerificationScreen() override;

    QString phoneNumber() const { return m_phoneNumber; }
    QString code() const { return m_code; }
    bool isVerifying() const { return m_verifying; }
    bool isResending() const;
    ResendCountdown *countdown() const { return m_countdown; }

    QCoro::Task<> verifyOTP();
    QCoro::Task<> resendCode();

private:
    void setCode(const QString &code);
    void updateState();
    void startResendTimer();

    QString m_phoneNumber;
    QString m_code;
    bool m_verifying = false;
    OtpResender *m_resender = nullptr;
    ResendCountdown *m_countdown = nullptr;

    OTPInputSection *m_otpInput = nullptr;
    ResendRow *m_resendRow = nullptr;
    BusyButton *m_continueButton = nullptr;
};
