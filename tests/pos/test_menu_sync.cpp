#include "core/preferences.h"
#include "core/spawn.h"
#include "platform/file_picker.h"
#include "pos/menu_sync_model.h"
#include "support/fake_backend.h"
#include "support/screen_fixture.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(QList<FakeResponse>)

namespace test_menu_sync {

namespace {

const QString kUpload = QStringLiteral("/sync-menu-intelligence/");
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

} // namespace

class TestMenuSync : public QObject
{
    Q_OBJECT
    FakeBackend *m_backend = nullptr;
    QTemporaryDir m_dir;
    QString m_menuPath;

private Q_SLOTS:
    void initTestCase()
    {
        m_backend = startSharedBackend(this);
        QVERIFY(m_backend);
        m_menuPath = m_dir.filePath(QStringLiteral("lunch menu.png"));
        QFile file(m_menuPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not really a png");
    }

    void init()
    {
        resetForNextTest(*m_backend);
        const QString path = m_menuPath;
        FilePicker::setPickerForTests([path](QStringList) -> QCoro::Task<std::optional<QString>> { co_return path; });
    }

    void cleanup() { FilePicker::setPickerForTests({}); }

    // Picks the file and runs the whole upload and polling until the model rests.
    static void runSync(MenuSyncModel &model)
    {
        awaitTask(model.pickFile(nullptr));
        QCOMPARE(model.statusText(), QStringLiteral("Ready to upload: lunch menu.png"));
        QVERIFY(model.canStartSync());
        spawn(model.uploadAndPoll());
        QTRY_VERIFY_WITH_TIMEOUT(!model.isUploading() && !model.isPolling() && (model.error() || model.result()), 10000);
    }

    void uploadSendsTheFormAndPollsTheJob()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->onSequence("GET", kStatus, {running(), FakeResponse::json(200, Json::object({
            {"job_status", "done"}, {"response", {{"total_items_parsed", 12}, {"items", items(12)}}}}))});
        MenuSyncModel model(QStringLiteral("store-1"));
        model.setPollIntervalForTests(20);
        runSync(model);

        const RecordedRequest upload = m_backend->requestsTo("POST", kUpload).value(0);
        QVERIFY(upload.header("content-type").startsWith("multipart/form-data"));
        QVERIFY(upload.body.contains("name=\"store_id\"\r\n\r\nstore-1\r\n"));
        QVERIFY(upload.body.contains("name=\"store_access\"\r\n\r\ntrue\r\n"));
        QVERIFY(upload.body.contains("name=\"file\"; filename=\"lunch menu.png\""));
        QVERIFY(upload.body.contains("not really a png"));
        QCOMPARE(m_backend->countOf("GET", kStatus), 2);

        QVERIFY(!model.error());
        QCOMPARE(model.statusText(), QStringLiteral("Done! 12 items synced."));
        const auto rows = model.shownItems();
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows[0].productName, QStringLiteral("Dish 0"));
        QVERIFY(rows[0].added);
        QCOMPARE(rows[1].action, QStringLiteral("updated price"));
        QCOMPARE(model.moreItemsText(), QStringLiteral("+ 2 more items"));
        QVERIFY(!model.canStartSync());
    }

    void outcomes_data()
    {
        QTest::addColumn<FakeResponse>("upload");
        QTest::addColumn<QList<FakeResponse>>("statuses");
        QTest::addColumn<QString>("error");        // the text shown in red; empty: a result
        QTest::addColumn<QString>("statusText");   // with a result
        QTest::addColumn<bool>("canStartAgain");

        QTest::newRow("200 instead of 202 shows the message")
            << FakeResponse::json(200, Json::object({{"status", 400}, {"message", "Unsupported file"}}))
            << QList<FakeResponse>{} << "Unsupported file" << "" << true;
        QTest::newRow("200 prefers the response text")
            << FakeResponse::json(200, Json::object({{"response", "Menu unreadable"}, {"message", "x"}}))
            << QList<FakeResponse>{} << "Menu unreadable" << "" << true;
        // Taken without a job to follow, or a 2xx that says nothing: a job may be running, so nothing
        // more is sent from this dialog.
        const QString maybe = MenuSyncModel::maybeStartedText();
        QTest::newRow("202 without a body") << FakeResponse::text(202, "", "application/json")
                                            << QList<FakeResponse>{} << maybe << "" << false;
        QTest::newRow("202 without job id") << FakeResponse::json(202, Json::object({{"ok", true}}))
                                            << QList<FakeResponse>{} << maybe << "" << false;
        QTest::newRow("202 with words but no job id")
            << FakeResponse::json(202, Json::object({{"message", "Queued"}})) << QList<FakeResponse>{} << maybe << ""
            << false;
        QTest::newRow("200 without a body") << FakeResponse::text(200, "", "application/json")
                                            << QList<FakeResponse>{} << maybe << "" << false;
        QTest::newRow("204") << FakeResponse::text(204, "") << QList<FakeResponse>{} << maybe << "" << false;
        QTest::newRow("upload refused by HTTP")
            << FakeResponse::json(500, Json::object({{"message", "boom"}})) << QList<FakeResponse>{}
            << "Upload error: boom" << "" << true;
        QTest::newRow("job failed with its error")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(200, Json::object({{"job_status", "failed"}, {"error", "Blurry photo"}}))}
            << "Blurry photo" << "" << true;
        QTest::newRow("job failed without error")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(200, Json::object({{"job_status", "failed"}}))}
            << "Menu sync failed" << "" << true;
        QTest::newRow("expired job answers 404")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(404, Json::object({{"detail", "Not found"}}))}
            << "Polling error: The server refused (HTTP 404)." << "" << true;
        QTest::newRow("done without a count or items")
            << jobAccepted() << QList<FakeResponse>{running(), FakeResponse::json(200, Json::object({{"job_status", "done"}}))}
            << "" << "Done! 0 items synced." << false;
        QTest::newRow("done with a null count")
            << jobAccepted() << QList<FakeResponse>{FakeResponse::json(200, Json::object({
                   {"job_status", "done"}, {"response", {{"total_items_parsed", nullptr}}}}))}
            << "" << "Done! 0 items synced." << false;
    }

    void outcomes()
    {
        QFETCH(FakeResponse, upload);
        QFETCH(QList<FakeResponse>, statuses);
        QFETCH(QString, error);
        QFETCH(QString, statusText);
        QFETCH(bool, canStartAgain);
        m_backend->on("POST", kUpload, upload);
        if (!statuses.isEmpty())
            m_backend->onSequence("GET", kStatus, statuses);
        MenuSyncModel model(QStringLiteral("store-1"));
        model.setPollIntervalForTests(20);
        runSync(model);
        if (error.isEmpty()) {
            QVERIFY(!model.error());
            QCOMPARE(model.statusText(), statusText);
            QVERIFY(!model.hasItems());
            QVERIFY(model.moreItemsText().isEmpty());
        } else {
            QVERIFY(model.error());
            QVERIFY2(model.error()->startsWith(error), qPrintable(*model.error()));
            QVERIFY(!model.result());
        }
        QCOMPARE(model.canStartSync(), canStartAgain);
    }

    void aJobThatNeverEndsTimesOutAfterTheLastPoll()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->on("GET", kStatus, running());
        MenuSyncModel model(QStringLiteral("store-1"));
        model.setPollIntervalForTests(10);
        model.setMaxPollsForTests(5);
        runSync(model);
        QCOMPARE(*model.error(), QStringLiteral("Timed out waiting for menu sync to complete."));
        QCOMPARE(m_backend->countOf("GET", kStatus), 5);
    }

    void aSlowStatusIsWaitedForNotAskedAgain()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->onSequence("GET", kStatus, {running(), FakeResponse::json(200, Json::object({{"job_status", "done"}}))});
        m_backend->hold("GET", kStatus);
        MenuSyncModel model(QStringLiteral("store-1"));
        model.setPollIntervalForTests(10);
        model.setMaxPollsForTests(3);
        awaitTask(model.pickFile(nullptr));
        spawn(model.uploadAndPoll());
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldCount("GET", kStatus), 1, 5000);
        spinEventLoop(100);   // many ticks pass while the answer is held
        QCOMPARE(m_backend->countOf("GET", kStatus), 1);
        QVERIFY(!model.error());
        m_backend->release("GET", kStatus);
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldCount("GET", kStatus), 1, 5000);
        m_backend->release("GET", kStatus);
        QTRY_VERIFY_WITH_TIMEOUT(model.result(), 5000);
        QCOMPARE(m_backend->countOf("GET", kStatus), 2);
    }

    void stoppingDropsLateAnswersAndSendsNoMore()
    {
        m_backend->on("POST", kUpload, jobAccepted());
        m_backend->on("GET", kStatus, FakeResponse::json(200, Json::object({{"job_status", "done"}})));
        m_backend->hold("GET", kStatus);
        MenuSyncModel model(QStringLiteral("store-1"));
        model.setPollIntervalForTests(250);
        awaitTask(model.pickFile(nullptr));
        spawn(model.uploadAndPoll());
        QTRY_COMPARE_WITH_TIMEOUT(m_backend->heldCount("GET", kStatus), 1, 5000);
        model.stopPolling();
        QSignalSpy changes(&model, &MenuSyncModel::changed);
        LogCapture metrics({QStringLiteral("PerformanceService")});
        AnswersTaken taken(kStatus);
        m_backend->release("GET", kStatus);
        // The answer arrives (its request's metric stops) and is dropped.
        QTRY_COMPARE(taken.count(), 1);
        QTRY_VERIFY(!metrics.lines().filter(QStringLiteral("Dummy HTTP metric stopped: ")).isEmpty());
        QCOMPARE(changes.size(), 0);
        QVERIFY(!model.result());
        // No tick asks again: two intervals pass without a request.
        spinEventLoop(500);
        QCOMPARE(m_backend->countOf("GET", kStatus), 1);
    }

    void aCancelledPickChangesNothingAndAFailedOneSaysSo()
    {
        MenuSyncModel model(QStringLiteral("store-1"));
        FilePicker::setPickerForTests([](QStringList) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        awaitTask(model.pickFile(nullptr));
        QVERIFY(!model.file());
        QCOMPARE(model.statusText(), QStringLiteral("Pick a menu image or PDF to sync"));
        FilePicker::setPickerForTests([](QStringList) -> QCoro::Task<std::optional<QString>> {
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
