#include "ui/kit/otp_input_section.h"
#include "auth/resend_countdown.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/spawn.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

namespace test_add_staff {

namespace {
const QString kStaff = QStringLiteral("/store-staff/");
const QString kSendOtp = QStringLiteral("/send-otp/");
const QString kSignUp = QStringLiteral("/sign-up/");
const QString kProfile = QStringLiteral("/update-user-data/");
const QString kRefresh = QStringLiteral("/auth/refresh/");

const Json kCashier = Json{{"id", "role-2"}, {"role_name", "Cashier"}};

FakeResponse signedUp(const Json &token)
{
    Json answer{{"status", 200}, {"message", "Login successful"}};
    if (!token.is_null())
        answer["access_token"] = token;
    return FakeResponse::json(200, answer);
}
} // namespace

class TestAddStaff : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    QStringList messages;

    // A flow whose messages land in `messages`, those of a write that may have been carried out among them.
    AddStaffFlow *newFlow()
    {
        auto *flow = new AddStaffFlow(QStringLiteral("store-1"), this);
        connect(flow, &AddStaffFlow::message, this, [this](const QString &text, SnackKind) { messages << text; });
        connect(flow, &AddStaffFlow::maybeSaved, this, [this](const QString &text) { messages << text; });
        return flow;
    }
    // A flow on step 1 with a code sent to 919876543210.
    AddStaffFlow *flowOnCodeStep()
    {
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        AddStaffFlow *flow = newFlow();
        flow->selectRole(kCashier);
        awaitTask(flow->submit(QStringLiteral("9876543210")));
        awaitTask(flow->sendOtpToRegister());
        return flow;
    }
    // The same on step 2, signed up with `token`.
    AddStaffFlow *flowOnDetailsStep(const Json &token)
    {
        AddStaffFlow *flow = flowOnCodeStep();
        backend->on("POST", kSignUp, signedUp(token));
        flow->setCode(QStringLiteral("1234"));
        [&] { QTRY_COMPARE(flow->step(), int(AddStaffFlow::Details)); }();
        return flow;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        messages.clear();
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(2));
        awaitTask(ApiService::updateTokens(QStringLiteral("owner-token"), QStringLiteral("owner-refresh")));
    }
    void cleanup()
    {
        ResendCountdown::setTickIntervalForTests(ResendCountdown::kTickInterval);
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    void phoneValidation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "Phone number required";
        QTest::newRow("blank") << "   " << "Phone number required";
        QTest::newRow("nine digits") << "987654321" << "Must be 10 digits";
        QTest::newRow("eleven digits") << "98765432101" << "Must be 10 digits";
        QTest::newRow("ten digits") << "9876543210" << "";
    }
    void phoneValidation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, error);
        QCOMPARE(AddStaffFlow::phoneError(typed), error);
    }

    void profileBody_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("name only") << "" << "  " << QByteArray(R"({"data":{"first_name":"Asha Rao"}})");
        QTest::newRow("with details") << " 12 MG Road " << "Pune"
                                      << QByteArray(R"({"data":{"first_name":"Asha Rao","address_line_1":"12 MG Road","city":"Pune","state":"MH","pincode":"411001"}})");
    }
    void profileBody()
    {
        QFETCH(QString, address);
        QFETCH(QString, city);
        QFETCH(QByteArray, body);
        const bool details = !address.isEmpty();
        QCOMPARE(jsonBytes(SettingsApi::newMemberProfileBody({.fullName = QStringLiteral(" Asha Rao "),
                                                              .address = address,
                                                              .city = city,
                                                              .state = details ? QStringLiteral("MH") : QString(),
                                                              .pincode = details ? QStringLiteral("411001") : QString()})),
                 body);
    }

    // A wrong number or a missing role sends nothing.
    void nothingSentWithoutNumberAndRole()
    {
        AddStaffFlow *flow = newFlow();
        awaitTask(flow->submit(QStringLiteral("98765")));
        QCOMPARE(flow->phoneFieldError(), QStringLiteral("Must be 10 digits"));
        awaitTask(flow->submit(QStringLiteral("9876543210")));
        QCOMPARE(flow->phoneFieldError(), QString());
        QCOMPARE(messages, QStringList{QStringLiteral("Please select a role")});
        QCOMPARE(backend->requests().size(), 0);
    }

    // Envelope 201 is created: the sheet closes after one request and no code goes out.
    void addedDirectly()
    {
        backend->on("POST", kStaff, FakeResponse::envelope(201, Json::object(), QStringLiteral("Staff created")));
        AddStaffFlow *flow = newFlow();
        QSignalSpy finished(flow, &AddStaffFlow::finished);
        flow->selectRole(kCashier);
        awaitTask(flow->submit(QStringLiteral(" 9876543210 ")));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(messages, QStringList{QStringLiteral("Staff Member Added Successfully")});
        QCOMPARE(backend->requests().size(), 1);
        const RecordedRequest add = backend->requestsTo("POST", kStaff).first();
        QCOMPARE(jsonBytes(add.json()),
                 QByteArray(R"({"store_id":"store-1","create":true,"view":false,"staff_data":{"phone_number":919876543210,"role_id":"role-2"}})"));
        QCOMPARE(add.header("authorization"), QByteArray("Bearer owner-token"));
    }

    // A refusal shows the back-end's words on step 0; a code goes out only after the owner's word.
    void refusalWaitsForTheOwner_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("words");
        QTest::newRow("envelope 200") << FakeResponse::envelope(200, nullptr, QStringLiteral("Already a staff member"))
                                      << "Already a staff member";
        QTest::newRow("envelope 404") << FakeResponse::envelope(404, nullptr, QStringLiteral("User not found"))
                                      << "User not found";
        QTest::newRow("no words") << FakeResponse::json(200, Json{{"status", 409}}) << "Failed to add staff";
    }
    void refusalWaitsForTheOwner()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, words);
        backend->on("POST", kStaff, answer);
        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        AddStaffFlow *flow = newFlow();
        flow->selectRole(kCashier);
        awaitTask(flow->submit(QStringLiteral("9876543210")));
        QCOMPARE(flow->step(), int(AddStaffFlow::Contact));
        QCOMPARE(flow->refusal(), words);
        QVERIFY(messages.isEmpty());
        QCOMPARE(backend->countOf("POST", kSendOtp), 0);

        awaitTask(flow->sendOtpToRegister());
        QCOMPARE(flow->step(), int(AddStaffFlow::Code));
        QCOMPARE(backend->countOf("POST", kSendOtp), 1);
        const RecordedRequest send = backend->requestsTo("POST", kSendOtp).first();
        QCOMPARE(jsonBytes(send.json()), QByteArray(R"({"phone_number":"919876543210"})"));
        QVERIFY(!send.hasHeader("authorization"));
    }

    // A failed request is no refusal: its text, and no code offered.
    void failedAddOffersNoCode()
    {
        backend->on("POST", kStaff, FakeResponse::text(500, "oops"));
        AddStaffFlow *flow = newFlow();
        flow->selectRole(kCashier);
        awaitTask(flow->submit(QStringLiteral("9876543210")));
        QCOMPARE(flow->step(), int(AddStaffFlow::Contact));
        QCOMPARE(flow->refusal(), QString());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(QStringLiteral("The server refused (HTTP 500).")), qPrintable(messages.first()));
        awaitTask(flow->sendOtpToRegister());
        QCOMPARE(backend->countOf("POST", kSendOtp), 0);
        QVERIFY(!flow->isAdding());
    }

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
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        backend->on("POST", kSendOtp, answer);
        AddStaffFlow *flow = newFlow();
        flow->selectRole(kCashier);
        awaitTask(flow->submit(QStringLiteral("9876543210")));
        awaitTask(flow->sendOtpToRegister());
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(message), qPrintable(messages.first()));
        QCOMPARE(flow->canResend(), !countdown);
        QCOMPARE(flow->secondsLeft(), countdown ? 60 : 0);
        QVERIFY(!flow->isSending());
    }

    // 60 down to 0 one tick at a time, and "Resend" with the 61st tick.
    void countdownRunsSixtyOneTicks()
    {
        AddStaffFlow *flow = flowOnCodeStep();
        QList<int> seen{flow->secondsLeft()};
        connect(flow->countdown(), &ResendCountdown::changed, this, [&] {
            if (!flow->canResend())
                seen << flow->secondsLeft();
        });
        QVERIFY(!flow->canResend());
        QTRY_VERIFY(flow->canResend());
        QList<int> expected;
        for (int s = 60; s >= 0; --s)
            expected << s;
        QCOMPARE(seen, expected);
    }

    // Three digits do nothing; the fourth verifies at once, without the owner's token.
    void fourthDigitVerifies()
    {
        AddStaffFlow *flow = flowOnCodeStep();
        backend->on("POST", kSignUp, signedUp(Json("member-token")));
        flow->setCode(QStringLiteral("123"));
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", kSignUp), 0);
        awaitTask(flow->verifyOtp());
        QCOMPARE(messages.last(), QStringLiteral("Please enter a valid 4-digit OTP"));
        QCOMPARE(backend->countOf("POST", kSignUp), 0);
        flow->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(flow->step(), int(AddStaffFlow::Details));
        QCOMPARE(backend->countOf("POST", kSignUp), 1);
        const RecordedRequest signUp = backend->requestsTo("POST", kSignUp).first();
        QCOMPARE(jsonBytes(signUp.json()), QByteArray(R"({"phone_number":"919876543210","otp":"1234","signup":true})"));
        QVERIFY(!signUp.hasHeader("authorization"));
        QVERIFY(flow->hasNewAccountToken());
        // The owner's session is untouched.
        QCOMPARE(awaitTask(ApiService::getAccessToken()).value.value(), std::optional<QString>(QStringLiteral("owner-token")));
    }

    void refusedCode_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("with words") << FakeResponse::envelope(400, nullptr, QStringLiteral("Invalid OTP"))
                                    << "Invalid OTP";
        QTest::newRow("without words") << FakeResponse::json(200, Json{{"status", 400}})
                                       << "OTP verification failed. Try again.";
        QTest::newRow("failed") << FakeResponse::text(500, "x") << "The server refused (HTTP 500).";
    }
    void refusedCode()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        AddStaffFlow *flow = flowOnCodeStep();
        backend->on("POST", kSignUp, answer);
        messages.clear();
        flow->setCode(QStringLiteral("1234"));
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY2(messages.first().startsWith(message), qPrintable(messages.first()));
        QCOMPARE(flow->step(), int(AddStaffFlow::Code));
        QCOMPARE(flow->code(), QStringLiteral("1234"));
        QVERIFY(!flow->isVerifying());
    }

    // The profile goes with the new member's token alone; the add after it with the owner's.
    void profileThenAdd_data()
    {
        QTest::addColumn<Json>("token");
        QTest::addColumn<QByteArray>("authorization");
        QTest::newRow("token") << Json("member-token") << QByteArray("Bearer member-token");
        QTest::newRow("no token") << Json() << QByteArray();
    }
    void profileThenAdd()
    {
        QFETCH(Json, token);
        QFETCH(QByteArray, authorization);
        AddStaffFlow *flow = flowOnDetailsStep(token);
        QSignalSpy finished(flow, &AddStaffFlow::finished);
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kStaff, FakeResponse::envelope(201, Json::object(), QStringLiteral("Staff created")));
        awaitTask(flow->registerAndAdd({.fullName = QStringLiteral("Asha Rao"), .city = QStringLiteral("Pune")}));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(messages.last(), QStringLiteral("User registered & added as staff successfully!"));
        const RecordedRequest profile = backend->requestsTo("PUT", kProfile).first();
        QCOMPARE(jsonBytes(profile.json()), QByteArray(R"({"data":{"first_name":"Asha Rao","city":"Pune"}})"));
        QCOMPARE(profile.header("authorization"), authorization);
        QCOMPARE(profile.hasHeader("authorization"), !authorization.isEmpty());
        const QList<RecordedRequest> adds = backend->requestsTo("POST", kStaff);
        QCOMPARE(adds.size(), 2);
        QCOMPARE(adds.last().header("authorization"), QByteArray("Bearer owner-token"));
    }

    // A 401 to the member's request is never taken for the owner's session running out.
    void profileUnauthorisedSendsNoRefresh()
    {
        AddStaffFlow *flow = flowOnDetailsStep(Json("member-token"));
        backend->on("PUT", kProfile, FakeResponse::json(401, Json{{"detail", "Token is invalid"}}));
        backend->on("POST", kRefresh, FakeResponse::json(200, Json{{"access", "other"}}));
        awaitTask(flow->registerAndAdd({.fullName = QStringLiteral("Asha")}));
        QCOMPARE(backend->countOf("POST", kRefresh), 0);
        QCOMPARE(backend->countOf("PUT", kProfile), 1);
        QCOMPARE(backend->requestsTo("POST", kStaff).size(), 1);   // only the first add
        QVERIFY2(messages.last().startsWith(QStringLiteral("The server refused (HTTP 401).")),
                 qPrintable(messages.last()));
        QCOMPARE(flow->step(), int(AddStaffFlow::Details));
        QVERIFY(!flow->isRegistering());
        QCOMPARE(awaitTask(ApiService::getAccessToken()).value.value(), std::optional<QString>(QStringLiteral("owner-token")));
    }

    void finishRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<FakeResponse>("add");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("profiles");
        QTest::newRow("no name") << "  " << FakeResponse::envelope(201, nullptr) << "Name is required" << 0;
        QTest::newRow("add refused") << "Asha" << FakeResponse::envelope(200, nullptr, QStringLiteral("Limit reached"))
                                     << "Limit reached" << 1;
        QTest::newRow("add failed") << "Asha" << FakeResponse::text(500, "x") << "The server refused (HTTP 500)." << 1;
    }
    void finishRefusals()
    {
        QFETCH(QString, name);
        QFETCH(FakeResponse, add);
        QFETCH(QString, message);
        QFETCH(int, profiles);
        AddStaffFlow *flow = flowOnDetailsStep(Json("member-token"));
        QSignalSpy finished(flow, &AddStaffFlow::finished);
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kStaff, add);
        awaitTask(flow->registerAndAdd({.fullName = name}));
        QVERIFY2(messages.last().startsWith(message), qPrintable(messages.last()));
        QCOMPARE(backend->countOf("PUT", kProfile), profiles);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(flow->step(), int(AddStaffFlow::Details));
        QVERIFY(!flow->isRegistering());
    }

    // The add (step 0 or 2) and the sign-up (step 1) go out one at a time. An add without an answer in
    // time may have been made: said so, and the sheet closes as after an add (the list shows whether).
    // A sign-up without one is not offered again; the number can be added again from step 0.
    void stepWrites_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("text");   // what a write that may have been made says
        for (const int step : {int(AddStaffFlow::Contact), int(AddStaffFlow::Code), int(AddStaffFlow::Details)}) {
            const QString thing = step == AddStaffFlow::Code ? QStringLiteral("new member's account") : QStringLiteral("staff member");
            const QByteArray name = "step " + QByteArray::number(step);
            QTest::newRow(name + ", pressed twice") << step << "accepted" << "";
            QTest::newRow(name + ", no answer in time") << step << "none"
                                                        << maybeSavedText(thing, FailureKind::Timeout);
            // Answers that cannot be read after the request left are met as one that never came, in
            // words of their own.
            QTest::newRow(name + ", failing gateway") << step << "gateway"
                                                      << maybeSavedText(thing, FailureKind::Gateway);
            // The sign-up's answer is read by the sign-in road, which reads an empty one as a refusal.
            if (step != AddStaffFlow::Code)
                QTest::newRow(name + ", empty answer") << step << "empty"
                                                       << maybeSavedText(thing, FailureKind::Malformed);
        }
    }
    void stepWrites()
    {
        QFETCH(int, step);
        QFETCH(QString, answer);
        QFETCH(QString, text);
        const bool timesOut = answer != QLatin1String("accepted");
        AddStaffFlow *flow = step == AddStaffFlow::Contact ? newFlow()
                             : step == AddStaffFlow::Code  ? flowOnCodeStep()
                                                           : flowOnDetailsStep(Json("member-token"));
        flow->selectRole(kCashier);
        QSignalSpy finished(flow, &AddStaffFlow::finished);
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        const QString path = step == AddStaffFlow::Code ? kSignUp : kStaff;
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
        const int before = backend->countOf("POST", path);
        messages.clear();
        const auto press = [&] {
            if (step == AddStaffFlow::Contact)
                spawn(flow->submit(QStringLiteral("9876543210")));
            else if (step == AddStaffFlow::Code)
                spawn(flow->verifyOtp());
            else
                spawn(flow->registerAndAdd({.fullName = QStringLiteral("Asha")}));
        };
        if (step == AddStaffFlow::Code)
            flow->setCode(QStringLiteral("1234"));   // the fourth digit verifies
        else
            press();
        QTRY_COMPARE(backend->countOf("POST", path), before + 1);
        press();
        spinEventLoop(50);
        QCOMPARE(backend->countOf("POST", path), before + 1);
        QCOMPARE(backend->countOf("PUT", kProfile), step == AddStaffFlow::Details ? 1 : 0);
        if (answer != QLatin1String("none"))
            QVERIFY(flow->isAdding() || flow->isVerifying() || flow->isRegistering());
        if (answer != QLatin1String("none"))
            backend->releaseAll("POST", path);
        if (!timesOut) {
            QTRY_VERIFY(step == AddStaffFlow::Code ? flow->step() == AddStaffFlow::Details : finished.count() == 1);
            QCOMPARE(backend->countOf("POST", path), before + 1);
            return;
        }
        QTRY_COMPARE(messages, QStringList{text});
        QCOMPARE(finished.count(), step == AddStaffFlow::Code ? 0 : 1);
        if (step == AddStaffFlow::Code) {
            QCOMPARE(flow->step(), int(AddStaffFlow::Code));
            awaitTask(flow->verifyOtp());
            QCOMPARE(backend->countOf("POST", path), before + 1);
        }
    }

    // Back to step 0: the code goes, the number in use, the role and the countdown stay.
    void changePhoneNumberResetsStepAndCode()
    {
        ResendCountdown::setTickIntervalForTests(std::chrono::milliseconds(1000));
        AddStaffFlow *flow = flowOnCodeStep();
        flow->setCode(QStringLiteral("12"));
        flow->changePhoneNumber();
        QCOMPARE(flow->step(), int(AddStaffFlow::Contact));
        QCOMPARE(flow->code(), QString());
        QCOMPARE(flow->phoneInUse(), QStringLiteral("919876543210"));
        QCOMPARE(flow->selectedRoleName(), QStringLiteral("Cashier"));
        QVERIFY(flow->countdown()->isRunning());
    }

    // The member's token is in no log line, whatever the road logs.
    void tokenNeverLogged()
    {
        LogCapture log;
        AddStaffFlow *flow = flowOnDetailsStep(Json("secret-member-token"));
        backend->on("PUT", kProfile, FakeResponse::json(401, Json{{"detail", "no"}}));
        awaitTask(flow->registerAndAdd({.fullName = QStringLiteral("Asha")}));
        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kStaff, FakeResponse::envelope(201, nullptr));
        awaitTask(flow->registerAndAdd({.fullName = QStringLiteral("Asha")}));
        QCOMPARE(backend->requestsTo("PUT", kProfile).last().header("authorization"), QByteArray("Bearer secret-member-token"));
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(QStringLiteral("secret-member-token")), qPrintable(line));
        for (const QString &text : messages)
            QVERIFY(!text.contains(QStringLiteral("secret-member-token")));
    }

    // The sheet: the field's message, the refusal with its button, the code entry and the close with true.
    void sheetRoad()
    {
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        auto *sheet = new CreateStaffBottomSheet(QStringLiteral("store-1"),
                                                 {Json{{"id", "role-1"}, {"role_name", "Manager"}, {"description", "Runs it"}},
                                                  kCashier});
        auto closed = startTask(f.host->showBottomSheetFor<bool>(sheet));
        QTRY_VERIFY(sheet->isVisible());
        QCOMPARE(sheet->roleTiles().size(), 2);

        QTest::keyClicks(sheet->phoneField(), QStringLiteral("98a765"));
        QCOMPARE(sheet->phoneField()->text(), QStringLiteral("98765"));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QCOMPARE(sheet->phoneError()->text(), QStringLiteral("Must be 10 digits"));
        QVERIFY(sheet->phoneError()->isVisible());

        QTest::keyClicks(sheet->phoneField(), QStringLiteral("43210"));
        QVERIFY(!sheet->phoneError()->isVisible());
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QCOMPARE(snackText(f.host), QStringLiteral("Please select a role"));
        QCOMPARE(backend->requests().size(), 0);

        sheet->tabs()->setCurrentIndex(1);
        QTRY_VERIFY(sheet->roleTiles().at(1)->isVisible());
        QTest::mouseClick(sheet->roleTiles().at(1), Qt::LeftButton);
        QVERIFY(sheet->roleTiles().at(1)->isChecked());
        QVERIFY(!sheet->roleTiles().at(0)->isChecked());

        backend->hold("POST", kStaff);
        backend->on("POST", kStaff, FakeResponse::envelope(404, nullptr, QStringLiteral("User not found")));
        QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);
        QVERIFY(!sheet->addButton()->isEnabled());
        backend->release("POST", kStaff);
        QTRY_COMPARE(sheet->refusalText()->text(), QStringLiteral("User not found"));
        sheet->tabs()->setCurrentIndex(0);
        QTRY_VERIFY(sheet->sendCodeButton()->isVisible());
        QCOMPARE(sheet->shownStep(), 0);

        backend->on("POST", kSendOtp, FakeResponse::envelope(200, nullptr, QStringLiteral("OTP sent")));
        backend->on("POST", kSignUp, signedUp(Json("member-token")));
        QTest::mouseClick(sheet->sendCodeButton(), Qt::LeftButton);
        QTRY_COMPARE(sheet->shownStep(), 1);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("OTP sent to +919876543210"));
        QTRY_VERIFY(sheet->waitLabel()->isVisible());
        QVERIFY(!sheet->resendButton()->isVisible());
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("123"));
        QTest::mouseClick(sheet->verifyButton(), Qt::LeftButton);
        spinEventLoop(30);
        QCOMPARE(backend->countOf("POST", kSignUp), 0);
        QTest::keyClicks(sheet->codeEntry()->hiddenField(), QStringLiteral("4"));
        QTRY_COMPARE(sheet->shownStep(), 2);

        backend->on("PUT", kProfile, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kStaff, FakeResponse::envelope(201, nullptr, QStringLiteral("Staff created")));
        QTest::mouseClick(sheet->finishButton(), Qt::LeftButton);
        QCOMPARE(snackText(f.host), QStringLiteral("Name is required"));
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Asha Rao"));
        QTest::keyClicks(sheet->pincodeField(), QStringLiteral("41100199"));
        QCOMPARE(sheet->pincodeField()->text(), QStringLiteral("411001"));
        QTest::keyClick(sheet->nameField(), Qt::Key_Return);
        QTRY_COMPARE(backend->heldCount("POST", kStaff), 1);   // still held from the first add
        QVERIFY(sheet->finishButton()->isBusy());
        backend->release("POST", kStaff);
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value.value(), std::optional<bool>(true));
        QCOMPARE(jsonBytes(backend->requestsTo("PUT", kProfile).first().json()),
                 QByteArray(R"({"data":{"first_name":"Asha Rao","pincode":"411001"}})"));
    }

    // A dismissed sheet answers nothing.
    void dismissedSheetAnswersNothing()
    {
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        auto *sheet = new CreateStaffBottomSheet(QStringLiteral("store-1"), {});
        auto closed = startTask(f.host->showBottomSheetFor<bool>(sheet));
        QTRY_VERIFY(sheet->isVisible());
        QTest::keyClick(sheet->phoneField(), Qt::Key_Escape);
        QTRY_VERIFY(closed->finished);
        QCOMPARE(closed->value.value(), std::optional<bool>());
    }
};

DORMEK_TEST_MAIN(TestAddStaff)
} // namespace test_add_staff

#include "test_add_staff.moc"
