/*
 * Runs sign-in as two views stacked in one form: a phone view built once, and a code view built
 * anew after each successful send from the phone view. Sending stores the full number in the
 * screen, and the later check and any resend read it from there. One busy flag covers the send and
 * the check and drives both buttons. The typed code also lives in the screen and is passed on to
 * the input widget. The code view's widgets are held through guarded pointers, because they come
 * and go while the screen stays. A successful check stops the countdown and moves on.
 */
#include "auth/login_screen.h"
#include "auth/auth_layout.h"
#include "auth/auth_widgets.h"
#include "ui/kit/country_code_picker.h"
#include "ui/kit/otp_input_section.h"
#include "auth/otp_flow.h"
#include "auth/otp_resender.h"
#include "auth/resend_countdown.h"
#include "auth/sign_in_service.h"
#include "core/spawn.h"
#include "ui/kit/write_button.h"
#include "ui/overlays/snack_bar_helper.h"
#include <QLineEdit>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {
const QString kHeadline = QStringLiteral("Unlock Your\nStore Business");
constexpr std::chrono::milliseconds kViewFade{300};
} // namespace

// The resender comes first because the countdown is taken from it. Its signal may arrive while
// there is no code view, which updateResendRow allows for.
LoginScreen::LoginScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("LoginScreen"));
    setProperty("screenName", QStringLiteral("LoginScreen"));
    setTitle(QStringLiteral("Login"));
    m_resender = new OtpResender({.sent = QStringLiteral("OTP resent successfully"),
                                  .sentKind = SnackKind::Success,
                                  .notSent = {.refused = QStringLiteral("Failed to resend OTP"),
                                              .failed = QStringLiteral("Network error")}},
                                 this);
    m_countdown = m_resender->countdown();
    connect(m_resender, &OtpResender::changed, this, &LoginScreen::updateResendRow);

    m_form = new QWidget;
    m_form->setObjectName(QStringLiteral("loginForm"));
    m_views = new QStackedLayout(m_form);
    m_views->setContentsMargins(0, 0, 0, 0);
    m_phoneView = buildPhoneView();
    m_views->addWidget(m_phoneView);

    m_layout = new AuthLayout(m_form, QStringLiteral("Welcome Back"), QStringLiteral("Login / Sign up to your account"),
                              kHeadline, {}, this);
    setContent(m_layout);
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::buildPhoneView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("phone_view"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const MobileNumberForm form = addMobileNumberForm(column, view);
    m_picker = form.picker;
    m_phoneRow = form.row;
    m_sendButton = form.sendButton;
    column->addStretch();

    connect(m_sendButton, &QPushButton::clicked, this, [this] { spawn(submitPhoneNumber()); });
    // Return sends as the button does, never while it is busy nor by a held key's repeats.
    pressOnReturn(m_phoneRow->field(), m_sendButton);
    return view;
}

QWidget *LoginScreen::buildOtpView()
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("otp_view"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_otpInput = new OTPInputSection(m_otp, Qt::AlignLeft, view);
    connect(m_otpInput, &OTPInputSection::otpChanged, this, &LoginScreen::setOtp);
    column->addWidget(m_otpInput);

    m_resendRow = new ResendRow(QStringLiteral("Didn't get code? "), QStringLiteral("Resend"), Qt::AlignLeft, view);
    connect(m_resendRow, &ResendRow::resendClicked, this, [this] { spawn(resendCode()); });
    column->addWidget(m_resendRow);

    m_verifyButton = new BusyButton(QStringLiteral("Verify & Login"), view);
    m_verifyButton->setObjectName(QStringLiteral("verifyButton"));
    // setBusy reaches just the button that exists at the time, so a newly built one has to take
    // over the present state here.
    m_verifyButton->setEnabled(!m_busy);
    m_verifyButton->setBusy(m_busy);
    connect(m_verifyButton, &QPushButton::clicked, this, [this] { spawn(verifyOtp()); });
    // Return verifies a whole code, as the button does.
    m_otpInput->submitWith(m_verifyButton, [this] { return m_otp.size() == OTPInputSection::kLength; });
    column->addWidget(m_verifyButton);
    column->addStretch();
    return view;
}

void LoginScreen::showView(bool codeView)
{
    // The picture has to be taken before the views change, since it is what fades out over the new
    // one. A form that is not visible gives a null pixmap.
    const QPixmap before = m_form->isVisible() ? m_form->grab() : QPixmap();
    m_codeView = codeView;
    if (codeView) {
        // A fresh code entry every time the code view is shown.
        if (m_otpView)
            m_otpView->deleteLater();
        // The earlier view's deletion waits for the event loop, so both can exist for a moment;
        // the member pointers move on to the new widgets at once.
        m_otpView = buildOtpView();
        m_views->addWidget(m_otpView);
        m_views->setCurrentWidget(m_otpView);
        // The new row has not been given a state yet: earlier signals went to a previous row or to
        // none.
        updateResendRow();
        m_layout->setTitle(QStringLiteral("Verify OTP"));
        m_layout->setSubtitle(QStringLiteral("Enter the OTP sent to your mobile"));
        m_layout->setOnBack([this] { backToPhoneView(); });
        fadeIn(m_form, before, kViewFade);
    } else {
        m_views->setCurrentWidget(m_phoneView);
        // Taken out of the stack at once but deleted later, the view leaves m_otpView and the
        // pointers to its children set until the event loop destroys it; then they turn null by
        // themselves.
        if (m_otpView) {
            m_views->removeWidget(m_otpView);
            m_otpView->deleteLater();
        }
        m_layout->setTitle(QStringLiteral("Welcome Back"));
        m_layout->setSubtitle(QStringLiteral("Login / Sign up to your account"));
        m_layout->setOnBack({});
        fadeIn(m_form, before, kViewFade);
    }
}

// Drops the code, while the phone view keeps its text, so the number can be corrected instead of
// typed again.
void LoginScreen::backToPhoneView()
{
    m_otp.clear();
    showView(false);
}

bool LoginScreen::stepBack()
{
    if (!m_codeView)
        return false;
    backToPhoneView();
    return true;
}

void LoginScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_sendButton->setBusy(busy);
    m_sendButton->setEnabled(!busy);
    // Null until the first code view is built, and again once that view has been deleted.
    if (m_verifyButton) {
        m_verifyButton->setBusy(busy);
        m_verifyButton->setEnabled(!busy);
    }
}

// Stores the code before handing it back to the input, so the screen's copy and the fields agree.
// verifyOtp reads the stored copy, not the widget.
void LoginScreen::setOtp(const QString &otp)
{
    m_otp = otp;
    if (m_otpInput)
        m_otpInput->setOtp(otp);
}

QCoro::Task<> LoginScreen::submitPhoneNumber()
{
    const QString typed = m_phoneRow->field()->text();
    // Counts the typed digits without the dial code, which is passed separately below: 9 or 11
    // digits stop here and no request is made.
    if (typed.size() != 10) {
        showErrorSnackBar(QStringLiteral("Please enter a valid 10-digit mobile number"));
        co_return;
    }
    if (m_busy)
        co_return;
    m_fullPhoneNumber = SignInService::fullPhoneNumber(m_picker->dialCode(), typed);
    // Kept out of the co_await: GCC 12 frees a braced temporary inside it twice.
    const OtpRequestMessages messages{.refused = QStringLiteral("Failed to send OTP. Please try again."),
                                      .failed = QStringLiteral("Network error. Please try again.")};
    // Besides the like lambda in verifyOtp, this is the one caller of setBusy, so m_busy changes
    // when the awaited helper calls it.
    const auto showBusy = [this](bool busy) { setBusy(busy); };
    const auto request = co_await requestOtpFor(this, m_fullPhoneNumber, messages, showBusy);
    // An empty result has no outcome to read, so it is tested first. Either way the phone view
    // stays in place.
    if (!request || request->outcome != SignInService::OtpRequest::Sent)
        co_return;
    // The new input is built from m_otp, so an old code must be gone before showView runs.
    m_otp.clear();
    showView(true);
    showSuccessSnackBar(QStringLiteral("OTP sent successfully"));
    startResendTimer();
}

QCoro::Task<> LoginScreen::verifyOtp()
{
    if (m_otp.size() != OTPInputSection::kLength) {
        showErrorSnackBar(QStringLiteral("Please enter a valid 4-digit OTP"));
        co_return;
    }
    // One verification at a time: a second press must not send the code again.
    if (m_busy)
        co_return;
    // Kept out of the co_await: GCC 12 frees a braced temporary inside it twice.
    const OtpCheckRules rules{.refused = QStringLiteral("Invalid OTP. Please try again."),
                              .failed = QStringLiteral("Verification failed. Please try again.")};
    const auto showBusy = [this](bool busy) { setBusy(busy); };
    const std::optional<bool> knownAddress = co_await verifyOtpFor(this, m_fullPhoneNumber, m_otp, rules, showBusy);
    // Tests whether there is an answer, not what it says: an optional holding false still goes on
    // to openAfterSignIn, as a user without a known address.
    if (!knownAddress)
        co_return;
    m_countdown->stop();
    openAfterSignIn(this, *knownAddress);
}

QCoro::Task<> LoginScreen::resendCode() { return m_resender->resend(m_fullPhoneNumber); }

bool LoginScreen::isResending() const { return m_resender->isResending(); }

void LoginScreen::startResendTimer() { m_countdown->start(); }

void LoginScreen::updateResendRow()
{
    if (m_resendRow)
        m_resendRow->showState(m_resender->isResending(), *m_countdown);
}

void LoginScreen::showErrorSnackBar(const QString &message) { showSnackMessage(this, message, SnackKind::Error); }

void LoginScreen::showSuccessSnackBar(const QString &message) { showSnackMessage(this, message, SnackKind::Success); }
