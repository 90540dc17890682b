#pragma once
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class BusyButton;
class CountryCodePicker;
class OnscreenKeyboardAwareField;
class OverlayHost;
class PosCustomerCapture;
class QLabel;
class QPushButton;
class QToolButton;

// The customer phone sheet: the dial-code picker, the phone field and its scan button,
// "Continue" (look the number up, register it when unknown) and "Continue as Guest" (the
// walk-in customer). It closes only through those two buttons; a tap outside does nothing.
class PosCustomerPhoneSheet : public QWidget
{
    Q_OBJECT
public:
    PosCustomerPhoneSheet(PosCustomerCapture *capture, const QString &workflow, bool useOnscreenKeyboard,
                          QWidget *parent = nullptr);

    // Opens the sheet on `host`; completes when it has closed.
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosCustomerCapture *capture);

    CountryCodePicker *picker() const { return m_picker; }
    OnscreenKeyboardAwareField *phoneField() const { return m_phone; }
    BusyButton *continueButton() const { return m_continue; }
    QPushButton *guestButton() const { return m_guest; }
    QToolButton *scanButton() const { return m_scan; }
    bool isBusy() const { return m_busy; }
    QLabel *errorLine() const { return m_error; }

    // The scanner page's text replaces the field's text; no lookup follows.
    void takeScannedText(const QString &text);

private:
    QCoro::Task<> onContinue();
    QCoro::Task<> onGuest();
    void openScanner();
    void setBusy(bool busy);

    QPointer<PosCustomerCapture> m_capture;
    CountryCodePicker *m_picker = nullptr;
    OnscreenKeyboardAwareField *m_phone = nullptr;
    QToolButton *m_scan = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_continue = nullptr;
    QPushButton *m_guest = nullptr;
    bool m_busy = false;
};
