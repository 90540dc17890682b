/*
 * Sends requests through ApiService and turns their answers, JSON maps with "status", "message"
 * and "response", into values, refusals or malformed-answer errors. Functions such as accepted()
 * and responseList() apply fixed rules to a finished result, while judge() follows the Rules its
 * caller gives and carries the reads, pages and writes below. Most calls run through exchange(),
 * which sends, hands the result to a reader and puts failures under the caller's prefix; forms do
 * the same in their own functions. A refused read raises ApiRefusal, whereas a refused write comes
 * back as an outcome, and an answer that cannot be judged raises MalformedAnswer.
 */
#include "core/api_call.h"
#include "core/private/failure_text.h"
#include "core/private/envelope.h"
#include "core/failure_words.h"
#include "core/log.h"
#include "core/spawn.h"
#include <QStringList>

// ---- the envelope ----

ApiRefusal::ApiRefusal(QString message, Json status, bool worded)
    : ApiException(std::move(message), FailureKind::Refusal), m_status(std::move(status)), m_worded(worded)
{
}

Envelope::Envelope(const ApiResult &result) : m_map(result.envelope()) {}

// Keeps a pointer into data, so the view must not outlive it. Anything but a map gives an empty
// view: no status, no response, an empty message.
Envelope::Envelope(const Json &data) : m_map(data.is_object() ? &data : nullptr) {}

// Numbers only: a status of "200" in text counts as none here. Code that must tell such a text
// from an absent status uses statusOf().
std::optional<double> Envelope::status() const
{
    if (!m_map)
        return std::nullopt;
    const auto it = m_map->find("status");
    if (it == m_map->end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

bool Envelope::isSuccess() const
{
    const auto code = status();
    return code && (*code == 200 || *code == 201);
}

QString Envelope::message() const { return m_map ? jsonString(*m_map, "message") : QString(); }

// Absent and null are the same to the caller. The pointer leads into the viewed map and lives as
// long as that does.
const Json *Envelope::response() const
{
    if (!m_map)
        return nullptr;
    const auto it = m_map->find("response");
    return it == m_map->end() || it->is_null() ? nullptr : &*it;
}

bool Envelope::hasNext() const
{
    if (!m_map)
        return false;
    // A top-level flag wins as soon as it exists, even when it is no boolean: {"has_next": "true"}
    // is false and "pagination" is not consulted.
    auto flag = m_map->find("has_next");
    if (flag == m_map->end()) {
        const auto pagination = m_map->find("pagination");
        if (pagination == m_map->end() || !pagination->is_object())
            return false;
        flag = pagination->find("has_next");
        if (flag == pagination->end())
            return false;
    }
    return flag->is_boolean() && flag->get<bool>();
}

namespace {
// The status in whatever type it came, null when absent, so that callers can tell a text status
// from a missing one and name it in a refusal.
Json statusOf(const Json *map)
{
    if (map) {
        const auto it = map->find("status");
        if (it != map->end())
            return *it;
    }
    return Json();
}

struct Wording
{
    QString text;
    bool worded = false;
};

// A refusal's words go into a line of the window: a runaway message (a whole page, a dump) is cut
// there and kept whole in the log.
constexpr qsizetype kMaxWordsShown = 500;

QString shownWords(const QString &words)
{
    if (words.size() <= kMaxWordsShown)
        return words;
    qCWarning(lcMain).noquote() << "Refusal words cut for the window; in full:" << words;
    // A message of 620 characters shows its first 500 and an ellipsis; trimming keeps a blank at
    // the cut from standing before it.
    return words.left(kMaxWordsShown).trimmed() + QStringLiteral("…");
}

// The refusal text with the status the fallback names.
Wording refusalWords(const Json &envelope, const ApiCall::Rules &rules, const Json &status)
{
    const Envelope view(envelope);
    const QString message = view.message();
    const Json *response = view.response();
    const bool anyResponse = rules.words == ApiCall::Words::MessageThenAnyResponse;
    // A string response counts as words under every rule that looks at it; a map, list or number
    // is turned into text only under MessageThenAnyResponse. Otherwise it stays empty and the loop
    // below passes over it.
    const QString responseText = !response ? QString()
                                 : response->is_string() ? jsonString(envelope, "response")
                                 : anyResponse ? jsonText(*response)
                                               : QString();
    QStringList candidates;
    switch (rules.words) {
    case ApiCall::Words::MessageFirst:
    case ApiCall::Words::MessageThenAnyResponse:
        candidates = {message, responseText};
        break;
    case ApiCall::Words::ResponseFirst:
        candidates = {responseText, message};
        break;
    case ApiCall::Words::MessageOnly:
        candidates = {message};
        break;
    }
    // The first candidate with text wins. The flag beside it says that the words came from the
    // back-end; judgeWrite() relies on it to tell a spoken refusal from a fallback.
    for (const QString &candidate : candidates)
        if (!candidate.isEmpty())
            return {shownWords(candidate), true};
    if (!rules.fallback.isEmpty())
        return {rules.fallback, false};
    return {refusedWithoutWords(status), false};
}
} // namespace

ApiRefusal Envelope::refusal() const
{
    const Json status = statusOf(m_map);
    // Judged with default Rules, so a caller's own fallback text does not reach a refusal made
    // here; the paths through judge() pass their rules.
    const Wording words = refusalWords(m_map ? *m_map : Json::object(), {}, status);
    ApiRefusal refusal(words.text, status, words.worded);
    if (m_map)
        refusal.withBody(*m_map);
    return refusal;
}

const Envelope &Envelope::requireSuccess() const
{
    if (!isSuccess())
        throw refusal();
    return *this;
}

// ---- parts ----

const Json *Parts::find(const std::string &place) const
{
    // Places are compared as text, not as paths: "/response/items" is found only if it was put
    // under that very name, even when "/response" holds such a member.
    for (const auto &[named, member] : m_members)
        if (named == place)
            return &member;
    return nullptr;
}

const Json &Parts::at(const std::string &place) const
{
    // One shared null, so that a reference can be returned for a place that is absent.
    static const Json none;
    const Json *found = find(place);
    return found ? *found : none;
}

void Parts::put(std::string place, Json member)
{
    // Naming a place again replaces its member and keeps its position, so a place occurs at most
    // once in members().
    for (auto &[named, held] : m_members) {
        if (named == place) {
            held = std::move(member);
            return;
        }
    }
    m_members.emplace_back(std::move(place), std::move(member));
}

// ---- result rules ----

namespace {

using ApiCall::httpOk;

// A missing body and a JSON null are treated alike as no body. The pointer leads into result,
// which must outlive it.
const Json *bodyOf(const ApiResult &result)
{
    return result.data && !result.data->is_null() ? &*result.data : nullptr;
}

[[noreturn]] void malformed(const char *what) { throw MalformedAnswer(what); }

const Json &asMap(const Json &value)
{
    if (!value.is_object())
        malformed("FormatException: the answer is not a JSON object");
    return value;
}

// Three ways out: no numeric status gives false, 200 or 201 gives true, and another number raises
// the refusal for a read but gives false for a write. A body that is no map raises in either case.
bool statusAccepted(const Json &data, ApiCall::Kind kind)
{
    const Envelope envelope(asMap(data));
    if (!envelope.status())
        return false;
    if (envelope.isSuccess())
        return true;
    if (kind == ApiCall::Kind::Read)
        throw envelope.refusal();
    return false;
}

// nullptr stands both for an answer that was not accepted and for an accepted one without a
// response. accepted() is true only with a body, so bodyOf() can be dereferenced afterwards.
const Json *acceptedResponse(const ApiResult &result, ApiCall::Kind kind)
{
    if (!ApiCall::accepted(result, kind))
        return nullptr;
    return Envelope(*bodyOf(result)).response();
}

Json responseMapOf(const ApiResult &result, ApiCall::Kind kind)
{
    const Json *response = acceptedResponse(result, kind);
    return response ? asMap(*response) : Json::object();
}

// The "response" of a read that must have one: anything short of an accepted envelope holding it is
// an answer that could not be read.
const Json &requiredResponse(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    if (!data)
        malformed("FormatException: the answer has no body");
    if (result.notJson)
        malformed("FormatException: the answer is not JSON");
    if (!Envelope(asMap(*data)).status())
        malformed("FormatException: the answer has no numeric status");
    // The body's status is known to be a number by now, so false here means an HTTP status other
    // than 200 or 201. A body status of 400 under HTTP 200 raises ApiRefusal from inside
    // accepted() instead.
    if (!ApiCall::accepted(result, ApiCall::Kind::Read))
        malformed("FormatException: the answer is not a success");
    const Json *response = Envelope(*data).response();
    if (!response)
        malformed("FormatException: the answer has no response");
    return *response;
}

// The request reached the back-end and was answered 2xx: without a status to read, nothing says the
// write was not carried out, so the answer may stand for a saved record (never a refusal to retry).
void requireWriteStatus(const ApiResult &result, bool successWordAccepted)
{
    const Json *data = bodyOf(result);
    // Any number will do, 400 as well as 200: the question here is whether the back-end gave a
    // verdict, not which one. A body that is no map or no JSON counts as having no status.
    const Json status = statusOf(data && data->is_object() && !result.notJson ? data : nullptr);
    // A back-end that answers its status in words says yes or no in them.
    if (status.is_number() || (successWordAccepted && status.is_string()))
        return;
    malformed(!data               ? "FormatException: the answer to a write is empty"
              : result.notJson     ? "FormatException: the answer to a write is not JSON"
              : !data->is_object() ? "FormatException: the answer to a write is not a JSON object"
                                   : "FormatException: the answer to a write has no numeric status");
}

} // namespace

namespace ApiCall {

bool httpOk(const ApiResult &result) { return result.statusCode == 200 || result.statusCode == 201; }

bool success2xx(const ApiResult &result) { return result.statusCode >= 200 && result.statusCode < 300; }

// Wants HTTP 200 or 201 as well as an accepting status, so HTTP 202 with status 200 is false here,
// though judge() accepts it. For a write the status is checked first, so an answer without one
// raises rather than passing for a plain no.
bool accepted(const ApiResult &result, Kind kind)
{
    if (kind == Kind::Write)
        requireWriteStatus(result, false);
    const Json *data = bodyOf(result);
    return httpOk(result) && data && statusAccepted(*data, kind);
}

Json envelopeIfOk(const ApiResult &result) { return accepted(result, Kind::Read) ? *bodyOf(result) : Json::object(); }

Json readableEnvelope(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    if (!data)
        malformed("FormatException: the answer is empty");
    if (result.notJson)
        malformed("FormatException: the answer is not JSON");
    const Envelope envelope(asMap(*data));
    if (!envelope.status())
        malformed("FormatException: the answer's status is not a number");
    // Here no answer falls back to an empty map as in envelopeIfOk(): an HTTP status outside 200
    // and 201 raises the refusal even if the body's own status says 200.
    if (!httpOk(result) || !envelope.isSuccess())
        throw envelope.refusal();
    return *data;
}

// Goes by the HTTP status alone; the body's "status" is not read, so a map with status 400 under
// HTTP 200 is returned like any other.
Json dataIfHttpOk(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    return httpOk(result) && data ? asMap(*data) : Json::object();
}

// Looks at neither status: whatever map came is returned, an empty one when there was no body.
Json anyData(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    return data ? asMap(*data) : Json::object();
}

QList<Json> responseList(const ApiResult &result)
{
    QList<Json> list;
    const Json *response = acceptedResponse(result, Kind::Read);
    if (!response)
        return list;
    if (!response->is_array())
        malformed("FormatException: the answer's response is not a list");
    // One entry that is no map fails the whole list instead of being skipped. An empty list, in
    // contrast, may also mean an answer without a numeric status or without a response.
    for (const Json &entry : *response) {
        if (!entry.is_object())
            malformed("FormatException: an entry of the answer's response is not a JSON object");
        list.append(entry);
    }
    return list;
}

Json responseMap(const ApiResult &result) { return responseMapOf(result, Kind::Read); }

QList<Json> requiredResponseList(const ApiResult &result)
{
    const Json &response = requiredResponse(result);
    if (!response.is_array())
        malformed("FormatException: the answer's response is not a list");
    QList<Json> list;
    for (const Json &entry : response) {
        if (!entry.is_object())
            malformed("FormatException: an entry of the answer's response is not a JSON object");
        list.append(entry);
    }
    return list;
}

Json requiredResponseMap(const ApiResult &result) { return asMap(requiredResponse(result)); }

// With Kind::Write a refusal gives an empty map instead of an exception, so the caller cannot tell
// it from an accepted answer without a response.
Json writtenResponse(const ApiResult &result) { return responseMapOf(result, Kind::Write); }

bool flagIfOk(const ApiResult &result) { return accepted(result, Kind::Write); }

// ---- sending ----

QCoro::Task<ApiResult> send(Verb verb, QString path, std::optional<Json> body, Bearer bearer, HttpHeaders headers)
{
    const bool useBearerToken = bearer == Bearer::On;
    // ApiService::post() is given no headers here, so a call with its own goes through
    // makeRequest() whatever its verb. Both roads leave out the body for GET and DELETE.
    if (!headers.isEmpty()) {
        const HttpMethod method = verb == Verb::Get      ? HttpMethod::get
                                  : verb == Verb::Delete ? HttpMethod::delete_
                                  : verb == Verb::Put    ? HttpMethod::put
                                                         : HttpMethod::post;
        return ApiService::makeRequest(std::move(path), std::move(headers), method, useBearerToken,
                                       verb == Verb::Get || verb == Verb::Delete ? std::nullopt : std::move(body));
    }
    switch (verb) {
    case Verb::Get:
        return ApiService::makeRequest(std::move(path), std::nullopt, HttpMethod::get, useBearerToken);
    case Verb::Delete:
        return ApiService::makeRequest(std::move(path), std::nullopt, HttpMethod::delete_, useBearerToken);
    case Verb::Put:
        return ApiService::makeRequest(std::move(path), std::nullopt, HttpMethod::put, useBearerToken, std::move(body));
    case Verb::Post:
        break;
    }
    return ApiService::post(std::move(path), std::move(body), useBearerToken);
}

QCoro::Task<ApiResult> sendForm(Verb verb, QString path, FormFields fields, FormFiles files)
{
    if (verb == Verb::Put)
        return ApiService::putMultipart(std::move(fields), std::move(files));
    return ApiService::postMultipart(std::move(path), std::move(fields), std::move(files));
}

// ---- outcomes ----

QString refusalText(const Json &envelope, const Rules &rules)
{
    return refusalWords(envelope, rules, statusOf(envelope.is_object() ? &envelope : nullptr)).text;
}

const Json &Judged::response() const
{
    static const Json none;
    const Json *found = Envelope(data).response();
    return found ? *found : none;
}

// Settles an answer in steps: first the demands of the rules, which raise MalformedAnswer, then a
// status that is no number, then a missing one, then a numeric one. HTTP 200 with status 400 is
// refused naming 400; HTTP 500 with status 200 is refused naming 500; HTTP 202 with status 200 is
// accepted.
Judged judge(const ApiResult &result, const Rules &rules)
{
    Judged outcome;
    outcome.httpStatus = result.statusCode;
    const Json *data = bodyOf(result);
    const bool isMap = data && !result.notJson && data->is_object();
    if (isMap)
        outcome.data = *data;
    // Made after the copy above: the view decides at construction whether it has a map, and it
    // points into outcome.
    const Envelope envelope(outcome.data);
    const Json statusAsItCame = statusOf(&outcome.data);
    // The status passed in is the one the fallback words name. It may be the HTTP status instead
    // of the body's, and it does not change outcome.data.
    const auto refuse = [&](const Json &named) {
        const Wording words = refusalWords(outcome.data, rules, named);
        outcome.accepted = false;
        outcome.message = words.text;
        outcome.worded = words.worded;
        return outcome;
    };

    if (rules.bodyRequired && !data)
        malformed("FormatException: the answer is empty");
    if (rules.mapRequired) {
        if (!data)
            throw MalformedAnswer(rules.emptyWords.isEmpty() ? std::string("FormatException: the answer is empty")
                                                             : rules.emptyWords.toStdString());
        if (!isMap)
            malformed("FormatException: the answer is not a JSON object");
        // A missing status passes this check and is settled further down; a status in text raises
        // here, so under mapRequired it never reaches the success-word branch.
        if (!statusAsItCame.is_null() && !statusAsItCame.is_number())
            malformed("FormatException: the answer's status is not a number");
    }
    // Every path inside raises; the branches only choose the wording. Past this point a whole
    // envelope has a numeric status.
    if (rules.wholeEnvelope && !statusAsItCame.is_number()) {
        if (!data)
            malformed("FormatException: the answer is empty");
        if (!isMap)
            malformed(result.notJson ? "FormatException: the answer is not JSON"
                                     : "FormatException: the answer is not a JSON object");
        // A refusal outside 2xx was raised by the request road before this.
        malformed("FormatException: the answer has no numeric status");
    }
    // A status that is there but no number ("400") is no acceptance, whatever the HTTP status.
    if (!statusAsItCame.is_null() && !statusAsItCame.is_number()) {
        // The word must be exactly "success" and the HTTP status 200 or 201; with HTTP 202 the
        // same word is refused, unlike a numeric status, for which any 2xx will do.
        const bool successWord = rules.accept == Accept::OkCreatedOrSuccessWord && statusAsItCame.is_string() &&
                                 statusAsItCame.get<std::string>() == "success";
        if (!successWord || !httpOk(result))
            return refuse(statusAsItCame);
        outcome.accepted = true;
        outcome.message = envelope.message();
        return outcome;
    }
    const std::optional<double> status = envelope.status();
    if (!status) {
        if (data && !isMap && !rules.statusOptional)
            malformed(result.notJson ? "FormatException: the answer is not JSON"
                                     : "FormatException: the answer is not a JSON object");
        // Without a status only HTTP 200 or 201 accepts; to a read that must have a map another 2xx says
        // nothing that can be read.
        if (rules.statusOptional && rules.mapRequired && !httpOk(result))
            malformed("FormatException: the answer has no status and is neither HTTP 200 nor 201");
        // Going on from here means that the rules allow a missing status and HTTP said 200 or 201.
        // Otherwise the refusal names the HTTP status when the body's was optional, and none when
        // it was expected.
        if (!rules.statusOptional || !httpOk(result))
            return refuse(rules.statusOptional ? Json(result.statusCode) : Json());
    } else {
        // Status 201 satisfies CreatedOnly and the default but not OkOnly; status 200 satisfies
        // OkOnly and the default but not CreatedOnly.
        const bool statusAccepted = rules.accept == Accept::CreatedOnly ? *status == 201
                                    : rules.accept == Accept::OkOnly    ? *status == 200
                                                                        : envelope.isSuccess();
        // Any 2xx carries the body's word: a 202 whose status accepts refused nothing.
        if (!success2xx(result) || !statusAccepted)
            return refuse(success2xx(result) ? statusAsItCame : Json(result.statusCode));
    }
    outcome.accepted = true;
    outcome.message = envelope.message();
    return outcome;
}

Judged judgeWrite(const ApiResult &result, const Rules &rules)
{
    // Comes before judge() so that an answer without a readable status raises as an open question
    // instead of being returned as a refusal, which would invite sending the write again. Rules
    // that make the status optional leave this to the check after judge().
    if (!rules.statusOptional)
        requireWriteStatus(result, rules.accept == Accept::OkCreatedOrSuccessWord);
    Judged outcome = judge(result, rules);
    // The write left and a 2xx came back that neither accepts nor refuses in words and has no numeric
    // status (a 202 or 204 without one, a status in text): it may have been carried out.
    if (!outcome.accepted && !outcome.worded && success2xx(result) &&
        !statusOf(&outcome.data).is_number())
        malformed("FormatException: a 2xx answer to a write that neither accepts nor refuses");
    return outcome;
}

namespace {

// The accepted envelope of a read; a refusal raises ApiRefusal.
Json acceptedEnvelope(const ApiResult &result, const Rules &rules)
{
    Judged outcome = judge(result, rules);
    if (!outcome.accepted) {
        ApiRefusal refusal(outcome.message, statusOf(&outcome.data), outcome.worded);
        // The body travels with the refusal, so whoever catches it can still read the other
        // members of the answer.
        refusal.withBody(outcome.data);
        throw refusal;
    }
    // outcome.data is a member, not a local variable, so without the move the return would copy
    // the whole envelope.
    return std::move(outcome.data);
}

// Rules::absentIsRefusal: an accepted envelope without its payload, refused with its words.
[[noreturn]] void refuseWithoutPayload(const Json &envelope, const Rules &rules)
{
    // The envelope was accepted, so the refusal carries a status such as 200, and its text is the
    // answer's own "message" where there is one.
    const Json status = statusOf(&envelope);
    const Wording words = refusalWords(envelope, rules, status);
    ApiRefusal refusal(words.text, status, words.worded);
    refusal.withBody(envelope);
    throw refusal;
}

Json recordsOf(const Json &envelope, const Rules &rules)
{
    const Json *response = Envelope(envelope).response();
    // A missing list is an error only for a whole envelope; otherwise it reads as no records. A
    // response that is there but no list raises under either rule.
    if (!response && rules.wholeEnvelope)
        malformed("FormatException: the answer has no response");
    if (!response)
        return Json::array();
    if (!response->is_array())
        malformed("FormatException: the answer's response is not a list");
    return *response;
}

// Sends and reads the answer with reader; with a prefix, every failure goes under it.
template<typename T>
QCoro::Task<T> exchange(Verb verb, QString path, std::optional<Json> body, Options options,
                        std::function<T(const ApiResult &, const Rules &)> reader)
{
    // The inner try catches refusals raised by the reader, the outer one everything, including
    // failures of the sending and what the inner one raised. With both prefixes set, a refusal is
    // therefore wrapped in refusalPrefix first and in prefix second.
    try {
        const ApiResult result =
            co_await send(verb, std::move(path), std::move(body), options.bearer, std::move(options.headers));
        try {
            co_return reader(result, options.rules);
        } catch (const ApiRefusal &) {
            if (options.refusalPrefix.isEmpty())
                throw;
            raiseWithPrefix(options.refusalPrefix);
        }
    } catch (...) {
        if (options.prefix.isEmpty())
            throw;
        raiseWithPrefix(options.prefix);
    }
}

QList<Json> mapsUnderResponse(const ApiResult &result, const Rules &rules)
{
    QList<Json> maps;
    // recordsOf() returns its own copy of the list, so the loop needs nothing from the envelope it
    // was read from.
    for (const Json &entry : recordsOf(acceptedEnvelope(result, rules), rules)) {
        if (!entry.is_object())
            malformed("FormatException: an entry of the answer's response is not a JSON object");
        maps.append(entry);
    }
    return maps;
}

} // namespace

QList<Json> wholeResponseList(const ApiResult &result)
{
    static const Rules whole{.wholeEnvelope = true};
    return mapsUnderResponse(result, whole);
}

QCoro::Task<Json> readEnvelope(Verb verb, QString path, std::optional<Json> body, Options options)
{
    return exchange<Json>(verb, std::move(path), std::move(body), std::move(options), acceptedEnvelope);
}

QCoro::Task<Json> readShownWhole(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    // Set over whatever the caller put in the options: an answer without a numeric status raises
    // here even if the caller's rules made it optional.
    options.rules.wholeEnvelope = true;
    return exchange<Json>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options), acceptedEnvelope);
}

QCoro::Task<Parts> readParts(ReadVerb verb, QString path, std::optional<Json> body, Options options, Places places)
{
    // The reader owns its places: it runs after the answer has arrived, when this function and its
    // parameters are gone.
    return exchange<Parts>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                           [places = std::move(places)](const ApiResult &result, const Rules &rules) {
                               return partsOf(acceptedEnvelope(result, rules), places);
                           });
}

QCoro::Task<Json> read(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    return exchange<Json>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                          [](const ApiResult &result, const Rules &rules) {
                              // A null result means an accepted answer without a response, unless
                              // absentIsRefusal turns that into a refusal. The response is copied
                              // out because the envelope ends with the reader.
                              const Json envelope = acceptedEnvelope(result, rules);
                              const Json *response = Envelope(envelope).response();
                              if (!response && rules.absentIsRefusal)
                                  refuseWithoutPayload(envelope, rules);
                              return response ? *response : Json();
                          });
}

QCoro::Task<QList<Json>> list(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    return exchange<QList<Json>>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                                 mapsUnderResponse);
}

QCoro::Task<ReadableRecords> records(ReadVerb verb, QString path, std::optional<Json> body, Options options,
                                     RecordCheck readable)
{
    return exchange<ReadableRecords>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                                     [readable = std::move(readable)](const ApiResult &result, const Rules &rules) {
                                         const Json envelope = acceptedEnvelope(result, rules);
                                         // An absent response reads as an empty list, but a null
                                         // one is passed to readableRecords() as null, since
                                         // value() falls back only when the key is missing.
                                         return readableRecords(envelope.value("response", Json::array()), readable);
                                     });
}

namespace {

// "/response/items" gives "response" and "items"; "" and "/" give no steps. Empty steps are
// skipped and escapes are not decoded, so a key containing a slash cannot be named.
QStringList stepsOf(const std::string &pointer)
{
    return QString::fromStdString(pointer).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// The member a JSON pointer of map keys names; nullptr when a step is missing, null or no map.
const Json *member(const Json &root, const std::string &pointer)
{
    // A pointer without steps names the root itself. A null at the end counts as missing here,
    // whereas partsOf() keeps it.
    const Json *node = &root;
    for (const QString &step : stepsOf(pointer)) {
        if (!node->is_object())
            return nullptr;
        const auto it = node->find(step.toStdString());
        if (it == node->end())
            return nullptr;
        node = &*it;
    }
    return node->is_null() ? nullptr : node;
}

// Gives nothing when no pointer is named or the member is absent, but raises when a member is
// there and cannot be a count. 12 is read as 12, " 12 " only with asText, while 12.5 and -1 raise.
std::optional<qint64> countAt(const Json &envelope, const std::string &pointer, bool asText)
{
    const Json *total = pointer.empty() ? nullptr : member(envelope, pointer);
    if (!total)
        return std::nullopt;
    std::optional<qint64> count;
    if (total->is_number_integer()) {
        count = total->get<qint64>();
    } else if (total->is_string() && asText) {
        bool ok = false;
        const qint64 value = fromStd(total->get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            count = value;
    }
    if (!count || *count < 0)
        malformed("FormatException: the answer's total is not a whole number");
    return count;
}

// Under Rules::wholeEnvelope the payload the list lies in ("response", "body") must be there, and
// every map on the way to the list a map; the list itself may be absent (no records).
void requirePayload(const Json &envelope, const std::string &pointer)
{
    const QStringList steps = stepsOf(pointer);
    const Json *node = &envelope;
    // For "/response/items" a missing or null "response" raises, and so does one that is a list; a
    // missing "items" returns quietly. The envelope itself must be a map, as the first step is
    // looked up in it directly.
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const auto it = node->find(steps[i].toStdString());
        if (it == node->end() || it->is_null()) {
            if (i == 0)
                throw MalformedAnswer("FormatException: the answer has no " + steps[i].toStdString());
            return;
        }
        node = &*it;
        if (i + 1 < steps.size() && !node->is_object())
            throw MalformedAnswer("FormatException: the answer's " + steps[i].toStdString() + " is not a JSON object");
    }
}

} // namespace

const Json *memberAt(const Json &answer, const std::string &place) { return member(answer, place); }

// Works on an envelope that was already accepted and does not look at its status. Records, paging
// flag and counts are read and checked first, the members beside the list next, and the shape's
// own typing runs last.
Page readPage(const Json &envelope, const PageShape &shape, const Rules &rules)
{
    Page page;
    // Runs before the structural check below, so that a missing payload is reported in the
    // back-end's words rather than as a malformed answer. Only the first step is tested: for
    // "/response/items" a map without "items" still passes.
    if (const QStringList steps = stepsOf(shape.records); rules.absentIsRefusal && !steps.isEmpty()) {
        const std::string payloadName = steps.first().toStdString();
        const Json *payload = member(envelope, "/" + payloadName);
        if (!payload)
            refuseWithoutPayload(envelope, rules);
        if (steps.size() > 1 && !payload->is_object())
            throw MalformedAnswer("FormatException: the answer's " + payloadName + " is not a JSON object");
    }
    // absentIsNothingFound lifts this demand, so an answer without its payload becomes a page
    // without records; it does not lift absentIsRefusal above.
    if ((rules.wholeEnvelope || shape.listRequired) && !shape.absentIsNothingFound)
        requirePayload(envelope, shape.records);
    const Json *records = member(envelope, shape.records);
    if (records && !records->is_array()) {
        // Named as the back-end names the list ("response", "vouchers").
        const std::string name = shape.records.substr(shape.records.rfind('/') + 1);
        throw MalformedAnswer("FormatException: the answer's " + name + " is not a list");
    }
    if (records && shape.readable) {
        ReadableRecords read = readableRecords(*records, shape.readable);
        page.records = std::move(read.records);
        page.skipped = read.skipped;
    } else if (records) {
        page.records = *records;
    }
    // Tells an empty list from a missing one, which both leave the page without records.
    page.listed = records != nullptr;
    if (const Json *pagination = member(envelope, "/pagination"); pagination && !pagination->is_object())
        malformed("FormatException: the answer's pagination is not a JSON object");
    // Without a pointer of its own the shape uses the usual two places of has_next. With one,
    // nothing else is tried, and a missing or non-boolean flag means no further page.
    if (shape.hasNext.empty()) {
        page.hasNext = Envelope(envelope).hasNext();
    } else {
        const Json *flag = member(envelope, shape.hasNext);
        page.hasNext = flag && flag->is_boolean() && flag->get<bool>();
    }
    page.total = countAt(envelope, shape.total, shape.totalAsText);
    page.pages = countAt(envelope, shape.pages, shape.totalAsText);
    page.current = countAt(envelope, shape.current, shape.totalAsText);
    // The values are thrown away; the calls are made for their check, so a malformed count raises
    // even though the page does not carry it.
    for (const std::string &count : shape.otherCounts)
        countAt(envelope, count, shape.totalAsText);
    if (!shape.beside.empty())
        page.beside = partsOf(envelope, shape.beside);
    // Runs on the finished page, and an exception from it fails the read like any other.
    if (shape.typing)
        shape.typing(page);
    return page;
}

Page pageOf(const Parts &answer, const PageShape &shape, const Rules &rules)
{
    Json rebuilt = Json::object();
    // Puts each member back where it came from: "/response/total" with 5 becomes {"response":
    // {"total": 5}}. partsOf() puts "/response" first, so a deeper place is then written into the
    // map already there instead of being overwritten by it.
    for (const auto &[place, member] : answer.members())
        rebuilt[Json::json_pointer(place)] = member;
    return readPage(rebuilt, shape, rules);
}

QCoro::Task<Page> page(ReadVerb verb, QString path, std::optional<Json> body, Options options, PageShape shape)
{
    return exchange<Page>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                          [shape = std::move(shape)](const ApiResult &result, const Rules &rules) {
                              return readPage(acceptedEnvelope(result, rules), shape, rules);
                          });
}

// A refusal in words completes normally with accepted false, so callers must look at the outcome;
// catching exceptions is not enough.
QCoro::Task<WriteOutcome> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options)
{
    return exchange<WriteOutcome>(Sending(pass, verb).verb(), std::move(path), std::move(body), std::move(options), judgeWrite);
}

QCoro::Task<bool> writeAccepted(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options)
{
    const WriteOutcome outcome = co_await write(pass, verb, std::move(path), std::move(body), std::move(options));
    co_return outcome.accepted;
}

QCoro::Task<WriteOutcome> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options)
{
    // Does by hand what exchange() does, because exchange() sends a JSON body through send().
    // There is no step for refusalPrefix: judgeWrite() returns a refusal instead of raising it.
    try {
        const ApiResult result =
            co_await sendForm(Sending(pass, verb).verb(), std::move(path), std::move(fields), std::move(files));
        co_return judgeWrite(result, options.rules);
    } catch (...) {
        if (options.prefix.isEmpty())
            throw;
        raiseWithPrefix(options.prefix);
    }
}

QCoro::Task<WriteOutcome> answered(Sending sending, QString path, std::optional<Json> body, Options options, Places places,
                                   PartsTaker take, Judging judging)
{
    return exchange<WriteOutcome>(sending.verb(), std::move(path), std::move(body), std::move(options),
                                  [places = std::move(places), take = std::move(take),
                                   judging](const ApiResult &result, const Rules &rules) -> WriteOutcome {
                                      // Judging::Write adds the check for answers that leave open
                                      // whether the write was carried out; the other choice
                                      // returns such an answer as a plain refusal where the rules
                                      // allow.
                                      Judged judged = judging == Judging::Write ? judgeWrite(result, rules)
                                                                                : judge(result, rules);
                                      // Runs for a refused answer too, so take must not read the
                                      // parts as proof of success. If judging raises, take is not
                                      // called at all.
                                      take(partsOf(judged.data, places));
                                      return judged;
                                  });
}

QCoro::Task<WriteOutcome> answeredForm(Sending sending, QString path, FormFields fields, FormFiles files, Options options,
                                       Places places, PartsTaker take, Judging judging)
{
    try {
        const ApiResult result = co_await sendForm(sending.verb(), std::move(path), std::move(fields), std::move(files));
        Judged judged = judging == Judging::Write ? judgeWrite(result, options.rules) : judge(result, options.rules);
        // Inside the try on purpose: a failure while taking the parts goes under the same prefix
        // as a failed request.
        take(partsOf(judged.data, places));
        co_return judged;
    } catch (...) {
        if (options.prefix.isEmpty())
            throw;
        raiseWithPrefix(options.prefix);
    }
}

namespace {
// Hands the parts on unchanged, which lets the Parts overloads below share the typed templates.
std::optional<Parts> partsAsRead(const Parts &answer) { return answer; }
} // namespace

QCoro::Task<Outcome<Json>> writeRecord(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options)
{
    // No places need naming, as partsOf() takes "/response" by itself. An absent response gives a
    // null record, not an empty optional.
    const PartsReader<Json> record = [](const Parts &answer) -> std::optional<Json> { return answer.record(); };
    return write<Json>(pass, verb, std::move(path), std::move(body), std::move(options), Places(), record);
}

Outcome<Parts> answerOf(const Json &answer, const Places &places, const Rules &rules, int httpStatus)
{
    // A result made by hand, so that an answer already held is judged by the same rules as one
    // just received. It goes through judge(), without the additional check of judgeWrite().
    ApiResult result;
    result.statusCode = httpStatus;
    result.data = answer;
    Outcome<Parts> outcome;
    Judged judged = judge(result, rules);
    // The parts are copied out before judged is moved from on the next line; the other order could
    // read an emptied body.
    outcome.record = partsOf(judged.data, places);
    static_cast<WriteOutcome &>(outcome) = std::move(judged);
    return outcome;
}

QCoro::Task<Outcome<Parts>> write(const WritePass &pass, WriteVerb verb, QString path, std::optional<Json> body, Options options, Places places)
{
    return write<Parts>(pass, verb, std::move(path), std::move(body), std::move(options), std::move(places), partsAsRead);
}

QCoro::Task<Outcome<Parts>> writeForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                      Places places)
{
    return writeForm<Parts>(pass, verb, std::move(path), std::move(fields), std::move(files), std::move(options),
                            std::move(places), partsAsRead);
}

QCoro::Task<Outcome<Json>> askRecord(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    const PartsReader<Json> record = [](const Parts &answer) -> std::optional<Json> { return answer.record(); };
    return ask<Json>(verb, std::move(path), std::move(body), std::move(options), Places(), record);
}

QCoro::Task<Outcome<Parts>> ask(ReadVerb verb, QString path, std::optional<Json> body, Options options, Places places)
{
    return ask<Parts>(verb, std::move(path), std::move(body), std::move(options), std::move(places), partsAsRead);
}

QCoro::Task<Outcome<Parts>> askForm(const WritePass &pass, WriteVerb verb, QString path, FormFields fields, FormFiles files, Options options,
                                    Places places)
{
    Outcome<Parts> outcome;
    // Holds a reference to outcome, which stays valid because the coroutine's frame keeps it alive
    // until the awaited call has finished.
    const PartsTaker take = [&outcome](const Parts &answer) { outcome.record = answer; };
    const Sending sending(pass, verb);
    // Sent with a write's verb and pass but judged as a read: a 2xx answer that neither accepts
    // nor refuses is not raised as a possibly saved record.
    static_cast<WriteOutcome &>(outcome) = co_await answeredForm(sending, std::move(path), std::move(fields),
                                                                 std::move(files), std::move(options),
                                                                 std::move(places), take, Judging::Read);
    co_return outcome;
}

// Reads "response" without judging the status. Absent and null both come back as null, and the
// reference leads into answer unless it is the shared null.
const Json &payloadOf(const Json &answer)
{
    static const Json none;
    if (!answer.is_object())
        return none;
    const auto it = answer.find("response");
    return it == answer.end() ? none : *it;
}

// Makes room for writing into the payload: a non-map answer is replaced by {} and so is a
// "response" that is a list, text or null, losing what it held. The reference is valid only while
// answer is left in place.
Json &payloadIn(Json &answer)
{
    if (!answer.is_object())
        answer = Json::object();
    Json &payload = answer["response"];
    if (!payload.is_object())
        payload = Json::object();
    return payload;
}

QString failureTextOf(std::exception_ptr failure)
{
    // Rethrown only to learn its type. A refusal speaks in its own words; anything else falls
    // through the empty handler to failureTextForm(). The pointer must hold an exception.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRefusal &refusal) {
        return refusal.message();
    } catch (...) {
    }
    return failureTextForm(failure);
}

LogText failureText(std::exception_ptr failure) { return LogText(failureTextOf(failure)); }

void raiseWithPrefix(const QString &prefix)
{
    // Takes the exception being handled as the cause, so this must be called from within a catch
    // block; elsewhere there would be no cause to attach.
    throw GeneralException(prefix, std::current_exception());
}

QCoro::Task<Json> postForMap(QString path, Json body, QString prefix, Rule<Json> rule, Bearer bearer)
{
    return call<Json>(Verb::Post, std::move(path), std::move(body), std::move(prefix), std::move(rule), bearer);
}

QCoro::Task<QList<Json>> postForList(QString path, Json body, QString prefix, Bearer bearer)
{
    // responseList() applies the fixed rules: a refusal raises, but an answer without a numeric
    // status gives an empty list.
    return call<QList<Json>>(Verb::Post, std::move(path), std::move(body), std::move(prefix), responseList, bearer);
}

Parts partsOf(const Json &answer, const Places &places)
{
    Parts parts;
    // Says whether there was anything to read at all, which the parts alone cannot: {"status":
    // 200} holds no named member and still counts as an answer.
    parts.setHasAnswer(answer.is_object() && !answer.empty());
    const auto take = [&](const std::string &place) {
        const QStringList steps = stepsOf(place);
        if (steps.isEmpty())
            return;   // a place is a member, never the answer whole
        const Json *node = &answer;
        for (const QString &step : steps) {
            // A step that is missing or leads through something other than a map leaves the place
            // out, so find() gives nullptr for it. A null at the end is kept, so the two cases
            // stay apart.
            if (!node->is_object())
                return;
            const auto it = node->find(step.toStdString());
            if (it == node->end())
                return;
            node = &*it;
        }
        parts.put(place, *node);
    };
    // Taken first, so it leads the members when present. Naming it again among the places does no
    // harm, because put() replaces the member with the same value.
    take("/response");
    for (const std::string &place : places)
        take(place);
    return parts;
}

} // namespace ApiCall
