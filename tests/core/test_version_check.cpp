/*
 * Drives the desktop update check against a fake HTTP server and records what it would have shown
 * or opened. init() points DORMEK_WEBSITE_URL at that server and installs a dialog presenter and a
 * URL opener that append to shown and opened. The check tests script an answer for
 * /api/store-app-version.json, run checkForUpdates() and compare its result, the log and those
 * lists. Version comparison is tested directly, without the server. The hooks and the version
 * override are static, so cleanup() takes them back after every test.
 */
#include "core/version_check_service.h"
#include "core/version_utils.h"
#include "support/fake_backend.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_reset.h"
#include <QUrl>
#include <QWidget>
#include <QtTest>

namespace test_version_check {

// Qt Test feeds each _data slot's rows to the slot of the same name and runs init() and cleanup()
// around every row, so rows share neither a server nor recorded calls.
class TestVersionCheck : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    QList<UpdateDialogRequest> shown;
    QList<QUrl> opened;

private Q_SLOTS:
    void init()
    {
        resetAllForTests();
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        // Must be in place before a check runs, because the check takes its host from here; the
        // default download address is built on the same root.
        qputenv("DORMEK_WEBSITE_URL", backend->rootUrl().toUtf8());
        shown.clear();
        opened.clear();
        // This presenter finishes at once, as if the user closed the dialog immediately, so
        // checkForUpdates() can be awaited straight through.
        WindowsVersionCheckService::setDialogPresenter([this](QWidget *, UpdateDialogRequest request) -> QCoro::Task<> {
            shown.append(request);
            co_return;
        });
        // Returning true reports a successful launch; openDownloadUrl() swaps in an opener whose
        // answer varies.
        WindowsVersionCheckService::setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }

    void cleanup()
    {
        // May already be null after unreachableHost(), which deletes the server itself; deleting
        // null does nothing.
        delete backend;
        backend = nullptr;
        // The installed lambdas hold this, and some tests install ones that refer to their own
        // locals. Dropping them here keeps a later call from reaching variables that are gone,
        // even when a test returned early on a failed check.
        WindowsVersionCheckService::setDialogPresenter({});
        WindowsVersionCheckService::setUrlOpener({});
        // nullopt brings back the built-in version. An empty string would not: it stands for an
        // installed version that cannot be read.
        VersionUtils::setCurrentAppVersionForTests(std::nullopt);
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("build suffix ignored") << "1.2.3+45" << "1.2.3" << 0;
        QTest::newRow("missing part is zero") << "1.2" << "1.2.0" << 0;
        // Compared as text, "1.10.0" would sort before "1.9.9"; as numbers, 10 beats 9 in the
        // second part and the result is 1.
        QTest::newRow("numeric, not textual") << "1.10.0" << "1.9.9" << 1;
        QTest::newRow("non-number part is zero") << "1.a" << "1.0" << 0;
        QTest::newRow("single parts") << "2" << "10" << -1;
        QTest::newRow("longer list decides") << "1.0.0.1" << "1.0" << 1;
        QTest::newRow("suffix on both") << "1.0.1+9" << "1.0.2+1" << -1;
    }

    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(VersionUtils::compareVersions(a, b), expected);
        // Swapping the arguments must flip the sign, so each row also covers the opposite order;
        // an expected 0 stays 0.
        QCOMPARE(VersionUtils::compareVersions(b, a), -expected);
    }

    void isVersionOutdated_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<bool>("outdated");
        QTest::newRow("below") << "1.0.1" << "1.0.2" << true;
        QTest::newRow("equal") << "1.0.1" << "1.0.1" << false;
        QTest::newRow("above") << "1.1.0" << "1.0.9" << false;
        QTest::newRow("installed with build number") << "1.0.1+7" << "1.0.1" << false;
        // An unreadable version counts as not outdated, even against 9.9.9, so such an install is
        // not told to update.
        QTest::newRow("installed version unreadable") << "" << "9.9.9" << false;
    }

    void isVersionOutdated()
    {
        QFETCH(QString, installed);
        QFETCH(QString, minimum);
        QFETCH(bool, outdated);
        VersionUtils::setCurrentAppVersionForTests(installed);
        // Shows that the empty override really takes the "Unknown" path, so the false below is not
        // the result of an ordinary comparison.
        if (installed.isEmpty())
            QCOMPARE(VersionUtils::getCurrentAppVersion(), QStringLiteral("Unknown"));
        QCOMPARE(VersionUtils::isVersionOutdated(minimum), outdated);
    }

    void installedVersionComesFromTheBuild()
    {
        // Relies on no override being left over from isVersionOutdated(). The literal below ties
        // the rows to the build: raising DORMEK_VERSION fails here, and the versionFile rows then
        // need new numbers too.
        QCOMPARE(VersionUtils::getCurrentAppVersion(), QStringLiteral(DORMEK_VERSION));
        // The desktop check compares against this built-in value; every row below uses it as it is.
        QCOMPARE(VersionUtils::getCurrentAppVersion(), QStringLiteral("1.0.1"));
    }

    void versionFile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("dialog");      // "", "forced" or "optional"
        QTest::addColumn<QString>("latest");      // version shown in the dialog
        QTest::addColumn<QString>("logLine");     // a line that must be logged

        QTest::newRow("up to date")
            << 200 << QByteArray(R"({"min_version":"1.0.0","latest_version":"1.0.1"})") << false << "" << ""
            << "✅ WindowsVersionCheck: App is up to date!";
        // 1.0.1 is not below the default minimum 1.0.0, so nothing is forced, but it is below
        // 1.0.2, so the update is offered.
        QTest::newRow("optional, minimum defaults to 1.0.0")
            << 200 << QByteArray(R"({"latest_version":"1.0.2"})") << true << "optional" << "1.0.2"
            << "💡 WindowsVersionCheck: Optional update available (1.0.1 → 1.0.2)";
        // With no latest_version the minimum stands in for it. 1.0.1 is below 1.1 because 0 is
        // less than 1 in the second part, and the dialog shows "1.1" as written, not padded.
        QTest::newRow("forced, latest defaults to minimum")
            << 200 << QByteArray(R"({"min_version":"1.1"})") << true << "forced" << "1.1"
            << "🚨 WindowsVersionCheck: FORCED update required! (1.0.1 < 1.1)";
        // Neither version is newer than 1.0.1, so the flag alone brings up the dialog.
        QTest::newRow("force_update forces a current version")
            << 200 << QByteArray(R"({"latest_version":"1.0.1","force_update":true})") << true << "forced" << "1.0.1"
            << "📊 WindowsVersionCheck: Current=1.0.1, Min=1.0.0, Latest=1.0.1";
        QTest::newRow("fourth part ignored")
            << 200 << QByteArray(R"({"latest_version":"1.0.1.9"})") << false << "" << ""
            << "✅ WindowsVersionCheck: App is up to date!";
        // Here "x" is an error, not the zero that VersionUtils::compareVersions() makes of it. The
        // latest version defaults to the same text, so no optional update is offered either.
        QTest::newRow("unparsable minimum counts as not lower")
            << 200 << QByteArray(R"({"min_version":"1.0.x"})") << false << "" << ""
            << "❌ WindowsVersionCheck: Error comparing versions \"1.0.1\" vs \"1.0.x\"";
        // A string in place of a boolean ends the whole check, although 2.0.0 alone would have
        // called for a dialog.
        QTest::newRow("wrongly typed flag fails the check")
            << 200 << QByteArray(R"({"latest_version":"2.0.0","force_update":"yes"})") << false << "" << ""
            << "❌ WindowsVersionCheck: Error checking for updates: ";
        QTest::newRow("wrongly typed version fails the check")
            << 200 << QByteArray(R"({"min_version":2})") << false << "" << ""
            << "❌ WindowsVersionCheck: Error checking for updates: ";
        // The body names a newer version, which shows that it is not used when the status is an
        // error.
        QTest::newRow("server error")
            << 503 << QByteArray(R"({"latest_version":"9.0.0"})") << false << "" << ""
            << "❌ WindowsVersionCheck: Server returned 503";
        // A body that cannot be read as a JSON object is logged under the same "Network error"
        // words as a failed connection.
        QTest::newRow("not JSON")
            << 200 << QByteArray("<html>maintenance</html>") << false << "" << ""
            << "❌ WindowsVersionCheck: Network error: ";
        QTest::newRow("JSON but not an object")
            << 200 << QByteArray(R"(["1.0.2"])") << false << "" << ""
            << "❌ WindowsVersionCheck: Network error: ";
    }

    void versionFile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, answer);
        QFETCH(QString, dialog);
        QFETCH(QString, latest);
        QFETCH(QString, logLine);
        backend->on("GET", "/api/store-app-version.json", FakeResponse::text(status, body, "application/json"));
        LogCapture log({QStringLiteral("WindowsVersionCheck")});
        QWidget screen;

        auto outcome = awaitTask(WindowsVersionCheckService::checkForUpdates(&screen));
        QVERIFY(outcome.ok());
        QCOMPARE(*outcome.value, answer);
        // value(0) gives an empty string when nothing was logged, so the comparison fails cleanly
        // instead of indexing past the end.
        QCOMPARE(log.lines().value(0), QStringLiteral("🔍 WindowsVersionCheck: Checking for updates..."));
        const QStringList lines = log.lines();
        // Matched by prefix, so rows can leave out the exception text that follows "Error checking
        // for updates: " and "Network error: ".
        QVERIFY2(std::any_of(lines.begin(), lines.end(), [&](const QString &l) { return l.startsWith(logLine); }),
                 qPrintable(lines.join(QLatin1Char('\n'))));

        if (dialog.isEmpty()) {
            QVERIFY(shown.isEmpty());
        } else {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].forced, dialog == QLatin1String("forced"));
            QCOMPARE(shown[0].currentVersion, QStringLiteral("1.0.1"));
            QCOMPARE(shown[0].latestVersion, latest);
            // No row supplies release_notes or download_url, so these are the defaults: a fixed
            // sentence, and /download under the website root.
            QCOMPARE(shown[0].releaseNotes, QStringLiteral("A new version is available."));
            QCOMPARE(shown[0].downloadUrl, backend->rootUrl() + QStringLiteral("/download"));
        }

        // A plain GET: none of the back-end's headers.
        const auto requests = backend->requestsTo("GET", "/api/store-app-version.json");
        // Exactly one request for every row, the 503 included, so a failed fetch is not retried.
        QCOMPARE(requests.size(), 1);
        QVERIFY(!requests[0].hasHeader("authorization"));
        QVERIFY(!requests[0].hasHeader("content-type"));
    }

    // Values given in the file replace the defaults, and the unknown key does not upset the check.
    // 1.0.1 lies between 1.0.0 and 1.2.0, so the dialog is optional.
    void fileValuesReachTheDialog()
    {
        backend->on("GET", "/api/store-app-version.json",
                    FakeResponse::json(200, Json{{"min_version", "1.0.0"},
                                                 {"latest_version", "1.2.0"},
                                                 {"download_url", "https://downloads.example.com/setup"},
                                                 {"release_notes", "Faster printing."},
                                                 {"unknown_key", 5}}));
        QWidget screen;
        auto outcome = awaitTask(WindowsVersionCheckService::checkForUpdates(&screen));
        QVERIFY(outcome.ok() && *outcome.value);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].downloadUrl, QStringLiteral("https://downloads.example.com/setup"));
        QCOMPARE(shown[0].releaseNotes, QStringLiteral("Faster printing."));
        QVERIFY(!shown[0].forced);
    }

    void fetchIsBounded()
    {
        // Cut to 200 ms so that the hanging answer ends the check quickly; the log line expected
        // below gives the same limit as 0.2 seconds.
        WindowsVersionCheckService::setFetchTimeoutForTests(std::chrono::milliseconds(200));
        backend->on("GET", "/api/store-app-version.json", FakeResponse::hang());
        LogCapture log({QStringLiteral("WindowsVersionCheck")});
        QWidget screen;
        auto outcome = awaitTask(WindowsVersionCheckService::checkForUpdates(&screen), 5000);
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QVERIFY(log.lines().contains(QStringLiteral("❌ WindowsVersionCheck: Network error: TimeoutException: No answer within 0.2 seconds")));
        QVERIFY(log.lines().contains(QStringLiteral("⚠️ WindowsVersionCheck: Could not fetch version info")));
        QVERIFY(shown.isEmpty());
    }

    void unreachableHost()
    {
        // Read before the server is deleted. The variable then names an address where the fake
        // server no longer listens, and the check must answer false instead of raising.
        const QString root = backend->rootUrl();
        delete backend;
        // Without this, cleanup() would delete the server a second time.
        backend = nullptr;
        qputenv("DORMEK_WEBSITE_URL", root.toUtf8());
        QWidget screen;
        auto outcome = awaitTask(WindowsVersionCheckService::checkForUpdates(&screen));
        QVERIFY(outcome.ok());
        QVERIFY(!*outcome.value);
        QVERIFY(shown.isEmpty());
    }

    // The check awaits the presenter, so a caller may rely on the dialog being closed once it has
    // the answer.
    void answersOnlyAfterTheDialogCloses()
    {
        backend->on("GET", "/api/store-app-version.json", FakeResponse::json(200, Json{{"latest_version", "1.0.2"}}));
        TestGate closed;   // released when the user closes the dialog
        WindowsVersionCheckService::setDialogPresenter([&](QWidget *, UpdateDialogRequest request) -> QCoro::Task<> {
            shown.append(request);
            co_await closed.wait();
        });
        QWidget screen;
        auto outcome = startTask(WindowsVersionCheckService::checkForUpdates(&screen));
        QTRY_COMPARE(shown.size(), 1);
        // Gives a check that did not wait for the dialog the chance to finish, so that the next
        // line would catch it.
        QCoreApplication::processEvents();
        QVERIFY(!outcome->finished);
        closed.release();
        QTRY_VERIFY(outcome->finished);
        QVERIFY(outcome->ok() && *outcome->value);
    }

    void screenGoneBeforeTheDialog()
    {
        backend->on("GET", "/api/store-app-version.json", FakeResponse::json(200, Json{{"min_version", "2.0.0"}}));
        // Holding the answer keeps the check suspended in its fetch while the screen is deleted.
        backend->hold("GET", "/api/store-app-version.json");
        auto *screen = new QWidget;
        auto outcome = startTask(WindowsVersionCheckService::checkForUpdates(screen));
        // Waits until the request has reached the server; deleting the screen earlier would not
        // test a loss in mid-fetch.
        QTRY_COMPARE(backend->heldCount("GET", "/api/store-app-version.json"), 1);
        delete screen;
        QVERIFY(backend->release("GET", "/api/store-app-version.json"));
        QTRY_VERIFY(outcome->finished);
        // Still true, since 1.0.1 is below 2.0.0. A true answer therefore means an update is due,
        // not that a dialog was shown.
        QVERIFY(outcome->ok() && *outcome->value);
        QVERIFY(shown.isEmpty());
    }

    void openDownloadUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("openerAnswer");
        // Whether the opener is called at all. A refused launch and a rejected address log the
        // same "Cannot launch URL" line, so the log alone cannot tell them apart.
        QTest::addColumn<bool>("handedToBrowser");
        QTest::addColumn<QString>("logLine");
        QTest::newRow("https") << "https://downloads.example.com/setup.exe" << true << true
                               << "🌐 WindowsVersionCheck: Opened download URL: https://downloads.example.com/setup.exe";
        QTest::newRow("http") << "http://downloads.example.com/" << true << true
                              << "🌐 WindowsVersionCheck: Opened download URL: http://downloads.example.com/";
        QTest::newRow("browser refuses") << "https://downloads.example.com/" << false << true
                                         << "❌ WindowsVersionCheck: Cannot launch URL: https://downloads.example.com/";
        // In this and the next two rows the opener would answer true, so an address that slipped
        // through would show in both the call count and the log.
        QTest::newRow("local file never opened") << "file:///etc/passwd" << true << false
                                                 << "❌ WindowsVersionCheck: Cannot launch URL: file:///etc/passwd";
        QTest::newRow("script never opened") << "javascript:alert(1)" << true << false
                                             << "❌ WindowsVersionCheck: Cannot launch URL: javascript:alert(1)";
        QTest::newRow("program never opened") << "C:\\Windows\\notepad.exe" << true << false
                                              << "❌ WindowsVersionCheck: Cannot launch URL: C:\\Windows\\notepad.exe";
    }

    void openDownloadUrl()
    {
        QFETCH(QString, url);
        QFETCH(bool, openerAnswer);
        QFETCH(bool, handedToBrowser);
        QFETCH(QString, logLine);
        // Replaces the recorder from init() so that the row decides the browser's answer. It
        // refers to a local, so it must not outlive this test; cleanup() removes it.
        WindowsVersionCheckService::setUrlOpener([&](const QUrl &u) {
            opened.append(u);
            return openerAnswer;
        });
        LogCapture log({QStringLiteral("WindowsVersionCheck")});
        WindowsVersionCheckService::openDownloadUrl(url);
        QCOMPARE(opened.size(), handedToBrowser ? 1 : 0);
        // Compares the whole list, so a second log line would fail the row as well.
        QCOMPARE(log.lines(), QStringList{logLine});
    }
};

DORMEK_TEST_MAIN(TestVersionCheck)
} // namespace test_version_check

#include "test_version_check.moc"
