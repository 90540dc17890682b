/*
 * Drives the login screen with key presses and clicks against a scripted backend, then checks what
 * is shown, what was sent and what was stored. Qt Test runs init() before each test, and before
 * each data row, so each starts on a newly built screen; cleanup() takes the fixture down again. A
 * test scripts the answer for /send-otp/ or /sign-up/ first, acts on the widgets, and then waits
 * with the QTRY_ macros, because answers come in through the event loop. Tests of the code step
 * start with reachCodeView(), which leaves the code view open and no snack bar showing. A slot
 * ending in _data supplies the rows for the slot it is named after.
 */
#include "auth/auth_layout.h"
#include "auth/auth_widgets.h"
#include "support/test_main.h"
#include "ui/kit/country_code_picker.h"
#include "auth/login_screen.h"
#include "ui/kit/otp_input_section.h"
#include "auth/resend_countdown.h"
#include "ui/kit/tone.h"
#include "auth_screen_fixture.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace test_login_screen {

// One instance runs the whole list of tests, so f and screen are shared between them and hold
// nothing worth keeping from one test to the next. The helpers stand above the private slots on
// purpose: Qt Test takes each private slot for a test, apart from its own special names.
class TestLoginScreen : public QObject
{
    Q_OBJECT
    AuthScreenFixture f;
    // Points at the page under test. init() sets it for each test, and a test that replaces the
    // page has to set it again, since the finders below look inside whatever it points at.
    LoginScreen *screen = nullptr;

    // Widgets are looked up by object name at each call, so these names must match the ones the
    // screen sets. findChild() gives null for a name it can't find, and the tests use the result
    // without checking it.
    QLineEdit *phoneField() const { return screen->findChild<QLineEdit *>(QStringLiteral("phoneField")); }
    QPushButton *sendButton() const { return screen->findChild<QPushButton *>(QStringLiteral("sendOtpButton")); }
    QPushButton *verifyButton() const { return screen->findChild<QPushButton *>(QStringLiteral("verifyButton")); }
    // Found by type alone, which gives the first match; this relies on the screen holding a single
    // code input.
    OTPInputSection *otpInput() const { return screen->findChild<OTPInputSection *>(); }
    QLabel *countdownLabel() const { return screen->findChild<QLabel *>(QStringLiteral("resendCountdown")); }
    QPushButton *resendLink() const { return screen->findChild<QPushButton *>(QStringLiteral("resendLink")); }

    // Types a number and reaches the code view.
    void reachCodeView(const QString &typed = QStringLiteral("9876543210"))
    {
        // The answer has to be scripted before the click, because the click is what starts the
        // request. It stays in force afterwards, so a test can send a second time without
        // scripting it again.
        f.backend->on("POST", "/send-otp/", FakeResponse::envelope(200, nullptr, "OTP sent"));
        QTest::keyClicks(phoneField(), typed);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        // A failure here is recorded for the running test, but the macro returns from this helper
        // alone and the caller carries on.
        QTRY_VERIFY(screen->isCodeView());
        // Removes the "OTP sent successfully" message, so that a later wait on snackText() sees
        // what the test itself caused.
        f.host->clearSnackBars();
    }

    // Keys go to the hidden field behind the boxes and add to what is already there: "123"
    // followed by "4" makes 1234.
    void typeOtp(const QString &otp) { QTest::keyClicks(otpInput()->hiddenField(), otp); }

private Q_SLOTS:
    void init()
    {
        // Set before the screen is built. With one second per tick, a check made right after the
        // countdown starts still finds it at 60; tests that need it to run out choose a shorter
        // tick themselves.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        f.setUp();
        screen = f.show(new LoginScreen);
    }

    void cleanup()
    {
        f.tearDown();
        // The tick is a static setting and outlives the screen, so a test's 2 ms would stay in
        // force for whatever uses the countdown next.
        ResendCountdown::setTickIntervalForTests(ResendCountdown::kTickInterval);
    }

    void startsOnThePhoneViewInItsFrame()
    {
        QVERIFY(!screen->isCodeView());
        QCOMPARE(screen->authLayout()->title(), QStringLiteral("Welcome Back"));
        QCOMPARE(screen->authLayout()->subtitle(), QStringLiteral("Login / Sign up to your account"));
        // The arrow comes with the code view and goes again with it, as the sending and back tests
        // check.
        QVERIFY(!screen->authLayout()->hasBackArrow());
        QCOMPARE(screen->authLayout()->headline(), QStringLiteral("Unlock Your\nStore Business"));
        QCOMPARE(phoneField()->placeholderText(), QStringLiteral("00000 00000"));
        QCOMPARE(screen->findChild<CountryCodePicker *>()->dialCode(), QStringLiteral("+91"));
    }

    void onlyDigitsReachTheNumberField()
    {
        // Of the fourteen characters typed, the a, the dash, the space and the x are dropped,
        // which leaves 98, 7, 6, 5 and 43210: ten digits in their typed order.
        QTest::keyClicks(phoneField(), "98a7-6 5x43210");
        QCOMPARE(phoneField()->text(), QStringLiteral("9876543210"));
    }

    void aNumberOfAnotherLengthIsRefused_data()
    {
        // The rows stand on both sides of the one accepted length, ten. The eleven-digit row also
        // needs the field to take the extra digit: cut at ten it would hold 9876543210, a valid
        // number, and the refusal would never come.
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("nine digits") << "987654321";
        QTest::newRow("eleven digits") << "98765432101";
    }

    void aNumberOfAnotherLengthIsRefused()
    {
        QFETCH(QString, typed);
        QTest::keyClicks(phoneField(), typed);
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please enter a valid 10-digit mobile number"));
        // A refused number sends nothing; a request would be on the wire by now.
        spinEventLoop(50);
        // Compares the whole list of requests, not the count for one path, so a call to another
        // endpoint fails the test as well.
        QCOMPARE(f.backend->requests().size(), 0);
        QVERIFY(!screen->isBusy());
    }

    void sendingTheCodeSwitchesToTheCodeView_data()
    {
        // The body carries the dial code without its plus, directly followed by the ten digits: 91
        // gives 919876543210, 1 gives 19876543210 and 1684 gives 16849876543210. American Samoa is
        // there because its code also begins with 1 and must go out in full.
        QTest::addColumn<QString>("country");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("India") << "IN" << QByteArray(R"({"phone_number":"919876543210"})");
        QTest::newRow("United States") << "US" << QByteArray(R"({"phone_number":"19876543210"})");
        QTest::newRow("American Samoa") << "AS" << QByteArray(R"({"phone_number":"16849876543210"})");
    }

    void sendingTheCodeSwitchesToTheCodeView()
    {
        QFETCH(QString, country);
        QFETCH(QByteArray, body);
        QVERIFY(screen->findChild<CountryCodePicker *>()->selectCountry(country));
        f.backend->on("POST", "/send-otp/", FakeResponse::envelope(200, nullptr, "sent"));
        QTest::keyClicks(phoneField(), "9876543210");
        QTest::keyClick(phoneField(), Qt::Key_Return);   // Enter sends too
        QTRY_VERIFY(screen->isCodeView());
        // Checked before first() is called, which needs a list that isn't empty.
        QCOMPARE(f.backend->countOf("POST", "/send-otp/"), 1);
        const RecordedRequest request = f.backend->requestsTo("POST", "/send-otp/").first();
        // Compared byte by byte, so spacing counts as well as the value.
        QCOMPARE(request.body, body);
        // A code is asked for before there is a session, so the request has to go out without this
        // header.
        QVERIFY(!request.hasHeader("authorization"));
        QCOMPARE(snackText(f.host), QStringLiteral("OTP sent successfully"));
        QCOMPARE(screen->authLayout()->title(), QStringLiteral("Verify OTP"));
        QCOMPARE(screen->authLayout()->subtitle(), QStringLiteral("Enter the OTP sent to your mobile"));
        QVERIFY(screen->authLayout()->hasBackArrow());
        QVERIFY(screen->countdown()->isRunning());
        // Holds for the first second after the start, thanks to the tick set in init(); the checks
        // before it must therefore stay quick.
        QCOMPARE(countdownLabel()->text(), QStringLiteral("Resend in 60s"));
        QVERIFY(!screen->isBusy());
        QCOMPARE(verifyButton()->text(), QStringLiteral("Verify && Login"));   // "&" shown, not a shortcut mark
        QCOMPARE(verifyButton()->accessibleName(), QStringLiteral("Verify & Login"));
    }

    void sendFailures_data()
    {
        // Two kinds of failure give two texts. An envelope with status 400 or an empty body means
        // the code was not sent, while a plain HTTP 500 or 401 is reported as a network error. The
        // backend's own "Bad number" is not shown: the expected text is a fixed one.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, "Bad number") << "Failed to send OTP. Please try again.";
        QTest::newRow("no body") << FakeResponse::text(200, "", "text/plain") << "Failed to send OTP. Please try again.";
        QTest::newRow("HTTP 500") << FakeResponse::json(500, Json::object()) << "Network error. Please try again.";
        QTest::newRow("HTTP 401") << FakeResponse::json(401, Json::object()) << "Network error. Please try again.";
    }

    void sendFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        f.backend->on("POST", "/send-otp/", answer);
        QTest::keyClicks(phoneField(), "9876543210");
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        // The message is the signal that the answer has been handled. The checks after it don't
        // wait, so the screen has to be idle again by the time the message can be seen.
        QTRY_COMPARE(snackText(f.host), message);
        QVERIFY(!screen->isCodeView());
        QVERIFY(!screen->isBusy());
        QVERIFY(sendButton()->isEnabled());
        // The number must survive a failure, so that the user can press the button again without
        // retyping it.
        QCOMPARE(phoneField()->text(), QStringLiteral("9876543210"));
    }

    void theSendButtonIsDisabledWhileBusy()
    {
        f.backend->on("POST", "/send-otp/", FakeResponse::envelope(200, nullptr, "sent"));
        // The backend keeps the answer back until releaseAll(), which holds the screen in its busy
        // state for as long as the checks need.
        f.backend->hold("POST", "/send-otp/");
        QTest::keyClicks(phoneField(), "9876543210");
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        // Checked without waiting: the busy state has to be set during the click itself, or a
        // quick second press could slip in.
        QVERIFY(screen->isBusy());
        QVERIFY(!sendButton()->isEnabled());
        // Return in the field doesn't pass through the button, so a disabled button alone would
        // not stop it; the screen has to refuse it while busy.
        QTest::keyClick(phoneField(), Qt::Key_Return);
        QTRY_COMPARE(f.backend->heldCount("POST", "/send-otp/"), 1);
        f.backend->releaseAll("POST", "/send-otp/");
        QTRY_VERIFY(screen->isCodeView());
        // Counted again once the first answer is through, which also catches a second request that
        // arrived after the held count was read.
        QCOMPARE(f.backend->countOf("POST", "/send-otp/"), 1);
    }

    void aShortCodeIsRefused()
    {
        reachCodeView();
        typeOtp("123");
        // The button works with three digits too, and the click is answered by a message. The
        // separate verification screen differs: there the button stays disabled until the code is
        // whole.
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Please enter a valid 4-digit OTP"));
        QCOMPARE(f.backend->countOf("POST", "/sign-up/"), 0);
    }

    void theFourthDigitSendsNothingByItself()
    {
        reachCodeView();
        typeOtp("1234");
        // Shows that the four digits really arrived; without this, a count of zero requests would
        // prove nothing.
        QCOMPARE(screen->otp(), QStringLiteral("1234"));
        // The fourth digit sends nothing, now or a moment later.
        spinEventLoop(100);
        QCOMPARE(f.backend->countOf("POST", "/sign-up/"), 0);
    }

    void createdAnswersCountAsSuccess()
    {
        // A code sent, or an account made on the first sign-in, may answer 201.
        f.backend->on("POST", "/send-otp/", FakeResponse::envelope(201, nullptr, "OTP created"));
        // Done by hand because reachCodeView() scripts a 200 answer and clears the message that is
        // read below.
        QTest::keyClicks(phoneField(), "9876543210");
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->isCodeView());
        QCOMPARE(snackText(f.host), QStringLiteral("OTP sent successfully"));
        FakeResponse created = signInAnswer(userWithAddress());
        // The status inside the JSON body is changed to 201 and the rest stays as signInAnswer()
        // built it, so the status is what this sign-in tests.
        Json body = parseJson(created.body).value();
        body["status"] = 201;
        created.body = jsonBytes(body);
        f.backend->on("POST", "/sign-up/", created);
        typeOtp("1234");
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));
        QCOMPARE(f.secure("access_token"), std::optional<QString>("acc-1"));
    }

    void signingInWritesTheSessionAndOpensStoreSelection()
    {
        // Raised first so that the last check of this test means something: signing in has to
        // leave isAuthNavigationInProgress() false.
        f.raiseRedirectGuard();
        reachCodeView();
        f.backend->on("POST", "/sign-up/",
                      signInAnswer(userWithAddress(), {"refresh_token=r-77; HttpOnly; Path=/", "csrftoken=c-5; Path=/"}));
        typeOtp("1234");
        QTest::keyClick(otpInput()->hiddenField(), Qt::Key_Return);   // Enter verifies too
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));
        // A depth of one means the login page was taken off the stack, so Back can't return to it
        // from store selection.
        QCOMPARE(f.navigator->depth(), 1);
        const RecordedRequest request = f.backend->requestsTo("POST", "/sign-up/").first();
        // The bytes are compared, so the order of the keys counts. The signup flag is true
        // although this is the login screen.
        QCOMPARE(request.body, QByteArray(R"({"phone_number":"919876543210","otp":"1234","signup":true})"));
        QVERIFY(!request.hasHeader("authorization"));
        QCOMPARE(f.secure("access_token"), std::optional<QString>("acc-1"));
        QCOMPARE(f.secure("csrf_token"), std::optional<QString>("csrf-1"));
        // The attributes after the first semicolon are cut off: "refresh_token=r-77; HttpOnly;
        // Path=/" is stored as r-77. The same value is expected under refresh_token below. The
        // csrf cookie, c-5, is kept apart from the csrf-1 that signInAnswer() supplies.
        QCOMPARE(f.secure("refresh_token_cookie"), std::optional<QString>("r-77"));
        QCOMPARE(f.secure("csrf_token_cookie"), std::optional<QString>("c-5"));
        QCOMPARE(f.secure("refresh_token"), std::optional<QString>("r-77"));
        QCOMPARE(Preferences::getString("user_id"), QStringLiteral("u-1"));
        // The type is checked as well as the presence: the pincode has to be stored as a whole
        // number, not as text.
        QCOMPARE(Preferences::value("pincode").typeId(), QMetaType::LongLong);
        QVERIFY(!Preferences::contains("selected_store_id"));
        QVERIFY(!ApiService::isAuthNavigationInProgress());
    }

    void aUserWithoutAddressGoesToTheLocationPicker()
    {
        reachCodeView();
        // An empty city and a null latitude both count as missing, so this user has no address.
        f.backend->on("POST", "/sign-up/", signInAnswer(Json{{"id", "u-2"}, {"city", ""}, {"lat", nullptr}}));
        typeOtp("1234");
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("LocationSelectionScreen"));
        auto *picker = qobject_cast<PlaceholderScreen *>(f.navigator->currentPage());
        // The argument must be given and be false; an optional left empty would not compare equal.
        QCOMPARE(picker->args().forStoreCreation, std::optional<bool>(false));
        QCOMPARE(f.navigator->depth(), 1);
    }

    void anAnswerWithoutUserOrTokenKeepsWhatWasStored()
    {
        // Plants an earlier user's details, so the test can tell "left alone" from "never
        // written". The city also decides where the sign-in leads.
        Preferences::setString("city", "Pune");
        Preferences::setString("first_name", "Old");
        awaitTask(SecureStorage::write("access_token", "old-token"));
        reachCodeView();
        // The smallest answer that still counts as a success: status 200 and this exact message.
        // With no token and no user record in it, there is nothing to put over the stored values.
        f.backend->on("POST", "/sign-up/",
                      FakeResponse::json(200, Json{{"status", 200}, {"message", "Login successful"}}));
        typeOtp("1234");
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QTRY_COMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));   // the stored city counts
        QCOMPARE(f.secure("access_token"), std::optional<QString>("old-token"));
        QCOMPARE(Preferences::getString("first_name"), QStringLiteral("Old"));
    }

    void verifyFailures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        // Works on its own copy of the answer and adds a refresh cookie to it, so that these rows
        // can show the cookie of a failed check being dropped.
        auto withCookie = [](FakeResponse r) {
            r.headers.append(qMakePair(QByteArray("Set-Cookie"), QByteArray("refresh_token=should-not-stay")));
            return r;
        };
        QTest::newRow("refused with message")
            << withCookie(FakeResponse::json(200, Json{{"status", 400}, {"message", "Invalid OTP entered"}}))
            << "Invalid OTP entered";
        // The success message is compared with its case: status 200 with "login successful" is a
        // failure, and that text is then shown as the error.
        QTest::newRow("message in another case")
            << withCookie(FakeResponse::json(200, Json{{"status", 200}, {"message", "login successful"}}))
            << "login successful";
        QTest::newRow("no message") << withCookie(FakeResponse::json(200, Json{{"status", 401}}))
                                    << "Invalid OTP. Please try again.";
        QTest::newRow("no body") << withCookie(FakeResponse::text(200, "", "text/plain")) << "Invalid response format.";
        // Here the HTTP status itself fails, so the text is a fixed one and the "bad" in the body
        // is not shown.
        QTest::newRow("HTTP 400") << FakeResponse::json(400, Json{{"message", "bad"}})
                                  << "Verification failed. Please try again.";
        // A code check sent again makes nothing twice: one without an answer is a failure like any other.
        QTest::newRow("no answer in time") << FakeResponse::hang() << "Verification failed. Please try again.";
        QTest::newRow("message not a text")
            << FakeResponse::json(200, Json{{"status", 200}, {"message", 7}}) << "Verification failed. Please try again.";
        // A numeric id fails the sign-in on this screen, whereas the separate verification screen
        // signs in and merely stores no user details.
        QTest::newRow("user id not a text")
            << FakeResponse::json(200, Json{{"status", 200}, {"message", "Login successful"}, {"user_data", {{"id", 9}}}})
            << "Verification failed. Please try again.";
        QTest::newRow("user record not a map")
            << FakeResponse::json(200, Json{{"status", 200}, {"message", "Login successful"}, {"user_data", "u"}})
            << "Verification failed. Please try again.";
    }

    void verifyFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        reachCodeView();
        f.backend->on("POST", "/sign-up/", answer);
        // Shortens the wait for the row that gets no answer, so the failure arrives well within
        // the time QTRY_COMPARE allows. It comes after reachCodeView(), which leaves the first
        // request on its usual timeout.
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        typeOtp("1234");
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QTRY_COMPARE(snackText(f.host), message);
        QVERIFY(screen->isCodeView());
        QVERIFY(!screen->isBusy());
        QVERIFY(verifyButton()->isEnabled());
        // The typed code stays in place, so the user can correct it or try again.
        QCOMPARE(screen->otp(), QStringLiteral("1234"));
        QCOMPARE(f.navigator->currentPage(), screen);
        // Cookies are kept only from a successful sign-in.
        QCOMPARE(f.secure("refresh_token_cookie"), std::nullopt);
        QCOMPARE(f.secure("refresh_token"), std::nullopt);
        QVERIFY(!Preferences::contains("user_id"));
    }

    void verifyCannotSendTheCodeTwice()
    {
        reachCodeView();
        // A refusal is scripted because it leaves the screen open; after a success there would be
        // no login page left to look at.
        f.backend->on("POST", "/sign-up/", FakeResponse::json(200, Json{{"status", 400}, {"message", "Invalid OTP"}}));
        f.backend->hold("POST", "/sign-up/");
        typeOtp("1234");
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QVERIFY(screen->isBusy());
        QVERIFY(!verifyButton()->isEnabled());
        // Tries both ways of sending while the first check is held: Return, which doesn't go
        // through the button, and a click on the disabled button.
        QTest::keyClick(otpInput()->hiddenField(), Qt::Key_Return);
        QTest::mouseClick(verifyButton(), Qt::LeftButton);
        QTRY_COMPARE(f.backend->heldCount("POST", "/sign-up/"), 1);
        f.backend->releaseAll("POST", "/sign-up/");
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Invalid OTP"));
        QCOMPARE(f.backend->countOf("POST", "/sign-up/"), 1);
    }

    void theCountdownOffersResendOneTickAfterZero()
    {
        // At 2 ms a tick the full minute takes a little over a tenth of a second.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(2));
        QList<QPair<int, bool>> seen;
        reachCodeView();
        // The run begun by reachCodeView() may already have ticked. Nothing between this line and
        // start() lets the event loop run, so none of those ticks get into the list.
        connect(screen->countdown(), &ResendCountdown::changed, this,
                [&] { seen.append({screen->countdown()->secondsLeft(), screen->countdown()->canResend()}); });
        screen->countdown()->start();   // from the top, with the recorder attached
        QVERIFY(!resendLink()->isVisible());
        QTRY_VERIFY(screen->countdown()->canResend());
        // 60 on start, one tick per second down to 0, and one more tick that offers the resend.
        QCOMPARE(seen.size(), 62);
        // Entry i shows 60 - i seconds: the start gives 60, the sixtieth tick gives 0, and none of
        // these 61 offers the resend. With the tick after zero the list has 62 entries.
        for (int i = 0; i <= 60; ++i)
            QCOMPARE(seen.at(i), qMakePair(60 - i, false));
        QCOMPARE(seen.last(), qMakePair(0, true));
        QVERIFY(resendLink()->isVisible());
        QVERIFY(!countdownLabel()->isVisible());
        QVERIFY(!screen->countdown()->isRunning());
    }

    void resendRestartsTheCountdownOrKeepsItOffered_data()
    {
        // The last column says whether the countdown starts anew. It does so after a code was
        // sent; after a failure the link stays on offer, so the user need not wait another minute.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("sent") << FakeResponse::envelope(200, nullptr, "sent") << "OTP resent successfully" << true;
        QTest::newRow("refused") << FakeResponse::envelope(500, nullptr, "no") << "Failed to resend OTP" << false;
        QTest::newRow("no body") << FakeResponse::text(200, "", "text/plain") << "Failed to resend OTP" << false;
        QTest::newRow("request fails") << FakeResponse::json(503, Json::object()) << "Network error" << false;
    }

    void resendRestartsTheCountdownOrKeepsItOffered()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        QFETCH(bool, restarted);
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(2));
        reachCodeView();
        QTRY_VERIFY(screen->countdown()->canResend());
        // Slowed down again before the resend. A restarted countdown at 2 ms a tick would have
        // left 60 behind, or run out, before the checks below read it.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        // Drops the request made by reachCodeView(), so the count below covers the resend alone.
        f.backend->clearRequests();
        f.backend->on("POST", "/send-otp/", answer);
        QTest::mouseClick(resendLink(), Qt::LeftButton);
        QVERIFY(screen->isResending());
        QTest::mouseClick(resendLink(), Qt::LeftButton);   // hidden while resending: no second request
        QTRY_COMPARE(snackText(f.host), message);
        QCOMPARE(f.backend->countOf("POST", "/send-otp/"), 1);
        QCOMPARE(f.backend->requestsTo("POST", "/send-otp/").first().body,
                 QByteArray(R"({"phone_number":"919876543210"})"));
        QVERIFY(!screen->isResending());
        QCOMPARE(screen->countdown()->canResend(), !restarted);
        if (restarted)
            QCOMPARE(countdownLabel()->text(), QStringLiteral("Resend in 60s"));
        QVERIFY(!screen->isBusy());
    }

    // Sign-in is often the only page (after a sign-out, or the onboarding's last page): the system back
    // action still returns from the code view to the phone view.
    void theSystemBackLeavesTheCodeViewOfTheOnlyPage_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::newRow("Alt+Left") << false;
        QTest::newRow("mouse back button") << true;
    }

    void theSystemBackLeavesTheCodeViewOfTheOnlyPage()
    {
        QFETCH(bool, mouse);
        QCOMPARE(f.navigator->depth(), 1);
        reachCodeView();
        typeOtp("12");
        // Both gestures are aimed at the code input, not at the screen, so they have to get past a
        // widget that handles keys and clicks itself.
        if (mouse)
            QTest::mouseClick(otpInput(), Qt::BackButton);
        else
            QTest::keyClick(otpInput()->hiddenField(), Qt::Key_Left, Qt::AltModifier);
        QTRY_VERIFY(!screen->isCodeView());
        // Leaving the code view empties the code; coming back must not show the old "12".
        QCOMPARE(screen->otp(), QString());
        QVERIFY(!screen->authLayout()->hasBackArrow());
        QCOMPARE(f.navigator->currentPage(), screen);
        QCOMPARE(f.navigator->depth(), 1);
        // From the phone view of the only page there is nowhere to go back to.
        QVERIFY(!awaitTask(f.navigator->maybePop()).value.value_or(true));
        QCOMPARE(f.navigator->currentPage(), screen);
    }

    // Return sends as the button does: a held Return sends nothing again after the refusal came back,
    // and in the code view a code not yet whole is not sent by Return.
    void aHeldReturnSendsOnce_data()
    {
        QTest::addColumn<bool>("codeView");
        QTest::newRow("number") << false;
        QTest::newRow("code") << true;
    }

    void aHeldReturnSendsOnce()
    {
        QFETCH(bool, codeView);
        QLineEdit *field = phoneField();
        QString path = QStringLiteral("/send-otp/");
        QString refusal = QStringLiteral("Failed to send OTP. Please try again.");
        // Sets up one of two cases for the shared part below: the field that takes Return, the
        // path it sends to and the refusal it should show.
        if (codeView) {
            reachCodeView();
            f.backend->clearRequests();
            field = otpInput()->hiddenField();
            path = QStringLiteral("/sign-up/");
            refusal = QStringLiteral("Invalid OTP");
            typeOtp("123");
            // Return on three digits does nothing at all, without even a message, unlike a click
            // on the verify button.
            QTest::keyClick(field, Qt::Key_Return);
            spinEventLoop(50);
            QCOMPARE(f.backend->countOf("POST", path), 0);
            QVERIFY(!f.host->currentSnackBar());
            typeOtp("4");
        } else {
            QTest::keyClicks(field, "9876543210");
        }
        // One answer serves both cases. The number step replaces its message with a fixed text,
        // while the code step shows "Invalid OTP" as it came.
        f.backend->on("POST", path, FakeResponse::json(200, Json{{"status", 400}, {"message", "Invalid OTP"}}));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(snackText(f.host), refusal);
        // The screen must be idle before the repeats are sent, or the busy state would stop them
        // and the test would say nothing about held keys.
        QVERIFY(!screen->isBusy());
        // The key is still held: its repeats come after the refusal.
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as an auto-repeat, which is how a held key differs
            // from a fresh press. sendEvent() does not take ownership, so the event can live on
            // the stack.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(field, &held);
        }
        spinEventLoop(50);
        QCOMPARE(f.backend->countOf("POST", path), 1);
        QCOMPARE(screen->isCodeView(), codeView);
        // A fresh press sends again.
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_COMPARE(f.backend->countOf("POST", path), 2);
    }

    // The keyboard starts on the number, and a focused input is ringed in the accent, 2 px: the number's
    // row, or the country picker.
    void theNumberHasTheFirstFocusAndAFocusedInputIsRinged()
    {
        auto *row = screen->findChild<PhoneNumberRow *>();
        auto *picker = screen->findChild<CountryCodePicker *>();
        QTRY_COMPARE(QApplication::focusWidget(), phoneField());
        const QColor accent = Kit::Tone(Kit::Role::accent).color();
        // Draws the widget into an image and reads one pixel at half its height, depth pixels in
        // from the left. Columns 0 and 1 both in the accent colour show a ring 2 px wide.
        const auto edge = [](QWidget *widget, int depth) {
            return widget->grab().toImage().pixelColor(depth, widget->height() / 2);
        };
        QTRY_COMPARE(edge(row, 0), accent);
        QCOMPARE(edge(row, 1), accent);
        QVERIFY(edge(picker, 0) != accent);
        // Shift+Tab reaches the picker: the ring goes with the keyboard.
        QTest::keyClick(phoneField(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_COMPARE(QApplication::focusWidget(), picker);
        QTRY_COMPARE(edge(picker, 0), accent);
        QCOMPARE(edge(picker, 1), accent);
        QVERIFY(edge(row, 1) != accent);
    }

    void backFromTheCodeViewReturnsToThePhoneView()
    {
        auto *below = new QWidget;
        // Takes away the page that init() showed, so screen must be set to a new one before a
        // helper uses it.
        f.navigator->pushAndRemoveUntil(below, Navigator::removeAll());
        screen = f.show(new LoginScreen);
        reachCodeView();
        typeOtp("12");
        // An absent result counts as true here and fails the check, so it passes on an explicit
        // false: the back step was used up inside the screen.
        QVERIFY(!awaitTask(f.navigator->maybePop()).value.value_or(true));
        QCOMPARE(f.navigator->currentPage(), screen);
        QVERIFY(!screen->isCodeView());
        QCOMPARE(screen->otp(), QString());
        QVERIFY(screen->countdown()->isRunning());

        // Sending again to another number keeps the new number and restarts the countdown.
        phoneField()->clear();
        QTest::keyClicks(phoneField(), "9123456789");
        QTest::mouseClick(sendButton(), Qt::LeftButton);
        QTRY_VERIFY(screen->isCodeView());
        // The new number replaces the old one: 91 followed by 9123456789.
        QCOMPARE(screen->fullPhoneNumber(), QStringLiteral("919123456789"));
        QCOMPARE(otpInput()->otp(), QString());
        QCOMPARE(otpInput()->highlightedBox(), 0);

        // The frame's back arrow does the same; from the phone view Back leaves the screen.
        QTest::mouseClick(screen->authLayout()->backButton(), Qt::LeftButton);
        QVERIFY(!screen->isCodeView());
        // The opposite default: an absent result counts as false, so this passes when the page was
        // really popped.
        QVERIFY(awaitTask(f.navigator->maybePop()).value.value_or(false));
        QCOMPARE(f.navigator->currentPage(), below);
    }
};

// Used inside the namespace, where the class can be named without a qualifier. The .moc include
// that follows is needed because a class with Q_OBJECT is declared in a .cpp.
DORMEK_TEST_MAIN(TestLoginScreen)
} // namespace test_login_screen

#include "test_login_screen.moc"
