#pragma once
#include "auth/session_record.h"
#include "auth/sign_in_service.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class QWidget;

// The two steps every sign-in form shares: asking for a code and checking it. Each runs on
// behalf of a screen: `setBusy(true)` while its request runs, `setBusy(false)` when it ended
// without success, its errors in the screen's snack bar, and nothing touched once the screen
// was closed.

// What a screen shows when its request for a code gets none.
struct OtpRequestMessages
{
    QString refused;
    QString failed;
    std::chrono::milliseconds duration = kSnackMessageDuration;
};

// Asks for a code for `fullPhoneNumber`. Answers how the request ended, or nothing when the
// screen was closed meanwhile. Busy is cleared whatever the outcome.
QCoro::Task<std::optional<SignInService::OtpRequest>> requestOtpFor(QWidget *screen, QString fullPhoneNumber,
                                                                     OtpRequestMessages messages,
                                                                     std::function<void(bool)> setBusy);

// How a screen checks a code.
struct OtpCheckRules
{
    QString refused;   // shown for a refusal without a message of its own
    QString failed;    // shown when the request or the session write fails
    std::chrono::milliseconds duration = kSnackMessageDuration;
    SessionRecord::OnFailure sessionWrites = SessionRecord::OnFailure::Raise;
    bool logAnswer = false;   // write the answer's status and message, and whether an address is known
};

// Signs in with `otp`: on success the session is written and the redirect guard reset, and the
// answer is whether the user has a known address (busy stays on: the screen goes on to the next
// page). Nothing when the code was refused, the request failed, or the screen was closed.
QCoro::Task<std::optional<bool>> verifyOtpFor(QWidget *screen, QString fullPhoneNumber, QString otp,
                                              OtpCheckRules rules, std::function<void(bool)> setBusy);
