#include "auth/simple_otp_verification_screen.h"
#include "auth/auth_icons.h"
#include "auth/auth_widgets.h"
#include "auth/otp_input_section.h"
#include "auth/resend_countdown.h"
#include "auth/session_record.h"
#include "auth/sign_in_service.h"
#include "core/api_service.h"
#include "core/log.h"
#include "core/spawn.h"
#include "ui/app_theme.h"
#include "ui/navigator.h"
#include "ui/svg_icon.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
constexpr std::chrono::milliseconds kResendMessageDuration{4000};
}

SimpleOTPVerificationScreen::SimpleOTPVerificationScreen(QString phoneNumber, QWidget *parent)
    : Screen(parent), m_phoneNumber(std::move(phoneNumber))
{
    setObjectName(QStringLiteral("SimpleOTPVerificationScreen"));
    setProperty("screenName", QStringLiteral("SimpleOTPVerificationScreen"));
    setTitle(QStringLiteral("Verify"));
    m_countdown = new ResendCountdown(this);
    connect(m_countdown, &ResendCountdown::changed, this, &SimpleOTPVerificationScreen::updateState);

    // Top bar with the back arrow.
    auto *bar = new QWidget(this);
    bar->setProperty("role", QStringLiteral("appBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 8, 8, 8);
    auto *back = new QPushButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setFlat(true);
    back->setProperty("variant", QStringLiteral("text"));
    back->setIcon(QIcon(svgIconPixmap(AuthIcons::arrowBack, 24, AppTheme::colors().onSurface)));
    back->setIconSize(QSize(24, 24));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    back->setStyleSheet(QStringLiteral("QPushButton { padding: 8px; }"));
    barRow->addWidget(back);
    barRow->addStretch();
    contentLayout()->addWidget(bar);
    connect(back, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = this->navigator())
            navigator->removeRouteOf(this);
    });

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("verificationPage"));
    page->setStyleSheet(QStringLiteral("QWidget#verificationPage { background: white; }"));
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(24, 24, 24, 32);
    outer->addStretch();
    auto *holder = new QWidget(page);
    holder->setMaximumWidth(440);
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto *heading = new QLabel(QStringLiteral("Verify your phone number"), holder);
    heading->setObjectName(QStringLiteral("verificationHeading"));
    heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto *sentTo = new QLabel(holder);
    sentTo->setObjectName(QStringLiteral("sentToText"));
    sentTo->setAlignment(Qt::AlignCenter);
    sentTo->setTextFormat(Qt::RichText);
    sentTo->setText(QStringLiteral("<span style=\"color:#667085\">Enter the 4-digit code sent to</span><br>"
                                   "<span style=\"color:%1; font-weight:600\">%2</span>")
                        .arg(AppTheme::colors().primary.name(), m_phoneNumber.toHtmlEscaped()));
    sentTo->setAccessibleName(QStringLiteral("Enter the 4-digit code sent to\n") + m_phoneNumber);
    column->addWidget(sentTo);
    column->addSpacing(12);

    m_otpInput = new OTPInputSection(m_code, Qt::AlignHCenter, holder);
    connect(m_otpInput, &OTPInputSection::otpChanged, this, &SimpleOTPVerificationScreen::setCode);
    column->addWidget(m_otpInput);

    auto *resendRow = new QWidget(holder);
    resendRow->setObjectName(QStringLiteral("resendRow"));
    auto *row = new QHBoxLayout(resendRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    auto *prompt = new QLabel(QStringLiteral("Didn't get the code? "), resendRow);
    prompt->setStyleSheet(QStringLiteral("color: #475467;"));
    row->addWidget(prompt);
    m_resendRing = new ProgressRing(16, AppTheme::colors().primary, resendRow);
    row->addWidget(m_resendRing);
    m_resendLink = new QPushButton(QStringLiteral("Resend it."), resendRow);
    m_resendLink->setObjectName(QStringLiteral("resendLink"));
    m_resendLink->setFlat(true);
    m_resendLink->setProperty("variant", QStringLiteral("text"));
    m_resendLink->setCursor(Qt::PointingHandCursor);
    m_resendLink->setStyleSheet(QStringLiteral("QPushButton { padding: 0; font-weight: 600; }"));
    connect(m_resendLink, &QPushButton::clicked, this, [this] { spawn(resendCode()); });
    row->addWidget(m_resendLink);
    m_resendCountdownLabel = new QLabel(resendRow);
    m_resendCountdownLabel->setObjectName(QStringLiteral("resendCountdown"));
    m_resendCountdownLabel->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    row->addWidget(m_resendCountdownLabel);
    row->addStretch();
    column->addWidget(resendRow);
    column->addSpacing(8);

    m_continueButton = new BusyButton(QStringLiteral("Continue"), holder);
    m_continueButton->setObjectName(QStringLiteral("continueButton"));
    connect(m_continueButton, &QPushButton::clicked, this, [this] { spawn(verifyOTP()); });
    column->addWidget(m_continueButton);

    outer->addWidget(holder, 0, Qt::AlignHCenter);
    outer->addStretch();
    scroll->setWidget(page);
    contentLayout()->addWidget(scroll, 1);

    qCInfo(lcConsole).noquote() << "🔐 Verifying phone number " + maskedPhoneNumber(m_phoneNumber);
    startResendTimer();
    updateState();
}

SimpleOTPVerificationScreen::~SimpleOTPVerificationScreen() = default;

void SimpleOTPVerificationScreen::setCode(const QString &code)
{
    m_code = code;
    m_otpInput->setOtp(code);
    updateState();
}

void SimpleOTPVerificationScreen::updateState()
{
    // One verification at a time: "Continue" cannot send the code twice.
    m_continueButton->setEnabled(m_code.size() == OTPInputSection::kLength && !m_verifying);
    m_continueButton->setBusy(m_verifying);
    m_resendRing->setVisible(m_resending);
    m_resendLink->setVisible(!m_resending && m_countdown->canResend());
    m_resendCountdownLabel->setVisible(!m_resending && !m_countdown->canResend());
    m_resendCountdownLabel->setText(QStringLiteral("Resend in %1s").arg(m_countdown->secondsLeft()));
}

void SimpleOTPVerificationScreen::startResendTimer() { m_countdown->start(); }

QCoro::Task<> SimpleOTPVerificationScreen::resendCode()
{
    if (!m_countdown->canResend() || m_resending)
        co_return;
    m_resending = true;
    updateState();
    QPointer<SimpleOTPVerificationScreen> self(this);
    try {
        const ApiResult result = co_await SignInService::sendOtp(m_phoneNumber);
        if (!self)
            co_return;
        m_resending = false;
        if (SignInService::isStatus200(result)) {
            showAuthSnackBar(this, QStringLiteral("Verification code sent!"), AuthMessage::Plain, kResendMessageDuration);
            startResendTimer();
        } else {
            showErrorSnackBar(QStringLiteral("Failed to resend OTP. Please try again."), kResendMessageDuration);
        }
        updateState();
    } catch (...) {
        if (!self)
            co_return;
        m_resending = false;
        updateState();
        showErrorSnackBar(QStringLiteral("Network error. Please try again."), kResendMessageDuration);
    }
}

QCoro::Task<> SimpleOTPVerificationScreen::verifyOTP()
{
    if (m_verifying)
        co_return;
    m_verifying = true;
    updateState();
    QPointer<SimpleOTPVerificationScreen> self(this);
    try {
        const ApiResult result = co_await SignInService::signUp(m_phoneNumber, m_code);
        const SignInService::SignUpCheck check = SignInService::checkSignUp(result);
        qCInfo(lcConsole).noquote() << QStringLiteral("🔐 Sign-up answer: status %1, message %2")
                                           .arg(result.envelope() && result.envelope()->contains("status")
                                                    ? jsonText(result.envelope()->at("status"))
                                                    : QStringLiteral("none"),
                                                check.message.value_or(QStringLiteral("none")));
        if (!self)
            co_return;
        if (!check.hasData) {
            m_verifying = false;
            updateState();
            showErrorSnackBar(QStringLiteral("Invalid response format."));
            co_return;
        }
        if (!check.success) {
            m_verifying = false;
            updateState();
            showErrorSnackBar(check.message.value_or(QStringLiteral("Verification failed. Please try again.")));
            co_return;
        }
        const Json &data = *result.data;
        const bool knownAddress = SessionRecord::hasKnownAddress(data);
        qCInfo(lcConsole).noquote() << (knownAddress ? "📍 Address found" : "📍 No address found");
        const std::optional<Json> user = SessionRecord::readUserData(data);
        co_await SessionRecord::storeTokens(data, SessionRecord::OnFailure::LogAndSkip);
        if (user)
            co_await SessionRecord::storeUserData(*user, SessionRecord::OnFailure::LogAndSkip);
        // The cookies are kept only once the sign-in has succeeded.
        co_await SessionRecord::saveCookiesFromHeaders(result.headers, SessionRecord::OnFailure::LogAndSkip);
        // Signed in: a later authentication failure may redirect to sign-in again.
        ApiService::resetAuthNavigationFlag();
        if (!self)
            co_return;
        self->m_countdown->stop();
        openAfterSignIn(self, knownAddress);
    } catch (...) {
        if (!self)
            co_return;
        m_verifying = false;
        updateState();
        showErrorSnackBar(QStringLiteral("OTP verification failed. Please try again."));
    }
}

void SimpleOTPVerificationScreen::showErrorSnackBar(const QString &message, std::chrono::milliseconds duration)
{
    showAuthSnackBar(this, message, AuthMessage::Error, duration);
}
