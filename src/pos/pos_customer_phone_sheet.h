#pragma once
#include "ui/overlays/form_dialog.h"
#include <QPointer>
#include <optional>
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
//
// A form of its own frame: the registration is its write; the lookup before it, and the guest's, are
// reads. Refusals show in the sheet's own line (it covers the counter's foot, where snack bars show)
// as well as in a snack bar.
class PosCustomerPhoneSheet : public FormDialog
{
    Q_OBJECT
public:
    PosCustomerPhoneSheet(PosCustomerCapture *capture, const QString &workflow, bool useOnscreenKeyboard,
                          QWidget *parent = nullptr);

    // Opens the sheet on `host`; completes when it has closed and the customer a registration made is
    // current.
    static QCoro::Task<> open(QPointer<OverlayHost> host, PosCustomerCapture *capture);

    CountryCodePicker *picker() const { return m_picker; }
    OnscreenKeyboardAwareField *phoneField() const { return m_phone; }
    BusyButton *continueButton() const { return m_continue; }
    QPushButton *guestButton() const { return m_guest; }
    QToolButton *scanButton() const { return m_scan; }
    // A lookup or the registration under way.
    bool isBusy() const { return m_lookingUp || isSaving(); }
    QLabel *errorLine() const { return m_error; }

    // The scanner page's text replaces the field's text; no lookup follows.
    void takeScannedText(const QString &text);

protected:
    std::variant<QString, Saving> prepareSave() override;
    void showError(const QString &text) override;

private:
    QCoro::Task<> lookUp(QString dialCode, QString typed);
    QCoro::Task<> onGuest();
    void openScanner();
    void setLookingUp(bool lookingUp);
    void showLine(const QString &text);

    QPointer<PosCustomerCapture> m_capture;
    CountryCodePicker *m_picker = nullptr;
    OnscreenKeyboardAwareField *m_phone = nullptr;
    QToolButton *m_scan = nullptr;
    QLabel *m_error = nullptr;
    BusyButton *m_continue = nullptr;
    QPushButton *m_guest = nullptr;
    bool m_lookingUp = false;
    std::optional<QString> m_unknownNumber;   // looked up without a record: the next save registers it
};
