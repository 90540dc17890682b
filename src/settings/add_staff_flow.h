#pragma once
#include "core/json.h"
#include "settings/settings_api.h"
#include "ui/overlays/form_dialog.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QObject>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <variant>

class ResendCountdown;
class WritePass;

// The add-staff road without its widgets: the number and role (step 0), the one-time code that
// registers a number nobody uses yet (step 1) and the new member's name (step 2). Each step's write
// (the add, the sign-up, the profile and the add) is prepared here and run by the sheet's form road,
// one at a time; what was prepared acts on the flow only while it still exists (it dies with its
// sheet). The new member's access token lives only here, in memory.
class AddStaffFlow : public QObject
{
    Q_OBJECT
public:
    enum Step { Contact = 0, Code = 1, Details = 2 };
    // The write a step's button runs, or what is wrong; an empty text when that shows elsewhere (under
    // the field, in a plain snack) or a press does nothing.
    using Prepared = std::variant<QString, FormDialog::Saving>;

    explicit AddStaffFlow(QString storeId, QObject *parent = nullptr);
    ~AddStaffFlow() override;

    // "Phone number required", "Must be 10 digits", or empty when the typed number is valid.
    static QString phoneError(const QString &typed);

    int step() const { return m_step; }
    bool isSending() const { return m_sending; }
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

    // "Add": checks the number and the role; the add of the number.
    Prepared prepareAdd(const QString &typedPhone);
    // "Verify & Continue": the sign-up with the code; nothing before its fourth digit.
    Prepared prepareSignUp();
    // "Finish Registration": the new member's profile, then the add.
    Prepared prepareRegistration(SettingsApi::NewMemberProfile profile);

    // The owner's word after a refusal: on to the code, which is sent.
    QCoro::Task<> sendOtpToRegister();
    // A code to the number in use ("Resend" too); does nothing while one is being sent.
    QCoro::Task<> sendOtp();
    void setCode(const QString &code);
    // The code was taken: on to the new member's details.
    void codeVerified();
    // Back to step 0; only the code is cleared.
    void changePhoneNumber();
    // The typed number changed: a refusal of the number before no longer stands.
    void clearRefusal();

Q_SIGNALS:
    void changed();
    void message(const QString &text, SnackKind kind);

private:
    void setStep(Step step);
    QCoro::Task<std::optional<QString>> add(const WritePass &pass, QString phone, Json roleId);
    QCoro::Task<std::optional<QString>> signUp(QString phone, QString code);
    QCoro::Task<std::optional<QString>> registerMember(const WritePass &pass, std::optional<QString> token,
                                                       SettingsApi::NewMemberProfile profile, QString phone,
                                                       Json roleId);

    QString m_storeId;
    int m_step = Contact;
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
