#include "settings/add_staff_flow.h"
#include "auth/resend_countdown.h"
#include "auth/sign_in_service.h"
#include "core/api_call.h"
#include "core/api_exception.h"
#include "core/spawn.h"
#include "settings/settings_api.h"
#include "core/write_once.h"
#include <QPointer>

namespace {
// The add, with a request that failed raised again for the write road to judge.
QCoro::Task<SettingsApi::StaffOutcome> addMember(const WritePass &pass, QString phone, Json roleId, QString storeId)
{
    SettingsApi::StaffOutcome outcome = co_await SettingsApi::createStaff(pass, phone, roleId, storeId);
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return outcome;
}

// The new member's profile, then the add; the add goes only while the flow is there.
QCoro::Task<SettingsApi::StaffOutcome> registerMember(const WritePass &pass, QPointer<AddStaffFlow> flow, std::optional<QString> token,
                                         SettingsApi::NewMemberProfile profile, QString phone, Json roleId,
                                         QString storeId)
{
    co_await SettingsApi::storeNewMemberProfile(pass, std::move(token), std::move(profile));
    if (!flow)
        co_return SettingsApi::StaffOutcome{};
    // The add goes with the owner's own token.
    co_return co_await addMember(pass, phone, roleId, storeId);
}
} // namespace

AddStaffFlow::AddStaffFlow(QString storeId, QObject *parent)
    : QObject(parent), m_storeId(std::move(storeId)), m_add(new WriteOnce(QStringLiteral("staff member"), this)),
      m_signUp(new WriteOnce(QStringLiteral("new member's account"), this)), m_countdown(new ResendCountdown(this))
{
    connect(m_countdown, &ResendCountdown::changed, this, &AddStaffFlow::changed);
    connect(m_add, &WriteOnce::changed, this, &AddStaffFlow::changed);
    connect(m_signUp, &WriteOnce::changed, this, &AddStaffFlow::changed);
}

bool AddStaffFlow::isAdding() const { return m_step == Contact && m_add->isBusy(); }

bool AddStaffFlow::isVerifying() const { return m_signUp->isBusy(); }

bool AddStaffFlow::isRegistering() const { return m_step == Details && m_add->isBusy(); }

WriteEnds AddStaffFlow::addEnds()
{
    return {.unsaved = [this](const QString &text) { Q_EMIT message(text, SnackKind::Error); },
            .maybeSaved = [this](const QString &text) {
                // The member may have been added: the sheet closes and the list shows whether.
                Q_EMIT maybeSaved(text);
                Q_EMIT finished();
            }};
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
    if (!m_add->isOpen())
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
    m_phoneInUse = SignInService::fullPhoneNumber(QStringLiteral("91"), typedPhone.trimmed());

    QPointer<AddStaffFlow> self(this);
    // Named before the co_await: GCC 12 destroys a temporary in its arguments twice.
    const auto send = [phone = m_phoneInUse, roleId = *m_roleId, storeId = m_storeId](const WritePass &pass) {
        return addMember(pass, phone, roleId, storeId);
    };
    const WriteResult<SettingsApi::StaffOutcome> result = co_await m_add->run<SettingsApi::StaffOutcome>(send);
    if (!self)
        co_return;
    if (!result.saved()) {
        settleWrite(result, addEnds());
        co_return;
    }
    if (result.value->success) {
        Q_EMIT message(QStringLiteral("Staff Member Added Successfully"), SnackKind::Success);
        Q_EMIT finished();
        co_return;
    }
    // No code goes out without the owner's word: a refusal may mean anything, not only "unknown number".
    m_refusal = result.value->message;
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
    if (m_code.size() == 4 && m_signUp->isOpen())
        spawn(verifyOtp());
}

QCoro::Task<> AddStaffFlow::verifyOtp()
{
    const QString code = m_code.trimmed();
    if (code.size() != 4) {
        Q_EMIT message(QStringLiteral("Please enter a valid 4-digit OTP"), SnackKind::Error);
        co_return;
    }
    QPointer<AddStaffFlow> self(this);
    const auto send = [phone = m_phoneInUse, code] { return SignInService::signUp(phone, code); };
    const WriteResult<ApiResult> result = co_await m_signUp->run<ApiResult>(send);
    if (!self)
        co_return;
    // A sign-up that may have been made is not offered again: the number is added from step 0.
    const auto refused = [this](const QString &text) { Q_EMIT message(text, SnackKind::Error); };
    const auto maybe = [this](const QString &text) { Q_EMIT maybeSaved(text); };
    if (!settleWrite(result, {.unsaved = refused, .maybeSaved = maybe}) || !result.saved())
        co_return;
    const SignInService::SignUpVerdict verdict = SignInService::verdictOf(*result.value);
    if (verdict.accepted) {
        m_newToken = verdict.accessToken;
        setStep(Details);
        co_return;
    }
    const QString words = verdict.message;
    Q_EMIT message(words.isEmpty() ? QStringLiteral("OTP verification failed. Try again.") : words, SnackKind::Error);
}

QCoro::Task<> AddStaffFlow::registerAndAdd(SettingsApi::NewMemberProfile profile)
{
    if (!m_add->isOpen())
        co_return;
    if (profile.fullName.trimmed().isEmpty()) {
        Q_EMIT message(QStringLiteral("Name is required"), SnackKind::Error);
        co_return;
    }
    if (!m_roleId)
        co_return;
    QPointer<AddStaffFlow> self(this);
    const auto send = [self, token = m_newToken, profile = std::move(profile), phone = m_phoneInUse, roleId = *m_roleId,
                       storeId = m_storeId](const WritePass &pass) {
        return registerMember(pass, self, token, profile, phone, roleId, storeId);
    };
    const WriteResult<SettingsApi::StaffOutcome> result = co_await m_add->run<SettingsApi::StaffOutcome>(send);
    if (!self)
        co_return;
    if (!result.saved()) {
        settleWrite(result, addEnds());
        co_return;
    }
    if (result.value->success) {
        Q_EMIT message(QStringLiteral("User registered & added as staff successfully!"), SnackKind::Success);
        Q_EMIT finished();
        co_return;
    }
    Q_EMIT message(result.value->message.isEmpty() ? QStringLiteral("Failed to add staff member") : result.value->message,
                   SnackKind::Error);
}

void AddStaffFlow::changePhoneNumber()
{
    m_code.clear();
    setStep(Contact);
}
