#include "core/api_call.h"
#include "core/spawn.h"
#include <stdexcept>

// ---- the envelope ----

ApiRefusal::ApiRefusal(QString message, Json status) : ApiException(std::move(message)), m_status(std::move(status)) {}

Envelope::Envelope(const ApiResult &result) : m_map(result.envelope()) {}

Envelope::Envelope(const Json &data) : m_map(data.is_object() ? &data : nullptr) {}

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

ApiRefusal Envelope::refusal() const
{
    Json code;
    if (m_map) {
        const auto it = m_map->find("status");
        if (it != m_map->end())
            code = *it;
    }
    QString text = message();
    if (text.isEmpty())
        text = QStringLiteral("Request refused (status %1)").arg(code.is_null() ? QStringLiteral("none") : jsonText(code));
    ApiRefusal refusal(text, code);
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

// ---- result rules ----

namespace {

using ApiCall::httpOk;

const Json *bodyOf(const ApiResult &result)
{
    return result.data && !result.data->is_null() ? &*result.data : nullptr;
}

[[noreturn]] void malformed(const char *what) { throw std::runtime_error(what); }

const Json &asMap(const Json &value)
{
    if (!value.is_object())
        malformed("FormatException: the answer is not a JSON object");
    return value;
}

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

} // namespace

namespace ApiCall {

bool httpOk(const ApiResult &result) { return result.statusCode == 200 || result.statusCode == 201; }

bool accepted(const ApiResult &result, Kind kind)
{
    const Json *data = bodyOf(result);
    return httpOk(result) && data && statusAccepted(*data, kind);
}

Json envelopeIfOk(const ApiResult &result) { return accepted(result, Kind::Read) ? *bodyOf(result) : Json::object(); }

Json dataIfHttpOk(const ApiResult &result)
{
    const Json *data = bodyOf(result);
    return httpOk(result) && data ? asMap(*data) : Json::object();
}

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
    for (const Json &entry : *response) {
        if (!entry.is_object())
            malformed("FormatException: an entry of the answer's response is not a JSON object");
        list.append(entry);
    }
    return list;
}

Json responseMap(const ApiResult &result) { return responseMapOf(result, Kind::Read); }

Json writtenResponse(const ApiResult &result) { return responseMapOf(result, Kind::Write); }

bool flagIfOk(const ApiResult &result) { return accepted(result, Kind::Write); }

// ---- sending ----

QCoro::Task<ApiResult> send(Verb verb, QString path, Json body, Bearer bearer)
{
    const bool useBearerToken = bearer == Bearer::On;
    if (verb == Verb::Put)
        return ApiService::put(std::move(path), std::move(body), std::nullopt, useBearerToken);
    return ApiService::post(std::move(path), std::move(body), useBearerToken);
}

QString failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ApiRefusal &refusal) {
        return refusal.message();
    } catch (...) {
    }
    return exceptionText(failure);
}

void raiseWithPrefix(const QString &prefix) { throw GeneralException(prefix + failureText(std::current_exception())); }

QCoro::Task<Json> postForMap(QString path, Json body, QString prefix, Rule<Json> rule, Bearer bearer)
{
    return call<Json>(Verb::Post, std::move(path), std::move(body), std::move(prefix), std::move(rule), bearer);
}

QCoro::Task<QList<Json>> postForList(QString path, Json body, QString prefix, Bearer bearer)
{
    return call<QList<Json>>(Verb::Post, std::move(path), std::move(body), std::move(prefix), responseList, bearer);
}

} // namespace ApiCall
