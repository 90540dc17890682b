#pragma once
#include "ui/kit/busy_button.h"
#include <QFrame>
#include <QMargins>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class CountryCodePicker;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class ResendCountdown;
class Spinner;

// The row under the code entry that offers a new code: the prompt, then a turning
// ring while a resend runs, the link once the countdown allows one, else "Resend in Ns".
class ResendRow : public QWidget
{
    Q_OBJECT
public:
    // `alignment`: Qt::AlignLeft, or Qt::AlignHCenter for a centred row.
    ResendRow(const QString &prompt, const QString &linkText, Qt::Alignment alignment, QWidget *parent = nullptr);

    void showState(bool resending, const ResendCountdown &countdown);

Q_SIGNALS:
    void resendClicked();

private:
    Spinner *m_ring;
    QPushButton *m_link;
    QLabel *m_countdownLabel;
};

// An icon (path data) in a circle tinted with the theme's primary colour.
class IconBadge : public QWidget
{
    Q_OBJECT
public:
    IconBadge(QStringView icon, int size, int iconSize, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringView m_icon;
    int m_iconSize;
};

// The phone number input: the dial-code picker, a thin divider and a digits-only
// number field in one bordered row.
class PhoneNumberRow : public QFrame
{
    Q_OBJECT
public:
    PhoneNumberRow(CountryCodePicker *picker, const QString &hint, QWidget *parent = nullptr);

    CountryCodePicker *picker() const { return m_picker; }
    // An ordinary field: the on-screen keyboard belongs to the counter's fields.
    QLineEdit *field() const { return m_field; }
    void setErrorLook(bool error);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    CountryCodePicker *m_picker;
    QLineEdit *m_field;
    bool m_focusedOnce = false;
};

// The scrolling page of the phone registration road: on the page background, a column at
// most 440 wide centred both ways, which `fill` fills (its widgets are children of `holder`).
// The page goes into its scroll area only once filled, so that it is laid out.
QScrollArea *makeCentredPage(const QString &objectName, const QMargins &margins, int spacing, QWidget *parent,
                             const std::function<void(QWidget *holder, QVBoxLayout *column)> &fill);

// A form field's label: the label font in the form's label colour.
QFont fieldLabelFont();
QLabel *fieldLabel(const QString &text, QWidget *parent);

// The "Mobile Number" field and the "Send OTP" button of the sign-in and sign-up
// forms, added to `column`: label, number row, a gap, the button.
struct MobileNumberForm
{
    CountryCodePicker *picker;
    PhoneNumberRow *row;
    BusyButton *sendButton;
};
MobileNumberForm addMobileNumberForm(QVBoxLayout *column, QWidget *parent);

// Lets only the digits 0 to 9 into a line edit, whatever is typed or pasted.
void installDigitsOnlyFilter(QLineEdit *field);

// After a sign-in: every route removed, then store selection for a user with a
// known address, else the location picker (not for store creation).
void openAfterSignIn(QWidget *from, bool hasKnownAddress);

// Fades a widget in over what was shown before (`before`, a snapshot of it):
// the snapshot is painted over the widget and fades out. No graphics effect is
// used, so widgets with effects of their own (shadows) are safe inside.
void fadeIn(QWidget *widget, const QPixmap &before, std::chrono::milliseconds duration);

// A phone number as it may appear in a log line: all but the last four digits hidden.
QString maskedPhoneNumber(const QString &phoneNumber);
