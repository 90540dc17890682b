#pragma once
#include "core/write_pass.h"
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

    // How a request for a code ended.
    struct OtpRequest
    {
        enum Outcome { Sent, Refused, Failed };
        Outcome outcome = Failed;
        QString failure;   // Failed: why the request failed, in the owner's words
    };
    // Asks for a code, without the bearer token: Sent when the answer is accepted (envelope status
    // 200 or 201: a code sent is never reported as a failure that invites a retry), Refused for any
    // other answer, Failed when the request itself failed. Never throws.
    static QCoro::Task<OtpRequest> requestOtp(QString fullPhoneNumber);

    // Signs in or up, without the bearer token. The answer as it came: the session is read from its
    // map and its cookies. Failures of the request arrive as ApiException.
    static QCoro::Task<ApiResult> signUp(QString fullPhoneNumber, QString otp);

    // How a "/sign-up/" answer reads.
    struct SignUpCheck
    {
        bool hasData = false;
        bool success = false;                // accepted (status 200 or 201) and exactly the success message
        std::optional<QString> message;      // the envelope's message, when it is a text
        QString status;                      // the envelope's status as it came, "none" without one (for the log)
    };
    // Throws SessionValueError when the message is neither a text nor null.
    static SignUpCheck checkSignUp(const ApiResult &result);
    // How a sign-up made for someone else (a new staff member) reads: accepted (HTTP and status 200 or
    // 201), the message's text, and the new member's token when the answer carries one.
    struct SignUpVerdict
    {
        bool accepted = false;
        QString message;
        std::optional<QString> accessToken;
    };
    static SignUpVerdict verdictOf(const ApiResult &result);
};
