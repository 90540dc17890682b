#pragma once
#include "ui/navigation/screen.h"
#include <qcoro/qcorotask.h>

class AuthLayout;
class BusyButton;
class CountryCodePicker;
class PhoneNumberRow;

// The first step of a new account: a mobile number gets a one-time code, and
// the code verification screen takes over.
class SignupScreen : public Screen
{
    Q_OBJECT
public:
    explicit SignupScreen(QWidget *parent = nullptr);

    bool isBusy() const { return m_busy; }
    AuthLayout *authLayout() const { return m_layout; }

    QCoro::Task<> submitPhoneNumber();

private:
    void setBusy(bool busy);
    void showErrorSnackBar(const QString &message);
    void goToLogin();

    AuthLayout *m_layout = nullptr;
    CountryCodePicker *m_picker = nullptr;
    PhoneNumberRow *m_phoneRow = nullptr;
    BusyButton *m_sendButton = nullptr;
    bool m_busy = false;
};
