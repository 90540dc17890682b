#pragma once
#include "core/api_service.h"
#include "core/json.h"
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The two sign-in calls and how their answers are read. Signing in and
// signing up are the same back-end request.
class SignInService
{
public:
    SignInService() = delete;

    static constexpr const char *kSendOtpPath = "/send-otp/";
    static constexpr const char *kSignUpPath = "/sign-up/";
    static constexpr const char *kLoginSuccessMessage = "Login successful";

    // The dial code's digits (India's "91" when it has none) followed by the digits typed.
    static QString fullPhoneNumber(const QString &dialCode, const QString &typed);

    static Json sendOtpBody(const QString &fullPhoneNumber);
    static Json signUpBody(const QString &fullPhoneNumber, const QString &otp);

    // Both without the bearer token; failures arrive as ApiException.
    static QCoro::Task<ApiResult> sendOtp(QString fullPhoneNumber);
    static QCoro::Task<ApiResult> signUp(QString fullPhoneNumber, QString otp);

    // The envelope's status is 200 or 201: a created account or a code sent is never
    // reported as a failure that invites a retry.
    static bool isSuccessStatus(const ApiResult &result);

    // How a request for a code ended.
    struct OtpRequest
    {
        enum Outcome { Sent, Refused, Failed };
        Outcome outcome = Failed;
        QString failure;   // Failed: why the request failed
    };
    // Asks for a code: Sent when the envelope's status is 200 or 201, Refused for any other
    // answer, Failed when the request itself failed. Never throws.
    static QCoro::Task<OtpRequest> requestOtp(QString fullPhoneNumber);

    // How a "/sign-up/" answer reads.
    struct SignUpCheck
    {
        bool hasData = false;
        bool success = false;                // status 200 or 201 and exactly the success message
        std::optional<QString> message;      // the envelope's message, when it is a text
    };
    // Throws SessionValueError when the message is neither a text nor null.
    static SignUpCheck checkSignUp(const ApiResult &result);
};
