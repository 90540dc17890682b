#pragma once
#include "core/api_call.h"
#include "core/api_service.h"
#include "core/json.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <string>

// The envelope and the answer as it came: core's alone. Only src/core includes this (the other layers'
// include views leave src/core/private out, and scripts/check-rules.py names it); an area reads its
// answers through core/api_call.h, as typed records and outcomes.

// A view of an answer's envelope; the answer must outlive it.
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

// An answer judged, with its map as it came ({} without one).
struct Judged : WriteOutcome
{
    Json data = Json::object();
    // "response"; null when absent.
    const Json &response() const;
};

// How an answer that arrived is judged under rules; the road of every outcome. Raises
// MalformedAnswer for data that is not JSON or not a map, unless rules.statusOptional.
Judged judge(const ApiResult &result, const Rules &rules = {});

// How the answer to a write is judged: as judge(), except that a 2xx answer without a numeric
// envelope status (no body, not JSON, no map, no status or a text one) raises MalformedAnswer, a write
// that may have been carried out, unless rules.statusOptional names the HTTP status as the answer.
Judged judgeWrite(const ApiResult &result, const Rules &rules = {});

// One request through the request road. GET and DELETE send no body.
QCoro::Task<ApiResult> send(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                            Bearer bearer = Bearer::On, HttpHeaders headers = {});
// A multipart form (text parts, then files by local path) through the upload road.
QCoro::Task<ApiResult> sendForm(Verb verb, QString path, FormFields fields, FormFiles files);

// A read of the whole accepted envelope.
QCoro::Task<Json> readEnvelope(Verb verb, QString path, std::optional<Json> body = std::nullopt,
                               Options options = {});

// The parts of an answer's map at places ("/response" always among them).
Parts partsOf(const Json &answer, const Places &places);

// The one refusal text: the envelope's message, else its "response" when that is a text, else
// refusedWithoutWords(status) (core/failure_words.h). Rules::words and
// Rules::fallback name a back-end's own reading.
QString refusalText(const Json &envelope, const Rules &rules = {});


// The page an accepted envelope holds, read by shape under rules (see PageShape).
Page readPage(const Json &envelope, const PageShape &shape = {}, const Rules &rules = {});

// The member of an answer read whole (readEnvelope, judge) at a place named as PageShape names them
// ("/response", "/body/data"); nullptr when a step is missing or null, or passes through no map.
const Json *memberAt(const Json &answer, const std::string &place);


// The "response" of an answer kept whole (a finished job's reading, a report's file); null when absent
// or the answer is no map. payloadIn gives it to change, made a map when it was none.
const Json &payloadOf(const Json &answer);
Json &payloadIn(Json &answer);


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
// Any HTTP 2xx: where the body's own status decides.
bool success2xx(const ApiResult &result);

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
