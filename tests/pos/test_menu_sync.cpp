/*
 * Runs the menu sync dialog in a window against a fake back-end: a file is picked, uploaded as a
 * form, and the job it starts is polled until it ends. All tests but the last script the answers
 * first, then open the dialog and press its buttons; the helpers share the dialog, its model and
 * the outcome of the closing through members of the class. Much of the checking is about what may
 * still be sent and what closing answers: true once a menu may have been written, so the counter
 * reloads, and false when nothing was.
 */
#include "core/api_service.h"
#include "core/preferences.h"
#include "core/spawn.h"
#include "core/write_once.h"
#include "platform/file_picker.h"
#include "pos/menu_sync_model.h"
#include "pos/pos_tools_dialogs.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Lets a list of answers be a column of a test table. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(QList<FakeResponse>)

namespace test_menu_sync {

namespace {

const QString kUpload = QStringLiteral("/sync-menu-intelligence/");
// The path holds the job id that jobAccepted() hands out; both have to change together, or the
// polls would miss the scripted answers.
const QString kStatus = QStringLiteral("/sync-menu-intelligence/status/job-7/");

Json items(int count)
{
    Json list = Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back(Json::object({{"product_name", "Dish " + std::to_string(i)}, {"store_action", i ? "updated_price" : "added"}}));
    return list;
}

FakeResponse jobAccepted() { return FakeResponse::json(202, Json::object({{"job_id", "job-7"}})); }
FakeResponse running() { return FakeResponse::json(200, Json::object({{"job_status", "processing"}})); }

// Makes the file picker answer with this path at once, without a system dialog.
void pickPath(const QString &path)
{
    FilePicker::setPickerForTests([path](QStringList) -> QCoro::Task<std::optional<QString>> { co_return path; });
}

} // namespace

class TestMenuSync : public QObject
{
    Q_OBJECT
    FakeBackend *m_backend = nullptr;
    // Lives as long as the test object, so the menu file written in initTestCase() is there for
    // all tests and is deleted at the end.
    QTemporaryDir m_dir;
    QString m_menuPath;
    ScreenFixture f;
    // Becomes null when the dialog is deleted after closing; model() and button() go through it
    // and may be used only while the dialog exists.
    QPointer<MenuSyncDialog> m_dialog;
    // How the dialog ended: `finished` is set once it has closed, and `value` then says whether
    // the counter should reload. The tests read a missing value as false.
    std::shared_ptr<const Outcome<bool>> m_closed;

    MenuSyncModel *model() const { return m_dialog->model(); }
    QPushButton *button(const char *name) const
    {
        return m_dialog->findChild<QPushButton *>(QLatin1String(name));
    }
    QString statusText() const { return m_dialog->findChild<QLabel *>(QStringLiteral("menuSyncStatusText"))->text(); }

    // Opens the dialog as the counter does, polling every `pollMs`.
    void open(int pollMs = 20)
    {
        // The task ends only when the dialog closes, so it is started and watched, not awaited.
        m_closed = startTask(MenuSyncDialog::open(f.window, QStringLiteral("store-1")));
        // A failed check in a helper leaves only that helper; the calling test carries on.
        QTRY_VERIFY((m_dialog = f.window->findChild<MenuSyncDialog *>()) && m_dialog->isVisible());
        model()->setPollIntervalForTests(pollMs);
    }

    // Picks the file and presses Start Sync: the upload is sent.
    void startSync()
    {
        QTest::mouseClick(button("menuSyncPickArea"), Qt::LeftButton);
        QTRY_VERIFY(model()->file());
        QCOMPARE(model()->statusText(), QStringLiteral("Ready to upload: ") + model()->fileName());
        QVERIFY(button("menuSyncStart")->isVisible());
        QTest::mouseClick(button("menuSyncStart"), Qt::LeftButton);
    }

    // The whole upload and polling, until the dialog rests on its end page.
    void runSync()
    {
        startSync();
        // Also asking for an error or a result keeps the wait from ending before anything has
        // happened, when both flags are still off.
        QTRY_VERIFY_WITH_TIMEOUT(!model()->isUploading() && !model()->isPolling() && (model()->error() || model()->result()),
                                 10000);
        QVERIFY(!m_dialog->isSaving());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_backend = startSharedBackend(this);
        QVERIFY(m_backend);
        m_menuPath = m_dir.filePath(QStringLiteral("lunch menu.png"));
        QFile file(m_menuPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The upload test looks for these bytes in the request, which shows that the file's
        // content is sent. The dialog takes the .png name without needing an image inside.
        file.write("not really a png");
    }

    void init()
    {
        resetForNextTest(*m_backend);
        pickPath(m_menuPath);
        f.openWindow(QSize(900, 700));
        f.showWindow();
    }

    void cleanup()
    {
        // Runs after a failed test too, so a picker set by one test does not reach the next.
        FilePicker::setPickerForTests({});
        f.closeWindow();
    }

    void uploadSendsTheFormAndPollsTheJob()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        // The first poll gets `running`, the second the finished job, which is why two status
        // requests are counted below.
        m_backend->onSequence("GET", kStatus, {running(), FakeResponse::json(200, Json::object({
            {"job_status", "done"}, {"response", {{"total_items_parsed", 12}, {"items", items(12)}}}}))});
        open();
        QVERIFY(!button("menuSyncStart")->isVisible());   // no file yet
        runSync();

        const RecordedRequest upload = m_backend->requestsTo("POST", kUpload).value(0);
        QVERIFY(upload.header("content-type").startsWith("multipart/form-data"));
        // In a multipart body a blank line parts a field's headers from its value, so these match
        // name and value together.
        QVERIFY(upload.body.contains("name=\"store_id\"\r\n\r\nstore-1\r\n"));
        QVERIFY(upload.body.contains("name=\"store_access\"\r\n\r\ntrue\r\n"));
        QVERIFY(upload.body.contains("name=\"file\"; filename=\"lunch menu.png\""));
        QVERIFY(upload.body.contains("not really a png"));
        QCOMPARE(m_backend->countOf("GET", kStatus), 2);

        QVERIFY(!model()->error());
        QCOMPARE(statusText(), QStringLiteral("Done! 12 items synced."));
        const auto rows = model()->shownItems();
        // Twelve items came back and ten are shown, hence ten item widgets and "+ 2 more items";
        // the total in the status text is still 12.
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows[0].productName, QStringLiteral("Dish 0"));
        QVERIFY(rows[0].added);
        QCOMPARE(rows[1].action, QStringLiteral("updated price"));
        QCOMPARE(model()->moreItemsText(), QStringLiteral("+ 2 more items"));
        QCOMPARE(m_dialog->findChildren<QWidget *>(QStringLiteral("menuSyncItem")).size(), 10);
        QTRY_VERIFY(m_dialog->findChild<QLabel *>(QStringLiteral("menuSyncMoreItems"))->isVisible());

        // The end page: only Close and "Done — Refresh Store", which sends nothing and closes as written.
        QVERIFY(!model()->canStartSync());
        QVERIFY(!button("menuSyncStartAgain")->isVisible());
        QVERIFY(button("menuSyncEndClose")->isVisible());
        QVERIFY(button("menuSyncRefresh")->isVisible());
        m_backend->clearRequests();
        QTest::mouseClick(button("menuSyncRefresh"), Qt::LeftButton);
        QTRY_VERIFY(m_closed->finished);
        QCOMPARE(m_closed->value.value_or(false), true);
        QCOMPARE(m_backend->requests().size(), 0);
    }

    // How an upload ends, and what the dialog then offers: Start Sync again where nothing was written
    // or the job failed; nothing more after an upload that may have started a job. Closing it after an
    // upload was taken, or may have been, reloads the counter.
    void outcomes_data()
    {
        QTest::addColumn<FakeResponse>("upload");
        QTest::addColumn<QList<FakeResponse>>("statuses");
        QTest::addColumn<bool>("unreachable");     // the back-end cannot be reached
        QTest::addColumn<QString>("error");        // the text shown in red; empty: a result
        QTest::addColumn<QString>("statusText");   // with a result
        QTest::addColumn<bool>("canStartAgain");
        QTest::addColumn<bool>("written");         // closing answers true: the counter reloads

        // A 200 that carries words is taken as a refusal: nothing was written and a new start is
        // allowed. The same 200 without a body lands with the uncertain ends below.
        QTest::newRow("200 instead of 202 shows the message")
            << FakeResponse::json(200, Json::object({{"status", 400}, {"message", "Unsupported file"}}))
            << QList<FakeResponse>{} << false << "Unsupported file" << "" << true << false;
        QTest::newRow("200 prefers the response text")
            << FakeResponse::json(200, Json::object({{"response", "Menu unreadable"}, {"message", "x"}}))
            << QList<FakeResponse>{} << false << "Menu unreadable" << "" << true << false;
        // Taken without a job to follow, or a 2xx that says nothing: a job may be running, so nothing
        // more is sent from this dialog.
        const QString maybe = MenuSyncModel::maybeStartedText();
        QTest::newRow("202 without a body") << FakeResponse::text(202, "", "application/json")
                                            << QList<FakeResponse>{} << false << maybe << "" << false << true;
        QTest::newRow("202 without job id") << FakeResponse::json(202, Json::object({{"ok", true}}))
                                            << QList<FakeResponse>{} << false << maybe << "" << false << true;
        QTest::newRow("202 with words but no job id")
            << FakeResponse::json(202, Json::object({{"message", "Queued"}})) << QList<FakeResponse>{} << false << maybe
            << "" << false << true;
        QTest::newRow("200 without a body") << FakeResponse::text(200, "", "application/json")
                                            << QList<FakeResponse>{} << false << maybe << "" << false << true;
        QTest::newRow("204") << FakeResponse::text(204, "") << QList<FakeResponse>{} << false << maybe << "" << false
                             << true;
        // A 502 comes from a gateway, which can fail after the server behind it took the menu, so
        // this is treated as maybe written. The 500 below counts as the server's own refusal and
        // allows a new start.
        QTest::newRow("gateway failed: may have been saved")
            << FakeResponse::text(502, "bad gateway") << QList<FakeResponse>{} << false
            << "The server's gateway failed: the menu may have been saved. Check the list before trying again." << ""
            << false << true;
        QTest::newRow("upload refused by HTTP")
            << FakeResponse::json(500, Json::object({{"message", "boom"}})) << QList<FakeResponse>{} << false
            << "Upload error: boom" << "" << true << false;
        // The upload answer is scripted but not reached, as outcomes() points the service
        // elsewhere after opening the dialog.
        QTest::newRow("unreachable: not sent")
            << jobAccepted() << QList<FakeResponse>{} << true
            << "Upload error: Could not reach the server: the menu was not saved. Check the connection and try again."
            << "" << true << false;
        // A failed job may be started again, yet closing still answers true, because the upload
        // itself was taken.
        QTest::newRow("job failed with its error")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(200, Json::object({{"job_status", "failed"}, {"error", "Blurry photo"}}))}
            << false << "Blurry photo" << "" << true << true;
        QTest::newRow("job failed without error")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(200, Json::object({{"job_status", "failed"}}))}
            << false << "Menu sync failed" << "" << true << true;
        QTest::newRow("expired job answers 404")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(404, Json::object({{"detail", "Not found"}}))}
            << false << "Polling error: The server refused (HTTP 404)." << "" << true << true;
        QTest::newRow("done without a count or items")
            << jobAccepted() << QList<FakeResponse>{running(), FakeResponse::json(200, Json::object({{"job_status", "done"}}))}
            << false << "" << "Done! 0 items synced." << false << true;
        QTest::newRow("done with a null count")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(200, Json::object({
                   {"job_status", "done"}, {"response", {{"total_items_parsed", nullptr}}}}))}
            << false << "" << "Done! 0 items synced." << false << true;
    }

    void outcomes()
    {
        QFETCH(FakeResponse, upload);
        QFETCH(QList<FakeResponse>, statuses);
        QFETCH(bool, unreachable);
        QFETCH(QString, error);
        QFETCH(QString, statusText);
        QFETCH(bool, canStartAgain);
        QFETCH(bool, written);
        m_backend->on("POST", kUpload, upload);
        // Rows that end at the upload have no status answers, as no poll should follow.
        if (!statuses.isEmpty())
            m_backend->onSequence("GET", kStatus, statuses);
        open();
        if (unreachable) {
            qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:9/api/v1");
            ApiService::resetConfigurationForTests();
        }
        runSync();
        // An empty expected error marks a row that ends in a result; each branch also checks that
        // the other kind of end is absent.
        if (error.isEmpty()) {
            QVERIFY(!model()->error());
            QCOMPARE(this->statusText(), statusText);
            QVERIFY(!model()->hasItems());
            QVERIFY(model()->moreItemsText().isEmpty());
        } else {
            QVERIFY(model()->error());
            // Only the start is compared, so a message may go on after the expected words.
            QVERIFY2(model()->error()->startsWith(error), qPrintable(*model()->error()));
            QCOMPARE(this->statusText(), *model()->error());
            QVERIFY(!model()->result());
        }
        // The dialog ends on its own page, whatever the end.
        QVERIFY(button("menuSyncEndClose")->isVisible());
        QVERIFY(!button("menuSyncStart")->isVisible());
        QCOMPARE(model()->canStartSync(), canStartAgain);
        QCOMPARE(button("menuSyncStartAgain")->isVisible(), canStartAgain);
        // The pick area stays usable after a result as well, although Start Sync is then not
        // offered; it is shut only after an uncertain upload.
        QCOMPARE(button("menuSyncPickArea")->isEnabled(), canStartAgain || error.isEmpty());
        QCOMPARE(button("menuSyncRefresh")->isVisible(), error.isEmpty());

        // Once an upload may have started a job, no press sends a second one.
        const qsizetype uploads = m_backend->countOf("POST", kUpload);
        if (!canStartAgain) {
            // click() acts on a hidden button, which a simulated mouse press cannot do, so this
            // reaches the handlers behind the page.
            button("menuSyncStart")->click();
            button("menuSyncStartAgain")->click();
            spinEventLoop(50);
            QCOMPARE(m_backend->countOf("POST", kUpload), uploads);
            QVERIFY(!m_dialog->isSaving());
        }

        QTest::mouseClick(button("menuSyncEndClose"), Qt::LeftButton);
        QTRY_VERIFY(m_closed->finished);
        QCOMPARE(m_closed->value.value_or(false), written);
    }

    // From an error with the file still picked, Start Sync on the end page starts over with a new
    // upload; a refusal then closes as nothing written.
    void startsOverAfterAnError()
    {
        // The first upload is refused and the second taken, so reaching a result shows that the
        // press really sent a new one.
        m_backend->onSequence("POST", kUpload,
                              {FakeResponse::json(500, Json::object({{"message", "boom"}})), jobAccepted()});
        m_backend->on("GET", kStatus, FakeResponse::json(200, Json::object({{"job_status", "done"}})));
        open();
        runSync();
        QCOMPARE(*model()->error(), QStringLiteral("Upload error: boom"));
        QTest::mouseClick(button("menuSyncStartAgain"), Qt::LeftButton);
        // Waits for a result only: the old error could otherwise satisfy the wait before the
        // second upload is done.
        QTRY_VERIFY_WITH_TIMEOUT(model()->result(), 5000);
        QVERIFY(!model()->error());
        QCOMPARE(m_backend->countOf("POST", kUpload), 2);
        QVERIFY(button("menuSyncRefresh")->isVisible());
    }

    // While the upload is out the dialog holds: Escape, Close and the close icon are refused, a second
    // press sends nothing. An upload that got no answer in time may have started a job: the dialog
    // says so on its end page, sends nothing more, and closes as written.
    void holdsWhileUploading_data()
    {
        QTest::addColumn<bool>("lost");
        QTest::newRow("answered") << false;
        QTest::newRow("no answer in time") << true;
    }
    void holdsWhileUploading()
    {
        QFETCH(bool, lost);
        // hang() never answers, so only the timeout can end the upload. The other row is held
        // instead and answered when the test releases it.
        m_backend->on("POST", kUpload, lost ? FakeResponse::hang() : jobAccepted());
        m_backend->on("GET", kStatus, running());
        // Two seconds leave room for the checks made while the upload is out and stay below the
        // five seconds waited for its end.
        if (lost)
            ApiService::setTimeoutOverride(std::chrono::milliseconds(2000));
        if (!lost)
            m_backend->hold("POST", kUpload);
        // A minute between polls keeps the job open for the whole test, so the state seen after
        // the release is that of waiting.
        open(60000);
        startSync();
        QTRY_COMPARE(m_backend->countOf("POST", kUpload), 1);
        QVERIFY(m_dialog->isSaving());
        QVERIFY(model()->isUploading());
        QVERIFY(m_dialog->findChild<QWidget *>(QStringLiteral("menuSyncStatusSpinner"))->isVisible());
        QCOMPARE(statusText(), QStringLiteral("Uploading menu image..."));
        QVERIFY(!button("menuSyncPickArea")->isEnabled());
        button("menuSyncStart")->click();
        QTest::keyClick(m_dialog, Qt::Key_Escape);
        button("menuSyncClose")->click();
        button("closeButton")->click();
        QVERIFY(!f.host->closeTop());
        QVERIFY(m_dialog->isVisible());
        QVERIFY(!m_closed->finished);
        QCOMPARE(m_backend->countOf("POST", kUpload), 1);

        if (!lost)
            m_backend->release("POST", kUpload);
        QTRY_VERIFY_WITH_TIMEOUT(!m_dialog->isSaving(), 5000);
        QCOMPARE(m_backend->countOf("POST", kUpload), 1);
        QVERIFY(button("menuSyncEndClose")->isVisible());
        if (!lost) {
            QVERIFY(model()->isPolling());
            QCOMPARE(statusText(), QStringLiteral("AI is processing your menu..."));
        } else {
            QCOMPARE(statusText(),
                     QStringLiteral("No answer in time: the menu may have been saved. Check the list before trying again."));
            // The lock outlasts the lost upload, since nobody can tell whether the menu was
            // written.
            QVERIFY(m_dialog->write()->isLocked());
            QVERIFY(!button("menuSyncPickArea")->isEnabled());
            QVERIFY(!button("menuSyncStartAgain")->isVisible());
        }
        // Left while the job is followed, or after the lost upload: as written either way.
        QTest::mouseClick(button("closeButton"), Qt::LeftButton);
        QTRY_VERIFY(m_closed->finished);
        QCOMPARE(m_closed->value.value_or(false), true);
        QCOMPARE(m_backend->countOf("POST", kUpload), 1);
    }

    void aJobThatNeverEndsTimesOutAfterTheLastPoll()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->on("GET", kStatus, running());
        open(10);
        // Set before the upload so that it bounds the polling. With 5 polls 10 ms apart, all
        // answered `processing`, the fifth is the last and the error follows without a sixth.
        model()->setMaxPollsForTests(5);
        runSync();
        QCOMPARE(*model()->error(), QStringLiteral("Timed out waiting for menu sync to complete."));
        QCOMPARE(m_backend->countOf("GET", kStatus), 5);
    }

    void aSlowStatusIsWaitedForNotAskedAgain()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->onSequence("GET", kStatus, {running(), FakeResponse::json(200, Json::object({{"job_status", "done"}}))});
        // The hold stays after a release: the second status request is held too and needs a
        // release of its own.
        m_backend->hold("GET", kStatus);
        open(10);
        // About ten ticks pass in the 100 ms of waiting below, far beyond 3 polls. No error by
        // then shows that ticks without a request do not use up the limit.
        model()->setMaxPollsForTests(3);
        startSync();
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldCount("GET", kStatus), 1, 5000);
        spinEventLoop(100);   // many ticks pass while the answer is held
        QCOMPARE(m_backend->countOf("GET", kStatus), 1);
        QVERIFY(!model()->error());
        m_backend->release("GET", kStatus);
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldCount("GET", kStatus), 1, 5000);
        m_backend->release("GET", kStatus);
        QTRY_VERIFY_WITH_TIMEOUT(model()->result(), 5000);
        QCOMPARE(m_backend->countOf("GET", kStatus), 2);
    }

    // Closing the dialog, or stopping its model, ends the polling: an answer still on its way arrives
    // and is dropped, and no tick asks again.
    void stoppingDropsLateAnswersAndSendsNoMore_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::newRow("dialog closed") << true;
        QTest::newRow("polling stopped") << false;
    }
    void stoppingDropsLateAnswersAndSendsNoMore()
    {
        QFETCH(bool, byClosing);
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->on("GET", kStatus, FakeResponse::json(200, Json::object({{"job_status", "done"}})));
        m_backend->hold("GET", kStatus);
        // The wait of 500 ms at the end is two of these intervals, so both numbers belong
        // together.
        open(250);
        startSync();
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldCount("GET", kStatus), 1, 5000);
        // Optional because the model goes with the dialog when that is closed; the spy exists only
        // in the other row. It is set after stopPolling(), so a change signalled by the stop
        // itself is not counted.
        std::optional<QSignalSpy> changes;
        if (byClosing) {
            QTest::mouseClick(button("menuSyncEndClose"), Qt::LeftButton);
            QTRY_VERIFY(!m_dialog);
        } else {
            model()->stopPolling();
            changes.emplace(model(), &MenuSyncModel::changed);
        }
        LogCapture metrics({QStringLiteral("PerformanceService")});
        // Both watchers have to exist before the release, or the answer could arrive unseen.
        AnswersTaken taken(kStatus);
        m_backend->release("GET", kStatus);
        // The answer arrives (its request's metric stops) and is dropped.
        QTRY_COMPARE(taken.count(), 1);
        QTRY_VERIFY(!metrics.lines().filter(QStringLiteral("Dummy HTTP metric stopped: ")).isEmpty());
        // No tick asks again: two intervals pass without a request.
        spinEventLoop(500);
        QCOMPARE(m_backend->countOf("GET", kStatus), 1);
        // After closing there is no model left to ask, so only the request count speaks for that
        // row.
        if (!byClosing) {
            QCOMPARE(changes->size(), 0);
            QVERIFY(!model()->result());
        }
    }

    void aCancelledPickChangesNothingAndAFailedOneSaysSo()
    {
        MenuSyncModel model(QStringLiteral("store-1"));
        // An empty optional stands for a cancelled pick, after which the status text is still the
        // opening hint.
        FilePicker::setPickerForTests([](QStringList) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        awaitTask(model.pickFile(nullptr));
        QVERIFY(!model.file());
        QCOMPARE(model.statusText(), QStringLiteral("Pick a menu image or PDF to sync"));
        FilePicker::setPickerForTests([](QStringList) -> QCoro::Task<std::optional<QString>> {
            // The co_return after the throw is never reached but makes the lambda a coroutine, so
            // the exception is raised inside the task and not by the call that creates it.
            throw std::runtime_error("no portal");
            co_return std::nullopt;
        });
        awaitTask(model.pickFile(nullptr));
        QVERIFY(model.error());
        QVERIFY2(model.error()->startsWith(QStringLiteral("File pick error: ")), qPrintable(*model.error()));
    }
};

DORMEK_TEST_MAIN(TestMenuSync)
} // namespace test_menu_sync

#include "test_menu_sync.moc"
