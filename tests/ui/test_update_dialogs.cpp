/*
 * Drives the update notices from a faked server answer to the click of a button. A test registers
 * the version JSON on the backend, starts the check as a task, waits until the overlay host shows
 * one modal dialog, and then reads labels and presses buttons by object name. The task stays
 * unfinished while its dialog is open, so outcome->finished tells whether the dialog has let go.
 * Links end in a test opener that records them in a list and starts no browser. The notice for an
 * outdated version is presented directly, with no server answer.
 */
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/version_check_service.h"
#include "platform/url_launcher.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/navigator.h"
#include "ui/overlays/outdated_version_dialog.h"
#include "ui/overlays/overlay_host.h"
#include "ui/overlays/update_dialog.h"
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

namespace test_update_dialogs {

class TestUpdateDialogs : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    QWidget *window = nullptr;
    OverlayHost *host = nullptr;
    // The addresses passed to the test opener since init(), in the order of the clicks.
    QList<QUrl> opened;

    // Call this only while a dialog is open. A label that is not there gives "<missing>", so the
    // comparison fails with a readable value.
    QString labelText(const char *name) const
    {
        auto *label = host->topModalContent()->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<missing>");
    }
    // Gives null when the dialog has no such button, which is how the forced dialog is shown to
    // have no Later.
    QPushButton *button(const char *name) const
    {
        return host->topModalContent()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    // Every way a person might try to get rid of a dialog without choosing.
    void tryToDismiss()
    {
        QWidget *barrier = window->findChild<QWidget *>(QStringLiteral("dialogBarrier"));
        QVERIFY(barrier);
        // A click without a position would go to the middle of the barrier; this one goes close to
        // its corner, beside the dialog.
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(3, 3));
        // The keys are sent to a button inside the dialog, so both dialogs tested this way need
        // one with this name.
        QTest::keyClick(button("downloadUpdateButton"), Qt::Key_Escape);
        QTest::keyClick(button("downloadUpdateButton"), Qt::Key_Back);
        // A dismissed dialog would be gone by now.
        spinEventLoop(20);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        // As the application frame installs them.
        UpdateDialog::install();
        // The real launcher stays in the path, and init() replaces only its last step, so its
        // handling of addresses is tested too.
        WindowsVersionCheckService::setUrlOpener(&UrlLauncher::launch);
    }

    void init()
    {
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        // Set only when the server is running and again for each test, because each test has a new
        // backend. The fallback download page is built on this address as well.
        qputenv("DORMEK_WEBSITE_URL", backend->rootUrl().toUtf8());
        window = new QWidget;
        window->resize(1000, 700);
        host = new OverlayHost(window);
        window->show();
        opened.clear();
        // Returning true reports the link as opened. The lambda captures this object, so cleanup()
        // takes it out again.
        UrlLauncher::setOpenerForTests([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
    }

    void cleanup()
    {
        // Only the window is deleted: the host was built on it, and its pointer is just cleared.
        delete window;
        window = nullptr;
        host = nullptr;
        delete backend;
        backend = nullptr;
        UrlLauncher::setOpenerForTests({});
    }

    void forcedDialogCannotBeDismissed()
    {
        // The running version is 1.0.1, so a min_version of 2.0.0 is enough to force the update,
        // without a force_update entry.
        backend->on("GET", "/api/store-app-version.json",
                    FakeResponse::json(200, Json{{"min_version", "2.0.0"},
                                                 {"download_url", "https://downloads.example.com/setup.exe"},
                                                 {"release_notes", "Security fixes."}}));
        // Started but not awaited: the check ends only when its dialog closes, so waiting here
        // would never get to the clicks below.
        auto outcome = startTask(WindowsVersionCheckService::checkForUpdates(window));
        QTRY_COMPARE(host->modalCount(), 1);
        QCOMPARE(labelText("updateTitle"), QStringLiteral("Update Required"));
        QCOMPARE(labelText("updateCurrentVersion"), QStringLiteral("v1.0.1"));
        // The answer has no latest_version, so the minimum version is shown in its place.
        QCOMPARE(labelText("updateLatestVersion"), QStringLiteral("v2.0.0"));
        QCOMPARE(labelText("updateReleaseNotes"), QStringLiteral("Security fixes."));
        QCOMPARE(labelText("updateForcedNote"), QStringLiteral("You must update to continue using the app."));
        QVERIFY(!button("laterButton"));
        QCOMPARE(button("downloadUpdateButton")->text(), QStringLiteral("Download Update"));

        tryToDismiss();
        QCOMPARE(host->modalCount(), 1);
        QVERIFY(!outcome->finished);

        // Download opens the page and the dialog stays.
        QTest::mouseClick(button("downloadUpdateButton"), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://downloads.example.com/setup.exe"))});
        QCOMPARE(host->modalCount(), 1);
        QVERIFY(!outcome->finished);

        // Only the end of the application removes it.
        host->closeTop();
        QTRY_VERIFY(outcome->finished);
        // Closing from code ends the check just as Later does in the optional dialog: without an
        // error and with the value true.
        QVERIFY(outcome->ok() && *outcome->value);
    }

    void optionalDialogClosesWithLater()
    {
        // 1.0.2 is newer than 1.0.1 and nothing sets a minimum, so the update is optional. There
        // is no download_url either, so Download opens /download under the website address.
        backend->on("GET", "/api/store-app-version.json",
                    FakeResponse::json(200, Json{{"latest_version", "1.0.2"}, {"release_notes", "<b>Faster</b> printing"}}));
        auto outcome = startTask(WindowsVersionCheckService::checkForUpdates(window));
        QTRY_COMPARE(host->modalCount(), 1);
        QCOMPARE(labelText("updateTitle"), QStringLiteral("Update Available"));
        QCOMPARE(labelText("updateCurrentVersion"), QStringLiteral("v1.0.1"));
        QCOMPARE(labelText("updateLatestVersion"), QStringLiteral("v1.0.2"));
        // Texts from the file are shown as written, never as markup.
        QCOMPARE(labelText("updateReleaseNotes"), QStringLiteral("<b>Faster</b> printing"));
        QCOMPARE(host->topModalContent()->findChild<QLabel *>(QStringLiteral("updateReleaseNotes"))->textFormat(),
                 Qt::PlainText);
        QVERIFY(!host->topModalContent()->findChild<QLabel *>(QStringLiteral("updateForcedNote")));
        QVERIFY(host->topModalContent()->maximumWidth() <= UpdateDialog::kMaxWidth);

        QTest::mouseClick(button("downloadUpdateButton"), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(backend->rootUrl() + QStringLiteral("/download"))});
        // Download does not count as closing, even in a dialog that may be dismissed.
        QCOMPARE(host->modalCount(), 1);

        QTest::mouseClick(button("laterButton"), Qt::LeftButton);
        QTRY_VERIFY(outcome->finished);
        QCOMPARE(host->modalCount(), 0);
        QVERIFY(outcome->ok() && *outcome->value);
    }

    void optionalDialogClosesWithATapOutside()
    {
        backend->on("GET", "/api/store-app-version.json", FakeResponse::json(200, Json{{"latest_version", "1.0.2"}}));
        auto outcome = startTask(WindowsVersionCheckService::checkForUpdates(window));
        QTRY_COMPARE(host->modalCount(), 1);
        // The same click that the forced dialog withstands closes this one.
        QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("dialogBarrier")), Qt::LeftButton, {}, QPoint(3, 3));
        QTRY_VERIFY(outcome->finished);
        QVERIFY(outcome->ok() && *outcome->value);
    }

    void downloadAddressThatIsNotAWebPageIsNotOpened()
    {
        // With force_update set, the dialog opens although the answer names no version at all.
        backend->on("GET", "/api/store-app-version.json",
                    FakeResponse::json(200, Json{{"force_update", true}, {"download_url", "file:///C:/setup.exe"}}));
        // Created before the check starts, so that it is listening when the click writes its log
        // line.
        LogCapture log({QStringLiteral("WindowsVersionCheck")});
        auto outcome = startTask(WindowsVersionCheckService::checkForUpdates(window));
        QTRY_COMPARE(host->modalCount(), 1);
        QTest::mouseClick(button("downloadUpdateButton"), Qt::LeftButton);
        // The click is handled before mouseClick() returns, so an empty list here means the
        // address was refused and not that it is still on its way.
        QVERIFY(opened.isEmpty());
        QVERIFY(log.lines().contains(QStringLiteral("❌ WindowsVersionCheck: Cannot launch URL: file:///C:/setup.exe")));
        QCOMPARE(host->modalCount(), 1);
        host->closeTop();
        QTRY_VERIFY(outcome->finished);
    }

    void outdatedVersionNoticeStays()
    {
        // The versions are passed in by the caller and shown as given, without the "v" that the
        // update dialog puts in front.
        auto outcome = startTask(OutdatedVersionDialog::present(window, QStringLiteral("1.0.1"), QStringLiteral("1.2.0")));
        QTRY_COMPARE(host->modalCount(), 1);
        // Both dialogs have the title "Update Required" and the same download button name, so the
        // type is checked to tell them apart.
        QVERIFY(qobject_cast<OutdatedVersionDialog *>(host->topModalContent()));
        QCOMPARE(labelText("outdatedTitle"), QStringLiteral("Update Required"));
        QCOMPARE(labelText("outdatedMessage"),
                 QStringLiteral("This version is no longer supported. Please update the app to continue using our "
                                "services and enjoy the latest features."));
        QCOMPARE(labelText("outdatedCurrentVersionLabel"), QStringLiteral("Current"));
        QCOMPARE(labelText("outdatedCurrentVersion"), QStringLiteral("1.0.1"));
        QCOMPARE(labelText("outdatedRequiredVersionLabel"), QStringLiteral("Required"));
        QCOMPARE(labelText("outdatedRequiredVersion"), QStringLiteral("1.2.0"));

        tryToDismiss();
        QCOMPARE(host->modalCount(), 1);

        QTest::mouseClick(button("downloadUpdateButton"), Qt::LeftButton);
        QCOMPARE(opened, QList<QUrl>{QUrl(OutdatedVersionDialog::storeListingUrl())});
        QCOMPARE(host->modalCount(), 1);
        QVERIFY(!outcome->finished);
        // Closed here so that the task ends before cleanup() deletes the window it was started on.
        host->closeTop();
        QTRY_VERIFY(outcome->finished);
    }
};

DORMEK_TEST_MAIN(TestUpdateDialogs)
} // namespace test_update_dialogs

#include "test_update_dialogs.moc"
