#include "auth/signup_screen.h"
#include "auth/auth_layout.h"
#include "auth/auth_widgets.h"
#include "ui/kit/country_code_picker.h"
#include "auth/login_screen.h"
#include "auth/otp_flow.h"
#include "auth/sign_in_service.h"
#include "auth/simple_otp_verification_screen.h"
#include "core/spawn.h"
#include "ui/theme/app_theme.h"
#include "ui/kit/control_look.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/snack_bar_helper.h"
#include "ui/kit/widgets.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr std::chrono::milliseconds kMessageDuration{3000};
const OtpRequestMessages kCodeNotSent{
    .refused = QStringLiteral("Failed to send OTP. Please try again."),
    .failed = QStringLiteral("Network error. Please check your connection and try again."),
    .duration = kMessageDuration};
} // namespace

SignupScreen::SignupScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("SignupScreen"));
    setProperty("screenName", QStringLiteral("SignupScreen"));
    setTitle(QStringLiteral("Create Account"));

    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("signupForm"));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const MobileNumberForm mobileNumber = addMobileNumberForm(column, form);
    m_picker = mobileNumber.picker;
    m_phoneRow = mobileNumber.row;
    m_sendButton = mobileNumber.sendButton;
    column->addSpacing(8);

    auto *loginRow = new QWidget(form);
    auto *row = new QHBoxLayout(loginRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    auto *prompt = new QLabel(QStringLiteral("Already have an account? "), loginRow);
    setTextRole(prompt, TextRole::Prompt);
    row->addWidget(prompt);
    auto *login = new QPushButton(QStringLiteral("Login"), loginRow);
    login->setObjectName(QStringLiteral("loginLink"));
    login->setFlat(true);
    login->setProperty("variant", QStringLiteral("text"));
    login->setCursor(Qt::PointingHandCursor);
    Kit::asButton(login, Kit::ButtonKind::text);
    row->addWidget(login);
    row->addStretch();
    column->addWidget(loginRow);
    column->addStretch();

    m_layout = new AuthLayout(form, QStringLiteral("Create Account"), QStringLiteral("Sign up to get started"),
                              QStringLiteral("Unlock Your\nStore Business"), {}, this);
    setContent(m_layout);

    connect(m_sendButton, &QPushButton::clicked, this, [this] { spawn(submitPhoneNumber()); });
    connect(login, &QPushButton::clicked, this, &SignupScreen::goToLogin);
}

void SignupScreen::goToLogin()
{
    Navigator *navigator = this->navigator();
    if (!navigator)
        return;
    // Opened as the only route there is nothing to return to: sign-in takes its place.
    if (navigator->currentPage() == this && navigator->canPop())
        navigator->pop();
    else
        (void)navigator->pushReplacement(new LoginScreen);
}

void SignupScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_sendButton->setBusy(busy);
    m_sendButton->setEnabled(!busy);
}

QCoro::Task<> SignupScreen::submitPhoneNumber()
{
    const QString typed = m_phoneRow->field()->text();
    if (typed.isEmpty()) {
        showErrorSnackBar(QStringLiteral("Mobile number is required."));
        co_return;
    }
    if (typed.size() != 10) {
        showErrorSnackBar(QStringLiteral("Please enter a valid 10-digit mobile number."));
        co_return;
    }
    if (m_busy)
        co_return;
    const QString fullPhoneNumber = SignInService::fullPhoneNumber(m_picker->dialCode(), typed);
    const auto showBusy = [this](bool busy) { setBusy(busy); };
    const auto request = co_await requestOtpFor(this, fullPhoneNumber, kCodeNotSent, showBusy);
    if (!request || request->outcome != SignInService::OtpRequest::Sent)
        co_return;
    if (Navigator *navigator = this->navigator())
        (void)navigator->push(new SimpleOTPVerificationScreen(fullPhoneNumber));
}

void SignupScreen::showErrorSnackBar(const QString &message)
{
    showSnackMessage(this, message, SnackKind::Error, kMessageDuration);
}
