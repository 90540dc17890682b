/*
 * Runs ApiCall and the envelope reader against prepared answers and compares each outcome,
 * flattened to text or to a failure kind, with a table. Most tests script a FakeBackend, await a
 * call that goes through ApiService over HTTP, and then look at the outcome and sometimes at the
 * recorded request; the envelope, page shape, member and payload tests call their readers
 * directly. The backend object, the base URL variable, the stored token and the time-out override
 * are shared by the whole run. initTestCase() must therefore set them up first, while init() and
 * cleanup() give each data row a clean script, request list and bound.
 */
#include "core/api_call.h"
#include "support/write_pass.h"
#include "core/private/envelope.h"
#include "core/private/failure_text.h"
#include "core/latest_only.h"
#include "core/preferences.h"
#include "core/secure_storage.h"
#include "support/fake_backend.h"
#include "support/test_helpers.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"
#include <QtTest>
#include <map>

namespace test_api_call {

namespace {
// For literals known to parse: the result is unwrapped without a check, so an answer that is meant
// to be broken JSON has to be scripted as FakeResponse::text instead.
Json J(const char *text) { return parseJson(QByteArray(text)).value(); }

// Gives the word that stands before the colon in the expected texts, so renaming one here means
// changing the tables too. The switch has no default, which lets a compiler warn when FailureKind
// gains an enumerator.
QString kindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::Other: return QStringLiteral("other");
    case FailureKind::Timeout: return QStringLiteral("time-out");
    case FailureKind::Network: return QStringLiteral("network");
    case FailureKind::Refusal: return QStringLiteral("refusal");
    case FailureKind::Authentication: return QStringLiteral("authentication");
    case FailureKind::Malformed: return QStringLiteral("malformed");
    case FailureKind::Gateway: return QStringLiteral("gateway");
    }
    // Reached for a value outside the listed enumerators; the empty word then matches no expected
    // text that starts with a kind.
    return {};
}

// "value: <json>" for a result, "<kind>: <text>" for a failure.
template<typename T>
QString described(const Outcome<T> &outcome, std::function<QString(const T &)> show)
{
    // Must come first: a task still running has neither an error nor a value, and the last line
    // dereferences the value. Callers name T themselves, because it cannot be deduced from a
    // lambda passed for the std::function.
    if (!outcome.finished)
        return QStringLiteral("unfinished");
    // Kind and text go into one string, so a single comparison pins both how a failure is
    // classified and how it is worded.
    if (outcome.error)
        return kindName(failureKind(outcome.error)) + QStringLiteral(": ") + outcome.errorText();
    // The dereference relies on a finished outcome without an error holding a value.
    return QStringLiteral("value: ") + show(*outcome.value);
}

// Compact JSON with the members in the order they were put in, as in
// {"status":200,"message":"","response":[]}. Expected texts must keep that order and have no
// spaces between members. Also handed to described() as its way to show a Json.
QString text(const Json &value) { return QString::fromUtf8(jsonBytes(value)); }

// Short enough to keep the rows with a hanging answer quick. The expected time-out text below
// spells the same bound as 0.3 seconds, so the two change together.
constexpr auto kBound = std::chrono::milliseconds(300);
// The inner TimeoutException is wrapped once in an ApiException with "Network error: ", and yet
// the kind in front stays "time-out": the wrapping must not hide the cause.
const QString kTimedOut = QStringLiteral("time-out: ApiException: Network error: TimeoutException: No answer within 0.3 seconds");
// A failed HTTP status counts as a refusal, but its text is built from the status line, not from
// the body.
const QString kServerError =
    QStringLiteral("refusal: ApiException: Network error: ApiException: HTTP 500: Internal Server Error");
// Has the same wording pattern as the HTTP 500 text, but a kind of its own; comparing the text
// after the colon alone would not show the difference.
const QString kBadGateway =
    QStringLiteral("gateway: ApiException: Network error: ApiException: HTTP 502: Bad Gateway");
} // namespace

// Qt Test runs the private slots in order of declaration and pairs each slot with the one of the
// same name ending in _data. Every row of such a table is a separate run with its own init() and
// cleanup(), so rows cannot lean on each other's scripted answers or requests.
class TestApiCall : public QObject
{
    Q_OBJECT
    FakeBackend backend;

private Q_SLOTS:
    // Runs once before the tests, and a check failing here keeps them from running. The order
    // matters: storage is switched to memory before anything is written, and the backend is
    // started before its address is read.
    void initTestCase()
    {
        // Both stores are kept in memory, so the run neither reads nor changes the settings and
        // secrets of the account it runs under.
        Preferences::useInMemoryStore();
        SecureStorage::useMemoryOnly();
        QVERIFY(backend.start());
        // The address is known only once the backend is listening, hence after start().
        qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
        // Has to follow the variable, so that the configuration made next picks up the new
        // address. failureKindsOfTheRoad() repeats this pair of steps whenever it changes the
        // address.
        ApiService::resetConfigurationForTests();
        // This is the token behind each "Bearer tok-1" expected further down. The write is a task
        // and is awaited, so the token is in place before the first request needs it.
        QVERIFY(awaitTask(SecureStorage::write(QStringLiteral("access_token"), QStringLiteral("tok-1"))).ok());
    }

    // Qt Test calls this before each row. Without the clearing, counts such as the two requests in
    // verbs() or the single one in typedCall() would include those of earlier rows.
    void init()
    {
        backend.clearScript();
        backend.clearRequests();
        // Set anew for each row because cleanup() takes it away again.
        ApiService::setTimeoutOverride(kBound);
    }

    // Runs after a failed row as well, so the short bound does not outlive the test that needed
    // it.
    void cleanup() { ApiService::setTimeoutOverride(std::nullopt); }

    // Every outcome reads the same answers the same way: accepted on 200/201, the one refusal text,
    // and each failure with its kind.
    void outcomes_data()
    {
        // One answer is judged three ways, and the columns after it hold the texts for read, page
        // and write. The values streamed into a row must follow this order, and the names are
        // those QFETCH asks for.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("write");

        // The read gives the "response" member alone, the page adds " more" from
        // pagination.has_next, and the write keeps the message and leaves the records out.
        QTest::newRow("200") << FakeResponse::json(200, J(R"({"status":200,"message":"Done","response":[{"id":1}],"pagination":{"has_next":true}})"))
                             << R"(value: [{"id":1}])" << R"(value: [{"id":1}] more)" << "value: accepted Done";
        // The code given to envelope() is the status inside the body. No message was passed, so
        // the write's text ends after "accepted " with its trailing space.
        QTest::newRow("201") << FakeResponse::envelope(201, J(R"([{"id":2}])"))
                             << R"(value: [{"id":2}])" << R"(value: [{"id":2}] last)" << "value: accepted ";
        // For json() the first number is the HTTP status, so the two codes differ here and both
        // count as success. An empty list is a value, not a failure.
        QTest::newRow("HTTP 201 with envelope 200") << FakeResponse::json(201, J(R"({"status":200,"response":[]})"))
                                                   << "value: []" << "value: [] last" << "value: accepted ";
        // The main difference between the three calls: a refusal is raised as an error by read and
        // page, while a write returns it as a value with accepted set to false.
        QTest::newRow("refusal") << FakeResponse::envelope(400, J("[]"), "Not allowed")
                                 << "refusal: ApiException: Not allowed" << "refusal: ApiException: Not allowed"
                                 << "value: refused Not allowed";
        // The message is empty here, so under the default rules a "response" that is a text
        // supplies the words of the refusal.
        QTest::newRow("refusal in words of the response")
            << FakeResponse::envelope(409, J(R"("Table 4 exists")"))
            << "refusal: ApiException: Table 4 exists" << "refusal: ApiException: Table 4 exists"
            << "value: refused Table 4 exists";
        {
            // A 200 KB message (a whole page) is cut for the window.
            const QString shown = QString(500, QLatin1Char('x')) + QStringLiteral("…");
            // 200000 characters go in and 501 come out, 500 of them kept and one ellipsis. The cut
            // holds for the raised text and for the write's message alike.
            QTest::newRow("runaway refusal") << FakeResponse::envelope(400, J("[]"), QString(200000, QLatin1Char('x')))
                                             << "refusal: ApiException: " + shown << "refusal: ApiException: " + shown
                                             << "value: refused " + shown;
        }
        // With no words at all, the sentence is made from the code in the body. This 500 sits
        // inside an answered envelope, unlike the "HTTP 500" row below, where the request itself
        // fails.
        QTest::newRow("refusal without words") << FakeResponse::envelope(500, nullptr)
                                               << "refusal: ApiException: The server refused (code 500)."
                                               << "refusal: ApiException: The server refused (code 500)."
                                               << "value: refused The server refused (code 500).";
        // After the request left, a write answered without a status to read may have been carried out.
        QTest::newRow("no status") << FakeResponse::json(200, J(R"({"response":[1]})"))
                                   << "refusal: ApiException: The server refused the request."
                                   << "refusal: ApiException: The server refused the request."
                                   << "malformed: FormatException: the answer to a write has no numeric status";
        // "200" in quotes is not a number. The read takes that as a refusal and uses the message
        // for its words, but the write must not say "refused", since the change may have been
        // made.
        QTest::newRow("a status as text") << FakeResponse::json(200, J(R"({"status":"200","message":"Hm"})"))
                                          << "refusal: ApiException: Hm" << "refusal: ApiException: Hm"
                                          << "malformed: FormatException: the answer to a write has no numeric status";
        // HTTP 201 does not stand in for the missing status under the default rules, so even a
        // created answer with an empty map leaves the write undecided.
        QTest::newRow("empty map") << FakeResponse::json(201, J("{}"))
                                   << "refusal: ApiException: The server refused the request."
                                   << "refusal: ApiException: The server refused the request."
                                   << "malformed: FormatException: the answer to a write has no numeric status";
        // Reads do not tell an empty body from a map without a status and use the same sentence
        // for both; the write names the empty body in its error.
        QTest::newRow("no body") << FakeResponse::text(200, "", "")
                                 << "refusal: ApiException: The server refused the request."
                                 << "refusal: ApiException: The server refused the request."
                                 << "malformed: FormatException: the answer to a write is empty";
        // Valid JSON of the wrong shape is malformed for all three calls, reads included, because
        // there is no map to look for a status or words in.
        QTest::newRow("a list") << FakeResponse::json(200, J("[1]"))
                                << "malformed: FormatException: the answer is not a JSON object"
                                << "malformed: FormatException: the answer is not a JSON object"
                                << "malformed: FormatException: the answer to a write is not a JSON object";
        // HTTP 200 does not help a body that cannot be parsed. The write has its own sentence, so
        // the texts show which road the answer was judged on.
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>oops</html>", "text/html")
                                  << "malformed: FormatException: the answer is not JSON"
                                  << "malformed: FormatException: the answer is not JSON"
                                  << "malformed: FormatException: the answer to a write is not JSON";
        // The HTTP status ends all three calls in the same way, so one constant serves for each
        // column. Words from the HTML page appear nowhere in the text.
        QTest::newRow("HTTP 502 from a gateway") << FakeResponse::text(502, "<html>Bad Gateway</html>", "text/html")
                                                 << kBadGateway << kBadGateway << kBadGateway;
        // The body is a proper envelope with the message "boom", and still the expected text does
        // not hold it: a failed HTTP status is reported before the envelope has a say.
        QTest::newRow("HTTP 500") << FakeResponse::json(500, J(R"({"status":500,"message":"boom"})")) << kServerError
                                  << kServerError << kServerError;
        // The slowest row of the table: the three calls run one after another and each waits out
        // the full bound, about 3 x 0.3 = 0.9 seconds.
        QTest::newRow("time-out") << FakeResponse::hang() << kTimedOut << kTimedOut << kTimedOut;
        // What "response" must be depends on the call: a read returns any JSON, a page needs a
        // list, and a write does not look at its shape.
        QTest::newRow("a page that is no list")
            << FakeResponse::envelope(200, J(R"({"id":1})")) << R"(value: {"id":1})"
            << "malformed: FormatException: the answer's response is not a list" << "value: accepted ";
    }

    // One on() serves all three requests that follow, so read, page and write see exactly the same
    // answer.
    void outcomes()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, read);
        QFETCH(QString, page);
        QFETCH(QString, write);
        backend.on("POST", "/things/", answer);
        // The store number is a text, so its quotes are part of the body expected below.
        const Json body = Json::object({{"store_id", "12"}});
        using ApiCall::Verb;

        // Json is named as the template argument so that the plain function text() converts to the
        // std::function that described() takes.
        QCOMPARE(described<Json>(awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), body)), text), read);
        // Called without a shape, so the records come from "response" and the sign of a further
        // page from its default place.
        QCOMPARE(described<Page>(awaitTask(ApiCall::page(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), body)),
                                 [](const Page &p) {
                                     return text(p.records) + (p.hasNext ? QStringLiteral(" more") : QStringLiteral(" last"));
                                 }),
                 page);
        // Writes take a pass as their first argument, which the two reads above do without.
        QCOMPARE(described<ApiCall::WriteOutcome>(
                     awaitTask(ApiCall::write(testPass(), ApiCall::WriteVerb::Post, QStringLiteral("/things/"), body)),
                     [](const ApiCall::WriteOutcome &o) {
                         return (o.accepted ? QStringLiteral("accepted ") : QStringLiteral("refused ")) + o.message;
                     }),
                 write);
        // Looks at what arrived rather than at what was passed in. All three calls are through by
        // now, so each of them is held to the same body and token, whichever answer the row gave.
        for (const RecordedRequest &request : backend.requests()) {
            QCOMPARE(request.body, QByteArray(R"({"store_id":"12"})"));
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-1"));
        }
    }

    // The rules a screen's back-end asks for are named in the call. A refusal in the back-end's own
    // words reads "refused: ...", one with a fallback text "refused, not worded: ...".
    void rules_data()
    {
        // accept and words travel as plain ints and are cast back to their enums in rules(). The
        // last column holds a verdict in words, put together there from the accepted and worded
        // flags.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("accept");   // ApiCall::Accept
        QTest::addColumn<bool>("statusOptional");
        QTest::addColumn<int>("words");    // ApiCall::Words
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<QString>("outcome");

        // Short names for the casts, which keep the rows below readable; each one stands in the
        // accept or the words column.
        const int createdOnly = int(ApiCall::Accept::CreatedOnly);
        const int okOrCreated = int(ApiCall::Accept::OkOrCreated);
        const int messageFirst = int(ApiCall::Words::MessageFirst);
        const int responseFirst = int(ApiCall::Words::ResponseFirst);
        const int messageOnly = int(ApiCall::Words::MessageOnly);
        const int anyResponse = int(ApiCall::Words::MessageThenAnyResponse);
        // A null text in the fallback column: the row sets no fallback, and a refusal without
        // words gets the sentence made from its code.
        const QString none;
        // The plain case of this rule: 201 in the envelope accepts, and the message is passed on.
        QTest::newRow("created only: 201") << FakeResponse::envelope(201, nullptr, "Staff created") << createdOnly
                                           << false << messageFirst << none << "accepted Staff created";
        // The status 200, a success under the default rules, refuses here. Its message then serves
        // as the reason, so the user reads "Already on the staff" and not a general sentence.
        QTest::newRow("created only: 200 is a refusal with its message")
            << FakeResponse::envelope(200, nullptr, "Already on the staff") << createdOnly << false << messageFirst
            << none << "refused: Already on the staff";
        // With no status in the map, the HTTP status 200 decides. The map has no message either,
        // so the accepted text stays empty.
        QTest::newRow("status optional: none is accepted") << FakeResponse::json(200, J(R"({"id":3})")) << okOrCreated
                                                           << true << messageFirst << none << "accepted ";
        // The rule covers a body of zero bytes too: HTTP 201 alone is enough.
        QTest::newRow("status optional: an empty body is accepted")
            << FakeResponse::text(201, "", "") << okOrCreated << true << messageFirst << none << "accepted ";
        // The rule forgives a missing status, not a bad one: where the body has a number, that
        // number is judged as usual.
        QTest::newRow("status optional: a refusal still refuses")
            << FakeResponse::envelope(400, nullptr, "No") << okOrCreated << true << messageFirst << none << "refused: No";
        // A 2xx that neither accepts nor refuses in words: the write may have been carried out.
        QTest::newRow("status optional: HTTP 204 may have been saved")
            << FakeResponse::text(204, "", "") << okOrCreated << true << messageFirst << none << "may have been saved";
        // The record suggests success, but HTTP 202 is neither 200 nor 201, and without a status
        // in the body nothing else can accept it.
        QTest::newRow("status optional: HTTP 202 with a record may have been saved")
            << FakeResponse::json(202, J(R"({"id":3})")) << okOrCreated << true << messageFirst << none
            << "may have been saved";
        // A text status refuses only where it says so; any other is no status, judged by the HTTP status
        // where the rules allow none, else the write may have been carried out.
        QTest::newRow("status optional: a status as text that refuses nothing is none")
            << FakeResponse::json(201, J(R"({"status":"201"})")) << okOrCreated << true << messageFirst << none
            << "accepted ";
        // The word "success" is not what accepts here: it refuses nothing, so it counts as no
        // status and HTTP 200 decides. The message is still handed on.
        QTest::newRow("status optional: a success word with words is saved, its words kept")
            << FakeResponse::json(200, J(R"({"status":"success","message":"Godown created"})")) << okOrCreated
            << true << messageFirst << none << "accepted Godown created";
        // The same body as in the row before, with HTTP 202 instead of 200, is undecided. This
        // shows that the HTTP status made the decision there.
        QTest::newRow("status optional: a success word in HTTP 202 may have been saved")
            << FakeResponse::json(202, J(R"({"status":"success","message":"Godown created"})")) << okOrCreated
            << true << messageFirst << none << "may have been saved";
        // HTTP 200 would accept if the status were missing, so the failure word has to be looked
        // at before falling back on it.
        QTest::newRow("status optional: a failure word with words refuses")
            << FakeResponse::json(200, J(R"({"status":"failed","message":"Godown exists"})")) << okOrCreated << true
            << messageFirst << none << "refused: Godown exists";
        // There is no message, so the fallback fills in and worded is false, which lets a caller
        // tell its own sentence from the back-end's.
        QTest::newRow("status optional: a failure word without words refuses")
            << FakeResponse::json(200, J(R"({"status":"Error"})")) << okOrCreated << true << messageFirst
            << "Failed to save" << "refused, not worded: Failed to save";
        // "400" as a text refuses, whereas "201" as a text in an earlier row counts as no status.
        // Text codes are thus heard when they refuse and ignored when they would accept.
        QTest::newRow("status optional: a refusing code as text refuses")
            << FakeResponse::json(200, J(R"({"status":"400","message":"Godown exists"})")) << okOrCreated << true
            << messageFirst << none << "refused: Godown exists";
        // A number is required here, but a word that says no is clear enough: the result is a
        // refusal and not an answer that could not be read.
        QTest::newRow("a failure word refuses where a code is needed")
            << FakeResponse::json(200, J(R"({"status":"fail","message":"Out of stock"})")) << okOrCreated << false
            << messageFirst << none << "refused: Out of stock";
        // The boolean false refuses like a failure word, although it is neither a number nor a
        // text.
        QTest::newRow("a status false refuses")
            << FakeResponse::json(200, J(R"({"status":false,"message":"No"})")) << okOrCreated << false
            << messageFirst << none << "refused: No";
        // Had this been read as a refusal, "Saved" would be shown as the reason for not saving.
        // The row expects a malformed failure instead.
        QTest::newRow("a word that refuses nothing may have been saved, its words no refusal")
            << FakeResponse::json(200, J(R"({"status":"OK","message":"Saved"})")) << okOrCreated << false
            << messageFirst << none << "may have been saved";
        // A number in the body outranks the HTTP status: 202 alone would leave the write
        // undecided, the 200 inside settles it.
        QTest::newRow("a 202 whose status accepts is accepted")
            << FakeResponse::json(202, J(R"({"status":200,"message":"Queued"})")) << okOrCreated << false
            << messageFirst << none << "accepted Queued";
        // The counterpart of the row before: the same HTTP 202 with a refusing number is a clear
        // refusal, not an undecided write.
        QTest::newRow("a 202 whose status refuses is refused")
            << FakeResponse::json(202, J(R"({"status":400,"message":"No"})")) << okOrCreated << false << messageFirst
            << none << "refused: No";
        const int okOnly = int(ApiCall::Accept::OkOnly);
        QTest::newRow("ok only: 200") << FakeResponse::envelope(200, nullptr, "Here") << okOnly << false << messageFirst
                                      << none << "accepted Here";
        // The mirror of the created-only rows: 201 refuses here just as 200 does there, and the
        // message again gives the reason.
        QTest::newRow("ok only: 201 is a refusal with its message")
            << FakeResponse::envelope(201, nullptr, "Partly") << okOnly << false << messageFirst << none
            << "refused: Partly";
        // Under this rule the text "success" accepts by itself, next to the codes 200 and 201.
        const int successWord = int(ApiCall::Accept::OkCreatedOrSuccessWord);
        QTest::newRow("success word: accepted") << FakeResponse::json(200, J(R"({"status":"success","message":"Saved"})"))
                                                << successWord << false << messageFirst << none << "accepted Saved";
        // The codes keep their meaning under the rule: 201 is accepted without the word.
        QTest::newRow("success word: 201 too") << FakeResponse::envelope(201, nullptr, "Made") << successWord << false
                                               << messageFirst << none << "accepted Made";
        // Having a word that accepts does not make other words harmless: "failed" gives a refusal
        // with its message.
        QTest::newRow("success word: a failure word refuses")
            << FakeResponse::json(200, J(R"({"status":"failed","message":"No"})")) << successWord << false
            << messageFirst << none << "refused: No";
        // "OK" is not the word the rule asks for, and it does not refuse either, so the write
        // stays undecided even though the message reads like a success.
        QTest::newRow("success word: another text may have been saved")
            << FakeResponse::json(200, J(R"({"status":"OK","message":"Saved"})")) << successWord << false
            << messageFirst << none << "may have been saved";
        // The word counts only together with a fitting HTTP status. Under 202 the same body that
        // is accepted two rows further up leaves the write undecided.
        QTest::newRow("success word: in HTTP 202 may have been saved")
            << FakeResponse::json(202, J(R"({"status":"success","message":"Saved"})")) << successWord << false
            << messageFirst << none << "may have been saved";
        // Without its rule the word is no status to read: the write may have been carried out.
        QTest::newRow("success word: only under its rule")
            << FakeResponse::json(200, J(R"({"status":"success","message":"Saved"})")) << okOrCreated << false
            << messageFirst << none << "may have been saved";
        // Both places hold a text, so the row shows the order: "Seats taken" from the response
        // wins over "Bad request" from the message.
        QTest::newRow("response first") << FakeResponse::envelope(400, J(R"("Seats taken")"), "Bad request")
                                        << okOrCreated << false << responseFirst << none << "refused: Seats taken";
        // An empty list is no text, so the search goes on to the message and the refusal still
        // counts as worded.
        QTest::newRow("response first, no text response")
            << FakeResponse::envelope(400, J("[]"), "Bad request") << okOrCreated << false << responseFirst << none
            << "refused: Bad request";
        // The text is there but lies where this rule does not look. The sentence made from the
        // code takes its place, and worded is false.
        QTest::newRow("message only: a text response is not read")
            << FakeResponse::envelope(400, J(R"("Seats taken")")) << okOrCreated << false << messageOnly << none
            << "refused, not worded: The server refused (code 400).";
        // The text form has no quotes around names or texts, so {"seats":["too many"]} reads
        // {seats: [too many]}. It is not JSON and should not be parsed again.
        QTest::newRow("any response: a map in its text form")
            << FakeResponse::envelope(400, J(R"({"seats":["too many"]})")) << okOrCreated << false << anyResponse << none
            << "refused: {seats: [too many]}";
        // A fallback replaces the sentence made from the code. It is still not the back-end's own
        // wording, so worded remains false.
        QTest::newRow("fallback without words") << FakeResponse::envelope(400, nullptr) << okOrCreated << false
                                                << messageFirst << "Failed to save" << "refused, not worded: Failed to save";
        // The fallback stands ready but is not used, because the back-end gave a reason of its
        // own.
        QTest::newRow("fallback: words win") << FakeResponse::envelope(400, nullptr, "Closed") << okOrCreated << false
                                             << messageFirst << "Failed to save" << "refused: Closed";
        // The fallback belongs to refusals: an accepted write without a message keeps an empty one
        // and does not report "Failed to save".
        QTest::newRow("fallback: an accepted write keeps its message")
            << FakeResponse::envelope(200, nullptr) << okOrCreated << false << messageFirst << "Failed to save"
            << "accepted ";
    }

    // Judges one answer twice under the same rules, first as a write and then as a read, to show
    // that both give the same words for a refusal.
    void rules()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, accept);
        QFETCH(bool, statusOptional);
        QFETCH(int, words);
        QFETCH(QString, fallback);
        QFETCH(QString, outcome);
        // The same answer is scripted for two verbs, PUT for the write and GET for the read that
        // follows it.
        backend.on("PUT", "/things/", answer);
        backend.on("GET", "/things/", answer);
        ApiCall::Options options;
        // Filled by position: accept, statusOptional, words, fallback. A member put between these
        // in Rules would shift the values.
        options.rules = {ApiCall::Accept(accept), statusOptional, ApiCall::Words(words), fallback};
        const Outcome<ApiCall::WriteOutcome> result =
            awaitTask(ApiCall::write(testPass(), ApiCall::WriteVerb::Put, QStringLiteral("/things/"), Json::object(), options));
        // This phrase is a mark of the table, not a text the code produces. It stands for a
        // failure of the malformed kind, and such a row ends here without the read.
        if (outcome == QStringLiteral("may have been saved")) {
            QCOMPARE(failureKind(result.error), FailureKind::Malformed);
            return;
        }
        // A refused write has to come back as a value too, so an error is wrong for all remaining
        // rows.
        QVERIFY2(result.ok(), qPrintable(result.errorText()));
        const ApiCall::WriteOutcome &written = *result.value;
        // accepted is asked first, since worded tells something about refusals only: whether the
        // message is the back-end's own or a substitute.
        QCOMPARE(written.accepted ? QStringLiteral("accepted ") + written.message
                 : written.worded ? QStringLiteral("refused: ") + written.message
                                  : QStringLiteral("refused, not worded: ") + written.message,
                 outcome);
        // A read under the same rules raises the same words.
        const Outcome<Json> read = awaitTask(ApiCall::read(ApiCall::ReadVerb::Get, QStringLiteral("/things/"), std::nullopt, options));
        // There is no refusal to compare for an accepted answer, so the rows that accept stop
        // here.
        if (written.accepted)
            return;
        QVERIFY(read.error);
        try {
            // An exception_ptr cannot be looked into directly. Rethrowing it lets the handler pick
            // out ApiRefusal by type and read its message and worded flag.
            std::rethrow_exception(read.error);
            QFAIL("the refused read did not raise");
        } catch (const ApiRefusal &refusal) {
            // Message and flag must both match the write's, so a screen can treat a refused read
            // and a refused write alike.
            QCOMPARE(refusal.message(), written.message);
            QCOMPARE(refusal.worded(), written.worded);
        }
    }

    // A read of a back-end that always answers a whole envelope takes nothing else for "no records":
    // what it cannot read fails as malformed, a real refusal stays a refusal.
    void wholeEnvelope_data()
    {
        // Two calls share the strict rule: readEnvelope hands over the whole map, list only the
        // entries under "response". The rows where they differ show what each of them demands
        // beyond a status.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("envelope");   // readEnvelope
        QTest::addColumn<QString>("list");       // list
        // The sentences that recur in the rows below. Each names a different defect, so a row also
        // fails when the answer is rejected for the wrong reason.
        const QString empty = QStringLiteral("malformed: FormatException: the answer is empty");
        const QString notMap = QStringLiteral("malformed: FormatException: the answer is not a JSON object");
        const QString noStatus = QStringLiteral("malformed: FormatException: the answer has no numeric status");
        const QString noResponse = QStringLiteral("malformed: FormatException: the answer has no response");
        // The envelope keeps status and message beside the records, here with the empty message
        // that the fake adds; the list holds the records alone.
        QTest::newRow("accepted") << FakeResponse::envelope(200, J(R"([{"id":1}])"))
                                  << R"(value: {"status":200,"message":"","response":[{"id":1}]})" << R"(value: [{"id":1}])";
        // This row and the next two are three ways of saying nothing: zero bytes, HTTP 204 and the
        // JSON word null. All are reported as an empty answer.
        QTest::newRow("empty body") << FakeResponse::text(200, "", "application/json") << empty << empty;
        QTest::newRow("no content") << FakeResponse::text(204, "", "") << empty << empty;
        QTest::newRow("null") << FakeResponse::text(200, "null", "application/json") << empty << empty;
        QTest::newRow("not JSON") << FakeResponse::text(200, "not json at all", "text/plain")
                                  << "malformed: FormatException: the answer is not JSON"
                                  << "malformed: FormatException: the answer is not JSON";
        // The list under "response" would be usable, but a status in words does not count as
        // numeric, so neither call returns it.
        QTest::newRow("status as text") << FakeResponse::json(200, J(R"({"status":"OK","response":[]})")) << noStatus
                                        << noStatus;
        // An empty map fails at the status, the first thing looked for, and not at the missing
        // response.
        QTest::newRow("no status") << FakeResponse::json(200, J("{}")) << noStatus << noStatus;
        // The entry inside the list looks like an envelope, but the outermost value has to be the
        // map.
        QTest::newRow("a list for the envelope") << FakeResponse::json(200, J(R"([{"status":200}])")) << notMap << notMap;
        // Here the two calls part: the whole envelope is returned with its null inside, while the
        // list has nothing to take entries from and fails.
        QTest::newRow("null response") << FakeResponse::json(200, J(R"({"status":200,"response":null})"))
                                       << R"(value: {"status":200,"response":null})" << noResponse;
        // The envelope is passed on whatever "response" holds. The list fails because a single map
        // is not taken for a list of one.
        QTest::newRow("a map for the list") << FakeResponse::envelope(200, J(R"({"id":1})"))
                                            << R"(value: {"status":200,"message":"","response":{"id":1}})"
                                            << "malformed: FormatException: the answer's response is not a list";
        // A numeric status that refuses is a complete answer, so it remains a refusal with its
        // message and does not turn into a malformed one.
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, "Closed") << "refusal: ApiException: Closed"
                                 << "refusal: ApiException: Closed";
    }

    void wholeEnvelope()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, envelope);
        QFETCH(QString, list);
        backend.on("POST", "/things/", answer);
        ApiCall::Options options;
        // The one rule set here; the others keep their defaults, and both calls below get the same
        // options.
        options.rules.wholeEnvelope = true;
        using ApiCall::Verb;
        QCOMPARE(described<Json>(awaitTask(ApiCall::readEnvelope(Verb::Post, QStringLiteral("/things/"), Json::object(), options)),
                                 text),
                 envelope);
        // list() returns separate records, so they are packed into one array to compare them as
        // text.
        QCOMPARE(described<QList<Json>>(awaitTask(ApiCall::list(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options)),
                                        [](const QList<Json> &maps) {
                                            // Starts as an array on purpose: a default Json is
                                            // null, and with no records to add it would print as
                                            // null and not as [].
                                            Json all = Json::array();
                                            for (const Json &map : maps)
                                                all.push_back(map);
                                            return text(all);
                                        }),
                 list);
    }

    // GET and DELETE go through the same road, without a body.
    // A read that requires a status takes an answer without a numeric one as unreadable, not as a
    // refusal; what the back-end refused or accepted stays so; and a typed read whose "response" is
    // required fails the same way.
    void wholeEnvelopeRule_data()
    {
        // The read column comes from ApiCall::read with the strict rule set in its options, the
        // typed one from ApiCall::call with a reader that requires a map. The typed texts carry
        // the prefix "Failed: " as well.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("typed");
        // The two roads word an empty body differently, but both end as malformed.
        QTest::newRow("empty body") << FakeResponse::text(200, "", "application/json")
                                    << "malformed: FormatException: the answer is empty"
                                    << "malformed: Exception: Failed: FormatException: the answer has no body";
        // The typed failure keeps the full inner text, with FormatException and all, behind the
        // outer exception and its prefix.
        QTest::newRow("status as a word") << FakeResponse::json(200, J(R"({"status":"OK","response":{"id":1}})"))
                                          << "malformed: FormatException: the answer has no numeric status"
                                          << "malformed: Exception: Failed: FormatException: the answer has no numeric status";
        QTest::newRow("empty map") << FakeResponse::json(200, J("{}"))
                                   << "malformed: FormatException: the answer has no numeric status"
                                   << "malformed: Exception: Failed: FormatException: the answer has no numeric status";
        // The strict rule asks for a status, not for a payload, so the read returns null as a
        // value. The typed reader insists on a payload and fails.
        QTest::newRow("no response") << FakeResponse::json(200, J(R"({"status":200,"response":null})")) << "value: null"
                                     << "malformed: Exception: Failed: FormatException: the answer has no response";
        // For a refusal the prefix is followed by the message alone: "Failed: No", without the
        // name of the inner exception.
        QTest::newRow("a refusal stays one") << FakeResponse::envelope(400, nullptr, "No")
                                             << "refusal: ApiException: No" << "refusal: Exception: Failed: No";
        // When nothing is wrong, the two roads give the same payload.
        QTest::newRow("accepted") << FakeResponse::envelope(200, J(R"({"id":1})")) << R"(value: {"id":1})"
                                  << R"(value: {"id":1})";
    }
    void wholeEnvelopeRule()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, read);
        QFETCH(QString, typed);
        backend.on("POST", "/things/", answer);
        using ApiCall::Verb;
        // Built with designated initializers, so everything not named keeps its default, the
        // bearer and the prefix included.
        const ApiCall::Options options{.rules = {.wholeEnvelope = true}};
        QCOMPARE(described<Json>(awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options)),
                                 text),
                 read);
        // No options are passed here. That a status and a payload are needed comes from the reader
        // requiredResponseMap, which is why the column differs from the read.
        QCOMPARE(described<Json>(awaitTask(ApiCall::call<Json>(Verb::Post, QStringLiteral("/things/"), Json::object(),
                                                               QStringLiteral("Failed: "), ApiCall::requiredResponseMap)),
                                 text),
                 typed);
    }

    // Calls read and write without a body argument, once as GET and once as DELETE on the same
    // path, and checks what was sent.
    void verbs()
    {
        // The path is the same for both answers, so they are told apart by the verb alone.
        backend.on("GET", "/stores/7/", FakeResponse::envelope(200, J(R"({"name":"Corner"})")));
        backend.on("DELETE", "/stores/7/", FakeResponse::envelope(200, nullptr, "Gone"));
        const Outcome<Json> read = awaitTask(ApiCall::read(ApiCall::ReadVerb::Get, QStringLiteral("/stores/7/")));
        QVERIFY2(read.ok(), qPrintable(read.errorText()));
        QCOMPARE(text(*read.value), QStringLiteral(R"({"name":"Corner"})"));
        const Outcome<ApiCall::WriteOutcome> removed =
            awaitTask(ApiCall::write(testPass(), ApiCall::WriteVerb::Delete, QStringLiteral("/stores/7/")));
        QVERIFY2(removed.ok() && removed.value->accepted, qPrintable(removed.errorText()));
        // Exactly two: neither call repeats its request or sends another one beside it. The
        // indexes below rely on this and on the requests being kept in order of arrival.
        QCOMPARE(backend.requests().size(), 2);
        // Leaving the body out has to send nothing at all, not an empty map or the word null.
        QVERIFY(backend.requests().at(0).body.isEmpty());
        QVERIFY(backend.requests().at(1).body.isEmpty());
    }

    // The kind survives every wrapping a failure goes through on its way to a screen: the road's
    // "Network error: ", a call's prefix, the upload road and a screen's own GeneralException.
    void failureKinds_data()
    {
        // The kind is carried as an int, as the enums in the other tables are. Each answer is sent
        // down several roads, and the kind has to be the same on all of them.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("kind");
        QTest::newRow("time-out") << FakeResponse::hang() << int(FailureKind::Timeout);
        // An empty map as the body makes no difference, for the HTTP status decides.
        QTest::newRow("HTTP 500") << FakeResponse::json(500, J("{}")) << int(FailureKind::Refusal);
        // A refusal found inside an answered envelope has the same kind as a failed HTTP status,
        // though the two arise in different places.
        QTest::newRow("envelope refusal") << FakeResponse::envelope(403, nullptr, "No") << int(FailureKind::Refusal);
        // Without HTML and with HTTP 200, the body is still not JSON, which is enough for the
        // malformed kind.
        QTest::newRow("not JSON") << FakeResponse::text(200, "nope") << int(FailureKind::Malformed);
    }

    void failureKinds()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, kind);
        // The answer is scripted twice because the form goes to a path of its own.
        backend.on("POST", "/things/", answer);
        backend.on("POST", "/form/", answer);
        using ApiCall::Verb;

        // The bare failure, without a prefix. Its error is used once more at the end, where it is
        // wrapped by hand.
        const auto plain = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object()));
        QCOMPARE(int(failureKind(plain.error)), kind);
        // The prefix changes the outer type to a plain Exception and its text, so classifying by
        // either would lose the cause. The kind has to come through from inside.
        const auto prefixed = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(),
                                                      {.prefix = QStringLiteral("Failed to load things: ")}));
        QVERIFY(prefixed.errorText().startsWith(QStringLiteral("Exception: Failed to load things: ")));
        QCOMPARE(int(failureKind(prefixed.error)), kind);
        // The upload road: fields go out as a form and not as a JSON body, but failures are to be
        // sorted in the same way.
        const auto form = awaitTask(ApiCall::writeForm(testPass(), ApiCall::WriteVerb::Post, QStringLiteral("/form/"),
                                                       {{QStringLiteral("a"), QStringLiteral("1")}}, {}));
        // A refusal inside the envelope is a write's answer, not a failure.
        if (kind == int(FailureKind::Refusal) && !form.error)
            QVERIFY(!form.value->accepted);
        else
            QCOMPARE(int(failureKind(form.error)), kind);
        // Two levels are needed: raiseWithPrefix() takes only the prefix and works on the
        // exception being handled, so it must be called inside a handler. What it raises is then
        // caught one level further out.
        try {
            try {
                std::rethrow_exception(plain.error);
            } catch (...) {
                ApiCall::raiseWithPrefix(QStringLiteral("Outer: "));
            }
        } catch (...) {
            // Asked of the rewrapped exception, not of the original one, so this shows that the
            // kind survives another layer.
            QCOMPARE(int(failureKind(std::current_exception())), kind);
        }
    }

    // With the envelope required, an answer that is no envelope with a numeric status cannot be read,
    // for a read and a write alike; a whole envelope is judged by the other rules as before.
    void wholeEnvelopeForReadsAndWrites_data()
    {
        // The column gives the kind of the read's failure. The write's expected result is derived
        // from it in the test, since a refusal reaches a writer as a value.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("kind");   // of the read's failure; -1: accepted
        const int malformed = int(FailureKind::Malformed);
        QTest::newRow("empty body") << FakeResponse::text(200, "", "application/json") << malformed;
        QTest::newRow("null") << FakeResponse::text(200, "null", "application/json") << malformed;
        // A usable list under "response" does not make up for the missing status.
        QTest::newRow("no status") << FakeResponse::json(200, J(R"({"response":[]})")) << malformed;
        QTest::newRow("status as a word") << FakeResponse::json(200, J(R"({"status":"OK"})")) << malformed;
        QTest::newRow("a list") << FakeResponse::json(200, J(R"([{"status":200}])")) << malformed;
        // The numeric 400 makes this a whole envelope, so the strict rule is content and the usual
        // judgement refuses.
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, "No") << int(FailureKind::Refusal);
        // An empty list is a full answer: accepted, with no records.
        QTest::newRow("accepted") << FakeResponse::envelope(200, Json::array()) << -1;
    }
    void wholeEnvelopeForReadsAndWrites()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, kind);
        backend.on("POST", "/things/", answer);
        ApiCall::Options options;
        options.rules.wholeEnvelope = true;
        const auto read = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options));
        // No error becomes -1, the mark of the table for an accepted answer, so one comparison
        // covers success and failure.
        QCOMPARE(read.error ? int(failureKind(read.error)) : -1, kind);
        const auto written =
            awaitTask(ApiCall::write(testPass(), ApiCall::WriteVerb::Post, QStringLiteral("/things/"), Json::object(), options));
        // An unreadable answer must fail the write in the same way. In the other rows the write
        // has to finish without an error, accepted exactly when kind is -1; for the refused row
        // that means a value with accepted false.
        if (kind == int(FailureKind::Malformed))
            QCOMPARE(int(failureKind(written.error)), kind);
        else
            QVERIFY2(written.ok() && written.value->accepted == (kind == -1), qPrintable(written.errorText()));
    }

    // Two overlapping reads of one list; the test releases the newer answer first, then the older one,
    // which must not replace it.
    void heldAnswerReleasedAfterNewerIsDropped()
    {
        // The first request to arrive gets "old", the second "new". Which load is which therefore
        // depends on the order in which the requests reach the backend.
        backend.onSequence("POST", "/things/", {FakeResponse::envelope(200, J(R"(["old"])")),
                                                 FakeResponse::envelope(200, J(R"(["new"])"))});
        // Answers are kept back until they are released, so the test fixes their order itself and
        // does not depend on timing. The bound set in init() still runs meanwhile, so the steps
        // between must stay quick.
        backend.hold("POST", "/things/");
        LatestOnly latest;
        QStringList shown;
        int answered = 0;
        // Captures by reference, and both coroutines use these locals and the lambda object after
        // they are suspended. They must therefore have ended before the function returns, which
        // the wait for answered to reach 2 ensures when the test passes.
        const auto load = [&]() -> QCoro::Task<> {
            // Taken before the first suspension: it is the order of starting that counts, so the
            // second load makes the first one's ticket outdated while both are still waiting.
            const auto ticket = latest.next();
            const Json records = co_await ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object());
            // Counted before the ticket is looked at, so that an answer which arrives and is
            // dropped can still be noticed.
            ++answered;
            if (ticket.isCurrent())
                shown.append(text(records));
        };
        spawn(load());
        // Waits until the first request has reached the backend before the second load starts;
        // otherwise "old" could go to the newer one.
        QTRY_COMPARE(backend.heldCount("POST", "/things/"), 1);
        spawn(load());
        // Both answers must be held before one can be released out of turn.
        QTRY_COMPARE(backend.heldCount("POST", "/things/"), 2);
        // Lets the second request's answer go first, the reverse of the order in which they were
        // sent.
        QVERIFY(backend.release("POST", "/things/", FakeBackend::Which::Newest));
        // Runs the event loop until the list has the newer records, which also proves that the
        // current load is not dropped.
        QTRY_COMPARE(shown, QStringList{R"(["new"])"});
        // Just one answer is still held, the older one, so it need not be named.
        QVERIFY(backend.release("POST", "/things/"));
        // The outdated answer must really have been processed before the last comparison. Without
        // this wait, the list could look right only because the old answer had not come in yet.
        QTRY_COMPARE(answered, 2);
        // Still one entry: the late answer was received, counted and not shown.
        QCOMPARE(shown, QStringList{R"(["new"])"});
    }

    // Covers kinds that no scripted answer gives, partly with an address where the connection
    // fails and partly with exceptions made on the spot.
    void failureKindsOfTheRoad()
    {
        // Nobody listens on this port: a network failure, not a time-out.
        qputenv("DORMEK_API_BASE_URL", "http://127.0.0.1:1/api/v1");
        // Makes the changed address count for the next call, as in initTestCase().
        ApiService::resetConfigurationForTests();
        const auto unreachable = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object()));
        // The working address is put back before the first comparison. A failing QCOMPARE returns
        // at once, and the tests that follow would otherwise be left with the dead address.
        qputenv("DORMEK_API_BASE_URL", backend.baseUrl().toUtf8());
        ApiService::resetConfigurationForTests();
        // A refused connection comes back quickly and is told apart from an answer that stays out,
        // although both are worded as network errors.
        QCOMPARE(int(failureKind(unreachable.error)), int(FailureKind::Network));
        QVERIFY(!isTimeout(unreachable.error));

        // No request is involved here: the kind is read from an exception that the test makes
        // itself.
        QCOMPARE(int(failureKind(std::make_exception_ptr(ApiAuthException()))), int(FailureKind::Authentication));
        // A message of the program about wrong input is no failure of the network or the back-end,
        // so it falls under Other.
        QCOMPARE(int(failureKind(std::make_exception_ptr(GeneralException(QStringLiteral("Seats must be a number"))))),
                 int(FailureKind::Other));
        // The text names a time-out, but the type is a plain runtime_error. The kind follows the
        // type, so words that happen to match must not change it.
        QCOMPARE(int(failureKind(std::make_exception_ptr(std::runtime_error("TimeoutException: in words only")))),
                 int(FailureKind::Other));
    }

    // Each row is a body given straight to Envelope. The columns follow its accessors, and the
    // last one holds the text that requireSuccess() is to raise.
    void envelopeReader_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("isObject");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasNext");
        QTest::addColumn<QByteArray>("response");   // empty: none
        QTest::addColumn<QString>("refusal");       // the refusal's text when not a success

        // Neither a pagination map nor a has_next is present, and that reads as no further page.
        QTest::newRow("200") << QByteArray(R"({"status":200,"message":"Done","response":[{"id":1}]})") << true << true
                             << "Done" << false << QByteArray(R"([{"id":1}])") << QString();
        // A missing message reads as an empty text, so callers need not ask whether it was there.
        QTest::newRow("201 is a success too") << QByteArray(R"({"status":201,"response":{"id":7}})") << true << true
                                              << "" << false << QByteArray(R"({"id":7})") << QString();
        // The response stays readable on a refusal: the empty list is returned as [], which
        // differs from having no response.
        QTest::newRow("refusal with a message")
            << QByteArray(R"({"status":400,"message":"Not allowed","response":[]})") << true << false << "Not allowed"
            << false << QByteArray("[]") << "Not allowed";
        // A null message counts as none. The refusal is then worded from the code, while message()
        // itself stays empty, as the two columns show.
        QTest::newRow("refusal without a message") << QByteArray(R"({"status":409,"message":null})") << true << false
                                                   << "" << false << QByteArray() << "The server refused (code 409).";
        // There is no code to quote, so the general sentence is used. The response is still there
        // for whoever wants it.
        QTest::newRow("no status") << QByteArray(R"({"response":[1]})") << true << false << "" << false
                                   << QByteArray("[1]") << "The server refused the request.";
        // The text "200" is not accepted as a status, and yet it is quoted in the sentence. That
        // explains the odd looking "refused (code 200)".
        QTest::newRow("status as text is no success") << QByteArray(R"({"status":"200"})") << true << false << ""
                                                      << false << QByteArray() << "The server refused (code 200).";
        // has_next is found beside the status too. A null response counts as none, hence the empty
        // bytes.
        QTest::newRow("has_next at the top level") << QByteArray(R"({"status":200,"has_next":true,"response":null})")
                                                   << true << true << "" << true << QByteArray() << QString();
        // The second place for has_next, used when the top level has none.
        QTest::newRow("has_next under pagination")
            << QByteArray(R"({"status":200,"pagination":{"has_next":true,"total_pages":4}})") << true << true << ""
            << true << QByteArray() << QString();
        // The two places contradict each other, and the top level decides even though its value is
        // false. The lookup must thus ask whether the member is there, not whether it is true.
        QTest::newRow("top-level has_next wins over pagination")
            << QByteArray(R"({"status":200,"has_next":false,"pagination":{"has_next":true}})") << true << true << ""
            << false << QByteArray() << QString();
        // Only a boolean counts: "true" in quotes reads as no further page, and does so without an
        // error.
        QTest::newRow("has_next as text is no further page")
            << QByteArray(R"({"status":200,"pagination":{"has_next":"true"}})") << true << true << "" << false
            << QByteArray() << QString();
        // The accessors must cope with a body that is no map: each gives its empty value, and the
        // refusal falls back on the general sentence.
        QTest::newRow("not an object") << QByteArray(R"([{"status":200}])") << false << false << "" << false
                                       << QByteArray() << "The server refused the request.";
    }

    void envelopeReader()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, isObject);
        QFETCH(bool, success);
        QFETCH(QString, message);
        QFETCH(bool, hasNext);
        QFETCH(QByteArray, response);
        QFETCH(QString, refusal);

        // Filled in by hand, so the reader is tested without a request.
        ApiResult result;
        // The same HTTP status for every row, so the differences between the rows come from the
        // body alone.
        result.statusCode = 200;
        result.data = parseJson(data).value();
        const Envelope envelope(result);
        QCOMPARE(envelope.isObject(), isObject);
        QCOMPARE(envelope.isSuccess(), success);
        QCOMPARE(envelope.message(), message);
        QCOMPARE(envelope.hasNext(), hasNext);
        // A missing response is turned into empty bytes, which no JSON value prints as, so "none"
        // cannot be mixed up with null or an empty list.
        QCOMPARE(envelope.response() ? jsonBytes(*envelope.response()) : QByteArray(), response);

        // For a success it is enough that requireSuccess() returns: an exception here would fail
        // the row.
        if (success) {
            envelope.requireSuccess();
            return;
        }
        try {
            envelope.requireSuccess();
            // Reached only if requireSuccess() returned for an answer that is no success.
            QFAIL("a refusal must raise");
        } catch (const ApiException &e) {
            // Caught as the ApiException every screen already handles, with the envelope kept.
            QVERIFY(dynamic_cast<const ApiRefusal *>(&e));
            // The type name in front comes from the base class, so the more exact ApiRefusal does
            // not show in the text.
            QCOMPARE(e.toString(), QStringLiteral("ApiException: ") + refusal);
            // The body travels with the exception only when it is a map; for a list there is
            // nothing to keep.
            QCOMPARE(e.body().has_value(), isObject);
            if (isObject)
                QCOMPARE(*e.body(), *result.data);
        }
    }

    // The typed call: bearer on unless asked otherwise, a refusal's message after the prefix, other
    // failures by their full text.
    void typedCall_data()
    {
        // The outcome column holds either the records as JSON or the complete error text. A text
        // starting with "Exception: " marks the failing rows.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("bearer");
        QTest::addColumn<QString>("outcome");   // the result as JSON text, or the failure's text

        QTest::newRow("read with the bearer token")
            << FakeResponse::envelope(200, J(R"([{"id":1}])")) << true << QString(R"([{"id":1}])");
        // An empty list with the code 201 is a result, and the call works without a token.
        QTest::newRow("read without the bearer token")
            << FakeResponse::envelope(201, J(R"([])")) << false << QString("[]");
        // The refusal's message follows the prefix directly, ready to be shown to the user.
        QTest::newRow("refused") << FakeResponse::envelope(403, J("[]"), "Not your store") << true
                                 << QString("Exception: Failed to fetch things: Not your store");
        // Here json(400) sets the HTTP status, so the request itself fails. The chain of exception
        // names is kept after the prefix, and the body's "bad" is not read.
        QTest::newRow("failed request")
            << FakeResponse::json(400, J(R"({"message":"bad"})")) << true
            << QString("Exception: Failed to fetch things: ApiException: Network error: ApiException: HTTP 400: Bad "
                       "Request");
        // The envelope is accepted, but a list was asked for, so the reader's failure appears with
        // its full text.
        QTest::newRow("malformed") << FakeResponse::envelope(200, J(R"({"id":1})")) << true
                                   << QString("Exception: Failed to fetch things: FormatException: the answer's "
                                              "response is not a list");
    }

    void typedCall()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, bearer);
        QFETCH(QString, outcome);

        backend.on("POST", "/things/", answer);
        // Turns the list call into a task of one Json, so that success and failure can be compared
        // as text. The task is taken by value and moved into the await, and the lambda captures
        // nothing that could go out of scope.
        const auto asArray = [](QCoro::Task<QList<Json>> call) -> QCoro::Task<Json> {
            // A failure of the inner call is thrown at this point and leaves through the outer
            // task unchanged.
            const QList<Json> list = co_await std::move(call);
            // Built from a vector, so an empty list becomes [] as the row without a token expects,
            // and not null.
            co_return Json(std::vector<Json>(list.begin(), list.end()));
        };
        Json body = Json::object({{"store_id", "12"}});
        const Outcome<Json> result = awaitTask(asArray(ApiCall::postForList(
            QStringLiteral("/things/"), body, QStringLiteral("Failed to fetch things: "),
            bearer ? ApiCall::Bearer::On : ApiCall::Bearer::Off)));
        // Checked by itself: an unfinished task would otherwise show up below as a confusing
        // difference in the error text.
        QVERIFY(result.finished);
        QCOMPARE(result.ok() ? QString::fromUtf8(jsonBytes(*result.value)) : result.errorText(), outcome);
        // One request whatever the answer was; refused and failed calls are not repeated.
        QCOMPARE(backend.requests().size(), 1);
        const RecordedRequest &request = backend.requests().first();
        QCOMPARE(request.body, QByteArray(R"({"store_id":"12"})"));
        // A header that was not sent reads as empty bytes, so one comparison covers both settings
        // of the bearer.
        QCOMPARE(request.header("Authorization"), bearer ? QByteArray("Bearer tok-1") : QByteArray());
    }

    // A write that was not accepted is false, not a failure; one accepted as 201 is true.
    void writeFlag_data()
    {
        // The row names matter here: writeFlag() expects a malformed failure from each row whose
        // name begins with "no ", and it does not compare the flag of such a row.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("flag");
        // Accepted by the code alone, with a null response and no message.
        QTest::newRow("201") << FakeResponse::envelope(201, nullptr) << true;
        // The message is lost on this road: the caller learns that it was not accepted, but not
        // why.
        QTest::newRow("refused") << FakeResponse::envelope(400, nullptr, "No") << false;
        // Answered without a status to read: it may have been written, never a plain "not saved".
        QTest::newRow("no status") << FakeResponse::json(200, J(R"({"message":"?"})")) << false;
        // HTTP 204 has neither body nor status, so the same holds for it as for the row above.
        QTest::newRow("no body") << FakeResponse::text(204, "", "") << false;
    }

    void writeFlag()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, flag);
        backend.on("PUT", "/things/", answer);
        // flagIfOk turns the judged answer into a bool; the prefix would show in the failures
        // only.
        const Outcome<bool> result = awaitTask(ApiCall::call<bool>(ApiCall::Verb::Put, QStringLiteral("/things/"),
                                                                   Json::object(), QStringLiteral("Failed: "),
                                                                   ApiCall::flagIfOk));
        // Goes by the row's name, so a new row starting with "no " is taken for one without a
        // readable status, and renaming one of them changes what is checked.
        if (QString::fromLatin1(QTest::currentDataTag()).startsWith(QLatin1String("no "))) {
            QCOMPARE(failureKind(result.error), FailureKind::Malformed);
            return;
        }
        QVERIFY2(result.ok(), qPrintable(result.errorText()));
        QCOMPARE(*result.value, flag);
    }

    // Pages of every shape through the one reader: where the records lie, the total or count,
    // whether more follow, and an answer that cannot be read as such (never an empty page or 0).
    void pageShapes_data()
    {
        // records, total and hasNext are places inside the answer, written as paths with slashes.
        // An empty total or hasNext leaves that part of the shape unset, and whole switches the
        // strict envelope rule on.
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<QString>("records");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("hasNext");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("page");

        // The usual place of the records. Rows that do not use it show back-ends which put them
        // elsewhere.
        const QString house = QStringLiteral("/response");
        // No place for has_next is given, and still " more" is expected: the default place under
        // pagination is read.
        QTest::newRow("house shape, no total")
            << QByteArray(R"({"status":200,"response":[{"id":1}],"pagination":{"has_next":true}})") << house
            << QString() << QString() << false << R"([{"id":1}] more total:none)";
        // The total is 130 with one record on the page, so it comes from the named place and not
        // from counting.
        QTest::newRow("total under pagination")
            << QByteArray(R"({"status":200,"response":[{"id":1}],"pagination":{"has_next":false,"total_items":130}})")
            << house << "/pagination/total_items" << QString() << false << R"([{"id":1}] last total:130)";
        // A place is named but nothing lies there. Reading it as 0 would claim that there are no
        // records at all, hence "none".
        QTest::newRow("total absent is none, never 0")
            << QByteArray(R"({"status":200,"response":[]})") << house << "/pagination/total_count" << QString()
            << false << "[] last total:none";
        // A null at the place is treated like a missing member.
        QTest::newRow("total null is none") << QByteArray(R"({"status":200,"response":[],"pagination":{"total_count":null}})")
                                            << house << "/pagination/total_count" << QString() << false
                                            << "[] last total:none";
        // Of the two numbers beside the list, the named one is used: 7 in count, not 2 in
        // returned, which merely equals the records on this page.
        QTest::newRow("records under body with count")
            << QByteArray(R"({"status":200,"body":{"vouchers":[{"id":"v1"},{"id":"v2"}],"count":7,"returned":2}})")
            << "/body/vouchers" << "/body/count" << QString() << false << R"([{"id":"v1"},{"id":"v2"}] last total:7)";
        // pagination lies under body here, where the default place would not find it, so the shape
        // has to name it.
        QTest::newRow("has_next where the shape says")
            << QByteArray(R"({"status":200,"body":{"parties":[{"id":1}],"pagination":{"has_next":true},"count":12}})")
            << "/body/parties" << "/body/count" << "/body/pagination/has_next" << false
            << R"([{"id":1}] more total:12)";
        // The rule that only a boolean counts holds for a place named by the shape as well.
        QTest::newRow("has_next as text is no further page")
            << QByteArray(R"({"status":200,"body":{"parties":[],"pagination":{"has_next":"true"}}})") << "/body/parties"
            << QString() << "/body/pagination/has_next" << false << "[] last total:none";
        // The place may lead to the list itself and not to a map around it; the count then lies
        // beside it at the top.
        QTest::newRow("records directly under body")
            << QByteArray(R"({"status":200,"body":[{"id":3}],"count":1})") << "/body" << "/count" << QString() << false
            << R"([{"id":3}] last total:1)";
        // The leading blank is accepted, and " 75" becomes 75. The word "text" in the has_next
        // column is a mark which pageShapes() turns into totalAsText.
        QTest::newRow("count as text where the back-end writes text")
            << QByteArray(R"({"status":200,"response":[],"count":" 75"})") << house << "/count" << "text" << false
            << "[] last total:75";
        // The same kind of value without that mark is an error: a text is taken as a number only
        // where the shape allows it.
        QTest::newRow("count as text where a number is written")
            << QByteArray(R"({"status":200,"response":[],"count":"75"})") << house << "/count" << QString() << false
            << "malformed: FormatException: the answer's total is not a whole number";
        // Allowing text does not allow just any text; what is no whole number fails, and is not
        // dropped as "none".
        QTest::newRow("count as words") << QByteArray(R"({"status":200,"response":[],"count":"many"})") << house
                                        << "/count" << "text" << false
                                        << "malformed: FormatException: the answer's total is not a whole number";
        // A count below zero makes no sense as a total, so -1 fails just as a wrong type does.
        QTest::newRow("count negative") << QByteArray(R"({"status":200,"response":[],"count":-1})") << house << "/count"
                                        << QString() << false
                                        << "malformed: FormatException: the answer's total is not a whole number";
        QTest::newRow("count a map") << QByteArray(R"({"status":200,"response":[],"count":{"n":1}})") << house
                                     << "/count" << QString() << false
                                     << "malformed: FormatException: the answer's total is not a whole number";
        // 2.5 is rejected and not cut to 2.
        QTest::newRow("count fractional") << QByteArray(R"({"status":200,"response":[],"count":2.5})") << house
                                          << "/count" << QString() << false
                                          << "malformed: FormatException: the answer's total is not a whole number";
        // The sentence names the last step of the place, "vouchers", which tells a maintainer
        // which part of the shape did not fit.
        QTest::newRow("records no list") << QByteArray(R"({"status":200,"body":{"vouchers":{"id":1}}})")
                                         << "/body/vouchers" << QString() << QString() << false
                                         << "malformed: FormatException: the answer's vouchers is not a list";
        // Without the strict rule, a body that is a text simply has no list in it. The page is
        // empty, and "unlisted" records that no list was found.
        QTest::newRow("body no map: no records") << QByteArray(R"({"status":200,"body":"none"})") << "/body/vouchers"
                                                 << QString() << QString() << false << "[] last total:none unlisted";
        // The strict rule asks for the body map, not for the list in it: with vouchers missing,
        // the page is empty and unlisted, and the count 0 is a real total.
        QTest::newRow("list absent from a whole envelope's body: none")
            << QByteArray(R"({"status":200,"body":{"count":0}})") << "/body/vouchers" << "/body/count" << QString()
            << true << "[] last total:0 unlisted";
        // The count at the top does not save this one: with the strict rule, a missing body means
        // that the answer cannot be read.
        QTest::newRow("body absent from a whole envelope")
            << QByteArray(R"({"status":200,"count":0})") << "/body/vouchers" << QString() << QString() << true
            << "malformed: FormatException: the answer has no body";
        // Compare the row "body no map: no records": there the wrong type gave an empty page, here
        // the strict rule makes it an error.
        QTest::newRow("body no map in a whole envelope")
            << QByteArray(R"({"status":200,"body":[1]})") << "/body/vouchers" << QString() << QString() << true
            << "malformed: FormatException: the answer's body is not a JSON object";
        // pagination is checked although the shape names no place in it, because the default place
        // of has_next leads through it.
        QTest::newRow("pagination no map") << QByteArray(R"({"status":200,"response":[],"pagination":"next"})")
                                           << house << QString() << QString() << false
                                           << "malformed: FormatException: the answer's pagination is not a JSON object";
    }

    void pageShapes()
    {
        QFETCH(QByteArray, envelope);
        QFETCH(QString, records);
        QFETCH(QString, total);
        QFETCH(QString, hasNext);
        QFETCH(bool, whole);
        QFETCH(QString, page);
        // No request is made: the parsed text goes straight to readPage().
        const Json answer = parseJson(envelope).value();
        // "text" in the has_next column: the default place, the total written as text.
        const bool asText = hasNext == QStringLiteral("text");
        // With the mark set, the has_next place must be emptied again, or the word "text" would be
        // used as a path.
        const ApiCall::PageShape shape{.records = records.toStdString(), .total = total.toStdString(),
                                       .totalAsText = asText, .hasNext = asText ? std::string() : hasNext.toStdString()};
        QString read;
        // readPage() throws directly and not through a task, so the failure is caught here and put
        // into the same "<kind>: <text>" form that described() makes.
        try {
            const Page got = ApiCall::readPage(answer, shape, {.wholeEnvelope = whole});
            // Appends one word for each property: whether more follows, the total or "none", and
            // "unlisted" only when no list was found. An empty list and a missing one therefore
            // give different texts.
            read = text(got.records) + (got.hasNext ? QStringLiteral(" more") : QStringLiteral(" last")) +
                   QStringLiteral(" total:") + (got.total ? QString::number(*got.total) : QStringLiteral("none")) +
                   (got.listed ? QString() : QStringLiteral(" unlisted"));
        } catch (...) {
            read = kindName(failureKind(std::current_exception())) + QStringLiteral(": ") +
                   failureTextForm(std::current_exception());
        }
        QCOMPARE(read, page);
    }

    // A member at a place: found through maps only; a missing, null or no-map step is none.
    void memberAt_data()
    {
        // The place is followed from the top of the answer, one map at a time; "none" in the last
        // column stands for a null pointer.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("found");
        QTest::newRow("top") << QByteArray(R"({"response":{"a":1}})") << "/response" << R"({"a":1})";
        QTest::newRow("nested") << QByteArray(R"({"body":{"data":[1]}})") << "/body/data" << "[1]";
        // "data" is there, but at the top and not under "body". A step that fails is not skipped
        // or looked for elsewhere.
        QTest::newRow("missing") << QByteArray(R"({"data":{}})") << "/body/data" << "none";
        // A member that holds null is reported like a missing one, so callers have a single case
        // to handle.
        QTest::newRow("null") << QByteArray(R"({"body":null})") << "/body" << "none";
        // The walk stops at the text "x" without an error.
        QTest::newRow("through no map") << QByteArray(R"({"body":"x"})") << "/body/data" << "none";
        // Even the first step needs a map; a list at the top gives none.
        QTest::newRow("answer no map") << QByteArray(R"([1])") << "/response" << "none";
    }
    void memberAt()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, place);
        QFETCH(QString, found);
        // Kept in a local variable so that it outlives the pointer memberAt() returns.
        const Json data = parseJson(answer).value();
        const Json *member = ApiCall::memberAt(data, place.toStdString());
        QCOMPARE(member ? QString::fromUtf8(jsonBytes(*member)) : QStringLiteral("none"), found);
    }

    // The page an answer holds, where the shape says it, read as a count is.
    void currentPage_data()
    {
        // The expected text joins two numbers, the current page and how many there are, each of
        // which may be missing.
        QTest::addColumn<QByteArray>("envelope");
        QTest::addColumn<QString>("read");
        QTest::newRow("page and pages said") << QByteArray(R"({"status":200,"vouchers":[],"page":2,"total_pages":3})")
                                             << "page 2 of 3";
        // Nothing is assumed, not even that an answer which names no page is the first one.
        QTest::newRow("neither said") << QByteArray(R"({"status":200,"vouchers":[]})") << "page none of none";
        QTest::newRow("page null") << QByteArray(R"({"status":200,"vouchers":[],"page":null})") << "page none of none";
        // The sentence speaks of a total although the page number is meant, because both go
        // through the same reading of counts. A text is not accepted for either.
        QTest::newRow("page as text") << QByteArray(R"({"status":200,"vouchers":[],"page":"2"})")
                                      << "malformed: FormatException: the answer's total is not a whole number";
    }
    void currentPage()
    {
        QFETCH(QByteArray, envelope);
        // No total and no has_next are named; the two page places are separate members and are
        // read independently.
        const ApiCall::PageShape shape{.records = "/vouchers", .pages = "/total_pages", .current = "/page"};
        const auto count = [](const std::optional<qint64> &n) { return n ? QString::number(*n) : QStringLiteral("none"); };
        QString read;
        try {
            const Page got = ApiCall::readPage(parseJson(envelope).value(), shape);
            read = QStringLiteral("page %1 of %2").arg(count(got.current), count(got.pages));
        } catch (...) {
            read = kindName(failureKind(std::current_exception())) + QStringLiteral(": ") +
                   failureTextForm(std::current_exception());
        }
        // QTEST compares with the column called "read" in the current row, so no QFETCH is needed
        // for it.
        QTEST(read, "read");
    }

    // Typed records: a reader per record; an entry it refuses is skipped and counted, the rest keep
    // their order; a page of which none could be read is an answer that could not be read.
    void typedPage_data()
    {
        // Each row is the list put under "response". The last column marks the row where the whole
        // page fails and names and skipped are not compared.
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("malformed");

        QTest::newRow("all read") << QByteArray(R"([{"name":"a"},{"name":"b"}])") << QStringList{"a", "b"} << 0 << false;
        // Of four entries two are refused: the name 7 is no text, and "junk" is no map. That
        // leaves a and c in their order with 2 skipped.
        QTest::newRow("a bad record skipped")
            << QByteArray(R"([{"name":"a"},{"name":7},"junk",{"name":"c"}])") << QStringList{"a", "c"} << 2 << false;
        // Nothing to read is not the same as nothing readable: an empty list is a valid page.
        QTest::newRow("empty page") << QByteArray("[]") << QStringList{} << 0 << false;
        // Both entries are refused. An empty page with 2 skipped would look like "no records", so
        // this has to fail instead.
        QTest::newRow("none readable") << QByteArray(R"([{"name":1},null])") << QStringList{} << 0 << true;
    }

    void typedPage()
    {
        QFETCH(QByteArray, response);
        QFETCH(QStringList, names);
        QFETCH(int, skipped);
        QFETCH(bool, malformed);
        // The total of 40 is the same for every row and far from the number of entries, so it
        // cannot be confused with a count of the records read.
        backend.on("POST", "/things/", FakeResponse::json(200, Json{{"status", 200},
                                                                    {"response", parseJson(response).value()},
                                                                    {"pagination", Json{{"total_count", 40}}}}));
        // Returning nullopt is how a reader refuses a record; it does not throw, so the other
        // entries are still read.
        const ApiCall::RecordReader<QString> reader = [](const Json &record) -> std::optional<QString> {
            // is_object() has to be asked first, since value() throws on anything but a map, as
            // for "junk". A missing name gives the null default, which is no text and is refused
            // too.
            if (!record.is_object() || !record.value("name", Json()).is_string())
                return std::nullopt;
            return jsonString(record, "name");
        };
        // Only the total is named; the records stay at their default place, "response".
        const ApiCall::PageShape shape{.total = "/pagination/total_count"};
        // The template argument picks the overload that takes a reader. The outcome is still an
        // ordinary Page, with the typed records kept inside.
        const Outcome<Page> got = awaitTask(ApiCall::page<QString>(ApiCall::ReadVerb::Post, QStringLiteral("/things/"),
                                                                   Json::object(), {.prefix = QStringLiteral("Failed: ")},
                                                                   shape, reader));
        QVERIFY(got.finished);
        if (malformed) {
            QCOMPARE(failureKind(got.error), FailureKind::Malformed);
            // The prefix must be put before this failure too, although it arises after the request
            // had succeeded.
            QVERIFY(got.errorText().contains(QStringLiteral("Failed: ")));
            return;
        }
        QVERIFY2(got.ok(), qPrintable(got.errorText()));
        // A reference into the page, valid as long as the outcome above it lives.
        const std::vector<QString> &typed = got.value->typedRecords<QString>();
        QCOMPARE(QStringList(typed.begin(), typed.end()), names);
        // The raw records are thinned out along with the typed ones, so the two lists stay equally
        // long: 2 and not 4 in the row with skipped entries.
        QCOMPARE(int(got.value->records.size()), int(names.size()));
        QCOMPARE(got.value->skipped, skipped);
        // Skipped entries do not lower the total, which is the back-end's number for all pages.
        QVERIFY(got.value->total == std::optional<qint64>(40));
        // Read as another type, the page holds none.
        QVERIFY(got.value->typedRecords<int>().empty());
    }

    // The reading rules some back-ends ask for: a refusal worded inside the call's own failure, an
    // answer without its payload refused, and an answer that must be a map with a numeric status
    // when it has one.
    void readingRules_data()
    {
        // The call column picks read or page, and the rules column one of two sets built in
        // readingRules(): "nested" puts an inner prefix before refusals, "map" demands a map and
        // has its own words for an empty answer.
        QTest::addColumn<QString>("call");   // "read" or "page" (records under "/body/vouchers")
        QTest::addColumn<QString>("rules");  // "nested", "map"
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("read");

        // Sent with HTTP 200, so its 500 is a refusal by the envelope and not a failed request.
        const Json refused = J(R"({"status":500,"message":"Store closed"})");
        // An accepting status with neither "response" nor "body", so it lacks the payload for a
        // read and for a page alike.
        const Json bare = J(R"({"status":200,"message":"Nothing"})");
        // How the two prefixes nest: the inner exception carries the refusal's words, the outer
        // one the call's prefix.
        const QString nestedRefusal = QStringLiteral("refusal: Exception: Outer: Exception: Inner: ");
        QTest::newRow("refusal inside the call's words") << "read" << "nested" << FakeResponse::json(200, refused)
                                                         << nestedRefusal + QStringLiteral("Store closed");
        // A real HTTP 500 gets the outer prefix alone. "Inner: " is reserved for what the back-end
        // refused in its envelope.
        QTest::newRow("a failed request is no refusal of the back-end")
            << "read" << "nested" << FakeResponse::text(500, "boom")
            << QStringLiteral("refusal: Exception: Outer: ApiException: Network error: ApiException: HTTP 500: "
                              "Internal Server Error");
        // The status 200 accepts, but under this rule a missing payload turns the answer into a
        // refusal, and the message "Nothing" becomes its reason.
        QTest::newRow("read without its payload is refused") << "read" << "nested" << FakeResponse::json(200, bare)
                                                             << nestedRefusal + QStringLiteral("Nothing");
        QTest::newRow("read with its payload") << "read" << "nested"
                                               << FakeResponse::json(200, J(R"({"status":201,"response":{"a":1}})"))
                                               << R"(value: {"a":1})";
        // For a page the payload is the first step of its place, "body", and it is missing here.
        QTest::newRow("page without its body is refused") << "page" << "nested" << FakeResponse::json(200, bare)
                                                          << nestedRefusal + QStringLiteral("Nothing");
        // A body of the wrong type is present, so this is no refusal: the answer is malformed, and
        // "Inner: " does not appear.
        QTest::newRow("page with a body that is no map")
            << "page" << "nested" << FakeResponse::json(200, J(R"({"status":200,"body":[1]})"))
            << "malformed: Exception: Outer: FormatException: the answer's body is not a JSON object";
        // The body is there and is a map, which satisfies the rule. The missing list gives an
        // empty page, and the count of 3 is still read.
        QTest::newRow("page with a body and no list")
            << "page" << "nested" << FakeResponse::json(200, J(R"({"status":200,"body":{"count":3}})"))
            << "value: [] total:3";
        // The words set for an empty answer take the place of the usual FormatException text, but
        // the kind remains malformed.
        QTest::newRow("map: no body") << "read" << "map" << FakeResponse::text(200, "")
                                      << "malformed: Exception: Outer: Nothing came";
        // A body that cannot be parsed is treated like an empty one here and gets the same words.
        QTest::newRow("map: not JSON") << "read" << "map" << FakeResponse::text(200, "<html>")
                                       << "malformed: Exception: Outer: Nothing came";
        // Being allowed to leave the status out does not allow a wrong one: "200" as a text makes
        // the answer unreadable, although the payload is there.
        QTest::newRow("map: status in words")
            << "read" << "map" << FakeResponse::json(200, J(R"({"status":"200","response":{"a":1}})"))
            << "malformed: Exception: Outer: FormatException: the answer's status is not a number";
        // HTTP 200 accepts in place of the missing status, and the payload is returned as usual.
        QTest::newRow("map: no status reads as accepted")
            << "read" << "map" << FakeResponse::json(200, J(R"({"response":{"a":1}})")) << R"(value: {"a":1})";
        // Without a status only HTTP 200 or 201 accepts; another 2xx could not be read, never a refusal.
        QTest::newRow("map: no status under HTTP 202")
            << "read" << "map" << FakeResponse::json(202, J(R"({"response":{"a":1}})"))
            << "malformed: Exception: Outer: FormatException: the answer has no status and is neither HTTP 200 nor 201";
        // The refusal has only the outer prefix, as this set of rules gives none for the inside.
        QTest::newRow("map: a refusal is still one") << "read" << "map" << FakeResponse::json(200, refused)
                                                     << "refusal: Exception: Outer: Store closed";
    }
    void readingRules()
    {
        QFETCH(QString, call);
        QFETCH(QString, rules);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, read);
        backend.on("POST", "/things/", answer);
        // Both sets share the outer prefix; the branches below add only what differs.
        ApiCall::Options options{.prefix = QStringLiteral("Outer: ")};
        if (rules == QStringLiteral("nested")) {
            options.refusalPrefix = QStringLiteral("Inner: ");
            // Assigned as a whole, so rules not named go back to their defaults.
            options.rules = {.words = ApiCall::Words::MessageOnly, .absentIsRefusal = true};
        } else {
            options.rules = {.statusOptional = true, .mapRequired = true, .emptyWords = QStringLiteral("Nothing came")};
        }
        // A read is finished here; what follows is for the page rows, whose records lie under
        // "/body/vouchers".
        if (call == QStringLiteral("read")) {
            const auto got = awaitTask(ApiCall::read(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options));
            QCOMPARE(described<Json>(got, [](const Json &value) { return text(value); }), read);
            return;
        }
        const ApiCall::PageShape shape{.records = "/body/vouchers", .total = "/body/count"};
        const auto got =
            awaitTask(ApiCall::page(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options, shape));
        // The total is part of the text, so the row without a list can show that the rest of the
        // body was still read.
        QCOMPARE(described<Page>(got,
                                 [](const Page &page) {
                                     return text(page.records) + QStringLiteral(" total:") +
                                            (page.total ? QString::number(*page.total) : QStringLiteral("none"));
                                 }),
                 read);
    }

    // The rules core names for a back-end's habits: where a refusal's words lie, what an accepted
    // record must be, a message that must be a text, the exact words that accept, a job taken with
    // HTTP 202, and a status that is a code only as a whole number. Judged as a read ("ask") and as a
    // write ("write").
    void namedRules_data()
    {
        // The rules column holds a name that namedRules() looks up in its map, so both must be
        // spelled alike. judging picks between ask and write, and the outcomes use the same
        // wording as in rules_data().
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QString>("judging");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("outcome");

        // HTTP 200 unless a row says otherwise, so most rows are decided by the body.
        const auto json = [](const char *text, int http = 200) { return FakeResponse::json(http, J(text)); };
        // The message "top" is there to be ignored: under this rule it must not show up in the
        // refusal.
        QTest::newRow("response only: its text") << "responseOnly" << "write"
                                                 << json(R"({"status":400,"message":"top","response":"Year locked"})")
                                                 << "refused: Year locked";
        // The response holds a message, but the rule takes a text only, so the fallback F is used
        // and the refusal counts as not worded.
        QTest::newRow("response only: a map is not searched")
            << "responseOnly" << "write" << json(R"({"status":400,"message":"top","response":{"message":"m"}})")
            << "refused, not worded: F";
        // The rule accepts any type and puts it in text form, with a blank after the comma: [1,2]
        // becomes [1, 2].
        QTest::newRow("any response only: a list in its text form")
            << "anyResponseOnly" << "ask" << json(R"({"status":400,"message":"top","response":[1,2]})")
            << "refused: [1, 2]";
        // Three candidates are offered, M, D and "top", and the message within the response comes
        // first.
        QTest::newRow("its words: the message inside first")
            << "itsWords" << "write" << json(R"({"status":400,"message":"top","response":{"message":"M","detail":"D"}})")
            << "refused: M";
        // With no message inside, the detail inside is taken next.
        QTest::newRow("its words: the detail inside") << "itsWords" << "write"
                                                      << json(R"({"status":400,"response":{"detail":"D"}})")
                                                      << "refused: D";
        // An empty map inside ends the search: the outer "top" is passed over for the fallback.
        QTest::newRow("its words: none inside, the one beside not read")
            << "itsWords" << "write" << json(R"({"status":400,"message":"top","response":{}})")
            << "refused, not worded: F";
        // Of the two messages, the one inside the response is taken.
        QTest::newRow("its message") << "itsMessage" << "write"
                                     << json(R"({"status":400,"message":"top","response":{"message":"Duplicate"}})")
                                     << "refused: Duplicate";
        // Nothing lies inside and the rule has no fallback, so the sentence made from the code 409
        // is used and not "top".
        QTest::newRow("its message: the one beside not read") << "itsMessage" << "ask"
                                                              << json(R"({"status":409,"message":"top"})")
                                                              << "refused, not worded: The server refused (code 409).";
        // This rule differs from the one before in going on to the outer message when there is
        // none inside.
        QTest::newRow("its message, then the one beside") << "itsMessageThenMessage" << "write"
                                                          << json(R"({"status":400,"message":"Outer"})")
                                                          << "refused: Outer";
        // An empty message counts as missing, so the detail beside it is used.
        QTest::newRow("message, then detail") << "messageThenDetail" << "write"
                                              << json(R"({"status":400,"message":"","detail":"Missing pin"})")
                                              << "refused: Missing pin";
        // The status 200 accepts, but a record that has to be a map is a text, and that text then
        // gives the reason for the refusal.
        QTest::newRow("record map: a text refuses in its words") << "recordMap" << "write"
                                                                 << json(R"({"status":200,"response":"Target locked"})")
                                                                 << "refused: Target locked";
        // A list is no map either. It holds no words, so the fallback is used.
        QTest::newRow("record map: a list refuses") << "recordMap" << "ask" << json(R"({"status":200,"response":[]})")
                                                    << "refused, not worded: F";
        // An empty map is enough: the rule asks for the type and not for any content.
        QTest::newRow("record map: a map is accepted") << "recordMap" << "write"
                                                       << json(R"({"status":201,"message":"Done","response":{}})")
                                                       << "accepted Done";
        // The weaker rule: a text in place of the record refuses, as in the row for maps.
        QTest::newRow("record no text: a text refuses") << "recordNoText" << "write"
                                                        << json(R"({"status":200,"response":"No opening records"})")
                                                        << "refused: No opening records";
        // A list would fail the map rule, but here everything that is not a text will do. No
        // message was sent, so none is expected.
        QTest::newRow("record no text: a list is accepted") << "recordNoText" << "write"
                                                            << json(R"({"status":200,"response":[1]})") << "accepted ";
        // The answer refuses, but its message is the number 5, so it counts as unreadable and not
        // as a refusal without words.
        QTest::newRow("text words: a refusal's message no text") << "textWords" << "ask"
                                                                 << json(R"({"status":400,"message":5})") << "malformed";
        QTest::newRow("text words: a refusal in text") << "textWords" << "ask" << json(R"({"status":400,"message":"No"})")
                                                       << "refused: No";
        // The rule concerns refusals only. The number is turned into the text 5 and the answer
        // stands.
        QTest::newRow("text words: an accepted answer is not held to it")
            << "textWords" << "ask" << json(R"({"status":200,"message":5})") << "accepted 5";
        // Two things have to agree here: the status accepts, and the message equals the words set
        // in the rules.
        QTest::newRow("accepted words: exactly") << "acceptedWords" << "ask"
                                                 << json(R"({"status":200,"message":"Login successful"})")
                                                 << "accepted Login successful";
        // The words differ in one capital letter, and that is enough to refuse. The accepting
        // status 201 does not outweigh it.
        QTest::newRow("accepted words: other words refuse in them")
            << "acceptedWords" << "ask" << json(R"({"status":201,"message":"login successful"})")
            << "refused: login successful";
        // The body has no status at all: HTTP 202 is what says the job was taken.
        QTest::newRow("taken: HTTP 202") << "taken" << "ask" << json(R"({"job_id":"j1","message":"Queued"})", 202)
                                         << "accepted Queued";
        // The body is not needed to accept, so the message is simply empty.
        QTest::newRow("taken: 202 without a body") << "taken" << "ask" << FakeResponse::text(202, "") << "accepted ";
        // HTTP 200 with words means that the job was not taken. Both places hold some, and the
        // response goes before the message.
        QTest::newRow("taken: refused in the response's words")
            << "taken" << "ask" << json(R"({"response":"Menu unreadable","message":"x"})") << "refused: Menu unreadable";
        // The refusing status settles it; for want of words the fallback is shown.
        QTest::newRow("taken: a refusing status without words") << "taken" << "ask" << json(R"({"status":400})")
                                                                << "refused, not worded: F";
        // Neither taken nor refused: the job may have started all the same.
        QTest::newRow("taken: an accepting status says neither") << "taken" << "ask" << json(R"({"status":200})")
                                                                 << "malformed";
        // Another success code than 202 does not mean "taken", and an empty body gives no reason
        // for a refusal, so the outcome stays open.
        QTest::newRow("taken: HTTP 204 says neither") << "taken" << "ask" << FakeResponse::text(204, "") << "malformed";
        // Yes by the HTTP status alone: the body is not read.
        QTest::newRow("any success: HTTP 202 with a map") << "anySuccess" << "write" << json(R"({})", 202) << "accepted ";
        // HTTP 204 without a body leaves a write undecided under the other rules shown for it, and
        // is a plain yes here.
        QTest::newRow("any success: HTTP 204 without a body") << "anySuccess" << "write" << FakeResponse::text(204, "")
                                                              << "accepted ";
        // The message "Saved" is not handed on: the accepted text is empty, because the body is
        // left alone.
        QTest::newRow("any success: a status in text") << "anySuccess" << "write"
                                                       << json(R"({"status":"success","message":"Saved"})") << "accepted ";
        // Even a 400 in the body changes nothing, which makes this rule fit only for back-ends
        // that tell failure by the HTTP status.
        QTest::newRow("any success: a refusing status in the body") << "anySuccess" << "write"
                                                                    << json(R"({"status":400,"message":"x"})") << "accepted ";
        // The text OK would be malformed under the default rules.
        QTest::newRow("any success: no JSON") << "anySuccess" << "write" << FakeResponse::text(200, "OK") << "accepted ";
        // A number written with a decimal point is a code as long as its value is whole.
        QTest::newRow("whole status: 200.0 is 200") << "none" << "write" << json(R"({"status":200.0,"message":"ok"})")
                                                    << "accepted ok";
        // 200.5 must not be cut to 200. For a write it is no code at all, so the outcome is
        // unknown.
        QTest::newRow("whole status: a fraction is no code to a write")
            << "none" << "write" << json(R"({"status":200.5,"message":"x"})") << "malformed";
        // The same answer judged as a read is a refusal with its message, since a read leaves
        // nothing half done.
        QTest::newRow("whole status: a fraction refuses a read") << "none" << "ask"
                                                                 << json(R"({"status":200.5,"message":"x"})")
                                                                 << "refused: x";
    }
    // Looks the rules up by name, sends the answer through ask or write, and compares the verdict.
    // Both calls return the same type, so the checks below serve for either.
    void namedRules()
    {
        QFETCH(QString, rules);
        QFETCH(QString, judging);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, outcome);
        // A fallback short enough to be recognised at once in the expected texts.
        const QString f = QStringLiteral("F");
        // The members are named, and C++ wants them in the order in which Rules declares them:
        // accept, words, fallback, record. An entry with no fallback exposes the sentence made
        // from the code.
        const std::map<QString, ApiCall::Rules> named{
            {QStringLiteral("none"), {}},
            {QStringLiteral("responseOnly"), {.words = ApiCall::Words::ResponseOnly, .fallback = f}},
            {QStringLiteral("anyResponseOnly"), {.words = ApiCall::Words::AnyResponseOnly, .fallback = f}},
            {QStringLiteral("itsWords"), {.words = ApiCall::Words::ResponseThenItsWords, .fallback = f}},
            {QStringLiteral("itsMessage"), {.words = ApiCall::Words::ItsMessage}},
            {QStringLiteral("itsMessageThenMessage"), {.words = ApiCall::Words::ItsMessageThenMessage, .fallback = f}},
            {QStringLiteral("messageThenDetail"), {.words = ApiCall::Words::MessageThenDetail, .fallback = f}},
            {QStringLiteral("recordMap"),
             {.words = ApiCall::Words::ResponseOnly, .fallback = f, .record = ApiCall::Record::Map}},
            {QStringLiteral("recordNoText"),
             {.words = ApiCall::Words::ResponseThenItsWords, .fallback = f, .record = ApiCall::Record::NoText}},
            {QStringLiteral("textWords"), {.words = ApiCall::Words::MessageOnly, .textWords = true}},
            {QStringLiteral("acceptedWords"),
             {.words = ApiCall::Words::MessageOnly, .acceptedWords = QStringLiteral("Login successful")}},
            {QStringLiteral("taken"),
             {.accept = ApiCall::Accept::Taken, .words = ApiCall::Words::ResponseFirst, .fallback = f}},
            {QStringLiteral("anySuccess"), {.accept = ApiCall::Accept::AnySuccess}},
        };
        backend.on("POST", "/things/", answer);
        ApiCall::Options options;
        // at() throws for a name the map does not have, so a misspelt row fails instead of running
        // under the default rules.
        options.rules = named.at(rules);
        // The empty Places() asks for no parts of the answer, as these rows are about the verdict
        // alone. It also selects the form of write whose outcome carries parts, which matches what
        // ask returns.
        const Outcome<ApiCall::Outcome<Parts>> result =
            judging == QStringLiteral("write")
                ? awaitTask(ApiCall::write(testPass(), ApiCall::WriteVerb::Post, QStringLiteral("/things/"),
                                           Json::object(), options, Places()))
                : awaitTask(ApiCall::ask(ApiCall::ReadVerb::Post, QStringLiteral("/things/"), Json::object(), options,
                                         Places()));
        // Stands for an answer that says neither yes nor no; its wording is not compared here.
        if (outcome == QStringLiteral("malformed")) {
            QCOMPARE(failureKind(result.error), FailureKind::Malformed);
            return;
        }
        QVERIFY2(result.ok(), qPrintable(result.errorText()));
        // Only the verdict is needed from here on, so the outcome is viewed as a WriteOutcome
        // without its parts.
        const ApiCall::WriteOutcome &judged = *result.value;
        QCOMPARE(judged.accepted ? QStringLiteral("accepted ") + judged.message
                 : judged.worded ? QStringLiteral("refused: ") + judged.message
                                 : QStringLiteral("refused, not worded: ") + judged.message,
                 outcome);
    }

    // A write whose answer must say what it did (answerRequired): `{}`, a body that is not JSON or no map,
    // and no body are answers it cannot read, never acceptances; without the rule the same answers to
    // a write whose status is optional are accepted.
    void answerRequiredRule_data()
    {
        // The same answers appear with the rule on and off. The status is optional in all rows, so
        // what changes is due to answerRequired alone.
        QTest::addColumn<bool>("required");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("outcome");
        const auto json = [](const char *text) { return FakeResponse::json(200, J(text)); };
        // HTTP 200 and an optional status would accept this, as the row without the rule shows; an
        // empty map, however, says nothing about what was done.
        QTest::newRow("an empty map") << true << json("{}") << "malformed";
        QTest::newRow("not JSON") << true << FakeResponse::text(200, "OK", "text/html") << "malformed";
        // Valid JSON, but no map, so there is no place where it could say what it did.
        QTest::newRow("a list") << true << json("[1]") << "malformed";
        QTest::newRow("no body") << true << FakeResponse::text(200, "", "application/json") << "malformed";
        // A missing status is still allowed. One member is enough to make the map an answer, and
        // HTTP 200 then accepts it.
        QTest::newRow("a map without a status") << true << json(R"({"additional_data":{"added":true}})")
                                                << "accepted ";
        // The rule adds a demand but does not change the judgement of an answer that can be read.
        QTest::newRow("a refusal stays one") << true << json(R"({"status":400,"message":"Not on sale"})")
                                             << "refused: Not on sale";
        // The first of two rows with the rule off, which take the same bodies as above and accept
        // them.
        QTest::newRow("without the rule: an empty map") << false << json("{}") << "accepted ";
        QTest::newRow("without the rule: not JSON") << false << FakeResponse::text(200, "OK", "text/html")
                                                    << "accepted ";
    }
    void answerRequiredRule()
    {
        QFETCH(bool, required);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, outcome);
        backend.on("POST", "/things/", answer);
        ApiCall::Options options;
        // required comes from the row; every other rule but the optional status keeps its default.
        options.rules = {.statusOptional = true, .answerRequired = required};
        const Outcome<ApiCall::Outcome<Parts>> result = awaitTask(ApiCall::write(
            testPass(), ApiCall::WriteVerb::Post, QStringLiteral("/things/"), Json::object(), options, Places()));
        // Only the kind is compared, so a body that is empty, no map or no JSON may each be worded
        // in its own way.
        if (outcome == QStringLiteral("malformed")) {
            QCOMPARE(failureKind(result.error), FailureKind::Malformed);
            return;
        }
        QVERIFY2(result.ok(), qPrintable(result.errorText()));
        const ApiCall::WriteOutcome &judged = *result.value;
        QCOMPARE(judged.accepted ? QStringLiteral("accepted ") + judged.message
                 : judged.worded ? QStringLiteral("refused: ") + judged.message
                                 : QStringLiteral("refused, not worded: ") + judged.message,
                 outcome);
    }

    // A sign-in hands over the session whole with core's verdict; an answer that is no map holds none.
    void session_data()
    {
        // answered tells whether there was a body at all, and accepted whether the sign-in
        // succeeded. The record column is the map handed over, {} when the answer held none.
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("record");
        // The map comes back complete, status and message included, so the caller finds the token
        // in it without another request.
        QTest::newRow("signed in") << FakeResponse::json(200, J(R"({"status":200,"message":"Hi","access_token":"t"})"))
                                   << true << true << "Hi" << QByteArray(R"({"status":200,"message":"Hi","access_token":"t"})");
        // A refusal keeps its record too, and it is no error: the caller sees accepted as false
        // and the reason in the message.
        QTest::newRow("refused") << FakeResponse::json(200, J(R"({"status":400,"message":"Invalid OTP"})")) << true
                                 << false << "Invalid OTP" << QByteArray(R"({"status":400,"message":"Invalid OTP"})");
        // Something was answered, but not a map, so the record is empty and the sign-in is not
        // accepted.
        QTest::newRow("a list") << FakeResponse::json(200, J("[1]")) << true << false << "" << QByteArray("{}");
        QTest::newRow("not JSON") << FakeResponse::text(200, "<html>") << true << false << "" << QByteArray("{}");
        // The one row in which answered is false. It separates silence from an answer that could
        // not be used.
        QTest::newRow("no body") << FakeResponse::text(200, "") << false << false << "" << QByteArray("{}");
    }
    void session()
    {
        QFETCH(FakeResponse, answer);
        backend.on("POST", "/sign-up/", answer);
        // There is no session before signing in, so the token is left out even though one is
        // stored.
        const ApiCall::Options options{.bearer = ApiCall::Bearer::Off, .rules = {.words = ApiCall::Words::MessageOnly}};
        const auto got = awaitTask(ApiCall::session(QStringLiteral("/sign-up/"), J(R"({"otp":"1"})"), options));
        // Holds for every row: refused, unreadable and empty answers are all returned as values.
        QVERIFY2(got.ok(), qPrintable(got.errorText()));
        QTEST(got.value->answered, "answered");
        QTEST(got.value->accepted, "accepted");
        // When the back-end gave no words, the message may be a substitute; it is then replaced by
        // an empty text, so the table does not depend on its wording.
        QTEST(got.value->accepted || got.value->worded ? got.value->message : QString(), "message");
        QTEST(jsonBytes(got.value->record), "record");
        QCOMPARE(backend.requestsTo("POST", "/sign-up/").size(), 1);
        // The stored tok-1 would be sent if the bearer were left on, so an empty header shows that
        // the option was followed.
        QVERIFY(backend.requestsTo("POST", "/sign-up/").first().header("authorization").isEmpty());
    }

    // Another service's answer comes as it came, whatever its HTTP status; the token goes only when asked.
    void foreignAnswer()
    {
        // A 404 would fail an ordinary call. Here it has to arrive as a plain result with its
        // status and body.
        backend.on("GET", "/elsewhere/", FakeResponse::text(404, "gone"));
        backend.on("POST", "/elsewhere/", FakeResponse::json(201, J(R"({"id":1})")));
        // A complete address is passed and not a path, since the service need not be the
        // configured one; the fake backend plays its part here.
        const QUrl url(backend.baseUrl() + QStringLiteral("/elsewhere/"));
        const auto got = awaitTask(ApiCall::foreign(ApiCall::ForeignVerb::Get, url));
        QVERIFY2(got.ok(), qPrintable(got.errorText()));
        QCOMPARE(got.value->status, 404);
        QCOMPARE(got.value->body, QByteArray("gone"));
        // No bearer was named in the call, so the default must not hand the token to another
        // service.
        QVERIFY(backend.requestsTo("GET", "/elsewhere/").first().header("authorization").isEmpty());

        HttpHeaders headers;
        // The body is sent as bytes, so its type has to be stated by the caller.
        headers.insert(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
        // The bearer is asked for by name here, which is the one way the token goes along.
        const auto posted = awaitTask(ApiCall::foreign(ApiCall::ForeignVerb::Post, url, QByteArray(R"({"a":1})"),
                                                       ApiCall::Bearer::On, headers));
        QVERIFY2(posted.ok(), qPrintable(posted.errorText()));
        QCOMPARE(posted.value->status, 201);
        const RecordedRequest sent = backend.requestsTo("POST", "/elsewhere/").first();
        // The header is found under its lower-case name here and as "Authorization" in other
        // tests, so the lookup must ignore case.
        QCOMPARE(sent.header("authorization"), QByteArray("Bearer tok-1"));
        QCOMPARE(sent.header("content-type"), QByteArray("application/json"));
        // The bytes arrive unchanged, with no envelope or fields added.
        QCOMPARE(sent.body, QByteArray(R"({"a":1})"));
    }

    // A reading kept whole (a finished job's) is read and changed through its payload.
    void payloadOfAKeptAnswer()
    {
        // Two cases with no payload, a null answer and a map without "response"; both give null
        // and no error.
        QVERIFY(ApiCall::payloadOf(Json()).is_null());
        QVERIFY(ApiCall::payloadOf(J(R"({"job_status":"done"})")).is_null());
        QCOMPARE(text(ApiCall::payloadOf(J(R"({"response":{"invoice_id":"A1"}})"))), QStringLiteral(R"({"invoice_id":"A1"})"));
        // The response is a text here, so there is no map yet into which a member could be
        // written.
        Json reading = J(R"({"job_status":"done","response":"none"})");
        // payloadIn() returns something that can be written to inside the reading. The text "none"
        // has to give way to a map for this to work.
        ApiCall::payloadIn(reading)["invoice_id"] = "B2";
        // The members beside the payload are kept: only "response" changed.
        QCOMPARE(text(reading), QStringLiteral(R"({"job_status":"done","response":{"invoice_id":"B2"}})"));
        Json nothing;
        ApiCall::payloadIn(nothing)["a"] = 1;
        // Starting from null, both levels were created on the way, first the outer map and then
        // its "response".
        QCOMPARE(text(nothing), QStringLiteral(R"({"response":{"a":1}})"));
    }
};

// Supplies the entry point that runs the slots, without a graphical application. The moc output is
// included at the very end because a class with Q_OBJECT defined in a source file needs it there,
// after its definition.
DORMEK_TEST_GUILESS_MAIN(TestApiCall)
} // namespace test_api_call

#include "test_api_call.moc"
