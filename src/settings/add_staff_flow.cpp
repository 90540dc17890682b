#include "settings/add_staff_flow.h"
#include "auth/resend_countdown.h"
#include "auth/sign_in_service.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/spawn.h"
#include "core/store_owner_api_service.h"
#include <QPointer>

AddStaffFlow::AddStaffFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_countdown(new ResendCountdown(this))
{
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
    m_roleId = role.is_object() && role.contains("id") ? std::optional<Json>(role["id"]) : std::nullopt;
    m_roleName = role.is_object() && role.contains("role_name") ? jsonText(role["role_name"]) : QString();
    m_refusal.clear();
    Q_EMIT changed();
}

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

QCoro::Task<> AddStaffFlow::submit(QString typedPhone)
{
    if (m_adding)
        co_return;
    m_phoneError = phoneError(typedPhone);
    m_refusal.clear();
    Q_EMIT changed();
    if (!m_phoneError.isEmpty())
        co_return;
    if (!m_roleId || m_roleId->is_null()) {
        Q_EMIT message(QStringLiteral("Please select a role"), SnackKind::Plain);
        co_return;
    }
    m_adding = true;
    m_phoneInUse = SignInService::fullPhoneNumber(QStringLiteral("91"), typedPhone.trimmed());
    Q_EMIT changed();

    QPointer<AddStaffFlow> self(this);
    const StaffOutcome outcome = co_await StoreOwnerApiService::createStoreStaff(m_phoneInUse, *m_roleId, m_storeId);
    if (!self)
        co_return;
    m_adding = false;
    if (outcome.success) {
        Q_EMIT changed();
        Q_EMIT message(QStringLiteral("Staff Member Added Successfully"), SnackKind::Success);
        Q_EMIT finished();
        co_return;
    }
    // No code goes out without the owner's word: a refusal may mean anything, not only "unknown number".
    if (outcome.answered)
        m_refusal = outcome.message;
    else
        Q_EMIT message(QStringLiteral("Error: ") + outcome.message, SnackKind::Error);
    Q_EMIT changed();
}

QCoro::Task<> AddStaffFlow::sendOtpToRegister()
{
    if (m_refusal.isEmpty() || m_phoneInUse.isEmpty())
        co_return;
    m_refusal.clear();
    setStep(Code);
    co_await sendOtp();
}

QCoro::Task<> AddStaffFlow::sendOtp()
{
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
    if (code == m_code)
        return;
    m_code = code;
    Q_EMIT changed();
    if (m_code.size() == 4 && !m_verifying)
        spawn(verifyOtp());
}

QCoro::Task<> AddStaffFlow::verifyOtp()
{
    const QString code = m_code.trimmed();
    if (code.size() != 4) {
        Q_EMIT message(QStringLiteral("Please enter a valid 4-digit OTP"), SnackKind::Error);
        co_return;
    }
    if (m_verifying)
        co_return;
    m_verifying = true;
    Q_EMIT changed();
    QPointer<AddStaffFlow> self(this);
    try {
        const ApiResult result = co_await SignInService::signUp(m_phoneInUse, code);
        if (!self)
            co_return;
        m_verifying = false;
        const Envelope envelope(result);
        if (envelope.isObject() && envelope.isSuccess()) {
            const Json &map = *result.envelope();
            const auto token = map.find("access_token");
            m_newToken = token != map.end() && !token->is_null() ? std::optional<QString>(jsonText(*token))
                                                                 : std::nullopt;
            setStep(Details);
            co_return;
        }
        const QString words = envelope.message();
        Q_EMIT message(words.isEmpty() ? QStringLiteral("OTP verification failed. Try again.") : words,
                       SnackKind::Error);
        Q_EMIT changed();
    } catch (...) {
        if (!self)
            co_return;
        m_verifying = false;
        Q_EMIT message(QStringLiteral("Error: ") + exceptionText(std::current_exception()), SnackKind::Error);
        Q_EMIT changed();
    }
}

QCoro::Task<> AddStaffFlow::registerAndAdd(SettingsApi::NewMemberProfile profile)
{
    if (m_registering)
        co_return;
    if (profile.fullName.trimmed().isEmpty()) {
        Q_EMIT message(QStringLiteral("Name is required"), SnackKind::Error);
        co_return;
    }
    if (!m_roleId)
        co_return;
    m_registering = true;
    Q_EMIT changed();
    QPointer<AddStaffFlow> self(this);
    const Json roleId = *m_roleId;
    const QString phone = m_phoneInUse;
    const QString storeId = m_storeId;
    try {
        co_await SettingsApi::storeNewMemberProfile(m_newToken, std::move(profile));
        if (!self)
            co_return;
        // The add goes with the owner's own token.
        const StaffOutcome outcome = co_await StoreOwnerApiService::createStoreStaff(phone, roleId, storeId);
        if (!self)
            co_return;
        m_registering = false;
        if (outcome.success) {
            Q_EMIT changed();
            Q_EMIT message(QStringLiteral("User registered & added as staff successfully!"), SnackKind::Success);
            Q_EMIT finished();
            co_return;
        }
        if (!outcome.answered)
            Q_EMIT message(QStringLiteral("Error: ") + outcome.message, SnackKind::Error);
        else
            Q_EMIT message(outcome.message.isEmpty() ? QStringLiteral("Failed to add staff member") : outcome.message,
                           SnackKind::Error);
        Q_EMIT changed();
    } catch (...) {
        if (!self)
            co_return;
        m_registering = false;
        Q_EMIT message(QStringLiteral("Error: ") + exceptionText(std::current_exception()), SnackKind::Error);
        Q_EMIT changed();
    }
}

void AddStaffFlow::changePhoneNumber()
{
    m_code.clear();
    setStep(Contact);
}
