/*
 * Tests the phone registration, sign-up and code verification screens against a scripted backend,
 * and also covers a few rules that the login screen shares with them. init() shows no page, so
 * each test opens the screen it needs through the fixture, in several cases above a plain page
 * that should be left when the screen goes away. Registration and sign-up send to /send-otp/ and
 * hand the full number on to verification, which checks the code through /sign-up/ and writes the
 * session. Tests of what happens during a request hold the answer in the backend, act, and then
 * release it. Rows that name a form run one rule over several screens.
 */
#include "support/test_main.h"
#include "ui/kit/country_code_picker.h"
#include "auth/login_screen.h"
#include "ui/kit/otp_input_section.h"
#include "auth/resend_countdown.h"
#include "auth/signup_screen.h"
#include "auth/simple_otp_verification_screen.h"
#include "auth/simple_phone_registration_screen.h"
#include "auth_screen_fixture.h"
#include "ui/keyboard/onscreen_keyboard_aware_field.h"
#include "ui/keyboard/onscreen_keyboard_host.h"
#include "ui/keyboard/onscreen_keyboard_prefs.h"
#include <QListWidget>
#include <QPushButton>

namespace test_phone_registration {

namespace {
// Takes a plain widget, as the login, sign-up and registration screens all give their number field
// this object name. The result is null if the name isn't found.
QLineEdit *phoneFieldOf(QWidget *screen) { return screen->findChild<QLineEdit *>(QStringLiteral("phoneField")); }
// The name is passed in because the forms differ: the sending button is "sendOtpButton" on login
// and sign-up, and "continueButton" on registration.
QPushButton *buttonOf(QWidget *screen, const char *name) { return screen->findChild<QPushButton *>(QLatin1String(name)); }
} // namespace

// The sign-up screen, the phone registration screen and the code verification screen.
class TestPhoneRegistration : public QObject
{
    Q_OBJECT
    AuthScreenFixture f;

    // Opens the code screen directly, without a registration page below it and without a request
    // for a code. The number is the full one, dial code first and no plus.
    SimpleOTPVerificationScreen *openVerification(const QString &phone = QStringLiteral("919876543210"))
    {
        return f.show(new SimpleOTPVerificationScreen(phone));
    }

    void typeCode(SimpleOTPVerificationScreen *screen, const QString &code)
    {
        // Adds to the digits already there, so a code can be typed in parts.
        QTest::keyClicks(screen->findChild<OTPInputSection *>()->hiddenField(), code);
    }

private Q_SLOTS:
    void init()
    {
        // One second a tick keeps the resend link from appearing during a test that isn't about
        // it. It is set before a test can open a screen.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        f.setUp();
    }

    void cleanup()
    {
        f.tearDown();
        // The tick is a static setting that the fixture does not own, so it is put back
        // separately.
        ResendCountdown::setTickIntervalForTests(ResendCountdown::kTickInterval);
    }

    // ---- registration

    void registrationValidatesUnderTheField_data()
    {
        // "abc" gets the same message as an empty field, because the letters never reach it and
        // there is nothing to check the length of.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Please enter your phone number";
        QTest::newRow("nine digits") << "987654321" << "Please enter a valid 10-digit phone number";
        QTest::newRow("letters only") << "abc" << "Please enter your phone number";
    }

    void registrationValidatesUnderTheField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto *screen = f.show(new SimplePhoneRegistrationScreen);
        QCOMPARE(screen->validationMessage(), QString());   // only once the form is validated
        QTest::keyClicks(phoneFieldOf(screen), typed);
        QTest::mouseClick(buttonOf(screen, "continueButton"), Qt::LeftButton);
        // Read right after the click without waiting: the check is made on the spot, and its
        // message stands under the field instead of in a snack bar.
        QCOMPARE(screen->validationMessage(), message);
        // A refused number sends nothing; a request would be on the wire by now.
        spinEventLoop(50);
        QCOMPARE(f.backend->requests().size(), 0);
    }

    void registrationOffersFiveCountriesIndiaFirst()
    {
        auto *screen = f.show(new SimplePhoneRegistrationScreen);
        auto *picker = screen->findChild<CountryCodePicker *>();
        QCOMPARE(picker->dialCode(), QStringLiteral("+91"));
        QStringList codes;
        // Keeps the codes in the order offered, since the dialog is later compared with this list,
        // order included.
        for (const Country &c : picker->offeredCountries())
            codes << c.isoCode;
        QCOMPARE(codes.first(), QStringLiteral("IN"));
        // India's place is fixed by the line above; the other four are compared as a set, so their
        // order is free. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(QSet<QString>(codes.begin(), codes.end()), (QSet<QString>{"IN", "US", "GB", "CA", "AU"}));
        // American Samoa can be picked on login and sign-up but isn't offered here, so the
        // selection has to be refused.
        QVERIFY(!picker->selectCountry("AS"));

        // The dialog lists the same, under its heading, and a pick selects the country.
        QTest::mouseClick(picker, Qt::LeftButton);
        QTRY_VERIFY(f.host->modalCount() == 1);
        // Accepts the dialog either inside the modal's content or as the content itself, so the
        // test does not depend on how it is wrapped.
        auto *dialog = f.host->topModalContent()->findChild<CountryPickerDialog *>();
        if (!dialog)
            dialog = qobject_cast<CountryPickerDialog *>(f.host->topModalContent());
        QVERIFY(dialog);
        QCOMPARE(dialog->searchField()->placeholderText(), QStringLiteral("Search country"));
        QCOMPARE(dialog->shownCodes(), codes);
        // Typed in lower case, so the search has to ignore case. Two of the five countries remain,
        // and the list is compared in order, GB before US.
        QTest::keyClicks(dialog->searchField(), "united");
        QCOMPARE(dialog->shownCodes(), (QStringList{"GB", "US"}));
        QListWidgetItem *us = dialog->list()->findItems("United States", Qt::MatchContains).first();
        // Emits the list's signal instead of clicking, which spares the test from working out
        // where the row lies on the screen.
        Q_EMIT dialog->list()->itemClicked(us);
        QTRY_COMPARE(picker->dialCode(), QStringLiteral("+1"));
        QTRY_VERIFY(f.host->modalCount() == 0);
    }

    void registrationSendsTheFullNumberAndPushesVerification_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("full");
        QTest::newRow("India") << "IN" << "919876543210";
        QTest::newRow("United States") << "US" << "19876543210";
    }

    void registrationSendsTheFullNumberAndPushesVerification()
    {
        QFETCH(QString, country);
        QFETCH(QString, full);
        auto *screen = f.show(new SimplePhoneRegistrationScreen);
        screen->findChild<CountryCodePicker *>()->selectCountry(country);
        f.backend->on("POST", "/send-otp/", FakeResponse::envelope(200, nullptr, "sent"));
        QTest::keyClicks(phoneFieldOf(screen), "9876543210");
        QTest::mouseClick(buttonOf(screen, "continueButton"), Qt::LeftButton);
        // The cast gives null while another page is on top, so this waits until verification has
        // been pushed.
        QTRY_VERIFY(qobject_cast<SimpleOTPVerificationScreen *>(f.navigator->currentPage()));
        auto *verification = qobject_cast<SimpleOTPVerificationScreen *>(f.navigator->currentPage());
        // The page gets the number as it was sent, dial code included: 91 or 1 in front of the
        // same ten digits.
        QCOMPARE(verification->phoneNumber(), full);
        // Compared as parsed JSON, so spacing plays no part here, unlike in the checks on raw
        // bytes.
        QCOMPARE(f.backend->requestsTo("POST", "/send-otp/").first().json(), Json({{"phone_number", toStd(full)}}));
        QCOMPARE(f.navigator->depth(), 2);   // the registration stays below, with the number typed
        QCOMPARE(phoneFieldOf(screen)->text(), QStringLiteral("9876543210"));
        // The covered page has to be idle, or its button would still be blocked when the user
        // comes back to change the number.
        QVERIFY(!screen->isBusy());
    }

    void registrationAndSignupSendFailures_data()
    {
        QTest::addColumn<bool>("signup");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        // Two screens with three answers each make six rows. The screen's name goes into the row
        // name, so a failure tells which form it was.
        for (bool signup : {false, true}) {
            const char *screen = signup ? "sign-up: " : "registration: ";
            QTest::addRow("%srefused", screen) << signup << FakeResponse::envelope(400, nullptr, "no")
                                               << "Failed to send OTP. Please try again.";
            QTest::addRow("%sno body", screen) << signup << FakeResponse::text(200, "", "text/plain")
                                               << "Failed to send OTP. Please try again.";
            // A failing HTTP status gets a longer text here than on the login screen, which stops
            // after "Network error. Please try again."
            QTest::addRow("%sHTTP 502", screen) << signup << FakeResponse::json(502, Json::object())
                                                << "Network error. Please check your connection and try again.";
        }
    }

    void registrationAndSignupSendFailures()
    {
        QFETCH(bool, signup);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        // The casts give both branches one type, which the conditional operator needs. Just the
        // chosen branch runs, so a single screen is shown.
        QWidget *screen = signup ? static_cast<QWidget *>(f.show(new SignupScreen))
                                 : static_cast<QWidget *>(f.show(new SimplePhoneRegistrationScreen));
        f.backend->on("POST", "/send-otp/", answer);
        QTest::keyClicks(phoneFieldOf(screen), "9876543210");
        QPushButton *button = buttonOf(screen, signup ? "sendOtpButton" : "continueButton");
        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), message);
        QCOMPARE(f.navigator->currentPage(), screen);
        // The button must work again after a failure, or the user could not retry.
        QVERIFY(button->isEnabled());
    }

    // The three forms that ask for a code: closed while the request runs, a screen is left alone.
    void aFormClosedWhileItsCodeIsRequestedIsLeftAlone_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<FakeResponse>("answer");
        // Three forms with two outcomes make six rows. Both outcomes matter, since a success would
        // open a page or switch the view, and a failure would show a message.
        for (const char *form : {"login", "signup", "registration"}) {
            FakeResponse sent = FakeResponse::envelope(200, nullptr, "sent");
            FakeResponse failed = FakeResponse::json(502, Json::object());
            QTest::addRow("%s: sent", form) << QString::fromLatin1(form) << sent;
            QTest::addRow("%s: failed", form) << QString::fromLatin1(form) << failed;
        }
    }

    void aFormClosedWhileItsCodeIsRequestedIsLeftAlone()
    {
        QFETCH(QString, form);
        QFETCH(FakeResponse, answer);
        // Gives the navigator a page to fall back on, so a page opened by mistake would show up in
        // the checks at the end.
        auto *below = new QWidget;
        (void)f.navigator->push(below);
        QWidget *screen = form == "login"    ? static_cast<QWidget *>(f.show(new LoginScreen))
                          : form == "signup" ? static_cast<QWidget *>(f.show(new SignupScreen))
                                             : static_cast<QWidget *>(f.show(new SimplePhoneRegistrationScreen));
        f.backend->on("POST", "/send-otp/", answer);
        // Holding the answer lets the page be closed while its request is still open.
        f.backend->hold("POST", "/send-otp/");
        QTest::keyClicks(phoneFieldOf(screen), "9876543210");
        QPushButton *button = buttonOf(screen, form == "registration" ? "continueButton" : "sendOtpButton");
        QTest::mouseClick(button, Qt::LeftButton);
        // Shows that the click was taken and the request has begun; otherwise the page might be
        // closed with nothing under way.
        QVERIFY(!button->isEnabled());
        // A QPointer turns null when its widget is destroyed, so it can be asked about a page that
        // may no longer exist. The plain pointer can't be.
        QPointer<QWidget> watched(screen);
        f.navigator->removeRouteOf(screen);
        // Waits for the widget to be really gone, not just off the stack. The answer must come
        // after that, or the test would miss the case it is about.
        QTRY_VERIFY(!watched);
        QTRY_COMPARE(f.backend->heldCount("POST", "/send-otp/"), 1);
        // Created before the release, so that it can count the answer being taken.
        AnswersTaken taken(QStringLiteral("/send-otp/"));
        QVERIFY(f.backend->release("POST", "/send-otp/"));
        // The checks below expect that nothing happened, and they would also pass if the answer
        // had not come yet. Waiting for it to be taken rules that out.
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(f.navigator->currentPage(), below);
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(snackText(f.host), QString());
    }

    // The number and code fields of sign-in are ordinary fields: only the counter's fields
    // follow its on-screen keyboard preference.
    void signInFieldsIgnoreTheCountersKeyboardPreference_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("login number") << "login";
        QTest::newRow("sign-up number") << "signup";
        QTest::newRow("registration number") << "registration";
        QTest::newRow("verification code") << "verification";
    }

    void signInFieldsIgnoreTheCountersKeyboardPreference()
    {
        QFETCH(QString, form);
        // Turned on before the screen is built, so the fields have the preference in front of them
        // from the start.
        OnscreenKeyboardPrefs::setUseOnscreenKeyboard(true);
        // A real keyboard host on the fixture's window: without one, nothing could open and the
        // check would pass for the wrong reason.
        auto *keyboard = new OnscreenKeyboardHost(f.window);
        QWidget *screen = form == "login"          ? static_cast<QWidget *>(f.show(new LoginScreen))
                          : form == "signup"       ? static_cast<QWidget *>(f.show(new SignupScreen))
                          : form == "registration" ? static_cast<QWidget *>(f.show(new SimplePhoneRegistrationScreen))
                                                   : static_cast<QWidget *>(openVerification());
        // The code input isn't a line edit itself; focus goes to the hidden field inside it.
        QLineEdit *field = form == "verification" ? screen->findChild<OTPInputSection *>()->hiddenField()
                                                  : phoneFieldOf(screen);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The keyboard would open right after the focus; it stays shut.
        spinEventLoop(30);
        // Says something only together with the end of the test, where a counter field opens this
        // same keyboard and so proves that it can open.
        QVERIFY(!keyboard->isOpen());
        // The platform's own input (and its soft keyboard) stays on.
        QVERIFY(field->testAttribute(Qt::WA_InputMethodEnabled));

        // A counter field on the same page, under the same preference, does open the keyboard.
        auto *counterField = new OnscreenKeyboardAwareField(screen);
        counterField->show();
        counterField->setFocus();
        QTRY_VERIFY(keyboard->isOpen());
    }

    // ---- sign-up

    void signupValidatesBeforeSending_data()
    {
        // An empty field and a wrong length have different messages. The longer number also shows
        // that the field doesn't cut its input at ten digits, as that would leave a valid number.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Mobile number is required.";
        QTest::newRow("eleven digits") << "98765432101" << "Please enter a valid 10-digit mobile number.";
    }

    void signupValidatesBeforeSending()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto *screen = f.show(new SignupScreen);
        QTest::keyClicks(phoneFieldOf(screen), typed);
        QTest::mouseClick(buttonOf(screen, "sendOtpButton"), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), message);
        // A refused number must leave the form ready for another try.
        QVERIFY(!screen->isBusy());
        // A refused number sends nothing; a request would be on the wire by now.
        spinEventLoop(50);
        QCOMPARE(f.backend->requests().size(), 0);
    }

    void signupSendsAndHandsOverToVerification()
    {
        // The page that the "Login" link should come back to; without it there would be nothing
        // below sign-up.
        auto *landing = new QWidget;
        (void)f.navigator->push(landing);
        auto *screen = f.show(new SignupScreen);
        QVERIFY(screen->findChild<CountryCodePicker *>()->selectCountry("AS"));
        f.backend->on("POST", "/send-otp/", FakeResponse::envelope(200, nullptr, "sent"));
        QTest::keyClicks(phoneFieldOf(screen), "6845550143");
        QTest::mouseClick(buttonOf(screen, "sendOtpButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<SimpleOTPVerificationScreen *>(f.navigator->currentPage()));
        // The dial code 1684 is put before all ten digits typed. These begin with 684 themselves,
        // and that part must not be taken for the dial code and dropped: 1684 and 6845550143 give
        // 16846845550143.
        QCOMPARE(qobject_cast<SimpleOTPVerificationScreen *>(f.navigator->currentPage())->phoneNumber(),
                 QStringLiteral("16846845550143"));
        // Asking for a code stores nothing; user details are written after the code has been
        // checked.
        QVERIFY(Preferences::keys().isEmpty());

        // Back from verification shows sign-up as it was; "Login" returns to the landing page.
        f.navigator->pop();
        QCOMPARE(f.navigator->currentPage(), screen);
        QVERIFY(!screen->isBusy());
        // The landing page has to be on top as soon as the click returns, since the check below
        // does not wait.
        QTest::mouseClick(buttonOf(screen, "loginLink"), Qt::LeftButton);
        QCOMPARE(f.navigator->currentPage(), landing);
    }

    // ---- code verification

    // Both code checks: closed while the check runs, a screen writes no session and opens nothing.
    void aCodeCheckClosedWhileItRunsWritesNoSession_data()
    {
        QTest::addColumn<bool>("login");
        QTest::addColumn<FakeResponse>("answer");
        // Two screens with two outcomes make four rows. The signed-in answer is the one that could
        // leave a session behind; the failed one could show a message.
        for (bool login : {false, true}) {
            FakeResponse signedIn = signInAnswer(userWithAddress());
            FakeResponse failed = FakeResponse::json(502, Json::object());
            const char *form = login ? "login" : "verification";
            QTest::addRow("%s: signed in", form) << login << signedIn;
            QTest::addRow("%s: failed", form) << login << failed;
        }
    }

    void aCodeCheckClosedWhileItRunsWritesNoSession()
    {
        QFETCH(bool, login);
        QFETCH(FakeResponse, answer);
        auto *below = new QWidget;
        (void)f.navigator->push(below);
        QWidget *screen = nullptr;
        // Login has to send a number before its code field can be used, while the verification
        // screen can be opened straight at that step.
        if (login) {
            auto *loginScreen = f.show(new LoginScreen);
            f.backend->on("POST", "/send-otp/", FakeResponse::envelope(200, nullptr, "sent"));
            QTest::keyClicks(phoneFieldOf(loginScreen), "9876543210");
            QTest::mouseClick(buttonOf(loginScreen, "sendOtpButton"), Qt::LeftButton);
            QTRY_VERIFY(loginScreen->isCodeView());
            // Login has just reported that the code was sent. Left in place, that message would
            // fail the check for an empty snack bar at the end.
            f.host->clearSnackBars();
            screen = loginScreen;
        } else {
            screen = openVerification();
        }
        f.backend->on("POST", "/sign-up/", answer);
        // Set after the code was requested and for this path alone, so that just the code check is
        // held back.
        f.backend->hold("POST", "/sign-up/");
        QTest::keyClicks(screen->findChild<OTPInputSection *>()->hiddenField(), "1234");
        QPushButton *button = buttonOf(screen, login ? "verifyButton" : "continueButton");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(!button->isEnabled());
        QPointer<QWidget> watched(screen);
        f.navigator->removeRouteOf(screen);
        // The page must be destroyed before the answer is released, so that the answer finds no
        // screen to come back to.
        QTRY_VERIFY(!watched);
        QTRY_COMPARE(f.backend->heldCount("POST", "/sign-up/"), 1);
        AnswersTaken taken(QStringLiteral("/sign-up/"));
        QVERIFY(f.backend->release("POST", "/sign-up/"));
        // Once the answer has been taken, a session written by mistake would have had its chance,
        // and the checks below mean something.
        QTRY_COMPARE(taken.count(), 1);
        QCOMPARE(f.navigator->currentPage(), below);
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(snackText(f.host), QString());
        // The signed-in rows carry a token, so finding none shows that a closed page's answer is
        // not used, even if the code was right.
        QVERIFY(!AuthScreenFixture::secure("access_token"));
    }

    void continueNeedsFourDigits()
    {
        auto *screen = openVerification();
        QPushButton *button = buttonOf(screen, "continueButton");
        // This screen guards the length by disabling its button, where login leaves the button on
        // and answers with a message. Zero and three digits keep it off; the fourth turns it on.
        QVERIFY(!button->isEnabled());
        typeCode(screen, "123");
        QVERIFY(!button->isEnabled());
        typeCode(screen, "4");
        QVERIFY(button->isEnabled());
        // The fourth digit sends nothing, now or a moment later.
        spinEventLoop(50);
        QCOMPARE(f.backend->countOf("POST", "/sign-up/"), 0);   // nothing is sent by itself
        auto *sentTo = screen->findChild<QLabel *>(QStringLiteral("sentToText"));
        QVERIFY(sentTo->text().contains("919876543210"));
    }

    void verificationSignsInAndWritesTheSession()
    {
        // Raised beforehand so that the last line can show a sign-in leaving
        // isAuthNavigationInProgress() false.
        f.raiseRedirectGuard();
        auto *screen = openVerification();
        // The cookie has a different name here, RefreshToken instead of refresh_token. Its value,
        // rt-1, must still end up under both refresh keys, without the Path part.
        f.backend->on("POST", "/sign-up/", signInAnswer(userWithAddress(), {"RefreshToken=rt-1; Path=/"}));
        typeCode(screen, "4321");
        QTest::mouseClick(buttonOf(screen, "continueButton"), Qt::LeftButton);
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));
        // Just store selection is left on the stack, so Back can't lead to a used code.
        QCOMPARE(f.navigator->depth(), 1);
        // The same bytes as the login screen sends, signup flag included, so the backend sees no
        // difference between the two ways in.
        QCOMPARE(f.backend->requestsTo("POST", "/sign-up/").first().body,
                 QByteArray(R"({"phone_number":"919876543210","otp":"4321","signup":true})"));
        QCOMPARE(f.secure("access_token"), std::optional<QString>("acc-1"));
        QCOMPARE(f.secure("csrf_token"), std::optional<QString>("csrf-1"));
        QCOMPARE(f.secure("refresh_token_cookie"), std::optional<QString>("rt-1"));
        QCOMPARE(f.secure("refresh_token"), std::optional<QString>("rt-1"));
        QCOMPARE(Preferences::getString("first_name"), QStringLiteral("Asha"));
        // Read as a number, which is how sign-in has to store it.
        QCOMPARE(Preferences::getInt("pincode"), 560038);
        QVERIFY(!ApiService::isAuthNavigationInProgress());
    }

    void aWrongTypedUserIdStoresNoDetailsButSignsIn()
    {
        auto *screen = openVerification();
        Json user = userWithAddress();
        // The id should be a text. The rest of the record is left as it was, so the missing first
        // name below shows that one bad field keeps the other details from being stored too.
        user["id"] = 17;
        f.backend->on("POST", "/sign-up/", signInAnswer(user));
        // Has to exist before the click, or lines logged during the sign-in would be missed.
        LogCapture log;
        typeCode(screen, "1234");
        QTest::mouseClick(buttonOf(screen, "continueButton"), Qt::LeftButton);
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));
        QVERIFY(!Preferences::contains("user_id"));
        QVERIFY(!Preferences::contains("first_name"));
        // The token is stored all the same: a faulty user record costs the details, not the
        // session.
        QCOMPARE(f.secure("access_token"), std::optional<QString>("acc-1"));
        const QStringList lines = log.linesOf("console");
        QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith("Error storing user data: "); }));
        // Goes through the captured lines of all categories, not just the console ones, and looks
        // for the token, the code and the number. A line that holds one of them is printed with
        // the failure.
        for (const QString &line : log.lines()) {
            QVERIFY2(!line.contains("acc-1") && !line.contains("1234") && !line.contains("919876543210"), qPrintable(line));
        }
    }

    void aUserWithoutAddressGoesToTheLocationPicker()
    {
        auto *screen = openVerification();
        // A latitude without a longitude is not an address: with "lng" empty and no city given,
        // the user goes to the picker.
        f.backend->on("POST", "/sign-up/", signInAnswer(Json{{"id", "u-3"}, {"lat", "12.9"}, {"lng", ""}}));
        typeCode(screen, "1234");
        QTest::mouseClick(buttonOf(screen, "continueButton"), Qt::LeftButton);
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("LocationSelectionScreen"));
        QCOMPARE(qobject_cast<PlaceholderScreen *>(f.navigator->currentPage())->args().forStoreCreation,
                 std::optional<bool>(false));
    }

    void verificationFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        // Shows the backend's own text when there is one. The rows after it cover a missing
        // message, an empty body, a failing HTTP status and no answer at all, each with a fixed
        // text.
        QTest::newRow("refused with message")
            << FakeResponse::json(200, Json{{"status", 400}, {"message", "Wrong code"}}) << "Wrong code";
        // Even with status 200 the message has to match in its exact case, so capitals turn this
        // into a failure and are shown as they came.
        QTest::newRow("message in another case")
            << FakeResponse::json(200, Json{{"status", 200}, {"message", "LOGIN SUCCESSFUL"}}) << "LOGIN SUCCESSFUL";
        QTest::newRow("no message") << FakeResponse::json(200, Json{{"status", 500}})
                                    << "Verification failed. Please try again.";
        QTest::newRow("no body") << FakeResponse::text(200, "", "text/plain") << "Invalid response format.";
        QTest::newRow("HTTP 401") << FakeResponse::json(401, Json::object()) << "OTP verification failed. Please try again.";
        // A code check sent again makes nothing twice: one without an answer is a failure like any other.
        QTest::newRow("no answer in time") << FakeResponse::hang() << "OTP verification failed. Please try again.";
        // A field of the wrong type, a number for the token or a list for the user record, ends
        // like a failed request. A wrong type inside the record is milder and still signs in.
        QTest::newRow("token not a text")
            << FakeResponse::json(200, Json{{"status", 200}, {"message", "Login successful"}, {"access_token", 5}})
            << "OTP verification failed. Please try again.";
        QTest::newRow("user record a list")
            << FakeResponse::json(200, Json{{"status", 200}, {"message", "Login successful"}, {"user_data", Json::array()}})
            << "OTP verification failed. Please try again.";
    }

    void verificationFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        auto *screen = openVerification();
        // Adds the cookie to this test's own copy of the row, so no row has to mention it. The
        // last check then shows that a failed code check keeps no cookie.
        answer.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("refresh_token=not-kept")));
        f.backend->on("POST", "/sign-up/", answer);
        // For the row that never answers, the request must give up well before QTRY_COMPARE does,
        // hence the 300 ms.
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        typeCode(screen, "1234");
        QTest::mouseClick(buttonOf(screen, "continueButton"), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), message);
        QCOMPARE(f.navigator->currentPage(), screen);
        QVERIFY(!screen->isVerifying());
        // The code stays in the boxes, which is also why the button is enabled straight away
        // below.
        QCOMPARE(screen->code(), QStringLiteral("1234"));
        QVERIFY(buttonOf(screen, "continueButton")->isEnabled());
        QCOMPARE(f.secure("refresh_token_cookie"), std::nullopt);
    }

    void continueCannotSendTheCodeTwice()
    {
        auto *screen = openVerification();
        // A refusal keeps the page open, so the button and the count can still be checked after
        // the answer.
        f.backend->on("POST", "/sign-up/", FakeResponse::json(200, Json{{"status", 400}, {"message", "Wrong code"}}));
        f.backend->hold("POST", "/sign-up/");
        typeCode(screen, "1234");
        QPushButton *button = buttonOf(screen, "continueButton");
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(screen->isVerifying());
        QVERIFY(!button->isEnabled());
        // Goes past the disabled button, so the refusal has to come from verifyOTP() itself.
        spawn(screen->verifyOTP());   // even a direct second call sends nothing
        QTRY_COMPARE(f.backend->heldCount("POST", "/sign-up/"), 1);
        f.backend->releaseAll("POST", "/sign-up/");
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Wrong code"));
        QCOMPARE(f.backend->countOf("POST", "/sign-up/"), 1);
        QVERIFY(button->isEnabled());
    }

    void resendAfterTheCountdown_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("restarted");
        // The last column tells whether the countdown starts over. Once a code was sent it does;
        // after a refusal or a failed request the link stays, and the user can try again at once.
        QTest::newRow("sent") << FakeResponse::envelope(200, nullptr, "ok") << "Verification code sent!" << true;
        QTest::newRow("refused") << FakeResponse::envelope(429, nullptr, "slow down")
                                 << "Failed to resend OTP. Please try again." << false;
        QTest::newRow("request fails") << FakeResponse::json(500, Json::object()) << "Network error. Please try again."
                                       << false;
    }

    void resendAfterTheCountdown()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        QFETCH(bool, restarted);
        // Shortened before the screen is opened, because the countdown begins with it. Sixty ticks
        // to zero and one more to offer the link take a little over a tenth of a second.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(2));
        auto *screen = openVerification(QString());   // as the named route builds it
        auto *countdown = screen->findChild<QLabel *>(QStringLiteral("resendCountdown"));
        QCOMPARE(countdown->text(), QStringLiteral("Resend in 60s"));
        QPushButton *link = buttonOf(screen, "resendLink");
        QVERIFY(!link->isVisible());
        // Waits for the countdown to run out, which is when the link takes its place.
        QTRY_VERIFY(link->isVisible());
        QCOMPARE(link->text(), QStringLiteral("Resend it."));
        // Back to one second before the resend: at 2 ms a restarted countdown could run out again
        // and show the link before the checks at the end.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        f.backend->on("POST", "/send-otp/", answer);
        QTest::mouseClick(link, Qt::LeftButton);
        QVERIFY(screen->isResending());
        QTRY_COMPARE(snackText(f.host), message);
        QCOMPARE(f.backend->countOf("POST", "/send-otp/"), 1);
        // With no number given, the screen sends an empty one instead of holding the request back.
        QCOMPARE(f.backend->requestsTo("POST", "/send-otp/").first().body, QByteArray(R"({"phone_number":""})"));
        // A restarted countdown means no resend yet, so this is the opposite of the row's flag,
        // and the link's visibility has to agree with it.
        QCOMPARE(screen->countdown()->canResend(), !restarted);
        QCOMPARE(link->isVisible(), !restarted);
    }

    void theBackArrowClosesVerification()
    {
        auto *below = f.show(new SimplePhoneRegistrationScreen);
        openVerification();
        // Looks on the page now on top, which is the verification just opened, since the
        // registration page below may have an arrow of its own. Asking for the base class
        // QAbstractButton leaves the exact kind of button open.
        QTest::mouseClick(f.navigator->currentPage()->findChild<QAbstractButton *>(QStringLiteral("backButton")),
                          Qt::LeftButton);
        QCOMPARE(f.navigator->currentPage(), below);
    }
};

// Stands inside the namespace so that the class needs no qualifier. The .moc include below brings
// in the code that Q_OBJECT needs for a class declared in a .cpp.
DORMEK_TEST_MAIN(TestPhoneRegistration)
} // namespace test_phone_registration

#include "test_phone_registration.moc"
