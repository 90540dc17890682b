/*
 * Checks the sentence an owner reads when a request fails, from the exception to the finished
 * text. The request tests script FakeBackend, run a real ApiCall::read() against it and hand the
 * resulting exception to ownerText(); the others build exception chains by hand. Expected texts
 * are whole sentences, so the order and choice of their parts (prefix, lead, subject, reason) are
 * fixed too. The back-end is shared by the class, while init() restores the script, address and
 * time-out before each row.
 */
#include "core/api_call.h"
#include "core/failure_words.h"
#include "core/preferences.h"
#include "core/private/refusal_made.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/refused_reads.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>

namespace test_failure_words {

namespace {
// Short enough that the rows whose back-end hangs end quickly; init() applies it to the service.
constexpr auto kBound = std::chrono::milliseconds(300);

// Wraps a failure without throwing it. The stored exception has the static type E, so pass the
// concrete class: a reference to a base would slice it and lose the kind that ownerText() reads.
template<typename E>
std::exception_ptr raised(E failure)
{
    return std::make_exception_ptr(std::move(failure));
}

// A field read as a type it is not, as nlohmann raises it.
std::exception_ptr typeError()
{
    // Provokes the library's real exception instead of building one, so the test follows whatever
    // type get() throws.
    try {
        (void)Json(7).get<std::string>();
    } catch (...) {
        return std::current_exception();
    }
    // Reached only if get() did not throw; the null pointer then stands for no failure at all.
    return {};
}
} // namespace

class TestFailureWords : public QObject
{
    Q_OBJECT
    FakeBackend backend;

private Q_SLOTS:
    void initTestCase()
    {
        // Both stores are switched to memory before the token is written, so the run neither reads
        // nor changes what the machine has saved.
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        QVERIFY(backend.start());
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok());
    }

    // Runs before each data row, not just once per test function. That matters for the "no
    // connection" row, which leaves the service pointing at a dead port: the address is set again
    // first, then the configuration is reset.
    void init()
    {
        backend.clearScript();
        qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        ApiService::setTimeoutOverride(kBound);
    }

    // Runs after a failed row as well, so the short time-out is lifted whatever the outcome.
    void cleanup() { ApiService::setTimeoutOverride(std::nullopt); }

    // Every kind of failure a read meets on the request road, as the owner reads it: the kind's own
    // words, the back-end's words for a refusal, the call's lead kept before them and the screen's
    // subject around them; never a class name.
    void kinds_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("callLead");
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("shown");
        const QString none;
        const FakeResponse refused = FakeResponse::envelope(403, Json(), QStringLiteral("Not your store"));
        QTest::newRow("refusal with words") << refused << true << none << none << none << none << "Not your store";
        QTest::newRow("refusal without words")
            << FakeResponse::envelope(403, Json()) << true << none << none << none << none << "The server refused (code 403).";
        // The status is named by where it was found: an enveloped refusal reads "code 403", a
        // plain 500 page reads "HTTP 500". The page's HTML is not shown.
        QTest::newRow("server error without words")
            << FakeResponse::text(500, "<html>Internal</html>", "text/html") << true << none << none << none << none
            << "The server refused (HTTP 500).";
        // A readable message in the body wins over the status, so 409 does not appear in the text.
        QTest::newRow("server error with words")
            << FakeResponse::json(409, Json{{"status", 409}, {"message", "Stock is locked"}}) << true << none << none
            << none << none << "Stock is locked";
        QTest::newRow("time-out") << FakeResponse::hang() << true << none << none << none << none << "No answer in time.";
        // The scripted answer is not used here: with connected false, kinds() sends the call to
        // another port.
        QTest::newRow("no connection") << FakeResponse::hang() << false << none << none << none << none
                                       << "Could not reach the server. Check the connection and try again.";
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>", "text/html") << true << none << none << none << none
                                  << "The answer could not be read.";
        // The subject is set into "Could not load orders: " and the reason follows it.
        QTest::newRow("what failed") << FakeResponse::hang() << true << none << none << "orders" << none
                                     << "Could not load orders: No answer in time.";
        QTest::newRow("what failed, refused")
            << refused << true << none << none << "the day book" << none << "Could not load the day book: Not your store";
        // A call's lead already says what failed, so the subject is dropped: "the ledger" adds no
        // second "Could not load the ledger".
        QTest::newRow("the call's lead")
            << FakeResponse::hang() << true << "Failed to fetch GST ledger: " << none << "the ledger" << none
            << "Failed to fetch GST ledger: No answer in time.";
        // The screen's prefix and the call's lead are both kept, prefix first, then the refusal's
        // words.
        QTest::newRow("the screen's prefix before the call's lead")
            << refused << true << "Failed to fetch GST rates: " << none << none << "Error: "
            << "Error: Failed to fetch GST rates: Not your store";
        // A prefix from the screen takes the place of the subject's sentence: "orders" is given
        // but does not show.
        QTest::newRow("the screen's prefix") << FakeResponse::text(502, "") << true << none << none << "orders"
                                             << "Failed to load report: "
                                             << "Failed to load report: The server refused (HTTP 502).";
        // The fallback is a whole sentence and stands alone. It replaces "The server refused (code
        // 403)." and also keeps the subject "tables" from being put before it.
        QTest::newRow("the call's own words for a refusal without any")
            << FakeResponse::envelope(403, Json()) << true << none << "Failed to load tables." << "tables" << none
            << "Failed to load tables.";
    }
    void kinds()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, connected);
        QFETCH(QString, callLead);
        QFETCH(QString, fallback);
        QFETCH(QString, what);
        QFETCH(QString, prefix);
        QFETCH(QString, shown);
        backend.on("POST", QStringLiteral("/things/"), answer);
        if (!connected) {
            // A port nothing listens on.
            qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:1/api/v1");
            // Same order as in init(): the address first, then the reset, so that the call below
            // goes to the new port.
            ApiService::resetConfigurationForTests();
        }
        ApiCall::Options options{.prefix = callLead};
        options.rules.fallback = fallback;
        const auto outcome = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options));
        // Tells a call that never ended from one that ended without an error; either would leave
        // nothing for ownerText() to word.
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        // The log keeps the whole chain the owner does not read.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("in full: .*Exception: ")));
        // Returns the short text and logs the long one. ignoreMessage() fails the test if its
        // message never comes, so a missing log line is caught here even when the text is right.
        const QString text = ownerText(outcome.error, {.what = what, .prefix = prefix});
        QCOMPARE(text, shown);
        QVERIFY2(machineryIn({text}).isEmpty(), qPrintable(text));
    }

    // An answer with nothing to read (no body, not JSON) in the call's own words where it names them,
    // without the subject's "Could not load": they name what failed already. Other unreadable answers
    // keep core's words.
    void nothingToRead_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shown");
        const QString words = QStringLiteral("Failed to load Balance Sheet");
        QTest::newRow("no body") << FakeResponse::text(200, "") << QString() << words;
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>", "text/html") << QString() << words;
        // Same words as without a subject: "Could not load the balance sheet: Failed to load
        // Balance Sheet" would say it twice.
        QTest::newRow("what failed") << FakeResponse::text(200, "") << "the balance sheet" << words;
        // [1] parses, so there was something to read, only of the wrong shape. The call's own
        // words do not cover that case.
        QTest::newRow("a list is JSON that could not be read")
            << FakeResponse::json(200, Json::array({1})) << QString() << "The answer could not be read.";
    }
    void nothingToRead()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, what);
        QFETCH(QString, shown);
        backend.on("POST", QStringLiteral("/things/"), answer);
        // The words and the demand for a body go together here: an empty 200 would otherwise not
        // have to count as a failure.
        const ApiCall::Options options{.rules = {.emptyWords = QStringLiteral("Failed to load Balance Sheet"), .bodyRequired = true}};
        const auto outcome = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options));
        QVERIFY(outcome.finished);
        QVERIFY(outcome.error);
        // Holds for the list row too, so the kind alone cannot tell an empty body from a wrong
        // shape; the choice of words needs more than the kind.
        QCOMPARE(failureKind(outcome.error), FailureKind::Malformed);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("in full: ")));
        QCOMPARE(ownerText(outcome.error, {.what = what}), shown);
    }

    // Failures that never went on the road: a field of the wrong type reads as an answer that could not
    // be read, a check's own words stay, a sign-in that ended says so, and nothing at all is still said.
    void withoutTheRoad_data()
    {
        QTest::addColumn<std::exception_ptr>("failure");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a field of the wrong type") << typeError() << "The answer could not be read.";
        QTest::newRow("a check's own words")
            << raised(GeneralException(QStringLiteral("Store ID is required"))) << "Store ID is required";
        // The reason is found in the cause. The outer text, with its "Network error" and its class
        // name, must not reach the owner.
        QTest::newRow("sign-in ended")
            << raised(ApiException(QStringLiteral("Network error: ApiAuthException: Authentication required"))
                          .withCause(raised(ApiAuthException())))
            << "Your sign-in has ended. Sign in again.";
        // The lead is kept, but the malformed answer's own text is not: "FormatException: no list
        // of records" is replaced by the general sentence.
        QTest::newRow("a lead over an unreadable list")
            << raised(GeneralException(QStringLiteral("Failed to fetch racks: "),
                                       raised(MalformedAnswer("FormatException: no list of records"))))
            << "Failed to fetch racks: The answer could not be read.";
        // Leads are joined from the outermost inwards, and the innermost failure closes the
        // sentence. The refusal has words, "Closed", so its code 403 is left out.
        QTest::newRow("leads within leads")
            << raised(GeneralException(QStringLiteral("Error fetching sales data: "),
                                       raised(GeneralException(QStringLiteral("Failed to load sales: "),
                                                               raised(RefusalMade::make(QStringLiteral("Closed"), Json(403)))))))
            << "Error fetching sales data: Failed to load sales: Closed";
        // Once the bare "Exception: " is taken away the text is empty, and the last-resort
        // sentence fills in.
        QTest::newRow("no words left") << raised(GeneralException(QStringLiteral("Exception: "))) << "Something went wrong.";
    }
    void withoutTheRoad()
    {
        QFETCH(std::exception_ptr, failure);
        QFETCH(QString, shown);
        // No subject or prefix is passed, so the text comes from the exception chain alone.
        QCOMPARE(ownerText(failure), shown);
    }

    // A refusal without words never names a status the owner cannot read.
    void refusedWithoutWords_data()
    {
        QTest::addColumn<Json>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a status") << Json(409) << "The server refused (code 409).";
        // A null status leaves nothing to put in brackets, so the sentence ends without a code.
        QTest::newRow("none") << Json() << "The server refused the request.";
    }
    void refusedWithoutWords()
    {
        QFETCH(Json, status);
        QFETCH(QString, shown);
        // The leading :: is needed: this slot has the same name and would hide the free function
        // inside the class.
        QCOMPARE(::refusedWithoutWords(status), shown);
    }
};

DORMEK_TEST_GUILESS_MAIN(TestFailureWords)
} // namespace test_failure_words

#include "test_failure_words.moc"
