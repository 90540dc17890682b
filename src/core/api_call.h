#pragma once
#include "core/api_exception.h"
#include "core/api_service.h"
#include "core/json.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

// Shared call machinery over the back-end's envelope, the map in an answer's data:
//   {"status": 200, "message": "...", "response": <map or list>, "pagination": {"has_next": true}}
//
// An area's own calls live in src/<area>/<area>_api.{h,cpp}, a few lines each:
//
//   QCoro::Task<Json> OrdersApi::getOrders(QString storeId, int page)
//   {
//       Json body = Json::object({{"store_id", toStd(storeId)}, {"store_access", true}, {"page", page}});
//       return ApiCall::postForMap(QStringLiteral("/orders/"), std::move(body),
//                                  QStringLiteral("Failed to fetch orders: "), ApiCall::envelopeIfOk);
//   }
//
// Calls carry the bearer token unless they pass Bearer::Off. Every failure of a typed call (the
// request road's ApiException, a refusal, a malformed answer) is raised as GeneralException
// "<prefix><what went wrong>". Code that reads an answer itself uses Envelope.

// The back-end's refusal inside a 2xx answer: an envelope status other than 200 and 201. Its message
// is the envelope's own, or "Request refused (status N)" when it gives none; its body() is the envelope.
class ApiRefusal : public ApiException
{
public:
    ApiRefusal(QString message, Json status);
    // The envelope's status as it came; null when it had none.
    const Json &status() const { return m_status; }

private:
    Json m_status;
};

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

enum class Verb { Post, Put };
enum class Bearer { On, Off };

template<typename T>
using Rule = std::function<T(const ApiResult &)>;

// Result rules: how a 2xx answer becomes a call's result. An answer is accepted when its HTTP status
// is 200 or 201 and its envelope status is 200 or 201. A read that the back-end refuses raises
// ApiRefusal, never an empty result that looks like "no records"; a write that was not accepted gives
// false or an empty map. Data that is not a JSON object where one is read raises a FormatException text.
Json envelopeIfOk(const ApiResult &result);         // read: the envelope; {} without a body or a status
Json dataIfHttpOk(const ApiResult &result);         // the data map on HTTP 200/201; status not looked at
Json anyData(const ApiResult &result);              // the data map whatever the 2xx status; {} without a body
QList<Json> responseList(const ApiResult &result);  // read: the maps under "response"
Json responseMap(const ApiResult &result);          // read: the map under "response"
Json writtenResponse(const ApiResult &result);      // write: the map under "response" when accepted
bool flagIfOk(const ApiResult &result);             // write: whether it was accepted

// HTTP 201 counts as 200 wherever an answer is tested for success.
bool httpOk(const ApiResult &result);

// The refusal check of the rules above: true when accepted; false without a body or a numeric
// status, or for a write that was not accepted; a read that was refused raises ApiRefusal.
enum class Kind { Read, Write };
bool accepted(const ApiResult &result, Kind kind);

// One request through the request road (ApiService::post or put).
QCoro::Task<ApiResult> send(Verb verb, QString path, Json body, Bearer bearer = Bearer::On);

// The text of a failure after a call's prefix: a refusal's message alone, else the failure's text form.
QString failureText(std::exception_ptr failure);
// Inside a catch: raises the caught failure as GeneralException(prefix + failureText).
[[noreturn]] void raiseWithPrefix(const QString &prefix);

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
