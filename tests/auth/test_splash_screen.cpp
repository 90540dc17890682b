#include "auth/onboarding_screen.h"
#include "auth/splash_screen.h"
#include "auth_screen_fixture.h"
#include "platform/geolocation.h"
#include "support/test_gate.h"
#include "support/test_main.h"
#include <QPointer>

namespace test_splash_screen {

class TestSplashScreen : public QObject
{
    Q_OBJECT
    AuthScreenFixture f;
    std::shared_ptr<FakeGeolocationPlatform> geolocation;
    // The minimum display time and the version check end when the test releases them.
    std::unique_ptr<TestGate> minimumWait;
    // Already open after init(), so the check passes at once unless a case swaps in a fresh gate
    // before it calls start().
    std::unique_ptr<TestGate> versionCheckEnds;
    // Stays empty until the splash asks for its wait, so comparing it with kMinimumDisplay also
    // fails when no wait was requested.
    std::optional<std::chrono::milliseconds> minimumAsked;
    int versionChecks = 0;
    bool versionCheckThrows = false;

    // Member coroutines, so a suspended wait never refers to a test stand-in that was replaced.
    QCoro::Task<> waitForMinimum(std::chrono::milliseconds minimum)
    {
        minimumAsked = minimum;
        co_await minimumWait->wait();
    }

    QCoro::Task<> checkVersion(QWidget *context)
    {
        // Counted on entry, before the gate: a count of 1 means the check has begun, not that it
        // has ended.
        ++versionChecks;
        if (!qobject_cast<SplashScreen *>(context))
            throw std::runtime_error("the version check needs the splash as its context");
        co_await versionCheckEnds->wait();
        if (versionCheckThrows)
            throw std::runtime_error("version file unreachable");
    }

    enum class Minimum { passes, held };
    SplashScreen *start(Minimum minimum = Minimum::passes)
    {
        // The gate is opened before the splash exists, so its wait does not suspend the start-up
        // for long. With Minimum::held the test must release the gate itself.
        if (minimum == Minimum::passes)
            minimumWait->release();
        return f.show(new SplashScreen);
    }

    bool splashShown() const { return qobject_cast<SplashScreen *>(f.navigator->currentPage()) != nullptr; }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        geolocation = std::make_shared<FakeGeolocationPlatform>();
        // A status that leads to no permission request, so cases about other steps are not held up
        // by one.
        geolocation->status = LocationPermission::whileInUse;
        Geolocation::setPlatform(geolocation);
        minimumWait = std::make_unique<TestGate>();
        versionCheckEnds = std::make_unique<TestGate>();
        versionCheckEnds->release();
        minimumAsked.reset();
        versionChecks = 0;
        versionCheckThrows = false;
        SplashScreen::setMinimumWaitForTests([this](std::chrono::milliseconds m) { return waitForMinimum(m); });
        SplashScreen::setVersionCheckForTests([this](QWidget *context) { return checkVersion(context); });
    }

    void cleanup()
    {
        f.tearDown();
        Geolocation::setPlatform(nullptr);
        // The installed lambdas capture this test object, so they must not stay behind in the
        // static hooks.
        SplashScreen::setMinimumWaitForTests({});
        SplashScreen::setVersionCheckForTests({});
    }

    void routesByTheStoredAccessToken_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("token") << std::optional<QString>("any-age-token") << true;
        // A token that is stored but empty counts as signed out, just like a missing one.
        QTest::newRow("empty token") << std::optional<QString>("") << false;
        QTest::newRow("no token") << std::optional<QString>() << false;
    }

    void routesByTheStoredAccessToken()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, signedIn);
        if (token)
            awaitTask(SecureStorage::write("access_token", *token));
        LogCapture log({"SplashScreen"});
        SplashScreen *splash = start();
        // The spy is attached after start() has returned, so the count of 1 below also needs the
        // signal to come later, from the event loop.
        QSignalSpy finished(splash, &SplashScreen::finished);
        QTRY_VERIFY(!splashShown());
        QCOMPARE(finished.size(), 1);
        // The splash is replaced, not covered: a depth of 2 would leave it underneath to go back
        // to.
        QCOMPARE(f.navigator->depth(), 1);
        if (signedIn) {
            QCOMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));
        } else {
            QVERIFY(qobject_cast<OnboardingScreen *>(f.navigator->currentPage()));
        }
        const QStringList lines = log.lines();
        // value(0) gives an empty string for an empty log, so a silent splash fails the comparison
        // instead of reading out of range.
        QCOMPARE(lines.value(0), QStringLiteral("🚀 Cinematic Clear Splash: Initializing"));
        QVERIFY(lines.contains(signedIn ? QStringLiteral("✅ User session valid - access token verified")
                                        : QStringLiteral("❌ No access token found - user not logged in")));
        for (const QString &line : lines)
            QVERIFY(!line.contains("any-age-token"));
    }

    void neverLeavesBeforeTheMinimum()
    {
        awaitTask(SecureStorage::write("access_token", "t"));
        LogCapture log({"SplashScreen"});
        start(Minimum::held);
        // Everything else has ended: the session was checked while the minimum runs.
        QTRY_VERIFY(log.lines().contains(QStringLiteral("✅ User session valid - access token verified")));
        QVERIFY(minimumAsked == SplashScreen::kMinimumDisplay);
        QCoreApplication::processEvents();
        QVERIFY(splashShown());
        // The gate for the version check is open here, so a count of 0 shows that the check is not
        // started until the minimum has passed.
        QCOMPARE(versionChecks, 0);

        minimumWait->release();
        QTRY_VERIFY(!splashShown());
        QCOMPARE(versionChecks, 1);   // the check runs after the waits
    }

    void waitsForTheVersionCheck()
    {
        // Replaces the gate that init() opened. This has to come before start(), because
        // checkVersion() waits on whichever gate is in place when it runs.
        versionCheckEnds = std::make_unique<TestGate>();
        start();
        QTRY_COMPARE(versionChecks, 1);
        QCoreApplication::processEvents();
        QVERIFY(splashShown());   // an update dialog keeps the splash
        versionCheckEnds->release();
        QTRY_VERIFY(!splashShown());
    }

    void aFailingVersionCheckIsIgnored()
    {
        versionCheckThrows = true;
        start();
        // No token is stored, so onboarding is the normal destination. Reaching it shows that the
        // thrown error did not stop the routing.
        QTRY_VERIFY(qobject_cast<OnboardingScreen *>(f.navigator->currentPage()));
    }

    void asksForThePermissionOnlyWhenDenied_data()
    {
        QTest::addColumn<LocationPermission>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("denied") << LocationPermission::denied << 1;
        // A permanent refusal is checked but not followed by a request, unlike a plain denial.
        QTest::newRow("denied for good") << LocationPermission::deniedForever << 0;
        QTest::newRow("granted while in use") << LocationPermission::whileInUse << 0;
        QTest::newRow("always") << LocationPermission::always << 0;
    }

    void asksForThePermissionOnlyWhenDenied()
    {
        QFETCH(LocationPermission, status);
        QFETCH(int, requests);
        geolocation->status = status;
        start();
        QTRY_VERIFY(!splashShown());
        QCOMPARE(geolocation->checkCount, 1);
        QCOMPARE(geolocation->requestCount, requests);
    }

    void aPermissionFailureIsLoggedAndStartUpGoesOn()
    {
        geolocation->failCheck = true;
        LogCapture log({"SplashScreen"});
        start();
        QTRY_VERIFY(!splashShown());
        QVERIFY(log.lines().contains(QStringLiteral("Error requesting location permission: Location services are not available")));
    }

    void nothingHappensWhenTheSplashIsGone()
    {
        LogCapture log({"SplashScreen"});
        // The QPointer turns null when the splash is destroyed, which is how the test waits for
        // its deletion.
        QPointer<SplashScreen> splash = start(Minimum::held);
        auto *other = new QWidget;
        (void)f.navigator->pushReplacement(other);
        // The splash is gone and its other start-up work has ended; only then its minimum ends.
        QTRY_VERIFY(!splash);
        QTRY_VERIFY(log.lines().contains(QStringLiteral("❌ No access token found - user not logged in")));
        // Ends the wait of a splash that no longer exists. Start-up must not go on from here, or
        // it would replace the new page or run the version check.
        minimumWait->release();
        QCoreApplication::processEvents();
        QCOMPARE(f.navigator->currentPage(), other);
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(versionChecks, 0);
    }

    void twoStartsDrawTheSameBeams()
    {
        const QList<BeamStar> first = SplashScreen::generateStars();
        const QList<BeamStar> second = SplashScreen::generateStars();
        QCOMPARE(first.size(), 80);
        // rgb() leaves out transparency, so two colours that differ in alpha alone count as the
        // same palette entry.
        const QSet<QRgb> palette{QColor(Qt::white).rgb(), QColor(0x29, 0x62, 0xFF).rgb(), QColor(0x18, 0xFF, 0xFF).rgb(),
                                 QColor(0xB3, 0x88, 0xFF).rgb()};
        QSet<QRgb> used;
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(first[i].angle, second[i].angle);
            QCOMPARE(first[i].color, second[i].color);
            // Delays rise evenly from 0 and stay below 0.5: star 40 gets 40 / 80 * 0.5 = 0.25, and
            // the last one, star 79, gets 0.49375.
            QCOMPARE(first[i].delay, i / 80.0 * 0.5);
            QVERIFY(first[i].angle >= 0 && first[i].angle < 2 * M_PI);
            QVERIFY(palette.contains(first[i].color.rgb()));
            used.insert(first[i].color.rgb());
        }
        // The loop proved that no colour lies outside the palette. Equality of the sets adds that
        // all four are used.
        QCOMPARE(used, palette);
    }
};

DORMEK_TEST_MAIN(TestSplashScreen)
} // namespace test_splash_screen

#include "test_splash_screen.moc"
