#pragma once
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

// The one road for reading the back-end's answers. An answer's data is an envelope:
//   {"status": 200, "message": "...", "response": <map or list>, "pagination": {"has_next": true}}
//
// An area's own calls live in src/<area>/<area>_api.{h,cpp}, a few lines each, and return what the
// caller needs, never an answer to read. From src/tables/tables_api.cpp:
//
//   QCoro::Task<Json> TablesApi::listTables(QString storeId)
//   {
//       Json body = listBody(storeId);
//       return ApiCall::read(ApiCall::Verb::Post, kPath, std::move(body), refusedAs("Failed to load tables."));
//   }
//
//   QCoro::Task<ApiCall::WriteOutcome> TablesApi::createTable(QString storeId, TableForm form)
//   {
//       Json body = createBody(storeId, form);
//       return ApiCall::write(ApiCall::Verb::Post, kPath, std::move(body), refusedAs("Failed to create table."));
//   }
//
// A rule of one back-end goes into the call: refusedAs above names how a refusal is worded
// ({.words = Words::MessageThenAnyResponse, .fallback = ...}); a write that only 201 accepts:
//   ApiCall::write(Verb::Post, path, body, {.rules = {.accept = ApiCall::Accept::CreatedOnly}})
//
// Outcomes: read (the "response"), list (the maps under "response"), page (records, has_next, total)
// and write (accepted or not, with the refusal's words, for forms that show a refusal inside).
// An answer is accepted when its HTTP status is 200 or 201 and its envelope status is 200 or 201
// (Rules name the exceptions a screen's back-end asks for). Every failure carries its kind
// (failureKind): a read that is refused raises ApiRefusal, an answer that is not what the call
// reads raises MalformedAnswer, a failed request raises the request road's ApiException. With
// Options::prefix every failure is raised as GeneralException(prefix + failureText), kind kept.

// The back-end's refusal inside a 2xx answer. Its message is refusalText(); its body() is the envelope.
class ApiRefusal : public ApiException
{
public:
    ApiRefusal(QString message, Json status, bool worded = true);
    // The envelope's status as it came; null when it had none.
    const Json &status() const { return m_status; }
    // Whether the message is the back-end's own words, not a fallback.
    bool worded() const { return m_worded; }

private:
    Json m_status;
    bool m_worded = true;
};

// A view of an answer's envelope, for core's own calls; the answer must outlive it. Areas use the
// outcomes below instead.
class Envelope
{
public:
    explicit Envelope(const ApiResult &result);
    explicit Envelope(const Json &data);
    Envelope(ApiResult &&) = delete;
    Envelope(Json &&) = delete;

    // False when the data is absent or not a JSON object: there is no envelope to read.
    bool isObject() const { return m_map != nullptr; }
    // "status" when it is a number.
    std::optional<double> status() const;
    // Success of a read or a write: status 200 or 201.
    bool isSuccess() const;
    // The text form of "message"; empty when absent or null.
    QString message() const;
    // "response"; nullptr when absent or null.
    const Json *response() const;
    // Whether a further page exists: "has_next" at the top level, else under "pagination"; only the
    // boolean true counts.
    bool hasNext() const;

    // The refusal this envelope stands for, and the check that raises it unless isSuccess().
    ApiRefusal refusal() const;
    const Envelope &requireSuccess() const;

private:
    const Json *m_map = nullptr;
};

namespace ApiCall {

enum class Verb { Get, Post, Put, Delete };
enum class Bearer { On, Off };

// Which envelope statuses accept an answer.
enum class Accept
{
    OkOrCreated,   // 200 or 201: the house rule
    CreatedOnly,   // only 201; a 200 is the back-end saying it made nothing (a refusal with its message)
    OkCreatedOrSuccessWord,   // 200 or 201, or the text "success" that some updates answer with
    OkOnly,        // only 200: reads whose back-end answers a 201 only when something went another way
};

// Which of the envelope's words a refusal carries, in order.
enum class Words
{
    MessageFirst,            // "message", else "response" when it is a text
    ResponseFirst,           // "response" when it is a text, else "message"
    MessageOnly,             // "message" alone
    MessageThenAnyResponse,  // "message", else "response" in its text form whatever it holds
};

struct Rules
{
    Accept accept = Accept::OkOrCreated;
    // An answer without a numeric envelope status (no body, a map without "status", not JSON) is
    // judged by its HTTP status alone.
    bool statusOptional = false;
    Words words = Words::MessageFirst;
    // The refusal text when the answer has no words; empty: refusedWithoutWords (core/failure_words.h).
    QString fallback;
    // A back-end that always answers a whole envelope: an answer without a body, not JSON, no map, or
    // without a numeric "status" ("OK", none) is one the read cannot read and raises MalformedAnswer,
    // never a refusal; list and page reads raise it too for a "response" that is absent or null. So
    // a screen shows "could not be read" instead of an empty list. Not with statusOptional.
    bool wholeEnvelope = false;
    // The answer must be a JSON map whose "status", when there, is a number; else MalformedAnswer, never
    // a refusal or (under statusOptional) an accepted answer.
    bool mapRequired = false;
    // With mapRequired: the words of the MalformedAnswer an answer without a body raises.
    QString emptyWords;
    // A read or page whose payload is absent or null ("response", or the first step of the page's
    // records, "body") is refused with the envelope's words, as a back-end's refusal is.
    bool absentIsRefusal = false;
    // A request sent as a write that writes no record (asking for a one-time code): an answer without a
    // status is a refusal to ask again after, not a write that may have been carried out.
    bool writesNoRecord = false;
};

struct Options
{
    QString prefix;   // when set, failures are raised as GeneralException(prefix + failureText)
    // When set, a refusal alone is raised as GeneralException(refusalPrefix + its words), kind kept,
    // inside `prefix`: "<prefix>Exception: <refusalPrefix><words>".
    QString refusalPrefix;
    Bearer bearer = Bearer::On;
    Rules rules;
    // Sent as given after the standard headers, replacing any of the same name ("Authorization" for a
    // request made with someone else's token, with the bearer off).
    HttpHeaders headers;
};

// The one refusal text: the envelope's message, else its "response" when that is a text, else
// refusedWithoutWords(status) (core/failure_words.h). Rules::words and
// Rules::fallback name a back-end's own reading.
QString refusalText(const Json &envelope, const Rules &rules = {});

// How a write was answered.
struct WriteOutcome
{
    bool accepted = false;
    QString message;           // accepted: the envelope's message (may be empty); else the refusal text
    bool worded = false;       // refused: the message is the back-end's own words, not a fallback
    Json data = Json::object();   // the answer's map as it came ({} without one)

    // "response"; null when absent.
    const Json &response() const;
};

// How an answer that arrived is judged under rules; the road of every outcome below. Raises
// MalformedAnswer for data that is not JSON or not a map, unless rules.statusOptional.
WriteOutcome judge(const ApiResult &result, const Rules &rules = {});

// How the answer to a write is judged: as judge(), except that a 2xx answer without a numeric
// envelope status (no body, not JSON, no map, no status or a text one) raises MalformedAnswer, a write
// that may have been carried out, unless rules.statusOptional names the HTTP status as the answer.
WriteOutcome judgeWrite(const ApiResult &result, const Rules &rules = {});

// One request through the request road. GET and DELETE send no body.
QCoro::Task<ApiResult> send(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                            Bearer bearer = Bearer::On, HttpHeaders headers = {});
// A multipart form (text parts, then files by local path) through the upload road.
QCoro::Task<ApiResult> sendForm(Verb verb, QString path, FormFields fields, FormFiles files);

// A read: the accepted answer's "response" (null when absent). A refusal raises ApiRefusal.
QCoro::Task<Json> read(Verb verb, QString path, std::optional<Json> body = std::nullopt, Options options = {});
// A read of the whole accepted envelope, for answers that carry keys beside "response".
QCoro::Task<Json> readEnvelope(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                               Options options = {});
// A read whose "response" must be a list of maps (absent: none); anything else raises MalformedAnswer.
QCoro::Task<QList<Json>> list(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                              Options options = {});
// A read of records: those under "response" that `readable` accepts, the others skipped and counted
// (readableRecords). No "response" is no records; one that is null or no list raises MalformedAnswer.
QCoro::Task<ReadableRecords> records(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                                     Options options = {}, RecordCheck readable = {});
// Where a page lies in an accepted envelope; places are JSON pointers ("/body/vouchers").
struct PageShape
{
    // The list of records: "/response" (the house shape), or where the back-end puts it
    // ("/body/parties"). Absent or null: no records (under Rules::wholeEnvelope the payload, its first
    // step, must be there and the maps on the way maps: else MalformedAnswer); anything but a list:
    // MalformedAnswer. A "pagination" that is there and no map is MalformedAnswer too.
    std::string records = "/response";
    // The back-end's count of the whole list ("/body/count", "/pagination/total_items"): a whole
    // number; absent or null: none; anything else: MalformedAnswer. Empty: not read.
    std::string total;
    // A back-end that writes the total as a text of a whole number ("75"); another text is MalformedAnswer.
    bool totalAsText = false;
    // The back-end's count of pages ("/pagination/total_pages"), read as the total is. Empty: not read.
    std::string pages;
    // The page the answer holds ("/page"), read as the total is, into Page::current. Empty: not read.
    std::string current;
    // Further counts the page carries ("/response/returned"), checked as the total is and not kept.
    std::vector<std::string> otherCounts;
    // Whether more pages follow (only the boolean true counts). Empty: "has_next" at the top level,
    // else under "pagination".
    std::string hasNext;
    // A back-end that says it found nothing by leaving the list out: its absence is Page::listed false,
    // never MalformedAnswer, even under Rules::wholeEnvelope.
    bool absentIsNothingFound = false;
    // When set, the entries it refuses (and every entry that is no map) are skipped and counted in
    // Page::skipped; a page of which not one entry could be read raises MalformedAnswer.
    RecordCheck readable;
    // Set by the typed page(): reads the kept records into Page::typed.
    std::function<void(Page &)> typing;
};

// The page an accepted envelope holds, read by shape under rules (see PageShape).
Page readPage(const Json &envelope, const PageShape &shape = {}, const Rules &rules = {});

// The member of an answer read whole (readEnvelope, judge) at a place named as PageShape names them
// ("/response", "/body/data"); nullptr when a step is missing or null, or passes through no map.
const Json *memberAt(const Json &answer, const std::string &place);

// A reader of one record: its typed form, or none for an entry that is no record of the list
// (skipped and counted). It may also raise, which fails the whole page.
template<typename T>
using RecordReader = std::function<std::optional<T>(const Json &record)>;

// Reads the page's records with reader into Page::typed (a std::vector<T>): the entries it refuses are
// dropped from records and counted in skipped; when records were there and none could be read, MalformedAnswer.
template<typename T>
void readTyped(Page &page, const RecordReader<T> &reader)
{
    std::vector<T> typed;
    Json kept = Json::array();
    for (const Json &record : page.records) {
        if (std::optional<T> value = reader(record)) {
            typed.push_back(std::move(*value));
            kept.push_back(record);
        } else {
            ++page.skipped;
        }
    }
    if (typed.empty() && !page.records.empty())
        throw MalformedAnswer("FormatException: no entry of the answer's list could be read");
    page.records = std::move(kept);
    page.typed = std::move(typed);
}

// One page of a list: the records, whether the back-end has more, and its total, where shape says.
QCoro::Task<Page> page(Verb verb, QString path, std::optional<Json> body = std::nullopt, Options options = {},
                       PageShape shape = {});
// The same with each record read by reader (Page::typedRecords<T>()).
template<typename T>
QCoro::Task<Page> page(Verb verb, QString path, std::optional<Json> body, Options options, PageShape shape,
                       RecordReader<T> reader)
{
    shape.typing = [reader = std::move(reader)](Page &read) { readTyped<T>(read, reader); };
    return page(verb, std::move(path), std::move(body), std::move(options), std::move(shape));
}
// A write: whether it was accepted, and the refusal's words when not. Only failures of the request
// (and data that is not an answer) raise.
QCoro::Task<WriteOutcome> write(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                                Options options = {});
QCoro::Task<WriteOutcome> writeForm(Verb verb, QString path, FormFields fields, FormFiles files,
                                    Options options = {});

// The "response" of an answer kept whole (a finished job's reading, a report's file); null when absent
// or the answer is no map. payloadIn gives it to change, made a map when it was none.
const Json &payloadOf(const Json &answer);
Json &payloadIn(Json &answer);

// The text of a failure after a call's prefix: a refusal's message alone, else the failure's text form.
QString failureText(std::exception_ptr failure);
// Inside a catch: raises the caught failure as GeneralException(prefix + failureText), kind kept.
[[noreturn]] void raiseWithPrefix(const QString &prefix);

// ---- core's typed calls (StoreListsApi): a result rule per call ----

template<typename T>
using Rule = std::function<T(const ApiResult &)>;

// Result rules: how a 2xx answer becomes a call's result. A read that the back-end refuses raises
// ApiRefusal, never an empty result that looks like "no records"; a write that was not accepted gives
// false or an empty map. Data that is not a JSON object where one is read raises MalformedAnswer.
Json envelopeIfOk(const ApiResult &result);         // read: the envelope; {} without a body or a status
// read: the envelope, which must be one: no body, a body that is not a JSON map, or a "status" that is
// absent or no number (a text "OK" or "200") raises MalformedAnswer, never an empty result.
Json readableEnvelope(const ApiResult &result);
Json dataIfHttpOk(const ApiResult &result);         // the data map on HTTP 200/201; status not looked at
Json anyData(const ApiResult &result);              // the data map whatever the 2xx status; {} without a body
QList<Json> responseList(const ApiResult &result);  // read: the maps under "response"
QList<Json> wholeResponseList(const ApiResult &result);   // the same under Rules::wholeEnvelope
Json responseMap(const ApiResult &result);          // read: the map under "response"
Json writtenResponse(const ApiResult &result);      // write: the map under "response" when accepted
// Reads that show what they read as the whole truth (a register, the stock places): an answer they
// cannot read (no body, not JSON, no numeric status, no "response" or one of another shape) raises
// MalformedAnswer, never an empty result; a refusal raises ApiRefusal.
QList<Json> requiredResponseList(const ApiResult &result);   // the maps under "response"
Json requiredResponseMap(const ApiResult &result);           // the map under "response"
bool flagIfOk(const ApiResult &result);             // write: whether it was accepted

// HTTP 201 counts as 200 wherever an answer is tested for success.
bool httpOk(const ApiResult &result);

// The refusal check of the rules above: true when accepted; false for a read without a body or a
// numeric status, or for a write that was not accepted; a read that was refused raises ApiRefusal, a
// write answered without a numeric status MalformedAnswer (it may have been carried out).
enum class Kind { Read, Write };
bool accepted(const ApiResult &result, Kind kind);

// A typed call: send, apply the rule, raise every failure under the call's prefix.
template<typename T>
QCoro::Task<T> call(Verb verb, QString path, Json body, QString prefix, Rule<T> rule, Bearer bearer = Bearer::On)
{
    try {
        const ApiResult result = co_await send(verb, std::move(path), std::move(body), bearer);
        co_return rule(result);
    } catch (...) {
        raiseWithPrefix(prefix);
    }
}

QCoro::Task<Json> postForMap(QString path, Json body, QString prefix, Rule<Json> rule, Bearer bearer = Bearer::On);
QCoro::Task<QList<Json>> postForList(QString path, Json body, QString prefix, Bearer bearer = Bearer::On);

} // namespace ApiCall
