/*
 * Builds the page where the one-time code for one phone number is typed, checked and requested
 * again. Typed text arrives in setCode(), which stores it and calls updateState(); that method
 * derives the button and the resend row from m_code, m_verifying, the resender and its countdown.
 * Resending is handed to OtpResender, whose changed signal leads back to updateState().
 * verifyOTP() passes number and code to verifyOtpFor() and, given a result, stops the countdown
 * and moves on through openAfterSignIn(). The resender, the countdown and the widgets must exist
 * before updateState() first runs, because it uses them unchecked.
 */
#include "auth/simple_otp_verification_screen.h"
#include "ui/theme/icons.h"
#include "auth/auth_widgets.h"
#include "ui/kit/otp_input_section.h"
#include "ui/kit/round_button.h"
#include "auth/otp_flow.h"
#include "auth/otp_resender.h"
#include "auth/resend_countdown.h"
#include "auth/session_record.h"
#include "core/log.h"
#include "core/spawn.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/tone.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/theme/svg_icon.h"
#include "ui/theme/tones.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr std::chrono::milliseconds kErrorDuration{3000};
}

SimpleOTPVerificationScreen::SimpleOTPVerificationScreen(QString phoneNumber, QWidget *parent)
    : Screen(parent), m_phoneNumber(std::move(phoneNumber))
{
    setObjectName(QStringLiteral("SimpleOTPVerificationScreen"));
    setProperty("screenName", QStringLiteral("SimpleOTPVerificationScreen"));
    setTitle(QStringLiteral("Verify"));
    m_resender = new OtpResender({.sent = QStringLiteral("Verification code sent!"),
                                  .sentKind = SnackKind::Plain,
                                  .notSent = {.refused = QStringLiteral("Failed to resend OTP. Please try again."),
                                              .failed = QStringLiteral("Network error. Please try again.")}},
                                 this);
    // The screen and the resend row work with this one countdown object, which comes from the
    // resender; it is fetched once, so the resender has to be created first.
    m_countdown = m_resender->countdown();
    connect(m_resender, &OtpResender::changed, this, &SimpleOTPVerificationScreen::updateState);

    // Top bar with the back arrow.
    auto *bar = new QWidget(this);
    bar->setProperty("role", QStringLiteral("appBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 8, 8);
    auto *back = new Kit::BackButton(Kit::Stand::bar, bar);
    barRow->addWidget(back);
    barRow->addStretch();
    contentLayout()->addWidget(bar);
    // Without a navigator the click does nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (Navigator *navigator = this->navigator())
            navigator->removeRouteOf(this);
    });

    // Sets m_otpInput, m_resendRow and m_continueButton as it builds the column, so it has to have
    // run before the updateState() call that ends the constructor.
    auto fill = [this](QWidget *holder, QVBoxLayout *column) {
        auto *heading = new QLabel(QStringLiteral("Verify your phone number"), holder);
        heading->setObjectName(QStringLiteral("verificationHeading"));
        heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
        heading->setAlignment(Qt::AlignCenter);
        column->addWidget(heading);
        auto *sentTo = new QLabel(holder);
        sentTo->setObjectName(QStringLiteral("sentToText"));
        sentTo->setAlignment(Qt::AlignCenter);
        sentTo->setTextFormat(Qt::RichText);
        // The text is markup, so the number is escaped before it goes in. The three-argument arg()
        // replaces all markers in one pass, so a percent sign in the number is not taken for
        // another marker.
        sentTo->setText(QStringLiteral("<span style=\"color:%1\">Enter the 4-digit code sent to</span><br>"
                                       "<span style=\"color:%2; font-weight:600\">%3</span>")
                            .arg(Ink::muted().name(), Kit::Tone(Kit::Role::accent).color().name(),
                                 m_phoneNumber.toHtmlEscaped()));
        // Assistive tools get the same sentence as plain text, without the span tags.
        sentTo->setAccessibleName(QStringLiteral("Enter the 4-digit code sent to\n") + m_phoneNumber);
        column->addWidget(sentTo);
        column->addSpacing(12);

        m_otpInput = new OTPInputSection(m_code, Qt::AlignHCenter, holder);
        connect(m_otpInput, &OTPInputSection::otpChanged, this, &SimpleOTPVerificationScreen::setCode);
        column->addWidget(m_otpInput);

        m_resendRow = new ResendRow(QStringLiteral("Didn't get the code? "), QStringLiteral("Resend it."), Qt::AlignHCenter,
                                    holder);
        // A click handler cannot await, so the task goes to spawn().
        connect(m_resendRow, &ResendRow::resendClicked, this, [this] { spawn(resendCode()); });
        column->addWidget(m_resendRow);
        column->addSpacing(8);

        m_continueButton = new BusyButton(QStringLiteral("Continue"), holder);
        m_continueButton->setObjectName(QStringLiteral("continueButton"));
        connect(m_continueButton, &QPushButton::clicked, this, [this] { spawn(verifyOTP()); });
        column->addWidget(m_continueButton);
    };
    QScrollArea *page = makeCentredPage(QStringLiteral("verificationPage"), QMargins(24, 24, 24, 32), 12, this, fill);
    contentLayout()->addWidget(page, 1);

    qCInfo(lcConsole).noquote() << "🔐 Verifying phone number " + maskedPhoneNumber(m_phoneNumber);
    startResendTimer();
    updateState();
}

SimpleOTPVerificationScreen::~SimpleOTPVerificationScreen() = default;

// Writes the code back to the input as well, so m_code and the boxes agree, then lets
// updateState() decide whether the button may be pressed.
void SimpleOTPVerificationScreen::setCode(const QString &code)
{
    m_code = code;
    m_otpInput->setOtp(code);
    updateState();
}

// Works everything out afresh from the current state, so it can be called after any change and in
// any order.
void SimpleOTPVerificationScreen::updateState()
{
    // One verification at a time: "Continue" cannot send the code twice.
    m_continueButton->setEnabled(m_code.size() == OTPInputSection::kLength && !m_verifying);
    m_continueButton->setBusy(m_verifying);
    m_resendRow->showState(m_resender->isResending(), *m_countdown);
}

void SimpleOTPVerificationScreen::startResendTimer() { m_countdown->start(); }

bool SimpleOTPVerificationScreen::isResending() const { return m_resender->isResending(); }

// Not a coroutine itself: it returns the resender's own task, and the messages are those given to
// the resender in the constructor.
QCoro::Task<> SimpleOTPVerificationScreen::resendCode() { return m_resender->resend(m_phoneNumber); }

// The length of the code is tested only for the button in updateState(), so a direct caller has to
// bring a complete code.
QCoro::Task<> SimpleOTPVerificationScreen::verifyOTP()
{
    if (m_verifying)
        co_return;
    // Kept out of the co_await: GCC 12 frees a braced temporary inside it twice.
    const OtpCheckRules rules{.refused = QStringLiteral("Verification failed. Please try again."),
                              .failed = QStringLiteral("OTP verification failed. Please try again."),
                              .duration = kErrorDuration,
                              .sessionWrites = SessionRecord::OnFailure::LogAndSkip,
                              .logAnswer = true};
    // m_verifying changes only through this callback, which redraws the controls at the same time.
    // It sits in the coroutine frame and so lasts through the await below.
    const auto showBusy = [this](bool busy) {
        m_verifying = busy;
        updateState();
    };
    const std::optional<bool> knownAddress = co_await verifyOtpFor(this, m_phoneNumber, m_code, rules, showBusy);
    // An empty result differs from one holding false: empty ends here without touching a member,
    // while false is still passed on to openAfterSignIn().
    if (!knownAddress)
        co_return;
    m_countdown->stop();
    openAfterSignIn(this, *knownAddress);
}
