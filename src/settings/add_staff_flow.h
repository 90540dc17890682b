#pragma once
#include "core/json.h"
#include "settings/settings_api.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

class ResendCountdown;
class WriteOnce;
struct WriteEnds;

// The add-staff road without its widgets: the number and role (step 0), the one-time code that
// registers a number nobody uses yet (step 1) and the new member's name (step 2). The add (step 0
// or 2) and the sign-up (step 1) each go out one at a time; an add without an answer in time
// closes the sheet as an added one does (the list shows whether it was made), a sign-up without one
// is not offered again. After every answer the flow acts only while it still exists (it dies with
// its sheet). The new member's access token lives only here, in memory.
class AddStaffFlow : public QObject
{
    Q_OBJECT
public:
    enum Step { Contact = 0, Code = 1, Details = 2 };

    explicit AddStaffFlow(QString storeId, QObject *parent = nullptr);
    ~AddStaffFlow() override;

    // "Phone number required", "Must be 10 digits", or empty when the typed number is valid.
    static QString phoneError(const QString &typed);

    int step() const { return m_step; }
    bool isAdding() const;
    bool isSending() const { return m_sending; }
    bool isVerifying() const;
    bool isRegistering() const;
    // The add of the member (step 0 and step 2), and the new member's sign-up (step 1).
    WriteOnce *addWrite() const { return m_add; }
    WriteOnce *signUpWrite() const { return m_signUp; }
    // "91" and the ten digits, once "Add" was pressed.
    QString phoneInUse() const { return m_phoneInUse; }
    QString code() const { return m_code; }
    QString phoneFieldError() const { return m_phoneError; }
    // The back-end's words when it would not add the number; the owner may then have a code sent.
    QString refusal() const { return m_refusal; }
    bool hasNewAccountToken() const { return m_newToken.has_value(); }

    std::optional<Json> selectedRoleId() const { return m_roleId; }
    QString selectedRoleName() const { return m_roleName; }
    void selectRole(const Json &role);

    bool canResend() const;
    int secondsLeft() const;
    ResendCountdown *countdown() const { return m_countdown; }

    // "Add": checks the number and the role, then asks the back-end to add the number.
    QCoro::Task<> submit(QString typedPhone);
    // The owner's word after a refusal: on to the code, which is sent.
    QCoro::Task<> sendOtpToRegister();
    // A code to the number in use ("Resend" too); does nothing while one is being sent.
    QCoro::Task<> sendOtp();
    // The code entry changed; the fourth digit verifies at once.
    void setCode(const QString &code);
    QCoro::Task<> verifyOtp();
    QCoro::Task<> registerAndAdd(SettingsApi::NewMemberProfile profile);
    // Back to step 0; only the code is cleared.
    void changePhoneNumber();
    // The typed number changed: a refusal of the number before no longer stands.
    void clearRefusal();

Q_SIGNALS:
    void changed();
    void message(const QString &text, SnackKind kind);
    // What became of a write that may have been carried out (the screen shows it with showMaybeSaved).
    void maybeSaved(const QString &text);
    // A member was added, or may have been: the sheet closes with true.
    void finished();

private:
    void setStep(Step step);
    // How an add that did not end Saved ends: its text; one that may have been carried out closes the sheet.
    WriteEnds addEnds();

    QString m_storeId;
    int m_step = Contact;
    WriteOnce *m_add;
    WriteOnce *m_signUp;
    bool m_sending = false;
    QString m_phoneInUse;
    QString m_code;
    QString m_phoneError;
    QString m_refusal;
    std::optional<Json> m_roleId;
    QString m_roleName;
    std::optional<QString> m_newToken;
    bool m_countdownStarted = false;
    ResendCountdown *m_countdown = nullptr;
};
