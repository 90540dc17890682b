#include "auth/onboarding_screen.h"
#include "auth/splash_screen.h"
#include "auth_screen_fixture.h"
#include "platform/geolocation.h"
#include <QElapsedTimer>
#include <qcoro/qcorotimer.h>

class TestSplashScreen : public QObject
{
    Q_OBJECT
    AuthScreenFixture f;
    std::shared_ptr<FakeGeolocationPlatform> geolocation;
    int versionChecks = 0;
    qint64 versionCheckAt = -1;
    std::chrono::milliseconds versionCheckTakes{0};
    bool versionCheckThrows = false;
    QElapsedTimer clock;

    static constexpr int kMinimumMs = 250;

    SplashScreen *start()
    {
        clock.start();
        return f.show(new SplashScreen);
    }

    bool splashShown() const { return qobject_cast<SplashScreen *>(f.navigator->currentPage()) != nullptr; }

private Q_SLOTS:
    void init()
    {
        f.setUp();
        geolocation = std::make_shared<FakeGeolocationPlatform>();
        geolocation->status = LocationPermission::whileInUse;
        Geolocation::setPlatform(geolocation);
        versionChecks = 0;
        versionCheckAt = -1;
        versionCheckTakes = std::chrono::milliseconds(0);
        versionCheckThrows = false;
        SplashScreen::setMinimumDisplayForTests(std::chrono::milliseconds(kMinimumMs));
        SplashScreen::setVersionCheckForTests([this](QWidget *context) -> QCoro::Task<> {
            ++versionChecks;
            versionCheckAt = clock.elapsed();
            if (!qobject_cast<SplashScreen *>(context))
                throw std::runtime_error("the version check needs the splash as its context");
            if (versionCheckTakes.count() > 0)
                co_await QCoro::sleepFor(versionCheckTakes);
            if (versionCheckThrows)
                throw std::runtime_error("version file unreachable");
        });
    }

    void cleanup()
    {
        f.tearDown();
        Geolocation::setPlatform(nullptr);
        SplashScreen::setMinimumDisplayForTests(std::nullopt);
        SplashScreen::setVersionCheckForTests({});
    }

    void routesByTheStoredAccessToken_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("token") << std::optional<QString>("any-age-token") << true;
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
        QSignalSpy finished(splash, &SplashScreen::finished);
        QTRY_VERIFY(!splashShown());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(f.navigator->depth(), 1);
        if (signedIn) {
            QCOMPARE(f.topPlaceholder(), QStringLiteral("StoreSelectionScreen"));
        } else {
            QVERIFY(qobject_cast<OnboardingScreen *>(f.navigator->currentPage()));
        }
        const QStringList lines = log.lines();
        QCOMPARE(lines.value(0), QStringLiteral("🚀 Cinematic Clear Splash: Initializing"));
        QVERIFY(lines.contains(signedIn ? QStringLiteral("✅ User session valid - access token verified")
                                        : QStringLiteral("❌ No access token found - user not logged in")));
        for (const QString &line : lines)
            QVERIFY(!line.contains("any-age-token"));
    }

    void neverLeavesBeforeTheMinimum()
    {
        awaitTask(SecureStorage::write("access_token", "t"));
        start();
        spinEventLoop(kMinimumMs - 80);
        QVERIFY(splashShown());
        QTRY_VERIFY(!splashShown());
        QVERIFY2(clock.elapsed() >= kMinimumMs, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(versionChecks, 1);
        QVERIFY(versionCheckAt >= kMinimumMs);   // the check runs after the waits
    }

    void waitsForTheVersionCheck()
    {
        versionCheckTakes = std::chrono::milliseconds(400);
        start();
        QTRY_COMPARE(versionChecks, 1);
        spinEventLoop(250);
        QVERIFY(splashShown());   // an update dialog keeps the splash
        QTRY_VERIFY(!splashShown());
        QVERIFY(clock.elapsed() >= kMinimumMs + 400);
    }

    void aFailingVersionCheckIsIgnored()
    {
        versionCheckThrows = true;
        start();
        QTRY_VERIFY(qobject_cast<OnboardingScreen *>(f.navigator->currentPage()));
    }

    void asksForThePermissionOnlyWhenDenied_data()
    {
        QTest::addColumn<LocationPermission>("status");
        QTest::addColumn<int>("requests");
        QTest::newRow("denied") << LocationPermission::denied << 1;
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
        SplashScreen *splash = start();
        QSignalSpy finished(splash, &SplashScreen::finished);
        auto *other = new QWidget;
        (void)f.navigator->pushReplacement(other);
        spinEventLoop(kMinimumMs + 150);
        QCOMPARE(f.navigator->currentPage(), other);
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(versionChecks, 0);
    }

    void twoStartsDrawTheSameBeams()
    {
        const QList<BeamStar> first = SplashScreen::generateStars();
        const QList<BeamStar> second = SplashScreen::generateStars();
        QCOMPARE(first.size(), 80);
        const QSet<QRgb> palette{QColor(Qt::white).rgb(), QColor(0x29, 0x62, 0xFF).rgb(), QColor(0x18, 0xFF, 0xFF).rgb(),
                                 QColor(0xB3, 0x88, 0xFF).rgb()};
        QSet<QRgb> used;
        for (int i = 0; i < first.size(); ++i) {
            QCOMPARE(first[i].angle, second[i].angle);
            QCOMPARE(first[i].color, second[i].color);
            QCOMPARE(first[i].delay, i / 80.0 * 0.5);
            QVERIFY(first[i].angle >= 0 && first[i].angle < 2 * M_PI);
            QVERIFY(palette.contains(first[i].color.rgb()));
            used.insert(first[i].color.rgb());
        }
        QCOMPARE(used, palette);
    }
};

QTEST_MAIN(TestSplashScreen)
#include "test_splash_screen.moc"
