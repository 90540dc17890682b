/*
 * Drives a real debug screen in a shown window and checks what a user would meet: labels, buttons,
 * log lines, snack bars and the clipboard. Each test builds its screen through open(), which also
 * sets the overlay host that the snack bar checks read. Tests that need to hold a fetch open, or
 * need known remote values, install a SlowClient in the configuration service before open(),
 * because the screen reads its settings while it is being opened. After each test, cleanup() drops
 * the window and puts the shared service and the environment back, so the tests do not depend on
 * their order.
 */
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/remote_config_service.h"
#include "core/secure_storage.h"
#include "support/screen_fixture.h"
#include "support/test_gate.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "ui/navigation/navigator.h"   // overlay_host.h needs Navigator complete
#include "ui/overlays/overlay_host.h"
#include "ui/remote_config_debug_screen.h"
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

namespace test_remote_config_debug_screen {

namespace {

// A remote-configuration client whose fetch finds nothing new, once the test releases the gate.
class SlowClient : public RemoteConfigClient
{
public:
    // Holds the fetch open until release(), which lets a test look at the screen in the middle of
    // a refresh.
    TestGate answer;
    // Raised only after the gate has opened, so 1 means the suspended fetch was resumed and ran
    // on.
    int answered = 0;

    // Only the base URL has a remote value. Other keys read as empty, which is how the fallback to
    // built-in defaults gets tested.
    QString getString(const QString &key) override { return key == "baseUrl" ? QStringLiteral("https://remote.example/api/v1") : QString(); }
    bool getBool(const QString &) override { return false; }
    // Differs from the default timeout of 30 that the first test expects, so a card showing 45
    // must have read this client.
    qint64 getInt(const QString &) override { return 45; }
    QCoro::Task<bool> fetchAndActivate() override
    {
        co_await answer.wait();
        ++answered;
        co_return false;
    }
    void setConfigSettings(std::chrono::seconds, std::chrono::seconds) override {}
    QString lastFetchStatus() const override { return QStringLiteral("noFetchYet"); }
    QDateTime lastFetchTime() const override { return QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC); }
};

} // namespace

// QtTest runs the private slots as tests, apart from initTestCase() and cleanup(), which it calls
// before the first test and after each one.
class TestRemoteConfigDebugScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Child of m_window and deleted with it, so the pointer is valid only from open() until
    // cleanup().
    OverlayHost *m_host = nullptr;

    // Builds a fresh window with the screen and an overlay host as children of it. The window is
    // shown because isVisible() on a child is true only when its ancestors are shown too. The
    // caller gets a borrowed pointer: the window deletes the screen, unless a test deletes it
    // first.
    RemoteConfigDebugScreen *open()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(700, 900);
        auto *layout = new QVBoxLayout(m_window.get());
        auto *screen = new RemoteConfigDebugScreen(m_window.get());
        layout->addWidget(screen);
        m_host = new OverlayHost(m_window.get());
        m_window->show();
        return screen;
    }

    // A missing label gives "<missing>" instead of a null access, so the comparison fails with a
    // readable text.
    static QString labelText(QWidget *screen, const QString &name)
    {
        auto *label = screen->findChild<QLabel *>(name);
        return label ? label->text() : QStringLiteral("<missing>");
    }

    // Samples the background by rendering the bar and reading one pixel near its left edge at half
    // height. Call it only once a snack bar is up, as the tests do by waiting for its text first.
    QColor snackColor() const
    {
        QWidget *snack = m_host->currentSnackBar();
        return snack->grab().toImage().pixelColor(8, snack->height() / 2);
    }

private Q_SLOTS:
    void initTestCase()
    {
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
    }

    // QtTest calls this after failed tests as well, so a fake client or a changed environment
    // variable does not reach the next test.
    void cleanup()
    {
        m_window.reset();
        FirebaseRemoteConfigService::setClientForTests(nullptr, false);
        qunsetenv("DORMEK_API_BASE_URL");
    }

    void showsTheDefaultsAndTheNotInitialisedStatus()
    {
        // Capturing has to begin before open(), because the lines checked at the end are written
        // while the screen is built.
        LogCapture log({QStringLiteral("RemoteConfigDebug")});
        auto *screen = open();
        QCOMPARE(labelText(screen, "statusLabel"), QStringLiteral("Not Initialized"));
        QVERIFY(screen->findChild<QLabel *>("statusLabel")->styleSheet().contains(QLatin1String("#f44336")));
        QVERIFY(screen->findChild<QLabel *>("lastRefreshLabel")->isHidden());
        QVERIFY(screen->findChild<QWidget *>("refreshingCard")->isHidden());
        QVERIFY(!screen->findChild<QWidget *>("parameterCards"));
        QVERIFY(!screen->findChild<QLabel *>("noConfigLabel"));

        // Matches every row by its name prefix. The first and last texts pin the order of the rows
        // as well as their number.
        const auto keys = screen->findChildren<QLabel *>(QRegularExpression("^configKey_"));
        QCOMPARE(keys.size(), 35);
        QCOMPARE(keys.first()->text(), QStringLiteral("base_url"));
        QCOMPARE(keys.last()->text(), QStringLiteral("refer_and_earn_screen_data"));
        // With no client installed, the rows show built-in values: the default base URL here and a
        // timeout of 30 below.
        QCOMPARE(labelText(screen, "configValue_base_url"), ApiService::defaultBaseUrl());
        QCOMPARE(labelText(screen, "configValue_is_initialized"), QStringLiteral("false"));
        QCOMPARE(labelText(screen, "configValue_last_fetch_status"), QStringLiteral("null"));
        QCOMPARE(labelText(screen, "configValue_last_fetch_time"), QStringLiteral("null"));
        QCOMPARE(labelText(screen, "configValue_api_timeout_seconds"), QStringLiteral("30"));
        QVERIFY(labelText(screen, "configValue_bottom_nav_tabs").startsWith(QLatin1String("[{id: home, ")));
        QVERIFY(screen->findChild<QLabel *>("configValue_base_url")->textInteractionFlags() & Qt::TextSelectableByMouse);

        QVERIFY(labelText(screen, "instructionsText").contains(QLatin1String("5. Use \"Force Refresh\" to fetch latest values")));
        QCOMPARE(labelText(screen, "instructionsText").split('\n').size(), 6);

        const QStringList lines = log.lines();
        // The exact count also catches a second load during opening, which would add its own pair
        // of lines.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("🐛 RemoteConfigDebugScreen: Initializing debug screen"));
        QCOMPARE(lines[1], QStringLiteral("🔄 RemoteConfigDebugScreen: Loading config data..."));
        QCOMPARE(lines[2], "✅ RemoteConfigDebugScreen: Config data loaded: " + jsonText(screen->configData()));
    }

    // With no client installed the refresh is over when mouseClick() returns, so the status and
    // the log can be compared without waiting.
    void forceRefreshFindsNoNewValues()
    {
        auto *screen = open();
        auto *button = screen->findChild<QPushButton *>("forceRefreshButton");
        QCOMPARE(button->text(), QStringLiteral("Force Refresh"));
        // Begins after open(), which leaves the lines of the first load out of the comparison.
        LogCapture log({QStringLiteral("RemoteConfigDebug")});
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(screen->statusText(), QStringLiteral("No new values available"));
        // The outcome is written before the settings are read again.
        QCOMPARE(log.lines(), (QStringList{"🔄 RemoteConfigDebugScreen: Starting force refresh...",
                                           "✅ RemoteConfigDebugScreen: Force refresh completed: false",
                                           "🔄 RemoteConfigDebugScreen: Loading config data...",
                                           "✅ RemoteConfigDebugScreen: Config data loaded: " + jsonText(screen->configData())}));
        QVERIFY(!screen->isRefreshing());
        QVERIFY(screen->findChild<QLabel *>("lastRefreshLabel")->isVisible());
        QCOMPARE(labelText(screen, "lastRefreshLabel"), QStringLiteral("Last Refresh: No new values available"));
        // The snack bar is polled for, and its colour is read only after its text has been seen.
        QTRY_COMPARE(snackText(m_host), QStringLiteral("No new values available"));
        QCOMPARE(snackColor().name(), QStringLiteral("#ff9800"));
    }

    void refreshingShowsSpinnerAndDisablesTheButtons()
    {
        SlowClient client;
        // Must come before open(). The flag is what the status follows: true gives "Initialized
        // and Ready" in the last test.
        FirebaseRemoteConfigService::setClientForTests(&client, false);
        auto *screen = open();
        auto *button = screen->findChild<QPushButton *>("forceRefreshButton");
        auto *action = screen->findChild<QToolButton *>("forceRefreshAction");
        QCOMPARE(action->toolTip(), QStringLiteral("Force Refresh"));
        // Starts from the tool button, yet the push button is checked too: either one must lock
        // both, or a second refresh could be started during the first. The click returns when the
        // fetch suspends at the gate, so the busy state can be read at once.
        QTest::mouseClick(action, Qt::LeftButton);
        QVERIFY(screen->isRefreshing());
        QCOMPARE(button->text(), QStringLiteral("Refreshing..."));
        QVERIFY(!button->isEnabled());
        QVERIFY(!action->isEnabled());
        QVERIFY(screen->findChild<QWidget *>("refreshingCard")->isVisible());
        // Still hidden, because no refresh has finished and there is no outcome to show.
        QVERIFY(screen->findChild<QLabel *>("lastRefreshLabel")->isHidden());

        client.answer.release();
        QTRY_VERIFY(!screen->isRefreshing());
        QCOMPARE(button->text(), QStringLiteral("Force Refresh"));
        QVERIFY(button->isEnabled());
        QVERIFY(action->isEnabled());
        QVERIFY(screen->findChild<QWidget *>("refreshingCard")->isHidden());
        QCOMPARE(labelText(screen, "lastRefreshLabel"), QStringLiteral("Last Refresh: No new values available"));
        // This text comes from the client, so the row shows that the settings were read from it.
        QCOMPARE(labelText(screen, "configValue_last_fetch_status"), QStringLiteral("noFetchYet"));
        QTRY_COMPARE(snackText(m_host), QStringLiteral("No new values available"));
    }

    void closingDuringARefreshIsSafe()
    {
        SlowClient client;
        FirebaseRemoteConfigService::setClientForTests(&client, false);
        auto *screen = open();
        QTest::mouseClick(screen->findChild<QPushButton *>("forceRefreshButton"), Qt::LeftButton);
        // Deletes the screen while its fetch is suspended. The client and the window stay alive,
        // so only the screen is gone when the fetch resumes.
        delete screen;
        client.answer.release();
        // Waiting for the count proves that the fetch really resumed after the deletion; otherwise
        // the check below could pass simply by running too early.
        QTRY_COMPARE(client.answered, 1);
        QVERIFY(!m_host->currentSnackBar());
    }

    void reloadReadsTheSettingsAgainAndKeepsTheStatus()
    {
        auto *screen = open();
        QTest::mouseClick(screen->findChild<QPushButton *>("forceRefreshButton"), Qt::LeftButton);
        // Set after the screen has loaded, so the new address can appear only if the reload reads
        // the settings again.
        qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:9/api/v1");
        LogCapture log({QStringLiteral("RemoteConfigDebug")});
        QTest::mouseClick(screen->findChild<QPushButton *>("reloadDataButton"), Qt::LeftButton);
        QCOMPARE(labelText(screen, "configValue_base_url"), QStringLiteral("http://127.0.0.1:9/api/v1"));
        QCOMPARE(labelText(screen, "configValue_bare_base_url"), QStringLiteral("http://127.0.0.1:9"));
        // The earlier refresh left this text; a reload must not clear it or pass itself off as a
        // refresh.
        QCOMPARE(screen->statusText(), QStringLiteral("No new values available"));
        QCOMPARE(log.lines().first(), QStringLiteral("🔄 RemoteConfigDebugScreen: Manual reload requested"));
        // Rows are replaced, not added: a reload that kept the old ones would give 70.
        QCOMPARE(screen->findChildren<QLabel *>(QRegularExpression("^configKey_")).size(), 35);
    }

    void initialisedSettingsGetParameterCardsWithCopy()
    {
        SlowClient client;
        FirebaseRemoteConfigService::setClientForTests(&client, true);
        auto *screen = open();
        QCOMPARE(labelText(screen, "statusLabel"), QStringLiteral("Initialized and Ready"));
        auto *cards = screen->findChild<QWidget *>("parameterCards");
        QVERIFY(cards);
        QStringList titles;
        for (auto *title : cards->findChildren<QLabel *>("parameterTitle"))
            titles << title->text();
        QCOMPARE(titles, (QStringList{"Base URL", "Bare Base URL", "API Timeout", "Debug Mode",
                                      "Min App Version (Platform-Aware)", "Min Android Version", "Min iOS Version",
                                      "Min Windows Version"}));
        // Runs parallel to the titles above: index 2 is "API Timeout", where the client's 45 gains
        // its unit, and index 4 is "Min App Version (Platform-Aware)".
        const auto values = cards->findChildren<QLabel *>("parameterValue");
        QCOMPARE(values[0]->text(), QStringLiteral("https://remote.example/api/v1"));
        QCOMPARE(values[2]->text(), QStringLiteral("45s"));
        QCOMPARE(values[3]->text(), QStringLiteral("false"));
        // An empty remote minimum version reads as the built-in default.
        QCOMPARE(values[4]->text(), QStringLiteral("1.0.0"));

        // The first copy button belongs to the first card. The clipboard gets the bare value,
        // while the snack bar puts the card's title before it.
        QTest::mouseClick(cards->findChildren<QToolButton *>("copyButton").first(), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://remote.example/api/v1"));
        QTRY_COMPARE(snackText(m_host), QStringLiteral("Base URL copied: https://remote.example/api/v1"));
    }
};

DORMEK_TEST_MAIN(TestRemoteConfigDebugScreen)
} // namespace test_remote_config_debug_screen

#include "test_remote_config_debug_screen.moc"
