#pragma once
#include "core/api_exception.h"
#include "core/answer_parts.h"
#include "core/api_service.h"
#include "core/json.h"
#include "core/log_text.h"
#include "core/page_loader.h"
#include "core/readable_records.h"
#include "core/write_pass.h"
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>
#include <vector>

// The one road to the back-end. An area sends and reads through these calls only; the answer as it
// came (its envelope: {"status", "message", "response", "pagination"}) stays in core
// (core/private/envelope.h, which no area can include). Each call hands back what the caller needs:
//
//   read      the record, the answer's "response"                      QCoro::Task<Json>
//   list      the maps under "response"                                QCoro::Task<QList<Json>>
//   records   the readable ones, the others counted                    QCoro::Task<ReadableRecords>
//   page      a page by PageShape (records, has_next, total; a RecordReader types them; beside: more)
//   write     accepted or refused with its words                      QCoro::Task<WriteOutcome>
//   writeRecord   the same with the record it answered                 QCoro::Task<Outcome<Json>>
//   write<T>  the same with the area's type read from named parts      QCoro::Task<Outcome<T>>
//   readParts an answer whose keys lie beside "response": the members at the places named
//   ask       a read whose refusal is an outcome, not raised             QCoro::Task<Outcome<T>>
//   session   a sign-in: the answer is the session itself              QCoro::Task<Session>
//   foreign   a foreign service's answer as it came (no envelope)      QCoro::Task<RawAnswer>
//
// An area's own calls live in src/<area>/<area>_api.{h,cpp}, a few lines each, and return typed
// records and outcomes, never an answer to read. From src/tables/tables_api.cpp:
//
//   QCoro::Task<Json> TablesApi::listTables(QString storeId)
//   {
//       Json body = listBody(storeId);
//       return ApiCall::read(ApiCall::ReadVerb::Post, kPath, std::move(body), refusedAs("Failed to load tables."));
//   }
//
//   QCoro::Task<ApiCall::WriteOutcome> TablesApi::createTable(const WritePass &pass, QString storeId, TableForm form)
//   {
//       Json body = createBody(storeId, form);
//       return ApiCall::write(pass, ApiCall::WriteVerb::Post, kPath, std::move(body), refusedAs("Failed to create table."));
//   }
//
// A read names a ReadVerb (GET, or a POST the back-end reads its filters from); a write a WriteVerb and
// the road's pass (core/write_pass.h), which only a form's WriteOnce and the counter's TapRoad hand
// out: a write sent off the road does not compile.
//
// A write that yields a record reads it in the area's _api with a reader of the parts it names:
//
//   const ApiCall::Options options{.rules = {.words = ApiCall::Words::ResponseOnly, .record = ApiCall::Record::Map}};
//   const Places places{"/count"};   // out of the co_await (GCC 12)
//   const ApiCall::PartsReader<Carried> reader = carriedOf;   // Parts -> std::optional<Carried>
//   const ApiCall::Outcome<Carried> written = co_await ApiCall::write(pass, WriteVerb::Post, path, body, options, places, reader);
//
// Forms run the call through WriteOnce (core/write_once.h): an Outcome that was not accepted ends
// Refused with its words, an answer that could not be read MaybeSaved.
//
// A rule of one back-end goes into the call: refusedAs above names how a refusal is worded
// ({.words = Words::MessageThenAnyResponse, .fallback = ...}); a write that only 201 accepts:
//   ApiCall::write(pass, WriteVerb::Post, path, body, {.rules = {.accept = ApiCall::Accept::CreatedOnly}})
// An area never reads an answer's status or its refusal words itself: the Rules below name how its
// back-end accepts (Accept, Record, acceptedWords) and words a refusal (Words, fallback, textWords),
// and the outcome (or ApiRefusal) carries the verdict. The area names the fields of its record.
//
// An answer is accepted when its HTTP status is 200 or 201 and its envelope status is 200 or 201
// (Rules name the exceptions a screen's back-end asks for). Every failure carries its kind
// (failureKind): a read that is refused raises ApiRefusal, an answer that is not what the call
// reads raises MalformedAnswer, a failed request raises the request road's ApiException. With
// Options::prefix every failure is raised as GeneralException(prefix + failureText), kind kept.

// The back-end's refusal inside a 2xx answer: its message is the refusal's words.
class ApiRefusal : public ApiException
{
public:
    // A refusal an area raises itself (a check of its own answer): no envelope came with it.
    explicit ApiRefusal(QString message, bool worded = true);
    // Whether the answer was an envelope that named a status at all.
    bool enveloped() const { return !m_status.is_null(); }
    // Whether the message is the back-end's own words, not a fallback.
    bool worded() const { return m_worded; }
    // The same refusal in other words (several answers told as one).
    ApiRefusal reworded(QString message, bool worded) const;

private:
    friend struct RefusalMade;
    ApiRefusal(QString message, Json status, bool worded);
    Json m_status;
    bool m_worded = true;
};

namespace ApiCall {

using ::Parts;
using ::Places;

// The request road's verbs, core's own. An area names a read's verb or a write's, never this.
enum class Verb { Get, Post, Put, Delete };
// A request that changes no record: GET, or a POST the back-end takes its filters, page or question
// from (which store a code is linked to, a one-time code to send), or a PUT of a back-end that shows a
// record when asked to "view" it. Sent again, it makes nothing twice.
enum class ReadVerb { Get, Post, Put };
// A write: sent only with the write road's pass (core/write_pass.h).
enum class WriteVerb { Post, Put, Delete };
enum class Bearer { On, Off };

// How a call goes out: a read's verb, or a write's with the road's pass.
class Sending
{
public:
    Sending(ReadVerb verb) : m_verb(verb == ReadVerb::Get ? Verb::Get : verb == ReadVerb::Put ? Verb::Put : Verb::Post)
    {
    }
    Sending(const WritePass &, WriteVerb verb)
        : m_verb(verb == WriteVerb::Put ? Verb::Put : verb == WriteVerb::Delete ? Verb::Delete : Verb::Post)
    {
    }
    Verb verb() const { return m_verb; }

private:
    Verb m_verb;
};

// Which envelope statuses accept an answer.
enum class Accept
{
    OkOrCreated,   // 200 or 201: the house rule
    CreatedOnly,   // only 201; a 200 is the back-end saying it made nothing (a refusal with its message)
    OkCreatedOrSuccessWord,   // 200 or 201, or the text "success" that some updates answer with
    OkOnly,        // only 200: reads whose back-end answers a 201 only when something went another way
    // HTTP 202 alone: a job handed over and taken, whatever its body says. Any other answer is refused in
    // its words, or with the fallback where its status refuses; one that says neither (no words, no
    // refusing status) may have started the job all the same: MalformedAnswer.
    Taken,
    // Any 2xx, its body not read (none, no JSON, any status or none): a back-end that says yes by its
    // HTTP status alone. An answer outside 2xx is the request road's failure, as ever.
    AnySuccess,
};

// Which of the envelope's words a refusal carries, in order.
enum class Words
{
    MessageFirst,            // "message", else "response" when it is a text
    ResponseFirst,           // "response" when it is a text, else "message"
    MessageOnly,             // "message" alone
    MessageThenAnyResponse,  // "message", else "response" in its text form whatever it holds
    MessageThenDetail,       // "message", else "detail"
    ResponseOnly,            // "response" when it is a text, alone
    AnyResponseOnly,         // "response" in its text form whatever it holds, alone
    ResponseThenItsWords,    // "response" when it is a text, else its own "message", else its "detail"
    ItsMessage,              // the "message" inside "response" alone (the one beside it is not read)
    ItsMessageThenMessage,   // the "message" inside "response", else the one beside it
};

// What an accepted answer's "response" must be; anything else makes the answer a refusal in its words.
enum class Record
{
    Any,
    NoText,   // a text in the record's place is the back-end saying why there is none
    Map,      // only a map is the record (absent, null, a list or a text refuse)
};

// A status is read as a code only when it is a whole number (200, 200.0): a text ("200") or a fraction
// is no code, and an answer whose reading needs one (a write, Rules::wholeEnvelope) cannot be read.

struct Rules
{
    Accept accept = Accept::OkOrCreated;
    // An answer without a numeric envelope status (no body, a map without "status", not JSON) is
    // judged by its HTTP status alone.
    bool statusOptional = false;
    Words words = Words::MessageFirst;
    // The refusal text when the answer has no words; empty: refusedWithoutWords (core/failure_words.h).
    // "%1" in it takes the envelope's status as it came ("null" without one).
    QString fallback;
    // A back-end that always answers a whole envelope: an answer without a body, not JSON, no map, or
    // without a numeric "status" ("OK", none) is one the read cannot read and raises MalformedAnswer,
    // never a refusal; list and page reads raise it too for a "response" that is absent or null. So
    // a screen shows "could not be read" instead of an empty list. Not with statusOptional.
    bool wholeEnvelope = false;
    // The answer must be a JSON map whose "status", when there, is a number; else MalformedAnswer, never
    // a refusal or (under statusOptional) an accepted answer.
    bool mapRequired = false;
    // The call's own words for an answer without a body or with one that is not JSON: such an answer
    // cannot be read (MalformedAnswer), and the owner reads these words in place of core's.
    QString emptyWords;
    // An answer without a body is one the call cannot read (MalformedAnswer), never a refusal.
    bool bodyRequired = false;
    // A write whose answer says what it did: one without a body, not JSON, no map, or an empty map ({})
    // is one the call cannot read (MalformedAnswer), never an acceptance or a refusal.
    bool answerRequired = false;
    // A read or page whose payload is absent or null ("response", or the first step of the page's
    // records, "body") is refused with the envelope's words, as a back-end's refusal is.
    bool absentIsRefusal = false;
    // What an accepted answer's "response" must be.
    Record record = Record::Any;
    // A back-end that words its refusals in text: a refusal whose "message" is there and no text is an
    // answer that cannot be read (MalformedAnswer).
    bool textWords = false;
    // When set, an answer is accepted only when its "message" is exactly these words as well (a
    // sign-in's "Login successful"); any other is refused in its words.
    QString acceptedWords;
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

// How a write was answered.
struct WriteOutcome
{
    bool accepted = false;
    QString message;           // accepted: the answer's message (may be empty); else the refusal text
    bool worded = false;       // refused: the message is the back-end's own words, not a fallback
    int httpStatus = 0;        // the answer's HTTP status (2xx), for back-ends that say it only there
};

// A write, or an answer judged without raising its refusal, with what the area reads of it: record
// is its reader's typed form of the answer's parts (none when the reader gave none).
template<typename T>
struct Outcome : WriteOutcome
{
    std::optional<T> record;
};

// A sign-in: the answer is the session itself (its tokens and user at the top, its cookies among the
// headers), handed over whole with core's verdict on it under the call's rules. An answer that is no
// map holds no session: refused, without words.
struct Session : WriteOutcome
{
    bool answered = false;          // the answer had a body at all
    Json record = Json::object();   // the answer's map as it came ({} when it is none)
    HttpHeaders headers;            // names in lower case
    LogText status;                 // the status as it came ("none" without one), for the log
};

// Reads the parts of an answer, accepted or refused, into the area's type; none when there is nothing
// of that type. It may raise (MalformedAnswer for a record it cannot read). Without a map to read, the
// parts are empty.
template<typename T>
using PartsReader = std::function<std::optional<T>(const Parts &answer)>;

// A read: the accepted answer's "response" (null when absent). A refusal raises ApiRefusal.
QCoro::Task<Json> read(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt, Options options = {});
// A read of the accepted answer's members at the places named, for answers that carry keys beside
// "response". A refusal raises ApiRefusal.
QCoro::Task<Parts> readParts(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt, Options options = {},
                             Places places = {});
// The one read kept whole: an accepted answer for a screen that shows it to the owner as it came (the
// GST report's raw view), under Rules::wholeEnvelope. Every other read names its parts.
QCoro::Task<Json> readShownWhole(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt,
                                 Options options = {});
// A read whose "response" must be a list of maps (absent: none); anything else raises MalformedAnswer.
QCoro::Task<QList<Json>> list(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt,
                              Options options = {});
// A read of records: those under "response" that `readable` accepts, the others skipped and counted
// (readableRecords). No "response" is no records; one that is null or no list raises MalformedAnswer.
QCoro::Task<ReadableRecords> records(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt,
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
    // The list's payload must be there, as under Rules::wholeEnvelope, whatever the rules.
    bool listRequired = false;
    // Members beside the records the area reads ("/summary", "/limit"), into Page::beside.
    Places beside;
    // Set by the typed page(): reads the kept records into Page::typed.
    std::function<void(Page &)> typing;
};

// The page that parts already read hold, read by shape under rules as page() reads an answer: for a
// call whose reading fails outside its prefix. The parts must name every place the shape reads
// ("/pagination" and "/has_next" too where the shape reads them).
Page pageOf(const Parts &answer, const PageShape &shape = {}, const Rules &rules = {});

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

// A sign-in (POST path body): its session and the verdict, under options.rules. A failed request raises.
QCoro::Task<Session> session(QString path, Json body, Options options = {});

// A foreign service's answer as it came (its HTTP status, headers and body, whatever the status), for
// services whose answers are no envelope of ours (the maps, the post offices, the chat service).
// Sent under the request road's policy and time-out, without its metric or sign-in repair; the bearer
// token goes only with Bearer::On, then headers. Only a failed request raises (NetworkFailure). The
// calls are the other service's, not our back-end's reads or writes: no pass is asked.
enum class ForeignVerb { Get, Post };
QCoro::Task<RawAnswer> foreign(ForeignVerb verb, QUrl url, std::optional<QByteArray> body = std::nullopt,
                               Bearer bearer = Bearer::Off, HttpHeaders headers = {});

// One page of a list: the records, whether the back-end has more, and its total, where shape says.
QCoro::Task<Page> page(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt, Options options = {},
                       PageShape shape = {});
// The same with each record read by reader (Page::typedRecords<T>()).
template<typename T>
QCoro::Task<Page> page(ReadVerb verb, QString path, std::optional<Json> body, Options options, PageShape shape,
                       RecordReader<T> reader)
{
    shape.typing = [reader = std::move(reader)](Page &read) { readTyped<T>(read, reader); };
    return page(verb, std::move(path), std::move(body), std::move(options), std::move(shape));
}
// A write: whether it was accepted, and the refusal's words when not. Only failures of the request
// (and data that is not an answer) raise.
QCoro::Task<WriteOutcome> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body = std::nullopt,
                                Options options = {});
QCoro::Task<WriteOutcome> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files,
                                    Options options = {});


// Core's side of the typed calls below: the answer's outcome, its parts handed to take.
enum class Judging { Write, Read };
using PartsTaker = std::function<void(const Parts &)>;
QCoro::Task<WriteOutcome> answered(Sending sending, QString path, std::optional<Json> body, Options options, Places places,
                                   PartsTaker take, Judging judging);
QCoro::Task<WriteOutcome> answeredForm(Sending sending, QString path, FormFields fields, FormFiles files, Options options,
                                       Places places, PartsTaker take, Judging judging = Judging::Write);

// Whether a write was accepted, for a form that says no more than that.
QCoro::Task<bool> writeAccepted(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body = std::nullopt, Options options = {});

// A write whose answer the area reads: its outcome as write() gives it, and reader's form of the parts
// at places ("/response" always among them), read whether the write was accepted or refused.
template<typename T>
QCoro::Task<Outcome<T>> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options, Places places,
                              PartsReader<T> reader)
{
    Outcome<T> outcome;
    const PartsTaker take = [&outcome, &reader](const Parts &answer) { outcome.record = reader(answer); };
    const Sending sending(pass, verb);
    static_cast<WriteOutcome &>(outcome) = co_await answered(sending, std::move(path), std::move(body), std::move(options),
                                                             std::move(places), take, Judging::Write);
    co_return outcome;
}
template<typename T>
QCoro::Task<Outcome<T>> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                  Places places, PartsReader<T> reader)
{
    Outcome<T> outcome;
    const PartsTaker take = [&outcome, &reader](const Parts &answer) { outcome.record = reader(answer); };
    const Sending sending(pass, verb);
    static_cast<WriteOutcome &>(outcome) = co_await answeredForm(sending, std::move(path), std::move(fields),
                                                                 std::move(files), std::move(options),
                                                                 std::move(places), take);
    co_return outcome;
}
// A read whose refusal the area reads itself (a back-end whose refusals carry what the screen shows):
// judged as a read, a refusal is an outcome that was not accepted, never raised; the parts as write().
template<typename T>
QCoro::Task<Outcome<T>> ask(ReadVerb verb, QString path, std::optional<Json> body, Options options, Places places,
                            PartsReader<T> reader)
{
    Outcome<T> outcome;
    const PartsTaker take = [&outcome, &reader](const Parts &answer) { outcome.record = reader(answer); };
    static_cast<WriteOutcome &>(outcome) = co_await answered(verb, std::move(path), std::move(body), std::move(options),
                                                             std::move(places), take, Judging::Read);
    co_return outcome;
}

// A write whose record the area reads: Outcome<Json>::record is the answer's "response" as it came
// (null when absent), accepted or refused.
QCoro::Task<Outcome<Json>> writeRecord(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body = std::nullopt,
                                       Options options = {});

// The same with the parts themselves as the record, for an outcome the area reads from both (the
// refusal's words inside "response"): its own function of (WriteOutcome, Parts) makes the typed result.
QCoro::Task<Outcome<Parts>> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options, Places places);
QCoro::Task<Outcome<Parts>> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                      Places places);
QCoro::Task<Outcome<Parts>> ask(ReadVerb verb, QString path, std::optional<Json> body, Options options, Places places);
// A read judged as ask() judges, with its "response" as the record (null when absent).
QCoro::Task<Outcome<Json>> askRecord(ReadVerb verb, QString path, std::optional<Json> body = std::nullopt,
                                     Options options = {});
// A multipart form whose answer is judged as ask() judges: a job taken answers without a status.
QCoro::Task<Outcome<Parts>> askForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                    Places places);

// How an answer already in hand is judged under rules and what its parts are, as ask() reads them (or,
// judging Write, as write() does): for the tests of an area's readers of (WriteOutcome, Parts).
Outcome<Parts> answerOf(const Json &answer, const Places &places, const Rules &rules = {}, int httpStatus = 200,
                        Judging judging = Judging::Read);

// For the log: a refusal's message alone, else the failure's text form.
LogText failureText(std::exception_ptr failure);
// Inside a catch: raises the caught failure as GeneralException(prefix + failureText), kind kept.
[[noreturn]] void raiseWithPrefix(const QString &prefix);

} // namespace ApiCall
