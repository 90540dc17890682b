// The reads: a request sent, its answer judged and read as the call names it (the record, a list,
// the readable records, parts beside "response", a sign-in's session, a foreign service's answer).
#include "core/api_call.h"
#include "core/private/answer_rule.h"
#include "core/private/api_service_road.h"
#include "core/private/envelope.h"
#include <QNetworkRequest>

using ApiCall::Inner::acceptedEnvelope;
using ApiCall::Inner::bodyOf;
using ApiCall::Inner::exchange;
using ApiCall::Inner::malformed;
using ApiCall::Inner::statusOf;

namespace {

Json recordsOf(const Json &envelope, const ApiCall::Rules &rules)
{
    const Json *response = Envelope(envelope).response();
    // A missing response is malformed only under wholeEnvelope; otherwise it reads as a list
    // without entries.
    if (!response && rules.wholeEnvelope)
        malformed("FormatException: the answer has no response");
    if (!response)
        return Json::array();
    if (!response->is_array())
        malformed("FormatException: the answer's response is not a list");
    return *response;
}

// Strict about entries: one that is not a map makes the answer malformed instead of being left
// out. Both list() and wholeResponseList() read through here.
QList<Json> mapsUnderResponse(const ApiResult &result, const ApiCall::Rules &rules)
{
    QList<Json> maps;
    // recordsOf hands back a copy, not a reference into the envelope. The envelope is a temporary
    // that can be gone before the loop body first runs, so a reference would dangle.
    for (const Json &entry : recordsOf(acceptedEnvelope(result, rules), rules)) {
        if (!entry.is_object())
            malformed("FormatException: an entry of the answer's response is not a JSON object");
        maps.append(entry);
    }
    return maps;
}

} // namespace

namespace ApiCall {

// ---- sending ----

QCoro::Task<ApiResult> send(Verb verb, QString path, std::optional<Json> body, Bearer bearer, HttpHeaders headers)
{
    const bool useBearerToken = bearer == Bearer::On;
    // With extra headers, all four verbs go through the one makeRequest call below. Without them
    // each verb takes its own branch of the switch, and Post goes through ApiServiceRoad::post.
    if (!headers.isEmpty()) {
        const HttpMethod method = verb == Verb::Get      ? HttpMethod::get
                                  : verb == Verb::Delete ? HttpMethod::delete_
                                  : verb == Verb::Put    ? HttpMethod::put
                                                         : HttpMethod::post;
        // A body given with Get or Delete is not sent; the switch below drops it in the same way.
        return ApiServiceRoad::makeRequest(std::move(path), std::move(headers), method, useBearerToken,
                                           verb == Verb::Get || verb == Verb::Delete ? std::nullopt : std::move(body));
    }
    switch (verb) {
    case Verb::Get:
        return ApiServiceRoad::makeRequest(std::move(path), std::nullopt, HttpMethod::get, useBearerToken);
    case Verb::Delete:
        return ApiServiceRoad::makeRequest(std::move(path), std::nullopt, HttpMethod::delete_, useBearerToken);
    case Verb::Put:
        return ApiServiceRoad::makeRequest(std::move(path), std::nullopt, HttpMethod::put, useBearerToken,
                                           std::move(body));
    // Post leaves the switch for the return at the end, which also gives the function a result
    // after the last case.
    case Verb::Post:
        break;
    }
    return ApiServiceRoad::post(std::move(path), std::move(body), useBearerToken);
}

QCoro::Task<ApiResult> sendForm(Verb verb, QString path, FormFields fields, FormFiles files)
{
    if (verb == Verb::Put)
        return ApiServiceRoad::putMultipart(std::move(fields), std::move(files));
    return ApiServiceRoad::postMultipart(std::move(path), std::move(fields), std::move(files));
}

QCoro::Task<RawAnswer> foreign(ForeignVerb verb, QUrl url, std::optional<QByteArray> body, Bearer bearer,
                               HttpHeaders headers)
{
    // This is a coroutine that suspends while the token is fetched, so the parameters are taken by
    // value: references to a caller's temporaries might not survive the wait.
    QNetworkRequest request(url);
    if (bearer == Bearer::On) {
        // Without a stored token the request still goes out, just with no Authorization header.
        if (const std::optional<QString> token = co_await ApiService::storedAccessToken())
            request.setRawHeader("Authorization", (QStringLiteral("Bearer ") + *token).toUtf8());
    }
    // Set after the token because setRawHeader replaces a header of the same name: an
    // Authorization entry passed by the caller wins over the stored token.
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    co_return co_await ApiServiceRoad::send(std::move(request), verb == ForeignVerb::Get ? "GET" : "POST",
                                            std::move(body));
}

// ---- reads ----

QList<Json> wholeResponseList(const ApiResult &result)
{
    // With wholeEnvelope set, an answer lacking "response" is reported as malformed, where
    // default-style reading would give an empty list.
    static const Rules whole{.wholeEnvelope = true};
    return mapsUnderResponse(result, whole);
}

QCoro::Task<Json> readEnvelope(Verb verb, QString path, std::optional<Json> body, Options options)
{
    // acceptedEnvelope is itself the reader, so the caller gets the whole envelope and not just
    // what lies under "response".
    return exchange<Json>(verb, std::move(path), std::move(body), std::move(options), acceptedEnvelope);
}

QCoro::Task<Json> readShownWhole(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    // Overrides whatever the caller's rules say. options is this function's own copy, so the
    // change does not reach the caller.
    options.rules.wholeEnvelope = true;
    return exchange<Json>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options), acceptedEnvelope);
}

QCoro::Task<Parts> readParts(ReadVerb verb, QString path, std::optional<Json> body, Options options, Places places)
{
    // The reader owns the places, since it may run only after this function has returned.
    return exchange<Parts>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                           [places = std::move(places)](const ApiResult &result, const Rules &rules) {
                               return partsOf(acceptedEnvelope(result, rules), places);
                           });
}

QCoro::Task<Json> read(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    return exchange<Json>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                          [](const ApiResult &result, const Rules &rules) {
                              // Kept in a named variable because response points into it. The
                              // return copies the record out before the envelope is destroyed.
                              const Json envelope = acceptedEnvelope(result, rules);
                              const Json *response = Envelope(envelope).response();
                              // Under absentIsRefusal a missing response is handed to
                              // refuseWithoutPayload; under other rules the caller receives a null
                              // Json and has to expect it.
                              if (!response && rules.absentIsRefusal)
                                  Inner::refuseWithoutPayload(envelope, rules);
                              return response ? *response : Json();
                          });
}

QCoro::Task<QList<Json>> list(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    // Shares mapsUnderResponse with wholeResponseList, but under the caller's own rules, so
    // whether a missing "response" is malformed or an empty list depends on options.
    return exchange<QList<Json>>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                                 mapsUnderResponse);
}

QCoro::Task<ReadableRecords> records(ReadVerb verb, QString path, std::optional<Json> body, Options options,
                                     RecordCheck readable)
{
    return exchange<ReadableRecords>(Sending(verb).verb(), std::move(path), std::move(body), std::move(options),
                                     [readable = std::move(readable)](const ApiResult &result, const Rules &rules) {
                                         const Json envelope = acceptedEnvelope(result, rules);
                                         // The empty array stands in only for a missing key; a
                                         // "response" that is present is handed on as it is,
                                         // whatever its type. Unlike list(), which rejects the
                                         // answer over one entry that is not a map, this leaves
                                         // the entries to readableRecords and the caller's check.
                                         return readableRecords(envelope.value("response", Json::array()), readable);
                                     });
}

QCoro::Task<Outcome<Json>> askRecord(ReadVerb verb, QString path, std::optional<Json> body, Options options)
{
    // No places are asked for: the record comes from the parts' own record(), and the optional
    // return type is what PartsReader expects.
    const PartsReader<Json> record = [](const Parts &answer) -> std::optional<Json> { return answer.record(); };
    return ask<Json>(verb, std::move(path), std::move(body), std::move(options), Places(), record);
}

QCoro::Task<Outcome<Parts>> ask(ReadVerb verb, QString path, std::optional<Json> body, Options options, Places places)
{
    // partsAsRead is the reader here, so the outcome carries the parts themselves instead of a
    // type built from them.
    return ask<Parts>(verb, std::move(path), std::move(body), std::move(options), std::move(places), Inner::partsAsRead);
}

QCoro::Task<Session> session(QString path, Json body, Options options)
{
    return exchange<Session>(Verb::Post, std::move(path), std::move(body), std::move(options),
                             [](const ApiResult &result, const Rules &rules) {
                                 // The HTTP status, headers and answered flag are filled before
                                 // anything is judged, so they are there even when the body turns
                                 // out unusable.
                                 Session read;
                                 read.httpStatus = result.statusCode;
                                 read.headers = result.headers;
                                 // Says only that data came with the result, not that it was JSON
                                 // or that the sign-in succeeded.
                                 read.answered = result.data.has_value();
                                 const Json *data = bodyOf(result);
                                 // The tests run in this order because data may be null:
                                 // is_object() is reached only when there is a body and it was not
                                 // marked as not JSON.
                                 const bool isMap = data && !result.notJson && data->is_object();
                                 // Logs the body's own status as text, or "none" when the body is
                                 // no map or has no "status" key.
                                 read.status = LogText(isMap && data->contains("status") ? jsonText(statusOf(data))
                                                                                         : QStringLiteral("none"));
                                 // An answer that is no map holds no session and no words.
                                 if (!isMap)
                                     return read;
                                 Judged judged = judge(result, rules);
                                 // The record is taken out before judged is moved from as a whole,
                                 // so nothing is read from it afterwards. The assignment that
                                 // follows fills only the WriteOutcome part of the session.
                                 read.record = std::move(judged.data);
                                 static_cast<WriteOutcome &>(read) = std::move(judged);
                                 return read;
                             });
}

QCoro::Task<Json> postForMap(QString path, Json body, QString prefix, Rule<Json> rule, Bearer bearer)
{
    // The caller's rule and prefix go to call() unchanged; this function only fixes the verb to
    // Post and the result to a single Json.
    return call<Json>(Verb::Post, std::move(path), std::move(body), std::move(prefix), std::move(rule), bearer);
}

QCoro::Task<QList<Json>> postForList(QString path, Json body, QString prefix, Bearer bearer)
{
    // Takes no rule from the caller: responseList fills that position and produces the list.
    return call<QList<Json>>(Verb::Post, std::move(path), std::move(body), std::move(prefix), responseList, bearer);
}

} // namespace ApiCall
