#include "auth/sign_in_service.h"
#include "auth/session_record.h"
#include "core/api_call.h"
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

QCoro::Task<ApiResult> SignInService::sendOtp(QString fullPhoneNumber)
{
    co_return co_await ApiService::post(QString::fromLatin1(kSendOtpPath), sendOtpBody(fullPhoneNumber), false);
}

QCoro::Task<ApiResult> SignInService::signUp(QString fullPhoneNumber, QString otp)
{
    co_return co_await ApiService::post(QString::fromLatin1(kSignUpPath), signUpBody(fullPhoneNumber, otp), false);
}

QCoro::Task<SignInService::OtpRequest> SignInService::requestOtp(QString fullPhoneNumber)
{
    OtpRequest request;
    try {
        const ApiResult result = co_await sendOtp(fullPhoneNumber);
        request.outcome = isSuccessStatus(result) ? OtpRequest::Sent : OtpRequest::Refused;
    } catch (...) {
        request.outcome = OtpRequest::Failed;
        request.failure = exceptionText(std::current_exception());
    }
    co_return request;
}

bool SignInService::isSuccessStatus(const ApiResult &result) { return Envelope(result).isSuccess(); }

SignInService::SignUpCheck SignInService::checkSignUp(const ApiResult &result)
{
    SignUpCheck check;
    check.hasData = result.data.has_value();
    if (!check.hasData)
        return check;
    const Json *envelope = result.envelope();
    if (envelope) {
        const auto it = envelope->find("message");
        if (it != envelope->end() && !it->is_null()) {
            if (!it->is_string())
                throw SessionValueError(QStringLiteral("message"), QStringLiteral("a text"));
            check.message = fromStd(it->get<std::string>());
        }
    }
    check.success = isSuccessStatus(result) && check.message == QLatin1String(kLoginSuccessMessage);
    return check;
}
