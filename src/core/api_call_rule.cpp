// The answer rule: how an answer is judged under a call's rules, and in which words a refusal is told.
#include "core/api_call.h"
#include "core/private/answer_rule.h"
#include "core/private/envelope.h"
#include "core/private/failure_text.h"
#include "core/private/refusal_made.h"
#include "core/failure_words.h"
#include "core/log.h"
#include <QStringList>
#include <cmath>

using ApiCall::Inner::bodyOf;
using ApiCall::Inner::isCode;
using ApiCall::Inner::malformed;
using ApiCall::Inner::statusOf;
using ApiCall::Inner::Wording;

// ---- the envelope ----

ApiRefusal::ApiRefusal(QString message, Json status, bool worded)
    : ApiException(std::move(message), FailureKind::Refusal), m_status(std::move(status)), m_worded(worded)
{
}

ApiRefusal::ApiRefusal(QString message, bool worded) : ApiRefusal(std::move(message), Json(), worded) {}

// The new refusal takes over the envelope status only. The body and the HTTP status kept in the
// base class start empty again, so a caller that still needs them must set them anew.
ApiRefusal ApiRefusal::reworded(QString message, bool worded) const { return ApiRefusal(std::move(message), m_status, worded); }

Envelope::Envelope(const ApiResult &result) : m_map(result.envelope()) {}

// The view keeps a pointer into the given answer and copies nothing, so the answer must outlive
// it. Data that is no object gives a view in which each reading finds nothing.
Envelope::Envelope(const Json &data) : m_map(data.is_object() ? &data : nullptr) {}

// A double, so that 200 and 200.0 compare alike. A status of "200" or 200.5 is no code and reads
// as absent.
std::optional<double> Envelope::status() const
{
    if (!m_map)
        return std::nullopt;
    const auto it = m_map->find("status");
    if (it == m_map->end() || !isCode(*it))
        return std::nullopt;
    return it->get<double>();
}

bool Envelope::isSuccess() const
{
    const auto code = status();
    return code && (*code == 200 || *code == 201);
}

QString Envelope::message() const { return m_map ? jsonString(*m_map, "message") : QString(); }

// An explicit null counts as no response. The pointer leads into the viewed answer.
const Json *Envelope::response() const
{
    if (!m_map)
        return nullptr;
    const auto it = m_map->find("response");
    return it == m_map->end() || it->is_null() ? nullptr : &*it;
}

// The flag at the top level wins over the one in "pagination", even when it is false. A flag of
// another kind, such as 1 or "true", means no next page.
bool Envelope::hasNext() const
{
    if (!m_map)
        return false;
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
// A refusal's words go into a line of the window: a runaway message (a whole page, a dump) is cut
// there and kept whole in the log.
constexpr qsizetype kMaxWordsShown = 500;

QString shownWords(const QString &words)
{
    if (words.size() <= kMaxWordsShown)
        return words;
    qCWarning(lcMain).noquote() << "Refusal words cut for the window; in full:" << words;
    return words.left(kMaxWordsShown).trimmed() + QStringLiteral("…");
}

// A status that is no code refuses only where it says so: a failure word, `false`, or a code in text
// outside 2xx ("400"). Any other ("success", "OK", "201") says nothing either way.
bool saysRefusal(const Json &status)
{
    if (status.is_boolean())
        return !status.get<bool>();
    if (!status.is_string())
        return false;
    // Trimmed and lowered first, so " Failed " matches as well.
    const QString word = QString::fromStdString(status.get<std::string>()).trimmed().toLower();
    static const QStringList failureWords{QStringLiteral("error"), QStringLiteral("failed"), QStringLiteral("fail"),
                                          QStringLiteral("failure"), QStringLiteral("false")};
    if (failureWords.contains(word))
        return true;
    bool number = false;
    // "400" refuses and "201" does not. "OK" or "200.5" is no whole number and therefore says
    // nothing.
    const int code = word.toInt(&number);
    return number && (code < 200 || code > 299);
}

// A text status that does not refuse is read as no status at all.
bool textWithoutVerdict(const Json &status) { return status.is_string() && !saysRefusal(status); }
} // namespace

namespace ApiCall::Inner {

// Tells whether a status is a whole number, not whether it is a sensible one: 200, 200.0 and -1
// all pass, while 200.5 and "200" do not.
bool isCode(const Json &status)
{
    if (status.is_number_integer())
        return true;
    if (!status.is_number_float())
        return false;
    const double value = status.get<double>();
    return std::isfinite(value) && std::trunc(value) == value;
}

// Gives the status raw, of whatever kind it is. A missing status and an explicit null both come
// back as null, so the callers treat them alike.
Json statusOf(const Json *map)
{
    if (map && map->is_object()) {
        const auto it = map->find("status");
        if (it != map->end())
            return *it;
    }
    return Json();
}

// A body that parsed to JSON null counts as no body. The pointer leads into the result and must
// not outlive it.
const Json *bodyOf(const ApiResult &result)
{
    return result.data && !result.data->is_null() ? &*result.data : nullptr;
}

// Never returns. Callers rely on this and dereference a pointer right after the check that calls
// it.
void malformed(const char *what) { throw MalformedAnswer(what); }

// Collects the texts the rules allow, in their order, and takes the first that is not empty. The
// flag returned with the text is true only for the back-end's own words, and judge and judgeWrite
// decide on it. With MessageFirst, an empty message and a response of "Out of stock" give "Out of
// stock" and true.
Wording refusalWords(const Json &envelope, const Rules &rules, const Json &status)
{
    const Envelope view(envelope);
    const QString message = view.message();
    const Json *response = view.response();
    const bool anyResponse = rules.words == Words::MessageThenAnyResponse || rules.words == Words::AnyResponseOnly;
    // A response that is a map or a list counts as words only under the two "any response" rules.
    // Under the others it stays empty and is passed over below.
    const QString responseText = !response ? QString()
                                 : response->is_string() ? jsonString(envelope, "response")
                                 : anyResponse ? jsonText(*response)
                                               : QString();
    // The words a back-end puts inside its "response" map.
    const auto inResponse = [response](const char *key) {
        return response && response->is_object() ? jsonString(*response, key) : QString();
    };
    QStringList candidates;
    switch (rules.words) {
    case Words::MessageFirst:
    case Words::MessageThenAnyResponse:
        candidates = {message, responseText};
        break;
    case Words::ResponseFirst:
        candidates = {responseText, message};
        break;
    case Words::MessageOnly:
        candidates = {message};
        break;
    case Words::MessageThenDetail:
        candidates = {message, jsonString(envelope, "detail")};
        break;
    case Words::ResponseOnly:
    case Words::AnyResponseOnly:
        candidates = {responseText};
        break;
    case Words::ResponseThenItsWords:
        candidates = {responseText, inResponse("message"), inResponse("detail")};
        break;
    case Words::ItsMessage:
        candidates = {inResponse("message")};
        break;
    case Words::ItsMessageThenMessage:
        candidates = {inResponse("message"), message};
        break;
    }
    for (const QString &candidate : candidates)
        if (!candidate.isEmpty())
            return {shownWords(candidate), true};
    // A fallback may name the status the refusal came with ("Failed to create BOM (status %1).").
    if (!rules.fallback.isEmpty())
        return {rules.fallback.contains(QLatin1String("%1")) ? rules.fallback.arg(jsonText(status)) : rules.fallback,
                false};
    return {refusedWithoutWords(status), false};
}

// "/response/items" gives "response" and "items". Empty steps are dropped, so a leading or doubled
// slash changes nothing and an empty pointer gives no steps.
QStringList stepsOf(const std::string &pointer)
{
    return QString::fromStdString(pointer).split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Walks through objects only, so a list on the way ends the search. A null at the end counts as
// absent, unlike in partsOf, which keeps it.
const Json *member(const Json &root, const std::string &pointer)
{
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

// The reader for calls that want the parts themselves: it hands them on unchanged and never
// reports them as unreadable.
std::optional<Parts> partsAsRead(const Parts &answer) { return answer; }

} // namespace ApiCall::Inner

// Words the refusal under default rules, since a bare envelope knows nothing of a call's own. The
// status goes in as it came, even when it is text.
ApiRefusal Envelope::refusal() const
{
    const Json status = statusOf(m_map);
    const Wording words = ApiCall::Inner::refusalWords(m_map ? *m_map : Json::object(), {}, status);
    ApiRefusal refusal = RefusalMade::make(words.text, status, words.worded);
    if (m_map)
        refusal.withBody(*m_map);
    return refusal;
}

// Returns the envelope itself so that a reading can follow in the same expression. A missing
// status throws just as a refusing one does.
const Envelope &Envelope::requireSuccess() const
{
    if (!isSuccess())
        throw refusal();
    return *this;
}

// ---- parts ----

const Json *Parts::find(const std::string &place) const
{
    // Places are compared as written: "/response" and "response" lead to the same member of an
    // answer but are two different entries here.
    for (const auto &[named, member] : m_members)
        if (named == place)
            return &member;
    return nullptr;
}

// An absent place and a member that is null look the same here. Use find where the difference
// matters.
const Json &Parts::at(const std::string &place) const
{
    static const Json none;
    const Json *found = find(place);
    return found ? *found : none;
}

void Parts::put(std::string place, Json member)
{
    // A place put twice keeps one entry with the later value. This happens when a caller lists
    // "/response", which partsOf has already taken by itself.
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

// Returns the very reference it was given, so the value must live as long as the result is used.
const Json &asMap(const Json &value)
{
    if (!value.is_object())
        malformed("FormatException: the answer is not a JSON object");
    return value;
}

// Without a numeric status the answer is simply not accepted. A code other than 200 or 201, say
// 404, throws the refusal for a read but gives false for a write, whose caller handles the no
// itself.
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

// Null stands for two cases: the answer was not accepted, or it was accepted without a response.
// Callers that must tell them apart use requiredResponse.
const Json *acceptedResponse(const ApiResult &result, ApiCall::Kind kind)
{
    if (!ApiCall::accepted(result, kind))
        return nullptr;
    return Envelope(*bodyOf(result)).response();
}

// No response becomes an empty map, but a response of another kind, such as a list, throws.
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
    // The status is known to be numeric by now, and for HTTP 200 or 201 a refusing one throws its
    // refusal inside accepted. False is therefore left for other HTTP statuses only, such as 202
    // with an envelope status of 200.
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
    // A body that was not JSON may still be held as a map, so notJson is tested too. Its members
    // are no envelope and must not supply a status.
    const Json status = statusOf(data && data->is_object() && !result.notJson ? data : nullptr);
    // A back-end that answers its status in words says yes or no in them.
    if (isCode(status) || saysRefusal(status) || (successWordAccepted && status.is_string()))
        return;
    // The tests run from the emptiest answer to the fullest, so the text names the first thing
    // that is lacking, and data is not dereferenced when null.
    malformed(!data               ? "FormatException: the answer to a write is empty"
              : result.notJson     ? "FormatException: the answer to a write is not JSON"
              : !data->is_object() ? "FormatException: the answer to a write is not a JSON object"
                                   : "FormatException: the answer to a write has no numeric status");
}

} // namespace

namespace ApiCall {

// Narrower than success2xx: a 202 or 204 is a success there but not here.
bool httpOk(const ApiResult &result) { return result.statusCode == 200 || result.statusCode == 201; }

bool success2xx(const ApiResult &result) { return result.statusCode >= 200 && result.statusCode < 300; }

// For a write the status is demanded before the HTTP status is looked at. An answer that says
// neither yes nor no then throws instead of coming back as false, which a caller could take for a
// refusal.
bool accepted(const ApiResult &result, Kind kind)
{
    if (kind == Kind::Write)
        requireWriteStatus(result, false);
    const Json *data = bodyOf(result);
    return httpOk(result) && data && statusAccepted(*data, kind);
}

// An empty map stands for an answer that was not accepted. With HTTP 200 or 201 a refusing code
// throws instead.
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
    // Both levels must agree: an envelope status of 200 under HTTP 500 still raises a refusal.
    if (!httpOk(result) || !envelope.isSuccess())
        throw envelope.refusal();
    return *data;
}

// Looks at the HTTP status alone. A refusing envelope status is not noticed, so the caller must
// read it from the returned map.
Json dataIfHttpOk(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    return httpOk(result) && data ? asMap(*data) : Json::object();
}

// Ignores the HTTP status as well. Only a body that is there and is no map throws.
Json anyData(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    return data ? asMap(*data) : Json::object();
}

// An answer that was not accepted and one without a response both give an empty list, the same as
// a list with no entries. requiredResponseList throws in those cases.
QList<Json> responseList(const ApiResult &result)
{
    QList<Json> list;
    const Json *response = acceptedResponse(result, Kind::Read);
    if (!response)
        return list;
    if (!response->is_array())
        malformed("FormatException: the answer's response is not a list");
    for (const Json &entry : *response) {
        // One wrong entry fails the whole list, so a caller never works on a shortened one.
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

// A refused write gives an empty map and throws no refusal, while an answer without a numeric or
// refusing status throws.
Json writtenResponse(const ApiResult &result) { return responseMapOf(result, Kind::Write); }

bool flagIfOk(const ApiResult &result) { return accepted(result, Kind::Write); }

// ---- outcomes ----

QString refusalText(const Json &envelope, const Rules &rules)
{
    return Inner::refusalWords(envelope, rules, statusOf(envelope.is_object() ? &envelope : nullptr)).text;
}

// The reference leads into data, or to a shared null when there is no response, so it must not be
// kept beyond this object.
const Json &Judged::response() const
{
    static const Json none;
    const Json *found = Envelope(data).response();
    return found ? *found : none;
}

// Goes from the special cases to the general one: acceptance by HTTP status alone, a job handed
// over, demands on the body, a status that is no code, then the numeric status or its absence. An
// unreadable answer throws, while a refusal is returned with accepted false. The order matters,
// since each stage relies on what the earlier ones have ruled out.
Judged judge(const ApiResult &result, const Rules &rules)
{
    Judged outcome;
    outcome.httpStatus = result.statusCode;
    const Json *data = bodyOf(result);
    const bool isMap = data && !result.notJson && data->is_object();
    // Only a real map is kept. For a list or a text the envelope below therefore finds no status,
    // message or response.
    if (isMap)
        outcome.data = *data;
    const Envelope envelope(outcome.data);
    const Json statusAsItCame = statusOf(&outcome.data);
    // The argument is the status named in a fallback text, which may be the HTTP status and not
    // the envelope's. The lambda fills outcome and also returns a copy of it.
    const auto refuse = [&](const Json &named) {
        // A back-end that words its refusals in text: a message of another kind cannot be read.
        if (rules.textWords)
            if (const Json *message = Inner::member(outcome.data, "/message"); message && !message->is_string())
                malformed("FormatException: the answer's message is not a text");
        const Wording words = Inner::refusalWords(outcome.data, rules, named);
        outcome.accepted = false;
        outcome.message = words.text;
        outcome.worded = words.worded;
        return outcome;
    };
    // An answer its status accepts, held to what the rules ask of it beside the status.
    const auto accept = [&] {
        // The match is exact. With acceptedWords "Saved", a status of 200 and the message "Nothing
        // changed" is refused, and under MessageFirst that message becomes the words of the
        // refusal.
        if (!rules.acceptedWords.isEmpty() && envelope.message() != rules.acceptedWords)
            return refuse(statusAsItCame);
        // Map demands an object, so a missing response is refused too. NoText refuses only a text
        // and lets a missing response pass.
        const Json *record = envelope.response();
        if ((rules.record == Record::Map && !(record && record->is_object())) ||
            (rules.record == Record::NoText && record && record->is_string()))
            return refuse(statusAsItCame);
        outcome.accepted = true;
        outcome.message = envelope.message();
        return outcome;
    };

    // Yes by the HTTP status alone: the body is not read.
    if (rules.accept == Accept::AnySuccess && success2xx(result)) {
        // No message is set here, though a map body is already in outcome.data. Outside 2xx the
        // same rule falls through to the ordinary judging below.
        outcome.accepted = true;
        return outcome;
    }
    // A job handed over: HTTP 202 takes it, whatever the body says.
    if (rules.accept == Accept::Taken) {
        if (result.statusCode == 202) {
            outcome.accepted = true;
            outcome.message = envelope.message();
            return outcome;
        }
        // Called for what it writes into outcome, since the next test needs to know whether the
        // back-end gave words.
        refuse(statusAsItCame);
        // A refusal needs words from the back-end or a code other than 200 and 201. HTTP 200 with
        // status 409 is refused even without words; with status 200 and no words it throws.
        if (outcome.worded || (isCode(statusAsItCame) && !envelope.isSuccess()))
            return outcome;
        // Neither taken nor refused: the job may have started all the same.
        malformed("FormatException: a 2xx answer that neither takes the job nor refuses it");
    }
    // Nothing to read, where the call words it itself.
    if (!rules.emptyWords.isEmpty() && (!data || result.notJson))
        throw MalformedAnswer::inWords(rules.emptyWords);
    // The weakest of the demands on the body: a list or a text passes here. answerRequired wants a
    // map with members in it, while mapRequired lets an empty map pass.
    if (rules.bodyRequired && !data)
        malformed("FormatException: the answer is empty");
    if (rules.answerRequired && !(isMap && !data->empty()))
        malformed(!data            ? "FormatException: the answer is empty"
                  : result.notJson ? "FormatException: the answer is not JSON"
                  : isMap          ? "FormatException: the answer is an empty map"
                                   : "FormatException: the answer is not a JSON object");
    if (rules.mapRequired) {
        if (!data)
            malformed("FormatException: the answer is empty");
        if (!isMap)
            malformed("FormatException: the answer is not a JSON object");
        // A missing status is allowed here, but a text such as "success" is not, so mapRequired
        // never reaches the success word below.
        if (!statusAsItCame.is_null() && !isCode(statusAsItCame))
            malformed("FormatException: the answer's status is not a number");
    }
    if (rules.wholeEnvelope && !isCode(statusAsItCame)) {
        if (!data)
            malformed("FormatException: the answer is empty");
        if (!isMap)
            malformed(result.notJson ? "FormatException: the answer is not JSON"
                                     : "FormatException: the answer is not a JSON object");
        // A refusal outside 2xx was raised by the request road before this.
        malformed("FormatException: the answer has no numeric status");
    }
    // A status that is there but no code ("400", 200.5, false) is no acceptance, whatever the HTTP
    // status; a text that refuses nothing ("success", "OK") is judged as no status.
    if (!statusAsItCame.is_null() && !isCode(statusAsItCame)) {
        // Compared exactly: "Success" is not the word and is judged as no status. So is "success"
        // under HTTP 202, since the word accepts only with 200 or 201.
        const bool successWord = rules.accept == Accept::OkCreatedOrSuccessWord && statusAsItCame.is_string() &&
                                 statusAsItCame.get<std::string>() == "success";
        if (successWord && httpOk(result))
            return accept();
        if (!textWithoutVerdict(statusAsItCame))
            return refuse(statusAsItCame);
    }
    const std::optional<double> status = envelope.status();
    if (!status) {
        // Where the status is optional, a list or plain text may be accepted by its HTTP status.
        // Elsewhere it cannot be read as an envelope.
        if (data && !isMap && !rules.statusOptional)
            malformed(result.notJson ? "FormatException: the answer is not JSON"
                                     : "FormatException: the answer is not a JSON object");
        // Without a status only HTTP 200 or 201 accepts; to a read that must have a map another 2xx says
        // nothing that can be read.
        if (rules.statusOptional && rules.mapRequired && !httpOk(result))
            malformed("FormatException: the answer has no status and is neither HTTP 200 nor 201");
        // With an optional status the refusal names the HTTP status, for example 404. Without that
        // rule there is no status to name, so null is passed.
        if (!rules.statusOptional || !httpOk(result))
            return refuse(rules.statusOptional ? Json(result.statusCode) : Json());
    } else {
        // CreatedOnly refuses a status of 200 and OkOnly one of 201. Below, HTTP 500 with status
        // 200 is refused naming 500, while HTTP 200 with status 404 names 404.
        const bool statusAccepted = rules.accept == Accept::CreatedOnly ? *status == 201
                                    : rules.accept == Accept::OkOnly    ? *status == 200
                                                                        : envelope.isSuccess();
        // Any 2xx carries the body's word: a 202 whose status accepts refused nothing.
        if (!success2xx(result) || !statusAccepted)
            return refuse(success2xx(result) ? statusAsItCame : Json(result.statusCode));
    }
    return accept();
}

Judged judgeWrite(const ApiResult &result, const Rules &rules)
{
    // Rules that can accept without an envelope status are left out, as the demand would throw on
    // answers judge accepts.
    if (!rules.statusOptional && rules.accept != Accept::Taken && rules.accept != Accept::AnySuccess)
        requireWriteStatus(result, rules.accept == Accept::OkCreatedOrSuccessWord);
    Judged outcome = judge(result, rules);
    // The write left and a 2xx came back that neither accepts nor refuses and has no numeric status (a
    // 202 or 204 without one and without words, a text status that refuses nothing, words or not): it may
    // have been carried out.
    const Json status = statusOf(&outcome.data);
    // With an optional status, HTTP 202 and an empty map throws. A message of "Locked" without a
    // status stays a refusal, but with the status "OK" it throws despite its words.
    if (!outcome.accepted && success2xx(result) && !isCode(status) && !saysRefusal(status) &&
        (!outcome.worded || textWithoutVerdict(status)))
        malformed("FormatException: a 2xx answer to a write that neither accepts nor refuses");
    return outcome;
}

// Judges an answer already at hand as if it had come with the given HTTP status, so the same rules
// apply as to one fetched by a call.
Outcome<Parts> answerOf(const Json &answer, const Places &places, const Rules &rules, int httpStatus, Judging judging)
{
    ApiResult result;
    result.statusCode = httpStatus;
    result.data = answer;
    Outcome<Parts> outcome;
    Judged judged = judging == Judging::Write ? judgeWrite(result, rules) : judge(result, rules);
    // The parts are read before judged is moved from, and for a refused answer as well. The
    // assignment below sets only the base part and leaves the record in place.
    outcome.record = partsOf(judged.data, places);
    static_cast<WriteOutcome &>(outcome) = std::move(judged);
    return outcome;
}

Parts partsOf(const Json &answer, const Places &places)
{
    Parts parts;
    parts.setHasAnswer(answer.is_object() && !answer.empty());
    const auto take = [&](const std::string &place) {
        const QStringList steps = Inner::stepsOf(place);
        if (steps.isEmpty())
            return;   // a place is a member, never the answer whole
        const Json *node = &answer;
        for (const QString &step : steps) {
            if (!node->is_object())
                return;
            const auto it = node->find(step.toStdString());
            if (it == node->end())
                return;
            node = &*it;
        }
        // A member that is null is put like any other, while a missing one leaves no entry.
        // Parts::find can thus tell them apart.
        parts.put(place, *node);
    };
    // Taken whether or not the caller names it, so an empty list of places still yields the
    // payload.
    take("/response");
    for (const std::string &place : places)
        take(place);
    return parts;
}

const Json &payloadOf(const Json &answer)
{
    static const Json none;
    if (!answer.is_object())
        return none;
    const auto it = answer.find("response");
    return it == answer.end() ? none : *it;
}

// Changes the answer so that there is a map to write into: a list becomes {"response": {}}, and a
// response of another kind is replaced and lost. The reference leads into the answer.
Json &payloadIn(Json &answer)
{
    if (!answer.is_object())
        answer = Json::object();
    Json &payload = answer["response"];
    if (!payload.is_object())
        payload = Json::object();
    return payload;
}

// A refusal is told by its message alone, without a type name before it. Other failures take the
// form failureTextForm gives them.
QString failureTextOf(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRefusal &refusal) {
        return refusal.message();
    } catch (...) {
    }
    return failureTextForm(failure);
}

LogText failureText(std::exception_ptr failure) { return LogText(failureTextOf(failure)); }

// Belongs in a catch block, as it wraps the exception being handled. With the prefix "Failed to
// save: " a refusal "Locked" reads "Failed to save: Locked" and keeps its kind.
void raiseWithPrefix(const QString &prefix)
{
    throw GeneralException(prefix, std::current_exception());
}

} // namespace ApiCall

namespace ApiCall::Inner {

// Turns the returned refusal of judge into a thrown one. It carries the envelope's status, which
// may differ from the one its words name.
Json acceptedEnvelope(const ApiResult &result, const Rules &rules)
{
    Judged outcome = judge(result, rules);
    if (!outcome.accepted) {
        ApiRefusal refusal = RefusalMade::make(outcome.message, statusOf(&outcome.data), outcome.worded);
        refusal.withBody(outcome.data);
        throw refusal;
    }
    // The move is needed because a member of a local is not moved on return by itself; without it
    // the whole answer would be copied.
    return std::move(outcome.data);
}

// Throws without looking at whether the status accepts, so the refusal may well carry a status of
// 200.
void refuseWithoutPayload(const Json &envelope, const Rules &rules)
{
    const Json status = statusOf(&envelope);
    const Wording words = refusalWords(envelope, rules, status);
    ApiRefusal refusal = RefusalMade::make(words.text, status, words.worded);
    refusal.withBody(envelope);
    throw refusal;
}

} // namespace ApiCall::Inner
