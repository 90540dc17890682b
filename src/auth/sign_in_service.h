#pragma once
#include "core/api_call.h"
#include "core/json.h"
#include "core/log_text.h"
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

    // Signs in, without the bearer token: the answer is the session (core's ApiCall::session), read from
    // its record and its cookies. Accepted on status 200 or 201 with exactly the success message; a
    // message that is neither a text nor null is an answer that cannot be read (MalformedAnswer).
    // Failures of the request arrive as ApiException.
    static QCoro::Task<ApiCall::Session> signIn(QString fullPhoneNumber, QString otp);
    // The same request made for someone else (a new staff member): accepted on status 200 or 201.
    static QCoro::Task<ApiCall::Session> signUp(QString fullPhoneNumber, QString otp);

    // How a sign-in reads.
    struct SignUpCheck
    {
        bool hasData = false;
        bool success = false;                // accepted (status 200 or 201) and exactly the success message
        std::optional<QString> message;      // the back-end's words, when it has any
        LogText status;                      // the status as it came, "none" without one (for the log)
    };
    static SignUpCheck checkSignUp(const ApiCall::Session &session);
    // How a sign-up made for someone else (a new staff member) reads: accepted (status 200 or 201), the
    // back-end's words, and the new member's token when the answer carries one.
    struct SignUpVerdict
    {
        bool accepted = false;
        QString message;
        std::optional<QString> accessToken;
    };
    static SignUpVerdict verdictOf(const ApiCall::Session &session);
};
