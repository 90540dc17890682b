/*
 * Shows a form for a phone number and requests a one-time code for it. A click runs
 * submitPhoneNumber(), which checks the text with validatePhone(), joins it to the picker's dial
 * code and awaits requestOtpFor(), while setBusy() keeps m_busy and the button in step. If the
 * code was sent, the verification screen is pushed with the full number; the other outcomes are
 * only logged here. The validation label doubles as state, since validationMessage() reads the
 * current message back from it.
 */
#include "auth/simple_phone_registration_screen.h"
#include "ui/theme/icons.h"
#include "auth/auth_widgets.h"
#include "ui/kit/country_code_picker.h"
#include "auth/otp_flow.h"
#include "auth/sign_in_service.h"
#include "auth/simple_otp_verification_screen.h"
#include "core/log.h"
#include "core/spawn.h"
#include "ui/theme/app_theme.h"
#include "ui/navigation/navigator.h"
#include "ui/kit/widgets.h"
#include "ui/theme/tones.h"
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Handed to requestOtpFor() with each request; submitPhoneNumber() itself shows neither text and
// only logs those two outcomes.
const OtpRequestMessages kCodeNotSent{
    .refused = QStringLiteral("Failed to send OTP. Please try again."),
    .failed = QStringLiteral("Network error. Please check your connection and try again."),
    .duration = std::chrono::milliseconds(3000)};
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const QStringList &SimplePhoneRegistrationScreen::offeredCountries()
{
    static const QStringList codes{QStringLiteral("IN"), QStringLiteral("US"), QStringLiteral("GB"),
                                   QStringLiteral("CA"), QStringLiteral("AU")};
    return codes;
}

SimplePhoneRegistrationScreen::SimplePhoneRegistrationScreen(QWidget *parent) : Screen(parent)
{
    setObjectName(QStringLiteral("SimplePhoneRegistrationScreen"));
    setProperty("screenName", QStringLiteral("SimplePhoneRegistrationScreen"));
    setTitle(QStringLiteral("Phone Registration"));
    qCInfo(lcConsole) << "📱 Phone registration screen created";

    // Sets m_picker, m_phoneRow, m_validation and m_continueButton; the connection at the end of
    // the constructor needs the button, so it has to come after the page is made.
    auto fill = [this](QWidget *holder, QVBoxLayout *column) {
        column->addWidget(new IconBadge(Icons::phone, 80, 36, holder), 0, Qt::AlignHCenter);
        column->addSpacing(16);
        auto *heading = new QLabel(QStringLiteral("Enter your phone number"), holder);
        heading->setObjectName(QStringLiteral("registrationHeading"));
        heading->setFont(AppTheme::textStyle(AppTheme::TextStyle::HeadlineSmall));
        heading->setAlignment(Qt::AlignCenter);
        column->addWidget(heading);
        auto *explain = new QLabel(QStringLiteral("We'll send you a verification code"), holder);
        explain->setAlignment(Qt::AlignCenter);
        setTextRole(explain, TextRole::Muted);
        column->addWidget(explain);
        column->addSpacing(24);

        auto *label = new QLabel(QStringLiteral("Phone Number"), holder);
        label->setFont(fieldLabelFont());
        column->addWidget(label);
        m_picker = new CountryCodePicker(offeredCountries(), QStringLiteral("Search country"));
        m_phoneRow = new PhoneNumberRow(m_picker, QStringLiteral("9876543210"), holder);
        column->addWidget(m_phoneRow);
        m_validation = new QLabel(holder);
        m_validation->setObjectName(QStringLiteral("phoneValidationMessage"));
        setTextRole(m_validation, TextRole::Error);
        m_validation->setContentsMargins(12, 0, 0, 0);
        // Hidden until a submit finds something wrong, so validationMessage() is empty on a new
        // screen.
        m_validation->hide();
        column->addWidget(m_validation);
        column->addSpacing(16);

        m_continueButton = new BusyButton(QStringLiteral("Continue"), holder);
        m_continueButton->setObjectName(QStringLiteral("continueButton"));
        column->addWidget(m_continueButton);
    };
    setContent(makeCentredPage(QStringLiteral("registrationPage"), QMargins(24, 32, 24, 32), 8, this, fill));

    connect(m_continueButton, &QPushButton::clicked, this, [this] { spawn(submitPhoneNumber()); });
    qCInfo(lcConsole) << "📱 Phone registration screen built";
}

SimplePhoneRegistrationScreen::~SimplePhoneRegistrationScreen()
{
    qCInfo(lcConsole) << "📱 Phone registration screen disposed";
}

QString SimplePhoneRegistrationScreen::validationMessage() const
{
    // Asks whether the label would show if this screen did. Plain isVisible() would be false while
    // the window itself is hidden, and a pending message would be lost.
    return m_validation->isVisibleTo(const_cast<SimplePhoneRegistrationScreen *>(this)) ? m_validation->text() : QString();
}

// Looks at the length alone: "98765" gets the second message, "9876543210" gets an empty string,
// which callers read as valid.
QString SimplePhoneRegistrationScreen::validatePhone(const QString &text) const
{
    if (text.isEmpty())
        return QStringLiteral("Please enter your phone number");
    if (text.size() != 10)
        return QStringLiteral("Please enter a valid 10-digit phone number");
    return {};
}

void SimplePhoneRegistrationScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_continueButton->setBusy(busy);
    m_continueButton->setEnabled(!busy);
}

QCoro::Task<> SimplePhoneRegistrationScreen::submitPhoneNumber()
{
    // Read once, before the await, so edits made while the request runs do not change the number
    // that is used.
    const QString typed = m_phoneRow->field()->text();
    const QString message = validatePhone(typed);
    // An empty message also passes through these three calls, which clears the error left by an
    // earlier attempt.
    m_validation->setText(message);
    m_validation->setVisible(!message.isEmpty());
    m_phoneRow->setErrorLook(!message.isEmpty());
    // The busy test comes after the validation, so a call during a running request still refreshes
    // the message but sends nothing.
    if (!message.isEmpty() || m_busy)
        co_return;
    const QString fullPhoneNumber = SignInService::fullPhoneNumber(m_picker->dialCode(), typed);
    const auto showBusy = [this](bool busy) { setBusy(busy); };
    const auto request = co_await requestOtpFor(this, fullPhoneNumber, kCodeNotSent, showBusy);
    // An empty result ends the coroutine before anything else is touched.
    if (!request)
        co_return;
    // The log lines below use this masked form; the full number goes only to the next screen.
    const QString shown = maskedPhoneNumber(fullPhoneNumber);
    if (request->outcome == SignInService::OtpRequest::Sent) {
        qCInfo(lcConsole).noquote() << "✅ Verification code sent to " + shown;
        // The new screen is created inside the check, so without a navigator none is built that
        // nobody would own.
        if (Navigator *navigator = this->navigator())
            (void)navigator->push(new SimpleOTPVerificationScreen(fullPhoneNumber));
    } else if (request->outcome == SignInService::OtpRequest::Refused) {
        qCInfo(lcConsole).noquote() << "❌ Sending a verification code to " + shown + " was refused";
    } else {
        qCInfo(lcConsole).noquote() << "❌ Sending a verification code to " + shown + " failed: " + request->failure;
    }
}
