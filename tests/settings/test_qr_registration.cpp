/*
 * Drives the store's QR page in a shown window, against a scripted back-end and a scripted camera,
 * through registering a sticker by scan or by typing and through verifying a linked one. The tests
 * load the page with openLoaded, go on through its buttons, then compare request bodies, the page
 * on top, labels and snack bars. Held answers freeze a request halfway, so that the state between
 * question and answer can be looked at. The camera factory has to be in place before a scanner
 * opens, and the answers have to be scripted before the request that reads them.
 */
#include "app/screen_catalog.h"
#include "core/api_service.h"
#include "core/json.h"
#include "platform/code_scanner.h"
#include "scanner/qr_scanner_screen.h"
#include "settings/my_store_qr_screen.h"
#include "settings/qr_manual_entry_dialog.h"
#include "settings/qr_verify_dialog.h"
#include "settings/store_qr_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/kit/card_grid_view.h"
#include "ui/navigation/placeholder_screen.h"
#include "ui/navigation/screen_registry.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace test_qr_registration {

namespace {
const QString kSticker = QStringLiteral("/generate-qr-code-sticker/");
const QString kLink = QStringLiteral("/link-qr-to-store/");
const QString kVerify = QStringLiteral("/get-store-id-from-linked-qr/");
// Lower case on purpose: the scanned and pasted links carry the same UUID in capitals, and the
// request bodies are expected to hold this form.
const QString kUuid = QStringLiteral("abcdef01-2345-6789-abcd-ef0123456789");

// Meant for literals known to be valid JSON: the parse result is unwrapped with no branch for a
// failure.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// The list sits at the top level beside "status", not under "response". Reading the linked codes
// and registering one go to the same path, so both are answered in this shape.
FakeResponse linked(const Json &list) { return FakeResponse::json(200, Json{{"status", 200}, {"list", list}}); }

// A camera scripted by the test; what was asked of it goes into `log`.
class FakeCodeSource : public CodeFrameSource
{
public:
    // The log is borrowed and has to outlive the source; availability is fixed here, so a test
    // that wants no camera must say so before the scanner is opened.
    FakeCodeSource(bool available, QStringList *log) : m_available(available), m_log(log) {}
    bool isAvailable() const override { return m_available; }
    QString unavailableText() const override { return m_available ? QString() : QStringLiteral("No camera here."); }
    QWidget *createView(QWidget *parent) override { return new QWidget(parent); }
    void start() override { *m_log << QStringLiteral("start"); }
    void stop() override { *m_log << QStringLiteral("stop"); }
    void setTorch(bool on) override { *m_log << (on ? QStringLiteral("torch on") : QStringLiteral("torch off")); }
    void switchCamera() override { *m_log << QStringLiteral("switch"); }
    // One call is one capture, which may hold several codes. A nullopt stands for a code that was
    // seen but gave no text.
    void send(std::initializer_list<std::optional<QString>> values)
    {
        CodeDetection detection;
        for (const auto &value : values)
            detection.codes.append(ScannedCode{value});
        // Directly connected slots run inside this emit, so the scanner may already have reacted
        // when send() returns.
        Q_EMIT detected(detection);
    }

private:
    bool m_available;
    QStringList *m_log;
};
} // namespace

class TestQrRegistration : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    // Guarded pointers, as the objects may be destroyed by the interface during a test; they then
    // read as null instead of dangling.
    QPointer<MyStoreQrScreen> screen;
    // Set by the factory in init() when a scanner asks for its camera, so it is null before the
    // first scanner and points to the newest source after that.
    QPointer<FakeCodeSource> source;
    // Kept in call order, which lets the tests check what came last or which call followed which.
    QStringList cameraLog;
    // Read when the factory runs: a change affects the next scanner opened, not one already on
    // screen.
    bool cameraAvailable = true;

    // Searches the whole window by object name and type, pages below the top one included, and
    // gives null when nothing matches. The window has to be open.
    template<typename T = QWidget>
    T *find(const QString &name) const { return f.window->findChild<T *>(name); }
    int rows() const { return screen->linkedList()->model()->rowCount(); }
    QString lastCamera() const { return cameraLog.isEmpty() ? QString() : cameraLog.last(); }

    // A QTRY_VERIFY that times out in here leaves this helper only; the failure is recorded, but
    // the calling test runs on.
    void openLoaded(const Json &list)
    {
        awaitTask(ApiService::updateTokens(QStringLiteral("access-1"), std::nullopt));
        // Both answers are set before the page is created, since its loading starts without a
        // further step from the test.
        backend->on("POST", kSticker, FakeResponse::json(200, Json{{"status", 200}}));
        backend->on("POST", kLink, linked(list));
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Menu"), QStringLiteral("Menu"), {}));
        screen = new MyStoreQrScreen(QStringLiteral("42"), QStringLiteral("Demo Cafe"));
        (void)f.navigator->push(screen);
        // Waiting for the load keeps the page's own read of the list out of the counts that tests
        // take afterwards as "before".
        QTRY_VERIFY(!screen->model()->isLoading());
    }
    // Returns null when no scanner came on top within the wait, as the wait's own result is
    // dropped; callers check the pointer.
    QRScannerScreen *openScanner()
    {
        QTest::mouseClick(find<QToolButton>(QStringLiteral("registerQrButton")), Qt::LeftButton);
        (void)QTest::qWaitFor([this] { return qobject_cast<QRScannerScreen *>(f.navigator->currentPage()) != nullptr; });
        return qobject_cast<QRScannerScreen *>(f.navigator->currentPage());
    }
    // The button belongs to the scanner page, so openScanner() comes first. Here too null means
    // that the dialog did not appear in time.
    QrManualEntryDialog *openManualEntry()
    {
        QTest::mouseClick(find<QPushButton>(QStringLiteral("scannerOtherWayButton")), Qt::LeftButton);
        (void)QTest::qWaitFor([this] { return find<QrManualEntryDialog>(QStringLiteral("qrManualEntry")) != nullptr; });
        return find<QrManualEntryDialog>(QStringLiteral("qrManualEntry"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // One back-end serves the whole run; init() resets it before each test.
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        registerAppScreens(ScreenRegistry::instance());
        // The camera state is put back too: cancelledTypingScansOnAndNoCamera leaves the camera
        // unavailable, and the next test would inherit that.
        cameraLog.clear();
        cameraAvailable = true;
        // The factory captures this object and notes the new source, which is how a test can send
        // captures to a camera that the application created. The parent offered is not used.
        CodeScanner::setSourceFactoryForTests([this](QObject *) {
            source = new FakeCodeSource(cameraAvailable, &cameraLog);
            return source.data();
        });
    }
    void cleanup()
    {
        // An empty factory takes out the lambda that refers to this test object.
        CodeScanner::setSourceFactoryForTests({});
        // Runs after a failed test as well, when the window and its host may not have been opened
        // yet.
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
    }

    // A capture's first code without a UUID is passed over; the second's UUID is registered once
    // the camera stopped and the scanner closed; later captures change nothing.
    void scanRegistersTheFirstUuid()
    {
        openLoaded(Json::array());
        QRScannerScreen *scanner = openScanner();
        QVERIFY(scanner);
        QCOMPARE(scanner->title(), QStringLiteral("Scan QR Sticker"));
        QCOMPARE(find<QLabel>(QStringLiteral("scannerHint"))->text(),
                 QStringLiteral("Point the camera at the QR sticker UUID barcode"));
        QCOMPARE(lastCamera(), QStringLiteral("start"));

        QTest::mouseClick(find<QToolButton>(QStringLiteral("scannerTorchButton")), Qt::LeftButton);
        QVERIFY(scanner->isTorchOn());
        QTest::mouseClick(find<QToolButton>(QStringLiteral("scannerCameraSwitchButton")), Qt::LeftButton);
        // The last two entries in their order: the torch went on before the switch, with nothing
        // logged between them.
        QCOMPARE(cameraLog.mid(cameraLog.size() - 2), (QStringList{QStringLiteral("torch on"), QStringLiteral("switch")}));

        // A capture with no UUID in it leaves the scanner open and waiting for the next one.
        source->send({QStringLiteral("no code here")});
        QCOMPARE(f.navigator->currentPage(), scanner);
        // Held so that the test can look at the page while the registration is still unanswered;
        // release() below lets it finish.
        backend->hold("POST", kLink);
        // The request asks for the list with "list":true, so the answer to a registration already
        // carries the new entries.
        backend->on("POST", kLink, linked(J(R"([{"qr_id": "abcdef01-2345-6789-abcd-ef0123456789", "is_active": true}])")));
        // Taken after the page has loaded, so one registration makes exactly before + 1.
        const int before = backend->countOf("POST", kLink);
        // The first code has no text and "MENU-7" has no UUID; the third wins with the UUID inside
        // its link, which is sent in lower case.
        source->send({std::nullopt, QStringLiteral("MENU-7"),
                      QStringLiteral("https://qr.dormek.in/s?id=ABCDEF01-2345-6789-ABCD-EF0123456789")});
        // Closing the scanner may have destroyed the source by now, hence the check. If it still
        // lives, this second UUID must not be registered.
        if (source)
            source->send({QStringLiteral("11111111-2222-3333-4444-555555555555")});
        QTRY_COMPARE(backend->heldCount("POST", kLink), 1);
        // By the time the registration is asked, the camera is off and the scanner gone.
        QCOMPARE(f.navigator->currentPage(), screen.data());
        // One registration at a time: REGISTER waits, and another one sends nothing.
        QVERIFY(!find<QToolButton>(QStringLiteral("registerQrButton"))->isEnabled());
        // This returns although the path is on hold: a call that sent a request would wait for the
        // held answer, so finishing here shows that the model turned it away.
        awaitTask(screen->model()->registerQr(QStringLiteral("11111111-2222-3333-4444-555555555555")));
        QVERIFY(cameraLog.contains(QStringLiteral("stop")));
        QCOMPARE(backend->countOf("POST", kLink), before + 1);
        // Compared as bytes, so key order and types count as well: the store id goes out as the
        // text "42".
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kLink).last().json()),
                 QByteArray(R"({"store_id":"42","qr_id":"abcdef01-2345-6789-abcd-ef0123456789","list":true})"));
        backend->release("POST", kLink);
        QTRY_COMPARE(rows(), 1);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("QR registered successfully"));
        // Still one request after the answer came: the new row was taken from that answer and not
        // from another read of the list.
        QCOMPARE(backend->countOf("POST", kLink), before + 1);
        QVERIFY(find<QToolButton>(QStringLiteral("registerQrButton"))->isEnabled());
    }

    // Typing: empty and UUID-less texts are refused inside; a pasted link's UUID closes the dialog and
    // the scanner, then registers. The camera rests while the dialog is open.
    void manualEntry()
    {
        openLoaded(Json::array());
        QRScannerScreen *scanner = openScanner();
        QrManualEntryDialog *dialog = openManualEntry();
        QVERIFY(scanner && dialog);
        QCOMPARE(lastCamera(), QStringLiteral("stop"));
        QTRY_VERIFY(dialog->field()->hasFocus());
        auto *registerButton = dialog->findChild<QPushButton *>(QStringLiteral("qrManualRegister"));
        QTest::mouseClick(registerButton, Qt::LeftButton);
        QCOMPARE(dialog->errorText(), QStringLiteral("Please enter a QR UUID."));
        // Digits alone are not enough: this text has some, but nothing in the form of a UUID.
        QTest::keyClicks(dialog->field(), QStringLiteral("sticker 42"));
        QTest::mouseClick(registerButton, Qt::LeftButton);
        QCOMPARE(dialog->errorText(), QStringLiteral("No valid UUID found. Please check and try again."));

        // An empty clipboard leaves the field; a text replaces what was typed.
        QGuiApplication::clipboard()->clear();
        QAction *paste = dialog->findChild<QAction *>(QStringLiteral("qrPasteAction"));
        // With nothing on the clipboard the typed text must survive, rather than be replaced by an
        // empty one.
        paste->trigger();
        QCOMPARE(dialog->field()->text(), QStringLiteral("sticker 42"));
        QGuiApplication::clipboard()->setText(QStringLiteral("https://qr.dormek.in/sticker/ABCDEF01-2345-6789-ABCD-EF0123456789"));
        paste->trigger();
        QCOMPARE(dialog->field()->text(), QStringLiteral("https://qr.dormek.in/sticker/ABCDEF01-2345-6789-ABCD-EF0123456789"));
        QCOMPARE(dialog->errorText(), QStringLiteral("No valid UUID found. Please check and try again."));   // until Register

        backend->hold("POST", kLink);
        const int before = backend->countOf("POST", kLink);
        // Return in the field does the same as the Register button, and the text shown is still
        // the whole link: the UUID is picked out on submitting.
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QTRY_COMPARE(backend->heldCount("POST", kLink), 1);
        QVERIFY(!scanner || f.navigator->currentPage() != scanner);
        QCOMPARE(f.navigator->currentPage(), screen.data());
        // The dialog is gone along with the scanner before the answer arrives, as the request is
        // still held here.
        QCOMPARE(f.host->modalCount(), 0);
        QCOMPARE(backend->countOf("POST", kLink), before + 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kLink).last().json()),
                 QByteArray(R"({"store_id":"42","qr_id":"abcdef01-2345-6789-abcd-ef0123456789","list":true})"));
        backend->release("POST", kLink);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("QR registered successfully"));
    }

    // Cancelling the typing goes back to scanning; without a camera the page says so and typing works.
    void cancelledTypingScansOnAndNoCamera()
    {
        openLoaded(Json::array());
        QRScannerScreen *scanner = openScanner();
        QrManualEntryDialog *dialog = openManualEntry();
        QVERIFY(scanner && dialog);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("qrManualCancel")), Qt::LeftButton);
        // Opening the dialog logged "stop" last, so a last entry of "start" means that the camera
        // was started again.
        QTRY_COMPARE(lastCamera(), QStringLiteral("start"));
        QCOMPARE(f.navigator->currentPage(), scanner);
        f.navigator->pop();
        QTRY_COMPARE(f.navigator->currentPage(), screen.data());

        // Set once the first scanner has been left; the next openScanner() makes a source that
        // reports no camera.
        cameraAvailable = false;
        scanner = openScanner();
        QVERIFY(scanner);
        QCOMPARE(scanner->unavailableText(), QStringLiteral("No camera here."));
        // Looked up inside the new scanner, since find() would take any button of that name in the
        // window.
        QVERIFY(!scanner->findChild<QToolButton *>(QStringLiteral("scannerTorchButton"))->isEnabled());
        QVERIFY(!cameraLog.contains(QStringLiteral("torch on")));
        // The keyboard starts on the one way in.
        auto *typed = scanner->findChild<QPushButton *>(QStringLiteral("scannerOtherWayButton"));
        QTRY_VERIFY(typed->hasFocus());
        // Space presses a focused button, so the dialog can be reached without a mouse.
        QTest::keyClick(typed, Qt::Key_Space);
        QTRY_VERIFY(find<QrManualEntryDialog>(QStringLiteral("qrManualEntry")));
    }

    // The verify dialog asks with the code alone and reads the answer against this store.
    void verify_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("status");   // empty: an error instead
        QTest::addColumn<QStringList>("values");   // store name, store id; or the error text
        QTest::addColumn<QStringList>("badges");
        // The answer has the number 42 and the page holds the text "42"; they match because the
        // comparison is made on the text form.
        QTest::newRow("matches by text form")
            << FakeResponse::json(200, J(R"({"status": 200, "store_id": 42, "store_name": "Demo Cafe", "is_active": true})"))
            << "✅ QR is correctly linked to this store." << QStringList{"Demo Cafe", "42"}
            << QStringList{"Active", "Matches this store"};
        // Without a store the name shows a dash and the id stays empty. The text "true" does not
        // count as active; only a real boolean does in these rows.
        QTest::newRow("no store")
            << FakeResponse::json(200, J(R"({"status": 200, "is_active": "true"})"))
            << "⚠️ QR is linked to a different store." << QStringList{"—", ""} << QStringList{"Inactive", "Wrong store"};
        QTest::newRow("refused with words") << FakeResponse::json(200, J(R"({"status": 404, "response": "Not linked"})"))
                                            << "" << QStringList{"Not linked"} << QStringList{};
        // HTTP 200 with a refusal inside the envelope: lacking the server's words, the dialog
        // builds its own from the envelope's code. In the row above the server's words stand
        // alone.
        QTest::newRow("refused without words") << FakeResponse::json(200, J(R"({"status": 403})")) << ""
                                               << QStringList{"Could not verify QR: The server refused (code 403)."}
                                               << QStringList{};
        QTest::newRow("no data") << FakeResponse::text(200, "", "application/json") << ""
                                 << QStringList{"Could not verify QR: The answer could not be read."} << QStringList{};
        QTest::newRow("not json") << FakeResponse::text(200, "<html></html>", "text/html") << ""
                                  << QStringList{"Could not verify QR: The answer could not be read."} << QStringList{};
        // Here the HTTP status itself is the failure, and the text names it without the "Could not
        // verify QR" lead.
        QTest::newRow("failed request") << FakeResponse::json(502, J(R"({"detail": "down"})")) << ""
                                        << QStringList{"The server refused (HTTP 502)."} << QStringList{};
    }
    void verify()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, status);
        QFETCH(QStringList, values);
        QFETCH(QStringList, badges);
        openLoaded(J(R"([{"qr_id": "abcdef01-2345-6789-abcd-ef0123456789", "is_active": true}])"));
        backend->on("POST", kVerify, answer);
        // Keeps the dialog in its loading state until the checks on Escape and on the request body
        // are done.
        backend->hold("POST", kVerify);
        CardGridView *list = screen->linkedList();
        QVERIFY(list->triggerControl(list->model()->index(0, 0), 1));
        QrVerifyDialog *dialog = nullptr;
        // The assignment sits inside the retried condition, so the pointer is looked up again on
        // each try and keeps the dialog once it is there.
        QTRY_VERIFY((dialog = find<QrVerifyDialog>(QStringLiteral("qrVerify"))));
        QVERIFY(dialog->isLoading());
        // A tap outside, or Escape, does not close it.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QCOMPARE(f.host->modalCount(), 1);
        QTRY_COMPARE(backend->heldCount("POST", kVerify), 1);
        QCOMPARE(jsonBytes(backend->requestsTo("POST", kVerify).last().json()),
                 QByteArray(R"({"qr_id":"abcdef01-2345-6789-abcd-ef0123456789"})"));
        backend->release("POST", kVerify);
        QTRY_VERIFY(!dialog->isLoading());
        // An empty status column marks the rows that expect an error; for them the first value is
        // the error text.
        if (status.isEmpty()) {
            // Only the beginning is compared, so further detail after these words is allowed.
            QVERIFY2(dialog->errorText().startsWith(values.first()), qPrintable(dialog->errorText()));
            QVERIFY(find<QLabel>(QStringLiteral("qrVerifyError"))->isVisible());
        } else {
            QCOMPARE(dialog->errorText(), QString());
            QCOMPARE(find<QLabel>(QStringLiteral("qrVerifyStatus"))->text(), status);
            QCOMPARE(find<QLabel>(QStringLiteral("qrVerifyValue_QR_UUID"))->text(), kUuid);
            QCOMPARE(find<QLabel>(QStringLiteral("qrVerifyValue_STORE_NAME"))->text(), values[0]);
            QCOMPARE(find<QLabel>(QStringLiteral("qrVerifyValue_STORE_ID"))->text(), values[1]);
            QStringList shown;
            // The badges share one object name, so all of them are collected and compared as a
            // list, order included.
            for (QLabel *badge : dialog->findChildren<QLabel *>(QStringLiteral("qrVerifyBadgeText")))
                shown << badge->text();
            QCOMPARE(shown, badges);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("qrVerifyClose")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // A refused verification says so with Retry, which asks again and shows the answer.
    void verifyRetriesAfterARefusal()
    {
        openLoaded(J(R"([{"qr_id": "abcdef01-2345-6789-abcd-ef0123456789", "is_active": true}])"));
        backend->on("POST", kVerify, FakeResponse::json(200, J(R"({"status": 404, "response": "Not linked"})")));
        CardGridView *list = screen->linkedList();
        QVERIFY(list->triggerControl(list->model()->index(0, 0), 1));
        QrVerifyDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = find<QrVerifyDialog>(QStringLiteral("qrVerify"))));
        QTRY_COMPARE(dialog->errorText(), QStringLiteral("Not linked"));
        auto *retry = dialog->findChild<QPushButton *>(QStringLiteral("qrVerifyRetry"));
        QVERIFY(retry && retry->isVisible());

        // Replaces the refusal before Retry is clicked, so the second request meets the good
        // answer.
        backend->on("POST", kVerify,
                    FakeResponse::json(200, J(R"({"status": 200, "store_id": 42, "store_name": "Demo Cafe", "is_active": true})")));
        clickWhenPlaced(retry);
        // The count has to come first: after the refusal the dialog is not loading, so the next
        // check alone would pass before the second request was even sent.
        QTRY_COMPARE(backend->countOf("POST", kVerify), 2);
        QTRY_VERIFY(!dialog->isLoading());
        QCOMPARE(dialog->errorText(), QString());
        QCOMPARE(find<QLabel>(QStringLiteral("qrVerifyValue_STORE_NAME"))->text(), QStringLiteral("Demo Cafe"));
        QVERIFY(!find<QLabel>(QStringLiteral("qrVerifyError"))->isVisible());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("qrVerifyClose")), Qt::LeftButton);
        QTRY_COMPARE(f.host->modalCount(), 0);
    }

    // An entry without a code has nothing to verify: its "Verify" is greyed and sends nothing.
    void verifyNeedsACode()
    {
        // The entry has no "qr_id" key, yet it still gets a card with its control.
        openLoaded(J(R"([{"is_active": true, "timestamp": 1741176000}])"));
        CardGridView *list = screen->linkedList();
        const QModelIndex card = list->model()->index(0, 0);
        QCOMPARE(list->controls(card).size(), 1);
        QVERIFY(!list->controls(card).first().enabled);
        // Triggering it from code is refused as well, so the greyed state is more than a matter of
        // looks.
        QVERIFY(!list->triggerControl(card, 1));
        QCOMPARE(f.host->modalCount(), 0);
        QCOMPARE(backend->countOf("POST", kVerify), 0);
    }
};

DORMEK_TEST_MAIN(TestQrRegistration)
} // namespace test_qr_registration

#include "test_qr_registration.moc"
