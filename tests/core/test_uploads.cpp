/*
 * Checks how forms with files are sent and how the answers are turned into results, error texts or
 * job records. Each test gets a new local fake server from `init()`, tells it what to answer,
 * sends a request and then looks at what the server recorded. The tests go either through
 * `ApiServiceForTests`, to see the form and the error text of the lower layer, or through
 * `UploadsApi`, to see what callers get. `init()` has to start the server before it can publish
 * its address, and reset the API configuration after that. Error texts are compared with their
 * prefixes, as the layers wrap one another.
 */
#include "core/api_call.h"
#include "core/api_service.h"
#include "core/failure_words.h"
#include "core/write_once.h"
#include "support/api_service_door.h"
#include "support/write_pass.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "core/store_lists_api.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include <QTemporaryDir>
#include <QtTest>

namespace test_uploads {

class TestUploads : public QObject
{
    Q_OBJECT
    FakeBackend *backend = nullptr;
    // Lives as long as the test object, so a file made by one test is still there in the next.
    // Names used for missing files, such as "deleted.png", must therefore not be created by any
    // test.
    QTemporaryDir dir;

    // Writing an existing name replaces its content. The file is flushed and closed when `f` goes
    // out of scope, so the caller gets a path whose content is complete on disk.
    QString makeFile(const QString &name, const QByteArray &content)
    {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return f.fileName();
    }

private Q_SLOTS:
    void initTestCase() { Preferences::useInMemoryStore(); }

    void init()
    {
        SecureStorage::useMemoryOnly();
        awaitTask(SecureStorage::write("access_token", "tok"));
        // A new server per test, so its list of recorded requests starts empty and `first()` or a
        // count of 0 refers to this test alone.
        backend = new FakeBackend(this);
        QVERIFY(backend->start());
        // The address is known once the server has started, and it must be in the environment
        // before the configuration is reset on the next line, so that the requests go to this
        // server.
        qputenv("DORMEK_API_BASE_URL", backend->baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        // Set again for each test, because `headOnlyTimeout` shortens it.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(2000));
        ApiService::resetAuthNavigationFlag();
    }

    // The server also has the test object as its parent. Deleting it here detaches it, so the
    // parent does not delete it a second time.
    void cleanup() { delete backend; }

    void multipartFieldsFilesAndHeaders()
    {
        const QString present = makeFile("face.mp4", "VIDEO");
        backend->on("POST", "/store-staff/face/", FakeResponse::json(201, Json{{"status", 201}}));
        auto outcome = awaitTask(ApiServiceForTests::postMultipart("/store-staff/face/", {{"store_id", "7"}, {"name", "A \"B\""}},
                                                           {{"video", present}}));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const RecordedRequest r = backend->requests().first();
        // Just the start is compared, as the boundary that follows is not fixed by the test.
        QVERIFY(r.header("content-type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(r.header("authorization"), QByteArray("Bearer tok"));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QVERIFY(r.body.contains("name=\"store_id\"\r\n\r\n7\r\n"));
        // Quotes inside a field value are sent as they are, without a backslash or other escape.
        QVERIFY2(r.body.contains("name=\"name\"\r\n\r\nA \"B\"\r\n"), r.body.constData());
        QVERIFY(r.body.contains("name=\"video\"; filename=\"face.mp4\""));
        QVERIFY(r.body.contains("VIDEO"));
        QVERIFY(!r.body.contains(dir.path().toUtf8()));   // no local path leaves the machine
    }

    // A file that cannot be read fails the upload before anything is sent, in words naming it: a
    // form is never sent short of a file. A write ends refused (nothing was written), not "not sent".
    void unreadableFileSendsNothing_data()
    {
        QTest::addColumn<bool>("asWrite");
        QTest::newRow("upload") << false;
        QTest::newRow("write") << true;
    }
    // The readable file is listed before the missing one, so the test also covers a form whose
    // first part could have been sent. The server would answer 201, which means a request that did
    // slip through would succeed and show up in the final count.
    void unreadableFileSendsNothing()
    {
        QFETCH(bool, asWrite);
        const QString present = makeFile("face.mp4", "VIDEO");
        const QString gone = dir.filePath("deleted.png");
        backend->on("POST", "/register-face/", FakeResponse::json(201, Json{{"status", 201}}));
        const QString words = QStringLiteral("The file could not be read: deleted.png");
        if (asWrite) {
            WriteOnce write(QStringLiteral("face"));
            auto send = [&](const WritePass &pass) {
                return ApiCall::writeForm(pass, ApiCall::WriteVerb::Post, QStringLiteral("/register-face/"), {},
                                          {{"video", present}, {"gone", gone}},
                                          {.prefix = QStringLiteral("Failed to register face: ")});
            };
            const auto outcome = awaitTask(write.run<ApiCall::WriteOutcome>(send));
            // A refused write is still a successful task: the refusal is carried in `end` and
            // `text` of the value. The plain upload below reports the same problem as an error,
            // and its text has no prefix.
            QVERIFY(outcome.ok());
            QCOMPARE(int(outcome.value->end), int(WriteEnd::Refused));
            QCOMPARE(outcome.value->text, QStringLiteral("Failed to register face: ") + words);
        } else {
            auto outcome = awaitTask(ApiServiceForTests::postMultipart("/register-face/", {{"store_id", "7"}},
                                                                       {{"video", present}, {"gone", gone}}));
            QVERIFY(!outcome.ok());
            QCOMPARE(int(failureKind(outcome.error)), int(FailureKind::Other));
            QCOMPARE(ownerText(outcome.error), words);
        }
        QCOMPARE(backend->requests().size(), 0);
    }

    // The caller passes no path; the request is expected at `/store-registration/`. An HTTP 500 is
    // worded as a network error around the HTTP error, so "ApiException" appears twice.
    void putMultipartFailureText()
    {
        backend->on("PUT", "/store-registration/", FakeResponse::json(500, Json::object()));
        auto outcome = awaitTask(ApiServiceForTests::putMultipart({{"a", "1"}}, {}));
        QCOMPARE(outcome.errorText(),
                 QStringLiteral("ApiException: Network error: ApiException: HTTP 500: Internal Server Error"));
    }

    void headOnlyTimeout()
    {
        // The server accepts the request and never answers, so the test takes as long as this
        // limit. 300 ms replaces the 2 seconds from `init()` to keep it short.
        ApiService::setTimeoutOverride(std::chrono::milliseconds(300));
        backend->on("POST", "/slow/", FakeResponse::hang());
        auto outcome = awaitTask(ApiServiceForTests::postMultipart("/slow/", {{"a", "1"}}, {}));
        QVERIFY(outcome.errorText().startsWith(QStringLiteral("ApiException: Network error: TimeoutException")));
    }

    void replayAfterRefreshIsTheSameForm()
    {
        // Replaces the "tok" written by `init()`, since the handler below refuses exactly this
        // token.
        awaitTask(SecureStorage::write("access_token", "old"));
        awaitTask(SecureStorage::write("refresh_token", "r"));
        const QString file = makeFile("menu.pdf", "PDFDATA");
        // The answer depends on the token: the first send carries "old" and gets 401, the refresh
        // hands out "new", and the second send gets 202. A fixed answer could not show both
        // halves.
        backend->onHandler("POST", "/sync-menu-intelligence/", [](const RecordedRequest &r) {
            if (r.header("authorization") == "Bearer old")
                return FakeResponse::json(401, Json::object());
            return FakeResponse::json(202, Json{{"status", 202}, {"job_id", "J1"}});
        });
        backend->on("POST", "/auth/refresh/", FakeResponse::json(200, Json{{"access", "new"}}));
        auto outcome = awaitTask(ApiServiceForTests::postMultipart("/sync-menu-intelligence/", {{"store_id", "7"}},
                                                           {{"file", file}}));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const auto sends = backend->requestsTo("POST", "/sync-menu-intelligence/");
        // Exactly two sends: the refused one and one replay. The second is checked for its file
        // content, because a file already read to its end for the first send would otherwise leave
        // the replay with an empty part.
        QCOMPARE(sends.size(), 2);
        QVERIFY(sends[1].header("content-type").startsWith("multipart/form-data"));
        QVERIFY(sends[1].body.contains("filename=\"menu.pdf\""));
        QVERIFY(sends[1].body.contains("PDFDATA"));
    }

    void invoiceUpload_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("kilobytes");
        // 2048 / 1024 is 2, written with two decimals.
        QTest::newRow("whole") << 2048 << "2.00";
        QTest::newRow("tie rounds away from zero") << 128 << "0.13";   // 0.125 KB
    }

    void invoiceUpload()
    {
        QFETCH(int, bytes);
        QFETCH(QString, kilobytes);
        const QString file = makeFile("bill.jpg", QByteArray(bytes, 'x'));
        backend->on("POST", "/purchase-entry-intelligence/",
                    FakeResponse::json(202, Json{{"status", 202}, {"job_id", "abc"}}));
        // Has to exist before the upload starts, or the lines logged during the call would be
        // missed.
        LogCapture logs({"PerformanceService"});
        auto outcome = awaitTask(ApiServiceForTests::uploadImage({{"store_id", "7"}, {"lat", "0.0"}}, file));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        const RecordedRequest r = backend->requests().first();
        const int filePart = r.body.indexOf("name=\"file\"; filename=\"bill.jpg\"");
        // `indexOf` gives -1 for a missing part. Checking this first keeps the comparison below
        // from passing when there is no file part at all.
        QVERIFY(filePart > 0);
        QVERIFY(filePart < r.body.indexOf("name=\"store_id\""));   // the file part comes first
        const QString url = backend->baseUrl() + "/purchase-entry-intelligence/";
        QVERIFY(logs.lines().contains("Dummy HTTP metric attribute: " + url + ".file_size_kb = " + kilobytes));
        QVERIFY(logs.lines().contains("Dummy HTTP metric attribute: " + url + ".operation = image_upload"));
    }

    // Image uploads are worded "Image upload error" where the other forms say "Network error". A
    // missing file is reported here as `PathNotFoundException` inside that wording, not with the
    // "could not be read" sentence of the other uploads.
    void invoiceFailureTexts()
    {
        const QString file = makeFile("bill.jpg", "x");
        backend->on("POST", "/purchase-entry-intelligence/", FakeResponse::json(400, Json::object()));
        auto outcome = awaitTask(ApiServiceForTests::uploadImage({}, file));
        QCOMPARE(outcome.errorText(), QStringLiteral("ApiException: Image upload error: ApiException: HTTP 400: Bad Request"));
        auto missing = awaitTask(ApiServiceForTests::uploadImage({}, dir.filePath("nope.jpg")));
        QVERIFY(missing.errorText().startsWith(QStringLiteral("ApiException: Image upload error: PathNotFoundException")));
    }

    // Both kinds of separator must be recognised on every platform. Qt's own path functions do not
    // split at a backslash on Unix, where the second row would then come out as the whole path.
    void uploadFileNames_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::newRow("unix") << "/home/a/bill.jpg" << "bill.jpg";
        QTest::newRow("windows") << "C:\\Users\\a\\bill.jpg" << "bill.jpg";
        QTest::newRow("bare") << "bill.jpg" << "bill.jpg";
    }

    void uploadFileNames()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QCOMPARE(ApiService::uploadFileName(path), name);
    }

    void submitInvoice_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("job");
        // An accepted job is passed on as the server sent it, with no fields added.
        QTest::newRow("accepted") << 202 << QByteArray(R"({"status":202,"job_id":"J9"})")
                                  << R"({"status":202,"job_id":"J9"})";
        // `response` arrives as text holding JSON and is parsed, and so are the texts inside it:
        // "[1]" becomes a list. "bad{" does not parse and stays a text instead of failing the
        // whole answer.
        QTest::newRow("done with JSON text") << 200
            << QByteArray("{\"status\":200,\"response\":\"{\\\"product_data\\\":\\\"[1]\\\",\\\"supplier_details\\\":\\\"bad{\\\"}\"}")
            << "{\"status\":200,\"job_status\":\"done\",\"response\":{\"product_data\":[1],\"supplier_details\":\"bad{\"}}";
        // With no `response` field the whole body takes its place, so a finished job has one in
        // either case.
        QTest::newRow("done without response") << 200 << QByteArray(R"({"status":200,"x":1})")
                                               << R"({"status":200,"job_status":"done","response":{"status":200,"x":1}})";
        // 201 counts as a failed job although it is a success in HTTP. The `response` text becomes
        // the error; the next row has no body, and the fixed words "Upload failed" stand in.
        QTest::newRow("201 is no job") << 201 << QByteArray(R"({"status":201,"response":"dup"})")
                                       << R"({"status":201,"job_status":"failed","error":"dup"})";
        QTest::newRow("204 empty") << 204 << QByteArray()
                                   << R"({"status":204,"job_status":"failed","error":"Upload failed"})";
    }

    void submitInvoice()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, answer);
        QFETCH(QString, job);
        const QString file = makeFile("inv.png", "PNG");
        backend->on("POST", "/purchase-entry-intelligence/", FakeResponse::text(http, answer, "application/json"));
        auto outcome = awaitTask(UploadsApi::submitPurchaseInvoice("12", file, 0.0, 77.5));
        QVERIFY2(outcome.ok(), qPrintable(outcome.errorText()));
        // Compared as text, so the order of the fields matters too: `status`, then `job_status`,
        // then the rest.
        QCOMPARE(QString::fromUtf8(jsonBytes(*outcome.value)), job);
        const QByteArray body = backend->requests().first().body;
        // A zero coordinate is still sent, and with its decimal place: "0.0", not "0" or an absent
        // field.
        QVERIFY(body.contains("name=\"lat\"\r\n\r\n0.0\r\n"));
        QVERIFY(body.contains("name=\"lng\"\r\n\r\n77.5\r\n"));
        QVERIFY(body.contains("name=\"store_access\"\r\n\r\ntrue\r\n"));
    }

    void submitInvoiceFailure()
    {
        const QString file = makeFile("inv.png", "PNG");
        backend->on("POST", "/purchase-entry-intelligence/", FakeResponse::json(500, Json::object()));
        auto outcome = awaitTask(UploadsApi::submitPurchaseInvoice("12", file, 1, 2));
        // Read from the right, each layer has put its words in front: the HTTP error, the image
        // upload, then the invoice call.
        QCOMPARE(outcome.errorText(), QStringLiteral("Exception: Failed to upload purchase invoice: ApiException: Image "
                                                     "upload error: ApiException: HTTP 500: Internal Server Error"));
    }

    void pollJob_data()
    {
        QTest::addColumn<int>("http");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("job");
        // While the job runs, `response` is left as text even though "{}" would parse. The next
        // row shows the same field parsed once the job is done.
        QTest::newRow("running as sent") << 202 << QByteArray(R"({"job_status":"running","response":"{}"})")
                                         << R"({"job_status":"running","response":"{}"})";
        QTest::newRow("done normalised") << 200 << QByteArray("{\"job_status\":\"done\",\"response\":\"{\\\"a\\\":1}\"}")
                                         << R"({"job_status":"done","response":{"a":1}})";
        QTest::newRow("204") << 204 << QByteArray()
                             << "{\"status\":204,\"job_status\":\"failed\",\"error\":\"Unexpected response from server (HTTP 204)\"}";
        // An HTTP error becomes a failed job with status 500, whatever the HTTP code was; the real
        // code survives in the error text. The 204 above keeps its own status.
        QTest::newRow("404") << 404 << QByteArray("{}")
                             << R"({"status":500,"job_status":"failed","error":"The server refused (HTTP 404)."})";
        // Neither is a job still running, polled on until the time limit.
        QTest::newRow("refused inside a 200") << 200 << QByteArray(R"({"status":403,"message":"Not your job"})")
                                              << R"({"status":500,"job_status":"failed","error":"Not your job"})";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>Bad gateway</html>")
                                  << R"({"status":500,"job_status":"failed","error":"The answer could not be read."})";
        // What sets this apart from the 403 row is the `job_status` in the body: with it the
        // answer is a job record and passes through unchanged, without it a refusal status makes
        // it a failed job.
        QTest::newRow("a job's own status stays") << 200 << QByteArray(R"({"status":500,"job_status":"failed","error":"x"})")
                                                  << R"({"status":500,"job_status":"failed","error":"x"})";
    }

    void pollJob()
    {
        QFETCH(int, http);
        QFETCH(QByteArray, answer);
        QFETCH(QString, job);
        backend->on("GET", "/purchase-entry-intelligence/status/J9/", FakeResponse::text(http, answer, "application/json"));
        auto outcome = awaitTask(UploadsApi::pollPurchaseIntelligenceStatus("J9"));
        // Holds for every row, the 404 and the unreadable body included: a failed poll is handed
        // over as a failed job, not as an error of the task.
        QVERIFY(outcome.ok());
        QCOMPARE(QString::fromUtf8(jsonBytes(*outcome.value)), job);
    }

    void registerFace()
    {
        const QString video = makeFile("face.webm", "VID");
        // The HTTP code and the status in the body differ on purpose. The result follows the body:
        // 201 gives true, and 400 further down gives false, both under HTTP 200.
        backend->on("POST", "/register-face/", FakeResponse::json(200, Json{{"status", 201}}));
        auto outcome = awaitTask(UploadsApi::registerFace(testPass(), "s-4", video));
        QVERIFY(outcome.ok());
        QVERIFY(*outcome.value);
        // Taken before the later calls, while the only recorded request is the one to be checked.
        const QByteArray body = backend->requests().first().body;
        QVERIFY(body.contains("name=\"staff_id\"\r\n\r\ns-4\r\n"));
        QVERIFY(body.contains("name=\"video\"; filename=\"face.webm\""));
        // Registering the same route again replaces the earlier answer, so one server serves the
        // three cases in turn.
        backend->on("POST", "/register-face/", FakeResponse::json(200, Json{{"status", 400}}));
        QVERIFY(!*awaitTask(UploadsApi::registerFace(testPass(), "s-4", video)).value);
        // An HTTP failure is an error of the task with its own text, unlike the refusal in the
        // body above, which is a normal result of false.
        backend->on("POST", "/register-face/", FakeResponse::json(503, Json::object()));
        QCOMPARE(awaitTask(UploadsApi::registerFace(testPass(), "s-4", video)).errorText(),
                 QStringLiteral("Exception: Failed to register face: ApiException: Network error: ApiException: HTTP "
                                "503: Service Unavailable"));
    }
};

DORMEK_TEST_GUILESS_MAIN(TestUploads)
} // namespace test_uploads

#include "test_uploads.moc"
