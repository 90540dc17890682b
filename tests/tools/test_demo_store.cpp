/*
 * Checks the demo store's answers by signing in and reading lists with the client's own calls. For
 * every test, init resets the client, starts a new back-end, installs the demo on it and points
 * the client there, in that order. Sign-in is followed from the code request through a wrong code
 * to the right one. The signed-in reads skip those steps and put the demo's token straight into
 * storage.
 */
#include "auth/sign_in_service.h"
#include "core/api_service.h"
#include "core/secure_storage.h"
#include "demo/demo_common.h"
#include "demo/pictures.h"
#include "demo_store.h"
#include "support/api_service_door.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "support/test_reset.h"
#include <QtTest>


// The demo store that scripts/run.sh starts, driven through the client's own calls: what a
// person sees when trying the application depends on it.

namespace test_demo_store {

class TestDemoStore : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;

private Q_SLOTS:
    void init()
    {
        resetAllForTests();
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        installDemoStore(*backend);
        useFakeBackend(*backend);
    }

    void cleanup()
    {
        // The back-end is also a child of the test object, which would otherwise keep it until the
        // very end; deleting it here gives each test just one.
        delete backend;
        backend = nullptr;
    }

    void signsInWithTheDemoCode()
    {
        const QString phone = SignInService::fullPhoneNumber(QStringLiteral("+91"), QStringLiteral("9876543210"));
        auto code = awaitTask(SignInService::requestOtp(phone));
        QVERIFY(code.ok());
        QCOMPARE(code.value->outcome, SignInService::OtpRequest::Sent);

        auto wrong = awaitTask(SignInService::signIn(phone, QStringLiteral("0000")));
        // A wrong code is still an answered call, so ok() is true; the refusal has to be read from
        // the answer with checkSignUp.
        QVERIFY(wrong.ok());
        const SignInService::SignUpCheck refused = SignInService::checkSignUp(*wrong.value);
        QVERIFY(!refused.success);
        QCOMPARE(refused.message, std::optional<QString>(QStringLiteral("Invalid OTP. Please try again.")));

        auto right = awaitTask(SignInService::signIn(phone, QString::fromLatin1(kDemoCode)));
        QVERIFY(right.ok());
        QVERIFY(SignInService::checkSignUp(*right.value).success);
        const Json &answer = right.value->record;
        QCOMPARE(answer.at("access_token"), Json(kDemoAccessToken));
        QCOMPARE(answer.at("user_data"), demoUser(phone.toStdString()));
        // The refresh token is looked for in the cookie header, apart from the access token, which
        // is in the body.
        QVERIFY(right.value->headers.value(QStringLiteral("set-cookie")).contains(QLatin1String(kDemoRefreshToken)));
    }

    void aShortNumberGetsNoCode()
    {
        auto code = awaitTask(SignInService::requestOtp(QStringLiteral("91123")));
        QVERIFY(code.ok());
        // As with a wrong code, the call itself succeeds and the refusal is its outcome.
        QCOMPARE(code.value->outcome, SignInService::OtpRequest::Refused);
    }

    void signedInReads_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("records");
        // The expected records come from the demo's own functions, so a change to the demo's data
        // needs no change here.
        QTest::newRow("stores") << "/user-stores/" << demoStores();
        QTest::newRow("financial years") << "/financial-years/" << demoFinancialYears();
    }

    void signedInReads()
    {
        QFETCH(QString, path);
        // This is the test's own copy of the row's records, so the pictures' addresses can be
        // written into it. They contain the back-end's root, which isn't known when the rows are
        // made.
        QFETCH(Json, records);
        // The demo's stores are listed with a card picture of the demo's making.
        if (path == QLatin1String("/user-stores/"))
            for (Json &store : records)
                store["store_logo_img_url"] = demoStorePictureUrl(backend->rootUrl(), jsonString(store, "name"));
        // The last argument is false, so the call goes out unsigned and must be refused.
        auto refused = awaitTask(ApiServiceForTests::post(path, Json::object(), false));
        QVERIFY(!refused.ok());   // without the demo token

        // The token is stored before the next call, which is sent as signed in and takes it from
        // there.
        awaitTask(SecureStorage::write(QStringLiteral("access_token"), QString::fromLatin1(kDemoAccessToken)));
        auto answer = awaitTask(ApiServiceForTests::post(path, Json::object(), true));
        QVERIFY2(answer.ok(), qPrintable(answer.errorText()));
        QVERIFY(answer.value->data && answer.value->data->is_object());
        // The body carries a status of its own beside the records, and both are compared.
        QCOMPARE(answer.value->data->at("status"), Json(200));
        QCOMPARE(answer.value->data->at("response"), records);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestDemoStore)
} // namespace test_demo_store

#include "test_demo_store.moc"
