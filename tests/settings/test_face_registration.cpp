/*
 * Tests the face registration screen from the choice of a camera through the timed recording to
 * the upload and the closing of the screen, with a fake recorder and a fake back-end. The tests
 * steer the recorder through the shared `script`, setting failures in it and reading back which
 * cameras were opened, how often it recorded and which files it made. open() installs the fake
 * before it creates the screen. Recording advances by a static tick that init() shortens and
 * several tests shorten further. A test sees that the screen has closed by its QPointer turning
 * null.
 */
#include "core/api_service.h"
#include "core/json.h"
#include "core/write_once.h"
#include "platform/fake_video_recorder.h"
#include "settings/face_registration_screen.h"
#include "support/fake_backend.h"
#include "support/multipart_form.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include "ui/navigation/placeholder_screen.h"
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace test_face_registration {

namespace {
const QString kFace = QStringLiteral("/register-face/");

// The id fills the second field as well; the tests look only at the id and at which camera is a
// front one.
CameraInfo camera(const char *id, bool front) { return {QByteArray(id), QString::fromLatin1(id), front}; }
} // namespace

class TestFaceRegistration : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    ScreenFixture f;
    QPointer<FaceRegistrationScreen> screen;
    std::shared_ptr<FakeRecorderScript> script;

    // Uses one front camera unless told otherwise; an empty list stands for a device without any.
    // The placeholder goes onto the navigator first, so that there is a page to return to when the
    // screen closes.
    void open(QList<CameraInfo> cameras = {camera("front", true)})
    {
        script = FakeVideoRecorder::install(std::move(cameras));
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        (void)f.navigator->push(new PlaceholderScreen(QStringLiteral("Staff"), QStringLiteral("Staff"), {}));
        screen = new FaceRegistrationScreen(QStringLiteral("staff-7"), QStringLiteral("Ravi"));
        (void)f.navigator->push(screen);
    }
    // The camera becomes ready some time after the screen is pushed, so tests that record wait for
    // it here.
    void openReady()
    {
        open();
        QTRY_VERIFY(screen->isCameraReady());
        QVERIFY(screen->startButton()->isEnabled());
    }
    // Looks on disk for the paths the recorder noted. It is false too when nothing was ever
    // recorded, so it says something only after a recording has begun.
    bool anyFileLeft() const
    {
        for (const QString &path : script->files)
            if (QFile::exists(path))
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        backend = startSharedBackend(this);
        QVERIFY(backend);
    }
    void init()
    {
        resetForNextTest(*backend);
        // Set after the reset; uploads() expects this token in the authorization header.
        awaitTask(ApiService::updateTokens(QStringLiteral("owner-token"), std::nullopt));
        // Makes a recording "second" last 150 ms: six take about 0.9 s, yet each is long enough
        // for timeline() to look at its prompt.
        FaceRegistrationScreen::setTickForTests(std::chrono::milliseconds(150));
    }
    void cleanup()
    {
        if (f.host)
            f.host->clearSnackBars();
        f.closeWindow();
        // The fake is taken out only after the window has been closed, so it is still installed
        // while the screen goes away.
        FakeVideoRecorder::uninstall();
        // The tick is static and would otherwise outlast the test that set it.
        FaceRegistrationScreen::setTickForTests(FaceRegistrationScreen::kTick);
    }

    // Without a camera the preview area says so and recording cannot start.
    void noCameras()
    {
        open({});
        QCOMPARE(screen->title(), QStringLiteral("Register Face for Ravi"));
        QTRY_COMPARE(screen->previewMessage(), QStringLiteral("No cameras found"));
        // The same words appear twice, in the preview area and in a snack bar.
        QCOMPARE(snackText(f.host), QStringLiteral("No cameras found"));
        QVERIFY(!screen->isCameraReady());
        QVERIFY(!screen->startButton()->isEnabled());
        // With no camera to open, no recorder may be created either.
        QVERIFY(script->created.isEmpty());
    }

    // The first front camera in the list wins, wherever it stands: back, front-1, front-2 gives
    // front-1. Without a front camera the back one is taken.
    void cameraChoice_data()
    {
        QTest::addColumn<QList<CameraInfo>>("cameras");
        QTest::addColumn<QByteArray>("chosen");
        QTest::newRow("front only") << QList<CameraInfo>{camera("front", true)} << QByteArray("front");
        QTest::newRow("back then front") << QList<CameraInfo>{camera("back", false), camera("front", true)}
                                         << QByteArray("front");
        QTest::newRow("several fronts") << QList<CameraInfo>{camera("back", false), camera("front-1", true),
                                                             camera("front-2", true)}
                                        << QByteArray("front-1");
        QTest::newRow("back only") << QList<CameraInfo>{camera("back", false)} << QByteArray("back");
    }
    void cameraChoice()
    {
        QFETCH(QList<CameraInfo>, cameras);
        QFETCH(QByteArray, chosen);
        open(cameras);
        QTRY_VERIFY(screen->isCameraReady());
        // The whole list is compared, so opening a second camera along the way would fail as well.
        QCOMPARE(script->created, QList<QByteArray>{chosen});
        QCOMPARE(screen->previewMessage(), QString());
    }

    void cameraFails()
    {
        // Does the work of open() by hand, because the failure has to be set after the fake is
        // installed and before the screen starts the camera.
        script = FakeVideoRecorder::install({camera("front", true)});
        script->startFailure = QStringLiteral("busy");
        f.openWindow(QSize(1366, 768));
        f.showWindow();
        screen = new FaceRegistrationScreen(QStringLiteral("staff-7"), QStringLiteral("Ravi"));
        (void)f.navigator->push(screen);
        QTRY_COMPARE(screen->previewMessage(), QStringLiteral("Failed to initialize camera: busy"));
        QVERIFY(!screen->startButton()->isEnabled());
    }

    // One prompt a second for six seconds, then the upload.
    void timeline()
    {
        openReady();
        // Held so that the uploading state lasts long enough to be looked at.
        backend->hold("POST", kFace);
        backend->on("POST", kFace, FakeResponse::envelope(200, nullptr));
        QCOMPARE(screen->prompt(), QStringLiteral("Align your face in the center"));
        QTest::mouseClick(screen->startButton(), Qt::LeftButton);
        QVERIFY(screen->isRecording());
        const QStringList prompts{QStringLiteral("Look Straight"), QStringLiteral("Turn Head Left"),
                                  QStringLiteral("Turn Head Right"), QStringLiteral("Look Up"),
                                  QStringLiteral("Look Down"), QStringLiteral("Look Straight")};
        // Pins the texts and their order; the loop below then uses this list, with one prompt for
        // each recorded second.
        QCOMPARE(FaceRegistrationScreen::prompts(), prompts);
        for (int second = 0; second < FaceRegistrationScreen::kRecordingSeconds; ++second) {
            // Waits for the second to come up, then reads both texts before the next tick. At
            // second 2 they are "Turn Head Right" and "Recording... 2/6s"; the last pass sees
            // 5/6s, and the upload follows.
            QTRY_COMPARE(screen->elapsedSeconds(), second);
            QCOMPARE(screen->prompt(), prompts[second]);
            QCOMPARE(screen->progressText(), QStringLiteral("Recording... %1/6s").arg(second));
        }
        QTRY_VERIFY(screen->isUploading());
        QCOMPARE(screen->prompt(), QStringLiteral("Uploading..."));
        QTRY_COMPARE(backend->heldCount("POST", kFace), 1);
        QCOMPARE(script->recordings, 1);
        // Nothing more is recorded or sent while the upload is under way.
        screen->startRecording();
        // startRecording() was called directly, past the button, so the refusal has to come from
        // the method itself.
        QVERIFY(!screen->isRecording());
        QCOMPARE(script->recordings, 1);
        backend->release("POST", kFace);
        // The held answer reports success, which closes the screen.
        QTRY_VERIFY(!screen);
    }

    // The upload carries the staff id and the video; its three outcomes; the file gone in each.
    void uploads_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("closes");
        // Rows that close the screen leave the prompt empty, as it is not compared for them.
        QTest::newRow("registered") << FakeResponse::envelope(200, nullptr, QStringLiteral("ok"))
                                    << "Face registered successfully" << QString() << true;
        // The text shown is the app's own; the back-end's "no face" does not replace it. The
        // screen stays open for another try.
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, QStringLiteral("no face"))
                                 << "Failed to register face. Please try again." << "Tap start to try again" << false;
        QTest::newRow("failed") << FakeResponse::text(500, "x")
                                << "Error: Failed to register face: The server refused (HTTP 500)." << "Error occurred" << false;
        // The face may have been registered: said so, with what comes next (no list here shows it),
        // and the screen closes as after a registration.
        QTest::newRow("no answer in time")
            << FakeResponse::hang()
            << "Error: No answer in time: the face registration may have been saved. The screen closes now: if the "
               "member's face is not recognised later, register it again from the staff list."
            << QString() << true;
    }
    void uploads()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, message);
        QFETCH(QString, prompt);
        QFETCH(bool, closes);
        // Replaces the 150 ms from init(): the six ticks now take about 30 ms.
        FaceRegistrationScreen::setTickForTests(std::chrono::milliseconds(5));
        openReady();
        // Only the row without an answer needs the short limit; it would otherwise wait for the
        // normal one.
        if (answer.noAnswer)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("POST", kFace, answer);
        screen->startRecording();
        QTRY_COMPARE(backend->countOf("POST", kFace), 1);
        // A successful upload may have closed the screen already, so the pointer is tested before
        // it is used.
        QTRY_VERIFY(!screen || !screen->isUploading());
        // The snack bar is read from the window's host, which is still there after the screen has
        // closed.
        QTRY_VERIFY2(snackText(f.host).startsWith(message), qPrintable(snackText(f.host)));
        const RecordedRequest upload = backend->requestsTo("POST", kFace).first();
        QCOMPARE(upload.header("authorization"), QByteArray("Bearer owner-token"));
        const QList<FormPart> form = MultipartForm::parts(upload);
        // Exactly two parts, in this order. The video has to carry a file name, which marks it as
        // a file in a form, but which name is left open.
        QCOMPARE(form.size(), 2);
        QCOMPARE(form[0].name, QStringLiteral("staff_id"));
        QCOMPARE(form[0].data, QByteArray("staff-7"));
        QCOMPARE(form[1].name, QStringLiteral("video"));
        QVERIFY(form[1].fileName.has_value());
        QCOMPARE(form[1].data, QByteArray("fake video"));
        // The recording is deleted whatever the outcome, a refused or failed upload included;
        // trying again means recording anew.
        QVERIFY(!anyFileLeft());
        if (closes) {
            QTRY_VERIFY(!screen);
            return;
        }
        QVERIFY(screen);
        QCOMPARE(screen->prompt(), prompt);
        QVERIFY(screen->startButton()->isVisible());
        QVERIFY(screen->startButton()->isEnabled());
        // A second recording runs the same sequence from the start.
        backend->on("POST", kFace, FakeResponse::envelope(200, nullptr));
        screen->startRecording();
        // Checked right after the call, so the error prompt and the old count must be gone before
        // the first tick.
        QCOMPARE(screen->prompt(), QStringLiteral("Look Straight"));
        QCOMPARE(screen->elapsedSeconds(), 0);
        QTRY_VERIFY(!screen);
        // One recording from each round: the second try does not send the first video again.
        QCOMPARE(script->recordings, 2);
        QVERIFY(!anyFileLeft());
    }

    // Leaving while recording never uploads, and the file goes with the recorder.
    void leavingWhileRecording()
    {
        FaceRegistrationScreen::setTickForTests(std::chrono::milliseconds(10));
        openReady();
        backend->on("POST", kFace, FakeResponse::envelope(200, nullptr));
        screen->startRecording();
        QVERIFY(screen->isRecording());
        // The file exists from the start of the recording, which gives the final check that it is
        // gone its meaning.
        QCOMPARE(script->files.size(), 1);
        f.navigator->pop();
        QTRY_VERIFY(!screen);
        // At 10 ms a tick the recording would have ended after about 60 ms, so within 150 ms an
        // upload that was still sent would show up.
        spinEventLoop(150);
        QCOMPARE(backend->countOf("POST", kFace), 0);
        // The recorder is let go once, although the recording never came to its end.
        QCOMPARE(script->released, 1);
        QVERIFY(!anyFileLeft());
    }

    // The screen cannot be left while its upload runs (the face may be being registered): leaving
    // says so and waits; once the upload is answered the file goes and the screen closes as after any
    // registration.
    void leavingWhileUploading()
    {
        FaceRegistrationScreen::setTickForTests(std::chrono::milliseconds(5));
        openReady();
        backend->hold("POST", kFace);
        backend->on("POST", kFace, FakeResponse::envelope(200, nullptr));
        screen->startRecording();
        QTRY_COMPARE(backend->heldCount("POST", kFace), 1);
        f.navigator->pop();
        // The pop is answered with a notice instead of leaving; the checks below confirm that the
        // screen is still the current page.
        QCOMPARE(snackText(f.host), waitForWriteText());
        QVERIFY(screen);
        QCOMPARE(f.navigator->currentPage(), static_cast<QWidget *>(screen));
        // The file has to stay until the upload is answered.
        QVERIFY(anyFileLeft());
        // Clears the notice about waiting, so that the text compared at the end can only be the
        // one from the finished upload.
        f.host->clearSnackBars();
        backend->release("POST", kFace);
        QTRY_VERIFY(!anyFileLeft());
        QTRY_VERIFY(!screen);
        QTRY_COMPARE(snackText(f.host), QStringLiteral("Face registered successfully"));
        QCOMPARE(backend->countOf("POST", kFace), 1);
    }

    // A stop that fails goes back to idle with the start button, and uploads nothing.
    void failedStopReturnsToIdle()
    {
        FaceRegistrationScreen::setTickForTests(std::chrono::milliseconds(5));
        openReady();
        // Set once the camera is ready, so that starting works and the failure comes only when the
        // recording is stopped.
        script->stopFailure = QStringLiteral("disk full");
        screen->startRecording();
        QTRY_COMPARE(screen->prompt(), QStringLiteral("Error occurred"));
        QVERIFY(!screen->isRecording());
        QVERIFY(!screen->isUploading());
        QVERIFY(screen->startButton()->isVisible());
        QCOMPARE(snackText(f.host), QStringLiteral("Error: disk full"));
        QCOMPARE(backend->countOf("POST", kFace), 0);
        // The file goes even though the stop failed and there was nothing to upload.
        QVERIFY(!anyFileLeft());
    }

    void failedStartStaysIdle()
    {
        openReady();
        // The camera itself works here; only the start of the recording fails. The reason given is
        // appended to the message, and the start button stays for another try.
        script->recordFailure = QStringLiteral("no space");
        QTest::mouseClick(screen->startButton(), Qt::LeftButton);
        QVERIFY(!screen->isRecording());
        QCOMPARE(snackText(f.host), QStringLiteral("Failed to start recording: no space"));
        QVERIFY(screen->startButton()->isVisible());
    }
};

DORMEK_TEST_MAIN(TestFaceRegistration)
} // namespace test_face_registration

#include "test_face_registration.moc"
