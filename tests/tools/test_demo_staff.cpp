/*
 * Takes the demo store's staff through the settings calls and through the flow behind the
 * add-staff sheet, without opening the sheet. A flow is given a role first; each step then
 * prepares either a save to run or a message, and save() runs it as the form would. After a
 * change, staffNames() reads the list again from the back-end, so the tests compare what was kept
 * there and not what the flow believes. Each test has a new back-end, as several of them add or
 * alter staff.
 */
#include "auth/sign_in_service.h"
#include "support/write_pass.h"
#include "core/api_service.h"
#include "core/store_lists_api.h"
#include "settings/settings_api.h"
#include "settings/add_staff_flow.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "tools/demo_session.h"
#include <QTemporaryDir>
#include <QtTest>

// The demo store's staff: a known number is added, an unknown one registered with the code and a
// name and then added, a role changed and a face video taken.

namespace test_demo_staff {

class TestDemoStaff : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

    // Joins each member's first name and role as "Ravi/Manager", in the order of the answer. A
    // failed read gives an empty list.
    static QStringList staffNames()
    {
        QStringList names;
        const auto staff = awaitTask(SettingsApi::fetchStaff(QStringLiteral("st-1")));
        for (const Json &member : staff.value.value_or(QList<Json>()))
            names << jsonText(member["user_first_name"]) + QLatin1Char('/') + jsonText(member["role_name"]);
        return names;
    }

private Q_SLOTS:
    void init()
    {
        backend = startDemoSession(this);
        QVERIFY(backend);
    }
    void cleanup()
    {
        delete backend;
        backend = nullptr;
    }

    void rolesAndStaff()
    {
        const auto roles = awaitTask(SettingsApi::fetchUserRoles(QStringLiteral("st-1")));
        QVERIFY(roles.ok());
        QCOMPARE(roles.value->size(), 3);
        QCOMPARE(staffNames(), (QStringList{QStringLiteral("Ravi/Manager"), QStringLiteral("Meena/Waiter")}));
        // "staff-2" is Meena and "role-2" is Cashier, so her entry turns from "Meena/Waiter" into
        // "Meena/Cashier" and keeps its place at the end.
        QVERIFY(awaitTask(SettingsApi::updateStaff(testPass(), Json{{"role_id", "role-2"}}, Json("staff-2"),
                                                                 QStringLiteral("st-1")))
                    .value.value());
        QCOMPARE(staffNames().last(), QStringLiteral("Meena/Cashier"));
    }

    // A step's save run as the sheet's form runs it: none once saved, else the words it answered.
    static std::optional<QString> save(AddStaffFlow::Prepared prepared)
    {
        // A prepared step holds either the save to run or the words that stop it before any save;
        // in the second case nothing is sent.
        const auto *saving = std::get_if<FormDialog::Saving>(&prepared);
        if (!saving)
            return std::get<QString>(prepared);
        const auto saved = awaitTask((*saving)(testPass()));
        // The saved value is itself optional, and empty means success. A call that broke down is
        // turned into "failed", so it can't be mistaken for that empty success.
        return saved.ok() ? *saved.value : std::optional<QString>(QStringLiteral("failed"));
    }

    void addKnownNumber()
    {
        AddStaffFlow flow(QStringLiteral("st-1"));
        // The chosen role is what the new member gets: "role-2" here gives "Priya/Cashier" below.
        flow.selectRole(Json{{"id", "role-2"}, {"role_name", "Cashier"}});
        QCOMPARE(save(flow.prepareAdd(QStringLiteral("9812345678"))), std::nullopt);
        QCOMPARE(staffNames().last(), QStringLiteral("Priya/Cashier"));
        // The same number again is refused in the back-end's words.
        QVERIFY(save(flow.prepareAdd(QStringLiteral("9812345678"))).has_value());
        QCOMPARE(flow.refusal(), QStringLiteral("This user is already a staff member"));
    }

    void registerUnknownNumber()
    {
        AddStaffFlow flow(QStringLiteral("st-1"));
        flow.selectRole(Json{{"id", "role-3"}, {"role_name", "Waiter"}});
        // The first try must fail with "User not found"; that answer is what leads on to
        // registering the number.
        QVERIFY(save(flow.prepareAdd(QStringLiteral("9000012345"))).has_value());
        QCOMPARE(flow.refusal(), QStringLiteral("User not found"));
        awaitTask(flow.sendOtpToRegister());
        // The code is set before the sign-up is prepared, since prepareSignUp takes no arguments
        // and works from what the flow holds.
        flow.setCode(QStringLiteral("1234"));
        QCOMPARE(save(flow.prepareSignUp()), std::nullopt);
        // The test reports the verified code itself, and the flow then stands at the Details step.
        flow.codeVerified();
        QCOMPARE(flow.step(), int(AddStaffFlow::Details));
        QCOMPARE(save(flow.prepareRegistration({.fullName = QStringLiteral("Kiran Das"), .city = QStringLiteral("Kolkata")})),
                 std::nullopt);
        QCOMPARE(staffNames().last(), QStringLiteral("Kiran Das/Waiter"));
        // The new member's name must be saved under the token from their own sign-up, not the
        // owner's. Only the start of the token is compared.
        const RecordedRequest profile = backend->requestsTo("PUT", QStringLiteral("/update-user-data/")).first();
        QVERIFY(profile.header("authorization").startsWith("Bearer demo-member-token-"));
        // Any other number still signs in as the demo owner.
        const auto owner = awaitTask(SignInService::signUp(QStringLiteral("919876543210"), QStringLiteral("1234")));
        QCOMPARE(owner.value->record.at("access_token"), Json(kDemoAccessToken));
    }

    void faceVideo()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("face.mp4"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("video");
        // Closing writes the buffered bytes to disk, so the upload finds the whole file. Five
        // bytes of text will do as the video here.
        file.close();
        QVERIFY(awaitTask(UploadsApi::registerFace(testPass(), QStringLiteral("staff-1"), path)).value.value());
    }
};

DORMEK_TEST_MAIN(TestDemoStaff)
} // namespace test_demo_staff

#include "test_demo_staff.moc"
