#include "auth/otp_flow.h"
#include "core/api_service.h"
#include "core/log.h"
#include <QPointer>
#include <QWidget>

QCoro::Task<std::optional<SignInService::OtpRequest>> requestOtpFor(QWidget *screen, QString fullPhoneNumber,
                                                                     OtpRequestMessages messages,
                                                                     std::function<void(bool)> setBusy)
{
    QPointer<QWidget> alive(screen);
    setBusy(true);
    const SignInService::OtpRequest request = co_await SignInService::requestOtp(fullPhoneNumber);
    if (!alive)
        co_return std::nullopt;
    setBusy(false);
    if (request.outcome == SignInService::OtpRequest::Refused)
        showSnackMessage(screen, messages.refused, SnackKind::Error, messages.duration);
    else if (request.outcome == SignInService::OtpRequest::Failed)
        showSnackMessage(screen, messages.failed, SnackKind::Error, messages.duration);
    co_return request;
}

QCoro::Task<std::optional<bool>> verifyOtpFor(QWidget *screen, QString fullPhoneNumber, QString otp,
                                              OtpCheckRules rules, std::function<void(bool)> setBusy)
{
    QPointer<QWidget> alive(screen);
    auto refuse = [&](const QString &message) {
        setBusy(false);
        showSnackMessage(screen, message, SnackKind::Error, rules.duration);
    };
    setBusy(true);
    try {
        const ApiCall::Session session = co_await SignInService::signIn(fullPhoneNumber, otp);
        const SignInService::SignUpCheck check = SignInService::checkSignUp(session);
        if (rules.logAnswer)
            qCInfo(lcConsole).noquote() << QStringLiteral("🔐 Sign-up answer: status ") + check.status +
                                               QStringLiteral(", message ") + check.message.value_or(QStringLiteral("none"));
        if (!alive)
            co_return std::nullopt;
        if (!check.hasData) {
            refuse(QStringLiteral("Invalid response format."));
            co_return std::nullopt;
        }
        if (!check.success) {
            refuse(check.message.value_or(rules.refused));
            co_return std::nullopt;
        }
        const Json &data = session.record;
        const bool knownAddress = SessionRecord::hasKnownAddress(data);
        if (rules.logAnswer)
            qCInfo(lcConsole).noquote() << (knownAddress ? "📍 Address found" : "📍 No address found");
        co_await SessionRecord::storeSignIn(data, session.headers, rules.sessionWrites);
        // Signed in: a later authentication failure may redirect to sign-in again.
        ApiService::resetAuthNavigationFlag();
        if (!alive)
            co_return std::nullopt;
        co_return knownAddress;
    } catch (...) {
        if (alive)
            refuse(rules.failed);
    }
    co_return std::nullopt;
}
