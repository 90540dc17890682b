/*
 * Tests the settings screen's Alerts tab from the outside: mouse clicks go in, and the requests a
 * fake back-end recorded, the switches, the model and the snack bar text are checked. Reads and
 * changes both go out as PUT to one address and differ in whether data_to_be_updated is empty, so
 * the tests filter the changes out and get the number of reads by subtraction. Apart from the
 * check of the request bodies, the tests start with openAlerts(), which returns once the first
 * read is over, and then register other answers for what follows.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/write_once.h"
#include "settings/alert_settings_model.h"
#include "settings/alerts_tab.h"
#include "settings/settings_api.h"
#include "settings/settings_screen.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include "ui/kit/toggle_switch.h"
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

namespace test_alert_settings {

namespace {
const QString kStores = QStringLiteral("/user-stores/");
const QString kAlerts = QStringLiteral("/update-store-settings/");

// The text has to be valid JSON: value() is taken without looking whether the parse succeeded.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Answer to a read: the body carries its own status beside the HTTP one, and the switches stand
// under current_state. readFailure() passes a list as `current` to get an answer of the wrong
// shape.
FakeResponse state(const Json &current) { return FakeResponse::json(200, Json{{"status", 200}, {"current_state", current}}); }
} // namespace

class TestAlertSettings : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    // QPointer turns null by itself when the screen is destroyed, so no stale address is carried
    // from one test into the next.
    QPointer<SettingsScreen> screen;

    // Usable only after openAlerts(), as it needs a screen. The cast is unchecked and relies on
    // the tab at kAlerts being an AlertsTab.
    AlertSettingsModel *model() const { return static_cast<AlertsTab *>(screen->tab(SettingsScreen::kAlerts))->model(); }
    // Finds the switch by its object name. An unknown key gives null, which the callers
    // dereference, so `key` has to be one the tab has a switch for.
    ToggleSwitch *toggle(const QString &key) const
    {
        return screen->findChild<ToggleSwitch *>(QStringLiteral("alertSwitch_") + key);
    }
    // Opens the settings on the Alerts tab with `answer` to the read.
    void openAlerts(const FakeResponse &answer)
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        backend->on("POST", kStores, FakeResponse::envelope(200, Json::object()));
        // This answer also serves later PUTs, changes included, until a test registers another one
        // after openAlerts() has returned.
        backend->on("PUT", kAlerts, answer);
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new SettingsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
        QTest::mouseClick(screen->chip(SettingsScreen::kAlerts), Qt::LeftButton);
        // The request is awaited before the end of loading. Waiting for isLoading() alone could
        // pass at once, before the read had even begun.
        QTRY_COMPARE(backend->countOf("PUT", kAlerts), 1);
        QTRY_VERIFY(!model()->isLoading());
    }
    // Lists what the changes asked for, in the order the requests were recorded, leaving out the
    // reads with their empty object. After the opening read and one tap on is_sponsored, countOf()
    // gives 2 but this list has one entry, {"is_sponsored":true}.
    QList<Json> changesSent() const
    {
        QList<Json> changes;
        for (const RecordedRequest &r : backend->requestsTo("PUT", kAlerts))
            if (!r.json()["data_to_be_updated"].empty())
                changes << r.json()["data_to_be_updated"];
        return changes;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One back-end serves the whole class. If this check fails, Qt Test runs none of the test
        // functions, which use the pointer without testing it.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
    }
    void cleanup()
    {
        // bodies() opens no window, so there may be no host to clear here.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    void bodies()
    {
        // Bytes are compared rather than parsed values, so the order of the keys is fixed too. The
        // read is a change with nothing in it.
        QCOMPARE(jsonBytes(SettingsApi::alertReadBody(QStringLiteral("s1"))),
                 QByteArray(R"({"store_id":"s1","data_to_be_updated":{},"view":true})"));
        QCOMPARE(jsonBytes(SettingsApi::alertChangeBody(QStringLiteral("s1"), QStringLiteral("is_featured"), true)),
                 QByteArray(R"({"store_id":"s1","data_to_be_updated":{"is_featured":true},"view":true})"));
    }

    // The switches show the read state; a key the back-end left out shows off and is sent true.
    void missingKeyShowsOffAndSendsTrue()
    {
        // Covers the four cases of an entry: true, false, a value that is not a boolean, and a key
        // left out (is_sponsored).
        openAlerts(state(J(R"({"is_accepting_web_orders": true, "is_featured": false, "send_invoice_in_sms": "yes"})")));
        QCOMPARE(jsonBytes(backend->requestsTo("PUT", kAlerts).first().json()),
                 QByteArray(R"({"store_id":"store-1","data_to_be_updated":{},"view":true})"));
        QTRY_VERIFY(toggle(QStringLiteral("is_sponsored"))->isVisible());
        QVERIFY(toggle(QStringLiteral("is_accepting_web_orders"))->isChecked());
        QVERIFY(!toggle(QStringLiteral("is_sponsored"))->isChecked());
        // The string "yes" is not the boolean true, so the switch shows off.
        QVERIFY(!toggle(QStringLiteral("send_invoice_in_sms"))->isChecked());
        QVERIFY(toggle(QStringLiteral("is_sponsored"))->isEnabled());
        QTest::mouseClick(toggle(QStringLiteral("is_sponsored")), Qt::LeftButton);
        QVERIFY(toggle(QStringLiteral("is_sponsored"))->isChecked());
        QTRY_COMPARE(changesSent().size(), 1);
        QCOMPARE(changesSent().first(), J(R"({"is_sponsored": true})"));
        // A tap on the tile beside the switch turns the shown value over.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("alertTile_is_accepting_web_orders")),
                          Qt::LeftButton, {}, QPoint(60, 20));
        // This switch was on from the read, so the tap sends false; the earlier change to
        // is_sponsored is not sent along with it.
        QTRY_COMPARE(changesSent().size(), 2);
        QCOMPARE(changesSent().last(), J(R"({"is_accepting_web_orders": false})"));
        QVERIFY(!toggle(QStringLiteral("is_accepting_web_orders"))->isChecked());
        // One read on opening plus two changes makes 3; a read after either change would raise the
        // count.
        QCOMPARE(backend->countOf("PUT", kAlerts), 3);   // nothing read back
    }

    // A change that fails puts back the entry its key had just before, a missing one included.
    void failedChangeReverts_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        // The first row is refused inside an HTTP 200, and the body's message is shown as it came.
        // The second fails at the HTTP level and shows the app's own words behind "Error: ".
        QTest::newRow("envelope refusal") << FakeResponse::json(200, Json{{"status", 400}, {"message", "Not allowed"}})
                                          << "Not allowed";
        QTest::newRow("http 500") << FakeResponse::json(500, Json{{"detail", "x"}})
                                  << "Error: The server refused (HTTP 500).";
    }
    void failedChangeReverts()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        openAlerts(state(J(R"({"is_featured": false})")));
        // Registered after the opening read, so that only the changes fail.
        backend->on("PUT", kAlerts, answer);
        QTest::mouseClick(toggle(QStringLiteral("is_sponsored")), Qt::LeftButton);
        // The switch turns at once, before the answer is in; the failure then has something to
        // turn back.
        QVERIFY(toggle(QStringLiteral("is_sponsored"))->isChecked());
        QTRY_VERIFY(snackText(f.host).startsWith(message));
        QVERIFY(!toggle(QStringLiteral("is_sponsored"))->isChecked());
        // The key has to be gone again, not stored as false. The switch looks the same in both
        // cases, so the model is asked.
        QVERIFY(!model()->settings().contains("is_sponsored"));
        // The counterpart: is_featured was read as false, so after the failure its entry is back
        // as false instead of being removed.
        QTest::mouseClick(toggle(QStringLiteral("is_featured")), Qt::LeftButton);
        QTRY_COMPARE(changesSent().size(), 2);
        QTRY_VERIFY(!toggle(QStringLiteral("is_featured"))->isChecked());
        QCOMPARE(model()->settings()["is_featured"], Json(false));
        QVERIFY(toggle(QStringLiteral("is_featured"))->isEnabled());
    }

    // A switch takes one change at a time: taps on it or its tile while its change is under way send
    // nothing. A change without an answer in time may have been made: the owner is told, the switches
    // are read again, and then the switch takes changes again.
    void oneChangeAtATime_data()
    {
        QTest::addColumn<bool>("timesOut");
        QTest::newRow("tapped again") << false;
        QTest::newRow("no answer in time") << true;
    }
    void oneChangeAtATime()
    {
        QFETCH(bool, timesOut);
        openAlerts(state(J(R"({"is_featured": false})")));
        ToggleSwitch *featured = toggle(QStringLiteral("is_featured"));
        QTRY_VERIFY(featured->isVisible());
        if (timesOut) {
            // Shortened only after openAlerts(), so the opening read keeps the normal limit and
            // the hanging change gives up after 300 ms.
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
            // The read goes to the same address: it answers the switch as carried out.
            backend->onHandler("PUT", kAlerts, [](const RecordedRequest &r) {
                return r.json()["data_to_be_updated"].empty() ? state(J(R"({"is_featured": true})")) : FakeResponse::hang();
            });
        } else {
            // The held answer keeps the change under way while the two further taps arrive.
            backend->hold("PUT", kAlerts);
            backend->on("PUT", kAlerts, FakeResponse::json(200, Json{{"status", 200}}));
        }
        QTest::mouseClick(featured, Qt::LeftButton);
        QTRY_COMPARE(changesSent().size(), 1);
        QTest::mouseClick(featured, Qt::LeftButton);
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("alertTile_is_featured")), Qt::LeftButton, {},
                          QPoint(60, 20));
        QVERIFY(featured->isChecked());
        // A request that must not come cannot be waited for, so a wrongly sent one gets 50 ms to
        // show up before the list is compared.
        spinEventLoop(50);
        QCOMPARE(changesSent(), QList<Json>{J(R"({"is_featured": true})")});
        if (!timesOut) {
            backend->releaseAll("PUT", kAlerts);
            QTRY_COMPARE(backend->heldCount("PUT", kAlerts), 0);
            // No held request only means the answer has left the back-end; the loop runs on so
            // that the app can deal with it before the switch is checked.
            spinEventLoop(50);
            QVERIFY(featured->isChecked());
            QVERIFY(snackText(f.host).isEmpty());
            return;
        }
        // No list on this tab: the words say to look at the switch once it was read again.
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Error: No answer in time: the Featured Store setting may have "
                                                       "been saved. Check the switch once the tab has read again."));
        // All PUTs less the changes are the reads: 3 - 1 = 2, one on opening and one after the
        // timeout.
        QTRY_COMPARE(backend->countOf("PUT", kAlerts) - int(changesSent().size()), 2);   // read again
        QTRY_VERIFY(!model()->isLoading() && featured->isVisible());
        QVERIFY(featured->isChecked());   // as the read says
        // Takes the place of the hanging handler, so the next tap gets an answer. The switch is on
        // by now, hence the false that is sent.
        backend->on("PUT", kAlerts, FakeResponse::json(200, Json{{"status", 200}}));
        QTest::mouseClick(featured, Qt::LeftButton);
        QTRY_COMPARE(changesSent().size(), 2);
        QCOMPARE(changesSent().last(), J(R"({"is_featured": false})"));
    }

    // A read that fails shows its error with Retry in place of the switches, which stay disabled
    // until a read succeeds.
    void readFailure_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        // The first two rows report success but hold no usable state, and both give the same text.
        // The third is refused in the body, whose message is shown behind "Error: ".
        QTest::newRow("no current_state") << FakeResponse::json(200, Json{{"status", 200}})
                                          << "Error: The answer could not be read.";
        QTest::newRow("current_state a list") << state(Json::array()) << "Error: The answer could not be read.";
        QTest::newRow("refused") << FakeResponse::json(200, Json{{"status", 403}, {"message", "Forbidden"}})
                                 << "Error: Forbidden";
        QTest::newRow("http 500") << FakeResponse::json(500, Json::object()) << "Error: The server refused (HTTP 500).";
    }
    void readFailure()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        // Has to come before openAlerts(), where the read fails and the warning is logged. Qt Test
        // also fails the test if no such warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error: ")));
        openAlerts(answer);
        auto *text = screen->findChild<QLabel *>(QStringLiteral("alertsError"));
        QTRY_VERIFY(text->isVisible());
        QVERIFY2(text->text().startsWith(error), qPrintable(text->text()));
        QVERIFY(!toggle(QStringLiteral("is_featured"))->isVisible());
        QVERIFY(!toggle(QStringLiteral("is_featured"))->isEnabled());
        // Asks the model directly, since a hidden switch cannot be clicked: the model itself has
        // to send nothing while no read has succeeded.
        spawnChange();
        QCOMPARE(changesSent().size(), 0);

        backend->on("PUT", kAlerts, state(J(R"({"is_featured": true})")));
        clickWhenPlaced(screen->findChild<QPushButton *>(QStringLiteral("alertsRetry")));
        QTRY_VERIFY(toggle(QStringLiteral("is_featured"))->isVisible());
        QVERIFY(toggle(QStringLiteral("is_featured"))->isEnabled());
        QVERIFY(toggle(QStringLiteral("is_featured"))->isChecked());
        QVERIFY(!text->isVisible());
    }

    // A switch flipped while the tab reads the switches again keeps the flip when that older read lands:
    // the switches are read once more after the change's answer, and show what the back-end now keeps.
    void aFlipDuringAReadIsKept()
    {
        // The handler holds a share of this state, so it stays alive for as long as the handler
        // does, even past the end of this function.
        auto kept = std::make_shared<Json>(J(R"({"is_featured": false})"));
        openAlerts(state(*kept));
        backend->onHandler("PUT", kAlerts, [kept](const RecordedRequest &r) {
            const Json change = r.json()["data_to_be_updated"];
            if (change.empty())
                return state(*kept);
            // Writes the change into the kept state, so that a read arriving later answers with
            // it.
            for (auto it = change.begin(); it != change.end(); ++it)
                (*kept)[it.key()] = it.value();
            return FakeResponse::json(200, Json{{"status", 200}});
        });
        ToggleSwitch *featured = toggle(QStringLiteral("is_featured"));
        QTRY_VERIFY(featured->isVisible() && !featured->isChecked());
        // From here the test decides when each answer goes out, and so can let the older read land
        // after the flip.
        backend->hold("PUT", kAlerts);
        // Going to another tab and back starts the second read.
        QTest::mouseClick(screen->chip(SettingsScreen::kGeneral), Qt::LeftButton);
        QTest::mouseClick(screen->chip(SettingsScreen::kAlerts), Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("PUT", kAlerts), 1);   // the read, answering "off"
        QTRY_VERIFY(featured->isVisible() && featured->isEnabled());
        QTest::mouseClick(featured, Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("PUT", kAlerts), 2);   // the change
        QVERIFY(featured->isChecked());

        // The oldest held request is the read, whose answer still says off. It must not turn the
        // switch back while the change waits for its own answer.
        QVERIFY(backend->release("PUT", kAlerts, FakeBackend::Which::Oldest));
        spinEventLoop(50);
        QVERIFY(featured->isChecked());
        QVERIFY(backend->release("PUT", kAlerts, FakeBackend::Which::Oldest));
        // Read once more after the change's answer.
        QTRY_COMPARE(backend->heldCount("PUT", kAlerts), 1);
        // Three reads by now: on opening, on return to the tab and after the change. With the one
        // change that is 4 PUTs in all.
        QCOMPARE(backend->countOf("PUT", kAlerts) - int(changesSent().size()), 3);
        QVERIFY(featured->isChecked());
        QVERIFY(backend->release("PUT", kAlerts, FakeBackend::Which::Oldest));
        QTRY_VERIFY(!model()->isLoading());
        QVERIFY(featured->isChecked());
        QVERIFY(model()->isOn(QStringLiteral("is_featured")));
    }

    // The switches come back as the back-end keeps them when the tab is chosen again.
    void readAgainOnReturn()
    {
        openAlerts(state(J(R"({"is_featured": false})")));
        // The answer differs from the first one, so a checked switch can only come from a new
        // read.
        backend->on("PUT", kAlerts, state(J(R"({"is_featured": true})")));
        QTest::mouseClick(screen->chip(SettingsScreen::kGeneral), Qt::LeftButton);
        QTest::mouseClick(screen->chip(SettingsScreen::kAlerts), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("PUT", kAlerts), 2);
        QTRY_VERIFY(toggle(QStringLiteral("is_featured"))->isChecked());
    }

private:
    // Returns once the model's task has ended, so the caller can count the requests right away.
    void spawnChange() { awaitTask(model()->setSwitch(QStringLiteral("is_featured"), true)); }
};

DORMEK_TEST_MAIN(TestAlertSettings)
} // namespace test_alert_settings

#include "test_alert_settings.moc"
