/*
 * Drives the settings screen in a real window against a fake backend, and checks both what it
 * shows and what it sends. A test scripts the backend's answers first, then opens the screen,
 * because opening it reads the store record at once. It then clicks chips, tiles and buttons, and
 * compares the recorded requests with widget text and with the profile model behind the General
 * tab. Holding an answer back lets a test look at the screen while a request is under way. The
 * backend, the queue of file picks and the hooks for picker and launcher are shared by the tests,
 * so they are set up anew before a test and the hooks are removed after it.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/customer_workflow.h"
#include "core/json.h"
#include "core/preferences.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "platform/url_launcher.h"
#include "settings/alerts_tab.h"
#include "settings/general_tab.h"
#include "settings/settings_screen.h"
#include "settings/store_profile_model.h"
#include "support/fake_backend.h"
#include "support/multipart_form.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_names.h"
#include "ui/navigation/screen_registry.h"
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <deque>

namespace test_settings_screen {

namespace {
const QString kStores = QStringLiteral("/user-stores/");
const QString kUpload = QStringLiteral("/store-registration/");
const QString kAlerts = QStringLiteral("/update-store-settings/");

// Meant for literals known to be valid JSON, since the parse result is unwrapped without a check.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Builds a store record whose first `documents` keys have an address. The count must stay within 0
// to 6, the length of the key list. The order matters to the tests: record(4) leaves out
// signatory_pan_back_url and trade_license_url, so those tiles start as missing and can take a
// pick.
Json record(int documents, const char *status = "pending")
{
    const char *keys[] = {"signatory_pan_front_url", "signatory_aadhaar_front_url", "company_pan_card_url",
                          "gst_certificate_url", "signatory_pan_back_url", "trade_license_url"};
    Json kyc = Json::object();
    for (int i = 0; i < documents; ++i)
        kyc[keys[i]] = std::string("https://cdn.example.com/kyc/") + keys[i] + ".png";
    // is_approved stays false whatever the status, so tests vary the approval through the status
    // text alone.
    return Json{{"store_name", "Demo Cafe"}, {"status", status}, {"is_approved", false}, {"kyc", kyc}};
}

// The state the backend reports as current_state when the alerts are asked for.
const Json kAlertState = J(R"({"is_accepting_web_orders": true, "is_featured": false})");
} // namespace

class TestSettingsScreen : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Holds the window, the navigator and the host of the snack bars. Its host is null in a test
    // that opens no window.
    ScreenFixture f;
    // A QPointer, so it turns null by itself when the screen is destroyed and does not dangle into
    // the next test.
    QPointer<SettingsScreen> screen;
    // Lives as long as the test object, so files written by one test stay on disk for later ones;
    // a name used twice is overwritten.
    QTemporaryDir files;
    // Answers for the coming file picks, front first. A nullopt entry stands for a pick the person
    // cancelled.
    std::shared_ptr<std::deque<std::optional<QString>>> picks;

    // Opens the window and pushes the settings on top of a placeholder page. Answers the first
    // store read needs must be scripted before this call.
    void open()
    {
        // The token must be stored before the screen exists, as its first request goes out on
        // opening and the requests carry it as a Bearer header.
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        f.openWindow(QSize(1280, 800));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new SettingsScreen(QStringLiteral("store-1"));
        (void)f.navigator->push(screen);
    }
    // The cast is unchecked, so this may be called once open() has made the screen, and not
    // before.
    GeneralTab *general() const { return static_cast<GeneralTab *>(screen->tab(SettingsScreen::kGeneral)); }
    StoreProfileModel *profile() const { return general()->profile(); }
    // Opens the screen and waits until one store answer has been taken in. The revision counts
    // answers applied, not requests sent, so 1 means the first record is in the model.
    void openLoaded(const Json &shown)
    {
        backend->on("POST", kStores, FakeResponse::envelope(200, shown));
        open();
        QTRY_VERIFY(!profile()->isLoading() && profile()->revision() == 1);
    }
    // Gives null when no such child exists, which tests use to prove that something was not built.
    // The default type is enough for checks of visibility and enabled state.
    template<typename T = QWidget>
    T *find(const QString &name) const { return screen->findChild<T *>(name); }
    // A tile's object name is its document key behind "kyc_", so the keys of the record can be
    // used as they are.
    KycTile *tile(const QString &key) const { return find<KycTile>(QStringLiteral("kyc_") + key); }
    // Takes the label's accessible name, not its text. A tile without a caption gives an empty
    // string, but the tile itself must exist.
    QString caption(const QString &key) const
    {
        auto *label = tile(key)->findChild<QLabel *>(QStringLiteral("kycCaption"));
        return label ? label->accessibleName() : QString();
    }
    // Writes the same small red PNG whatever the extension, so "fssai.jpg" holds PNG bytes too and
    // uploads are told apart by file name, not content. The file is closed when `out` leaves
    // scope, before a caller can use the path.
    QString file(const QString &name)
    {
        const QString path = files.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(solidPng(Qt::red));
        return path;
    }
    // Scrolls the widget into view, as a person would, and clicks it.
    void click(QWidget *widget) const
    {
        // A null widget fails the test here and returns before anything below uses it.
        QVERIFY(widget);
        // What a person clicks has been laid out and painted.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The click lands in the middle of the widget, so it is first scrolled into the viewport
        // with a margin of ten pixels.
        find<QScrollArea>(QStringLiteral("settingsScroll"))->ensureWidgetVisible(widget, 10, 10);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // Empty while the label does not exist, as before the first record is shown, so a waiting
    // comparison can keep polling instead of using a null pointer.
    QString kycCount() const
    {
        auto *label = find<QLabel>(QStringLiteral("kycCount"));
        return label ? label->text() : QString();
    }
    // Joins the values of all marked options. With exactly one marked this is its value; with none
    // it is empty; with two it is both run together, which matches no expected value and so fails
    // the test.
    QString markedWorkflow() const
    {
        QString marked;
        for (const auto &option : CustomerWorkflow::options())
            if (find<QPushButton>(QStringLiteral("workflow_") + option.value)->property("chosen").toBool())
                marked += option.value;
        return marked;
    }

private Q_SLOTS:
    // Runs once, before the first test. One backend serves the whole class, and init() resets it
    // in between.
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
        QVERIFY(files.isValid());
    }
    // Runs before each test and again before each data row, so rows do not see one another's
    // answers, picks or hooks.
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        // The queue must be new before the picker below is installed, since the picker copies this
        // pointer. Tests fill it through *picks; assigning another pointer to picks would leave
        // the picker reading the old queue.
        picks = std::make_shared<std::deque<std::optional<QString>>>();
        // Ignores the list it is given. An empty queue answers like a cancelled pick, so an
        // unplanned pick changes nothing and opens no dialog.
        FilePicker::setPickerForTests([p = picks](QStringList) -> QCoro::Task<std::optional<QString>> {
            std::optional<QString> next;
            if (!p->empty()) {
                next = p->front();
                p->pop_front();
            }
            co_return next;
        });
        // Reports success without opening anything. Tests that care about the address put their
        // own opener in its place.
        UrlLauncher::setOpenerForTests([](const QUrl &) { return true; });
    }
    void cleanup()
    {
        // The host is missing when the test opened no window, as in registered(). Snack bars go
        // while their window is still there.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
        FilePicker::setPickerForTests({});
        // Some tests install an opener that writes to a list on their own stack, so it must not
        // outlive the test.
        UrlLauncher::setOpenerForTests({});
    }

    // The menu's "Settings" opens this screen with the store.
    void registered()
    {
        ScreenArgs args;
        args.storeId = QStringLiteral("store-9");
        QWidget *made = ScreenRegistry::instance().build(QLatin1String(ScreenNames::Settings), args);
        // Gives null if the registry built some other widget, which the next check turns into a
        // failure.
        auto *settings = qobject_cast<SettingsScreen *>(made);
        QVERIFY(settings);
        QCOMPARE(settings->storeId(), QStringLiteral("store-9"));
        // The widget was never pushed on a navigator, so the test still owns it.
        delete made;
    }

    // Each chip, the shown one too, starts exactly its own tab's request.
    void chipsStartTheirRequests_data()
    {
        QTest::addColumn<QString>("chip");
        // Store reads expected after opening and choosing the chip, before the refresh. Opening
        // makes one; General's own chip makes the second.
        QTest::addColumn<int>("storeReads");
        // Alert requests expected from choosing the chip alone; the refresh doubles this number.
        QTest::addColumn<int>("alertReads");
        QTest::addColumn<QStringList>("ownPaths");   // what the tab reads at each choice and refresh
        QTest::newRow("General again") << SettingsScreen::kGeneral << 2 << 0 << QStringList();
        QTest::newRow("Orders") << SettingsScreen::kOrders << 1 << 0 << QStringList{"/order-method-settings/"};
        QTest::newRow("Payments") << SettingsScreen::kPayments << 1 << 0 << QStringList{"/payment-method/"};
        QTest::newRow("Payouts") << SettingsScreen::kPayouts << 1 << 0
                                 << QStringList{"/store-bank-details/", "/financial-year-operations/"};
        QTest::newRow("Shipping") << SettingsScreen::kShipping << 1 << 0 << QStringList();
        QTest::newRow("Alerts") << SettingsScreen::kAlerts << 1 << 1 << QStringList();
    }
    void chipsStartTheirRequests()
    {
        QFETCH(QString, chip);
        QFETCH(int, storeReads);
        QFETCH(int, alertReads);
        QFETCH(QStringList, ownPaths);
        // Both answers are set before open(), since every row reads the store on opening and ends
        // up asking for the alerts as well.
        backend->on("POST", kStores, FakeResponse::envelope(200, record(4)));
        backend->on("PUT", kAlerts, FakeResponse::json(200, Json{{"status", 200}, {"current_state", kAlertState}}));
        open();
        QTRY_COMPARE(backend->countOf("POST", kStores), 1);
        // Compares the body byte for byte, so a further field in the request would fail here too.
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kStores).first().json()),
                 QByteArray(R"({"store_id":"store-1","store_access":true})"));
        QTest::mouseClick(screen->chip(chip), Qt::LeftButton);
        QCOMPARE(screen->selectedTab(), chip);
        QVERIFY(screen->chip(chip)->isChecked());
        // A refresh fetches the shown tab again once its fetch is over; then a read of the other kind
        // marks the end of what was sent.
        QTRY_VERIFY(!screen->isTabLoading());
        // Must come after the wait above: a refresh during a running fetch would start no request
        // and the counts below would be one short.
        screen->refreshTab();
        const bool alerts = chip == SettingsScreen::kAlerts;
        // The closing read is the alerts, or the store when the alerts are the tab under test, so
        // it always differs from the tab's own.
        QTest::mouseClick(screen->chip(alerts ? SettingsScreen::kGeneral : SettingsScreen::kAlerts), Qt::LeftButton);
        // A refresh reads the store again on the General tab alone. There the store count becomes
        // 2 + 1 = 3, while Orders stays at 1.
        const int refreshes = chip == SettingsScreen::kGeneral ? 1 : 0;
        QTRY_COMPARE(backend->countOf("POST", kStores), storeReads + refreshes + (alerts ? 1 : 0));
        // On the Alerts row the choice and the refresh make 2. On the others the single request is
        // the closing read.
        QTRY_COMPARE(backend->countOf("PUT", kAlerts), alerts ? 2 * alertReads : 1);
        for (const QString &path : ownPaths)
            QTRY_COMPARE(backend->countOf("POST", path), 2);
        // The total catches requests to paths not counted above. Payouts: 1 store read, 1 closing
        // alert read and 2 paths asked twice make 6. Alerts: 1 store read on opening, 2 alert
        // requests and 1 closing store read make 4.
        QCOMPARE(backend->requests().size(), storeReads + refreshes + (alerts ? 3 : 1) + 2 * ownPaths.size());
        // This tab sends nothing of its own, so its text is checked instead. The closing click
        // left the tab, hence the click back.
        if (chip == SettingsScreen::kShipping) {
            QTest::mouseClick(screen->chip(chip), Qt::LeftButton);
            QTRY_VERIFY(find<QLabel>(QStringLiteral("shippingText"))->isVisible());
            QCOMPARE(find<QLabel>(QStringLiteral("shippingText"))->text(), QStringLiteral("Shipping configuration coming soon"));
        }
    }

    // A fast spin of the wheel at the top pulls many times; while the tab's fetch is under way a pull
    // starts no other, so the spin sends the tab's requests once. Once they are answered, a pull
    // fetches again.
    void fastPullsFetchOnce_data()
    {
        QTest::addColumn<QString>("chip");
        // An entry is the method, a space and the path. The test splits it at the space, so a path
        // must not contain one.
        QTest::addColumn<QStringList>("paths");   // POST, or PUT for the alerts
        QTest::newRow("General") << SettingsScreen::kGeneral << QStringList{"POST " + kStores};
        QTest::newRow("Orders") << SettingsScreen::kOrders << QStringList{"POST /order-method-settings/"};
        QTest::newRow("Payments") << SettingsScreen::kPayments << QStringList{"POST /payment-method/"};
        QTest::newRow("Payouts") << SettingsScreen::kPayouts
                                 << QStringList{"POST /store-bank-details/", "POST /financial-year-operations/"};
        QTest::newRow("Alerts") << SettingsScreen::kAlerts << QStringList{"PUT " + kAlerts};
    }
    // Loads the tab, holds its next answers, and then turns the wheel before and after the request
    // has arrived, and once more after the release.
    void fastPullsFetchOnce()
    {
        QFETCH(QString, chip);
        QFETCH(QStringList, paths);
        backend->on("POST", kStores, FakeResponse::envelope(200, record(4)));
        backend->on("PUT", kAlerts, FakeResponse::json(200, Json{{"status", 200}, {"current_state", kAlertState}}));
        backend->on("POST", "/order-method-settings/",
                    FakeResponse::json(200, Json{{"status", 200}, {"order_methods", Json::array()}}));
        backend->on("POST", "/payment-method/", FakeResponse::envelope(200, Json::array()));
        backend->on("POST", "/store-bank-details/", FakeResponse::envelope(200, Json::array()));
        backend->on("POST", "/financial-year-operations/", FakeResponse::envelope(200, Json::array()));
        open();
        QTest::mouseClick(screen->chip(chip), Qt::LeftButton);
        QTRY_VERIFY(!screen->isTabLoading());
        const auto count = [this](const QString &path) {
            const QStringList parts = path.split(QLatin1Char(' '));
            return backend->countOf(parts[0].toUtf8(), parts[1]);
        };
        // Expected counts are relative to this point, because General has by then read twice and
        // the other tabs once.
        QHash<QString, int> before;
        for (const QString &path : paths) {
            before[path] = count(path);
            const QStringList parts = path.split(QLatin1Char(' '));
            // Without the hold an answer could come between two turns of the wheel, and a second
            // request would then be right.
            backend->hold(parts[0].toUtf8(), parts[1]);
        }
        QWidget *viewport = find<QScrollArea>(QStringLiteral("settingsScroll"))->viewport();
        // Sends wheel events straight to the viewport. An angle of +120 is one notch upward, which
        // at the top of the page has nothing left to scroll and counts as a pull.
        const auto spin = [viewport](int steps) {
            for (int i = 0; i < steps; ++i) {
                QWheelEvent event(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(viewport, &event);
            }
        };
        spin(12);
        for (const QString &path : paths)
            QTRY_COMPARE(count(path), before[path] + 1);
        // The second spin starts with the request known to have reached the backend, where the
        // first one may have run before it was sent.
        spin(12);
        // Time for a surplus request to arrive. The plain comparison below would otherwise pass
        // before it was counted.
        spinEventLoop(100);
        for (const QString &path : paths) {
            QCOMPARE(count(path), before[path] + 1);
            const QStringList parts = path.split(QLatin1Char(' '));
            backend->releaseAll(parts[0].toUtf8(), parts[1]);
        }
        QTRY_VERIFY(!screen->isTabLoading());
        // With the fetch over, pulling works again. Two notches still add one request, not two.
        spin(2);
        for (const QString &path : paths)
            QTRY_COMPARE(count(path), before[path] + 2);
    }

    // Two reads of the record overlap: the latest one's answer is shown, the older dropped.
    void latestStoreReadWins()
    {
        // The two scripted records differ in their number of documents, one and then three, so the
        // count on the page tells which answer is shown.
        backend->on("POST", kStores, FakeResponse::envelope(200, record(1)));
        backend->hold("POST", kStores);
        open();
        QTRY_COMPARE(backend->heldCount("POST", kStores), 1);
        QVERIFY(find(QStringLiteral("generalSpinner"))->isVisible());
        backend->on("POST", kStores, FakeResponse::envelope(200, record(3)));
        QTest::mouseClick(screen->chip(SettingsScreen::kGeneral), Qt::LeftButton);
        QTRY_COMPARE(backend->heldCount("POST", kStores), 2);
        // Answers the second request first, so the replies arrive in the reverse order of the
        // reads.
        QVERIFY(backend->release("POST", kStores, FakeBackend::Which::Newest));
        QTRY_COMPARE(kycCount(), QStringLiteral("3/9 Submitted"));
        QVERIFY(backend->release("POST", kStores));
        QTRY_COMPARE(backend->heldCount("POST", kStores), 0);
        // A dropped answer leaves no visible sign to wait for, so it gets a moment to arrive
        // before the count is checked again.
        QTest::qWait(50);
        QCOMPARE(kycCount(), QStringLiteral("3/9 Submitted"));
        // The dropped answer must not count as a revision either: two reads, one applied.
        QCOMPARE(profile()->revision(), 1);
    }

    void fetchFailures_data()
    {
        // The error column is compared with the start of the shown text, so a row may give just
        // its first words.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("No access"))
                                 << "Failed to load store info: No access";
        // A read accepts 200 in the envelope and not 201, although an upload takes 201 as success.
        QTest::newRow("envelope 201") << FakeResponse::envelope(201, record(1)) << "Failed to load store info";
        QTest::newRow("http 500") << FakeResponse::json(500, Json{{"detail", "boom"}})
                                  << "Failed to load store info: The server refused (HTTP 500).";
        // The status is good but the response is a list where an object is needed, so it must end
        // as an error and not as an empty page.
        QTest::newRow("response a list") << FakeResponse::envelope(200, Json::array({1, 2}))
                                         << "Failed to load store info: The answer could not be read.";
    }
    void fetchFailures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, error);
        backend->on("POST", kStores, answer);
        open();
        // The label is there, hidden, from the start, so it can be fetched before the failure
        // arrives.
        auto *text = find<QLabel>(QStringLiteral("generalError"));
        QTRY_VERIFY(text->isVisible());
        QVERIFY2(text->text().startsWith(error), qPrintable(text->text()));
        QVERIFY(!find(QStringLiteral("card_identity")));
        // Retry asks again and shows the cards.
        backend->on("POST", kStores, FakeResponse::envelope(200, record(2, "approved")));
        clickWhenPlaced(find<QPushButton>(QStringLiteral("generalRetry")));
        // The card is built from the record, so it does not exist at first and must be looked up
        // anew at each poll.
        QTRY_VERIFY(find(QStringLiteral("card_identity")) && find(QStringLiteral("card_identity"))->isVisible());
        QCOMPARE(backend->countOf("POST", kStores), 2);
        // The record still says is_approved false, so it is the status "approved" that keeps the
        // notice away.
        QVERIFY(!find(QStringLiteral("pendingNotice")));
    }

    // The status is in capitals here and in small letters elsewhere, and both must count as
    // pending. The GST number sits beside the kyc object, not in it.
    void pendingStore()
    {
        Json shown = record(4, "PENDING");
        shown["gst"] = Json{{"gst_in", "29ABCDE1234F1Z5"}};
        openLoaded(shown);
        QTRY_VERIFY(find(QStringLiteral("pendingNotice"))->isVisible());
        QVERIFY(find<QLabel>(QStringLiteral("pendingText"))->text().contains(QStringLiteral("<b>pending approval</b>")));
        QCOMPARE(find<QLabel>(QStringLiteral("pendingReviewBadge"))->text(), QStringLiteral("Pending Review"));
        QCOMPARE(kycCount(), QStringLiteral("4/9 Submitted"));
        // The full number is read from the chip's tooltip, not from its text.
        QCOMPARE(find<QLabel>(QStringLiteral("gstinChip"))->toolTip(), QStringLiteral("29ABCDE1234F1Z5"));
        QCOMPARE(tile(QStringLiteral("signatory_pan_front_url"))->state(), KycTile::State::Uploaded);
        QCOMPARE(tile(QStringLiteral("signatory_pan_front_url"))->button()->text(), QStringLiteral("View"));
        QCOMPARE(tile(QStringLiteral("address_proof_url"))->state(), KycTile::State::Missing);
        QCOMPARE(caption(QStringLiteral("address_proof_url")), QStringLiteral("Not uploaded"));
        // Submit is hidden as long as nothing has been picked, even with documents missing.
        QVERIFY(!find(QStringLiteral("kycSubmit"))->isVisible());
        // The footers' Contact Us opens the support page.
        QList<QUrl> opened;
        UrlLauncher::setOpenerForTests([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        click(find<QPushButton>(QStringLiteral("contactUsButton")));
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().path().endsWith(QStringLiteral("/contact-us")));
    }

    // A pick replaces the key's earlier one; a cancelled pick changes nothing; Submit sends each
    // picked file under its key with its name, then fetches again and drops the picks.
    void pickAndSubmit()
    {
        openLoaded(record(4));
        // Four clicks take the four queued picks in order: first.png for the PAN back,
        // pan-back.png in its place, a cancel for the FSSAI tile, then fssai.jpg for it. Both keys
        // are absent from record(4), so both tiles start as missing.
        const QString back = QStringLiteral("signatory_pan_back_url");
        const QString fssai = QStringLiteral("fssai_license_url");
        *picks = {file(QStringLiteral("first.png")), file(QStringLiteral("pan-back.png")), std::nullopt,
                  file(QStringLiteral("fssai.jpg"))};
        click(tile(back)->button());
        QTRY_COMPARE(tile(back)->state(), KycTile::State::Picked);
        QCOMPARE(caption(back), QStringLiteral("✓ first.png"));
        QTRY_VERIFY(find(QStringLiteral("kycSubmit"))->isVisible());
        click(tile(back)->button());
        QTRY_COMPARE(caption(back), QStringLiteral("✓ pan-back.png"));
        click(tile(fssai)->button());
        // One entry left proves that the cancelled pick was answered; only then does an unchanged
        // tile mean anything.
        QTRY_COMPARE(picks->size(), size_t(1));
        QCOMPARE(tile(fssai)->state(), KycTile::State::Missing);
        QCOMPARE(profile()->pickedFiles().size(), 1);
        click(tile(fssai)->button());
        QTRY_COMPARE(tile(fssai)->state(), KycTile::State::Picked);

        // Held so that the disabled button and the refused second submit can be seen while the
        // upload runs.
        backend->hold("PUT", kUpload);
        backend->on("PUT", kUpload, FakeResponse::envelope(200, Json{{"message", "Documents saved"}}));
        click(find<QPushButton>(QStringLiteral("kycSubmit")));
        QTRY_COMPARE(backend->heldCount("PUT", kUpload), 1);
        QVERIFY(!find(QStringLiteral("kycSubmit"))->isEnabled());
        // A second submit while the upload is under way sends nothing.
        awaitTask(profile()->submit());
        QCOMPARE(backend->countOf("PUT", kUpload), 1);
        // The new record must be scripted before the upload is released, since its answer sets off
        // the next store read at once.
        backend->on("POST", kStores, FakeResponse::envelope(200, record(6)));
        backend->release("PUT", kUpload);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Documents saved"));
        QTRY_COMPARE(kycCount(), QStringLiteral("6/9 Submitted"));
        // One read from opening and one after the upload.
        QCOMPARE(backend->countOf("POST", kStores), 2);
        QVERIFY(profile()->pickedFiles().isEmpty());
        QTRY_VERIFY(!find(QStringLiteral("kycSubmit"))->isVisible());

        const RecordedRequest sent = backend->requestsTo("PUT", kUpload).first();
        QVERIFY(sent.header("authorization").startsWith("Bearer "));
        // The store is the sole text field; the documents travel as file parts.
        QCOMPARE(MultipartForm::fields(sent), (QList<QPair<QString, QString>>{{"store_id", "store-1"}}));
        const QList<FormPart> parts = MultipartForm::files(sent);
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[0].name, back);
        // A part without a file name becomes an empty string, so it fails the comparison instead
        // of breaking the test.
        QCOMPARE(parts[0].fileName.value_or(QString()), QStringLiteral("pan-back.png"));
        QCOMPARE(parts[0].data, solidPng(Qt::red));
        QCOMPARE(parts[1].name, fssai);
        QCOMPARE(parts[1].fileName.value_or(QString()), QStringLiteral("fssai.jpg"));
    }

    // An upload holds the reads of its own tab alone: another tab chosen meanwhile shows its settings
    // as they come, while the store record asked meanwhile waits for the upload's answer.
    void uploadHoldsItsOwnTabOnly()
    {
        openLoaded(record(4));
        // The held upload outlasts the test's waits: no timeout ends its hold early.
        ApiService::setTimeoutOverride(std::chrono::seconds(60));
        backend->on("PUT", kAlerts, FakeResponse::json(200, Json{{"status", 200}, {"current_state", kAlertState}}));
        // Goes straight to the model, past the picker and its queue, as choosing a file is not the
        // subject here.
        profile()->pick(QStringLiteral("trade_license_url"), file(QStringLiteral("trade.png")));
        backend->hold("PUT", kUpload);
        backend->on("PUT", kUpload, FakeResponse::envelope(200, Json{{"message", "Documents saved"}}));
        click(find<QPushButton>(QStringLiteral("kycSubmit")));
        QTRY_COMPARE(backend->heldCount("PUT", kUpload), 1);

        QTest::mouseClick(screen->chip(SettingsScreen::kAlerts), Qt::LeftButton);
        auto *alerts = static_cast<AlertsTab *>(screen->tab(SettingsScreen::kAlerts));
        QTRY_COMPARE(backend->countOf("PUT", kAlerts), 1);
        QTRY_VERIFY(!alerts->isLoading());
        // Loading is judged by the tab on show, so an upload still running on General does not
        // make Alerts look busy.
        QVERIFY(!screen->isTabLoading());

        QTest::mouseClick(screen->chip(SettingsScreen::kGeneral), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kStores), 2);
        // The read has already reached the backend, which holds uploads and not reads. After this
        // pause its answer has had time to come, so a profile still loading is waiting for the
        // upload.
        spinEventLoop(50);
        QVERIFY(profile()->isLoading());
        backend->release("PUT", kUpload);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Documents saved"));
        QTRY_VERIFY(!profile()->isLoading());
        QVERIFY(!alerts->isLoading());
    }

    // How an upload ends: accepted, the record is read again and the picks go; refused, the picks stay
    // for another try; without an answer in time, the record is read again and, as the upload may
    // have arrived, Submit is not offered again.
    void uploadOutcome_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        // Compared with the start of the snack bar's text.
        QTest::addColumn<QString>("message");
        // True when the picks are dropped and Submit goes out of sight.
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("readAgain");
        // Tells whether Submit is enabled. On accepted rows the button is enabled but hidden, as
        // no picks are left.
        QTest::addColumn<bool>("offeredAgain");
        // Success may be told by an HTTP 201 or by a 201 inside the envelope. Without a message in
        // the answer a standard text is shown.
        QTest::newRow("http 201") << FakeResponse::envelope(201, nullptr) << "KYC documents updated successfully" << true
                                  << true << true;
        QTest::newRow("envelope 201") << FakeResponse::json(200, Json{{"status", 201}, {"response", {{"message", "Got them"}}}})
                                      << "Got them" << true << true << true;
        // Both places carry a message, and the one inside the response wins over the outer one.
        QTest::newRow("response message") << FakeResponse::json(200, Json{{"status", 400}, {"message", "Outer"},
                                                                          {"response", {{"message", "Bad file"}}}})
                                          << "Failed to upload KYC documents: Bad file" << false << false << true;
        QTest::newRow("message") << FakeResponse::envelope(400, nullptr, QStringLiteral("Denied"))
                                 << "Failed to upload KYC documents: Denied" << false << false << true;
        QTest::newRow("no words") << FakeResponse::json(200, Json{{"status", 400}})
                                  << "Failed to upload KYC documents: Upload failed" << false << false << true;
        QTest::newRow("http 500") << FakeResponse::json(500, Json{{"detail", "x"}})
                                  << "Failed to upload KYC documents: The server refused (HTTP 500)." << false << false << true;
        // The upload may or may not have been saved, so the text says neither. The picks stay, yet
        // Submit is disabled so that the same files are not sent twice.
        QTest::newRow("no answer in time") << FakeResponse::hang() << maybeSavedText(QStringLiteral("KYC upload"), FailureKind::Timeout) << false
                                           << true << false;
    }
    void uploadOutcome()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        QFETCH(bool, accepted);
        QFETCH(bool, readAgain);
        QFETCH(bool, offeredAgain);
        openLoaded(record(4));
        // Shortened after the screen has loaded, so the opening read keeps the usual limit and
        // only later requests can run out of time early.
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        profile()->pick(QStringLiteral("trade_license_url"), file(QStringLiteral("trade.png")));
        backend->on("PUT", kUpload, answer);
        click(find<QPushButton>(QStringLiteral("kycSubmit")));
        QTRY_VERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        // Both flags are needed, since the record may still be loading when the upload itself is
        // over.
        QTRY_VERIFY(!profile()->isSubmitting() && !profile()->isLoading());
        QCOMPARE(profile()->pickedFiles().isEmpty(), accepted);
        QTRY_COMPARE(backend->countOf("POST", kStores), readAgain ? 2 : 1);
        // The page stays while the record is read again; the cards built from it show on the next turn.
        QTRY_COMPARE(find(QStringLiteral("kycSubmit"))->isVisible(), !accepted);
        QCOMPARE(find(QStringLiteral("kycSubmit"))->isEnabled(), offeredAgain);
        // Calls the model directly, past the disabled button, to show that the model refuses by
        // itself: the upload count stays at 1.
        if (!offeredAgain) {
            awaitTask(profile()->submit());
            QCOMPARE(backend->countOf("PUT", kUpload), 1);
        }
    }

    // A picked file that has gone is reported and nothing is sent without it.
    void pickedFileGone()
    {
        // The file is removed after the pick, so the failure comes up when Submit reads it. The
        // pick itself keeps the path.
        openLoaded(record(4));
        const QString path = file(QStringLiteral("gone.png"));
        profile()->pick(QStringLiteral("trade_license_url"), path);
        QFile::remove(path);
        click(find<QPushButton>(QStringLiteral("kycSubmit")));
        QTRY_COMPARE(snackText(f.host), QStringLiteral("The picked file for Trade License, gone.png, can no longer be "
                                                       "read. Please pick it again."));
        QCOMPARE(backend->countOf("PUT", kUpload), 0);
        // The pick is kept, so the tile still shows which file has to be chosen again.
        QCOMPARE(profile()->pickedFiles().size(), 1);
    }

    // "View" opens a document's address; one that is no web address is only logged, without its query.
    void viewDocument()
    {
        // One document is enough, because signatory_pan_front_url is the first key the record
        // fills.
        openLoaded(record(1));
        QList<QUrl> opened;
        UrlLauncher::setOpenerForTests([&opened](const QUrl &url) {
            opened << url;
            return true;
        });
        click(tile(QStringLiteral("signatory_pan_front_url"))->button());
        QCOMPARE(opened, QList<QUrl>{QUrl(QStringLiteral("https://cdn.example.com/kyc/signatory_pan_front_url.png"))});
        // Must be set up before the call that logs. The text has to match exactly, so a warning
        // that included the query would not be accepted, and a missing warning fails the test.
        QTest::ignoreMessage(QtWarningMsg, "Could not launch file:///secret/doc.png");
        UrlLauncher::openOrLog(QStringLiteral("file:///secret/doc.png?signature=abc"));
        // Still the one address from the click above: the file address never reached the opener.
        QCOMPARE(opened.size(), 1);
    }

    void workflowChoice_data()
    {
        QTest::addColumn<QString>("stored");   // "-": nothing stored
        QTest::addColumn<QString>("marked");
        // Without a stored choice the page falls back to ask_first, while a stored value it does
        // not know marks no option at all.
        QTest::newRow("nothing stored") << "-" << "ask_first";
        QTest::newRow("skip") << "skip" << "skip";
        QTest::newRow("unknown") << "sometimes" << "";
    }
    void workflowChoice()
    {
        // The preference is written before the screen opens, as the marks are taken from it then.
        QFETCH(QString, stored);
        QFETCH(QString, marked);
        if (stored != QLatin1String("-"))
            Preferences::setString(QLatin1String(CustomerWorkflow::kKey), stored);
        openLoaded(record(0));
        QCOMPARE(markedWorkflow(), marked);
        click(find<QPushButton>(QStringLiteral("workflow_ask_at_checkout")));
        QCOMPARE(Preferences::getString(QLatin1String(CustomerWorkflow::kKey)), QStringLiteral("ask_at_checkout"));
        QCOMPARE(markedWorkflow(), QStringLiteral("ask_at_checkout"));
        // The counter's own choice made meanwhile shows only when the settings open again.
        CustomerWorkflow::store(CustomerWorkflow::kSkip);
        // Leaving General and coming back reads the store a second time. Waiting for that read
        // makes sure the old mark has survived a full reload, although the stored preference is
        // now the skip option.
        QTest::mouseClick(screen->chip(SettingsScreen::kShipping), Qt::LeftButton);
        QTest::mouseClick(screen->chip(SettingsScreen::kGeneral), Qt::LeftButton);
        QTRY_COMPARE(backend->countOf("POST", kStores), 2);
        QTRY_VERIFY(!profile()->isLoading());
        QCOMPARE(markedWorkflow(), QStringLiteral("ask_at_checkout"));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// below, where the full class is known.
DORMEK_TEST_MAIN(TestSettingsScreen)
} // namespace test_settings_screen

#include "test_settings_screen.moc"
