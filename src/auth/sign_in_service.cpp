#include "auth/sign_in_service.h"
#include "auth/session_record.h"
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"

QString SignInService::fullPhoneNumber(const QString &dialCode, const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    QString code = dialCode;
    code.remove(QLatin1Char('+'));
    if (code.isEmpty())
        code = QStringLiteral("91");
    return code + digits;
}

Json SignInService::sendOtpBody(const QString &fullPhoneNumber)
{
    Json body = Json::object();
    body["phone_number"] = toStd(fullPhoneNumber);
    return body;
}

Json SignInService::signUpBody(const QString &fullPhoneNumber, const QString &otp)
{
    Json body = Json::object();
    body["phone_number"] = toStd(fullPhoneNumber);
    body["otp"] = toStd(otp);
    body["signup"] = true;
    return body;
}

QCoro::Task<ApiCall::Session> SignInService::signIn(QString fullPhoneNumber, QString otp)
{
    // Signed in only with the exact success words; a message of another kind than a text is a fault.
    const ApiCall::Options options{.bearer = ApiCall::Bearer::Off,
                                   .rules = {.words = ApiCall::Words::MessageOnly,
                                             .textWords = true,
                                             .acceptedWords = QString::fromLatin1(kLoginSuccessMessage)}};
    return ApiCall::session(QString::fromLatin1(kSignUpPath), signUpBody(fullPhoneNumber, otp), options);
}

QCoro::Task<ApiCall::Session> SignInService::signUp(QString fullPhoneNumber, QString otp)
{
    const ApiCall::Options options{.bearer = ApiCall::Bearer::Off, .rules = {.words = ApiCall::Words::MessageOnly}};
    return ApiCall::session(QString::fromLatin1(kSignUpPath), signUpBody(fullPhoneNumber, otp), options);
}

QCoro::Task<SignInService::OtpRequest> SignInService::requestOtp(QString fullPhoneNumber)
{
    OtpRequest request;
    try {
        // Asking for a code keeps no record: an answer without a status refuses, and asking again
        // makes nothing twice.
        const ApiCall::Options unsigned_{.bearer = ApiCall::Bearer::Off};
        const Places none;
        const ApiCall::Outcome<Parts> sent = co_await ApiCall::ask(
            ApiCall::ReadVerb::Post, QString::fromLatin1(kSendOtpPath), sendOtpBody(fullPhoneNumber), unsigned_, none);
        request.outcome = sent.accepted ? OtpRequest::Sent : OtpRequest::Refused;
    } catch (...) {
        request.outcome = OtpRequest::Failed;
        qCWarning(lcMain).noquote() << "Sending a code failed:" << exceptionText(std::current_exception());
        request.failure = ownerText(std::current_exception());
    }
    co_return request;
}

SignInService::SignUpCheck SignInService::checkSignUp(const ApiCall::Session &session)
{
    SignUpCheck check;
    check.hasData = session.answered;
    check.success = session.accepted;
    if (session.accepted || session.worded)
        check.message = session.message;
    check.status = session.status;
    return check;
}

SignInService::SignUpVerdict SignInService::verdictOf(const ApiCall::Session &session)
{
    SignUpVerdict verdict;
    verdict.accepted = session.accepted;
    if (session.accepted || session.worded)
        verdict.message = session.message;
    const auto token = session.record.find("access_token");
    if (token != session.record.end() && !token->is_null())
        verdict.accessToken = jsonText(*token);
    return verdict;
}
