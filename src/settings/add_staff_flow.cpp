/*
 * Leads the adding of a staff member through the steps Contact, Code and Details. The prepare
 * functions check the input and answer either a text, which stops the save, or a job to run; a job
 * ends with no value on success, and with a message or an exception otherwise. prepareAdd() tries
 * the plain add; after a refusal sendOtpToRegister() sends a code, prepareSignUp() checks it and
 * codeVerified() opens the details, where prepareRegistration() stores the profile and adds the
 * member. The phone number, role and new token pass between the steps as members.
 */
#include "settings/add_staff_flow.h"
#include "auth/resend_countdown.h"
#include "auth/sign_in_service.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include "settings/settings_api.h"
#include <QPointer>

AddStaffFlow::AddStaffFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_countdown(new ResendCountdown(this))
{
    // The countdown's changes go out as the flow's own signal, so a listener needs just this one.
    connect(m_countdown, &ResendCountdown::changed, this, &AddStaffFlow::changed);
}

AddStaffFlow::~AddStaffFlow() = default;

QString AddStaffFlow::phoneError(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Phone number required");
    if (trimmed.size() != 10)
        return QStringLiteral("Must be 10 digits");
    return {};
}

void AddStaffFlow::selectRole(const Json &role)
{
    // A role that is no object or has no id clears the choice, and prepareAdd() then asks for one.
    m_roleId = role.is_object() && role.contains("id") ? std::optional<Json>(role["id"]) : std::nullopt;
    m_roleName = role.is_object() && role.contains("role_name") ? jsonText(role["role_name"]) : QString();
    m_refusal.clear();
    Q_EMIT changed();
}

// Before the first code has gone out there is nothing to wait for.
bool AddStaffFlow::canResend() const { return !m_countdownStarted || m_countdown->canResend(); }

int AddStaffFlow::secondsLeft() const { return m_countdownStarted ? m_countdown->secondsLeft() : 0; }

void AddStaffFlow::setStep(Step step)
{
    m_step = step;
    Q_EMIT changed();
}

void AddStaffFlow::clearRefusal()
{
    if (m_refusal.isEmpty() && m_phoneError.isEmpty())
        return;
    m_refusal.clear();
    m_phoneError.clear();
    Q_EMIT changed();
}

AddStaffFlow::Prepared AddStaffFlow::prepareAdd(const QString &typedPhone)
{
    // The phone's error is kept in m_phoneError and announced by changed(), so the text returned
    // below is empty.
    m_phoneError = phoneError(typedPhone);
    m_refusal.clear();
    Q_EMIT changed();
    if (!m_phoneError.isEmpty())
        return QString();
    if (!m_roleId || m_roleId->is_null()) {
        Q_EMIT message(QStringLiteral("Please select a role"), SnackKind::Plain);
        return QString();
    }
    // The later steps use this number, not what the field holds by then.
    m_phoneInUse = SignInService::fullPhoneNumber(QStringLiteral("91"), typedPhone.trimmed());
    // Phone and role are copied into the job, so a change of the selection does not reach a save
    // already prepared. The flow is held by plain pointer and must still exist when the job
    // starts.
    return FormDialog::Saving([this, phone = m_phoneInUse, roleId = *m_roleId](const WritePass &pass) {
        return add(pass, phone, roleId);
    });
}

QCoro::Task<std::optional<QString>> AddStaffFlow::add(const WritePass &pass, QString phone, Json roleId)
{
    QPointer<AddStaffFlow> self(this);
    // Copied to outlive the flow, which may be destroyed during the wait.
    const QString storeId = m_storeId;
    const SettingsApi::StaffOutcome outcome = co_await SettingsApi::createStaff(pass, phone, roleId, storeId);
    // A request that failed is raised again for the form's road to judge.
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    if (outcome.success) {
        if (self)
            Q_EMIT self->message(QStringLiteral("Staff Member Added Successfully"), SnackKind::Success);
        co_return std::nullopt;
    }
    // No code goes out without the owner's word: a refusal may mean anything, not only "unknown number".
    if (self) {
        self->m_refusal = outcome.message;
        Q_EMIT self->changed();
    }
    co_return outcome.message;
}

QCoro::Task<> AddStaffFlow::sendOtpToRegister()
{
    // Goes on only after a refused add. Clearing the refusal also makes a second call end here.
    if (m_refusal.isEmpty() || m_phoneInUse.isEmpty())
        co_return;
    m_refusal.clear();
    setStep(Code);
    co_await sendOtp();
}

QCoro::Task<> AddStaffFlow::sendOtp()
{
    // One request at a time: m_sending is set before the wait and cleared after it.
    if (m_sending || m_phoneInUse.isEmpty())
        co_return;
    m_sending = true;
    Q_EMIT changed();
    QPointer<AddStaffFlow> self(this);
    const QString phone = m_phoneInUse;
    const SignInService::OtpRequest request = co_await SignInService::requestOtp(phone);
    if (!self)
        co_return;
    m_sending = false;
    switch (request.outcome) {
    case SignInService::OtpRequest::Sent:
        // Only a code that was sent starts the wait; after a refused or failed first try
        // canResend() stays true.
        m_countdownStarted = true;
        m_countdown->start();
        Q_EMIT message(QStringLiteral("OTP sent to +") + phone, SnackKind::Success);
        break;
    case SignInService::OtpRequest::Refused:
        Q_EMIT message(QStringLiteral("Failed to send OTP. Please try again."), SnackKind::Error);
        break;
    case SignInService::OtpRequest::Failed:
        Q_EMIT message(QStringLiteral("Error sending OTP: ") + request.failure, SnackKind::Error);
        break;
    }
    Q_EMIT changed();
}

void AddStaffFlow::setCode(const QString &code)
{
    // Equal text sends no signal, so a field that writes its text back cannot loop.
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT changed();
}

AddStaffFlow::Prepared AddStaffFlow::prepareSignUp()
{
    const QString code = m_code.trimmed();
    // Counted after trimming: "123 " has three characters and is stopped.
    if (code.size() != 4)
        return QString();
    return FormDialog::Saving([this, phone = m_phoneInUse, code](const WritePass &) { return signUp(phone, code); });
}

QCoro::Task<std::optional<QString>> AddStaffFlow::signUp(QString phone, QString code)
{
    QPointer<AddStaffFlow> self(this);
    ApiCall::Session answer;
    std::exception_ptr failure;
    try {
        answer = co_await SignInService::signUp(phone, code);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A lost answer leaves the code step as it is, to verify again: the member still needs a name,
        // which only the next step gives. Any other failure is the road's to word.
        const FailureKind kind = failureKind(failure);
        if (kind != FailureKind::Timeout && kind != FailureKind::Gateway && kind != FailureKind::Malformed)
            std::rethrow_exception(failure);
        qCWarning(lcMain).noquote() << "The sign-up's answer was lost:" << exceptionText(failure);
        co_return QStringLiteral("Error: ") + ownerText(failure) + QStringLiteral(" Verify the code again.");
    }
    const SignInService::SignUpVerdict verdict = SignInService::verdictOf(answer);
    if (!verdict.accepted)
        co_return verdict.message.isEmpty() ? QStringLiteral("OTP verification failed. Try again.") : verdict.message;
    // Kept for registerMember(), which stores the profile with it.
    if (self)
        self->m_newToken = verdict.accessToken;
    co_return std::nullopt;
}

void AddStaffFlow::codeVerified()
{
    // If the user went back to Contact meanwhile, a late success does not move the step.
    if (m_step == Code)
        setStep(Details);
}

AddStaffFlow::Prepared AddStaffFlow::prepareRegistration(SettingsApi::NewMemberProfile profile)
{
    if (profile.fullName.trimmed().isEmpty())
        return QStringLiteral("Name is required");
    if (!m_roleId)
        return QString();
    // The job copies the profile for each run, so it can be run again after a failure.
    return FormDialog::Saving([this, token = m_newToken, profile = std::move(profile), phone = m_phoneInUse,
                               roleId = *m_roleId](const WritePass &pass) {
        return registerMember(pass, token, profile, phone, roleId);
    });
}

QCoro::Task<std::optional<QString>> AddStaffFlow::registerMember(const WritePass &pass, std::optional<QString> token,
                                                                 SettingsApi::NewMemberProfile profile, QString phone,
                                                                 Json roleId)
{
    QPointer<AddStaffFlow> self(this);
    const QString storeId = m_storeId;
    std::exception_ptr failure;
    try {
        co_await SettingsApi::storeNewMemberProfile(pass, std::move(token), std::move(profile));
    } catch (...) {
        failure = std::current_exception();
    }
    // Whatever became of the profile, nothing was added: the step stays, to be tried again (the profile
    // is sent again with it).
    if (failure) {
        qCWarning(lcMain).noquote() << "The new member's profile was not stored:" << exceptionText(failure);
        co_return QStringLiteral("Error: ") + ownerText(failure) + QStringLiteral(" The staff member was not added yet.");
    }
    // The add goes only while the flow is there, with the owner's own token.
    if (!self)
        co_return std::nullopt;
    const SettingsApi::StaffOutcome outcome = co_await SettingsApi::createStaff(pass, phone, roleId, storeId);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    // A refusal without words gets a general one; an empty text would tell the user nothing.
    if (!outcome.success)
        co_return outcome.message.isEmpty() ? QStringLiteral("Failed to add staff member") : outcome.message;
    if (self)
        Q_EMIT self->message(QStringLiteral("User registered & added as staff successfully!"), SnackKind::Success);
    co_return std::nullopt;
}

void AddStaffFlow::changePhoneNumber()
{
    // The code belongs to the old number. m_phoneInUse stays until prepareAdd() sets the next one,
    // and setStep() announces both changes.
    m_code.clear();
    setStep(Contact);
}
