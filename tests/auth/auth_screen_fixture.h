/*
 * Gives the sign-in tests a window with a navigator, in-memory stores and a fake server, all made
 * afresh for each test. setUp() must run before anything else and tearDown() after the last use,
 * since the server exists only between them. In between, a test pushes screens with show(), asks
 * what is on top and reads stored values back. The free functions below build the server's sign-in
 * answer and a user record to put in it.
 */
#pragma once
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include <QLabel>
#include <QtTest>
#include <memory>

// The frame's window, its overlay host following the navigator, talking to a fake back-end.
struct AuthScreenFixture : ScreenFixture
{
    std::unique_ptr<FakeBackend> backend;

    // The stores are switched to memory and the server is made the API's target before the window
    // opens, so no screen can start against the real ones. A failed QVERIFY here leaves only this
    // function, not the calling test.
    void setUp(QSize size = QSize(1200, 800))
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        ScreenRegistry::instance().clear();
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());
        useFakeBackend(*backend);
        ApiService::resetAuthNavigationFlag();
        openWindow(size);
        host->setNavigator(navigator);
        OverlayHost::setInstance(host);
        showWindow();
    }

    // The window goes first, so that its screens are closed while the server they talk to still
    // exists.
    void tearDown()
    {
        closeWindow();
        backend.reset();
    }

    template<typename T>
    T *show(T *screen)
    {
        (void)navigator->push(screen);
        return screen;
    }

    // The registry name of the placeholder on top, or empty when another page is shown.
    QString topPlaceholder() const
    {
        auto *placeholder = qobject_cast<PlaceholderScreen *>(navigator->currentPage());
        return placeholder ? placeholder->screenName() : QString();
    }

    // Puts the navigator's redirect guard up, as a redirect to sign-in would.
    void raiseRedirectGuard();

    // The awaited value is an optional inside an optional. Flattening it makes a read that gave no
    // value look the same as a key that is not stored: both are nullopt.
    static std::optional<QString> secure(const char *key)
    {
        return awaitTask(SecureStorage::read(QString::fromLatin1(key))).value.value_or(std::nullopt);
    }
};

namespace auth_fixture_detail {
// Claims to have a navigator but ignores the push, so a redirect can run its course and set the
// guard without changing the page the test is looking at.
class SilentNavigatorKey : public NavigatorKey
{
public:
    bool hasNavigatorState() const override { return true; }
    void pushNamedAndRemoveAll(const QString &) override {}
};
} // namespace auth_fixture_detail

inline void AuthScreenFixture::raiseRedirectGuard()
{
    static auth_fixture_detail::SilentNavigatorKey key;
    NavigatorKey *previous = ApiService::navigatorKey();
    ApiService::setNavigatorKey(&key);
    // Awaited to its end before the previous key is put back, otherwise the redirect could still
    // reach the real navigator.
    awaitTask(ApiService::navigateToPhoneRegistration());
    ApiService::setNavigatorKey(previous);
    QVERIFY(ApiService::isAuthNavigationInProgress());
}

// A "/sign-up/" answer that signs the demo user in.
inline FakeResponse signInAnswer(const Json &userData, QList<QByteArray> cookies = {})
{
    Json body = Json::object();
    body["status"] = 200;
    body["message"] = "Login successful";
    body["access_token"] = "acc-1";
    body["csrf_token"] = "csrf-1";
    // A null argument leaves "user_data" out of the body altogether, which is not the same answer
    // as sending it as null.
    if (!userData.is_null())
        body["user_data"] = userData;
    FakeResponse response = FakeResponse::json(200, body);
    // Each cookie gets a header of its own; appending to the list keeps several entries with the
    // same name.
    for (const QByteArray &cookie : cookies)
        response.headers.append(qMakePair(QByteArray("Set-Cookie"), cookie));
    return response;
}

inline Json userWithAddress()
{
    return Json{{"id", "u-1"},       {"first_name", "Asha"}, {"last_name", "Verma"}, {"phone_number", "919876543210"},
                {"city", "Bengaluru"}, {"pincode", 560038}, {"lat", "12.97"}, {"lng", "77.64"}};
}
