#pragma once
#include "ui/navigation/screen.h"
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class AuthLayout;
class BusyButton;
class CountryCodePicker;
class OTPInputSection;
class OtpResender;
class PhoneNumberRow;
class QStackedLayout;
class ResendCountdown;
class ResendRow;

// Sign-in (and first sign-up) by phone number and one-time password: the
// phone view asks for a code, the code view signs in and writes the session.
class LoginScreen : public Screen
{
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);
    ~LoginScreen() override;

    bool isBusy() const { return m_busy; }
    bool isCodeView() const { return m_codeView; }
    bool isResending() const;
    QString fullPhoneNumber() const { return m_fullPhoneNumber; }
    QString otp() const { return m_otp; }
    ResendCountdown *countdown() const { return m_countdown; }
    AuthLayout *authLayout() const { return m_layout; }

    // In the code view, Back returns to the phone view instead of leaving, sign-in the only page too.
    bool stepBack() override;

    QCoro::Task<> submitPhoneNumber();
    QCoro::Task<> verifyOtp();
    QCoro::Task<> resendCode();

private:
    QWidget *buildPhoneView();
    QWidget *buildOtpView();
    void showView(bool codeView);
    void backToPhoneView();
    void setBusy(bool busy);
    void setOtp(const QString &otp);
    void startResendTimer();
    void updateResendRow();
    void showErrorSnackBar(const QString &message);
    void showSuccessSnackBar(const QString &message);

    AuthLayout *m_layout = nullptr;
    QWidget *m_form = nullptr;
    QStackedLayout *m_views = nullptr;
    QWidget *m_phoneView = nullptr;
    QPointer<QWidget> m_otpView;

    PhoneNumberRow *m_phoneRow = nullptr;
    CountryCodePicker *m_picker = nullptr;
    BusyButton *m_sendButton = nullptr;
    QPointer<OTPInputSection> m_otpInput;
    QPointer<BusyButton> m_verifyButton;
    QPointer<ResendRow> m_resendRow;

    bool m_busy = false;
    bool m_codeView = false;
    QString m_fullPhoneNumber;
    QString m_otp;
    OtpResender *m_resender = nullptr;
    ResendCountdown *m_countdown = nullptr;
};
