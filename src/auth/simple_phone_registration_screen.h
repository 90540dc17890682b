#pragma once
#include "ui/navigation/screen.h"
#include <qcoro/qcorotask.h>

class BusyButton;
class CountryCodePicker;
class PhoneNumberRow;
class QLabel;

// The second sign-in road: a phone number gets a one-time code, then the code
// verification screen signs the user in.
class SimplePhoneRegistrationScreen : public Screen
{
    Q_OBJECT
public:
    // The countries this screen offers.
    static const QStringList &offeredCountries();

    explicit SimplePhoneRegistrationScreen(QWidget *parent = nullptr);
    ~SimplePhoneRegistrationScreen() override;

    bool isBusy() const { return m_busy; }
    // The validation message under the field; empty when none is shown.
    QString validationMessage() const;

    QCoro::Task<> submitPhoneNumber();

private:
    // The form's validator: a message, or empty when the number is fine.
    QString validatePhone(const QString &text) const;
    void setBusy(bool busy);

    CountryCodePicker *m_picker = nullptr;
    PhoneNumberRow *m_phoneRow = nullptr;
    QLabel *m_validation = nullptr;
    BusyButton *m_continueButton = nullptr;
    bool m_busy = false;
};
