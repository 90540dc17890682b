/*
 * Drives the add-staff sheet with key and mouse events against a fake back-end that gives canned
 * answers and records requests. The full road is number and role, a refused add, a code, the
 * sign-up, the profile and a second add. openSheet, openOnCodeStep and openOnDetailsStep build on
 * one another to reach a step; a test then sets its answers, presses, and reads the requests, the
 * snack and the sheet's outcome. An answer has to be registered before the press or digit that
 * asks for it. The back-end, the tick interval and the stored session outlive a test, so init sets
 * them afresh.
 */
#include "ui/kit/otp_input_section.h"
#include "auth/resend_countdown.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/write_once.h"
#include "settings/add_staff_flow.h"
#include "settings/create_staff_bottom_sheet.h"
#include "settings/settings_api.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/busy_button.h"
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace test_add_staff {

namespace {
// The same constants serve to register an answer and to count or fetch the requests made, so both
// sides of a check name one path.
const QString kStaff = QStringLiteral("/store-staff/");
const QString kSendOtp = QStringLiteral("/send-otp/");
const QString kSignUp = QStringLiteral("/sign-up/");
const QString kProfile = QStringLiteral("/update-user-data/");
const QString kRefresh = QStringLiteral("/auth/refresh/");

// Second in the sheet's role list and also what fillContact picks, so "role-2" is the id expected
// in the add's body.
const Json kCashier = Json{{"id", "role-2"}, {"role_name", "Cashier"}};

// Builds the sign-up's answer. A null token leaves "access_token" out altogether instead of
// sending it as null, which is the case the "no token" row of profileThenAdd needs.
FakeResponse signedUp(const Json &token)
{
    Json answer{{"status", 200}, {"message", "Login successful"}};
    if (!token.is_null())
        answer["access_token"] = token;
    return FakeResponse::json(200, answer);
}
} // namespace

// The members below are shared by the helpers and the tests: backend is set once for the whole
// run, while sheet and closed are replaced by openSheet, so a test may read them only after it, or
// a helper that calls it, has run. Q_OBJECT in a .cpp file is why the generated .moc is included
// at the end.
class TestAddStaff : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Opened by openSheet and closed in cleanup. Its host is where the snack bars and the modal
    // count are read.
    ScreenFixture f;
    // A QPointer turns null when the sheet is destroyed, so it watches the sheet without owning
    // it. Once closed->finished holds, the tests read the outcome, the snack and the requests, not
    // the sheet.
    QPointer<CreateStaffBottomSheet> sheet;
    // The sheet's answer. It is unfinished while the sheet is open, then holds true when the
    // member was added or may have been, or an empty optional when the sheet was dismissed.
    std::shared_ptr<const Outcome<std::optional<bool>>> closed;

    // The sheet over a window, with a manager's and a cashier's role to pick.
    void openSheet()
    {
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        sheet = new CreateStaffBottomSheet(QStringLiteral("store-1"),
                                           {Json{{"id", "role-1"}, {"role_name", "Manager"}, {"description", "Runs it"}},
                                            kCashier});
        // The task is started and not awaited: it ends when the sheet closes, and the test has to
        // press buttons before that.
        closed = startTask(f.host->showBottomSheetFor<bool>(sheet));
        // By default a failed QTRY_VERIFY returns from this helper alone, and the calling test
        // goes on with its next line. The first failure reported is therefore the one to look at.
        QTRY_VERIFY(sheet->isVisible());
    }
    // Step 0 with `phone` typed and the cashier picked.
    void fillContact(const QString &phone = QStringLiteral("9876543210"))
    {
        // Typed as key events, so the field's own filter applies and text already there is added
        // to, not replaced. The role is set straight on the flow, without the tiles; sheetRoad
        // clicks a tile itself.
        QTest::keyClicks(sheet->phoneField(), phone);
        sheet->flow()->selectRole(kCashier);
    }
    // The step's own button: "Add" in the header, then the step's button under its fields.
    void press() { QTest::mouseClick(sheet->primaryButton(), Qt::LeftButton); }
    // A Return held down in `field`: its repeats.
    static void holdReturn(QWidget *field)
    {
        for (int repeat = 0; repeat < 3; ++repeat) {
            // The last argument marks the event as an auto-repeat, which a plain QTest::keyClick
            // would not do. sendEvent delivers at once, so all three repeats have been handled
            // when the helper returns.
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(field, &held);
        }
    }
    // The sheet on step 1 with a code sent to 919876543210 (the add refused, the owner's word given).
    void openOnCodeStep()
    {
        // This refused add stays in the back-end's record. A test that starts from here and adds
        // the member later therefore counts two POSTs to the staff path, not one.
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        openSheet();
        fillContact();
        press();
        QTRY_VERIFY(sheet->sendCodeButton()->isVisible());
        QTest::mouseClick(sheet->sendCodeButton(), Qt::LeftButton);
        // Compared without waiting: the click itself moves the sheet to the code step, before the
        // send has been answered.
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Code));
        // The send has to be over before a test clears the snack bars, or its "OTP sent" message
        // could still come up in place of the one the test waits for.
        QTRY_VERIFY(!sheet->flow()->isSending());
    }
    // The same on step 2, signed up with `token`.
    void openOnDetailsStep(const Json &token)
    {
        openOnCodeStep();
        // Registered before the typing, because the fourth digit sends the sign-up by itself and
        // no press follows.
        backend->on("POST", kSignUp, signedUp(token));
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("1234"));
        QTRY_COMPARE(sheet->shownStep(), int(AddStaffFlow::Details));
        // Drops what the earlier steps said, so a test that waits for a non-empty snack meets its
        // own message.
        f.host->clearSnackBars();
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        // When this fails, Qt Test runs none of the test functions, so they can use backend
        // without checking it.
        QVERIFY(backend);
    }
    // Runs before every test function and again before each data row, so rows do not see one
    // another's requests or answers.
    void init()
    {
        resetForNextTest(*backend);
        // At 2 ms a tick, the 61 ticks of a countdown take about 122 ms. Tests that need the
        // countdown still running set 1000 ms themselves.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(2));
        // Signs the owner in. Tests look for "Bearer owner-token" on the adds, and for the same
        // token still stored after the member's own requests.
        awaitTask(ApiService::updateTokens(QStringLiteral("owner-token"), QStringLiteral("owner-refresh")));
    }
    // Runs after a failed test too. The tick interval is static state, so it is put back here and
    // not at the end of the tests that change it.
    void cleanup()
    {
        ResendCountdown::setTickIntervalForTests(ResendCountdown::kTickInterval);
        // Tests such as phoneValidation open no window, so there may be no host. The snack bars
        // are reached through it and so are cleared before the window is closed.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    // Nine and eleven digits sit on either side of the one length that passes. Blanks count as a
    // missing number, not as one of the wrong length.
    void phoneValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "Phone number required";
        QTest::newRow("blank") << "   " << "Phone number required";
        QTest::newRow("nine digits") << "987654321" << "Must be 10 digits";
        QTest::newRow("eleven digits") << "98765432101" << "Must be 10 digits";
        // An empty error text means the number is accepted.
        QTest::newRow("ten digits") << "9876543210" << "";
    }
    void phoneValidation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QCOMPARE(AddStaffFlow::phoneError(typed), error);
    }

    // Blank fields are left out of the body, not sent as empty strings, and the others are
    // trimmed: " 12 MG Road " goes as "12 MG Road", and a city of two blanks gives no "city" key.
    void profileBody_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("name only") << "" << "  " << QByteArray(R"({"data":{"first_name":"Asha Rao"}})");
        QTest::newRow("with details") << " 12 MG Road " << "Pune"
                                      << QByteArray(R"({"data":{"first_name":"Asha Rao","address_line_1":"12 MG Road","city":"Pune","state":"MH","pincode":"411001"}})");
    }
    // Calls the body builder directly, with no sheet. The comparison is on the JSON bytes, so a
    // changed key order fails as well as a changed value.
    void profileBody()
    {
        QFETCH(QString, address);
        QFETCH(QString, city);
        QFETCH(QByteArray, body);
        // The address column also decides the state and the pincode: an empty address leaves both
        // null, so the first row can expect the name alone.
        const bool details = !address.isEmpty();
        QCOMPARE(jsonBytes(SettingsApi::newMemberProfileBody({.fullName = QStringLiteral(" Asha Rao "),
                                                              .address = address,
                                                              .city = city,
                                                              .state = details ? QStringLiteral("MH") : QString(),
                                                              .pincode = details ? QStringLiteral("411001") : QString()})),
                 body);
    }

    // A wrong number shows under the field and a missing role in a plain snack (on the role's tab);
    // neither sends anything.
    void nothingSentWithoutNumberAndRole()
    {
        openSheet();
        // Half a number. The later "43210" is typed after it, which makes 9876543210 without
        // clearing the field.
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("98765"));
        press();
        QCOMPARE(sheet->phoneError()->text(), QStringLiteral("Must be 10 digits"));
        QVERIFY(sheet->phoneError()->isVisible());
        // The role is missing as well, but the number is checked first and stops the press, so no
        // snack speaks of the role yet.
        QCOMPARE(snackText(f.host), QString());
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("43210"));
        press();
        QVERIFY(!sheet->phoneError()->isVisible());
        QCOMPARE(snackText(f.host), QStringLiteral("Please select a role"));
        QCOMPARE(sheet->tabs()->currentIndex(), 1);
        // Gives a request sent by mistake time to reach the back-end. Without the wait, a count of
        // 0 could merely be too early.
        spinEventLoop(30);
        QCOMPARE(backend->requests().size(), 0);
    }

    // Envelope 201 is created: the sheet closes with true after one request and no code goes out.
    void addedDirectly()
    {
        backend->on("POST", kStaff, FakeResponse::envelope(201, Json::object(), QStringLiteral("Staff created")));
        openSheet();
        fillContact(QStringLiteral("9876543210"));
        press();
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value.value(), std::optional<bool>(true));
        QCOMPARE(snackText(f.host), QStringLiteral("Staff Member Added Successfully"));
        // Counts requests to every path, so this also shows that no code was sent.
        QCOMPARE(backend->requests().size(), 1);
        const RecordedRequest add = backend->requestsTo("POST", kStaff).first();
        // The number goes out with 91 in front and as a JSON number: 9876543210 becomes
        // 919876543210, which is too big for 32 bits. The code and sign-up requests send the same
        // digits as a string.
        QCOMPARE(jsonBytes(add.json()),
                 QByteArray(R"({"store_id":"store-1","create":true,"view":false,"staff_data":{"phone_number":919876543210,"role_id":"role-2"}})"));
        QCOMPARE(add.header("authorization"), QByteArray("Bearer owner-token"));
    }

    // A refusal shows the back-end's words on step 0, in the snack and beside "Send OTP to register";
    // a code goes out only after the owner's word.
    void refusalWaitsForTheOwner_data()
    {
        // Envelope 200 is a refusal here just as 404 is; addedDirectly shows that 201 is what
        // counts as created.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("words");
        QTest::newRow("envelope 200") << FakeResponse::envelope(200, nullptr, QStringLiteral("Already a staff member"))
                                      << "Already a staff member";
        QTest::newRow("envelope 404") << FakeResponse::envelope(404, nullptr, QStringLiteral("User not found"))
                                      << "User not found";
        // The answer carries a status but no message, so the sheet falls back on words of its own.
        QTest::newRow("no words") << FakeResponse::json(200, Json{{"status", 409}}) << "Failed to add staff";
    }
    void refusalWaitsForTheOwner()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, words);
        backend->on("POST", kStaff, answer);
        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        openSheet();
        fillContact();
        press();
        QTRY_COMPARE(sheet->refusalText()->text(), words);
        QCOMPARE(snackText(f.host), words);
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Contact));
        QVERIFY(sheet->sendCodeButton()->isVisible());
        QVERIFY(!sheet->isSaving());
        QVERIFY(!closed->finished);
        // Checked before the click below: the refusal by itself offers the code but must not send
        // it.
        QCOMPARE(backend->countOf("POST", kSendOtp), 0);

        QTest::mouseClick(sheet->sendCodeButton(), Qt::LeftButton);
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Code));
        // primaryButton follows the step, which is why press() can serve all three steps
        // unchanged.
        QCOMPARE(sheet->primaryButton(), sheet->verifyButton());
        QCOMPARE(sheet->verifyButton()->label(), QStringLiteral("Verify & Continue"));
        // Waited for, unlike the step above, because the request reaches the back-end some time
        // after the sheet has moved on.
        QTRY_COMPARE(backend->countOf("POST", kSendOtp), 1);
        const RecordedRequest send = backend->requestsTo("POST", kSendOtp).first();
        QCOMPARE(jsonBytes(send.json()), QByteArray(R"({"phone_number":"919876543210"})"));
        // The code is asked for without the owner's token, although one is stored.
        QVERIFY(!send.hasHeader("authorization"));
    }

    // A failed request is no refusal: its text, and no code offered.
    void failedAddOffersNoCode()
    {
        backend->on("POST", kStaff, FakeResponse::text(500, "oops"));
        openSheet();
        fillContact();
        press();
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        // HTTP 500 with plain text is a failure of the request, not an answer from the staff
        // service, so the snack speaks of the server and the body "oops" is not taken for a
        // refusal.
        QVERIFY2(snackText(f.host).startsWith(QStringLiteral("The server refused (HTTP 500).")), qPrintable(snackText(f.host)));
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Contact));
        // The refusal stays empty, and the "Send OTP" button stays hidden with it. The "Add"
        // button is enabled again, so the owner can simply retry.
        QCOMPARE(sheet->flow()->refusal(), QString());
        QVERIFY(!sheet->sendCodeButton()->isVisible());
        QVERIFY(!sheet->isSaving());
        QVERIFY(sheet->saveButton()->isEnabled());
        QCOMPARE(backend->countOf("POST", kSendOtp), 0);
    }

    // Only an accepted send starts the countdown. After a refused or failed one the owner can
    // resend at once, and secondsLeft is 0.
    void sendOutcomes_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("countdown");
        QTest::newRow("accepted") << FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent"))
                                  << "OTP sent to +919876543210" << true;
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("Too many"))
                                 << "Failed to send OTP. Please try again." << false;
        QTest::newRow("failed") << FakeResponse::text(502, "down")
                                << "Error sending OTP: The server refused (HTTP 502)."
                                << false;
    }
    void sendOutcomes()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        QFETCH(bool, countdown);
        // One second a tick keeps secondsLeft at 60 until it is compared. At the 2 ms set in init
        // it would have moved on by then.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        backend->on("POST", kSendOtp, answer);
        openSheet();
        fillContact();
        press();
        QTRY_VERIFY(sheet->sendCodeButton()->isVisible());
        // "User not found" from the refused add is still up. Cleared here, so that the text read
        // below comes from the send.
        f.host->clearSnackBars();
        QTest::mouseClick(sheet->sendCodeButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet->flow()->isSending());
        QVERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        QCOMPARE(sheet->flow()->canResend(), !countdown);
        QCOMPARE(sheet->flow()->secondsLeft(), countdown ? 60 : 0);
        // "Resend" and the waiting label take turns: exactly one of them shows in each row.
        QCOMPARE(sheet->resendButton()->isVisible(), !countdown);
        QCOMPARE(sheet->waitLabel()->isVisible(), countdown);
    }

    // 60 down to 0 one tick at a time, and "Resend" with the 61st tick.
    void countdownRunsSixtyOneTicks()
    {
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        openSheet();
        AddStaffFlow *flow = sheet->flow();
        QList<int> seen;
        // Connected before the code is sent, so the starting 60 is recorded too. The change that
        // makes resending possible is left out, because by then the count has already shown its 0.
        connect(flow->countdown(), &ResendCountdown::changed, this, [&] {
            if (!flow->canResend())
                seen << flow->secondsLeft();
        });
        fillContact();
        press();
        QTRY_VERIFY(sheet->sendCodeButton()->isVisible());
        QTest::mouseClick(sheet->sendCodeButton(), Qt::LeftButton);
        // canResend can also hold while no countdown runs, as after a refused send. Waiting for a
        // first value makes sure that the next line sees the end of this countdown and not the
        // time before it.
        QTRY_VERIFY(!seen.isEmpty());
        QTRY_VERIFY(flow->canResend());
        QList<int> expected;
        // Both ends are included, so 61 values are expected: the starting 60, then 59 down to 0
        // from the first sixty ticks. The next tick adds no value and turns "Resend" on.
        for (int s = 60; s >= 0; --s)
            expected << s;
        QCOMPARE(seen, expected);
    }

    // Three digits and "Verify & Continue" do nothing; the fourth digit verifies at once, without the
    // owner's token.
    void fourthDigitVerifies()
    {
        openOnCodeStep();
        backend->on("POST", kSignUp, signedUp(Json("member-token")));
        f.host->clearSnackBars();
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("123"));
        press();
        // Time for a sign-up sent too early to arrive, so that the count of 0 below means
        // something.
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", kSignUp), 0);
        QCOMPARE(snackText(f.host), QString());
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Code));
        // Completes "1234" and is enough on its own: no press follows, and one sign-up is counted.
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("4"));
        QTRY_COMPARE(sheet->shownStep(), int(AddStaffFlow::Details));
        QCOMPARE(sheet->primaryButton(), sheet->finishButton());
        QCOMPARE(sheet->finishButton()->label(), QStringLiteral("Finish Registration"));
        QCOMPARE(backend->countOf("POST", kSignUp), 1);
        const RecordedRequest signUp = backend->requestsTo("POST", kSignUp).first();
        // The number and the code both travel as strings, which would keep a leading zero in the
        // code.
        QCOMPARE(jsonBytes(signUp.json()), QByteArray(R"({"phone_number":"919876543210","otp":"1234","signup":true})"));
        QVERIFY(!signUp.hasHeader("authorization"));
        // The new member's token is held by the flow for the profile request. It does not replace
        // the stored session, as the last check shows.
        QVERIFY(sheet->flow()->hasNewAccountToken());
        // The owner's session is untouched.
        QCOMPARE(awaitTask(ApiService::getAccessToken()).value.value(), std::optional<QString>(QStringLiteral("owner-token")));
    }

    // A refused or failed sign-up keeps step 1 and the code, to be tried again.
    void refusedCode_data()
    {
        // The back-end's message is shown when it sends one, the sheet's own words when it does
        // not, and "Error: " leads when the request itself failed.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("with words") << FakeResponse::envelope(400, nullptr, QStringLiteral("Invalid OTP"))
                                    << "Invalid OTP";
        QTest::newRow("without words") << FakeResponse::json(200, Json{{"status", 400}})
                                       << "OTP verification failed. Try again.";
        QTest::newRow("failed") << FakeResponse::text(500, "x") << "Error: The server refused (HTTP 500).";
    }
    void refusedCode()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        openOnCodeStep();
        backend->on("POST", kSignUp, answer);
        f.host->clearSnackBars();
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("1234"));
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        QVERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        // The snack may come up before the write is marked as over, so the end of saving is
        // awaited before the button is looked at.
        QTRY_VERIFY(!sheet->isSaving());
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Code));
        // The code is still complete and the button enabled, so "Verify & Continue" can send it
        // again without any typing.
        QCOMPARE(sheet->flow()->code(), QStringLiteral("1234"));
        QVERIFY(sheet->verifyButton()->isEnabled());
        QVERIFY(!closed->finished);
    }

    // The profile goes with the new member's token alone; the add after it with the owner's.
    void profileThenAdd_data()
    {
        // When the sign-up gave no token, the profile goes out with no authorization at all. The
        // owner's token must not stand in for it, since the profile would then be written under
        // the owner's account.
        QTest::addColumn<Json>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("token") << Json("member-token") << QByteArray("Bearer member-token");
        QTest::newRow("no token") << Json() << QByteArray();
    }
    void profileThenAdd()
    {
        QFETCH(Json, token);
        QFETCH(QByteArray, authorization);
        openOnDetailsStep(token);
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        // Takes the place of the 404 that openOnCodeStep registered for this path. Set any
        // earlier, it would have let the first add succeed and the code step would never open.
        backend->on("POST", kStaff, FakeResponse::envelope(201, Json::object(), QStringLiteral("Staff created")));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Asha Rao"));
        QTest::keyClicks(sheet->cityField(), QStringLiteral("Pune"));
        press();
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value.value(), std::optional<bool>(true));
        QCOMPARE(snackText(f.host), QStringLiteral("User registered & added as staff successfully!"));
        const RecordedRequest profile = backend->requestsTo("PUT", kProfile).first();
        QCOMPARE(jsonBytes(profile.json()), QByteArray(R"({"data":{"first_name":"Asha Rao","city":"Pune"}})"));
        QCOMPARE(profile.header("authorization"), authorization);
        // A missing header also reads as an empty value, so hasHeader is needed to tell "not sent"
        // from "sent empty".
        QCOMPARE(profile.hasHeader("authorization"), !authorization.isEmpty());
        const QList<RecordedRequest> adds = backend->requestsTo("POST", kStaff);
        // The refused add of step 0 and the one after the profile. The last of them is the one
        // whose header is checked.
        QCOMPARE(adds.size(), 2);
        QCOMPARE(adds.last().header("authorization"), QByteArray("Bearer owner-token"));
    }

    // Any 2xx to the profile stores it, whatever its body, and the add follows; a profile that failed
    // or went unanswered adds nothing: step 2 stays as typed, saying the member is not added yet.
    void profileAnswers_data()
    {
        // The three stored rows have no usable numeric status in the body: an empty map, no body
        // at all, and "success" as text. The HTTP code alone decides.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("words");   // empty: stored, and the member added
        QTest::newRow("202 with an empty map") << FakeResponse::json(202, Json::object()) << "";
        QTest::newRow("204 without a body") << FakeResponse::text(204, QByteArray()) << "";
        QTest::newRow("200 with a status in text") << FakeResponse::json(200, Json{{"status", "success"}}) << "";
        QTest::newRow("no answer in time") << FakeResponse::hang()
                                           << "Error: No answer in time. The staff member was not added yet.";
        QTest::newRow("HTTP 500") << FakeResponse::text(500, "x")
                                  << "Error: The server refused (HTTP 500). The staff member was not added yet.";
    }
    void profileAnswers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, words);
        openOnDetailsStep(Json("member-token"));
        // Shortens the wait to 300 ms for the row that never gets an answer. The other rows keep
        // the normal timeout, so a slow machine cannot turn them into timeouts.
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("PUT", kProfile, answer);
        backend->on("POST", kStaff, FakeResponse::envelope(201, Json::object(), QStringLiteral("Staff created")));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Asha Rao"));
        press();
        if (words.isEmpty()) {
            QTRY_VERIFY(closed->finished);
            QCOMPARE(closed->value.value(), std::optional<bool>(true));
            QCOMPARE(snackText(f.host), QStringLiteral("User registered & added as staff successfully!"));
            QCOMPARE(backend->requestsTo("POST", kStaff).size(), 2);
            return;
        }
        QTRY_COMPARE(snackText(f.host), words);
        QTRY_VERIFY(!sheet->isSaving());
        QCOMPARE(backend->requestsTo("POST", kStaff).size(), 1);   // only the first add
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Details));
        QCOMPARE(sheet->nameField()->text(), QStringLiteral("Asha Rao"));
        QVERIFY(sheet->saveButton()->isEnabled());
        QVERIFY(!closed->finished);
        // Tried again: the profile goes again, then the add.
        ApiService::setTimeoutOverride(std::nullopt);
        // Replaces the failing answer for the second press. That brings the profile to 2 requests
        // and the adds to 2, the first add being the refused one from step 0.
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        press();
        QTRY_VERIFY(closed->finished);
        QCOMPARE(backend->countOf("PUT", kProfile), 2);
        QCOMPARE(backend->requestsTo("POST", kStaff).size(), 2);
    }

    // A 401 to the member's request is never taken for the owner's session running out.
    void profileUnauthorisedSendsNoRefresh()
    {
        openOnDetailsStep(Json("member-token"));
        backend->on("PUT", kProfile, FakeResponse::json(401, Json{{"detail", "Token is invalid"}}));
        // A refresh would be answered and would succeed, so one sent by mistake shows in the count
        // below and could put "other" in place of the owner's token.
        backend->on("POST", kRefresh, FakeResponse::json(200, Json{{"access", "other"}}));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Asha"));
        press();
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        QTRY_VERIFY(!sheet->isSaving());
        QCOMPARE(backend->countOf("POST", kRefresh), 0);
        // One request: the profile is not repeated after the 401 either.
        QCOMPARE(backend->countOf("PUT", kProfile), 1);
        QCOMPARE(backend->requestsTo("POST", kStaff).size(), 1);   // only the first add
        QCOMPARE(snackText(f.host),
                 QStringLiteral("Error: The server refused (HTTP 401). The staff member was not added yet."));
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Details));
        QCOMPARE(awaitTask(ApiService::getAccessToken()).value.value(), std::optional<QString>(QStringLiteral("owner-token")));
    }

    // What stops "Finish Registration" shows in a red snack; step 2 stays as typed, to be tried again.
    void finishRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FakeResponse>("add");
        QTest::addColumn<QString>("message");
        // How many profile requests to expect. A blank name is caught before anything is sent, so
        // 0; a refused or failed add comes after the profile was stored, so 1.
        QTest::addColumn<int>("profiles");
        QTest::newRow("no name") << "  " << FakeResponse::envelope(201, nullptr) << "Name is required" << 0;
        QTest::newRow("add refused") << "Asha" << FakeResponse::envelope(200, nullptr, QStringLiteral("Limit reached"))
                                     << "Limit reached" << 1;
        QTest::newRow("add failed") << "Asha" << FakeResponse::text(500, "x") << "Error: The server refused (HTTP 500)."
                                    << 1;
    }
    void finishRefusals()
    {
        QFETCH(QString, name);
        QFETCH(FakeResponse, add);
        QFETCH(QString, message);
        QFETCH(int, profiles);
        openOnDetailsStep(Json("member-token"));
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        // Set after the helper has reached step 2, because the way there needs the first add to be
        // refused.
        backend->on("POST", kStaff, add);
        QTest::keyClicks(sheet->nameField(), name);
        press();
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        QCOMPARE(backend->countOf("PUT", kProfile), profiles);
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Details));
        // The field keeps the text exactly as typed, so the "no name" row still holds its two
        // blanks.
        QCOMPARE(sheet->nameField()->text(), name);
        QVERIFY(sheet->finishButton()->isEnabled());
        QVERIFY(!closed->finished);
    }

    // Each step's write goes through the sheet's form road: it goes out once (a second press, a held
    // Return), Escape is refused while it runs, and one without a readable answer in time may have
    // been made: said so, and the sheet closes with true (the list shows whether). The sign-up's lost
    // answer keeps the code step instead, to verify again: the member still needs a name.
    void stepWrites_data()
    {
        // The loop makes 11 rows: four each for the contact and details steps, and three for the
        // code step, which has no "empty answer" row.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("answer");
        // Left empty in the "pressed twice" rows, which return before the text is compared.
        QTest::addColumn<QString>("text");   // what a write that may have been made says
        for (const int step : {int(AddStaffFlow::Contact), int(AddStaffFlow::Code), int(AddStaffFlow::Details)}) {
            const QString thing = QStringLiteral("staff member");
            const bool code = step == AddStaffFlow::Code;
            // The registration leads with "Error: "; the sign-up's lost answer keeps the code step.
            const QString lead = step == AddStaffFlow::Contact ? QString() : QStringLiteral("Error: ");
            const QByteArray name = "step " + QByteArray::number(step);
            QTest::newRow(name + ", pressed twice") << step << "accepted" << "";
            QTest::newRow(name + ", no answer in time")
                << step << "none"
                << (code ? QStringLiteral("Error: No answer in time. Verify the code again.")
                         : lead + maybeSavedText(thing, FailureKind::Timeout));
            // Answers that cannot be read after the request left are met as one that never came, in
            // words of their own.
            QTest::newRow(name + ", failing gateway")
                << step << "gateway"
                << (code ? QStringLiteral("Error: The server refused (HTTP 504). Verify the code again.")
                         : lead + maybeSavedText(thing, FailureKind::Gateway));
            // The sign-up's answer is read by the sign-in road, which reads an empty one as a refusal.
            if (step != AddStaffFlow::Code)
                QTest::newRow(name + ", empty answer") << step << "empty"
                                                       << lead + maybeSavedText(thing, FailureKind::Malformed);
        }
    }
    void stepWrites()
    {
        QFETCH(int, step);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        if (step == AddStaffFlow::Contact)
            openSheet();
        else if (step == AddStaffFlow::Code)
            openOnCodeStep();
        else
            openOnDetailsStep(Json("member-token"));
        // Answered at once, so that on the details step the write under test is the add behind the
        // profile. The other two steps send no profile.
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        const QString path = step == AddStaffFlow::Code ? kSignUp : kStaff;
        // A request that never gets an answer stays open by itself until the 300 ms run out, which
        // has to outlast the checks made while it runs. The other answers are held, so the test
        // decides when they arrive.
        if (answer == QLatin1String("none")) {
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            backend->on("POST", path, FakeResponse::hang());
        } else {
            backend->hold("POST", path);
            if (answer == QLatin1String("gateway"))
                backend->on("POST", path, FakeResponse::json(504, Json{{"detail", "gateway"}}));
            else if (answer == QLatin1String("empty"))
                backend->on("POST", path, FakeResponse::text(201, QByteArray()));
            else
                backend->on("POST", path, step == AddStaffFlow::Code ? signedUp(Json("member-token"))
                                                                      : FakeResponse::envelope(201, nullptr, QStringLiteral("Staff created")));
        }
        // 1 on the details step, where the refused add has already gone to the same path, and 0 on
        // the other two. The counts below are relative to it.
        const int before = backend->countOf("POST", path);
        f.host->clearSnackBars();
        // The first press: Return in the step's field, or the fourth digit.
        QLineEdit *field = step == AddStaffFlow::Contact ? sheet->phoneField()
                           : step == AddStaffFlow::Code  ? sheet->codeEntry()->hiddenField()
                                                         : sheet->nameField();
        if (step == AddStaffFlow::Contact)
            fillContact();
        else if (step == AddStaffFlow::Details)
            QTest::keyClicks(field, QStringLiteral("Asha"));
        // On the code step the fourth digit is the first press. A Return after it would already be
        // a second one.
        if (step == AddStaffFlow::Code)
            QTest::keyClicks(field, QStringLiteral("1234"));
        else
            QTest::keyClick(field, Qt::Key_Return);
        // A held request is counted when it arrives, not when it is answered, so from here on the
        // write is known to be running.
        QTRY_COMPARE(backend->countOf("POST", path), before + 1);
        QVERIFY(sheet->isSaving());
        // Three attempts to disturb the running write: Return repeats, a click on the step's
        // button and Escape. None may send a second request or close the sheet, and Escape is met
        // with a snack asking to wait.
        holdReturn(field);
        press();
        QTest::keyClick(sheet, Qt::Key_Escape);
        QCOMPARE(snackText(f.host), waitForWriteText());
        // Leaves time for a second request to show up. It must stay well below the 300 ms of the
        // unanswered rows, or the sheet could be finished before the checks that follow.
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", path), before + 1);
        QCOMPARE(backend->countOf("PUT", kProfile), step == AddStaffFlow::Details ? 1 : 0);
        // The sheet is still up and Escape has put no further modal over it.
        QCOMPARE(f.host->modalCount(), 1);
        QVERIFY(!closed->finished);
        if (answer != QLatin1String("none"))
            backend->releaseAll("POST", path);
        // An accepted code leads on to step 2 with the sheet still open, while an accepted add
        // closes it with true.
        if (answer == QLatin1String("accepted")) {
            if (step == AddStaffFlow::Code) {
                QTRY_COMPARE(sheet->shownStep(), int(AddStaffFlow::Details));
                QVERIFY(!closed->finished);
            } else {
                QTRY_VERIFY(closed->finished);
                QCOMPARE(closed->value.value(), std::optional<bool>(true));
            }
            QCOMPARE(backend->countOf("POST", path), before + 1);
            return;
        }
        // A lost sign-up answer leaves the sheet open with "1234" still in place. Closing with
        // true would be wrong here, since the member has not been added yet.
        if (step == AddStaffFlow::Code) {
            QTRY_COMPARE(snackText(f.host), text);
            QTRY_VERIFY(!sheet->isSaving());
            QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Code));
            QCOMPARE(sheet->flow()->code(), QStringLiteral("1234"));
            QVERIFY(sheet->saveButton()->isEnabled());
            QVERIFY(!closed->finished);
            QCOMPARE(backend->countOf("POST", path), before + 1);
            return;
        }
        // For the two adds, a lost or unreadable answer still closes the sheet with true, and the
        // snack carries the doubt. Staying open would invite a second add of a member who may
        // already exist.
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value.value(), std::optional<bool>(true));
        QCOMPARE(snackText(f.host), text);
        QCOMPARE(backend->countOf("POST", path), before + 1);
    }

    // Back to step 0: the code goes, the number in use, the role and the countdown stay.
    void changePhoneNumberResetsStepAndCode()
    {
        // At 2 ms a tick the countdown would be over after about 122 ms, and the last check needs
        // it still running.
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        openOnCodeStep();
        // Two digits, so that there is a code to clear and yet no sign-up is sent.
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("12"));
        QTest::mouseClick(sheet->changePhoneButton(), Qt::LeftButton);
        QCOMPARE(sheet->shownStep(), int(AddStaffFlow::Contact));
        QCOMPARE(sheet->saveButton()->label(), QStringLiteral("Add"));
        QCOMPARE(sheet->flow()->code(), QString());
        QCOMPARE(sheet->codeEntry()->hiddenField()->text(), QString());
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("9876543210"));
        // The flow keeps the full number with 91 in front, while the field shows the ten digits
        // that were typed.
        QCOMPARE(sheet->flow()->phoneInUse(), QStringLiteral("919876543210"));
        QCOMPARE(sheet->flow()->selectedRoleName(), QStringLiteral("Cashier"));
        QVERIFY(sheet->flow()->countdown()->isRunning());
    }

    // The member's token is in no log line nor message, whatever the road logs.
    void tokenNeverLogged()
    {
        // Created before the steps are walked, so that lines logged while the sign-up's answer
        // brings the token are captured too.
        LogCapture log;
        QStringList shown;
        openOnDetailsStep(Json("secret-member-token"));
        // The first try fails and the second succeeds, so log lines and messages of both outcomes
        // are searched.
        backend->on("PUT", kProfile, FakeResponse::json(401, Json{{"detail", "no"}}));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Asha"));
        press();
        QTRY_VERIFY(!snackText(f.host).isEmpty());
        QTRY_VERIFY(!sheet->isSaving());
        shown << snackText(f.host);
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kStaff, FakeResponse::envelope(201, nullptr));
        press();
        QTRY_VERIFY(closed->finished);
        shown << snackText(f.host);
        // Proves that the token really was in use. Without this, finding it nowhere in the log
        // would show nothing.
        QCOMPARE(backend->requestsTo("PUT", kProfile).last().header("authorization"), QByteArray("Bearer secret-member-token"));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("secret-member-token")), qPrintable(line));
        for (const QString &text : shown)
            QVERIFY(!text.contains(QStringLiteral("secret-member-token")));
    }

    // The sheet's road from the number to the new member: the field's message, the roles, the refusal
    // with its button, the code entry and the close with true.
    void sheetRoad()
    {
        openSheet();
        QCOMPARE(sheet->roleTiles().size(), 2);
        QCOMPARE(sheet->saveButton()->label(), QStringLiteral("Add"));
        // "Add Staff Member" at the header's left, the "Add" pill at its right.
        QCOMPARE(sheet->primaryButton(), sheet->saveButton());
        QCOMPARE(sheet->saveButton()->parentWidget(), sheet->titleLabel()->parentWidget());
        // x() and geometry() can be compared directly because the line above shows that both
        // widgets share a parent. The tabs have no such guarantee, so heights are mapped to the
        // sheet first.
        QVERIFY(sheet->saveButton()->x() > sheet->titleLabel()->geometry().right());
        QVERIFY(sheet->saveButton()->width() < sheet->width() / 3);
        QVERIFY(sheet->saveButton()->mapTo(sheet, QPoint()).y() < sheet->tabs()->mapTo(sheet, QPoint()).y());

        // The letter is dropped while typing, so "98a765" leaves five digits and the press below
        // still fails on the length.
        QTest::keyClicks(sheet->phoneField(), QStringLiteral("98a765"));
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("98765"));
        press();
        QCOMPARE(sheet->phoneError()->text(), QStringLiteral("Must be 10 digits"));
        QVERIFY(sheet->phoneError()->isVisible());

        QTest::keyClicks(sheet->phoneField(), QStringLiteral("43210"));
        // Typing alone hides the error, before the next press checks the number again.
        QVERIFY(!sheet->phoneError()->isVisible());
        press();
        QCOMPARE(snackText(f.host), QStringLiteral("Please select a role"));
        QCOMPARE(backend->requests().size(), 0);

        sheet->tabs()->setCurrentIndex(1);
        QTRY_VERIFY(sheet->roleTiles().at(1)->isVisible());
        QTest::mouseClick(sheet->roleTiles().at(1), Qt::LeftButton);
        // The tiles are exclusive: picking the cashier leaves the manager's tile unchecked.
        QVERIFY(sheet->roleTiles().at(1)->isChecked());
        QVERIFY(!sheet->roleTiles().at(0)->isChecked());

        // This hold lasts to the end of the test. release lets go the one request that is waiting,
        // so the second add is caught again further down.
        backend->hold("POST", kStaff);
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        press();
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);
        // While the add waits for its answer the button is disabled, so the owner cannot send it
        // twice.
        QVERIFY(!sheet->saveButton()->isEnabled());
        backend->release("POST", kStaff);
        QTRY_COMPARE(sheet->refusalText()->text(), QStringLiteral("User not found"));
        // The add was pressed with the roles tab open, while the button that sends the code is
        // looked for on the first tab.
        sheet->tabs()->setCurrentIndex(0);
        QTRY_VERIFY(sheet->sendCodeButton()->isVisible());
        QCOMPARE(sheet->shownStep(), 0);

        // Both answers are set ahead: the click below asks for the code, and the fourth digit
        // later sends the sign-up.
        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        backend->on("POST", kSignUp, signedUp(Json("member-token")));
        QTest::mouseClick(sheet->sendCodeButton(), Qt::LeftButton);
        QTRY_COMPARE(sheet->shownStep(), 1);
        // The header with its title and "Add" pill belongs to step 0. The later steps have their
        // own button under the fields.
        QVERIFY(!sheet->titleLabel()->isVisible());
        QVERIFY(!sheet->saveButton()->isVisible());
        QVERIFY(sheet->verifyButton()->isVisible());
        QVERIFY(!sheet->verifyButton()->icon().isNull());
        QVERIFY(sheet->verifyButton()->mapTo(sheet, QPoint()).y()
                < sheet->changePhoneButton()->mapTo(sheet, QPoint()).y());
        QTRY_COMPARE(snackText(f.host), QStringLiteral("OTP sent to +919876543210"));
        QTRY_VERIFY(sheet->waitLabel()->isVisible());
        QVERIFY(!sheet->resendButton()->isVisible());
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("123"));
        press();
        spinEventLoop(30);
        QCOMPARE(backend->countOf("POST", kSignUp), 0);
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("4"));
        QTRY_COMPARE(sheet->shownStep(), 2);
        QVERIFY(!sheet->titleLabel()->isVisible());
        QVERIFY(sheet->finishButton()->isVisible());

        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kStaff, FakeResponse::envelope(201, nullptr, QStringLiteral("Staff created")));
        press();
        // Compared without waiting, since a missing name is caught in the sheet and needs no
        // request.
        QCOMPARE(snackText(f.host), QStringLiteral("Name is required"));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Asha Rao"));
        // Eight digits are typed and the field keeps the first six, so 41100199 becomes 411001.
        QTest::keyClicks(sheet->pincodeField(), QStringLiteral("41100199"));
        QCOMPARE(sheet->pincodeField()->text(), QStringLiteral("411001"));
        // Return in the name field does the same as pressing "Finish Registration".
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        // The profile has been answered by now and the add is waiting, so the busy button is
        // checked in the middle of the registration.
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);   // still held from the first add
        QVERIFY(sheet->finishButton()->isBusy());
        backend->release("POST", kStaff);
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value.value(), std::optional<bool>(true));
        // The address, city and state were never filled in, so their keys are missing from the
        // body.
        QCOMPARE(jsonBytes(backend->requestsTo("PUT", kProfile).first().json()),
                 QByteArray(R"({"data":{"first_name":"Asha Rao","pincode":"411001"}})"));
    }

    // A dismissed sheet answers nothing.
    void dismissedSheetAnswersNothing()
    {
        openSheet();
        // No write is running, so Escape closes the sheet at once. stepWrites covers the case
        // where it is refused.
        QTest::keyClick(sheet->phoneField(), Qt::Key_Escape);
        QTRY_VERIFY(closed->finished);
        // An empty optional, not false: the sheet was closed without an answer.
        QCOMPARE(closed->value.value(), std::optional<bool>());
    }
};

DORMEK_TEST_MAIN(TestAddStaff)
} // namespace test_add_staff

#include "test_add_staff.moc"
