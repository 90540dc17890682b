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

namespace {
// A numeric status of 200 or 201.
bool statusAccepted(const Json *map)
{
    if (!map)
        return false;
    const auto status = map->find("status");
    return status != map->end() && status->is_number() && (*status == 200 || *status == 201);
}

// Accepted: HTTP 200 or 201 as well.
bool signUpAccepted(const ApiResult &result)
{
    return !result.notJson && (result.statusCode == 200 || result.statusCode == 201) &&
           statusAccepted(result.envelope());
}
} // namespace

Json SignInService::signUpBody(const QString &fullPhoneNumber, const QString &otp)
{
    Json body = Json::object();
    body["phone_number"] = toStd(fullPhoneNumber);
    body["otp"] = toStd(otp);
    body["signup"] = true;
    return body;
}

QCoro::Task<ApiResult> SignInService::signUp(QString fullPhoneNumber, QString otp)
{
    // The answer is the session itself (tokens and user at its top, headers beside it): it is kept whole.
    return ApiService::post(QString::fromLatin1(kSignUpPath), signUpBody(fullPhoneNumber, otp), false);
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

SignInService::SignUpCheck SignInService::checkSignUp(const ApiResult &result)
{
    SignUpCheck check;
    check.hasData = result.data.has_value();
    if (!check.hasData)
        return check;
    const Json *envelope = result.envelope();
    check.status = QStringLiteral("none");
    if (envelope) {
        const auto it = envelope->find("message");
        if (it != envelope->end() && !it->is_null()) {
            if (!it->is_string())
                throw SessionValueError(QStringLiteral("message"), QStringLiteral("a text"));
            check.message = fromStd(it->get<std::string>());
        }
        if (envelope->contains("status"))
            check.status = jsonText(envelope->at("status"));
    }
    // Only a map carries the message, so the answer is judged only then.
    check.success = check.message == QLatin1String(kLoginSuccessMessage) && signUpAccepted(result);
    return check;
}

SignInService::SignUpVerdict SignInService::verdictOf(const ApiResult &result)
{
    SignUpVerdict verdict;
    const Json *map = result.envelope();
    verdict.accepted = statusAccepted(map);
    if (!map)
        return verdict;
    verdict.message = jsonString(*map, "message");
    const auto token = map->find("access_token");
    if (token != map->end() && !token->is_null())
        verdict.accessToken = jsonText(*token);
    return verdict;
}
